#include "content/world/city_roads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/prefabs/road_network.h"
#include "platform/rendering.h"

namespace cc::city {

namespace {

constexpr float kDashPeriod = 8.0f;   // m of street per repeat of the road texture
constexpr float kBendSpacing = 1.5f;  // m between lane points in the bends
// Corner radii of the lane loops. A block's loop turns right inside the
// junction and must keep the car's inner side off the kerb corner; the
// city's loop turns left round the outside and keeps clear of the block loop
// turning in the same junction.
constexpr float kBlockBend = 6.0f;
constexpr float kCityBend = 10.0f;
constexpr float kBlockSpeed = 11.0f;  // m/s: tight corners, short straights
constexpr float kCitySpeed = 13.9f;   // m/s (50 km/h)
constexpr int kTrafficCars = 30;

std::string indexed(const char* stem, int i, int j) {
    return std::string(stem) + "_" + std::to_string(i) + "_" + std::to_string(j);
}

void roadPlane(World& world, Transform& parent, const std::string& name, Vec2 centre, Vec2 size,
               float yaw, const MaterialPtr& material) {
    GameObject& o = world.createObject(name, &parent);
    o.transform().setPosition({centre.x, 0.0f, centre.y});
    o.transform().setEulerAngles({0, yaw, 0});
    auto& mesh = o.addComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Plane;
    mesh.size = {size.x, 0.0f, size.y};
    mesh.shadowCasting = ShadowCasting::Off;
    mesh.setSharedMaterial(material);
}

}  // namespace

void buildStreets(World& world, const Grid& grid, Transform& parent) {
    const float w = grid.roadWidth(), h = grid.halfRoad();
    auto road = std::make_shared<Material>("Road");
    road->setMainTexture("road");
    // Junctions carry no markings; plain tarmac of the texture's mean tone.
    auto junction = std::make_shared<Material>("Junction");
    junction->setColor({0.235f, 0.235f, 0.25f, 1});
    // Pieces of one length share a material, its texture repeating by that length.
    std::vector<std::pair<float, MaterialPtr>> byLength;
    auto roadFor = [&](float len) {
        for (auto& [l, m] : byLength)
            if (std::abs(l - len) < 0.01f) return m;
        auto m = std::make_shared<Material>(*road);
        m->setMainTextureScale({1.0f, std::max(1.0f, std::round(len / kDashPeriod))});
        byLength.emplace_back(len, m);
        return m;
    };
    const int nx = int(grid.xs.size()), nz = int(grid.zs.size());
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const float x = grid.xs[size_t(i)], z = grid.zs[size_t(j)];
            roadPlane(world, parent, indexed("Junction", i, j), {x, z}, {w, w}, 0, junction);
            if (j + 1 < nz) {  // north along X = x
                const float len = grid.zs[size_t(j) + 1] - z - w;
                roadPlane(world, parent, indexed("StreetNS", i, j), {x, z + h + len / 2}, {w, len},
                          0, roadFor(len));
            }
            if (i + 1 < nx) {  // east along Z = z
                const float len = grid.xs[size_t(i) + 1] - x - w;
                roadPlane(world, parent, indexed("StreetEW", i, j), {x + h + len / 2, z}, {w, len},
                          90, roadFor(len));
            }
        }
}

std::vector<Vec3> loopPoints(Vec2 lo, Vec2 hi, float radius, bool ccw) {
    constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
    const Vec2 centres[4] = {
        {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}, {hi.x - r, lo.y + r}};
    const int n = std::max(1, int(std::ceil(r * kQuarter / kBendSpacing)));
    std::vector<Vec3> pts;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= n; ++i) {
            const float a = (float(k) + float(i) / float(n)) * kQuarter;
            const Vec3 p{centres[k].x + std::cos(a) * r, 0.0f, centres[k].y + std::sin(a) * r};
            if (pts.empty() || glm::distance(pts.back(), p) > 1e-3f) pts.push_back(p);
        }
    if (pts.size() > 1 && glm::distance(pts.front(), pts.back()) < 1e-3f) pts.pop_back();
    if (!ccw) std::reverse(pts.begin(), pts.end());
    return pts;
}

Traffic buildTraffic(World& world, const Grid& grid, Transform& lanesParent) {
    Traffic out;
    const float half = grid.laneWidth * 0.5f;
    auto lane = [&](const std::string& name, std::vector<Vec3> pts, float limit) {
        GameObject& o = world.createObject(name, &lanesParent);
        auto& l = o.addComponent<TrafficLane>();
        l.width = grid.laneWidth;
        l.speedLimit = limit;
        l.setPoints(std::move(pts), true);
        out.lanes.push_back(&l);
    };
    for (int i = 0; i < grid.blocksX(); ++i)
        for (int j = 0; j < grid.blocksZ(); ++j) {
            const Vec2 lo{grid.xs[size_t(i)] + half, grid.zs[size_t(j)] + half};
            const Vec2 hi{grid.xs[size_t(i) + 1] - half, grid.zs[size_t(j) + 1] - half};
            lane(indexed("Block", i, j), loopPoints(lo, hi, kBlockBend, false), kBlockSpeed);
        }
    const Vec2 lo{grid.xs.front() - half, grid.zs.front() - half};
    const Vec2 hi{grid.xs.back() + half, grid.zs.back() + half};
    lane("Ring", loopPoints(lo, hi, kCityBend, true), kCitySpeed);

    static constexpr TrafficLook looks[] = {
        {{0.75f, 0.1f, 0.1f, 1}, 11.0f},  {{0.1f, 0.3f, 0.75f, 1}, 12.5f},
        {{0.9f, 0.9f, 0.9f, 1}, 10.5f},   {{0.15f, 0.15f, 0.15f, 1}, 13.5f},
        {{0.95f, 0.75f, 0.1f, 1}, 12.0f}, {{0.2f, 0.55f, 0.3f, 1}, 11.5f}};
    const TrafficRoots traffic = cc::buildTraffic(world, out.lanes, kTrafficCars, looks);
    out.holder = traffic.holder;
    out.manager = traffic.manager;
    out.spawner = traffic.spawner;
    return out;
}

}  // namespace cc::city
