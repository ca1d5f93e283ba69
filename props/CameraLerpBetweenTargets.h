#pragma once
// The garage camera's glide between viewpoints: MoveToTarget(i) moves this
// object to entry i of targetPositions over 1 / moveSpeed seconds, following
// the target if it moves. Only the position changes.
#include <vector>

#include "platform/engine.h"

namespace cc {

class CameraLerpBetweenTargets final : public Behaviour {
    CC_COMPONENT(CameraLerpBetweenTargets)
  public:
    static inline CameraLerpBetweenTargets* instance = nullptr;  // the last one started

    std::vector<Ref<Transform>> targetPositions;
    float moveSpeed = 2;
    int currentTargetIndex = 0;
    Vec3 startPosition{0.0f};
    float lerpTime = 0;  // 0..1 of the glide
    bool isLerping = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void MoveToTarget(int targetIndex);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
