#include "platform/platform_services.h"

namespace cc {

PlatformServices* PlatformServices::of(const World& world) {
    return world.findObjectOfType<PlatformServices>();
}

PlatformServices& PlatformServices::install(World& world) {
    if (PlatformServices* existing = of(world)) return *existing;
    GameObject& holder = world.createObject(kObjectName);
    world.dontDestroyOnLoad(holder);
    return holder.addComponent<PlatformServices>();
}

void PlatformServices::Update() {
    // Unscaled: ads and consent forms run on while the game is paused.
    const double now = world().time().unscaledTime;
    if (ads) ads->dispatch(now);
    if (consent) consent->dispatch(now);
    if (secondAnalytics) secondAnalytics->dispatch(now);
}

}  // namespace cc
