// Physics2DSpace on Box2D. Every fixture is a Box2D sensor, so Box2D only
// reports overlaps and never solves them; Box2D wants a dynamic body in any
// pair it tests, so every body is dynamic to it, without gravity, and is
// placed by hand each sub-step.
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/log.h"
#include "platform/physics2d.h"

namespace cc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Brings an angle into -pi..pi by whole turns, so the difference of two angles becomes the shorter
// way round: 350 degrees becomes -10.
float wrapPi(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// An object's 2D pose in the space's plane.
struct Pose2D {
    b2Vec2 p{0, 0};
    float angle = 0;
};

// The plane is the space's local X and Z, with Z taken as the 2D y. The angle is where the
// object's right axis points once projected onto that plane.
Pose2D poseIn(const Transform& space, const Transform& t) {
    const Vec3 local = space.inverseTransformPoint(t.position());
    const Vec3 right = glm::inverse(space.rotation()) * t.rotation() * kRight;
    return {{local.x, local.z}, std::atan2(right.z, right.x)};
}

// A point of an object's own 2D frame in its body's frame.
b2Vec2 intoBody(const Pose2D& body, const Pose2D& part, Vec2 p) {
    // Goes out to the plane through the part's pose, then back through the inverse of the body's.
    // With the part at (3, 0) unturned and the body at (1, 0) turned 90 degrees, the point (0, 0)
    // lies (2, 0) away from the body and becomes (0, -2) in its frame.
    const float c = std::cos(part.angle), s = std::sin(part.angle);
    const b2Vec2 world{part.p.x + c * p.x - s * p.y, part.p.y + s * p.x + c * p.y};
    const float bc = std::cos(-body.angle), bs = std::sin(-body.angle);
    const b2Vec2 d{world.x - body.p.x, world.y - body.p.y};
    return {bc * d.x - bs * d.y, bs * d.x + bc * d.y};
}

}  // namespace

// The Box2D side of a space. Contacts are only recorded during a step, because Box2D locks its
// world while it calls back; LateUpdate hands them on afterwards.
struct Physics2DWorld : b2ContactListener {
    struct Body {
        Ref<GameObject> object;
        b2Body* body = nullptr;
    };
    struct Event {
        Ref<Collider2D> a, b;
        bool begin;
    };

    b2World world{b2Vec2(0, 0)};
    std::vector<Body> bodies;
    std::vector<Event> events;
    // A fixture's user data is its place here plus one: a handle, so a
    // collider destroyed meanwhile reads as empty rather than dangling.
    std::vector<Ref<Collider2D>> colliders;

    Physics2DWorld() { world.SetContactListener(this); }

    uintptr_t keep(Collider2D& c) {
        colliders.emplace_back(c);
        return colliders.size();
    }
    // Zero, which marks a fixture without a handle, and numbers past the end give an empty
    // reference.
    Ref<Collider2D> colliderOf(b2Fixture* f) const {
        const uintptr_t i = f->GetUserData().pointer;
        return i > 0 && i <= colliders.size() ? colliders[i - 1] : Ref<Collider2D>();
    }
    void record(b2Contact* c, bool begin) {
        events.push_back({colliderOf(c->GetFixtureA()), colliderOf(c->GetFixtureB()), begin});
    }
    void BeginContact(b2Contact* c) override { record(c, true); }
    void EndContact(b2Contact* c) override { record(c, false); }
};

Physics2DSpace::Physics2DSpace() = default;
// Copies the behaviour part alone: the copy has no world until its own Start builds one.
Physics2DSpace::Physics2DSpace(const Physics2DSpace& o) : Behaviour(o) {}
Physics2DSpace::~Physics2DSpace() = default;

// Builds bodies and fixtures once, from the poses at this moment. Fixture geometry is stored in
// the body's frame, so LateUpdate only has to place the bodies.
void Physics2DSpace::Start() {
    world2d_ = std::make_unique<Physics2DWorld>();
    Physics2DWorld& w = *world2d_;
    const Transform& space = transform();
    // One Box2D body per Rigidbody2D, and one for the colliders without one.
    auto bodyFor = [&](GameObject* owner) -> b2Body* {
        // Colliders with the same owner share a body, and Box2D makes no contacts within one body,
        // so two colliders without a Rigidbody2D never report each other.
        for (auto& b : w.bodies)
            if (b.object.get() == owner) return b.body;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        // Box2D skips pairs in which both bodies sleep.
        def.allowSleep = false;
        if (owner) {
            const Pose2D pose = poseIn(space, owner->transform());
            def.position = pose.p;
            def.angle = pose.angle;
        }
        b2Body* body = w.world.CreateBody(&def);
        w.bodies.push_back({owner ? Ref<GameObject>(*owner) : Ref<GameObject>(), body});
        return body;
    };
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>()) {
        Rigidbody2D* rb = c->gameObject().getComponentInParent<Rigidbody2D>();
        GameObject* owner = rb ? &rb->gameObject() : nullptr;
        b2Body* body = bodyFor(owner);
        const Pose2D bodyPose = owner ? poseIn(space, owner->transform()) : Pose2D{};
        const Pose2D part = poseIn(space, c->transform());
        b2FixtureDef fd;
        fd.isSensor = true;
        fd.userData.pointer = w.keep(*c);
        if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
            b2CircleShape s;
            s.m_p = intoBody(bodyPose, part, circle->offset);
            s.m_radius = std::max(circle->radius, 0.001f);
            // CreateFixture clones the shape, so the local one may go out of scope.
            fd.shape = &s;
            body->CreateFixture(&fd);
        } else if (auto* poly = dynamic_cast<PolygonCollider2D*>(c)) {
            if (poly->points.size() < 3 || poly->points.size() > b2_maxPolygonVertices) {
                logError(c->gameObject().path() + ": a 2D polygon needs 3 to 8 points; left out");
                continue;
            }
            std::vector<b2Vec2> pts;
            for (Vec2 p : poly->points) pts.push_back(intoBody(bodyPose, part, p + poly->offset));
            b2PolygonShape s;
            s.Set(pts.data(), int(pts.size()));  // Box2D keeps the points' convex hull
            fd.shape = &s;
            body->CreateFixture(&fd);
        }
    }
}

// Moves each body from where Box2D has it to its object's current pose in equal sub-steps, then
// tells listeners what began or ended. All bodies advance by the same fraction, so a quick pass
// through a collider can show up as an enter and an exit in one frame.
void Physics2DSpace::LateUpdate() {
    if (!world2d_) return;
    Physics2DWorld& w = *world2d_;
    const Transform& space = transform();
    struct Move {
        b2Body* body;
        Pose2D from, to;
    };
    std::vector<Move> moves;
    int steps = 1;
    for (auto& b : w.bodies) {
        GameObject* o = b.object.get();
        // Empty for the body of colliders without a Rigidbody2D, which stays at the origin, and
        // for a destroyed object.
        if (!o) continue;
        const Pose2D to = poseIn(space, o->transform());
        const Pose2D from{b.body->GetPosition(), b.body->GetAngle()};
        const float turn = std::abs(wrapPi(to.angle - from.angle)) * 180.0f / kPi;
        const float move = (to.p - from.p).Length();
        // The body that turns or moves most sets the count for all. Were the turn limit 10
        // degrees, a turn of 45 would need ceil(4.5) = 5 steps.
        steps = std::max({steps, int(std::ceil(turn / kMaxTurnPerStep)),
                          int(std::ceil(move / kMaxMovePerStep))});
        moves.push_back({b.body, from, to});
    }
    // The cap wins over both limits, so a very fast move gets longer steps.
    steps = std::min(steps, kMaxSteps);
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        for (const Move& m : moves) {
            const b2Vec2 p = m.from.p + t * (m.to.p - m.from.p);
            // Turning from 170 to -170 degrees goes 20 forward and ends at 190, the same
            // direction; wrapPi evens this out when the next difference is taken.
            m.body->SetTransform(p, m.from.angle + t * wrapPi(m.to.angle - m.from.angle));
            m.body->SetLinearVelocity({0, 0});
            m.body->SetAngularVelocity(0);
        }
        // A step of no time: Box2D only finds the overlaps of the new poses.
        w.world.Step(0.0f, 1, 1);
        w.world.ClearForces();
    }
    // Box2D's own step also runs the contact search; at dt 0 it still updates contacts.
    std::vector<Physics2DWorld::Event> events;
    // Emptied before the listeners run, so they work through a fixed list and no event is
    // delivered twice.
    events.swap(w.events);
    for (const auto& e : events) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        // Either collider may be gone by now, perhaps through a listener called earlier in this
        // loop.
        if (!a || !b) continue;
        const bool trigger = a->isTrigger || b->isTrigger;
        auto tell = [&](Collider2D& self, Collider2D& other) {
            if (!self.gameObject().activeInHierarchy()) return;
            for (auto& comp : self.gameObject().components()) {
                auto* l = dynamic_cast<Contact2DListener*>(comp.get());
                if (!l || !comp->alive()) continue;
                if (trigger)
                    e.begin ? l->OnTriggerEnter2D(other) : l->OnTriggerExit2D(other);
                else
                    e.begin ? l->OnCollisionEnter2D(other) : l->OnCollisionExit2D(other);
            }
        };
        tell(*a, *b);
        tell(*b, *a);
        ++reported_;
    }
}

void Rigidbody2D::fields(FieldVisitor& f) {
    f("bodyType", bodyType);
}

void Collider2D::fields(FieldVisitor& f) {
    f("isTrigger", isTrigger);
    f("offset", offset);
}

void CircleCollider2D::fields(FieldVisitor& f) {
    Collider2D::fields(f);
    f("radius", radius);
}

void PolygonCollider2D::fields(FieldVisitor& f) {
    Collider2D::fields(f);
    f("points", points);
}

void Physics2DSpace::fields(FieldVisitor& f) {
    f.shown("bodies", world2d_ ? int(world2d_->bodies.size()) : 0);
    f.shown("contactsReported", reported_);
}

}  // namespace cc
