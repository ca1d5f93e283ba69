/*
 * Moves its object in a straight line at a steady pace from where it stood to a chosen target.
 * MoveToTarget() records the start and raises isLerping; Update() then does the moving and lowers
 * the flag on arrival or when the target is missing.
 */
#include "props/CameraLerpBetweenTargets.h"

#include <algorithm>

namespace cc {

void CameraLerpBetweenTargets::Start() {
    instance = this;
}

void CameraLerpBetweenTargets::OnDestroy() {
    // A later instance may have taken the pointer over, and must not lose it when an older one is
    // destroyed.
    if (instance == this) instance = nullptr;
}

void CameraLerpBetweenTargets::MoveToTarget(int targetIndex) {
    currentTargetIndex = targetIndex;
    // Starting from the present position lets a new call interrupt a glide without a jump.
    startPosition = transform().position();
    lerpTime = 0;
    isLerping = true;
}

void CameraLerpBetweenTargets::Update() {
    if (!isLerping) return;
    const size_t i = size_t(currentTargetIndex);
    Transform* target =
        currentTargetIndex >= 0 && i < targetPositions.size() ? targetPositions[i].get() : nullptr;
    if (!target) {
        isLerping = false;  // no such viewpoint: stay put
        return;
    }
    lerpTime += world().time().deltaTime * moveSpeed;
    // With moveSpeed 2 and frames of 0.3 s, lerpTime goes 0.6, then 1.2; the clamp makes the
    // second step end at the target instead of beyond it.
    const float t = std::clamp(lerpTime, 0.0f, 1.0f);
    transform().setPosition(startPosition + (target->position() - startPosition) * t);
    if (lerpTime >= 1) {
        isLerping = false;
        lerpTime = 0;
    }
}

const OperationTable& CameraLerpBetweenTargets::operations() const {
    static const OperationTable table{op("MoveToTarget", &CameraLerpBetweenTargets::MoveToTarget)};
    return table;
}

void CameraLerpBetweenTargets::fields(FieldVisitor& f) {
    f.shown("instance", instance == this);
    f("targetPositions", targetPositions);
    f("moveSpeed", moveSpeed);
    f("currentTargetIndex", currentTargetIndex);
    f("startPosition", startPosition);
    f("lerpTime", lerpTime);
    f("isLerping", isLerping);
}

}  // namespace cc
