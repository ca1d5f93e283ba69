/*
 * Start asks the world's loading screen to load the gameplay scene by name.
 */
#include "content/front_end_placeholder.h"

#include "frontend/Scenes.h"
#include "platform/loading.h"

namespace cc {

void GoOnToGameplay::Start() {
    LoadingScreenCanvas::of(world()).LoadSceneByName(sceneName(Scenes::Gameplay));
}

}  // namespace cc
