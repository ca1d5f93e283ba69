/*
 * Translates SDL key codes and controller buttons into the game's KeyCode and PadInput, and key
 * codes back again. Letters, digits and function keys are converted by offset; other keys go
 * through a switch, and the reverse direction searches by calling the forward one. Inputs with no
 * counterpart yield nullopt, or SDLK_UNKNOWN on the way back.
 */
#include "render/input/sdl_keys.h"

namespace cc::render {

std::optional<KeyCode> keyCodeFromSdl(SDL_Keycode key) {
    // Relies on both SDL and KeyCode numbering A to Z without gaps: SDLK_d is 3 past SDLK_a, so it
    // becomes KeyCode::A + 3, which is D. The digit and function key lines need the same of their
    // runs.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return std::nullopt;
    }
}

SDL_Keycode sdlKeyFromKeyCode(KeyCode key) {
    if (key >= KeyCode::A && key <= KeyCode::Z) return SDLK_a + (int(key) - int(KeyCode::A));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return SDLK_0 + (int(key) - int(KeyCode::Alpha0));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return SDLK_F1 + (int(key) - int(KeyCode::F1));
    // Tries each candidate through keyCodeFromSdl, so the two directions agree on these keys.
    // Keypad Enter is absent from the list, so Return maps back to the main key. A key added to
    // the switch above must be added here too, or it comes back as SDLK_UNKNOWN.
    for (SDL_Keycode k : {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB,
                          SDLK_DELETE, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_LSHIFT,
                          SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT})
        if (keyCodeFromSdl(k) == key) return k;
    return SDLK_UNKNOWN;
}

std::optional<PadInput> padInputFromSdl(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadInput::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadInput::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadInput::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadInput::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadInput::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadInput::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadInput::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadInput::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadInput::LeftStickClick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadInput::RightStickClick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadInput::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadInput::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadInput::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadInput::DpadRight;
        // Triggers and stick directions are axes in SDL, not buttons, so their PadInput values
        // never come from here. Buttons without a PadInput, such as Guide, give nullopt.
        default:
            return std::nullopt;
    }
}

}  // namespace cc::render
