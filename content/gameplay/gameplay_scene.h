#pragma once
// The "Gameplay" scene: the open world with its levels, start zones and
// water, the garage's vehicles, the character, the cameras, the HUD and
// dialogs, and GameController wiring them together.
#include "content/gameplay/catalogue.h"

namespace cc {

void registerGameplayScene(World& world, GameplayCatalogue catalogue);

}  // namespace cc
