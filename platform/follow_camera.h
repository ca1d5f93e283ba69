#pragma once
// A chase camera for vehicles: follows its target from behind and above,
// turning with its heading only (never with its lean or pitch). Each vehicle
// derives its own with the distances that suit it.
#include "platform/engine.h"

namespace cc {

// Moves its own object in LateUpdate; jumps to its place when shown or given
// a new target.
class FollowCamera : public Behaviour {
  public:
    Ref<Transform> target;
    float distance;    // behind the target, m
    float height;      // above the target's origin, m
    float lookHeight;  // the point looked at, above the target's origin
    float followRate;  // 1/s: how quickly the camera closes on its place

    // Jumps to its place behind the target now.
    void snap();
    void OnEnable() override { followed_ = nullptr; }
    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

  protected:
    FollowCamera(float distance, float height, float lookHeight, float followRate)
        : distance(distance), height(height), lookHeight(lookHeight), followRate(followRate) {}

  private:
    Vec3 place() const;
    const Transform* followed_ = nullptr;  // compared only, never read
};

}  // namespace cc
