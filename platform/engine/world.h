#pragma once
// The world: loaded scenes, the frame loop, game time, delayed calls and
// sequences, and the platform services behaviours reach through it.
//
// One tick(realDt):
//   1. time: unscaled += realDt; deltaTime = min(realDt, 1/3 s) * timeScale
//   2. Start of behaviours that have not started
//   3. fixed steps of 1/50 s while game time allows: FixedUpdate, the physics
//      step, then its trigger and collision calls (deltaTime is the step)
//   4. Update
//   5. due delayed and repeating calls, then due sequences
//   6. LateUpdate
//   7. destruction requested this frame; then a pending scene change
//   8. background scene loads advance
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/notice.h"

namespace cc {

class Physics;
class Input;
class AudioListener;
class PlayerPrefs;
class Analytics;
class Device;
class Random;
struct SchedulerImpl;

class Scene {
  public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    bool templates_ = false;  // holds templates: never active, never updated
    std::vector<std::unique_ptr<GameObject>> roots_;
};

struct Time {
    double time = 0;              // game seconds since start, follows the time scale
    double unscaledTime = 0;      // real seconds since start
    float deltaTime = 0;          // game seconds this frame (the fixed step inside physics)
    float unscaledDeltaTime = 0;  // real seconds this frame
    float smoothDeltaTime = 0;    // deltaTime smoothed over recent frames
    float timeScale = 1;          // 0 stops game time and physics
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// A scene load in the background: progress runs from 0 to 0.9 while loading,
// then holds at 0.9 until allowSceneActivation is set; the scene replaces the
// current one at the end of that frame and progress reads 1.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

  private:
    friend class World;
    std::string scene_;
    float progress_ = 0;
    int framesLoading_ = 0;
    bool done_ = false;
};

using SceneBuilder = std::function<void(World&, Scene&)>;

enum class TriggerPhase { Enter, Stay, Exit };

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- frame loop -------------------------------------------------------
    void tick(float realDt);
    const Time& time() const { return time_; }
    // Game time runs from stopped (0) to kMaxTimeScale times real time: a scale outside is
    // clamped to that range, and NaN keeps the current scale (both logged once a world).
    static constexpr float kMaxTimeScale = 100.0f;
    void setTimeScale(float scale);
    // Fixed steps one frame may run (time scale 100 at 60 frames a second needs 84): game time
    // beyond them is dropped, so a slow frame never makes the next one slower still.
    static constexpr int kMaxFixedStepsPerFrame = 100;
    float timeScale() const { return time_.timeScale; }
    // How far game time has run past the last physics step, 0..1 of a step:
    // the front end draws bodies this far between their last two poses.
    float fixedStepAlpha() const { return float(fixedAccumulator_ / time_.fixedDeltaTime); }
    void applicationPause(bool paused);
    void applicationQuit();

    // ---- objects ----------------------------------------------------------
    // New object under `parent`, or a root of the scene being built or the active scene.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a tree with its components; references inside the tree
    // point into the copy. Placed under `parent`, or as a root of the active scene.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // A template object: kept out of every scene, never active, copied with instantiate().
    GameObject& createTemplate(std::string name);
    // Takes effect at the end of the frame (or after `delay` game seconds).
    void destroy(GameObject& object, double delay = 0);
    void destroy(Component& component);
    // Moves a root object to the scene that survives loads.
    void dontDestroyOnLoad(GameObject& object);

    // Active objects only, every loaded scene.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        forEachObject(
            [&](GameObject& o) {
                if (!found)
                    if (T* t = o.getComponent<T>()) found = t;
            },
            false);
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(
            [&](GameObject& o) {
                for (T* t : o.getComponents<T>()) out.push_back(t);
            },
            includeInactive);
        return out;
    }
    // Depth first over every loaded scene (not templates), in scene and sibling order.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    // A path from a scene root, or a bare name carried by exactly one object,
    // inactive ones included. On failure returns null and says why in `error`.
    GameObject* resolve(std::string_view path, std::string* error = nullptr) const;

    // Components of one registry (see ComponentKind), in the order they were
    // added; inactive ones and templates' are listed too, so check
    // activeInHierarchy(). A destroyed one's entry reads null until the frame ends.
    const std::vector<Component*>& registered(Registry r) const {
        return registries_[std::size_t(r)];
    }
    // Whether `a` comes before `b` in forEachObject()'s order (scene, then
    // depth first). For sorting a few registered components, not thousands.
    bool comesBefore(const GameObject& a, const GameObject& b) const;

    // ---- scenes -----------------------------------------------------------
    // Build index is the order of registration.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Replaces the active scene at the end of this frame.
    void loadScene(std::string_view name);
    // Builds it now; for tools and tests outside the frame loop.
    void loadSceneNow(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    std::string activeSceneName() const;
    Scene* activeScene() const { return active_; }
    // Frames a background load takes to reach 0.9.
    void setLoadFrames(int frames) { loadFrames_ = frames; }
    // Wraps object creation so Awake runs once everything is built.
    void beginBuild();
    void endBuild();

    // ---- services ---------------------------------------------------------
    Physics& physics() { return *physics_; }
    Input& input() { return *input_; }
    AudioListener& audioListener() { return *audioListener_; }
    Random& random() { return *random_; }
    PlayerPrefs& prefs() { return *prefs_; }
    Analytics& analytics() { return *analytics_; }
    Device& device() { return *device_; }
    // What the game tells the player about itself; the front ends show them.
    Notices& notices() { return notices_; }
    void setPrefs(std::unique_ptr<PlayerPrefs> prefs);
    void setAnalytics(std::unique_ptr<Analytics> analytics);
    void setDevice(std::unique_ptr<Device> device);
    void seedRandom(std::uint32_t seed);

    // ---- game services ----------------------------------------------------
    // Game state that outlives scenes but belongs to this world (the profile
    // front and its notifications, the ad service's pending reward...): one
    // object per type, made on first use, from `T(World&)` when T has that
    // constructor, else `T()`. They go with the world, after every scene and
    // in reverse order of creation, so behaviours reach them until their last
    // OnDestroy and nothing of them lingers into a later world.
    template <class T>
    T& service() {
        if (T* found = findService<T>()) return *found;
        std::shared_ptr<T> made;
        if constexpr (requires { T(*this); })
            made = std::shared_ptr<T>(new T(*this));
        else
            made = std::shared_ptr<T>(new T());
        T& ref = *made;
        services_.push_back({&serviceKey<T>, std::move(made)});
        return ref;
    }
    // The service if it was made, else null.
    template <class T>
    T* findService() const {
        for (const auto& entry : services_)
            if (entry.key == &serviceKey<T>) return static_cast<T*>(entry.object.get());
        return nullptr;
    }

    // ---- used by the runtime ---------------------------------------------
    void sendTrigger(GameObject& target, TriggerPhase phase, Collider& other);
    void sendCollision(GameObject& target, const Collision& collision);
    SchedulerImpl& scheduler() { return *scheduler_; }
    // Transforms whose world pose changed (Transform::version()), among the
    // watched ones: physics watches the transforms of its bodies and colliders
    // and takes the list before each step, so a step where nothing moved
    // costs nothing however many colliders stand still. Watches count; each
    // watched transform is listed once until taken. One taker only.
    void watchTransform(Transform& t);
    void unwatchTransform(Transform& t);
    // Swaps the list into `out` (emptied first) and starts a new one.
    void takeMovedTransforms(std::vector<Transform*>& out);
    // Lists a watched transform again, for a taker that could not look at it yet.
    void requeueMoved(Transform& t);
    // Sets a world pose that the taker itself worked out (a simulated body's):
    // transforms below are listed as moved, this one is not.
    void setPoseUnlisted(Transform& t, Vec3 position, Quat rotation);

  private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct Registered {
        std::string name;
        SceneBuilder builder;
    };

    void onComponentAttached(Component& c);
    void transformChanged(Transform& t);
    void queueMoved(Transform& t);
    void unqueueMoved(Transform& t);
    void refreshActive(GameObject& o, bool parentActive);
    void wake(Behaviour& b);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void runStarts();
    template <class Fn>
    void forEachLiveBehaviour(const std::vector<Ref<Behaviour>>& list, Fn&& fn);
    void compactLists();
    void destroyNow(GameObject& o);
    void teardown(GameObject& o);
    void destroyRoots(Scene& scene);
    void destroyComponentNow(Component& c);
    void flushDestroyed();
    void activatePendingScene();
    void advanceLoads();
    void buildScene(const Registered& reg);
    void unloadActiveScene();
    Scene& targetSceneForNewRoots();
    std::unique_ptr<GameObject> cloneTree(const GameObject& original, CloneMap& map,
                                          std::vector<Component*>& copies);
    void placeRoot(std::unique_ptr<GameObject> object, Scene& scene);
    std::unique_ptr<GameObject> detach(GameObject& o);

    Time time_;
    std::uint64_t poseChanges_ = 0;  // counts transform changes: their versions
    std::vector<Transform*> moved_;  // watched transforms changed since taken
    double fixedAccumulator_ = 0;
    float smoothing_ = 0;
    bool timeScaleWarned_ = false;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;  // scene whose builder is running
    std::vector<Registered> registered_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    int loadFrames_ = 8;
    int buildDepth_ = 0;
    std::vector<Ref<Behaviour>> deferred_;

    // Behaviours in creation order; entries read empty once destroyed. The
    // per-frame lists hold only the classes that override that call (see
    // Component::frameCalls()), and `unstarted_` those whose Start is due.
    std::vector<Ref<Behaviour>> behaviours_;
    std::vector<Ref<Behaviour>> unstarted_;
    std::vector<Ref<Behaviour>> fixedUpdates_;
    std::vector<Ref<Behaviour>> updates_;
    std::vector<Ref<Behaviour>> lateUpdates_;
    std::array<std::vector<Component*>, std::size_t(Registry::Count)> registries_;
    bool unregistered_ = false;  // the registries hold null entries
    void unregister(Component& c);
    bool behaviourDied_ = false;     // the lists hold empty entries
    bool behaviourStarted_ = false;  // `unstarted_` holds started ones
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct TimedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;

    Notices notices_;  // before the services, which may report to it until they go
    std::unique_ptr<SchedulerImpl> scheduler_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioListener> audioListener_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<PlayerPrefs> prefs_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Device> device_;

    // One address per type: cheaper to compare than type names, and no RTTI.
    template <class T>
    static constexpr char serviceKey = 0;
    struct Service {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<Service> services_;  // creation order
};

}  // namespace cc
