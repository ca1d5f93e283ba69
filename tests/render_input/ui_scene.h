#pragma once
// A small HUD: an OK button bound to an operation and a held throttle whose
// pedal value rises while it is pressed, as the vehicle HUD's buttons do.
#include <algorithm>

#include "platform/engine.h"
#include "platform/ui.h"
#include "tests/ui/counter.h"

namespace cc::testing {

class HeldPedal : public Behaviour {
    CC_COMPONENT(HeldPedal)
  public:
    Ref<Button> button;
    float input = 0.0f;
    void Update() override {
        const float dt = world().time().deltaTime;
        const bool held = button && button->isPressed();
        input = std::clamp(input + (held ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    }
};

struct UiScene {
    World world;
    GameObject& canvasObject = world.createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    Counter& counter = world.createObject("Menu").addComponent<Counter>();
    Button& ok = button("OkBtn", {100, 100, 400, 200});
    Button& throttle = button("Throttle", {1400, 700, 300, 300});
    HeldPedal& pedal = throttle.gameObject().addComponent<HeldPedal>();

    UiScene() {
        ok.onClick.addListener(counter, "Hit");
        pedal.button = Ref<Button>(throttle);
    }

    Button& button(const char* name, Rect r, Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent ? parent : &canvasObject.transform());
        o.addComponent<RectTransform>().rect = r;
        o.addComponent<Image>().color = {0.2f, 0.6f, 0.9f, 1.0f};
        return o.addComponent<Button>();
    }

    // The middle of an object's rectangle in a window of `size`, from a 1920x1080 canvas.
    static Vec2 centre(const GameObject& o, Vec2 size) {
        const Rect r = screenRect(o);
        return {(r.x + r.width / 2) * size.x / 1920.0f, (r.y + r.height / 2) * size.y / 1080.0f};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0f / 60.0f);
    }
};

}  // namespace cc::testing
