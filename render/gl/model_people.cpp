/*
 * Assembles the limbs of a person and a dog from tinted boxes, spheres and cylinders. The builders
 * share no state and can run in any order: they append primitives to a fresh mesh, shifted so the
 * joint lands on the origin and +Z is forward. The outermost primitives set the extents listed in
 * the header, so resizing or moving one changes those figures too.
 */
#include "render/gl/model_people.h"

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/model_placing.h"

namespace cc::render {

namespace {

// Tints: `a` = 1 takes the material colour (shirt, fur), 0 keeps the part's own.
constexpr glm::vec4 kPaint{1, 1, 1, 1};
constexpr glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 0};
constexpr glm::vec4 kJeans{0.2f, 0.27f, 0.45f, 0};
constexpr glm::vec4 kShoe{0.12f, 0.12f, 0.14f, 0};
constexpr glm::vec4 kHair{0.28f, 0.18f, 0.1f, 0};
constexpr glm::vec4 kEye{0.08f, 0.08f, 0.1f, 0};
constexpr glm::vec4 kNose{0.1f, 0.07f, 0.06f, 0};
constexpr glm::vec4 kEar{0.3f, 0.2f, 0.12f, 0};
constexpr glm::vec4 kTip{0.92f, 0.9f, 0.85f, 0};

}  // namespace

MeshData figureTorso() {
    MeshData m;
    m.append(makeBox({0.44f, 0.48f, 0.24f}), at({0, 0.38f, 0}), kPaint);
    m.append(makeBox({0.40f, 0.14f, 0.22f}), at({0, 0.07f, 0}), kJeans);
    // Spans y 0.60 to 0.66, sunk 0.02 into the shirt, whose top is 0.38 + 0.24 = 0.62, so no gap
    // shows.
    m.append(makeCylinder({0.12f, 0.06f, 0.12f}, 8), at({0, 0.63f, 0}), kSkin);
    return m;
}

MeshData figureHead() {
    MeshData m;
    m.append(makeSphere({0.26f, 0.30f, 0.27f}, 12, 8), at({0, 0.15f, 0}), kSkin);
    // Set back so its front, 0.145 - 0.02 = 0.125, stays behind the face at 0.135.
    m.append(makeSphere({0.28f, 0.19f, 0.29f}, 12, 6), at({0, 0.235f, -0.02f}), kHair);
    m.append(makeBox({0.24f, 0.16f, 0.06f}), at({0, 0.17f, -0.12f}), kHair);
    for (float x : {-0.055f, 0.055f})
        m.append(makeBox({0.035f, 0.035f, 0.02f}), at({x, 0.16f, 0.125f}), kEye);
    m.append(makeBox({0.04f, 0.06f, 0.04f}), at({0, 0.12f, 0.135f}), kSkin);
    return m;
}

MeshData figureArm() {
    MeshData m;
    m.append(makeBox({0.15f, 0.30f, 0.15f}), at({0, -0.15f, 0}), kPaint);
    m.append(makeBox({0.11f, 0.30f, 0.11f}), at({0, -0.45f, 0}), kSkin);
    m.append(makeBox({0.12f, 0.10f, 0.12f}), at({0, -0.65f, 0}), kSkin);
    return m;
}

MeshData figureLeg() {
    MeshData m;
    m.append(makeBox({0.17f, 0.80f, 0.19f}), at({0, -0.40f, 0}), kJeans);
    // The sole ends at -0.84 - 0.04 = -0.88, the leg's full length.
    m.append(makeBox({0.18f, 0.08f, 0.30f}), at({0, -0.84f, 0.05f}), kShoe);
    return m;
}

MeshData dogBody() {
    MeshData m;
    m.append(makeSphere({0.30f, 0.28f, 0.66f}, 12, 6), at({0, 0.40f, 0}), kPaint);
    m.append(makeSphere({0.22f, 0.26f, 0.24f}, 8, 5), at({0, 0.52f, 0.28f}), kPaint);
    m.append(makeBox({0.20f, 0.19f, 0.22f}), at({0, 0.64f, 0.40f}), kPaint);
    m.append(makeBox({0.11f, 0.10f, 0.13f}), at({0, 0.60f, 0.56f}), kPaint);
    m.append(makeBox({0.05f, 0.04f, 0.03f}), at({0, 0.635f, 0.635f}), kNose);
    for (float x : {-1.0f, 1.0f}) {
        m.append(makeBox({0.05f, 0.12f, 0.08f}), at({x * 0.085f, 0.70f, 0.36f}), kEar);
        // Straddles the head's front at z 0.40 + 0.11 = 0.51, standing out by 0.01.
        m.append(makeBox({0.03f, 0.03f, 0.02f}), at({x * 0.055f, 0.67f, 0.51f}), kEye);
    }
    return m;
}

MeshData dogLeg() {
    MeshData m;
    m.append(makeBox({0.08f, 0.30f, 0.09f}), at({0, -0.15f, 0}), kPaint);
    // Reaches y -0.32, so a hip at 0.32 in dogBody's frame puts the paw on the ground.
    m.append(makeBox({0.09f, 0.04f, 0.11f}), at({0, -0.30f, 0.01f}), kPaint);
    return m;
}

MeshData dogTail() {
    MeshData m;
    // Points the same way as dogBody's nose, so it needs turning to trail behind.
    m.append(makeBox({0.05f, 0.05f, 0.24f}), at({0, 0, 0.12f}), kPaint);
    m.append(makeSphere({0.06f, 0.06f, 0.08f}, 8, 4), at({0, 0, 0.26f}), kTip);
    return m;
}

}  // namespace cc::render
