/*
 * Runs a stopping area from the physics callbacks. OnTriggerStay hides the marker, brakes the
 * "Player" body and passes a full stop to the BusStopScript above, while Update bobs the marker
 * whenever it is shown. `closed` only decides whether the marker comes back after a vehicle
 * leaves; braking and reporting do not look at it. The marker methods share markerCurrent, the
 * offset added so far, which hideMarker() subtracts again.
 */
#include "levels/BusStopAreaScript.h"

#include <cmath>

#include "levels/BusStopScript.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "util/Enumerables.h"

namespace cc {

namespace {

void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// 0 <= yaw < 360.
float wrap360(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and needs the full turn added to become 270,
    // while 450 gives 90 directly.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

void BusStopAreaScript::Awake() {
    if (Transform* m = transform().find("BusStopMarker")) markerTransform = Ref<Transform>(*m);
    if (Transform* c = transform().find("Cube")) Cube = Ref<Transform>(*c);
    if (auto* mesh = gameObject().getComponent<MeshRenderer>()) ownMesh_ = Ref<MeshRenderer>(*mesh);
    closed = true;
    // Switched off directly, because hideMarker() returns early while marketEnabled is false, its
    // default, and would leave the object visible.
    if (Transform* m = markerTransform.get()) m->gameObject().setActive(false);
    Enumerables::ForEach(Guides, [](const Ref<GameObject>& g) { setActive(g, false); });
}

void BusStopAreaScript::OnEnable() {
    Enumerables::ForEach(Guides, [](const Ref<GameObject>& g) { setActive(g, true); });
}

void BusStopAreaScript::OnDisable() {
    Enumerables::ForEach(Guides, [](const Ref<GameObject>& g) { setActive(g, false); });
}

void BusStopAreaScript::Activate() {
    closed = false;
    showMarker();
}

void BusStopAreaScript::Deactivate() {
    closed = true;
    hideMarker();
}

void BusStopAreaScript::showMarker() {
    // The present position counts as rest from here on, so hideMarker() can undo exactly what
    // Update() adds.
    markerCurrent = Vec3(0.0f);
    marketEnabled = true;
    if (Transform* m = markerTransform.get()) m->gameObject().setActive(true);
}

void BusStopAreaScript::hideMarker() {
    if (!marketEnabled) return;
    marketEnabled = false;
    if (Transform* m = markerTransform.get()) {
        m->setPosition(m->position() - markerCurrent);  // back to rest
        m->gameObject().setActive(false);
    }
    markerCurrent = Vec3(0.0f);
}

void BusStopAreaScript::Update() {
    if (!marketEnabled) return;
    const Vec3 step =
        kUp * float(world().time().deltaTime) * markerEffectDirection * markerEffectSpeed;
    markerCurrent += step;
    if (Transform* m = markerTransform.get()) m->setPosition(m->position() + step);
    // Turns once per swing: past the height it heads back, and may turn again
    // only after it is within the height once more.
    if (glm::length(markerCurrent) > markerEffectHeight) {
        // The length has no sign, so one test serves both ends: with the defaults the marker
        // swings between about +0.4 and -0.4 m, a full cycle of some 1.6 s. Without `converted`, a
        // short frame after a long one could leave the marker still outside and turn it outwards
        // again.
        if (!converted) {
            markerEffectDirection = -markerEffectDirection;
            converted = true;
        }
    } else {
        converted = false;
    }
}

void BusStopAreaScript::setCubeColor(Color c) {
    MeshRenderer* r = Cube ? Cube->gameObject().getComponent<MeshRenderer>() : nullptr;
    if (MaterialPtr m = r ? r->material() : nullptr) m->setColor(c);
}

void BusStopAreaScript::OnTriggerEnter(Collider&) {
    setCubeColor(entercolor);
}

void BusStopAreaScript::OnTriggerExit(Collider& other) {
    setCubeColor(exitcolor);
    if (other.gameObject().tag == "Player" && !closed) showMarker();
}

bool BusStopAreaScript::aligned(float vehicleYaw, float areaYaw, float tol) {
    float a = wrap360(vehicleYaw) - wrap360(areaYaw) - 90.0f;
    if (a < 0) a += 360.0f;
    return a > 360.0f - tol || a < tol || (a > 180.0f - tol && a < 180.0f + tol);
}

void BusStopAreaScript::OnTriggerStay(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    hideMarker();
    Rigidbody* body = other.gameObject().getComponentInParent<Rigidbody>();
    if (!body) return;
    // Braking works on the ground speed: the up and down of a car resting on
    // its springs never settles below a millimetre a second, and braking it
    // would hold the car up.
    const Vec3 before = body->velocity();
    // With the default 0.05, 10 m/s becomes about 9.52 after one step. A vehicle with several
    // "Player" colliders is braked once for each of them.
    Vec3 ground = Vec3(before.x, 0, before.z) / (1.0f + areaFriction);
    body->setVelocity({ground.x, before.y, ground.z});
    const Vec3 at = other.transform().position(), centre = transform().position();
    const bool inBox =
        std::abs(at.x - centre.x) < tolarance.x && std::abs(at.z - centre.z) < tolarance.y;
    if (!inBox) {
        if (MeshRenderer* mesh = ownMesh_.get()) mesh->setEnabled(showOnEnter);
        return;
    }
    // This is the speed after the braking above, so with the defaults a car at 3.1 m/s counts as
    // 2.95 and passes the limit of 3.
    const float speed = glm::length(ground);
    if (speed >= maxSpeed || !aligned(body->transform().eulerAngles().y,
                                      transform().eulerAngles().y, angleDifferenceTolarance))
        return;
    ground /= 1.0f + tolaranceAreaFriction;
    // Division alone never reaches zero, so the last crawl is cut off here. `speed` was taken
    // before the extra braking, and the same value decides the report below.
    if (speed < kStoppedSpeed) ground = Vec3(0.0f);
    body->setVelocity({ground.x, before.y, ground.z});
    if (speed < kStoppedSpeed) StopDetected(other, at - centre);
}

void BusStopAreaScript::StopDetected(Collider&, Vec3) {
    // An area with no BusStopScript on itself or a parent still brakes, but its reports go
    // nowhere.
    if (auto* stop = gameObject().getComponentInParent<BusStopScript>()) stop->StopDetected(*this);
}

const OperationTable& BusStopAreaScript::operations() const {
    static const OperationTable table{op("Activate", &BusStopAreaScript::Activate),
                                      op("Deactivate", &BusStopAreaScript::Deactivate)};
    return table;
}

void BusStopAreaScript::fields(FieldVisitor& f) {
    f("tolarance", tolarance);
    f("maxSpeed", maxSpeed);
    f("areaFriction", areaFriction);
    f("tolaranceAreaFriction", tolaranceAreaFriction);
    f("angleDifferenceTolarance", angleDifferenceTolarance);
    f("showOnEnter", showOnEnter);
    f("entercolor", entercolor);
    f("exitcolor", exitcolor);
    f("closed", closed);
    f("marketEnabled", marketEnabled);
    f("markerEffectDirection", markerEffectDirection);
    f("markerEffectHeight", markerEffectHeight);
    f("markerEffectSpeed", markerEffectSpeed);
    f("markerCurrent", markerCurrent);
    f("converted", converted);
    f("markerTransform", markerTransform);
    f("Cube", Cube);
    f("Guides", Guides);
}

}  // namespace cc
