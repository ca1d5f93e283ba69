// The scene's navigation mesh.
#include "platform/navigation.h"

namespace cc {

NavMeshSurface::NavMeshSurface() : mesh_(std::make_unique<NavMesh>()) {}
NavMeshSurface::NavMeshSurface(const NavMeshSurface& o)
    : Behaviour(o), settings(o.settings), mesh_(std::make_unique<NavMesh>()) {}
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Start() {
    if (!built_) BuildNavMesh();
}

void NavMeshSurface::BuildNavMesh() {
    built_ = true;
    mesh_->build(collectNavMeshGeometry(world(), settings.layerMask), settings);
}

const NavMesh& NavMeshSurface::navMesh() {
    if (!built_) BuildNavMesh();
    return *mesh_;
}

bool NavMeshSurface::calculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out) {
    return navMesh().calculatePath(from, to, areaMask, out);
}

NavMeshSurface* NavMeshSurface::find(const World& world) {
    return world.findObjectOfType<NavMeshSurface>();
}

const OperationTable& NavMeshSurface::operations() const {
    static const OperationTable table{op("BuildNavMesh", &NavMeshSurface::BuildNavMesh)};
    return table;
}

void NavMeshSurface::fields(FieldVisitor& f) {
    f("settings", settings);
    f.shown("built", mesh_->built());
    f.shown("tiles", mesh_->tileCount());
    f.shown("polygons", mesh_->polygonCount());
}

bool calculatePath(World& world, Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out) {
    if (NavMeshSurface* s = NavMeshSurface::find(world))
        return s->calculatePath(from, to, areaMask, out);
    out = {};
    return false;
}

}  // namespace cc
