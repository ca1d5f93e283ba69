#pragma once
// Scene glue between a start zone and its prompt: while the zone counts, the
// prompt's PLAY starts the zone's level through GameController and its
// NO THANKS declines through the zone. The free-drive zones share the
// objective panel (the zone shows it); race and mega-ramp zones have a panel
// of their own, shown here.
#include <string>

#include "platform/engine.h"

namespace cc {

class StartZone;

class ZonePrompt final : public Behaviour {
    CC_COMPONENT(ZonePrompt)
  public:
    Ref<StartZone> zone;
    Ref<GameObject> panel;   // holds "PlayBtn" and "NoBtn" (and "objectiveText")
    bool ownsPanel = false;  // show and hide the panel here
    std::string operation;   // GameController's level start: ActiveLevel, ActiveLevelRace...
    int level = 0;
    std::string objective;  // written into the panel's text while offered

    void LateUpdate() override;
    void Play();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void takePanel();
    bool offered_ = false;
};

}  // namespace cc
