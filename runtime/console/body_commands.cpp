// Console commands that place and push bodies.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "platform/physics.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

// Fills `out` from `count` arguments starting at `from`; the caller provides the room. A bad word
// stops the loop with earlier values already written, so `out` is usable only after true.
bool numbers(const std::vector<std::string>& args, size_t from, size_t count, float* out) {
    if (args.size() < from + count) return false;
    for (size_t i = 0; i < count; ++i) {
        const std::string& s = args[from + i];
        if (!parseFinite(s, out[i])) return false;
    }
    return true;
}

CommandResult moveCommand(Console& c, const CommandLine& l) {
    float v[4] = {0, 0, 0, 0};
    const bool withYaw = l.args.size() == 5;
    if ((l.args.size() != 4 && !withYaw) || !numbers(l.args, 1, withYaw ? 4 : 3, v))
        return CommandResult::bad("usage: move PATH X Y Z [YAW]");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    const Vec3 p(v[0], v[1], v[2]);
    // Without YAW the present rotation is kept whole. With it the rotation is replaced, so any
    // pitch or roll is dropped.
    const Quat q = withYaw ? eulerDegrees({0, v[3], 0}) : o->transform().rotation();
    // Body and transform are given the same pose, so neither is left at the old place. No velocity
    // is set here; use `velocity` as well to place a body at rest.
    if (Rigidbody* rb = o->getComponent<Rigidbody>()) {
        rb->setPosition(p);
        rb->setRotation(q);
    }
    o->transform().setPositionAndRotation(p, q);
    return CommandResult::ok();
}

CommandResult impulseCommand(Console& c, const CommandLine& l) {
    float v[3];
    if (l.args.size() != 4 || !numbers(l.args, 1, 3, v))
        return CommandResult::bad("usage: impulse PATH X Y Z");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    Rigidbody* rb = o->getComponent<Rigidbody>();
    if (!rb) return CommandResult::bad(o->path() + " has no rigid body");
    // An impulse is divided by the mass: 10 newton seconds change the speed of a 2 kg body by 5
    // m/s.
    rb->addForce({v[0], v[1], v[2]}, ForceMode::Impulse);
    return CommandResult::ok();
}

CommandResult velocityCommand(Console& c, const CommandLine& l) {
    float v[3];
    if (l.args.size() != 4 || !numbers(l.args, 1, 3, v))
        return CommandResult::bad("usage: velocity PATH X Y Z");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    Rigidbody* rb = o->getComponent<Rigidbody>();
    if (!rb) return CommandResult::bad(o->path() + " has no rigid body");
    // Replaces the linear velocity outright, whatever the mass, where `impulse` adds to it.
    rb->setVelocity({v[0], v[1], v[2]});
    return CommandResult::ok();
}

// FNV-1a over the exact bits of every body's pose and velocity, in scene order.
std::uint64_t stateHash(World& world) {
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is folded into the running value, so the order of calls and of objects is part of
    // the result.
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    world.forEachObject(
        [&](GameObject& o) {
            // Objects without a body are left out, so moving mere scenery does not change the
            // hash.
            if (!o.getComponent<Rigidbody>()) return;
            const Vec3 p = o.transform().position();
            const Quat q = o.transform().rotation();
            const Vec3 v = o.getComponent<Rigidbody>()->velocity();
            mix(o.name.data(), o.name.size());
            // Raw bytes go in without rounding: the smallest drift, or -0 in place of 0, gives
            // another hash. Types with padding must not be mixed this way, as their unused bytes
            // are not defined.
            mix(&p, sizeof p);
            mix(&q, sizeof q);
            mix(&v, sizeof v);
        },
        false);
    return h;
}

std::string hex(std::uint64_t v) {
    // Two characters for 0x, sixteen digits and the terminator make 19. Zero padding keeps the
    // width fixed.
    char buf[19];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
    return buf;
}

CommandResult hashCommand(Console& c, const CommandLine& l) {
    if (!l.args.empty()) return CommandResult::bad("usage: hash");
    c.out() << "hash = " << hex(stateHash(c.world())) << std::endl;
    return CommandResult::ok();
}

CommandResult expectHash(Console& c, const CommandLine& l) {
    if (l.args.size() != 1) return CommandResult::bad("usage: expect hash 0xHEX");
    const std::string got = hex(stateHash(c.world()));
    // Compared as text, so the script must give the hash just as `hash` prints it: lower case,
    // with all sixteen digits.
    if (got == l.args[0]) return CommandResult::ok();
    return CommandResult::failed("expected hash " + l.args[0] + ", got " + got);
}

}  // namespace

void registerBodyCommands(Console& c) {
    c.registerCommand("hash", "hash", hashCommand);
    c.registerExpectation("hash", "expect hash 0xHEX", expectHash);
    c.registerCommand("move", "move PATH X Y Z [YAW]", moveCommand);
    c.registerCommand("velocity", "velocity PATH X Y Z", velocityCommand);
    c.registerCommand("impulse", "impulse PATH X Y Z (newton seconds)", impulseCommand);
}

}  // namespace cc
