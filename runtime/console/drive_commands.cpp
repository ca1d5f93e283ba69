// Console commands that drive vehicles and the character, and check how they move.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/drive_input.h"
#include "platform/input.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

bool number(const std::string& s, float& out) {
    return parseFinite(s, out);
}

// Finds the first live component that also implements I, by a cast across from the component to
// the interface, and returns null when there is none. The component keeps ownership, so the
// pointer is for use within the command and not for keeping.
template <class I>
I* findInterface(GameObject& o) {
    for (auto& c : o.components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && c->alive()) return i;
    return nullptr;
}

CommandResult driveCommand(Console& c, const CommandLine& l) {
    const char* usage = "usage: drive PATH THROTTLE STEER BRAKE [HANDBRAKE NITRO]";
    // HANDBRAKE and NITRO come together or not at all: five words are refused. When left out they
    // stay at the 0 set below.
    if (l.args.size() != 4 && l.args.size() != 6) return CommandResult::bad(usage);
    float v[5] = {0, 0, 0, 0, 0};
    // Word i fills v[i - 1], since word 0 is the path: `drive Car 1 -0.5 0` gives 1, -0.5, 0, 0,
    // 0. All the numbers are read before the object is looked up, so a bad one changes nothing.
    for (size_t i = 1; i < l.args.size(); ++i)
        if (!number(l.args[i], v[i - 1])) return CommandResult::bad(usage);
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    Drivable* d = findInterface<Drivable>(*o);
    if (!d) return CommandResult::bad(o->path() + " is not a car, bike or helicopter");
    auto clamp01 = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    // The order is throttle, steer, brake, handbrake, nitro. Values out of range are cut to the
    // limit, not refused: a throttle of 2 becomes 1. Steer alone goes below zero.
    d->holdInput({clamp01(v[0]), std::clamp(v[1], -1.0f, 1.0f), clamp01(v[2]), clamp01(v[3]),
                  clamp01(v[4])});
    return CommandResult::ok();
}

CommandResult walkCommand(Console& c, const CommandLine& l) {
    const char* usage = "usage: walk PATH FORWARD RIGHT [RUN]";
    if (l.args.size() != 3 && l.args.size() != 4) return CommandResult::bad(usage);
    float f, r;
    if (!number(l.args[1], f) || !number(l.args[2], r)) return CommandResult::bad(usage);
    bool run = false;
    if (l.args.size() == 4) {
        // The last word may be "run" or "true" to run and "false" to walk; another word is
        // refused, so a typo does not quietly become a walk.
        if (l.args[3] != "run" && l.args[3] != "true" && l.args[3] != "false")
            return CommandResult::bad(usage);
        run = l.args[3] != "false";
    }
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    Walkable* w = findInterface<Walkable>(*o);
    if (!w) return CommandResult::bad(o->path() + " is not the walking character");
    // Forward and right are each cut to -1..1 on their own, so negative values ask for backward
    // and left.
    w->holdWalk(std::clamp(f, -1.0f, 1.0f), std::clamp(r, -1.0f, 1.0f), run);
    return CommandResult::ok();
}

CommandResult inputCommand(Console& c, const CommandLine& l) {
    float v;
    if (l.args.size() != 2 || !number(l.args[1], v))
        return CommandResult::bad("usage: input AXIS|KEY VALUE");
    Input& in = c.world().input();
    // Key names are tried first, so an axis that shares a key's name cannot be set from here. A
    // key is down for any value but 0, while an axis gets the number as written, with no limit
    // applied.
    if (auto key = keyCodeFromName(l.args[0]))
        in.setKey(*key, v != 0);
    else
        in.setAxis(l.args[0], v);
    return CommandResult::ok();
}

CommandResult expectSpeed(Console& c, const CommandLine& l) {
    float limit;
    if (l.args.size() != 3 || (l.args[1] != ">" && l.args[1] != "<") || !number(l.args[2], limit))
        return CommandResult::bad("usage: expect speed PATH >|< KMH");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    float speed;
    // A Drivable is looked for before a Walkable, so an object with both reports its vehicle
    // speed. One with neither is a bad script, since no speed could ever satisfy the check.
    if (Drivable* d = findInterface<Drivable>(*o))
        speed = d->speedKmh();
    else if (Walkable* w = findInterface<Walkable>(*o))
        speed = w->speedKmh();
    else
        return CommandResult::bad(o->path() + " has no speed");
    // Strict both ways: a speed of exactly 50 fails `> 50` and `< 50` alike.
    const bool ok = l.args[1] == ">" ? speed > limit : speed < limit;
    if (ok) return CommandResult::ok();
    return CommandResult::failed("expected speed of " + o->path() + " " + l.args[1] + " " +
                                 l.args[2] + " km/h, got " + std::to_string(speed));
}

CommandResult expectNear(Console& c, const CommandLine& l) {
    float v[4];
    if (l.args.size() != 5) return CommandResult::bad("usage: expect near PATH X Y Z DIST");
    // Words 1 to 4 fill v[0] to v[3]: the point first, then the greatest distance.
    for (int i = 0; i < 4; ++i)
        if (!number(l.args[size_t(i) + 1], v[i]))
            return CommandResult::bad("usage: expect near PATH X Y Z DIST");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    const Vec3 p = o->transform().position();
    const float d = glm::distance(p, Vec3(v[0], v[1], v[2]));
    // The limit itself counts as near. From (0 0 0) to the point (3 4 0) is 5, so DIST 5 passes
    // and 4 fails.
    if (d <= v[3]) return CommandResult::ok();
    return CommandResult::failed("expected " + o->path() + " within " + l.args[4] + " m of (" +
                                 l.args[1] + " " + l.args[2] + " " + l.args[3] + "), got (" +
                                 std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                                 std::to_string(p.z) + "), " + std::to_string(d) + " m away");
}

// The object's forward (+Z) within DEGREES of the direction to a point: what an
// arrow, a ramp or a car faces, without a rotation's angles to compare.
CommandResult expectFacing(Console& c, const CommandLine& l) {
    const char* usage = "usage: expect facing PATH X Y Z DEGREES";
    float v[4];
    if (l.args.size() != 5) return CommandResult::bad(usage);
    for (int i = 0; i < 4; ++i)
        if (!number(l.args[size_t(i) + 1], v[i])) return CommandResult::bad(usage);
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    const Vec3 from = o->transform().position();
    const Vec3 to = Vec3(v[0], v[1], v[2]) - from;
    const Vec3 ahead = o->transform().forward();
    // With no distance to the point, or no forward vector, there is no direction to compare, and
    // normalizing a zero vector would give NaN. The check then fails, whatever DEGREES allows.
    if (glm::length(to) < 1e-4f || glm::length(ahead) < 1e-6f)
        return CommandResult::failed("expected " + o->path() + " facing (" + l.args[1] + " " +
                                     l.args[2] + " " + l.args[3] + "), but it stands on it");
    // Rounding can push the product of two unit vectors just past 1, where acos returns NaN; the
    // clamp turns that into 0 degrees.
    const float cosine =
        std::clamp(glm::dot(glm::normalize(to), glm::normalize(ahead)), -1.0f, 1.0f);
    // From the origin, facing +Z, the point (1 0 1) has a cosine of about 0.707, so 45 degrees: a
    // limit of 50 passes, 40 fails. The angle has no sign, so left and right count the same.
    const float degrees = glm::degrees(std::acos(cosine));
    if (degrees <= v[3]) return CommandResult::ok();
    return CommandResult::failed("expected " + o->path() + " facing (" + l.args[1] + " " +
                                 l.args[2] + " " + l.args[3] + ") within " + l.args[4] +
                                 " degrees, got " + std::to_string(degrees) + " degrees off");
}

CommandResult expectGrounded(Console& c, const CommandLine& l) {
    if (l.args.size() != 2 || (l.args[1] != "true" && l.args[1] != "false"))
        return CommandResult::bad("usage: expect grounded PATH true|false");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    const bool want = l.args[1] == "true";
    std::string got;
    if (Drivable* d = findInterface<Drivable>(*o)) {
        // Part contact satisfies neither wish: with 2 of 4 wheels down both `true` and `false`
        // fail, and the message gives the count. With no wheels at all `true` fails, as `all > 0`
        // demands, and `false` passes.
        const int n = d->groundedWheels(), all = d->wheelCount();
        // true: every wheel down; false: none.
        if (want ? n == all && all > 0 : n == 0) return CommandResult::ok();
        got = std::to_string(n) + " of " + std::to_string(all) + " wheels grounded";
    } else if (Walkable* w = findInterface<Walkable>(*o)) {
        // A walker has a single grounded state, so here one of the two wishes always holds, unlike
        // with wheels.
        if (w->grounded() == want) return CommandResult::ok();
        got = w->grounded() ? "grounded" : "in the air";
    } else {
        return CommandResult::bad(o->path() + " has no wheels or feet");
    }
    return CommandResult::failed("expected " + o->path() + " grounded " + l.args[1] + ", got " +
                                 got);
}

}  // namespace

// These usage strings repeat those inside the handlers, which print their own on a bad argument;
// keep the two in step.
void registerDriveCommands(Console& c) {
    c.registerCommand("drive", "drive PATH THROTTLE STEER BRAKE [HANDBRAKE NITRO]", driveCommand);
    c.registerCommand("walk", "walk PATH FORWARD RIGHT [RUN]", walkCommand);
    c.registerCommand("input", "input AXIS|KEY VALUE", inputCommand);
    c.registerExpectation("speed", "expect speed PATH >|< KMH", expectSpeed);
    c.registerExpectation("near", "expect near PATH X Y Z DIST", expectNear);
    c.registerExpectation("facing", "expect facing PATH X Y Z DEGREES", expectFacing);
    c.registerExpectation("grounded", "expect grounded PATH true|false", expectGrounded);
}

}  // namespace cc
