#pragma once
// The minimap: a top-down map camera per body, the renderer that shows one of
// them, and a route to a destination drawn along the navigation mesh.
//
// A MiniMapCamera is an anchor that follows its body on the ground (its
// position, and its heading when rotateWithTarget) with a child camera looking
// straight down from `height`. The anchor's own transform is therefore where
// the body is, usable as the player's position on the map. Its camera is
// orthographic and draws into the texture named `texture` ("minimap"), which
// the renderer's image shows; only the camera of the map being shown is enabled.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation.h"

namespace cc {

class Camera;
class Image;
class LineRenderer;

class MiniMapCamera final : public Behaviour {
    CC_COMPONENT(MiniMapCamera)
  public:
    // The body it follows; empty: its parent.
    Ref<Transform> target;
    float height = 100.0f;           // m above the body
    float orthographicSize = 60.0f;  // m, half the map's height
    bool rotateWithTarget = true;    // heading-up map; off: north (+Z) up
    std::string texture = "minimap";

    // The child camera, made on creation if there is none.
    Camera* camera() const { return camera_.get(); }

    void fields(FieldVisitor& f) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    friend class MiniMapRenderer;
    void follow();
    Ref<Camera> camera_;
};

// Shows one map camera's picture (through `mapImage`, if set). Map cameras not
// shown are switched off so they cost nothing.
class MiniMapRenderer final : public Behaviour {
    CC_COMPONENT(MiniMapRenderer)
  public:
    Ref<Image> mapImage;  // shows the shown camera's texture; optional

    // Shows `map` (null shows none); every other map camera of the scene goes off.
    void showMap(MiniMapCamera* map);
    MiniMapCamera* shownMap() const { return shown_.get(); }

    void fields(FieldVisitor& f) override;

  private:
    Ref<MiniMapCamera> shown_;
};

// A route from `startPoint` to `destination` over the scene's navigation mesh,
// drawn as a line a little above the ground. While shown it is recalculated
// every `recalculateInterval` game seconds as the ends move; a route that
// cannot be found shows no line until it can.
class MiniMapRoute final : public Behaviour {
    CC_COMPONENT(MiniMapRoute)
  public:
    Ref<Transform> startPoint;
    Ref<Transform> destination;
    // Empty: a line on a child "RouteLine", made on creation.
    Ref<LineRenderer> line;
    float lineHeight = 1.0f;  // m above the path
    float lineWidth = 3.0f;   // m; read from above by the map camera
    float recalculateInterval = 0.5f;
    std::uint32_t areaMask = kAllAreas;

    void setStartPoint(Transform* t) { startPoint = Ref<Transform>(t); }
    void setDestination(Transform* t) { destination = Ref<Transform>(t); }
    void clearDestination() { destination.reset(); }
    // Calculates the route now and keeps it shown and up to date.
    void CalculateAndShow();
    // Stops recalculating and hides the line.
    void StopAndHide();
    bool shown() const { return shown_; }
    // The last result: corners along the mesh, start to destination.
    const NavMeshPath& path() const { return path_; }

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void recalculate();
    NavMeshPath path_;
    float sinceCalc_ = 0;
    bool shown_ = false;
};

}  // namespace cc
