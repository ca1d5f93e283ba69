/*
 * Works out what the HUD shows and leaves the drawing to others: the opacity of the driving
 * buttons, the objects that count as such buttons, the current ride, the nearest finish and the
 * visible world labels. Hud::refresh() calls currentRide() first, because findGoal() measures from
 * the position of the body it returns. DrivingButtons and currentRide() find the bike and
 * helicopter controls through the same two helpers, so both work from the same controls. State
 * between calls lives in ControlFade and DrivingButtons; the rest works from its arguments and the
 * game objects reached through them.
 */
#include "render/ui/hud_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gameplay/GameController.h"
#include "levels/DriveLevelComplete.h"
#include "levels/MegaRampLevelComp.h"
#include "levels/ParkingComplete.h"
#include "levels/RaceLevelComp.h"
#include "levels/RampCheck.h"
#include "levels/RampComplete.h"
#include "levels/ToyCarDelivery.h"
#include "levels/WoodRampLevelComp.h"
#include "platform/bike.h"
#include "platform/helicopter.h"
#include "platform/minimap.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"
#include "vehicle_hud/TouchButtonController.h"

namespace cc::render {

// ---- driving buttons ---------------------------------------------------------------------------

float ControlFade::target() const {
    return alwaysShow_ || last_ == InputKind::Pointer ? 1.0f : kHiddenAlpha;
}

// Moves the opacity at a constant rate, so a full crossing takes the same time at any frame rate,
// and one reversed halfway needs half the other direction's time. The min and max stop it exactly
// on the target, after which neither branch runs.
float ControlFade::update(float realDt) {
    const float to = target();
    // A negative step would push the opacity away from its target, where the min and max do not
    // catch it.
    const float dt = std::max(0.0f, realDt);
    const float span = 1.0f - kHiddenAlpha;
    if (alpha_ < to)
        alpha_ = std::min(to, alpha_ + span * dt / kFadeInSeconds);
    else if (alpha_ > to)
        alpha_ = std::max(to, alpha_ - span * dt / kFadeOutSeconds);
    return alpha_;
}

namespace {

// Tries the canvas first, then goes from the minimap to its parent helicopter and on to that one's
// control panel. Any missing link ends in null, which callers must expect.
const HeliControls* heliControls(const GameController& gc) {
    if (const GameObject* canvas = gc.HeliCanvas.get())
        if (const auto* h = canvas->getComponent<HeliControls>()) return h;
    // Otherwise it sits on the helicopter's control panel; the helicopter carries its map.
    if (const MiniMapCamera* map = gc.HeliMiniMap.get())
        if (const GameObject* heli = map->gameObject().parent())
            if (const auto* c = heli->getComponent<HelicopterController>())
                if (const GameObject* panel = c->controlPanel.get())
                    return panel->getComponent<HeliControls>();
    return nullptr;
}

const BikeControls* bikeControls(const GameController& gc) {
    const GameObject* canvas = gc.BikeCanvas.get();
    return canvas ? canvas->getComponent<BikeControls>() : nullptr;
}

}  // namespace

// Null pads and those beyond kMaxPads are dropped silently. One refresh() offers up to 13, five
// for the bike and eight for the helicopter, so a new button there may need a larger limit.
void DrivingButtons::add(const GameObject* pad) {
    if (pad && count_ < kMaxPads) pads_[count_++] = pad;
}

void DrivingButtons::refresh(const GameController* gc) {
    // Forgets the pads of the previous call, also when there is no controller.
    count_ = 0;
    if (!gc) return;
    auto object = [](const Ref<Button>& b) { return b ? &b->gameObject() : nullptr; };
    if (const BikeControls* b = bikeControls(*gc))
        for (const auto* r : {&b->throttle, &b->brake, &b->left, &b->right, &b->handbrake})
            add(object(*r));
    if (const HeliControls* h = heliControls(*gc))
        for (const auto* r : {&h->up, &h->down, &h->yawLeft, &h->yawRight, &h->forward, &h->back,
                              &h->left, &h->right})
            add(object(*r));
}

// Climbs from the object itself to the root, so an icon or text nested inside a button counts as
// part of it.
bool DrivingButtons::contains(const GameObject& o) const {
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (p->getComponent<TouchButtonController>() || p->getComponent<SteeringWheelInput>())
            return true;
        for (std::size_t i = 0; i < count_; ++i)
            if (pads_[i] == p) return true;
    }
    return false;
}

Ride currentRide(World& world, const GameController& gc) {
    Ride r;
    const Drivable* ride = nullptr;
    const Behaviour* body = nullptr;
    const Camera* camera = nullptr;
    if (gc.inCar) {
        if (const VehicleSceneManager* m = VehicleSceneManager::find(world)) {
            const CarController* car = m->activePlayerVehicle();
            // The same car seen through two bases: one gives the speed, the other the transform.
            // With no active car both stay null and the ride is not reported as driving.
            ride = car, body = car;
        }
        camera = gc.CarCam.get();
    } else if (gc.InBike) {
        if (const BikeControls* b = bikeControls(gc)) {
            const BikeController* bike = b->bike.get();
            ride = bike, body = bike;
        }
        camera = gc.BikeCam.get();
    } else if (gc.InHeli) {
        if (const HeliControls* h = heliControls(gc)) {
            const HelicopterController* heli = h->heli.get();
            ride = heli, body = heli;
        }
        camera = gc.HeliCam.get();
    } else {
        camera = gc.CharCam.get();
    }
    if (ride) {
        // Reversing at -12 km/h reads as 12.
        r.driving = true;
        r.speedKmh = std::abs(ride->speedKmh());
    }
    if (body)
        r.body = &body->transform();
    else if (!r.driving && gc.CharPlayer)
        r.body = &gc.CharPlayer->transform();
    // The camera drawing the screen: the one of the body in use, when it is on.
    if (camera && camera->enabled() && camera->gameObject().activeInHierarchy()) r.camera = camera;
    return r;
}

// ---- goal marker -------------------------------------------------------------------------------

const char* goalCaption(GoalKind kind) {
    switch (kind) {
        case GoalKind::RaceFinish:
            return "FINISH";
        case GoalKind::ParkingBay:
            return "PARKING";
        case GoalKind::RampFinish:
            return "RAMP FINISH";
        case GoalKind::Destination:
            return "DESTINATION";
        case GoalKind::Delivery:
            return "DELIVERY";
    }
    return "GOAL";
}

namespace {

// The kind of finish `o` carries, if any.
std::optional<GoalKind> finishOn(const GameObject& o) {
    // The order matters when one object carries several of these components: the first match names
    // the goal.
    if (o.getComponent<RaceLevelComp>()) return GoalKind::RaceFinish;
    if (o.getComponent<ParkingComplete>()) return GoalKind::ParkingBay;
    if (o.getComponent<RampComplete>() || o.getComponent<RampCheck>() ||
        o.getComponent<MegaRampLevelComp>() || o.getComponent<WoodRampLevelComp>())
        return GoalKind::RampFinish;
    if (o.getComponent<DriveLevelComplete>()) return GoalKind::Destination;
    if (o.getComponent<SpecialCarComplete>()) return GoalKind::Delivery;
    return std::nullopt;
}

float groundDistance(Vec3 a, Vec3 b) {
    // Height is ignored: a finish 3 m along x, 4 m along z and 50 m up is 5 m away.
    return std::hypot(a.x - b.x, a.z - b.z);
}

void search(const Transform& t, Vec3 from, std::optional<Goal>& best) {
    const GameObject& o = t.gameObject();
    // An inactive object hides its whole subtree from the search.
    if (!o.activeInHierarchy()) return;
    if (const auto kind = finishOn(o)) {
        // On equal distances the finish met first stays, since only a strictly nearer one replaces
        // it.
        const Vec3 at = t.position();
        const float d = groundDistance(at, from);
        if (!best || d < best->distance)
            best = Goal{*kind, Ref<Transform>(const_cast<Transform&>(t)), at, d};
    }
    // Goes on below a match too, as a nested finish may be nearer.
    for (int i = 0; i < t.childCount(); ++i)
        if (const Transform* c = t.child(i)) search(*c, from, best);
}

}  // namespace

std::optional<Goal> findGoalIn(const GameObject& level, Vec3 from) {
    std::optional<Goal> best;
    search(level.transform(), from, best);
    return best;
}

// The first active level that has a finish wins, in list order; distance only ranks finishes
// within one level. An active level without a finish does not end the search.
std::optional<Goal> findGoal(const GameController& gc, Vec3 from) {
    for (const auto* list : {&gc.levels, &gc.Race_Levels, &gc.MegaRams_Levels, &gc.WoodRamp_Levels})
        for (const Level_Data& level : *list)
            if (const GameObject* o = level.LevelObject.get(); o && o->activeInHierarchy())
                if (auto goal = findGoalIn(*o, from)) return goal;
    return std::nullopt;
}

// ---- world labels ------------------------------------------------------------------------------

float labelDistanceAlpha(float depth) {
    if (depth <= kLabelFadeStart) return 1.0f;
    // Also catches the FLT_MAX depth that Hud::drawLabels() gives to labels it cannot draw.
    if (depth >= kLabelFadeEnd) return 0.0f;
    return 1.0f - (depth - kLabelFadeStart) / (kLabelFadeEnd - kLabelFadeStart);
}

bool overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons, so boxes that merely share an edge do not overlap: one spanning 0 to 10
    // and one starting at 10 are apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

void labelVisibility(const std::vector<LabelBox>& labels, const std::vector<Rect>& hud,
                     std::vector<std::size_t>& order, std::vector<float>& alphas) {
    const std::size_t n = labels.size();
    // Each label starts hidden, so every early exit below leaves it so. `alphas` follows the index
    // of `labels`, while `order` lists those indices nearest first.
    alphas.assign(n, 0.0f);
    order.resize(n);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Stable, so labels at equal depth keep their input order and the same one wins each time.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return labels[a].depth < labels[b].depth;
    });
    // A text's box holds its line spacing: touching boxes are not yet overlapping letters.
    auto inked = [](Rect r) {
        // A 100 by 20 box shrinks to 92 by 14, moved in by 4 and 3.
        const float dx = r.width * 0.04f, dy = r.height * 0.15f;
        return Rect{r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
    };
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        const LabelBox l{inked(labels[i].rect), labels[i].depth};
        const float a = labelDistanceAlpha(l.depth);
        if (a <= 0.0f) continue;
        const bool underHud =
            std::any_of(hud.begin(), hud.end(), [&](const Rect& r) { return overlaps(l.rect, r); });
        // A label dropped here keeps alpha 0 and so cannot hide one behind it.
        if (underHud) continue;
        // Nearer ones were decided first: one already shown that overlaps hides this one.
        bool hidden = false;
        // Only labels that are themselves shown can hide another, however faint they are.
        for (std::size_t j = 0; j < k && !hidden; ++j)
            hidden = alphas[order[j]] > 0.0f && overlaps(l.rect, inked(labels[order[j]].rect));
        if (!hidden) alphas[i] = a;
    }
}

}  // namespace cc::render
