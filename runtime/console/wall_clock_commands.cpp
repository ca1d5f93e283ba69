// The device clock the game reads (platform/wall_clock.h), moved by scripts:
//   wallclock set 2026-01-01T00:00:00Z [frozen]   the time, held there with "frozen"
//   wallclock advance SECONDS                      forward, or back when negative
//   wallclock show                                 prints it
#include <cmath>
#include <ostream>

#include "platform/wall_clock.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

CommandResult wallclockCommand(Console& c, const CommandLine& l) {
    WallClock& clock = WallClock::of(c.world());
    if (l.args.size() == 1 && l.args[0] == "show") {
        c.out() << isoText(clock.now()) << (clock.frozen() ? " (frozen)" : "") << "\n";
        return CommandResult::ok();
    }
    if ((l.args.size() == 2 || l.args.size() == 3) && l.args[0] == "set") {
        auto t = parseIsoText(l.args[1]);
        if (!t) return CommandResult::bad("wallclock set: a time such as 2026-01-01T00:00:00Z");
        if (l.args.size() == 3 && l.args[2] != "frozen")
            return CommandResult::bad("wallclock set TIME [frozen]");
        clock.set(*t, l.args.size() == 3);
        return CommandResult::ok();
    }
    if (l.args.size() == 2 && l.args[0] == "advance") {
        double s = 0;
        if (!parseFinite(l.args[1], s) || s != std::floor(s) || s > 1e10 || s < -1e10)
            return CommandResult::bad("wallclock advance: whole seconds, at most 1e10 either way");
        clock.advance(std::chrono::seconds(static_cast<long long>(s)));
        return CommandResult::ok();
    }
    return CommandResult::bad("usage: wallclock set TIME [frozen] | advance SECONDS | show");
}

}  // namespace

void registerWallClockCommands(Console& c) {
    c.registerCommand("wallclock", "wallclock set TIME [frozen] | advance SECONDS | show",
                      wallclockCommand);
}

}  // namespace cc
