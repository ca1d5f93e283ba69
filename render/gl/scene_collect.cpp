/*
 * Turns a World into flat lists a renderer can draw, then answers questions about those lists for
 * one camera at a time. collectScene runs first and fills a SceneFrame with items, cameras, texts,
 * sun and quality; makeView builds a camera's matrices, and visibleItems and projectTexts combine
 * the two. World matrices of drawn things pass through drawMatrix, so meshes, cameras and labels
 * follow the same interpolated bodies. The frame holds plain pointers into the world, and
 * visibleItems returns pointers into the frame, so neither may change while the results are in
 * use.
 */
#include "render/gl/scene_collect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "render/gl/mesh_data.h"
#include "render/window/pose_interpolator.h"

namespace cc::render {

namespace {

// The longest of the three axis columns: a sphere scaled by it still encloses something stretched
// unevenly. A scale of (1, 3, 2) gives 3.
float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// Null when the renderer has no materials, which drawing takes as plain white. The pointer is
// borrowed from the renderer's list.
const Material* firstMaterial(const Renderer& r) {
    const auto& list = r.sharedMaterials();
    return list.empty() ? nullptr : list.front().get();
}

void addMesh(SceneFrame& frame, const MeshRenderer& r, const Mat4& world) {
    DrawItem item;
    item.renderer = &r;
    item.mesh = r.mesh;
    item.size = r.size;
    if (r.mesh == MeshKind::Custom) item.model = modelNameFor(r.customMesh);
    // Capsules are built at their size (their caps stay round); the rest
    // scale a unit mesh. A flat size (planes are often given no height) must
    // not flatten the matrix: its normals come from the inverse.
    Vec3 scale = r.size;
    if (r.mesh == MeshKind::Plane) scale.y = 1.0f;
    // Sizes near zero are pushed out to 1e-4 with their sign kept, so the matrix stays invertible
    // and a mirrored axis stays mirrored: 0 becomes 1e-4, -0.00001 becomes -1e-4.
    for (int i = 0; i < 3; ++i)
        if (std::abs(scale[i]) < 1e-4f) scale[i] = scale[i] < 0 ? -1e-4f : 1e-4f;
    // The size multiplies from the right, so it stretches the mesh along its own axes before the
    // object's rotation and position apply.
    item.matrix = r.mesh == MeshKind::Capsule ? world : world * glm::scale(Mat4(1.0f), scale);
    item.center = Vec3(world[3]);
    // Half the diagonal of the real size, not of the adjusted scale: a box of (2, 2, 1) has a
    // diagonal of 3 and so a radius of 1.5 before the world scale.
    item.radius = 0.5f * glm::length(r.size) * maxScale(world);
    item.layer = r.gameObject().layer;
    item.material = firstMaterial(r);
    frame.items.push_back(item);
}

void addSprite(SceneFrame& frame, const SpriteRenderer& r, const Mat4& world) {
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.renderer = &r;
    // Flipping is a negative scale, so a single flip reverses the winding. Sprites are drawn with
    // face culling off, so they stay visible.
    item.matrix =
        world * glm::scale(Mat4(1.0f), Vec3(r.flipX ? -1.0f : 1.0f, r.flipY ? -1.0f : 1.0f, 1.0f));
    item.center = Vec3(world[3]);
    // The unit quad's half diagonal is about 0.7071; 0.71 rounds it up so the corners stay inside
    // the sphere.
    item.radius = 0.71f * maxScale(world);
    item.layer = r.gameObject().layer;
    item.material = firstMaterial(r);
    item.tint = r.color;
    frame.items.push_back(item);
}

void addLine(SceneFrame& frame, const LineRenderer& r, const Mat4& world) {
    if (r.positions.size() < 2) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.renderer = &r;
    // World-space points are used as given: neither the object's transform nor an interpolated
    // pose moves them.
    item.matrix = r.useWorldSpace ? Mat4(1.0f) : world;
    // Starts inside out so that the first point sets both corners. The check for two points above
    // ensures it does not stay that way.
    Vec3 lo(1e30f), hi(-1e30f);
    for (Vec3 p : r.positions) {
        const Vec3 w = Vec3(item.matrix * glm::vec4(p, 1.0f));
        lo = glm::min(lo, w), hi = glm::max(hi, w);
    }
    item.center = (lo + hi) * 0.5f;
    // The ribbon reaches half its width to either side of the points, so adding the full width
    // leaves a margin.
    item.radius = glm::length(hi - lo) * 0.5f + r.width;
    item.layer = r.gameObject().layer;
    item.material = firstMaterial(r);
    item.tint = r.color;
    frame.items.push_back(item);
}

}  // namespace

Mat4 drawMatrix(const GameObject& object, const PoseInterpolator* poses) {
    const Mat4 world = object.transform().localToWorldMatrix();
    if (!poses || poses->empty()) return world;
    // The walk begins at the object itself, so the nearest correction wins and those of bodies
    // further up are not stacked on it. It multiplies from the left, acting in world space, which
    // carries children along rigidly with their body.
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Mat4* c = poses->correction(*o)) return *c * world;
    return world;
}

namespace {

// Tests activity in the hierarchy only; callers that care about a component's own enabled flag
// check it separately.
bool shown(const Component* c) {
    return c && c->gameObject().activeInHierarchy();
}

// The first of the registry's shown components that `pick` accepts, in scene order.
template <class T, class Pick>
const T* firstInSceneOrder(const World& world, Registry r, Pick&& pick) {
    // The registry's own order is not relied on, so the whole list is scanned and the earliest
    // match kept. T must be the type registered under r, as the cast is unchecked.
    const T* best = nullptr;
    for (const Component* c : world.registered(r)) {
        if (!shown(c)) continue;
        const T* t = static_cast<const T*>(c);
        if (pick(*t) && (!best || world.comesBefore(t->gameObject(), best->gameObject()))) best = t;
    }
    return best;
}

}  // namespace

// From the world's registries: no walk over the tree, no casts but the ones
// the registry's kind vouches for.
SceneFrame collectScene(const World& world, const PoseInterpolator* poses) {
    SceneFrame frame;
    collectScene(world, poses, frame);
    return frame;
}

void collectScene(const World& world, const PoseInterpolator* poses, SceneFrame& frame) {
    // Clearing keeps the vectors' capacity for the next frame. The sun and quality pointers need
    // no reset, because both are assigned below, to null if nothing matches.
    frame.items.clear();
    frame.cameras.clear();
    frame.texts.clear();
    frame.canvasTexts.clear();
    for (const Component* c : world.registered(Registry::Renderers)) {
        if (!shown(c) || !static_cast<const Renderer*>(c)->enabled()) continue;
        const Mat4 m = drawMatrix(c->gameObject(), poses);
        // The kind decides which static cast is valid; a renderer of another kind adds nothing.
        switch (c->componentKind()) {
            case ComponentKind::MeshRenderer:
                addMesh(frame, static_cast<const MeshRenderer&>(*c), m);
                break;
            case ComponentKind::SpriteRenderer:
                addSprite(frame, static_cast<const SpriteRenderer&>(*c), m);
                break;
            case ComponentKind::LineRenderer:
                addLine(frame, static_cast<const LineRenderer&>(*c), m);
                break;
            default:
                break;
        }
    }
    for (const Component* c : world.registered(Registry::Cameras))
        if (shown(c) && static_cast<const Camera*>(c)->enabled())
            frame.cameras.push_back(static_cast<const Camera*>(c));
    std::stable_sort(frame.cameras.begin(), frame.cameras.end(),
                     [&](const Camera* a, const Camera* b) {
                         return world.comesBefore(a->gameObject(), b->gameObject());
                     });
    frame.sun = firstInSceneOrder<Light>(world, Registry::Lights, [](const Light& l) {
        return l.enabled() && l.type == LightType::Directional;
    });
    frame.quality = firstInSceneOrder<QualitySettings>(world, Registry::QualitySettings,
                                                       [](const QualitySettings&) { return true; });
    for (const Component* c : world.registered(Registry::TextMeshes))
        if (shown(c)) frame.texts.push_back(static_cast<const TextMesh*>(c));
    // Texts on world-space canvases; most frames have no such canvas at all.
    bool worldCanvas = false;
    for (const Component* c : world.registered(Registry::Canvases))
        worldCanvas |=
            shown(c) && static_cast<const Canvas*>(c)->renderMode == RenderMode::WorldSpace;
    if (worldCanvas)
        for (const Component* c : world.registered(Registry::Texts)) {
            if (!shown(c) || !static_cast<const Text*>(c)->enabled()) continue;
            // Knowing that some world-space canvas exists is not enough: screen canvases may share
            // the world, so each text looks up its own.
            const Canvas* canvas = Canvas::of(c->gameObject());
            if (canvas && canvas->renderMode == RenderMode::WorldSpace)
                frame.canvasTexts.push_back(static_cast<const Text*>(c));
        }
}

ViewSetup makeView(const Camera& camera, const PoseInterpolator* poses, int width, int height) {
    ViewSetup v;
    v.camera = &camera;
    // At least one pixel each way, so the aspect ratio below has no division by zero: 0 x 0 gives
    // an aspect of 1.
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    const Mat4 m = drawMatrix(camera.gameObject(), poses);
    v.position = Vec3(m[3]);
    // The columns carry the object's scale; normalising them leaves the rotation that quat_cast
    // expects.
    const glm::mat3 r(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])),
                      glm::normalize(Vec3(m[2])));
    v.rotation = glm::normalize(glm::quat_cast(r));
    v.view = viewMatrix(v.position, v.rotation);
    v.projection = projectionMatrix(camera, float(v.width) / float(v.height));
    v.viewProjection = v.projection * v.view;
    return v;
}

std::vector<const DrawItem*> visibleItems(const SceneFrame& frame, const ViewSetup& view) {
    std::vector<const DrawItem*> out;
    visibleItems(frame, view, out);
    return out;
}

namespace {
// To the nearest point of its bounds: a ground piece hundreds of metres
// across is in range where it starts, not where its middle is (the map
// camera, 200 m deep, lost the grass around the city).
float cullingDistance(const DrawItem& item, Vec3 eye) {
    // A sphere of radius 250 centred 300 m away counts as 50 m off, and an eye inside the sphere
    // gives 0.
    return std::max(0.0f, glm::length(item.center - eye) - item.radius);
}
}  // namespace

float cullKeep(const Camera& camera, const DrawItem& item, Vec3 eye) {
    const float cull = camera.cullDistance(item.layer);
    if (cull >= camera.farClipPlane) return 1.0f;
    // With a cull distance of 100 the band is 10: an item whose near edge is 95 away gives 0.5, at
    // 90 or closer 1, at 100 or beyond 0.
    const float band = cull * kCullFadeBand;
    return std::clamp((cull - cullingDistance(item, eye)) / band, 0.0f, 1.0f);
}

void visibleItems(const SceneFrame& frame, const ViewSetup& view,
                  std::vector<const DrawItem*>& out) {
    out.clear();
    const Frustum frustum(view.viewProjection);
    for (const DrawItem& item : frame.items) {
        // The cheaper mask and distance test goes first; the frustum test sees only what passes
        // it.
        const float distance = cullingDistance(item, view.position);
        if (!layerVisible(*view.camera, item.layer, distance)) continue;
        if (!frustum.intersectsSphere(item.center, item.radius)) continue;
        out.push_back(&item);
    }
}

namespace {
// Both shadow settings are read through here, so they come from the same preset when the world has
// no QualitySettings.
const QualityPreset& presetOf(const SceneFrame& frame) {
    return frame.quality ? frame.quality->preset() : QualitySettings::levels()[1];
}
}  // namespace

LightShadows shadowsOf(const SceneFrame& frame) {
    if (!frame.sun) return LightShadows::None;
    // Taking the minimum relies on the enumerators running from None through hard to soft: a soft
    // light under a hard-only preset comes out hard.
    return std::min(frame.sun->shadows, presetOf(frame).shadows);
}

float shadowDistance(const SceneFrame& frame) { return presetOf(frame).shadowDistance; }

float textWorldHeight(const TextMesh& text) {
    // A font size of 0 stands for 13 points, so characterSize 1 at scale 1 gives 1 * 0.1 * 13 =
    // 1.3 m.
    const float points = text.fontSize > 0 ? float(text.fontSize) : 13.0f;
    return text.characterSize * 0.1f * points * std::abs(text.transform().lossyScale().y);
}

float canvasTextWorldHeight(const Text& text) {
    const Mat4 m = text.gameObject().transform().localToWorldMatrix();
    // The Y column's length is the vertical scale without its sign. A 20 point text at scale 1 is
    // 0.2 m high.
    return float(text.fontSize) * 0.01f * glm::length(Vec3(m[1]));
}

std::vector<TextLabel> projectTexts(const SceneFrame& frame, const ViewSetup& view,
                                    const PoseInterpolator* poses) {
    std::vector<TextLabel> out;
    // Pixels covered by one metre at a depth of one metre: a 600 pixel view at 90 degrees gives
    // 300, so a 1 m text 10 m away is 30 pixels high.
    const float focal =
        float(view.height) / (2.0f * std::tan(glm::radians(view.camera->fieldOfView) * 0.5f));
    auto place = [&](const GameObject& o, const std::string& text, float worldHeight, Color color,
                     TextAnchor anchor) {
        if (text.empty()) return;
        // Only the anchor point is tested, not the text's extent, and it must pass before anything
        // is divided by its depth.
        const Vec3 at = Vec3(drawMatrix(o, poses)[3]);
        ScreenPoint p;
        if (!worldToScreen(view.viewProjection, view.view, at, Vec2(view.width, view.height), p))
            return;
        if (!layerVisible(*view.camera, o.layer, glm::length(at - view.position))) return;
        TextLabel label;
        label.text = text;
        label.position = p.pixels;
        // An orthographic size is half the view's height in metres: at size 5 and 600 pixels, 1 m
        // is 60 pixels at any depth.
        label.pixelHeight = view.camera->orthographic ? worldHeight * float(view.height) /
                                                            (2.0f * view.camera->orthographicSize)
                                                      : worldHeight * focal / p.depth;
        label.color = color;
        label.anchor = anchor;
        label.depth = p.depth;
        out.push_back(std::move(label));
    };
    for (const TextMesh* t : frame.texts)
        place(t->gameObject(), t->text, textWorldHeight(*t), t->color, t->anchor);
    for (const Text* t : frame.canvasTexts)
        place(t->gameObject(), t->text, canvasTextWorldHeight(*t), t->color, t->alignment);
    std::sort(out.begin(), out.end(),
              [](const TextLabel& a, const TextLabel& b) { return a.depth > b.depth; });
    return out;
}

}  // namespace cc::render
