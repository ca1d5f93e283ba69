#pragma once
// Static pieces of world geometry shared by the scenes: ground, walls, ramps,
// water. Each is a named root with its collider and its look.
#include <string>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace cc::props {

MaterialPtr makeMaterial(const std::string& name, Color color, const std::string& texture = {},
                         Vec2 textureScale = {1, 1});
// Draws `o` with one of the renderer's models (by name), stretched to `size`.
MeshRenderer& modelLook(GameObject& o, const std::string& model, Vec3 size, MaterialPtr material);

// A solid box; `centre` is its middle.
GameObject& solidBox(World& world, const std::string& name, Vec3 centre, Vec3 size,
                     MaterialPtr material, Quat rotation = Quat(1, 0, 0, 0));
// Flat ground whose top is at y = `top`.
GameObject& ground(World& world, const std::string& name, Vec3 centreOnTop, Vec2 size,
                   MaterialPtr material, float thickness = 1.0f);
// A wedge rising along +Z from the ground to `size.y` at its far end; `base`
// is the middle of its footprint on the ground (local to `parent` when given).
GameObject& ramp(World& world, const std::string& name, Vec3 base, Vec3 size, MaterialPtr material,
                 float yawDegrees = 0, Transform* parent = nullptr);
// A water surface with a trigger from 0.5 m below it to `depth` - 0.5 m above.
GameObject& water(World& world, const std::string& name, Vec3 centreOnSurface, Vec2 size,
                  float depth = 2.0f);

}  // namespace cc::props
