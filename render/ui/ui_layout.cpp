/*
 * Works out where UI objects lie in the window and which one a point lands on. uiDrawOrder() sorts
 * the canvases and flattens their object trees into one list, bottom first; hitTest() reads that
 * list backwards, so what is drawn last is hit first. From the object hit, controlAt() climbs to
 * the control that gets the event. No layout is cached: each call reads the world as it is.
 */
#include "render/ui/ui_layout.h"

#include <algorithm>

namespace cc::render {

namespace {

Rect scaled(Rect r, Vec2 s) {
    return {r.x * s.x, r.y * s.y, r.width * s.x, r.height * s.y};
}

void collect(GameObject& object, Canvas& canvas, Vec2 windowSize, bool isRoot,
             std::vector<UiNode>& out) {
    if (!object.activeInHierarchy()) return;
    // isRoot lets a canvas's own object through; without it each canvas would come out empty.
    if (!isRoot && object.componentOfKind(ComponentKind::Canvas)) return;  // drawn in its own slot
    out.push_back({&object, &canvas, scaled(screenRect(object), canvasScale(canvas, windowSize))});
    for (const auto& child : object.children()) collect(*child, canvas, windowSize, false, out);
}

// Interactability is not asked, so a control that is enabled but not interactable still blocks
// what lies under it.
bool takesPointer(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
            if (g->raycastTarget) return true;
        if (const auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->enabled())
            return true;
    }
    return false;
}

}  // namespace

Vec2 canvasScale(const Canvas& canvas, Vec2 windowSize) {
    const Vec2 ref = canvas.referenceResolution;
    // A 1280 wide reference in a 1920 wide window gives 1.5; an axis without a reference size
    // stays unscaled.
    return {ref.x > 0 ? windowSize.x / ref.x : 1.0f, ref.y > 0 ? windowSize.y / ref.y : 1.0f};
}

std::vector<UiNode> uiDrawOrder(const World& world, Vec2 windowSize) {
    std::vector<Canvas*> canvases;
    for (Component* k : world.registered(Registry::Canvases)) {
        if (!k || !k->gameObject().activeInHierarchy()) continue;
        auto* c = static_cast<Canvas*>(k);
        if (c->enabled() && c->renderMode == RenderMode::ScreenSpaceOverlay) canvases.push_back(c);
    }
    // Scene order among equal sorting orders.
    std::sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        // std::sort is not stable, so ties need the explicit scene order below.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return world.comesBefore(a->gameObject(), b->gameObject());
    });
    std::vector<UiNode> out;
    for (Canvas* c : canvases) collect(c->gameObject(), *c, windowSize, true, out);
    return out;
}

Selectable* controlAt(GameObject& object) {
    // Starts at the object itself, so a label inside a button leads to the button; disabled
    // controls on the way are passed over.
    for (GameObject* o = &object; o; o = o->parent())
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

PointerHit hitTest(const World& world, Vec2 windowSize, Vec2 point) {
    const std::vector<UiNode> nodes = uiDrawOrder(world, windowSize);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject& o = *it->object;
        if (!it->rect.contains(point) || !takesPointer(o) || !CanvasGroup::allowsPointer(o))
            continue;
        PointerHit hit{&o, controlAt(o), {}};
        if (hit.control) hit.controlRect = windowRect(hit.control->gameObject(), windowSize);
        return hit;
    }
    return {};
}

Rect windowRect(const GameObject& object, Vec2 windowSize) {
    const Canvas* canvas = Canvas::of(object);
    const Vec2 s = canvas ? canvasScale(*canvas, windowSize) : Vec2(1.0f);
    return scaled(screenRect(object), s);
}

}  // namespace cc::render
