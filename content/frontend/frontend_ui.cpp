/*
 * Creates the front end's widgets as children of a given parent and returns the part a caller is
 * likely to change next. The card is the base piece: buttons, modals and progress bars each start
 * from one and put their own parts inside it. Child rects start again from 0, 0 within the card
 * that holds them.
 */
#include "content/frontend/frontend_ui.h"

#include <algorithm>

namespace cc::frontui {

GameObject& card(World& w, const std::string& name, GameObject& parent, Rect rect, Color color,
                 bool rounded) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().rect = rect;
    Image& img = o.addComponent<Image>();
    img.color = color;
    // A sprite name the front end has no picture for draws as a rounded rectangle.
    if (rounded) img.sprite = "rounded";
    return o;
}

Text& text(World& w, const std::string& name, GameObject& parent, Rect rect,
           const std::string& content, int size, TextAnchor align, Color color) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().rect = rect;
    Text& t = o.addComponent<Text>();
    t.text = content;
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    // Text takes no pointer hits, so a click on a caption reaches the button under it.
    t.raycastTarget = false;
    return t;
}

Button& button(World& w, const std::string& name, GameObject& parent, Rect rect,
               const std::string& caption, Behaviour* target, const std::string& operation,
               OperationArg arg, Color color, Color captionColor) {
    GameObject& o = card(w, name, parent, rect, color);
    Button& b = o.addComponent<Button>();
    // Without both a target and an operation no listener is added, and the caller can add its own
    // to the returned button.
    if (target && !operation.empty()) b.onClick.addListener(*target, operation, std::move(arg));
    // The caption size follows the height and drops the fraction: 90 gives 37.8, so 37. A height
    // of 40 would give 16.8 and is raised to 22.
    text(w, "Caption", o, {0, 0, rect.width, rect.height}, caption,
         int(std::clamp(rect.height * 0.42f, 22.0f, 48.0f)), TextAnchor::MiddleCenter,
         captionColor);
    return b;
}

GameObject& modal(World& w, const std::string& name, GameObject& parent, Rect cardRect,
                  const std::string& title, GameObject** cardOut) {
    GameObject& dim = card(w, name, parent, {0, 0, 1920, 1080}, kDim, false);
    GameObject& box = card(w, "Card", dim, cardRect);
    if (!title.empty())
        text(w, "Title", box, {0, 24, cardRect.width, 80}, "<b>" + title + "</b>", 54);
    if (cardOut) *cardOut = &box;
    // The dim layer is returned because the card is its child, so switching this one object shows
    // or hides both.
    return dim;
}

Image& progressBar(World& w, const std::string& name, GameObject& parent, Rect rect) {
    GameObject& frame = card(w, name, parent, rect, {0.16f, 0.19f, 0.27f, 1});
    GameObject& bar = w.createObject("Fill", &frame.transform());
    // An inset of 6 on each side: a 400 by 40 frame holds a 388 by 28 fill.
    bar.addComponent<RectTransform>().rect = {6, 6, rect.width - 12, rect.height - 12};
    Image& fill = bar.addComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.color = kAccent;
    fill.setFillAmount(0);
    return fill;
}

}  // namespace cc::frontui
