#pragma once
// What a frame draws, gathered from the world's registries of renderers,
// and what each camera sees of it. No GL here, so tests can check culling,
// placement and 3D text against a scene.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "render/gl/view_math.h"

namespace cc::render {

class PoseInterpolator;

struct DrawItem {
    enum class Kind { Mesh, Sprite, Line };
    Kind kind = Kind::Mesh;
    const Renderer* renderer = nullptr;
    MeshKind mesh = MeshKind::Box;
    std::string_view model;  // resolved model name for MeshKind::Custom; empty draws a box
    Vec3 size{1.0f};
    // Local to world for the unit mesh (size folded in), interpolated for bodies.
    Mat4 matrix{1.0f};
    Vec3 center{0.0f};  // bounding sphere, world
    float radius = 0.0f;
    int layer = 0;
    const Material* material = nullptr;  // null: plain white
    Color tint = Color::white();         // sprite and line colours multiply the material's
};

struct ViewSetup {
    const Camera* camera = nullptr;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    int width = 0, height = 0;  // pixels of the camera's viewport
    // Drawn upside down, into a texture whose first row is the top of the view.
    bool flipped = false;
};

struct SceneFrame {
    std::vector<DrawItem> items;
    std::vector<const Camera*> cameras;  // enabled, in scene order
    const Light* sun = nullptr;          // the first enabled directional light
    const QualitySettings* quality = nullptr;
    std::vector<const TextMesh*> texts;
    std::vector<const Text*> canvasTexts;  // texts of world-space canvases
};

// From the world's registries, no walk over the tree. `poses` may be null (no interpolation).
SceneFrame collectScene(const World& world, const PoseInterpolator* poses);
// The same into `frame`, whose lists keep their storage: a renderer's frame allocates nothing.
void collectScene(const World& world, const PoseInterpolator* poses, SceneFrame& frame);

// A world matrix as drawn this frame: the object's, moved with its nearest
// interpolated body.
Mat4 drawMatrix(const GameObject& object, const PoseInterpolator* poses);

// The camera's view for a viewport of `width` x `height` pixels.
ViewSetup makeView(const Camera& camera, const PoseInterpolator* poses, int width, int height);

// Items the camera draws: in its culling mask, within its layer's cull
// distance and the frustum. Sprites and lines pass the same tests.
std::vector<const DrawItem*> visibleItems(const SceneFrame& frame, const ViewSetup& view);
void visibleItems(const SceneFrame& frame, const ViewSetup& view,
                  std::vector<const DrawItem*>& out);

// How much of a visible item is drawn, 0..1: below 1 over the last tenth of
// its layer's cull distance, so props thin out there instead of popping out
// (the fog hides what the far plane takes). 1 for layers culled at the far plane.
float cullKeep(const Camera& camera, const DrawItem& item, Vec3 eye);
inline constexpr float kCullFadeBand = 0.1f;  // of the cull distance

// The sun's shadows as drawn: what the light asks, capped by the quality
// preset (Low none, Medium hard, High soft). No sun casts none; no
// QualitySettings in the world reads as "Medium".
LightShadows shadowsOf(const SceneFrame& frame);
// How far from the camera they reach, metres: the preset's distance.
float shadowDistance(const SceneFrame& frame);

// A 3D text placed on screen, pixels from the top left of the viewport.
struct TextLabel {
    std::string text;
    Vec2 position{0.0f};  // the anchor point
    float pixelHeight = 0;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float depth = 0;  // distance in front of the camera; far labels draw first
};

// World height of one line of a TextMesh: characterSize tenths of a metre
// per font point, the font's own size being 13 points, times the object's
// vertical scale.
float textWorldHeight(const TextMesh& text);

// World height of a text on a world-space canvas: one reference pixel is a
// centimetre, times the object's vertical scale.
float canvasTextWorldHeight(const Text& text);

// Labels of the 3D texts (and world-space canvas texts) the view sees, farthest first; empty texts,
// culled layers and anything behind the camera are left out.
std::vector<TextLabel> projectTexts(const SceneFrame& frame, const ViewSetup& view,
                                    const PoseInterpolator* poses);

}  // namespace cc::render
