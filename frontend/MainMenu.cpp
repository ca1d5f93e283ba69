/*
 * Drives the main menu's panels and keeps its choices in the preferences. Start restores volume,
 * profile name and control scheme and shows the profile panel until it has been closed once.
 * Closing it opens the daily reward while the stored DR value is 0, and DailyRewCheck, called when
 * the short loading panel ends, opens the wheel until that has been closed once. The AfterAd
 * methods hold the state changes behind ProfileOFF and SpinOff. PlayBtn names the next scene for
 * LoadScene, and the operations table exposes the methods by name.
 */
#include "frontend/MainMenu.h"

#include "ads/MaxSDK_Handler.h"
#include "frontend/LoadScene.h"
#include "frontend/SoundManager.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "profile/PrefKeys.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

constexpr const char* kDefaultName = "Player";

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void MainMenu::Start() {
    instance = this;
    handler = Ref<MaxSDK_Handler>(world().findObjectOfType<MaxSDK_Handler>());
    PlayerPrefs& prefs = world().prefs();
    // Seeded before Load, so the key exists from the first start on.
    if (!prefs.hasKey(PrefKeys::musicVolume)) prefs.setFloat(PrefKeys::musicVolume, 1.0f);
    Load();
    if (Text* t = ProfileName.get()) t->text = prefs.getString(PrefKeys::Name, kDefaultName);
    // 0 or absent means the panel has not been closed yet; ProfileOFFAfterAd stores 1.
    show(ProfilePanel, prefs.getInt(PrefKeys::ProfilePanel, 0) == 0);
    control_Change(prefs.getInt(PrefKeys::cotrolset, 0));
    world().setTimeScale(1);
    InitializeUI();
    if (SoundManager* s = SoundManager::instance) s->playMainMenuSound();
}

void MainMenu::OnDestroy() {
    // Cleared only by its owner, so a menu that has already replaced this one keeps the slot.
    if (instance == this) instance = nullptr;
}

void MainMenu::PlayBtn() {
    playBtnSound();
    show(LoadingScreen, true);
    LoadScene::SceneName = std::string(sceneName(NextScene));
    world().analytics().logEvent("MM_Play_Click");
}

void MainMenu::ProfileOn() {
    playBtnSound();
    show(ProfilePanel, true);
}

// An empty or unassigned name field is stored as the default name; the age is kept as typed text,
// with no check.
void MainMenu::storeProfile() {
    PlayerPrefs& prefs = world().prefs();
    const std::string typed = Name ? Name->text() : std::string();
    prefs.setString(PrefKeys::Name, typed.empty() ? kDefaultName : typed);
    prefs.setString(PrefKeys::Age, Age ? Age->text() : std::string());
}

void MainMenu::ProfileSave() {
    const std::string typed = Name ? Name->text() : std::string();
    storeProfile();
    // An empty entry keeps the name shown; a new one shows at once.
    if (!typed.empty())
        if (Text* t = ProfileName.get()) t->text = typed;
    world().analytics().logEvent("ProfileSave" + world().prefs().getString(PrefKeys::Name));
}

void MainMenu::ProfileOFF() {
    playBtnSound();
    ProfileOFFAfterAd();
}

void MainMenu::ProfileOFFAfterAd() {
    PlayerPrefs& prefs = world().prefs();
    if (prefs.getInt(PrefKeys::DR, 0) == 0) show(DailyReward, true);
    prefs.setInt(PrefKeys::ProfilePanel, 1);
    // Stored before the label is refreshed, because the label is read back from the preference.
    storeProfile();
    if (Text* t = ProfileName.get()) t->text = prefs.getString(PrefKeys::Name, kDefaultName);
    show(ProfilePanel, false);
}

// SpinOffAfterAd sets Spiner to 1, so once the wheel has been closed this check no longer opens
// it.
void MainMenu::DailyRewCheck() {
    if (world().prefs().getInt(PrefKeys::Spiner, 0) == 0) SpinOn();
}

void MainMenu::SpinOn() {
    playBtnSound();
    // Canvas and Cam give way to the wheel; SpinOffAfterAd reverses all three.
    show(Canvas, false);
    show(Cam, false);
    show(Fwheel, true);
}

void MainMenu::SpinOff() {
    playBtnSound();
    SpinOffAfterAd();
}

void MainMenu::SpinOffAfterAd() {
    world().prefs().setInt(PrefKeys::Spiner, 1);
    show(Canvas, true);
    show(Cam, true);
    show(Fwheel, false);
}

void MainMenu::WatchVIdeo() {
    // Hands RewGrant to the ad handler as the reward callback, so no coins are added here; with no
    // handler the click does nothing.
    if (MaxSDK_Handler* h = handler.get()) h->ShowRewardedAd(bindOperation(*this, "RewGrant"));
}

void MainMenu::RewGrant() {
    SaveData& data = SaveData::of(*this);
    // A balance of 1200 becomes 1700.
    data.setCoins(data.Coins() + kVideoCoins);
    show(REWARDPANEL, true);
}

void MainMenu::ChangeVolume() {
    if (Slider* s = volumeSlider.get()) {
        world().audioListener().volume = s->value();
        world().prefs().setFloat(PrefKeys::musicVolume, s->value());
    }
}

void MainMenu::Load() {
    if (Slider* s = volumeSlider.get()) {
        // Set without notifying, so restoring the value does not run the slider's change
        // listeners; the audio volume then follows the slider.
        s->setValueWithoutNotify(world().prefs().getFloat(PrefKeys::musicVolume, 1.0f));
        world().audioListener().volume = s->value();
    }
}

void MainMenu::Save() {
    // Stores the value without touching the audio volume, unlike ChangeVolume.
    if (Slider* s = volumeSlider.get()) world().prefs().setFloat(PrefKeys::musicVolume, s->value());
}

void MainMenu::control_Change(int _id) {
    static constexpr MobileController kInput[] = {
        MobileController::TouchScreen, MobileController::SteeringWheel, MobileController::Gyro};
    // Rejected before anything changes, since the id indexes kInput: 0 is touch, 1 the steering
    // wheel, 2 tilt.
    if (_id < 0 || _id > 2) return;
    for (size_t i = 0; i < controls.size(); ++i) show(controls[i], int(i) == _id);
    VehicleSceneManager::of(world()).mobileController = kInput[_id];
    world().prefs().setInt(PrefKeys::cotrolset, _id);
}

void MainMenu::InitializeUI() {
    // Hides these four panels whatever state the scene was saved in.
    show(SettingDialogue, false);
    show(ExitDialogue, false);
    show(Shop, false);
    show(LoadingScreen, false);
}

void MainMenu::DialogueOpen(GameObject* dialogue) {
    playBtnSound();
    // An unassigned dialog still gives the click sound.
    if (dialogue) dialogue->setActive(true);
}

void MainMenu::openLink(std::string link) {
    playBtnSound();
    world().device().openURL(link);
}

void MainMenu::Exit() {
    playBtnSound();
    world().device().quit();
}

void MainMenu::playBtnSound() {
    SoundManager::playButtonClick();
}

const OperationTable& MainMenu::operations() const {
    static const OperationTable table{
        op("PlayBtn", &MainMenu::PlayBtn),
        op("ProfileOn", &MainMenu::ProfileOn),
        op("ProfileSave", &MainMenu::ProfileSave),
        op("ProfileOFF", &MainMenu::ProfileOFF),
        op("ProfileOFFAfterAd", &MainMenu::ProfileOFFAfterAd),
        op("DailyRewCheck", &MainMenu::DailyRewCheck),
        op("SpinOn", &MainMenu::SpinOn),
        op("SpinOff", &MainMenu::SpinOff),
        op("SpinOffAfterAd", &MainMenu::SpinOffAfterAd),
        op("WatchVIdeo", &MainMenu::WatchVIdeo),
        op("RewGrant", &MainMenu::RewGrant),
        op("ChangeVolume", &MainMenu::ChangeVolume),
        op("Load", &MainMenu::Load),
        op("Save", &MainMenu::Save),
        op("control_Change", &MainMenu::control_Change),
        op("InitializeUI", &MainMenu::InitializeUI),
        // The dialog by name: one of the menu's own.
        Operation{
            "DialogueOpen",
            [](Behaviour& b, const OperationArg& arg) -> std::string {
                auto& self = static_cast<MainMenu&>(b);
                // The returned text is the error; an empty string means the dialog call was made.
                // A non-string argument is refused here.
                const std::string* name = std::get_if<std::string>(&arg);
                if (!name) return "needs a dialog: SettingDialogue, ExitDialogue or Shop";
                // The pairs hold pointers to the menu's own fields, so the name picks the object
                // assigned at call time.
                for (auto [field, label] : {std::pair{&self.SettingDialogue, "SettingDialogue"},
                                            {&self.ExitDialogue, "ExitDialogue"},
                                            {&self.Shop, "Shop"}})
                    if (*name == label) return self.DialogueOpen(field->get()), "";
                return "has no dialog " + *name + "; it has SettingDialogue, ExitDialogue and Shop";
            }},
        op("openLink", &MainMenu::openLink),
        op("Exit", &MainMenu::Exit),
        op("playBtnSound", &MainMenu::playBtnSound),
    };
    return table;
}

void MainMenu::fields(FieldVisitor& f) {
    f("NextScene", NextScene);
    f("SettingDialogue", SettingDialogue, required);
    f("ExitDialogue", ExitDialogue, required);
    f("Shop", Shop, required);
    f("LoadingScreen", LoadingScreen, required);
    f("REWARDPANEL", REWARDPANEL, required);
    f("ProfilePanel", ProfilePanel, required);
    f("Canvas", Canvas, required);
    f("Cam", Cam, required);
    f("Fwheel", Fwheel, required);
    f("DailyReward", DailyReward, required);
    f("controls", controls);
    f("volumeSlider", volumeSlider, required);
    f("ProfileName", ProfileName, required);
    f("Name", Name, required);
    f("Age", Age, required);
    f("handler", handler);
    f.shown("instance", instance == this);
}

}  // namespace cc
