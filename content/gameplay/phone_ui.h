#pragma once
// The phone in the gameplay scene: PhoneManager with its screens (the home
// screen with the free-cash offer, the list of the 48 vehicles, the pet list,
// the change-position message), the HUD button that opens it, the delivery point in front of the
// walking character, and the builder that makes a vehicle's template from the
// catalogue on its first call.
// Runs after the HUD, the character (with CharStats) and the chase camera exist.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class GameController;
class PhoneManager;
class VehicleCamera;
struct PhoneVehicles;

// `vehicles` must outlive the scene (the catalogue the scene was registered with);
// `petNames` caption the pet list's buttons, by pet id.
PhoneManager& buildPhone(World& world, const PhoneVehicles& vehicles,
                         const std::vector<std::string>& petNames, GameController& controller,
                         GameObject& hud);

// Template `index` of the phone's list (0..47), kept out of the scene; null outside.
// `chase` is the camera the car's swap prompt hands on.
GameObject* buildPhoneProduct(World& world, const PhoneVehicles& vehicles, int index,
                              VehicleCamera* chase);

}  // namespace cc
