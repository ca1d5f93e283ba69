/*
 * Builds screen elements as new world objects and returns them for further wiring. A button is a
 * panel with a click component and a caption label laid over it.
 */
#include "content/gameplay/ui_parts.h"

namespace cc::ui {

GameObject& canvas(World& world, const std::string& name, int sortingOrder) {
    GameObject& o = world.createObject(name);
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

GameObject& panel(World& world, const std::string& name, GameObject& parent, Rect rect, Color color,
                  bool active) {
    GameObject& o = world.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().rect = rect;
    o.addComponent<Image>().color = color;
    if (!active) o.setActive(false);
    return o;
}

Text& label(World& world, const std::string& name, GameObject& parent, Rect rect,
            const std::string& text, int fontSize, TextAnchor alignment) {
    GameObject& o = world.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().rect = rect;
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    // Otherwise a caption could take the press meant for the button under it.
    t.raycastTarget = false;
    return t;
}

Button& button(World& world, const std::string& name, GameObject& parent, Rect rect,
               const std::string& caption, Behaviour* target, const std::string& operation,
               OperationArg arg) {
    GameObject& o = panel(world, name, parent, rect, {0.12f, 0.45f, 0.85f, 0.9f});
    Button& b = o.addComponent<Button>();
    // Without both a target and an operation the button gets no listener, and the caller can add
    // its own.
    if (target && !operation.empty()) b.onClick.addListener(*target, operation, std::move(arg));
    // The caption is 45% of the button's height, capped at 40: a height of 80 gives 36, and 90
    // gives 40.5, held to 40.
    label(world, "Caption", o, {0, 0, rect.width, rect.height}, caption,
          int(std::min(rect.height * 0.45f, 40.0f)));
    return b;
}

}  // namespace cc::ui
