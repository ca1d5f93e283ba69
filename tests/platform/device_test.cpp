/*
 * Checks the Linux device layer: which addresses it opens, what it launches, and how it reads the
 * kernel's routing tables. The device tests hand makeLinuxDevice a recording spawner, so no
 * program starts and the argument lists can be compared. The SpawnDetached tests go through the
 * real launcher and look for its effect on disk. The reachability tests feed literal table text to
 * the parsers, so the result does not depend on the machine's network.
 */
#include <sys/sysinfo.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/linux_device.h"
#include "temp_dir.h"

namespace cc {
namespace {

using Reach = Device::NetworkReachability;
using testing::TempDir;

// Keeps each argument list it is given and answers with `result`, which a test can flip between
// calls to play a program that is missing.
struct SpawnRecord {
    std::vector<std::vector<std::string>> calls;
    bool result = true;

    // The returned function holds a pointer to this record, not a copy. That lets a test change
    // `result` after the device is built, and it means the record must be alive whenever the
    // spawner is called.
    ProcessSpawner spawner() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return result;
        };
    }
};

TEST(LinuxDeviceURL, OnlyWebAddressesAreAccepted) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme is matched without regard to case and needs both slashes and something after
    // them. A leading space is not trimmed, and "--help" must not reach xdg-open, which would take
    // it for an option.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/privacy?x=1", true},
        {"HTTPS://Example.com", true},
        {"https://", false},
        {"http:/example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"--help", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SpawnRecord spawned;
        auto device = makeLinuxDevice(spawned.spawner());
        EXPECT_EQ(device->openURL(c.url), c.accepted) << c.url;
        // A refused address must be turned down before anything is spawned, so the call count
        // matters as much as the return value.
        EXPECT_EQ(spawned.calls.size(), c.accepted ? 1u : 0u) << c.url;
    }
}

TEST(LinuxDeviceURL, AddressIsOneArgumentOfXdgOpen) {
    SpawnRecord spawned;
    auto device = makeLinuxDevice(spawned.spawner());
    const std::string url = "https://example.com/a b;rm -rf ~|$(reboot)`id`";
    EXPECT_TRUE(device->openURL(url));
    ASSERT_EQ(spawned.calls.size(), 1u);
    EXPECT_EQ(spawned.calls[0], (std::vector<std::string>{"xdg-open", url}));

    // The launcher's failure has to come back as the return value of openURL.
    spawned.result = false;  // xdg-open missing
    EXPECT_FALSE(device->openURL(url));
}

TEST(LinuxDevice, WifiSettingsStartTheNetworkEditorWithoutArguments) {
    SpawnRecord spawned;
    auto device = makeLinuxDevice(spawned.spawner());
    device->openWifiSettings();
    spawned.result = false;
    device->openWifiSettings();  // not installed: logged, nothing else
    // The spawner records before it answers, so the failed second call is in the list too.
    EXPECT_EQ(spawned.calls, (std::vector<std::vector<std::string>>(
                                 2, std::vector<std::string>{"nm-connection-editor"})));
}

TEST(LinuxDevice, QuitSleepAndMemory) {
    auto device = makeLinuxDevice(SpawnRecord{}.spawner());
    EXPECT_FALSE(device->quitRequested());
    device->quit();
    EXPECT_TRUE(device->quitRequested());

    EXPECT_EQ(device->sleepTimeout(), Device::SystemSetting);
    device->setSleepTimeout(Device::NeverSleep);
    EXPECT_EQ(device->sleepTimeout(), Device::NeverSleep);

    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long totalKB = 0;
    // The first line of /proc/meminfo gives the total in kB; the division rounds down, so the
    // device has to round the same way.
    meminfo >> label >> totalKB;
    ASSERT_EQ(label, "MemTotal:");
    EXPECT_EQ(device->systemMemorySizeMB(), totalKB / 1024);
}

TEST(SpawnDetached, PassesArgumentsVerbatimWithoutAShell) {
    TempDir dir;
    // Shell syntax in an argument is just part of the file name.
    const auto target = dir / "a b;touch pwned";
    // Through a shell this would create "pwned" in the working directory, which is why that place
    // is checked below as well as the temporary folder.
    ASSERT_TRUE(spawnDetached({"touch", target.string()}));
    // A successful start does not mean that touch has finished, so the file is polled for: 500
    // rounds of 10 ms, about five seconds at most.
    for (int i = 0; i < 500 && !std::filesystem::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(SpawnDetached, ReportsWhatCannotStart) {
    EXPECT_FALSE(spawnDetached({}));
    EXPECT_FALSE(spawnDetached({"citycruise-no-such-program"}));
    EXPECT_FALSE(spawnDetached({"true; true"}));  // a command line is not a program name
}

TEST(Reachability, DefaultRoutesFromTheKernelTables) {
    const std::string ipv4 =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"
        "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
        "docker0\t00000000\t010011AC\t0200\t0\t0\t0\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t00000000\t0200A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n";
    // The wlan0 row has a non-zero destination, docker0 has flags 0200 without the low "up" bit,
    // and loopback does not count. The two eth0 rows, metrics 100 and 200, give one name.
    EXPECT_EQ(defaultRouteInterfaces(ipv4), std::vector<std::string>{"eth0"});
    EXPECT_TRUE(defaultRouteInterfaces("").empty());

    const std::string zero(32, '0');
    const std::string ipv6 =
        zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200 lo\n" +
        "fe800000000000000000000000000000 40 " + zero + " 00 " + zero +
        " 00000100 00000001 00000000 00000001 wlan0\n" + zero + " 00 " + zero + " 00 " +
        "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wwan0\n";
    // Here the second column is the prefix length in hex: wlan0 has 40, a /64 network, so only lo
    // and wwan0 have all-zero destinations of length 00, and lo is left out again.
    EXPECT_EQ(defaultRouteInterfacesIPv6(ipv6), std::vector<std::string>{"wwan0"});
}

TEST(Reachability, InterfaceKinds) {
    for (const char* lan : {"eth0", "enp3s0", "wlan0", "wlp2s0", "br0"})
        EXPECT_EQ(reachabilityOfInterface(lan), Reach::ReachableViaLocalAreaNetwork) << lan;
    for (const char* modem : {"wwan0", "ppp0", "rmnet_data0"})
        EXPECT_EQ(reachabilityOfInterface(modem), Reach::ReachableViaCarrierDataNetwork) << modem;
}

}  // namespace
}  // namespace cc
