#pragma once
// One segment of the fortune wheel: its number is its place among its
// siblings; when its trigger begins touching the pointer it becomes the
// wheel's selected reward.
#include "platform/engine.h"
#include "platform/physics2d.h"

namespace cc {

class FortuneWheel;
class TextMesh;

class WheelPart final : public Behaviour, public Contact2DListener {
    CC_COMPONENT(WheelPart)
  public:
    static constexpr const char* kPointerTag = "Pointer";

    Ref<TextMesh> valueText;
    int myIndex = 0;
    Ref<FortuneWheel> wheel;  // empty: FortuneWheel::Instance

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
