/*
 * Makes the drawn children of the prefabs: both functions place a new object in its parent's space
 * and leave the mesh to props::modelLook. They differ in who owns the look, as modelChild creates
 * a material per call and lookChild uses the caller's.
 */
#include "content/prefabs/prefab_parts.h"

#include <memory>

#include "content/world/world_props.h"
#include "platform/rendering.h"

namespace cc::prefabs {

GameObject& modelChild(World& world, GameObject& parent, const std::string& mesh, Vec3 position,
                       Vec3 size, Color paint, const std::string& name) {
    GameObject& o = world.createObject(name, &parent.transform());
    o.transform().setLocalPosition(position);
    auto material = std::make_shared<Material>(mesh);
    material->setColor(paint);
    props::modelLook(o, mesh, size, material);
    return o;
}

GameObject& lookChild(World& world, Transform& pivot, const std::string& mesh, Vec3 centre,
                      Vec3 size, MaterialPtr material) {
    GameObject& o = world.createObject("Look", &pivot);
    o.transform().setLocalPosition(centre);
    props::modelLook(o, mesh, size, std::move(material));
    return o;
}

}  // namespace cc::prefabs
