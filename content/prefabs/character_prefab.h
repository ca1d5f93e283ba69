#pragma once
// The walking character as an object tree, with its third-person camera.
#include <string>

#include "platform/character.h"
#include "platform/engine.h"

namespace cc::prefabs {

struct CharacterOptions {
    Color shirt{0.85f, 0.35f, 0.15f, 1.0f};
    float mass = 70;      // kg
    float height = 1.8f;  // m, capsule end to end
    float radius = 0.3f;  // m
    // Size of the trigger box around the body in which the character notices
    // vehicles and pets; zero leaves it out. Its bottom stays clear of flat
    // ground, so standing on the street is not touching anything.
    Vec3 interactionZone{1.6f, 1.2f, 1.6f};
};

// Fills an empty `root` with a character standing at the root's origin,
// facing its +Z: a Rigidbody with its rotation frozen, a CapsuleCollider, an
// Animator, a ThirdPersonCharacter, and the children "Model" (the figure:
// torso, head, arms and legs on pivots a CharacterRig poses from the
// animator; nothing in it collides) and "InteractionZone" (a trigger).
// Everything is tagged "Character".
ThirdPersonCharacter& buildCharacter(GameObject& root, const CharacterOptions& options = {});
// A character at a pose, in the scene being built or else the active scene.
ThirdPersonCharacter& spawnCharacter(World& world, const std::string& name, Vec3 position,
                                     Quat rotation = Quat(1, 0, 0, 0), Transform* parent = nullptr,
                                     const CharacterOptions& options = {});
// A camera object with a ThirdPersonCamera orbiting `character`, which then
// walks relative to it.
ThirdPersonCamera& buildCharacterCamera(World& world, ThirdPersonCharacter& character,
                                        const std::string& name = "TpsCam");

}  // namespace cc::prefabs
