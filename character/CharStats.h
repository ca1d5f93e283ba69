#pragma once
// The walking character's interaction record: what it touches (a car, the
// bike, the helicopter, a pet waiting in the world), the one matching button,
// the in-world unlock panel of a locked car, and the pet roster with its name
// banner. Reached through `instance`.
//
// Leaving: only the colliders of the thing remembered count. A ramp, a wall
// or a start zone that the trigger leaves while the character still stands at
// a car must not make it forget the car; a deactivated or destroyed object
// sends no leave, so a remembered thing that is gone is dropped at the next
// leave of anything. The character itself is deactivated in a vehicle: when
// it comes back its contacts are counted afresh, and a thing it no longer
// touches is forgotten after the first physics step.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class BikeController;
class CarController;
class HelicopterController;
class MaxSDK_Handler;
class PlayerCarStatus;
class PlayerStats;
class Text;
class VehicleCamera;

// A pet waiting in the world: which one it is.
class DogId final : public Behaviour {
    CC_COMPONENT(DogId)
  public:
    static inline DogId* instance = nullptr;  // the last one started
    int ID = 0;
    void Start() override;
    void OnDestroy() override;
    void fields(FieldVisitor& f) override;
};

class CharStats final : public Behaviour {
    CC_COMPONENT(CharStats)
  public:
    static inline CharStats* instance = nullptr;
    static constexpr double kPetNameSeconds = 6;
    static constexpr int kLastDogId = 4;  // ids above are cats
    static constexpr int kNamedPets = 8;  // ids 0..7 show the name banner

    Ref<GameObject> EnterBtn, BikeEnterBtn, heliEnterBtn, ChangePetBtn;
    Ref<PlayerStats> OutPos;               // the car touched, or the one driven
    Ref<BikeController> BikeCon;           // the bike touched
    Ref<HelicopterController> HeliCopter;  // the helicopter touched
    Ref<GameObject> UnlockPanel;
    // The unlock panel's behaviour: a car is locked when the garage has not
    // unlocked its vehicle and the world has not freed it (PlayerStats::Lock).
    Ref<PlayerCarStatus> CarStatus;
    Ref<GameObject> pHONE;
    Ref<GameObject> PetName;
    Ref<Text> _Name;
    std::vector<Ref<GameObject>> Pets;      // companions, by pet id
    std::vector<Ref<GameObject>> DemoPets;  // waiting in the world, by pet id
    std::vector<Ref<GameObject>> Pets_btn;  // ball buttons, by pet id: the granted pet's shows
    std::vector<std::string> PetsNames;
    int petid = 0;  // touched in the world
    int L = 0;      // chosen on the phone
    Ref<VehicleCamera> Camera;
    Ref<MaxSDK_Handler> handler;  // found on the first frame

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void CarBuyBack();
    void TimerResetOnBuy();
    void UnlockThroughAD();
    void UnlockAD();
    void ChangePet();
    void ChangePetMobile(int k);
    void bTNcLICK();
    void PetNAMEoFF();

    // Forget what was touched and hide every button.
    void Forget();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void touchCar(PlayerStats& car);
    bool isCarLocked(const PlayerStats& car) const;
    void showOnly(const Ref<GameObject>& button);
    void grantPet(int id, bool fromWorld);
    void petMissionChecks(int id);
    void showPetName(int id);

    Ref<GameObject> touched_;              // root of the thing remembered
    std::vector<Ref<Collider>> contacts_;  // its colliders inside the trigger
    int settleSteps_ = 0;  // physics steps until the contacts after an activation are known
};

}  // namespace cc
