/*
 * Turns pointer movement, arrow or pad presses and Tab into a change of `Selected`, acts on
 * confirm or cancel, and lays `Highlight` over the result. The candidate buttons are gathered
 * afresh whenever they are needed, so no list has to be kept in step with the menu. Update fixes
 * the order: hover, then key moves, then dropping a dead selection, then submit or back, with
 * placement last so the highlight reflects all of them.
 */
#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input.h"
#include "platform/ui.h"

namespace cc {

namespace {

Vec2 centre(const Button& b) {
    const Rect r = screenRect(b.gameObject());
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

std::vector<Button*> MenuFocus::choices() const {
    std::vector<Button*> out;
    for (Button* b : gameObject().getComponentsInChildren<Button>())
        if (b->isInteractable()) out.push_back(b);
    return out;
}

void MenuFocus::move(int dx, int dy) {
    const std::vector<Button*> all = choices();
    if (all.empty()) return;
    Button* from = Selected.get();
    // With nothing selected, or a selection that is no longer a choice, the press only picks the
    // first choice and does not move further.
    auto at = std::find(all.begin(), all.end(), from);
    if (!from || at == all.end()) {
        Selected = Ref<Button>(*all.front());
        return;
    }
    if (dx == 0 && dy == 0) {
        Selected = Ref<Button>(**(at + 1 == all.end() ? all.begin() : at + 1));
        return;
    }
    const Vec2 dir = glm::normalize(Vec2(float(dx), float(dy)));
    const Vec2 origin = centre(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : all) {
        if (b == from) continue;
        const Vec2 d = centre(*b) - origin;
        const float along = glm::dot(d, dir);
        // `along` is the distance in the pressed direction; this drops buttons behind and those
        // level with the current one.
        if (along <= 1.0f) continue;
        // Straight ahead beats a little nearer off to the side, and anything
        // within 60 degrees of the way pressed beats everything outside it.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // 1.7 is about tan 60°. Pressing right, a button at offset (100, 20) scores 100 + 40 = 140
        // and beats one at (80, 60) with 80 + 120 = 200. One at (10, 100) fails 100 <= 17, so it
        // wins only when nothing lies ahead.
        const bool ahead = across <= along * 1.7f;
        const float score = along + 2.0f * across + (ahead ? 0.0f : 1e6f);
        if (score < bestScore) bestScore = score, best = b;
    }
    if (best) Selected = Ref<Button>(*best);
}

void MenuFocus::submit() {
    if (Button* b = Selected.get(); b && b->isInteractable()) b->click();
}

void MenuFocus::back() {
    if (Button* b = BackButton.get(); b && b->isInteractable()) b->click();
}

void MenuFocus::Update() {
    const Input& in = world().input();
    // Hover: the pointer picks what it is over, once it moves.
    const Vec2 mouse = in.mousePosition();
    // `lastMouse_` starts at -1, so the first frame only records the position and a resting
    // pointer does not override the selection.
    if (mouse != lastMouse_ && lastMouse_.x >= 0) {
        const Canvas* canvas = Canvas::of(gameObject());
        const Vec2 screen = in.screenSize();
        if (canvas && screen.x > 0 && screen.y > 0) {
            // Scales pixels to the canvas's reference units: with a 1920x1080 reference on a
            // 960x540 screen, (480, 270) becomes (960, 540).
            const Vec2 ref = mouse * canvas->referenceResolution / screen;
            for (Button* b : choices())
                if (screenRect(b->gameObject()).contains(ref)) Selected = Ref<Button>(*b);
        }
    }
    lastMouse_ = mouse;

    if (in.getKeyDown(KeyCode::UpArrow) || in.getButtonDown("MenuUp")) move(0, -1);
    if (in.getKeyDown(KeyCode::DownArrow) || in.getButtonDown("MenuDown")) move(0, 1);
    if (in.getKeyDown(KeyCode::LeftArrow) || in.getButtonDown("MenuLeft")) move(-1, 0);
    if (in.getKeyDown(KeyCode::RightArrow) || in.getButtonDown("MenuRight")) move(1, 0);
    if (in.getKeyDown(KeyCode::Tab)) move(0, 0);
    if (Button* b = Selected.get(); b && !b->isInteractable()) Selected = Ref<Button>();
    if (in.getKeyDown(KeyCode::Return) || in.getButtonDown("Submit"))
        submit();
    else if (in.getKeyDown(KeyCode::Escape) || in.getButtonDown("Cancel"))
        back();
    place();
}

void MenuFocus::place() {
    GameObject* h = Highlight.get();
    if (!h) return;
    Button* b = Selected.get();
    if (!b || !b->isInteractable()) {
        h->setActive(false);
        return;
    }
    h->setActive(true);
    h->transform().setAsLastSibling();
    const Rect target = screenRect(b->gameObject());
    Rect base{};
    if (Transform* parent = h->transform().parent()) base = screenRect(parent->gameObject());
    // The rect is relative to the parent, with a margin of 6 per side: target x 100, width 200
    // under a parent at x 40 gives x 54, width 212.
    if (auto* rt = h->getComponent<RectTransform>())
        rt->rect = {target.x - base.x - 6, target.y - base.y - 6, target.width + 12,
                    target.height + 12};
}

void MenuFocus::OnDisable() {
    if (GameObject* h = Highlight.get()) h->setActive(false);
}

void MenuFocus::fields(FieldVisitor& f) {
    f("Highlight", Highlight);
    f("BackButton", BackButton);
    f("Selected", Selected);
}

}  // namespace cc
