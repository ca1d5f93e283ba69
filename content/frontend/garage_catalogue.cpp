/*
 * Turns the garage's JSON text into PlayerAttributes records, or into an empty result with an
 * error text. Loading reads the file and hands its text to the parser, which checks the outer
 * object, the number of entries and then each vehicle in turn. One JsonReader carries the failure
 * state through the parse, so steps that do not test a return value ask r.ok() before going on.
 * One bad entry rejects the whole list, so a caller never gets a partly read garage.
 */
#include "content/frontend/garage_catalogue.h"

#include <array>

#include "runtime/json_reader.h"

namespace cc {

namespace {

// The path of an entry for error texts: index 2 gives vehicles[2].
std::string at(size_t i) {
    return "vehicles[" + std::to_string(i) + "]";
}

// Reads exactly four numbers, each from lo to hi with both ends allowed. On a failure out may be
// partly written: 10, 20, 130, 5 with a limit of 100 stops at [2] after storing 10 and 20.
bool fourNumbers(JsonReader& r, const Json& j, const std::string& path, const char* key, double lo,
                 double hi, std::array<double, 4>& out) {
    auto it = j.find(key);
    if (it == j.end()) return r.fail(JsonReader::join(path, key), "is missing");
    if (!it->is_array() || it->size() != 4)
        return r.fail(JsonReader::join(path, key), "must be a list of four numbers");
    for (size_t k = 0; k < 4; ++k) {
        const Json& v = (*it)[k];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
            return r.fail(JsonReader::join(path, key) + "[" + std::to_string(k) + "]",
                          "must be a number from " + std::to_string(int(lo)) + " to " +
                              std::to_string(int(hi)));
        out[k] = v.get<double>();
    }
    return true;
}

}  // namespace

std::optional<std::vector<PlayerAttributes>> parseGarage(const std::string& text,
                                                         const std::string& source, size_t vehicles,
                                                         std::string& error) {
    auto doc = parseJsonDocument(text, source, error);
    if (!doc) return std::nullopt;
    JsonReader r(source, error);
    if (!r.object(*doc, "", {"vehicles"})) return std::nullopt;
    auto list = doc->find("vehicles");
    if (list == doc->end() || !list->is_array()) {
        r.fail("vehicles", "must be a list");
        return std::nullopt;
    }
    // Records and vehicles are paired by position, so the counts must match exactly.
    if (list->size() != vehicles) {
        r.fail("vehicles", "must hold one entry per vehicle of players.json (" +
                               std::to_string(vehicles) + ")");
        return std::nullopt;
    }
    std::vector<PlayerAttributes> out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
        const Json& j = (*list)[i];
        const std::string path = at(i);
        if (!r.object(j, path, {"playerID", "bars", "stats", "unlock", "price", "videos"})) break;
        PlayerAttributes p;
        r.integer(j, path, "playerID", p.playerID, 0, 1'000'000, true);
        // Looks only at the entries already accepted, so the later of two equal ids is the one
        // reported. The r.ok() test keeps an id that failed to read out of the comparison.
        for (const PlayerAttributes& other : out)
            if (r.ok() && other.playerID == p.playerID)
                r.fail(JsonReader::join(path, "playerID"), "is already used by another vehicle");
        std::array<double, 4> bars{}, stats{};
        if (!r.ok() || !fourNumbers(r, j, path, "bars", 0, 100, bars) ||
            !fourNumbers(r, j, path, "stats", 0, 100000, stats))
            break;
        // The order in the file is speed, health, acceleration, nitro. Bars lose their fraction,
        // so 72.9 is stored as 72, while the stats keep theirs.
        p.Speed = int(bars[0]), p.Health = int(bars[1]);
        p.Acceleration = int(bars[2]), p.Nitro = int(bars[3]);
        p.Speed_stat = float(stats[0]), p.Health_stat = float(stats[1]);
        p.Acceleration_stat = float(stats[2]), p.Nitro_stat = float(stats[3]);
        std::string kind;
        r.text(j, path, "unlock", kind, true);
        if (!r.ok()) break;
        const bool priced = kind == "coins" || kind == "gems";
        if (kind == "coins")
            p.UnlockThroughCoins = true;
        else if (kind == "gems")
            p.UnlockThroughGems = true;
        else if (kind == "video")
            p.UnlockThroughWatchVideo = true;
        else if (kind != "free") {
            r.fail(JsonReader::join(path, "unlock"), "must be free, coins, gems or video");
            break;
        }
        // Both sides must agree: entry 0 with coins fails, and so does entry 3 with free.
        if ((i == 0) != (kind == "free")) {
            // The garage never looks the first vehicle up: it must be free.
            r.fail(JsonReader::join(path, "unlock"),
                   i == 0 ? "must be free for the first vehicle"
                          : "cannot be free: only the first vehicle is (nothing would unlock it)");
            break;
        }
        // A gem price is stored in CoinsPrice too; the unlock flags set above tell the currency.
        if (priced)
            r.integer(j, path, "price", p.CoinsPrice, 1, 100'000'000, true);
        else if (j.contains("price"))
            r.fail(JsonReader::join(path, "price"), "is only for coins or gems");
        if (kind == "video")
            r.integer(j, path, "videos", p.VideosToUnlock, 1, 1000, true);
        else if (j.contains("videos"))
            r.fail(JsonReader::join(path, "videos"), "is only for video");
        p.Locked = kind != "free";
        out.push_back(p);
    }
    // The breaks above end up here, where the reader's state decides the outcome and not the
    // number of records read.
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<std::vector<PlayerAttributes>> loadGarage(const std::filesystem::path& dir,
                                                        size_t vehicles, std::string& error) {
    const auto file = dir / "garage.json";
    // A failed read returns at once with the error left by the reading call.
    auto text = readSettingsFile(file, error);
    if (!text) return std::nullopt;
    return parseGarage(*text, file.string(), vehicles, error);
}

}  // namespace cc
