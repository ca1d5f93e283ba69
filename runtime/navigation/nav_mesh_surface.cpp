// The scene's navigation mesh.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/log.h"
#include "platform/navigation.h"

namespace cc {

NavMeshSurface::NavMeshSurface() : mesh_(std::make_unique<NavMesh>()) {}
// A copy takes only the settings and the file name. It gets an empty mesh of its own, and a build
// in progress stays with the original.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& o)
    : Behaviour(o),
      settings(o.settings),
      bakedFile(o.bakedFile),
      mesh_(std::make_unique<NavMesh>()) {}
// A build still running is waited for: it reads only its own copy of the geometry.
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Start() {
    if (!built_) BuildNavMesh();
}

// Waits for an earlier background build and discards its result, so an old mesh cannot later
// replace the new one. Without a baked file the build runs here and blocks; a baked file that
// fails to load leads to a background build, and queries find no path until it is taken over.
void NavMeshSurface::BuildNavMesh() {
    built_ = true;
    loaded_ = false;
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    NavMeshGeometry geometry = collectNavMeshGeometry(world(), settings.layerMask);
    if (bakedFile.empty()) {
        mesh_->build(geometry, settings);
        return;
    }
    std::string why;
    if (mesh_->load(bakedFile, navMeshKey(geometry, settings), why)) {
        loaded_ = true;
        return;
    }
    logWarn("navigation mesh: " + why + "; building it in the background");
    mesh_->clear();
    // Half the hardware threads, so 8 gives 4. hardware_concurrency() may return 0, hence the
    // minimum of 1.
    const int threads = std::max(1, int(std::thread::hardware_concurrency()) / 2);
    // The task owns its geometry and settings and does not touch this object; the result comes
    // back only through the future.
    pending_ = std::async(std::launch::async, [geo = std::move(geometry), s = settings, threads] {
        NavMesh m;
        m.build(geo, s, threads);
        return m;
    });
}

// Polls without blocking. get() leaves the future invalid, so a result is taken once, on the
// caller's thread, and is moved into the same NavMesh object, which keeps references from
// navMesh() valid.
void NavMeshSurface::takeFinished() {
    if (!pending_.valid() ||
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    *mesh_ = pending_.get();
    logInfo("navigation mesh: built in the background");
}

void NavMeshSurface::finishBuilding() {
    if (!built_) BuildNavMesh();
    if (pending_.valid()) pending_.wait();
    takeFinished();
}

const NavMesh& NavMeshSurface::navMesh() {
    if (!built_) BuildNavMesh();
    takeFinished();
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
    f("bakedFile", bakedFile);
    f.shown("built", mesh_->built());
    f.shown("loaded", loaded_);
    // Stays true after the work is done, until navMesh() or finishBuilding() takes the result.
    f.shown("building", pending_.valid());
    f.shown("tiles", mesh_->tileCount());
    f.shown("polygons", mesh_->polygonCount());
}

bool calculatePath(World& world, Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out) {
    if (NavMeshSurface* s = NavMeshSurface::find(world))
        return s->calculatePath(from, to, areaMask, out);
    // With no surface in the world, out is still reset, so nothing of an earlier path remains in
    // it.
    out = {};
    return false;
}

}  // namespace cc
