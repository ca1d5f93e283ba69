/*
 * Turns the bus stop text into a catalogue, then builds the stops and the route line in the world
 * from it. Parsing goes from the shared area block to the stops and last to the route, because
 * each stop borrows values from the area and the route is an index into the stops. The small
 * readers share one JsonReader and stand back once it has failed, so an early error is not buried
 * by later ones. Building does no checks of its own on sizes or positions, so it should be given a
 * catalogue that parsed with a true result.
 */
#include "content/gameplay/bus_stops.h"

#include <cmath>

#include "content/world/world_props.h"
#include "levels/BusStopAreaScript.h"
#include "levels/BusStopScript.h"
#include "levels/MapLine.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "runtime/json_reader.h"

namespace cc {

namespace {

constexpr float kWorldLimit = 790.0f;   // m from the centre, as the other placements
constexpr float kShelterOffset = 3.5f;  // m from the area's middle to the shelter, kerb side

// Gives the entry's path for error messages: at("stops", 1) becomes "stops[1]".
std::string at(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Two numbers in lo..hi; only read when present unless `required`.
void pair(JsonReader& r, const Json& j, const std::string& path, const char* key, Vec2& out,
          float lo, float hi, bool required) {
    // After an earlier failure nothing more is read, so the first error stays the one reported.
    if (!r.ok()) return;
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) r.fail(JsonReader::join(path, key), "is missing");
        return;
    }
    // The type is tested before the value is asked for, so a text or null in the list is turned
    // down rather than converted.
    auto fits = [&](const Json& v) {
        return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
    };
    // The order matters: elements 0 and 1 may be indexed only once the value is known to be a list
    // of exactly two.
    if (!it->is_array() || it->size() != 2 || !fits((*it)[0]) || !fits((*it)[1])) {
        std::ostringstream what;
        what << "must be two numbers, each from " << lo << " to " << hi;
        r.fail(JsonReader::join(path, key), what.str());
        return;
    }
    // Written only when both numbers fit, so a bad or absent pair leaves the caller's default
    // whole.
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// An absent colour keeps the default already in `out`. The file gives three channels only, and
// alpha is set to 1.
void colour(JsonReader& r, const Json& j, const std::string& path, const char* key, Color& out) {
    if (!r.ok()) return;
    auto it = j.find(key);
    if (it == j.end()) return;
    bool good = it->is_array() && it->size() == 3;
    // `good` is part of the loop condition, so the size test guards the indexing and the first bad
    // channel ends the loop.
    for (size_t k = 0; good && k < 3; ++k)
        good = (*it)[k].is_number() && (*it)[k].get<double>() >= 0 && (*it)[k].get<double>() <= 1;
    if (!good) {
        r.fail(JsonReader::join(path, key), "must be three numbers [r, g, b] from 0 to 1");
        return;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1.0f};
}

// Bridges a float field to the reader's double. The double starts from the field's present value,
// so a key that is left out hands the default back.
void number(JsonReader& r, const Json& j, const std::string& path, const char* key, float& out,
            double lo, double hi) {
    double v = out;
    r.number(j, path, key, v, lo, hi);
    out = float(v);
}

// Lays the file's values over the defaults in BusStopAreaTuning; each key may be left out. The
// list of names must grow with any new key read below.
void readArea(JsonReader& r, const Json& j, BusStopAreaTuning& a) {
    if (!r.object(j, "area",
                  {"size", "tolarance", "maxSpeed", "areaFriction", "tolaranceAreaFriction",
                   "angleDifferenceTolarance", "showOnEnter", "entercolor", "exitcolor",
                   "markerEffectHeight", "markerEffectSpeed"}))
        return;
    pair(r, j, "area", "size", a.size, 1, 100, false);
    pair(r, j, "area", "tolarance", a.tolarance, 0.1f, 50, false);
    number(r, j, "area", "maxSpeed", a.maxSpeed, 0.01, 50);
    number(r, j, "area", "areaFriction", a.areaFriction, 0, 10);
    number(r, j, "area", "tolaranceAreaFriction", a.tolaranceAreaFriction, 0, 10);
    number(r, j, "area", "angleDifferenceTolarance", a.angleDifferenceTolarance, 0, 90);
    r.flag(j, "area", "showOnEnter", a.showOnEnter);
    colour(r, j, "area", "entercolor", a.entercolor);
    colour(r, j, "area", "exitcolor", a.exitcolor);
    number(r, j, "area", "markerEffectHeight", a.markerEffectHeight, 0, 10);
    number(r, j, "area", "markerEffectSpeed", a.markerEffectSpeed, 0, 20);
}

}  // namespace

// Fills `c` in place as it reads, so after a false result it may be half filled and should be
// thrown away.
bool parseBusStops(const std::string& text, const std::string& source, BusStopsCatalogue& c,
                   std::string& error) {
    auto doc = parseJsonDocument(text, source, error);
    if (!doc) return false;
    JsonReader r(source, error);
    if (!r.object(*doc, "", {"area", "stops", "route"})) return false;
    // Must come before the stops: each stop starts from the area's tolarance and is checked
    // against the area's size.
    if (auto it = doc->find("area"); it != doc->end()) readArea(r, *it, c.area);
    auto stops = doc->find("stops");
    // This failure also protects the loop below: its r.ok() test comes first, so an iterator at
    // the end is not followed.
    if (r.ok() && (stops == doc->end() || !stops->is_array())) r.fail("stops", "must be a list");
    for (size_t i = 0; r.ok() && i < stops->size(); ++i) {
        const Json& j = (*stops)[i];
        const std::string path = at("stops", i);
        if (!r.object(j, path, {"at", "heading", "tolarance"})) break;
        BusStopEntry s;
        pair(r, j, path, "at", s.at, -kWorldLimit, kWorldLimit, true);
        double heading = 0;
        // The heading is optional to r.number, so its absence is tested here; otherwise a
        // forgotten heading would quietly become 0.
        if (r.ok() && !j.contains("heading"))
            r.fail(JsonReader::join(path, "heading"), "is missing");
        r.number(j, path, "heading", heading, -360, 360);
        s.heading = float(heading);
        // The shared value goes in first and is replaced only if the stop has its own, so the
        // check below covers inherited values too and reports them under the stop's path.
        s.tolarance = c.area.tolarance;
        pair(r, j, path, "tolarance", s.tolarance, 0.1f, 50, false);
        // A box reaching past the area's trigger could never be driven into.
        const float reach = std::hypot(c.area.size.x, c.area.size.y) / 2;
        // The reach is half the area's diagonal. For the default 16 by 4 m that is sqrt(272) / 2,
        // about 8.25, so a tolarance of 1.5 by 5 passes and one with a 9 in it fails.
        if (r.ok() && (s.tolarance.x > reach || s.tolarance.y > reach))
            r.fail(JsonReader::join(path, "tolarance"),
                   "reaches beyond the stopping area (\"area\".\"size\")");
        c.stops.push_back(s);
    }
    if (r.ok())
        if (auto it = doc->find("route"); it != doc->end()) {
            if (r.object(*it, "route", {"from", "to"})) {
                c.route = true;
                pair(r, *it, "route", "from", c.routeFrom, -kWorldLimit, kWorldLimit, true);
                // The limit is the last stop's index, which is why the stops are read first. With
                // no stops it is -1, below the lower limit of 0, so a route has no index it could
                // use.
                r.integer(*it, "route", "to", c.routeTo, 0, int(c.stops.size()) - 1, true);
            }
        }
    return r.ok();
}

// Every stop gets one parent at the kerb, with the shelter and the stopping area as its children.
// The area carries the trigger, the paint, the markers and the script.
void buildBusStops(World& w, const BusStopsCatalogue& c) {
    GameObject& root = w.createObject("BusStops");
    const BusStopAreaTuning& t = c.area;
    // The three materials are made once and shared by all the stops, so changing one at run time
    // through the shared material changes every stop.
    auto shelter = props::makeMaterial("BusShelter", {0.2f, 0.35f, 0.6f, 1});
    auto paint = props::makeMaterial("BusStopPaint", {0.95f, 0.8f, 0.2f, 0.35f});
    auto marker = props::makeMaterial("BusStopMarker", {0.95f, 0.8f, 0.2f, 1});
    marker->setEmissionEnabled(true);
    marker->setEmissionColor({0.95f, 0.8f, 0.2f, 1});
    // Kept in the same order as c.stops, so routeTo can index it directly.
    std::vector<Vec3> areaCentres;
    for (size_t i = 0; i < c.stops.size(); ++i) {
        const BusStopEntry& s = c.stops[i];
        const Quat lane = eulerDegrees({0, s.heading, 0});
        // The file's pair is [x, z], so the second number goes to z: [10, 20] becomes (10, 0, 20).
        const Vec3 middle(s.at.x, 0, s.at.y);
        areaCentres.push_back(middle);
        GameObject& stop = w.createObject("BusStop_" + std::to_string(i), &root.transform());
        // Moves the stop 3.5 m to the right of the lane's heading; `middle` itself stays on the
        // road for the area.
        stop.transform().setPositionAndRotation(middle + lane * kRight * kShelterOffset, lane);
        // The shelter is looks only: a car on the pavement drives through it.
        // Roof, posts, glass, bench and the stop's sign in one mesh; the roof
        // where it always was, 2.6 m up.
        GameObject& roof = w.createObject("Shelter", &stop.transform());
        roof.transform().setLocalPosition({0, 1.45f, 0.25f});
        auto& roofLook = roof.addComponent<MeshRenderer>();
        roofLook.mesh = MeshKind::Custom;
        roofLook.customMesh = "bus_shelter";
        roofLook.size = {1.8f, 2.9f, 4.5f};
        roofLook.setSharedMaterial(shelter);

        // The area's local x runs along the kerb: the heading less 90 degrees.
        GameObject& area = w.createObject("BusStopArea", &stop.transform());
        // Given as a world pose, since the parent stands 3.5 m to the side; a local position of
        // zero would put the area under the shelter. The parent must be placed first, or moving it
        // would carry the area along.
        area.transform().setPositionAndRotation(middle + Vec3(0, 0.02f, 0),
                                                eulerDegrees({0, s.heading - 90, 0}));
        auto& zone = area.addComponent<BoxCollider>();
        zone.setSize({t.size.x, 3, t.size.y});
        // The box is 3 m high, so a centre 1.5 m up makes it start at the area's own height
        // instead of reaching below the road.
        zone.setCenter({0, 1.5f, 0});
        zone.setIsTrigger(true);
        auto& look = area.addComponent<MeshRenderer>();
        look.size = {t.size.x, 0.02f, t.size.y};
        look.setSharedMaterial(paint);
        look.shadowCasting = ShadowCasting::Off;
        GameObject& cube = w.createObject("Cube", &area.transform());
        // Half the length along local x is the end of the area that lies ahead in the lane's
        // direction: 8 m from the middle for a 16 m area.
        cube.transform().setLocalPosition({t.size.x / 2, 0.5f, 0});
        cube.addComponent<MeshRenderer>().setSharedMaterial(marker);
        GameObject& bob = w.createObject("BusStopMarker", &area.transform());
        bob.transform().setLocalPosition({0, 3.0f, 0});
        auto& bobLook = bob.addComponent<MeshRenderer>();
        bobLook.size = {0.6f, 0.6f, 0.6f};
        bobLook.setSharedMaterial(marker);
        auto& script = area.addComponent<BusStopAreaScript>();
        // Taken from the stop, not the area, so that an override counts; the other settings are
        // shared by all stops.
        script.tolarance = s.tolarance;
        script.maxSpeed = t.maxSpeed;
        script.areaFriction = t.areaFriction;
        script.tolaranceAreaFriction = t.tolaranceAreaFriction;
        script.angleDifferenceTolarance = t.angleDifferenceTolarance;
        script.showOnEnter = t.showOnEnter;
        script.entercolor = t.entercolor;
        script.exitcolor = t.exitcolor;
        script.markerEffectHeight = t.markerEffectHeight;
        script.markerEffectSpeed = t.markerEffectSpeed;
        // Kerb lines at the ends of the stopping box.
        for (int k = 0; k < 2; ++k) {
            GameObject& guide = w.createObject("Guide_" + std::to_string(k), &area.transform());
            // Guide 0 lies behind the middle and guide 1 ahead of it. The 4.5 m is fixed: the
            // area's size changes how far the lines reach across the lane, not where they lie.
            guide.transform().setLocalPosition({k ? 4.5f : -4.5f, 0.02f, 0});
            auto& g = guide.addComponent<MeshRenderer>();
            g.size = {0.25f, 0.02f, t.size.y};
            g.setSharedMaterial(marker);
            g.shadowCasting = ShadowCasting::Off;
            script.Guides.emplace_back(guide);
        }
        stop.addComponent<BusStopScript>().area = Ref<BusStopAreaScript>(script);
    }

    // The index is tested again for catalogues not made by the parser. A negative one becomes a
    // huge size_t and is turned away as well.
    if (!c.route || size_t(c.routeTo) >= areaCentres.size()) return;
    GameObject& from = w.createObject("MapLineStart");
    from.transform().setPosition({c.routeFrom.x, 0, c.routeFrom.y});
    GameObject& to = w.createObject("MapLineEnd");
    // The line ends at the middle of the stopping area on the road, not at the stop object by the
    // kerb.
    to.transform().setPosition(areaCentres[size_t(c.routeTo)]);
    // Local points lifted by the line object's height, clear of the road.
    GameObject& lineObject = w.createObject("MapLine");
    auto& line = lineObject.addComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.width = 1.2f;
    // Chevrons painted along the road in their own colour, not tinted twice.
    line.textureMode = LineTextureMode::Tile;
    line.alignment = LineAlignment::Flat;
    line.setSharedMaterial(props::makeMaterial("MapLine", Color::white(), "arrow"));
    auto& mapLine = lineObject.addComponent<MapLine>();
    mapLine.lineRenderer = Ref<LineRenderer>(line);
    mapLine.startPoint = Ref<GameObject>(from);
    mapLine.endPoint = Ref<GameObject>(to);
    mapLine.position = {0, 0.3f, 0};
}

}  // namespace cc
