/*
 * Runs a timed progress bar from a per-frame sequence that restarts whenever the object is
 * enabled. run() adds each frame's delta to elapsedTime, draws the clamped fraction as bar and
 * percentage, and hands over to close() once the wait is used up. close() rewinds the counter,
 * hides the panel, asks the main menu for its daily check and then disables this object.
 */
#include "frontend/FakeLoadForAD.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/MaxSDK_Handler.h"
#include "frontend/MainMenu.h"
#include "frontend/SoundManager.h"
#include "platform/ui.h"

namespace cc {

void FakeLoadForAD::OnEnable() {
    handler_ = Ref<MaxSDK_Handler>(world().findObjectOfType<MaxSDK_Handler>());
    startSequence(run());
}

Sequence FakeLoadForAD::run() {
    for (;;) {
        // Tested before the time is added, so the frame that reaches 100% is shown before the next
        // one closes the panel.
        if (elapsedTime >= waitTime) {
            close();
            co_return;
        }
        elapsedTime += world().time().deltaTime;
        const float p = waitTime > 0 ? std::clamp(elapsedTime / waitTime, 0.0f, 1.0f) : 1.0f;
        if (Image* fill = FillImage.get()) fill->setFillAmount(p);
        if (Text* t = ProgressText.get()) t->text = fmt::format("{:.0f}%", p * 100.0f);
        co_await nextFrame();
    }
}

void FakeLoadForAD::close() {
    elapsedTime = 0;
    if (Image* fill = FillImage.get()) fill->setFillAmount(0);
    if (GameObject* panel = Panel.get()) {
        panel->setActive(false);
        if (MainMenu* menu = MainMenu::instance) menu->DailyRewCheck();
    }
    gameObject().setActive(false);
}

void FakeLoadForAD::fields(FieldVisitor& f) {
    f("FillImage", FillImage);
    f("ProgressText", ProgressText);
    f("Panel", Panel);
    f("waitTime", waitTime);
    f("elapsedTime", elapsedTime);
}

void ClosePanel::Close() {
    SoundManager::playButtonClick();
    GameObject* o = target ? target.get() : &gameObject();
    if (o) o->setActive(false);
}

const OperationTable& ClosePanel::operations() const {
    static const OperationTable table{op("Close", &ClosePanel::Close)};
    return table;
}

void ClosePanel::fields(FieldVisitor& f) {
    f("target", target);
}

}  // namespace cc
