#pragma once
// Graphics chosen by the device's memory: half a second after it is enabled,
// sets the far distance of its first two cameras and the shadows of its
// first light from the memory class (up to 2200 MB, to 3800, to 4200, more).
#include <array>
#include <vector>

#include "platform/rendering.h"

namespace cc {

struct MemoryClass {
    int farIndex;  // into Cam_Far
    LightShadows shadows;
};
MemoryClass memoryClassFor(int systemMemoryMB);

class GraphsControl final : public Behaviour {
    CC_COMPONENT(GraphsControl)
  public:
    static constexpr double kDelay = 0.5;
    std::array<float, 4> Cam_Far{300, 500, 700, 1000};
    std::vector<Ref<Camera>> cam;
    std::vector<Ref<cc::Light>> Light;  // the first one is used

    void OnEnable() override;
    void Apply();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
