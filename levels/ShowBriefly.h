#pragma once
// A notice that goes away by itself: shown, it hides its object again after
// `seconds` of real time (the capture flash and the trap's coin label show
// while the game runs at a tenth of its speed). With `fade`, the object's
// image fades out over that time, like a camera flash.
#include "platform/engine.h"

namespace cc {

class ShowBriefly final : public Behaviour {
    CC_COMPONENT(ShowBriefly)
  public:
    float seconds = 1;  // real seconds
    bool fade = false;

    void OnEnable() override;
    void fields(FieldVisitor& f) override;

  private:
    Sequence run();
    float baseAlpha_ = -1;  // the image's alpha before the first fade
};

}  // namespace cc
