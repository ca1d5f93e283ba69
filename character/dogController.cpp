/*
 * Moves the dog in each physics step according to two flags: isFollowingPlayer selects follow,
 * otherwise isFetchingBall selects fetch, and with both false comeBack runs. THROW starts the
 * timed throwBall sequence, which creates the ball and switches the flags to fetching. Reaching
 * the ball clears both flags, and comeBack sets the following flag and reopens the throw. Without
 * a player reference the dog does not move.
 */
#include "character/dogController.h"

#include <algorithm>

#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "profile/PrefKeys.h"

namespace cc {

namespace {

// Straight toward `target` by at most `maxStep`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 target, float maxStep) {
    const Vec3 d = target - from;
    const float len = glm::length(d);
    // A gap no longer than the step returns the target itself, e.g. 0.15 m left with a 0.2 m step,
    // so the mover lands on the point instead of swinging past it. The zero test keeps a zero
    // length out of the division below.
    if (len <= maxStep || len == 0.0f) return target;
    return from + d / len * maxStep;
}

}  // namespace

void dogController::OnEnable() {
    isFollowingPlayer = true;
    isFetchingBall = false;
    nextBall = false;
    if (GameObject* left = ball.get()) world().destroy(*left);
    ball.reset();
}

void dogController::FixedUpdate() {
    Transform* p = player.get();
    if (!p) return;
    const float dt = float(world().time().deltaTime);
    if (isFollowingPlayer)
        follow(*p, dt);
    else if (isFetchingBall)
        fetch(dt);
    else
        comeBack(*p, dt);
}

void dogController::setGait(bool running, bool walking) {
    if (Animator* a = dogAnimator.get()) {
        a->setBool("IsRunning", running);
        a->setBool("IsWalking", walking);
    }
}

void dogController::follow(Transform& p, float dt) {
    const Vec3 target = p.position() + p.forward() * forwardDistance +
                        p.right() * distanceFromPlayer + p.up() * upwardDistance;
    // Closes a share of the remaining gap: at followSpeed 5 and a dt of 0.02 s, one tenth per
    // step. The clamp keeps a dt above 0.2 s from carrying the dog beyond the target.
    const float t = std::clamp(followSpeed * dt, 0.0f, 1.0f);
    transform().setPosition(glm::mix(transform().position(), target, t));
    transform().setRotation(p.rotation());
    const Rigidbody* body = p.gameObject().getComponent<Rigidbody>();
    const float v = body ? glm::length(body->velocity()) : 0.0f;
    // Standing still, or exactly at the threshold, leaves the dog idle.
    if (v >= 0.1f && v < walkSpeedThreshold)
        setGait(false, true);
    else
        setGait(v > walkSpeedThreshold, false);
}

void dogController::fetch(float dt) {
    GameObject* b = ball.get();
    if (!b) return;  // taken by something else: the dog waits where it is
    const Vec3 target = b->transform().position() + kUp * upwardDistance;
    transform().setPosition(moveTowards(transform().position(), target, fetchSpeed * dt));
    setGait(true, false);
    if (glm::distance(transform().position(), target) < kPickUpDistance) {
        // With isFollowingPlayer cleared as well, the next step goes to comeBack. nextBall stays
        // set, so no new throw can start on the way back.
        isFetchingBall = false;
        world().destroy(*b);
        ball.reset();
        isFollowingPlayer = false;
    }
}

void dogController::comeBack(Transform& p, float dt) {
    // Straight ahead of the character, without the sideways offset of follow, which eases the dog
    // over to the right once it takes over again.
    const Vec3 target = p.position() + p.forward() * forwardDistance + kUp * upwardDistance;
    transform().setPosition(moveTowards(transform().position(), target, returnSpeed * dt));
    if (glm::distance(transform().position(), p.position()) > 1e-4f)
        transform().lookAt(p.position());
    setGait(true, false);
    if (glm::distance(transform().position(), target) <= kBackDistance) {
        nextBall = false;
        adShow = false;
        isFollowingPlayer = true;
        isFetchingBall = false;
        world().analytics().logEvent("Dog_Collect_Ball");
    }
}

void dogController::ballThrowing() {
    THROW();
}

void dogController::THROW() {
    // Both tests are needed: nextBall covers the wait before the ball exists and the run back
    // after it is gone, and `ball` covers one still lying in the scene.
    if (!nextBall && !ball) startSequence(throwBall());
    if (!adShow) {
        // Nothing reads the key; it is kept as the game has always written it.
        world().prefs().setInt(PrefKeys::loadInterstitialAD, 5);
        adShow = true;
    }
}

Sequence dogController::throwBall() {
    if (Animator* a = playerAnim.get()) a->setTrigger("BallThrow");
    nextBall = true;
    co_await seconds(kBarkDelay);
    if (AudioSource* bark = dogSound.get()) bark->play();
    co_await seconds(kReleaseDelay);
    // Looked up only after the waits, since either object may have gone meanwhile. The direction
    // is also read here, so the ball leaves the way the character faces at release, not at the
    // tap.
    Transform* p = player.get();
    GameObject* prefab = ballPrefab.get();
    if (!p || !prefab) co_return;  // nothing to throw: the dog stays in the throw
    const Vec3 forward = p->forward();
    GameObject& thrown =
        world().instantiate(*prefab, p->position() + forward * 2.0f + kUp, Quat(1, 0, 0, 0));
    if (auto* rb = thrown.getComponent<Rigidbody>())
        rb->addForce(forward * kThrowImpulse, ForceMode::Impulse);
    ball = Ref<GameObject>(thrown);
    // The dog has kept following through both waits; it turns to fetching only now that `ball` is
    // filled.
    isFollowingPlayer = false;
    isFetchingBall = true;
}

// Tests the flags in the same order as FixedUpdate, so the text names the branch that runs.
const char* dogController::state() const {
    if (isFollowingPlayer) return "following";
    if (isFetchingBall) return "fetching";
    return "returning";
}

const OperationTable& dogController::operations() const {
    static const OperationTable table{op("ballThrowing", &dogController::ballThrowing),
                                      op("THROW", &dogController::THROW)};
    return table;
}

void dogController::fields(FieldVisitor& f) {
    f("player", player, required);
    f("playerAnim", playerAnim);
    f("distanceFromPlayer", distanceFromPlayer);
    f("forwardDistance", forwardDistance);
    f("upwardDistance", upwardDistance);
    f("walkSpeedThreshold", walkSpeedThreshold);
    f("followSpeed", followSpeed);
    f("fetchSpeed", fetchSpeed);
    f("returnSpeed", returnSpeed);
    f("dogAnimator", dogAnimator);
    f("ballPrefab", ballPrefab, required);
    f("ball", ball);
    f("isFollowingPlayer", isFollowingPlayer);
    f("isFetchingBall", isFetchingBall);
    f("nextBall", nextBall);
    f("dogSound", dogSound);
    f("adShow", adShow);
    f.shown("state", std::string(state()));
}

}  // namespace cc
