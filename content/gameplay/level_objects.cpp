/*
 * Turns the level catalogue into scene objects and the records that describe them. buildLevels
 * makes one root with a spawn point per entry, lets the builder for that list fill it, and stores
 * a Level_Data pointing at both, so each record has the index of its catalogue entry. Positions
 * are worked out in world metres from the entry's spawn or finish point, then parented under the
 * level so that its parts switch with it. The levels are switched off once all four lists are
 * built. Start zones and water are created afterwards, outside the level roots, so they stay
 * independent of that switch.
 */
#include "content/gameplay/level_objects.h"

#include <cmath>

#include "content/gameplay/prop_looks.h"
#include "content/gameplay/zone_prompt.h"
#include "content/world/world_props.h"
#include "levels/DriveLevelComplete.h"
#include "levels/Level_Play.h"
#include "levels/Level_Play_MegaRamp.h"
#include "levels/Level_Play_Race.h"
#include "levels/Level_Play_WoodenRamp.h"
#include "levels/MegaRampLevelComp.h"
#include "levels/ParkingComplete.h"
#include "levels/ParkingSpot.h"
#include "levels/RaceLevelComp.h"
#include "levels/RampCheck.h"
#include "levels/RampComplete.h"
#include "levels/ToyCarDelivery.h"
#include "levels/WoodRampLevelComp.h"
#include "levels/waterFail.h"
#include "platform/animation.h"
#include "platform/car_styles.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "platform/ui.h"

namespace cc {

namespace {

// The result has length 1 and no height, so multiplying it by metres gives a distance along the
// ground. Heading 0 gives (0, 0, 1) and heading 90 gives (1, 0, 0). Callers pass the same heading
// to yaw, so both must keep the same sense of rotation.
Vec3 forwardOf(float headingDegrees) {
    const float h = glm::radians(headingDegrees);
    return {std::sin(h), 0.0f, std::cos(h)};
}

Quat yaw(float degrees) {
    return eulerDegrees({0, degrees, 0});
}

// The position is in world space even though the object gets a parent, so callers can work from
// the spawn point without converting. Parts that are laid out relative to their parent use
// createObject and setLocalPosition instead.
GameObject& child(World& w, const std::string& name, GameObject& parent, Vec3 worldPosition,
                  float heading = 0) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.transform().setPositionAndRotation(worldPosition, yaw(heading));
    return o;
}

// Scales brightness only: the alpha passed in is dropped and 1 is returned. Used for emission
// colours, where a pad or beacon glows at a fraction of its own colour.
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

// Black emission means no glow, and the material's emission is then never enabled. Each call makes
// a material named after the object, so the object needs its final name first. Shadow casting is
// off for everything dressed here, pads and cones included.
MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, Color color,
                   Color emission = Color::black(), const std::string& texture = {}) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    auto m = props::makeMaterial(o.name + "Look", color, texture);
    if (emission != Color::black()) {
        m->setEmissionEnabled(true);
        m->setEmissionColor(emission);
    }
    r.setSharedMaterial(m);
    r.shadowCasting = ShadowCasting::Off;
    return r;
}

// A trigger volume standing on the ground at `base`, with a glowing pad to show it.
GameObject& trigger(World& w, const std::string& name, GameObject& parent, Vec3 base, Vec3 size,
                    float heading, Color pad) {
    // The object's origin is the centre of its box, so it is raised by half the height. A box 4 m
    // high with its base at y 0 is centred at y 2.
    GameObject& o = child(w, name, parent, base + kUp * (size.y / 2), heading);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    GameObject& marker = w.createObject("Pad", &o.transform());
    // Goes back down by half the height, then up 5 cm so the pad does not flicker against the
    // ground. For a 4 m box that is local y -1.95, or 0.05 above the base.
    marker.transform().setLocalPosition({0, -size.y / 2 + 0.05f, 0});
    look(marker, MeshKind::Plane, {size.x, 0, size.z}, pad, scaled(pad, 0.6f), "marker");
    return o;
}

// The ramp is built from world coordinates first and parented to the level afterwards, so it is
// switched on and off with the level. Callers treat `base` as the middle of the ramp's length, not
// its foot.
GameObject& rampUnder(World& w, const std::string& name, GameObject& parent, Vec3 base, Vec3 size,
                      float heading) {
    GameObject& r =
        props::ramp(w, name, base, size,
                    props::makeMaterial(name + "Wood", {0.62f, 0.46f, 0.28f, 1}, "wood"), heading);
    r.transform().setParent(&parent.transform(), true);
    woodenRampLook(r);
    return r;
}

// The record refers to scene objects that must already exist, so it is made after the level's root
// and spawn point. The other fields are taken from the entry unchanged.
Level_Data record(const LevelEntry& entry, GameObject& root, Transform& spawn) {
    Level_Data d;
    d.LevelObject = Ref<GameObject>(root);
    d.SpawnPoint = Ref<Transform>(spawn);
    d.Objectives = entry.objectives;
    d.isTimeBased = entry.isTimeBased;
    d.Minutes = entry.minutes;
    d.Seconds = entry.seconds;
    d.isRewardBase = entry.isRewardBase;
    d.coinReward = entry.coinReward;
    d.gemReward = entry.gemReward;
    return d;
}

// Hands back two things: the root as the result and the spawn transform through `spawn`, which is
// set whenever the function returns. The root itself is given no position, since the contents are
// placed in world space.
GameObject& levelRoot(World& w, const std::string& name, GameObject& parent,
                      const LevelEntry& entry, Transform*& spawn) {
    GameObject& root = w.createObject(name, &parent.transform());
    spawn = &child(w, "SpawnPoint", root, entry.spawn.position(), entry.spawn.heading).transform();
    return root;
}

// Running numbers for the names of free-drive finishes, counted per kind and not per level. If
// levels 0 and 3 both end in parking, their bays are ParkingBay_0 and ParkingBay_1, so reordering
// the catalogue can rename them.
struct Counters {
    int parking = 0, rampComplete = 0, rampCheck = 0, destination = 0, delivery = 0;
};

void parkingBay(World& w, GameObject& level, Vec3 at, float heading, const GameplayUi& ui,
                int index) {
    GameObject& bay = trigger(w, "ParkingBay_" + std::to_string(index), level, at,
                              {3.2f, 2.0f, 5.6f}, heading, {0.2f, 0.8f, 0.3f, 1});
    auto& parking = bay.addComponent<ParkingComplete>();
    // The bay's origin is 1 m up, at the middle of its box, while this point is set on the ground.
    // The markers below are its children, so their heights count from the ground.
    GameObject& point = child(w, "ParkingPoint", bay, at, heading);
    for (int k = 0; k < 4; ++k) {
        // k % 2 picks the side and k / 2 the end: 0 is (-1.9, -3), 1 is (1.9, -3), 2 is (-1.9, 3)
        // and 3 is (1.9, 3). The bay reaches 1.6 m and 2.8 m from its middle, so the markers stand
        // just outside it. Change them together with the bay's size.
        const Vec3 corner{(k % 2 ? 1.9f : -1.9f), 0.05f, (k / 2 ? 3.0f : -3.0f)};
        GameObject& m = w.createObject("Marker" + std::to_string(k), &point.transform());
        m.transform().setLocalPosition(corner);
        look(m, MeshKind::Cylinder, {0.3f, 1.0f, 0.3f}, {1, 0.8f, 0.1f, 1}, {0.8f, 0.6f, 0.05f, 1});
        m.addComponent<Animator>();
        auto& spot = m.addComponent<ParkingSpot>();
        spot.textures = {"marker", "arrows", "marker", "arrows"};
    }
    GameObject& fx = child(w, "winFx", bay, at + kUp * 1.5f);
    look(fx, MeshKind::Sphere, {2, 2, 2}, {0.3f, 1, 0.4f, 0.6f}, {0.3f, 1, 0.4f, 1});
    // The effect starts hidden, and ParkingComplete holds the reference through which it can be
    // shown.
    fx.setActive(false);
    parking.winFx = Ref<GameObject>(fx);
    parking.ParkingPoint = Ref<GameObject>(point);
    if (ui.parkingFill) parking.Fill_parking = Ref<Image>(*ui.parkingFill);
}

// The catalogue's finish point is a ground pair, so its y becomes world z. The finish has no
// heading of its own and takes the spawn's, which makes ramps and boxes line up with the direction
// the player starts in.
void freeDriveFinish(World& w, GameObject& level, const LevelEntry& entry, const GameplayUi& ui,
                     Counters& n) {
    const Vec3 at{entry.finishAt.x, 0, entry.finishAt.y};
    const float h = entry.spawn.heading;
    const Vec3 f = forwardOf(h);
    switch (entry.finish) {
        case FinishKind::None:
            break;
        case FinishKind::Parking:
            parkingBay(w, level, at, h, ui, n.parking++);
            break;
        case FinishKind::RampComplete: {
            // The ramp is placed from the spawn point, 45 m ahead, but the trigger stands at
            // finishAt. Changing finishAt alone moves only the trigger, so keep it on the line of
            // the jump.
            rampUnder(w, "JumpRamp", level, entry.spawn.position() + f * 45.0f, {8, 3, 12}, h);
            trigger(w, "RampFinish_" + std::to_string(n.rampComplete++), level, at, {16, 4, 16}, h,
                    {0.2f, 0.6f, 1, 1})
                .addComponent<RampComplete>();
            break;
        }
        case FinishKind::RampCheck: {
            // Here finishAt is the ramp, and the check hangs beyond it: centred 14 m ahead and
            // reaching from y 3 to y 9. A car driving along the ground passes underneath, so only
            // one in the air touches the box.
            rampUnder(w, "StuntRamp", level, at, {8, 4, 14}, h);
            GameObject& check =
                trigger(w, "RampCheck_" + std::to_string(n.rampCheck++), level,
                        at + f * 14.0f + kUp * 3.0f, {10, 6, 8}, h, {0.9f, 0.3f, 1, 1});
            check.addComponent<RampCheck>().TimeToComplete = entry.timeToComplete;
            break;
        }
        case FinishKind::Destination:
            trigger(w, "DriveDestination_" + std::to_string(n.destination++), level, at,
                    {10, 4, 10}, h, {1, 0.5f, 0.1f, 1})
                .addComponent<DriveLevelComplete>();
            break;
        case FinishKind::Delivery:
            trigger(w, "SpecialCarDelivery_" + std::to_string(n.delivery++), level, at, {10, 4, 10},
                    h, {1, 0.9f, 0.2f, 1})
                .addComponent<SpecialCarComplete>();
            break;
    }
}

// The 0.7 m lift is half the 1.4 m body height, so the box rests on the ground. The body is
// kinematic, so forces and gravity do not move it and RaceOpponent has to. The model is chosen
// from the name, so renaming an opponent can change its car.
GameObject& opponent(World& w, const std::string& name, GameObject& parent, Vec3 at, float heading,
                     Color paint) {
    GameObject& car = child(w, name, parent, at + kUp * 0.7f, heading);
    car.tag = "AI";
    auto& rb = car.addComponent<Rigidbody>();
    rb.setMass(1200);
    rb.setIsKinematic(true);
    car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.4f});
    auto& mesh = car.addComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Custom;
    mesh.customMesh = carModelName(streetCarStyle(name));
    mesh.size = {1.8f, 1.4f, 4.4f};
    mesh.setSharedMaterial(props::makeMaterial(name + "Paint", paint));
    return car;
}

void raceLevel(World& w, GameObject& level, const LevelEntry& entry, int index, float topSpeed) {
    const Vec3 s = entry.spawn.position();
    const float h = entry.spawn.heading;
    // `side` is the forward direction turned a quarter turn on the ground. At heading 0 forward is
    // +z and side is +x, so lane and cone offsets are plain metres across the track.
    const Vec3 f = forwardOf(h), side{f.z, 0, -f.x};
    GameObject& track = child(w, "RacingTrack_" + std::to_string(index), level,
                              s + f * (entry.length / 2) + kUp * 0.03f, h);
    // The surface is 40 m longer than the race and centred on its middle, which leaves 20 m of
    // road behind the spawn and 20 m past the finish.
    look(track, MeshKind::Plane, {14, 0, entry.length + 40}, {0.3f, 0.3f, 0.32f, 1}, Color::black(),
         "road");
    // Cones stand in pairs, half a metre outside the 14 m wide track. The finish distance itself
    // is excluded: a 100 m race gets pairs at 20 and 60 m.
    for (float d = 20; d < entry.length; d += 40)
        for (float x : {-7.5f, 7.5f}) {
            GameObject& cone = child(w, "Cone", track, s + f * d + side * x + kUp * 0.4f);
            look(cone, MeshKind::Cylinder, {0.4f, 0.8f, 0.4f}, {1, 0.45f, 0.05f, 1});
        }
    const Vec3 finishAt = s + f * entry.length;
    GameObject& finish = trigger(w, "RaceFinish_" + std::to_string(index), level, finishAt,
                                 {16, 5, 2}, h, {1, 1, 1, 1});
    finish.addComponent<RaceLevelComp>().RacingTrack = Ref<GameObject>(track);
    GameObject& route = w.createObject("Route", &level.transform());
    std::vector<Ref<Transform>> path;
    // Past the line, so opponents cross it before they stop.
    const float marks[] = {entry.length * 0.5f, entry.length + 6};
    // A 200 m race gets waypoints at 100 and 206 m, while its finish box spans 199 to 201 m. The
    // list must be complete before the opponents are made, because each copies its lane from it.
    for (float d : marks) path.emplace_back(child(w, "Waypoint", route, s + f * d).transform());
    static const Color paints[] = {{0.9f, 0.2f, 0.6f, 1},  {0.2f, 0.8f, 0.9f, 1},
                                   {0.95f, 0.6f, 0.1f, 1}, {0.5f, 0.9f, 0.2f, 1},
                                   {0.6f, 0.3f, 0.9f, 1},  {0.9f, 0.9f, 0.2f, 1}};
    for (int k = 0; k < entry.opponents; ++k) {
        // Opponents alternate sides and move outwards in pairs: k 0 to 3 give -3.5, 3.5, -6.5 and
        // 6.5 m. The integer division k / 2 makes the pairs. The centre line, where the spawn
        // point is, stays free.
        const float lane = (k % 2 ? 1.0f : -1.0f) * (3.5f + 3.0f * float(k / 2));
        GameObject& car = opponent(w, "Opponent_" + std::to_string(index) + "_" + std::to_string(k),
                                   level, s + f * 10.0f + side * lane, h, paints[k % 6]);
        auto& ai = car.addComponent<RaceOpponent>();
        // Must match the lift given in opponent, or the car would be driven at another height than
        // it was placed. Each further opponent is 1 slower, which spreads the field: with a top
        // speed of 24 they get 24, 23, 22.
        ai.rideHeight = 0.7f;
        ai.topSpeed = topSpeed - float(k);
        for (const auto& p : path) {
            // Each opponent keeps to its own lane.
            GameObject& mark = child(w, "Lane", route, p->position() + side * lane);
            ai.path.emplace_back(mark.transform());
        }
    }
}

// Lays runway, ramp and landing zone in one line from the spawn. With runUp 60, rampLength 20 and
// a wooden ramp, the ramp spans 60 to 80 m and the finish trigger 90 to 130 m, so there is a 10 m
// gap after the ramp.
void rampLevel(World& w, GameObject& level, const LevelEntry& entry, const std::string& finishName,
               bool mega) {
    const Vec3 s = entry.spawn.position();
    const float h = entry.spawn.heading;
    const Vec3 f = forwardOf(h);
    const float width = mega ? 12.0f : 8.0f;
    // The surface is 10 m longer than the run-up, so it reaches 5 m behind the spawn and 5 m under
    // the ramp, leaving no seam at its foot.
    GameObject& runway = child(w, "Runway", level, s + f * (entry.runUp / 2) + kUp * 0.03f, h);
    look(runway, MeshKind::Plane, {width + 4, 0, entry.runUp + 10}, {0.3f, 0.3f, 0.32f, 1},
         Color::black(), "arrows");
    rampUnder(w, mega ? "MegaRamp" : "WoodenRamp", level,
              s + f * (entry.runUp + entry.rampLength / 2),
              {width, entry.rampHeight, entry.rampLength}, h);
    const float landing = mega ? 90.0f : 40.0f;
    GameObject& finish =
        trigger(w, finishName, level, s + f * (entry.runUp + entry.rampLength + landing / 2 + 10),
                {width * 3, 6, landing}, h, {0.3f, 1, 0.5f, 1});
    if (mega)
        finish.addComponent<MegaRampLevelComp>();
    else
        finish.addComponent<WoodRampLevelComp>();
}

// Zone must be a component type with a Timer field that takes a text reference. The zone is
// returned so the caller can attach a prompt to it.
template <class Zone>
Zone& startZone(World& w, GameObject& parent, const std::string& name, Vec3 at, Color color,
                const std::string& caption) {
    GameObject& o = trigger(w, name, parent, at, {8, 4, 8}, 0, color);
    Zone& zone = o.addComponent<Zone>();
    // A glowing column, seen from across the map.
    GameObject& beacon = w.createObject("Beacon", &o.transform());
    // Local heights count from the middle of the 4 m trigger, 2 m above the ground. The column is
    // therefore centred at 3 m, half its own height, and the sign at 5.5 hangs at 7.5 m, above its
    // top.
    beacon.transform().setLocalPosition({0, 1.0f, 0});
    look(beacon, MeshKind::Cylinder, {7.5f, 6.0f, 7.5f}, {color.r, color.g, color.b, 0.3f},
         scaled(color, 0.5f));
    GameObject& sign = w.createObject("Sign", &o.transform());
    sign.transform().setLocalPosition({0, 5.5f, 0});
    auto& text = sign.addComponent<TextMesh>();
    text.text = caption;
    text.color = color;
    text.characterSize = 2.5f;
    GameObject& label = w.createObject("Label", &o.transform());
    label.transform().setLocalPosition({0, 1.0f, 0});
    label.addComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    label.addComponent<RectTransform>().rect = {0, 0, 200, 100};
    Text& t = label.addComponent<Text>();
    t.text = "5";
    t.fontSize = 160;  // 1.6 m high in the world
    t.alignment = TextAnchor::MiddleCenter;
    zone.Timer = Ref<Text>(t);
    return zone;
}

// `operation` is passed as text, so the compiler cannot catch a misspelling; keep the strings
// exactly as they are, including "ActiveLevelMegaRam". A null panel leaves the prompt's panel
// reference at its default.
void prompt(GameObject& zoneObject, StartZone& zone, GameObject* panel, bool owns,
            const char* operation, int level, const std::string& objective) {
    auto& p = zoneObject.addComponent<ZonePrompt>();
    p.zone = Ref<StartZone>(zone);
    if (panel) p.panel = Ref<GameObject>(*panel);
    p.ownsPanel = owns;
    p.operation = operation;
    p.level = level;
    p.objective = objective;
}

void startZones(World& w, const GameplayCatalogue& c, const GameplayUi& ui, GameObject& root,
                GameObject* objectivePanel) {
    int free = 0, race = 0, mega = 0, wood = 0;
    for (const StartZoneEntry& z : c.startZones) {
        const Vec3 at{z.at.x, 0, z.at.y};
        switch (z.kind) {
            case ZoneKind::FreeDrive: {
                auto& zone =
                    startZone<Level_Play>(w, root, "StartZone_Free_" + std::to_string(free++), at,
                                          {0.2f, 0.7f, 1, 1}, "FREE DRIVE");
                // z.level must be a valid index into c.levels, because the objectives text is read
                // from that entry here. The race and mega-ramp cases only pass the number on.
                prompt(zone.gameObject(), zone, objectivePanel, false, "ActiveLevel", z.level,
                       c.levels[size_t(z.level)].objectives);
                break;
            }
            case ZoneKind::Race: {
                auto& zone =
                    startZone<Level_Play_Race>(w, root, "StartZone_Race_" + std::to_string(race++),
                                               at, {1, 0.3f, 0.2f, 1}, "RACE");
                prompt(zone.gameObject(), zone, ui.racePrompt, true, "ActiveLevelRace", z.level,
                       {});
                break;
            }
            case ZoneKind::MegaRamp: {
                auto& zone = startZone<Level_Play_MegaRamp>(
                    w, root, "StartZone_MegaRamp_" + std::to_string(mega++), at, {0.3f, 1, 0.4f, 1},
                    "MEGA RAMP");
                prompt(zone.gameObject(), zone, ui.megaRampPrompt, true, "ActiveLevelMegaRam",
                       z.level, {});
                break;
            }
            // These zones get no ZonePrompt, so the returned zone is not used.
            case ZoneKind::WoodenRamp:
                startZone<Level_Play_WoodenRamp>(w, root,
                                                 "StartZone_WoodRamp_" + std::to_string(wood++), at,
                                                 {0.9f, 0.65f, 0.3f, 1}, "WOODEN RAMP");
                break;
        }
    }
}

// Pool and respawn point share a number in their names. The respawn point is an object of its own,
// neither under the pool nor under a level, so switching levels does not affect it.
void water(World& w, const GameplayCatalogue& c, const GameplayUi& ui) {
    int index = 0;
    for (const WaterEntry& entry : c.water) {
        const std::string n = std::to_string(index++);
        GameObject& pool =
            props::water(w, "Water_" + n, {entry.at.x, 0.02f, entry.at.y}, entry.size);
        auto& fail = pool.addComponent<waterFail>();
        GameObject& spawn = w.createObject("WaterSpawn_" + n);
        spawn.transform().setPositionAndRotation(entry.respawn.position(),
                                                 yaw(entry.respawn.heading));
        fail.spawnPoint = Ref<Transform>(spawn.transform());
        if (ui.defeatPanel) fail.Defeat_panel = Ref<GameObject>(*ui.defeatPanel);
    }
}

}  // namespace

GameplayLevels buildLevels(World& w, const GameplayCatalogue& c, const GameplayUi& ui) {
    GameplayLevels out;
    GameObject& root = w.createObject("Levels");
    Counters counters;
    // Each list's records: a numbered root with its spawn point, its contents, its record.
    auto build = [&](const std::vector<LevelEntry>& entries, const std::string& prefix,
                     std::vector<Level_Data>& out, auto&& contents) {
        // `out` in this lambda is the list passed in and hides the GameplayLevels of the same
        // name. `contents` runs after the root and spawn exist and before the record is stored.
        for (size_t i = 0; i < entries.size(); ++i) {
            Transform* spawn = nullptr;
            GameObject& level = levelRoot(w, prefix + std::to_string(i), root, entries[i], spawn);
            contents(level, entries[i], int(i));
            out.push_back(record(entries[i], level, *spawn));
        }
    };
    // The counters are captured by reference, so finish numbers run on from one level to the next.
    build(c.levels, "Level_", out.levels, [&](GameObject& level, const LevelEntry& e, int) {
        freeDriveFinish(w, level, e, ui, counters);
    });
    // Later races are faster: race 0 has a top speed of 24 and race 3 has 30, before the deduction
    // for each opponent's place.
    build(c.Race_Levels, "RaceLevel_", out.Race_Levels,
          [&](GameObject& level, const LevelEntry& e, int i) {
              raceLevel(w, level, e, i, 24.0f + 2.0f * float(i));
          });
    build(c.MegaRams_Levels, "MegaRampLevel_", out.MegaRams_Levels,
          [&](GameObject& level, const LevelEntry& e, int i) {
              rampLevel(w, level, e, "MegaRampFinish_" + std::to_string(i), true);
          });
    build(c.WoodRamp_Levels, "WoodRampLevel_", out.WoodRamp_Levels,
          [&](GameObject& level, const LevelEntry& e, int i) {
              rampLevel(w, level, e, "WoodRampFinish_" + std::to_string(i), false);
          });
    // Levels wait switched off until their start.
    for (auto* list : {&out.levels, &out.Race_Levels, &out.MegaRams_Levels, &out.WoodRamp_Levels})
        for (Level_Data& d : *list) d.LevelObject->setActive(false);

    GameObject& starters = w.createObject("StarterTriggers");
    out.starterTriggers = &starters;
    startZones(w, c, ui, starters, ui.objectivePanel);
    water(w, c, ui);
    return out;
}

}  // namespace cc
