#pragma once
// Scene objects, components and transforms.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math.h"

namespace cc {

class World;
class Scene;
class GameObject;
class Transform;
class Behaviour;

// The per-frame calls a behaviour class overrides. The world lists a behaviour
// for those calls only, so one that overrides none costs nothing per frame.
enum FrameCall : std::uint8_t {
    kFixedUpdateCall = 1,
    kUpdateCall = 2,
    kLateUpdateCall = 4,
    kAllFrameCalls = kFixedUpdateCall | kUpdateCall | kLateUpdateCall,
};

// Kinds of component the presentation looks for every frame. The world keeps
// each registry's members in a list (World::registered()), so drawing and
// sound find them without walking the tree or casting.
enum class ComponentKind : std::uint8_t {
    Other,
    MeshRenderer,
    SpriteRenderer,
    LineRenderer,
    Camera,
    Light,
    Canvas,
    Text,
    TextMesh,
    AudioSource,
    Rigidbody,
    QualitySettings,
    // Not registered; named so the UI's drawing can pick them out without casts.
    RectTransform,
    CanvasGroup,
    Image,
    Button,
    Toggle,
    Slider,
    InputField,
    UIParticleBurst,
};
enum class Registry : std::uint8_t {
    None,
    Renderers,  // mesh, sprite and line renderers
    Cameras,
    Lights,
    Canvases,
    Texts,  // UI texts
    TextMeshes,
    AudioSources,
    Rigidbodies,
    QualitySettings,
    Count,
};
constexpr Registry registryOf(ComponentKind k) {
    switch (k) {
        case ComponentKind::MeshRenderer:
        case ComponentKind::SpriteRenderer:
        case ComponentKind::LineRenderer:
            return Registry::Renderers;
        case ComponentKind::Camera:
            return Registry::Cameras;
        case ComponentKind::Light:
            return Registry::Lights;
        case ComponentKind::Canvas:
            return Registry::Canvases;
        case ComponentKind::Text:
            return Registry::Texts;
        case ComponentKind::TextMesh:
            return Registry::TextMeshes;
        case ComponentKind::AudioSource:
            return Registry::AudioSources;
        case ComponentKind::Rigidbody:
            return Registry::Rigidbodies;
        case ComponentKind::QualitySettings:
            return Registry::QualitySettings;
        default:
            break;
    }
    return Registry::None;
}

class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class Camera;
class Light;
class Canvas;
class Text;
class TextMesh;
class AudioSource;
class Rigidbody;
class QualitySettings;
class RectTransform;
class CanvasGroup;
class Image;
class Button;
class Toggle;
class Slider;
class InputField;
class UIParticleBurst;

namespace detail {
// The kind of each class above, for CC_COMPONENT; every other class is Other.
// (These classes are final, so the exact type is the whole test.)
template <class T>
inline constexpr ComponentKind kKindOf = ComponentKind::Other;
template <>
inline constexpr ComponentKind kKindOf<MeshRenderer> = ComponentKind::MeshRenderer;
template <>
inline constexpr ComponentKind kKindOf<SpriteRenderer> = ComponentKind::SpriteRenderer;
template <>
inline constexpr ComponentKind kKindOf<LineRenderer> = ComponentKind::LineRenderer;
template <>
inline constexpr ComponentKind kKindOf<Camera> = ComponentKind::Camera;
template <>
inline constexpr ComponentKind kKindOf<Light> = ComponentKind::Light;
template <>
inline constexpr ComponentKind kKindOf<Canvas> = ComponentKind::Canvas;
template <>
inline constexpr ComponentKind kKindOf<Text> = ComponentKind::Text;
template <>
inline constexpr ComponentKind kKindOf<TextMesh> = ComponentKind::TextMesh;
template <>
inline constexpr ComponentKind kKindOf<AudioSource> = ComponentKind::AudioSource;
template <>
inline constexpr ComponentKind kKindOf<Rigidbody> = ComponentKind::Rigidbody;
template <>
inline constexpr ComponentKind kKindOf<QualitySettings> = ComponentKind::QualitySettings;
template <>
inline constexpr ComponentKind kKindOf<RectTransform> = ComponentKind::RectTransform;
template <>
inline constexpr ComponentKind kKindOf<CanvasGroup> = ComponentKind::CanvasGroup;
template <>
inline constexpr ComponentKind kKindOf<Image> = ComponentKind::Image;
template <>
inline constexpr ComponentKind kKindOf<Button> = ComponentKind::Button;
template <>
inline constexpr ComponentKind kKindOf<Toggle> = ComponentKind::Toggle;
template <>
inline constexpr ComponentKind kKindOf<Slider> = ComponentKind::Slider;
template <>
inline constexpr ComponentKind kKindOf<InputField> = ComponentKind::InputField;
template <>
inline constexpr ComponentKind kKindOf<UIParticleBurst> = ComponentKind::UIParticleBurst;

// Worked out from the class alone, at compile time: `&T::Update` names
// Behaviour's own (public) member exactly when no class from Behaviour down to
// T declares an Update. A redeclaration that is protected or private fails the
// test too and counts as an override, as does anything unusual (an Update of
// another signature, two bases with one): when in doubt the call is made.
template <class T>
constexpr std::uint8_t frameCallsOf() {
    std::uint8_t calls = 0;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
                  })
        calls |= kFixedUpdateCall;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
                  })
        calls |= kUpdateCall;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
                  })
        calls |= kLateUpdateCall;
    return calls;
}
}  // namespace detail

// Maps originals to their copies while an object tree is copied from a
// template, so references inside the copied tree point into the copy.
class CloneMap {
  public:
    void add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    void remap(Ref<T>& ref) const {
        if (T* target = ref.get())
            if (Object* copy = find(target)) ref = Ref<T>(static_cast<T*>(copy));
    }
    template <class T>
    void remap(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) remap(r);
    }

  private:
    std::unordered_map<const Object*, Object*> map_;
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // Deep copy for templates; written by CC_COMPONENT.
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual std::string_view typeName() const = 0;
    // The class's fields, listed once (platform/engine/fields.h): prefab
    // copies, the console's print and the wiring check all come from it.
    virtual void fields(FieldVisitor&) {}
    // Cheaper than dynamic_cast on the frame loop's hot paths.
    virtual Behaviour* asBehaviour() { return nullptr; }
    // Which of FixedUpdate / Update / LateUpdate the class overrides; written
    // by CC_COMPONENT. A class that writes clone() by hand gets every call.
    virtual std::uint8_t frameCalls() const { return kAllFrameCalls; }
    // The exact kind, for the registries (written by CC_COMPONENT); Other for most.
    virtual ComponentKind componentKind() const { return ComponentKind::Other; }

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    std::uint32_t registrySlot_ = 0;  // its place in its registry
};

// Declares clone(), typeName(), frameCalls() and componentKind() for a copyable component class.
#define CC_COMPONENT(Type)                                    \
  public:                                                     \
    std::unique_ptr<::cc::Component> clone() const override { \
        return std::make_unique<Type>(*this);                 \
    }                                                         \
    std::string_view typeName() const override {              \
        return #Type;                                         \
    }                                                         \
    std::uint8_t frameCalls() const override {                \
        return ::cc::detail::frameCallsOf<Type>();            \
    }                                                         \
    ::cc::ComponentKind componentKind() const override {      \
        return ::cc::detail::kKindOf<Type>;                   \
    }                                                         \
                                                              \
  private:

class Transform final : public Component {
    CC_COMPONENT(Transform)
  public:
    Transform() = default;
    Transform(const Transform& o)
        : Component(o),
          localPosition_(o.localPosition_),
          localRotation_(o.localRotation_),
          localScale_(o.localScale_) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalPosition(Vec3 p) {
        if (p != localPosition_) localPosition_ = p, changed();
    }
    void setLocalRotation(Quat q) {
        q = glm::normalize(q);
        if (q != localRotation_) localRotation_ = q, changed();
    }
    void setLocalScale(Vec3 s) {
        if (s != localScale_) localScale_ = s, changed();
    }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerDegrees(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(eulerDegrees(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 localToWorldMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegreesLocal) {
        setLocalRotation(localRotation_ * eulerDegrees(eulerDegreesLocal));
    }
    void lookAt(Vec3 target, Vec3 worldUp = kUp);

    Transform* parent() const;
    // Keeps the world pose unless worldPositionStays is false.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* child(int index) const;
    // Child by name or by path "A/B/C" below this transform, inactive ones included.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    // Last among its siblings (setSiblingIndex clamps to their count).
    void setAsLastSibling() { setSiblingIndex(std::numeric_limits<int>::max()); }
    bool isChildOf(const Transform& ancestor) const;

    // Changes whenever the world pose may have: a local change of this
    // transform or of an ancestor, or a new parent. Only comparing two
    // readings means anything; a few integer reads up the chain.
    std::uint64_t version() const;

    void fields(FieldVisitor& f) override;

  private:
    friend class World;
    void changed();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t localVersion_ = 0;  // the world's change count at the last local change
    // Change watching (World::watchTransform): watches on this transform, and
    // on it and everything below, so a change looks only into watched branches.
    std::uint32_t watches_ = 0;
    std::uint32_t watchedBelow_ = 0;
    bool queued_ = false;  // listed in the world's moved transforms
};

// A named node of a scene. Owns its components and its children; created and
// destroyed only through World.
class GameObject final : public Object {
  public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&transform_);
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
        return out;
    }
    // Self first, then children depth first; inactive children only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first live component of exactly this kind; no cast, for hot paths.
    Component* componentOfKind(ComponentKind kind) const {
        for (auto& c : components_)
            if (c->componentKind() == kind && c->alive()) return c.get();
        return nullptr;
    }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Descendant by path "A/B", inactive ones included.
    GameObject* find(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string path() const;

  private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);

    void attach(std::unique_ptr<Component> component);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }

    World* world_;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace cc
