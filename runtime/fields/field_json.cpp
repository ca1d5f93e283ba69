/*
 * Turns a component's fields into JSON by visiting them. The component reports its fields in
 * order, and the writer keeps a stack of the containers now open, so each value lands in the
 * innermost one. Values become numbers, text or short arrays, and references become object paths.
 */
#include "runtime/fields/field_json.h"

#include <vector>

#include "platform/engine.h"

namespace cc {

// An object that is neither a game object nor a component also gives an empty string.
std::string objectPath(const Object* target) {
    if (!target) return "";
    if (auto* g = dynamic_cast<const GameObject*>(target)) return g->path();
    if (auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().path();
    return "";
}

namespace {

nlohmann::json leafJson(const FieldValue& value) {
    // The variant holds pointers to the fields, so values are copied out here. The return type is
    // spelled out because the branches yield different types.
    return std::visit(
        [](auto* p) -> nlohmann::json {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Vec2>)
                return {p->x, p->y};
            else if constexpr (std::is_same_v<T, Vec3>)
                return {p->x, p->y, p->z};
            else if constexpr (std::is_same_v<T, Quat>)
                return {p->x, p->y, p->z, p->w};
            else if constexpr (std::is_same_v<T, Color>)
                return {p->r, p->g, p->b, p->a};
            else if constexpr (std::is_same_v<T, Rect>)
                return {p->x, p->y, p->width, p->height};
            else
                return *p;
        },
        value);
}

// Builds nested objects and arrays as groups and lists open and close.
class JsonWriter final : public FieldVisitor {
  public:
    // The root stays at the bottom of the stack as long as each begin has its end.
    explicit JsonWriter(nlohmann::json& root) { stack_.push_back(&root); }

    void leaf(std::string_view name, FieldValue value) override { put(name, leafJson(value)); }
    void ref(std::string_view name, const RefField& f, Wiring) override {
        put(name, objectPath(f.get(f.ref)));
    }
    void event(std::string_view name, const EventField& f) override {
        put(name, f.bound(f.event));
    }
    void beginGroup(std::string_view name) override { open(name, nlohmann::json::object()); }
    void endGroup() override { stack_.pop_back(); }
    void beginList(std::string_view name) override { open(name, nlohmann::json::array()); }
    void endList() override { stack_.pop_back(); }

  private:
    nlohmann::json& put(std::string_view name, nlohmann::json value) {
        nlohmann::json& top = *stack_.back();
        // Inside a list the name is ignored and order alone places the value. Elsewhere a repeated
        // name overwrites the earlier value.
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        return top[std::string(name)] = std::move(value);
    }
    void open(std::string_view name, nlohmann::json empty) {
        // The stack points into the tree itself. This holds because writes go to the top
        // container: a parent array cannot grow, and so move its elements, until the child is
        // closed.
        stack_.push_back(&put(name, std::move(empty)));
    }

    std::vector<nlohmann::json*> stack_;
};

}  // namespace

void fieldsToJson(Component& component, nlohmann::json& out) {
    // Existing keys in out are kept unless a field has the same name. A null value turns into an
    // object at the first field.
    JsonWriter writer(out);
    component.fields(writer);
}

}  // namespace cc
