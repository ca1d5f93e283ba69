/*
 * Translates SDL events into the state the game reads. handleEvent applies each event at once, to
 * the polled Input, to the driving controls, to the pointer or to a menu. beginFrame then derives
 * the axes from what is held and from the mouse and wheel movement summed since its previous call,
 * and clears those sums, so it belongs once in a frame, after the events. Driving controls and
 * pointer share one ButtonHolds. A change of body or loss of focus goes through letGo, which
 * resets all of it together.
 */
#include "render/input/input_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include <SDL.h>
#include <imgui.h>

#include "platform/input.h"
#include "platform/log.h"
#include "render/input/body_watch.h"
#include "render/input/drive_controls.h"
#include "render/input/sdl_keys.h"
#include "render/ui/ui_focus.h"
#include "render/ui/ui_pointer.h"

namespace cc::render {

namespace {

constexpr int kMousePointer = 0;  // fingers are 1 and up
// A trigger or stick direction counts as a pressed button past the first
// mark and lets go below the second, so a thumb resting near half way does not chatter.
constexpr float kPadPress = 0.5f;
constexpr float kPadRelease = 0.3f;
constexpr float kStickDeadZone = 0.15f;
// Mouse movement to "Mouse X" / "Mouse Y" per pixel, as desktop engines scale it.
constexpr float kMouseAxisPerPixel = 0.1f;
// A desktop has no tilt sensor: under the tilt steering scheme the steering
// keys and stick lean the "device" sideways instead, this far (in g) at full
// lock, which the on-screen input reader's tilt sensitivity turns into full steering.
constexpr float kKeyTiltG = 0.5f;

// Virtual buttons that behaviours may ask for by name.
struct VirtualButton {
    const char* name;
    KeyCode key;
};
constexpr VirtualButton kVirtualButtons[] = {
    {"Jump", KeyCode::Space},
    {"Submit", KeyCode::Return},
    {"Cancel", KeyCode::Escape},
    {"Fire1", KeyCode::LeftControl},
};

float axisValue(Sint16 raw) {
    // SDL's range is lopsided: -32768 / 32767 falls just below -1, which the clamp trims.
    return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
}

bool imguiWantsMouse() {
    // The context check comes first because GetIO needs one; without ImGui nothing is captured.
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

bool imguiWantsKeyboard() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard;
}

class SdlInputLayer final : public InputLayer {
  public:
    explicit SdlInputLayer(const InputOptions& options)
        : drive_(KeyMap::load(options.configDir / "keymap.json"), holds_), pointer_(holds_) {
        // The caller's option wins; the key map's setting counts only when none was given.
        pauseOnFocusLoss_ = options.pauseOnFocusLoss.value_or(drive_.keyMap().pauseOnFocusLoss);
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            logWarn(std::string("No gamepad support: ") + SDL_GetError());
            // Not fatal: keyboard, mouse and touch work without pads, and padsReady_ stays false
            // so the destructor does not shut down a subsystem that never started.
            return;
        }
        padsReady_ = true;
        const std::filesystem::path db = options.configDir / "gamecontrollerdb.txt";
        std::error_code ec;
        // The mapping file is optional, so its absence is not logged. The error_code overload
        // keeps a failing lookup from throwing.
        if (std::filesystem::exists(db, ec)) {
            const int added = SDL_GameControllerAddMappingsFromFile(db.string().c_str());
            if (added < 0)
                logError("Gamepad mappings " + db.string() + " not read: " + SDL_GetError());
            else
                logInfo("Gamepad mappings: " + std::to_string(added) + " from " + db.string());
        }
    }

    ~SdlInputLayer() override {
        // Controllers are closed before their subsystem is shut down.
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
        if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void handleEvent(const SDL_Event& e, World& world) override {
        Input& in = world.input();
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                onKey(e.key, world);
                break;
            // Characters arrive here, already composed by the keyboard layout, and not through the
            // key events, which handle only editing keys for a field.
            case SDL_TEXTINPUT:
                if (InputField* f = focusedField(world)) f->type(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come on their own
                in.setMousePosition({float(e.motion.x), float(e.motion.y)});
                mouseDelta_ += Vec2(float(e.motion.xrel), float(e.motion.yrel));
                pointer_.move(world, kMousePointer, {float(e.motion.x), float(e.motion.y)},
                              windowSize(e.motion.windowID, world));
                windowFocus().hover(world, windowSize(e.motion.windowID, world),
                                    {float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                onMouseButton(e.button, world);
                break;
            case SDL_MOUSEWHEEL:
                wheel_ += e.wheel.preciseY;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                onFinger(e.tfinger, world);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                openPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                closePad(e.cdevice.which, world);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Buttons without a counterpart give an empty optional and are dropped.
                if (auto p = padInputFromSdl(SDL_GameControllerButton(e.cbutton.button)))
                    setPad(e.cbutton.which, *p, e.type == SDL_CONTROLLERBUTTONDOWN, world);
                break;
            case SDL_CONTROLLERAXISMOTION:
                onPadAxis(e.caxis, world);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) onFocusLost(world);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) onFocusGained(world);
                break;
            default:
                break;
        }
    }

    void beginFrame(World& world) override {
        Input& in = world.input();
        // Getting in or out: what was held belongs to the body left behind.
        if (body_.changed(world)) letGo(world);
        // The size is in window units, the same as mouse events, not in drawable pixels. A size of
        // zero is skipped and the last good one stays.
        if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
            int x = 0, y = 0;
            SDL_GetWindowSize(w, &x, &y);
            if (x > 0 && y > 0) in.setScreenSize({float(x), float(y)});
        }
        // Opposite actions held together cancel: 1 - 1 = 0.
        auto digital = [&](DriveAction plus, DriveAction minus) {
            return float(drive_.isDown(plus)) - float(drive_.isDown(minus));
        };
        // A stick or trigger off its rest position gives its finer value.
        float h = digital(DriveAction::Right, DriveAction::Left);
        float v = digital(DriveAction::Throttle, DriveAction::Brake);
        // A pad overrides the keys only while off its rest position; with several pads, the last
        // such one in the map decides.
        for (const auto& [id, pad] : pads_) {
            if (std::abs(pad.leftX) > kStickDeadZone) h = pad.leftX;
            // Triggers outrank the stick. Both fully pressed give 0, which falls inside the dead
            // zone and lets the stick decide.
            const float pedals = pad.rightTrigger - pad.leftTrigger;
            if (std::abs(pedals) > kStickDeadZone)
                v = pedals;
            else if (std::abs(pad.leftY) > kStickDeadZone)
                v = -pad.leftY;
        }
        in.setAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
        in.setAcceleration({std::clamp(h, -1.0f, 1.0f) * kKeyTiltG, 0.0f, -1.0f});
        in.setAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
        in.setAxis("Mouse X", mouseDelta_.x * kMouseAxisPerPixel);
        in.setAxis("Mouse Y", -mouseDelta_.y * kMouseAxisPerPixel);  // up is positive
        in.setAxis("Mouse ScrollWheel", wheel_);
        // Cleared once handed over; otherwise old movement would be added to each later frame.
        mouseDelta_ = Vec2(0.0f);
        wheel_ = 0.0f;
    }

  private:
    // One open controller. `down` remembers the last state of each input, sticks and triggers
    // included, so that setPad can turn repeated reports into edges.
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, kPadInputCount> down{};
        float leftX = 0, leftY = 0, leftTrigger = 0, rightTrigger = 0;
    };

    Vec2 windowSize(Uint32 windowId, World& world) const {
        SDL_Window* w = SDL_GetWindowFromID(windowId);
        // An event's window may be unknown; the current GL window stands in, then the last
        // recorded screen size, so callers need no check of their own.
        if (!w) w = SDL_GL_GetCurrentWindow();
        int x = 0, y = 0;
        if (w) SDL_GetWindowSize(w, &x, &y);
        return x > 0 && y > 0 ? Vec2(float(x), float(y)) : world.input().screenSize();
    }

    void setKey(World& world, KeyCode key, bool down) {
        world.input().setKey(key, down);
        // Kept beside Input's own record so that letGo knows which keys to lift.
        keysDown_[std::size_t(key)] = down;
        for (const VirtualButton& b : kVirtualButtons)
            if (b.key == key) world.input().setButton(b.name, down);
    }

    void onKey(const SDL_KeyboardEvent& k, World& world) {
        const auto key = keyCodeFromSdl(k.keysym.sym);
        if (!key) return;
        const bool down = k.type == SDL_KEYDOWN;
        // Read once, before endEdit below: the Return that closes a field still counts as the
        // field's and does not also press a menu entry.
        InputField* field = focusedField(world);
        if (field && down) {
            // Typing belongs to the field; the car does not drive off while a name is entered.
            if (*key == KeyCode::Backspace) field->backspace();
            if (*key == KeyCode::Return || *key == KeyCode::Escape) field->endEdit();
        }
        // On a menu the arrows, Enter and Escape move, press and go back instead of driving.
        if (down && !field && !imguiWantsKeyboard() &&
            menuCommand(world, navCommandFor(*key), k.repeat))
            return;
        // DriveControls counts presses. A repeat would count as a second key, and the single
        // key-up would then leave the control held.
        if (k.repeat) return;
        // The polled state follows the key even while a field or ImGui has the keyboard; only the
        // driving controls are withheld.
        setKey(world, *key, down);
        // Releases always pass, so a key held before the field took the focus lets go.
        if (!down || (!field && !imguiWantsKeyboard())) drive_.key(world, *key, down);
    }

    // A menu command, when the screen is a menu; true when it was carried out. A held key
    // repeats moves only.
    bool menuCommand(World& world, NavCommand command, bool repeat) {
        if (command == NavCommand::None) return false;
        // A held Enter or Escape is swallowed here before the screen is looked at, so a menu that
        // opens under a held key is not pressed or closed by its repeats.
        if (repeat && (command == NavCommand::Press || command == NavCommand::Back)) return true;
        const Vec2 size = world.input().screenSize();
        UiFocus& focus = windowFocus();
        if (!focus.menuActive(world, size, drive_.keyMap())) return false;
        // A repeated move counts as handled even when the focus had nowhere to go, while a first
        // press that did nothing is passed on to driving.
        return focus.apply(world, size, command) || repeat;
    }

    void onMouseButton(const SDL_MouseButtonEvent& b, World& world) {
        if (b.which == SDL_TOUCH_MOUSEID) return;
        const int index = b.button == SDL_BUTTON_LEFT     ? 0
                          : b.button == SDL_BUTTON_RIGHT  ? 1
                          : b.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
        if (index < 0) return;
        const bool down = b.type == SDL_MOUSEBUTTONDOWN;
        Input& in = world.input();
        in.setMousePosition({float(b.x), float(b.y)});
        in.setMouseButton(index, down);
        // Right and middle buttons are only polled; the left one alone works the on-screen
        // controls.
        if (index != 0) return;
        const Vec2 pos{float(b.x), float(b.y)};
        const Vec2 size = windowSize(b.windowID, world);
        // A press over an ImGui window is withheld, but a release passes regardless, so a hold
        // that began on a game button ends even if the mouse has since moved onto a window.
        if (down && !imguiWantsMouse())
            pointer_.press(world, kMousePointer, pos, size);
        else if (!down)
            pointer_.release(world, kMousePointer, pos, size);
    }

    void onFinger(const SDL_TouchFingerEvent& f, World& world) {
        const Vec2 size = windowSize(f.windowID, world);
        // SDL gives fingers as fractions of the window: 0.5 across a width of 1280 is 640.
        const Vec2 pos{f.x * size.x, f.y * size.y};
        Input& in = world.input();
        if (f.type == SDL_FINGERDOWN) {
            // The lowest free slot is taken. With slots 0 and 1 in use, lifting the first frees 0
            // for the next finger while the other keeps 1, so a slot never changes during a touch.
            int slot = 0;
            while (std::ranges::any_of(fingers_, [slot](auto& kv) { return kv.second == slot; }))
                ++slot;
            fingers_[f.fingerId] = slot;
            in.touchBegin(slot, pos);
            pointer_.press(world, kMousePointer + 1 + slot, pos, size);
            return;
        }
        auto it = fingers_.find(f.fingerId);
        // A finger still down after letGo has no slot any more; its later motion and lift end
        // here.
        if (it == fingers_.end()) return;
        const int slot = it->second;
        if (f.type == SDL_FINGERMOTION) {
            in.touchMove(slot, pos);
            pointer_.move(world, kMousePointer + 1 + slot, pos, size);
        } else {
            in.touchEnd(slot);
            pointer_.release(world, kMousePointer + 1 + slot, pos, size);
            fingers_.erase(it);
        }
    }

    void openPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            logWarn(std::string("Gamepad not opened: ") + SDL_GetError());
            return;
        }
        // The added event carries a device index, but the other pad events carry an instance id,
        // so the map is keyed by the id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (pads_.contains(id)) {
            SDL_GameControllerClose(c);  // already open: SDL opens are counted
            return;
        }
        pads_[id].controller = c;
        const char* name = SDL_GameControllerName(c);
        logInfo(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    }

    void closePad(SDL_JoystickID id, World& world) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        // The held inputs are lifted here through the normal path, which lowers the action counts;
        // skipping this would leave an unplugged pad's throttle pressed.
        for (std::size_t i = 0; i < kPadInputCount; ++i)
            if (it->second.down[i]) drive_.pad(world, PadInput(i), false);
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
    }

    void setPad(SDL_JoystickID id, PadInput input, bool down, World& world) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        bool& state = it->second.down[std::size_t(input)];
        // Axis events arrive for each small movement, so unchanged states stop here and
        // DriveControls sees edges only.
        if (state == down) return;
        state = down;
        // The state was stored first, so a press used by a menu still gets its release below.
        // DriveControls ignores that release if no press is counted.
        if (down && !imguiWantsKeyboard() && menuCommand(world, navCommandFor(input), false))
            return;
        if (!down || !imguiWantsKeyboard()) drive_.pad(world, input, down);
    }

    // An analogue input as a button with two thresholds.
    void padThreshold(SDL_JoystickID id, PadInput input, float value, World& world) {
        // A trigger reading 0.45, 0.55, 0.4, 0.25 is up, pressed, still pressed, then released.
        // The index operator adds no entry, since onPadAxis has already found the id.
        const bool wasDown = pads_[id].down[std::size_t(input)];
        setPad(id, input, wasDown ? value > kPadRelease : value > kPadPress, world);
    }

    void onPadAxis(const SDL_ControllerAxisEvent& a, World& world) {
        auto it = pads_.find(a.which);
        if (it == pads_.end()) return;
        Pad& pad = it->second;
        const float v = axisValue(a.value);
        switch (a.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX:
                pad.leftX = v;
                // One axis feeds two opposite inputs. A raw -20000 is about -0.61: left sees 0.61
                // and presses, right sees -0.61 and is up.
                padThreshold(a.which, PadInput::LeftStickLeft, -v, world);
                padThreshold(a.which, PadInput::LeftStickRight, v, world);
                break;
            case SDL_CONTROLLER_AXIS_LEFTY:
                pad.leftY = v;
                // SDL's stick is positive downward, so up takes the negated value.
                padThreshold(a.which, PadInput::LeftStickUp, -v, world);
                padThreshold(a.which, PadInput::LeftStickDown, v, world);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                pad.leftTrigger = std::max(0.0f, v);
                padThreshold(a.which, PadInput::LeftTrigger, pad.leftTrigger, world);
                break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                pad.rightTrigger = std::max(0.0f, v);
                padThreshold(a.which, PadInput::RightTrigger, pad.rightTrigger, world);
                break;
            default:
                break;
        }
    }

    // Nothing stays held while another window has the keyboard: the key-up
    // would go there and the car would drive on by itself.
    void onFocusLost(World& world) {
        letGo(world);
        // The flag makes a second focus loss harmless: the pause is sent once for each time away.
        if (pauseOnFocusLoss_ && !pausedByFocus_) {
            pausedByFocus_ = true;
            world.applicationPause(true);
        }
    }

    // Every key, pad input, finger and mouse button counts as up, with no
    // clicks; the real ups that come later change nothing, and a key still
    // down acts again only once pressed again.
    void letGo(World& world) {
        Input& in = world.input();
        // Going through setKey also lifts the named virtual buttons tied to a key.
        for (std::size_t k = 0; k < keysDown_.size(); ++k)
            if (keysDown_[k]) setKey(world, KeyCode(k), false);
        for (int b = 0; b < 3; ++b) in.setMouseButton(b, false);
        for (auto& [finger, slot] : fingers_) in.touchCancel(slot);
        fingers_.clear();
        pointer_.cancelAll();
        // This zeroes the press counts, so a real key-up that comes later finds nothing to release
        // and cannot click.
        drive_.releaseAll();
        holds_.releaseAll();
        // Only the controller handle survives. Sticks and triggers read as centred until the pad
        // next reports an axis, so a stick held still does not steer the new body.
        for (auto& [id, pad] : pads_) pad = Pad{pad.controller};
        mouseDelta_ = Vec2(0.0f);
    }

    void onFocusGained(World& world) {
        // Only a pause that onFocusLost began is ended here.
        if (!pausedByFocus_) return;
        pausedByFocus_ = false;
        world.applicationPause(false);
    }

    // Declared before drive_ and pointer_, which take it by reference in the constructor and are
    // destroyed before it.
    ButtonHolds holds_;
    BodyWatch body_;
    DriveControls drive_;
    UiPointer pointer_;
    bool pauseOnFocusLoss_ = false;
    bool pausedByFocus_ = false;
    bool padsReady_ = false;
    std::array<bool, std::size_t(KeyCode::Count)> keysDown_{};
    // Finger id to touch slot, for fingers now down.
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, Pad> pads_;
    Vec2 mouseDelta_{0.0f};
    float wheel_ = 0.0f;
};

}  // namespace

// The class stays local to this file; callers get it only as an InputLayer.
std::unique_ptr<InputLayer> makeInputLayer(const InputOptions& options) {
    return std::make_unique<SdlInputLayer>(options);
}

std::unique_ptr<InputLayer> makeInputLayer() {
    return makeInputLayer(InputOptions{});
}

}  // namespace cc::render
