/*
 * Feeds queued paths to a persistent behaviour that spends one per Update, whether or not the
 * click succeeds.
 */
#include "app/start_clicks.h"

#include "platform/log.h"
#include "platform/ui.h"

namespace cc {

void StartClicks::Update() {
    // With kFirstFrame at 10, nine calls return early and the tenth takes paths[0].
    if (++frame_ < kFirstFrame || next_ >= paths.size()) return;
    const std::string& path = paths[next_++];
    std::string why;
    GameObject* o = world().resolve(path, &why);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b || !b->click()) logWarn("--click " + path + ": " + (o ? "not a clickable button" : why));
}

void StartClicks::install(World& world, std::vector<std::string> paths) {
    if (paths.empty()) return;
    GameObject& o = world.createObject("StartClicks");
    // Keeps the remaining paths alive if a click loads another scene.
    world.dontDestroyOnLoad(o);
    o.addComponent<StartClicks>().paths = std::move(paths);
}

}  // namespace cc
