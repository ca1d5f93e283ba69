#pragma once
namespace cc {
class Component;
class CloneMap;
// Points the copy's references and bound events into the copied tree.
void remapClonedFields(Component& copy, const CloneMap& map);
}  // namespace cc
