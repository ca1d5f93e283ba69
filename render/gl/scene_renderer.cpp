/*
 * Draws a World with OpenGL: render collects the frame, fills the sun's shadow map, draws the
 * cameras that target textures, then those on the screen, and gathers text labels in window
 * pixels. drawView does the work for one camera: it sorts visible items into opaque and blended,
 * draws the opaque ones in instanced batches or singly, then the sky, then the blended ones.
 * Shader variants, capsules, models and texture lookups are made on first need and cached. A frame
 * counter paces camera textures and still shadows, while a view counter tells each program when
 * its per-view uniforms are stale. A GL context must be current from construction to destruction.
 */
#include "render/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/log.h"
#include "render/gl/shaders.h"
#include "render/gl/texture_data.h"
#include "render/window/pose_interpolator.h"

namespace cc::render {

namespace {

// The fog uses kHorizon as well unless the camera clears to a solid colour, so distant geometry
// fades to the colour handed to the sky as its horizon. Change it here and both follow.
constexpr Vec3 kHorizon{0.78f, 0.86f, 0.94f};
constexpr Vec3 kZenith{0.33f, 0.55f, 0.86f};
constexpr Vec3 kGroundHaze{0.55f, 0.55f, 0.52f};

// Judged by material and tint alpha alone; holes in a texture are handled as cut-outs instead. The
// 0.999 limit keeps a product that is 1 but for rounding in the opaque pass.
bool transparent(const DrawItem& item) {
    const float alpha = (item.material ? item.material->color().a : 1.0f) * item.tint.a;
    return alpha < 0.999f;
}

// Sprites and lines are unlit whatever their material says. For meshes, "Unlit" anywhere in the
// shader's name is enough.
bool unlit(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Mesh) return true;
    return item.material && item.material->shader.find("Unlit") != std::string::npos;
}

// A ribbon along the line's points, turned toward the camera.
MeshData ribbon(const LineRenderer& line, const Mat4& toWorld, Vec3 eye) {
    MeshData m;
    std::vector<Vec3> p;
    for (Vec3 q : line.positions) p.push_back(Vec3(toWorld * glm::vec4(q, 1.0f)));
    float total = 0;
    for (std::size_t i = 1; i < p.size(); ++i) total += glm::length(p[i] - p[i - 1]);
    float run = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The direction runs from the previous point to the next, so at a bend the ribbon's edge
        // follows the average of both segments. At the ends the missing neighbour is replaced by
        // the point itself.
        const Vec3 along = p[std::min(i + 1, p.size() - 1)] - p[i > 0 ? i - 1 : 0];
        const bool flat = line.alignment == LineAlignment::Flat;
        Vec3 side = glm::cross(along, flat ? kUp : eye - p[i]);
        const float len = glm::length(side);
        // The cross product vanishes when the line runs straight at the eye or its points
        // coincide; a fixed sideways X then avoids dividing by zero.
        side = len > 1e-6f ? side / len * (line.width * 0.5f) : Vec3(line.width * 0.5f, 0, 0);
        if (i > 0) run += glm::length(p[i] - p[i - 1]);
        // Tiling repeats the texture once per width travelled: 2 m along a 0.5 m wide line gives v
        // = 4. Otherwise v runs from 0 to 1 over the whole line, and a line of no length keeps 0.
        const float v = line.textureMode == LineTextureMode::Tile
                            ? run / std::max(line.width, 1e-3f)
                            : (total > 0 ? run / total : 0.0f);
        // The small upward nudge keeps normalize away from a zero vector when the eye sits on the
        // point.
        const Vec3 n = flat ? kUp : glm::normalize(eye - p[i] + Vec3(0, 1e-4f, 0));
        m.vertices.push_back({p[i] - side, n, {0, v}});
        m.vertices.push_back({p[i] + side, n, {1, v}});
    }
    // Each segment joins the vertex pairs of its two ends with two triangles: segment 0 uses
    // vertices 0 to 3. Writing i + 1 on the left keeps an empty list from wrapping round below
    // zero.
    for (std::uint32_t i = 0; i + 1 < p.size(); ++i) {
        const std::uint32_t b = i * 2;
        m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    }
    return m;
}

// How many pixels across the item's bounding sphere covers in the view.
float pixelSpan(const DrawItem& item, const ViewSetup& view) {
    const Camera& cam = *view.camera;
    // The distance plays no part here: radius 1 in a 600 pixel view of orthographic size 5 covers
    // 2 * 600 / 10 = 120 pixels.
    if (cam.orthographic) return 2 * item.radius * float(view.height) / (2 * cam.orthographicSize);
    const float distance = glm::length(item.center - view.position);
    // With the eye inside the sphere the item may fill the view, so a huge span selects the
    // detailed model.
    if (distance <= item.radius) return 1e9f;
    const float focal = float(view.height) / (2 * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    // In a 600 pixel view at 90 degrees the focal length is 300, so radius 1 at 10 m spans 60
    // pixels.
    return 2 * item.radius * focal / distance;
}

void setMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

// Builds one shader variant by putting a define for each feature bit before the shared source. The
// version line has to come first in GLSL, which is why it starts the prefix.
SceneRenderer::Surface::Surface(unsigned f) {
    std::string defines = "#version 330 core\n";
    if (f & kTexture) defines += "#define TEXTURE 1\n";
    if (f & kCutout) defines += "#define CUTOUT 1\n";
    if (f & kEmissionMap) defines += "#define EMISSION_MAP 1\n";
    if (f & kUnlit) defines += "#define UNLIT 1\n";
    if (f & kFog) defines += "#define FOG 1\n";
    if (f & kShadows) defines += "#define SHADOWS 1\n";
    if (f & kInstanced) defines += "#define INSTANCED 1\n";
    if (f & kDissolve) defines += "#define DISSOLVE 1\n";
    program =
        ShaderProgram("surface " + std::to_string(f), (defines + shaders::kSurfaceVertex).c_str(),
                      (defines + shaders::kSurfaceFragment).c_str());
    const GLuint id = program.id();
    auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
    // A uniform the variant compiles out gets location -1, and GL ignores uploads to -1. Drawing
    // code can therefore set uniforms without asking which features are on.
    model = at("uModel");
    normalMatrix = at("uNormalMatrix");
    viewProjection = at("uViewProjection");
    lightViewProjection = at("uLightViewProjection");
    uvTransform = at("uUvTransform");
    color = at("uColor");
    emission = at("uEmission");
    mainTex = at("uMainTex");
    emissionTex = at("uEmissionTex");
    shadowMap = at("uShadowMap");
    shadowBias = at("uShadowBias");
    sunDirection = at("uSunDirection");
    sunColor = at("uSunColor");
    fogColor = at("uFogColor");
    fogDepth = at("uFogDepth");
    if (!program.valid()) return;
    glUseProgram(id);
    // Samplers are tied to units once: 0 the main texture, 1 the emission map, 2 the shadow map.
    // The binding code in drawView, drawBatches and drawItem has to keep to these numbers.
    glUniform1i(mainTex, 0);
    glUniform1i(emissionTex, 1);
    glUniform1i(shadowMap, 2);
    glUseProgram(0);
}

// A feature combination is compiled the first time something needs it, so that draw carries the
// cost. Surfaces live behind unique_ptr, which keeps their addresses fixed for bound_. A failed
// compile is cached too and not retried.
SceneRenderer::Surface& SceneRenderer::surfaceFor(unsigned features) {
    auto it = surfaces_.find(features);
    if (it == surfaces_.end())
        it = surfaces_.emplace(features, std::make_unique<Surface>(features)).first;
    return *it->second;
}

SceneRenderer::SceneRenderer()
    : depth_("depth", shaders::kDepthVertex, shaders::kDepthFragment),
      depthInstanced_("depth instanced", shaders::kDepthInstancedVertex, shaders::kDepthFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment) {
    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read, as for the sky.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    // Unit-sized shapes, stretched by the item matrix. Capsules and named models are left to
    // meshFor, which builds them when first seen.
    for (MeshKind k :
         {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Plane, MeshKind::Ramp})
        primitives_.emplace(k, GpuMesh(makePrimitive(k, Vec3(1.0f))));
    // Sprites: a unit quad facing -Z, toward a camera that looks along +Z.
    MeshData q;
    q.vertices = {{{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}},
                  {{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}},
                  {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}},
                  {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}}};
    q.indices = {0, 1, 2, 0, 2, 3};
    quad_ = GpuMesh(q);
    // Starts empty; drawItem refills this one mesh for each line.
    line_ = GpuMesh(MeshData{});
    for (std::string_view name : kTextureNames) {
        const TextureData data = makeTexture(name);
        const GLuint id = textures_.emplace(name, GpuTexture(data)).first->second.id();
        // Visits the alpha byte of each RGBA pixel. A single value below 255 puts the texture
        // among the cut-outs, which changes its shader variant and its place in the opaque order.
        for (std::size_t i = 3; i < data.rgba.size(); i += 4)
            if (data.rgba[i] < 255) {
                cutoutTextures_.insert(id);
                break;
            }
    }
}

SceneRenderer::~SceneRenderer() {
    // Only the two raw GL names are released by hand here.
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// A camera's target is looked up before the procedural textures, so it wins when both would answer
// to the name. An empty or unknown name gives 0.
unsigned SceneRenderer::glTexture(std::string_view name) const {
    if (auto it = targets_.find(name); it != targets_.end()) return it->second.texture.texture();
    return textureFor(std::string(name));
}

GLuint SceneRenderer::textureFor(const std::string& name) const {
    if (name.empty()) return 0;
    if (auto it = textureByName_.find(name); it != textureByName_.end()) return it->second;
    GLuint id = 0;
    const std::string_view known = textureNameFor(name);
    if (auto it = textures_.find(known); it != textures_.end())
        id = it->second.id();
    else
        logWarn("no procedural texture for \"" + name + "\": drawn untextured");
    // Failures are cached as 0 as well, so an unknown name is resolved and warned about once
    // rather than every frame.
    textureByName_.emplace(name, id);
    return id;
}

// Gives the mesh to draw, building it on first use. Batches compare and keep the returned
// addresses, so nothing may drop a cached mesh between batching and drawing. The far flag matters
// only to named models.
const GpuMesh& SceneRenderer::meshFor(const DrawItem& item, bool far) {
    if (item.kind == DrawItem::Kind::Sprite) return quad_;
    if (item.mesh == MeshKind::Capsule) {
        // A capsule has its size built into its vertices, so each distinct size needs its own mesh
        // and is keyed by its exact dimensions.
        const std::array<float, 3> key{item.size.x, item.size.y, item.size.z};
        auto it = capsules_.find(key);
        if (it == capsules_.end()) {
            it = capsules_.emplace(key, GpuMesh(makeCapsule(item.size))).first;
        }
        return it->second;
    }
    if (item.mesh == MeshKind::Custom && !item.model.empty()) {
        // Detailed and far versions sit in separate caches under the same name. Both are built at
        // unit size and stretched by the item matrix.
        auto& cache = far ? farModels_ : models_;
        auto it = cache.find(item.model);
        if (it == cache.end())
            it = cache
                     .emplace(item.model, GpuMesh(far ? makeModelFar(item.model, Vec3(1.0f))
                                                      : makeModel(item.model, Vec3(1.0f))))
                     .first;
        return it->second;
    }
    // A custom mesh whose name resolved to nothing also ends up here and is drawn as a box.
    auto it = primitives_.find(item.mesh);
    return it != primitives_.end() ? it->second : primitives_.at(MeshKind::Box);
}

void SceneRenderer::render(const World& world, int width, int height,
                           const PoseInterpolator* poses) {
    stats_ = {};
    labels_.clear();
    // Capsule sizes come and go; cleared between frames, as batches point at them.
    if (capsules_.size() > 256) capsules_.clear();
    collectScene(world, poses, scene_);
    const SceneFrame& frame = scene_;

    std::vector<const Camera*>& cameras = cameras_;
    cameras = frame.cameras;
    // Lower camera depths draw first, so higher ones land on top. The sort is stable, leaving
    // cameras of equal depth in the frame's scene order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // The shadow follows the main camera, else the first that draws to the screen.
    const Camera* focus = Camera::main(world);
    if (!focus || !focus->targetTexture.empty())
        for (const Camera* c : cameras)
            if (c->targetTexture.empty()) {
                // If no camera draws to the screen, focus stays what Camera::main gave: a camera
                // with a texture target, or null, in which case no shadows are made.
                focus = c;
                break;
            }
    // Must advance before the shadow pass and the texture cameras, as both measure age against it.
    ++frame_;
    ShadowSetup shadow;
    const LightShadows casting = shadowsOf(frame);
    // The window's full size is passed for the view, but renderShadows uses only its position and
    // rotation.
    if (focus && casting != LightShadows::None)
        shadow = renderShadows(frame, makeView(*focus, poses, width, height), casting);
    stats_.shadows = shadow.on;

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less, so that a sky at the far plane still passes against a depth
    // buffer cleared to 1.
    glDepthFunc(GL_LEQUAL);
    // glClear ignores the viewport but obeys the scissor, so each camera clears its own rectangle
    // only.
    glEnable(GL_SCISSOR_TEST);

    const ShadowSetup noShadow;  // a map does without them
    for (const Camera* c : cameras) {
        if (c->targetTexture.empty()) continue;
        auto it = targets_.find(c->targetTexture);
        if (it == targets_.end())
            it = targets_
                     .emplace(c->targetTexture,
                              Target{RenderTexture(kTargetSize, kTargetSize), {}, 0})
                     .first;
        Target& t = it->second;
        if (t.drawnAt != frame_) {
            // The first camera of the texture this frame decides for all of them.
            std::vector<const Camera*> drawing;
            for (const Camera* d : cameras)
                if (d->targetTexture == c->targetTexture) drawing.push_back(d);
            // Targets are refreshed every kTargetInterval frames unless their set of cameras
            // changes. A new target has an empty list, which differs from any real one, so it is
            // drawn at once. Skipping leaves drawnAt alone, so later cameras of the same texture
            // reach the same answer this frame.
            if (drawing == t.cameras && frame_ - t.drawnAt < kTargetInterval) continue;
            t.cameras = std::move(drawing);
            t.drawnAt = frame_;
        }
        const RenderTexture& target = t.texture;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
        // Camera textures are drawn upside down so their first row is the top
        // of the view, the way UI images lay textures out: the viewport's top
        // then counts from GL's y = 0.
        auto vp = viewportPixels(c->viewport, target.width(), target.height());
        // In a target 256 high, a viewport at y = 192 with height 64 moves to 256 - 192 - 64 = 0.
        vp[1] = target.height() - vp[1] - vp[3];
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
        ViewSetup view = makeView(*c, poses, vp[2], vp[3]);
        // Mirroring Y reverses the winding of every triangle; this flag makes the draw code swap
        // the front face to match.
        view.flipped = true;
        // The mirror goes on the left of the projection, in clip space. makeView has already
        // multiplied the matrices, so the product has to be made again afterwards.
        view.projection = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * view.projection;
        view.viewProjection = view.projection * view.view;
        drawView(frame, view, noShadow);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    bool anyScreen = false;
    for (const Camera* c : cameras) {
        if (!c->targetTexture.empty()) continue;
        const auto vp = viewportPixels(c->viewport, width, height);
        // An empty viewport neither draws nor counts as a screen camera, so the fallback clear
        // below still runs if there is no other.
        if (vp[2] <= 0 || vp[3] <= 0) continue;
        if (!anyScreen) {
            // Nothing is left of the previous frame where no camera draws.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
        }
        anyScreen = true;
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
        const ViewSetup view = makeView(*c, poses, vp[2], vp[3]);
        drawView(frame, view, shadow);
        // Labels in window pixels: this viewport's top left is (vp.x, height - top - h).
        const Vec2 origin{float(vp[0]), float(height - vp[1] - vp[3])};
        // Labels arrive relative to their viewport, and the origin moves them into the window.
        for (TextLabel& l : projectTexts(frame, view, poses)) {
            l.position += origin;
            labels_.push_back(std::move(l));
        }
    }
    // With no camera on the screen the window still gets a plain dark fill instead of stale
    // pixels.
    if (!anyScreen) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.08f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Each view's labels are already ordered, but joining several views breaks that, so the whole
    // list is sorted again.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const TextLabel& a, const TextLabel& b) { return a.depth > b.depth; });

    // Leaves the full window open and nothing of this renderer bound for whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

SceneRenderer::ShadowSetup SceneRenderer::renderShadows(const SceneFrame& frame,
                                                        const ViewSetup& focus,
                                                        LightShadows casting) {
    // Starts switched off, so returning early when the depth shader failed simply means no
    // shadows.
    ShadowSetup s;
    if (!depth_.valid()) return s;
    const int size = casting == LightShadows::Soft ? kSoftShadowMapSize : kHardShadowMapSize;
    // The two maps are always replaced together, since depth is copied between them at equal size.
    // The zeroed view cannot equal a real one, so the next comparison misses and the still casters
    // are drawn into the new map.
    if (!shadowMap_ || shadowMap_->size() != size) {
        shadowMap_ = std::make_unique<ShadowMap>(size);
        stillShadowMap_ = std::make_unique<ShadowMap>(size);
        stillShadowView_ = Mat4(0.0f);
    }
    const float distance = std::max(shadowDistance(frame), 1.0f);
    const float radius = distance * 0.6f;
    const float texel = 2 * radius / float(size);  // metres
    // The window moves in steps of a sixteenth of itself, whole texels each:
    // edges do not crawl, and between steps the still casters' depth is kept.
    const float step = texel * float(size / 16);
    // Four times the radius, centred on the focus point: a radius of 60 m gives 240 m, so casters
    // up to 120 m toward the light are still recorded.
    const float depthRange = radius * 4.0f;
    const Vec3 sunDir = glm::normalize(frame.sun->transform().forward());
    // Under a nearly vertical sun the usual up vector would be parallel to the view direction and
    // lookAt would have no defined sideways axis.
    const Vec3 up = std::abs(sunDir.y) > 0.99f ? kForward : kUp;
    // Looking from the world's origin makes this a pure rotation. Light-space coordinates then
    // depend on the sun alone, and the rounding below snaps to a grid that does not move with the
    // camera.
    const Mat4 view = glm::lookAt(Vec3(0.0f), sunDir, up);
    // The window is centred ahead of the camera, where shadows are seen. At a distance of 100 the
    // centre is 35 m ahead and the radius 60, reaching about 95 m forward and 25 m back when
    // looking along the map's plane.
    const Vec3 wanted = focus.position + focus.rotation * kForward * (distance * 0.35f);
    const Vec3 c = glm::round(Vec3(view * glm::vec4(wanted, 1.0f)) / step) * step;
    // The light looks along -Z in its own space, so near and far are distances measured from -c.z.
    const Mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                       -c.z - depthRange * 0.5f, -c.z + depthRange * 0.5f);
    s.viewProjection = projection * view;
    // The same volume picks the casters here and, through inShadowWindow, the items that sample
    // the map.
    s.window = Frustum(s.viewProjection);
    s.on = true;
    s.soft = casting == LightShadows::Soft;
    // Five centimetres expressed in the map's 0 to 1 depth, which is linear for an orthographic
    // view: over 240 m that is about 0.0002.
    s.bias = 0.05f / depthRange;

    // Casters in the window, still or moving; the still ones sign the cache.
    stillCasters_.clear();
    movingCasters_.clear();
    std::uint64_t signature = 1469598103934665603ull;
    // Folds raw bytes into the running signature. The order counts, so the same casters listed
    // differently give another value, which costs a redraw but not a wrong shadow.
    auto mix = [&signature](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) signature = (signature ^ p[i]) * 1099511628211ull;
    };
    for (const DrawItem& item : frame.items) {
        if (item.kind != DrawItem::Kind::Mesh) continue;
        if (item.renderer->shadowCasting == ShadowCasting::Off || transparent(item)) continue;
        if (!s.window.intersectsSphere(item.center, item.radius)) continue;
        ++stats_.shadowCasters;
        // Asked only of casters inside the window. One that moved while outside is compared with
        // its last recorded matrix on return and so counts as moving for a while.
        if (movedRecently(item)) {
            movingCasters_.push_back(&item);
            continue;
        }
        stillCasters_.push_back(&item);
        // The name's address stands in for its text, which relies on equal names coming back in
        // the same storage.
        const std::uintptr_t model = reinterpret_cast<std::uintptr_t>(item.model.data());
        mix(&item.mesh, sizeof item.mesh);
        mix(&model, sizeof model);
        // Capsules do not have their size in the matrix, so the size must be signed separately or
        // a resized capsule would keep its old shadow.
        mix(&item.size, sizeof item.size);
        mix(&item.matrix, sizeof item.matrix);
    }
    if (motion_.size() > 2 * frame.items.size() + 256) motion_.clear();  // renderers gone

    // Clears and blits both obey the scissor, so it stays off except while casters are drawn.
    // Depth writes must be on, or the clear would do nothing.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, size, size);
    // Casters leave the edge texels clear: a lookup clamped to them reads lit.
    glScissor(1, 1, size - 2, size - 2);
    // The still map is reused only if the light window and the still casters are both unchanged.
    // With a still scene and the camera moving within one step, no still caster is drawn again.
    stats_.shadowsCached =
        stillShadowView_ == s.viewProjection && stillShadowSignature_ == signature;
    if (!stats_.shadowsCached) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillShadowMap_->framebuffer());
        glClear(GL_DEPTH_BUFFER_BIT);
        // Turned on only after the clear, so the border texels are cleared but not drawn to.
        glEnable(GL_SCISSOR_TEST);
        drawCasters(stillCasters_, s.viewProjection, texel);
        glDisable(GL_SCISSOR_TEST);
        stillShadowView_ = s.viewProjection;
        stillShadowSignature_ = signature;
    }
    // With nothing moving, the still map is sampled directly and the copy is saved.
    s.texture = stillShadowMap_->texture();
    if (!movingCasters_.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadowMap_->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_->framebuffer());
        // Moving casters go over a copy of the still depth, and the depth test merges the two
        // while the cached map stays untouched. GL requires nearest filtering for a depth blit.
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_->framebuffer());
        glEnable(GL_SCISSOR_TEST);
        drawCasters(movingCasters_, s.viewProjection, texel);
        glDisable(GL_SCISSOR_TEST);
        s.texture = shadowMap_->texture();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return s;
}

bool SceneRenderer::movedRecently(const DrawItem& item) {
    // So far in the past that a renderer seen for the first time counts as still.
    constexpr long kNever = -(1L << 40);
    // try_emplace leaves an existing entry alone, so the stored matrix is the earlier one and can
    // be compared with the current.
    auto [it, added] = motion_.try_emplace(item.renderer, Motion{item.matrix, kNever});
    Motion& m = it->second;
    if (!added && m.matrix != item.matrix) {
        m.matrix = item.matrix;
        m.movedAt = frame_;
    }
    // A caster that stops stays among the moving ones for kSettleFrames. Objects that stop and
    // start therefore do not force the still map to be redrawn at each pause.
    return frame_ - m.movedAt < kSettleFrames;
}

void SceneRenderer::drawCasters(const std::vector<const DrawItem*>& casters,
                                const Mat4& viewProjection, float texel) {
    if (casters.empty()) return;
    // Faces toward the light only: half the raster work, and the bias covers acne.
    // The light's view has no mirror, so outward faces wind counter-clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, by an amount that grows with the surface's slope,
    // so lit faces do not shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    // Without batching, or if the instanced depth shader failed, the casters are drawn one by one
    // with the plain shader.
    const bool instanced = batching && depthInstanced_.valid();
    const ShaderProgram& program = instanced ? depthInstanced_ : depth_;
    glUseProgram(program.id());
    const GLint model = program.uniform("uModel");
    setMatrix(program.uniform("uLightViewProjection"), viewProjection);
    batches_.clear();
    batched_.clear();
    for (const DrawItem* caster : casters) {
        const DrawItem& item = *caster;
        // Detail is judged in shadow texels instead of screen pixels: a caster of radius 2 m at
        // 0.1 m per texel is 40 across.
        const GpuMesh& mesh = meshFor(item, 2 * item.radius / texel < kFarModelPixels);
        // A negative determinant means the matrix mirrors the mesh and reverses its winding.
        // Without swapping the front face, culling would remove the side toward the light.
        const bool mirrored = glm::determinant(glm::mat3(item.matrix)) < 0;
        if (!instanced) {
            setMatrix(model, item.matrix);
            glFrontFace(mirrored ? GL_CW : GL_CCW);
            mesh.draw();
            continue;
        }
        // Casters batch by mesh and winding alone: depth needs nothing else.
        std::uint32_t at = 0;
        while (at < batches_.size() &&
               (batches_[at].mesh != &mesh || batches_[at].mirrored != mirrored))
            ++at;
        if (at == batches_.size()) {
            Batch b{};
            b.mesh = &mesh;
            b.mirrored = mirrored;
            batches_.push_back(b);
        }
        ++batches_[at].count;
        batched_.push_back({at, &item, 1.0f});
    }
    if (instanced) {
        // Has to follow the loop, when the counts are final: it groups the entries by batch, sets
        // each batch's first instance and uploads them together.
        fillInstances();
        for (const Batch& b : batches_) {
            glFrontFace(b.mirrored ? GL_CW : GL_CCW);
            b.mesh->drawInstanced(instanceBuffer_, b.first * sizeof(Instance), b.count);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::drawSky(const ViewSetup& view) {
    if (!sky_.valid()) return;
    glDisable(GL_CULL_FACE);
    // The sky must not write depth, or it could hide the blended items drawn after it.
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id());
    // The inverse of the matrix actually used for the view, so a camera texture's Y mirror is
    // undone along with the rest.
    setMatrix(sky_.uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
    glUniform3fv(sky_.uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
    glUniform3fv(sky_.uniform("uZenith"), 1, glm::value_ptr(kZenith));
    glUniform3fv(sky_.uniform("uGround"), 1, glm::value_ptr(kGroundHaze));
    // Three vertices with no attributes at all, hence the empty vertex array.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // The blended pass that follows expects culling to be on.
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawView(const SceneFrame& frame, const ViewSetup& view,
                             const ShadowSetup& shadow) {
    ++stats_.cameras;
    const Camera& cam = *view.camera;
    // Depth writes have to be enabled before the clears below, because a masked depth buffer is
    // not cleared.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        // The colour is left alone, since the sky is drawn later over the pixels no opaque surface
        // took.
        case CameraClear::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor: {
            const Color c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours of earlier cameras, so this one draws on top of their picture.
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    const ViewUniforms uniforms = viewUniforms(frame, view, shadow);
    // A new serial makes each surface upload its per-view uniforms once more. The bound program is
    // forgotten too, as the shadow pass and earlier views may have changed it.
    ++viewSerial_;
    bound_ = nullptr;

    // Opaque surfaces front to back, so the depth test skips hidden pixels
    // before shading; cut-out ones (which defeat that) after the rest.
    // Transparent ones last, back to front within their sorting order.
    std::vector<Entry>& opaque = opaque_;
    std::vector<Entry>& blended = blended_;
    opaque.clear();
    blended.clear();
    visibleItems(frame, view, visible_);
    for (const DrawItem* i : visible_) {
        const Vec3 d = i->center - view.position;
        const bool blend = transparent(*i);
        // Blended items skip the thinning, because their alpha already means transparency and
        // cannot also carry the remaining share.
        const float keep = blend ? 1.0f : cullKeep(cam, *i, view.position);
        if (keep <= 0) continue;
        // Items that are thinning out are ordered with the cut-outs. Distances stay squared, as
        // they are only compared.
        const Entry e{i, keep < 1 || cutoutTextures_.count(mainTextureOf(*i)) > 0, glm::dot(d, d),
                      keep};
        (blend ? blended : opaque).push_back(e);
    }
    std::sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) {
        return a.cutout != b.cutout ? b.cutout : a.distance2 < b.distance2;
    });
    // The sorting order outranks distance: an item of order 5 paints over one of order 0 even from
    // behind it. Full ties keep their collected order.
    std::stable_sort(blended.begin(), blended.end(), [](const Entry& a, const Entry& b) {
        const int sa = a.item->renderer->sortingOrder, sb = b.item->renderer->sortingOrder;
        return sa != sb ? sa < sb : a.distance2 > b.distance2;
    });

    // The shadow map stays on unit 2 for the whole view; item drawing touches units 0 and 1 only.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadow.on ? shadow.texture : 0);
    if (shadow.on) {
        // Soft shadows blend four depth compares; hard ones take the nearest.
        const GLint filter = shadow.soft ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    if (batching)
        drawBatches(view, uniforms);
    else
        for (const Entry& e : opaque) drawItem(*e.item, view, uniforms, e.keep);
    // The sky only where nothing opaque was drawn: its depth is the far plane.
    if (cam.clearFlags == CameraClear::Skybox) {
        drawSky(view);
        // drawSky switched programs without going through use, which would otherwise take the old
        // one as still bound.
        bound_ = nullptr;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut
    // holes in each other.
    glDepthMask(GL_FALSE);
    for (const Entry& e : blended) drawItem(*e.item, view, uniforms);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

SceneRenderer::ViewUniforms SceneRenderer::viewUniforms(const SceneFrame& frame,
                                                        const ViewSetup& view,
                                                        const ShadowSetup& shadow) const {
    const Camera& cam = *view.camera;
    ViewUniforms u;
    u.viewProjection = view.viewProjection;
    u.lightViewProjection = shadow.viewProjection;
    // The far plane is kept beyond a positive near plane, so the divisions in the fog formula stay
    // finite.
    const float zn = std::max(cam.nearClipPlane, 1e-3f);
    const float zf = std::max(cam.farClipPlane, zn + 1e-3f);
    if (frame.sun) {
        u.sunDirection = glm::normalize(frame.sun->transform().forward());
        const Color c = frame.sun->color;
        u.sunColor = Vec3(c.r, c.g, c.b) * frame.sun->intensity;
    }
    u.shadowBias = shadow.bias;
    if (shadow.on) {
        u.features |= kShadows;
        u.shadowWindow = &shadow.window;
    }
    // Far things fade into the sky instead of popping at the far plane.
    u.fogColor = cam.clearFlags == CameraClear::SolidColor
                     ? Vec3(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b)
                     : kHorizon;
    // Fog starts at 60% of the far distance and is complete at the far plane: a far plane of 500 m
    // starts it at 300.
    u.fogRange = {zf * 0.6f, zf};
    // A window depth is f / (f - n) - f n / ((f - n) z) at z metres.
    const float start = zf / (zf - zn) - zf * zn / ((zf - zn) * u.fogRange.x);
    // A scale and an offset that turn window depth into 0 at the fog's start and 1 at the far
    // plane. With near 1 and far 100, the start at 60 m has depth 0.99327, giving about 148.5 and
    // -147.5.
    u.fogDepth = {1.0f / (1.0f - start), -start / (1.0f - start)};
    u.eye = view.position;
    // The depth formula holds for perspective only. Cameras that clear no colour draw over another
    // picture, which fog would tint.
    if (!cam.orthographic &&
        (cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor))
        u.features |= kFog;
    return u;
}

bool SceneRenderer::inShadowWindow(const DrawItem& item, const ViewUniforms& view) const {
    // Without a window the answer is yes, which does no harm, as the view has no shadow bit set
    // then either.
    return !view.shadowWindow || view.shadowWindow->intersectsSphere(item.center, item.radius);
}

bool SceneRenderer::inFog(const DrawItem& item, const ViewUniforms& view) const {
    // Wholly short of where the fog starts it would add nothing: a pixel saved
    // the work (the margin covers the depth buffer's rounding).
    return glm::length(item.center - view.eye) + item.radius >= view.fogRange.x * 0.99f;
}

// Starts from what the view offers and removes what this item does not need, then adds what its
// material asks for. Each bit removed selects a cheaper shader.
unsigned SceneRenderer::featuresOf(const DrawItem& item, const ViewUniforms& view) const {
    unsigned f = view.features;
    if ((f & kFog) && !inFog(item, view)) f &= ~unsigned(kFog);
    if (!item.renderer->receiveShadows || !inShadowWindow(item, view)) f &= ~unsigned(kShadows);
    if (unlit(item)) f = (f & ~unsigned(kShadows)) | kUnlit;
    if (const GLuint tex = mainTextureOf(item)) {
        f |= kTexture;
        if (cutoutTextures_.count(tex)) f |= kCutout;
    }
    const Material* m = item.material;
    // The bit needs a texture that really resolved; a plain emission colour travels as a uniform
    // without it.
    if (m && m->emissionEnabled() && textureFor(m->getTexture(Material::kEmissionMap)))
        f |= kEmissionMap;
    return f;
}

// The material's texture wins over a sprite's own picture. 0 means untextured, and featuresOf then
// leaves the texture bit out.
GLuint SceneRenderer::mainTextureOf(const DrawItem& item) const {
    const Material* m = item.material;
    if (m && !m->mainTexture().empty()) return textureFor(m->mainTexture());
    if (item.kind == DrawItem::Kind::Sprite)
        return textureFor(static_cast<const SpriteRenderer*>(item.renderer)->sprite);
    return 0;
}

// Makes a surface current and returns false if its shader failed, in which case callers skip the
// draw.
bool SceneRenderer::use(Surface& s, const ViewUniforms& uniforms) {
    if (!s.program.valid()) return false;
    if (&s != bound_) {
        glUseProgram(s.program.id());
        bound_ = &s;
    }
    // Uniform values stay with their program, so one upload per view is enough however often
    // drawing switches back to it.
    if (s.viewSerial != viewSerial_) {
        s.viewSerial = viewSerial_;
        setMatrix(s.viewProjection, uniforms.viewProjection);
        setMatrix(s.lightViewProjection, uniforms.lightViewProjection);
        glUniform3fv(s.sunDirection, 1, glm::value_ptr(uniforms.sunDirection));
        glUniform3fv(s.sunColor, 1, glm::value_ptr(uniforms.sunColor));
        glUniform1f(s.shadowBias, uniforms.shadowBias);
        glUniform3fv(s.fogColor, 1, glm::value_ptr(uniforms.fogColor));
        glUniform2fv(s.fogDepth, 1, glm::value_ptr(uniforms.fogDepth));
    }
    return true;
}

void SceneRenderer::drawBatches(const ViewSetup& view, const ViewUniforms& uniforms) {
    // Batches in the order their nearest item comes, so the big occluders in
    // front still go first; within a batch its items go front to back. Items
    // that are not meshes (sprites, lines) follow one by one.
    batches_.clear();
    batched_.clear();
    for (const Entry& e : opaque_) {
        const DrawItem& item = *e.item;
        if (item.kind != DrawItem::Kind::Mesh) continue;
        Batch b{};
        // Near and far versions are different meshes, so one model seen at both distances forms
        // two batches.
        b.mesh = &meshFor(item, pixelSpan(item, view) < kFarModelPixels);
        // Items out of the shadow window or short of the fog batch apart from
        // the rest of their mesh: detailed models cost more per vertex and
        // pixel with those than the extra draw does.
        b.features = featuresOf(item, uniforms) | kInstanced;
        if (e.keep < 1) b.features |= kDissolve;
        b.texture = mainTextureOf(item);
        const Material* m = item.material;
        if (m && m->emissionEnabled()) {
            // Emission is a uniform shared by the whole draw, so it has to be part of what
            // separates batches. Colour and texture transform are stored per instance and may
            // differ within one.
            const Color c = m->emissionColor();
            b.emission = {c.r, c.g, c.b};
            b.emissionTexture = textureFor(m->getTexture(Material::kEmissionMap));
        }
        // The view's Z flip makes outward faces wind clockwise; a mirroring
        // transform flips them back.
        b.mirrored = (glm::determinant(glm::mat3(item.matrix)) < 0) != view.flipped;
        // A plain search from the first batch: finding the earliest match is what keeps batches in
        // the order of their nearest item.
        std::uint32_t at = 0;
        while (at < batches_.size()) {
            const Batch& o = batches_[at];
            if (o.mesh == b.mesh && o.features == b.features && o.texture == b.texture &&
                o.emissionTexture == b.emissionTexture && o.emission == b.emission &&
                o.mirrored == b.mirrored)
                break;
            ++at;
        }
        if (at == batches_.size()) batches_.push_back(b);
        ++batches_[at].count;
        batched_.push_back({at, &item, e.keep});
    }
    // Only now are the counts complete; this groups the entries and sets where each batch begins
    // in the buffer.
    fillInstances();
    for (const Batch& b : batches_) {
        Surface& s = surfaceFor(b.features);
        if (!use(s, uniforms)) continue;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // With no emission texture unit 1 may keep an older one, as the shader variant then lacks
        // the emission map feature.
        if (b.emissionTexture) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, b.emissionTexture);
        }
        glUniform3fv(s.emission, 1, glm::value_ptr(b.emission));
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        b.mesh->drawInstanced(instanceBuffer_, b.first * sizeof(Instance), b.count);
        ++stats_.drawn;
        stats_.items += b.count;
        stats_.triangles += long(b.mesh->indexCount() / 3) * b.count;
    }
    for (const Entry& e : opaque_)
        if (e.item->kind != DrawItem::Kind::Mesh) drawItem(*e.item, view, uniforms, e.keep);
}

void SceneRenderer::fillInstances() {
    instances_.clear();
    // Brings each batch's entries together. Stability matters: it keeps the front-to-back order
    // they were added in.
    std::stable_sort(batched_.begin(), batched_.end(),
                     [](const Batched& a, const Batched& b) { return a.batch < b.batch; });
    for (std::size_t i = 0; i < batched_.size(); ++i) {
        const DrawItem& item = *batched_[i].item;
        // A batch begins where the index changes: entries of batches 0, 0, 1 give firsts of 0 and
        // 2.
        if (i == 0 || batched_[i - 1].batch != batched_[i].batch)
            batches_[batched_[i].batch].first = i;
        Instance& in = instances_.emplace_back();
        std::copy_n(glm::value_ptr(item.matrix), 16, in.model);
        // The inverse transpose keeps normals perpendicular under uneven scale. It needs an
        // invertible matrix, which is why addMesh does not let a size reach zero.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.matrix)));
        std::copy_n(glm::value_ptr(normal), 9, in.normalMatrix);
        const Color base = item.material ? item.material->color() : Color::white();
        in.color[0] = base.r * item.tint.r, in.color[1] = base.g * item.tint.g;
        in.color[2] = base.b * item.tint.b, in.color[3] = base.a * item.tint.a;
        // For dissolving batches the alpha slot carries the share still drawn. Only opaque items
        // dissolve, so no transparency is lost.
        if (batches_[batched_[i].batch].features & kDissolve) in.color[3] = batched_[i].keep;
        const Vec2 scale = item.material ? item.material->mainTextureScale() : Vec2(1.0f);
        const Vec2 offset = item.material ? item.material->mainTextureOffset() : Vec2(0.0f);
        in.uvTransform[0] = scale.x, in.uvTransform[1] = scale.y;
        in.uvTransform[2] = offset.x, in.uvTransform[3] = offset.y;
    }
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Giving the buffer fresh storage lets draws already issued from it, for shadows or an
        // earlier view, keep their data.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)),
                     instances_.data(), GL_STREAM_DRAW);
    }
}

void SceneRenderer::drawItem(const DrawItem& item, const ViewSetup& view,
                             const ViewUniforms& uniforms, float keep) {
    // The instanced bit is left out, so the matrices, colour and texture transform come from the
    // uniforms set below.
    const unsigned features = featuresOf(item, uniforms) | (keep < 1 ? kDissolve : 0u);
    Surface& s = surfaceFor(features);
    if (!use(s, uniforms)) return;

    const Material* m = item.material;
    const Color base = m ? m->color() : Color::white();
    // A thinned-out opaque item's alpha says how much of it is left.
    glUniform4f(s.color, base.r * item.tint.r, base.g * item.tint.g, base.b * item.tint.b,
                keep < 1 ? keep : base.a * item.tint.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mainTextureOf(item));
    Vec3 emission{0.0f};
    if (m && m->emissionEnabled()) {
        const Color e = m->emissionColor();
        emission = {e.r, e.g, e.b};
        if (const GLuint em = textureFor(m->getTexture(Material::kEmissionMap))) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, em);
        }
    }
    glUniform3fv(s.emission, 1, glm::value_ptr(emission));
    const Vec2 scale = m ? m->mainTextureScale() : Vec2(1.0f);
    const Vec2 offset = m ? m->mainTextureOffset() : Vec2(0.0f);
    glUniform4f(s.uvTransform, scale.x, scale.y, offset.x, offset.y);

    if (item.kind == DrawItem::Kind::Line) {
        // ribbon has already put the points into world space, so applying the item's matrix again
        // would move them twice.
        setMatrix(s.model, Mat4(1.0f));
        glUniformMatrix3fv(s.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
        // One mesh serves all lines, so each must be drawn before the next upload replaces it.
        line_.upload(
            ribbon(*static_cast<const LineRenderer*>(item.renderer), item.matrix, view.position));
        // A ribbon has no inside, and its winding depends on where it runs, so both faces are
        // drawn.
        glDisable(GL_CULL_FACE);
        line_.draw();
        glEnable(GL_CULL_FACE);
        ++stats_.drawn;
        ++stats_.items;
        return;
    }
    setMatrix(s.model, item.matrix);
    const glm::mat3 linear(item.matrix);
    glUniformMatrix3fv(s.normalMatrix, 1, GL_FALSE,
                       glm::value_ptr(glm::transpose(glm::inverse(linear))));
    // The view's Z flip makes outward faces wind clockwise; a mirroring
    // transform flips them back.
    const bool mirrored = (glm::determinant(linear) < 0) != view.flipped;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    // Sprites can be seen from behind and may be mirrored by a flip, so culling is off just for
    // them and restored for the next item.
    if (item.kind == DrawItem::Kind::Sprite) glDisable(GL_CULL_FACE);
    const GpuMesh& mesh = meshFor(item, pixelSpan(item, view) < kFarModelPixels);
    mesh.draw();
    if (item.kind == DrawItem::Kind::Sprite) glEnable(GL_CULL_FACE);
    ++stats_.drawn;
    ++stats_.items;
    stats_.triangles += mesh.indexCount() / 3;
}

}  // namespace cc::render
