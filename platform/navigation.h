#pragma once
// Navigation: a walkable mesh built from the world's static geometry and path
// queries over it that return corner points.
//
// The mesh is built from the triangles of static, solid colliders (boxes and
// meshes; spheres and capsules are left out) on the layers of `layerMask`:
// surfaces no steeper than the agent's slope with room for its height above
// them, shrunk by its radius away from walls. The build is tiled, so a large
// world costs memory only where there is geometry. Every walkable polygon is in
// area 0; area masks are bit sets of areas, kAllAreas takes every one.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cc {

inline constexpr std::uint32_t kAllAreas = ~0u;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;     // m kept from walls
    float agentHeight = 2.0f;     // m of headroom needed
    float agentMaxClimb = 0.4f;   // m of step it can climb
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.3f;        // m, horizontal resolution
    float cellHeight = 0.2f;      // m, vertical resolution
    int tileSize = 64;            // cells along a tile's side
    float minRegionArea = 8.0f;   // m²; smaller islands are dropped
    float mergeRegionArea = 20.0f;
    float edgeMaxLength = 12.0f;  // m
    float edgeMaxError = 1.3f;    // cells
    std::uint32_t layerMask = ~0u;
    // Builds only inside this box; zero extents build around all the geometry.
    Bounds bounds;

    void fields(FieldVisitor& f) {
        f("agentRadius", agentRadius);
        f("agentHeight", agentHeight);
        f("agentMaxClimb", agentMaxClimb);
        f("agentMaxSlope", agentMaxSlope);
        f("cellSize", cellSize);
        f("cellHeight", cellHeight);
        f("tileSize", tileSize);
        f("minRegionArea", minRegionArea);
        f("mergeRegionArea", mergeRegionArea);
        f("edgeMaxLength", edgeMaxLength);
        f("edgeMaxError", edgeMaxError);
        f("layerMask", layerMask);
        f("bounds", bounds);
    }
};

// Triangles in world space.
struct NavMeshGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    void addBox(const Mat4& boxToWorld, Vec3 halfExtents);
    void addMesh(const Mat4& meshToWorld, const std::vector<Vec3>& vertices,
                 const std::vector<std::uint32_t>& indices);
    int triangleCount() const { return int(indices.size() / 3); }
    // FNV-1a over the exact vertices and indices: the same world gives the same hash.
    std::uint64_t hash() const;
};

// What a built mesh depends on: the geometry and every build setting.
std::uint64_t navMeshKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

// The static, solid box and mesh colliders of the loaded scenes on `layerMask`.
NavMeshGeometry collectNavMeshGeometry(const World& world, std::uint32_t layerMask = ~0u);

enum class NavMeshPathStatus {
    Complete,  // reaches the destination
    Partial,   // ends at the reachable point nearest to it
    Invalid,   // no mesh near the start or the destination
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turning points, end
    float length() const;
};

// A built navigation mesh. Movable, not copyable.
class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // Replaces what was built; false (and empty) when nothing is walkable.
    // Tiles are built on up to `threads` threads; the mesh is the same for any count.
    bool build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {},
               int threads = 1);
    // The built tiles to a file, stamped with `key` (navMeshKey). False, with
    // `error` set, when it cannot be written.
    bool save(const std::string& file, std::uint64_t key, std::string& error) const;
    // Replaces what was built with a saved mesh whose stamp is `key`. False
    // (and empty), with `error` saying why, for a missing, damaged or other
    // world's file.
    bool load(const std::string& file, std::uint64_t key, std::string& error);
    bool built() const;
    void clear();
    int tileCount() const;
    int polygonCount() const;

    // Path from `from` to `to` over the areas of `areaMask`. Both ends are
    // snapped to the mesh within `snap` metres sideways (and twice that up and
    // down). False when the result is Invalid.
    bool calculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out,
                       float snap = 2.0f) const;
    // Nearest point of the mesh within `maxDistance`.
    std::optional<Vec3> samplePosition(Vec3 point, float maxDistance) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The scene's navigation mesh, built from the scene's geometry on its first
// step (or on the first query, whichever comes first). Rebuild after the
// static geometry changes.
//
// With `bakedFile` set, the mesh is read from that file when it was baked from
// this very geometry and these settings (a build step writes it: see
// tools/bake_navmesh.cpp); otherwise it is built on a worker thread from a
// copy of the geometry, and queries find no path until it is there.
class NavMeshSurface final : public Behaviour {
    CC_COMPONENT(NavMeshSurface)
  public:
    NavMeshSurface();
    // A copy takes the settings; it builds its own mesh.
    NavMeshSurface(const NavMeshSurface& o);
    ~NavMeshSurface() override;

    NavMeshBuildSettings settings;
    std::string bakedFile;  // empty: always built here, on the frame thread

    void BuildNavMesh();
    // The background build has not finished yet.
    bool building() const { return pending_.valid(); }
    // Waits for a background build; for tools and tests.
    void finishBuilding();
    // Built on demand.
    const NavMesh& navMesh();
    bool calculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out);

    // The first active surface of the loaded scenes, or null.
    static NavMeshSurface* find(const World& world);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  protected:
    void Start() override;

  private:
    void takeFinished();
    std::unique_ptr<NavMesh> mesh_;
    bool built_ = false;
    bool loaded_ = false;  // read from bakedFile
    std::future<NavMesh> pending_;
};

// Path over the scene's navigation mesh (its NavMeshSurface). False, with an
// Invalid path, when the scene has none or no path exists.
bool calculatePath(World& world, Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out);

}  // namespace cc
