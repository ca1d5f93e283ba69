/*
 * Registers preview scenes that build one front-end screen each and, where needed, press its
 * buttons by themselves a moment later. The presses come from ClickLater objects, which wait for
 * their delay and then click like a player would. Buttons are looked up by path while the scene is
 * being built, so a screen must be built before its clicks are scheduled.
 */
#include "content/dev/frontend_previews.h"

#include "content/frontend/fortune_wheel_ui.h"
#include "content/frontend/selection_scenes.h"
#include "content/frontend/garage_scene.h"
#include "content/frontend/level_selection_scene.h"
#include "content/prefabs/services_prefab.h"
#include "frontend/LevelSelection.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "rewards/FortuneWheel.h"

namespace cc {

// The delay is read here, so clickLater has to set it before Start runs; a later change does not
// move the click.
void ClickLater::Start() {
    invoke("Click", delay);
}

// Invoked by name through the operation table. A button destroyed during the wait leaves the
// reference empty and the click is dropped.
void ClickLater::Click() {
    if (Button* b = target.get()) b->click();
}

const OperationTable& ClickLater::operations() const {
    static const OperationTable table{op("Click", &ClickLater::Click)};
    return table;
}

void ClickLater::fields(FieldVisitor& f) {
    f("target", target);
    f("delay", delay);
}

namespace {

// A null button is accepted and ignored, so the result of buttonAt can be passed straight in; a
// wrong path then gives a preview without the click.
void clickLater(World& w, Button* b, float delay) {
    if (!b) return;
    GameObject& o = w.createObject("ClickLater");
    auto& c = o.addComponent<ClickLater>();
    c.target = Ref<Button>(*b);
    c.delay = delay;
}

// Gives null both when the path finds no object and when the object has no Button.
Button* buttonAt(World& w, const char* path) {
    GameObject* o = w.resolve(path);
    return o ? o->getComponent<Button>() : nullptr;
}

void wheelAlone(World& w, bool spin) {
    // The wheel relies on both services, but either may already exist from an earlier scene, so
    // each is built only when its instance is missing.
    if (!MaxSDK_Handler::Instance) prefabs::buildAdService(w);
    if (!SoundManager::instance) prefabs::buildSoundManager(w);
    FortuneWheelOptions o;
    o.active = true;
    FortuneWheelParts parts = buildFortuneWheel(w, o);
    // A spin that needs neither a stored spin nor a video: the picture is the point.
    if (spin && parts.wheel) {
        // This button has no picture or place on a canvas; it exists so that a delayed click can
        // call SpinAfterAd by name.
        GameObject& go = w.createObject("Spinner");
        auto& b = go.addComponent<Button>();
        b.onClick.addListener(*parts.wheel, "SpinAfterAd");
        clickLater(w, &b, 0.2f);
    }
}

}  // namespace

void registerSelectionPreviews(World& world, const GameplayCatalogue& c) {
    world.registerScene("WheelPreview", [](World& w, Scene&) { wheelAlone(w, false); });
    world.registerScene("WheelSpinPreview", [](World& w, Scene&) { wheelAlone(w, true); });
    // Names and playable count are copied into the scene's lambda, because it runs after this
    // function has returned and must not refer to the catalogue parameter.
    std::vector<std::string> names;
    for (const LevelEntry& l : c.levels) names.push_back(l.name);
    const int playable = c.playableLevels;
    // The garage on a locked vehicle: the third one along, unlocked by videos.
    auto players = c.players;
    auto garage = c.garage;
    world.registerScene("GarageLockedPreview", [players, garage](World& w, Scene&) {
        buildGarage(w, players, garage);
        // Three separate clicks at 0.2, 0.3 and 0.4 seconds, so each step is over before the next
        // begins.
        for (int i = 0; i < 3; ++i)
            clickLater(w, buttonAt(w, "Canvas/NextBtn"), 0.2f + 0.1f * float(i));
    });
    world.registerScene("LevelGridPreview", [names, playable](World& w, Scene&) {
        buildLevelSelection(w, names, playable);
        clickLater(w, buttonAt(w, "Canvas/ModeSelection/Cards/CareerBtn"), 0.2f);
    });
    world.registerScene("LevelOrderFixture", [](World& w, Scene&) {
        GameObject& root = w.createObject("LevelSelection");
        auto& select = root.addComponent<LevelSelection>();
        GameObject& canvas = w.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& modes = w.createObject("ModeSelection", &canvas.transform());
        // The grid panel that LevelsInit hides is another object: the buttons stay clickable.
        GameObject& grid = w.createObject("Grid", &canvas.transform());
        GameObject& panel = w.createObject("LevelsPanel", &canvas.transform());
        // The buttons are made in the order 10, 2, 1. Neither creation order nor comparison as
        // text (1, 10, 2) gives the numeric order 1, 2, 10, so a wrong sort shows up.
        levelButtons(w, panel, {10, 2, 1}, {"TEN", "TWO", "ONE"});
        GameObject& loading = w.createObject("LoadingScreen");
        loading.setActive(false);
        select.Locked = false;
        select.PlayableLevels = 6;
        select.LoadingScreen = Ref<GameObject>(loading);
        select.LevelsPanel = Ref<GameObject>(panel);
        select.ModeSelection = Ref<GameObject>(modes);
        select.LevelSelections = Ref<GameObject>(grid);
    });
}

}  // namespace cc
