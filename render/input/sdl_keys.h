#pragma once
// SDL's keys and controller inputs in the game's terms.
#include <optional>

#include <SDL.h>

#include "platform/input.h"
#include "render/input/key_map.h"

namespace cc::render {

// By the key's meaning on the user's layout (the "W" printed on the key), so
// an AZERTY keyboard drives with Z; keypad Enter counts as Return.
std::optional<KeyCode> keyCodeFromSdl(SDL_Keycode key);
std::optional<PadInput> padInputFromSdl(SDL_GameControllerButton button);
// The SDL key that keyCodeFromSdl reads as `key` (SDLK_UNKNOWN for none).
SDL_Keycode sdlKeyFromKeyCode(KeyCode key);

}  // namespace cc::render
