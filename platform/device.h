#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

// The device the game runs on: connectivity, screen sleep, memory, the browser, quitting.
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
};

// The desktop Linux device (see runtime/linux_device.h for its parts).
std::unique_ptr<Device> makeLinuxDevice();

// A scriptable device for tests and the console.
class FakeDevice final : public Device {
  public:
    NetworkReachability internetReachability() override { return reachability; }
    void setSleepTimeout(int timeout) override { sleepTimeoutValue = timeout; }
    int sleepTimeout() override { return sleepTimeoutValue; }
    int systemMemorySizeMB() override { return memoryMB; }
    bool openURL(std::string_view url) override {
        openedURLs.emplace_back(url);
        return openURLResult;
    }
    void quit() override { ++quitCalls; }
    bool quitRequested() override { return quitCalls > 0; }
    void openWifiSettings() override { ++wifiSettingsCalls; }

    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int sleepTimeoutValue = SystemSetting;
    int memoryMB = 4096;
    bool openURLResult = true;
    std::vector<std::string> openedURLs;
    int quitCalls = 0;
    int wifiSettingsCalls = 0;
};

}  // namespace cc
