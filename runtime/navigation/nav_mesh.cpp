// Navigation mesh on Recast (build) and Detour (queries).
//
// Build, per tile of `tileSize` cells: rasterise the triangles that reach the
// tile (plus a border as wide as the agent, so tiles meet cleanly), drop spans
// the agent cannot stand on (low overhangs, ledges, no headroom), erode by the
// agent's radius, split into regions by watershed, trace contours, make
// polygons with a height detail mesh, and add the tile to one Detour mesh.
// Walkable polygons get area 0 and flag 1: Detour's filter skips polygons
// whose flags are 0.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/navigation.h"

namespace cc {

namespace {

// Longest polygon corridor and most corners one path query can return. They size the buffers in
// calculatePath.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 4096;
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;  // flag of area 0

// Each Recast and Detour type has to go back through its own free function; overloading picks it
// by pointer type.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Smallest power of two not below v: 12 gives 16, and 1 or less gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Base-2 logarithm rounded down: 16 gives 4, and 0 or 1 gives 0.
int log2i(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

struct TileInput {
    std::vector<int> triangles;  // indices into the geometry's triangles
};

}  // namespace

// The query points into the mesh. Members are destroyed in reverse order, so declaring the query
// second makes it go first.
struct NavMesh::Impl {
    RcPtr<dtNavMesh> mesh;
    RcPtr<dtNavMeshQuery> query;
};

// Defined here rather than where the class is declared, because Impl is a complete type only from
// this point on.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// The counts, save() and both queries test this first, so an empty mesh is a normal state and not
// an error.
bool NavMesh::built() const {
    return impl_ && impl_->mesh;
}

void NavMesh::clear() {
    impl_.reset();
}

int NavMesh::tileCount() const {
    if (!built()) return 0;
    const dtNavMesh& m = *impl_->mesh;
    int n = 0;
    // getMaxTiles() is the number of slots, not of tiles in use; a free slot has no header.
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    if (!built()) return 0;
    const dtNavMesh& m = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

namespace {

// One tile's polygons as Detour tile data, or null when nothing is walkable there.
unsigned char* buildTile(rcContext& ctx, const rcConfig& base, const std::vector<float>& verts,
                         const std::vector<int>& tris, const NavMeshBuildSettings& s, int tx,
                         int ty, const float* origin, int* dataSize) {
    // Workers share base, so each tile sets its bounds in a copy of its own.
    rcConfig cfg = base;
    const float tileWorld = float(cfg.tileSize) * cfg.cs;
    // Bounds are the tile grown by the border on each side. With 0.25 cells, 64-cell tiles and a
    // border of 5, tile 1 from origin 0 runs from 14.75 to 33.25. That is 74 cells, the width set
    // in build().
    cfg.bmin[0] = origin[0] + float(tx) * tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] = origin[2] + float(ty) * tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = origin[0] + float(tx + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] = origin[2] + float(ty + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return nullptr;
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterised, so they stand as obstacles.
    std::vector<unsigned char> areas(tris.size() / 3, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), int(verts.size() / 3),
                            tris.data(), int(tris.size() / 3), areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), areas.data(),
                              int(tris.size() / 3), *solid, cfg.walkableClimb))
        return nullptr;
    // The order matters. The first filter turns low steps back to walkable and would undo the
    // ledge filter if it ran after it; the other two only take spans away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return nullptr;
    // The compact heightfield now holds what later steps need, so the larger one is released early
    // to keep each worker's peak memory down.
    solid.reset();
    // Eroding before the regions are made keeps the agent's centre a radius away from walls, so
    // path queries can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    // The watershed split in rcBuildRegions reads this distance field, so it has to be built
    // first.
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return nullptr;
    // A tile with nothing to stand on is an ordinary result; build() skips null tiles.
    if (cset->nconts == 0) return nullptr;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield again here, so it has to live until this
    // call is done.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    if (pmesh->npolys == 0) return nullptr;

    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's walkable id is replaced by area 0 with flag bit 0, which is the bit
        // calculatePath matches against its area mask. Polygons with flag 0 can never pass that
        // filter.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = 0;
            pmesh->flags[i] = kWalkableFlag;
        } else {
            pmesh->flags[i] = 0;
        }
    }

    dtNavMeshCreateParams params;
    // Zeroing leaves the optional inputs, such as off-mesh connections, null with a count of 0.
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Recast took the border off the bounds when it built the contours, so these are the tile's
    // own edges and neighbours meet on them.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // The block comes from Detour's allocator and passes to the caller, who must give it to a mesh
    // or release it with dtFree.
    if (!dtCreateNavMeshData(&params, &data, dataSize)) return nullptr;
    return data;
}

}  // namespace

// Builds the whole mesh from scratch. The old one is dropped first and the new one is put in place
// only at the end, so after a false return the mesh is unbuilt, never half built.
bool NavMesh::build(const NavMeshGeometry& geo, const NavMeshBuildSettings& s, int threads) {
    clear();
    if (geo.triangleCount() == 0 || s.cellSize <= 0 || s.cellHeight <= 0 || s.tileSize < 8)
        return false;

    // Starting from an inverted box lets the first vertex set both ends.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : geo.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Bounds clip only x and z, and only when both of those extents are positive; otherwise the
    // geometry alone sets the area. Bounds that miss the geometry end the build.
    if (s.bounds.extents.x > 0 && s.bounds.extents.z > 0) {
        lo.x = std::max(lo.x, s.bounds.min().x);
        lo.z = std::max(lo.z, s.bounds.min().z);
        hi.x = std::min(hi.x, s.bounds.max().x);
        hi.z = std::min(hi.z, s.bounds.max().z);
        if (lo.x >= hi.x || lo.z >= hi.z) return false;
    }
    // The margin gives flat ground a box with some height and leaves headroom over the highest
    // floor: ground at 0 with an agent of 2 gives -1 to 3.
    lo.y -= 1.0f;
    hi.y += s.agentHeight + 1.0f;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding is against the agent: height and radius go up, climb goes down. With 0.2 cells, a
    // height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2; a radius of 0.5 on 0.3 cells
    // becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Areas go from square world units to cells: 2 units at a cell size of 0.25 are 32 cells.
    cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Erosion also eats inward from the edge of the heightfield. A border of the radius plus 3
    // cells keeps that out of the tile proper: a radius of 2 gives 5, so a 64-cell tile is
    // rasterised at 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Only the vertical range is common to the tiles; buildTile fills in x and z.
    cfg.bmin[1] = lo.y;
    cfg.bmax[1] = hi.y;

    const float tileWorld = float(cfg.tileSize) * cfg.cs;
    // Rounded up so the last tile covers the remainder: 50 units with 16-unit tiles need 4. At
    // least one tile is kept when the extent is zero.
    const int tilesX = std::max(1, int(std::ceil((hi.x - lo.x) / tileWorld)));
    const int tilesZ = std::max(1, int(std::ceil((hi.z - lo.z) / tileWorld)));
    // Bits needed to number the tiles: 4 by 3 tiles are 12, rounded up to 16, which is 4 bits.
    const int tileBits = log2i(nextPow2(tilesX * tilesZ));
    // Tiles and polygons share 22 bits of a reference. At the limit of 14 tile bits, 8 are left,
    // or 256 polygons a tile. The limit also matches kMaxFileTiles, so a mesh built here fits what
    // load() accepts.
    if (tileBits > 14) {
        logError("navigation mesh: " + std::to_string(tilesX * tilesZ) +
                 " tiles is too many; raise tileSize or cellSize, or set bounds");
        return false;
    }
    const int polyBits = 22 - tileBits;  // leaves Detour its 10 salt bits of 32

    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    params.orig[0] = lo.x;
    params.orig[1] = lo.y;
    params.orig[2] = lo.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) return false;

    // Triangles to the tiles they reach, border included.
    std::vector<float> verts;
    // Recast wants flat x, y, z floats. The array is complete before the workers start and they
    // only read it.
    verts.reserve(geo.vertices.size() * 3);
    for (const Vec3& v : geo.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<TileInput> tiles(size_t(tilesX * tilesZ));
    const float border = float(cfg.borderSize) * cfg.cs;
    for (int t = 0; t < geo.triangleCount(); ++t) {
        Vec3 tl(std::numeric_limits<float>::max()), th(-std::numeric_limits<float>::max());
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = geo.vertices[geo.indices[size_t(t * 3 + k)]];
            tl = glm::min(tl, v);
            th = glm::max(th, v);
        }
        // The triangle's box is grown by the border before it is turned into tile numbers. With
        // 16-unit tiles and a 1.25 border, a triangle from x 15 to 15.5 gives floor(13.75 / 16) =
        // 0 and floor(16.75 / 16) = 1, so both tiles get it. One outside the area gives an empty
        // range and is dropped.
        const int x0 = std::max(0, int(std::floor((tl.x - border - lo.x) / tileWorld)));
        const int x1 = std::min(tilesX - 1, int(std::floor((th.x + border - lo.x) / tileWorld)));
        const int z0 = std::max(0, int(std::floor((tl.z - border - lo.z) / tileWorld)));
        const int z1 = std::min(tilesZ - 1, int(std::floor((th.z + border - lo.z) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) tiles[size_t(z * tilesX + x)].triangles.push_back(t);
    }

    // Tiles are independent: workers build them in any order, and they join
    // the mesh in tile order, so the result does not depend on the threads.
    struct Built {
        unsigned char* data = nullptr;
        int size = 0;
    };
    // Sized before the workers start and never resized, so each can write its own element without
    // a lock.
    std::vector<Built> built(tiles.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        rcContext ctx(false);
        std::vector<int> tris;
        // The atomic counter hands each tile index to exactly one worker, and a slow tile does not
        // hold up the others.
        for (size_t i = next++; i < tiles.size(); i = next++) {
            const TileInput& in = tiles[i];
            if (in.triangles.empty()) continue;
            tris.clear();
            for (int t : in.triangles)
                for (int k = 0; k < 3; ++k) tris.push_back(int(geo.indices[size_t(t * 3 + k)]));
            // Undoes the z * tilesX + x numbering used when triangles were handed out.
            const int x = int(i) % tilesX, z = int(i) / tilesX;
            built[i].data = buildTile(ctx, cfg, verts, tris, s, x, z, params.orig, &built[i].size);
        }
    };
    // The calling thread is one of the workers, so the pool gets one fewer; a count of 1, 0 or
    // less starts no threads at all.
    const int workers = std::clamp(threads, 1, 64);
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
    // The results may be read only after the joins, which make the workers' writes visible here.
    for (std::thread& t : pool) t.join();
    for (Built& b : built) {
        if (!b.data) continue;
        // Tile data begins with its header. More polygons than maxPolys would not fit the bits a
        // reference has for them, so this is checked before the tile is added.
        const auto* header = reinterpret_cast<const dtMeshHeader*>(b.data);
        if (header->polyCount > params.maxPolys ||
            dtStatusFailed(impl->mesh->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            logError("navigation mesh: a tile has too many polygons; it was left out");
            // With DT_TILE_FREE_DATA the mesh owns the block only once addTile succeeds; on this
            // path it is still ours to free. The other tiles still join.
            dtFree(b.data);
        }
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes)))
        return false;
    // Moving the holder leaves the Detour mesh at its address, so the query's pointer to it stays
    // good.
    impl_ = std::move(impl);
    // polygonCount() reads impl_, which is why the mesh is put in place before this test and taken
    // out again if it is empty.
    if (polygonCount() == 0) {
        impl_.reset();
        return false;
    }
    return true;
}

// ---- files ---------------------------------------------------------------------
//
// "CCNAVMSH", a format version, the key, a checksum of the rest, then Detour's
// mesh parameters, the tile count and each tile as its size and Detour's own
// tile data. Detour's data is native-endian: the file belongs with the build
// that baked it, and is installed with that build.

namespace {

constexpr char kMagic[8] = {'C', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 2;
// 16384 tiles of at most 64 MiB each: limits that load() applies before it allocates by a number
// from the file.
constexpr std::uint32_t kMaxFileTiles = 1u << 14;
constexpr int kMaxTileBytes = 64 << 20;

// FNV-1a, 64 bits: enough to tell a damaged file from a sound one.
std::uint64_t checksum(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    // Reading as unsigned char keeps bytes of 0x80 and above from sign-extending over the upper
    // bits of h.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Writes the object's raw bytes, so T must be trivially copyable and hold no pointers.
template <class T>
void put(std::ostream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool get(std::istream& in, T& v) {
    // A short read gives false, which lets load() chain its reads with || and stop at the first
    // that fails.
    return bool(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

}  // namespace

// Writes the built mesh under the given key. On failure error names the file concerned and an
// existing file at the target path is left as it was.
bool NavMesh::save(const std::string& file, std::uint64_t key, std::string& error) const {
    if (!built()) {
        error = file + ": no navigation mesh to save";
        return false;
    }
    const dtNavMesh& m = *impl_->mesh;
    // The payload is gathered in memory first because its checksum stands before it in the file.
    std::ostringstream body;
    put(body, *m.getParams());
    // tileCount() skips the same empty slots as the loop below, so the number written matches the
    // tiles that follow.
    put(body, std::uint32_t(tileCount()));
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header) continue;
        put(body, std::int32_t(t->dataSize));
        body.write(reinterpret_cast<const char*>(t->data), t->dataSize);
    }
    const std::string payload = body.str();
    // Written beside, then moved over: a reader never sees half a file.
    const std::string temp = file + ".part";
    {
        // The inner scope closes the stream before the rename, so the whole file has been handed
        // over by then.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temp + ": cannot be written";
            return false;
        }
        out.write(kMagic, sizeof kMagic);
        put(out, kFormat);
        put(out, key);
        put(out, checksum(payload));
        out.write(payload.data(), std::streamsize(payload.size()));
        // Flushing here brings out write errors still waiting in the buffer, such as a full disk,
        // before the old file is replaced.
        if (!out.flush()) {
            error = temp + ": cannot be written";
            return false;
        }
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        error = file + ": cannot be replaced";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Reads a file made by save(). The current mesh is dropped first, so a failed load leaves none;
// the new one is put in place only after its last step succeeds.
bool NavMesh::load(const std::string& file, std::uint64_t key, std::string& error) {
    clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    char magic[sizeof kMagic];
    std::uint32_t format = 0, tiles = 0;
    std::uint64_t stamp = 0, sum = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !get(in, format) || format != kFormat) {
        error = file + ": not a navigation mesh of this game";
        return false;
    }
    // The key comes before the payload, so a stale bake is turned down without reading the rest.
    if (!get(in, stamp) || stamp != key) {
        error = file + ": baked from another world or with other settings";
        return false;
    }
    // Detour trusts its tile data: nothing reaches it before the whole payload checks out.
    std::ostringstream rest;
    // Streaming an empty remainder sets the fail bit, so a file cut off right after its checksum
    // lands here as well.
    if (!get(in, sum) || !(rest << in.rdbuf()) || checksum(rest.str()) != sum) {
        error = file + ": damaged (its contents do not match their checksum)";
        return false;
    }
    std::istringstream body(rest.str());
    dtNavMeshParams params;
    // The counts are range checked before init(), which allocates tile slots from maxTiles.
    if (!get(body, params) || !get(body, tiles) || tiles > kMaxFileTiles || params.maxTiles <= 0 ||
        std::uint32_t(params.maxTiles) > kMaxFileTiles) {
        error = file + ": damaged (its header)";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) {
        error = file + ": damaged (its mesh parameters)";
        return false;
    }
    for (std::uint32_t i = 0; i < tiles; ++i) {
        std::int32_t size = 0;
        if (!get(body, size) || size <= int(sizeof(dtMeshHeader)) || size > kMaxTileBytes) {
            error = file + ": damaged (tile " + std::to_string(i) + ")";
            return false;
        }
        // The mesh will release this block with dtFree, so it has to come from dtAlloc and not
        // from new.
        auto* data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
        if (!data || !body.read(reinterpret_cast<char*>(data), size) ||
            dtStatusFailed(impl->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            error = file + ": damaged (tile " + std::to_string(i) + ")";
            return false;
        }
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
        error = file + ": no memory for its queries";
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

// Finds a path in three steps: snap both ends to the nearest polygon, search for a corridor of
// polygons, then pull it tight into corners. The search works in the query's own node pool, so one
// NavMesh must not serve two threads at once, although this method is const.
bool NavMesh::calculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask, NavMeshPath& out,
                            float snap) const {
    // Cleared before anything can fail, so each false return leaves no corners and an Invalid
    // status.
    out.corners.clear();
    out.status = NavMeshPathStatus::Invalid;
    if (!built()) return false;
    dtNavMeshQuery& q = *impl_->query;
    // Polygon flags have 16 bits, so the mask's upper half is dropped. A mask without bit 0
    // matches no polygon made by build(), and neither end is then found.
    dtQueryFilter filter;
    // Flag bit i is area i; area 0 is all there is today.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffffu));
    filter.setExcludeFlags(0);
    // Half sizes of the search box, twice as far vertically: a snap of 2 looks 2 units to each
    // side and 4 up and down.
    const float ext[3] = {snap, snap * 2.0f, snap};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    q.findNearestPoly(&from.x, ext, &filter, &startRef, start);
    q.findNearestPoly(&to.x, ext, &filter, &endRef, end);
    // The search can succeed without finding a polygon; a zero reference is how it says so.
    if (!startRef || !endRef) return false;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    const dtStatus found =
        q.findPath(startRef, endRef, start, end, &filter, polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(found) || npolys == 0) return false;
    // When the corridor stops short of the goal, the target moves to the point of its last polygon
    // closest to the goal, and the path leads there instead.
    float target[3] = {end[0], end[1], end[2]};
    const bool partial =
        polys[size_t(npolys - 1)] != endRef || dtStatusDetail(found, DT_PARTIAL_RESULT);
    if (polys[size_t(npolys - 1)] != endRef)
        q.closestPointOnPoly(polys[size_t(npolys - 1)], end, target, nullptr);

    std::vector<float> corners(kMaxCorners * 3);
    std::vector<unsigned char> flags(kMaxCorners);
    std::vector<dtPolyRef> refs(kMaxCorners);
    int n = 0;
    // The corridor is only a row of polygons; this finds the shortest line through it, keeping the
    // start, the turns and the target.
    if (dtStatusFailed(q.findStraightPath(start, target, polys.data(), npolys, corners.data(),
                                          flags.data(), refs.data(), &n, kMaxCorners, 0)) ||
        n == 0)
        return false;
    out.corners.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.corners.emplace_back(corners[size_t(i * 3)], corners[size_t(i * 3 + 1)],
                                 corners[size_t(i * 3 + 2)]);
    out.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

// Gives the closest point of the mesh within maxDistance, or nothing.
std::optional<Vec3> NavMesh::samplePosition(Vec3 point, float maxDistance) const {
    if (!built()) return std::nullopt;
    dtQueryFilter filter;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(&point.x, ext, &filter, &ref, nearest);
    if (!ref) return std::nullopt;
    const Vec3 p(nearest[0], nearest[1], nearest[2]);
    // The search used a box, whose corners reach further than maxDistance. With a limit of 1, a
    // point 0.8 away in both x and z is in the box but 1.13 away, so it is refused.
    if (glm::distance(p, point) > maxDistance) return std::nullopt;
    return p;
}

// Sum over neighbouring corners, 0 for fewer than two: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7.
float NavMeshPath::length() const {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
    return len;
}

}  // namespace cc
