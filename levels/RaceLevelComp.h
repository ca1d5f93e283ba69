#pragma once
// The race finish line: whoever crosses first, the player or an opponent,
// decides the race. Decides one race per scene load; its flags never clear.
#include "platform/engine.h"

namespace cc {

class MaxSDK_Handler;

class RaceLevelComp final : public Behaviour {
    CC_COMPONENT(RaceLevelComp)
  public:
    static constexpr int kReward = 400;

    bool playerEntered = false;
    bool aiEntered = false;
    bool levelEnded = false;
    Ref<GameObject> RacingTrack;  // the race's track props, hidden after a win

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void fields(FieldVisitor& f) override;

  private:
    void win();
    void fail();

    Ref<MaxSDK_Handler> handler_;
};

}  // namespace cc
