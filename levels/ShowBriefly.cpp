#include "levels/ShowBriefly.h"

#include <algorithm>

#include "platform/ui.h"

namespace cc {

void ShowBriefly::OnEnable() {
    startSequence(run());
}

Sequence ShowBriefly::run() {
    Image* image = fade ? gameObject().getComponent<Image>() : nullptr;
    // Its look as built, also when it was hidden half faded.
    if (image && baseAlpha_ < 0) baseAlpha_ = image->color.a;
    const float alpha = baseAlpha_;
    float elapsed = 0;
    while (elapsed < seconds) {
        if (image) image->color.a = alpha * (1 - std::clamp(elapsed / seconds, 0.0f, 1.0f));
        co_await nextFrame();
        elapsed += world().time().unscaledDeltaTime;
    }
    if (image) image->color.a = alpha;  // full again for the next time
    gameObject().setActive(false);
}

void ShowBriefly::fields(FieldVisitor& f) {
    f("seconds", seconds);
    f("fade", fade);
}

}  // namespace cc
