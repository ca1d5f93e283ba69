#include "content/dev/runtime_fixture.h"

#include "content/dev/fixture_behaviours.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "profile/CashUpdate.h"

namespace cc {

namespace {
Text& label(World& w, Transform& canvas, const std::string& name, const std::string& text, Rect r) {
    GameObject& o = w.createObject(name, &canvas);
    o.addComponent<RectTransform>().rect = r;
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = 36;
    return t;
}
}  // namespace

void registerRuntimeFixture(World& world) {
    world.registerScene("RuntimeFixture", [](World& w, Scene&) {
        GameObject& ground = w.createObject("Ground");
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
        zone.transform().setPosition({0, 1, 0});
        auto& zoneBox = zone.addComponent<BoxCollider>();
        zoneBox.setSize({4, 2, 4});
        zoneBox.setIsTrigger(true);
        zone.addComponent<ZoneProbe>().label = Ref<Text>(zoneLabel);

        GameObject& ball = w.createObject("Ball");
        ball.transform().setPosition({10, 1, 0});
        ball.addComponent<Rigidbody>().setIsKinematic(true);
        ball.addComponent<SphereCollider>().setRadius(0.5f);

        GameObject& bell = w.createObject("Bell");
        bell.setActive(false);
        w.createObject("Timer").addComponent<DelayProbe>().Bell = Ref<GameObject>(bell);
        w.createObject("Counter").addComponent<FrameCounter>().label = Ref<Text>(counterLabel);
        w.createObject("Wallet").addComponent<Wallet>();
    });
}

}  // namespace cc
