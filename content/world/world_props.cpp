/*
 * Builds the basic pieces of a scene: materials, renderers, and objects that pair a drawn shape
 * with a matching collider. The object builders create the object, place it, add its collider and
 * hand the drawing to look, while modelLook adds a named model and no collider. Positions refer to
 * different points: a box's centre, the top of the ground, the foot of a ramp, the surface of
 * water. Each builder shifts its collider or mesh to suit.
 */
#include "content/world/world_props.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"

namespace cc::props {

// Every call returns a new material, so keep the pointer to share one. Without a texture name,
// textureScale is ignored.
MaterialPtr makeMaterial(const std::string& name, Color color, const std::string& texture,
                         Vec2 textureScale) {
    auto m = std::make_shared<Material>(name);
    m->setColor(color);
    if (!texture.empty()) {
        m->setMainTexture(texture);
        m->setMainTextureScale(textureScale);
    }
    return m;
}

// Drawn only: a caller that wants the object solid adds its own collider, and sets the layer and
// shadow itself.
MeshRenderer& modelLook(GameObject& o, const std::string& model, Vec3 size, MaterialPtr material) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = MeshKind::Custom;
    r.customMesh = model;
    r.size = size;
    r.setSharedMaterial(std::move(material));
    return r;
}

namespace {
MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, MaterialPtr material) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.setSharedMaterial(std::move(material));
    return r;
}
}  // namespace

// One size serves both collider and mesh, so what is seen is what is hit.
GameObject& solidBox(World& world, const std::string& name, Vec3 centre, Vec3 size,
                     MaterialPtr material, Quat rotation) {
    GameObject& o = world.createObject(name);
    o.transform().setPositionAndRotation(centre, rotation);
    o.addComponent<BoxCollider>().setSize(size);
    look(o, MeshKind::Box, size, std::move(material));
    return o;
}

GameObject& ground(World& world, const std::string& name, Vec3 centreOnTop, Vec2 size,
                   MaterialPtr material, float thickness) {
    // Bullet's ray tests lose millimetres to centimetres against boxes hundreds
    // of metres wide, which wheel rays feel as jitter: lay big ground as tiles.
    constexpr float kTile = 100.0f;
    GameObject& root = world.createObject(name);
    root.transform().setPosition(centreOnTop);
    // Rounding up keeps tiles at or under 100 m, and the floor of one avoids dividing by zero for
    // an empty size. A width of 250 m gives 3 tiles of 83.3 m.
    const int nx = std::max(1, int(std::ceil(size.x / kTile)));
    const int nz = std::max(1, int(std::ceil(size.y / kTile)));
    const Vec2 tile{size.x / float(nx), size.y / float(nz)};
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            GameObject& t = world.createObject(
                name + "_" + std::to_string(i) + "_" + std::to_string(j), &root.transform());
            // Tile centres run from half a tile inside the low edge; for 250 m the first is at
            // -83.3. Sinking them by half the thickness puts their tops level with the root.
            t.transform().setLocalPosition({(float(i) + 0.5f) * tile.x - size.x / 2, -thickness / 2,
                                            (float(j) + 0.5f) * tile.y - size.y / 2});
            t.addComponent<BoxCollider>().setSize({tile.x, thickness, tile.y});
        }
    // One surface to draw, so the texture runs on across the tiles.
    GameObject& surface = world.createObject(name + "Surface", &root.transform());
    look(surface, MeshKind::Plane, {size.x, 0, size.y}, std::move(material));
    return root;
}

// base is the middle of the wedge's underside, relative to parent when one is given. With zero yaw
// the slope climbs toward +Z, rising size.y over a run of size.z.
GameObject& ramp(World& world, const std::string& name, Vec3 base, Vec3 size, MaterialPtr material,
                 float yawDegrees, Transform* parent) {
    GameObject& o = world.createObject(name, parent);
    // The mesh is centred like the drawn wedge: low edge at -Z, high end at +Z.
    o.transform().setLocalPosition(base + Vec3(0, size.y / 2, 0));
    o.transform().setLocalRotation(eulerDegrees({0, yawDegrees, 0}));
    const Vec3 h = size * 0.5f;
    // Corners 0 to 3 are the underside; 4 and 5 are the raised edge at +Z.
    std::vector<Vec3> v{{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
                        {-h.x, -h.y, h.z},  {h.x, h.y, h.z},   {-h.x, h.y, h.z}};
    // Each triangle is wound counter-clockwise seen from outside, so its normal points out of the
    // wedge; keep that order when changing the shape.
    std::vector<std::uint32_t> tris{0, 5, 4, 0, 4, 1,   // slope
                                    3, 2, 4, 3, 4, 5,   // high end
                                    1, 4, 2, 0, 3, 5,   // sides
                                    0, 1, 2, 0, 2, 3};  // bottom
    o.addComponent<MeshCollider>().setMesh(std::move(v), std::move(tris));
    look(o, MeshKind::Ramp, size, std::move(material));
    return o;
}

GameObject& water(World& world, const std::string& name, Vec3 centreOnSurface, Vec2 size,
                  float depth) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(centreOnSurface);
    auto& trigger = o.addComponent<BoxCollider>();
    // Reaches above the surface too, so a car driving in is inside at once.
    trigger.setSize({size.x, depth, size.y});
    // The bottom stays 0.5 m below the surface whatever the depth, and the rest rises above it: a
    // depth of 3 spans -0.5 to 2.5 m.
    trigger.setCenter({0, depth / 2 - 0.5f, 0});
    trigger.setIsTrigger(true);
    // The texture repeats every 8 m, so its scale depends on the size and each water gets its own
    // material.
    auto& r = look(o, MeshKind::Plane, {size.x, 0, size.y},
                   makeMaterial("Water", {0.15f, 0.4f, 0.75f, 0.85f}, "water", size / 8.0f));
    r.shadowCasting = ShadowCasting::Off;
    return o;
}

}  // namespace cc::props
