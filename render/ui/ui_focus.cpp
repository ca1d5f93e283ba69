/*
 * Turns keys and pad inputs into menu commands and carries them out on the one button that holds
 * the focus. A command from navCommandFor() goes to apply(), which moves the focus or clicks a
 * button. The list of reachable buttons is rebuilt by navigable() on each call, so a screen that
 * changed between two commands needs no notification; focused_ is the sole state kept. apply()
 * does not ask menuActive() itself, that is up to the caller.
 */
#include "render/ui/ui_focus.h"

#include <cmath>
#include <limits>

#include "render/ui/ui_layout.h"

namespace cc::render {

namespace {

Vec2 centre(Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

NavCommand navCommandFor(KeyCode key) {
    switch (key) {
        case KeyCode::UpArrow:
        case KeyCode::W:
            return NavCommand::Up;
        case KeyCode::DownArrow:
        case KeyCode::S:
            return NavCommand::Down;
        case KeyCode::LeftArrow:
        case KeyCode::A:
            return NavCommand::Left;
        case KeyCode::RightArrow:
        case KeyCode::D:
            return NavCommand::Right;
        case KeyCode::Return:
        case KeyCode::Space:
            return NavCommand::Press;
        case KeyCode::Escape:
        case KeyCode::Backspace:
            return NavCommand::Back;
        default:
            return NavCommand::None;
    }
}

NavCommand navCommandFor(PadInput input) {
    switch (input) {
        case PadInput::DpadUp:
        case PadInput::LeftStickUp:
            return NavCommand::Up;
        case PadInput::DpadDown:
        case PadInput::LeftStickDown:
            return NavCommand::Down;
        case PadInput::DpadLeft:
        case PadInput::LeftStickLeft:
            return NavCommand::Left;
        case PadInput::DpadRight:
        case PadInput::LeftStickRight:
            return NavCommand::Right;
        case PadInput::A:
            return NavCommand::Press;
        case PadInput::B:
            return NavCommand::Back;
        default:
            return NavCommand::None;
    }
}

std::vector<UiFocus::Target> UiFocus::navigable(const World& world, Vec2 windowSize) {
    std::vector<Target> out;
    for (const UiNode& n : uiDrawOrder(world, windowSize)) {
        Button* b = n.object->getComponent<Button>();
        if (!b || !b->isInteractable() || n.rect.width <= 0 || n.rect.height <= 0) continue;
        // The hit test at the centre drops a button that is covered there or shut off by a canvas
        // group, even if its edges still show.
        if (hitTest(world, windowSize, centre(n.rect)).control != b) continue;
        out.push_back({b, n.rect});
    }
    return out;
}

const std::vector<std::string>& UiFocus::backNames() {
    // Closing buttons first; a screen without one may still leave (the menu's quit dialog).
    static const std::vector<std::string> names{"BackBtn",   "CloseBtn",  "NoBtn",  "OkBtn",
                                                "ResumeBtn", "CancelBtn", "QuitBtn"};
    return names;
}

// One reachable button named in a drive action's binding is enough to leave the keys to driving.
// With no reachable button there is no menu to steer, so the answer is false as well.
bool UiFocus::menuActive(const World& world, Vec2 windowSize, const KeyMap& map) const {
    const std::vector<Target> targets = navigable(world, windowSize);
    if (targets.empty()) return false;
    for (std::size_t a = 0; a < kDriveActionCount; ++a)
        for (const std::string& name : map.binding(DriveAction(a)).controls)
            for (const Target& t : targets)
                if (t.button->gameObject().name == name) return false;
    return true;
}

// Over empty space, a slider or a button that is not interactable the focus stays where it was, so
// moving the mouse away does not lose it.
void UiFocus::hover(const World& world, Vec2 windowSize, Vec2 position) {
    if (auto* b = dynamic_cast<Button*>(hitTest(world, windowSize, position).control))
        if (b->isInteractable()) focused_ = Ref<Button>(*b);
}

bool UiFocus::move(World& world, Vec2 windowSize, Vec2 direction) {
    const std::vector<Target> targets = navigable(world, windowSize);
    if (targets.empty()) return false;
    const Target* from = nullptr;
    for (const Target& t : targets)
        if (t.button == focused_.get()) from = &t;
    if (!from) {
        // No focus yet (or it left the screen): the button nearest the middle of the window.
        const Vec2 middle = windowSize * 0.5f;
        // Not null after the loop: targets is not empty and a finite distance is below the
        // starting maximum. The direction plays no part in this choice.
        const Target* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const Target& t : targets)
            if (float d = std::hypot(centre(t.rect).x - middle.x, centre(t.rect).y - middle.y);
                d < bestDistance)
                best = &t, bestDistance = d;
        focused_ = Ref<Button>(*best->button);
        return true;
    }
    // The nearest button that way, straying sideways counting double.
    const Vec2 origin = centre(from->rect);
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        if (&t == from) continue;
        const Vec2 d = centre(t.rect) - origin;
        // direction is a unit axis, so this is the distance ahead in pixels, and across is the
        // distance to the side. Going right, a button at (100, 30) scores 100 + 2 * 30 = 160 and
        // wins over one straight ahead at 170.
        const float along = d.x * direction.x + d.y * direction.y;
        // Leaves out buttons level with the origin or behind it; otherwise Right could pick one
        // directly below.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (float score = along + 2.0f * across; score < bestScore) best = &t, bestScore = score;
    }
    // No wrap-around: at the edge the focus stays put.
    if (!best) return false;
    focused_ = Ref<Button>(*best->button);
    return true;
}

bool UiFocus::apply(World& world, Vec2 windowSize, NavCommand command) {
    switch (command) {
        case NavCommand::Up:
            return move(world, windowSize, {0, -1});
        case NavCommand::Down:
            return move(world, windowSize, {0, 1});
        case NavCommand::Left:
            return move(world, windowSize, {-1, 0});
        case NavCommand::Right:
            return move(world, windowSize, {1, 0});
        case NavCommand::Press: {
            // Matching against a fresh list keeps a button that has since been covered or disabled
            // from being clicked.
            const std::vector<Target> targets = navigable(world, windowSize);
            for (const Target& t : targets)
                if (t.button == focused_.get()) return t.button->click();
            // Nothing chosen yet: the first press only shows where the focus is.
            return move(world, windowSize, {0, 1});
        }
        case NavCommand::Back: {
            // Names outrank depth here: a reachable BackBtn wins over a CloseBtn drawn above it.
            // Walking the targets backwards settles ties of one name in favour of the topmost.
            const std::vector<Target> targets = navigable(world, windowSize);
            for (const std::string& name : backNames())
                for (auto it = targets.rbegin(); it != targets.rend(); ++it)
                    if (it->button->gameObject().name == name) {
                        // Cleared before the click, so a focus set while click() runs is not wiped
                        // afterwards.
                        focused_ = {};
                        return it->button->click();
                    }
            return false;
        }
        case NavCommand::None:
            break;
    }
    return false;
}

UiFocus& windowFocus() {
    static UiFocus focus;
    return focus;
}

}  // namespace cc::render
