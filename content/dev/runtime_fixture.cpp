/*
 * Builds a small scene in which each object exercises one runtime feature, with screen labels
 * showing the results. Labels are created before the behaviours that write to them, since those
 * take references to them. The physics objects get their colliders first and their looks
 * afterwards from addScenery, which does not affect the checks. Nothing moves or rings by itself:
 * scripts move the ball and call the operations.
 */
#include "content/dev/runtime_fixture.h"

#include "content/dev/fixture_behaviours.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "profile/CashUpdate.h"

namespace cc {

namespace {
// The canvas must be the parent's transform, and the rectangle is given as x, y, width and height,
// so {40, 120, 300, 60} starts 40 across and 120 down.
Text& label(World& w, Transform& canvas, const std::string& name, const std::string& text, Rect r) {
    GameObject& o = w.createObject(name, &canvas);
    o.addComponent<RectTransform>().rect = r;
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = 36;
    return t;
}

// Each call makes its own material, named after the object, so changing the colour or texture of
// one object leaves the others alone.
MeshRenderer& paint(GameObject& o, MeshKind kind, Vec3 size, Color color) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    auto m = std::make_shared<Material>(o.name);
    m->setColor(color);
    r.setSharedMaterial(m);
    return r;
}

// What the desktop window shows of the scene: a camera, the sun and a look
// for the ground, the zone and the ball. Headless runs ignore them.
void addScenery(World& w, GameObject& ground, GameObject& zone, GameObject& ball) {
    paint(ground, MeshKind::Box, {40, 1, 40}, {0.55f, 0.75f, 0.5f, 1})
        .sharedMaterial()
        ->setMainTexture("grass");
    // Eight repeats over the 40 m ground make each grass tile 5 m wide.
    ground.getComponent<MeshRenderer>()->sharedMaterial()->setMainTextureScale({8, 8});
    // The same size as the trigger box, so what is seen is what triggers; the alpha of 0.35 lets
    // the ball show through while it is inside.
    MeshRenderer& zoneLook = paint(zone, MeshKind::Box, {4, 2, 4}, {1.0f, 0.85f, 0.2f, 0.35f});
    zoneLook.shadowCasting = ShadowCasting::Off;
    paint(ball, MeshKind::Sphere, {1, 1, 1}, {0.9f, 0.2f, 0.15f, 1});

    GameObject& sign = w.createObject("ZoneSign", &zone.transform());
    // The zone's centre is at y = 1, so the sign hangs at y = 3, one metre above the top of the
    // box.
    sign.transform().setLocalPosition({0, 2, 0});
    sign.addComponent<TextMesh>().text = "Zone";

    GameObject& camera = w.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().setPosition({-6, 9, -16});
    camera.transform().lookAt({3, 0, 0});
    camera.addComponent<Camera>();

    GameObject& sun = w.createObject("Directional Light");
    sun.transform().setEulerAngles({50, -30, 0});
    Light& light = sun.addComponent<Light>();
    light.shadows = LightShadows::Soft;
}
}  // namespace

void registerRuntimeFixture(World& world) {
    world.registerScene("RuntimeFixture", [](World& w, Scene&) {
        GameObject& ground = w.createObject("Ground");
        // The box is 1 m thick, so lowering its centre by half a metre puts the walking surface at
        // y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});

        GameObject& canvas = w.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Text& zoneLabel = label(w, canvas.transform(), "ZoneLabel", "empty", {40, 40, 600, 60});
        Text& counterLabel = label(w, canvas.transform(), "CounterLabel", "0", {40, 120, 300, 60});
        Text& coinsText = label(w, canvas.transform(), "CoinsLabel", "", {1500, 40, 380, 60});
        auto& coins = coinsText.gameObject().addComponent<CashUpdate>();
        coins.cash = true;
        coins.CashText = Ref<Text>(coinsText);

        GameObject& zone = w.createObject("Zone");
        // Centred at y = 1 with a height of 2, the zone rests on the ground and spans -2 to 2 in x
        // and z.
        zone.transform().setPosition({0, 1, 0});
        auto& zoneBox = zone.addComponent<BoxCollider>();
        zoneBox.setSize({4, 2, 4});
        zoneBox.setIsTrigger(true);
        zone.addComponent<ZoneProbe>().label = Ref<Text>(zoneLabel);

        GameObject& ball = w.createObject("Ball");
        // Starts well outside the zone. With its radius of 0.5 the ball touches the zone once its
        // x falls below 2.5.
        ball.transform().setPosition({10, 1, 0});
        // Kinematic, so gravity and contacts leave it where a script puts it.
        ball.addComponent<Rigidbody>().setIsKinematic(true);
        ball.addComponent<SphereCollider>().setRadius(0.5f);
        addScenery(w, ground, zone, ball);

        GameObject& bell = w.createObject("Bell");
        // Starts hidden, so that its becoming active proves the delayed call arrived.
        bell.setActive(false);
        w.createObject("Timer").addComponent<DelayProbe>().Bell = Ref<GameObject>(bell);
        w.createObject("Counter").addComponent<FrameCounter>().label = Ref<Text>(counterLabel);
        w.createObject("Wallet").addComponent<Wallet>();
    });
}

}  // namespace cc
