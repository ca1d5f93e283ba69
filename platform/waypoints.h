#pragma once
// HUD waypoints: world targets shown as markers on the HUD at the point of the
// screen where the player camera sees them, with the player's distance to each.
//
// Each frame (LateUpdate, after cameras have moved) every target is projected
// through `playerCamera` onto a screen of the marker's canvas reference size.
// A target in view places its marker there; one behind the camera or off screen
// is pinned to the nearest screen edge when `clampToEdges`, else hidden.
// Targets nearer than `hideWithin` (arrived) or farther than `maxDistance`
// (0: no limit) are hidden.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class Camera;
class Text;

struct WaypointTarget {
    Ref<Transform> target;
    Ref<GameObject> marker;         // a HUD object directly under a full-screen canvas; optional
    Ref<Text> distanceText;         // shows the distance as "125 m"; optional
    Vec3 offset{0.0f, 2.0f, 0.0f};  // world offset above the target's origin

    // Results of the last update.
    Vec2 screenPosition{0.0f};  // reference pixels, origin top left; the marker's centre
    float distance = 0;         // m from the player transform
    bool onScreen = false;      // in front of the camera and inside the screen
    bool visible = false;       // the marker is shown

    void fields(FieldVisitor& f) {
        f("target", target);
        f("marker", marker);
        f("distanceText", distanceText);
        f("offset", offset);
        f("screen", screenPosition);
        f("distance", distance);
        f("onScreen", onScreen);
        f("visible", visible);
    }
};

class HudWaypointSystem final : public Behaviour {
    CC_COMPONENT(HudWaypointSystem)
  public:
    Ref<Camera> playerCamera;
    Ref<Transform> player;  // distances are measured from here
    std::vector<WaypointTarget> targets;
    bool clampToEdges = true;
    float edgeMargin = 60.0f;           // reference pixels kept from the edges when pinned
    float hideWithin = 0.0f;            // m
    float maxDistance = 0.0f;           // m; 0: no limit
    Vec2 screenSize{1920.0f, 1080.0f};  // used when a marker has no canvas

    void setPlayer(Camera* camera, Transform* playerTransform);
    // Adds a target (or updates the one on `target`); returns its index.
    int addTarget(Transform& target, GameObject* marker = nullptr, Text* distanceText = nullptr);
    void removeTarget(const Transform& target);
    void clearTargets();
    const WaypointTarget* find(const Transform& target) const;

    // Projection as the update does it, for a screen of `screen` pixels.
    // False when `world` is behind the camera; `out` is then where it would be
    // as far in front, on the side (left, right, above, below) the target is.
    static bool project(const Camera& camera, Vec3 world, Vec2 screen, Vec2& out);

    void fields(FieldVisitor& f) override;

  protected:
    void LateUpdate() override;

  private:
    void update(WaypointTarget& w);
};

}  // namespace cc
