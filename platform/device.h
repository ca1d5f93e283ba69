#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

// The device the game runs on: connectivity, screen sleep, memory, the browser, quitting.
// A moment on the device clock, in whole milliseconds since 1970 UTC: a range of
// hundreds of millions of years, so a clock set far ahead cannot overflow it.
using DeviceTime = std::chrono::sys_time<std::chrono::milliseconds>;

class Device {
  public:
    enum class NetworkReachability {
        NotReachable,
        ReachableViaCarrierDataNetwork,
        ReachableViaLocalAreaNetwork,
    };

    // Values of sleepTimeout() besides a number of seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    virtual ~Device() = default;
    virtual NetworkReachability internetReachability() = 0;
    virtual void setSleepTimeout(int timeout) = 0;
    virtual int sleepTimeout() = 0;
    virtual int systemMemorySizeMB() = 0;
    // Opens an http:// or https:// address in the browser. Anything else is refused (false).
    virtual bool openURL(std::string_view url) = 0;
    // Asks the frame loop to stop; it reads quitRequested() once per frame.
    virtual void quit() = 0;
    virtual bool quitRequested() = 0;
    virtual void openWifiSettings() = 0;

    // The device clock (wall-clock time, which the player may set), and its local time's
    // offset from UTC in seconds at a given moment.
    virtual DeviceTime now() {
        return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()) +
               clockShift;
    }
    virtual int utcOffsetSeconds(DeviceTime at) {
        const std::time_t t = std::chrono::system_clock::to_time_t(
            std::chrono::time_point_cast<std::chrono::seconds>(at));
        std::tm local{};
        if (!localtime_r(&t, &local)) return 0;
        return int(local.tm_gmtoff);
    }

    // What the console forces on any device, for QA and scripts: the clock moved by a
    // shift, the network state, the memory size. Game code only reads through the calls above.
    std::chrono::milliseconds clockShift{0};
    std::optional<NetworkReachability> forcedNetwork;
    std::optional<int> forcedMemoryMB;
};

// The desktop Linux device (see runtime/linux_device.h for its parts).
std::unique_ptr<Device> makeLinuxDevice();

// A scriptable device for tests and the console.
class FakeDevice final : public Device {
  public:
    NetworkReachability internetReachability() override {
        return forcedNetwork.value_or(reachability);
    }
    void setSleepTimeout(int timeout) override { sleepTimeoutValue = timeout; }
    int sleepTimeout() override { return sleepTimeoutValue; }
    int systemMemorySizeMB() override { return forcedMemoryMB.value_or(memoryMB); }
    bool openURL(std::string_view url) override {
        openedURLs.emplace_back(url);
        return openURLResult;
    }
    void quit() override { ++quitCalls; }
    bool quitRequested() override { return quitCalls > 0; }
    void openWifiSettings() override { ++wifiSettingsCalls; }
    DeviceTime now() override { return clock + clockShift; }
    int utcOffsetSeconds(DeviceTime) override { return utcOffset; }

    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int sleepTimeoutValue = SystemSetting;
    int memoryMB = 4096;
    bool openURLResult = true;
    std::vector<std::string> openedURLs;
    int quitCalls = 0;
    int wifiSettingsCalls = 0;
    // A fixed clock that tests move by hand: 2026-06-01 12:00:00 UTC.
    DeviceTime clock = DeviceTime(std::chrono::milliseconds(1780315200000LL));
    int utcOffset = 0;
};

}  // namespace cc
