#pragma once
// The main menu: the hub between the splash and the garage. A new player
// names themselves, then passes the daily reward calendar, the short loading
// panel and the fortune wheel once each; settings (volume, control scheme,
// graphics), the exit dialog, the shop, the free-coins video and the links
// stay at hand, and the play button leads on through the loading screen.
#include <string>
#include <vector>

#include "frontend/Scenes.h"
#include "platform/engine.h"

namespace cc {

class InputField;
class MaxSDK_Handler;
class Slider;
class Text;

class MainMenu final : public Behaviour {
    CC_COMPONENT(MainMenu)
  public:
    static inline MainMenu* instance = nullptr;
    static constexpr int kVideoCoins = 500;

    Scenes NextScene = Scenes::PlayerSelection;
    Ref<GameObject> SettingDialogue;
    Ref<GameObject> ExitDialogue;
    Ref<GameObject> Shop;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> REWARDPANEL;
    Ref<GameObject> ProfilePanel;
    Ref<GameObject> Canvas;
    Ref<GameObject> Cam;
    Ref<GameObject> Fwheel;
    Ref<GameObject> DailyReward;
    std::vector<Ref<GameObject>> controls;  // highlights: 0 buttons, 1 steering wheel, 2 tilt
    Ref<Slider> volumeSlider;
    Ref<Text> ProfileName;
    Ref<InputField> Name;
    Ref<InputField> Age;
    Ref<MaxSDK_Handler> handler;

    void Start() override;
    void OnDestroy() override;

    void PlayBtn();
    void ProfileOn();
    void ProfileSave();
    void ProfileOFF();
    void ProfileOFFAfterAd();
    void DailyRewCheck();
    void SpinOn();
    void SpinOff();
    void SpinOffAfterAd();
    void WatchVIdeo();
    void RewGrant();
    void ChangeVolume();
    void Load();
    void Save();
    void control_Change(int _id);
    void InitializeUI();
    void DialogueOpen(GameObject* dialogue);
    void openLink(std::string link);
    void Exit();
    void playBtnSound();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void storeProfile();
};

}  // namespace cc
