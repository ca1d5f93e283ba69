#pragma once
// The fortune wheel as a reusable object tree: a disc of twelve segments with
// pins on a 2D contact space, seen from above by its own camera, and the
// wheel's screen (spin button, free spins, countdown, reward panel). Built
// inactive unless asked; the scene that owns it opens and closes it.
#include <functional>
#include <string>

#include "platform/engine.h"

namespace cc {

class FortuneWheel;

struct FortuneWheelOptions {
    std::string name = "FortuneWheel";
    bool active = false;
    // Where the disc sits, far from any world: it is drawn by its own camera.
    Vec3 rigAt{0.0f, -4000.0f, 0.0f};
    // The close button's operation; empty target: the wheel's root deactivates itself.
    Behaviour* closeTarget = nullptr;
    std::string closeOperation;
};

struct FortuneWheelParts {
    GameObject* root = nullptr;
    FortuneWheel* wheel = nullptr;
};

FortuneWheelParts buildFortuneWheel(World& world, const FortuneWheelOptions& options = {});

}  // namespace cc
