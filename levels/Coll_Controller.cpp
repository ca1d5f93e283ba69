/*
 * Turns touched pickups, button presses and finished videos into fuel, coins or nitro. A pickup
 * arrives in collected(), which shows its button; the button then ends either in a large grant or,
 * through offerClosed(), in a small one. Both go through grant(), which plays the effect, has
 * pay() change the balance and keeps the kind's taken flag, the one thing that stops a closing
 * button from paying again. Separately, Update() polls the tank and opens the refill panel once
 * per emptying, with OnetimeFill as the latch that a large fuel grant releases.
 */
#include "levels/Coll_Controller.h"

#include <string>

#include "ads/MaxSDK_Handler.h"
#include "character/HealthManager.h"
#include "character/PhoneManager.h"
#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "levels/level_helpers.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"

namespace cc {

namespace {

using C = Coll_Controller;

// Index by PickupKind.
const C::Kind kKinds[] = {
    {PickupKind::Fuel, &C::fuelBtn, &C::FuelAddEffect, &C::Coll_fuel, int(C::kFilledFuel), 20, true,
     "GASCollectMissionStar", "GASCollected", "GASMissionComplete"},
    {PickupKind::Coin, &C::CoinBtn, &C::CoinAddEffect, &C::Coll_Cash, 1000, 100, false,
     "CASGCollectMissionStar", "CASHCollected", "CASHMissionComplete"},
    {PickupKind::Nos, &C::NosBtn, &C::NosAddEffect, &C::Coll_Nos, 2, 1, true,
     "NosCollectMissionStar", "NosCollected", "NosMissionComplete"},
};

// A plain field of a behaviour, found by the name its field list gives it.
template <class T>
class FieldFinder final : public FieldVisitor {
  public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    T* found = nullptr;
    // Matches on name and type together: a field of the right name but another type leaves found
    // null.
    void leaf(std::string_view name, FieldValue value) override {
        if (name == name_ && depth_ == 0)
            if (T** p = std::get_if<T*>(&value)) found = *p;
    }
    // Groups and lists raise the depth, so a nested field with the same name is not mistaken for
    // the behaviour's own.
    void beginGroup(std::string_view) override { ++depth_; }
    void endGroup() override { --depth_; }
    void beginList(std::string_view) override { ++depth_; }
    void endList() override { --depth_; }

  private:
    // Only a view: the text it was made from must outlive the finder.
    std::string_view name_;
    int depth_ = 0;
};

// Walks the behaviour's own field list and returns a pointer into it, or null when nothing
// matches. Writing through the pointer changes the field itself, which is how collected() steps a
// mission's counter without knowing the member.
template <class T>
T* fieldOf(Behaviour& b, std::string_view name) {
    FieldFinder<T> finder(name);
    b.fields(finder);
    return finder.found;
}

}  // namespace

// The enum value is the row number with no range check, so a new PickupKind needs its row at the
// same position in kKinds.
const Coll_Controller::Kind& Coll_Controller::kindOf(PickupKind kind) {
    return kKinds[size_t(kind)];
}

// The controller started last becomes the Instance that pickups report to.
void Coll_Controller::Start() {
    Instance = this;
    handler_ = world().findObjectOfType<MaxSDK_Handler>();
}

// Clears the pointer only if it is still this one, so a controller that has since taken over stays
// registered.
void Coll_Controller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Looked up afresh on each call because the active car can change. The tank named by the car's
// PlayerStats wins over a FuelTank component on the car object; null means no active car or no
// tank.
FuelTank* Coll_Controller::tank() const {
    CarController* car = levels::activePlayerCar(world());
    if (!car) return nullptr;
    if (auto* stats = car->gameObject().getComponent<PlayerStats>(); stats && stats->Fuel)
        return stats->Fuel.get();
    return car->gameObject().getComponent<FuelTank>();
}

void Coll_Controller::Update() {
    FuelTank* fuel = tank();
    if (!fuel) return;
    if (Image* gauge = FuelFillImage.get()) gauge->setFillAmount(fuel->fillRatio());
    const GameController* gc = GameController::instance;
    // OnetimeFill keeps this from running again on every frame the tank stays empty. A large fuel
    // grant clears it, so the next emptying opens the panel again.
    if (gc && gc->inCar && fuel->fuel <= 0 && !OnetimeFill) {
        world().setTimeScale(kRefillTimeScale);
        levels::setShown(FuelReFillPanel, true);
        OnetimeFill = true;
    }
}

// ---- the offers ------------------------------------------------------------------

void Coll_Controller::showOffer(PickupKind kind) {
    // Hiding a counting button closes it, which pays its small grant.
    for (const Kind& k : kKinds)
        if (k.kind != kind) levels::setShown(this->*k.button, false);
    levels::setShown(this->*kindOf(kind).button, true);
}

void Coll_Controller::FuelPanel() {
    showOffer(PickupKind::Fuel);
}
void Coll_Controller::CoinPanel() {
    showOffer(PickupKind::Coin);
}
void Coll_Controller::NosPanel() {
    showOffer(PickupKind::Nos);
}

// The offer opens whether or not a mission runs. The mission step needs the flag field to exist
// and be true; otherwise neither the counter nor the progress operation is touched.
void Coll_Controller::collected(PickupKind kind) {
    showOffer(kind);
    // The collect missions (GameController's side missions) own the flag, the count and
    // the progress step; a scene without them skips this.
    GameController* gc = GameController::instance;
    if (!gc) return;
    const Kind& k = kindOf(kind);
    const bool* running = fieldOf<bool>(*gc, k.missionFlag);
    if (!running || !*running) return;
    // Counted before the progress call, so that call already finds the new total.
    if (int* count = fieldOf<int>(*gc, k.missionCount)) ++*count;
    gc->callIfPresent(k.missionProgress);
}

// A large grant sets the flag before it hides the button, so the closing it causes ends here
// without paying.
void Coll_Controller::offerClosed(PickupKind kind) {
    if (!(this->*kindOf(kind).taken)) grant(kind, false);
}

// The callback is the name of an entry in operations(), so renaming an operation there means
// changing the string passed here as well.
void Coll_Controller::offer(std::string_view callback) {
    // Without a loaded video nothing happens: the button keeps counting.
    if (MaxSDK_Handler* ads = handler_.get()) ads->ShowRewardedAd(bindOperation(*this, callback));
}

void Coll_Controller::FuelAddition() {
    world().setTimeScale(1);
    FuelAfterAd();
}
void Coll_Controller::CoinAddition() {
    offer("CoinAfterAd");
}
void Coll_Controller::NosAddition() {
    offer("NosAfterAd");
}
void Coll_Controller::FreeCashOnAd() {
    offer("FreeCashAfterAd");
}
void Coll_Controller::FreeCashOnpHONE() {
    offer("FreeCashAd");
}

// ---- the grants ------------------------------------------------------------------

void Coll_Controller::grant(PickupKind kind, bool large) {
    // The table row supplies everything that differs between kinds. For coins, large pays 1000 and
    // small 100; for nitro, 2 and 1. For a tank holding 30, large leaves it at 100 and small at
    // 50.
    const Kind& k = kindOf(kind);
    play(this->*k.effect);
    pay(kind, large ? k.large : k.small, large);
    if (large) {
        // Set before the button hides, so its closing pays nothing more.
        this->*k.taken = true;
        levels::setShown(this->*k.button, false);
    } else if (k.smallClearsTaken) {
        // Applies to fuel and nitro; after a small coin grant Coll_Cash stays as it was.
        this->*k.taken = false;
    }
    // Called after pay() has stored the new charge count, not before.
    if (kind == PickupKind::Nos)
        if (GameController* gc = GameController::instance) gc->ChangeNosValue();
}

void Coll_Controller::pay(PickupKind kind, int amount, bool large) {
    switch (kind) {
        case PickupKind::Coin:
            levels::addCoins(world(), amount);
            break;
        case PickupKind::Nos: {
            PlayerPrefs& prefs = world().prefs();
            // Charges live in the preferences, not in this object; a missing entry counts as 0.
            prefs.setInt(PrefKeys::NOS, prefs.getInt(PrefKeys::NOS, 0) + amount);
            break;
        }
        case PickupKind::Fuel: {
            FuelTank* fuel = tank();
            // The large amount also answers the empty-tank panel: it hides the panel, restores
            // normal speed and hands the car back. The small one leaves panel, time scale and
            // OnetimeFill alone.
            if (large) {
                levels::setShown(FuelReFillPanel, false);
                world().setTimeScale(1);
                // A fill-up sets the level, also above the tank's normal capacity.
                if (fuel) fuel->fuel = float(amount);
                // Looked up apart from the tank, so the engine restarts and control returns even
                // for a car without one.
                if (CarController* car = levels::activePlayerCar(world())) {
                    car->startEngine();
                    car->canControl = true;
                }
                // Released only after the level has been raised; with the tank still at 0, the
                // next Update() would open the panel again.
                OnetimeFill = false;
            } else {
                if (fuel) fuel->fuel += float(amount);  // no upper limit
                levels::setFrozen(levels::currentCarBody(world()), false);
            }
            break;
        }
    }
}

void Coll_Controller::FuelAfterAd() {
    grant(PickupKind::Fuel, true);
}
void Coll_Controller::CoinAfterAd() {
    grant(PickupKind::Coin, true);
}
void Coll_Controller::NosAfterAd() {
    grant(PickupKind::Nos, true);
}
void Coll_Controller::FuelSingle() {
    grant(PickupKind::Fuel, false);
}
void Coll_Controller::CoinSingle() {
    grant(PickupKind::Coin, false);
}
void Coll_Controller::NosSingle() {
    grant(PickupKind::Nos, false);
}

void Coll_Controller::FreeCashAfterAd() {
    levels::addCoins(world(), kFreeCash);
    play(CoinAddEffect);
}

// Pays the same as FreeCashAfterAd(), and also tells the phone, if there is one, to drop its watch
// prompt.
void Coll_Controller::FreeCashAd() {
    levels::addCoins(world(), kFreeCash);
    if (PhoneManager* phone = PhoneManager::instance) phone->DisableWannaWatch();
    play(CoinAddEffect);
}

void Coll_Controller::fuelPanelOffLevelFail() {
    // Keeps the latch set: the tank is still empty, and Update() would otherwise bring the panel
    // straight back.
    OnetimeFill = true;
    levels::setShown(FuelReFillPanel, false);
    levels::setFrozen(levels::currentCarBody(world()), false);
    if (HealthManager* health = HealthManager::Instance) health->fail();
}

// Effects are optional fields, so an unset one is skipped and the payment goes on without it.
void Coll_Controller::play(const Ref<UIParticleBurst>& effect) {
    if (UIParticleBurst* burst = effect.get()) burst->play();
}

const OperationTable& Coll_Controller::operations() const {
    // Built once, on the first call, and shared by all controllers; the entries name methods, not
    // an object.
    static const OperationTable table{
        op("FuelPanel", &C::FuelPanel),
        op("CoinPanel", &C::CoinPanel),
        op("NosPanel", &C::NosPanel),
        op("FuelAddition", &C::FuelAddition),
        op("CoinAddition", &C::CoinAddition),
        op("NosAddition", &C::NosAddition),
        op("FreeCashOnAd", &C::FreeCashOnAd),
        op("FreeCashOnpHONE", &C::FreeCashOnpHONE),
        op("FuelAfterAd", &C::FuelAfterAd),
        op("CoinAfterAd", &C::CoinAfterAd),
        op("NosAfterAd", &C::NosAfterAd),
        op("FuelSingle", &C::FuelSingle),
        op("CoinSingle", &C::CoinSingle),
        op("NosSingle", &C::NosSingle),
        op("FreeCashAfterAd", &C::FreeCashAfterAd),
        op("FreeCashAd", &C::FreeCashAd),
        op("fuelPanelOffLevelFail", &C::fuelPanelOffLevelFail),
    };
    return table;
}

void Coll_Controller::fields(FieldVisitor& f) {
    // The buttons and the refill panel are marked required; the effects and the gauge may stay
    // empty, and their uses check for that.
    f("NosBtn", NosBtn, required);
    f("CoinBtn", CoinBtn, required);
    f("fuelBtn", fuelBtn, required);
    f("FuelReFillPanel", FuelReFillPanel, required);
    f("CoinAddEffect", CoinAddEffect);
    f("NosAddEffect", NosAddEffect);
    f("FuelAddEffect", FuelAddEffect);
    f("FuelFillImage", FuelFillImage);
    f("OnetimeFill", OnetimeFill);
    f("Coll_Nos", Coll_Nos);
    f("Coll_fuel", Coll_fuel);
    f("Coll_Cash", Coll_Cash);
    f.shown("instance", Instance == this);
}

}  // namespace cc
