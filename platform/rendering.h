#pragma once
// Rendering state: materials, renderers, cameras, lights, an image effect and
// the quality presets. Game code sets it; the desktop front end draws it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace cc {

// Named colour, texture and texture-placement properties as shaders name them
// ("_Color", "_MainTex", "_EmissionColor", "_EmissionMap") and shader keywords
// ("_EMISSION"). Textures are names the front end resolves. Materials are
// shared: renderers hold them by pointer (see Renderer::material).
class Material {
  public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";
    static constexpr std::string_view kEmissionMap = "_EmissionMap";
    static constexpr std::string_view kEmissionKeyword = "_EMISSION";

    Material();  // white, no emission
    explicit Material(std::string name);

    std::string name;
    std::string shader = "Standard";

    Color color() const { return getColor(kColor); }
    void setColor(Color c) { setColor(kColor, c); }
    Color emissionColor() const { return getColor(kEmissionColor); }
    void setEmissionColor(Color c) { setColor(kEmissionColor, c); }
    bool emissionEnabled() const { return isKeywordEnabled(kEmissionKeyword); }
    void setEmissionEnabled(bool on);
    const std::string& mainTexture() const { return getTexture(kMainTex); }
    void setMainTexture(std::string texture) { setTexture(kMainTex, std::move(texture)); }
    Vec2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
    void setMainTextureOffset(Vec2 o) { setTextureOffset(kMainTex, o); }
    Vec2 mainTextureScale() const { return getTextureScale(kMainTex); }
    void setMainTextureScale(Vec2 s) { setTextureScale(kMainTex, s); }

    // Unset colours read as clear (0, 0, 0, 0), unset textures as empty,
    // unset offsets as (0, 0) and scales as (1, 1).
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color c);
    const std::string& getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::string texture);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 getTextureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, Vec2 scale);
    bool hasColor(std::string_view property) const;
    bool hasTexture(std::string_view property) const;

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;

    // Shown inside each renderer's "materials" (not a component of its own).
    void fields(FieldVisitor& f);

  private:
    struct Placement {
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, Placement, std::less<>> placements_;
    std::set<std::string, std::less<>> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

// Draws its object with a list of materials. Not a behaviour: it has an
// enabled flag but no frame calls.
class Renderer : public Component {
  public:
    Renderer() = default;
    // A copy shares the original's materials until it asks for its own.
    Renderer(const Renderer& o);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Enabled and on an object active in the hierarchy.
    bool isVisible() const;

    int sortingOrder = 0;  // among renderers of one layer: higher draws later
    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;

    std::size_t materialCount() const { return materials_.size(); }
    // As assigned, perhaps shared with other renderers; null out of range.
    MaterialPtr sharedMaterial(std::size_t index = 0) const;
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    // Grows the list to reach `index`.
    void setSharedMaterial(MaterialPtr material, std::size_t index = 0);
    void setSharedMaterials(std::vector<MaterialPtr> materials);
    // This renderer's own material: copied from the shared one on first use, so
    // changes show on this renderer only. Null when out of range or unset.
    MaterialPtr material(std::size_t index = 0);

    void fields(FieldVisitor& f) override;

  private:
    bool enabled_ = true;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> own_;  // parallel to materials_: made for this renderer
};

enum class MeshKind { Box, Cylinder, Sphere, Plane, Ramp, Capsule, Custom };

class MeshRenderer final : public Renderer {
    CC_COMPONENT(MeshRenderer)
  public:
    MeshKind mesh = MeshKind::Box;
    Vec3 size{1.0f};         // extent in local units, before the transform's scale
    std::string customMesh;  // mesh name, for MeshKind::Custom

    void fields(FieldVisitor& f) override;
};

class SpriteRenderer final : public Renderer {
    CC_COMPONENT(SpriteRenderer)
  public:
    std::string sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void fields(FieldVisitor& f) override;
};

enum class LineTextureMode { Stretch, Tile };
// View: the ribbon turns toward the camera. Flat: it lies level, facing up,
// like paint on the road (a route line seen from a low camera).
enum class LineAlignment { View, Flat };

class LineRenderer final : public Renderer {
    CC_COMPONENT(LineRenderer)
  public:
    LineRenderer() { shadowCasting = ShadowCasting::Off; }

    std::vector<Vec3> positions;  // world space, or local with useWorldSpace off
    float width = 0.1f;           // world units
    Color color = Color::white();
    bool useWorldSpace = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    LineAlignment alignment = LineAlignment::View;

    void fields(FieldVisitor& f) override;
};

struct ScreenRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera final : public Behaviour {
    CC_COMPONENT(Camera)
  public:
    static constexpr int kLayers = 32;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Per layer: objects farther away are not drawn; 0 means farClipPlane.
    std::array<float, kLayers> layerCullDistances{};
    std::uint32_t cullingMask = 0xffffffffu;  // bit per layer
    float depth = 0.0f;                       // higher draws later, on top
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Part of the screen drawn into, as fractions of it, origin top left.
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Empty draws to the screen; a name such as "minimap" draws into that
    // texture, which UI images show by the same name.
    std::string targetTexture;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units

    // Distance beyond which objects of `layer` are not drawn.
    float cullDistance(int layer) const;
    // Ray from the near plane through a point of the screen (pixels, origin
    // top left) for a screen of `screenSize` pixels.
    ScreenRay screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main(const World& world);

    void fields(FieldVisitor& f) override;
};

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
    CC_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::None;

    void fields(FieldVisitor& f) override;
};

// Depth-of-field image effect on a camera's object.
class DepthOfField final : public Behaviour {
    CC_COMPONENT(DepthOfField)
  public:
    float focalLength = 10.0f;  // distance in front of the camera that is sharp, world units
    float aperture = 0.5f;      // blur strength away from it, 0..1

    void fields(FieldVisitor& f) override;
};

// Graphics quality presets, chosen by name ("Low", "Medium", "High") or index.
// The front end reads the preset of the current level; placed once, on an
// object that survives scene loads.
struct QualityPreset {
    std::string_view name;
    LightShadows shadows;
    float shadowDistance;  // world units
    int antiAliasing;      // samples: 0, 2, 4
};

class QualitySettings final : public Component {
    CC_COMPONENT(QualitySettings)
  public:
    static const std::array<QualityPreset, 3>& levels();

    int level() const { return level_; }
    const QualityPreset& preset() const { return levels()[std::size_t(level_)]; }
    std::string_view levelName() const { return preset().name; }
    // False, and nothing changes, for an unknown index or name.
    bool setLevel(int index);
    bool setLevel(std::string_view name);

    void fields(FieldVisitor& f) override;

  private:
    int level_ = 1;
};

}  // namespace cc
