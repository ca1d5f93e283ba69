#pragma once
// Procedural low-poly geometry, built on the CPU once and uploaded.
//
// Every mesh fills the box `size` centred on the object's origin, so a
// renderer's size means the same thing whatever its kind. The plane is the
// exception: a rectangle size.x by size.z in the XZ plane, facing +Y. The ramp
// is the box cut by its diagonal, its slope rising toward +Z. Cylinders and
// capsules stand along Y.
//
// Triangles wind counter-clockwise seen from outside (in the plain
// right-handed reading of the coordinates); the renderer accounts for the
// mirrored projection.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/rendering.h"

namespace cc::render {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    // rgb: the part's own colour; a: how much the material colour replaces it
    // (1 for the painted body, 0 for tyres and glass).
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Local bounds of the vertices; zero for an empty mesh.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    // Appends `part`, placed by `transform`, with its tint replaced when given.
    void append(const MeshData& part, const Mat4& transform);
    void append(const MeshData& part, const Mat4& transform, glm::vec4 tint);
};

// Unit-free builders: each fills `size` as described above.
MeshData makeBox(Vec3 size);
MeshData makePlane(Vec3 size);
MeshData makeRamp(Vec3 size);
MeshData makeCylinder(Vec3 size, int segments = 16);
MeshData makeSphere(Vec3 size, int segments = 16, int rings = 10);
MeshData makeCapsule(Vec3 size, int segments = 16, int rings = 10);

// The primitive of a MeshKind other than Custom.
MeshData makePrimitive(MeshKind kind, Vec3 size);

// Models assembled from the primitives, by name: "car", "bike", "helicopter",
// "character", "dog", "cat", "tree", "lamp", "cone", "barrier", "building",
// "coin", "arrow"; the walking figure's and the dog's parts ("figure_torso",
// "figure_head", "figure_arm", "figure_leg", "dog_body", "dog_leg",
// "dog_tail"); the props "fuel_can", "pickup_coin", "nitro_bottle",
// "wood_ramp" and "bus_shelter"; the vehicle kit of model_vehicles.h
// ("car_saloon", "car_saloon_body", "car_wheel", "motorbike", "rider",
// "main_rotor", ...). Matched like texture names: exact first, then a word the
// name contains, case ignored ("PoliceCar" is a car). Unknown names give an
// empty name back and the caller draws a box.
std::string_view modelNameFor(std::string_view customMesh);
// The model filling `size`; a box for an unknown name.
MeshData makeModel(std::string_view modelName, Vec3 size);
// A stand-in for a model seen from far away: one box filling `size`, tinted
// with the model's parts averaged by area (a tree stays green, a car takes
// its paint).
MeshData makeModelFar(std::string_view modelName, Vec3 size);

}  // namespace cc::render
