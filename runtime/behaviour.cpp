/*
 * Gives a behaviour its enabled switch, operations callable by name, timed calls and sequences.
 * Timers and sequences go to the world's scheduler with the behaviour as their owner, which is how
 * they can be cancelled together. Operations are found in the table from operations(); call()
 * returns errors as text, and bound closures log them.
 */
#include <cassert>

#include "platform/log.h"
#include "platform/random.h"
#include "runtime/scheduler.h"

namespace cc {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until the behaviour is awake, or while it is deferred, only the flag changes and the world
    // isn't told.
    if (!awake_ || deferred_) return;
    // Enabling under an inactive object also just records the flag, whereas disabling is passed on
    // whether or not the object is active.
    if (enabled && gameObject().activeInHierarchy())
        world().enableBehaviour(*this);
    else if (!enabled)
        world().disableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

const OperationTable& Behaviour::operations() const {
    // Static, so the returned reference stays valid; types without operations share this empty
    // table.
    static const OperationTable none;
    return none;
}

// An empty result means success. Errors are prefixed with the type name, and with the operation
// once it has been found.
std::string Behaviour::call(std::string_view operation, const OperationArg& arg) {
    const Operation* op = operations().find(operation);
    if (!op) return std::string(typeName()) + " has no operation " + std::string(operation);
    std::string error = op->call(*this, arg);
    if (!error.empty()) return std::string(typeName()) + "." + std::string(operation) + " " + error;
    return {};
}

void Behaviour::invoke(std::string name, double delay, std::function<void()> fn) {
    // The -1 stands for no repeat. invokeRepeating() raises negative rates to 0, so they can't be
    // taken for a single call.
    world().scheduler().addInvoke(*this, std::move(name), delay, -1, std::move(fn));
}

void Behaviour::invoke(std::string operation, double delay) {
    // Bound before the name is moved into the next call, which leaves the string unspecified.
    auto fn = bindOperation(*this, operation);
    invoke(std::move(operation), delay, std::move(fn));
}

void Behaviour::invokeRepeating(std::string name, double delay, double rate,
                                std::function<void()> fn) {
    world().scheduler().addInvoke(*this, std::move(name), delay, std::max(0.0, rate),
                                  std::move(fn));
}

void Behaviour::invokeRepeating(std::string operation, double delay, double rate) {
    auto fn = bindOperation(*this, operation);
    invokeRepeating(std::move(operation), delay, rate, std::move(fn));
}

void Behaviour::cancelInvoke(std::string_view name) {
    // An empty name is ignored here because the scheduler is given an empty name to cancel
    // everything, as the overload below does.
    if (!name.empty()) world().scheduler().cancel(*this, name);
}

void Behaviour::cancelInvoke() {
    world().scheduler().cancel(*this, {});
}

bool Behaviour::isInvoking(std::string_view name) const {
    return world().scheduler().isInvoking(*this, name);
}

// Returns 0 when nothing was started. Only the object's activity is checked, not whether this
// behaviour is enabled.
SequenceId Behaviour::startSequence(Sequence sequence) {
    // Like the engines this game was shaped on: nothing starts on an inactive object.
    if (!gameObject().activeInHierarchy()) {
        logWarn(std::string(typeName()) + " on " + gameObject().path() +
                ": sequence not started, object inactive");
        return 0;
    }
    return world().scheduler().start(*this, std::move(sequence));
}

void Behaviour::stopSequence(SequenceId id) {
    world().scheduler().stop(id);
}

void Behaviour::stopAllSequences() {
    world().scheduler().stopAll(*this);
}

int Behaviour::randomRange(int lo, int hi) const {
    return world().random().range(lo, hi);
}

// Floats hold whole numbers exactly up to 2^24, so each draw converts without rounding. Dividing
// by kSteps - 1 lets the top be reached: for 0 to 10, a draw of 0 gives 0 and 16777215 gives 10.
float Behaviour::randomRange(float lo, float hi) const {
    constexpr int kSteps = 1 << 24;
    const float u = float(world().random().range(0, kSteps)) / float(kSteps - 1);
    return lo + (hi - lo) * u;
}

std::function<void()> bindOperation(Behaviour& target, std::string_view operation,
                                    OperationArg arg) {
    if (!target.operations().find(operation)) {
        logError(std::string(target.typeName()) + " has no operation " + std::string(operation) +
                 "; the binding does nothing");
        // Stops builds with assertions on; with NDEBUG the caller gets a closure that does
        // nothing.
        assert(false && "binding to an unknown operation");
        return [] {};
    }
    // The closure holds a Ref rather than a plain pointer and checks it on each run, so a call
    // after the target is gone does nothing. The name is copied because the view may not outlive
    // this call.
    Ref<Behaviour> ref(target);
    return [ref, name = std::string(operation), arg = std::move(arg)] {
        if (Behaviour* b = ref.get()) {
            std::string error = b->call(name, arg);
            if (!error.empty()) logError(error);
        }
    };
}

}  // namespace cc
