/*
 * Labels a wheel segment with its prize at start, then reports its index to the wheel whenever the
 * pointer enters its trigger.
 */
#include "rewards/WheelPart.h"

#include "platform/ui.h"
#include "rewards/FortuneWheel.h"
#include "rewards/FortuneWheelConfig.h"

namespace cc {

void WheelPart::Start() {
    myIndex = transform().siblingIndex();
    const FortuneWheelConfig* c = FortuneWheelConfig::Instance;
    // Segments beyond the prize list keep their existing label.
    if (TextMesh* t = valueText.get(); t && c && size_t(myIndex) < c->prizes.size())
        t->text = c->prizeText(myIndex);
}

void WheelPart::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag(kPointerTag)) return;
    // An assigned wheel takes precedence over the shared instance.
    FortuneWheel* w = wheel.get() ? wheel.get() : FortuneWheel::Instance;
    if (w) w->setSelectedReward(myIndex);
}

void WheelPart::fields(FieldVisitor& f) {
    f("valueText", valueText);
    f("myIndex", myIndex);
    f("wheel", wheel);
}

}  // namespace cc
