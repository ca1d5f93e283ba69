// The open-world side missions: one shape for every kind of MissionKinds.h.
// An offer (a mission call of AutoAdWithSpin, or a toy-car offer zone) shows
// the kind's panel; accepting starts the kind: levels[0] switches on with its
// countdown, the kind's flag and PlayingMission are set, its status shows and
// the player's vehicle is held until the release. Progress comes from the
// pickups, the speed check of every frame, the enter flow, the pet grant, the
// drive destinations and the toy-car delivery point; completion pays levels[0]
// through levelCompleted. Declining hides the offer and restarts the countdown.
#include <string>

#include "character/PlayerStats.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameController.h"
#include "gameplay/MissionKinds.h"
#include "levels/current_car.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

namespace {

// An empty Ref is skipped silently, so an object the scene does not assign costs its effect only
// and the steps around it still run.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// A negative index, one past the end and an empty Ref all come back as null, so callers test one
// pointer instead of checking bounds. With three entries, 0 to 2 reach the list, while -1 and 3
// give null.
template <class T>
T* entry(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}

void showEntry(const std::vector<Ref<GameObject>>& list, int index, bool on) {
    if (GameObject* o = entry(list, index)) o->setActive(on);
}

// An index outside the sprite list leaves the image with the picture it already had; it is not
// cleared.
void setSprite(const Ref<Image>& image, const std::vector<std::string>& sprites, int index) {
    if (Image* i = image.get(); i && index >= 0 && size_t(index) < sprites.size())
        i->sprite = sprites[size_t(index)];
}

void missionBack() {
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->MissionBack();
}

void stopRinging() {
    if (SoundManager* sound = SoundManager::instance) sound->callOff();
}

// Null either when there is no active player car or when that car has no PlayerStats component.
// Callers have to test the result before using it.
PlayerStats* activeCarStats(const World& w) {
    CarController* car = levels::activePlayerCar(w);
    return car ? car->gameObject().getComponent<PlayerStats>() : nullptr;
}

// The record's drag and the body's with it: a finished drive brakes for real.
void setDrag(const World& w, float drag) {
    // Looked up on every call, so the drag goes to whichever car is active at that moment. The
    // record is updated even if the car has no body to pass the value on to.
    PlayerStats* stats = activeCarStats(w);
    if (!stats) return;
    stats->currentDrag = drag;
    if (Rigidbody* body = stats->Rigidbody1.get()) body->setDrag(drag);
}

}  // namespace

// The kind's table row holds a pointer to the bool member, and this->* reads that member on this
// controller. The flags stay ordinary fields while the code that handles them is shared by all
// kinds.
bool GameController::missionRunning(MissionId id) const {
    return this->*missionKind(id).flag;
}

// Toy offers share one kind but have a panel per car, so the panel is picked by Generic. For that
// group Generic must already hold the right index when this is called; the other kinds name their
// panel field in the table.
GameObject* GameController::missionOfferPanel(const MissionKind& kind) const {
    if (kind.group == MissionGroup::Toy) return entry(ObjectivePanelSaveCar, Generic);
    return (Game_Elements.*kind.offerPanelField).get();
}

// ---- accept, start, release ----------------------------------------------------

void GameController::acceptMission(const MissionKind& kind, int toyCar) {
    // All four lists are checked before anything changes. A rejected index therefore leaves
    // Generic, the time scale and the mission state as they were, and no accept event is logged.
    if (kind.group == MissionGroup::Toy) {
        // The offer panels pass their own index; one outside the arrays is bad scene data.
        if (!entry(ObjectivePanelSaveCar, toyCar) || !entry(LevelsDriveSaveCars, toyCar) ||
            !entry(LevelCarSaveSp, toyCar) || !entry(MisionDes, toyCar)) {
            logError("GameController." + std::string(kind.accept) + ": no toy car " +
                     std::to_string(toyCar));
            return;
        }
        // Set before startMission, which reads Generic to hide the offer panel, choose the sprite,
        // switch on the level object and find the car's starting spot.
        Generic = toyCar;
    }
    world().setTimeScale(1);
    startMission(kind);
    world().analytics().logEvent(kind.acceptEvent);
}

// Also registered as an operation of its own under kind.start, so it can run without
// acceptMission. That is why it sets the time scale itself; for the toy kind it then works with
// whatever index Generic already holds.
void GameController::startMission(const MissionKind& kind) {
    world().setTimeScale(1);
    ActiveLevel();
    // One countdown at a time, should a start come while another runs.
    cancelInvoke(kTickName);
    // The first tick now (1:20 shows 01:19 at once), then every second.
    if (isTimerEnabled) {
        GameTimer();
        invokeRepeating(kTickName, 1, 1);
    }
    this->*kind.flag = true;
    PlayingMission = true;
    // No offer on top of a running mission: the countdown waits for MissionBack.
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->SpinTimerIsRuning = false;
    if (GameObject* panel = missionOfferPanel(kind)) panel->setActive(false);

    // May be null. The drive and toy cases then skip the move to the starting spot, but the
    // mission still starts.
    CarController* car = levels::activePlayerCar(world());
    switch (kind.group) {
        case MissionGroup::Collect:
            // Counting begins at zero on each start, so pickups from an earlier run do not shorten
            // this one.
            this->*kind.counter = 0;
            show(MissionStatObj, true);
            show(MissionStatfUEL, true);
            setSprite(TargetImageFuel, MissiionCarImages, kind.picture);
            break;
        case MissionGroup::Speed:
            show(MissionStatObj, true);
            break;
        case MissionGroup::Car:
            show(MissionStatObjCar, true);
            setSprite(TargetImage, MissiionCarImages, kind.picture);
            break;
        case MissionGroup::Pet:
            show(MissionStatObjPET, true);
            setSprite(TargetImagePeT, MissiionCarImages, kind.picture);
            break;
        case MissionGroup::Drive:
            showEntry(LevelsDrive, kind.goal, true);
            // Moved before it is held, so it waits at the start.
            if (Transform* start = entry(LevelDriveSp, kind.startPoint); start && car)
                SetPlayerPosition(car->gameObject(), *start);
            break;
        case MissionGroup::Toy:
            show(ObjectiveMisiionToy, true);
            // The toy kind takes its picture from Generic rather than from kind.picture, because a
            // single table row serves every toy car.
            setSprite(CarSwapImage, ToyCarSprites, Generic);
            showEntry(LevelsDriveSaveCars, Generic, true);
            if (Transform* spot = entry(LevelCarSaveSp, Generic); spot && car)
                SetPlayerPosition(car->gameObject(), *spot);
            break;
    }
    // A kind without a target text leaves the label showing whatever it showed before.
    if (kind.target)
        if (Text* t = MissionTarget.get()) t->text = kind.target;
    stopRinging();
    holdActiveVehicle(true);
    if (kind.startCountdown) show(StartTimer, true);
    // Scheduled by name: the string must match the one missionOperations registers for
    // releaseMission. That call is what hides StartTimer and lets the vehicle go, so without it
    // the player would stay held.
    invoke(kind.release, kind.releaseDelay);
    show(StarterTriggers, false);
    if (kind.group == MissionGroup::Collect || kind.group == MissionGroup::Speed)
        show(ExitBtn, false);
    // Hidden for the length of the drive. completeMission and completeToyCarMission show it again
    // at the end, and afterDeclineMission does so for a declined offer.
    if (kind.group == MissionGroup::Drive || kind.group == MissionGroup::Toy)
        show(SpeedCheck, false);
}

void GameController::releaseMission(const MissionKind& kind) {
    show(StartTimer, false);
    // First leg of the toy route: it leads to the MisionDes entry of the chosen car. Once the
    // player is in the toy car, SaveCarHud points the same route at the delivery place.
    if (kind.group == MissionGroup::Toy)
        if (MiniMapRoute* route = Route.get()) {
            GameObject* toyCar = entry(MisionDes, Generic);
            route->setDestination(toyCar ? &toyCar->transform() : nullptr);
            route->CalculateAndShow();
        }
    holdActiveVehicle(false);
}

// ---- progress ------------------------------------------------------------------

void GameController::missionPickup(const MissionKind& kind) {
    // Kinds that count nothing have a null member pointer here, which must not be dereferenced, so
    // it is tested first. A pickup touched while the mission is not running is not counted.
    if (!kind.counter || !(this->*kind.flag)) return;
    this->*kind.counter += 1;
    missionProgress(kind);
}

// Shared last step for pickups, speed, pets, drives and the toy delivery. It does not complete the
// mission directly but schedules kind.complete after completeDelay.
void GameController::missionProgress(const MissionKind& kind) {
    // An event for a mission that is not running changes nothing.
    if (!(this->*kind.flag)) return;
    switch (kind.group) {
        case MissionGroup::Collect: {
            const int count = this->*kind.counter;
            if (Text* t = MissionTarget.get())
                t->text = std::to_string(count) + "/" + std::to_string(kind.goal);
            // Short of the goal only the label changes. With a goal of 3, the second pickup writes
            // "2/3" and returns; the third writes "3/3" and goes on to schedule completion.
            if (count < kind.goal) return;
            break;
        }
        case MissionGroup::Speed:
            // Reached once: every frame above the speed would finish it again.
            if (this->*kind.reachedOnce) return;
            this->*kind.reachedOnce = true;
            break;
        // The remaining groups have nothing to count: a single event is the whole goal, so they go
        // straight to scheduling completion.
        default:
            break;
    }
    // Several colliders of one car, or a fourth pickup, finish it once.
    if (!isInvoking(kind.complete)) invoke(kind.complete, kind.completeDelay);
}

void GameController::checkSpeedMissions() {
    // Runs every frame, so the three flags are tested first and the car lookup is skipped when no
    // speed mission is on.
    if (!SPEEDONEMissionStar && !SPEEDtwoMissionStar && !SPEEDthreeMissionStar) return;
    const CarController* car = levels::activePlayerCar(world());
    if (!car) return;
    for (MissionId id : {MissionId::SpeedOne, MissionId::SpeedTwo, MissionId::SpeedThree}) {
        const MissionKind& kind = missionKind(id);
        // Reaching the goal exactly is enough: with a goal of 100, a speed of 100 counts and 99.9
        // does not. missionProgress then sets reachedOnce, which keeps this test false on later
        // frames.
        if (this->*kind.flag && !(this->*kind.reachedOnce) && car->speed() >= float(kind.goal))
            missionProgress(kind);
    }
}

void GameController::missionCarEntered(const PlayerStats& car) {
    for (MissionId id : {MissionId::CarOne, MissionId::CarTwo, MissionId::CarThree,
                         MissionId::CarFour, MissionId::CarFive}) {
        const MissionKind& kind = missionKind(id);
        // Entering the wanted car again during the completion delay must not schedule a second
        // completion, hence the isInvoking test. It is made here because this path calls invoke
        // itself instead of going through missionProgress.
        if (this->*kind.flag && car.Car_Id == kind.goal && !isInvoking(kind.complete))
            invoke(kind.complete, kind.completeDelay);
    }
    if (!ToyOne) return;
    // The toy car is left at the delivery point only.
    show(ExitBtn, !isToyCarId(car.Car_Id));
    SaveCarHud();
}

void GameController::missionPetGranted(int petId) {
    for (MissionId id : {MissionId::PetOne, MissionId::PetTwo, MissionId::PetThree}) {
        const MissionKind& kind = missionKind(id);
        if (this->*kind.flag && petId == kind.goal) missionProgress(kind);
    }
}

void GameController::driveDestinationReached() {
    // The event does not say which destination was reached, so the running flag decides which kind
    // makes progress.
    for (MissionId id :
         {MissionId::DriveOne, MissionId::DriveTwo, MissionId::DriveThree, MissionId::DriveFour})
        if (missionRunning(id)) missionProgress(missionKind(id));
}

// Reached from missionCarEntered and also registered as an operation, so it checks the whole state
// itself: the toy mission is running and the active car is a toy car. Otherwise it does nothing.
void GameController::SaveCarHud() {
    const PlayerStats* car = activeCarStats(world());
    if (!ToyOne || !PlayingMission || !car || !isToyCarId(car->Car_Id)) return;
    // Toy car ids are consecutive from kFirstToyCarId, so that id maps to entry 0 and the next one
    // to entry 1. completeToyCarMission hides the entry at Generic, so ids and panel indices must
    // follow the same order.
    GameObject* delivery = entry(ToyCarSaveHud, car->Car_Id - kFirstToyCarId);
    if (!delivery) {
        logError("GameController.SaveCarHud: no delivery point for toy car " +
                 std::to_string(car->Car_Id));
        return;
    }
    delivery->setActive(true);
    if (MiniMapRoute* route = Route.get()) {
        route->setDestination(&delivery->transform());
        route->CalculateAndShow();
    }
}

// ---- completion ----------------------------------------------------------------

void GameController::completeMission(const MissionKind& kind) {
    // The toy kind has its own ending and returns here, so the Toy case in the switch below does
    // nothing and is not reached.
    if (kind.group == MissionGroup::Toy) {
        completeToyCarMission();
        return;
    }
    levelCompleted();
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->IsMission = false;
    this->*kind.flag = false;
    TimerPaused = false;
    isTimerEnabled = false;
    PlayingMission = false;
    show(Game_Elements.Timer, false);
    switch (kind.group) {
        case MissionGroup::Collect:
            show(MissionStatObj, false);
            show(MissionStatfUEL, false);
            break;
        case MissionGroup::Speed:
            show(MissionStatObj, false);
            break;
        case MissionGroup::Car:
            show(MissionStatObjCar, false);
            missionBack();
            break;
        case MissionGroup::Pet:
            show(MissionStatObjPET, false);
            break;
        case MissionGroup::Drive:
            // The high drag is temporary: the NormalDrag call scheduled at the end of this case
            // puts the usual value back after one second.
            setDrag(world(), kBrakeDrag);
            missionBack();
            show(SpeedCheck, true);
            showEntry(LevelsDrive, kind.goal, false);
            // Found by name, so this string has to stay equal to the one registered in
            // missionOperations.
            invoke("NormalDrag", 1);
            break;
        case MissionGroup::Toy:
            break;
    }
    show(StarterTriggers, true);
}

void GameController::NormalDrag() {
    setDrag(world(), kNormalDrag);
}

void GameController::completeToyCarMission() {
    levelCompleted();
    setDrag(world(), kBrakeDrag);
    // The drawn route is taken down and its destination dropped, so the map does not keep leading
    // to a delivery that is done.
    if (MiniMapRoute* route = Route.get()) {
        route->StopAndHide();
        route->clearDestination();
    }
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance) offers->IsMission = false;
    ToyOne = false;
    TimerPaused = false;
    isTimerEnabled = false;
    PlayingMission = false;
    show(Game_Elements.Timer, false);
    show(StarterTriggers, true);
    show(SpeedCheck, true);
    showEntry(LevelsDriveSaveCars, Generic, false);
    showEntry(MissionCars, Generic, true);
    // Its delivery point has served: left up it would keep marking the map.
    showEntry(ToyCarSaveHud, Generic, false);
    show(ObjectiveMisiionToy, false);
    show(EnterBtn, false);
    PlayerPrefs& prefs = world().prefs();
    // Raised before SaveCarsReset, which reads the same preference; in the other order the car
    // just delivered would be missing from its count.
    prefs.setInt(PrefKeys::ToyCar, prefs.getInt(PrefKeys::ToyCar, 0) + 1);
    SaveCarsReset();
}

void GameController::SaveCarsReset() {
    ActivePlayer();
    const int saved = world().prefs().getInt(PrefKeys::ToyCar, 0);
    // The preference is a count, not a list of indices: a value of 2 switches on entries 0 and 1.
    // A count larger than the list is harmless, as showEntry ignores indices past the end.
    for (int i = 0; i < saved; ++i) showEntry(MissionCars, i, true);
}

// ---- decline ---------------------------------------------------------------------

void GameController::declineMission(const MissionKind& kind, int toyCar) {
    if (kind.group == MissionGroup::Toy) {
        // Declining needs only the offer panel, so this is the one list checked, unlike in
        // acceptMission. The index is stored because afterDeclineMission finds the panel through
        // Generic.
        if (!entry(ObjectivePanelSaveCar, toyCar)) {
            logError("GameController." + std::string(kind.decline) + ": no toy car " +
                     std::to_string(toyCar));
            return;
        }
        Generic = toyCar;
    }
    world().setTimeScale(1);
    afterDeclineMission(kind);
    world().analytics().logEvent(kind.declineEvent);
}

// Registered separately under kind.afterDecline as well, without the time scale change and the
// analytics event that declineMission adds around it.
void GameController::afterDeclineMission(const MissionKind& kind) {
    stopRinging();
    if (GameObject* panel = missionOfferPanel(kind)) panel->setActive(false);
    this->*kind.flag = false;
    if (kind.group == MissionGroup::Drive || kind.group == MissionGroup::Toy)
        show(SpeedCheck, true);
    missionBack();
}

// ---- the operations and fields of the family ------------------------------------

const OperationTable& GameController::missionOperations() {
    // Built once, on the first call, and then shared by every controller. The lambdas keep
    // references to the rows of missionKinds(), so those rows must live as long as this table.
    static const OperationTable table = [] {
        using GC = GameController;
        std::vector<Operation> ops;
        auto plain = [&ops](const char* name, void (GC::*step)(const MissionKind&),
                            const MissionKind& kind) {
            // A null name means the kind has no such operation, for example no pickup step, and
            // nothing is registered for it.
            if (!name) return;
            ops.push_back({name, [step, &kind](Behaviour& b, const OperationArg&) -> std::string {
                               (static_cast<GC&>(b).*step)(kind);
                               return {};
                           }});
        };
        // The toy car's accept and decline take its index.
        auto indexed = [&ops](const char* name, void (GC::*step)(const MissionKind&, int),
                              const MissionKind& kind) {
            ops.push_back(
                {name, [step, &kind](Behaviour& b, const OperationArg& arg) -> std::string {
                     int index = -1;
                     // An argument that cannot be read as an integer is answered with a message
                     // and the step is not run. An integer outside the lists gets through here and
                     // is refused by acceptMission or declineMission.
                     if (!detail::convertArg(arg, index)) return "needs the toy car's index";
                     (static_cast<GC&>(b).*step)(kind, index);
                     return {};
                 }});
        };
        for (const MissionKind& kind : missionKinds()) {
            if (kind.group == MissionGroup::Toy) {
                indexed(kind.accept, &GC::acceptMission, kind);
                indexed(kind.decline, &GC::declineMission, kind);
            } else {
                // These two cannot go through plain: acceptMission and declineMission also take an
                // index, so their member pointers have a different type, and a default argument
                // does not apply through a pointer. The lambdas call them directly instead.
                ops.push_back(
                    {kind.accept, [&kind](Behaviour& b, const OperationArg&) -> std::string {
                         static_cast<GC&>(b).acceptMission(kind);
                         return {};
                     }});
                ops.push_back(
                    {kind.decline, [&kind](Behaviour& b, const OperationArg&) -> std::string {
                         static_cast<GC&>(b).declineMission(kind);
                         return {};
                     }});
            }
            plain(kind.start, &GC::startMission, kind);
            plain(kind.release, &GC::releaseMission, kind);
            plain(kind.pickup, &GC::missionPickup, kind);
            plain(kind.progress, &GC::missionProgress, kind);
            plain(kind.complete, &GC::completeMission, kind);
            plain(kind.afterDecline, &GC::afterDeclineMission, kind);
        }
        ops.push_back(op("SaveCarHud", &GC::SaveCarHud));
        ops.push_back(op("SaveCarsReset", &GC::SaveCarsReset));
        ops.push_back(op("NormalDrag", &GC::NormalDrag));
        return OperationTable(std::move(ops));
    }();
    return table;
}

void GameController::missionFields(FieldVisitor& f) {
    f("MissionStatObj", MissionStatObj);
    f("MissionStatfUEL", MissionStatfUEL);
    f("MissionStatObjCar", MissionStatObjCar);
    f("MissionStatObjPET", MissionStatObjPET);
    f("MissionTarget", MissionTarget);
    f("TargetImage", TargetImage);
    f("TargetImagePeT", TargetImagePeT);
    f("TargetImageFuel", TargetImageFuel);
    f("MissiionCarImages", MissiionCarImages);
    // Each kind's flag, pickup count and reached-once flag, named as the kinds' table has them.
    for (const MissionKind& kind : missionKinds()) {
        // The field names come from the table, so a new kind brings its own fields along without
        // an edit here. A row that names a counter or reached-once flag must also set the matching
        // member pointer, since the name is the only thing tested.
        f(kind.flagName, this->*kind.flag);
        if (kind.counterName) f(kind.counterName, this->*kind.counter);
        if (kind.reachedOnceName) f(kind.reachedOnceName, this->*kind.reachedOnce);
    }
    f("LevelsDrive", LevelsDrive);
    f("LevelDriveSp", LevelDriveSp);
    f("Generic", Generic);
    f("ObjectivePanelSaveCar", ObjectivePanelSaveCar);
    f("LevelsDriveSaveCars", LevelsDriveSaveCars);
    f("LevelCarSaveSp", LevelCarSaveSp);
    f("MisionDes", MisionDes);
    f("ToyCarSaveHud", ToyCarSaveHud);
    f("ToyCarSprites", ToyCarSprites);
    f("CarSwapImage", CarSwapImage);
    f("EnterBtn", EnterBtn);
}

}  // namespace cc
