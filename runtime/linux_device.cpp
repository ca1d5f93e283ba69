/*
 * Answers the game's questions about the machine it runs on, using Linux kernel interfaces and
 * small helper programs. Reachability comes from joining two sources: the default routes listed
 * under /proc and the interfaces that getifaddrs reports as running. Opening links and network
 * settings goes through the injected spawner, which is spawnDetached unless the caller supplies
 * another. The route parsers, the URL check and the interface classifier are free functions that
 * work on text alone, so they need no real network.
 */
#include "runtime/linux_device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "platform/log.h"

extern char** environ;

namespace cc {
namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: an "unreachable" entry, not a way out

// Only `text` is folded to lower case, so `prefix` must already be lower case or it can never
// match.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names)
        if (n == name) return;
    names.push_back(name);
}

// Flags 0x0003 pass; 0x0201 is up but rejecting, so it is refused.
bool isUsableRoute(const std::string& iface, unsigned flags) {
    return iface != "lo" && (flags & kRouteUp) && !(flags & kRouteReject);
}

// A file that cannot be opened yields empty text, which the route parsers turn into an empty list.
// Reading to the end avoids relying on the file size, which /proc reports as zero.
std::string readFile(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Interfaces that are administratively up and have a link.
std::vector<std::string> runningInterfaces() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return names;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs gives one entry per address, so an interface with both IPv4 and IPv6 appears
        // several times; addOnce keeps one name.
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            !(a->ifa_flags & IFF_LOOPBACK))
            addOnce(names, a->ifa_name);
    }
    freeifaddrs(list);
    return names;
}

class LinuxDevice final : public Device {
  public:
    explicit LinuxDevice(ProcessSpawner spawner) : spawner_(std::move(spawner)) {}

    NetworkReachability internetReachability() override {
        if (forcedNetwork) return *forcedNetwork;
        std::vector<std::string> routed = defaultRouteInterfaces(readFile("/proc/net/route"));
        for (auto& name : defaultRouteInterfacesIPv6(readFile("/proc/net/ipv6_route")))
            addOnce(routed, name);
        const std::vector<std::string> running = runningInterfaces();
        // Prefer the local network when both a modem and a LAN carry a default route.
        auto best = NetworkReachability::NotReachable;
        // A default route counts only if its interface is also running. A local network returns at
        // once, while a carrier match is just remembered, because a later route may still be
        // local.
        for (const auto& name : routed) {
            bool up = false;
            for (const auto& r : running) up = up || r == name;
            if (!up) continue;
            auto kind = reachabilityOfInterface(name);
            if (kind == NetworkReachability::ReachableViaLocalAreaNetwork) return kind;
            best = kind;
        }
        return best;
    }

    // The desktop window applies this (screen saver inhibition); the device only keeps it.
    void setSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }
    int sleepTimeout() override { return sleepTimeout_; }

    int systemMemorySizeMB() override {
        if (forcedMemoryMB) return *forcedMemoryMB;
        struct sysinfo info {};
        if (sysinfo(&info) != 0) return 0;
        // totalram is counted in units of mem_unit bytes. Widening before the multiplication keeps
        // it from overflowing where long has 32 bits. For example, 8589934592 bytes give 8192 MB.
        const unsigned long long bytes =
            static_cast<unsigned long long>(info.totalram) * info.mem_unit;
        return static_cast<int>(bytes / (1024ull * 1024ull));
    }

    bool openURL(std::string_view url) override {
        // This check must come before the spawn, since xdg-open also accepts local files and other
        // schemes.
        if (!isWebURL(url)) {
            logWarn(
                fmt::format("Refused to open \"{}\": only http:// and https:// addresses are "
                            "opened in the browser",
                            url));
            return false;
        }
        // Success means only that xdg-open started; whether a page appeared is not known here.
        if (!spawner_({"xdg-open", std::string(url)})) {
            logError(fmt::format("Could not start xdg-open for {}", url));
            return false;
        }
        logInfo(fmt::format("Opened {} in the browser", url));
        return true;
    }

    void quit() override {
        logInfo("Quit requested");
        // Nothing is stopped here: the request is only recorded for whoever polls quitRequested().
        quitRequested_ = true;
    }
    bool quitRequested() override { return quitRequested_; }

    void openWifiSettings() override {
        // A desktop has no single Wi-Fi settings screen; NetworkManager's editor is the closest.
        if (spawner_({"nm-connection-editor"}))
            logInfo("Opened the network settings (nm-connection-editor)");
        else
            logInfo("Wi-Fi settings requested; no network settings tool is available");
    }

  private:
    ProcessSpawner spawner_;
    int sleepTimeout_ = SystemSetting;
    bool quitRequested_ = false;
};

}  // namespace

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which outlive the spawn call; the cast only
    // satisfies its signature, as posix_spawnp does not modify them.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so `err` is what strerror
    // needs.
    const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (err != 0) {
        logWarn(fmt::format("Could not start {}: {}", argv[0], std::strerror(err)));
        return false;
    }
    // Reap it whenever it ends so it never lingers as a zombie; nobody waits for its result.
    try {
        // `pid` is captured by value because the detached thread outlives this call. A wait
        // interrupted by a signal is repeated.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // The child is already running at this point, so the function still reports success.
        logWarn(fmt::format("Started {} but cannot reap it; it will linger until exit", argv[0]));
    }
    return true;
}

std::unique_ptr<Device> makeLinuxDevice(ProcessSpawner spawner) {
    return std::make_unique<LinuxDevice>(std::move(spawner));
}

std::unique_ptr<Device> makeLinuxDevice() {
    return makeLinuxDevice(spawnDetached);
}

bool isWebURL(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() > scheme.size() && startsWithNoCase(url, scheme)) return true;
    }
    return false;
}

std::vector<std::string> defaultRouteInterfaces(std::string_view procNetRoute) {
    std::vector<std::string> names;
    std::istringstream lines{std::string(procNetRoute)};
    std::string line;
    std::getline(lines, line);  // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, mask;
        unsigned flags = 0;
        int refCount = 0, use = 0, metric = 0;
        // Only the flags are hexadecimal among the numbers read here. std::hex stays in force
        // until std::dec resets it, so without the reset a metric of 100 would be read as 256.
        // Lines with missing fields are skipped.
        if (!(fields >> iface >> destination >> gateway >> std::hex >> flags >> std::dec >>
              refCount >> use >> metric >> mask))
            continue;
        if (destination == "00000000" && mask == "00000000" && isUsableRoute(iface, flags))
            addOnce(names, iface);
    }
    return names;
}

std::vector<std::string> defaultRouteInterfacesIPv6(std::string_view procNetIPv6Route) {
    std::vector<std::string> names;
    std::istringstream lines{std::string(procNetIPv6Route)};
    std::string line;
    // Unlike the IPv4 table, this one has no title line, so the first line is already a route.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefixLength, source, sourcePrefix, nextHop, metric, refCount, use,
            iface;
        unsigned flags = 0;
        if (!(fields >> destination >> prefixLength >> source >> sourcePrefix >> nextHop >>
              metric >> refCount >> use >> std::hex >> flags >> iface))
            continue;
        // The address is written as 32 hex digits without colons, so ::/0 is 32 zeros with prefix
        // length "00".
        if (destination == std::string(32, '0') && prefixLength == "00" &&
            isUsableRoute(iface, flags))
            addOnce(names, iface);
    }
    return names;
}

Device::NetworkReachability reachabilityOfInterface(std::string_view name) {
    for (std::string_view modem : {"wwan", "ppp", "rmnet"}) {
        // substr shortens to the name's length, so a name shorter than the prefix simply fails to
        // match. "wwan0" is carrier, "wlan0" is local.
        if (name.substr(0, modem.size()) == modem)
            return Device::NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return Device::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace cc
