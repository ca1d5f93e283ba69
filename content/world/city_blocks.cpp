#include "content/world/city_blocks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/world/city.h"
#include "content/world/world_props.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace cc::city {

namespace {

constexpr float kSidewalk = 5.0f;   // m from the kerb to the building line
constexpr float kRowDepth = 26.0f;  // m, the deepest building of a row
constexpr float kRowGap = 4.0f;     // m between a row and the rows or the middle beside it
constexpr float kMinFront = 22.0f, kMaxFront = 42.0f;  // m of street front per building
constexpr float kPanelRepeat = 14.0f;  // m per repeat of the facade texture: four 3.5 m bays
// Traffic's obstacle rays are chords of the lane and cut across the kerb in
// the corners: nothing solid stands this close to a corner along the kerb.
constexpr float kCornerClear = 14.0f;
constexpr float kTreeSpacing = 40.0f, kLampSpacing = 60.0f;  // m along the kerb
constexpr float kLampSetback = 0.8f, kTreeSetback = 2.2f;    // m in from the kerb
constexpr float kColliderTile = 70.0f;  // m, the widest flat collider (ray precision)
constexpr float kLawnTop = 0.2f;        // m; lawns stand a little above the sidewalk
constexpr float kPath = 6.0f;           // m, the paths crossing a park
// Facade tiles: one floor by one bay of the "office" and "flats" textures.
constexpr float kOfficeFloor = 3.6f, kFlatsFloor = 3.0f, kBay = 3.5f;
constexpr float kTowerHeight = 34.0f;  // m; taller buildings are glazed offices
constexpr float kShopHeight = 4.5f;    // m, the shop fronts on the ground floor

enum class TreeKind { Round, Conifer, Birch };

enum class Side { West, East, South, North };

class BlockBuilder {
  public:
    BlockBuilder(World& world, const Grid& grid, const BlockRoots& roots)
        : world_(world), grid_(grid), roots_(roots), dice_(1234), look_(4321) {
        // Bright tints: the panel texture itself is a mid grey.
        const Color facades[] = {{1.0f, 0.93f, 0.8f, 1},  {0.9f, 0.92f, 0.95f, 1},
                                 {0.7f, 0.8f, 0.95f, 1},  {1.0f, 0.66f, 0.5f, 1},
                                 {1.0f, 1.0f, 0.96f, 1},  {0.78f, 0.88f, 0.76f, 1},
                                 {1.0f, 0.86f, 0.62f, 1}, {0.58f, 0.62f, 0.72f, 1}};
        for (const Color& c : facades)
            facades_.push_back(props::makeMaterial("Facade", c, "concrete"));
        const Color leaves[] = {
            {0.25f, 0.55f, 0.22f, 1}, {0.32f, 0.6f, 0.2f, 1}, {0.2f, 0.45f, 0.2f, 1}};
        for (const Color& c : leaves) leaves_.push_back(props::makeMaterial("Leaves", c));
        const Color signs[] = {{0.75f, 0.15f, 0.12f, 1},
                               {0.12f, 0.35f, 0.65f, 1},
                               {0.15f, 0.5f, 0.3f, 1},
                               {0.85f, 0.6f, 0.12f, 1},
                               {0.3f, 0.3f, 0.32f, 1}};
        for (const Color& c : signs) signs_.push_back(props::makeMaterial("ShopSign", c));
        lamp_ = props::makeMaterial("Lamp", Color::white());
        stone_ = props::makeMaterial("Stone", {0.75f, 0.74f, 0.7f, 1}, "concrete");
        water_ = props::makeMaterial("FountainWater", {0.6f, 0.8f, 1.0f, 1}, "water");
        const Vec2 lo{grid.xs.front(), grid.zs.front()}, hi{grid.xs.back(), grid.zs.back()};
        centre_ = (lo + hi) * 0.5f;
        reach_ = glm::length(hi - lo) * 0.5f * 0.75f;
    }

    void build() {
        const int bx = grid_.blocksX(), bz = grid_.blocksZ();
        for (int i = 0; i < bx; ++i)
            for (int j = 0; j < bz; ++j) {
                const Vec2 lo = grid_.blockMin(i, j), hi = grid_.blockMax(i, j);
                const std::string name = "Block_" + std::to_string(i) + "_" + std::to_string(j);
                slab(name, lo, hi);
                // Two parks beside the middle crossing, diagonal to each other.
                const bool park =
                    bx >= 2 && bz >= 2 &&
                    ((i == bx / 2 - 1 && j == bz / 2) || (i == bx / 2 && j == bz / 2 - 1));
                if (park)
                    this->park(name, lo, hi);
                else
                    buildings(lo, hi);
                kerbProps(i, j, lo, hi);
            }
    }

  private:
    // Flat static box colliders over a footprint, no wider than kColliderTile.
    static void tiledColliders(GameObject& o, Vec2 size, float height) {
        const int nx = std::max(1, int(std::ceil(size.x / kColliderTile)));
        const int nz = std::max(1, int(std::ceil(size.y / kColliderTile)));
        const Vec2 tile{size.x / float(nx), size.y / float(nz)};
        for (int a = 0; a < nx; ++a)
            for (int b = 0; b < nz; ++b) {
                auto& box = o.addComponent<BoxCollider>();
                box.setSize({tile.x, height, tile.y});
                box.setCenter({(float(a) + 0.5f) * tile.x - size.x / 2, 0,
                               (float(b) + 0.5f) * tile.y - size.y / 2});
            }
    }

    static MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, MaterialPtr m) {
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = kind;
        r.size = size;
        r.setSharedMaterial(std::move(m));
        return r;
    }

    // The block's sidewalk: one kerb-high slab. A box's top face runs its
    // texture's u along Z and v along X.
    void slab(const std::string& name, Vec2 lo, Vec2 hi) {
        const Vec2 size = hi - lo, c = (lo + hi) * 0.5f;
        GameObject& o = world_.createObject(name, roots_.blocks);
        o.transform().setPosition({c.x, kKerb / 2, c.y});
        tiledColliders(o, size, kKerb);
        auto m = props::makeMaterial("Sidewalk", {0.8f, 0.8f, 0.8f, 1}, "sidewalk",
                                     {size.y / 4.0f, size.x / 4.0f});
        look(o, MeshKind::Box, {size.x, kKerb, size.y}, m).shadowCasting = ShadowCasting::Off;
    }

    void park(const std::string& name, Vec2 lo, Vec2 hi) {
        const Vec2 in0 = lo + Vec2(kSidewalk), in1 = hi - Vec2(kSidewalk);
        const Vec2 mid = (in0 + in1) * 0.5f;
        const Vec2 quarter = (in1 - in0 - Vec2(kPath)) * 0.5f;
        auto grass = props::makeMaterial("Lawn", {0.85f, 0.95f, 0.85f, 1}, "grass",
                                         {quarter.y / 8.0f, quarter.x / 8.0f});
        for (int q = 0; q < 4; ++q) {
            const Vec2 qlo{q % 2 ? mid.x + kPath / 2 : in0.x, q / 2 ? mid.y + kPath / 2 : in0.y};
            const Vec2 qc = qlo + quarter * 0.5f;
            GameObject& lawn =
                world_.createObject(name + "_Lawn" + std::to_string(q), roots_.blocks);
            lawn.transform().setPosition({qc.x, kLawnTop / 2, qc.y});
            tiledColliders(lawn, quarter, kLawnTop);
            look(lawn, MeshKind::Box, {quarter.x, kLawnTop, quarter.y}, grass).shadowCasting =
                ShadowCasting::Off;
            for (int t = 0; t < 3; ++t) {
                const Vec2 p{qlo.x + dice_.range(5, quarter.x - 5),
                             qlo.y + dice_.range(5, quarter.y - 5)};
                const auto kind = TreeKind(look_.pick(3));
                tree({p.x, kLawnTop, p.y}, dice_.range(1.8f, 2.6f), kind);
            }
            for (int b = 0; b < 3; ++b)
                bush({qlo.x + look_.range(3, quarter.x - 3), kLawnTop,
                      qlo.y + look_.range(3, quarter.y - 3)},
                     look_.range(0.8f, 1.4f));
        }
        GameObject& basin = world_.createObject(name + "_Fountain", roots_.blocks);
        basin.transform().setPosition({mid.x, 0.35f, mid.y});
        // A square between the round rim's inscribed and circumscribed ones.
        basin.addComponent<BoxCollider>().setSize({7.2f, 0.7f, 7.2f});
        look(basin, MeshKind::Cylinder, {9, 0.7f, 9}, stone_);
        GameObject& pool = world_.createObject("Pool", &basin.transform());
        pool.transform().setLocalPosition({0, 0.33f, 0});
        look(pool, MeshKind::Cylinder, {8, 0.06f, 8}, water_).shadowCasting = ShadowCasting::Off;
    }

    // 0 at the city's edge, 1 in its middle: buildings grow toward the middle.
    float centrality(Vec2 p) const {
        return std::clamp(1.0f - glm::length(p - centre_) / reach_, 0.0f, 1.0f);
    }

    // Buildings along each side of the block, their fronts on the building
    // line; then something in the middle the rows leave free.
    void buildings(Vec2 lo, Vec2 hi) {
        const Vec2 in0 = lo + Vec2(kSidewalk), in1 = hi - Vec2(kSidewalk);
        const float c = centrality((lo + hi) * 0.5f);
        const float sideFrom = in0.y + kRowDepth + kRowGap, sideTo = in1.y - kRowDepth - kRowGap;
        row(in0.x, in1.x, in0.y, Side::South, c);
        row(in0.x, in1.x, in1.y, Side::North, c);
        row(sideFrom, sideTo, in0.x, Side::West, c);
        row(sideFrom, sideTo, in1.x, Side::East, c);
        const Vec2 m0{in0.x + kRowDepth + kRowGap, sideFrom},
            m1{in1.x - kRowDepth - kRowGap, sideTo};
        const Vec2 space = m1 - m0;
        if (space.x < 12 || space.y < 12) return;
        const Vec2 mid = (m0 + m1) * 0.5f;
        if (c > 0.5f) {  // a tower in the middle blocks
            const float side = std::min({30.0f, space.x, space.y});
            building(mid, {side, side}, dice_.range(55, 85));
        } else {  // a low hall elsewhere
            building(mid, space - Vec2(6), dice_.range(7, 11), true);
        }
    }

    // Packs buildings from `from` to `to` along the side's direction, their
    // fronts on the line at `front`.
    void row(float from, float to, float front, Side side, float c) {
        float t = from;
        while (to - t >= kMinFront) {
            float width = dice_.range(kMinFront, kMaxFront);
            if (to - t - width < kMinFront) width = to - t;  // the last one fills the row
            const float depth = dice_.range(16, kRowDepth);
            const float height = dice_.range(9, 24) + c * dice_.range(8, 36);
            const float along = t + width / 2;
            switch (side) {
                case Side::South:
                    building({along, front + depth / 2}, {width, depth}, height);
                    break;
                case Side::North:
                    building({along, front - depth / 2}, {width, depth}, height);
                    break;
                case Side::West:
                    building({front + depth / 2, along}, {depth, width}, height);
                    break;
                case Side::East:
                    building({front - depth / 2, along}, {depth, width}, height);
                    break;
            }
            t += width;
            if (dice_.next() < 0.35f) t += dice_.range(4, 10);  // a passage or a yard
        }
    }

    // One collider each and a facade drawn in one renderer: glazed offices
    // for the tall ones, flats, flats over shops, and panelled halls. The
    // window tiles are textures, so a building costs no triangles more than a
    // box; shells of one kind share their mesh and texture and draw in one
    // call. (The front end's "building" model has window bands of geometry,
    // which took the city from 60 to under 40 frames a second on the
    // software renderer.)
    void building(Vec2 at, Vec2 footprint, float height, bool hall = false) {
        const int index = buildings_++;
        GameObject& o = world_.createObject("Building_" + std::to_string(index), roots_.buildings);
        o.transform().setPosition({at.x, height / 2, at.y});
        o.addComponent<BoxCollider>().setSize({footprint.x, height, footprint.y});
        auto facade =
            std::make_shared<Material>(*facades_[size_t(dice_.pick(int(facades_.size())))]);
        const Vec3 size{footprint.x, height, footprint.y};
        if (hall) {
            // A box runs its texture's u up the walls and v along them.
            facade->setMainTextureScale(
                {height / kPanelRepeat, std::max(footprint.x, footprint.y) / kPanelRepeat});
            look(o, MeshKind::Box, size, facade);
            return;
        }
        const bool office = height > kTowerHeight;
        // Two in three low buildings have shops below; picked by number, not
        // the dice, so the city's shapes stay as they were.
        const bool shops = !office && height < 20.0f && index % 3 != 1;
        const float floor = office ? kOfficeFloor : kFlatsFloor;
        const float along = (footprint.x + footprint.y) * 0.5f;
        facade->setMainTexture(office ? "office" : "flats");
        facade->setMainTextureScale(
            {std::max(1.0f, std::round(height / floor)), std::max(1.0f, std::round(along / kBay))});
        look(o, MeshKind::Custom, size, facade).customMesh = "tower";
        if (!shops) return;
        GameObject& front = world_.createObject("Shopfront", &o.transform());
        front.transform().setLocalPosition({0, kShopHeight / 2 - height / 2, 0});
        auto& r =
            look(front, MeshKind::Custom, {footprint.x + 0.5f, kShopHeight, footprint.y + 0.5f},
                 signs_[size_t(index) % signs_.size()]);
        r.customMesh = "shopfront";
        r.shadowCasting = ShadowCasting::Off;  // inside the building's own shadow
    }

    // Trees on both sides of the two avenues through the middle of the city;
    // lamps along one side of each other street (its east or north side, the
    // city side for the edge streets).
    void kerbProps(int i, int j, Vec2 lo, Vec2 hi) {
        const int avenueX = int(grid_.xs.size()) / 2, avenueZ = int(grid_.zs.size()) / 2;
        const int lastX = grid_.blocksX() - 1, lastZ = grid_.blocksZ() - 1;
        struct Kerb {
            Vec2 a, b, inward;
            bool avenue, lamps;
        } kerbs[] = {
            {{lo.x, lo.y}, {lo.x, hi.y}, {1, 0}, i == avenueX, true},
            {{hi.x, lo.y}, {hi.x, hi.y}, {-1, 0}, i + 1 == avenueX, i == lastX},
            {{lo.x, lo.y}, {hi.x, lo.y}, {0, 1}, j == avenueZ, true},
            {{lo.x, hi.y}, {hi.x, hi.y}, {0, -1}, j + 1 == avenueZ, j == lastZ},
        };
        for (const Kerb& k : kerbs) {
            if (!k.avenue && !k.lamps) continue;
            const float len = glm::length(k.b - k.a);
            const Vec2 dir = (k.b - k.a) / len;
            const float usable = len - 2 * kCornerClear;
            if (usable < 0) continue;
            const float spacing = k.avenue ? kTreeSpacing : kLampSpacing;
            const int n = int(usable / spacing) + 1;
            const float first = kCornerClear + (usable - float(n - 1) * spacing) / 2;
            for (int s = 0; s < n; ++s) {
                const Vec2 onKerb = k.a + dir * (first + float(s) * spacing);
                if (k.avenue) {
                    const Vec2 p = onKerb + k.inward * kTreeSetback;
                    // Round trees and birches by turns along an avenue.
                    const TreeKind kind = look_.next() < 0.35f ? TreeKind::Birch : TreeKind::Round;
                    tree({p.x, kKerb, p.y}, dice_.range(1.4f, 1.8f), kind);
                } else {
                    lamp(onKerb + k.inward * kLampSetback, -k.inward);
                }
            }
        }
    }

    // The round tree and the conifer are 2.4 x 4.3 x 2.4 m before `scale`, the
    // birch 1.6 x 4.6 x 1.6 m; each has its trunk in the middle, whose lowest
    // 2 m carry the collider.
    void tree(Vec3 base, float scale, TreeKind kind) {
        static constexpr const char* kModels[] = {"tree", "conifer", "birch"};
        const Vec3 size =
            (kind == TreeKind::Birch ? Vec3(1.6f, 4.6f, 1.6f) : Vec3(2.4f, 4.3f, 2.4f)) * scale;
        GameObject& o = world_.createObject("Tree_" + std::to_string(trees_++), roots_.props);
        o.layer = kStreetPropsLayer;
        o.transform().setPosition(base + kUp * (size.y / 2));
        o.transform().setEulerAngles({0, dice_.range(0, 360), 0});
        auto& trunk = o.addComponent<BoxCollider>();
        trunk.setSize({0.45f * scale, 2.0f * scale, 0.45f * scale});
        trunk.setCenter({0, -size.y / 2 + scale, 0});
        auto& r = look(o, MeshKind::Custom, size, leaves_[size_t(dice_.pick(int(leaves_.size())))]);
        r.customMesh = kModels[int(kind)];
    }

    // Low and soft: no collider.
    void bush(Vec3 base, float scale) {
        const Vec3 size = Vec3(2.2f, 1.0f, 1.9f) * scale;
        GameObject& o = world_.createObject("Bush_" + std::to_string(bushes_++), roots_.props);
        o.layer = kStreetPropsLayer;
        o.transform().setPosition(base + kUp * (size.y / 2));
        o.transform().setEulerAngles({0, look_.range(0, 360), 0});
        auto& r = look(o, MeshKind::Custom, size, leaves_[size_t(look_.pick(int(leaves_.size())))]);
        r.customMesh = "bush";
        r.shadowCasting = ShadowCasting::Off;  // low: a patch too small to matter
    }

    // The lamp model is 0.35 x 5 x 1.43 m before scaling, its pole 0.635 m
    // behind the middle and its arm reaching forward over the road.
    void lamp(Vec2 pole, Vec2 toRoad) {
        constexpr float kScale = 1.3f;
        const Vec3 size = Vec3(0.35f, 5.0f, 1.43f) * kScale;
        const float back = 0.635f * kScale;
        GameObject& o = world_.createObject("Lamp_" + std::to_string(lamps_++), roots_.props);
        o.layer = kStreetPropsLayer;
        const Vec2 mid = pole + toRoad * back;
        o.transform().setPosition({mid.x, kKerb + size.y / 2, mid.y});
        o.transform().setEulerAngles({0, glm::degrees(std::atan2(toRoad.x, toRoad.y)), 0});
        auto& post = o.addComponent<BoxCollider>();
        post.setSize({0.3f, size.y, 0.3f});
        post.setCenter({0, 0, -back});
        auto& r = look(o, MeshKind::Custom, size, lamp_);
        r.customMesh = "lamp";
        r.shadowCasting = ShadowCasting::Off;  // a thin pole: not worth a shadow
    }

    World& world_;
    const Grid& grid_;
    BlockRoots roots_;
    Dice dice_;
    Dice look_;  // choices of look only, so the shapes drawn from dice_ stay put
    std::vector<MaterialPtr> facades_, leaves_, signs_;
    MaterialPtr lamp_, stone_, water_;
    Vec2 centre_{0.0f};
    float reach_ = 1.0f;
    int buildings_ = 0, trees_ = 0, lamps_ = 0, bushes_ = 0;
};

}  // namespace

void buildBlocks(World& world, const Grid& grid, const BlockRoots& roots) {
    BlockBuilder(world, grid, roots).build();
}

}  // namespace cc::city
