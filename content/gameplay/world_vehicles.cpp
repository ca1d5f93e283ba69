/*
 * Places the rides and pets that wait in the world. The bike and the helicopter start with control
 * off and their follow cameras disabled, and pointers to all four objects go back to the caller;
 * buildRidesUi takes the controllers from them for its HUDs. A pet gets a solid body, a larger
 * trigger for the character to touch, and an entry in the walker's CharStats if it has one.
 */
#include "content/gameplay/world_vehicles.h"

#include <string>

#include "character/CharStats.h"
#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "content/world/world_props.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/physics.h"

namespace cc {

namespace {

Quat yaw(float degrees) {
    return eulerDegrees({0, degrees, 0});
}

}  // namespace

WorldVehicles buildWorldVehicles(World& w, const Placements& p) {
    BikeController& bike = prefabs::spawnBike(w, "Bike", p.bike.position(), yaw(p.bike.heading));
    bike.canControl = false;  // parked, brakes on
    bike.gameObject().tag = "Bike";
    GameObject& bikeCamera = prefabs::buildBikeCamera(w, "BikeCamera", &bike.transform()).gameObject();
    bikeCamera.setActive(false);

    // Kinematic while it waits, so traffic cannot push it.
    prefabs::HelicopterOptions heliOptions;
    heliOptions.parkedKinematic = true;
    HelicopterController& heli = prefabs::spawnHelicopter(
        w, "Helicopter", p.helicopter.position(), yaw(p.helicopter.heading), nullptr, heliOptions);
    heli.canControl = false;
    heli.gameObject().tag = "Heli";
    GameObject& heliCamera = prefabs::buildHeliCamera(w, "HeliCamera", &heli.transform()).gameObject();
    heliCamera.setActive(false);
    return {&bike.gameObject(), &heli.gameObject(), &bikeCamera, &heliCamera};
}

void buildPets(World& w, const Placements& p, GameObject* walker) {
    GameObject& pets = w.createObject("Pets");
    // A pet's id is its index in the placements, so reordering them changes which pet has which
    // id.
    for (size_t i = 0; i < p.pets.size(); ++i) placePet(w, int(i), p.pets[i], pets, walker);
}

GameObject& placePet(World& w, int id, const GroundPose& pose, GameObject& parent,
                     GameObject* walker) {
    auto fur = props::makeMaterial("PetFur", {0.55f, 0.38f, 0.22f, 1});
    // A dog-sized body on the ground.
    GameObject& pet =
        props::solidBox(w, "Pet_" + std::to_string(id), pose.position() + Vec3(0, 0.3f, 0),
                        {0.4f, 0.6f, 0.9f}, fur, yaw(pose.heading));
    pet.tag = "Pet";
    pet.addComponent<DogId>().ID = id;
    // The character's reach starts above a dog's back: a taller zone
    // round the pet is what it touches.
    GameObject& reach = w.createObject("Reach", &pet.transform());
    reach.tag = "Pet";
    reach.transform().setLocalPosition({0, 0.5f, 0});
    auto& zone = reach.addComponent<BoxCollider>();
    // In the pet's space the zone runs from 0.5 - 0.8 = -0.3 up to 1.3, so it starts level with
    // the body's underside and reaches well above its back at 0.3.
    zone.setSize({0.8f, 1.6f, 1.3f});
    zone.setIsTrigger(true);
    // Keeps the world pose set above, whatever transform the parent has.
    pet.transform().setParent(&parent.transform(), true);
    if (CharStats* stats = walker ? walker->getComponent<CharStats>() : nullptr) {
        // The list grows only as far as needed: id 3 on an empty list gives four entries, the
        // first three unset. Placing the same id again replaces its entry.
        if (stats->DemoPets.size() <= size_t(id)) stats->DemoPets.resize(size_t(id) + 1);
        stats->DemoPets[size_t(id)] = Ref<GameObject>(pet);
    }
    return pet;
}

}  // namespace cc
