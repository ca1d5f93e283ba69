#pragma once
// The connectivity watchdog: lives for the whole run and every 3 s of real
// time asks the device whether any network is reachable. Offline, the whole
// game stops (time scale 0) under `noInternetPanel`; when the network comes
// back the panel goes and the game runs again at the speed it had. A game
// paused by something else stays paused: only the watchdog's own stop is undone.
#include "platform/engine.h"

namespace cc {

class InternetChecker final : public Behaviour {
    CC_COMPONENT(InternetChecker)
  public:
    static inline InternetChecker* instance = nullptr;
    static constexpr double kCheckInterval = 3.0;  // real seconds

    Ref<GameObject> noInternetPanel;
    double checkInterval = kCheckInterval;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One check now, as the cycle makes it.
    void checkNow();
    // Bound to the panel's button.
    void OpenWifiSettings();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    Sequence checkCycle();
    float resumeScale_ = 1;  // the time scale when the network went
};

}  // namespace cc
