// What QA forces on the device: the clock, the network, the memory size.
#include <charconv>
#include <chrono>
#include <ostream>

#include "platform/date_text.h"
#include "platform/device.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

using namespace std::chrono;

// The most the clock may be moved either way: ten thousand years would leave the calendar's
// dates; a thousand is more than any test of a far-off clock needs.
constexpr auto kMaxShift = hours(24 * 366 * 1000);

// "+25h", "-90m", "+30s", "+2d": a whole number with its unit.
bool parseShift(const std::string& s, milliseconds& out) {
    // A sign, a digit and a unit make three characters at least. The sign is required, so a bare
    // "25h" is refused.
    if (s.size() < 3 || (s[0] != '+' && s[0] != '-')) return false;
    long long n = 0;
    const char* end = s.data() + s.size() - 1;
    // Reads between the sign and the unit letter and must use all of it: "+1.5h" stops at the dot
    // and is refused.
    auto r = std::from_chars(s.data() + 1, end, n);
    if (r.ec != std::errc() || r.ptr != end || n > 1'000'000'000LL) return false;
    long long unit = 0;
    switch (s.back()) {
        case 's':
            unit = 1000;
            break;
        case 'm':
            unit = 60'000;
            break;
        case 'h':
            unit = 3'600'000;
            break;
        case 'd':
            unit = 86'400'000;
            break;
        default:
            return false;
    }
    // "-90m" gives n = 90 and unit 60'000, so -5'400'000 ms.
    out = milliseconds((s[0] == '-' ? -n : n) * unit);
    return true;
}

// Works out the new shift in a local and stores it at the end, so a refused command leaves the
// clock as it was. With no words it just prints the time.
CommandResult clockCommand(Console& c, const CommandLine& line) {
    Device& device = c.world().device();
    const char* usage = "usage: clock +N(s|m|h|d) | -N(s|m|h|d) | set DATE | reset";
    if (line.args.empty()) {
        c.out() << "clock: " << formatDateTime(device) << "\n";
        return CommandResult::ok();
    }
    // Starts from the shift in force, so moves add up: `clock +1h` twice puts the clock two hours
    // ahead.
    milliseconds shift = device.clockShift;
    if (line.args[0] == "reset" && line.args.size() == 1) {
        shift = milliseconds(0);
    } else if (line.args[0] == "set" && line.args.size() == 2) {
        const auto at = parseDateTime(line.args[1]);
        if (!at)
            return CommandResult::bad("clock set: " + line.args[1] +
                                      " is not a date such as 2027-01-31T09:00:00+01:00");
        // Adds the gap to the present shift, which counts on now() already including it: with a
        // shift of 1 h and a clock at 10:00, setting 12:00 gives 3 h.
        shift += *at - device.now();
    } else if (milliseconds by{}; line.args.size() == 1 && parseShift(line.args[0], by)) {
        shift += by;
    } else {
        return CommandResult::bad(usage);
    }
    // Tests the total, not the single step, so many small moves cannot add up past the limit of
    // 366'000 days; `clock +400000d` is refused at once.
    if (shift > kMaxShift || shift < -kMaxShift)
        return CommandResult::bad("clock: at most a thousand years from the real time");
    device.clockShift = shift;
    c.out() << "clock: " << formatDateTime(device) << "\n";
    return CommandResult::ok();
}

// "off" and "on" hold until changed; "auto" empties the forced value. "on" stands for a local
// network, not a mobile one.
CommandResult networkCommand(Console& c, const CommandLine& line) {
    Device& device = c.world().device();
    if (line.args.size() != 1) return CommandResult::bad("usage: network off|on|auto");
    const std::string& a = line.args[0];
    if (a == "off")
        device.forcedNetwork = Device::NetworkReachability::NotReachable;
    else if (a == "on")
        device.forcedNetwork = Device::NetworkReachability::ReachableViaLocalAreaNetwork;
    else if (a == "auto")
        device.forcedNetwork.reset();
    else
        return CommandResult::bad("usage: network off|on|auto");
    return CommandResult::ok();
}

CommandResult memoryCommand(Console& c, const CommandLine& line) {
    Device& device = c.world().device();
    if (line.args.size() != 1) return CommandResult::bad("usage: memory MB|auto");
    if (line.args[0] == "auto") {
        device.forcedMemoryMB.reset();
        return CommandResult::ok();
    }
    // Plain digits only: "512MB" leaves letters unread and is refused. Zero and negative sizes are
    // refused too; the top, 1'048'576 MB, is 1024 * 1024.
    int mb = 0;
    const std::string& a = line.args[0];
    auto r = std::from_chars(a.data(), a.data() + a.size(), mb);
    if (r.ec != std::errc() || r.ptr != a.data() + a.size() || mb < 1 || mb > 1'048'576)
        return CommandResult::bad("memory: megabytes from 1 to 1048576, or auto");
    device.forcedMemoryMB = mb;
    return CommandResult::ok();
}

}  // namespace

// The `clock` usage text appears here and in clockCommand, so a new form must be added to both.
void registerDeviceCommands(Console& console) {
    console.registerCommand("clock", "clock +N(s|m|h|d) | -N(s|m|h|d) | set DATE | reset",
                            clockCommand);
    console.registerCommand("network", "network off|on|auto", networkCommand);
    console.registerCommand("memory", "memory MB|auto", memoryCommand);
}

}  // namespace cc
