#include "content/game_scenes.h"

#include "content/dev/ads_fixture.h"
#include "content/dev/city_preview.h"
#include "content/dev/runtime_fixture.h"
#include "content/dev/test_track.h"
#include "content/front_end_placeholder.h"
#include "content/frontend/frontend_scenes.h"
#include "content/frontend/garage_catalogue.h"
#include "content/frontend/selection_scenes.h"
#include "content/gameplay/catalogue.h"
#include "content/gameplay/gameplay_scene.h"
#include "frontend/Scenes.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace cc {

bool registerGameScenes(World& world, std::string* error) {
    std::string problem;
    auto catalogue = loadGameplayCatalogue(defaultCatalogueDir(), problem);
    if (catalogue) {
        // The garage's terms per vehicle: the garage and the in-world unlock panel read them.
        auto garage = loadGarage(defaultCatalogueDir(), catalogue->players.size(), problem);
        if (garage)
            catalogue->garage = std::move(*garage);
        else
            catalogue.reset();
    }
    // Build order follows the enumeration. The front-end scenes' contents
    // arrive with their features; until then each holds its root, which
    // moves on to the gameplay scene.
    for (std::string_view name : kSceneNames) {
        if (name == sceneName(Scenes::Gameplay) && catalogue) {
            registerGameplayScene(world, *catalogue);  // a copy: the previews read it too
            continue;
        }
        if (catalogue && registerSelectionScene(world, name, *catalogue)) continue;
        if (name == sceneName(Scenes::Splash)) {
            registerSplashScene(world);
            continue;
        }
        if (name == sceneName(Scenes::MainMenu)) {
            registerMainMenuScene(world);
            continue;
        }
        const bool forward = name != sceneName(Scenes::Gameplay);
        world.registerScene(std::string(name), [name, forward](World& w, Scene&) {
            GameObject& root = w.createObject(std::string(name));
            if (forward) root.addComponent<GoOnToGameplay>();
        });
    }
    registerRuntimeFixture(world);
    registerTestTrack(world);
    registerAdsFixture(world);
    registerCityPreview(world);
    if (catalogue) registerSelectionPreviews(world, *catalogue);
    if (!catalogue) {
        // A caller that takes the problem reports it: said once, not twice.
        if (error)
            *error = problem;
        else
            logError(problem);
    }
    return bool(catalogue);
}

}  // namespace cc
