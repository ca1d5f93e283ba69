#include "render/ui/hud_decor.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <imgui.h>

#include "gameplay/GameController.h"
#include "platform/minimap.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "profile/CashUpdate.h"
#include "profile/PrefKeys.h"

namespace cc::render {

namespace {

constexpr float kMinimapGoalMargin = 7.0f;  // reference pixels kept from the map's edge

ImU32 rgba(int r, int g, int b, float a) {
    return IM_COL32(r, g, b, int(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// A gold coin: rim, face and a stamped ring.
void coinIcon(ImDrawList& list, ImVec2 c, float radius, float alpha) {
    list.AddCircleFilled(c, radius, rgba(196, 134, 18, alpha), 24);
    list.AddCircleFilled(c, radius * 0.82f, rgba(255, 206, 64, alpha), 24);
    list.AddCircle(c, radius * 0.55f, rgba(205, 145, 25, alpha), 20,
                   std::max(1.0f, radius * 0.12f));
    list.AddCircleFilled({c.x - radius * 0.3f, c.y - radius * 0.3f}, radius * 0.16f,
                         rgba(255, 245, 200, alpha * 0.9f), 10);
}

// A cut gem: a crown over a point, two facets.
void gemIcon(ImDrawList& list, ImVec2 c, float radius, float alpha) {
    const float w = radius, h = radius;
    const ImVec2 tl{c.x - w * 0.6f, c.y - h * 0.7f}, tr{c.x + w * 0.6f, c.y - h * 0.7f};
    const ImVec2 l{c.x - w, c.y - h * 0.2f}, r{c.x + w, c.y - h * 0.2f}, tip{c.x, c.y + h};
    list.AddQuadFilled(tl, tr, r, l, rgba(130, 240, 255, alpha));
    list.AddTriangleFilled(l, r, tip, rgba(40, 170, 230, alpha));
    list.AddTriangleFilled({c.x, c.y - h * 0.2f}, r, tip, rgba(20, 120, 200, alpha));
    list.AddLine(l, r, rgba(220, 250, 255, alpha), std::max(1.0f, radius * 0.08f));
}

void text(ImDrawList& list, const UiFonts& fonts, float size, ImVec2 at, ImU32 col, const char* s,
          bool bold = false) {
    list.AddText(fonts.pick(size, bold), size, at, col, s);
}

ImVec2 measure(const UiFonts& fonts, float size, const char* s, bool bold = false) {
    return fonts.pick(size, bold)->CalcTextSizeA(size, FLT_MAX, 0.0f, s);
}

}  // namespace

void HudDecor::begin(World& world, std::optional<Vec3> goal) {
    world_ = &world;
    const GameController* gc = GameController::instance;
    gameplay_ = gc && &gc->world() == &world;
    goal_ = goal;
    const double now = world.time().unscaledTime;
    if (gameplay_ && (gemsReadAt_ < 0 || now - gemsReadAt_ >= 0.5 || now < gemsReadAt_)) {
        gems_ = world.prefs().getInt(PrefKeys::gems, 0);
        gemsReadAt_ = now;
    }
}

void HudDecor::after(ImDrawList& list, const UiFonts& fonts, const GameObject& o, Rect r,
                     float alpha, Vec2 scale) {
    if (!world_ || alpha <= 0.0f) return;
    if (gameplay_ && o.getComponent<CashUpdate>()) balance(list, fonts, o, r, alpha, scale);
    if (const GameObject* parent = o.parent())
        if (const auto* map = parent->getComponent<MiniMapRenderer>())
            if (map->mapImage && &map->mapImage->gameObject() == &o)
                minimap(list, o, r, alpha, scale);
    if (const Slider* s = o.getComponent<Slider>();
        s && s->enabled() && s->look != SliderLook::Wheel)
        sliderCaption(list, fonts, o, r, alpha, scale);
}

// The coin box showed a bare number: a coin at its left, and under it the gem balance.
void HudDecor::balance(ImDrawList& list, const UiFonts& fonts, const GameObject& o, Rect r,
                       float alpha, Vec2 scale) {
    const CashUpdate& cash = *o.getComponent<CashUpdate>();
    const float radius = r.height * 0.3f;
    const ImVec2 icon{r.x + r.height * 0.55f, r.y + r.height * 0.5f};
    if (cash.gems && !cash.cash) {
        gemIcon(list, icon, radius, alpha);
        return;
    }
    coinIcon(list, icon, radius, alpha);
    if (cash.GemsText) return;  // the scene has its own gem label
    // The gem chip hangs under the coin box, right-aligned with it.
    const float h = r.height * 0.68f, w = r.width * 0.5f;
    const float gap = 8.0f * scale.y;
    const ImVec2 a{r.x + r.width - w, r.y + r.height + gap}, b{r.x + r.width, a.y + h};
    list.AddRectFilled(a, b, rgba(13, 18, 31, 0.88f * alpha));
    gemIcon(list, {a.x + h * 0.55f, a.y + h * 0.5f}, h * 0.3f, alpha);
    char value[16];
    std::snprintf(value, sizeof value, "%d", gems_);
    const float size = h * 0.55f;
    const ImVec2 e = measure(fonts, size, value);
    text(list, fonts, size, {(a.x + h + b.x) * 0.5f - e.x * 0.5f, a.y + (h - e.y) * 0.5f},
         rgba(255, 255, 255, alpha), value);
}

// A clean frame for the map picture, the player's arrow at its centre (the map
// turns with the body it follows) and the goal's blip, pinned to the edge when
// it lies off the map.
void HudDecor::minimap(ImDrawList& list, const GameObject& o, Rect r, float alpha, Vec2 scale) {
    const float lw = std::max(1.5f, 3.0f * scale.y);
    const ImVec2 a{r.x, r.y}, b{r.x + r.width, r.y + r.height};
    list.AddRect({a.x - lw * 0.5f, a.y - lw * 0.5f}, {b.x + lw * 0.5f, b.y + lw * 0.5f},
                 rgba(235, 240, 250, 0.85f * alpha), 0.0f, 0, lw);
    const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float s = std::min(r.width, r.height) * 0.06f;
    const MiniMapRenderer& renderer = *o.parent()->getComponent<MiniMapRenderer>();
    const MiniMapCamera* map = renderer.shownMap();
    const Camera* cam = map ? map->camera() : nullptr;
    // The arrow points the way the body faces on the map: up on a heading-up map.
    float facing = 0;
    if (map && cam && !map->rotateWithTarget) {
        const Transform* body = map->target ? map->target.get() : map->transform().parent();
        if (body) {
            const Vec3 f = body->forward(), right = cam->transform().right(),
                       up = cam->transform().up();
            facing = std::atan2(glm::dot(f, right), glm::dot(f, up));
        }
    }
    auto at = [&](float x, float y) {
        const float cs = std::cos(facing), sn = std::sin(facing);
        return ImVec2{c.x + (x * cs - y * sn) * s, c.y + (x * sn + y * cs) * s};
    };
    list.AddTriangleFilled(at(0, -1.6f), at(1.1f, 1.2f), at(-1.1f, 1.2f),
                           rgba(0, 0, 0, 0.6f * alpha));
    list.AddTriangleFilled(at(0, -1.2f), at(0.8f, 0.9f), at(-0.8f, 0.9f),
                           rgba(255, 255, 255, alpha));
    if (!goal_ || !cam || !map || map->orthographicSize <= 0) return;
    // Where the goal falls on the map camera's picture, in half-heights from its centre.
    const Vec3 d = *goal_ - cam->transform().position();
    Vec2 p{glm::dot(d, cam->transform().right()), -glm::dot(d, cam->transform().up())};
    p /= map->orthographicSize;
    const float half = std::min(r.width, r.height) * 0.5f;
    const float limit = (half - kMinimapGoalMargin * scale.y) / half;
    const float far = std::max(std::abs(p.x), std::abs(p.y));
    if (far > limit) p *= limit / far;
    const ImVec2 g{c.x + p.x * half, c.y + p.y * half};
    const float gr = std::max(3.0f, 6.0f * scale.y);
    list.AddCircleFilled(g, gr + lw * 0.6f, rgba(40, 30, 10, alpha), 16);
    list.AddCircleFilled(g, gr, rgba(255, 196, 48, alpha), 16);
}

// Plain sliders say what they set and where they stand: the name when no
// label of the row does, and the value as a percentage.
void HudDecor::sliderCaption(ImDrawList& list, const UiFonts& fonts, const GameObject& o, Rect r,
                             float alpha, Vec2 scale) {
    const Slider& s = *o.getComponent<Slider>();
    const float size = std::clamp(r.height * 0.5f, 14.0f, 30.0f * scale.y);
    char value[16];
    std::snprintf(value, sizeof value, "%d%%", int(s.normalizedValue() * 100.0f + 0.5f));
    const ImVec2 ve = measure(fonts, size, value);
    // Clear of the knob, which stands out past the track's end by its radius.
    const float knob = r.height * 0.45f;
    text(list, fonts, size,
         {r.x + r.width + knob + 10.0f * scale.x, r.y + (r.height - ve.y) * 0.5f},
         rgba(255, 255, 255, 0.9f * alpha), value);

    // A sibling text on the same row already names it.
    if (const GameObject* parent = o.parent()) {
        const Transform& pt = parent->transform();
        for (int i = 0; i < pt.childCount(); ++i) {
            const Transform* sib = pt.child(i);
            if (!sib || &sib->gameObject() == &o) continue;
            const GameObject& so = sib->gameObject();
            const Text* t = so.getComponent<Text>();
            const RectTransform* rt = so.getComponent<RectTransform>();
            if (!t || !t->enabled() || !so.activeInHierarchy() || !rt) continue;
            const RectTransform* mine = o.getComponent<RectTransform>();
            if (mine && rt->rect.y < mine->rect.y + mine->rect.height &&
                mine->rect.y < rt->rect.y + rt->rect.height)
                return;
        }
    }
    // "volumeSlider" reads "VOLUME".
    std::string_view name = o.name;
    if (name.size() > 6 && name.substr(name.size() - 6) == "Slider") name.remove_suffix(6);
    char caption[32];
    std::size_t n = 0;
    for (char ch : name) {
        if (n + 2 >= sizeof caption) break;
        if (n > 0 && std::isupper(static_cast<unsigned char>(ch))) caption[n++] = ' ';
        caption[n++] = char(std::toupper(static_cast<unsigned char>(ch)));
    }
    caption[n] = '\0';
    if (n == 0) return;
    const ImVec2 ce = measure(fonts, size, caption, true);
    text(list, fonts, size, {r.x - 14.0f * scale.x - ce.x, r.y + (r.height - ce.y) * 0.5f},
         rgba(255, 226, 140, alpha), caption, true);
}

}  // namespace cc::render
