/*
 * Reads the pickups and speed traps from JSON text into PickupPlacements. parsePickups walks the
 * two lists in turn, and a shared JsonReader carries the error state that ends both loops at the
 * first bad entry. Entries are appended straight to the caller's lists, so after a false return
 * these may hold a partly read entry and should not be used.
 */
#include "content/gameplay/pickups_catalogue.h"

#include <utility>

#include "runtime/json_reader.h"

namespace cc {

namespace {

constexpr double kWorldLimit = 790;  // m from the centre; the map's edge is at 800

std::string at(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// The file's [x, z] pair lands in a Vec2, so `out.y` holds the world's z. The length is tested
// before the elements are.
void ground(JsonReader& r, const Json& j, const std::string& path, Vec2& out) {
    if (!r.ok()) return;
    auto it = j.find("at");
    if (it == j.end()) {
        r.fail(JsonReader::join(path, "at"), "is missing");
        return;
    }
    auto fits = [](const Json& v) {
        return v.is_number() && std::abs(v.get<double>()) <= kWorldLimit;
    };
    if (!it->is_array() || it->size() != 2 || !fits((*it)[0]) || !fits((*it)[1])) {
        r.fail(JsonReader::join(path, "at"), "must be two numbers [x, z], each within 790");
        return;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// A missing list is no error and means there are none; a value of another type is one. Both give
// null, so the caller tells them apart through r.ok().
const Json* list(JsonReader& r, const Json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return nullptr;  // none of them
    if (!it->is_array()) {
        r.fail(key, "must be a list");
        return nullptr;
    }
    return &*it;
}

void readPickup(JsonReader& r, const Json& j, const std::string& path, PickupEntry& p) {
    if (!r.object(j, path, {"kind", "at"})) return;
    std::string kind;
    r.text(j, path, "kind", kind, true);
    // The file's words differ from the enum's in one place: "nitro" is PickupKind::Nos.
    static const std::pair<const char*, PickupKind> kinds[] = {
        {"fuel", PickupKind::Fuel}, {"coin", PickupKind::Coin}, {"nitro", PickupKind::Nos}};
    bool known = false;
    for (auto& [name, value] : kinds)
        if (kind == name) p.kind = value, known = true;
    if (r.ok() && !known)
        r.fail(JsonReader::join(path, "kind"), "must be one of fuel, coin, nitro");
    ground(r, j, path, p.at);
}

void readTrap(JsonReader& r, const Json& j, const std::string& path, SpeedTrapEntry& t) {
    if (!r.object(j, path, {"at", "heading", "reqSpeed", "reward"})) return;
    ground(r, j, path, t.at);
    // Heading may be left out: the entry's default of 0 goes in as the starting value. The speed
    // and the reward are required.
    double heading = t.heading;
    r.number(j, path, "heading", heading, -360, 360);
    t.heading = float(heading);
    r.integer(j, path, "reqSpeed", t.reqSpeed, 1, 500, true);
    r.integer(j, path, "reward", t.reward, 0, 100000, true);
}

}  // namespace

bool parsePickups(const std::string& text, const std::string& source, PickupPlacements& out,
                  std::string& error) {
    auto doc = parseJsonDocument(text, source, error);
    if (!doc) return false;
    JsonReader r(source, error);
    if (!r.object(*doc, "", {"pickups", "speedTraps"})) return false;
    if (const Json* pickups = list(r, *doc, "pickups"))
        for (size_t i = 0; r.ok() && i < pickups->size(); ++i)
            readPickup(r, (*pickups)[i], at("pickups", i), out.pickups.emplace_back());
    if (const Json* traps = list(r, *doc, "speedTraps"))
        for (size_t i = 0; r.ok() && i < traps->size(); ++i)
            readTrap(r, (*traps)[i], at("speedTraps", i), out.speedTraps.emplace_back());
    return r.ok();
}

}  // namespace cc
