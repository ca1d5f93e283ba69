/*
 * Starts a background load with activation held back, then each frame advances a timer that alone
 * drives the bar and percentage. An unknown scene name is logged and leaves load_ empty, so Update
 * does nothing.
 */
#include "frontend/LoadScene.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"

namespace cc {

void LoadScene::Start() {
    world().setTimeScale(1);
    if (!world().hasScene(SceneName)) {
        logError("loading screen: no scene named \"" + SceneName + "\"");
        return;
    }
    load_ = world().loadSceneAsync(SceneName);
    load_->allowSceneActivation = false;
}

void LoadScene::Update() {
    if (!load_ || load_->isDone()) return;
    elapsedTime += world().time().deltaTime;
    const float p = waitTime > 0 ? std::clamp(elapsedTime / waitTime, 0.0f, 1.0f) : 1.0f;
    if (Image* fill = FillImage.get()) fill->setFillAmount(p);
    if (Text* t = ProgressText.get()) t->text = std::to_string(int(std::lround(p * 100))) + "%";
    // Both must hold: with waitTime 5, a load ready at 2 s still waits until 5 s, and one needing
    // 8 s stays at 100% until then.
    if (load_->progress() >= 0.9f && elapsedTime >= waitTime) load_->allowSceneActivation = true;
}

void LoadScene::fields(FieldVisitor& f) {
    f("FillImage", FillImage, required);
    f("ProgressText", ProgressText, required);
    f("waitTime", waitTime);
    f("elapsedTime", elapsedTime);
    f.shown("SceneName", SceneName);
    f.shown("loading", bool(load_));
}

}  // namespace cc
