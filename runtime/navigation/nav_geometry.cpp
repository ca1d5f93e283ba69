// The world's walkable geometry as triangles, for the navigation mesh.
#include <glm/gtc/matrix_transform.hpp>

#include <type_traits>
#include <variant>

#include "platform/navigation.h"

namespace cc {

void NavMeshGeometry::addBox(const Mat4& boxToWorld, Vec3 h) {
    const auto base = std::uint32_t(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs, so corner 5 (binary 101) is (+x, -y, +z). The faces
        // table below depends on this numbering.
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(Vec3(boxToWorld * glm::vec4(local, 1.0f)));
    }
    const Vec3 centre(boxToWorld * glm::vec4(0, 0, 0, 1));
    // Faces as corner quads; each triangle is turned to face outward, so
    // mirrored scales cannot make a floor face down.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        const int tri[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : tri) {
            std::uint32_t a = base + std::uint32_t(t[0]), b = base + std::uint32_t(t[1]),
                          c = base + std::uint32_t(t[2]);
            // With half sizes of 1 and no transform, triangle 0, 1, 3 gives n = (0, 0, 4) while
            // out has z = -1. Their dot product is -4, so b and c swap and the triangle becomes 0,
            // 3, 1.
            const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            const Vec3 out = (vertices[a] + vertices[b] + vertices[c]) / 3.0f - centre;
            if (glm::dot(n, out) < 0) std::swap(b, c);
            indices.insert(indices.end(), {a, b, c});
        }
    }
}

// Appends a mesh in world space. Its indices count from its own first vertex, so each is shifted
// by the vertices already present: after one box, index 2 becomes 10.
void NavMeshGeometry::addMesh(const Mat4& meshToWorld, const std::vector<Vec3>& verts,
                              const std::vector<std::uint32_t>& idx) {
    const auto base = std::uint32_t(vertices.size());
    for (const Vec3& v : verts) vertices.push_back(Vec3(meshToWorld * glm::vec4(v, 1.0f)));
    for (std::uint32_t i : idx) indices.push_back(base + i);
}

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// FNV-1a step that carries on from the h passed in, so several blocks chain into one hash and
// their order matters.
void mix(std::uint64_t& h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * kFnvPrime;
}

// Every setting, by the list NavMeshBuildSettings keeps of them.
struct SettingsHash final : FieldVisitor {
    std::uint64_t h = kFnvOffset;
    void leaf(std::string_view name, FieldValue v) override {
        mix(h, name.data(), name.size());
        std::visit(
            [&](auto* p) {
                using T = std::remove_cvref_t<decltype(*p)>;
                // Other kinds of field add only their name. The raw bytes of, say, a std::string
                // would bring in a pointer that differs between runs, and the key has to repeat.
                if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, Vec3>)
                    mix(h, p, sizeof *p);
            },
            v);
    }
};

}  // namespace

// Covers the exact float bits and the order of vertices and indices, so the same world collected
// in another order hashes differently.
std::uint64_t NavMeshGeometry::hash() const {
    std::uint64_t h = kFnvOffset;
    mix(h, vertices.data(), vertices.size() * sizeof(Vec3));
    mix(h, indices.data(), indices.size() * sizeof(std::uint32_t));
    return h;
}

std::uint64_t navMeshKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    SettingsHash s;
    // The settings arrive const, so the visitor walks a local copy.
    NavMeshBuildSettings copy = settings;
    copy.fields(s);
    std::uint64_t h = geometry.hash();
    mix(h, &s.h, sizeof s.h);
    return h;
}

NavMeshGeometry collectNavMeshGeometry(const World& world, std::uint32_t layerMask) {
    NavMeshGeometry geo;
    world.forEachObject(
        [&](GameObject& o) {
            // The range test comes first because shifting by a negative amount or by 32 and more
            // is undefined. Layer 3 tests mask value 8.
            if (o.layer < 0 || o.layer > 31 || !(layerMask & (1u << o.layer))) return;
            for (Collider* c : o.getComponents<Collider>()) {
                // Colliders on a rigidbody can move and triggers do not block, so neither belongs
                // in a fixed mesh.
                if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
                // Translating on the right applies the centre offset in local space, so the
                // object's rotation and scale act on it too.
                const Mat4 m = glm::translate(o.transform().localToWorldMatrix(), c->center());
                if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                    geo.addBox(m, box->size() * 0.5f);
                } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
                    if (const MeshCollider::Mesh* data = mesh->mesh())
                        geo.addMesh(m, data->vertices, data->indices);
                }
            }
        },
        false);
    return geo;
}

}  // namespace cc
