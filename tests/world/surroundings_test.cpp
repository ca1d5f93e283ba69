// The country round the city in the gameplay scene: the road from the start
// joins the street grid, and nothing solid that dresses the world stands in
// the way of a level, a zone, a mission point or the runs between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "content/gameplay/catalogue.h"
#include "content/world/city.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc {
namespace {

// A run across the ground: from `a` to `b`, `clear` metres either side.
struct Route {
    std::string what;
    Vec2 a, b;
    float clear;
};

Vec2 ahead(const GroundPose& p, float metres) {
    const float h = glm::radians(p.heading);
    return p.at + Vec2(std::sin(h), std::cos(h)) * metres;
}

// Distance from the segment a-b to the box lo-hi, on the ground (sampled).
float distance(const Route& r, Vec2 lo, Vec2 hi) {
    const float len = glm::length(r.b - r.a);
    const int n = std::max(1, int(len / 0.5f));
    float best = 1e9f;
    for (int i = 0; i <= n; ++i) {
        const Vec2 p = r.a + (r.b - r.a) * (float(i) / float(n));
        best = std::min(best, glm::length(glm::max(glm::max(lo - p, p - hi), Vec2(0.0f))));
    }
    return best;
}

bool under(const GameObject& o, const GameObject* root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

class SurroundingsTest : public ::testing::Test {
  protected:
    SurroundingsTest() {
        std::string error;
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
        EXPECT_TRUE(c) << error;
        if (c) catalogue = *c;
        world.loadSceneNow("Gameplay");
        world.tick(1.0f / 50);
    }

    // Every place the game sends a player, and the straight runs its levels
    // and missions take.
    std::vector<Route> runs() const {
        std::vector<Route> out;
        auto point = [&](const std::string& what, Vec2 p, float clear) {
            out.push_back({what, p, p, clear});
        };
        for (const LevelEntry& l : catalogue.levels) {
            point(l.name, l.spawn.at, 25);
            if (l.finish != FinishKind::None) out.push_back({l.name, l.spawn.at, l.finishAt, 25});
        }
        for (const LevelEntry& l : catalogue.Race_Levels)
            out.push_back({l.name, l.spawn.at, ahead(l.spawn, l.length + 60), 30});
        for (const auto* ramps : {&catalogue.MegaRams_Levels, &catalogue.WoodRamp_Levels})
            for (const LevelEntry& l : *ramps)
                out.push_back(
                    {l.name, l.spawn.at, ahead(l.spawn, l.runUp + l.rampLength + 150), 30});
        for (const StartZoneEntry& z : catalogue.startZones) point("start zone", z.at, 20);
        for (const WaterEntry& w : catalogue.water) {
            point("water", w.at, std::max(w.size.x, w.size.y) / 2 + 15);
            point("water respawn", w.respawn.at, 20);
        }
        const Placements& p = catalogue.placements;
        for (const VehicleGroupEntry& g : p.vehicleGroups)
            point("vehicle group", g.at, std::max(g.size.x, g.size.y) / 2 + 10);
        for (size_t i = 0; i < p.checkpoints.size(); ++i)
            out.push_back({"checkpoints", p.checkpoints[i],
                           p.checkpoints[std::min(i + 1, p.checkpoints.size() - 1)], 20});
        point("bike", p.bike.at, 15);
        point("helicopter", p.helicopter.at, 15);
        for (const GroundPose& pet : p.pets) point("pet", pet.at, 15);
        const MissionPlacements& m = catalogue.missions;
        for (const WantedCarEntry& w : m.wantedCars) point("wanted car", w.pose.at, 15);
        for (const GroundPose& pet : m.pets) point("mission pet", pet.at, 15);
        for (size_t i = 0; i < m.driveStarts.size(); ++i)
            for (Vec2 to : m.driveDestinations)
                out.push_back({"drive mission", m.driveStarts[i].at, to, 20});
        for (const ToyCarEntry& t : m.toyCars) {
            out.push_back({"toy car", t.playerAt.at, t.delivery, 20});
            point("toy car", t.pose.at, 20);
            point("toy car parked", t.parked.at, 20);
            point("toy car offer", t.offer, 20);
        }
        return out;
    }

    World world;
    GameplayCatalogue catalogue;
};

TEST_F(SurroundingsTest, SolidDressingKeepsClearOfEveryLevelZoneAndMissionRun) {
    GameObject* env = world.find("Env");
    ASSERT_NE(env, nullptr);
    GameObject* country = env->find("Surroundings");
    ASSERT_NE(country, nullptr);
    const float inside = CityLayout{}.extent - 1.0f;

    // Only the groves' trunks are solid; road paint, kerbs, signals, bushes,
    // fences, sand and hills are drawn only.
    const GameObject* dressing = env->find("StreetDressing");
    ASSERT_NE(dressing, nullptr);
    std::vector<Bounds> solid, others;
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        EXPECT_FALSE(under(c->gameObject(), dressing)) << c->gameObject().path();
        if (under(c->gameObject(), country)) {
            EXPECT_EQ(c->gameObject().name, "Tree") << c->gameObject().path();
            solid.push_back(c->bounds());
        } else if (!under(c->gameObject(), env)) {
            others.push_back(c->bounds());  // level objects, zones, triggers, vehicles
        }
    }
    ASSERT_GT(solid.size(), 100u);  // the groves' trunks
    ASSERT_GT(others.size(), 20u);
    const std::vector<Route> table = runs();
    ASSERT_GT(table.size(), 40u);
    for (const Bounds& b : solid) {
        const Vec2 lo{b.min().x, b.min().z}, hi{b.max().x, b.max().z};
        // Inside the wall: beyond it nothing needs to be solid.
        EXPECT_LT(std::max({std::abs(lo.x), std::abs(hi.x), std::abs(lo.y), std::abs(hi.y)}),
                  inside);
        for (const Route& r : table)
            ASSERT_GT(distance(r, lo, hi), r.clear)
                << r.what << " near " << b.center.x << ", " << b.center.z;
        for (const Bounds& o : others) {
            const Route around{"collider",
                               {o.center.x, o.center.z},
                               {o.center.x, o.center.z},
                               std::max(o.extents.x, o.extents.z) + 10};
            ASSERT_GT(distance(around, lo, hi), around.clear)
                << "near " << o.center.x << ", " << o.center.z;
        }
    }

    // The hills stand wholly beyond the wall and are drawn only.
    GameObject* hills = country->find("Hills");
    ASSERT_NE(hills, nullptr);
    ASSERT_GT(hills->transform().childCount(), 8);
    for (int i = 0; i < hills->transform().childCount(); ++i) {
        const GameObject& hill = hills->transform().child(i)->gameObject();
        const auto* r = hill.getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(hill.getComponent<Collider>(), nullptr) << hill.name;
        const Vec3 c = hill.transform().position();
        const float foot = r->size.x / 2;
        EXPECT_GT(std::max(std::abs(c.x), std::abs(c.z)) - foot, inside + 1) << hill.name;
    }
}

// From the start a car drives north on tarmac straight into the junction of
// the street grid, over nothing solid.
TEST_F(SurroundingsTest, TheStartRoadRunsFromTheStartIntoTheStreetGrid) {
    GameObject* tarmac = world.find("Env/Surroundings/StartRoad/Tarmac");
    ASSERT_NE(tarmac, nullptr);
    const auto* r = tarmac->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    const Vec3 c = tarmac->transform().position();
    const float south = c.z - r->size.z / 2, north = c.z + r->size.z / 2;
    const Vec2 start = catalogue.levels.at(0).spawn.at;
    EXPECT_LT(south, start.y);
    EXPECT_NEAR(c.x, start.x, r->size.x / 2);

    // The junction it meets: a street crossing whose south edge is the road's end.
    GameObject* roads = world.find("Env/Roads");
    ASSERT_NE(roads, nullptr);
    const GameObject* met = nullptr;
    for (int i = 0; i < roads->transform().childCount(); ++i) {
        const GameObject& j = roads->transform().child(i)->gameObject();
        if (j.name.rfind("Junction_", 0) != 0) continue;
        const auto* jr = j.getComponent<MeshRenderer>();
        const Vec3 p = j.transform().position();
        if (std::abs(p.x - c.x) < 0.01f && std::abs(p.z - jr->size.z / 2 - north) < 0.01f) met = &j;
    }
    ASSERT_NE(met, nullptr) << "no junction at the road's north end (" << c.x << ", " << north
                            << ")";
    EXPECT_FLOAT_EQ(r->size.x, met->getComponent<MeshRenderer>()->size.x);

    // Only cars (bodies) stand on it: the start's own and the garage's row.
    for (float z = south + 1; z < north + 5; z += 2) {
        bool ground = false;
        for (const RaycastHit& hit : world.physics().raycastAll({c.x, 5, z}, -kUp, 10)) {
            if (hit.rigidbody) continue;
            EXPECT_NEAR(hit.point.y, 0.0f, 0.05f)
                << hit.collider->gameObject().path() << " on the road at z = " << z;
            ground = true;
        }
        EXPECT_TRUE(ground) << z;
    }
}

}  // namespace
}  // namespace cc
