#pragma once
// Public operations of behaviours, callable by name. Each class lists its
// operations once, in a table of member functions checked by the compiler;
// buttons, delayed calls and the console reach them by name. An unknown name
// is an error, never silently ignored.
#include <charconv>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cc {

class Behaviour;

// Argument of a call by name: none, or a value as typed or as console text.
using OperationArg = std::variant<std::monostate, int, float, std::string>;

struct Operation {
    std::string name;
    // Returns an empty string on success, otherwise what was wrong with the argument.
    std::function<std::string(Behaviour&, const OperationArg&)> call;
};

class OperationTable {
  public:
    OperationTable() = default;
    OperationTable(std::initializer_list<Operation> ops, const OperationTable* base = nullptr)
        : ops_(ops), base_(base) {}
    // A table made from data (a family of operations generated from its members' table).
    explicit OperationTable(std::vector<Operation> ops, const OperationTable* base = nullptr)
        : ops_(std::move(ops)), base_(base) {}
    const Operation* find(std::string_view name) const {
        for (auto& op : ops_)
            if (op.name == name) return &op;
        return base_ ? base_->find(name) : nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out = base_ ? base_->names() : std::vector<std::string>{};
        for (auto& op : ops_) out.push_back(op.name);
        return out;
    }

  private:
    std::vector<Operation> ops_;
    const OperationTable* base_ = nullptr;
};

namespace detail {
template <class P>
bool convertArg(const OperationArg& arg, P& out) {
    if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
        if (auto* i = std::get_if<int>(&arg)) return out = std::to_string(*i), true;
        if (auto* f = std::get_if<float>(&arg)) return out = std::to_string(*f), true;
        return false;
    } else if constexpr (std::is_same_v<P, bool>) {
        if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
        if (auto* s = std::get_if<std::string>(&arg)) {
            if (*s == "true" || *s == "1") return out = true, true;
            if (*s == "false" || *s == "0") return out = false, true;
        }
        return false;
    } else {
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<P>(*i), true;
        if (auto* f = std::get_if<float>(&arg)) {
            if constexpr (std::is_integral_v<P>) return false;
            return out = static_cast<P>(*f), true;
        }
        if (auto* s = std::get_if<std::string>(&arg)) {
            auto r = std::from_chars(s->data(), s->data() + s->size(), out);
            return r.ec == std::errc() && r.ptr == s->data() + s->size();
        }
        return false;
    }
}
}  // namespace detail

// One table entry: op("levelCompleted", &GameController::levelCompleted).
template <class T>
Operation op(std::string name, void (T::*fn)()) {
    return {std::move(name), [fn](Behaviour& b, const OperationArg&) -> std::string {
                (static_cast<T&>(b).*fn)();
                return {};
            }};
}

template <class T, class P>
Operation op(std::string name, void (T::*fn)(P)) {
    using Arg = std::remove_cvref_t<P>;
    return {std::move(name), [fn](Behaviour& b, const OperationArg& arg) -> std::string {
                Arg value{};
                if (!detail::convertArg(arg, value)) return "needs an argument of its type";
                (static_cast<T&>(b).*fn)(value);
                return {};
            }};
}

}  // namespace cc
