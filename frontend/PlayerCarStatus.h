#pragma once
// The in-world unlock panel: when the walking character reaches a parked
// vehicle that is still locked, shows its picture and stats and offers the
// garage's ways to unlock it, over the same keys. Enabled by the character
// while it stands at such a vehicle.
#include <vector>

#include "frontend/PlayerAttributes.h"

namespace cc {

class MaxSDK_Handler;

class PlayerCarStatus final : public Behaviour {
    CC_COMPONENT(PlayerCarStatus)
  public:
    static inline PlayerCarStatus* instance = nullptr;
    static constexpr double kPopUpSeconds = 1.5;

    Stats_Elements Selection_UI;
    std::vector<PlayerAttrib> Players;  // indexed by the world vehicle's Car_Id
    int current = 0;
    Ref<Text> BuyBtntext;
    Ref<Image> MyCar;
    Ref<MaxSDK_Handler> handler;  // found on the first frame

    // Whether the vehicle of that Car_Id is locked, as last refreshed; ids
    // outside the list (the toy cars' 200s) are not garage vehicles: false.
    bool isLocked(int carId) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void GetPlayerInfo();
    void checkPlayerPurchasing();
    void buyPlayer();
    void PopUpClose();
    void WatchVideoToUnlockCar();
    void UnlockCar();
    void buyWithWatchVideo();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    PlayerAttrib* shown();
};

}  // namespace cc
