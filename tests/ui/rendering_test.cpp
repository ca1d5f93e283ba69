// Materials shared or owned, cameras, quality presets.
#include <gtest/gtest.h>

#include "platform/rendering.h"

namespace cc {
namespace {

// The tests build small worlds and check how rendering components answer to their callers.
// Colours, textures and keywords of a material can be reached by name or by accessor, and both
// ways must agree. The renderer tests follow one shared material through two renderers and a
// copied object, checking when a slot gets its own copy and which slots and renderers keep the old
// one. The camera and quality tests check fallbacks, limits and refused values.
constexpr Color kRed{1, 0, 0, 1};

TEST(Material, NamedPropertiesAndTheirDefaults) {
    Material m("Brake");
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.emissionColor(), Color::black());
    EXPECT_EQ(m.getColor("_TintColor"), Color::clear()) << "never set";
    EXPECT_EQ(m.mainTexture(), "");
    EXPECT_EQ(m.getTextureScale(Material::kMainTex), Vec2(1, 1));

    m.setTexture(Material::kEmissionMap, "arrow_2");
    m.setMainTextureOffset({0.25f, 0});
    m.setEmissionEnabled(true);
    // Set by property name and read back through the accessor, so both must use the same entry.
    // The emission map is checked the other way round, set through the constant and read by its
    // literal name.
    m.setColor("_EmissionColor", kRed);
    EXPECT_EQ(m.getTexture("_EmissionMap"), "arrow_2");
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0.25f, 0));
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.emissionColor(), kRed);
    m.setEmissionEnabled(false);
    EXPECT_FALSE(m.emissionEnabled());
}

class RendererMaterials : public ::testing::Test {
  protected:
    World world;
    // Must stay declared after world and before a and b: their initialisers call addRenderer,
    // which uses both, and members are initialised in declaration order.
    MaterialPtr paint = std::make_shared<Material>("Paint");
    MeshRenderer& a = addRenderer("A");
    MeshRenderer& b = addRenderer("B");
    MeshRenderer& addRenderer(const char* name) {
        MeshRenderer& r = world.createObject(name).addComponent<MeshRenderer>();
        // Both slots hold the same material, so a copy made for one slot can be told from a change
        // to all of them.
        r.setSharedMaterials({paint, paint});
        return r;
    }
};

TEST_F(RendererMaterials, OwnMaterialIsCopiedOnFirstUseOnly) {
    MaterialPtr own = a.material(1);
    own->setColor(kRed);
    EXPECT_EQ(a.material(1), own) << "made once";
    EXPECT_EQ(a.sharedMaterial(1), own);
    EXPECT_EQ(paint->color(), Color::white()) << "the shared asset is untouched";
    // This call gives b its own copy too, taken from paint. White shows that the red set through a
    // never reached the shared material.
    EXPECT_EQ(b.material(1)->color(), Color::white());
    EXPECT_EQ(a.sharedMaterial(0), paint) << "only the slot asked for";
    // The slots are 0 and 1, so index 2 is past the end and yields null.
    EXPECT_EQ(a.material(2), nullptr);
}

TEST_F(RendererMaterials, AssigningASharedMaterialGivesUpTheOwnOne) {
    a.material(0)->setColor(kRed);
    a.setSharedMaterial(paint, 0);
    EXPECT_EQ(a.sharedMaterial(0), paint);
    EXPECT_NE(a.material(0), paint) << "asking again makes a new own copy";
    // Index 3 is beyond the two existing slots, so the list grows to four and the skipped slot 2
    // stays null, for material() as well.
    a.setSharedMaterial(paint, 3);
    EXPECT_EQ(a.materialCount(), 4u);
    EXPECT_EQ(a.sharedMaterial(2), nullptr);
    EXPECT_EQ(a.material(2), nullptr);
}

TEST_F(RendererMaterials, CopiedRendererSharesUntilItAsksForItsOwn) {
    a.material(0)->setColor(kRed);
    GameObject& copy = world.instantiate(a.gameObject());
    MeshRenderer& c = *copy.getComponent<MeshRenderer>();
    // The copy starts with the red material that a made for itself, not with paint.
    EXPECT_EQ(c.sharedMaterial(0), a.sharedMaterial(0));
    c.material(0)->setColor(Color::black());  // a brake light on the copy only
    EXPECT_EQ(a.material(0)->color(), kRed);
    EXPECT_EQ(c.material(0)->color(), Color::black());
}

TEST(Camera, CullDistancePerLayerFallsBackToFar) {
    World world;
    Camera& cam = world.createObject("Cam").addComponent<Camera>();
    cam.farClipPlane = 800;
    cam.layerCullDistances[8] = 120;
    cam.layerCullDistances[15] = 900;
    EXPECT_EQ(cam.cullDistance(8), 120);
    EXPECT_EQ(cam.cullDistance(0), 800) << "0 means the far distance";
    // The layer asks for 900, but the result is capped at the far plane: min(900, 800) = 800.
    EXPECT_EQ(cam.cullDistance(15), 800) << "nothing is drawn past far";
    EXPECT_EQ(cam.cullDistance(40), 800);
}

TEST(Camera, ScreenPointToRayGoesThroughThePoint) {
    World world;
    GameObject& o = world.createObject("Cam");
    o.transform().setPosition({0, 2, 0});
    o.transform().setEulerAngles({0, 90, 0});  // looking along +X
    Camera& cam = o.addComponent<Camera>();
    cam.fieldOfView = 90;
    const Vec2 screen{800, 400};

    ScreenRay centre = cam.screenPointToRay({400, 200}, screen);
    EXPECT_NEAR(glm::distance(centre.direction, Vec3(1, 0, 0)), 0, 1e-5);
    // The camera stands at x = 0 and looks along +X, so a near distance of 0.3 moves the origin to
    // x = 0.3.
    EXPECT_NEAR(glm::distance(centre.origin, Vec3(0.3f, 2, 0)), 0, 1e-5) << "on the near plane";

    // Top left: up by tan(45°) = 1, left by the aspect ratio 2.
    ScreenRay corner = cam.screenPointToRay({0, 0}, screen);
    // With the camera looking along +X, left is +Z, so the direction is 1 forward, 1 up and 2 left
    // before it is normalised.
    EXPECT_NEAR(glm::distance(corner.direction, glm::normalize(Vec3(1, 1, 2))), 0, 1e-5);

    cam.viewport = {0.5f, 0, 0.5f, 1};  // right half: its own centre
    // The viewport covers x from 400 to 800 of the 800 pixels, so its centre is at 600 and gives
    // the straight-ahead ray.
    ScreenRay half = cam.screenPointToRay({600, 200}, screen);
    EXPECT_NEAR(glm::distance(half.direction, Vec3(1, 0, 0)), 0, 1e-5);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    World world;
    // Made first and enabled but without the tag, so being the first camera is not enough.
    world.createObject("Minimap").addComponent<Camera>();
    GameObject& a = world.createObject("A");
    a.tag = "MainCamera";
    Camera& first = a.addComponent<Camera>();
    GameObject& b = world.createObject("B");
    b.tag = "MainCamera";
    Camera& second = b.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &second);
    // Here the camera itself stays enabled and only its object is inactive, which also rules it
    // out.
    b.setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

TEST(QualitySettings, LevelsByNameOrIndex) {
    World world;
    QualitySettings& q = world.createObject("Settings").addComponent<QualitySettings>();
    EXPECT_EQ(q.levelName(), "Medium");
    EXPECT_TRUE(q.setLevel("High"));
    EXPECT_EQ(q.level(), 2);
    EXPECT_EQ(q.preset().shadows, LightShadows::Soft);
    EXPECT_FALSE(q.setLevel("Ultra"));
    EXPECT_FALSE(q.setLevel("high")) << "names are exact";
    EXPECT_FALSE(q.setLevel(3));
    EXPECT_FALSE(q.setLevel(-1));
    // The four refused calls left the level as it was.
    EXPECT_EQ(q.levelName(), "High");
    EXPECT_TRUE(q.setLevel(0));
    EXPECT_EQ(q.levelName(), "Low");
}

}  // namespace
}  // namespace cc
