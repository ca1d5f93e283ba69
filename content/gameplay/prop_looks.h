#pragma once
// Looks given to props after they are built: only their drawing changes.
#include "platform/engine.h"

namespace cc {

// A ramp built by props::ramp drawn as planks with hazard-striped sides; the
// same wedge, so the drawn slope is still the one the wheels meet.
void woodenRampLook(GameObject& ramp);

}  // namespace cc
