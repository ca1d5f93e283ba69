#pragma once
// The garage: browse the vehicles one at a time with their four stat bars,
// unlock a locked one with coins, gems or a count of videos, and play with
// the one on show (stored as its garage index under "selectedPlayer").
#include <vector>

#include "frontend/PlayerAttributes.h"
#include "frontend/Scenes.h"
#include "platform/event.h"
#include "platform/rendering.h"

namespace cc {

class MaxSDK_Handler;

class PlayerSelection final : public Behaviour {
    CC_COMPONENT(PlayerSelection)
  public:
    static inline PlayerSelection* instance = nullptr;
    static constexpr int kFreeCoins = 500;        // the free-coins video
    static constexpr double kPopUpSeconds = 1.5;  // not-enough-currency pop-up

    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::LevelSelection;
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    int current = 0;
    Ref<GameObject> mainCamera;
    Ref<Transform> cameraDefaultPosition;
    bool defaultPosition = false;
    bool ifCustomization = false;
    Event<> onCustomization;
    Ref<GameObject> REWARDPANEL;
    Ref<MeshRenderer> CirlceMat;                    // the ring; material 1 is the tinted one
    std::vector<Ref<MeshRenderer>> TargetMatColor;  // per vehicle: gives the tint
    std::vector<int> IndexMat;                      // per vehicle: which of its materials
    MaterialPtr firstMaterial, SecMaterial;
    Ref<Text> BuyBtntext;
    Ref<MaxSDK_Handler> handler;  // found on the first frame

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GetPlayerInfo();
    void checkPlayerPurchasing();
    void Previous();
    void Next();
    void buyPlayer();
    void PopUpClose();
    void WatchVideoToUnlockCar();
    void UnlockCar();
    void buyWithWatchVideo();
    void WatchVIdeo();
    void RewGrant();
    void cutmizationActive();
    void PlayLevel();
    void BackBtn();
    void playBtnSound();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void browse(int step);
    void leaveFor(Scenes scene);
};

}  // namespace cc
