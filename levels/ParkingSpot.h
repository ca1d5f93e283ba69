#pragma once
// A marker of a parking bay. Each marker shows the texture of `textures` at
// its own position among its siblings, so the markers of one bay show
// consecutive entries of the list.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class ParkingSpot final : public Behaviour {
    CC_COMPONENT(ParkingSpot)
  public:
    std::vector<std::string> textures;  // texture names
    float speed = 1;                    // the animator's playback rate

    void Start() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
