#pragma once
// The desktop HUD's decisions, kept apart from its drawing so they can be
// tested without a window: when the on-screen driving buttons fade, which
// finish the goal marker points at, and which world labels show.
//
// Presentation only: nothing here changes a game object.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine.h"

namespace cc {
class Camera;
class GameController;
}  // namespace cc

namespace cc::render {

// ---- driving buttons ---------------------------------------------------------------------------

// Where the player's last input came from.
enum class InputKind { Pointer, KeysOrPad };

// The on-screen driving buttons fade out while the player drives by keys or a
// pad and come back on the first mouse or touch input. They stay clickable
// throughout: only their drawing fades. `alwaysShow` (a window setting) keeps
// them on whatever the input.
class ControlFade {
  public:
    static constexpr float kHiddenAlpha = 0.0f;
    static constexpr float kFadeOutSeconds = 0.6f;  // slow, so a stray key press is no flicker
    static constexpr float kFadeInSeconds = 0.15f;  // quick: a finger looking for a button

    explicit ControlFade(bool alwaysShow = false) : alwaysShow_(alwaysShow) {}
    void note(InputKind kind) { last_ = kind; }
    void setAlwaysShow(bool on) { alwaysShow_ = on; }
    // Moves the alpha towards its target by `realDt` seconds; returns it.
    float update(float realDt);
    float alpha() const { return alpha_; }
    float target() const;

  private:
    InputKind last_ = InputKind::Pointer;
    bool alwaysShow_ = false;
    float alpha_ = 1.0f;
};

// The scene's on-screen driving buttons: the car's (a TouchButtonController on
// the button, and the steering wheel of that scheme) and the pads of the
// bike's and the helicopter's readers.
// Refreshed once a frame; holds no references past it.
class DrivingButtons {
  public:
    void refresh(const GameController* gc);
    // `o` is a driving button or lies inside one (its caption, the nitro gauge).
    bool contains(const GameObject& o) const;

  private:
    static constexpr std::size_t kMaxPads = 16;
    std::array<const GameObject*, kMaxPads> pads_{};
    std::size_t count_ = 0;
    void add(const GameObject* pad);
};

// What the player is in and how fast it goes.
struct Ride {
    bool driving = false;  // in a car, on the bike or in the helicopter
    float speedKmh = 0;
    const Transform* body = nullptr;  // distances are measured from here
    const Camera* camera = nullptr;   // the camera looking at it
};
Ride currentRide(World& world, const GameController& gc);

// ---- goal marker -------------------------------------------------------------------------------

enum class GoalKind { RaceFinish, ParkingBay, RampFinish, Destination, Delivery };
const char* goalCaption(GoalKind kind);  // "FINISH", "PARKING"...

struct Goal {
    GoalKind kind = GoalKind::RaceFinish;
    Ref<Transform> target;
    Vec3 position{0.0f};
    float distance = 0;  // m from the player, on the ground plane
};

// The finish of the running level (a level object of `gc`'s four level lists
// that is active) nearest to `from`: the race finish, parking bay, ramp
// finish, drive destination or delivery point. Nothing when no level runs or
// its finish is inactive (done, or not built for this level).
std::optional<Goal> findGoal(const GameController& gc, Vec3 from);
// The same over one level's object tree, for tests and for the lists above.
std::optional<Goal> findGoalIn(const GameObject& level, Vec3 from);

// ---- world labels ------------------------------------------------------------------------------

// A world label on screen and how far it is.
struct LabelBox {
    Rect rect;        // window units
    float depth = 0;  // m in front of the camera
};

// Labels fade with distance: full up to kLabelFadeStart, gone at kLabelFadeEnd (m).
constexpr float kLabelFadeStart = 70.0f;
constexpr float kLabelFadeEnd = 140.0f;
float labelDistanceAlpha(float depth);

// The alpha of each label: its distance fade, or 0 when its letters (the box
// less its line spacing) overlap a HUD rect or a nearer label already shown
// (the nearest wins). `order` and `alphas` are
// the caller's, kept between frames so nothing is allocated once they have grown.
void labelVisibility(const std::vector<LabelBox>& labels, const std::vector<Rect>& hud,
                     std::vector<std::size_t>& order, std::vector<float>& alphas);

bool overlaps(const Rect& a, const Rect& b);

}  // namespace cc::render
