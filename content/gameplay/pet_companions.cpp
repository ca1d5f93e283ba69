#include "content/gameplay/pet_companions.h"

#include <string>

#include "character/CharStats.h"
#include "character/dogController.h"
#include "content/gameplay/ui_parts.h"
#include "content/world/world_props.h"
#include "gameplay/GameController.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"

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
        GameObject& model = w.createObject("Model", &pet.transform());
        model.transform().setLocalPosition({0, 0.3f - kCarryHeight, 0});
        auto& look = model.addComponent<MeshRenderer>();
        look.size = {0.4f, 0.6f, 0.9f};
        look.setSharedMaterial(fur);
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
