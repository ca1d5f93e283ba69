/*
 * Turns a segment index into its display text and elapsed time into the share of the turn
 * completed. The wheel asks for both during a spin, using the turns and duration drawn once in
 * Start.
 */
#include "rewards/FortuneWheelConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cc {

std::string GetValueFormated(int value) {
    // Widened first, because the lowest int has no positive counterpart in int.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 12345 gets it before the
        // 3.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::vector<Vec2> easeOutCurve(int points) {
    std::vector<Vec2> out;
    for (int i = 0; i <= points; ++i) {
        const float t = float(i) / float(points);
        // Half the time gives 1 - 0.125 = 0.875 of the way.
        out.push_back({t, 1.0f - std::pow(1.0f - t, 3.0f)});
    }
    return out;
}

std::string FortuneWheelConfig::prizeText(int segment) const {
    if (segment < 0 || size_t(segment) >= prizes.size()) return {};
    const int coins = prizes[size_t(segment)];
    // A zero without a name falls through and shows as "0".
    if (coins == 0 && size_t(segment) < prizeNames.size() && !prizeNames[size_t(segment)].empty())
        return prizeNames[size_t(segment)];
    return GetValueFormated(coins);
}

float FortuneWheelConfig::evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    if (animationCurve.size() < 2) return t;
    for (size_t i = 1; i < animationCurve.size(); ++i) {
        const Vec2 a = animationCurve[i - 1], b = animationCurve[i];
        // The last piece takes whatever is left. Between (0.5, 0.8) and (1, 1), t = 0.75 gives
        // 0.9.
        if (t <= b.x || i + 1 == animationCurve.size()) {
            const float span = b.x - a.x;
            const float u = span > 0 ? std::clamp((t - a.x) / span, 0.0f, 1.0f) : 1.0f;
            return a.y + (b.y - a.y) * u;
        }
    }
    return animationCurve.back().y;
}

void FortuneWheelConfig::Awake() {
    if (!Instance) Instance = this;
}

void FortuneWheelConfig::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FortuneWheelConfig::Start() {
    speedMultiplier = randomRange(1, 4);
    duration = randomRange(2, 11);
}

void FortuneWheelConfig::fields(FieldVisitor& f) {
    f("prizes", prizes);
    f("speedMultiplier", speedMultiplier);
    f("duration", duration);
    f("animationCurve", animationCurve);
    f("AllReward", AllReward);
    f("prizeNames", prizeNames);
}

}  // namespace cc
