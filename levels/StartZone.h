#pragma once
// The shape every level start zone shares. Driving in slows the game to a
// tenth and shows the mode's prompt while the zone's own label counts down;
// leaving (anything leaving: there is no tag test) or declining puts it all
// back. The four zone classes differ only in their Kind.
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class StartZone : public Behaviour {
  public:
    static constexpr float kCountdown = 5;  // units on entry and after each run-out
    static constexpr float kUnitsPerGameSecond = 7;
    static constexpr float kSlowMotion = 0.1f;

    Ref<Text> Timer;
    float TimeRem = kCountdown;
    bool TimerReset = false;  // counting: the player's car is inside

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The prompt's decline control; the same as leaving.
    void declin();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  protected:
    // Which GameController panel serves as the zone's prompt.
    enum class Prompt { None, Objective, WoodRamp };
    struct Kind {
        Prompt prompt;
        bool labelOnlyWhileCounting;
    };
    explicit StartZone(Kind kind) : kind_(kind) {}

    virtual void countdownRanOut() {}
    virtual bool isInstance() const = 0;

  private:
    void showPrompt(bool on) const;

    Kind kind_;
};

// Gives each zone class its own Instance: the last of its kind to start.
template <class Self>
class StartZoneOf : public StartZone {
  public:
    static inline Self* Instance = nullptr;

    void Start() override { Instance = self(); }
    void OnDestroy() override {
        if (Instance == self()) Instance = nullptr;
    }

  protected:
    using StartZone::StartZone;
    bool isInstance() const override { return Instance == this; }

  private:
    Self* self() { return static_cast<Self*>(this); }
};

}  // namespace cc
