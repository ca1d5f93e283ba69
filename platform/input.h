#pragma once
// Input state: keys, mouse, virtual buttons, touches, named axes and the
// accelerometer. The desktop front end and tests write it; behaviours read it.
//
// What behaviours read stays the same for a whole frame. Presses, releases and
// touches written between frames take effect at the next beginFrame(), which
// the world calls at the start of every tick; their edges (getKeyDown, a touch
// that Began) last that one frame. A press and release both written between
// two frames still show both edges. Levels (axes, mouse position, tilt, screen
// size) apply at once.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cc {

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};
// clang-format on

// Accepts the enum's names ("Space", "LeftArrow", "Alpha1") in any case and the
// short names "a", "1", "space", "enter", "left", "right", "up", "down",
// "left shift", "escape" and the like.
std::optional<KeyCode> keyCodeFromName(std::string_view name);
std::string_view keyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin top left
    Vec2 deltaPosition{0.0f};  // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    Input() = default;

    // ---- read by behaviours ------------------------------------------------
    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const;
    bool getKeyUp(KeyCode key) const;
    // An unknown key name is logged and reads false.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // 0 primary, 1 secondary, 2 middle; others read false.
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }  // screen pixels, origin top left

    // Virtual buttons by name ("Fire1", "Jump"), as the front end maps them.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    // Named axes ("Horizontal", "Vertical", "Mouse X" or any other); 0 until set.
    float getAxis(std::string_view name) const;

    int touchCount() const { return int(touches_.size()); }
    const Touch& getTouch(int index) const;  // index below touchCount()
    const std::vector<Touch>& touches() const { return touches_; }

    Vec3 acceleration() const { return acceleration_; }  // device tilt, in g
    Vec2 screenSize() const { return screenSize_; }      // pixels

    // ---- written by the front end and tests -------------------------------
    void setKey(KeyCode key, bool down);
    void setKey(std::string_view name, bool down);  // an unknown name is logged
    void setMouseButton(int button, bool down);
    void setButton(std::string_view name, bool down);
    // A finger touching, moving and lifting; phases follow from them.
    void touchBegin(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchEnd(int fingerId);
    void touchCancel(int fingerId);

    void setAxis(std::string_view name, float value);
    void setMousePosition(Vec2 position) { mousePosition_ = position; }
    void setAcceleration(Vec3 a) { acceleration_ = a; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // Called by the world at the start of every frame: last frame's edges end,
    // what was written since arrives.
    void beginFrame();

  private:
    // A held control with its edges: what this frame shows, and what is
    // written for the next.
    struct Switch {
        bool held = false, down = false, up = false;
        bool nextHeld = false, pressed = false, released = false;
        void set(bool on);
        void advance();
    };
    struct TouchEvent {
        enum Kind { Begin, Move, End, Cancel } kind;
        int fingerId;
        Vec2 position;
    };
    static std::optional<std::size_t> keyIndex(std::string_view name);  // logs an unknown name
    const Switch* mouse(int button) const;
    const Switch* button(std::string_view name) const;
    Touch* findTouch(int fingerId);
    static void moveTouch(Touch& t, Vec2 position);

    std::array<Switch, std::size_t(KeyCode::Count)> keys_{};
    std::array<Switch, 3> mouseButtons_{};
    std::map<std::string, Switch, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> touchEvents_;
    Vec2 mousePosition_{0.0f};
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};  // lying flat, face up
    Vec2 screenSize_{1920.0f, 1080.0f};
};

}  // namespace cc
