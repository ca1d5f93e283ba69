/*
 * Gives the UI components their behaviour: placement in reference pixels, group fading and
 * blocking, and the controls' reactions to input. Layout and group questions are answered on
 * demand by walking up the parents, so nothing here has to be refreshed when an object moves or a
 * group changes. Controls first ask whether they may react, then store the new state, then call
 * their listeners, so a listener that reads the control sees the new value. Disabling a button or
 * an input field drops its half-finished input without an event.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace cc {

namespace {

constexpr Vec2 kDefaultResolution{1920.0f, 1080.0f};

// Adds up the offsets from the root down; sizes are not inherited. A child at (10, 20) sized 80x30
// under a root-level parent at (100, 50) lands at (110, 70), still 80x30.
Rect rectBelow(const GameObject& o, Vec2 resolution) {
    const Rect parent = o.parent() ? rectBelow(*o.parent(), resolution)
                                   : Rect{0.0f, 0.0f, resolution.x, resolution.y};
    const auto* rt =
        static_cast<const RectTransform*>(o.componentOfKind(ComponentKind::RectTransform));
    // An object without a rect is transparent to layout: its children are placed in its parent's
    // rect.
    if (!rt) return parent;
    return {parent.x + rt->rect.x, parent.y + rt->rect.y, rt->rect.width, rt->rect.height};
}

// Visits the enabled groups from `o` upward; `fn` returns false to stop.
template <class Fn>
void forEachGroup(const GameObject& o, Fn&& fn) {
    for (const GameObject* g = &o; g; g = g->parent()) {
        // Set per object, so a group that ignores its parents still lets the other groups on the
        // same object be visited before the walk ends.
        bool last = false;
        for (const auto& c : g->components()) {
            if (c->componentKind() != ComponentKind::CanvasGroup || !c->alive()) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            if (!group->enabled()) continue;
            if (!fn(*group)) return;
            last = last || group->ignoreParentGroups;
        }
        if (last) return;
    }
}

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// UTF-8: every byte but a continuation byte starts a character.
bool startsCharacter(char c) {
    // For example "é" is the bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

int characterCount(std::string_view s) {
    return int(std::count_if(s.begin(), s.end(), startsCharacter));
}

// Bytes taken by the first `n` characters of `s`.
std::size_t prefixBytes(std::string_view s, int n) {
    // Stops where character n, counted from 0, begins. For "aéb" and n = 2 that is byte 3, so "aé"
    // is kept whole. A shorter string returns its full size.
    int seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (startsCharacter(s[i]) && seen++ == n) return i;
    return s.size();
}

// Indexed by the enum's value, so the names must stay in TextAnchor's order.
const char* anchorName(TextAnchor a) {
    static constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                             "LowerLeft",  "LowerCenter",  "LowerRight"};
    return kNames[int(a)];
}

}  // namespace

// ---- layout -----------------------------------------------------------------------------------

void RectTransform::fields(FieldVisitor& f) {
    f("rect", rect);
    f.shown("screenRect", screenRect(gameObject()));
}

// The nearest canvas sets the resolution, but the rects are summed up to the root, past that
// canvas if it has parents.
Rect screenRect(const GameObject& object) {
    const Canvas* canvas = Canvas::of(object);
    return rectBelow(object, canvas ? canvas->referenceResolution : kDefaultResolution);
}

// The object itself counts, so a canvas finds itself; the nearest one upward wins.
Canvas* Canvas::of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Component* c = o->componentOfKind(ComponentKind::Canvas))
            return static_cast<Canvas*>(c);
    return nullptr;
}

void Canvas::fields(FieldVisitor& f) {
    f("sortingOrder", sortingOrder);
    f("referenceResolution", referenceResolution);
    f.shown("renderMode",
            renderMode == RenderMode::WorldSpace ? "WorldSpace" : "ScreenSpaceOverlay");
}

// Multiplies the groups' alphas, each clamped first: 0.5 inside 0.5 gives 0.25. Without a group
// the result is 1.
float CanvasGroup::alphaOf(const GameObject& object) {
    float alpha = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= clamp01(g.alpha);
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the return value, so the walk stops at the first group that says no.
    forEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

// Works as allowsInteraction does, but on blocksRaycasts.
bool CanvasGroup::allowsPointer(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

void CanvasGroup::fields(FieldVisitor& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

// ---- graphics ---------------------------------------------------------------------------------

void Graphic::fields(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

void Text::fields(FieldVisitor& f) {
    Graphic::fields(f);
    f("text", text);
    f("fontSize", fontSize);
    f.shown("alignment", anchorName(alignment));
    f("richText", richText);
    f("font", font);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

void Image::fields(FieldVisitor& f) {
    Graphic::fields(f);
    f("sprite", sprite);
    f("imageType", type);  // "type" is the component's, in print
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
    f.shown("fillAmount", fillAmount_);
}

// ---- controls ---------------------------------------------------------------------------------

bool Selectable::isInteractable() const {
    // Stricter than receivesPointer: a control with interactable off still receives the pointer
    // but cannot be clicked.
    return interactable && receivesPointer() && CanvasGroup::allowsInteraction(gameObject());
}

bool Selectable::receivesPointer() const {
    return isActiveAndEnabled() && CanvasGroup::allowsPointer(gameObject());
}

void Selectable::fields(FieldVisitor& f) {
    f("interactable", interactable);
    f.shown("isInteractable", isInteractable());
}

// Lists what is copied. pressed_ is left out, so a copy of a held button does not start out held.
Button::Button(const Button& o)
    : Selectable(o),
      onClick(o.onClick),
      onPointerDown(o.onPointerDown),
      onPointerUp(o.onPointerUp) {}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

// Asks only receivesPointer, so a button that is not interactable still reports presses; click()
// is the one that refuses. A second press before the release is ignored.
void Button::pointerDown() {
    if (pressed_ || !receivesPointer()) return;
    pressed_ = true;
    onPointerDown.invoke();
}

// Needs only an earlier press, so the release still arrives if a group has blocked the pointer
// since.
void Button::pointerUp() {
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.invoke();
}

// The press is forgotten without onPointerUp, and a later pointerUp() then does nothing.
void Button::OnDisable() {
    pressed_ = false;
}

void Button::fields(FieldVisitor& f) {
    Selectable::fields(f);
    f("onClick", onClick);
    f("onPointerDown", onPointerDown);
    f("onPointerUp", onPointerUp);
    f.shown("pressed", pressed_);
}

// Listeners hear only real changes. isOn_ is stored first, so a listener that sets the same value
// again does not recurse.
void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(on);
}

bool Toggle::click() {
    if (!isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::fields(FieldVisitor& f) {
    Selectable::fields(f);
    f("onValueChanged", onValueChanged);
    f.shown("isOn", isOn_);
}

// Sorts the limits first, so a slider whose minimum lies above its maximum still clamps. Rounding
// follows the clamp.
float Slider::clampValue(float v) const {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = v < lo ? lo : (v > hi ? hi : v);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float next = clampValue(v);
    // Compares the clamped value: a slider of 0 to 10 standing at 10 and set to 15 stays at 10 and
    // fires no event.
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.invoke(next);
}

// Applies the new limit to the current value at once, which can notify: raising the minimum to 5
// with the value at 2 moves it to 5 and calls the listeners. The maximum and whole-number setters
// do the same.
void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. Reversed limits work, as both differences change sign:
    // from 10 to 0, the value 7.5 gives 0.25.
    if (max_ == min_) return 0.0f;
    return clamp01((value_ - min_) / (max_ - min_));
}

// t is not limited here; setValue clamps the outcome. For a range of 10 to 20, t = 0.25 gives
// 12.5.
void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * t);
}

// The range and value go through their setters, which keep the value inside.
void Slider::fields(FieldVisitor& f) {
    Selectable::fields(f);
    f("onValueChanged", onValueChanged);
    f.shown("value", value_);
    f.shown("minValue", min_);
    f.shown("maxValue", max_);
    f.shown("wholeNumbers", whole_);
    f.shown("look", look == SliderLook::Wheel ? "Wheel" : "Bar");
    f("wheelLockDegrees", wheelLockDegrees);
    f.shown("dragged", dragged_);
}

void InputField::setText(std::string text) {
    // The limit counts characters, so the cut falls between them and not inside a UTF-8 sequence.
    // A limit of 0 means none.
    if (limit_ > 0) text.resize(prefixBytes(text, limit_));
    // Compared after the cut, so text that differs only beyond the limit raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    const std::string value = text_;  // listeners may edit the field
    onValueChanged.invoke(value);
}

void InputField::setTextWithoutNotify(std::string text) {
    if (limit_ > 0) text.resize(prefixBytes(text, limit_));
    text_ = std::move(text);
}

void InputField::setCharacterLimit(int limit) {
    // Negative limits become 0, which is no limit. The text is then set again, so a shorter limit
    // cuts it and notifies listeners.
    limit_ = std::max(0, limit);
    setText(text_);
}

void InputField::focus() {
    if (isInteractable()) focused_ = true;
}

void InputField::type(std::string_view characters) {
    if (!isInteractable()) return;
    if (limit_ > 0) {
        // Cuts the input, not the joined text: with a limit of 5 and "abc" present, typing "xyz"
        // leaves room for 2 and gives "abcxy".
        const int room = limit_ - characterCount(text_);
        if (room <= 0) return;
        characters = characters.substr(0, prefixBytes(characters, room));
    }
    if (characters.empty()) return;
    setText(text_ + std::string(characters));
}

void InputField::backspace() {
    if (!isInteractable() || text_.empty()) return;
    // Steps back from the last byte to the start of its character: in "aé" cut goes from 2 to 1,
    // which leaves "a".
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && !startsCharacter(text_[cut])) --cut;
    setText(text_.substr(0, cut));
}

// Fires whether or not the field had focus or its text changed. The listeners get a copy, as they
// may edit the field.
void InputField::endEdit() {
    focused_ = false;
    const std::string value = text_;
    onEndEdit.invoke(value);
}

void InputField::OnDisable() {
    focused_ = false;
}

void InputField::fields(FieldVisitor& f) {
    Selectable::fields(f);
    f("onValueChanged", onValueChanged);
    f("onEndEdit", onEndEdit);
    f("placeholder", placeholder);
    f.shown("text", text_);
    f.shown("characterLimit", limit_);
    f.shown("focused", focused_);
}

// ---- 3D text and effects ----------------------------------------------------------------------

void TextMesh::fields(FieldVisitor& f) {
    f("text", text);
    f("color", color);
    f("characterSize", characterSize);
    f("fontSize", fontSize);
    f.shown("anchor", anchorName(anchor));
}

// Copies the settings only; the new burst is not playing and its count does not carry over.
UIParticleBurst::UIParticleBurst(const UIParticleBurst& o)
    : Behaviour(o), duration(o.duration), particles(o.particles) {}

// Calling it during a burst restarts the clock and counts another burst. On an inactive or
// disabled object it does nothing.
void UIParticleBurst::play() {
    if (!isActiveAndEnabled()) return;
    ++bursts_;
    playing_ = true;
    startedAt_ = world().time().time;
}

void UIParticleBurst::stop() {
    playing_ = false;
}

// Worked out from the world's clock. playing_ stays set after a burst runs out, so ask this method
// and not the flag.
bool UIParticleBurst::isPlaying() const {
    return playing_ && world().time().time < startedAt_ + double(duration);
}

void UIParticleBurst::OnDisable() {
    stop();
}

void UIParticleBurst::fields(FieldVisitor& f) {
    f("duration", duration);
    f("particles", particles);
    f.shown("bursts", bursts_);
    f.shown("playing", isPlaying());
}

}  // namespace cc
