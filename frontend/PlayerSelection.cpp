/*
 * Runs the garage around one index, `current`, into `Players`. Browsing moves the index, retints
 * the ring and sends the camera along, then GetPlayerInfo shows the matching vehicle and refreshes
 * the panel; successful payments and counted videos end in the same refresh. Unlocks are written
 * to the prefs and to the entry's `Locked` flag together. Both ways out go through leaveFor, which
 * raises the loading screen and names the scene to load.
 */
#include "frontend/PlayerSelection.h"

#include <algorithm>

#include "ads/MaxSDK_Handler.h"
#include "frontend/LoadScene.h"
#include "frontend/SoundManager.h"
#include "frontend/VehicleUnlock.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "profile/SaveData.h"
#include "props/CameraLerpBetweenTargets.h"

namespace cc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void PlayerSelection::Awake() {
    instance = this;
}

void PlayerSelection::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerSelection::Start() {
    if (!handler)
        if (auto* ads = world().findObjectOfType<MaxSDK_Handler>())
            handler = Ref<MaxSDK_Handler>(*ads);
    // A time scale of 0 would hold the camera blend in Update still, since its step is multiplied
    // by the scale.
    world().setTimeScale(1);
    world().audioListener().pause = false;
    GetPlayerInfo();
    // Kept so that browse can recolour the ring; it may be null, which browse checks.
    if (MeshRenderer* ring = CirlceMat.get()) firstMaterial = ring->material(1);
    if (SoundManager* sound = SoundManager::instance) sound->playGarageSound();
}

void PlayerSelection::Update() {
    if (current >= 0 && size_t(current) < Players.size())
        unlock::driveBars(world(), Selection_UI, Players[size_t(current)]);
    if (!defaultPosition) return;
    GameObject* cam = mainCamera.get();
    Transform* goal = cameraDefaultPosition.get();
    if (!cam || !goal) return;
    // The step is a share of the remaining way per frame, not a speed: at time scale 1 it is 0.5,
    // so 8 units left become 4, then 2, then 1. The clamp stops a scale above 2 from overshooting
    // the goal.
    const float t = std::clamp(world().timeScale() * 0.5f, 0.0f, 1.0f);
    Transform& c = cam->transform();
    c.setPosition(glm::mix(c.position(), goal->position(), t));
    c.setRotation(glm::slerp(c.rotation(), goal->rotation(), t));
}

void PlayerSelection::GetPlayerInfo() {
    // Runs before the range check, so an index outside the list hides every vehicle while the
    // panel keeps its last contents.
    for (size_t i = 0; i < Players.size(); ++i) show(Players[i].PlayerObject, int(i) == current);
    if (current < 0 || size_t(current) >= Players.size()) return;
    PlayerAttributes& p = Players[size_t(current)];
    // The callback lets the helper have the whole list's lock flags reloaded, which it could not
    // do from the single entry `p`.
    unlock::showUnlockState(world(), Selection_UI, BuyBtntext.get(), p,
                            [this] { checkPlayerPurchasing(); });
    // With `ifCustomization` off the button is not touched and stays as the scene has it.
    if (ifCustomization) show(Selection_UI.customizedButton, !p.Locked);
    // No wrapping: with five vehicles the previous button is hidden at 0 and the next button at 4;
    // a single vehicle hides both.
    show(Selection_UI.PrevBtn, current != 0);
    show(Selection_UI.NextBtn, current != int(Players.size()) - 1);
}

void PlayerSelection::checkPlayerPurchasing() {
    unlock::refreshLocks(world().prefs(), Players);
}

void PlayerSelection::browse(int step) {
    // The hidden browse buttons keep the index in range; a call by name might not.
    const int next = current + step;
    if (next < 0 || size_t(next) >= Players.size()) return;
    current = next;
    const size_t i = size_t(current);
    // Either list may be shorter than `Players`; the ring then keeps the colour of the vehicle
    // shown before.
    if (i < TargetMatColor.size() && i < IndexMat.size())
        if (MeshRenderer* source = TargetMatColor[i].get()) {
            // A negative entry in `IndexMat` is read as material 0, since the cast to size_t would
            // otherwise make it a huge index.
            SecMaterial = source->material(size_t(std::max(0, IndexMat[i])));
            // Only the colour is copied, so the ring keeps its own material and the vehicle's is
            // left unchanged.
            if (firstMaterial && SecMaterial) firstMaterial->setColor(SecMaterial->color());
        }
    if (CameraLerpBetweenTargets* glide = CameraLerpBetweenTargets::instance)
        glide->MoveToTarget(current);
    GetPlayerInfo();
    playBtnSound();
}

void PlayerSelection::Previous() {
    browse(-1);
}

void PlayerSelection::Next() {
    browse(+1);
}

void PlayerSelection::buyPlayer() {
    if (current < 0 || size_t(current) >= Players.size()) return;
    PlayerAttributes& p = Players[size_t(current)];
    // Only `Paid` gets past the switch. `NotEnough` raises the pop-up and schedules its closing;
    // `NothingToPay` changes nothing here.
    switch (unlock::pay(SaveData::of(*this), p)) {
        case unlock::Payment::NotEnough:
            show(Selection_UI.NotEnoughCurrency, true);
            invoke("PopUpClose", kPopUpSeconds);
            return;
        case unlock::Payment::NothingToPay:
            return;
        case unlock::Payment::Paid:
            break;
    }
    unlock::markPurchased(world().prefs(), p.playerID);
    p.Locked = false;
    GetPlayerInfo();
    playBtnSound();
}

void PlayerSelection::PopUpClose() {
    show(Selection_UI.NotEnoughCurrency, false);
}

void PlayerSelection::WatchVideoToUnlockCar() {
    UnlockCar();
}

void PlayerSelection::UnlockCar() {
    if (current < 0 || size_t(current) >= Players.size()) return;
    PlayerAttributes& p = Players[size_t(current)];
    // The count is compared after this video is reported: with `VideosToUnlock` at 2, a result of
    // 1 refreshes the panel and 2 unlocks.
    if (unlock::countVideo(world().prefs(), p.playerID) < p.VideosToUnlock)
        GetPlayerInfo();
    else
        buyWithWatchVideo();
    // Logged for each call that has a valid vehicle, not just for the one that completes the
    // unlock.
    world().analytics().logEvent("UnlockThroughAd");
}

void PlayerSelection::buyWithWatchVideo() {
    if (current < 0 || size_t(current) >= Players.size()) return;
    PlayerAttributes& p = Players[size_t(current)];
    unlock::markPurchased(world().prefs(), p.playerID);
    p.Locked = false;
    GetPlayerInfo();
    playBtnSound();
}

void PlayerSelection::WatchVIdeo() {
    // No coins are given here: RewGrant is handed over as the operation for the reward. Without a
    // handler the button does nothing.
    if (MaxSDK_Handler* ads = handler.get()) ads->ShowRewardedAd(bindOperation(*this, "RewGrant"));
}

void PlayerSelection::RewGrant() {
    SaveData& save = SaveData::of(*this);
    // Adds to the stored balance: 1200 coins become 1700.
    save.setCoins(save.Coins() + kFreeCoins);
    show(REWARDPANEL, true);
}

void PlayerSelection::cutmizationActive() {
    playBtnSound();
    onCustomization.invoke();
}

// Does not load anything itself; the target is left as a name in the static
// `LoadScene::SceneName`, so `Scenes::MainMenu` becomes "MainMenu".
void PlayerSelection::leaveFor(Scenes scene) {
    show(Selection_UI.LoadingScreen, true);
    LoadScene::SceneName = std::string(sceneName(scene));
}

void PlayerSelection::PlayLevel() {
    playBtnSound();
    // Stores the position in `Players`, not the `playerID`, so reordering the list changes which
    // vehicle a saved choice means.
    SaveData::of(*this).setFinalPlayer(current);
    leaveFor(NextScene);
}

void PlayerSelection::BackBtn() {
    playBtnSound();
    leaveFor(PreviousScene);
}

void PlayerSelection::playBtnSound() {
    SoundManager::playButtonClick();
}

const OperationTable& PlayerSelection::operations() const {
    using C = PlayerSelection;
    // These strings must match the names used elsewhere in the class: "RewGrant" in WatchVIdeo and
    // "PopUpClose" in buyPlayer.
    static const OperationTable table{
        op("GetPlayerInfo", &C::GetPlayerInfo),
        op("checkPlayerPurchasing", &C::checkPlayerPurchasing),
        op("Previous", &C::Previous),
        op("Next", &C::Next),
        op("buyPlayer", &C::buyPlayer),
        op("PopUpClose", &C::PopUpClose),
        op("WatchVideoToUnlockCar", &C::WatchVideoToUnlockCar),
        op("UnlockCar", &C::UnlockCar),
        op("buyWithWatchVideo", &C::buyWithWatchVideo),
        op("WatchVIdeo", &C::WatchVIdeo),
        op("RewGrant", &C::RewGrant),
        op("cutmizationActive", &C::cutmizationActive),
        op("PlayLevel", &C::PlayLevel),
        op("BackBtn", &C::BackBtn),
        op("playBtnSound", &C::playBtnSound),
    };
    return table;
}

void PlayerSelection::fields(FieldVisitor& f) {
    f.shown("instance", instance == this);
    f("PreviousScene", PreviousScene);
    f("NextScene", NextScene);
    f("Selection_UI", Selection_UI);
    f("Players", Players);
    f("current", current);
    f("mainCamera", mainCamera);
    f("cameraDefaultPosition", cameraDefaultPosition);
    f("defaultPosition", defaultPosition);
    f("ifCustomization", ifCustomization);
    f("onCustomization", onCustomization);
    f("REWARDPANEL", REWARDPANEL);
    f("CirlceMat", CirlceMat);
    f("TargetMatColor", TargetMatColor);
    f("IndexMat", IndexMat);
    f("firstMaterial", firstMaterial);
    f("SecMaterial", SecMaterial);
    f("BuyBtntext", BuyBtntext, required);
    f("handler", handler);
}

}  // namespace cc
