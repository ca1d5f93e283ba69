#pragma once
// The graphics-quality choice of the settings dialog: three buttons, one
// highlight each. The choice is stored as an index ("GRAPH") and a name
// ("QualityLevel") and applied to the renderer's quality levels.
#include <vector>

#include "platform/engine.h"

namespace cc {

class QualitySettings;

class GraphicSetting final : public Behaviour {
    CC_COMPONENT(GraphicSetting)
  public:
    std::vector<Ref<GameObject>> GLOW;  // highlights: 0 low, 1 medium, 2 high

    void Start() override;
    void controlSet(int ID);
    void updateGraphics(int graphicID);
    void loadGraphic();

    // The world's quality levels, created on an object that survives scene loads when missing.
    static QualitySettings& qualityOf(World& world);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
