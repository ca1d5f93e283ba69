#pragma once
// A component's field list as JSON, for the console's `print` and `expect field`.
#include <nlohmann/json.hpp>

namespace cc {

class Component;
class Object;

// Adds the component's listed fields to `out`. References show the path of
// the object they point at ("" when empty), events their bound operations.
void fieldsToJson(Component& component, nlohmann::json& out);

// "Root/Child" of a game object or of a component's object; "" for none.
std::string objectPath(const Object* target);

}  // namespace cc
