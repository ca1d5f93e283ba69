#pragma once
// The wheel's 24-hour free-spin countdown. It follows the device clock from a
// time stamp stored as date text (platform/date_text.h) under "TIMER_KEY".
// When the day is up, one free spin is added and the next day starts at once,
// stored straight away, so a crash or a reopened wheel cannot pay it twice.
#include <chrono>
#include <string>

#include "platform/device.h"
#include "platform/engine.h"

namespace cc {

class Button;
class Text;

// "Next Free Spin: 1:05:09" for 1 h 5 min 9 s.
std::string countdownText(std::chrono::seconds left);

class TimerForSpin final : public Behaviour {
    CC_COMPONENT(TimerForSpin)
  public:
    static constexpr std::chrono::seconds nextFreeTurn{24 * 60 * 60};
    static constexpr const char* TIMER_KEY = "TIMER_KEY";
    static inline bool isSpinActivated = false;  // a timed free spin has come due

    Ref<Text> timerText;
    Ref<Button> SpinButton;
    std::chrono::milliseconds remainingTime{0};
    DeviceTime timeStamp{};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void ActivateFreeSpin();
    void store();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
