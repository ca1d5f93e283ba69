/*
 * Swaps a ramp's drawn mesh for the wooden one, leaving any other object untouched.
 */
#include "content/gameplay/prop_looks.h"

#include "platform/rendering.h"

namespace cc {

void woodenRampLook(GameObject& ramp) {
    if (auto* r = ramp.getComponent<MeshRenderer>(); r && r->mesh == MeshKind::Ramp) {
        r->mesh = MeshKind::Custom;
        r->customMesh = "wood_ramp";
    }
}

}  // namespace cc
