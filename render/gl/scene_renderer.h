#pragma once
// Draws what the world's renderers, cameras and lights hold.
//
// Each frame: cameras that draw into a named texture ("minimap") first, every
// third frame, then the screen's cameras from the lowest depth up, each into
// its viewport and clearing as it says. Opaque surfaces go front to back,
// transparent ones (colour alpha below 1) after them, back to front within
// their sorting order. The first directional light lights the scene; it casts
// the shadows it asks for as far as the quality preset allows (Medium hard,
// High soft), and only into the screen's views. Programs are
// compiled per combination of features a surface uses (shaders.h), and models
// only a few pixels across are drawn as one box.
//
// A software renderer pays for every draw call on the thread that makes it,
// while its raster threads wait: opaque meshes that share mesh, program,
// textures and winding are one instanced draw, ordered by their nearest item
// (every item still passes culling and picks its own level of detail each
// frame, so nothing goes stale when objects move or change).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "render/frontend.h"
#include "render/gl/gl_objects.h"
#include "render/gl/scene_collect.h"

namespace cc::render {

class PoseInterpolator;

class SceneRenderer final : public TextureLookup {
  public:
    struct Stats {
        int cameras = 0;        // views drawn, texture targets included
        int drawn = 0;          // draw calls for scene items, shadow pass excluded
        int items = 0;          // scene items those calls drew (instanced ones count each copy)
        long triangles = 0;     // in those calls, shadow pass excluded
        int shadowCasters = 0;  // casters in the shadow map, cached ones included
        bool shadows = false;
        // The still casters' depth came from an earlier frame: neither the
        // shadow window nor any of them moved since.
        bool shadowsCached = false;
    };

    // Needs a current GL 3.3 core context; makes the procedural textures.
    SceneRenderer();
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound default framebuffer of `width` x `height` pixels.
    void render(const World& world, int width, int height, const PoseInterpolator* poses);

    // 3D texts of the screen's cameras in the last render, window pixels
    // from the top left, farthest first: the overlay draws them.
    const std::vector<TextLabel>& labels() const { return labels_; }
    const Stats& stats() const { return stats_; }

    // Camera targets by their name, then procedural textures by theirs.
    unsigned glTexture(std::string_view name) const override;

    // Opaque meshes sharing mesh and state go in one instanced draw; off,
    // each item is its own draw (the reference the batches are checked against).
    bool batching = true;

    // Models whose bounding sphere spans fewer pixels than this across are
    // drawn as a box: a software renderer pays per triangle as well as per
    // pixel, and detailed cars and trees cost most a little way off.
    static constexpr float kFarModelPixels = 32.0f;

    // Side of the square textures cameras draw into: a minimap shows it at
    // about 200 pixels on a 720-line screen.
    static constexpr int kTargetSize = 256;
    // Camera textures are redrawn every this many frames, and at once when
    // new or drawn by other cameras: a map changes little in a sixtieth of a
    // second, and its pass costs a software renderer a tenth of the frame.
    static constexpr int kTargetInterval = 3;

    // Shadow map sides: soft shadows (High) reach further and filter, hard
    // ones (Medium) cover less ground and get by with fewer texels.
    static constexpr int kSoftShadowMapSize = 1024;
    static constexpr int kHardShadowMapSize = 768;
    // A caster that has not moved for this many frames counts as still: its
    // depth is kept between frames with the other still ones.
    static constexpr long kSettleFrames = 30;

  private:
    struct ShadowSetup {
        bool on = false;
        Mat4 viewProjection{1.0f};
        bool soft = false;
        float bias = 0;
        GLuint texture = 0;          // the map the views sample
        Frustum window{Mat4(1.0f)};  // what the map covers
    };
    // Where a renderer was drawn last and on which frame it last moved.
    struct Motion {
        Mat4 matrix;
        long movedAt;
    };

    // Features a surface program is compiled with (see shaders.h).
    enum Feature : unsigned {
        kTexture = 1,
        kCutout = 2,
        kEmissionMap = 4,
        kUnlit = 8,
        kFog = 16,
        kShadows = 32,
        kInstanced = 64,
        kDissolve = 128,
    };
    // A surface program and its uniform locations.
    struct Surface {
        ShaderProgram program;
        GLint model, normalMatrix, viewProjection, lightViewProjection, uvTransform, color,
            emission, mainTex, emissionTex, shadowMap, shadowBias, sunDirection, sunColor, fogColor,
            fogDepth;
        int viewSerial = -1;  // the view whose uniforms it holds
        explicit Surface(unsigned features);
    };
    // What one view sets on every program it uses.
    struct ViewUniforms {
        Mat4 viewProjection{1.0f}, lightViewProjection{1.0f};
        Vec3 sunDirection{0, -1, 0}, sunColor{0.0f}, fogColor{0.0f};
        Vec2 fogRange{0.0f};  // metres: start, end
        Vec2 fogDepth{0.0f};  // the same as a ramp over the depth buffer's values
        float shadowBias = 0;
        unsigned features = 0;  // fog and shadows, for every item of the view
        Vec3 eye{0.0f};
        const Frustum* shadowWindow = nullptr;  // receivers outside it skip the lookup
    };

    Surface& surfaceFor(unsigned features);
    // Receivers wholly outside the shadow map skip its lookup, and items
    // wholly short of the fog skip the fog.
    unsigned featuresOf(const DrawItem& item, const ViewUniforms& view) const;
    bool inShadowWindow(const DrawItem& item, const ViewUniforms& view) const;
    bool inFog(const DrawItem& item, const ViewUniforms& view) const;
    // `far`: a model covering only a few pixels, drawn as its one-box stand-in.
    const GpuMesh& meshFor(const DrawItem& item, bool far = false);
    GLuint textureFor(const std::string& name) const;
    // The item's main texture, which says whether it needs the cut-out program.
    GLuint mainTextureOf(const DrawItem& item) const;
    ShadowSetup renderShadows(const SceneFrame& frame, const ViewSetup& focus,
                              LightShadows casting);
    // Depth of the casters into the bound shadow map, `texel` metres wide.
    void drawCasters(const std::vector<const DrawItem*>& casters, const Mat4& viewProjection,
                     float texel);
    // Whether the item moved within the last kSettleFrames frames.
    bool movedRecently(const DrawItem& item);
    void drawView(const SceneFrame& frame, const ViewSetup& view, const ShadowSetup& shadow);
    ViewUniforms viewUniforms(const SceneFrame& frame, const ViewSetup& view,
                              const ShadowSetup& shadow) const;
    void drawSky(const ViewSetup& view);
    // Binds the program, with the view's uniforms once per view; false if it failed to build.
    bool use(Surface& s, const ViewUniforms& uniforms);
    // `keep`: how much of it is drawn near its cull distance (see cullKeep).
    void drawItem(const DrawItem& item, const ViewSetup& view, const ViewUniforms& uniforms,
                  float keep = 1.0f);
    // Opaque meshes in `opaque_` order, one instanced draw per batch.
    void drawBatches(const ViewSetup& view, const ViewUniforms& uniforms);
    // Fills instances_ from batched_, sorted by batch, and sets each batch's first.
    void fillInstances();

    struct Entry {
        const DrawItem* item;
        bool cutout;  // or thinned out: either way it discards pixels
        float distance2;
        float keep;
    };
    // Opaque meshes that share mesh, program, textures, emission and winding.
    struct Batch {
        const GpuMesh* mesh;
        unsigned features;
        GLuint texture, emissionTexture;
        Vec3 emission;
        bool mirrored;
        GLsizei count = 0;
        std::size_t first = 0;  // into instances_
    };
    // Kept between frames so a frame allocates nothing once warm.
    SceneFrame scene_;
    std::vector<const Camera*> cameras_;
    std::vector<const DrawItem*> visible_;
    std::vector<Entry> opaque_, blended_;
    std::vector<Batch> batches_;
    struct Batched {
        std::uint32_t batch;
        const DrawItem* item;
        float keep;
    };
    std::vector<Batched> batched_;
    std::vector<Instance> instances_;
    GLuint instanceBuffer_ = 0;

    std::map<unsigned, std::unique_ptr<Surface>> surfaces_;
    const Surface* bound_ = nullptr;
    int viewSerial_ = 0;
    ShaderProgram depth_, depthInstanced_, sky_;
    GLuint emptyVao_ = 0;
    std::map<MeshKind, GpuMesh> primitives_;
    std::map<std::string_view, GpuMesh> models_, farModels_;
    std::map<std::array<float, 3>, GpuMesh> capsules_;
    GpuMesh quad_, line_;
    std::map<std::string_view, GpuTexture> textures_;
    mutable std::unordered_map<std::string, GLuint> textureByName_;
    std::set<GLuint> cutoutTextures_;  // those with clear texels
    // A camera texture and the cameras that drew it last, on which frame.
    struct Target {
        RenderTexture texture;
        std::vector<const Camera*> cameras;
        long drawnAt = 0;
    };
    std::map<std::string, Target, std::less<>> targets_;
    long frame_ = 0;  // renders so far
    // Still casters' depth, kept while the window and they stay put; the
    // moving ones are drawn each frame over a copy of it.
    std::unique_ptr<ShadowMap> shadowMap_, stillShadowMap_;
    Mat4 stillShadowView_{0.0f};
    std::uint64_t stillShadowSignature_ = 0;
    std::vector<const DrawItem*> stillCasters_, movingCasters_;
    std::unordered_map<const Renderer*, Motion> motion_;
    std::vector<TextLabel> labels_;
    Stats stats_;
};

}  // namespace cc::render
