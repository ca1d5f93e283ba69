// The loading-screen package.
#include <algorithm>

#include <fmt/format.h>

#include "platform/loading.h"
#include "platform/ui.h"

namespace cc {

namespace {
constexpr float kLoaded = 0.9f;  // a background load holds here until allowed to take over
}

// Copies only the configuration; a load in progress and its displayed progress stay with the
// original.
LoadingScreenCanvas::LoadingScreenCanvas(const LoadingScreenCanvas& o)
    : Behaviour(o),
      panel(o.panel),
      progressBar(o.progressBar),
      progressText(o.progressText),
      tipText(o.tipText),
      tips(o.tips),
      minimumDuration(o.minimumDuration),
      sceneList(o.sceneList) {}

void LoadingScreenCanvas::fields(FieldVisitor& f) {
    f("panel", panel);
    f("progressBar", progressBar);
    f("progressText", progressText);
    f("tipText", tipText);
    f("tips", tips);
    f("minimumDuration", minimumDuration);
    f("sceneList", sceneList);
    f.shown("loading", scene_);
    f.shown("elapsed", elapsed_);
    f.shown("progress", shown_);
}

const OperationTable& LoadingScreenCanvas::operations() const {
    static const OperationTable table{
        op("LoadSceneByName", &LoadingScreenCanvas::LoadSceneByNameOp),
        op("LoadSceneByNumber", &LoadingScreenCanvas::LoadSceneByNumberOp)};
    return table;
}

void LoadingScreenCanvas::Awake() {
    // If a load has begun before Awake runs, the panel has to stay up.
    if (GameObject* p = panel.get(); p && !load_) p->setActive(false);
}

// Numbers index sceneList, or the world's own scenes when that list is empty. Out of range gives
// an empty name, which LoadSceneByNumber turns into false.
std::string LoadingScreenCanvas::sceneNameFor(int number) const {
    const std::vector<std::string> names = sceneList.empty() ? world().sceneNames() : sceneList;
    if (number < 0 || number >= int(names.size())) return {};
    return names[size_t(number)];
}

bool LoadingScreenCanvas::LoadSceneByNumber(int number) {
    const std::string name = sceneNameFor(number);
    return !name.empty() && LoadSceneByName(name);
}

// Starts a background load behind the panel. It refuses, changing nothing, when this screen
// already has a load, or when the name is empty or unknown.
bool LoadingScreenCanvas::LoadSceneByName(std::string_view name) {
    if (load_ || name.empty() || !world().hasScene(name)) return false;
    world().setTimeScale(1.0f);
    scene_ = std::string(name);
    elapsed_ = 0;
    gameObject().setActive(true);
    if (GameObject* p = panel.get()) p->setActive(true);
    // The index has to stay below tips.size(), so this relies on randomRange leaving out its upper
    // end.
    if (Text* tip = tipText.get(); tip && !tips.empty())
        tip->text = tips[size_t(randomRange(0, int(tips.size())))];
    load_ = world().loadSceneAsync(name);
    // Holds the new scene back once it has loaded; Update() lifts this when the minimum time is up
    // as well.
    load_->allowSceneActivation = false;
    show(0.0f);
    onLoadStarted(scene_);
    return true;
}

void LoadingScreenCanvas::show(float progress) {
    shown_ = progress;
    if (Image* bar = progressBar.get()) bar->setFillAmount(progress);
    // Rounded to a whole percent: 0.456 shows as 46%.
    if (Text* text = progressText.get()) text->text = fmt::format("{:.0f}%", progress * 100.0f);
}

void LoadingScreenCanvas::Update() {
    // Once activation is allowed there is nothing left to do, and onActivation is not raised a
    // second time.
    if (!load_ || load_->allowSceneActivation) return;
    elapsed_ += world().time().deltaTime;
    // A minimum of zero or less counts as already met, which also avoids dividing by zero.
    const float byTime = minimumDuration > 0 ? std::min(elapsed_ / minimumDuration, 1.0f) : 1.0f;
    const float byLoad = std::min(load_->progress() / kLoaded, 1.0f);
    // The slower of the two sets the bar. With a minimum of 2 seconds, a scene fully loaded after
    // 1 second shows 50%; with the time up and the load at 0.45, it shows 50% too.
    show(std::min(byTime, byLoad));
    onProgress(shown_);
    // These are the conditions under which both fractions are 1, so the bar has reached 100%
    // before the scene takes over.
    if (load_->progress() >= kLoaded && elapsed_ >= minimumDuration) {
        load_->allowSceneActivation = true;
        onActivation();
    }
}

// Gives the first loading screen that belongs to the active scene and builds a default one if
// there is none. Screens in other loaded scenes are passed over.
LoadingScreenCanvas& LoadingScreenCanvas::of(World& world) {
    for (LoadingScreenCanvas* c : world.findObjectsOfType<LoadingScreenCanvas>(true))
        if (c->gameObject().scene() == world.activeScene()) return *c;
    return create(world);
}

// Builds the default screen in code: a canvas holding a hidden panel with a bar, a percentage and
// a tip line. The component goes on last and is then pointed at those parts.
LoadingScreenCanvas& LoadingScreenCanvas::create(World& world, std::string name) {
    GameObject& root = world.createObject(std::move(name));
    root.addComponent<Canvas>().sortingOrder = 1000;  // over every HUD
    GameObject& panel = world.createObject("Panel", &root.transform());
    // Switched off by hand because the component's reference to it is set only after addComponent,
    // so an Awake run during that call would find no panel to hide.
    panel.setActive(false);
    panel.addComponent<Image>().color = Color{0.05f, 0.05f, 0.08f, 1.0f};

    GameObject& frame = world.createObject("BarFrame", &panel.transform());
    // Read as x, y, width and height, this and the two text boxes share a centre line: 360 + 600,
    // 860 + 100 and 260 + 700 are all 960. Change them together.
    frame.addComponent<RectTransform>(Rect{360, 860, 1200, 40});
    frame.addComponent<Image>().color = Color{0.2f, 0.2f, 0.25f, 1.0f};
    GameObject& bar = world.createObject("Bar", &frame.transform());
    Image& fill = bar.addComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.color = Color{0.95f, 0.75f, 0.1f, 1.0f};
    // Starts empty; show() moves it later through progressBar.
    fill.setFillAmount(0);

    GameObject& percent = world.createObject("Percent", &panel.transform());
    percent.addComponent<RectTransform>(Rect{860, 780, 200, 60});
    Text& pct = percent.addComponent<Text>();
    pct.fontSize = 40;
    pct.alignment = TextAnchor::MiddleCenter;
    GameObject& tipLine = world.createObject("Tip", &panel.transform());
    tipLine.addComponent<RectTransform>(Rect{260, 940, 1400, 60});
    Text& tip = tipLine.addComponent<Text>();
    tip.fontSize = 30;
    tip.alignment = TextAnchor::MiddleCenter;

    auto& screen = root.addComponent<LoadingScreenCanvas>();
    screen.panel = Ref<GameObject>(panel);
    screen.progressBar = Ref<Image>(fill);
    screen.progressText = Ref<Text>(pct);
    screen.tipText = Ref<Text>(tip);
    screen.tips = {"Hold nitro on a straight for the best top speed.",
                   "Slow down before you get out of a car.", "Drift through bends to score."};
    return screen;
}

// ---- loader -------------------------------------------------------------------

void SceneLoader::LoadScene() {
    // Leaves before a screen is looked up, so an unset name does not create a default canvas in
    // the scene.
    if (byName && sceneName.empty()) return;
    // A screen set on the loader wins; otherwise the active scene's own is used or made.
    LoadingScreenCanvas& screen = loadingScreen ? *loadingScreen : LoadingScreenCanvas::of(world());
    // The result is dropped, so a load the screen refuses simply does nothing here.
    if (byName)
        screen.LoadSceneByName(sceneName);
    else
        screen.LoadSceneByNumber(sceneID);
}

const OperationTable& SceneLoader::operations() const {
    static const OperationTable table{op("LoadScene", &SceneLoader::LoadScene)};
    return table;
}

void SceneLoader::fields(FieldVisitor& f) {
    f("byName", byName);
    f("sceneName", sceneName);
    f("sceneID", sceneID);
    f("loadingScreen", loadingScreen);
}

}  // namespace cc
