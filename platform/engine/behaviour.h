#pragma once
// Behaviours: components with an enabled flag and the life-cycle calls.
//
// Order of calls, per behaviour:
//   Awake        once, when its object is first active in the hierarchy (at
//                once for a component added to an active object; after the
//                whole tree is built for scene loads and template copies)
//   OnEnable     right after Awake, and on every later enable or activation
//   Start        once, at the start of the frame loop's next tick
//   FixedUpdate  every physics step (1/50 s of game time), before the step;
//                trigger and collision calls follow the step
//   Update       every frame; LateUpdate after every Update, delayed calls
//                and sequences of the frame
//   OnDisable    on disable or deactivation (and before OnDestroy)
//   OnDestroy    at the end of the frame the object or behaviour was destroyed
// A disabled behaviour, or one on an inactive object, gets no frame or physics
// calls. Contact calls (trigger enter / stay / exit, collision enter) reach
// every awake behaviour on an active object, enabled or not: a parked car
// whose controller is off still feels a hit. FixedUpdate, Update and LateUpdate reach only
// behaviours whose class overrides them (CC_COMPONENT works that out at
// compile time), in creation order among those; nothing else changes.
// OnApplicationPause / OnApplicationQuit reach every awake behaviour.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/object.h"
#include "platform/engine/operations.h"
#include "platform/engine/sequence.h"

namespace cc {

class Collider;
struct Collision;

using SequenceId = std::uint64_t;

class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    Behaviour* asBehaviour() final { return this; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // The class's public operations by name.
    virtual const OperationTable& operations() const;
    // Runs an operation by name; returns an error text, empty on success.
    std::string call(std::string_view operation, const OperationArg& arg = {});

    // Delayed and repeating calls in game time, by name. They keep their
    // schedule while this behaviour is disabled and die with it.
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invoke(std::string operation, double delay);  // runs the named operation
    void invokeRepeating(std::string name, double delay, double rate, std::function<void()> fn);
    void invokeRepeating(std::string operation, double delay, double rate);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // Uniform integer in [lo, hi) from the world's one random source.
    int randomRange(int lo, int hi) const;
    float randomRange(float lo, float hi) const;

  private:
    friend class World;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool deferred_ = false;      // built inside a scene or copy; wakes when that ends
};

// A callable bound to a behaviour's named operation, for buttons and events.
// The name is checked now; the call is skipped once the behaviour is gone.
std::function<void()> bindOperation(Behaviour& target, std::string_view operation,
                                    OperationArg arg = {});

}  // namespace cc
