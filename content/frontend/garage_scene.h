#pragma once
// The "PlayerSelection" scene: the garage with the vehicles of players.json
// on a turntable, their stats and unlock terms from garage.json.
#include <vector>

#include "content/gameplay/catalogue.h"
#include "frontend/PlayerAttributes.h"

namespace cc {

void registerGarageScene(World& world, std::vector<VehicleEntry> vehicles,
                         std::vector<PlayerAttributes> garage);
void buildGarage(World& w, const std::vector<VehicleEntry>& vehicles,
                 const std::vector<PlayerAttributes>& garage);
// A vehicle's display model: the shell of its style in its paint, wheels; no physics.
GameObject& displayCar(World& w, const std::string& name, Transform* parent, Color paint,
                       CarStyle style = CarStyle::Saloon);

}  // namespace cc
