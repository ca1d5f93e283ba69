/*
 * Builds the level selection scene: a page of three mode cards, a page with a grid of level
 * buttons, a racing popup and a loading screen. Cards and buttons call one LevelSelection
 * component by operation name, while plain listeners swap the two pages. The component gets its
 * panel references at the end, once the panels exist. Level names pass in order from the
 * registered list to the captions, and the count of playable levels goes straight to the
 * component.
 */
#include "content/frontend/level_selection_scene.h"

#include <cctype>
#include <memory>

#include "content/frontend/selection_ui.h"
#include "content/prefabs/services_prefab.h"
#include "frontend/LevelSelection.h"
#include "platform/rendering.h"

namespace cc {

namespace {

// Twelve buttons in four columns make three rows. The grid then takes 1410 by 600 and fits the
// 1440 by 620 panel, so check that size when changing either number.
constexpr int kGridButtons = 12;
constexpr int kColumns = 4;

// Without the unsigned cast, a name with bytes above 127 could pass negative values to toupper.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A listener that shows one panel and hides another: the mode buttons' way into the grid.
void switchPanels(Button& b, GameObject& from, GameObject& to) {
    // Refs are captured by value because the listener runs long after this call. Each is tested,
    // so a panel that is gone is skipped.
    Ref<GameObject> hide(from), show(to);
    b.onClick.addListener([hide, show] {
        if (GameObject* h = hide.get()) h->setActive(false);
        if (GameObject* s = show.get()) s->setActive(true);
    });
}

// The whole card is one button with an empty caption, and the title, blurb and badge lie on top.
// It gets no operation here; the caller adds listeners through out.
void modeCard(World& w, GameObject& panel, const std::string& name, float x,
              const std::string& title, const std::string& blurb, Color color, Button*& out) {
    Button& b = frontend::menuButton(w, name, panel, {x, 0, 520, 560}, "", nullptr, {}, color);
    ui::label(w, "Title", b.gameObject(), {0, 330, 520, 90}, title, 54);
    ui::label(w, "Blurb", b.gameObject(), {30, 420, 460, 110}, blurb, 28);
    GameObject& badge =
        ui::panel(w, "Badge", b.gameObject(), {160, 70, 200, 200}, {1, 1, 1, 0.16f});
    badge.getComponent<Image>()->sprite = "RoundedPanel";
    // The badge covers part of the card and must not catch the click meant for the button.
    badge.getComponent<Image>()->raycastTarget = false;
    out = &b;
}

}  // namespace

void buildLevelSelection(World& w, const std::vector<std::string>& names, int playable) {
    // Both services may already exist from an earlier scene, and then they are used as they are.
    if (!SoundManager::instance) prefabs::buildSoundManager(w);
    if (!MaxSDK_Handler::Instance) prefabs::buildAdService(w);

    GameObject& eye = w.createObject("MainCamera");
    eye.tag = "MainCamera";
    auto& cam = eye.addComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0.05f, 0.07f, 0.12f, 1};

    GameObject& root = w.createObject("LevelSelection");
    auto& select = root.addComponent<LevelSelection>();
    select.PlayableLevels = playable;
    select.Locked = true;

    GameObject& canvas = ui::canvas(w, "Canvas", 10);
    ui::panel(w, "Backdrop", canvas, {0, 0, 1920, 1080}, {0.06f, 0.09f, 0.16f, 1})
        .getComponent<Image>()
        ->raycastTarget = false;
    frontend::menuButton(w, "BackBtn", canvas, {40, 30, 200, 90}, "BACK", &select, "BackBtn",
                         frontend::kGrey);
    frontend::balance(w, canvas, {1340, 30, 260, 80}, true);
    frontend::balance(w, canvas, {1620, 30, 260, 80}, false);

    GameObject& modes = ui::panel(w, "ModeSelection", canvas, {0, 140, 1920, 900}, Color::clear());
    ui::label(w, "Title", modes, {0, 0, 1920, 100}, "SELECT MODE", 64);
    GameObject& cards = ui::panel(w, "Cards", modes, {120, 180, 1680, 560}, Color::clear());
    Button *openWorld = nullptr, *career = nullptr, *racing = nullptr;
    // Cards are 520 wide and 580 apart, so the third ends at 1160 + 520 = 1680, the full width of
    // the strip.
    modeCard(w, cards, "OpenWorldBtn", 0, "OPEN WORLD",
             "Drive anywhere: missions, stunts and races wait in the city", {0.12f, 0.5f, 0.3f, 1},
             openWorld);
    modeCard(w, cards, "CareerBtn", 580, "LEVELS",
             "Parking, jumps and deliveries, one after another", {0.14f, 0.38f, 0.8f, 1}, career);
    modeCard(w, cards, "RacingBtn", 1160, "RACING", "Race the city's drivers from the race zones",
             {0.7f, 0.22f, 0.12f, 1}, racing);
    openWorld->onClick.addListener(select, "playMode", LevelSelection::kOpenWorldMode);
    career->onClick.addListener(select, "playMode", 2);
    // This card only opens the popup; it calls no playMode and leaves the mode page in place.
    racing->onClick.addListener(select, "popupOpen");

    GameObject& grid = ui::panel(w, "LevelSelections", canvas, {0, 140, 1920, 900}, Color::clear());
    ui::label(w, "Title", grid, {0, 0, 1920, 100}, "SELECT LEVEL", 64);
    GameObject& levels = ui::panel(w, "LevelsPanel", grid, {240, 140, 1440, 620}, Color::clear());
    std::vector<int> numbers;
    std::vector<std::string> captions;
    for (int i = 0; i < kGridButtons; ++i) {
        numbers.push_back(i + 1);
        // Button i + 1 carries name i. With 9 names, buttons 10 to 12 read COMING SOON, and names
        // after the twelfth are not shown.
        captions.push_back(size_t(i) < names.size() ? upper(names[size_t(i)]) : "COMING SOON");
    }
    levelButtons(w, levels, numbers, captions);
    Button& modesBack = frontend::menuButton(w, "ModesBtn", grid, {760, 790, 400, 100}, "MODES",
                                             nullptr, {}, frontend::kGrey);
    switchPanels(modesBack, grid, modes);
    // Adds to the playMode listener set above, so one click on the career card both calls the
    // component and opens the grid.
    switchPanels(*career, modes, grid);

    GameObject& popup =
        ui::panel(w, "POPUP", canvas, {460, 300, 1000, 460}, frontend::kPanel, false);
    popup.getComponent<Image>()->sprite = "RoundedPanel";
    ui::label(w, "Title", popup, {0, 40, 1000, 90}, "RACING", 60);
    ui::label(w, "Text", popup, {60, 140, 880, 160},
              "Races start from the red zones in the open world. Drive into one to race.", 34);
    frontend::menuButton(w, "CloseBtn", popup, {350, 330, 300, 100}, "OK", &select, "popupClose",
                         frontend::kGo);

    select.LoadingScreen = Ref<GameObject>(frontend::loadingScreen(w));
    // LevelsPanel is the inner panel that holds just the level buttons; LevelSelections is the
    // whole page around it, with the title and the way back.
    select.LevelsPanel = Ref<GameObject>(levels);
    select.ModeSelection = Ref<GameObject>(modes);
    select.LevelSelections = Ref<GameObject>(grid);
    select.POPUP = Ref<GameObject>(popup);
}

// Makes one button per number and names its object after that number. The place in the grid comes
// from the position in the list, so the numbers need not start at 1 or be consecutive. A missing
// caption is left blank.
void levelButtons(World& w, GameObject& panel, const std::vector<int>& numbers,
                  const std::vector<std::string>& captions) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Item 5 lands in column 1, row 1, at 360, 210.
        const int col = int(i) % kColumns, row = int(i) / kColumns;
        const Rect at{float(col) * 360.0f, float(row) * 210.0f, 330, 180};
        GameObject& o = ui::panel(w, std::to_string(numbers[i]), panel, at, frontend::kBlue);
        o.getComponent<Image>()->sprite = "RoundedButton";
        o.addComponent<Button>();
        // Child 0: open marker; child 1: lock icon.
        GameObject& open = ui::panel(w, "Open", o, {0, 0, 330, 12}, frontend::kAccent);
        open.getComponent<Image>()->raycastTarget = false;
        // The order of creation sets the child index, so anything new must be added after this
        // panel to keep the lock at 1.
        GameObject& lock = ui::panel(w, "Lock", o, {0, 0, 330, 180}, {0.02f, 0.02f, 0.04f, 0.62f});
        lock.getComponent<Image>()->raycastTarget = false;
        ui::label(w, "LockText", lock, {0, 132, 330, 44}, "LOCKED", 28);
        ui::label(w, "Number", o, {0, 8, 330, 90}, std::to_string(numbers[i]), 72);
        ui::label(w, "Caption", o, {10, 94, 310, 40}, i < captions.size() ? captions[i] : "", 24);
    }
}

void registerLevelSelectionScene(World& world, std::vector<std::string> levelNames,
                                 int playableLevels) {
    // The callback shares ownership of the names, so they are still there whenever the scene is
    // loaded; the level count is simply copied.
    auto names = std::make_shared<const std::vector<std::string>>(std::move(levelNames));
    world.registerScene("LevelSelection", [names, playableLevels](World& w, Scene&) {
        buildLevelSelection(w, *names, playableLevels);
    });
}

}  // namespace cc
