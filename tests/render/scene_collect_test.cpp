// What a frame draws: which objects, where, seen by which camera, with which 3D texts.
#include <gtest/gtest.h>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "render/gl/scene_collect.h"

namespace cc::render {
namespace {

// Runs collectScene and the culling and projection built on it without a window or GL, so these
// tests need no display. Each one sets up objects in front of a camera at the origin looking along
// +z.
class SceneCollect : public ::testing::Test {
  protected:
    World world;
    // Initialised by a call that uses `world`, so it must stay declared after it: members are
    // built in the order they are declared.
    Camera& camera = makeCamera();

    Camera& makeCamera() {
        GameObject& o = world.createObject("Main Camera");
        o.tag = "MainCamera";
        Camera& c = o.addComponent<Camera>();
        c.farClipPlane = 300;
        return c;
    }
    MeshRenderer& box(const char* name, Vec3 at, int layer = 0) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.layer = layer;
        return o.addComponent<MeshRenderer>();
    }
    // Built anew on each call, so changes to the camera count at once. At 200 x 100 pixels the
    // middle of the view is x = 100.
    ViewSetup view() { return makeView(camera, nullptr, 200, 100); }
    // Names come in the order visibleItems gives them, so the expectations check order as well as
    // content. They are copied out because the list holds pointers to items of a frame that ends
    // with this call.
    std::vector<std::string> seen() {
        const SceneFrame frame = collectScene(world, nullptr);
        std::vector<std::string> names;
        for (const DrawItem* i : visibleItems(frame, view()))
            names.push_back(i->renderer->gameObject().name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(SceneCollect, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    box("Shown", {0, 0, 10});
    box("Disabled", {0, 0, 10}).setEnabled(false);
    box("Hidden", {0, 0, 10}).gameObject().setActive(false);
    GameObject& parent = world.createObject("Parent");
    // The child itself stays active; it must be hidden because its parent is not.
    world.createObject("Child", &parent.transform()).addComponent<MeshRenderer>();
    parent.transform().setPosition({0, 0, 12});
    parent.setActive(false);
    EXPECT_EQ(seen(), (Names{"Shown"}));
}

// The frame comes from the world's registries, not a walk: they must follow
// objects that are copied, destroyed, deactivated and moved in the tree, and
// cameras and the sun still go by scene order, not by when they were made.
TEST_F(SceneCollect, RegistriesFollowTheSceneAndKeepItsOrder) {
    // Under `first` and `second` the cameras and lights are made in the opposite order to their
    // place in the tree, so sorting by creation would give a different result.
    GameObject& first = world.createObject("First");
    GameObject& second = world.createObject("Second");
    GameObject& late = world.createObject("LateCam", &second.transform());
    late.addComponent<Camera>();
    world.createObject("EarlyCam", &first.transform()).addComponent<Camera>();
    world.createObject("LateSun", &second.transform()).addComponent<Light>();
    world.createObject("EarlySun", &first.transform()).addComponent<Light>();

    MeshRenderer& doomed = box("Doomed", {0, 0, 10});
    box("Moved", {0, 0, 10}).transform().setParent(&first.transform());
    GameObject& tpl = world.createTemplate("Template");
    tpl.addComponent<MeshRenderer>();
    // The copy is given no position, so it sits at the origin with the camera inside its box, and
    // that counts as seen. The template itself must not be drawn.
    world.instantiate(tpl).name = "Copy";
    world.destroy(doomed.gameObject());
    world.tick(0.02f);
    second.setActive(false);
    EXPECT_EQ(seen(), (Names{"Moved", "Copy"}));

    // Once active again, LateCam has to return to its place after EarlyCam, and LateSun must not
    // take over as the sun.
    second.setActive(true);
    const SceneFrame frame = collectScene(world, nullptr);
    std::vector<std::string> cameras;
    for (const Camera* c : frame.cameras) cameras.push_back(c->gameObject().name);
    EXPECT_EQ(cameras, (Names{"Main Camera", "EarlyCam", "LateCam"}));
    ASSERT_NE(frame.sun, nullptr);
    EXPECT_EQ(frame.sun->gameObject().name, "EarlySun");
    EXPECT_EQ(Camera::main(world), &camera);
}

// Each box left out fails for one reason: Behind is outside the frustum, FarOnLayer3 is past its
// layer's 100 m but short of the far plane at 300, Masked stands where Ahead does but on a masked
// layer, and PastFar is at 400.
TEST_F(SceneCollect, CamerasCullByFrustumLayerDistanceAndMask) {
    box("Ahead", {0, 0, 20});
    box("Behind", {0, 0, -20});
    box("FarOnLayer3", {0, 0, 120}, 3);
    box("NearOnLayer3", {0, 0, 60}, 3);
    box("Masked", {0, 0, 20}, 5);
    box("PastFar", {0, 0, 400});
    camera.layerCullDistances[3] = 100;
    camera.cullingMask = ~(1u << 5);
    // A ground piece whose middle lies past the far plane but whose near edge is in reach.
    box("Field", {0, 0, 500}).size = {600, 0, 600};
    // Field reaches from z 200 to 800, so testing its centre at 500 against the far plane would
    // wrongly drop it.
    EXPECT_EQ(seen(), (Names{"Ahead", "NearOnLayer3", "Field"}));
}

TEST_F(SceneCollect, PropsThinOutOverTheLastTenthOfTheirCullDistance) {
    // Thinning then runs from 90 to 100: at 95 an item keeps (100 - 95) / 10 = 0.5 of its pixels.
    camera.layerCullDistances[3] = 100;
    struct Case {
        float z;
        int layer;
        float keep;
    };
    // Unit boxes: the distance is to the nearest point of their bounds.
    const float r = 0.5f * std::sqrt(3.0f);
    // The last case is on a layer with no distance set: at 295, close to the far plane at 300, it
    // is still drawn whole.
    for (const Case& c : {Case{50, 3, 1}, Case{90 + r, 3, 1}, Case{95 + r, 3, 0.5f},
                          Case{100 + r, 3, 0}, Case{295, 0, 1}}) {
        MeshRenderer& b = box("Prop", {0, 0, c.z}, c.layer);
        const SceneFrame frame = collectScene(world, nullptr);
        ASSERT_EQ(frame.items.size(), 1u);
        EXPECT_NEAR(cullKeep(camera, frame.items[0], Vec3(0.0f)), c.keep, 1e-3f)
            << "at " << c.z << " on layer " << c.layer;
        // Leaves the next round with a single item, which the size check above relies on.
        b.gameObject().setActive(false);
    }
}

TEST_F(SceneCollect, MatricesCarryTheSizeAndTheHierarchy) {
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({5, 0, 0});
    car.transform().setLocalScale(Vec3(2.0f));
    GameObject& wheel = world.createObject("Wheel", &car.transform());
    // The parent's scale applies to the offset too, so the wheel ends up at x = 5 + 2 * 1 = 7.
    wheel.transform().setLocalPosition({1, 0, 0});
    MeshRenderer& r = wheel.addComponent<MeshRenderer>();
    r.mesh = MeshKind::Cylinder;
    r.size = {0.5f, 0.2f, 0.5f};
    const SceneFrame frame = collectScene(world, nullptr);
    const DrawItem* item = nullptr;
    for (const DrawItem& i : frame.items)
        if (i.renderer == &r) item = &i;
    ASSERT_NE(item, nullptr);
    // The unit mesh's corner (0.5, 0.5, 0.5) lands at the scaled, placed corner.
    const Vec3 corner = Vec3(item->matrix * glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // From the centre at x = 7 the corner is 0.5 * 0.5 * 2 = 0.5 further on, so 7.5; in y it is
    // 0.5 * 0.2 * 2 = 0.2.
    EXPECT_NEAR(glm::distance(corner, Vec3(7.5f, 0.2f, 0.5f)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(item->center, Vec3(7, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(item->radius, glm::length(r.size), 1e-5f);  // half the diagonal, scaled by 2
}

TEST_F(SceneCollect, FlatSizesKeepTheMatrixInvertible) {
    // Planes are mostly given no height, and a box may be paper thin; their
    // normals come from the inverse of the matrix.
    MeshRenderer& plane = box("Ground", {0, 0, 10});
    plane.mesh = MeshKind::Plane;
    plane.size = {40, 0, 40};
    box("Sheet", {0, 0, 10}).size = {2, 2, 0};
    // The loop binds directly to a member of the temporary frame, which keeps the whole frame
    // alive until the loop ends.
    for (const DrawItem& i : collectScene(world, nullptr).items) {
        // A size of exactly 0 on one axis would make the determinant 0 and leave no inverse for
        // the normals.
        EXPECT_NE(glm::determinant(glm::mat3(i.matrix)), 0.0f) << i.renderer->gameObject().name;
        const Vec3 corner = Vec3(i.matrix * glm::vec4(0.5f, 0, 0.5f, 1)) - i.center;
        // Whatever thickness is put in for the zero, the other axes must keep their size: 40 / 2 =
        // 20 for the plane and 2 / 2 = 1 for the sheet.
        EXPECT_NEAR(std::abs(corner.x), i.renderer == &plane ? 20.0f : 1.0f, 1e-3f);
    }
}

TEST_F(SceneCollect, FrameFindsTheSunCustomModelsAndQuality) {
    GameObject& lamp = world.createObject("Lamp");
    // Made before the sun, so taking the first light found would pick the wrong one.
    lamp.addComponent<Light>().type = LightType::Point;
    GameObject& sun = world.createObject("Sun");
    sun.addComponent<Light>();
    MeshRenderer& heli = box("Heli", {0, 0, 10});
    heli.mesh = MeshKind::Custom;
    // The scene's name for the mesh differs from the model's, and the frame must carry the
    // model's.
    heli.customMesh = "RescueHelicopter";
    SceneFrame frame = collectScene(world, nullptr);
    ASSERT_NE(frame.sun, nullptr);
    EXPECT_EQ(&frame.sun->gameObject(), &sun);
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].model, "helicopter");
    EXPECT_EQ(frame.cameras.size(), 1u);
}

TEST_F(SceneCollect, ThePresetCapsTheShadowsTheSunAsksFor) {
    EXPECT_EQ(shadowsOf(collectScene(world, nullptr)), LightShadows::None) << "no sun";
    Light& sun = world.createObject("Sun").addComponent<Light>();
    sun.shadows = LightShadows::Soft;
    EXPECT_EQ(shadowsOf(collectScene(world, nullptr)), LightShadows::Hard)
        << "no preset reads as Medium";
    EXPECT_EQ(shadowDistance(collectScene(world, nullptr)), 60.0f);
    QualitySettings& q = world.createObject("Quality").addComponent<QualitySettings>();
    using S = LightShadows;
    struct Case {
        const char* level;
        S asked, drawn;
        float distance;
    };
    // What is drawn is the lesser of what the sun asks and what the preset allows: none on Low,
    // hard on Medium, soft on High. The distance follows the preset alone, so Medium gives 60 even
    // when the sun asks for no shadows.
    for (const Case& c : {Case{"Low", S::Soft, S::None, 0}, Case{"Medium", S::Soft, S::Hard, 60},
                          Case{"Medium", S::None, S::None, 60}, Case{"High", S::Soft, S::Soft, 150},
                          Case{"High", S::Hard, S::Hard, 150}}) {
        ASSERT_TRUE(q.setLevel(c.level));
        sun.shadows = c.asked;
        const SceneFrame frame = collectScene(world, nullptr);
        EXPECT_EQ(shadowsOf(frame), c.drawn) << c.level << " asked " << int(c.asked);
        EXPECT_EQ(shadowDistance(frame), c.distance) << c.level;
    }
}

// Of the five texts only Near and Far give labels: one is behind the camera, one is empty and one
// is on a masked layer.
TEST_F(SceneCollect, TextsShrinkWithDistanceAndSkipWhatTheCameraCannotSee) {
    auto text = [&](const char* name, Vec3 at, const char* content, int layer = 0) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.layer = layer;
        TextMesh& t = o.addComponent<TextMesh>();
        t.text = content;
        t.anchor = TextAnchor::LowerCenter;
        return &t;
    };
    text("Near", {0, 0, 10}, "near");
    text("Far", {0, 0, 20}, "far");
    text("Behind", {0, 0, -10}, "behind");
    text("Empty", {0, 0, 10}, "");
    text("Culled", {0, 0, 10}, "culled", 4);
    camera.cullingMask = ~(1u << 4);
    const SceneFrame frame = collectScene(world, nullptr);
    const auto labels = projectTexts(frame, view(), nullptr);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "far");  // farthest first, so near ones draw over them
    EXPECT_EQ(labels[1].text, "near");
    // Height goes with one over the distance, so 20 m gives half the pixels of 10 m.
    EXPECT_NEAR(labels[0].pixelHeight * 2, labels[1].pixelHeight, 1e-3f);
    EXPECT_NEAR(labels[1].position.x, 100, 1e-3f);
    EXPECT_EQ(labels[1].anchor, TextAnchor::LowerCenter);
    // 1.3 m lines at 10 m under a 60 degree view, 100 pixels high.
    EXPECT_NEAR(labels[1].pixelHeight, 1.3f * 100 / (2 * std::tan(glm::radians(30.0f))) / 10,
                1e-3f);
}

TEST_F(SceneCollect, WorldSpaceCanvasTextsDrawAsLabelsScreenOnesDoNot) {
    // The text sits on a child of the canvas, so the mode has to be found from the parent. Both
    // canvases stand at the same spot, leaving the mode as what decides whether there is a label.
    auto canvasText = [&](const char* name, RenderMode mode, const char* content) {
        GameObject& c = world.createObject(name);
        c.transform().setPosition({0, 0, 10});
        c.addComponent<Canvas>().renderMode = mode;
        Text& t = world.createObject("Label", &c.transform()).addComponent<Text>();
        t.text = content;
        t.fontSize = 130;  // 1.3 m on a world canvas
        return &t;
    };
    canvasText("InTheWorld", RenderMode::WorldSpace, "4");
    canvasText("OnTheScreen", RenderMode::ScreenSpaceOverlay, "HUD");
    const SceneFrame frame = collectScene(world, nullptr);
    const auto labels = projectTexts(frame, view(), nullptr);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "4");
    // The same 11.3 pixels as a 3D text with 1.3 m lines at this distance.
    EXPECT_NEAR(labels[0].pixelHeight, 1.3f * 100 / (2 * std::tan(glm::radians(30.0f))) / 10,
                1e-3f);
}

}  // namespace
}  // namespace cc::render
