/*
 * Dresses a marker once, at start: an Animator on the same object takes the playback rate, then
 * the sibling index picks one texture name for the renderer's material.
 */
#include "levels/ParkingSpot.h"

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/rendering.h"

namespace cc {

void ParkingSpot::Start() {
    if (auto* animator = gameObject().getComponent<Animator>()) animator->speed = speed;
    const int index = transform().siblingIndex();
    // With 4 textures, siblings 0 to 3 get one each; sibling 4 logs the warning and keeps the look
    // it has.
    if (index < 0 || size_t(index) >= textures.size()) {
        logWarn("ParkingSpot " + gameObject().path() + ": no texture for marker " +
                std::to_string(index));
        return;
    }
    auto* renderer = gameObject().getComponent<MeshRenderer>();
    // Its own copy: the markers share one material in the scene.
    MaterialPtr material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    material->setTexture(Material::kMainTex, textures[size_t(index)]);
    material->setTexture(Material::kEmissionMap, textures[size_t(index)]);
}

void ParkingSpot::fields(FieldVisitor& f) {
    f("textures", textures);
    f("speed", speed);
}

}  // namespace cc
