#pragma once
// The in-game phone: calls one of 48 vehicles (43 cars, 4 bikes, the
// helicopter) to a point in front of the player for a rewarded video, when
// there is room there; a called car is entered at once, a bike or the
// helicopter waits to be boarded. It also closes its screens for the other
// phone actions (a pet, free cash). Reached through `instance`.
//
// A call, in game time: tap -> free-room test (else ChangePostion) ->
// rewarded ad -> reward (cALL) -> 1 s CreateHeli -> 0.2 s CreateNow creates
// the vehicle, 0.25 s DisableWannaWatch closes the phone.
//
// The templates cost nothing until called: `products` starts empty and
// `buildProduct` makes template i on the first call of i, so the scene holds
// no objects, bodies or per-frame calls for the 48 vehicles before that.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class CarController;
class MaxSDK_Handler;
class VehicleCamera;

class PhoneManager final : public Behaviour {
    CC_COMPONENT(PhoneManager)
  public:
    static inline PhoneManager* instance = nullptr;

    // Indices of `products`: 0..42 cars, 43..46 bikes, 47 the helicopter.
    static constexpr int kCars = 43, kBikes = 4, kHelicopter = kCars + kBikes;
    static constexpr int kCount = kHelicopter + 1;
    static constexpr float kRoomRay = 9;         // m, toward the front right of the spawn point
    static constexpr float kRayRise = 0.5f;      // m above the spawn point
    static constexpr double kCallDelay = 1;      // s from the reward to CreateHeli
    static constexpr double kCreateDelay = 0.2;  // s from CreateHeli to the vehicle
    static constexpr double kCloseDelay = 0.25;  // s from CreateHeli to the phone closing

    Ref<GameObject> mainScreen;     // the phone
    Ref<GameObject> CarPanel;       // the vehicle list
    Ref<GameObject> PetPanel;       // the pet list
    Ref<GameObject> MainMenuPhone;  // the phone's home screen
    Ref<GameObject> ChangePostion;  // "move to a free place"
    // Vehicle templates by index; an entry stays empty until its first call.
    std::vector<Ref<GameObject>> products;
    // Makes template `index` (the scene's builder); null when there is none.
    std::function<GameObject*(int index)> buildProduct;
    Ref<Transform> transformToInstantiateProduct;  // where a called vehicle appears
    Ref<Transform> realPlayer;                     // the body that point belongs to
    int tempInt = 0;                               // the vehicle being called
    // StressReceiver1 (camera shake) comes with the camera-shake feature.
    Ref<VehicleCamera> Camera;    // given to every called car
    Ref<MaxSDK_Handler> handler;  // found on the first frame

    void Start() override;
    void OnDestroy() override;

    void PlayerSet();
    void CarClicked(int num);
    void CallSingleCarOrBike();
    bool CanSpawnHere();
    void cALL();
    void CreateHeli();
    void CreateNow();
    void DisableWannaWatch();

    // The phone's own screens: the HUD button opens the phone (or closes it
    // when open), never while the world stands still; the home screen leads
    // to the lists and back.
    void OpenPhone();
    void ShowCarPanel();
    void ShowPetPanel();
    void ShowMainMenuPhone();
    void HideChangePostion();

    // "Car1".."Car43", "Bike1".."Bike4", "Helicopter"; empty for any other index.
    static std::string eventName(int index);
    // Template `index`, made on first use; null outside 0..kCount-1 or without a builder.
    GameObject* product(int index);
    // The vehicle the last call created, while it exists.
    GameObject* lastCalled() const { return lastCalled_.get(); }

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    // The driven car is left parked where it stands, as when getting out.
    void leaveDrivenCar(CarController& car);
    // "Phone" + the event name, then "_2", "_3"... for the same vehicle again.
    std::string nameFor(int index);

    Ref<GameObject> lastCalled_;
    std::vector<int> calls_;  // copies made of each product
};

}  // namespace cc
