// Scene registration, loading and replacement.
#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "runtime/scheduler.h"

namespace cc {

// Re-registering a name swaps the builder in place, so the entry keeps its position and with it
// the build index that buildScene derives. A new name goes at the end.
void World::registerScene(std::string name, SceneBuilder builder) {
    for (auto& r : registered_)
        if (r.name == name) {
            r.builder = std::move(builder);
            return;
        }
    registered_.push_back({std::move(name), std::move(builder)});
}

bool World::hasScene(std::string_view name) const {
    return std::any_of(registered_.begin(), registered_.end(),
                       [&](const Registered& r) { return r.name == name; });
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> out;
    for (auto& r : registered_) out.push_back(r.name);
    return out;
}

std::string World::activeSceneName() const {
    return active_->name_;
}

// Only notes the name; the switch happens in activatePendingScene. A second valid request before
// then replaces the first, while an unknown name leaves an earlier request standing.
void World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        logError("no scene named " + std::string(name));
        return;
    }
    pendingScene_ = std::string(name);
}

void World::loadSceneNow(std::string_view name) {
    auto it = std::find_if(registered_.begin(), registered_.end(),
                           [&](const Registered& r) { return r.name == name; });
    if (it == registered_.end()) {
        logError("no scene named " + std::string(name));
        return;
    }
    flushDestroyed();
    unloadActiveScene();
    buildScene(*it);
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene_ = std::string(name);
    if (!hasScene(name)) {
        logError("no scene named " + std::string(name));
        return load;  // never progresses
    }
    loads_.push_back(load);
    return load;
}

void World::activatePendingScene() {
    if (pendingScene_.empty()) return;
    // The request is cleared before loading, so a loadScene call made by the builder survives for
    // the next activation.
    const std::string name = std::exchange(pendingScene_, {});
    loadSceneNow(name);
}

void World::advanceLoads() {
    for (auto& load : loads_) {
        if (load->done_) continue;
        load->framesLoading_++;
        // Progress climbs linearly and stops at 0.9: with loadFrames_ at 2 it reads 0.45, then
        // 0.9. The max keeps a zero setting from dividing by zero. At 0.9 the load waits, for as
        // long as needed, until allowSceneActivation is set.
        load->progress_ =
            std::min(0.9f, 0.9f * float(load->framesLoading_) / float(std::max(1, loadFrames_)));
        if (load->progress_ >= 0.9f && load->allowSceneActivation) {
            loadSceneNow(load->scene_);
            load->progress_ = 1.0f;
            load->done_ = true;
        }
    }
    // Finished loads leave the list only after the loop; a caller's shared handle still shows them
    // as done.
    std::erase_if(loads_, [](const std::shared_ptr<SceneLoad>& l) { return l->done_; });
}

void World::unloadActiveScene() {
    destroyRoots(*active_);
    flushDestroyed();
}

void World::buildScene(const Registered& reg) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = reg.name;
    for (size_t i = 0; i < registered_.size(); ++i)
        if (registered_[i].name == reg.name) scene->buildIndex_ = int(i);
    // This frees the previous Scene, so active_ must be repointed straight afterwards.
    activeOwned_ = std::move(scene);
    active_ = activeOwned_.get();
    building_ = active_;
    beginBuild();
    // Registering can reallocate registered_ and leave reg dangling, hence the copy.
    const SceneBuilder builder = reg.builder;  // a builder may register scenes
    builder(*this, *active_);
    building_ = nullptr;
    endBuild();
}

}  // namespace cc
