#pragma once
// Small building blocks shared by the prefabs.
#include <string>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace cc::prefabs {

// A child of `parent` drawn with one of the front end's models, stretched to
// `size` and painted `paint`.
GameObject& modelChild(World& world, GameObject& parent, const std::string& mesh, Vec3 position,
                       Vec3 size, Color paint, const std::string& name = "Model");
// A "Look" child of a rig's pivot: `mesh` stretched to `size` around `centre`,
// on a material the rig's parts share (so they batch).
GameObject& lookChild(World& world, Transform& pivot, const std::string& mesh, Vec3 centre,
                      Vec3 size, MaterialPtr material);

// A new object at a pose, in the scene being built or else the active scene,
// filled by `build(root)`; returns what `build` returns.
template <class Build>
auto& spawnBuilt(World& world, const std::string& name, Vec3 position, Quat rotation,
                 Transform* parent, Build build) {
    world.beginBuild();  // Awake once the whole tree stands
    GameObject& root = world.createObject(name, parent);
    root.transform().setPositionAndRotation(position, rotation);
    auto& built = build(root);
    world.endBuild();
    return built;
}

}  // namespace cc::prefabs
