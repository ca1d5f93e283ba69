/*
 * Runs a world of objects frame by frame: tick() advances time, starts behaviours, steps physics,
 * makes the per-frame calls and then carries out queued destruction. Objects are owned by their
 * parent or, as roots, by a scene, while the behaviour lists hold references that turn null on
 * death and are tidied at the end of a tick. beginBuild() and endBuild() bracket cloning, so that
 * Awake waits until the whole tree is in place. Watched transforms are listed as they move, until
 * takeMovedTransforms() collects them.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "runtime/fields/field_walks.h"
#include "runtime/scheduler.h"

namespace cc {

namespace {
// Every new world begins with this seed until seedRandom() replaces the generator.
constexpr std::uint32_t kDefaultSeed = 20261223u;

}  // namespace

World::World()
    : persistent_(std::make_unique<Scene>()),
      templates_(std::make_unique<Scene>()),
      activeOwned_(std::make_unique<Scene>()),
      scheduler_(std::make_unique<SchedulerImpl>(*this)),
      input_(std::make_unique<Input>()),
      audioListener_(std::make_unique<AudioListener>()),
      random_(std::make_unique<SeededRandom>(kDefaultSeed)),
      prefs_(makeMemoryPrefs()),
      analytics_(std::make_unique<AnalyticsRecorder>()),
      device_(std::make_unique<FakeDevice>()) {
    persistent_->name_ = "DontDestroyOnLoad";
    templates_->name_ = "Templates";
    // refreshActive() reads this flag and keeps whatever lives in the scene inactive, so templates
    // never wake.
    templates_->templates_ = true;
    active_ = activeOwned_.get();
    physics_ = makePhysics(*this);
}

World::~World() {
    // Every behaviour gets its OnDisable / OnDestroy, so controllers clear
    // their static instances; physics goes after the colliders.
    unloadActiveScene();
    destroyRoots(*persistent_);
    destroyRoots(*templates_);
    scheduler_->collect();
    scheduler_->sequences.clear();
    // Services last: the behaviours above could still reach them. Newest first, as a service
    // made later may hold on to an earlier one.
    while (!services_.empty()) {
        // The entry leaves the list before the service is released, so a destructor that looks at
        // the services finds the list in order and without the dying one.
        std::shared_ptr<void> last = std::move(services_.back().object);
        services_.pop_back();
        last.reset();
    }
}

// ---- frame loop -----------------------------------------------------------

// Behaviours added while a list runs wait for its next pass; the list may
// grow under us, so index it.
template <class Fn>
void World::forEachLiveBehaviour(const std::vector<Ref<Behaviour>>& list, Fn&& fn) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i].get();
        // Tested right before each call, so a behaviour that an earlier one in the same pass
        // disabled or destroyed is skipped.
        if (b && b->started_ && b->enabled_ && b->gameObject().activeInHierarchy_) fn(*b);
    }
}

// Start comes once, at the first tick that finds the behaviour awake, enabled and active. One that
// is disabled stays in unstarted_ and is looked at again each tick; one added during this pass
// waits for the next.
void World::runStarts() {
    const size_t count = unstarted_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = unstarted_[i].get();
        if (b && b->awake_ && !b->started_ && !b->deferred_ && b->enabled_ &&
            b->gameObject().activeInHierarchy_) {
            // Set before the call, so Start cannot be entered a second time; behaviourStarted_
            // tells compactLists() that there is an entry to drop.
            b->started_ = true;
            behaviourStarted_ = true;
            b->Start();
        }
    }
}

// Blanks the slot instead of erasing it: erasing would shift the later entries and make their
// registrySlot_ wrong, and would upset a walk in progress. compactLists() closes the gaps.
void World::unregister(Component& c) {
    const Registry r = registryOf(c.componentKind());
    if (r == Registry::None) return;
    auto& list = registries_[std::size_t(r)];
    // The slot must still hold this very component; otherwise another one's entry would be
    // blanked.
    if (c.registrySlot_ < list.size() && list[c.registrySlot_] == &c) {
        list[c.registrySlot_] = nullptr;
        unregistered_ = true;
    }
}

// Orders objects as the hierarchy shows them: the active scene first, then the persistent one,
// then others, and within a scene parents before their children.
bool World::comesBefore(const GameObject& a, const GameObject& b) const {
    auto rank = [&](const GameObject& o) {
        const Scene* s = o.scene();
        return s == active_ ? 0 : s == persistent_.get() ? 1 : 2;
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    // Sibling indices from the root down. The first child of root 2 gives {2, 0}, which sorts
    // after its parent {2} and before both {2, 1} and {3}.
    auto chain = [](const GameObject& o) {
        std::vector<int> out;
        for (const GameObject* p = &o; p; p = p->parent())
            out.push_back(p->transform().siblingIndex());
        std::reverse(out.begin(), out.end());
        return out;
    };
    const std::vector<int> ca = chain(a), cb = chain(b);
    return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end());
}

// Called at the end of a tick, when none of the frame passes is walking these lists. The flags
// spare quiet frames the scan.
void World::compactLists() {
    if (unregistered_) {
        unregistered_ = false;
        for (auto& list : registries_) {
            std::erase(list, nullptr);
            // Entries moved down when the gaps closed, so each component must learn its new slot
            // before unregister() uses it again.
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->registrySlot_ = std::uint32_t(i);
        }
    }
    if (behaviourStarted_ || behaviourDied_)
        std::erase_if(unstarted_, [](const Ref<Behaviour>& r) {
            const Behaviour* b = r.get();
            return !b || b->started_;
        });
    behaviourStarted_ = false;
    if (!behaviourDied_) return;
    behaviourDied_ = false;
    auto dead = [](const Ref<Behaviour>& b) { return !b; };
    for (auto* list : {&behaviours_, &fixedUpdates_, &updates_, &lateUpdates_})
        std::erase_if(*list, dead);
}

void World::tick(float realDt) {
    input_->beginFrame();
    // A negative frame time counts as zero, so time never runs backwards.
    const float dt = std::max(0.0f, realDt);
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // The cap comes before the scale: with a maximum of 0.1, a 0.5 second frame at scale 2 yields
    // 0.2. unscaledTime has already taken the full 0.5.
    const float scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;
    // The first frame seeds the average, which would otherwise climb slowly from zero. After that
    // each frame weighs one fifth: 0.02 followed by 0.03 gives 0.022.
    smoothing_ = time_.frameCount == 1 ? scaled : smoothing_ * 0.8f + scaled * 0.2f;
    time_.smoothDeltaTime = smoothing_;

    runStarts();

    // At scale zero no fixed step or physics runs, but Update and LateUpdate below still do, with
    // a deltaTime of zero.
    if (time_.timeScale > 0) {
        fixedAccumulator_ += scaled;
        const double step = time_.fixedDeltaTime;
        // With a step of 0.02 and 0.05 seconds gathered, two steps run and 0.01 waits for the next
        // frame. The 1e-7 lets a sum that rounding left just short count as a full step.
        for (int steps = 0; fixedAccumulator_ + 1e-7 >= step; ++steps) {
            if (steps == kMaxFixedStepsPerFrame) {
                // At the cap, the whole steps still owed are dropped and only the fraction is
                // kept, so a slow frame does not load the following ones with its backlog.
                fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
                break;
            }
            fixedAccumulator_ -= step;
            time_.fixedTime += step;
            time_.inFixedStep = true;
            // FixedUpdate and physics callbacks read the fixed step as deltaTime; the frame's own
            // value is put back after each step, before Update can see it.
            time_.deltaTime = time_.fixedDeltaTime;
            forEachLiveBehaviour(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
            physics_->step(time_.fixedDeltaTime);
            time_.inFixedStep = false;
            time_.deltaTime = scaled;
        }
    }

    forEachLiveBehaviour(updates_, [](Behaviour& b) { b.Update(); });
    scheduler_->runDueInvokes();
    scheduler_->resumeDueSequences();
    forEachLiveBehaviour(lateUpdates_, [](Behaviour& b) { b.LateUpdate(); });

    // Destruction waits until all the frame's calls are done, so objects stay valid through them.
    // It comes before compactLists(), which then drops the references that died here.
    flushDestroyed();
    activatePendingScene();
    advanceLoads();
    compactLists();
}

void World::setTimeScale(float scale) {
    const float clamped =
        std::isnan(scale) ? time_.timeScale : std::clamp(scale, 0.0f, kMaxTimeScale);
    if (clamped != scale && !timeScaleWarned_) {
        timeScaleWarned_ = true;
        logWarn(fmt::format("time scale {:g} is outside 0 to {:g}: using {:g}", scale,
                            kMaxTimeScale, clamped));
    }
    time_.timeScale = clamped;
}

// Asks only for awake_, so disabled and inactive behaviours hear of it too. The size is read on
// each turn, so behaviours added by a callback are included.
void World::applicationPause(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i].get(); b && b->awake_) b->OnApplicationPause(paused);
}

void World::applicationQuit() {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i].get(); b && b->awake_) b->OnApplicationQuit();
}

// ---- life cycle -----------------------------------------------------------

void World::onComponentAttached(Component& c) {
    if (const Registry r = registryOf(c.componentKind()); r != Registry::None) {
        auto& list = registries_[std::size_t(r)];
        // The slot is the entry's index in its registry, which lets unregister() find it without a
        // search.
        c.registrySlot_ = std::uint32_t(list.size());
        list.push_back(&c);
    }
    auto* b = c.asBehaviour();
    if (!b) return;
    behaviours_.emplace_back(b);
    unstarted_.emplace_back(b);
    // A behaviour joins only the lists for the calls it reports, so the frame passes do not visit
    // it for nothing.
    const std::uint8_t calls = b->frameCalls();
    if (calls & kFixedUpdateCall) fixedUpdates_.emplace_back(b);
    if (calls & kUpdateCall) updates_.emplace_back(b);
    if (calls & kLateUpdateCall) lateUpdates_.emplace_back(b);
    // Inside a build the object may lack its parent, pose or remapped fields. endBuild() does the
    // waking instead.
    if (buildDepth_ > 0) {
        b->deferred_ = true;
        deferred_.emplace_back(b);
        return;
    }
    if (c.gameObject().activeInHierarchy_) {
        wake(*b);
        // Awake may have disabled or destroyed the behaviour, so both are checked again before
        // OnEnable.
        if (b->enabled_ && b->alive()) enableBehaviour(*b);
    }
}

// ---- transform changes ----------------------------------------------------

void World::transformChanged(Transform& t) {
    // The counter is shared by the whole world, so a version is not handed out twice until the 32
    // bits or so of the counter run out.
    t.localVersion_ = ++poseChanges_;
    if (t.watchedBelow_) queueMoved(t);
}

// Lists t and the watched transforms below it, since moving a parent moves them too. Branches
// whose watchedBelow_ is zero are not entered, and queued_ keeps a transform from being listed
// twice.
void World::queueMoved(Transform& t) {
    if (t.watches_ && !t.queued_) {
        t.queued_ = true;
        moved_.push_back(&t);
    }
    for (auto& child : t.gameObject().children_)
        if (child->transform_.watchedBelow_) queueMoved(child->transform_);
}

void World::unqueueMoved(Transform& t) {
    if (!t.queued_) return;
    t.queued_ = false;
    std::erase(moved_, &t);
}

// watchedBelow_ counts the watches on a transform and on everything under it, so each watch is
// added to the whole chain up to the root. Two watches on a child add two to its parent.
void World::watchTransform(Transform& t) {
    ++t.watches_;
    for (Transform* a = &t; a; a = a->parent()) ++a->watchedBelow_;
}

// Must mirror watchTransform() along the same chain of parents. Without a watch it does nothing,
// which keeps the counts from dropping below zero; the last watch to go also takes t off the moved
// list.
void World::unwatchTransform(Transform& t) {
    if (!t.watches_) return;
    --t.watches_;
    for (Transform* a = &t; a; a = a->parent()) --a->watchedBelow_;
    if (!t.watches_) unqueueMoved(t);
}

// Lists t alone: it gets no new version, and its children are not looked at.
void World::requeueMoved(Transform& t) {
    if (t.watches_ && !t.queued_) {
        t.queued_ = true;
        moved_.push_back(&t);
    }
}

// Gives t a new pose without listing t itself as moved, while watched transforms below it are
// still listed. If t was already queued, it stays so.
void World::setPoseUnlisted(Transform& t, Vec3 position, Quat rotation) {
    const std::uint32_t watches = t.watches_;
    t.watches_ = 0;  // queueMoved() then passes over it, and still looks below
    t.setPosition(position);
    t.setRotation(rotation);
    t.watches_ = watches;
}

// Swapping hands the caller's emptied buffer back to moved_, so its memory is used again. The
// pointers are plain ones, and teardown() cleans only moved_, so use them before any of the
// objects is destroyed.
void World::takeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(moved_);
    for (Transform* t : out) t->queued_ = false;
}

void World::wake(Behaviour& b) {
    if (b.awake_) return;
    b.awake_ = true;
    b.Awake();
}

// enableCalled_ pairs OnEnable with OnDisable: neither comes twice in a row, and a behaviour that
// never had OnEnable gets no OnDisable. The flag changes before the call, so a callback that leads
// back here does nothing.
void World::enableBehaviour(Behaviour& b) {
    if (b.enableCalled_) return;
    b.enableCalled_ = true;
    b.OnEnable();
}

void World::disableBehaviour(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    b.OnDisable();
}

// Works out whether an object is active and passes the result down the tree. When nothing changed
// for o it stops, as its children depend on it only through this value.
void World::refreshActive(GameObject& o, bool parentActive) {
    Scene* s = o.scene();
    const bool now = o.activeSelf_ && parentActive && !(s && s->templates_) && !o.destroyQueued_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // Callbacks may add components; index, do not iterate.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = o.components_[i]->asBehaviour();
        // Deferred behaviours are left for endBuild(), which reads the active flag set here.
        if (!b || b->deferred_ || !b->alive()) continue;
        if (now) {
            wake(*b);
            // Awake may have switched the object off again, in which case OnEnable must not
            // follow.
            if (b->enabled_ && o.activeInHierarchy_) enableBehaviour(*b);
        } else {
            disableBehaviour(*b);
            scheduler_->stopAll(*b);
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        refreshActive(*o.children_[i], o.activeInHierarchy_);
}

void World::beginBuild() {
    ++buildDepth_;
}

// Only the outermost call wakes anything. Behaviours wake in the order they were attached, and
// Start is left to the next runStarts().
void World::endBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Behaviour>> woken;
    // Taken out of the member first, since an Awake may instantiate more and fill deferred_ again.
    woken.swap(deferred_);
    // All flags are cleared before the first Awake, so that if it switches another object of the
    // tree on or off, refreshActive() no longer passes over its behaviours.
    for (auto& ref : woken)
        if (Behaviour* b = ref.get()) b->deferred_ = false;
    for (auto& ref : woken) {
        Behaviour* b = ref.get();
        if (!b || !b->gameObject().activeInHierarchy_) continue;
        wake(*b);
        if (b->enabled_ && b->gameObject().activeInHierarchy_) enableBehaviour(*b);
    }
}

// ---- objects --------------------------------------------------------------

Scene& World::targetSceneForNewRoots() {
    // While a scene is being built, new roots go into it and not into the active one.
    return building_ ? *building_ : *active_;
}

void World::placeRoot(std::unique_ptr<GameObject> object, Scene& scene) {
    object->parent_ = nullptr;
    object->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
}

// Takes o out of its parent or scene and hands ownership to the caller; dropping the result frees
// the object. o must be in that list, and no callback runs here.
std::unique_ptr<GameObject> World::detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    o.parent_ = nullptr;
    o.scene_ = nullptr;
    return owned;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
    GameObject& ref = *obj;
    if (parent) {
        GameObject& p = parent->gameObject();
        ref.parent_ = &p;
        p.children_.push_back(std::move(obj));
        ref.activeInHierarchy_ = p.activeInHierarchy_;
    } else {
        Scene& s = targetSceneForNewRoots();
        placeRoot(std::move(obj), s);
        ref.activeInHierarchy_ = !s.templates_;
    }
    return ref;
}

GameObject& World::createTemplate(std::string name) {
    std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
    GameObject& ref = *obj;
    placeRoot(std::move(obj), *templates_);
    return ref;
}

// Copies the live part of a tree and notes each original with its copy in map. References inside
// the copies still point at the originals until instantiate() remaps them. copies holds plain
// pointers, because attach() takes the ownership.
std::unique_ptr<GameObject> World::cloneTree(const GameObject& original, CloneMap& map,
                                             std::vector<Component*>& copies) {
    std::unique_ptr<GameObject> copy(new GameObject(*this, original.name));
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.setLocalPosition(original.transform_.localPosition());
    copy->transform_.setLocalRotation(original.transform_.localRotation());
    copy->transform_.setLocalScale(original.transform_.localScale());
    map.add(&original, copy.get());
    map.add(&original.transform_, &copy->transform_);
    for (auto& c : original.components_) {
        if (!c->alive()) continue;
        std::unique_ptr<Component> cc = c->clone();
        map.add(c.get(), cc.get());
        copies.push_back(cc.get());
        copy->attach(std::move(cc));
    }
    for (auto& child : original.children_) {
        if (!child->alive()) continue;
        auto kid = cloneTree(*child, map, copies);
        kid->parent_ = copy.get();
        copy->children_.push_back(std::move(kid));
    }
    return copy;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    beginBuild();
    CloneMap map;
    std::vector<Component*> copies;
    std::unique_ptr<GameObject> copy = cloneTree(original, map, copies);
    // Remapping waits for the whole tree, as a field may refer to an object that is cloned later
    // than its holder.
    for (Component* c : copies) remapClonedFields(*c, map);
    GameObject& ref = *copy;
    bool parentActive = true;
    if (parent) {
        ref.parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(copy));
        parentActive = parent->gameObject().activeInHierarchy_;
    } else {
        placeRoot(std::move(copy), targetSceneForNewRoots());
    }
    // Still inside the build, so this sets the active flags down the tree and leaves the new
    // behaviours' callbacks to endBuild().
    refreshActive(ref, parentActive);
    endBuild();
    return ref;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent) {
    // Placed before anything wakes, so Awake sees the final pose.
    beginBuild();
    // The inner call raises the build depth from 1 to 2 and back to 1, so its endBuild() wakes
    // nothing.
    GameObject& ref = instantiate(original, parent);
    ref.transform().setPositionAndRotation(position, rotation);
    endBuild();
    return ref;
}

// A delay runs on scaled time: 2 seconds asked for at time 10 fall due in the first tick that
// reaches 12, and never while the scale is zero. Without a delay the object lives on until
// flushDestroyed().
void World::destroy(GameObject& object, double delay) {
    if (delay > 0) {
        timedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void World::destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        logError("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    destroyComponentQueue_.emplace_back(component);
}

// Ends a tree from the leaves up: children are dead before their parent's callbacks run. It frees
// no memory; the caller does that afterwards.
void World::teardown(GameObject& o) {
    for (size_t i = 0; i < o.children_.size(); ++i) teardown(*o.children_[i]);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.alive()) continue;
        if (auto* b = c.asBehaviour()) {
            disableBehaviour(*b);
            // A behaviour that never woke gets no OnDestroy.
            if (b->awake_) b->OnDestroy();
        }
    }
    o.activeInHierarchy_ = false;
    behaviourDied_ = true;
    unqueueMoved(o.transform_);  // its watchers have gone with their components
    // A second loop, so that during the callbacks above the object's other components are still
    // alive and can be reached.
    for (auto& c : o.components_) {
        unregister(*c);
        c->markDead();
    }
    o.transform_.markDead();
    o.markDead();
}

void World::destroyRoots(Scene& scene) {
    // Works on a copy of the list, since callbacks may add roots. Such newcomers are still alive
    // afterwards and stay in the scene.
    std::vector<GameObject*> roots;
    for (auto& r : scene.roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
        if (r->alive()) teardown(*r);
    // Freed in one go: erasing roots one at a time is quadratic in big scenes.
    std::erase_if(scene.roots_, [](const std::unique_ptr<GameObject>& r) { return !r->alive(); });
}

void World::destroyNow(GameObject& o) {
    if (!o.alive()) return;
    teardown(o);
    detach(o).reset();
}

void World::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    if (auto* b = c.asBehaviour()) {
        disableBehaviour(*b);
        if (b->awake_) b->OnDestroy();
    }
    // The registries hold plain pointers, so the entry must go before the erase below frees the
    // component.
    unregister(c);
    c.markDead();
    behaviourDied_ = true;
    // Fetched while c still exists; after the erase c is a dangling reference.
    GameObject& o = c.gameObject();
    std::erase_if(o.components_, [&](auto& p) { return p.get() == &c; });
}

void World::flushDestroyed() {
    for (auto& t : timedDestroys_)
        if (t.object && t.at <= time_.time) destroy(*t.object);
    // The same test as above, so exactly the entries just queued go, along with those whose object
    // died earlier.
    std::erase_if(timedDestroys_,
                  [&](const TimedDestroy& t) { return !t.object || t.at <= time_.time; });
    // OnDestroy may destroy more; run until nothing is left.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto components = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        // A component queued twice is dead at its second turn, and the null reference skips it.
        // The same holds below for a child whose parent went first.
        for (auto& c : components)
            if (c) destroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objects)
            if (o) destroyNow(*o);
    }
    scheduler_->collect();
}

// Moves the whole tree that holds the object, since only roots belong to a scene. No callbacks
// run, and objects already persistent or in the templates stay where they are.
void World::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistent_.get() || root->scene_ == templates_.get()) return;
    placeRoot(detach(*root), *persistent_);
}

// Visits parents before children, the active scene before the persistent one, and no templates.
// Without includeInactive an inactive object hides its whole branch. fn may add objects, but must
// not free the one it is given.
void World::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.alive() || (!includeInactive && !o.activeInHierarchy_)) return;
        fn(o);
        for (size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i]);
    };
    for (Scene* s : {active_, persistent_.get()})
        for (size_t i = 0; i < s->roots_.size(); ++i) visit(*s->roots_[i]);
}

// Finds active objects only, the first match winning. For "a/b/c" an active root named a is asked
// for "b/c"; a plain name may match at any depth.
GameObject* World::find(std::string_view nameOrPath) const {
    GameObject* found = nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        const size_t slash = nameOrPath.find('/');
        const std::string_view root = nameOrPath.substr(0, slash);
        for (Scene* s : {active_, persistent_.get()})
            for (auto& r : s->roots_) {
                if (found || r->name != root || !r->activeInHierarchy_) continue;
                GameObject* o = r->find(nameOrPath.substr(slash + 1));
                if (o && o->activeInHierarchy_) found = o;
            }
        return found;
    }
    forEachObject(
        [&](GameObject& o) {
            if (!found && o.name == nameOrPath) found = &o;
        },
        false);
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (!found && o.tag == tag) found = &o;
        },
        false);
    return found;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
        },
        false);
    return out;
}

// Stricter than find(): inactive objects count, and anything but exactly one match returns null,
// with the reason in error if given. In the path form each root of that name adds at most one
// match.
GameObject* World::resolve(std::string_view path, std::string* error) const {
    std::vector<GameObject*> matches;
    if (path.find('/') != std::string_view::npos) {
        const size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (Scene* s : {active_, persistent_.get()})
            for (auto& r : s->roots_)
                if (r->alive() && r->name == root)
                    if (GameObject* o = r->find(path.substr(slash + 1))) matches.push_back(o);
    } else {
        forEachObject(
            [&](GameObject& o) {
                if (o.name == path) matches.push_back(&o);
            },
            true);
    }
    if (matches.size() == 1) return matches[0];
    if (error) {
        if (matches.empty()) {
            *error = "no object at " + std::string(path);
        } else {
            *error = std::string(path) + " is ambiguous:";
            for (GameObject* o : matches) *error += " " + o->path();
        }
    }
    return nullptr;
}

// ---- services -------------------------------------------------------------

void World::setPrefs(std::unique_ptr<PlayerPrefs> prefs) {
    prefs_ = std::move(prefs);
}
void World::setAnalytics(std::unique_ptr<Analytics> analytics) {
    analytics_ = std::move(analytics);
}
void World::setDevice(std::unique_ptr<Device> device) {
    device_ = std::move(device);
}
void World::seedRandom(std::uint32_t seed) {
    random_ = std::make_unique<SeededRandom>(seed);
}

void World::sendTrigger(GameObject& target, TriggerPhase phase, Collider& other) {
    if (!target.activeInHierarchy_) return;
    for (size_t i = 0; i < target.components_.size(); ++i) {
        auto* b = target.components_[i]->asBehaviour();
        // Checked for each component, since an earlier callback may have switched the target off.
        // enabled_ is not asked, so disabled behaviours get trigger events once they are awake.
        if (!b || !b->alive() || !b->awake_ || !target.activeInHierarchy_) continue;
        switch (phase) {
            case TriggerPhase::Enter:
                b->OnTriggerEnter(other);
                break;
            case TriggerPhase::Stay:
                b->OnTriggerStay(other);
                break;
            case TriggerPhase::Exit:
                b->OnTriggerExit(other);
                break;
        }
    }
}

// Follows the same rules as sendTrigger(), but passes on only the beginning of a contact.
void World::sendCollision(GameObject& target, const Collision& collision) {
    if (!target.activeInHierarchy_) return;
    for (size_t i = 0; i < target.components_.size(); ++i) {
        auto* b = target.components_[i]->asBehaviour();
        if (!b || !b->alive() || !b->awake_ || !target.activeInHierarchy_) continue;
        b->OnCollisionEnter(collision);
    }
}

}  // namespace cc
