#pragma once
// The route line: an animated line along the walkable navigation mesh from
// `startPoint` to `endPoint`, with `interpolationFactor` extra points between
// corners so the line follows the ground closely. One per scene (`Instance`);
// a second destroys its own object.
//
// The path is asked for again only when an end has moved more than
// kRequeryDistance since the last ask (or the last ask found none): a path
// query over the whole city costs far more than the frame it would run in,
// and a still pair of ends has the same path every step.
#include <vector>

#include "platform/engine.h"
#include "platform/navigation.h"

namespace cc {

class LineRenderer;

class MapLine final : public Behaviour {
    CC_COMPONENT(MapLine)
  public:
    static inline MapLine* Instance = nullptr;
    static constexpr float kRequeryDistance = 0.25f;  // m

    Ref<LineRenderer> lineRenderer;  // its own when empty
    Ref<GameObject> startPoint, endPoint;
    float textureSpeed = 0.5f;
    int interpolationFactor = 5;  // points added between two corners
    float textureOffset = 0;
    Vec3 position{0.0f};  // only its height is used: the line object's height

    // (n - 1) * (factor + 1) + 1 points for n corners; fewer than 2 unchanged.
    static std::vector<Vec3> densify(const std::vector<Vec3>& corners, int factor);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    const NavMeshPath& path() const { return path_; }

    void fields(FieldVisitor& f) override;

  private:
    bool endsMoved() const;
    NavMeshPath path_;
    Vec3 askedFrom_{0.0f}, askedTo_{0.0f};
    bool asked_ = false;
};

}  // namespace cc
