#pragma once
// Where UI objects land in the window and which one the pointer is on.
//
// Every screen-space canvas maps its reference area onto the whole window,
// stretched per axis: rectangles are laid out in reference pixels from the top
// left with no anchors, so stretching keeps edges at the window's edges.
// Canvases draw from the lowest sorting order up (ties in scene order); within
// a canvas, parents draw before children and siblings in order, so the last
// drawn is the topmost. A canvas nested in another draws in its own slot.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cc::render {

struct UiNode {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    Rect rect;  // window pixels
};

// The scale from a canvas's reference pixels to window pixels.
Vec2 canvasScale(const Canvas& canvas, Vec2 windowSize);

// Active objects of every enabled screen-space canvas, bottom first.
std::vector<UiNode> uiDrawOrder(const World& world, Vec2 windowSize);

struct PointerHit {
    GameObject* object = nullptr;   // topmost pointer target under the point, if any
    Selectable* control = nullptr;  // the control taking its events: on it or above it
    Rect controlRect;               // window pixels
};

// The topmost enabled raycast-target graphic or enabled control under `point`
// (window pixels) whose canvas groups let the pointer in. Whatever it is, it
// hides everything below: a panel's backdrop swallows clicks meant for the
// menu under it.
PointerHit hitTest(const World& world, Vec2 windowSize, Vec2 point);

// The control an event on `object` goes to: the nearest active, enabled
// Button, Toggle, Slider or InputField at or above it.
Selectable* controlAt(GameObject& object);

// A node's rectangle in window pixels.
Rect windowRect(const GameObject& object, Vec2 windowSize);

}  // namespace cc::render
