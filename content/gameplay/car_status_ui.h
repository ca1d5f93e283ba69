#pragma once
// The in-world unlock panel's contents: the touched car's picture, its four
// stat bars and the garage's ways to unlock it (PlayerCarStatus), inside the
// character's UnlockPanel. Also the gameplay scene's fortune wheel.
#include "content/gameplay/catalogue.h"

namespace cc {

class CharStats;
class GameController;

void buildCarStatusPanel(World& w, const GameplayCatalogue& c, CharStats& character,
                         GameController& gc);
// The gameplay wheel, built closed: the offer countdown (AutoAdWithSpin) opens it.
GameObject& buildGameplayWheel(World& w);
// View distances and the sun's shadows chosen by the device's memory, for the
// car's and the walker's cameras.
void buildGraphicsByMemory(World& w, GameController& gc, GameObject& sun);

}  // namespace cc
