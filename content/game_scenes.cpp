#include "content/game_scenes.h"

#include "content/dev/ads_fixture.h"
#include "content/dev/runtime_fixture.h"
#include "content/dev/test_track.h"
#include "frontend/Scenes.h"
#include "platform/engine.h"

namespace cc {

void registerGameScenes(World& world) {
    // Build order follows the enumeration. Their contents arrive with their features;
    // until then each scene holds just its root.
    for (std::string_view name : kSceneNames)
        world.registerScene(std::string(name),
                            [name](World& w, Scene&) { w.createObject(std::string(name)); });
    registerRuntimeFixture(world);
    registerTestTrack(world);
    registerAdsFixture(world);
}

}  // namespace cc
