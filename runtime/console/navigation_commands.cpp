// Console commands over the scene's navigation mesh.
#include <charconv>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/navigation.h"
#include "platform/physics.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

// Exactly the first six arguments are read and later ones are ignored, so expectPath can pass its
// longer list straight in. The outputs are written only after all six numbers parse, so a failure
// leaves both points as they were.
bool readPoints(const std::vector<std::string>& args, Vec3& from, Vec3& to) {
    if (args.size() < 6) return false;
    float v[6];
    for (int i = 0; i < 6; ++i) {
        const std::string& s = args[size_t(i)];
        if (!parseFinite(s, v[i])) return false;
    }
    from = {v[0], v[1], v[2]};
    to = {v[3], v[4], v[5]};
    return true;
}

// Invalid leaves the switch by break and shares the final return, which also gives a value outside
// the enum a name.
const char* statusName(NavMeshPathStatus s) {
    switch (s) {
        case NavMeshPathStatus::Complete:
            return "Complete";
        case NavMeshPathStatus::Partial:
            return "Partial";
        case NavMeshPathStatus::Invalid:
            break;
    }
    return "Invalid";
}

// Whether the segment a-b passes through the box, seen from above (the
// footprint is what a path on the ground must go around).
bool crossesFootprint(Vec3 a, Vec3 b, const Bounds& box) {
    // World z goes into the second slot of each Vec2, so axis 1 in the loop below means z. Height
    // is dropped entirely.
    const Vec2 lo{box.min().x, box.min().z}, hi{box.max().x, box.max().z};
    const Vec2 p{a.x, a.z}, d{b.x - a.x, b.z - a.z};
    // t0 to t1 is the stretch of the segment still inside the strips tested so far, with 0 at a
    // and 1 at b.
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        // A segment that runs along a strip cannot be divided by its near-zero step. It is either
        // within that strip for its whole length or misses the box. A leg of no length takes this
        // branch on both axes and is tested as a point.
        if (std::abs(d[axis]) < 1e-6f) {
            if (p[axis] < lo[axis] || p[axis] > hi[axis]) return false;
            continue;
        }
        // Going from x = 0 to x = 10 past a box from 4 to 6 gives entry 0.4 and exit 0.6. The
        // opposite direction gives 0.6 and 0.4, hence the swap.
        float ta = (lo[axis] - p[axis]) / d[axis], tb = (hi[axis] - p[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // An empty stretch means one strip is left before the other is entered. The comparison is
        // strict, so merely touching an edge or corner counts as crossing.
        if (t0 > t1) return false;
    }
    return true;
}

CommandResult pathCommand(Console& c, const CommandLine& l) {
    Vec3 from, to;
    if (l.args.size() != 6 || !readPoints(l.args, from, to))
        return CommandResult::bad("usage: path X1 Y1 Z1 X2 Y2 Z2");
    NavMeshPath path;
    calculatePath(c.world(), from, to, ~0u, path);
    nlohmann::json j;
    j["status"] = statusName(path.status);
    j["length"] = path.length();
    // The array comes into being with the first push_back, so a path without corners prints no
    // "corners" key at all.
    for (Vec3 p : path.corners) j["corners"].push_back({p.x, p.y, p.z});
    c.out() << j.dump() << std::endl;
    return CommandResult::ok();
}

// `expect path X1 Y1 Z1 X2 Y2 Z2 avoids PATH`: a complete path whose legs
// all pass clear of that object's colliders.
CommandResult expectPath(Console& c, const CommandLine& l) {
    Vec3 from, to;
    if (l.args.size() != 8 || l.args[6] != "avoids" || !readPoints(l.args, from, to))
        return CommandResult::bad("usage: expect path X1 Y1 Z1 X2 Y2 Z2 avoids PATH");
    CommandResult err;
    GameObject* o = c.object(l.args[7], err);
    if (!o) return err;
    const auto colliders = o->getComponentsInChildren<Collider>();
    // Without this check an object with no colliders would pass, since there would be nothing to
    // cross.
    if (colliders.empty()) return CommandResult::bad(o->path() + " has no collider");
    NavMeshPath path;
    calculatePath(c.world(), from, to, ~0u, path);
    // A partial path is refused before the legs are looked at, because it could miss the object
    // simply by stopping short of it.
    if (path.status != NavMeshPathStatus::Complete)
        return CommandResult::failed(std::string("expected a complete path, got ") +
                                     statusName(path.status));
    // Leg i joins corner i - 1 to corner i, so legs are numbered from 1 in the message. Each is
    // tested against the collider's bounding box, not its exact shape.
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (Collider* col : colliders)
            if (crossesFootprint(path.corners[i - 1], path.corners[i], col->bounds()))
                return CommandResult::failed("expected the path to avoid " + o->path() +
                                             ", got leg " + std::to_string(i) + " through it");
    return CommandResult::ok();
}

}  // namespace

void registerNavigationCommands(Console& c) {
    c.registerCommand("path", "path X1 Y1 Z1 X2 Y2 Z2", pathCommand);
    c.registerExpectation("path", "expect path X1 Y1 Z1 X2 Y2 Z2 avoids PATH", expectPath);
}

}  // namespace cc
