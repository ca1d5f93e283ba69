#pragma once
// Checks the model tests share.
#include <cmath>
#include <cstddef>

#include "render/gl/mesh_data.h"

namespace cc::render {

// Triangles whose winding disagrees with a vertex normal (or whose normals
// are not unit length): such faces vanish or light wrongly. Slivers skipped.
inline int facesAgainstTheirNormals(const MeshData& m) {
    int bad = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;
        for (const Vertex* v : {&a, &b, &c})
            if (glm::dot(face, v->normal) <= 0 || std::abs(glm::length(v->normal) - 1) > 1e-3f)
                ++bad;
    }
    return bad;
}

}  // namespace cc::render
