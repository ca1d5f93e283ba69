#pragma once
// A world with helpers to build boxes and record what the physics tells them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cc::testing {

// Writes "<receiver> <phase> <other>" for every trigger call, and keeps
// collisions, so a test can compare the exact sequence.
class Recorder : public Behaviour {
    CC_COMPONENT(Recorder)
  public:
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;
    std::vector<bool> otherWasTrigger;

    void OnTriggerEnter(Collider& c) override { log("enter", c); }
    void OnTriggerStay(Collider& c) override { log("stay", c); }
    void OnTriggerExit(Collider& c) override { log("exit", c); }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }

  private:
    void log(const char* phase, Collider& c) {
        otherWasTrigger.push_back(c.isTrigger());
        if (journal) journal->push_back(name() + " " + phase + " " + c.name());
    }
};

inline constexpr float kStep = 0.02f;  // one fixed step per tick

class PhysicsTest : public ::testing::Test {
  protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    Physics& physics() { return world.physics(); }

    GameObject& object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return c;
    }
    GameObject& staticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        GameObject& o = object(name, position);
        box(o, size, trigger);
        return o;
    }
    Rigidbody& body(GameObject& o, float mass = 1.0f, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        rb.setUseGravity(gravity);
        return rb;
    }
    Recorder& record(GameObject& o) {
        auto& r = o.addComponent<Recorder>();
        r.journal = &journal;
        return r;
    }
    // Lines of the journal since the last call.
    std::vector<std::string> drain() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // outlives the world
    World world;
};

}  // namespace cc::testing
