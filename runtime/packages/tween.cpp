// Scale tweens.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween.h"

namespace cc {

// Input outside 0 to 1 is clamped, so the result stays in that range too. At t = 0.5 OutQuad gives
// 1 - 0.5 * 0.5 = 0.75, while InOutSine gives 0.5.
float easeValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    return t;
}

ScaleTween& ScaleTween::start(GameObject& object, float targetScale, float duration, Ease ease) {
    // An object's existing tween is reused, so a second start() replaces the running one and
    // continues from the current scale without a jump.
    ScaleTween* tween = object.getComponent<ScaleTween>();
    if (!tween) tween = &object.addComponent<ScaleTween>();
    tween->from_ = object.transform().localScale();
    tween->target_ = targetScale;
    tween->duration_ = duration;
    tween->elapsed_ = 0;
    tween->ease_ = ease;
    tween->running_ = true;
    tween->setEnabled(true);
    // Finishes at once, so onComplete is invoked before start() returns.
    if (duration <= 0) tween->finish();
    return *tween;
}

// Leaves the scale where the tween had brought it and does not invoke onComplete.
void ScaleTween::cancel(GameObject& object) {
    if (ScaleTween* tween = object.getComponent<ScaleTween>()) {
        tween->running_ = false;
        tween->setEnabled(false);
    }
}

// Sets the exact target, then goes idle before invoking onComplete, so a listener can call start()
// again without its new run being switched off.
void ScaleTween::finish() {
    transform().setLocalScale(Vec3(target_));
    running_ = false;
    setEnabled(false);  // idle tweens take no frame calls
    onComplete.invoke();
}

void ScaleTween::Update() {
    if (!running_) return;
    elapsed_ += world().time().deltaTime;
    // Tested before the division, which therefore sees a positive duration and a ratio below 1.
    if (elapsed_ >= duration_) return finish();
    const float k = easeValue(ease_, elapsed_ / duration_);
    transform().setLocalScale(from_ + (Vec3(target_) - from_) * k);
}

// The tween is set up by start(): its state is shown, never stored.
void ScaleTween::fields(FieldVisitor& f) {
    f("onComplete", onComplete);
    f.shown("running", running_);
    f.shown("target", target_);
    f.shown("duration", duration_);
    f.shown("elapsed", elapsed_);
    f.shown("ease", ease_);
}

}  // namespace cc
