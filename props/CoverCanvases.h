#pragma once
// A full-screen panel that takes the screen while it shows: the canvases it
// covers stop drawing and taking touches, and come back as they were when it
// hides. Their objects stay active, so what runs on them keeps running.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class CoverCanvases final : public Behaviour {
    CC_COMPONENT(CoverCanvases)
  public:
    std::vector<Ref<Canvas>> covered;

    void OnEnable() override;
    void OnDisable() override;
    void fields(FieldVisitor& f) override;

  private:
    std::vector<Ref<Canvas>> hidden_;  // the ones this panel switched off
};

}  // namespace cc
