// What the console's `print` shows of the presentation components.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "counter.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace cc {
namespace {

nlohmann::json described(const Component& c) {
    nlohmann::json out = nlohmann::json::object();
    c.describe(out);
    return out;
}

TEST(Describe, MainFieldsOfEachComponent) {
    World world;
    GameObject& o = world.createObject("Hud");
    o.addComponent<RectTransform>(Rect{10, 20, 30, 40});

    Text& text = o.addComponent<Text>();
    text.text = "YOU GOT <color=yellow>200</color> CASH REWARD!";
    text.alignment = TextAnchor::LowerRight;
    EXPECT_EQ(described(text)["text"], text.text);
    EXPECT_EQ(described(text)["alignment"], "LowerRight");

    Image& image = o.addComponent<Image>();
    image.setFillAmount(0.5f);
    EXPECT_EQ(described(image)["fillAmount"], 0.5f);

    Slider& slider = o.addComponent<Slider>();
    slider.setValue(0.75f);
    EXPECT_EQ(described(slider)["value"], 0.75f);

    Button& button = o.addComponent<Button>();
    button.onClick.addListener(o.addComponent<testing::Counter>(), "Hit");
    button.onClick.addListener([] {});  // closures have no name to show
    button.interactable = false;
    EXPECT_EQ(described(button)["isInteractable"], false);
    EXPECT_EQ(described(button)["onClick"], nlohmann::json({"Counter.Hit"}));

    MeshRenderer& mesh = o.addComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Capsule;
    mesh.setSharedMaterial(std::make_shared<Material>("Body"));
    EXPECT_EQ(described(mesh)["mesh"], "Capsule");
    EXPECT_EQ(described(mesh)["materials"][0]["name"], "Body");

    Camera& cam = o.addComponent<Camera>();
    cam.layerCullDistances[21] = 550;
    EXPECT_EQ(described(cam)["layerCullDistances"]["21"], 550.0f);

    Light& light = o.addComponent<Light>();
    light.shadows = LightShadows::Soft;
    EXPECT_EQ(described(light)["shadows"], "Soft");

    Animator& animator = o.addComponent<Animator>();
    animator.setBool("IsRunning", true);
    EXPECT_EQ(described(animator)["parameters"]["IsRunning"], true);

    EXPECT_EQ(described(o.addComponent<PlayableDirector>())["state"], "Playing") << "on awake";
    EXPECT_EQ(described(*o.getComponent<RectTransform>())["screenRect"],
              nlohmann::json({10, 20, 30, 40}));
    o.addComponent<Canvas>();
    o.addComponent<CanvasGroup>();
    o.addComponent<Toggle>();
    o.addComponent<InputField>();
    o.addComponent<TextMesh>();
    o.addComponent<UIParticleBurst>();
    o.addComponent<SpriteRenderer>();
    o.addComponent<LineRenderer>();
    o.addComponent<DepthOfField>();
    o.addComponent<QualitySettings>();
    o.addComponent<AudioSource>();
    o.addComponent<Animation>();
    for (const auto& c : o.components()) {
        nlohmann::json out = nlohmann::json::object();
        EXPECT_NO_THROW(c->describe(out)) << c->typeName();
    }
}

}  // namespace
}  // namespace cc
