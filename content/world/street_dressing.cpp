/*
 * Lays the drawn details of the streets over a finished grid: kerb strips, crossing paint and
 * signals. dressStreets makes one set of materials and passes it to every piece, then walks the
 * grid twice, by block for the kerbs and by junction for the paint and signals. crossing and
 * kerbStrip depend only on their arguments, so the country road outside the grid uses them too.
 * Each piece gets its renderer and layer through drawn.
 */
#include "content/world/street_dressing.h"

#include <cmath>
#include <string>

#include "content/world/city.h"
#include "content/world/world_props.h"

namespace cc::city {

namespace {

constexpr float kKerbStone = 0.3f;    // m wide
constexpr float kKerbTop = 0.16f;     // m; a little proud of the slab
constexpr float kSignalBack = 0.7f;   // m from the kerb corner, on the sidewalk
constexpr float kCrossingGap = 0.4f;  // m of plain tarmac between junction and stripes

// Yaw in degrees that turns an object's +Z along dir, whose y is world Z: {0, 1} gives 0 and {1,
// 0} gives 90. Pieces therefore carry their length or depth in size.z.
float yawToward(Vec2 dir) {
    return glm::degrees(std::atan2(dir.x, dir.y));
}

// Returns the renderer so that callers can switch off its shadow. A model name is needed with
// MeshKind::Custom only.
MeshRenderer& drawn(GameObject& o, MeshKind kind, Vec3 size, const MaterialPtr& m,
                    const char* model = nullptr) {
    o.layer = kStreetPropsLayer;
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    if (model) r.customMesh = model;
    r.setSharedMaterial(m);
    return r;
}

}  // namespace

// Each call makes new materials, so pieces share them only when built from the same StreetLooks.
StreetLooks StreetLooks::make() {
    StreetLooks l;
    l.kerb = props::makeMaterial("KerbStone", {0.78f, 0.78f, 0.75f, 1});
    l.paint = props::makeMaterial("RoadPaint", Color::white());
    l.signals = props::makeMaterial("Signals", Color::white());
    return l;
}

GameObject& crossing(World& world, Transform& parent, const StreetLooks& looks, Vec2 junction,
                     Vec2 away, float roadWidth) {
    GameObject& o = world.createObject("Crossing", &parent);
    // Measured from the centre out. For a 10 m road the paint's middle lies 5 + 0.4 + 2 = 7.4 m
    // away, covering 5.4 to 9.4 m.
    const Vec2 at = junction + away * (roadWidth * 0.5f + kCrossingGap + kCrossingDepth * 0.5f);
    o.transform().setPosition({at.x, kPaintLift, at.y});
    o.transform().setEulerAngles({0, yawToward(away), 0});
    // Half a metre of road stays bare at either kerb.
    drawn(o, MeshKind::Custom, {roadWidth - 1.0f, 0, kCrossingDepth}, looks.paint, "crossing")
        .shadowCasting = ShadowCasting::Off;
    return o;
}

// The box is centred on the line from a to b, so half its width lies on either side of that line.
// It stands on y = 0 and tops the 0.12 m slab by 4 cm.
GameObject& kerbStrip(World& world, Transform& parent, const StreetLooks& looks, Vec2 a, Vec2 b) {
    GameObject& o = world.createObject("Kerb", &parent);
    const Vec2 c = (a + b) * 0.5f;
    o.transform().setPosition({c.x, kKerbTop / 2, c.y});
    o.transform().setEulerAngles({0, yawToward(b - a), 0});
    drawn(o, MeshKind::Box, {kKerbStone, kKerbTop, glm::length(b - a)}, looks.kerb).shadowCasting =
        ShadowCasting::Off;
    return o;
}

void dressStreets(World& world, const Grid& grid, Transform& env) {
    const StreetLooks looks = StreetLooks::make();
    GameObject& root = world.createObject("StreetDressing", &env);
    Transform& kerbs = world.createObject("Kerbs", &root.transform()).transform();
    Transform& paint = world.createObject("Crossings", &root.transform()).transform();
    Transform& signals = world.createObject("Signals", &root.transform()).transform();

    for (int i = 0; i < grid.blocksX(); ++i)
        for (int j = 0; j < grid.blocksZ(); ++j) {
            const Vec2 lo = grid.blockMin(i, j), hi = grid.blockMax(i, j);
            // In order round the block, so that each corner and the next, wrapping at the last,
            // span one edge.
            const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            for (int k = 0; k < 4; ++k)
                kerbStrip(world, kerbs, looks, corners[k], corners[(k + 1) % 4]);
        }

    const int nx = int(grid.xs.size()), nz = int(grid.zs.size());
    const float h = grid.halfRoad(), w = grid.roadWidth();
    const Vec3 signalSize = Vec3(0.32f, 3.93f, 0.28f) * 1.1f;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const Vec2 c{grid.xs[size_t(i)], grid.zs[size_t(j)]};
            // A street leaves the junction only where the grid has a neighbour on that side; edge
            // junctions get fewer crossings.
            if (i > 0) crossing(world, paint, looks, c, {-1, 0}, w);
            if (i + 1 < nx) crossing(world, paint, looks, c, {1, 0}, w);
            if (j > 0) crossing(world, paint, looks, c, {0, -1}, w);
            if (j + 1 < nz) crossing(world, paint, looks, c, {0, 1}, w);
            // Two signals a junction, on the corners of blocks diagonal to each other.
            for (int s : {1, -1}) {
                const int bi = s > 0 ? i : i - 1, bj = s > 0 ? j : j - 1;
                // Junctions on the city's edge lack one of the two blocks, and the north-west and
                // south-east corners lack both, so they get no signal.
                if (bi < 0 || bj < 0 || bi >= grid.blocksX() || bj >= grid.blocksZ()) continue;
                // Equal offsets in X and Z land on the block's corner, 0.7 m inside both kerbs.
                const Vec2 at = c + Vec2(float(s)) * (h + kSignalBack);
                GameObject& o = world.createObject("Signal", &signals);
                o.transform().setPosition({at.x, kKerb + signalSize.y / 2, at.y});
                // Facing the traffic that comes up the street beside it.
                o.transform().setEulerAngles({0, s > 0 ? 0.0f : 180.0f, 0});
                drawn(o, MeshKind::Custom, signalSize, looks.signals, "signals").shadowCasting =
                    ShadowCasting::Off;  // a thin pole
            }
        }
}

}  // namespace cc::city
