#pragma once
// The car HUD's driving buttons (throttle, brake, steering, handbrake, nitro
// with its gauge) read by the car's on-screen input reader, and the car's
// condition: the health bar, the repair offer and the wrecked panel.
#include "platform/engine.h"

namespace cc {

class GameController;
class TouchButtonController;

// Under `car` (the car HUD canvas): the buttons, named as the desktop key map
// finds them, a MobileInputReader on `car` reading them, and the nitro gauge
// "NosFill". Returns the nitro button.
TouchButtonController& buildDrivingButtons(World& w, GameObject& car);

// "HealthManager" with "HealthBarFiller" on `hud`, "RepairPanel" and
// "failPanel" on `dialogs`.
void buildCarCondition(World& w, GameObject& hud, GameObject& dialogs, GameController& gc);

}  // namespace cc
