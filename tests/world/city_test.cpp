// The open world: its roots, traffic that keeps moving on lanes laid on the
// streets, and open ground left flat outside the city.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "content/world/city.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/traffic.h"

namespace cc::testing {
namespace {

constexpr float kStep = 0.02f;
constexpr float kCarHalfWidth = 0.9f;

struct Box2 {
    Vec2 lo, hi;
    bool contains(Vec2 p, float margin = 0) const {
        return p.x >= lo.x - margin && p.y >= lo.y - margin && p.x <= hi.x + margin &&
               p.y <= hi.y + margin;
    }
    float distance(Vec2 p) const {
        const Vec2 d = glm::max(glm::max(lo - p, p - hi), Vec2(0.0f));
        return glm::length(d);
    }
};

Vec2 flat(Vec3 p) {
    return {p.x, p.z};
}

// The world box a renderer draws into, from its size, position and rotation.
Bounds drawnBounds(const MeshRenderer& r) {
    const Transform& t = r.transform();
    const Vec3 h = r.size * t.lossyScale() * 0.5f;
    Vec3 lo(1e9f), hi(-1e9f);
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
        const Vec3 p = t.position() + t.rotation() * corner;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

class CityTest : public ::testing::Test {
  protected:
    CityTest() {
        world.registerScene("City", [this](World& w, Scene&) {
            layout = buildCity(w);
            // A camera high over the middle; traffic kept on the whole city.
            GameObject& eye = w.createObject("Eye");
            eye.tag = "MainCamera";
            eye.transform().setPosition({0, 60, 340});
            eye.transform().lookAt({0, 0, 400});
            eye.addComponent<Camera>();
            layout.trafficSpawner->spawnRadius = 700;
            layout.trafficSpawner->despawnRadius = 800;
        });
        world.loadSceneNow("City");
    }
    std::vector<Box2> blocks() const {
        std::vector<Box2> out;
        const float h = layout.roadWidth / 2;
        for (size_t i = 0; i + 1 < layout.streetX.size(); ++i)
            for (size_t j = 0; j + 1 < layout.streetZ.size(); ++j)
                out.push_back({{layout.streetX[i] + h, layout.streetZ[j] + h},
                               {layout.streetX[i + 1] - h, layout.streetZ[j + 1] - h}});
        return out;
    }
    Box2 city() const { return {layout.cityMin, layout.cityMax}; }

    World world;
    CityLayout layout;
};

TEST_F(CityTest, BuildsTheRootsAndAStreetGrid) {
    ASSERT_NE(world.find("Env"), nullptr);
    for (const char* part :
         {"Ground", "Perimeter", "Roads", "Roads/Lanes", "Blocks", "Buildings", "Props"})
        EXPECT_NE(world.find("Env")->find(part), nullptr) << part;
    EXPECT_EQ(world.find("TrafficHolder"), layout.trafficHolder);
    EXPECT_EQ(world.find("TrafficManager"), layout.trafficManager);
    ASSERT_NE(layout.trafficSpawner, nullptr);
    EXPECT_EQ(layout.trafficManager->getComponent<TrafficSpawner>(), layout.trafficSpawner);
    // A grid, not a single loop: streets cross inside the city as well.
    EXPECT_GE(layout.streetX.size(), 3u);
    EXPECT_GE(layout.streetZ.size(), 3u);
    EXPECT_GT(layout.roadWidth, 7.0f);
    EXPECT_TRUE(std::is_sorted(layout.streetX.begin(), layout.streetX.end()));
    EXPECT_TRUE(std::is_sorted(layout.streetZ.begin(), layout.streetZ.end()));
    EXPECT_FLOAT_EQ(layout.streetX.front() - layout.roadWidth / 2, layout.cityMin.x);
    EXPECT_FLOAT_EQ(layout.streetZ.back() + layout.roadWidth / 2, layout.cityMax.y);
}

// Lanes lie on tarmac with a car's width to spare from every kerb, and no two
// lanes come close enough for their cars to touch: traffic never meets
// traffic of another lane, which it could not give way to.
TEST_F(CityTest, LanesKeepOffTheKerbsAndApartFromEachOther) {
    const auto lanes = layout.trafficSpawner->lanes;
    ASSERT_GE(lanes.size(), 5u);
    const std::vector<Box2> kerbs = blocks();
    struct Sample {
        Vec2 p;
        int lane;
    };
    std::vector<Sample> samples;
    for (size_t k = 0; k < lanes.size(); ++k) {
        const LanePath& path = lanes[k]->path();
        ASSERT_TRUE(path.loop());
        for (float s = 0; s < path.length(); s += 0.5f) {
            const Vec2 p = flat(path.pointAt(s));
            samples.push_back({p, int(k)});
            ASSERT_TRUE(city().contains(p, -(kCarHalfWidth + 0.5f))) << k << " at " << s;
            for (const Box2& b : kerbs)
                ASSERT_GT(b.distance(p), kCarHalfWidth + 0.3f) << "lane " << k << " at " << s;
        }
    }
    // Sorted along X, so only near neighbours are compared.
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.p.x < b.p.x; });
    constexpr float kApart = 2 * kCarHalfWidth + 0.5f;
    for (size_t a = 0; a < samples.size(); ++a)
        for (size_t b = a + 1; b < samples.size() && samples[b].p.x - samples[a].p.x < kApart;
             ++b) {
            if (samples[a].lane == samples[b].lane) continue;
            ASSERT_GE(glm::distance(samples[a].p, samples[b].p), kApart)
                << "lanes " << samples[a].lane << " and " << samples[b].lane << " near ("
                << samples[a].p.x << ", " << samples[a].p.y << ")";
        }
}

// Nothing in the city stands in the way of the traffic's obstacle rays, so
// every car keeps driving; the cars ride on their lanes under the holder.
TEST_F(CityTest, TrafficDrivesOnItsLanesWithoutStopping) {
    TrafficSpawner& spawner = *layout.trafficSpawner;
    int blockedSeen = 0;
    for (int i = 0; i < 50 * 40; ++i) {
        world.tick(kStep);
        if (i % 25 == 0)
            for (TrafficCar* car : spawner.cars()) blockedSeen += car->blocked() ? 1 : 0;
    }
    EXPECT_EQ(blockedSeen, 0);
    const std::vector<TrafficCar*> cars = spawner.cars();
    EXPECT_EQ(int(cars.size()), spawner.density);
    for (TrafficCar* car : cars) {
        ASSERT_NE(car->lane(), nullptr);
        EXPECT_EQ(car->transform().parent(), &layout.trafficHolder->transform());
        const Vec3 at = car->transform().position();
        const Vec3 onLane = car->lane()->path().pointAt(car->laneDistance());
        EXPECT_LT(glm::distance(flat(at), flat(onLane)), 0.05f) << car->gameObject().name;
        EXPECT_GT(car->speed(), 3.0f) << car->gameObject().name;
    }
}

// Outside the city the world is bare ground at y = 0 up to the wall at its
// edge: start zones and levels can go anywhere there.
TEST_F(CityTest, LeavesTheOpenGroundFlatAndWallsTheEdge) {
    const float edge = layout.extent;
    auto onWall = [&](const Bounds& b) {
        return b.min().x >= edge - 1.5f || b.max().x <= -edge + 1.5f || b.min().z >= edge - 1.5f ||
               b.max().z <= -edge + 1.5f;
    };
    auto inCity = [&](const Bounds& b) {
        return city().contains(flat(b.min()), 0.01f) && city().contains(flat(b.max()), 0.01f);
    };
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        const Bounds b = c->bounds();
        if (b.max().y <= 0.01f) continue;  // the ground
        EXPECT_TRUE(inCity(b) || onWall(b)) << c->gameObject().path();
    }
    for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
        if (!r->isVisible()) continue;
        const Bounds b = drawnBounds(*r);
        if (b.max().y <= 0.01f) continue;  // flat surfaces
        EXPECT_TRUE(inCity(b) || onWall(b)) << r->gameObject().path();
    }

    // Straight down anywhere in the open: the ground, flat and whole.
    Physics& physics = world.physics();
    int probes = 0;
    for (float x = -edge + 5; x < edge; x += 37)
        for (float z = -edge + 5; z < edge; z += 37) {
            if (city().contains({x, z}, 1)) continue;
            auto hit = physics.raycast({x, 30, z}, -kUp, 60);
            ASSERT_TRUE(hit) << x << ", " << z;
            // Bullet's ray against a 100 m tile strays by up to a few centimetres;
            // anything built would stand a kerb's height or more above it.
            EXPECT_NEAR(hit->point.y, 0.0f, 0.05f) << x << ", " << z;
            ++probes;
        }
    EXPECT_GT(probes, 1000);

    // Driving off toward any edge ends at the wall, a metre in from it.
    const Vec3 out[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 d : out) {
        auto hit = physics.raycast(d * (edge - 150) + kUp * 0.5f, d, 200);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(glm::dot(hit->point, d), edge - 1.0f, 0.01f);
    }
}

}  // namespace
}  // namespace cc::testing
