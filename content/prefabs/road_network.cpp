/*
 * Builds a closed two-lane road and the traffic on it. One generator, roundedRect, yields the
 * centreline and, grown or shrunk by half a lane, both lanes, which keeps them parallel.
 * buildRoadLoop lays a flat piece between each pair of neighbouring centreline points, makes the
 * lanes and passes them to buildTraffic, which sets up the spawner and its model cars.
 */
#include "content/prefabs/road_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc {

namespace {

constexpr float kLift =
    0.02f;  // the drawn surface sits this far above the slab, clear of the ground
constexpr float kSlab = 0.2f;        // m, collider thickness
constexpr float kDashPeriod = 8.0f;  // m of road per texture repeat

// A rounded rectangle counter-clockwise from above (+X right, +Z up the page),
// bend by bend from the top of the +X side. `grow` moves every side outward.
std::vector<Vec3> roundedRect(const RoadLoopSettings& s, float grow) {
    // A negative grow shrinks the loop. Both half sizes must stay at or above zero, since
    // std::clamp needs an upper bound no lower than its lower one; for the inner lane, length and
    // width must be at least one lane width.
    const float hx = s.length * 0.5f + grow, hz = s.width * 0.5f + grow;
    // Radius and half sizes grow by the same amount, so the bend centres do not move and the bends
    // stay concentric. With a corner radius of 20 and lanes 4 m wide, the lanes bend at 22 and 18.
    // Once the clamp takes effect this no longer holds.
    const float r = std::clamp(s.cornerRadius + grow, 0.0f, std::min(hx, hz));
    const Vec3 c = s.centre;
    const Vec3 centres[4] = {
        {hx - r, 0, hz - r}, {-hx + r, 0, hz - r}, {-hx + r, 0, -hz + r}, {hx - r, 0, -hz + r}};
    const float arc = r * std::numbers::pi_v<float> * 0.5f;
    // A radius of 20 m has an arc of 31.4 m; with points 5 m apart that is 6.28, rounded up to 7
    // steps, or 8 points per bend. The limits avoid a division by zero and keep at least one step
    // when the radius is 0.
    const int n = std::max(1, int(std::ceil(arc / std::max(0.1f, s.bendSpacing))));
    std::vector<Vec3> pts;
    for (int k = 0; k < 4; ++k) {
        // Each bend turns 90 degrees; the straights are the gaps between bends.
        const float a0 = float(k) * std::numbers::pi_v<float> * 0.5f;
        for (int i = 0; i <= n; ++i) {
            const float a = a0 + float(i) / float(n) * std::numbers::pi_v<float> * 0.5f;
            const Vec3 p = c + centres[k] + Vec3(std::cos(a), 0, std::sin(a)) * r;
            // Skips points that coincide, as when the radius is 0 or a straight has no length.
            // Callers normalise the step between neighbours, which needs a length above zero.
            if (pts.empty() || glm::distance(pts.back(), p) > 1e-3f) pts.push_back(p);
        }
    }
    // The loop closes by itself, so the first point must not be repeated at the end.
    if (pts.size() > 1 && glm::distance(pts.front(), pts.back()) < 1e-3f) pts.pop_back();
    return pts;
}

void roadPiece(World& world, Transform& parent, int index, Vec3 a, Vec3 b, float roadWidth,
               float overlap, const RoadLoopSettings& s, const MaterialPtr& material) {
    const Vec3 d = b - a;
    const float len = glm::length(d) + overlap * 2.0f;
    // Yaw is measured from +Z toward +X, hence x before z: a piece heading along +X gets 90
    // degrees.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    char name[16];
    // Sixteen characters hold "Road_", the ten digits of the largest int and the terminator.
    std::snprintf(name, sizeof name, "Road_%02d", index);
    GameObject& o = world.createObject(name, &parent);
    o.transform().setPosition((a + b) * 0.5f + kUp * kLift);
    o.transform().setEulerAngles({0, yaw, 0});
    auto& mesh = o.addComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Plane;
    mesh.size = {roadWidth, 0.0f, len};
    mesh.shadowCasting = ShadowCasting::Off;
    auto own = std::make_shared<Material>(*material);  // each piece repeats by its own length
    // A 20 m piece repeats the texture 2.5 times, so the dashes keep their length whatever the
    // piece's length.
    own->setMainTextureScale({1.0f, len / kDashPeriod});
    mesh.setSharedMaterial(own);
    if (s.colliders) {
        auto& slab = o.addComponent<BoxCollider>();
        slab.setSize({roadWidth, kSlab, len});
        // Takes the lift back out, so the slab's top is at the height of the path itself and the
        // slab reaches 0.2 m below it.
        slab.setCenter({0, -kLift - kSlab * 0.5f, 0});
    }
}

}  // namespace

LanePath roadLoopCentreline(const RoadLoopSettings& s) {
    return LanePath(roundedRect(s, 0.0f), true);
}

RoadLoop buildRoadLoop(World& world, const RoadLoopSettings& s) {
    RoadLoop out;
    GameObject& root = world.createObject("RoadLoop");
    out.root = &root;

    const float half = s.laneWidth * 0.5f;
    const float roadWidth = s.laneWidth * 2.0f + s.shoulder * 2.0f;
    auto material = std::make_shared<Material>("Road");
    material->setMainTexture(s.texture);
    const std::vector<Vec3> centre = roundedRect(s, 0.0f);
    for (size_t i = 0; i < centre.size(); ++i) {
        // The index wraps around, so the last piece joins the last point to the first.
        const Vec3 a = centre[i], b = centre[(i + 1) % centre.size()];
        const Vec3 prev = centre[(i + centre.size() - 1) % centre.size()];
        // Pieces meet at an angle in the bends: lengthen each by what the
        // outer edge needs to close the wedge.
        const Vec3 d0 = glm::normalize(a - prev), d1 = glm::normalize(b - a);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp prevents that.
        const float turn = std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f));
        // The turn at the piece's start sets the overlap for both ends. For a 10 m road and a turn
        // of 12.9 degrees it is 5 * tan(6.45 degrees), about 0.57 m at each end.
        roadPiece(world, root.transform(), int(i), a, b, roadWidth,
                  roadWidth * 0.5f * std::tan(turn * 0.5f), s, material);
    }

    GameObject& lanes = world.createObject("Lanes", &root.transform());
    auto lane = [&](const char* name, std::vector<Vec3> pts) {
        GameObject& o = world.createObject(name, &lanes.transform());
        auto& l = o.addComponent<TrafficLane>();
        l.width = s.laneWidth;
        l.speedLimit = s.speedLimit;
        l.setPoints(std::move(pts), true);
        return &l;
    };
    out.outer = lane("Outer", roundedRect(s, half));
    std::vector<Vec3> inner = roundedRect(s, -half);
    // The generator runs counter-clockwise, so the inner lane is reversed to carry oncoming
    // traffic. Both lanes then keep to the right of the centreline.
    std::reverse(inner.begin(), inner.end());
    out.inner = lane("Inner", std::move(inner));

    static constexpr TrafficLook looks[] = {{{0.75f, 0.1f, 0.1f, 1}, 12.0f},
                                            {{0.1f, 0.3f, 0.75f, 1}, 13.0f},
                                            {{0.9f, 0.9f, 0.9f, 1}, 11.0f},
                                            {{0.15f, 0.15f, 0.15f, 1}, 14.0f}};
    const TrafficRoots traffic = buildTraffic(world, {out.outer, out.inner}, s.trafficCars, looks);
    out.trafficHolder = traffic.holder;
    out.spawner = traffic.spawner;
    return out;
}

TrafficRoots buildTraffic(World& world, const std::vector<TrafficLane*>& lanes, int density,
                          std::span<const TrafficLook> looks) {
    TrafficRoots out;
    GameObject& holder = world.createObject("TrafficHolder");
    GameObject& manager = world.createObject("TrafficManager");
    auto& spawner = manager.addComponent<TrafficSpawner>();
    spawner.trafficRoot = Ref<Transform>(holder.transform());
    // Each lane pointer is dereferenced, so none may be null.
    for (TrafficLane* l : lanes) spawner.lanes.emplace_back(*l);
    spawner.density = density;
    GameObject& models = world.createObject("Models", &manager.transform());
    // Switched off before the cars are created, so that they are under an inactive parent from the
    // start.
    models.setActive(false);
    int k = 0;
    for (const TrafficLook& look : looks) {
        GameObject& car = createTrafficCar(world, "TrafficCar" + std::to_string(k++), look.paint,
                                           &models.transform());
        car.getComponent<TrafficCar>()->cruiseSpeed = look.cruise;
        // Copies are made active; the inactive Models parent keeps these asleep.
        spawner.carModels.emplace_back(car);
    }
    out.holder = &holder;
    out.manager = &manager;
    out.spawner = &spawner;
    return out;
}

}  // namespace cc
