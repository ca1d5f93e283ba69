#include "props/StartCountdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui.h"

namespace cc {

void StartCountdown::OnEnable() {
    elapsed_ = 0;
    show();
}

void StartCountdown::Update() {
    elapsed_ += world().time().deltaTime;
    show();
}

void StartCountdown::show() {
    // Never 0: the release hides the display as the last second ends.
    const int left = std::max(1, int(std::ceil(seconds - elapsed_)));
    if (Text* t = Label.get()) t->text = std::to_string(left);
}

void StartCountdown::fields(FieldVisitor& f) {
    f("Label", Label, required);
    f("seconds", seconds);
}

}  // namespace cc
