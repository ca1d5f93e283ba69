#pragma once
// The companion pets: one per pet of the world (Companion_0, ...), each a dog
// that follows the character once granted (CharStats::Pets), with its ball
// button on the walking HUD (BallBtn_0, ...; CharStats::Pets_btn, shown for
// the granted pet only) and the ball it throws ("DogBall", a template).
#include "content/gameplay/catalogue.h"

namespace cc {

class GameController;

void buildCompanions(World& w, const Placements& p, GameController& gc);

}  // namespace cc
