#pragma once
// UI components: state that game code drives and reads, that the desktop front
// end draws and feeds pointer and keyboard input into, and that tests and the
// console drive headless. Rectangles are in pixels of the canvas's reference
// resolution, origin top left (see Rect).
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/event.h"

namespace cc {

// Where a UI element sits on its canvas.
class RectTransform final : public Component {
    CC_COMPONENT(RectTransform)
  public:
    RectTransform() = default;
    explicit RectTransform(Rect r) : rect(r) {}

    // Relative to the top left of the nearest RectTransform above, or of the canvas.
    Rect rect;

    void fields(FieldVisitor& f) override;
};

// An object's rectangle in reference pixels from its canvas's top left: its own
// RectTransform offset by those above it. An object without one fills the
// nearest one above, or the whole reference area of its canvas.
Rect screenRect(const GameObject& object);

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Behaviour {
    CC_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;  // higher draws on top
    Vec2 referenceResolution{1920.0f, 1080.0f};
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    // The canvas a UI object draws on: the nearest one at or above it.
    static Canvas* of(const GameObject& object);

    void fields(FieldVisitor& f) override;
};

// Fades and locks whole panels. Only enabled groups count; a group that ignores
// its parents hides every group above it from everything below.
class CanvasGroup final : public Behaviour {
    CC_COMPONENT(CanvasGroup)
  public:
    float alpha = 1.0f;          // multiplies the alpha of everything below, 0..1
    bool interactable = true;    // false: selectables below take no input
    bool blocksRaycasts = true;  // false: the pointer passes through everything below
    bool ignoreParentGroups = false;

    // Over the groups at and above `object`.
    static float alphaOf(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsPointer(const GameObject& object);

    void fields(FieldVisitor& f) override;
};

// Something drawn on a canvas.
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;  // takes the pointer

    void fields(FieldVisitor& f) override;
};

// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

class Text final : public Graphic {
    CC_COMPONENT(Text)
  public:
    std::string text;  // rich-text tags such as <color=yellow>…</color> stay in the text
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    std::string font;  // empty: the front end's default font

    void fields(FieldVisitor& f) override;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
// Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial: 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
    CC_COMPONENT(Image)
  public:
    std::string sprite;  // sprite name; empty draws a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The drawn part of a Filled image, 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    void fields(FieldVisitor& f) override;

  private:
    float fillAmount_ = 1.0f;
};

// A control that takes input.
class Selectable : public Behaviour {
  public:
    bool interactable = true;

    // Takes input now: interactable, enabled, its object active in the
    // hierarchy, and no canvas group above withholds interaction or the pointer.
    bool isInteractable() const;
    // The pointer reaches it: enabled, active, and no canvas group above lets
    // the pointer pass through. Interactable or not.
    bool receivesPointer() const;

    void fields(FieldVisitor& f) override;
};

class Button final : public Selectable {
    CC_COMPONENT(Button)
  public:
    Button() = default;
    Button(const Button& o);  // a copy starts released

    Event<> onClick;
    // Pointer events reach their listeners whether or not the button is
    // interactable, so held controls can read a finger on a locked button.
    Event<> onPointerDown;
    Event<> onPointerUp;

    // Runs onClick while isInteractable(); returns whether it ran.
    bool click();
    // A finger or mouse button going down on the button: counts while
    // receivesPointer(). The matching up always reaches listeners.
    void pointerDown();
    void pointerUp();
    bool isPressed() const { return pressed_; }

    void OnDisable() override;  // lets go without an up event
    void fields(FieldVisitor& f) override;

  private:
    bool pressed_ = false;
};

class Toggle final : public Selectable {
    CC_COMPONENT(Toggle)
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    // Flips the state while isInteractable(); returns whether it did.
    bool click();

    void fields(FieldVisitor& f) override;

  private:
    bool isOn_ = true;
};

// How a slider looks and turns: a bar dragged along, or a steering wheel
// turned round its centre, the range's ends at +-wheelLockDegrees.
enum class SliderLook { Bar, Wheel };

class Slider final : public Selectable {
    CC_COMPONENT(Slider)
  public:
    Event<float> onValueChanged;
    SliderLook look = SliderLook::Bar;
    float wheelLockDegrees = 135;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    // Changing the range or rounding re-clamps the value, with notice.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    // Clamped to the range (either way round) and rounded with wholeNumbers;
    // fires onValueChanged when the stored value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // A finger or the mouse holding the handle (a steering wheel springs
    // back only when let go). Hiding the slider lets go.
    void beginDrag() { dragged_ = true; }
    void endDrag() { dragged_ = false; }
    bool isDragged() const { return dragged_; }

    void OnDisable() override { dragged_ = false; }
    void fields(FieldVisitor& f) override;

  private:
    float clampValue(float v) const;
    void set(float v, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    bool dragged_ = false;
};

class InputField final : public Selectable {
    CC_COMPONENT(InputField)
  public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    std::string placeholder;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; fires onValueChanged when the text changes.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // In characters (UTF-8 code points); 0 for no limit. A lower limit cuts the text.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    // Keyboard editing from the front end, while isInteractable().
    void focus();
    bool isFocused() const { return focused_; }
    void type(std::string_view characters);  // appends what fits under the limit
    void backspace();
    // Ends an edit: fires onEndEdit with the text and drops the focus.
    void endEdit();

    void OnDisable() override;  // drops the focus
    void fields(FieldVisitor& f) override;

  private:
    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
};

// Text drawn in the 3D world.
class TextMesh final : public Component {
    CC_COMPONENT(TextMesh)
  public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;  // world units per font unit
    int fontSize = 0;            // 0: the font's own size
    TextAnchor anchor = TextAnchor::MiddleCenter;

    void fields(FieldVisitor& f) override;
};

// A one-shot particle effect on a canvas (coins bursting from a label). How a
// burst looks is the front end's business; game code and tests see the count.
class UIParticleBurst final : public Behaviour {
    CC_COMPONENT(UIParticleBurst)
  public:
    UIParticleBurst() = default;
    UIParticleBurst(const UIParticleBurst& o);  // a copy has not played

    float duration = 1.0f;  // game seconds a burst lasts
    int particles = 20;     // per burst

    // Starts a burst, restarting one in flight. Like other effects, nothing
    // plays on an inactive object or a disabled component.
    void play();
    void stop();
    bool isPlaying() const;
    int burstCount() const { return bursts_; }
    double startTime() const { return startedAt_; }  // game time of the last burst

    void OnDisable() override;
    void fields(FieldVisitor& f) override;

  private:
    int bursts_ = 0;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace cc
