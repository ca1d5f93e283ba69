// The walking figure's and the dog's limbs: the poses the animator's
// parameters give, feet that stay planted while the body moves on, the jump,
// and the character prefab that carries the figure without a new collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/prefabs/character_prefab.h"
#include "platform/animation.h"
#include "platform/character.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "runtime/character/character_rig.h"
#include "runtime/character/pet_rig.h"

namespace cc {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kLeg = 0.88f;

// The largest of each angle over one step cycle at a steady gait.
struct Peaks {
    float leg = 0, arm = 0, lean = 0, spread = 0, legSpread = 0;
};
Peaks peaksOver(float speed, float air) {
    Peaks p;
    for (int i = 0; i < 64; ++i) {
        const FigurePose pose = figurePose({speed, i / 64.0f, air, 0.7f}, kLeg);
        p.leg = std::max({p.leg, std::abs(pose.legSwing[0]), std::abs(pose.legSwing[1])});
        p.arm = std::max({p.arm, std::abs(pose.armSwing[0]), std::abs(pose.armSwing[1])});
        p.lean = std::max(p.lean, pose.lean);
        p.spread = std::max(p.spread, pose.armSpread);
        p.legSpread = std::max(p.legSpread, std::abs(pose.legSwing[0] - pose.legSwing[1]));
    }
    return p;
}

TEST(FigurePose, IdleWalkRunAndAirEachHaveTheirShape) {
    struct Case {
        const char* name;
        float speed, air;
        float legLo, legHi, leanLo, leanHi, spreadLo, spreadHi;
    };
    const Case cases[] = {
        {"idle", 0.0f, 0, 0, 0.01f, 0, 0.01f, 4, 8},
        {"walk", kFigureWalkSpeed, 0, 20, 28, 1, 4, 4, 6},
        {"run", kFigureRunSpeed, 0, 35, 45, 8, 12, 4, 6},
        // In the air the pose holds whatever the speed.
        {"jump standing", 0.0f, 1, 25, 35, -6, 0, 40, 50},
        {"jump running", kFigureRunSpeed, 1, 25, 35, -6, 0, 40, 50},
    };
    for (const Case& c : cases) {
        const Peaks p = peaksOver(c.speed, c.air);
        EXPECT_GE(p.leg, c.legLo) << c.name;
        EXPECT_LE(p.leg, c.legHi) << c.name;
        EXPECT_GE(p.lean, c.leanLo) << c.name;
        EXPECT_LE(p.lean, c.leanHi) << c.name;
        EXPECT_GE(p.spread, c.spreadLo) << c.name;
        EXPECT_LE(p.spread, c.spreadHi) << c.name;
    }
    // A run swings the arms wider than a walk; both against the legs.
    EXPECT_GT(peaksOver(kFigureRunSpeed, 0).arm, peaksOver(kFigureWalkSpeed, 0).arm + 5);
    const FigurePose stride = figurePose({kFigureWalkSpeed, 0.5f, 0, 0}, kLeg);
    EXPECT_GT(stride.legSwing[0], 20);  // left leg ahead, right behind
    EXPECT_LT(stride.legSwing[1], -20);
    EXPECT_LT(stride.armSwing[0], 0);  // left arm back
    EXPECT_GT(stride.armSwing[1], 0);
    // The air pose is asymmetric: one knee up, the other leg trailing.
    EXPECT_GT(peaksOver(0, 1).legSpread, 30);
}

TEST(FigurePose, StandingStillBreathesWithoutStepping) {
    const FigurePose a = figurePose({0, 0.3f, 0, 0.0f}, kLeg);
    const FigurePose b = figurePose({0, 0.3f, 0, 0.8f}, kLeg);
    EXPECT_FLOAT_EQ(a.hipHeight, kLeg);
    EXPECT_NE(a.breath, b.breath);
    EXPECT_NE(a.armSpread, b.armSpread);
}

// A figure of bare pivots, moved along +Z at a steady speed while its
// animator says so; reports how far a planted foot slid.
struct Walker {
    World world;
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    CharacterRig* rig = nullptr;

    Walker() {
        root = &world.createObject("Walker");
        animator = &root->addComponent<Animator>();
        GameObject& model = world.createObject("Model", &root->transform());
        rig = &model.addComponent<CharacterRig>();
        rig->animator = Ref<Animator>(*animator);
        rig->legLength = kLeg;
        auto pivot = [&](const char* name, Transform& parent, Vec3 at) -> Transform& {
            GameObject& o = world.createObject(name, &parent);
            o.transform().setLocalPosition(at);
            return o.transform();
        };
        Transform& hips = pivot("Hips", model.transform(), {0, kLeg, 0});
        Transform& chest = pivot("Chest", hips, {0, 0, 0});
        rig->hips = Ref<Transform>(hips);
        rig->chest = Ref<Transform>(chest);
        rig->head = Ref<Transform>(pivot("Head", chest, {0, 0.64f, 0}));
        rig->armL = Ref<Transform>(pivot("ArmL", chest, {-0.3f, 0.56f, 0}));
        rig->armR = Ref<Transform>(pivot("ArmR", chest, {0.3f, 0.56f, 0}));
        rig->legL = Ref<Transform>(pivot("LegL", hips, {-0.1f, 0, 0}));
        rig->legR = Ref<Transform>(pivot("LegR", hips, {0.1f, 0, 0}));
        animator->setBool(ThirdPersonCharacter::kGroundedParam, true);
    }
    Vec3 foot(int leg) const {
        const Transform* t = leg == 0 ? rig->legL.get() : rig->legR.get();
        return t->transformPoint({0, -kLeg, 0});
    }
    void frame(float speed) {
        animator->setFloat(ThirdPersonCharacter::kSpeedParam, speed);
        root->transform().setPosition(root->transform().position() + Vec3(0, 0, speed * kFrame));
        world.tick(kFrame);
    }
};

// Over `frames` at `speed`: the worst slip of a foot that stayed lowest and on
// the ground from one frame to the next, and the feet's lowest and highest
// ground height.
struct Stride {
    float slip = 0, lowest = 1e9f, highestLowFoot = -1e9f;
    int plantedFrames = 0;
};
Stride walkFor(Walker& w, float speed, int frames) {
    Stride s;
    int lastLow = -1;
    Vec3 lastFoot{0.0f};
    for (int i = 0; i < frames; ++i) {
        w.frame(speed);
        const Vec3 l = w.foot(0), r = w.foot(1);
        const int low = l.y <= r.y ? 0 : 1;
        const Vec3 f = low == 0 ? l : r;
        s.lowest = std::min({s.lowest, l.y, r.y});
        s.highestLowFoot = std::max(s.highestLowFoot, f.y);
        if (low == lastLow && f.y < 1e-3f && lastFoot.y < 1e-3f) {
            s.slip = std::max(s.slip, glm::length(f - lastFoot));
            ++s.plantedFrames;
        }
        lastLow = low;
        lastFoot = f;
    }
    return s;
}

TEST(CharacterRig, ThePlantedFootStaysPutWhileTheBodyMovesOn) {
    for (float speed : {0.8f, kFigureWalkSpeed, 3.5f, kFigureRunSpeed, 7.0f}) {
        Walker w;
        walkFor(w, speed, 30);  // into its stride
        const Stride s = walkFor(w, speed, 240);
        // The body moves 1.3 to 12 cm a frame; the planted foot not at all.
        EXPECT_LT(s.slip, 0.004f) << speed;
        EXPECT_GT(s.plantedFrames, 120) << speed;
        EXPECT_GT(s.lowest, -0.002f) << speed << ": a foot sank into the ground";
        EXPECT_LT(s.highestLowFoot, 0.002f) << speed << ": both feet left the ground";
    }
}

TEST(CharacterRig, StepsFollowDistanceNotTime) {
    Walker w;
    w.animator->setFloat(ThirdPersonCharacter::kSpeedParam, 0);
    for (int i = 0; i < 120; ++i) w.world.tick(kFrame);
    EXPECT_FLOAT_EQ(w.rig->gait().phase, 0) << "standing still, the feet do not cycle";
    EXPECT_NEAR(w.rig->pose().legSwing[0], 0, 1e-4f);

    // 2 m at 1 m/s is the steps of 2 m, whatever the frames.
    Walker slow;
    for (int i = 0; i < 120; ++i) slow.frame(1.0f);
    const float twoMetres = figureStepCycles(2.0f, 1.0f, kLeg);
    EXPECT_GT(twoMetres, 0.5f);
    EXPECT_NEAR(slow.rig->gait().phase, std::fmod(twoMetres, 1.0f), 1e-3f);
}

TEST(CharacterRig, JumpTakesTheAirPoseAtOnceAndLandsBackOnTheGround) {
    Walker w;
    for (int i = 0; i < 10; ++i) w.frame(0);
    EXPECT_EQ(w.rig->gait().air, 0);

    // The take-off frame: the trigger, the ground probe not yet let go.
    w.animator->setTrigger(ThirdPersonCharacter::kJumpTrigger);
    for (int i = 0; i < 3; ++i) w.frame(0);
    EXPECT_GT(w.rig->gait().air, 0.3f);
    w.animator->setBool(ThirdPersonCharacter::kGroundedParam, false);
    for (int i = 0; i < 30; ++i) w.frame(0);
    EXPECT_EQ(w.rig->gait().air, 1);
    EXPECT_GT(w.rig->pose().armSpread, 40);

    w.animator->setBool(ThirdPersonCharacter::kGroundedParam, true);
    for (int i = 0; i < 12; ++i) w.frame(0);
    EXPECT_EQ(w.rig->gait().air, 0);
    // The trigger is the game's: the rig reads it without using it up.
    EXPECT_TRUE(w.animator->isTriggerSet(ThirdPersonCharacter::kJumpTrigger));

    // A step off a kerb (the ground gone for a few frames, no jump) keeps the walk.
    w.animator->setBool(ThirdPersonCharacter::kGroundedParam, false);
    for (int i = 0; i < 6; ++i) w.frame(kFigureWalkSpeed);
    EXPECT_EQ(w.rig->gait().air, 0);
    // A longer fall takes the air pose.
    for (int i = 0; i < 20; ++i) w.frame(kFigureWalkSpeed);
    EXPECT_GT(w.rig->gait().air, 0.9f);
}

int collidersIn(const GameObject& o) {
    int n = 0;
    for (const auto& c : o.components()) n += dynamic_cast<const Collider*>(c.get()) != nullptr;
    for (const auto& child : o.children()) n += collidersIn(*child);
    return n;
}

TEST(CharacterPrefab, CarriesTheFigureWithItsCapsuleAndZoneAlone) {
    World world;
    prefabs::CharacterOptions options;
    options.height = 1.7f;
    options.radius = 0.28f;
    ThirdPersonCharacter& c =
        prefabs::spawnCharacter(world, "Walker", {0, 0, 0}, Quat(1, 0, 0, 0), nullptr, options);
    GameObject& root = c.gameObject();
    const auto* capsule = root.getComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.28f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.7f);
    EXPECT_EQ(capsule->center(), Vec3(0, 0.85f, 0));
    // The capsule and the interaction zone's trigger: nothing of the figure collides.
    EXPECT_EQ(collidersIn(root), 2);
    const Transform* model = root.transform().find("Model");
    ASSERT_TRUE(model);
    EXPECT_EQ(collidersIn(model->gameObject()), 0);

    // Each kind of part is one mesh on one material, so the pairs draw together.
    std::vector<const MeshRenderer*> looks;
    std::vector<const GameObject*> stack{&model->gameObject()};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (const auto* r = o->getComponent<MeshRenderer>()) looks.push_back(r);
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    ASSERT_EQ(looks.size(), 6u);  // torso, head, two arms, two legs
    int arms = 0, legs = 0;
    for (const MeshRenderer* r : looks) {
        EXPECT_EQ(r->sharedMaterial(), looks.front()->sharedMaterial());
        EXPECT_EQ(r->sharedMaterial()->color(), options.shirt);
        arms += r->customMesh == "figure_arm";
        legs += r->customMesh == "figure_leg";
    }
    EXPECT_EQ(arms, 2);
    EXPECT_EQ(legs, 2);

    // With no ground under it, it falls: the rig turns the real limbs to the air pose.
    auto* rig = model->gameObject().getComponent<CharacterRig>();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->animator.get(), root.getComponent<Animator>());
    for (int i = 0; i < 30; ++i) world.tick(kFrame);
    EXPECT_EQ(rig->gait().air, 1);
    const Transform* arm = model->find("Hips/Chest/ArmL");
    const Transform* leg = model->find("Hips/LegL");
    ASSERT_TRUE(arm && leg);
    EXPECT_LT(arm->transformPoint({0, -0.6f, 0}).x - arm->position().x, -0.3f) << "arm out";
    EXPECT_GT(leg->transformPoint({0, -0.8f, 0}).z - leg->position().z, 0.3f) << "knee up";

    // A copy poses its own limbs.
    GameObject& copy = world.instantiate(root);
    const auto* copied = copy.transform().find("Model")->gameObject().getComponent<CharacterRig>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->legL.get()->root(), &copy.transform());
    EXPECT_EQ(copied->animator.get(), copy.getComponent<Animator>());
}

// A dog of bare pivots, its legs in PetPose's order.
struct Dog {
    World world;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    PetRig* rig = nullptr;
    Dog() {
        GameObject& pet = world.createObject("Dog");
        animator = &pet.addComponent<Animator>();
        model = &world.createObject("Model", &pet.transform());
        rig = &model->addComponent<PetRig>();
        rig->animator = Ref<Animator>(*animator);
        GameObject& torso = world.createObject("Torso", &model->transform());
        torso.transform().setLocalPosition({0, 0.4f, 0});
        rig->torso = Ref<Transform>(torso.transform());
        rig->tail = Ref<Transform>(world.createObject("Tail", &torso.transform()).transform());
        for (int i = 0; i < 4; ++i) {
            GameObject& leg = world.createObject("Leg" + std::to_string(i), &model->transform());
            leg.transform().setLocalPosition(
                {i % 2 ? 0.09f : -0.09f, rig->legLength, i < 2 ? 0.22f : -0.22f});
            rig->legs.emplace_back(leg.transform());
        }
    }
    void frames(int n, float speed, bool walking, bool running) {
        animator->setBool("IsWalking", walking);
        animator->setBool("IsRunning", running);
        for (int i = 0; i < n; ++i) {
            Transform& t = model->parent()->transform();
            t.setPosition(t.position() + Vec3(0, 0, speed * kFrame));
            world.tick(kFrame);
        }
    }
    Vec3 paw(int i) const { return rig->legs[size_t(i)]->transformPoint({0, -rig->legLength, 0}); }
};

TEST(PetRig, TrotsInDiagonalPairsGallopsFrontThenBackAndStandsStill) {
    Dog d;
    d.frames(60, 2.0f, true, false);
    const PetPose trot = d.rig->pose();
    EXPECT_NEAR(trot.legSwing[0], trot.legSwing[3], 0.01f);  // front left with back right
    EXPECT_NEAR(trot.legSwing[1], trot.legSwing[2], 0.01f);
    EXPECT_NEAR(trot.legSwing[0], -trot.legSwing[1], 0.01f);

    // A planted paw does not slide while the dog trots on.
    float slip = 0;
    for (int f = 0; f < 120; ++f) {
        Vec3 before[4];
        for (int i = 0; i < 4; ++i) before[i] = d.paw(i);
        d.frames(1, 2.0f, true, false);
        for (int i = 0; i < 4; ++i)
            if (before[i].y < 2e-4f && d.paw(i).y < 2e-4f)
                slip = std::max(slip, glm::length(d.paw(i) - before[i]));
    }
    EXPECT_LT(slip, 0.005f);

    d.frames(60, 6.0f, false, true);
    const PetPose gallop = d.rig->pose();
    // Front legs nearly together, back legs nearly together, a half-cycle apart.
    EXPECT_LT(std::abs(gallop.legSwing[0] - gallop.legSwing[1]),
              std::abs(gallop.legSwing[0] - gallop.legSwing[2]) + 1e-3f);
    EXPECT_LT(gallop.tailLift, trot.tailLift);  // streaming back at a run

    d.frames(60, 0, false, false);
    for (float swing : d.rig->pose().legSwing) EXPECT_NEAR(swing, 0, 1e-4f);
    const float wag = d.rig->pose().tailWag;
    d.frames(10, 0, false, false);
    EXPECT_NE(d.rig->pose().tailWag, wag) << "the tail still wags";
}

TEST(PetRig, BeingPlacedSomewhereElseIsNoStep) {
    Dog d;
    d.frames(10, 0, true, false);
    const float before = d.rig->gait().phase;
    Transform& t = d.model->parent()->transform();
    t.setPosition(t.position() + Vec3(40, 0, 0));
    d.frames(1, 0, true, false);
    EXPECT_FLOAT_EQ(d.rig->gait().phase, before);
}

}  // namespace
}  // namespace cc
