/*
 * Implements the object tree: ownership of children and components, active state, and lookup by
 * slash-separated path. The world is told when active state or components change.
 */
#include "platform/engine.h"

namespace cc {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    transform_.gameObject_ = this;
}

GameObject::~GameObject() {
    // Children and components go first, while their owner is still whole.
    children_.clear();
    components_.clear();
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root object counts as having an active parent.
    world_->refreshActive(*this, parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // The owner is set and the component stored before the world hears of it, so the callback sees
    // it in place.
    component->gameObject_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    world_->onComponentAttached(c);
}

GameObject* GameObject::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& child : children_) {
        if (child->name != head || !child->alive()) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name, so a failed search below one goes on to the next.
        if (GameObject* found = child->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

}  // namespace cc
