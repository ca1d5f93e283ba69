#pragma once
// The fortune wheel's prize table and spin settings. The extra turns and the
// duration are drawn on the first frame and hold until the scene opens again.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace cc {

// "1,000" for 1000: group separators, no decimals.
std::string GetValueFormated(int value);

class FortuneWheelConfig final : public Behaviour {
    CC_COMPONENT(FortuneWheelConfig)
  public:
    static inline FortuneWheelConfig* Instance = nullptr;

    std::vector<int> prizes;  // coins per segment; its length is the number of segments
    AudioClip tingSound{"tick", 0.06f};
    int speedMultiplier = 1;  // extra full turns, 1..3
    int duration = 5;         // seconds, 2..10
    // Elapsed fraction of a spin to the fraction of the turn done: points
    // (t, value) from (0, 0) to (1, 1), joined by straight lines.
    std::vector<Vec2> animationCurve;
    std::vector<std::string> AllReward;  // picture of each segment
    // What a segment without coins gives ("NOS", "SPIN"), shown in place of a 0.
    std::vector<std::string> prizeNames;

    // The segment's coins as shown, or its prize's name when it pays none.
    std::string prizeText(int segment) const;

    float evaluate(float t) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void fields(FieldVisitor& f) override;
};

// An ease-out curve (fast start, long slow end) in `points` steps.
std::vector<Vec2> easeOutCurve(int points = 24);

}  // namespace cc
