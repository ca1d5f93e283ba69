#pragma once
// Until the splash, the menus, the garage and level selection have their
// screens, each of those scenes goes straight on to the gameplay scene
// through the loading screen, so the game is playable from its start.
#include "platform/engine.h"

namespace cc {

class GoOnToGameplay final : public Behaviour {
    CC_COMPONENT(GoOnToGameplay)
  public:
    void Start() override;
};

}  // namespace cc
