#pragma once
// The engine and gearbox of a car, as plain functions of its tuning: torque
// at a given engine speed, and the automatic gear for a road speed.
#include "platform/vehicle.h"

namespace cc::detail {

// 0..1 of peak torque: rises from idle to the peak at peakTorqueRpm, falls
// to 78% at maxRpm, nothing past the limiter.
float torqueShape(const CarTuning& t, float rpm);
// N·m at full throttle. The peak is set so that the engine makes
// enginePower at peakPowerRpm.
float engineTorque(const CarTuning& t, float rpm);
// Engine speed for a wheel turning at `wheelRps` radians per second in `gear`
// (1.. forward, -1 reverse).
float wheelRpm(const CarTuning& t, int gear, float wheelRps);
float overallRatio(const CarTuning& t, int gear);
// The forward gear to drive in: up past upshiftRpm, down below downshiftRpm,
// one gear per call.
int shiftGear(const CarTuning& t, int gear, float wheelRps);

}  // namespace cc::detail
