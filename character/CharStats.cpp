/*
 * Keeps track of the one thing the walking character's trigger touches and offers the button that
 * fits it. OnTriggerEnter finds the thing's root by tag, stores it in touched_ with its colliders
 * in contacts_, and fills OutPos, BikeCon, HeliCopter or petid; OnTriggerExit and FixedUpdate call
 * Forget once no live contact is left. Pets are granted by id along two paths: ChangePet uses the
 * pet touched in the world, while ChangePetMobile keeps the phone's choice in L until bTNcLICK
 * runs as the ad's callback.
 */
#include "character/CharStats.h"

#include <algorithm>

#include "ads/MaxSDK_Handler.h"
#include "character/PhoneManager.h"
#include "character/PlayerStats.h"
#include "frontend/PlayerCarStatus.h"
#include "frontend/SoundManager.h"
#include "gameplay/GameController.h"
#include "platform/analytics.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "rewards/AutoAdWithSpin.h"

namespace cc {

namespace {

// An empty reference is skipped, so callers can pass optional scene objects without checking them.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void showEntry(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
    if (i < list.size()) show(list[i], on);
}

}  // namespace

// ---- DogId ------------------------------------------------------------------

void DogId::Start() {
    instance = this;
}

void DogId::OnDestroy() {
    // A later instance may have taken the slot in its own Start; only the current holder may clear
    // it.
    if (instance == this) instance = nullptr;
}

void DogId::fields(FieldVisitor& f) {
    f("ID", ID);
}

// ---- CharStats --------------------------------------------------------------

void CharStats::Start() {
    instance = this;
    handler = Ref<MaxSDK_Handler>(world().findObjectOfType<MaxSDK_Handler>());
}

void CharStats::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CharStats::OnEnable() {
    // What stood in the trigger when the character went away may have moved
    // off since; the physics reports what is there now as new contacts.
    contacts_.clear();
    // Counts 2, 1, 0 over two FixedUpdate calls. Checking at the first call would find contacts_
    // still empty and forget a car the character stands beside.
    settleSteps_ = 2;
}

void CharStats::FixedUpdate() {
    // Runs before each step: the second call follows the first step's contacts.
    if (settleSteps_ > 0 && --settleSteps_ == 0 && touched_ && contacts_.empty()) Forget();
}

// Compares the addresses of the references, not their targets: the argument has to be one of the
// four members itself to be shown. A temporary, such as the empty one touchCar passes for a locked
// car, matches none and hides all four.
void CharStats::showOnly(const Ref<GameObject>& button) {
    for (const Ref<GameObject>* b : {&EnterBtn, &BikeEnterBtn, &heliEnterBtn, &ChangePetBtn})
        show(*b, b == &button);
}

void CharStats::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    // Set only when tag and component both match. A tagged collider with no such component above
    // it leaves this null and is ignored.
    GameObject* root = nullptr;
    PlayerStats* car = nullptr;
    BikeController* bike = nullptr;
    HelicopterController* heli = nullptr;
    DogId* pet = nullptr;
    if (o.tag == "Player") {
        if ((car = o.getComponentInParent<PlayerStats>())) root = &car->gameObject();
    } else if (o.tag == "Pet") {
        if ((pet = o.getComponentInParent<DogId>())) root = &pet->gameObject();
    } else if (o.tag == "Bike") {
        if ((bike = o.getComponentInParent<BikeController>())) root = &bike->gameObject();
    } else if (o.tag == "Heli") {
        if ((heli = o.getComponentInParent<HelicopterController>())) root = &heli->gameObject();
    }
    if (!root) return;  // anything else is walked past

    // A new thing replaces the old one at once, so a late leave of the old
    // one's collider cannot clear the new one.
    if (touched_.get() != root) {
        // Forget empties touched_ and contacts_, so it has to run before the new root and its
        // collider are stored.
        if (touched_) Forget();
        touched_ = Ref<GameObject>(*root);
    }
    // One entry for each collider entered: a car with two colliders inside stays remembered when
    // the first leaves and is forgotten when the second does.
    contacts_.emplace_back(other);

    if (car) {
        touchCar(*car);
    } else if (pet) {
        // Forget does not reset petid, so it holds the last pet touched even after the character
        // walks away.
        petid = pet->ID;
        showOnly(ChangePetBtn);
    } else if (bike) {
        BikeCon = Ref<BikeController>(*bike);
        showOnly(BikeEnterBtn);
    } else if (heli) {
        HeliCopter = Ref<HelicopterController>(*heli);
        showOnly(heliEnterBtn);
    }
}

// OutPos and the active vehicle are set for a locked car too, because UnlockAD needs OutPos to
// know which car to free.
void CharStats::touchCar(PlayerStats& car) {
    OutPos = Ref<PlayerStats>(car);
    if (auto* controller = car.gameObject().getComponent<CarController>())
        VehicleSceneManager::of(world()).setActivePlayerVehicle(controller);
    PlayerCarStatus* status = CarStatus.get();
    // A mission car is always offered, locked or not.
    if (car.MissionCar || !isCarLocked(car)) {
        if (status) status->setEnabled(false);
        show(UnlockPanel, false);
        showOnly(EnterBtn);
        return;
    }
    showOnly(Ref<GameObject>());
    if (status) {
        status->setEnabled(true);
        status->GetPlayerInfo();
    }
    show(UnlockPanel, true);
}

void CharStats::OnTriggerExit(Collider& other) {
    // Drops the leaving collider and also references that no longer resolve. This must come first,
    // as the second filter dereferences what remains without a null check.
    std::erase_if(contacts_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    if (!touched_) {
        contacts_.clear();
        return;
    }
    // Gone or hidden things never send their leave: only live contacts keep it.
    std::erase_if(contacts_, [](const Ref<Collider>& c) {
        return !c->gameObject().activeInHierarchy() || !c->enabled();
    });
    if (contacts_.empty() || !touched_->activeInHierarchy()) Forget();
}

bool CharStats::isCarLocked(const PlayerStats& car) const {
    // Placed free in the world, or freed here by a video: not locked.
    if (!car.Lock) return false;
    if (const PlayerCarStatus* status = CarStatus.get()) return status->isLocked(car.Car_Id);
    // With no status object to ask, the car's own Lock flag decides.
    return true;
}

// Besides the buttons this clears the active player vehicle, which PhoneManager reads too. Calling
// it with nothing remembered does no harm: every step just sets an empty or hidden state again.
void CharStats::Forget() {
    if (PlayerCarStatus* status = CarStatus.get()) status->setEnabled(false);
    touched_ = Ref<GameObject>();
    contacts_.clear();
    show(EnterBtn, false);
    if (auto* vehicles = VehicleSceneManager::find(world()))
        vehicles->setActivePlayerVehicle(nullptr);
    OutPos = Ref<PlayerStats>();
    HeliCopter = Ref<HelicopterController>();
    BikeCon = Ref<BikeController>();
    show(UnlockPanel, false);
    show(ChangePetBtn, false);
    show(BikeEnterBtn, false);
    show(heliEnterBtn, false);
}

void CharStats::CarBuyBack() {
    Forget();
}

// Sets the flag again that HealthManager clears when a car is wrecked outside a mission or has
// failed.
void CharStats::TimerResetOnBuy() {
    if (AutoAdWithSpin* offers = AutoAdWithSpin::instance; offers && !offers->SpinTimerIsRuning)
        offers->SpinTimerIsRuning = true;
}

void CharStats::UnlockThroughAD() {
    UnlockAD();
}

void CharStats::UnlockAD() {
    // Read when the ad is over, not when it was asked for: if Forget ran in between, OutPos is
    // empty and nothing is unlocked or logged.
    PlayerStats* car = OutPos.get();
    if (!car) return;
    // For this scene only: the garage's unlock keys stay as they are.
    car->Lock = false;
    show(car->CarUnlockObj, false);
    show(UnlockPanel, false);
    if (GameController::instance) GameController::instance->EnterAfterAd();
    world().analytics().logEvent("Car_Unlock_Through_Ad");
}

void CharStats::petMissionChecks(int id) {
    // The pet missions (PetOne 6, PetTWO 3, PetTHREE 1) check their flags and ids.
    if (GameController* gc = GameController::instance) gc->missionPetGranted(id);
}

// Goes through the whole roster so that the chosen pet goes on and the others go off: with id 2 of
// 4, pets 0, 1 and 3 are hidden. When the pet comes from the world, DemoPets gets the opposite:
// the granted pet's waiting copy hides and the others show again.
void CharStats::grantPet(int id, bool fromWorld) {
    for (size_t i = 0; i < Pets.size(); ++i) {
        const bool chosen = int(i) == id;
        show(Pets[i], chosen);
        showEntry(Pets_btn, i, chosen);
        if (fromWorld) showEntry(DemoPets, i, !chosen);
    }
    // An id outside the roster matched nothing in the loop, so all pets are hidden by now; no
    // mission check or sound follows.
    if (id < 0 || size_t(id) >= Pets.size()) return;
    petMissionChecks(id);
    if (SoundManager* sound = SoundManager::instance)
        sound->onButtonClickSound(id <= kLastDogId ? sound->Dog : sound->Cat);
}

// An id without an entry in PetsNames shows no banner. Otherwise PetNAMEoFF hides it again after 6
// s.
void CharStats::showPetName(int id) {
    if (id < 0 || size_t(id) >= PetsNames.size()) return;
    if (Text* t = _Name.get()) t->text = PetsNames[size_t(id)];
    show(PetName, true);
    invoke("PetNAMEoFF", kPetNameSeconds);
}

void CharStats::ChangePet() {
    grantPet(petid, true);
    show(ChangePetBtn, false);
    if (petid >= 0 && petid < kNamedPets) showPetName(petid);
    // An id outside the names list gives an empty name, so the event is logged with its bare
    // prefix and the vector is not read out of range.
    const std::string name =
        petid >= 0 && size_t(petid) < PetsNames.size() ? PetsNames[size_t(petid)] : "";
    world().analytics().logEvent("Pet_Env_Name" + name);
    world().analytics().logEvent("Pet_Changed_By_Env");
}

// The callback takes no argument, so L carries the choice across the ad. The event counts
// requests: it is logged at once, whether or not the pet is granted later.
void CharStats::ChangePetMobile(int k) {
    L = k;
    if (MaxSDK_Handler* ads = handler.get()) ads->ShowRewardedAd(bindOperation(*this, "bTNcLICK"));
    world().analytics().logEvent("Pet_Changed_By_Mbl");
}

void CharStats::bTNcLICK() {
    // Passing false leaves the pets waiting in the world as they are.
    grantPet(L, false);
    show(pHONE, false);
    if (PhoneManager* phone = PhoneManager::instance) phone->DisableWannaWatch();
    showPetName(L);
    const std::string name = L >= 0 && size_t(L) < PetsNames.size() ? PetsNames[size_t(L)] : "";
    world().analytics().logEvent("Pet_Mbl_Name" + name);
}

void CharStats::PetNAMEoFF() {
    show(PetName, false);
}

const OperationTable& CharStats::operations() const {
    using C = CharStats;
    // Built once, on the first call, and shared by all instances. The strings have to match those
    // given to invoke and bindOperation, such as "PetNAMEoFF" and "bTNcLICK", so rename both sides
    // together.
    static const OperationTable table{
        op("CarBuyBack", &C::CarBuyBack),
        op("TimerResetOnBuy", &C::TimerResetOnBuy),
        op("UnlockThroughAD", &C::UnlockThroughAD),
        op("UnlockAD", &C::UnlockAD),
        op("ChangePet", &C::ChangePet),
        op("ChangePetMobile", &C::ChangePetMobile),
        op("bTNcLICK", &C::bTNcLICK),
        op("PetNAMEoFF", &C::PetNAMEoFF),
    };
    return table;
}

void CharStats::fields(FieldVisitor& f) {
    // Entries passed to shown are computed on the spot, with no member behind them to write back
    // to.
    f.shown("instance", instance == this);
    f("EnterBtn", EnterBtn, required);
    f("BikeEnterBtn", BikeEnterBtn);
    f("heliEnterBtn", heliEnterBtn);
    f("ChangePetBtn", ChangePetBtn);
    f("OutPos", OutPos);  // set by touch
    f("BikeCon", BikeCon);
    f("HeliCopter", HeliCopter);
    f("UnlockPanel", UnlockPanel);
    f("CarStatus", CarStatus);
    f("pHONE", pHONE);
    f("PetName", PetName);
    f("_Name", _Name);
    f("Pets", Pets);
    f("DemoPets", DemoPets);
    f("Pets_btn", Pets_btn);
    f("PetsNames", PetsNames);
    f("petid", petid);
    f("L", L);
    f("Camera", Camera);
    f("handler", handler);  // found on the first frame
    f.shown("touched", touched_ ? touched_->name : std::string());
}

}  // namespace cc
