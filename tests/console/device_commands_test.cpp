// What QA forces on the device from the console: the clock, the network, the memory.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/date_text.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "runtime/console/console.h"

namespace cc {
namespace {

using std::chrono::hours;

// Sends single lines to the console and then reads the world's fake device to see what they
// changed. Results are judged by kind: Ok for a line that ran, BadScript for one that was refused.
// Forced values stay on the device between lines of a test, so the order of the steps matters.
class DeviceCommandsTest : public ::testing::Test {
  protected:
    // The cast is unchecked and relies on the world's device being a FakeDevice.
    FakeDevice& device() { return static_cast<FakeDevice&>(world.device()); }
    CommandResult::Kind run(const std::string& line) { return console.execute(line).kind; }
    World world;
    std::ostringstream out;
    Console console{world, out};
};

TEST_F(DeviceCommandsTest, TheClockMovesBySetsToAndReturnsToTheRealTime) {
    // Compared exactly at the end, so the fake clock must not advance by itself during the test.
    const DeviceTime real = device().now();
    EXPECT_EQ(run("clock +25h"), CommandResult::Ok);
    EXPECT_EQ(device().now(), real + hours(25));
    EXPECT_EQ(run("clock -90m"), CommandResult::Ok);
    // Shifts add up: 25 hours less 90 minutes leaves the clock 23.5 hours ahead.
    EXPECT_EQ(device().now(), real + hours(25) - std::chrono::minutes(90));
    EXPECT_EQ(run("clock set 2030-01-31T09:00:00+01:00"), CommandResult::Ok);
    // 09:00 at an offset of +01:00 is 08:00 UTC, which is also how the console prints it.
    EXPECT_EQ(device().now(), parseDateTime("2030-01-31T08:00:00Z"));
    EXPECT_NE(out.str().find("clock: 2030-01-31T08:00:00.000+00:00"), std::string::npos)
        << out.str();
    EXPECT_EQ(run("clock reset"), CommandResult::Ok);
    EXPECT_EQ(device().now(), real);
    for (const char* bad : {"clock 25h", "clock +25", "clock +h", "clock +2.5h", "clock +25y",
                            "clock set tomorrow", "clock set", "clock +400000d", "clock reset now"})
        EXPECT_EQ(run(bad), CommandResult::BadScript) << bad;
    EXPECT_EQ(device().now(), real) << "a refused line moves nothing";
}

TEST_F(DeviceCommandsTest, NetworkAndMemoryAreForcedUntilSetBackToAuto) {
    using R = Device::NetworkReachability;
    EXPECT_EQ(run("network off"), CommandResult::Ok);
    EXPECT_EQ(device().internetReachability(), R::NotReachable);
    EXPECT_EQ(run("network on"), CommandResult::Ok);
    // Changes the device's own state while the network is forced on: the forced value must win
    // until auto uncovers this one.
    device().reachability = R::NotReachable;
    EXPECT_EQ(device().internetReachability(), R::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(run("network auto"), CommandResult::Ok);
    EXPECT_EQ(device().internetReachability(), R::NotReachable) << "the device's own state";

    EXPECT_EQ(run("memory 2048"), CommandResult::Ok);
    EXPECT_EQ(device().systemMemorySizeMB(), 2048);
    EXPECT_EQ(run("memory auto"), CommandResult::Ok);
    EXPECT_EQ(device().systemMemorySizeMB(), device().memoryMB);
    // A missing argument, an unknown word, zero and a negative size are all refused.
    for (const char* bad : {"network", "network maybe", "memory 0", "memory -5", "memory lots"})
        EXPECT_EQ(run(bad), CommandResult::BadScript) << bad;
}

}  // namespace
}  // namespace cc
