// The side missions: the kinds' table against the game's names, events and
// targets; its operations and fields on GameController; and the one shape run
// for every kind (accept, progress, completion with levels[0]'s reward, decline).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "gameplay/MissionKinds.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

// What the game reports and checks for each kind, as its analytics and scenes know it.
struct Expected {
    MissionId id;
    // The operation name as GameController::call takes it, matched letter for letter; the same
    // holds for decline.
    const char* accept;
    // Event names are not unique: the three collect kinds and the first two speeds send the same
    // one. An event alone therefore does not identify the mission.
    const char* acceptEvent;
    const char* decline;
    const char* declineEvent;
    // The name under which the controller shows the bool that is true while this mission runs.
    const char* flag;
    // Its meaning depends on the group: pickups to collect, a speed to reach, the Car_Id to enter,
    // the pet to be granted, or the index of the drive's destination.
    int goal;
};

// clang-format off
const Expected kExpected[] = {
    {MissionId::NosCollect, "AcceptMissionNosCollect", "Accept_Mission_NOS_Collect", "DeclineMissionNosCollect", "Decline_Mission_Nos_Collect", "NosCollectMissionStar", 3},
    {MissionId::CASHCollect, "AcceptMissionCASHCollect", "Accept_Mission_NOS_Collect", "DeclineMissionCASHCollect", "Decline_Mission_Nos_Collect", "CASGCollectMissionStar", 3},
    {MissionId::GASCollect, "AcceptMissionGASCollect", "Accept_Mission_NOS_Collect", "DeclineMissionGASCollect", "Decline_Mission_Nos_Collect", "GASCollectMissionStar", 3},
    {MissionId::SpeedOne, "AcceptMissionSPEEDONE", "Accept_Mission_NOS_Collect", "DeclineMissionSPEEDONE", "Decline_Mission_Nos_Collect", "SPEEDONEMissionStar", 150},
    {MissionId::SpeedTwo, "AcceptMissionSPEEDtwo", "Accept_Mission_NOS_Collect", "DeclineMissionSPEEDtwo", "Decline_Mission_Nos_Collect", "SPEEDtwoMissionStar", 200},
    {MissionId::SpeedThree, "AcceptMissionSPEEDthree", "Accept_Mission_Speed_250", "DeclineMissionSPEEDthree", "Decline_speed_250", "SPEEDthreeMissionStar", 250},
    {MissionId::CarOne, "AcceptMissionSpecifcCarOne", "Accept_Mission_Secific_Car_One", "DeclineMissionPlayNowSecificCar", "Decline_Specific _Car_One", "SecificCar", 41},
    {MissionId::CarTwo, "AcceptMissionSpecifcCarTwo", "Accept_Mission_Secific_Car_Two", "DeclineMissionPlayNowSecificCarTwo", "Decline_Specific _Car_Two", "SecificCarTwo", 23},
    {MissionId::CarThree, "AcceptMissionSpecifcCarThree", "Accept_Mission_Secific_Car_Three", "DeclineMissionPlayNowSecificCarThree", "Decline_Specific _Car_Two", "SecificCarTHREE", 43},
    {MissionId::CarFour, "AcceptMissionSpecifcCarFour", "Accept_Mission_Secific_Car_Four", "DeclineMissionPlayNowSecificCarFour", "Decline_Specific _Car_Four", "SecificCarFOUR", 62},
    {MissionId::CarFive, "AcceptMissionSpecifcCarFive", "Accept_Mission_Secific_Car_Five", "DeclineMissionPlayNowSecificCarFive", "Decline_Specific _Car_Five", "SecificCarFIVE", 44},
    {MissionId::PetOne, "AcceptMissionSpecifcPetOne", "Accept_Mission_Secific_Pet_One", "DeclineMissionPlayNowSecificPetOne", "Decline_Specific _Pet_One", "PetOne", 6},
    {MissionId::PetTwo, "AcceptMissionSpecifcPetTWO", "Accept_Mission_Secific_Pet_TWO", "DeclineMissionPlayNowSecificPetTWO", "Decline_Specific _Pet_TWO", "PetTWO", 3},
    {MissionId::PetThree, "AcceptMissionSpecifcPetTHREE", "Accept_Mission_Secific_Pet_THREE", "DeclineMissionPlayNowSecificPetTHREE", "Decline_Specific _Pet_THREE", "PetTHREE", 1},
    {MissionId::DriveOne, "AcceptMissionDriveOne", "Accept_Mission_Drive_One", "DeclineMissionPlayNowDriveOne", "Decline_Drive_One", "DriveOne", 0},
    {MissionId::DriveTwo, "AcceptMissionDriveTwo", "Accept_Mission_Drive_Two", "DeclineMissionPlayNowDriveTwo", "Decline_Drive_Two", "DriveTwo", 1},
    {MissionId::DriveThree, "AcceptMissionDriveThree", "Accept_Mission_Drive_Three", "DeclineMissionPlayNowDriveThree", "Decline_Drive_Three", "DriveThree", 2},
    {MissionId::DriveFour, "AcceptMissionDriveFour", "Accept_Mission_Drive_four", "DeclineMissionPlayNowDriveFour", "Decline_Drive_Three", "DriveFour", 3},
    {MissionId::ToyCar, "AcceptMissionToyOne", "Accept_Mission_toy_One", "DeclineMissionPlayNowToyOne", "Decline_Drive_Three", "ToyOne", 0},
};
// clang-format on

TEST(MissionKinds, HoldEachKindsNamesEventsFlagAndTarget) {
    // Fatal, because the loop indexes both tables with the same i.
    ASSERT_EQ(std::size(kExpected), kMissionKinds);
    for (size_t i = 0; i < kMissionKinds; ++i) {
        const Expected& e = kExpected[i];
        const MissionKind& k = missionKinds()[i];
        SCOPED_TRACE(e.accept);
        EXPECT_EQ(k.id, e.id);  // the table is indexed by id
        // Compares addresses, so the lookup must return the table's own entry and not a copy or
        // another row with equal contents.
        EXPECT_EQ(&missionKind(e.id), &k);
        // The text is compared, not the pointers, which may differ for equal literals.
        EXPECT_STREQ(k.accept, e.accept);
        EXPECT_STREQ(k.acceptEvent, e.acceptEvent);
        EXPECT_STREQ(k.decline, e.decline);
        EXPECT_STREQ(k.declineEvent, e.declineEvent);
        EXPECT_STREQ(k.flagName, e.flag);
        EXPECT_EQ(k.goal, e.goal);
    }
}

TEST(MissionKinds, TimingsAndPartsFollowTheirGroup) {
    // What all kinds of one group share: seconds until the start is released, whether the start
    // countdown shows, and seconds from the goal to the reward.
    struct Group {
        MissionGroup group;
        double release;
        bool countdown;
        double complete;
    };
    const Group groups[] = {
        {MissionGroup::Collect, 5, true, 0.5}, {MissionGroup::Speed, 5, true, 0.5},
        {MissionGroup::Car, 0.1, false, 5},    {MissionGroup::Pet, 0.1, false, 5},
        {MissionGroup::Drive, 5, true, 0.1},   {MissionGroup::Toy, 0.01, false, 0.1}};
    for (const MissionKind& k : missionKinds()) {
        SCOPED_TRACE(k.accept);
        // The result is dereferenced without a check, so a new MissionGroup needs a row in the
        // table above before any kind may use it.
        const Group& g = *std::find_if(std::begin(groups), std::end(groups),
                                       [&](const Group& x) { return x.group == k.group; });
        EXPECT_DOUBLE_EQ(k.releaseDelay, g.release);
        EXPECT_EQ(k.startCountdown, g.countdown);
        EXPECT_DOUBLE_EQ(k.completeDelay, g.complete);
        // What the group's progress and completion read must be there.
        EXPECT_EQ(k.counter != nullptr, k.group == MissionGroup::Collect);
        // Comparing two conditions checks both directions: a collect kind must have the pointer,
        // and a kind from any other group must not.
        EXPECT_EQ(k.pickup != nullptr, k.group == MissionGroup::Collect);
        EXPECT_EQ(k.reachedOnce != nullptr, k.group == MissionGroup::Speed);
        EXPECT_EQ(k.progress == nullptr, k.group == MissionGroup::Car);
        EXPECT_EQ(k.offerPanelField == nullptr, k.group == MissionGroup::Toy);
        // A negative startPoint means that the kind has no start of its own to place the player
        // at.
        EXPECT_EQ(k.startPoint >= 0, k.group == MissionGroup::Drive);
    }
    // Drive four sets off from drive three's start with its own destination.
    EXPECT_EQ(missionKind(MissionId::DriveFour).startPoint, 2);
    // Start index 2 with destination index 3: there are four destinations but three starts, so the
    // two numbers must not be derived from each other.
    EXPECT_EQ(missionKind(MissionId::DriveFour).goal, 3);
    // The targets are the opening texts the player sees; the collect text is rewritten as the
    // count grows, from 0/3 to 1/3 and on.
    EXPECT_STREQ(missionKind(MissionId::NosCollect).target, "0/3");
    EXPECT_STREQ(missionKind(MissionId::SpeedTwo).target, "200 KM/H");
    EXPECT_EQ(missionKind(MissionId::NosCollect).picture, 10);
    EXPECT_EQ(missionKind(MissionId::GASCollect).picture, 8);
}

TEST(MissionKinds, EveryOperationIsOneEntryOfGameControllersTable) {
    World world;
    // The controller is only inspected here, between the start and the end of the build, and no
    // frame is run.
    world.beginBuild();
    auto& gc = world.createObject("GameController").addComponent<GameController>();
    const std::vector<std::string> all = gc.operations().names();
    const std::vector<std::string_view> family = missionOperationNames();
    std::set<std::string_view> seen;
    for (std::string_view name : family) {
        SCOPED_TRACE(std::string(name));
        // insert reports false in second when the name is already in the set, which catches two
        // kinds claiming one operation.
        EXPECT_TRUE(seen.insert(name).second) << "named twice in the table";
        // Counting instead of searching catches a name registered twice as well as one left out.
        EXPECT_EQ(std::count(all.begin(), all.end(), std::string(name)), 1);
    }
    // Accept, start, release, completion, decline and after-decline for every kind,
    // progress for all but the cars, a pickup for each collect kind.
    EXPECT_EQ(family.size(), kMissionKinds * 6 + (kMissionKinds - 5) + 3);
    // These are spelled out by hand, odd spellings included, so that a change in how names are put
    // together cannot pass unnoticed by altering both sides alike.
    for (const char* name :
         {"DeclineMissionSPEEDONEtAfetrAd", "DeclineMissionNosCollectAfetrAd", "PlayNowCollectNos",
          "WaitComp", "MissionToyOneAfterAd", "SecificPetTHREEMissionComplete", "SaveCarHud",
          "SaveCarsReset", "NormalDrag"})
        EXPECT_TRUE(gc.operations().find(name)) << name;
    world.endBuild();
}

// The names of the top-level fields a class shows.
struct FieldNames : FieldVisitor {
    std::set<std::string> names;
    // How many groups and lists are open around the current field; 0 means a field of the class
    // itself.
    int depth = 0;
    // Keeps a name only at the top level. A leaf in a list within a group arrives at depth 2 and
    // is skipped, so a nested field cannot stand in for a missing one.
    void leaf(std::string_view name, FieldValue) override {
        if (depth == 0) names.emplace(name);
    }
    // Each begin must be matched by its end, or every later top-level field would be taken for a
    // nested one.
    void beginGroup(std::string_view) override { ++depth; }
    void endGroup() override { --depth; }
    void beginList(std::string_view) override { ++depth; }
    void endList() override { --depth; }
};

TEST(MissionKinds, FlagsAndCountsAreFieldsOfGameController) {
    World world;
    world.beginBuild();
    auto& gc = world.createObject("GameController").addComponent<GameController>();
    FieldNames seen;
    // The controller reports its fields to the visitor one by one, which leaves their names in the
    // set for the lookups below.
    gc.fields(seen);
    for (const MissionKind& k : missionKinds()) {
        EXPECT_TRUE(seen.names.count(k.flagName)) << k.flagName;
        // The name is null for kinds that do not count anything, and must not reach the lookup
        // then; reachedOnceName is treated the same way.
        if (k.counterName) {
            EXPECT_TRUE(seen.names.count(k.counterName)) << k.counterName;
        }
        if (k.reachedOnceName) {
            EXPECT_TRUE(seen.names.count(k.reachedOnceName)) << k.reachedOnceName;
        }
    }
    EXPECT_TRUE(seen.names.count("Generic"));
    world.endBuild();
}

// Builds a controller by hand with just the parts the missions touch, so these tests do not depend
// on the real scene or the shipped data. Everything it refers to is a plain object made by
// object().
class GameControllerMissions : public ::testing::Test {
  protected:
    // The coins of the single record in levels, and so the amount that each completed mission must
    // add.
    static constexpr int kReward = 100;
    static constexpr int kToyCars = 3;

    GameControllerMissions() {
        auto recorder = std::make_unique<AnalyticsRecorder>();
        // The plain pointer is taken before the recorder is moved into the world, which owns it
        // from then on; it may be used only while the world lives.
        events = recorder.get();
        world.setAnalytics(std::move(recorder));
        // An empty scene under the game's own name, so that the objects created afterwards are the
        // only ones in it.
        world.registerScene("Gameplay", [](World&, Scene&) {});
        world.loadSceneNow("Gameplay");
        world.beginBuild();
        gc = &world.createObject("GameController").addComponent<GameController>();
        Game_Dialogues& d = gc->Game_Elements;
        // Every part starts switched off, so a test that finds one on knows the controller did it.
        // StarterTriggers is the exception set below, because accepting a mission has to switch it
        // off.
        for (Ref<GameObject>* field :
             {&d.levelCompleteText, &d.LevelComplete, &d.levelFailedText, &d.LevelFailed,
              &d.gameCompleteRewardCoinsObj, &d.doubleRewardBtn, &d.Timer, &gc->StarterTriggers,
              &gc->SpeedCheck, &gc->ExitBtn, &gc->StartTimer, &gc->MissionStatObj,
              &gc->MissionStatfUEL, &gc->MissionStatObjCar, &gc->MissionStatObjPET,
              &gc->ObjectiveMisiionToy, &gc->EnterBtn})
            *field = Ref<GameObject>(object(false));
        gc->StarterTriggers->setActive(true);
        // offerPanelField is a pointer to a member of Game_Dialogues, so each kind gets its own
        // panel without naming the fields. The toy kind has none and uses the per-car list
        // instead.
        for (const MissionKind& k : missionKinds())
            if (k.offerPanelField) d.*k.offerPanelField = Ref<GameObject>(object(false));
        gc->MissionTarget = Ref<Text>(object().addComponent<Text>());
        Level_Data record;
        record.LevelObject = Ref<GameObject>(object(false));
        record.isRewardBase = true;
        record.coinReward = kReward;
        // A single record, so levels[0] is the only possible source of the reward.
        gc->levels = {record};
        // Four drive levels but three start points, the same shape as the mission table: drive
        // four uses start index 2.
        for (int i = 0; i < 4; ++i) gc->LevelsDrive.emplace_back(object(false));
        for (int i = 0; i < 3; ++i) gc->LevelDriveSp.emplace_back(object().transform());
        // The toy car lists are parallel: one index selects the panel, the level, the destination,
        // the HUD, the parked car and the spawn point. They must all have the same length.
        for (int g = 0; g < kToyCars; ++g) {
            for (auto* list : {&gc->ObjectivePanelSaveCar, &gc->LevelsDriveSaveCars, &gc->MisionDes,
                               &gc->ToyCarSaveHud, &gc->MissionCars})
                list->emplace_back(object(false));
            gc->LevelCarSaveSp.emplace_back(object().transform());
        }
        world.endBuild();
        // Lets the controller's start-up run; what it reported is then dropped, so tests see only
        // the events they cause.
        world.tick(1.0f / 60);
        events->clear();
    }

    // Makes an object with a name of its own, Part0, Part1 and so on. The world owns it, and the
    // reference is only lent.
    GameObject& object(bool active = true) {
        GameObject& o = world.createObject("Part" + std::to_string(parts++));
        o.setActive(active);
        return o;
    }
    // Runs whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 0.55 s gives
    // 33 frames even if the product comes out slightly below 33 and would be cut to 32.
    void seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) world.tick(1.0f / 60);
    }
    int coins() { return SaveData::of(world).Coins(); }
    bool flag(const MissionKind& k) const { return gc->*k.flag; }
    // The names of events since the previous call. Tests rely on this: after the accept event has
    // been read, the next call holds just the decline event.
    std::vector<std::string> sent() {
        std::vector<std::string> names;
        for (const auto& e : events->takeSince()) names.push_back(e.name);
        return names;
    }
    // The panel that offers this kind: its own field where it has one, otherwise the entry for the
    // given toy car. The index matters only in the second case.
    GameObject* offer(const MissionKind& k, int toy) const {
        return k.offerPanelField ? (gc->Game_Elements.*k.offerPanelField).get()
                                 : gc->ObjectivePanelSaveCar[size_t(toy)].get();
    }
    // Whatever brings the kind to its end in the game.
    void finish(const MissionKind& k) {
        switch (k.group) {
            case MissionGroup::Collect:
                for (int i = 0; i < 3; ++i) gc->missionPickup(k);
                break;
            case MissionGroup::Car: {
                // A new vehicle on each call, carrying the Car_Id the mission asks for.
                PlayerStats& car = object().addComponent<PlayerStats>();
                car.Car_Id = k.goal;
                gc->missionCarEntered(car);
                break;
            }
            case MissionGroup::Pet:
                gc->missionPetGranted(k.goal);
                break;
            case MissionGroup::Drive:
                // Takes no kind: the controller must work out from its own state which drive
                // mission has arrived.
                gc->driveDestinationReached();
                break;
            // Speed and toy missions have no event of their own here and report progress directly.
            default:
                gc->missionProgress(k);
        }
    }

    World world;
    AnalyticsRecorder* events = nullptr;
    GameController* gc = nullptr;
    int parts = 0;
};

TEST_F(GameControllerMissions, EveryKindStartsAndDeclinesThroughItsOperations) {
    // Not 0, so an index that was lost on the way and fell back to zero would be noticed.
    const int toy = 1;
    for (const MissionKind& k : missionKinds()) {
        SCOPED_TRACE(k.accept);
        offer(k, toy)->setActive(true);
        // Slowed on purpose: accepting must bring the time scale back to 1, which could not be
        // seen if it were 1 already.
        world.setTimeScale(0.5f);
        // The toy operations need the car's index as argument; the others are called without one.
        const OperationArg arg = k.group == MissionGroup::Toy ? OperationArg(toy) : OperationArg();
        ASSERT_EQ(gc->call(k.accept, arg), "");
        EXPECT_TRUE(flag(k));
        EXPECT_TRUE(gc->PlayingMission);
        EXPECT_FALSE(offer(k, toy)->activeSelf());
        EXPECT_FALSE(gc->StarterTriggers->activeSelf());
        EXPECT_EQ(world.timeScale(), 1.0f);
        EXPECT_EQ(gc->StartTimer->activeSelf(), k.startCountdown);
        EXPECT_EQ(sent(), std::vector<std::string>{k.acceptEvent});
        // Three frames beyond the release, so the countdown has to be gone again for the kinds
        // that show it.
        seconds(k.releaseDelay + 0.05);
        EXPECT_FALSE(gc->StartTimer->activeSelf());

        // The panel is opened again and SpeedCheck switched off, so that what declining does to
        // each can be seen.
        offer(k, toy)->setActive(true);
        gc->SpeedCheck->setActive(false);
        ASSERT_EQ(gc->call(k.decline, arg), "");
        EXPECT_FALSE(flag(k));
        EXPECT_FALSE(offer(k, toy)->activeSelf());
        // Declining brings SpeedCheck back for drive and toy missions; for the other groups it
        // must be left as it was.
        EXPECT_EQ(gc->SpeedCheck->activeSelf(),
                  k.group == MissionGroup::Drive || k.group == MissionGroup::Toy);
        EXPECT_EQ(sent(), std::vector<std::string>{k.declineEvent});
        // Set back by hand, so that the checks for the next kind prove its own accept and not a
        // leftover from this one.
        gc->PlayingMission = false;
        gc->StarterTriggers->setActive(true);
    }
    // The toy kind comes last in the table, and Generic still holds the index it was given after
    // the mission has been declined.
    EXPECT_EQ(gc->Generic, toy);
}

TEST_F(GameControllerMissions, EveryKindCompletesWithLevelZerosRewardAfterItsDelay) {
    for (const MissionKind& k : missionKinds()) {
        SCOPED_TRACE(k.accept);
        // Coins add up over the kinds, so each one is measured against its own starting amount.
        const int before = coins();
        // Index 2 is the last of the three toy cars.
        gc->acceptMission(k, 2);
        seconds(k.releaseDelay + 0.05);
        finish(k);
        // Stops three frames short of the delay, where nothing may be paid yet; the 0.1 s that
        // follow reach three frames past it. With a delay of 0.5 s that is frame 27, then frame
        // 33, around the due frame 30.
        seconds(k.completeDelay - 0.05);
        EXPECT_EQ(coins(), before);
        EXPECT_TRUE(flag(k));
        seconds(0.1);
        EXPECT_EQ(coins(), before + kReward);
        EXPECT_FALSE(flag(k));
        EXPECT_FALSE(gc->PlayingMission);
        EXPECT_FALSE(gc->isTimerEnabled);
        EXPECT_TRUE(gc->StarterTriggers->activeSelf());
        // Finished, the same event again pays nothing.
        finish(k);
        // Waits out a full delay again, since a wrongly accepted repeat would pay only after it.
        seconds(k.completeDelay + 0.1);
        EXPECT_EQ(coins(), before + kReward);
        // Lets this dialog run its course, so it cannot reach into the next kind's checks.
        seconds(3.1);  // the completion dialog
    }
}

TEST_F(GameControllerMissions, CollectShowsTheCountAndFinishesOnceOnTheThird) {
    const MissionKind& nos = missionKind(MissionId::NosCollect);
    gc->acceptMission(nos);
    EXPECT_EQ(gc->MissionTarget->text, "0/3");
    // Its mission has not been accepted, so neither its own count nor the text of the running
    // mission may move.
    gc->missionPickup(missionKind(MissionId::GASCollect));  // another kind's pickup
    EXPECT_EQ(gc->GASCollected, 0);
    gc->missionPickup(nos);
    gc->missionPickup(nos);
    EXPECT_EQ(gc->MissionTarget->text, "2/3");
    // Longer than the 0.5 s completion delay, which shows that two of three pickups have not
    // started it.
    seconds(1);
    EXPECT_TRUE(gc->NosCollectMissionStar);
    gc->missionPickup(nos);
    gc->missionPickup(nos);  // a fourth before the end pays nothing more
    // The count is not capped at the goal. Completion starts at the third pickup, and a later one
    // changes the text but not the reward.
    EXPECT_EQ(gc->MissionTarget->text, "4/3");
    seconds(0.6);
    EXPECT_EQ(coins(), kReward);
    EXPECT_FALSE(gc->MissionStatObj->activeSelf());
}

TEST_F(GameControllerMissions, ASpeedCompletesOncePerScene) {
    const MissionKind& speed = missionKind(MissionId::SpeedOne);
    gc->acceptMission(speed);
    gc->missionProgress(speed);
    // Repeated while the first is still waiting for its delay, as a car holding its speed would
    // do; one reward results.
    gc->missionProgress(speed);
    seconds(0.6);
    EXPECT_EQ(coins(), kReward);
    EXPECT_TRUE(gc->SpeedOneTime);
    gc->acceptMission(speed);
    // SpeedOneTime stays set after the first completion, so this progress is ignored. The mission
    // was accepted again but cannot end, which is why its flag is still true below.
    gc->missionProgress(speed);
    seconds(1);
    EXPECT_EQ(coins(), kReward);
    EXPECT_TRUE(gc->SPEEDONEMissionStar);
}

TEST_F(GameControllerMissions, TheWrongCarOrPetFinishesNothing) {
    // Both missions are left running together, so one wait covers both. Their goals are Car_Id 23
    // and pet 3, and neither is offered.
    gc->acceptMission(missionKind(MissionId::CarTwo));
    gc->acceptMission(missionKind(MissionId::PetTwo));
    PlayerStats& car = object().addComponent<PlayerStats>();
    car.Car_Id = 41;  // car one's
    gc->missionCarEntered(car);
    gc->missionPetGranted(6);  // pet one's
    // One second more than the 5 s completion delay of cars and pets, so a wrongly started
    // completion would have paid by now.
    seconds(6);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(gc->SecificCarTwo);
    EXPECT_TRUE(gc->PetTWO);
}

TEST_F(GameControllerMissions, ADeliveredToyCarStandsParkedAndCounts) {
    // Sets a known count, so the delivery must take it from 0 to exactly 1.
    world.prefs().setInt(PrefKeys::ToyCar, 0);
    gc->acceptMission(missionKind(MissionId::ToyCar), 2);
    EXPECT_TRUE(gc->LevelsDriveSaveCars[2]->activeSelf());
    EXPECT_TRUE(gc->ObjectiveMisiionToy->activeSelf());
    // Switched on here so that the completion can be seen switching it off.
    gc->EnterBtn->setActive(true);
    gc->missionProgress(missionKind(MissionId::ToyCar));
    // Nine frames, past the toy mission's delay of 0.1 s, or six frames.
    seconds(0.15);
    EXPECT_EQ(coins(), kReward);
    EXPECT_EQ(world.prefs().getInt(PrefKeys::ToyCar, 0), 1);
    EXPECT_FALSE(gc->LevelsDriveSaveCars[2]->activeSelf());
    EXPECT_TRUE(gc->MissionCars[2]->activeSelf());
    // The saved cars up to "ToyCar" - 1 show as well, as at start-up.
    EXPECT_TRUE(gc->MissionCars[0]->activeSelf());
    // The count is now 1, so the saved cars reach up to index 0. Car 2 stands there because it was
    // just delivered, and car 1 belongs to neither group.
    EXPECT_FALSE(gc->MissionCars[1]->activeSelf());
    EXPECT_FALSE(gc->ObjectiveMisiionToy->activeSelf());
    EXPECT_FALSE(gc->EnterBtn->activeSelf());
    EXPECT_FALSE(gc->ToyOne);
}

TEST_F(GameControllerMissions, AToyCarOutsideTheArraysIsRefused) {
    // Created before the call, as the refusal is reported through the log and not through what
    // call returns.
    testing::LogCapture log;
    // The lists hold indexes 0 to 2, so 3 is the first one outside. It must be turned down before
    // anything changes: no flag, no running mission and no event.
    EXPECT_EQ(gc->call("AcceptMissionToyOne", kToyCars), "");
    EXPECT_FALSE(gc->ToyOne);
    EXPECT_FALSE(gc->PlayingMission);
    EXPECT_TRUE(sent().empty());
    EXPECT_NE(log.text().find("no toy car 3"), std::string::npos) << log.text();
    // An argument of the wrong type is handled differently from a bad index: here call itself
    // returns an error text.
    EXPECT_NE(gc->call("AcceptMissionToyOne", std::string("two")), "");
}

}  // namespace
}  // namespace cc
