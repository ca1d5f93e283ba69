/*
 * Lays out the open world and returns a description of it. The default city rectangle is first cut
 * into a grid of street centrelines, and that one grid then goes to the street, traffic, block and
 * dressing builders, so their work lines up. Ground and perimeter need only the layout's extents.
 * The layout is completed at the end with the traffic objects and street lines, so its traffic and
 * street fields are still empty while the helpers run.
 */
#include "content/world/city.h"

#include <cmath>
#include <string>

#include "content/world/city_blocks.h"
#include "content/world/city_grid.h"
#include "content/world/city_roads.h"
#include "content/world/street_dressing.h"
#include "content/world/world_props.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"

namespace cc {

namespace city {

// Gives blocks + 1 evenly spaced centrelines per axis. The outermost lie half a road inside the
// rectangle, so the outer kerbs fall on its edge. For X from -300 to 300, 4 blocks and half road
// h, the lines are -300 + h, -150 + h/2, 0, 150 - h/2 and 300 - h. The block counts must be at
// least 1, as they are divisors.
Grid makeGrid(const CityLayout& layout, int blocksX, int blocksZ) {
    Grid g;
    const float h = g.halfRoad();
    auto lines = [h](float lo, float hi, int blocks) {
        std::vector<float> out;
        for (int k = 0; k <= blocks; ++k)
            out.push_back(lo + h + (hi - lo - 2 * h) * float(k) / float(blocks));
        return out;
    };
    g.xs = lines(layout.cityMin.x, layout.cityMax.x, blocksX);
    // The y of these corners holds world Z.
    g.zs = lines(layout.cityMin.y, layout.cityMax.y, blocksZ);
    return g;
}

}  // namespace city

namespace {

// Even counts put a street on the city's middle line, which the block builder treats as the
// avenue; its parks become blocks (1, 2) and (2, 1).
constexpr int kBlocksX = 4, kBlocksZ = 4;
constexpr float kGrassRepeat = 10.0f;  // m per repeat of the grass texture
constexpr float kWallHeight = 1.5f, kWallThickness = 1.0f;
constexpr float kWallPiece = 100.0f;  // m, collider length along the wall (ray precision)

// Colliders over the whole world in 100 m tiles; drawn as grass everywhere
// but under the city, which lays its own surfaces there: no two surfaces on
// one plane to flicker, no ground drawn under the streets.
void ground(World& world, Transform& parent, const CityLayout& layout) {
    const float e = layout.extent;
    auto grass = props::makeMaterial("Grass", {0.35f, 0.6f, 0.3f, 1}, "grass");
    GameObject& root = props::ground(world, "Ground", {0, 0, 0}, {2 * e, 2 * e}, grass);
    root.transform().setParent(&parent);
    // Only the drawing of the whole surface is switched off; the four pieces below draw the grass
    // instead.
    if (GameObject* whole = root.find("GroundSurface"))
        if (auto* r = whole->getComponent<MeshRenderer>()) r->setEnabled(false);
    const Vec2 lo = layout.cityMin, hi = layout.cityMax;
    // South and north span the full width, while west and east fill only the city's Z range, so
    // the pieces meet without overlapping. By default the south piece is 1600 x 860 m and the west
    // one 500 x 560 m.
    const struct {
        const char* name;
        Vec2 min, max;
    } around[] = {{"GroundSouth", {-e, -e}, {e, lo.y}},
                  {"GroundNorth", {-e, hi.y}, {e, e}},
                  {"GroundWest", {-e, lo.y}, {lo.x, hi.y}},
                  {"GroundEast", {hi.x, lo.y}, {e, hi.y}}};
    for (const auto& a : around) {
        const Vec2 size = a.max - a.min, c = (a.min + a.max) * 0.5f;
        GameObject& o = world.createObject(a.name, &root.transform());
        o.transform().setPosition({c.x, 0, c.y});
        // Each piece needs its own copy, because scale and offset differ from piece to piece.
        auto m = std::make_shared<Material>(*grass);
        // Repeats and offsets in world metres, so the grass runs on across the pieces.
        m->setMainTextureScale(size / kGrassRepeat);
        // Only the fraction of a repeat matters: a corner at 65 m is 6.5 repeats, so the offset is
        // 0.5.
        m->setMainTextureOffset(
            {std::fmod(a.min.x / kGrassRepeat, 1.0f), std::fmod(a.min.y / kGrassRepeat, 1.0f)});
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = MeshKind::Plane;
        r.size = {size.x, 0, size.y};
        r.shadowCasting = ShadowCasting::Off;
        r.setSharedMaterial(m);
    }
}

// A low wall just inside the world's edge, one drawn box a side.
void perimeter(World& world, Transform& parent, const CityLayout& layout) {
    GameObject& root = world.createObject("Perimeter", &parent);
    // The wall's centre line sits half a thickness in, so its outer face lies on the world's edge:
    // 799.5 for an extent of 800.
    const float e = layout.extent, in = e - kWallThickness / 2;
    auto concrete =
        props::makeMaterial("Barrier", {0.8f, 0.8f, 0.78f, 1}, "concrete", {2 * e / 4, 1});
    const struct {
        const char* name;
        Vec3 centre;
        bool alongX;
    } sides[] = {{"WallNorth", {0, 0, in}, true},
                 {"WallSouth", {0, 0, -in}, true},
                 {"WallEast", {in, 0, 0}, false},
                 {"WallWest", {-in, 0, 0}, false}};
    // Rounding up and then dividing evenly keeps pieces within kWallPiece and leaves no gap: 1600
    // m gives 16 of 100 m, 1640 m gives 17 of about 96.5 m.
    const int pieces = int(std::ceil(2 * e / kWallPiece));
    const float piece = 2 * e / float(pieces);
    for (const auto& s : sides) {
        GameObject& o = world.createObject(s.name, &root.transform());
        o.transform().setPosition(s.centre + kUp * (kWallHeight / 2));
        const Vec3 size = s.alongX ? Vec3(2 * e, kWallHeight, kWallThickness)
                                   : Vec3(kWallThickness, kWallHeight, 2 * e);
        for (int k = 0; k < pieces; ++k) {
            // Relative to the wall's own centre, which is at 0 along its length; with 16 pieces
            // these run from -750 to 750.
            const float at = -e + (float(k) + 0.5f) * piece;
            auto& box = o.addComponent<BoxCollider>();
            box.setSize(s.alongX ? Vec3(piece, kWallHeight, kWallThickness)
                                 : Vec3(kWallThickness, kWallHeight, piece));
            box.setCenter(s.alongX ? Vec3(at, 0, 0) : Vec3(0, 0, at));
        }
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = MeshKind::Box;
        r.size = size;
        r.setSharedMaterial(concrete);
    }
}

}  // namespace

CityLayout buildCity(World& world) {
    CityLayout layout;
    const city::Grid grid = city::makeGrid(layout, kBlocksX, kBlocksZ);

    GameObject& env = world.createObject("Env");
    ground(world, env.transform(), layout);
    perimeter(world, env.transform(), layout);

    GameObject& roads = world.createObject("Roads", &env.transform());
    city::buildStreets(world, grid, roads.transform());
    GameObject& lanes = world.createObject("Lanes", &roads.transform());
    const city::Traffic traffic = city::buildTraffic(world, grid, lanes.transform());

    // The block builder puts slabs, lawns and fountains under Blocks, and trees, bushes and lamps
    // under Props.
    city::BlockRoots roots;
    roots.blocks = &world.createObject("Blocks", &env.transform()).transform();
    roots.buildings = &world.createObject("Buildings", &env.transform()).transform();
    roots.props = &world.createObject("Props", &env.transform()).transform();
    city::buildBlocks(world, grid, roots);
    city::dressStreets(world, grid, env.transform());
    layout.trafficHolder = traffic.holder;
    layout.trafficManager = traffic.manager;
    layout.trafficSpawner = traffic.spawner;
    // The grid is local to this function, so its lines are copied out for callers.
    layout.streetX = grid.xs;
    layout.streetZ = grid.zs;
    layout.roadWidth = grid.roadWidth();
    return layout;
}

}  // namespace cc
