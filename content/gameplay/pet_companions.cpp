#include "content/gameplay/pet_companions.h"

#include <string>

#include "character/CharStats.h"
#include "character/dogController.h"
#include "content/gameplay/ui_parts.h"
#include "content/prefabs/prefab_parts.h"
#include "content/world/world_props.h"
#include "gameplay/GameController.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/character/pet_rig.h"

namespace cc {

namespace {

// The dog's origin rides this high above the ground (dogController's upwardDistance).
constexpr float kCarryHeight = 1.0f;

GameObject& ballTemplate(World& w) {
    GameObject& ball = w.createTemplate("DogBall");
    auto& shape = ball.addComponent<SphereCollider>();
    shape.setRadius(0.12f);
    auto& body = ball.addComponent<Rigidbody>();
    body.setMass(1.0f);  // the throw's 10 N·s sends it off at 10 m/s
    body.setDrag(0.8f);  // rolls to a stop within a few metres of landing
    auto& look = ball.addComponent<MeshRenderer>();
    look.mesh = MeshKind::Sphere;
    look.size = Vec3(0.24f);
    look.setSharedMaterial(props::makeMaterial("DogBall", {0.8f, 0.95f, 0.1f, 1}));
    return ball;
}

GameObject& pivot(World& w, Transform& parent, const std::string& name, Vec3 at) {
    GameObject& o = w.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

// The dog on the ground under its carried origin: a torso (head and all)
// with its tail, and four legs from the hips. Looks only, no colliders.
PetRig& dogFigure(World& w, GameObject& pet, const MaterialPtr& fur) {
    GameObject& model = pivot(w, pet.transform(), "Model", {0, -kCarryHeight, 0});
    auto& rig = model.addComponent<PetRig>();
    GameObject& torso = pivot(w, model.transform(), "Torso", {0, 0.40f, 0});
    prefabs::lookChild(w, torso.transform(), "dog_body", {0, 0.11f, 0.16f}, {0.30f, 0.50f, 0.98f},
                       fur);
    GameObject& tail = pivot(w, torso.transform(), "Tail", {0, 0.08f, -0.31f});
    prefabs::lookChild(w, tail.transform(), "dog_tail", {0, 0, 0.15f}, {0.06f, 0.06f, 0.30f}, fur);
    const char* names[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    for (int i = 0; i < 4; ++i) {
        const Vec3 hip{i % 2 ? 0.09f : -0.09f, 0.32f, i < 2 ? 0.22f : -0.22f};
        GameObject& leg = pivot(w, model.transform(), names[i], hip);
        prefabs::lookChild(w, leg.transform(), "dog_leg", {0, -0.16f, 0.01f}, {0.09f, 0.32f, 0.11f},
                           fur);
        rig.legs.emplace_back(leg.transform());
    }
    rig.torso = Ref<Transform>(torso.transform());
    rig.tail = Ref<Transform>(tail.transform());
    return rig;
}

}  // namespace

void buildCompanions(World& w, const Placements& p, GameController& gc) {
    GameObject* walker = gc.CharPlayer.get();
    CharStats* stats = walker ? walker->getComponent<CharStats>() : nullptr;
    if (!stats) return;
    GameObject* hud = gc.MyCanvasTps ? &gc.MyCanvasTps->gameObject() : nullptr;
    GameObject& ball = ballTemplate(w);
    GameObject& root = w.createObject("Companions");
    auto fur = props::makeMaterial("CompanionFur", {0.55f, 0.38f, 0.22f, 1});
    const size_t count = p.pets.size();
    stats->Pets.resize(count);
    stats->Pets_btn.resize(count);
    stats->PetsNames.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string id = std::to_string(i);
        // Off until granted; it then runs to the character from where the
        // pet waited in the world.
        GameObject& pet = w.createObject("Companion_" + id, &root.transform());
        pet.transform().setPosition(p.pets[i].position() + Vec3(0, kCarryHeight, 0));
        PetRig& rig = dogFigure(w, pet, fur);
        auto& bark = pet.addComponent<AudioSource>();
        bark.clip = AudioClip{"dog", 0.5f};
        bark.playOnAwake = false;
        auto& dog = pet.addComponent<dogController>();
        dog.player = Ref<Transform>(walker->transform());
        // Between the character's walk (1.8 m/s) and run (5.5 m/s): the dog walks and
        // runs with it.
        dog.walkSpeedThreshold = 3;
        if (auto* anim = walker->getComponent<Animator>()) dog.playerAnim = Ref<Animator>(*anim);
        dog.dogAnimator = Ref<Animator>(pet.addComponent<Animator>());
        rig.animator = dog.dogAnimator;
        dog.dogSound = Ref<AudioSource>(bark);
        dog.ballPrefab = Ref<GameObject>(ball);
        pet.setActive(false);
        stats->Pets[i] = Ref<GameObject>(pet);
        stats->PetsNames[i] = i < p.petNames.size() ? p.petNames[i] : "";
        if (hud) {
            Button& btn = ui::button(w, "BallBtn_" + id, *hud, {1700, 320, 180, 90}, "BALL", &dog,
                                     "ballThrowing");
            btn.gameObject().setActive(false);
            stats->Pets_btn[i] = Ref<GameObject>(btn.gameObject());
        }
    }
}

}  // namespace cc
