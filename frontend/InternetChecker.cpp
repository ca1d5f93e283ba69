/*
 * Polls the device's network state and freezes the game while there is none. The first instance
 * survives scene loads and runs the cycle; later copies remove themselves. Start also keeps the
 * screen awake and applies the first-run grants. checkNow does the work for both the cycle and
 * direct calls, using the panel's active state to tell whether the game is already stopped.
 */
#include "frontend/InternetChecker.h"

#include "frontend/FirstRun.h"
#include "platform/device.h"
#include "platform/log.h"

namespace cc {

void InternetChecker::Awake() {
    // There is one for the run: a second splash in the same run brings a copy that steps aside.
    if (instance && instance != this) {
        gameObject().setActive(false);
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void InternetChecker::Start() {
    // A copy being destroyed must not start a second cycle.
    if (instance != this) return;
    world().device().setSleepTimeout(Device::NeverSleep);
    startSequence(checkCycle());
    if (applyFirstRunGrants(world().prefs(),
                            {{PrefKeys::NOS, 2}, {PrefKeys::JumpCar, 2}, {PrefKeys::SpinAvail, 1}}))
        logInfo("First run: 2 nitro charges, 2 car jumps and a free spin granted");
}

void InternetChecker::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Sequence InternetChecker::checkCycle() {
    for (;;) {
        // Waits in real time because the time scale is 0 while offline; an interval of zero or
        // less falls back to 3 s.
        co_await realSeconds(checkInterval > 0 ? checkInterval : kCheckInterval);
        checkNow();
    }
}

void InternetChecker::checkNow() {
    GameObject* panel = noInternetPanel.get();
    if (world().device().internetReachability() == Device::NetworkReachability::NotReachable) {
        if (!panel || !panel->activeSelf()) {
            logInfo("No network: the game stops until it returns");
            // Saved on the step to offline, while the panel is still hidden: a game at 0.5 keeps
            // 0.5 here, whereas a later check would read the watchdog's own 0.
            resumeScale_ = world().timeScale();
        }
        world().setTimeScale(0);
        if (panel) panel->setActive(true);
    } else if (panel && panel->activeSelf()) {
        logInfo("Network back: the game runs again");
        panel->setActive(false);
        // Back to the speed it had: a game paused before it went offline stays paused.
        world().setTimeScale(resumeScale_);
    }
}

void InternetChecker::OpenWifiSettings() {
    world().device().openWifiSettings();
}

const OperationTable& InternetChecker::operations() const {
    static const OperationTable table{op("OpenWifiSettings", &InternetChecker::OpenWifiSettings),
                                      op("checkNow", &InternetChecker::checkNow)};
    return table;
}

void InternetChecker::fields(FieldVisitor& f) {
    f("noInternetPanel", noInternetPanel, required);
    f("checkInterval", checkInterval);
    f.shown("instance", instance == this);
}

}  // namespace cc
