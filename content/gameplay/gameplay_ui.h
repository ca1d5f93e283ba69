#pragma once
// The gameplay scene's screens: the HUD canvases with the driving controls,
// the level dialogs and prompts, the offer panels and the loading screen.
// Everything a field of GameController points at is named after the field.
#include "platform/engine.h"

namespace cc {

class GameController;
class Image;

struct GameplayUi {
    GameObject* dialogs = nullptr;  // the dialogs' canvas
    GameObject* hud = nullptr;      // the HUD canvas
    GameObject* defeatPanel = nullptr;
    Image* parkingFill = nullptr;          // the parking bay's fill
    GameObject* objectivePanel = nullptr;  // the free-drive prompt
    GameObject* racePrompt = nullptr;      // shown by race zones
    GameObject* megaRampPrompt = nullptr;  // shown by mega-ramp zones
};

GameplayUi buildGameplayUi(World& world, GameController& controller);

}  // namespace cc
