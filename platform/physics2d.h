#pragma once
// 2D contacts (the fortune wheel's pins and segments meeting its pointer).
//
// A Physics2DSpace behaviour owns a flat world: every Collider2D below its
// object when it starts takes part, in the space object's local X-Z plane
// (seen from above: a 2D point (x, y) is local (x, 0, y); a body's angle is
// its turn about the space's up axis). Bodies follow their transforms: each
// frame, after LateUpdate work, the space moves every body to its object's
// pose in as many small steps as it takes (at most kMaxTurnPerStep degrees
// and kMaxMovePerStep of the space's units each), so a fast disc never skips
// a pin between two frames. Contacts are reported after the move, in the
// order they began: OnTriggerEnter2D when either collider is a trigger,
// OnCollisionEnter2D otherwise, to every behaviour on the collider's object
// that is a Contact2DListener. Nothing pushes anything: contacts are reports only.
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace cc {

class Collider2D;

enum class BodyType2D { Static, Kinematic, Dynamic };

// A moving part: its object and everything below it move as one.
class Rigidbody2D final : public Component {
    CC_COMPONENT(Rigidbody2D)
  public:
    BodyType2D bodyType = BodyType2D::Kinematic;
    void fields(FieldVisitor& f) override;
};

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset{0.0f};  // in its object's local 2D frame
    void fields(FieldVisitor& f) override;
};

class CircleCollider2D final : public Collider2D {
    CC_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f;
    void fields(FieldVisitor& f) override;
};

// A convex polygon of 3 to 8 points, counter-clockwise or clockwise.
class PolygonCollider2D final : public Collider2D {
    CC_COMPONENT(PolygonCollider2D)
  public:
    std::vector<Vec2> points;
    void fields(FieldVisitor& f) override;
};

// Implemented by behaviours that want the 2D contacts of their object.
class Contact2DListener {
  public:
    virtual ~Contact2DListener() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionExit2D(Collider2D& /*other*/) {}
};

struct Physics2DWorld;

class Physics2DSpace final : public Behaviour {
    CC_COMPONENT(Physics2DSpace)
  public:
    static constexpr float kMaxTurnPerStep = 3.0f;  // degrees
    static constexpr float kMaxMovePerStep = 0.05f;
    static constexpr int kMaxSteps = 256;

    Physics2DSpace();
    Physics2DSpace(const Physics2DSpace& o);  // a copy builds its own world
    ~Physics2DSpace() override;

    void Start() override;
    void LateUpdate() override;
    void fields(FieldVisitor& f) override;

    // Contacts reported so far; for tests and the console.
    int contactsReported() const { return reported_; }

  private:
    std::unique_ptr<Physics2DWorld> world2d_;
    int reported_ = 0;
};

}  // namespace cc
