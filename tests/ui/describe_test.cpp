// What the console's `print` shows of the presentation components.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "counter.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/console/console.h"

namespace cc {
namespace {

// The component's entry in `print` of its object.
nlohmann::json printed(const Component& c) {
    // Describes the object anew on each call, so a test can change a field and print again to see
    // the change.
    const nlohmann::json all = nlohmann::json::parse(describeObject(c.gameObject()));
    // Returns the first entry of the matching type; with two components of one type on an object,
    // the second could not be reached this way.
    for (const auto& entry : all["components"])
        if (entry["type"] == c.typeName()) return entry;
    // Records the failure without ending the test, so a value must still be returned; the caller's
    // comparison then runs against null.
    ADD_FAILURE() << c.typeName() << " missing from " << all.dump();
    return {};
}

TEST(Describe, MainFieldsOfEachComponent) {
    World world;
    GameObject& o = world.createObject("Hud");
    o.addComponent<RectTransform>(Rect{10, 20, 30, 40});

    Text& text = o.addComponent<Text>();
    text.text = "YOU GOT <color=yellow>200</color> CASH REWARD!";
    text.alignment = TextAnchor::LowerRight;
    // The colour tags are expected as they were written, not stripped or interpreted.
    EXPECT_EQ(printed(text)["text"], text.text);
    EXPECT_EQ(printed(text)["alignment"], "LowerRight");
    // No colour was set, so this is the default opaque white.
    EXPECT_EQ(printed(text)["color"], nlohmann::json({1.0, 1.0, 1.0, 1.0}));

    Image& image = o.addComponent<Image>();
    image.setFillAmount(0.5f);
    image.setEnabled(false);
    // Values such as 0.5, 0.75 and 2.5 are exact in binary, so comparing them after a trip through
    // JSON text needs no tolerance.
    EXPECT_EQ(printed(image)["fillAmount"], 0.5f);
    EXPECT_EQ(printed(image)["enabled"], false);

    Slider& slider = o.addComponent<Slider>();
    slider.setValue(0.75f);
    EXPECT_EQ(printed(slider)["value"], 0.75f);

    Button& button = o.addComponent<Button>();
    button.onClick.addListener(o.addComponent<testing::Counter>(), "Hit");
    button.onClick.addListener([] {});  // closures have no name to show
    button.interactable = false;
    EXPECT_EQ(printed(button)["isInteractable"], false);
    // Two listeners but one name: a bound listener shows as its target's type and the operation,
    // joined by a dot.
    EXPECT_EQ(printed(button)["onClick"], nlohmann::json({"Counter.Hit"}));

    MeshRenderer& mesh = o.addComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Capsule;
    mesh.setSharedMaterial(std::make_shared<Material>("Body"));
    mesh.setEnabled(false);
    EXPECT_EQ(printed(mesh)["mesh"], "Capsule");
    EXPECT_EQ(printed(mesh)["enabled"], false) << "a renderer's own switch";
    EXPECT_EQ(printed(mesh)["materials"][0]["name"], "Body");

    Camera& cam = o.addComponent<Camera>();
    cam.layerCullDistances[21] = 550;
    // The JSON library reads a list of pairs that begin with a string as an object, so this
    // expects the key "21", the index set above, mapped to 550.
    EXPECT_EQ(printed(cam)["layerCullDistances"], nlohmann::json({{"21", 550.0f}}))
        << "only the layers that set one";

    Light& light = o.addComponent<Light>();
    light.shadows = LightShadows::Soft;
    light.type = LightType::Spot;
    EXPECT_EQ(printed(light)["shadows"], "Soft");
    EXPECT_EQ(printed(light)["lightType"], "Spot") << "\"type\" names the component";

    Animator& animator = o.addComponent<Animator>();
    animator.setBool("IsRunning", true);
    animator.setFloat("Speed", 2.5f);
    animator.setTrigger("Jump");
    // The three kinds of parameter share one object, keyed by name; a trigger has no value of its
    // own, so a set one shows as the word "set".
    EXPECT_EQ(printed(animator)["parameters"],
              nlohmann::json({{"IsRunning", true}, {"Speed", 2.5f}, {"Jump", "set"}}));

    // Added and printed with no tick between, so the state comes from waking alone.
    EXPECT_EQ(printed(o.addComponent<PlayableDirector>())["state"], "Playing") << "on awake";
    // The rectangle was given when the component was added at the top of the test and comes back
    // unchanged.
    EXPECT_EQ(printed(*o.getComponent<RectTransform>())["screenRect"],
              nlohmann::json({10, 20, 30, 40}));

    AudioSource& horn = o.addComponent<AudioSource>();
    horn.clip = {"horn", 1.0f};
    EXPECT_EQ(printed(horn)["clip"], "horn");
    EXPECT_FALSE(printed(horn).contains("lastOneShot")) << "none played yet";
    horn.playOneShot({"beep", 0.2f});
    EXPECT_EQ(printed(horn)["lastOneShot"], "beep");
    EXPECT_EQ(printed(horn)["oneShots"], 1);

    // These are added so that the size check below covers them too; only a few of their fields are
    // looked at.
    o.addComponent<Canvas>();
    o.addComponent<CanvasGroup>();
    o.addComponent<Toggle>();
    o.addComponent<InputField>();
    o.addComponent<TextMesh>();
    o.addComponent<UIParticleBurst>();
    o.addComponent<SpriteRenderer>();
    o.addComponent<DepthOfField>();
    o.addComponent<QualitySettings>();
    o.addComponent<Animation>().clips = {{"Open", 0.5f, false}};
    const nlohmann::json all = nlohmann::json::parse(describeObject(o));
    // A component type that yields no entry would make the described list shorter than the
    // object's own.
    EXPECT_EQ(all["components"].size(), o.components().size());
    EXPECT_EQ(printed(*o.getComponent<Animation>())["clips"][0]["name"], "Open");
    EXPECT_EQ(printed(*o.getComponent<QualitySettings>())["name"], "Medium");
}

// Texture, glow and offset show only once a material has them; a renderer
// lists each of its materials, an empty slot as an empty entry.
TEST(Describe, MaterialsShowWhatTheyUse) {
    World world;
    GameObject& o = world.createObject("Sign");
    LineRenderer& line = o.addComponent<LineRenderer>();
    line.positions = {Vec3(0.0f), Vec3(1.0f)};
    auto plain = std::make_shared<Material>("Plain");
    auto lit = std::make_shared<Material>("Lit");
    lit->setMainTexture("neon");
    lit->setEmissionEnabled(true);
    lit->setEmissionColor(Color{1, 0, 0, 1});
    lit->setMainTextureOffset({0.5f, 0});
    // The order matters: the checks below find the plain material at index 0, the lit one at 1 and
    // the empty slot at 2.
    line.setSharedMaterials({plain, lit, nullptr});

    const nlohmann::json shown = printed(line);
    EXPECT_EQ(shown["positionCount"], 2);
    // Must stop the test on failure, since indexing a const JSON array past its end is undefined.
    ASSERT_EQ(shown["materials"].size(), 3u);
    const nlohmann::json& first = shown["materials"][0];
    EXPECT_EQ(first["color"], nlohmann::json({1.0, 1.0, 1.0, 1.0}));
    // Asks with contains, because reading a missing key from a const JSON object with [] is
    // undefined.
    for (const char* key : {"mainTexture", "emissionColor", "mainTextureOffset"})
        EXPECT_FALSE(first.contains(key)) << key;
    const nlohmann::json& second = shown["materials"][1];
    EXPECT_EQ(second["mainTexture"], "neon");
    EXPECT_EQ(second["emissionColor"], nlohmann::json({1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(second["mainTextureOffset"], nlohmann::json({0.5, 0.0}));
    // The null material still takes up its place, so an index in the output matches the renderer's
    // slot.
    EXPECT_TRUE(shown["materials"][2].empty());
}

}  // namespace
}  // namespace cc
