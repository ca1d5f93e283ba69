/*
 * Moves a Bullet body as a walking character and places the camera that follows it. Each fixed
 * step probes the ground, turns input into a wanted horizontal velocity, steers the body toward it
 * by a bounded amount, settles a pending jump and turns the body. The frame update latches the
 * jump button and feeds the animator; both sides share live_, which carries the jump request one
 * way and the grounded state the other. The camera orbits a pivot above its target and moves
 * closer when a wall is in between.
 */
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/animation.h"
#include "platform/character.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "runtime/character/ray_probe.h"
#include "runtime/physics/bullet_access.h"
#include "runtime/physics/conversions.h"

namespace cc {

using detail::toBt;
using detail::toGlm;

namespace {

// Just after take-off the ground is still within the probe; ignore it while rising.
constexpr float kTakeOffGrace = 0.2f;
// Velocity corrections smaller than this are left out, so a standing character sleeps.
constexpr float kStillEnough = 1e-3f;

// Angle around the up axis measured from +Z, so (1, 0, 0) gives a quarter turn; only x and z
// count.
float yawOf(Vec3 direction) {
    return std::atan2(direction.x, direction.z);
}

}  // namespace

const OperationTable& ThirdPersonCharacter::operations() const {
    static const OperationTable table{op("Jump", &ThirdPersonCharacter::Jump)};
    return table;
}

// Only latches the request. The next FixedUpdate that gets past its body checks uses it up,
// grounded or not, so a press in mid-air is not saved for the landing.
void ThirdPersonCharacter::Jump() {
    live_.jumpRequested = true;
}

// Held values replace the axes and the Run button until releaseWalk. Update also ignores the Jump
// button meanwhile, so a script that holds the walk has to call Jump itself.
void ThirdPersonCharacter::holdWalk(float forward, float right, bool run) {
    live_.holding = true;
    live_.heldForward = std::clamp(forward, -1.0f, 1.0f);
    live_.heldRight = std::clamp(right, -1.0f, 1.0f);
    live_.heldRun = run;
}

void ThirdPersonCharacter::releaseWalk() {
    live_.holding = false;
}

Rigidbody* ThirdPersonCharacter::body() const {
    if (!live_.body) live_.body = gameObject().getComponent<Rigidbody>();
    return live_.body.get();
}

float ThirdPersonCharacter::speed() const {
    const Rigidbody* rb = body();
    if (!rb) return 0;
    const Vec3 v = rb->velocity();
    return glm::length(Vec3(v.x, 0.0f, v.z));
}

void ThirdPersonCharacter::Awake() {
    if (!animator) animator = gameObject().getComponentInChildren<Animator>(true);
    live_.body = gameObject().getComponent<Rigidbody>();
}

// Starting at the full grace time lets the first ground check probe at once, even if the body is
// already rising.
void ThirdPersonCharacter::OnEnable() {
    live_.jumpRequested = false;
    live_.grounded = false;
    live_.airborneFor = kTakeOffGrace;
}

Vec3 ThirdPersonCharacter::wantedVelocity(bool& run) const {
    float forward, right;
    if (live_.holding) {
        forward = live_.heldForward;
        right = live_.heldRight;
        run = live_.heldRun;
    } else {
        Input& in = world().input();
        forward = std::clamp(in.getAxis("Vertical"), -1.0f, 1.0f);
        right = std::clamp(in.getAxis("Horizontal"), -1.0f, 1.0f);
        run = in.getButton("Run");
    }
    Vec3 ahead = kForward;
    if (const Transform* cam = cameraTransform.get()) {
        const Vec3 f = cam->forward(), u = cam->up();
        ahead = Vec3(f.x, 0.0f, f.z);
        // Looking straight down: the top of the view points ahead.
        if (glm::length(ahead) < 1e-3f) ahead = Vec3(u.x, 0.0f, u.z);
        ahead = glm::length(ahead) < 1e-3f ? kForward : glm::normalize(ahead);
    }
    // With ahead at +Z this gives +X, so a positive right input moves toward the right of the
    // view.
    const Vec3 side = glm::cross(kUp, ahead);
    Vec3 dir = ahead * forward + side * right;
    const float len = glm::length(dir);
    // Only lengths above one are scaled. Full forward and right (1.41) comes down to 1, while a
    // half-pressed stick keeps its half speed.
    if (len > 1) dir /= len;
    return dir * (run ? tuning.runSpeed : tuning.walkSpeed);
}

// Casts down from the capsule's middle for half its height plus groundProbe, so the ray ends just
// below the feet. Without a capsule the middle is taken one up vector above the body's position.
void ThirdPersonCharacter::groundCheck(Rigidbody& rb) {
    Vec3 middle = rb.position() + kUp;
    float reach = 1.0f;
    if (const auto* capsule = gameObject().getComponent<CapsuleCollider>()) {
        middle = rb.position() + capsule->center();
        reach = capsule->height() * 0.5f;
    }
    const float rising = rb.velocity().y;
    if (live_.airborneFor < kTakeOffGrace && rising > 0.5f) {
        live_.grounded = false;
        return;
    }
    const auto hit =
        bodies::probe(world().physics(), &rb, middle, -kUp, reach + tuning.groundProbe);
    // The normal is a unit vector, so its y is the cosine of the slope angle. A maxSlope of 60
    // degrees accepts y from 0.5 up; no hit means not grounded.
    live_.grounded = hit && hit->normal.y >= std::cos(glm::radians(tuning.maxSlope));
}

void ThirdPersonCharacter::FixedUpdate() {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic()) return;
    btRigidBody* b = bullet::rigidBody(*rb);
    if (!b) return;
    // The controller alone decides how it slides; its body rebuilds keep this.
    if (b->getFriction() != 0) b->setFriction(0);
    const float dt = world().time().deltaTime;
    const float g = glm::length(world().physics().gravity());

    // Must come before airborneFor is updated, because the check reads the time in the air as the
    // previous step left it.
    groundCheck(*rb);
    live_.airborneFor = live_.grounded ? 0.0f : live_.airborneFor + dt;

    bool run = false;
    const Vec3 want = wantedVelocity(run);
    live_.running = run && glm::length(want) > 0;
    Vec3 v = toGlm(b->getLinearVelocity());
    Vec3 change = want - Vec3(v.x, 0.0f, v.z);
    // Caps the velocity change of one step. At an acceleration of 20 and a step of 0.02 the limit
    // is 0.4, so a wanted change of 5 is scaled by 0.08. The change has no y part, which leaves
    // falling to gravity.
    const float limit = (live_.grounded ? tuning.groundAcceleration : tuning.airAcceleration) * dt;
    const float len = glm::length(change);
    if (len > limit) change *= limit / len;
    bool moved = len > kStillEnough;
    if (moved) v += change;

    if (live_.jumpRequested) {
        live_.jumpRequested = false;
        if (live_.grounded) {
            // Take-off speed that gravity uses up at jumpHeight: with g 9.81 and a height of 1 it
            // is about 4.43. It replaces the vertical speed instead of adding to it.
            v.y = std::sqrt(2 * g * tuning.jumpHeight);
            moved = true;
            live_.grounded = false;
            live_.airborneFor = 0;
            if (animator) animator->setTrigger(kJumpTrigger);
        }
    }
    if (moved) {
        b->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so it is activated here.
        b->activate(true);
    }

    // Face the way it is asked to go.
    if (glm::length(want) > 0.1f) {
        const float now = yawOf(rb->rotation() * kForward);
        // Wraps the difference to half a turn either way, so the body takes the short way round:
        // from 170 to -170 degrees the raw -340 becomes 20.
        const float delta = std::remainder(yawOf(want) - now, glm::two_pi<float>());
        const float reach = glm::radians(tuning.turnSpeed) * dt;
        if (std::abs(delta) > 1e-4f)
            rb->setRotation(glm::angleAxis(now + std::clamp(delta, -reach, reach), kUp));
    }
}

void ThirdPersonCharacter::Update() {
    // Read per frame and latched, so a press in a frame without a physics step still reaches the
    // next one.
    if (!live_.holding && world().input().getButtonDown("Jump")) Jump();
    if (Animator* a = animator.get()) {
        a->setFloat(kSpeedParam, speed());
        a->setBool(kGroundedParam, live_.grounded);
    }
}

void ThirdPersonCharacter::fields(FieldVisitor& f) {
    f("cameraTransform", cameraTransform);
    f("animator", animator);
    f.shown("speed_kmh", speedKmh());
    f.shown("grounded", live_.grounded);
    f.shown("running", live_.running);
    f.shown("held", live_.holding);
}

// ---- camera -----------------------------------------------------------------

void ThirdPersonCamera::snapBehind() {
    if (!target) return;
    followed_ = target.get();
    yaw = glm::degrees(yawOf(target->forward()));
}

void ThirdPersonCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    // A changed target swings the view behind it once; after that the yaw belongs to the mouse.
    // Pitch is kept.
    if (t != followed_) snapBehind();
    Input& in = world().input();
    yaw += in.getAxis("Mouse X") * lookSensitivity;
    pitch = std::clamp(pitch - in.getAxis("Mouse Y") * lookSensitivity, minPitch, maxPitch);
    const Quat view = eulerDegrees({pitch, yaw, 0});
    const Vec3 pivot = t->position() + kUp * pivotHeight;
    const Vec3 back = -(view * kForward);
    float d = distance;
    const Rigidbody* own = t->gameObject().getComponent<Rigidbody>();
    // The ray skips the target's own body and starts at the pivot. A wall at 2.0 with a margin of
    // 0.2 puts the camera at 1.8; one nearer than the margin puts it on the pivot itself.
    if (auto hit = bodies::probe(world().physics(), own, pivot, back, distance))
        d = std::max(0.0f, hit->distance - wallMargin);
    transform().setPositionAndRotation(pivot + back * d, view);
}

void ThirdPersonCamera::fields(FieldVisitor& f) {
    f("target", target, required);
    f("distance", distance);
    f("pivotHeight", pivotHeight);
    f("yaw", yaw);
    f("pitch", pitch);
}

}  // namespace cc
