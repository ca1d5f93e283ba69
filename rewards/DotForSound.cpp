/*
 * Counts collisions with the pointer and passes them on to the fortune wheel, which plays the tick
 * from its own audio sources.
 */
#include "rewards/DotForSound.h"

#include "platform/rendering.h"
#include "rewards/FortuneWheel.h"
#include "rewards/WheelPart.h"

namespace cc {

void DotForSound::Awake() {
    if (!pointSprite)
        if (auto* own = gameObject().getComponent<SpriteRenderer>())
            pointSprite = Ref<SpriteRenderer>(*own);
}

void DotForSound::OnCollisionEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag(WheelPart::kPointerTag)) return;
    ++hits;
    // The assigned wheel wins over the shared one; with neither, the hit is still counted.
    FortuneWheel* w = wheel.get() ? wheel.get() : FortuneWheel::Instance;
    if (w) w->PlayHitClip();
}

void DotForSound::fields(FieldVisitor& f) {
    f("pointSprite", pointSprite);
    f("wheel", wheel);
    f("hits", hits);
}

}  // namespace cc
