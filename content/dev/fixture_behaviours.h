#pragma once
// Small behaviours of the runtime fixture scene.
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace cc {

// Writes who entered or left into its label.
class ZoneProbe : public Behaviour {
    CC_COMPONENT(ZoneProbe)
  public:
    Ref<Text> label;
    int enters = 0;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void fields(FieldVisitor& f) override {
        f("label", label, required);
        f("enters", enters);
    }
};

// Rings the bell one game second after being armed.
class DelayProbe : public Behaviour {
    CC_COMPONENT(DelayProbe)
  public:
    Ref<GameObject> Bell;
    double delay = 1.0;
    void Arm() { invoke("Ring", delay); }
    void Ring();
    void Reset();
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override {
        f("Bell", Bell, required);
        f("delay", delay);
    }
};

// Counts frames into its label while its sequence runs.
class FrameCounter : public Behaviour {
    CC_COMPONENT(FrameCounter)
  public:
    Ref<Text> label;
    int count = 0;
    void Begin() { startSequence(countFrames()); }
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override {
        f("label", label, required);
        f("count", count);
    }

  private:
    Sequence countFrames();
};

// Adds coins through the profile store, as a reward would.
class Wallet : public Behaviour {
    CC_COMPONENT(Wallet)
  public:
    void AddCoins(int amount);
    const OperationTable& operations() const override;
};

}  // namespace cc
