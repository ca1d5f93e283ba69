/*
 * Reports when the player moves to another body. Each call to changed() refreshes the cached
 * component lists if due, picks the body in use from them, and compares it with the one remembered
 * from the call before.
 */
#include "render/input/body_watch.h"

#include "platform/bike.h"
#include "platform/character.h"
#include "platform/helicopter.h"
#include "platform/vehicle.h"

namespace cc::render {

void BodyWatch::rescan(World& world) {
    sinceScan_ = 0;
    bikes_.clear();
    helis_.clear();
    walkers_.clear();
    // One pass over the scene, inactive objects included: the character is
    // inactive while the player drives.
    world.forEachObject(
        [&](GameObject& o) {
            if (auto* b = o.getComponent<BikeController>()) bikes_.emplace_back(*b);
            if (auto* h = o.getComponent<HelicopterController>()) helis_.emplace_back(*h);
            if (auto* c = o.getComponent<ThirdPersonCharacter>()) walkers_.emplace_back(*c);
        },
        true);
}

BodyWatch::Body BodyWatch::current(World& world) {
    Body body;
    if (const VehicleSceneManager* m = VehicleSceneManager::find(world); m && m->playerRegistered())
        body.car = m->activePlayerVehicle();
    // No early exit: if several bikes qualify, the last in the list wins, so the choice is stable
    // between scans.
    for (const auto& b : bikes_)
        if (b && b->isActiveAndEnabled() && b->isControlled()) body.bike = b.get();
    for (const auto& h : helis_)
        if (h && h->isActiveAndEnabled() && h->isControlled()) body.heli = h.get();
    for (const auto& c : walkers_)
        if (c && c->gameObject().activeInHierarchy()) body.walker = c.get();
    return body;
}

bool BodyWatch::changed(World& world) {
    const std::string scene = world.activeSceneName();
    const bool newScene = scene != scene_;
    // The counter starts at its limit, so the first call scans whatever the scene is called.
    if (newScene || ++sinceScan_ >= kRescanFrames) rescan(world);
    scene_ = scene;
    const Body body = current(world);
    // Bodies compare by address, so swapping one car for another counts as a change too.
    const bool change = known_ && (newScene || !(body == last_));
    known_ = true;
    last_ = body;
    return change;
}

}  // namespace cc::render
