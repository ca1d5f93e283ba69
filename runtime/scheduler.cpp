/*
 * Runs delayed calls and coroutine sequences once the world's clock says they are due. Each pass,
 * runDueInvokes or resumeDueSequences, looks only at the entries present when it begins and ends
 * with collect. cancel, stop and stopAll merely set flags and leave the erasing to collect, so
 * user code may call them during a pass without shifting entries under it. await_suspend writes
 * what a sequence waits for, and resumeDueSequences reads it back.
 */
#include "runtime/scheduler.h"

#include <algorithm>

namespace cc {

// Stores the waiting coroutine as the leaf, so resume continues right there. Only the two timed
// waits set `until`, each on its own clock.
void detail::WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
    SequenceState& s = *h.promise().state;
    const Time& t = s.world->time();
    s.wait = kind;
    s.leaf = h;
    s.frame = t.frameCount;
    if (kind == SequenceState::Wait::GameTime) s.until = t.time + amount;
    if (kind == SequenceState::Wait::RealTime) s.until = t.unscaledTime + amount;
}

void SchedulerImpl::addInvoke(Behaviour& owner, std::string name, double delay, double rate,
                              std::function<void()> fn) {
    invokes.push_back({Ref<Behaviour>(owner), std::move(name),
                       world.time().time + std::max(0.0, delay), rate, std::move(fn), false});
}

void SchedulerImpl::cancel(const Behaviour& owner, std::string_view name) {
    for (auto& inv : invokes)
        if (inv.owner.get() == &owner && (name.empty() || inv.name == name)) inv.cancelled = true;
}

bool SchedulerImpl::isInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(invokes.begin(), invokes.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.owner.get() == &owner && inv.name == name;
    });
}

void SchedulerImpl::runDueInvokes() {
    const double now = world.time().time;
    // Calls scheduled while these run wait for the next frame.
    const size_t count = invokes.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes[i].cancelled || !invokes[i].owner || invokes[i].due > now) continue;
        // The call may add invocations; copy what we need first.
        std::function<void()> fn = invokes[i].fn;
        // Updated before the call, so a cancel made inside it is kept and a one-shot no longer
        // counts as invoking. With due 10, rate 2 and now 15, the call runs on three frames in a
        // row, moving due to 12, 14 and 16.
        if (invokes[i].rate < 0) {
            invokes[i].cancelled = true;
        } else {
            // Catches up at most one call per frame after a long frame; a
            // rate of zero runs once per frame.
            invokes[i].due = invokes[i].rate > 0 ? invokes[i].due + invokes[i].rate : now;
        }
        if (fn) fn();
    }
    collect();
}

SequenceId SchedulerImpl::start(Behaviour& owner, Sequence seq) {
    if (!seq) return 0;
    auto r = std::make_unique<Running>();
    r->id = nextId++;
    r->owner = Ref<Behaviour>(owner);
    r->root = std::move(seq);
    r->state = std::make_unique<SequenceState>();
    r->state->world = &world;
    r->state->leaf = r->root.handle();
    // await_suspend reaches the state through the promise, so this must be set before the first
    // resume.
    r->root.handle().promise().state = r->state.get();
    // The sequence may start others and make the vector grow; the Running itself stays put on the
    // heap.
    Running& ref = *r;
    sequences.push_back(std::move(r));
    // Runs at once up to its first wait.
    resume(ref);
    return ref.id;
}

void SchedulerImpl::resume(Running& r) {
    r.resuming = true;
    // A sequence that suspends without recording a wait keeps None and is resumed on the next
    // pass.
    r.state->wait = SequenceState::Wait::None;
    r.state->leaf.resume();
    r.resuming = false;
    if (r.state->done) r.stopped = true;
}

void SchedulerImpl::stop(SequenceId id) {
    for (auto& r : sequences)
        if (r->id == id) r->stopped = true;
}

void SchedulerImpl::stopAll(const Behaviour& owner) {
    for (auto& r : sequences)
        if (r->owner.get() == &owner) r->stopped = true;
}

void SchedulerImpl::resumeDueSequences() {
    const Time& t = world.time();
    const size_t count = sequences.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = *sequences[i];
        if (r.stopped || !r.owner) continue;
        const SequenceState& s = *r.state;
        bool due = false;
        switch (s.wait) {
            case SequenceState::Wait::None:
                due = true;
                break;
            case SequenceState::Wait::Frame:
                // A wait begun in frame 7 is due from frame 8, however often this runs within
                // frame 7.
                due = t.frameCount > s.frame;
                break;
            case SequenceState::Wait::GameTime:
                due = t.time >= s.until;
                break;
            case SequenceState::Wait::RealTime:
                due = t.unscaledTime >= s.until;
                break;
        }
        if (due) resume(r);
    }
    collect();
}

void SchedulerImpl::collect() {
    std::erase_if(invokes, [](const Invocation& inv) { return inv.cancelled || !inv.owner; });
    std::erase_if(sequences, [](const std::unique_ptr<Running>& r) {
        // An entry still resuming is left for a later collect, since its coroutine is on the call
        // stack.
        return !r->resuming && (r->stopped || !r->owner);
    });
}

}  // namespace cc
