/*
 * Computes engine torque, gear ratios and automatic shifts from a car's tuning, holding no state,
 * so the caller keeps the gear and passes it back in. The wheels' speed and the gear give the
 * engine speed through wheelRpm(), which shiftGear() also uses to choose the next gear. Engine
 * speed then gives torque through torqueShape(), a curve that engineTorque() scales to the tuned
 * power.
 */
#include "runtime/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cc::detail {

namespace {
constexpr float kRpmPerRadS = 60.0f / (2.0f * std::numbers::pi_v<float>);
constexpr float kIdleShare = 0.6f;
constexpr float kRedlineShare = 0.78f;
}  // namespace

float torqueShape(const CarTuning& t, float rpm) {
    if (rpm >= t.maxRpm) return 0.0f;
    if (rpm <= t.idleRpm) return kIdleShare;
    if (rpm <= t.peakTorqueRpm) {
        const float u = (rpm - t.idleRpm) / std::max(1.0f, t.peakTorqueRpm - t.idleRpm);
        return kIdleShare + (1.0f - kIdleShare) * u;
    }
    const float u = (rpm - t.peakTorqueRpm) / std::max(1.0f, t.maxRpm - t.peakTorqueRpm);
    return 1.0f + (kRedlineShare - 1.0f) * u;
}

float engineTorque(const CarTuning& t, float rpm) {
    const float omegaAtPeakPower = t.peakPowerRpm / kRpmPerRadS;
    const float shapeAtPeakPower = std::max(0.05f, torqueShape(t, t.peakPowerRpm));
    // Power is torque times angular speed, solved here for the peak: 100 kW at 6000 rpm (628
    // rad/s) with shape 0.85 needs about 187 N·m.
    const float peakTorque = t.enginePower / (omegaAtPeakPower * shapeAtPeakPower);
    return peakTorque * torqueShape(t, rpm);
}

float overallRatio(const CarTuning& t, int gear) {
    if (gear < 0) return t.reverseRatio * t.finalDrive;
    if (t.gearRatios.empty()) return t.finalDrive;
    const int i = std::clamp(gear, 1, int(t.gearRatios.size())) - 1;
    return t.gearRatios[std::size_t(i)] * t.finalDrive;
}

float wheelRpm(const CarTuning& t, int gear, float wheelRps) {
    return std::abs(wheelRps) * overallRatio(t, gear) * kRpmPerRadS;
}

int shiftGear(const CarTuning& t, int gear, float wheelRps) {
    const int top = std::max(1, int(t.gearRatios.size()));
    gear = std::clamp(gear, 1, top);
    const float rpm = wheelRpm(t, gear, wheelRps);
    // Leave a wide gap between the two thresholds: if the rpm after an upshift falls below
    // downshiftRpm, the next call shifts back.
    if (rpm > t.upshiftRpm && gear < top) return gear + 1;
    if (rpm < t.downshiftRpm && gear > 1) return gear - 1;
    return gear;
}

}  // namespace cc::detail
