#pragma once
// A speed trap on the road. A player car, the bike or the helicopter entering
// it is measured against ReqSpeed: fast enough, the moment is frozen (a
// flash, a tenth of the speed, the capture panel), Reward coins follow 1 s of
// game time later and the trap re-arms after 3 s; too slow, the too-slow bar
// shows what was reached. Bikes and the helicopter need 2.5 times less, and
// the helicopter is measured by its engine force (platform/helicopter.h sets
// its scale); the panels always show ReqSpeed as the figure required.
//
// Armed -> (capture) Disarmed -> AllowAgain -> Armed.
#include <string_view>

#include "platform/engine.h"

namespace cc {

class CheckSpeed final : public Behaviour {
    CC_COMPONENT(CheckSpeed)
  public:
    static constexpr double kRewardDelay = 1;  // s of game time
    static constexpr double kRearmDelay = 3;
    static constexpr float kCaptureTimeScale = 0.1f;
    static constexpr float kRideDivisor = 2.5f;  // bikes and the helicopter

    // The bodies a trap measures, tested in this order.
    struct Measured {
        std::string_view tag;
        float divisor;  // the threshold is ReqSpeed / divisor
        // The reading of the body whose collider entered, if it is of this kind.
        bool (*read)(const Collider& other, float& value);
    };
    static const Measured kMeasured[3];

    bool Onetime = false;  // disarmed after a capture
    int ReqSpeed = 100;
    int Reward = 100;

    void OnTriggerEnter(Collider& other) override;

    void GiveReward();
    void AllowAgain();
    // What the trap does with a reading against a threshold: the capture or the too-slow bar.
    void measure(float value, float threshold);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
