// HUD waypoints: projection of world targets onto the HUD.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/waypoints.h"

namespace cc {

// Writes a position with its origin at the top left and y growing downward, and returns whether
// the point is in front. The output is filled in either case, which update() needs for pointing at
// targets behind.
bool HudWaypointSystem::project(const Camera& camera, Vec3 world, Vec2 screen, Vec2& out) {
    const Transform& t = camera.transform();
    // The inverse rotation brings the offset into camera axes: x right, y up, z ahead.
    Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // A perspective view divides by depth, so it needs a small positive one; an orthographic view
    // accepts zero.
    const bool front = camera.orthographic ? local.z >= 0 : local.z > 1e-4f;
    // Behind: projected as if as far in front, so it stays on its own side.
    if (!front) local.z = std::max(std::abs(local.z), 1e-4f);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    Vec2 ndc;
    if (camera.orthographic) {
        ndc = {local.x / (camera.orthographicSize * aspect), local.y / camera.orthographicSize};
    } else {
        // Half the vertical angle gives the half height at depth 1. With a 90 degree view, a point
        // 10 ahead and 10 up gets ndc.y = 1, the top edge.
        const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        ndc = {local.x / (local.z * tanY * aspect), local.y / (local.z * tanY)};
    }
    // Maps -1..1 to the screen and flips y: ndc.y = 1 becomes 0, and -1 becomes screen.y.
    out = {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
    return front;
}

void HudWaypointSystem::setPlayer(Camera* camera, Transform* playerTransform) {
    playerCamera = Ref<Camera>(camera);
    player = Ref<Transform>(playerTransform);
}

// Returns the target's index in the list, which holds until an earlier entry is removed.
int HudWaypointSystem::addTarget(Transform& target, GameObject* marker, Text* distanceText) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].target.get() == &target) {
            // A target added twice keeps its one entry and other settings; only the marker and
            // text are replaced.
            targets[i].marker = Ref<GameObject>(marker);
            targets[i].distanceText = Ref<Text>(distanceText);
            return int(i);
        }
    WaypointTarget w;
    w.target = Ref<Transform>(target);
    w.marker = Ref<GameObject>(marker);
    w.distanceText = Ref<Text>(distanceText);
    targets.push_back(std::move(w));
    return int(targets.size()) - 1;
}

void HudWaypointSystem::removeTarget(const Transform& target) {
    std::erase_if(targets, [&](const WaypointTarget& w) {
        if (w.target.get() != &target) return false;
        // The marker is hidden here because update() no longer reaches it once the entry is gone.
        if (GameObject* m = w.marker.get()) m->setActive(false);
        return true;
    });
}

void HudWaypointSystem::clearTargets() {
    for (auto& w : targets)
        if (GameObject* m = w.marker.get()) m->setActive(false);
    targets.clear();
}

const WaypointTarget* HudWaypointSystem::find(const Transform& target) const {
    // The returned pointer leads into the list, so adding or removing targets can invalidate it.
    for (auto& w : targets)
        if (w.target.get() == &target) return &w;
    return nullptr;
}

void HudWaypointSystem::update(WaypointTarget& w) {
    Transform* t = w.target.get();
    Camera* cam = playerCamera.get();
    GameObject* marker = w.marker.get();
    // Cleared first, so a missing camera or an inactive target ends with the marker hidden.
    w.onScreen = false;
    w.visible = false;
    if (t && t->gameObject().activeInHierarchy() && cam) {
        const Vec3 at = t->position() + w.offset;
        const Transform* from = player ? player.get() : &cam->transform();
        // Measured to the target itself; the offset moves only the marker. Without a player the
        // camera's position is used.
        w.distance = glm::distance(from->position(), t->position());
        const Canvas* canvas = marker ? Canvas::of(*marker) : nullptr;
        // A marker on a canvas is laid out in that canvas's reference units, so the projection
        // uses the same size.
        const Vec2 screen = canvas ? canvas->referenceResolution : screenSize;
        Vec2 p;
        const bool front = project(*cam, at, screen, p);
        w.onScreen = front && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
        // A maxDistance of zero or less means no upper limit.
        const bool inRange =
            w.distance >= hideWithin && (maxDistance <= 0 || w.distance <= maxDistance);
        if (!w.onScreen && clampToEdges) {
            const Vec2 centre = screen * 0.5f;
            Vec2 d = p - centre;
            if (!front && glm::length(d) < 1.0f) d = {0.0f, 1.0f};  // straight behind: bottom edge
            // At least 1, so a margin larger than half the screen cannot turn the direction round.
            const float hx = std::max(centre.x - edgeMargin, 1.0f);
            const float hy = std::max(centre.y - edgeMargin, 1.0f);
            // The smaller factor makes the ray from the centre stop at the nearer border. On 1920
            // x 1080 with margin 40, hx is 920 and hy 500; d = (1840, 200) gives 0.5 and 2.5, so p
            // becomes (1880, 640).
            const float scale = std::min(d.x != 0 ? hx / std::abs(d.x) : 1e9f,
                                         d.y != 0 ? hy / std::abs(d.y) : 1e9f);
            p = centre + d * scale;
        }
        w.screenPosition = p;
        // Clamping keeps an off-screen target visible, but the distance limits still apply.
        w.visible = inRange && (w.onScreen || clampToEdges);
    }
    if (marker) {
        marker->setActive(w.visible);
        if (w.visible) {
            RectTransform* rt = marker->getComponent<RectTransform>();
            if (!rt) rt = &marker->addComponent<RectTransform>(Rect{0, 0, 64, 64});
            // The rectangle is placed by its corner, so half its size is taken off to centre it on
            // the point.
            rt->rect.x = w.screenPosition.x - rt->rect.width * 0.5f;
            rt->rect.y = w.screenPosition.y - rt->rect.height * 0.5f;
        }
    }
    if (Text* text = w.distanceText.get(); text && w.visible)
        text->text = fmt::format("{:.0f} m", w.distance);
}

void HudWaypointSystem::LateUpdate() {
    for (auto& w : targets) update(w);
}

void HudWaypointSystem::fields(FieldVisitor& f) {
    f("camera", playerCamera);
    f("player", player);
    f("targets", targets);
    f("clampToEdges", clampToEdges);
    f("edgeMargin", edgeMargin);
    f("hideWithin", hideWithin);
    f("maxDistance", maxDistance);
    f("screenSize", screenSize);
}

}  // namespace cc
