/*
 * Reads the game's settings files from one folder into a GameplayCatalogue, checking ranges, names
 * and cross-references on the way. Each parser opens its text as JSON, makes one JsonReader and
 * passes it through small readers that fill entries from their defaults; these often return a
 * half-read entry, so r.ok() decides whether a result counts. Order matters across files and
 * within them: vehicles come first because placements and missions are checked against their
 * number, and level lists come before the zones that point into them. Loading is all or nothing,
 * with the first problem described in `error`.
 */
#include "content/gameplay/catalogue.h"

#include <sstream>

#include "content/gameplay/missions_catalogue.h"
#include "platform/vehicle.h"
#include "runtime/content_dir.h"
#include "runtime/json_reader.h"

namespace cc {

namespace {

constexpr float kWorldLimit = 790.0f;  // m from the centre; the map's edge is at 800

// Nested paths are built from this as well, as in "vehicleGroups[0].cars[2]", so an error leads
// straight to the entry.
std::string at(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// Two numbers [x, z], each within `limit` of 0; a size (`positive`) is above 0 as well.
bool vec2(JsonReader& r, const Json& j, const std::string& path, const char* key, Vec2& out,
          bool required, float limit = kWorldLimit, bool positive = false) {
    if (!r.ok()) return false;
    auto it = j.find(key);
    // An optional pair that is left out counts as success and keeps the value already in `out`.
    if (it == j.end()) return required ? r.fail(JsonReader::join(path, key), "is missing") : true;
    const bool shape =
        it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
    // With a limit of 400 and `positive` set, 400 passes while 0, -5 and 400.5 fail. Without
    // `positive`, -400 passes too.
    auto fits = [&](const Json& v) {
        const double d = v.get<double>();
        return std::abs(d) <= limit && (!positive || d > 0);
    };
    // `shape` is tested first, since fits() converts its value without looking at the type and the
    // indexes need two elements.
    if (!shape || !fits((*it)[0]) || !fits((*it)[1])) {
        std::ostringstream what;
        what << "must be two numbers [x, z], each " << (positive ? "above 0 and " : "") << "within "
             << limit;
        return r.fail(JsonReader::join(path, key), what.str());
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// The position's key varies ("at", "spawn", "respawn") but the heading always comes from "heading"
// in the same entry, so an entry can hold only one pose. The position is required; a heading left
// out is 0.
void pose(JsonReader& r, const Json& j, const std::string& path, const char* atKey,
          GroundPose& out) {
    vec2(r, j, path, atKey, out.at, true);
    double heading = 0;
    r.number(j, path, "heading", heading, -360, 360);
    out.heading = float(heading);
}

// Lists that may be empty may also be left out.
const Json* list(JsonReader& r, const Json& j, const std::string& key, bool nonEmpty) {
    // Null means either a failure or an optional list that is absent. Callers need not tell them
    // apart: both give an empty loop, and r.ok() holds the verdict.
    if (!r.ok()) return nullptr;
    auto it = j.find(key);
    if (it == j.end() && !nonEmpty) return nullptr;
    if (it == j.end() || !it->is_array()) {
        r.fail(key, "must be a list");
        return nullptr;
    }
    if (nonEmpty && it->empty()) {
        r.fail(key, "must hold at least one entry");
        return nullptr;
    }
    // Points into the document, so it is good only while the caller keeps that document alive and
    // unchanged.
    return &*it;
}

// Anything the file leaves out, apart from the required name, keeps the default of VehicleEntry.
// On a failure the entry comes back part filled.
VehicleEntry readVehicle(JsonReader& r, const Json& j, const std::string& path) {
    VehicleEntry v;
    if (!r.object(j, path,
                  {"name", "mass", "enginePower", "handlingPreset", "paint", "fuel", "style"}))
        return v;
    r.text(j, path, "name", v.name, true);
    // Seeded from the car's own defaults, so that writing all three back below changes nothing for
    // a key that was left out.
    double mass = v.car.mass, power = v.car.enginePower, fuel = v.car.fuel;
    r.number(j, path, "mass", mass, 300, 5000);
    r.number(j, path, "enginePower", power, 20000, 1000000);
    r.number(j, path, "fuel", fuel, 1, 200);
    // The upper limit follows the preset table: with five presets, 0 to 4 would be allowed.
    r.integer(j, path, "handlingPreset", v.car.handlingPreset, 0,
              int(handlingPresets().size()) - 1);
    v.car.mass = float(mass);
    v.car.enginePower = float(power);
    v.car.fuel = float(fuel);
    // The body style drawn; the shape (and so the physics) stays the same.
    std::string style;
    r.text(j, path, "style", style, false);
    // An absent style leaves the string empty, and the default style stays.
    if (r.ok() && !style.empty()) {
        if (auto s = carStyleFromName(style)) {
            v.car.shape.style = *s;
        } else {
            // The message is put together from the table of names, so a newly added style shows up
            // in it by itself.
            std::string known;
            for (std::string_view n : kCarStyleNames)
                known += (known.empty() ? "" : ", ") + std::string(n);
            r.fail(JsonReader::join(path, "style"), "must be one of " + known);
        }
    }
    if (r.ok())
        if (auto it = j.find("paint"); it != j.end()) {
            // Three channels from 0 to 1, with the count checked before any is indexed; alpha is
            // set to 1. Without "paint" the default colour stays.
            bool good = it->is_array() && it->size() == 3;
            for (size_t k = 0; good && k < 3; ++k)
                good = (*it)[k].is_number() && (*it)[k].get<double>() >= 0 &&
                       (*it)[k].get<double>() <= 1;
            if (!good)
                r.fail(JsonReader::join(path, "paint"),
                       "must be three numbers [r, g, b] from 0 to 1");
            else
                v.car.paint = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                               1.0f};
        }
    return v;
}

// A level without "finish" is valid and keeps the defaults. Once the block is there, its kind and
// position are both required.
bool readFinish(JsonReader& r, const Json& j, const std::string& path, LevelEntry& l) {
    auto it = j.find("finish");
    if (it == j.end()) return true;
    const std::string fpath = JsonReader::join(path, "finish");
    if (!r.object(*it, fpath, {"kind", "at", "timeToComplete"})) return false;
    std::string kind;
    r.text(*it, fpath, "kind", kind, true);
    // The file's words for each kind, matched exactly, capitals included. A new kind needs a row
    // here and a mention in the message below.
    static const std::pair<const char*, FinishKind> kinds[] = {
        {"parking", FinishKind::Parking},
        {"rampComplete", FinishKind::RampComplete},
        {"rampCheck", FinishKind::RampCheck},
        {"destination", FinishKind::Destination},
        {"delivery", FinishKind::Delivery}};
    bool known = false;
    for (auto& [name, value] : kinds)
        if (kind == name) l.finish = value, known = true;
    // The r.ok() test keeps a missing kind, already reported by r.text, from being reported again
    // as an unknown one.
    if (r.ok() && !known)
        return r.fail(JsonReader::join(fpath, "kind"),
                      "must be one of parking, rampComplete, rampCheck, destination, delivery");
    vec2(r, *it, fpath, "at", l.finishAt, true);
    double t = l.timeToComplete;
    r.number(*it, fpath, "timeToComplete", t, 0, 60);
    l.timeToComplete = float(t);
    return r.ok();
}

// One reader serves all the level lists, so it checks only what holds for each of them; the extra
// needs of a race are checked in parseLevels.
LevelEntry readLevel(JsonReader& r, const Json& j, const std::string& path) {
    LevelEntry l;
    if (!r.object(j, path,
                  {"name", "spawn", "heading", "objectives", "isTimeBased", "minutes", "seconds",
                   "isRewardBase", "coinReward", "gemReward", "finish", "opponents", "length",
                   "rampHeight", "rampLength", "runUp"}))
        return l;
    r.text(j, path, "name", l.name, true);
    pose(r, j, path, "spawn", l.spawn);
    // Read by hand because an empty text is a valid answer here, meaning no objectives; only a
    // value that is not a text is an error.
    if (r.ok())
        if (auto it = j.find("objectives"); it != j.end()) {
            if (!it->is_string())
                r.fail(JsonReader::join(path, "objectives"), "must be a text (empty for none)");
            else
                l.objectives = it->get<std::string>();
        }
    r.flag(j, path, "isTimeBased", l.isTimeBased);
    r.integer(j, path, "minutes", l.minutes, 0, 99);
    r.integer(j, path, "seconds", l.seconds, 0, 59);
    r.flag(j, path, "isRewardBase", l.isRewardBase);
    r.integer(j, path, "coinReward", l.coinReward, 0, 1000000);
    r.integer(j, path, "gemReward", l.gemReward, 0, 1000000);
    r.integer(j, path, "opponents", l.opponents, 0, 6);
    // These start from 0, so a measure left out of the file ends as 0. For a race that later fails
    // the 50 m check instead of passing unnoticed.
    double length = 0, height = 0, rampLength = 0, runUp = 0;
    r.number(j, path, "length", length, 0, 1500);
    r.number(j, path, "rampHeight", height, 0, 40);
    r.number(j, path, "rampLength", rampLength, 0, 200);
    r.number(j, path, "runUp", runUp, 0, 500);
    l.length = float(length);
    l.rampHeight = float(height);
    l.rampLength = float(rampLength);
    l.runUp = float(runUp);
    if (r.ok()) readFinish(r, j, path, l);
    return l;
}

// An absent optional list gives null and leaves `out` as it was. A failed entry is still appended
// before the loop stops, so the list counts only while r.ok() holds.
void readLevelList(JsonReader& r, const Json& doc, const char* key, std::vector<LevelEntry>& out,
                   bool nonEmpty) {
    const Json* items = list(r, doc, key, nonEmpty);
    for (size_t i = 0; items && r.ok() && i < items->size(); ++i)
        out.push_back(readLevel(r, (*items)[i], at(key, i)));
}

// Needs the level lists to be read already, because every zone's level is checked against the list
// its kind selects.
void readZones(JsonReader& r, const Json& doc, GameplayCatalogue& c) {
    const Json* items = list(r, doc, "startZones", false);
    for (size_t i = 0; items && r.ok() && i < items->size(); ++i) {
        const Json& j = (*items)[i];
        const std::string path = at("startZones", i);
        if (!r.object(j, path, {"kind", "level", "at"})) return;
        StartZoneEntry z;
        std::string kind;
        r.text(j, path, "kind", kind, true);
        // The range is wide on purpose: the real limit depends on the kind, and the check further
        // down can then say how long the list is.
        r.integer(j, path, "level", z.level, -1000000, 1000000);
        vec2(r, j, path, "at", z.at, true);
        if (!r.ok()) return;
        // Each known kind sets both the zone's kind and this pointer, and an unknown one returns,
        // so it is never null where it is used.
        const std::vector<LevelEntry>* levels = nullptr;
        if (kind == "free")
            z.kind = ZoneKind::FreeDrive, levels = &c.levels;
        else if (kind == "race")
            z.kind = ZoneKind::Race, levels = &c.Race_Levels;
        else if (kind == "megaRamp")
            z.kind = ZoneKind::MegaRamp, levels = &c.MegaRams_Levels;
        else if (kind == "woodRamp")
            z.kind = ZoneKind::WoodenRamp, levels = &c.WoodRamp_Levels;
        else {
            r.fail(JsonReader::join(path, "kind"), "must be one of free, race, megaRamp, woodRamp");
            return;
        }
        // The wooden ramp draws its own level, but a zone that names one names one that is there.
        if (z.level < 0 || size_t(z.level) >= levels->size()) {
            // In a list of 3 entries, level 2 is the last one allowed. Negative levels are caught
            // before the cast to size_t, and an empty list allows no zone of its kind.
            r.fail(JsonReader::join(path, "level"),
                   "is outside its level list of " + std::to_string(levels->size()) + " entries");
            return;
        }
        c.startZones.push_back(z);
    }
}

void readWater(JsonReader& r, const Json& doc, GameplayCatalogue& c) {
    const Json* items = list(r, doc, "water", false);
    for (size_t i = 0; items && r.ok() && i < items->size(); ++i) {
        const Json& j = (*items)[i];
        const std::string path = at("water", i);
        if (!r.object(j, path, {"at", "size", "respawn", "heading"})) return;
        WaterEntry w;
        vec2(r, j, path, "at", w.at, true);
        // Both sides must be above 0 and at most 400 m.
        vec2(r, j, path, "size", w.size, true, 400, true);
        // The entry's single "heading" belongs to the respawn pose; the water itself has no
        // rotation.
        pose(r, j, path, "respawn", w.respawn);
        c.water.push_back(w);
    }
}

ParkedCarEntry readParkedCar(JsonReader& r, const Json& j, const std::string& path,
                             size_t vehicles) {
    ParkedCarEntry car;
    if (!r.object(j, path, {"vehicle", "at", "heading", "locked", "missionCar"})) return car;
    // Starts outside the valid range, so a vehicle that was not read cannot be mistaken for
    // vehicle 0.
    car.vehicle = -1;
    r.integer(j, path, "vehicle", car.vehicle, 0, int(vehicles) - 1, true);
    pose(r, j, path, "at", car.pose);
    r.flag(j, path, "locked", car.locked);
    r.flag(j, path, "missionCar", car.missionCar);
    return car;
}

// `vehicles` is the number of entries in the players file; each parked car names its vehicle by
// index into that list.
void readVehicleGroups(JsonReader& r, const Json& doc, size_t vehicles, Placements& p) {
    const Json* items = list(r, doc, "vehicleGroups", false);
    for (size_t i = 0; items && r.ok() && i < items->size(); ++i) {
        const Json& j = (*items)[i];
        const std::string path = at("vehicleGroups", i);
        if (!r.object(j, path, {"at", "size", "cars"})) return;
        VehicleGroupEntry g;
        vec2(r, j, path, "at", g.at, true);
        vec2(r, j, path, "size", g.size, true, 400, true);
        // The zone's position and size have to be sound before the cars are measured against them.
        if (!r.ok()) return;
        auto cars = j.find("cars");
        if (cars == j.end() || !cars->is_array() || cars->empty()) {
            r.fail(JsonReader::join(path, "cars"), "must be a list of at least one car");
            return;
        }
        for (size_t k = 0; r.ok() && k < cars->size(); ++k) {
            const std::string carPath = JsonReader::join(path, at("cars", k));
            ParkedCarEntry car = readParkedCar(r, (*cars)[k], carPath, vehicles);
            // Only the zone wakes a parked car: one outside it would sleep for good.
            const Vec2 off = glm::abs(car.pose.at - g.at);
            // The zone lies along the world axes. For one at [100, 50] of size [20, 10], a car at
            // [110, 55] is on the edge and passes, while x = 111 fails. Testing r.ok() first keeps
            // an unread car from getting a second message.
            if (r.ok() && (off.x > g.size.x / 2 || off.y > g.size.y / 2))
                r.fail(JsonReader::join(carPath, "at"), "is outside its group's zone");
            g.cars.push_back(car);
        }
        p.vehicleGroups.push_back(std::move(g));
    }
}

// Moves the parsed document into `doc` only on success; on failure `error` has been handed to the
// JSON parser and `doc` is untouched.
bool parseDocument(const std::string& text, const std::string& source, Json& doc,
                   std::string& error) {
    auto parsed = parseJsonDocument(text, source, error);
    if (!parsed) return false;
    doc = std::move(*parsed);
    return true;
}

}  // namespace

// Returns the whole list or nothing, so a caller cannot use a part of it. At least one vehicle is
// required.
std::optional<std::vector<VehicleEntry>> parsePlayers(const std::string& text,
                                                      const std::string& source,
                                                      std::string& error) {
    Json doc;
    if (!parseDocument(text, source, doc, error)) return std::nullopt;
    JsonReader r(source, error);
    if (!r.object(doc, "", {"players"})) return std::nullopt;
    std::vector<VehicleEntry> out;
    const Json* items = list(r, doc, "players", true);
    for (size_t i = 0; items && r.ok() && i < items->size(); ++i)
        out.push_back(readVehicle(r, (*items)[i], at("players", i)));
    if (!r.ok()) return std::nullopt;
    return out;
}

// Appends to the lists in `c`, so it expects a fresh catalogue; reading twice into the same one
// would double the levels. After a false result the contents are incomplete.
bool parseLevels(const std::string& text, const std::string& source, GameplayCatalogue& c,
                 std::string& error) {
    Json doc;
    if (!parseDocument(text, source, doc, error)) return false;
    JsonReader r(source, error);
    if (!r.object(doc, "",
                  {"playableLevels", "playableRaceLevels", "playableDriftLevels",
                   "playableWOODRAMPLevels", "levels", "Race_Levels", "MegaRams_Levels",
                   "WoodRamp_Levels", "startZones", "water"}))
        return false;
    // Record 0 of `levels` is the start point and the side missions' record: never empty.
    readLevelList(r, doc, "levels", c.levels, true);
    readLevelList(r, doc, "Race_Levels", c.Race_Levels, false);
    readLevelList(r, doc, "MegaRams_Levels", c.MegaRams_Levels, false);
    readLevelList(r, doc, "WoodRamp_Levels", c.WoodRamp_Levels, false);
    // Stops here because the list sizes become limits below, and a list cut short by an error
    // would give false ones.
    if (!r.ok()) return false;
    // At least one level must be playable, and no more than there are. The other three counts may
    // be 0 or left out, as their lists may be empty.
    r.integer(doc, "", "playableLevels", c.playableLevels, 1, int(c.levels.size()), true);
    r.integer(doc, "", "playableRaceLevels", c.playableRaceLevels, 0, int(c.Race_Levels.size()));
    // The drift count is limited by MegaRams_Levels, whatever its name suggests, so the two have
    // to be changed together.
    r.integer(doc, "", "playableDriftLevels", c.playableDriftLevels, 0,
              int(c.MegaRams_Levels.size()));
    r.integer(doc, "", "playableWOODRAMPLevels", c.playableWOODRAMPLevels, 0,
              int(c.WoodRamp_Levels.size()));
    // The wooden-ramp start draws one of the first three levels.
    if (r.ok() && !c.WoodRamp_Levels.empty() && c.WoodRamp_Levels.size() < 3)
        r.fail("WoodRamp_Levels",
               "must hold at least three levels (the start draws one of 0, 1, 2)");
    // Both values are 0 when left out of the file, so a race has to state them. One opponent and
    // exactly 50 m pass; 49.9 m does not.
    for (size_t i = 0; r.ok() && i < c.Race_Levels.size(); ++i) {
        const LevelEntry& l = c.Race_Levels[i];
        if (l.opponents < 1 || l.length < 50)
            r.fail(at("Race_Levels", i),
                   "needs at least one opponent and a length of 50 m or more");
    }
    readZones(r, doc, c);
    readWater(r, doc, c);
    return r.ok();
}

// `vehicles` has to be the size of the players list already loaded, or valid parked cars could be
// refused and invalid ones accepted.
bool parsePlacements(const std::string& text, const std::string& source, size_t vehicles,
                     Placements& p, std::string& error) {
    Json doc;
    if (!parseDocument(text, source, doc, error)) return false;
    JsonReader r(source, error);
    if (!r.object(doc, "", {"vehicleGroups", "checkpoints", "bike", "helicopter", "pets"}))
        return false;
    readVehicleGroups(r, doc, vehicles, p);
    if (const Json* points = list(r, doc, "checkpoints", false)) {
        // The key may be left out for no run at all, but an empty list or a single point is an
        // error.
        if (points->size() < 2) r.fail("checkpoints", "must hold at least two points (a run)");
        for (size_t i = 0; r.ok() && i < points->size(); ++i) {
            Vec2 point{0.0f};
            if (r.object((*points)[i], at("checkpoints", i), {"at"}))
                vec2(r, (*points)[i], at("checkpoints", i), "at", point, true);
            p.checkpoints.push_back(point);
        }
    }
    // Unlike the lists, the bike and the helicopter must both be there. The pointers lead into
    // `p`, so each pose is written to its own field.
    for (auto [key, out] : {std::pair{"bike", &p.bike}, std::pair{"helicopter", &p.helicopter}}) {
        if (!r.ok()) break;
        auto it = doc.find(key);
        if (it == doc.end()) {
            r.fail(key, "is missing");
            break;
        }
        if (r.object(*it, key, {"at", "heading"})) pose(r, *it, key, "at", *out);
    }
    const Json* pets = list(r, doc, "pets", false);
    for (size_t i = 0; pets && r.ok() && i < pets->size(); ++i) {
        GroundPose pet;
        std::string name;
        if (r.object((*pets)[i], at("pets", i), {"at", "heading", "name"})) {
            pose(r, (*pets)[i], at("pets", i), "at", pet);
            r.text((*pets)[i], at("pets", i), "name", name, false);
        }
        // Poses and names are two lists matched by index, so both are appended for every pet, with
        // an empty name when none is given.
        p.pets.push_back(pet);
        p.petNames.push_back(name);
    }
    return r.ok();
}

// Any file that cannot be read or checked ends the loading with nullopt, and the half-filled
// catalogue is dropped. Each file's path is passed on as the source, so errors name it.
std::optional<GameplayCatalogue> loadGameplayCatalogue(const std::filesystem::path& dir,
                                                       std::string& error) {
    const auto playersFile = dir / "players.json", levelsFile = dir / "levels.json";
    auto playersText = readSettingsFile(playersFile, error);
    if (!playersText) return std::nullopt;
    auto levelsText = readSettingsFile(levelsFile, error);
    if (!levelsText) return std::nullopt;
    GameplayCatalogue c;
    auto players = parsePlayers(*playersText, playersFile.string(), error);
    if (!players) return std::nullopt;
    // Must be stored before the placements and missions are parsed, since both are given
    // c.players.size() as the limit for their vehicle indices.
    c.players = std::move(*players);
    if (!parseLevels(*levelsText, levelsFile.string(), c, error)) return std::nullopt;
    const auto placementsFile = dir / "placements.json";
    auto placementsText = readSettingsFile(placementsFile, error);
    // The text is dereferenced only if it was read, because || stops at the first true side;
    // swapping the two would use an empty optional. The next files follow the same pattern.
    if (!placementsText || !parsePlacements(*placementsText, placementsFile.string(),
                                            c.players.size(), c.placements, error))
        return std::nullopt;
    const auto missionsFile = dir / "missions.json";
    auto missionsText = readSettingsFile(missionsFile, error);
    if (!missionsText || !parseMissions(*missionsText, missionsFile.string(), c.players.size(),
                                        c.missions, error))
        return std::nullopt;
    const auto busStopsFile = dir / "bus_stops.json";
    auto busStopsText = readSettingsFile(busStopsFile, error);
    if (!busStopsText || !parseBusStops(*busStopsText, busStopsFile.string(), c.busStops, error))
        return std::nullopt;
    const auto pickupsFile = dir / "pickups.json";
    auto pickupsText = readSettingsFile(pickupsFile, error);
    if (!pickupsText || !parsePickups(*pickupsText, pickupsFile.string(), c.pickups, error))
        return std::nullopt;
    const auto phoneFile = dir / "phone_vehicles.json";
    auto phoneText = readSettingsFile(phoneFile, error);
    if (!phoneText) return std::nullopt;
    // Returns its own optional instead of filling the catalogue in place, so the result is tested
    // before it is moved in.
    auto phone = parsePhoneVehicles(*phoneText, phoneFile.string(), error);
    if (!phone) return std::nullopt;
    c.phone = std::move(*phone);
    return c;
}

std::filesystem::path defaultCatalogueDir() {
    return contentDir();
}

}  // namespace cc
