// The parking bay: a fill that grows per frame while the car stays inside,
// starts over on leaving, and a completion that pays once; and the bay's
// markers.
#include "levels/ParkingComplete.h"
#include "levels/ParkingSpot.h"
#include "platform/animation.h"
#include "platform/rendering.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

class ParkingTest : public LevelsTest {
  protected:
    ParkingTest() {
        bay = &triggerBox("Bay", {0, 1, 0}).addComponent<ParkingComplete>();
        bay->winFx = &panel("WinFx");
        bay->ParkingPoint = &world.createObject("ParkingPoint");
        bay->Fill_parking = &panel("FillParking").addComponent<Image>();
        bay->Fill_parking->setFillAmount(0.5f);  // Start empties it
        frames(1);
    }
    float fill() const { return bay->Fill_parking->fillAmount(); }
    bool fillShown() const { return bay->Fill_parking->gameObject().activeSelf(); }
    bool frozen() const { return car.rigidbody()->isKinematic(); }
    // Frames from the first growth of the fill to a full bay, inclusive.
    int framesToFill(float dt) {
        // Entering may take some frames before the fill moves, so counting starts at the first
        // growth: first seen at frame 2 and full at frame 21 gives 20. The result is -1 if the
        // fill stays still, and the limit of 400 ends the loop if the bay does not fill.
        int first = -1, frame = 0;
        for (float before = fill(); frame < 400 && fill() < 1; before = fill()) {
            frames(1, dt);
            ++frame;
            if (first < 0 && fill() > before) first = frame;
        }
        return first < 0 ? -1 : frame - first + 1;
    }

    ParkingComplete* bay = nullptr;
    // This initializer runs before the constructor body, so the player's car is already registered
    // when the bay starts. At x 20 it stands clear of the box, which reaches x 3.
    CarController& car = playerCar({20, 0, 0});
};

class ParkingFrameRateTest : public ParkingTest, public ::testing::WithParamInterface<float> {};

TEST_P(ParkingFrameRateTest, FillsInTwentyFramesThenFreezesTheCar) {
    const float dt = GetParam();
    EXPECT_EQ(fill(), 0);
    moveTo(car, {0, 0, 0});
    // The fill grows by a fixed 0.05 a frame, whatever the frame length: 20 frames take 0.4
    // seconds at 50 frames per second and 0.17 at 120.
    EXPECT_EQ(framesToFill(dt), 20);
    EXPECT_TRUE(fillShown());
    EXPECT_EQ(bay->Car.get(), car.rigidbody());
    frames(3, dt);
    EXPECT_TRUE(bay->OneTime);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown(bay->winFx));
}

// A fast frame rate fills the bay faster in real time.
INSTANTIATE_TEST_SUITE_P(FrameRates, ParkingFrameRateTest,
                         ::testing::Values(1.0f / 50.0f, 1.0f / 120.0f), [](const auto& info) {
                             // Rounds, because the inverse of a float such as 1/50 may land just
                             // under 50; the names become 50Fps and 120Fps.
                             return std::to_string(int(1.0f / info.param + 0.5f)) + "Fps";
                         });

TEST_F(ParkingTest, CompletesOncePerLoad) {
    // Starting from 1000 shows that the 400 is added to the balance and does not replace it.
    SaveData::of(world).setCoins(1000);
    moveTo(car, {0, 0, 0});
    frames(22);
    ASSERT_TRUE(bay->OneTime);
    seconds(0.9);
    EXPECT_EQ(coins(), 1000);
    seconds(0.2);
    EXPECT_EQ(coins(), 1400);
    EXPECT_FALSE(fillShown());
    EXPECT_TRUE(frozen()) << "held until the panel comes up";

    // Measured from completion, the payment falls between 0.9 and 1.1 seconds and the panel
    // between 2.4 and 2.6. By then the car is released and the bay emptied.
    seconds(1.3);
    EXPECT_FALSE(shown(gc->ParkComple));
    seconds(0.2);
    EXPECT_TRUE(shown(gc->ParkComple));
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(shown(bay->winFx));
    EXPECT_FALSE(shown(bay->ParkingPoint));
    EXPECT_EQ(fill(), 0);

    // Back in and held there: it fills again but never pays again.
    moveTo(car, {20, 0, 0});
    frames(2);
    moveTo(car, {0, 0, 0});
    // Long enough for a full fill, the payment delay and the panel delay, about three seconds
    // together, so a second payment would show.
    seconds(4);
    EXPECT_EQ(coins(), 1400);
    EXPECT_FALSE(frozen());
}

TEST_F(ParkingTest, LeavingBeforeItIsFullStartsItOver) {
    moveTo(car, {0, 0, 0});
    frames(11);
    // About half full here, so the refill below would need some 10 frames and not 20 if leaving
    // kept the progress.
    ASSERT_GT(fill(), 0.4f);
    moveTo(car, {20, 0, 0});
    frames(1);
    EXPECT_EQ(fill(), 0);
    EXPECT_FALSE(fillShown());
    EXPECT_FALSE(bay->Timer);
    EXPECT_FALSE(bay->Once);
    frames(5);
    EXPECT_EQ(fill(), 0);

    moveTo(car, {0, 0, 0});
    EXPECT_EQ(framesToFill(kStep), 20) << "from empty again";
    frames(2);
    EXPECT_TRUE(bay->OneTime);
}

TEST_F(ParkingTest, OnlyThePlayerCarFillsIt) {
    GameObject& traffic = mover("AI", {-20, 1, 0});
    moveTo(traffic, {0, 1, 0});
    // Ten frames more than a full fill needs. The box starts outside and is moved in, so it does
    // enter the trigger.
    frames(30);
    EXPECT_FALSE(fillShown());
    EXPECT_EQ(fill(), 0);
}

TEST(ParkingSpot, EachMarkerShowsTheTextureAtItsPlaceAmongItsSiblings) {
    World world;
    auto shared = std::make_shared<Material>("Marker");
    GameObject& bay = world.createObject("Bay");
    std::vector<GameObject*> markers;
    for (int i = 0; i < 4; ++i) {
        GameObject& m = world.createObject("Marker" + std::to_string(i), &bay.transform());
        m.addComponent<Animator>();
        // The four renderers start on one material, so writing to it directly would change them
        // all; the checks below look for separate copies on the first three.
        m.addComponent<MeshRenderer>().setSharedMaterial(shared);
        auto& spot = m.addComponent<ParkingSpot>();
        spot.textures = {"bay_a", "bay_b", "bay_c"};  // one short: the last marker keeps its own
        spot.speed = 2;
        markers.push_back(&m);
    }
    world.tick(0.02f);
    const char* expected[] = {"bay_a", "bay_b", "bay_c"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Material& own = *markers[i]->getComponent<MeshRenderer>()->material();
        EXPECT_EQ(own.mainTexture(), expected[i]);
        EXPECT_EQ(own.getTexture(Material::kEmissionMap), expected[i]);
        EXPECT_FLOAT_EQ(markers[i]->getComponent<Animator>()->speed, 2);
    }
    EXPECT_EQ(shared->mainTexture(), "") << "the shared material is left alone";
    EXPECT_EQ(markers[3]->getComponent<MeshRenderer>()->sharedMaterial()->mainTexture(), "");
}

}  // namespace
}  // namespace cc::testing
