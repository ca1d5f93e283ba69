#pragma once
// Field lists: each component names its fields once, in fields(), and the
// engine derives everything that has to know a class's fields from that list:
//   - prefab copies point references inside the copied tree at the copy,
//   - the console's `print` and `expect field` show and read them,
//   - the wiring check names every reference a scene left empty where the
//     class says it must be set.
//
//   void ParkingComplete::fields(FieldVisitor& f) {
//       f("winFx", winFx, required);
//       f("Car", Car);                    // found at run time: may be empty
//       f("OneTime", OneTime);
//       f.shown("fill", fillAmount());    // derived, shown but never stored
//   }
//
// Supported members: bool, int, float, double, std::string, other integers and
// enums (shown as numbers), Vec2, Vec3, Quat, Color, Rect, Ref<T>, events,
// structs with a fields(FieldVisitor&) member, std::vector and std::shared_ptr
// of any of these. A subclass lists its base first: `Base::fields(f);`.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/math.h"

namespace cc {

class CloneMap;
class World;

enum class Wiring {
    Optional,  // may stay empty (filled at run time, or truly optional)
    Required,  // the scene must set it; the wiring check reports it when empty
};
inline constexpr Wiring optional = Wiring::Optional;
inline constexpr Wiring required = Wiring::Required;

// A plain value field, by address. Integers other than int, and enums, come
// as a copy in an int64 (shown, never written back).
using FieldValue = std::variant<bool*, int*, std::int64_t*, float*, double*, std::string*,
                                Vec2*, Vec3*, Quat*, Color*, Rect*>;

// One Ref<T> member with its type erased.
struct RefField {
    void* ref;
    Object* (*get)(void* ref);
    void (*set)(void* ref, Object* target);  // target is of the field's type

    template <class T>
    static RefField of(Ref<T>& r) {
        return {&r, [](void* p) -> Object* { return static_cast<Ref<T>*>(p)->get(); },
                [](void* p, Object* o) {
                    *static_cast<Ref<T>*>(p) = Ref<T>(static_cast<T*>(o));
                }};
    }
};

// One event member (platform/event.h) with its type erased.
struct EventField {
    void* event;
    void (*remap)(void* event, const CloneMap& map);
    std::vector<std::string> (*bound)(const void* event);  // "Type.operation" per listener

    template <class E>
    static EventField of(E& e) {
        return {&e, [](void* p, const CloneMap& m) { static_cast<E*>(p)->remapRefs(m); },
                [](const void* p) { return static_cast<const E*>(p)->boundOperations(); }};
    }
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
inline constexpr bool kLeaf =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Quat> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Rect>;
}  // namespace detail

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    // What a visitor sees; each overrides the parts it cares about. Inside a
    // list the elements come with an empty name.
    virtual void leaf(std::string_view /*name*/, FieldValue /*value*/) {}
    virtual void ref(std::string_view /*name*/, const RefField& /*field*/, Wiring /*wiring*/) {}
    virtual void event(std::string_view /*name*/, const EventField& /*field*/) {}
    virtual void beginGroup(std::string_view /*name*/) {}
    virtual void endGroup() {}
    virtual void beginList(std::string_view /*name*/) {}
    virtual void endList() {}

    // A member of the class. `wiring` applies to references (in a list: to each).
    template <class T>
    void operator()(std::string_view name, T& member, Wiring wiring = Wiring::Optional) {
        using V = std::remove_cv_t<T>;
        if constexpr (detail::kLeaf<V>) {
            leaf(name, &member);
        } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
            std::int64_t copy = static_cast<std::int64_t>(member);
            leaf(name, &copy);
        } else if constexpr (detail::IsRef<V>::value) {
            ref(name, RefField::of(member), wiring);
        } else if constexpr (std::is_same_v<V, std::vector<bool>>) {
            beginList(name);
            for (bool b : member) shown({}, b);
            endList();
        } else if constexpr (detail::IsVector<V>::value) {
            beginList(name);
            for (auto& element : member) (*this)({}, element, wiring);
            endList();
        } else if constexpr (detail::IsSharedPtr<V>::value) {
            beginGroup(name);
            if (member) member->fields(*this);
            endGroup();
        } else if constexpr (requires { member.fields(*this); }) {
            beginGroup(name);
            member.fields(*this);
            endGroup();
        } else if constexpr (requires { member.boundOperations(); }) {
            event(name, EventField::of(member));
        } else {
            static_assert(sizeof(T) == 0, "this member type has no field support");
        }
    }

    // A derived value: shown by the console, never stored or remapped.
    template <class T>
    void shown(std::string_view name, T value) {
        if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<T, std::string>) {
            std::string text{std::string_view(value)};
            (*this)(name, text);
        } else {
            (*this)(name, value);
        }
    }
};

// Every reference the loaded scenes (inactive objects included) left empty
// where its class says it must be set, one "path: Type.field" line each.
std::vector<std::string> unsetRequiredReferences(const World& world);

}  // namespace cc
