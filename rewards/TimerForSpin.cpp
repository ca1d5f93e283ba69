#include "rewards/TimerForSpin.h"

#include <cstdio>

#include "platform/date_text.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/PrefKeys.h"
#include "rewards/FortuneWheel.h"

namespace cc {

std::string countdownText(std::chrono::seconds left) {
    using namespace std::chrono;
    const auto h = duration_cast<hours>(left);
    const auto m = duration_cast<minutes>(left - h);
    const auto s = left - h - m;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Next Free Spin: %d:%02d:%02d", int(h.count()), int(m.count()),
                  int(s.count()));
    return buf;
}

void TimerForSpin::OnEnable() {
    PlayerPrefs& prefs = world().prefs();
    const DeviceTime now = world().device().now();
    if (!prefs.hasKey(TIMER_KEY)) {
        timeStamp = now;
        return;
    }
    const std::string text = prefs.getString(TIMER_KEY);
    if (auto t = parseDateTime(text)) {
        // A stamp ahead of the clock (the clock was set back): the day starts
        // now, never more than one day away.
        if (*t > now) logWarn("free-spin time stamp " + text + " is ahead of the clock; restarted");
        timeStamp = std::min(*t, now);
    } else {
        // Unreadable: the earliest date, so the free spin is due at once (and
        // the next day starts from now, once).
        logWarn("free-spin time stamp \"" + text + "\" cannot be read; the spin is due");
        timeStamp = DeviceTime{};
    }
}

void TimerForSpin::OnDisable() {
    store();
}

void TimerForSpin::OnApplicationPause(bool) {
    store();
}

void TimerForSpin::OnApplicationQuit() {
    store();
}

void TimerForSpin::store() {
    world().prefs().setString(
        TIMER_KEY, formatDateTime(timeStamp, world().device().utcOffsetSeconds(timeStamp)));
    world().prefs().flush();
}

void TimerForSpin::Update() {
    remainingTime = nextFreeTurn - (world().device().now() - timeStamp);
    if (remainingTime > std::chrono::milliseconds(0)) {
        // Whole seconds, rounded up: 0:00:01 shows until the spin is really due.
        if (Text* t = timerText.get())
            t->text = countdownText(std::chrono::ceil<std::chrono::seconds>(remainingTime));
        isSpinActivated = false;
        return;
    }
    if (Text* t = timerText.get()) t->text = "One Free Spin Available";
    ActivateFreeSpin();
}

void TimerForSpin::ActivateFreeSpin() {
    isSpinActivated = true;
    timeStamp = world().device().now();
    // The spin the text promises, paid once: the new day is stored with it.
    PlayerPrefs& prefs = world().prefs();
    prefs.setInt(PrefKeys::SpinAvail, prefs.getInt(PrefKeys::SpinAvail, 0) + 1);
    store();
    if (Button* b = SpinButton.get()) b->interactable = true;
    if (auto* wheel = gameObject().getComponentInParent<FortuneWheel>()) wheel->ChangeAdStatus();
    gameObject().setActive(false);
}

const OperationTable& TimerForSpin::operations() const {
    static const OperationTable table{op("ActivateFreeSpin", &TimerForSpin::ActivateFreeSpin)};
    return table;
}

void TimerForSpin::fields(FieldVisitor& f) {
    f("timerText", timerText, required);
    f("SpinButton", SpinButton);
    f.shown("remainingSeconds", double(remainingTime.count()) / 1000.0);
    f.shown("timeStamp", formatDateTime(timeStamp, 0));
    f.shown("isSpinActivated", isSpinActivated);
}

}  // namespace cc
