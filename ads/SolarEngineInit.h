#pragma once
// Start-up of the second analytics service on the first frame: pre-initialise
// and initialise with the app key from the settings, with the service's own
// logging and remote configuration on. Its reports are only logged.
#include <string>

#include "platform/engine.h"

namespace cc {

class SolarEngineInit final : public Behaviour {
    CC_COMPONENT(SolarEngineInit)
  public:
    void Start() override;

    void onInitCallback(int code);
    void attributionCallback(int code, const std::string& attribution);
};

}  // namespace cc
