/*
 * Keeps the state of materials, renderers, cameras, lights and quality presets and answers
 * questions about it; nothing here draws. A material stores its values by property name and gives
 * a fallback for a name that was not set. A renderer keeps two lists in step, its material slots
 * and a flag per slot telling whether it has made its own copy, so sharedMaterial returns what the
 * slot holds while material clones it on first use. Cameras turn screen points into world rays.
 * The fields methods hand the state to a visitor.
 */
#include "platform/rendering.h"

#include <cmath>

namespace cc {

// ---- materials --------------------------------------------------------------------------------

Material::Material() {
    // Both colours are seeded so that hasColor is true for them on a new material and getColor
    // does not fall back to clear.
    colors_.emplace(kColor, Color::white());
    colors_.emplace(kEmissionColor, Color::black());
}

// Delegates to the default constructor, so a named material gets the seeded colours too.
Material::Material(std::string n) : Material() {
    name = std::move(n);
}

// Glow is switched by the keyword alone; the emission colour is left as it is and returns when the
// keyword does.
void Material::setEmissionEnabled(bool on) {
    if (on)
        enableKeyword(kEmissionKeyword);
    else
        disableKeyword(kEmissionKeyword);
}

// An unset property reads as clear, the same as one set to clear; hasColor tells the two apart.
Color Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::setColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
}

// Returns a reference, so the fallback for an unset property has to be a static string that
// outlives the call.
const std::string& Material::getTexture(std::string_view property) const {
    static const std::string kNone;
    auto it = textures_.find(property);
    return it == textures_.end() ? kNone : it->second;
}

void Material::setTexture(std::string_view property, std::string texture) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        textures_.emplace(std::string(property), std::move(texture));
    else
        it->second = std::move(texture);
}

Vec2 Material::getTextureOffset(std::string_view property) const {
    auto it = placements_.find(property);
    return it == placements_.end() ? Vec2(0.0f) : it->second.offset;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    auto it = placements_.find(property);
    // Offset and scale share one Placement, so setting the first of them creates the entry and
    // leaves the other at Placement's default. The key string is built only when the property is
    // new.
    if (it == placements_.end()) it = placements_.emplace(std::string(property), Placement{}).first;
    it->second.offset = offset;
}

// An unset scale is 1, which leaves the texture at its own size, where an unset offset is 0.
Vec2 Material::getTextureScale(std::string_view property) const {
    auto it = placements_.find(property);
    return it == placements_.end() ? Vec2(1.0f) : it->second.scale;
}

void Material::setTextureScale(std::string_view property, Vec2 scale) {
    auto it = placements_.find(property);
    if (it == placements_.end()) it = placements_.emplace(std::string(property), Placement{}).first;
    it->second.scale = scale;
}

bool Material::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

// Tells whether the property was ever set, even to an empty name; fields() tests the name itself
// for emptiness instead.
bool Material::hasTexture(std::string_view property) const {
    return textures_.find(property) != textures_.end();
}

void Material::enableKeyword(std::string_view keyword) {
    if (keywords_.find(keyword) == keywords_.end()) keywords_.emplace(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

// Texture, glow and offset only when they apply, so a car's print stays short.
void Material::fields(FieldVisitor& f) {
    f("name", name);
    f("shader", shader);
    f.shown("color", color());
    if (!mainTexture().empty()) f.shown("mainTexture", mainTexture());
    if (emissionEnabled()) f.shown("emissionColor", emissionColor());
    const Vec2 offset = mainTextureOffset();
    if (offset != Vec2(0.0f)) f.shown("mainTextureOffset", offset);
}

// ---- renderers --------------------------------------------------------------------------------

Renderer::Renderer(const Renderer& o)
    : Component(o),
      sortingOrder(o.sortingOrder),
      shadowCasting(o.shadowCasting),
      receiveShadows(o.receiveShadows),
      enabled_(o.enabled_),
      materials_(o.materials_),
      own_(o.materials_.size(), false) {}

// The renderer's own switch is not enough: an inactive object or ancestor hides it as well.
bool Renderer::isVisible() const {
    return enabled_ && gameObject().activeInHierarchy();
}

// Null means either an index past the end or a slot that was left empty.
MaterialPtr Renderer::sharedMaterial(std::size_t index) const {
    return index < materials_.size() ? materials_[index] : nullptr;
}

// Grows the list when needed: setting index 2 on a renderer without materials gives three slots,
// the first two null.
void Renderer::setSharedMaterial(MaterialPtr material, std::size_t index) {
    if (index >= materials_.size()) {
        // Both lists must grow together, since material() checks the index against materials_ and
        // then reads own_ with it.
        materials_.resize(index + 1);
        own_.resize(index + 1, false);
    }
    materials_[index] = std::move(material);
    // The slot now holds a material that came from outside, so the next material() call has to
    // clone it again.
    own_[index] = false;
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    // Sized from materials_ after the move; the parameter's size is no longer meaningful by then.
    own_.assign(materials_.size(), false);
}

// Copies on first access. The first call for a slot replaces its material with a clone, and later
// calls return that same clone until the slot is set again. Use sharedMaterial to look at a
// material without causing a copy. Copying a renderer clears its flags, so the new renderer clones
// on its own first call.
MaterialPtr Renderer::material(std::size_t index) {
    if (index >= materials_.size() || !materials_[index]) return nullptr;
    if (!own_[index]) {
        materials_[index] = std::make_shared<Material>(*materials_[index]);
        own_[index] = true;
    }
    return materials_[index];
}

void Renderer::fields(FieldVisitor& f) {
    f.shown("enabled", enabled_);  // not a behaviour: the console does not add it
    f("sortingOrder", sortingOrder);
    f("shadowCasting", shadowCasting);
    f("receiveShadows", receiveShadows);
    f("materials", materials_);
}

void MeshRenderer::fields(FieldVisitor& f) {
    static constexpr const char* kMeshes[] = {"Box",  "Cylinder", "Sphere", "Plane",
                                              "Ramp", "Capsule",  "Custom"};
    Renderer::fields(f);
    // The table is indexed by the enum's value, so its order has to follow MeshKind. A custom mesh
    // prints its own name instead.
    f.shown("mesh", mesh == MeshKind::Custom ? std::string_view(customMesh) : kMeshes[int(mesh)]);
    f("size", size);
}

void SpriteRenderer::fields(FieldVisitor& f) {
    Renderer::fields(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
}

void LineRenderer::fields(FieldVisitor& f) {
    Renderer::fields(f);
    // Only the number of points is shown, not the points themselves.
    f.shown("positionCount", positions.size());
    f("width", width);
    f("color", color);
    f("useWorldSpace", useWorldSpace);
    f("textureMode", textureMode);
    f("alignment", alignment);
}

// ---- cameras ----------------------------------------------------------------------------------

float Camera::cullDistance(int layer) const {
    // An unknown layer is not an error; it is seen as far as the camera sees.
    if (layer < 0 || layer >= kLayers) return farClipPlane;
    const float d = layerCullDistances[std::size_t(layer)];
    // Zero or less means the layer sets no distance of its own. The far plane still caps the rest:
    // with a far plane of 100, a layer set to 150 gives 100 and one set to 40 gives 40.
    return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

// Maps the point to -1..1 inside the camera's viewport, builds a camera-space vector from it and
// rotates that into the world. Points outside the viewport are not rejected; they give values
// beyond -1..1. In both projections the ray starts on the near plane.
ScreenRay Camera::screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const float vx = viewport.x * screenSize.x, vy = viewport.y * screenSize.y;
    // At least one pixel, so that an empty viewport or screen does not divide by zero here or in
    // the aspect.
    const float vw = std::max(viewport.width * screenSize.x, 1.0f);
    const float vh = std::max(viewport.height * screenSize.y, 1.0f);
    // -1..1 across the viewport, y up.
    const float nx = 2.0f * (screenPoint.x - vx) / vw - 1.0f;
    // Screen y counts downward, hence the flip: in a full 1080-pixel-high viewport, y = 0 gives 1,
    // y = 540 gives 0 and y = 1080 gives -1.
    const float ny = 1.0f - 2.0f * (screenPoint.y - vy) / vh;
    const float aspect = vw / vh;
    const Transform& t = transform();
    ScreenRay ray;
    if (orthographic) {
        // Parallel projection: the point moves the origin, while the direction is the same for the
        // whole screen.
        const Vec3 local{nx * orthographicSize * aspect, ny * orthographicSize, nearClipPlane};
        ray.origin = t.position() + t.rotation() * local;
        ray.direction = t.forward();
    } else {
        // Half the view's height at distance 1, as the field of view is the full vertical angle in
        // degrees: 60 gives tan(30°), about 0.577.
        const float h = std::tan(glm::radians(fieldOfView) * 0.5f);
        const Vec3 local{nx * h * aspect, ny * h, 1.0f};
        // local has z = 1, so scaling it by nearClipPlane puts the origin exactly on the near
        // plane.
        ray.origin = t.position() + t.rotation() * (local * nearClipPlane);
        ray.direction = glm::normalize(t.rotation() * local);
    }
    return ray;
}

// Of the enabled cameras on active objects tagged MainCamera, returns the one whose object the
// world orders first, so the choice does not hang on the registry's order. Null when there is
// none.
Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    for (Component* k : world.registered(Registry::Cameras)) {
        // Registry entries can be null, so test before touching the object.
        if (!k || !k->gameObject().activeInHierarchy()) continue;
        auto* c = static_cast<Camera*>(k);
        if (c->enabled() && c->gameObject().compareTag("MainCamera") &&
            (!best || world.comesBefore(c->gameObject(), best->gameObject())))
            best = c;
    }
    return best;
}

void Camera::fields(FieldVisitor& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("depth", depth);
    f("cullingMask", cullingMask);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("viewport", viewport);
    f("targetTexture", targetTexture);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    // By layer number, only the layers that set one (most of the 32 are 0).
    f.beginGroup("layerCullDistances");
    // The key is the layer number as text, and a layer at exactly 0 is left out.
    for (int i = 0; i < kLayers; ++i)
        if (float& d = layerCullDistances[std::size_t(i)]; d != 0.0f) f(std::to_string(i), d);
    f.endGroup();
}

void Light::fields(FieldVisitor& f) {
    // Both tables are indexed by enum value, so a new light type or shadow mode needs its name at
    // the matching place.
    static constexpr const char* kTypes[] = {"Directional", "Point", "Spot"};
    static constexpr const char* kShadows[] = {"None", "Hard", "Soft"};
    f.shown("lightType", kTypes[int(type)]);  // "type" is the component's, in print
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
    f.shown("shadows", kShadows[int(shadows)]);
}

void DepthOfField::fields(FieldVisitor& f) {
    f("focalLength", focalLength);
    f("aperture", aperture);
}

// ---- quality ----------------------------------------------------------------------------------

const std::array<QualityPreset, 3>& QualitySettings::levels() {
    // Built on the first call and shared by later ones; setLevel takes indices into this array, so
    // its order is part of the interface.
    static const std::array<QualityPreset, 3> kLevels{{
        {"Low", LightShadows::None, 0.0f, 0},
        {"Medium", LightShadows::Hard, 60.0f, 2},
        {"High", LightShadows::Soft, 150.0f, 4},
    }};
    return kLevels;
}

// Accepts 0 to 2. Anything else returns false and keeps the current level.
bool QualitySettings::setLevel(int index) {
    if (index < 0 || index >= int(levels().size())) return false;
    level_ = index;
    return true;
}

// The name must match exactly, case included: "High" is found, "high" is not and changes nothing.
bool QualitySettings::setLevel(std::string_view name) {
    for (std::size_t i = 0; i < levels().size(); ++i)
        if (levels()[i].name == name) return setLevel(int(i));
    return false;
}

void QualitySettings::fields(FieldVisitor& f) {
    f.shown("level", level_);
    f.shown("name", levelName());
}

}  // namespace cc
