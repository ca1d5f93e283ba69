#include "content/prefabs/prefab_parts.h"

#include <memory>

#include "platform/rendering.h"

namespace cc::prefabs {

GameObject& modelChild(World& world, GameObject& parent, const std::string& mesh, Vec3 position,
                       Vec3 size, Color paint, const std::string& name) {
    GameObject& o = world.createObject(name, &parent.transform());
    o.transform().setLocalPosition(position);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = MeshKind::Custom;
    r.customMesh = mesh;
    r.size = size;
    auto material = std::make_shared<Material>(mesh);
    material->setColor(paint);
    r.setSharedMaterial(material);
    return o;
}

}  // namespace cc::prefabs
