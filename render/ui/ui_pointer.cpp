/*
 * Follows each pointer from press to release and turns it into button holds, clicks, slider values
 * and text focus. press() hit-tests and files a Press under the pointer's id; move() and release()
 * look it up and ignore an id without one. Buttons go down through holds_, which belongs to the
 * caller, while slider drags run from beginDrag() to endDrag(). Release and cancel both have to
 * undo the hold and the drag.
 */
#include "render/ui/ui_pointer.h"

#include <algorithm>
#include <cmath>

#include "render/ui/ui_layout.h"

namespace cc::render {

float sliderValueAt(const Slider& slider, Rect rect, Vec2 position) {
    const bool vertical = rect.height > rect.width;
    // y grows downwards, so a vertical slider is measured from its bottom edge: top 100, height
    // 200 and the pointer at 150 give (300 - 150) / 200 = 0.75.
    float t = vertical ? (rect.y + rect.height - position.y) / std::max(rect.height, 1.0f)
                       : (position.x - rect.x) / std::max(rect.width, 1.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    return slider.minValue() + (slider.maxValue() - slider.minValue()) * t;
}

float wheelAngleAt(Rect rect, Vec2 position) {
    const Vec2 d = position - Vec2(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // Swapping the usual atan2 arguments puts zero at the top: an offset of (10, 0) gives 90 and
    // (0, 10) gives 180.
    return glm::degrees(std::atan2(d.x, -d.y));
}

InputField* focusedField(const World& world) {
    for (InputField* f : world.findObjectsOfType<InputField>())
        if (f->isFocused()) return f;
    return nullptr;
}

void UiPointer::press(World& world, int pointer, Vec2 position, Vec2 windowSize) {
    // A second press without a release in between would otherwise leave the old hold or drag open.
    cancel(pointer);
    const PointerHit hit = hitTest(world, windowSize, position);

    // Pressing anywhere but the field being edited ends its edit, as tapping
    // away from a phone's text box does.
    if (InputField* editing = focusedField(world); editing && editing != hit.control)
        editing->endEdit();

    if (!hit.control) return;
    Press p{Ref<Selectable>(hit.control), {}, hit.controlRect};
    if (auto* button = dynamic_cast<Button*>(hit.control)) {
        holds_.hold(*button, {Holder::Pointer, pointer});
    } else if (auto* slider = dynamic_cast<Slider*>(hit.control)) {
        if (slider->isInteractable()) {
            p.dragging = Ref<Slider>(slider);
            slider->beginDrag();
            // A wheel turns from where it is grabbed; a bar jumps to the finger.
            if (slider->look == SliderLook::Wheel)
                p.wheelAngle = wheelAngleAt(hit.controlRect, position);
            else
                slider->setValue(sliderValueAt(*slider, hit.controlRect, position));
        }
    } else if (auto* field = dynamic_cast<InputField*>(hit.control)) {
        field->focus();
    }
    // Stored even if no branch above acted: a toggle waits for the release, and a slider that is
    // not interactable has an empty dragging, so move() skips it.
    presses_[pointer] = std::move(p);
}

void UiPointer::move(World&, int pointer, Vec2 position, Vec2) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    Press& p = it->second;
    Slider* s = p.dragging.get();
    if (!s || !s->isInteractable()) return;
    if (s->look != SliderLook::Wheel) {
        s->setValue(sliderValueAt(*s, p.sliderRect, position));
        return;
    }
    // The turn since the last move, the short way round, so the wheel can
    // be wound past the bottom without jumping.
    const float angle = wheelAngleAt(p.sliderRect, position);
    // From 170 to -170 the difference is -340; -340 + 540 = 200, less 180 is a turn of 20. The 540
    // also keeps the argument positive, since fmod keeps its sign.
    float turn = std::fmod(angle - p.wheelAngle + 540.0f, 360.0f) - 180.0f;
    p.wheelAngle = angle;
    // The value range spans the lock on both sides: a range of 2 with a lock of 90 gives 2 / 180
    // per degree.
    const float perDegree =
        (s->maxValue() - s->minValue()) / (2.0f * std::max(s->wheelLockDegrees, 1.0f));
    s->setValue(s->value() + turn * perDegree);
}

void UiPointer::release(World& world, int pointer, Vec2 position, Vec2 windowSize) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    const Press p = std::move(it->second);
    // Taken out before a click runs, so code called by the click finds the pointer no longer
    // pressing.
    presses_.erase(it);
    if (Slider* s = p.dragging.get()) s->endDrag();

    Button* released = holds_.release({Holder::Pointer, pointer});
    Selectable* control = p.control.get();
    if (!control || p.dragging) return;
    // A click needs the release over the control it began on.
    if (hitTest(world, windowSize, position).control != control) return;
    if (released)
        released->click();
    else if (auto* toggle = dynamic_cast<Toggle*>(control))
        toggle->click();
}

void UiPointer::cancel(int pointer) {
    holds_.release({Holder::Pointer, pointer});
    if (auto it = presses_.find(pointer); it != presses_.end()) {
        if (Slider* s = it->second.dragging.get()) s->endDrag();
        presses_.erase(it);
    }
}

void UiPointer::cancelAll() {
    // Erasing through cancel() here would invalidate the loop's iterator, so the map is emptied
    // after it.
    for (auto& [id, p] : presses_) {
        holds_.release({Holder::Pointer, id});
        if (Slider* s = p.dragging.get()) s->endDrag();
    }
    presses_.clear();
}

}  // namespace cc::render
