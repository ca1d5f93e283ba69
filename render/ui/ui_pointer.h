#pragma once
// Mouse and fingers on the UI: presses, holds, clicks, slider drags and the
// text field focus. Positions are window pixels.
//
// A press goes to the control under the pointer and stays with it until the
// release, wherever the pointer wanders (a finger sliding off the throttle
// keeps it held until it lifts). A release over the same control clicks it.
#include <map>

#include "platform/engine.h"
#include "platform/ui.h"
#include "render/ui/button_holds.h"

namespace cc::render {

class UiPointer {
  public:
    explicit UiPointer(ButtonHolds& holds) : holds_(holds) {}

    void press(World& world, int pointer, Vec2 position, Vec2 windowSize);
    void move(World& world, int pointer, Vec2 position, Vec2 windowSize);
    void release(World& world, int pointer, Vec2 position, Vec2 windowSize);
    // Lets go of everything without clicking (focus loss, a finger cancelled).
    void cancel(int pointer);
    void cancelAll();

    bool isPressing(int pointer) const { return presses_.contains(pointer); }

  private:
    struct Press {
        Ref<Selectable> control;
        Ref<Slider> dragging;
        Rect sliderRect;
        float wheelAngle = 0;  // degrees, the pointer round a wheel's centre at the last move
    };
    ButtonHolds& holds_;
    std::map<int, Press> presses_;
};

// The slider value under `position`: left to right, or bottom to top for a
// slider taller than wide.
float sliderValueAt(const Slider& slider, Rect rect, Vec2 position);

// Degrees of the pointer round the centre of `rect`: 0 straight up, clockwise positive.
float wheelAngleAt(Rect rect, Vec2 position);

// The text field with the keyboard focus, if any.
InputField* focusedField(const World& world);

}  // namespace cc::render
