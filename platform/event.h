#pragma once
// Events with listeners: closures, or operations of behaviours bound by name.
//
// Adding or removing listeners while the event fires is safe and takes effect
// from the next fire: a fire calls exactly the listeners present when it began.
// The listener list is copied on write only while a fire is running, so firing
// never allocates.
//
// Copies (an object tree copied from a template) keep the listeners bound to
// operations, and remapRefs() points them into the copy; closures are dropped,
// since they may hold pointers into the original tree.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/log.h"

namespace cc {

using ListenerId = std::uint64_t;  // 0 is never a listener

namespace detail {
// The fired value as an argument for a bound operation that was given none.
template <class T>
OperationArg eventArg(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
        return int(value);
    else if constexpr (std::is_integral_v<V>)
        return int(value);
    else if constexpr (std::is_floating_point_v<V>)
        return float(value);
    else if constexpr (std::is_convertible_v<const V&, std::string>)
        return std::string(value);
    else
        return std::monostate{};
}
}  // namespace detail

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& o) : nextId_(o.nextId_) { copyBound(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            nextId_ = o.nextId_;
            list_.reset();
            copyBound(o);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId addListener(Callback fn) {
        if (!fn) return 0;
        return append(Entry{nextId_++, std::move(fn), nullptr});
    }

    // Calls `operation` of `target` while the target lives. With no `arg`, an
    // event that carries one value (a slider's float, a toggle's bool) passes it.
    ListenerId addListener(Behaviour& target, std::string_view operation, OperationArg arg = {}) {
        if (!target.operations().find(operation)) {
            logError(std::string(target.typeName()) + " has no operation " +
                     std::string(operation) + "; the listener was not added");
            return 0;
        }
        auto bound = std::make_shared<const Bound>(
            Bound{Ref<Behaviour>(target), std::string(operation), std::move(arg)});
        return append(Entry{nextId_++, nullptr, std::move(bound)});
    }

    bool removeListener(ListenerId id) {
        if (!list_ || id == 0) return false;
        const auto& l = *list_;
        auto it = std::find_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; });
        if (it == l.end()) return false;
        const auto index = it - l.begin();
        mutableList().erase(mutableList().begin() + index);
        return true;
    }

    void removeAllListeners() { list_.reset(); }

    int listenerCount() const { return list_ ? int(list_->size()) : 0; }

    void invoke(Args... args) const {
        // Hold the list as it is now: listeners may change it, or destroy this event.
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (e.fn) {
                e.fn(args...);
            } else if (Behaviour* b = e.bound->target.get()) {
                OperationArg arg = e.bound->arg;
                if constexpr (sizeof...(Args) == 1)
                    if (std::holds_alternative<std::monostate>(arg))
                        arg = (detail::eventArg(args), ...);
                std::string error = b->call(e.bound->operation, arg);
                if (!error.empty()) logError(error);
            }
        }
    }

    // Bound listeners whose target lies in the copied tree now call the copy.
    void remapRefs(const CloneMap& map) {
        if (!list_) return;
        auto inCopy = [&](const Entry& e) { return e.bound && map.find(e.bound->target.get()); };
        if (std::none_of(list_->begin(), list_->end(), inCopy)) return;
        for (Entry& e : mutableList()) {
            if (!inCopy(e)) continue;
            auto moved = std::make_shared<Bound>(*e.bound);
            map.remap(moved->target);
            e.bound = std::move(moved);
        }
    }

    // Names of the bound operations ("Type.operation"), for the console's `print`.
    std::vector<std::string> boundOperations() const {
        std::vector<std::string> out;
        if (list_)
            for (const Entry& e : *list_)
                if (e.bound) {
                    Behaviour* b = e.bound->target.get();
                    out.push_back((b ? std::string(b->typeName()) : std::string("(gone)")) + "." +
                                  e.bound->operation);
                }
        return out;
    }

  private:
    struct Bound {
        Ref<Behaviour> target;
        std::string operation;
        OperationArg arg;
    };
    struct Entry {
        ListenerId id = 0;
        Callback fn;                         // a closure, or
        std::shared_ptr<const Bound> bound;  // an operation by name
    };

    // The list to change: shared with a fire in progress, it is copied first.
    std::vector<Entry>& mutableList() {
        if (!list_)
            list_ = std::make_shared<std::vector<Entry>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Entry>>(*list_);
        return *list_;
    }

    ListenerId append(Entry e) {
        const ListenerId id = e.id;
        mutableList().push_back(std::move(e));
        return id;
    }

    void copyBound(const Event& o) {
        if (!o.list_) return;
        for (const Entry& e : *o.list_)
            if (e.bound) mutableList().push_back(e);
    }

    std::shared_ptr<std::vector<Entry>> list_;
    ListenerId nextId_ = 1;
};

}  // namespace cc
