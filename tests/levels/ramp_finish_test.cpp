// Ramp finishes and the toy-car delivery point.
#include <string>

#include <gmock/gmock.h>

#include "levels/MegaRampLevelComp.h"
#include "levels/RampCheck.h"
#include "levels/RampComplete.h"
#include "levels/ToyCarDelivery.h"
#include "levels/WoodRampLevelComp.h"
#include "tests/levels/levels_fixture.h"
#include "tests/platform/log_capture.h"

namespace cc::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class RampFinishTest : public LevelsTest {};

// The car is frozen on entry, paid between 0.4 and 0.6 s later, and released as the panel appears,
// between 1.4 and 1.6 s.
TEST_F(RampFinishTest, RampCompleteHoldsTheCarPaysAndShowsThePanelOnce) {
    LogCapture log;
    auto& finish = triggerBox("RampEnd", {0, 1, 0}).addComponent<RampComplete>();
    CarController& car = playerCar({20, 0, 0});
    // A balance other than zero shows that the reward is added to it: 50 + 400 = 450.
    SaveData::of(world).setCoins(50);
    frames(1);

    moveTo(car, {0, 0, 0});
    frames(1);
    EXPECT_TRUE(finish.OneTime);
    EXPECT_EQ(finish.Car.get(), car.rigidbody());
    EXPECT_TRUE(car.rigidbody()->isKinematic());
    EXPECT_THAT(log.text(), HasSubstr("Com"));

    seconds(0.4);
    EXPECT_EQ(coins(), 50);
    seconds(0.2);
    EXPECT_EQ(coins(), 450);
    seconds(0.8);
    EXPECT_FALSE(shown(gc->ParkComple));
    seconds(0.2);
    EXPECT_TRUE(shown(gc->ParkComple));
    EXPECT_FALSE(car.rigidbody()->isKinematic());

    moveTo(car, {20, 0, 0});
    // The car has to be seen outside first, otherwise moving it back would not be a second entry.
    frames(2);
    moveTo(car, {0, 0, 0});
    // Well past the 0.6 s by which the first entry had paid, so a second payout would have raised
    // the balance to 850.
    seconds(3);
    EXPECT_EQ(coins(), 450) << "once per scene load";
    EXPECT_FALSE(car.rigidbody()->isKinematic());
}

// One row per finish component. The function pointer attaches the component and hands it back as
// its base class, so the same test bodies serve every row; the delay is in seconds and sets their
// waits.
struct DelayedCase {
    const char* name;
    DelayedLevelComplete& (*add)(GameObject&);
    double delay;
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages,
// where it would otherwise dump raw bytes.
void PrintTo(const DelayedCase& c, std::ostream* out) {
    *out << c.name;
}

class DelayedFinishTest : public RampFinishTest,
                          public ::testing::WithParamInterface<DelayedCase> {};

// levelCompleted shows the completion banner and pays levels record 0 (100 coins here).
TEST_P(DelayedFinishTest, EachPlayerEntryCompletesTheLevelAfterItsDelay) {
    const DelayedCase& c = GetParam();
    GameObject& zone = triggerBox("Finish", {0, 1, 0});
    c.add(zone);
    GameObject& stranger = mover("AI", {-20, 1, 0});
    GameObject& car = mover("Player", {20, 1, 0});
    frames(1);

    moveTo(stranger, {0, 1, 0});
    // Half a second more than the row's delay, so a completion wrongly started by the stranger
    // would already be visible.
    seconds(c.delay + 0.5);
    EXPECT_FALSE(shown(gc->Game_Elements.levelCompleteText)) << "only the player's car counts";

    moveTo(car, {0, 1, 0});
    frames(1);
    // Brackets the delay from both sides. For a delay of 1 the banner must be absent 0.9 s after
    // the entry frame and present at 1.1 s.
    seconds(c.delay - 0.1);
    EXPECT_FALSE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_EQ(coins(), 0);
    seconds(0.2);
    EXPECT_TRUE(shown(gc->Game_Elements.levelCompleteText));
    EXPECT_EQ(coins(), 100);

    // No guard: entering again completes again.
    moveTo(car, {20, 1, 0});
    // Gives the exit a frame of its own, so that the return is a new entry and pays another 100.
    frames(1);
    moveTo(car, {0, 1, 0});
    seconds(c.delay + 0.2);
    EXPECT_EQ(coins(), 200);
}

TEST_P(DelayedFinishTest, ACarCountsOnceHoweverManyOfItsCollidersCross) {
    const DelayedCase& c = GetParam();
    // The zone is 12 by 4 by 12, and the car is put at its centre in a single move, so its
    // colliders arrive together.
    c.add(triggerBox("Finish", {0, 1, 0}, {12, 4, 12}));
    CarController& car = playerCar({30, 0.5f, 0});
    frames(2);
    car.transport({0, 0.5f, 0}, Quat(1, 0, 0, 0), false);
    // Enough time for every completion begun by this arrival to pay. Two entries would leave 200
    // coins.
    seconds(c.delay + 0.3);
    EXPECT_EQ(coins(), 100) << "the car's body and cabin are one entry";
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// DelayedCase. The last argument turns each name into part of a test name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ramps, DelayedFinishTest,
    ::testing::Values(DelayedCase{"MegaRampLevelComp",
                                  [](GameObject& o) -> DelayedLevelComplete& {
                                      return o.addComponent<MegaRampLevelComp>();
                                  },
                                  1},
                      DelayedCase{"WoodRampLevelComp",
                                  [](GameObject& o) -> DelayedLevelComplete& {
                                      return o.addComponent<WoodRampLevelComp>();
                                  },
                                  3},
                      DelayedCase{"RampCheck",
                                  [](GameObject& o) -> DelayedLevelComplete& {
                                      auto& check = o.addComponent<RampCheck>();
                                      // Must agree with the delay of 2 given at the end of this
                                      // row, because the test derives its waits from that number.
                                      // The other two rows set no time on their component.
                                      check.TimeToComplete = 2;
                                      return check;
                                  },
                                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RampFinishTest, RampCheckRegistersAndMarksTheStunt) {
    auto& check = triggerBox("Check", {0, 1, 0}).addComponent<RampCheck>();
    GameObject& car = mover("Player", {20, 1, 0});
    frames(1);
    // Registration has happened by the end of the first frame, before any car arrives; the stunt
    // flag changes only with the entry.
    EXPECT_EQ(RampCheck::Instance, &check);
    EXPECT_FALSE(check.InAirStunt);
    moveTo(car, {0, 1, 0});
    frames(1);
    EXPECT_TRUE(check.InAirStunt);
}

class ToyCarDeliveryTest : public RampFinishTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToyCarDeliveryTest, OnlyToyCarsAreDelivered) {
    const int carId = GetParam();
    LogCapture log;
    triggerBox("Delivery", {0, 1, 0}).addComponent<SpecialCarComplete>();
    CarController& car = playerCar({20, 0, 0}, carId);
    frames(1);
    moveTo(car, {0, 0, 0});
    frames(2);
    // The delivered range includes both ends: 200 and 208 count, 199 and 209 do not.
    const bool toyCar = carId >= 200 && carId <= 208;
    const std::string line = "Toy car " + std::to_string(carId) + " delivered.";
    if (toyCar)
        EXPECT_THAT(log.text(), HasSubstr(line));
    else
        EXPECT_THAT(log.text(), Not(HasSubstr("delivered")));
}

// Covers both sides of each boundary, a value in the middle, and 0 far outside the range.
INSTANTIATE_TEST_SUITE_P(CarIds, ToyCarDeliveryTest, ::testing::Values(0, 199, 200, 204, 208, 209),
                         [](const auto& info) { return "Car" + std::to_string(info.param); });

}  // namespace
}  // namespace cc::testing
