/*
 * Entering and declin() are the on and off switches: each sets TimerReset, refills TimeRem and
 * changes the time scale and the prompt together. Between them Update counts down and calls
 * countdownRanOut(), the hook for derived classes, at each run-out.
 */
#include "levels/StartZone.h"

#include <cmath>
#include <string>

#include "gameplay/GameController.h"
#include "levels/level_helpers.h"

namespace cc {

void StartZone::Update() {
    // Game time: at the zone's own slow motion 5 units last about 7.1 real seconds.
    if (TimerReset) TimeRem -= kUnitsPerGameSecond * world().time().deltaTime;
    // Wrapped before the label is written so it never shows a negative count.
    if (TimeRem < 0) {
        // Refilled, not stopped: while the player stays inside, the hook comes about every 5 / 7 =
        // 0.71 game seconds.
        TimeRem = kCountdown;
        countdownRanOut();
    }
    // Rounded down, so 4.9 reads 4 and 0 stands through the whole last unit.
    if (Text* label = Timer.get(); label && (TimerReset || !kind_.labelOnlyWhileCounting))
        label->text = std::to_string(int(std::floor(TimeRem)));
}

void StartZone::OnTriggerEnter(Collider& other) {
    if (!levels::taggedAs(other, "Player")) return;
    world().setTimeScale(kSlowMotion);
    TimerReset = true;
    TimeRem = kCountdown;
    showPrompt(true);
}

void StartZone::OnTriggerExit(Collider&) {
    declin();
}

void StartZone::declin() {
    TimerReset = false;
    TimeRem = kCountdown;
    // Normal speed is set outright; the scale from before the entry is not remembered.
    world().setTimeScale(1);
    showPrompt(false);
}

void StartZone::showPrompt(bool on) const {
    GameController* gc = GameController::instance;
    if (!gc) return;
    switch (kind_.prompt) {
        case Prompt::Objective:
            levels::setShown(gc->Game_Elements.objectivePanel, on);
            break;
        case Prompt::WoodRamp:
            levels::setShown(gc->Game_Elements.objectivePanel_Woodramp, on);
            break;
        case Prompt::None:
            break;
    }
}

const OperationTable& StartZone::operations() const {
    static const OperationTable table{op("declin", &StartZone::declin)};
    return table;
}

void StartZone::fields(FieldVisitor& f) {
    f("Timer", Timer, required);
    f("TimeRem", TimeRem);
    f("TimerReset", TimerReset);
    f.shown("instance", isInstance());
    f.shown("TimerText", Timer ? Timer->text : std::string());
}

}  // namespace cc
