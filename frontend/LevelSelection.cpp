/*
 * Builds the level grid from the buttons found under LevelsPanel and turns clicks into a chosen
 * level or mode plus the next scene's name. Start caches the buttons in numeric order, then
 * LevelsInit opens or locks each one by comparing its position with the stored progress. PlayLevel
 * and playMode write the choice to SaveData, and leaving the screen means showing the loading
 * screen and setting LoadScene::SceneName, which that screen loads.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>
#include <charconv>

#include "ads/MaxSDK_Handler.h"
#include "frontend/LoadScene.h"
#include "frontend/SoundManager.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void showChild(Button& b, int index, bool on) {
    // Buttons with too few children are left as they are.
    if (index < b.transform().childCount()) b.transform().child(index)->gameObject().setActive(on);
}

// The level number a button's object carries as its name.
bool levelNumber(const std::string& name, long long& out) {
    // The whole name has to parse as a number: "12" gives 12, while "12b", "Level 3" and an empty
    // name are refused.
    const char* end = name.data() + name.size();
    auto r = std::from_chars(name.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

// Positions count from 0. With locking, 3 stored and 6 playable levels, positions 0 to 2 open;
// with 9 stored, the playable count stops it at position 5.
bool levelOpen(int position, bool progressLocked, int storedLevels, int playableLevels) {
    if (progressLocked) return position < storedLevels && position < playableLevels;
    return position < playableLevels;
}

void LevelSelection::Awake() {
    instance = this;
}

void LevelSelection::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelSelection::Start() {
    if (!Handler)
        if (auto* ads = world().findObjectOfType<MaxSDK_Handler>())
            Handler = Ref<MaxSDK_Handler>(*ads);
    // Clears a pause carried over from an earlier scene, in both game time and sound.
    world().setTimeScale(1);
    world().audioListener().pause = false;
    show(LoadingScreen, false);
    // The buttons have to be collected first, since LevelsInit walks LevelButtons.
    CacheButtons();
    LevelsInit();
}

void LevelSelection::CacheButtons() {
    GameObject* panel = LevelsPanel.get();
    if (!panel) return;
    struct Entry {
        Button* button;
        long long number;
    };
    std::vector<Entry> found;
    for (Button* b : panel->getComponentsInChildren<Button>()) {
        long long n = 0;
        if (!levelNumber(b->gameObject().name, n)) {
            // Every button below the panel carries its level number; this one cannot be ordered.
            logError("level selection: button \"" + b->gameObject().path() +
                     "\" is not named by a level number; left out");
            continue;
        }
        found.push_back({b, n});
    }
    // Sorts by value, so 10 follows 9 rather than 1; buttons with equal numbers keep the order
    // they were found in.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    for (const Entry& e : found) LevelButtons.emplace_back(*e.button);
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        // Passes the position, not the number in the name: buttons named 1, 2 and 4 send 0, 1 and
        // 2.
        if (Button* b = LevelButtons[i].get()) b->onClick.addListener(*this, "PlayLevel", int(i));
        SoundManager::playButtonClick();
    }
}

void LevelSelection::LevelsInit() {
    show(ModeSelection, true);
    show(LevelSelections, false);
    const int stored = SaveData::of(*this).Level();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        Button* b = LevelButtons[i].get();
        if (!b) continue;
        const bool open = levelOpen(int(i), Locked, stored, PlayableLevels);
        b->interactable = open;
        // With locking, child 1 is shown on the closed buttons; without it, child 0 is switched on
        // for the open ones.
        if (Locked) {
            showChild(*b, 1, !open);
        } else if (open) {
            showChild(*b, 0, true);
        }
    }
}

void LevelSelection::playMode(int modeID) {
    SaveData::of(*this).setModeID(modeID);
    // Other modes are stored too but start no load from here.
    if (modeID == kOpenWorldMode) {
        world().analytics().logEvent("OpenWorldClick");
        show(LoadingScreen, true);
        LoadScene::SceneName = std::string(sceneName(NextScene));
    }
    SoundManager::playButtonClick();
}

void LevelSelection::PlayLevel(int level) {
    // The level is the zero-based position bound in CacheButtons.
    SaveData::of(*this).CurrentLevel = level;
    show(LoadingScreen, true);
    LoadScene::SceneName = std::string(sceneName(NextScene));
}

void LevelSelection::BackBtn() {
    show(LoadingScreen, true);
    LoadScene::SceneName = std::string(sceneName(PreviousScene));
}

void LevelSelection::popupOpen() {
    show(POPUP, true);
    world().analytics().logEvent("RacingModeClick");
}

void LevelSelection::popupClose() {
    show(POPUP, false);
}

void LevelSelection::Close() {
    show(POPUP, false);
}

const OperationTable& LevelSelection::operations() const {
    using C = LevelSelection;
    static const OperationTable table{
        op("playMode", &C::playMode),         op("PlayLevel", &C::PlayLevel),
        op("BackBtn", &C::BackBtn),           op("popupOpen", &C::popupOpen),
        op("popupClose", &C::popupClose),     op("Close", &C::Close),
        op("CacheButtons", &C::CacheButtons), op("LevelsInit", &C::LevelsInit),
    };
    return table;
}

void LevelSelection::fields(FieldVisitor& f) {
    f.shown("instance", instance == this);
    f("PreviousScene", PreviousScene);
    f("NextScene", NextScene);
    f("Locked", Locked);
    f("PlayableLevels", PlayableLevels);
    f("LoadingScreen", LoadingScreen, required);
    f("LevelsPanel", LevelsPanel, required);
    f("ModeSelection", ModeSelection, required);
    f("LevelSelections", LevelSelections, required);
    f("LevelButtons", LevelButtons);
    f("Handler", Handler);
    f("POPUP", POPUP);
    // The level handed to the gameplay scene, in memory only.
    f.shown("CurrentLevel", SaveData::of(*this).CurrentLevel);
}

}  // namespace cc
