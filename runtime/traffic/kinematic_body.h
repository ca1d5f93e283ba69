#pragma once
// Traffic cars and race opponents move along their paths as kinematic
// bodies: this finds or adds the body and makes it so.
#include "platform/physics.h"

namespace cc {

inline Rigidbody& kinematicCarBody(GameObject& car) {
    Rigidbody* rb = car.getComponent<Rigidbody>();
    if (!rb) {
        rb = &car.addComponent<Rigidbody>();
        rb->setMass(1200.0f);
    }
    rb->setIsKinematic(true);
    return *rb;
}

}  // namespace cc
