#pragma once
// The loading-screen package: loads a scene in the background behind its own
// loading screen, by name or by number.
//
// The screen shows for at least `minimumDuration` game seconds. Its progress
// bar shows the lower of the time share (elapsed over the minimum) and the
// load's own progress, so it counts up steadily on a fast load, never runs
// ahead of a slow one, and reaches 100% only when the scene is ready. The new
// scene is allowed to take over once both are done; it replaces the old one,
// screen and all, at the end of that frame.
//
// The game builds on the package by subclassing: LoadingScreenCanvas has hooks
// for the start, each frame's progress and the hand-over (and a subclass may
// add a first-frame Start), SceneLoader carries the "what to load" settings and
// its LoadScene operation. Subclasses that override Awake or Update call the
// base's.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace cc {

class Image;
class Text;
class SceneLoad;

class LoadingScreenCanvas : public Behaviour {
    CC_COMPONENT(LoadingScreenCanvas)
  public:
    LoadingScreenCanvas() = default;
    // A copy takes the settings, not a load in progress.
    LoadingScreenCanvas(const LoadingScreenCanvas& o);

    Ref<GameObject> panel;   // shown while loading; empty: this object alone
    Ref<Image> progressBar;  // its fill shows the progress, 0..1
    Ref<Text> progressText;  // the progress as "NN%"
    Ref<Text> tipText;       // one of `tips`, drawn when a load starts
    std::vector<std::string> tips;
    float minimumDuration = 5.0f;        // game seconds
    std::vector<std::string> sceneList;  // scenes by number; empty: the world's build order

    // Start loading behind this screen: shows it and sets the time scale to 1.
    // False, and nothing happens, for an unknown scene or while a load runs.
    bool LoadSceneByName(std::string_view name);
    bool LoadSceneByNumber(int number);
    // The scene of that number, empty when there is none.
    std::string sceneNameFor(int number) const;

    bool loading() const { return bool(load_); }
    const std::string& loadingScene() const { return scene_; }
    float elapsed() const { return elapsed_; }
    float shownProgress() const { return shown_; }

    // The scene's loading screen (active or not); the package's own, built
    // now, when there is none.
    static LoadingScreenCanvas& of(World& world);
    // The package's own screen: a canvas with a panel, a bar, a percentage and a tip line.
    static LoadingScreenCanvas& create(World& world, std::string name = "LoadingScreenCanvas");

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  protected:
    virtual void onLoadStarted(const std::string& /*scene*/) {}
    virtual void onProgress(float /*shown*/) {}
    virtual void onActivation() {}  // the new scene takes over at the end of this frame

    void Awake() override;
    void Update() override;

  private:
    void LoadSceneByNameOp(std::string name) { LoadSceneByName(name); }
    void LoadSceneByNumberOp(int number) { LoadSceneByNumber(number); }
    void show(float progress);
    std::shared_ptr<SceneLoad> load_;
    std::string scene_;
    float elapsed_ = 0;
    float shown_ = 0;
};

// What to load and a LoadScene operation that loads it behind the loading screen.
class SceneLoader : public Behaviour {
    CC_COMPONENT(SceneLoader)
  public:
    bool byName = true;     // load sceneName; else sceneID
    std::string sceneName;  // empty: loads nothing
    int sceneID = 0;        // number in the loading screen's scene list
    // Empty: the scene's loading screen, or the package's own.
    Ref<LoadingScreenCanvas> loadingScreen;

    void LoadScene();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
