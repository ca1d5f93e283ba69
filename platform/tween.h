#pragma once
// Tweens: a transform's uniform scale eased to a target over a duration.
//
// The tween is a behaviour on the tweened object, so it runs in game time
// (slower in slow motion, still at time scale 0), pauses while its object is
// inactive and dies with it. One scale tween per object: starting another
// replaces the running one, from the scale reached so far.
#include "platform/engine.h"
#include "platform/event.h"

namespace cc {

enum class Ease {
    Linear,
    OutQuad,    // fast start, gentle arrival
    InOutSine,  // gentle at both ends
};

// Eased fraction of the way for a time fraction t in 0..1.
float easeValue(Ease ease, float t);

class ScaleTween final : public Behaviour {
    CC_COMPONENT(ScaleTween)
  public:
    ScaleTween() = default;
    // A copy carries on from the same point.
    ScaleTween(const ScaleTween&) = default;

    // Starts, or restarts from the present scale, the tween on `object`.
    // A duration of 0 or less sets the scale at once.
    static ScaleTween& start(GameObject& object, float targetScale, float duration,
                             Ease ease = Ease::Linear);
    // Stops the tween on `object`, leaving the scale where it is.
    static void cancel(GameObject& object);

    float targetScale() const { return target_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    bool running() const { return running_; }
    Event<> onComplete;  // fires once the target is reached

    void fields(FieldVisitor& f) override;

  protected:
    void Update() override;

  private:
    void finish();
    Vec3 from_{1.0f};
    float target_ = 1.0f;
    float duration_ = 0;
    float elapsed_ = 0;
    Ease ease_ = Ease::Linear;
    bool running_ = false;
};

// The scale tween on the transform's object.
inline ScaleTween& tweenScale(Transform& transform, float targetScale, float duration,
                              Ease ease = Ease::Linear) {
    return ScaleTween::start(transform.gameObject(), targetScale, duration, ease);
}

}  // namespace cc
