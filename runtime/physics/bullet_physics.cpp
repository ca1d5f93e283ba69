// Placeholder until the Bullet backend lands: steps nothing.
#include "platform/physics.h"

namespace cc {
namespace {
class NoPhysics final : public Physics {
public:
    void step(float) override {}
};
}  // namespace
std::unique_ptr<Physics> makePhysics(World&) { return std::make_unique<NoPhysics>(); }
}  // namespace cc
