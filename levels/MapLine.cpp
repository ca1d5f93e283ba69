/*
 * Keeps a line drawn along the navigation path between two objects. Each fixed step checks whether
 * the ends have moved, asks for a new path if so, fills the line with the densified corners and
 * scrolls its texture. The last path and the ends it was asked for are kept between steps.
 */
#include "levels/MapLine.h"

#include "platform/rendering.h"

namespace cc {

std::vector<Vec3> MapLine::densify(const std::vector<Vec3>& corners, int factor) {
    if (corners.size() < 2) return corners;
    // A negative factor counts as 0, which returns just the corners.
    const int extra = std::max(0, factor);
    std::vector<Vec3> out;
    out.reserve((corners.size() - 1) * size_t(extra + 1) + 1);
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vec3 a = corners[i], b = corners[i + 1];
        out.push_back(a);
        // Divides the segment evenly without reaching b, which the next segment or the final push
        // adds. With factor 5, corners at x = 0 and x = 6 give 0, 1, 2, 3, 4, 5 and then 6.
        for (int j = 1; j <= extra; ++j) out.push_back(a + (b - a) * (float(j) / float(extra + 1)));
    }
    out.push_back(corners.back());
    return out;
}

void MapLine::Awake() {
    // The duplicate never becomes Instance, so its OnDestroy() leaves the first one registered.
    if (Instance && Instance != this) {
        world().destroy(gameObject());
        return;
    }
    Instance = this;
}

void MapLine::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MapLine::Start() {
    if (!lineRenderer)
        if (auto* own = gameObject().getComponent<LineRenderer>())
            lineRenderer = Ref<LineRenderer>(*own);
    path_ = {};
}

// Both ends must be set; FixedUpdate() checks that first. Distances run from the last asked
// positions, not the last step's, so slow creeping adds up until it passes the limit.
bool MapLine::endsMoved() const {
    if (!asked_ || path_.status == NavMeshPathStatus::Invalid) return true;
    return glm::distance(startPoint->transform().position(), askedFrom_) > kRequeryDistance ||
           glm::distance(endPoint->transform().position(), askedTo_) > kRequeryDistance;
}

void MapLine::FixedUpdate() {
    if (startPoint && endPoint) {
        LineRenderer* line = lineRenderer.get();
        if (endsMoved()) {
            askedFrom_ = startPoint->transform().position();
            askedTo_ = endPoint->transform().position();
            asked_ = true;
            // When the query fails, the line keeps the points it had.
            if (calculatePath(world(), askedFrom_, askedTo_, kAllAreas, path_) && line)
                line->positions = densify(path_.corners, interpolationFactor);
        }
        if (path_.status != NavMeshPathStatus::Invalid) {
            if (line) {
                textureOffset += textureSpeed * float(world().time().deltaTime);
                if (MaterialPtr m = line->material()) m->setMainTextureOffset({textureOffset, 0});
            }
        }
    }
    // Done on every step, even without ends: x and z stay, only the height is forced.
    const Vec3 p = transform().position();
    transform().setPosition({p.x, position.y, p.z});
}

void MapLine::fields(FieldVisitor& f) {
    f.shown("Instance", Instance == this);
    f("lineRenderer", lineRenderer);
    f("startPoint", startPoint);
    f("endPoint", endPoint);
    f("textureSpeed", textureSpeed);
    f("interpolationFactor", interpolationFactor);
    f("textureOffset", textureOffset);
    f("position", position);
    static constexpr const char* kStatus[] = {"complete", "partial", "invalid"};
    // The enum value picks the text, so kStatus must keep the enum's order.
    f.shown("status", std::string(kStatus[int(path_.status)]));
    f.shown("corners", int(path_.corners.size()));
    f.shown("points", lineRenderer ? int(lineRenderer->positions.size()) : 0);
}

}  // namespace cc
