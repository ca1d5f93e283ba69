/*
 * Keeps pending calls and started sequences in two lists, whose entries are first flagged as
 * finished and later erased by collect.
 */
#pragma once
// Delayed calls and sequences of every behaviour in a world.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

struct SchedulerImpl {
    struct Invocation {
        Ref<Behaviour> owner;
        std::string name;
        // In game time, on the clock of world.time().time.
        double due = 0;
        double rate = -1;  // below zero: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Running {
        SequenceId id = 0;
        Ref<Behaviour> owner;
        Sequence root;
        // On the heap, because the coroutine's promise keeps a pointer to it.
        std::unique_ptr<SequenceState> state;
        bool stopped = false;
        // Set while the coroutine runs, so that collect does not erase it then.
        bool resuming = false;
    };

    explicit SchedulerImpl(World& w) : world(w) {}

    void addInvoke(Behaviour& owner, std::string name, double delay, double rate,
                   std::function<void()> fn);
    void cancel(const Behaviour& owner, std::string_view name);  // empty name: all
    bool isInvoking(const Behaviour& owner, std::string_view name) const;
    void runDueInvokes();

    SequenceId start(Behaviour& owner, Sequence seq);
    void stop(SequenceId id);
    void stopAll(const Behaviour& owner);
    void resumeDueSequences();
    // Drops everything whose owner is gone.
    void collect();

    World& world;
    std::vector<Invocation> invokes;
    std::vector<std::unique_ptr<Running>> sequences;
    // Starts at 1 because start returns 0 for an empty sequence.
    SequenceId nextId = 1;

  private:
    void resume(Running& r);
};

}  // namespace cc
