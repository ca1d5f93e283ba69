#pragma once
// Small builders for the gameplay scene's screens: panels, labels and buttons
// at rectangles of a 1920x1080 canvas.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cc::ui {

GameObject& canvas(World& world, const std::string& name, int sortingOrder);
GameObject& panel(World& world, const std::string& name, GameObject& parent, Rect rect, Color color,
                  bool active = true);
Text& label(World& world, const std::string& name, GameObject& parent, Rect rect,
            const std::string& text, int fontSize = 36,
            TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a caption; `target`'s operation runs on click when given.
Button& button(World& world, const std::string& name, GameObject& parent, Rect rect,
               const std::string& caption, Behaviour* target = nullptr,
               const std::string& operation = {}, OperationArg arg = {});

}  // namespace cc::ui
