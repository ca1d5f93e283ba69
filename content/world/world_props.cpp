#include "content/world/world_props.h"

#include "platform/physics.h"

namespace cc::props {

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

namespace {
MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, MaterialPtr material) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.setSharedMaterial(std::move(material));
    return r;
}
}  // namespace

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
    return solidBox(world, name, centreOnTop - Vec3(0, thickness / 2, 0),
                    {size.x, thickness, size.y}, std::move(material));
}

GameObject& ramp(World& world, const std::string& name, Vec3 base, Vec3 size, MaterialPtr material,
                 float yawDegrees) {
    GameObject& o = world.createObject(name);
    // The mesh is centred like the drawn wedge: low edge at -Z, high end at +Z.
    o.transform().setPositionAndRotation(base + Vec3(0, size.y / 2, 0),
                                         eulerDegrees({0, yawDegrees, 0}));
    const Vec3 h = size * 0.5f;
    std::vector<Vec3> v{{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
                        {-h.x, -h.y, h.z},  {h.x, h.y, h.z},   {-h.x, h.y, h.z}};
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
    trigger.setCenter({0, depth / 2 - 0.5f, 0});
    trigger.setIsTrigger(true);
    auto& r = look(o, MeshKind::Plane, {size.x, 0, size.y},
                   makeMaterial("Water", {0.15f, 0.4f, 0.75f, 0.85f}, "water", size / 8.0f));
    r.shadowCasting = ShadowCasting::Off;
    return o;
}

}  // namespace cc::props
