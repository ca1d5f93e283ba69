// Minimap cameras, the map renderer and the route.
#include <cmath>

#include "platform/minimap.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace cc {

// ---- map cameras --------------------------------------------------------------

void MiniMapCamera::Awake() {
    // A camera assigned beforehand is used as it is; the search below runs without one.
    Camera* cam = camera_.get();
    if (!cam) {
        // Direct children alone are searched, and the first one with a Camera ends the loop.
        for (int i = 0; i < transform().childCount() && !cam; ++i)
            cam = transform().child(i)->gameObject().getComponent<Camera>();
    }
    if (!cam) {
        // The new object hangs under this transform because follow() places the camera by local
        // position.
        GameObject& o = world().createObject("MapCamera", &transform());
        cam = &o.addComponent<Camera>();
    }
    cam->orthographic = true;
    cam->orthographicSize = orthographicSize;
    cam->targetTexture = texture;
    cam->clearFlags = CameraClear::SolidColor;
    // The camera sits height above the followed point, so twice that reaches equally far below it:
    // with height 50 the view ends 50 units under the target.
    cam->farClipPlane = height * 2.0f;
    camera_ = Ref<Camera>(cam);
    // A map woken while the renderer shows another stays dark.
    if (MiniMapRenderer* r = world().findObjectOfType<MiniMapRenderer>();
        r && r->shownMap() != this)
        cam->setEnabled(false);
    // Placing the camera here gives it a correct pose before the first LateUpdate().
    follow();
}

void MiniMapCamera::follow() {
    // With neither a target nor a parent the object keeps its pose, and only the camera below is
    // set.
    Transform* t = target ? target.get() : transform().parent();
    if (t) {
        float yaw = 0;
        if (rotateWithTarget) {
            const Vec3 f = t->forward();
            // atan2(x, z) measures the turn from +z toward +x: a forward of (1, 0, 0) gives 90
            // degrees. A forward that is exactly vertical has no heading, so yaw stays 0.
            if (f.x != 0 || f.z != 0) yaw = glm::degrees(std::atan2(f.x, f.z));
        }
        // Pitch and roll of the followed body are dropped, so the map stays level on a slope.
        transform().setPositionAndRotation(t->position(), eulerDegrees({0.0f, yaw, 0.0f}));
    }
    if (Camera* cam = camera_.get()) {
        // Straight down, the body's heading toward the top of the picture.
        cam->transform().setLocalPosition({0.0f, height, 0.0f});
        cam->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        // Set again on every call, so a size changed while running takes effect.
        cam->orthographicSize = orthographicSize;
    }
}

void MiniMapCamera::LateUpdate() {
    follow();
}

void MiniMapCamera::fields(FieldVisitor& f) {
    // Left empty it follows its parent, and shows which one.
    if (target)
        f("target", target);
    else
        f.shown("target", transform().parent() ? transform().parent()->gameObject().path() : "");
    f("height", height);
    f("orthographicSize", orthographicSize);
    f("rotateWithTarget", rotateWithTarget);
    f("texture", texture);
    // Kept once found or made, so a copy's must point at the copy's child.
    f("camera", camera_);
    f.shown("cameraEnabled", camera_ && camera_->enabled());
}

// ---- renderer -----------------------------------------------------------------

void MiniMapRenderer::showMap(MiniMapCamera* map) {
    // Set before the cameras are switched, and kept for maps that have no camera yet: their
    // Awake() compares itself with shownMap(). A null map turns the cameras found off and empties
    // the image's sprite.
    shown_ = Ref<MiniMapCamera>(map);
    for (MiniMapCamera* m : world().findObjectsOfType<MiniMapCamera>(true))
        if (Camera* cam = m->camera()) cam->setEnabled(m == map);
    if (Image* img = mapImage.get()) img->sprite = map ? map->texture : std::string();
}

void MiniMapRenderer::fields(FieldVisitor& f) {
    f("mapImage", mapImage);
    f("shown", shown_);
}

// ---- route --------------------------------------------------------------------

const OperationTable& MiniMapRoute::operations() const {
    // Built on the first call and shared by the instances.
    static const OperationTable table{op("CalculateAndShow", &MiniMapRoute::CalculateAndShow),
                                      op("StopAndHide", &MiniMapRoute::StopAndHide)};
    return table;
}

void MiniMapRoute::Awake() {
    // A line that was already assigned keeps its own colour; its width is still overwritten by
    // recalculate().
    if (!line) {
        GameObject& o = world().createObject("RouteLine", &transform());
        auto& l = o.addComponent<LineRenderer>();
        l.width = lineWidth;
        l.color = Color{0.1f, 0.6f, 1.0f, 1.0f};
        line = Ref<LineRenderer>(l);
    }
    if (!shown_) line->gameObject().setActive(false);
}

void MiniMapRoute::recalculate() {
    // Reset before the attempt, so a failed search also waits a full interval before the next one.
    sinceCalc_ = 0;
    LineRenderer* l = line.get();
    // Both ends are tested first because their positions are read for the search.
    const bool ok = startPoint && destination &&
                    cc::calculatePath(world(), startPoint->position(), destination->position(),
                                      areaMask, path_);
    // Dropping the old path keeps a stale route off the map and out of the shown fields.
    if (!ok) path_ = {};
    if (!l) return;
    l->positions.clear();
    // Corners are lifted by lineHeight in the drawn line only; path_ keeps the positions as found.
    for (const Vec3& c : path_.corners) l->positions.push_back(c + kUp * lineHeight);
    l->width = lineWidth;
    // One corner makes no line, so the object stays hidden below two.
    l->gameObject().setActive(shown_ && l->positions.size() >= 2);
}

void MiniMapRoute::CalculateAndShow() {
    shown_ = true;
    recalculate();
}

void MiniMapRoute::StopAndHide() {
    shown_ = false;
    // The path itself is kept; Update() stops recalculating because shown_ is false.
    if (LineRenderer* l = line.get()) l->gameObject().setActive(false);
}

void MiniMapRoute::Update() {
    if (!shown_) return;
    sinceCalc_ += world().time().deltaTime;
    // An interval of zero or less recalculates on every Update() while shown.
    if (sinceCalc_ >= recalculateInterval) recalculate();
}

void MiniMapRoute::fields(FieldVisitor& f) {
    static constexpr const char* kStatus[] = {"complete", "partial", "invalid"};
    f("start", startPoint);
    f("destination", destination);
    f("line", line);
    f("lineHeight", lineHeight);
    f("lineWidth", lineWidth);
    f("recalculateInterval", recalculateInterval);
    f("areaMask", areaMask);
    f.shown("shown", shown_);
    // The status serves as the index, so these names must stand in the order of its enumerators.
    f.shown("status", kStatus[int(path_.status)]);
    f.shown("corners", path_.corners);
}

}  // namespace cc
