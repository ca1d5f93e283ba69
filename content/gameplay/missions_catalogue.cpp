/*
 * Reads the mission placements from JSON text and checks them against the table of mission kinds.
 * parseMissions works through the document section by section, using one JsonReader that remembers
 * a failure. The helpers and loops test its ok state, so a bad value stops the sections after it
 * from being read. Entries are added to the output as they are read, so it may be partly filled on
 * failure and is meant for use only when the result is true.
 */
#include "content/gameplay/missions_catalogue.h"

#include <algorithm>
#include <sstream>

#include "gameplay/MissionKinds.h"
#include "runtime/json_reader.h"

namespace cc {

namespace {

constexpr float kWorldLimit = 790.0f;  // m from the centre; the map's edge is at 800

// Builds the path shown in error messages, such as pets[2], counting from 0 like the document's
// lists.
std::string at(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// How many kinds of a group the table has, and the drive start points they use.
size_t kindsOf(MissionGroup group) {
    // Counted from the table on each call, so adding a kind to a group also raises the number of
    // entries the document must hold.
    return size_t(std::count_if(missionKinds().begin(), missionKinds().end(),
                                [group](const MissionKind& k) { return k.group == group; }));
}

// Start points are indices, so the number needed is the highest one plus 1: a highest index of 2
// needs 3 points. Starting from -1 makes an empty table need none.
size_t driveStartsUsed() {
    int most = -1;
    for (const MissionKind& k : missionKinds()) most = std::max(most, k.startPoint);
    return size_t(most + 1);
}

// Needs `j` to be an object already checked by the caller. `out` is written only on success, so on
// failure it keeps what it held.
bool point(JsonReader& r, const Json& j, const std::string& path, const char* key, Vec2& out) {
    if (!r.ok()) return false;
    auto it = j.find(key);
    if (it == j.end()) return r.fail(JsonReader::join(path, key), "is missing");
    const bool shape =
        it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
    // The shape is tested first because reading a non-number as a double would throw. The range is
    // checked in double, before the values are narrowed to float.
    if (!shape || std::abs((*it)[0].get<double>()) > kWorldLimit ||
        std::abs((*it)[1].get<double>()) > kWorldLimit) {
        std::ostringstream what;
        what << "must be two numbers [x, z], each within " << kWorldLimit;
        return r.fail(JsonReader::join(path, key), what.str());
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// Results are not passed back: a failure stays in the reader, and callers find it through r.ok().
// The heading is read as a double because the reader works in that type.
void pose(JsonReader& r, const Json& j, const std::string& path, const char* atKey,
          const char* headingKey, GroundPose& out) {
    point(r, j, path, atKey, out.at);
    double heading = 0;
    r.number(j, path, headingKey, heading, -360, 360);
    out.heading = float(heading);
}

// A list of exactly `count` entries (`atLeast`: that many or more, up to `most`).
const Json* list(JsonReader& r, const Json& doc, const char* key, size_t count, bool atLeast,
                 size_t most = 0) {
    if (!r.ok()) return nullptr;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        r.fail(key, "must be a list");
        return nullptr;
    }
    const size_t n = it->size();
    // With `atLeast`, a `most` of 0 means no upper limit. For count 1 and most 9, lists of 1 to 9
    // entries pass while 0 or 10 fail; without it only the exact count passes.
    if (atLeast ? (n < count || (most && n > most)) : n != count) {
        std::string what = atLeast ? "must hold " + std::to_string(count) + " to " +
                                         std::to_string(most ? most : count) + " entries"
                                   : "must hold " + std::to_string(count) + " entries";
        r.fail(key, what + ", one per mission kind it serves");
        return nullptr;
    }
    // Points into the parsed document, so it is valid only while that document lives.
    return &*it;
}

}  // namespace

bool parseMissions(const std::string& text, const std::string& source, size_t vehicles,
                   MissionPlacements& out, std::string& error) {
    auto parsed = parseJsonDocument(text, source, error);
    if (!parsed) return false;
    const Json& doc = *parsed;
    JsonReader r(source, error);
    if (!r.object(
            doc, "",
            {"offerSeconds", "wantedCars", "pets", "driveStarts", "driveDestinations", "toyCars"}))
        return false;
    // Starts from the value already in `out`, so the default set there is what the reader begins
    // with.
    double seconds = out.offerSeconds;
    r.number(doc, "", "offerSeconds", seconds, 1, 3600);
    out.offerSeconds = float(seconds);
    // The highest vehicle index a mission may name: 5 vehicles allow 0 to 4. With no vehicles this
    // is -1, which leaves no valid index.
    const int lastVehicle = int(vehicles) - 1;

    if (const Json* cars = list(r, doc, "wantedCars", kindsOf(MissionGroup::Car), false))
        for (size_t i = 0; r.ok() && i < cars->size(); ++i) {
            const std::string path = at("wantedCars", i);
            WantedCarEntry car;
            if (!r.object((*cars)[i], path, {"vehicle", "at", "heading"})) break;
            r.integer((*cars)[i], path, "vehicle", car.vehicle, 0, lastVehicle, true);
            pose(r, (*cars)[i], path, "at", "heading", car.pose);
            out.wantedCars.push_back(car);
        }
    if (const Json* pets = list(r, doc, "pets", kindsOf(MissionGroup::Pet), false))
        for (size_t i = 0; r.ok() && i < pets->size(); ++i) {
            const std::string path = at("pets", i);
            GroundPose pet;
            // A bad entry still adds a pose to the list, but the failed reader then ends the loop
            // and makes the whole parse return false.
            if (r.object((*pets)[i], path, {"at", "heading"}))
                pose(r, (*pets)[i], path, "at", "heading", pet);
            out.pets.push_back(pet);
        }
    // Drive kinds share start points: as many as the kinds use, or more.
    if (const Json* starts = list(r, doc, "driveStarts", driveStartsUsed(), true, 16))
        for (size_t i = 0; r.ok() && i < starts->size(); ++i) {
            const std::string path = at("driveStarts", i);
            GroundPose start;
            if (r.object((*starts)[i], path, {"at", "heading"}))
                pose(r, (*starts)[i], path, "at", "heading", start);
            out.driveStarts.push_back(start);
        }
    if (const Json* ends = list(r, doc, "driveDestinations", kindsOf(MissionGroup::Drive), false))
        for (size_t i = 0; r.ok() && i < ends->size(); ++i) {
            const std::string path = at("driveDestinations", i);
            Vec2 end{0.0f};
            if (r.object((*ends)[i], path, {"at"})) point(r, (*ends)[i], path, "at", end);
            out.driveDestinations.push_back(end);
        }
    // One delivery point per toy car identifier 200 to 208.
    const size_t toyIds = size_t(kLastToyCarId - kFirstToyCarId + 1);
    // Toy cars may be fewer than the identifiers, but at least one is required.
    if (const Json* toys = list(r, doc, "toyCars", 1, true, toyIds))
        for (size_t i = 0; r.ok() && i < toys->size(); ++i) {
            const std::string path = at("toyCars", i);
            const Json& j = (*toys)[i];
            ToyCarEntry toy;
            if (!r.object(j, path,
                          {"vehicle", "at", "heading", "playerAt", "playerHeading", "delivery",
                           "parkedAt", "parkedHeading", "offerAt"}))
                break;
            r.integer(j, path, "vehicle", toy.vehicle, 0, lastVehicle, true);
            pose(r, j, path, "at", "heading", toy.pose);
            pose(r, j, path, "playerAt", "playerHeading", toy.playerAt);
            point(r, j, path, "delivery", toy.delivery);
            pose(r, j, path, "parkedAt", "parkedHeading", toy.parked);
            point(r, j, path, "offerAt", toy.offer);
            out.toyCars.push_back(toy);
        }
    // Reports failures from point and pose too, whose results the loops above do not check.
    return r.ok();
}

}  // namespace cc
