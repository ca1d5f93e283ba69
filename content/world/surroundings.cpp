#include "content/world/surroundings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/world/city_grid.h"
#include "content/world/street_dressing.h"
#include "content/world/world_props.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc {

namespace {

constexpr float kRoadLift = 0.01f;     // m over the grass, clear of it in the depth buffer
constexpr float kRoadStart = -6.0f;    // m; the road's south end, short of the start zones
constexpr float kDashPeriod = 8.0f;    // m of road per repeat of its texture
constexpr float kTreeSpacing = 12.0f;  // m between trees in a grove
constexpr float kShoreWidth = 6.0f;    // m of sand round the water
constexpr float kHillGap = 3.0f;       // m from the wall to the nearest foot of a hill

constexpr Grove kGroves[] = {
    // North, behind the city.
    {{-600, 705}, 40},
    {{-350, 720}, 42},
    {{-150, 705}, 34},
    {{150, 712}, 38},
    {{420, 700}, 42},
    {{650, 715}, 38},
    // East and west of the start, the far east, the north-west.
    {{360, 10}, 24},
    {{-470, 30}, 28},
    {{740, 250}, 34},
    {{740, 40}, 30},
    {{-550, 560}, 42},
    {{-420, 480}, 28},
    {{600, 630}, 30},
    // South, beyond the levels.
    {{-330, -200}, 28},
    {{330, -180}, 22},
    {{-550, -400}, 42},
    {{-500, -700}, 48},
    {{-200, -720}, 42},
    {{150, -720}, 40},
    {{450, -700}, 42},
    {{750, -500}, 30},
};

enum class TreeKind { Round, Conifer, Birch };

class CountryBuilder {
  public:
    CountryBuilder(World& world, const CityLayout& layout, Transform& root)
        : world_(world), layout_(layout), root_(root), dice_(5150) {
        const Color leaves[] = {{0.25f, 0.55f, 0.22f, 1},
                                {0.3f, 0.58f, 0.2f, 1},
                                {0.2f, 0.45f, 0.2f, 1},
                                {0.36f, 0.55f, 0.24f, 1}};
        for (const Color& c : leaves) leaves_.push_back(props::makeMaterial("Leaves", c));
        hill_ = props::makeMaterial("Hill", {0.36f, 0.58f, 0.3f, 1});
        sand_ = props::makeMaterial("Shore", {1, 1, 1, 1}, "sand");
        fence_ = props::makeMaterial("Fence", {0.55f, 0.4f, 0.25f, 1});
    }

    void startRoad(float startX) {
        Transform& road = world_.createObject("StartRoad", &root_).transform();
        // The street nearest the start, and the edge of its junction.
        const auto& xs = layout_.streetX;
        const float x = *std::min_element(xs.begin(), xs.end(), [&](float a, float b) {
            return std::abs(a - startX) < std::abs(b - startX);
        });
        const float h = layout_.roadWidth / 2;
        const float end = layout_.streetZ.front() - h;
        const float len = end - kRoadStart;
        GameObject& tarmac = world_.createObject("Tarmac", &road);
        tarmac.transform().setPosition({x, kRoadLift, kRoadStart + len / 2});
        auto m = props::makeMaterial("StartRoad", Color::white(), "road",
                                     {1.0f, std::max(1.0f, std::round(len / kDashPeriod))});
        auto& r = tarmac.addComponent<MeshRenderer>();
        r.mesh = MeshKind::Plane;
        r.size = {layout_.roadWidth, 0, len};
        r.shadowCasting = ShadowCasting::Off;
        r.setSharedMaterial(m);
        const city::StreetLooks looks = city::StreetLooks::make();
        for (float side : {-1.0f, 1.0f})
            city::kerbStrip(world_, road, looks, {x + side * h, kRoadStart}, {x + side * h, end});
        city::crossing(world_, road, looks, {x, layout_.streetZ.front()}, {0, -1},
                       layout_.roadWidth);
        // Bushes along the verges, low and soft: no colliders.
        for (float z = kRoadStart + 4; z < end - 6; z += 11)
            for (float side : {-1.0f, 1.0f})
                bush(road, {x + side * (h + 3.5f + dice_.range(0, 2)), z + dice_.range(-2, 2)},
                     dice_.range(0.7f, 1.1f));
    }

    void grovesAndFences() {
        Transform& holder = world_.createObject("Groves", &root_).transform();
        int g = 0;
        for (const Grove& grove : kGroves) {
            Transform& at =
                world_.createObject("Grove_" + std::to_string(g++), &holder).transform();
            // Rings of trees, jittered; kinds by chance, conifers more often far out.
            for (float r = 0; r <= grove.radius - 4; r += kTreeSpacing) {
                const int n = std::max(1, int(2 * 3.14159f * r / kTreeSpacing));
                for (int k = 0; k < n; ++k) {
                    const float a = (float(k) + dice_.next()) / float(n) * 6.2832f;
                    const float rr = r + dice_.range(-2, 2);
                    const Vec2 p =
                        grove.centre + Vec2(std::cos(a), std::sin(a)) * std::max(rr, 0.0f);
                    const float roll = dice_.next();
                    const TreeKind kind = roll < 0.45f   ? TreeKind::Conifer
                                          : roll < 0.75f ? TreeKind::Round
                                                         : TreeKind::Birch;
                    tree(at, p, dice_.range(1.6f, 2.6f), kind);
                }
            }
            for (int b = 0; b < 5; ++b) {
                const float a = dice_.range(0, 6.2832f);
                bush(at, grove.centre + Vec2(std::cos(a), std::sin(a)) * (grove.radius + 2),
                     dice_.range(0.9f, 1.5f));
            }
            // Every other grove behind a low fence on its side toward the middle.
            if (g % 2 == 0) {
                const Vec2 toMiddle = -glm::normalize(grove.centre);
                const Vec2 along{-toMiddle.y, toMiddle.x};
                const Vec2 base = grove.centre + toMiddle * (grove.radius + 6);
                for (int s = -2; s <= 2; ++s)
                    fenceSection(at, base + along * (10.0f * float(s)), along);
            }
        }
    }

    // Fenced paddocks either side of the start: low and drawn only, so
    // nothing the player drives or walks across is in the way.
    void paddocks() {
        Transform& holder = world_.createObject("Paddocks", &root_).transform();
        const struct {
            Vec2 min, max;
        } fields[] = {{{-160, 12}, {-80, 42}}, {{140, 12}, {220, 42}}};
        for (const auto& f : fields) {
            const Vec2 corners[4] = {f.min, {f.max.x, f.min.y}, f.max, {f.min.x, f.max.y}};
            for (int k = 0; k < 4; ++k) {
                const Vec2 a = corners[k], b = corners[(k + 1) % 4];
                const float len = glm::length(b - a);
                const Vec2 along = (b - a) / len;
                for (float t = 5; t < len; t += 10) fenceSection(holder, a + along * t, along);
            }
            for (int n = 0; n < 8; ++n)
                bush(holder,
                     {dice_.range(f.min.x + 4, f.max.x - 4), dice_.range(f.min.y + 4, f.max.y - 4)},
                     dice_.range(0.8f, 1.3f));
        }
    }

    void shore(std::span<const Pond> ponds) {
        Transform& holder = world_.createObject("Shores", &root_).transform();
        for (const Pond& p : ponds) {
            // Four strips round the water, none under it: two surfaces that
            // close would fight in the depth buffer far away.
            const Vec2 outer = p.size + Vec2(2 * kShoreWidth);
            const struct {
                Vec2 offset, size;
            } strips[] = {{{0, (p.size.y + kShoreWidth) / 2}, {outer.x, kShoreWidth}},
                          {{0, -(p.size.y + kShoreWidth) / 2}, {outer.x, kShoreWidth}},
                          {{(p.size.x + kShoreWidth) / 2, 0}, {kShoreWidth, p.size.y}},
                          {{-(p.size.x + kShoreWidth) / 2, 0}, {kShoreWidth, p.size.y}}};
            for (const auto& strip : strips) {
                GameObject& sand = world_.createObject("Shore", &holder);
                const Vec2 c = p.centre + strip.offset;
                sand.transform().setPosition({c.x, kRoadLift, c.y});
                auto m = std::make_shared<Material>(*sand_);
                m->setMainTextureScale(strip.size / 8.0f);
                auto& r = sand.addComponent<MeshRenderer>();
                r.mesh = MeshKind::Plane;
                r.size = {strip.size.x, 0, strip.size.y};
                r.shadowCasting = ShadowCasting::Off;
                r.setSharedMaterial(m);
            }
            // Reeds along the shore: low clumps, walked and driven through.
            const Vec2 half = p.size * 0.5f + Vec2(kShoreWidth * 0.5f);
            for (float t = -half.x; t <= half.x; t += 7)
                for (float side : {-1.0f, 1.0f})
                    if (dice_.next() < 0.6f)
                        bush(holder, p.centre + Vec2(t, side * half.y), dice_.range(0.5f, 0.8f));
            for (float t = -half.y; t <= half.y; t += 7)
                for (float side : {-1.0f, 1.0f})
                    if (dice_.next() < 0.6f)
                        bush(holder, p.centre + Vec2(side * half.x, t), dice_.range(0.5f, 0.8f));
        }
    }

    // Hills all round beyond the wall, each wholly outside it.
    void hills() {
        Transform& holder = world_.createObject("Hills", &root_).transform();
        const float e = layout_.extent;
        int n = 0;
        for (int side = 0; side < 4; ++side) {
            for (float t = -e - 150; t < e + 150; t += dice_.range(140, 220)) {
                const float radius = dice_.range(90, 170), height = dice_.range(35, 90);
                // The model's foot reaches 1.12 of its radius at most.
                const float out = e + kHillGap + radius * 1.12f + dice_.range(0, 60);
                const Vec2 c = side == 0   ? Vec2(t, out)
                               : side == 1 ? Vec2(t, -out)
                               : side == 2 ? Vec2(out, t)
                                           : Vec2(-out, t);
                GameObject& o = world_.createObject("Hill_" + std::to_string(n++), &holder);
                o.transform().setPosition({c.x, height / 2, c.y});
                o.transform().setEulerAngles({0, dice_.range(0, 360), 0});
                // The model's foot spans its size; the wobble reaches past it.
                auto& r = props::modelLook(o, "hill", {2 * radius, height, 2 * radius}, hill_);
                r.shadowCasting = ShadowCasting::Off;  // far beyond any shadow's reach
            }
        }
    }

  private:
    // Trees as in the city: the round tree and the conifer 2.4 x 4.3 x 2.4 m
    // before `scale`, the birch 1.6 x 4.6 x 1.6 m, the collider round the
    // trunk's lowest 2 m.
    void tree(Transform& parent, Vec2 at, float scale, TreeKind kind) {
        static constexpr const char* kModels[] = {"tree", "conifer", "birch"};
        const Vec3 size =
            (kind == TreeKind::Birch ? Vec3(1.6f, 4.6f, 1.6f) : Vec3(2.4f, 4.3f, 2.4f)) * scale;
        GameObject& o = world_.createObject("Tree", &parent);
        o.transform().setPosition({at.x, size.y / 2, at.y});
        o.transform().setEulerAngles({0, dice_.range(0, 360), 0});
        auto& trunk = o.addComponent<BoxCollider>();
        trunk.setSize({0.45f * scale, 2.0f * scale, 0.45f * scale});
        trunk.setCenter({0, -size.y / 2 + scale, 0});
        props::modelLook(o, kModels[int(kind)], size,
                         leaves_[size_t(dice_.pick(int(leaves_.size())))]);
    }

    void bush(Transform& parent, Vec2 at, float scale) {
        const Vec3 size = Vec3(2.2f, 1.0f, 1.9f) * scale;
        GameObject& o = world_.createObject("Bush", &parent);
        o.layer = kStreetPropsLayer;
        o.transform().setPosition({at.x, size.y / 2, at.y});
        o.transform().setEulerAngles({0, dice_.range(0, 360), 0});
        auto& r =
            props::modelLook(o, "bush", size, leaves_[size_t(dice_.pick(int(leaves_.size())))]);
        r.shadowCasting = ShadowCasting::Off;  // low: a patch too small to matter
    }

    // Low and drawn only, like the bushes.
    void fenceSection(Transform& parent, Vec2 at, Vec2 along) {
        GameObject& o = world_.createObject("Fence", &parent);
        o.layer = kStreetPropsLayer;
        o.transform().setPosition({at.x, 0.55f, at.y});
        o.transform().setEulerAngles({0, glm::degrees(std::atan2(along.x, along.y)) - 90, 0});
        auto& r = props::modelLook(o, "fence", {10.0f, 1.1f, 0.12f}, fence_);
        r.shadowCasting = ShadowCasting::Off;
    }

    World& world_;
    const CityLayout& layout_;
    Transform& root_;
    city::Dice dice_;
    std::vector<MaterialPtr> leaves_;
    MaterialPtr hill_, sand_, fence_;
};

}  // namespace

std::span<const Grove> groves() {
    return kGroves;
}

void buildSurroundings(World& world, const CityLayout& layout, float startX,
                       std::span<const Pond> ponds) {
    GameObject* env = world.find("Env");
    GameObject& root = world.createObject("Surroundings", env ? &env->transform() : nullptr);
    CountryBuilder b(world, layout, root.transform());
    b.startRoad(startX);
    b.grovesAndFences();
    b.paddocks();
    b.shore(ponds);
    b.hills();
}

}  // namespace cc
