#pragma once
// A pin between two wheel segments: ticks when it hits the pointer.
#include "platform/engine.h"
#include "platform/physics2d.h"

namespace cc {

class FortuneWheel;
class SpriteRenderer;

class DotForSound final : public Behaviour, public Contact2DListener {
    CC_COMPONENT(DotForSound)
  public:
    Ref<SpriteRenderer> pointSprite;  // empty: its own renderer
    Ref<FortuneWheel> wheel;          // empty: FortuneWheel::Instance
    int hits = 0;

    void Awake() override;
    void OnCollisionEnter2D(Collider2D& other) override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
