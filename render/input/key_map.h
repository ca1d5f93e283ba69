#pragma once
// Which keys and gamepad inputs hold which on-screen control.
//
// The desktop has no fingers, so keys and pads press the same on-screen
// buttons a finger would: a held key holds the button, its release lets go and
// counts as a tap. Each action names candidate objects; the first active one
// that takes the pointer is pressed, so one map serves every HUD (car, bike,
// walking) without knowing which is up.
//
// File format ($XDG_CONFIG_HOME/citycruise/keymap.json), every part optional:
//   { "throttle": { "keys": ["W", "up"], "pad": ["righttrigger"],
//                   "controls": ["RaceBtn", "Throttle"] },
//     "pause":    { "keys": ["escape"] },
//     "pauseOnFocusLoss": true }
// An action given in the file replaces the lists it names and keeps the rest.
// "pauseOnFocusLoss" (default false) sends the game an application pause while
// the window is in the background, as a phone does.
// Key names are those of keyCodeFromName(); pad names are listed in padInputName().
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace cc::render {

enum class DriveAction {
    Throttle,
    Brake,
    Left,
    Right,
    Handbrake,
    Nitro,
    EnterExit,
    Jump,
    Ramp,
    Reset,
    Pause,
    Phone,
    Count,
};
inline constexpr std::size_t kDriveActionCount = std::size_t(DriveAction::Count);

// "throttle", "brake", "left", "right", "handbrake", "nitro", "enterExit",
// "jump", "ramp", "reset", "pause", "phone".
std::string_view driveActionName(DriveAction action);

// Gamepad buttons, plus triggers and stick directions pushed past half way.
enum class PadInput {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStickClick,
    RightStickClick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    LeftStickLeft,
    LeftStickRight,
    LeftStickUp,
    LeftStickDown,
    Count,
};
inline constexpr std::size_t kPadInputCount = std::size_t(PadInput::Count);

// Names as SDL's controller database spells them ("a", "leftshoulder",
// "righttrigger"), and "leftx-" / "leftx+" / "lefty-" / "lefty+" for the stick.
std::string_view padInputName(PadInput input);
std::optional<PadInput> padInputFromName(std::string_view name);

struct ActionBinding {
    std::vector<KeyCode> keys;
    std::vector<PadInput> pad;
    std::vector<std::string> controls;  // object names, tried in order
};

class KeyMap {
  public:
    static KeyMap defaults();
    // The defaults with the file's changes; nullopt and a reason naming the
    // entry when the JSON is malformed or names an unknown action, key or field.
    static std::optional<KeyMap> parse(std::string_view json, std::string* error);
    // The file's map; the defaults when it is missing, or (with one log line
    // naming the file and the fault) when it is bad.
    static KeyMap load(const std::filesystem::path& file);

    const ActionBinding& binding(DriveAction action) const {
        return bindings_[std::size_t(action)];
    }
    // One key or pad input may serve several actions: the HUD on screen
    // decides which of them has a control to press.
    std::vector<DriveAction> actionsFor(KeyCode key) const;
    std::vector<DriveAction> actionsFor(PadInput input) const;

    bool pauseOnFocusLoss = false;

  private:
    std::array<ActionBinding, kDriveActionCount> bindings_;
};

// $XDG_CONFIG_HOME/citycruise, or ~/.config/citycruise when that is unset or
// not absolute. Not created: the front end only reads from it.
std::filesystem::path configDir();

}  // namespace cc::render
