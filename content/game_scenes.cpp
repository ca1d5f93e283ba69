#include "content/game_scenes.h"

#include "content/dev/ads_fixture.h"
#include "content/dev/city_preview.h"
#include "content/dev/runtime_fixture.h"
#include "content/dev/test_track.h"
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
    // Build order follows the enumeration. Without the catalogues only the
    // splash and the menu exist; the game refuses to start then anyway.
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
        if (name == sceneName(Scenes::MainMenu)) registerMainMenuScene(world);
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
