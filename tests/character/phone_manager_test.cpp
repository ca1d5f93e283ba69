// The phone: the free-room test toward the front right, the call through a
// rewarded video and its timing, what each index creates and reports, the
// templates made only when called, and where a called car leaves the player.
#include "character/PhoneManager.h"

#include <regex>

#include "content/gameplay/catalogue.h"
#include "content/gameplay/phone_ui.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "runtime/ads/simulated_ads_sdk.h"
#include "tests/levels/levels_fixture.h"

namespace cc::testing {
namespace {

// Loaded on first use and then shared by the tests of this run. If loading fails, the failure is
// reported in the test that asked first, and later callers get the same empty list without a new
// attempt.
const PhoneVehicles& shippedVehicles() {
    static const PhoneVehicles vehicles = [] {
        std::string error;
        auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
        EXPECT_TRUE(c) << error;
        return c ? c->phone : PhoneVehicles{};
    }();
    return vehicles;
}

// Builds the scene around one phone: a character on foot, a delivery point, the phone's panels and
// a simulated ad service. Tests either go through CarClicked(), which needs room and an ad, or set
// tempInt and call cALL() to start from the reward.
class PhoneTest : public LevelsTest {
  protected:
    PhoneTest() {
        stats = &walker({0, 0, -40});
        stats->UnlockPanel = Ref<GameObject>(panel("UnlockPanel"));
        gc->CharPlayer = Ref<GameObject>(stats->gameObject());
        gc->Camera = Ref<VehicleCamera>(prefabs::buildCarCamera(world));
        point = &world.createObject("Point");
        // These two describe the player on foot: the character, and the point where a called
        // vehicle is put down. Once the player drives, the phone uses the car's own point instead.
        gc->TpsForSpawn = Ref<GameObject>(stats->gameObject());
        gc->TpsSp = Ref<GameObject>(*point);

        phone = &world.createObject("Phone").addComponent<PhoneManager>();
        // Each field gets a panel object of its own, so that a test can tell which of the screens
        // is showing.
        for (auto [field, name] : std::initializer_list<std::pair<Ref<GameObject>*, const char*>>{
                 {&phone->mainScreen, "mainScreen"},
                 {&phone->CarPanel, "CarPanel"},
                 {&phone->PetPanel, "PetPanel"},
                 {&phone->MainMenuPhone, "MainMenuPhone"},
                 {&phone->ChangePostion, "ChangePostion"}})
            *field = Ref<GameObject>(panel(name));
        phone->Camera = gc->Camera;
        // The counter rises per template built, not per vehicle delivered, which is what lets a
        // test tell a reused template from a new one.
        phone->buildProduct = [this](int i) {
            ++built;
            return buildPhoneProduct(world, shippedVehicles(), i, nullptr);
        };
        auto& service = world.createObject("Ads").addComponent<MaxSDK_Handler>();
        // Set before the frames below run, since the rewarded ad is loaded during them.
        service.AndroidAdmob_ID.RewardadUnitId = "unit-rewarded";
        frames(40);  // an ad is loaded by now
    }

    // A static wall across the ray toward the point's front right, its near
    // face `distance` m from the ray's origin.
    GameObject& wallFrontRight(float distance) {
        // With the point at yaw 0 this is (0.71, 0, 0.71), halfway between forward (+z) and right
        // (+x). It is taken from the point's present pose, so turn the point before placing the
        // wall.
        const Vec3 dir = glm::normalize(point->transform().forward() + point->transform().right());
        GameObject& wall = world.createObject("Wall");
        // The wall is 0.4 m thick, so its centre goes 0.2 m beyond the wanted distance: for 8.9
        // the centre is at 9.1 and the near face at 8.9. The rotation lays the thin side along the
        // ray, which keeps the face square to it and the distance exact.
        wall.transform().setPositionAndRotation(
            point->transform().position() + Vec3(0, 0.5f, 0) + dir * (distance + 0.2f),
            glm::quatLookAt(-dir, Vec3(0, 1, 0)));
        wall.addComponent<BoxCollider>().setSize({3, 2, 0.4f});
        return wall;
    }
    void openList() {
        phone->OpenPhone();
        phone->ShowCarPanel();
    }
    // Counts from the start of the test and is not reset by clearing the events, so compare it
    // with an earlier reading when ads may already have been shown.
    int adsShown() const { return ads.ads->count(SimulatedAdsSdk::Kind::Show); }
    // The whole name has to match, so "Car1", "Bike4" and "Helicopter" are kept, in the order
    // sent, while events of other origins, such as the ad service, drop out.
    std::vector<std::string> phoneEvents() const {
        std::vector<std::string> out;
        for (const auto& e : ads.events->events())
            if (std::regex_match(e.name, std::regex("(Car|Bike)[0-9]+|Helicopter")))
                out.push_back(e.name);
        return out;
    }
    // From the reward: the vehicle 1.2 s later, the phone closed 1.25 s later.
    void rewardAndWait() {
        // Skips the video and begins where its reward would. tempInt must already hold the index
        // to deliver; 1.3 s leaves room for the 1.25 s and the frames by which the delays may run
        // late.
        phone->cALL();
        seconds(1.3);
    }

    CharStats* stats = nullptr;
    GameObject* point = nullptr;
    PhoneManager* phone = nullptr;
    int built = 0;  // templates made
};

// The test is a narrow ray and not a volume: a box right in front of the point leaves the place
// free, as long as the diagonal is open. Walls at 8.9 and 9.1 m bracket the 9 m range, triggers do
// not count, and solid cars do.
TEST_F(PhoneTest, RoomIsLookedForDiagonallyToTheFrontRightWithinNineMetres) {
    enum class Put { Nothing, WallFrontRight, TriggerFrontRight, BoxAt, ParkedCarAt };
    struct Case {
        const char* what;
        float yaw;  // of the delivery point, degrees
        Put put;
        float distance;  // for the front-right ones
        Vec3 at;         // for the others
        bool free;
    };
    // At yaw 90 forward is +x and right is -z, so the front right moves to (+x, -z). The box at
    // (3, 1, 3), which would block an unturned point, then stands to the front left.
    const Case cases[] = {
        {"open ground", 0, Put::Nothing, 0, {}, true},
        {"wall 8.9 m to the front right", 0, Put::WallFrontRight, 8.9f, {}, false},
        {"wall 9.1 m to the front right", 0, Put::WallFrontRight, 9.1f, {}, true},
        {"wall 2 m straight ahead, the diagonal open", 0, Put::BoxAt, 0, {0, 1, 2.5f}, true},
        {"wall to the front left", 0, Put::BoxAt, 0, {-3, 1, 3}, true},
        {"point turned 90 degrees, wall at its new front right",
         90,
         Put::WallFrontRight,
         5,
         {},
         false},
        {"point turned 90 degrees, wall where its front right was",
         90,
         Put::BoxAt,
         0,
         {3, 1, 3},
         true},
        {"a trigger zone on the diagonal", 0, Put::TriggerFrontRight, 4, {}, true},
        {"a parked car on the diagonal", 0, Put::ParkedCarAt, 0, {4, 0, 4}, false},
    };
    for (const Case& c : cases) {
        // The pose comes first because wallFrontRight() measures from it.
        point->transform().setPositionAndRotation({0, 0, 0}, eulerDegrees({0, c.yaw, 0}));
        phone->PlayerSet();
        GameObject* placed = nullptr;
        switch (c.put) {
            case Put::Nothing:
                break;
            case Put::WallFrontRight:
            // Both cases place the same wall and differ just in the trigger flag, so the flag
            // alone decides the outcome.
            case Put::TriggerFrontRight:
                placed = &wallFrontRight(c.distance);
                placed->getComponent<BoxCollider>()->setIsTrigger(c.put == Put::TriggerFrontRight);
                break;
            case Put::BoxAt:
                placed = &world.createObject("Box");
                placed->transform().setPosition(c.at);
                // Two metres high and centred at 1 m, the box stands on the ground and covers the
                // ray's height of 0.5 m. For the one straight ahead, centred at z = 2.5, the near
                // face is at 2 m.
                placed->addComponent<BoxCollider>().setSize({1, 2, 1});
                break;
            case Put::ParkedCarAt: {
                prefabs::CarOptions parked;
                parked.parked = true;
                // Its centre is about 5.7 m along the diagonal, well within the range.
                placed =
                    &prefabs::spawnCar(world, "Parked", c.at, Quat(1, 0, 0, 0), nullptr, parked)
                         .gameObject();
                break;
            }
        }
        EXPECT_EQ(phone->CanSpawnHere(), c.free) << c.what;
        // The obstacle is removed and a frame run, so that it cannot block the probe of the next
        // case.
        if (placed) world.destroy(*placed);
        frames(1);
    }
}

// OpenPhone() is a toggle: it opens a closed phone and closes an open one, whichever panel is
// showing. At time scale 0 it does nothing.
TEST_F(PhoneTest, TheHudButtonOpensAndClosesThePhoneButNotWhileTheWorldStandsStill) {
    world.setTimeScale(0);  // paused or failed
    phone->OpenPhone();
    EXPECT_FALSE(shown(phone->mainScreen));
    world.setTimeScale(1);
    phone->OpenPhone();
    EXPECT_TRUE(shown(phone->mainScreen) && shown(phone->MainMenuPhone));
    phone->ShowCarPanel();
    EXPECT_TRUE(shown(phone->CarPanel) && !shown(phone->MainMenuPhone));
    phone->OpenPhone();
    EXPECT_FALSE(shown(phone->mainScreen));
    // The phone was closed with the car list up, so opening it again has to switch back to the
    // home panel.
    phone->OpenPhone();
    EXPECT_TRUE(shown(phone->MainMenuPhone) && !shown(phone->CarPanel)) << "opens at home";
}

TEST_F(PhoneTest, NoRoomShowsTheMessageAndAsksForNoVideo) {
    wallFrontRight(6);
    openList();
    // A scale other than 1 makes it visible that the refusal puts normal speed back.
    world.setTimeScale(0.5f);
    ASSERT_EQ(phone->call("CarClicked", 3), "");
    EXPECT_EQ(phone->tempInt, 3);
    EXPECT_EQ(world.timeScale(), 1);
    EXPECT_TRUE(shown(phone->ChangePostion));
    // Longer than the whole way from a reward to the closing phone, so neither a late ad nor a
    // late vehicle can slip past the checks.
    seconds(3);
    EXPECT_EQ(adsShown(), 0);
    EXPECT_EQ(phone->lastCalled(), nullptr);
    EXPECT_TRUE(shown(phone->CarPanel));  // still open to try elsewhere
}

TEST_F(PhoneTest, TheVehicleComesOnlyWithTheRewardAndThePhoneClosesJustAfter) {
    openList();
    // Index 44 is the second bike, as the bikes start at 43.
    ASSERT_EQ(phone->call("CarClicked", 44), "");
    EXPECT_EQ(adsShown(), 1);
    EXPECT_FALSE(shown(phone->ChangePostion));
    frames(20);
    EXPECT_EQ(phone->lastCalled(), nullptr);  // the ad still plays: nothing yet

    // Covers the rest of the ad and the 1.2 s from its reward to the vehicle.
    seconds(2.5);  // the ad ends with its reward
    EXPECT_NE(world.find("PhoneBike2"), nullptr);

    // No ad loaded: the tap does nothing at all.
    phone->handler = Ref<MaxSDK_Handler>();
    // The delivery closed the phone, so this toggle opens it again; the check that it stays open
    // depends on that.
    phone->OpenPhone();
    phone->CarClicked(45);
    seconds(3);
    EXPECT_EQ(world.find("PhoneBike3"), nullptr);
    EXPECT_EQ(adsShown(), 1);
    EXPECT_TRUE(shown(phone->mainScreen)) << "the phone stays open";

    // The timing from the reward, in game time: each of the two chained delays
    // ends on the first frame at or after it, up to a frame late.
    phone->tempInt = 44;
    // Called directly so that the moment of the reward is known exactly. The first bike still
    // stands in the world, which is why the new one is looked up as PhoneBike2_2.
    phone->cALL();
    const double rewarded = world.time().time;
    // The loops below also stop at 2 s, so a vehicle that does not come ends in a failed upper
    // bound and not in an endless loop.
    auto since = [&] { return world.time().time - rewarded; };
    while (!world.find("PhoneBike2_2") && since() < 2) frames(1);
    EXPECT_GE(since(), 1.2 - 1e-6);
    EXPECT_LE(since(), 1.2 + 2 * kStep + 1e-6);
    // The loop stopped on the very frame the vehicle came, about 0.05 s before the phone is due to
    // close.
    EXPECT_TRUE(shown(phone->mainScreen)) << "the phone closes after the vehicle comes";
    while (shown(phone->mainScreen) && since() < 2) frames(1);
    EXPECT_GE(since(), 1.25 - 1e-6);
    EXPECT_LE(since(), 1.25 + 2 * kStep + 1e-6);
    EXPECT_TRUE(shown(phone->MainMenuPhone));
    EXPECT_FALSE(shown(phone->CarPanel));
}

TEST_F(PhoneTest, EachIndexCreatesItsKindAndSendsItsEvent) {
    struct Case {
        int index;
        const char* object;  // "" for nothing
        const char* event;
    };
    // Cars are numbered from index 0 (0 gives Car1, 42 gives Car43), bikes from 43 (46 gives
    // Bike4), and 47 is the helicopter; 48 and -1 lie outside. The cars come last because a called
    // car takes the player in, after which deliveries are made in front of that car.
    const Case cases[] = {{43, "PhoneBike1", "Bike1"},
                          {46, "PhoneBike4", "Bike4"},
                          {47, "PhoneHelicopter", "Helicopter"},
                          {48, "", ""},
                          {-1, "", ""},
                          {0, "PhoneCar1", "Car1"},
                          {42, "PhoneCar43", "Car43"}};
    for (const Case& c : cases) {
        ads.events->clear();
        // Read before the call: a delivered car carries the delivery point away with it, so
        // afterwards this would be the place for the next vehicle.
        const Vec3 delivery = phone->transformToInstantiateProduct->position();
        phone->tempInt = c.index;
        rewardAndWait();
        GameObject* made = *c.object ? world.find(c.object) : nullptr;
        EXPECT_EQ(made != nullptr, *c.object != 0) << c.index;
        EXPECT_EQ(phoneEvents(),
                  *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{})
            << c.index;
        // Delivered at the point: the character's, then (in a car) the car's.
        if (made) {
            EXPECT_LT(glm::distance(made->transform().position(), delivery), 0.5f) << c.index;
        }
        // The helicopter is handed to the character's record but not entered: it has no control
        // and its body is held still until boarding. Bikes are likewise just recorded, whereas a
        // car puts the player inside.
        if (c.index == 47) {
            auto* heli = made->getComponent<HelicopterController>();
            EXPECT_EQ(stats->HeliCopter.get(), heli);
            EXPECT_FALSE(heli->canControl);
            EXPECT_TRUE(made->getComponent<Rigidbody>()->isKinematic()) << "waits until boarded";
            EXPECT_FALSE(gc->InHeli);
        }
        if (c.index == 43) {
            EXPECT_EQ(stats->BikeCon.get(), made->getComponent<BikeController>());
            EXPECT_FALSE(gc->InBike) << "the player boards it by the bike's own button";
        }
        if (c.index == 0) {
            EXPECT_TRUE(gc->inCar) << "a called car is entered at once";
            EXPECT_EQ(stats->OutPos.get(), made->getComponent<PlayerStats>());
        }
        // These stay where they were delivered, which is where the next vehicle comes. The cars
        // are left alone, since the player sits in the latest one and its delivery point lies
        // ahead of it.
        for (GameObject* o :
             {world.find("PhoneBike1"), world.find("PhoneBike4"), world.find("PhoneHelicopter")})
            if (o) world.destroy(*o);
        frames(1);
    }
    // Outside the list nothing is asked for either.
    const int before = adsShown();
    phone->CarClicked(48);
    EXPECT_EQ(adsShown(), before);
}

// A template is built on the first call for its index and kept in products; the second call copies
// it again. Two deliveries of 44 therefore give one build, one filled slot and two vehicles.
TEST_F(PhoneTest, TemplatesAreMadeOnTheFirstCallOnlyAndCopiesGetTheirOwnNames) {
    EXPECT_EQ(built, 0);
    for (const Ref<GameObject>& p : phone->products) EXPECT_FALSE(p);
    for (int call = 0; call < 2; ++call) {
        phone->tempInt = 44;
        rewardAndWait();
    }
    EXPECT_EQ(built, 1);
    for (int i = 0; i < PhoneManager::kCount; ++i)
        EXPECT_EQ(bool(phone->products[size_t(i)]), i == 44) << i;
    EXPECT_NE(world.find("PhoneBike2"), nullptr);
    EXPECT_NE(world.find("PhoneBike2_2"), nullptr);
    // The template itself stays out of the scene: never active, no body simulated.
    EXPECT_FALSE(phone->products[44]->activeInHierarchy());
    // It goes with the phone's scene; the copies in the world stay.
    const Ref<GameObject> made = phone->products[44];
    // The template's reference was copied beforehand because phone must not be used after this
    // line. A Ref does not keep its object alive: it turns false once the template is gone.
    world.destroy(phone->gameObject());
    frames(2);
    EXPECT_FALSE(made);
    EXPECT_NE(world.find("PhoneBike2"), nullptr);
}

// The first car is called on foot and the second from inside the first, so the second call has to
// hand over control, camera and registration and bring the old car to rest.
TEST_F(PhoneTest, ACarCalledWhileDrivingTakesThePlayerAndLeavesTheOldOneParked) {
    phone->tempInt = 5;
    rewardAndWait();
    GameObject* first = world.find("PhoneCar6");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(gc->inCar);
    auto* firstCar = first->getComponent<CarController>();
    EXPECT_EQ(VehicleSceneManager::of(world).activePlayerVehicle(), firstCar);
    // The delivery point now rides in front of this car.
    EXPECT_EQ(phone->realPlayer.get(), &first->transform());
    EXPECT_EQ(phone->transformToInstantiateProduct.get(),
              first->getComponent<PlayerStats>()->sp.get());

    firstCar->transport({0, 0, 60}, Quat(1, 0, 0, 0), false);
    // The old car is rolling when the call is made. At 8 m/s it covers nearly 10 m before the new
    // one arrives, so a place fixed at the call would be far off the one expected below.
    firstCar->rigidbody()->setVelocity({0, 0, 8});
    frames(2);
    phone->tempInt = 20;
    phone->cALL();
    // Just past the 1.2 s delay, so the position read next is the one at the moment of delivery.
    // rewardAndWait() would run beyond it.
    seconds(1.22);  // the car comes now
    const Vec3 left = first->transform().position();
    seconds(0.1);
    GameObject* second = world.find("PhoneCar21");
    ASSERT_NE(second, nullptr);
    auto* secondCar = second->getComponent<CarController>();
    EXPECT_TRUE(gc->inCar);
    EXPECT_EQ(VehicleSceneManager::of(world).activePlayerVehicle(), secondCar);
    // Parking the old car must not leave the player unregistered after the new one has taken over.
    EXPECT_TRUE(VehicleSceneManager::of(world).playerRegistered());
    EXPECT_TRUE(secondCar->canControl && secondCar->engineRunning);
    EXPECT_EQ(stats->OutPos.get(), second->getComponent<PlayerStats>());
    EXPECT_EQ(second->getComponent<PlayerStats>()->Camera.get(), gc->Camera.get());
    // Six metres ahead of where the old car was when it came.
    EXPECT_LT(glm::distance(second->transform().position(), left + Vec3(0, 0, 6)), 0.5f);
    // Measured 0.1 s after delivery: a car still rolling at 8 m/s would already be 0.8 m further
    // on.
    EXPECT_LT(glm::distance(first->transform().position(), left), 0.2f);
    // The old one: where it was, still, without control, engine off, to be walked back to.
    EXPECT_FALSE(firstCar->canControl || firstCar->engineRunning || firstCar->enabled());
    EXPECT_FALSE(first->getComponent<PlayerStats>()->enabled());
    EXPECT_LT(glm::length(firstCar->rigidbody()->velocity()), 0.5f);
    EXPECT_TRUE(shown(first->getComponent<PlayerStats>()->BlueEnterZone));
    EXPECT_FALSE(stats->gameObject().activeSelf()) << "the character stays away";
}

}  // namespace
}  // namespace cc::testing
