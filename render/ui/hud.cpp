#include "render/ui/hud.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <imgui.h>

#include "gameplay/GameController.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/waypoints.h"
#include "render/gl/scene_collect.h"
#include "render/ui/ui_fonts.h"

namespace cc::render {

namespace {

constexpr float kRefHeight = 1080.0f;  // the game's canvases are laid out on 1920x1080
constexpr float kPi = 3.14159265f;
constexpr float kDialMaxKmh = 240.0f;
constexpr float kPadAxisDeadZone = 0.35f;  // a resting stick is no input
// Ahead of the finish's origin, so the pin floats over the trigger and not inside it.
constexpr float kPinHeight = 5.0f;
constexpr float kGoalWithin = 8.0f;  // m: arrived, the marker makes way for the finish itself

const ImU32 kInk = IM_COL32(255, 255, 255, 255);
const ImU32 kShade = IM_COL32(0, 0, 0, 150);
const ImU32 kPanel = IM_COL32(13, 18, 31, 200);
const ImU32 kAccent = IM_COL32(255, 196, 48, 255);

ImU32 withAlpha(ImU32 c, float a) {
    const auto base = float((c >> IM_COL32_A_SHIFT) & 0xFF);
    const auto alpha = ImU32(std::clamp(base * a, 0.0f, 255.0f) + 0.5f);
    return (c & ~IM_COL32_A_MASK) | (alpha << IM_COL32_A_SHIFT);
}

ImU32 packColor(Color c, float a = 1.0f) {
    auto b = [](float x) { return ImU32(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * a));
}

// Centred on `centre`, with a drop shadow.
void centredText(ImDrawList& list, float size, ImVec2 centre, ImU32 col, const char* text) {
    ImFont* font = fontFor(size);
    if (!font) return;
    const ImVec2 e = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    const ImVec2 at{centre.x - e.x * 0.5f, centre.y - e.y * 0.5f};
    list.AddText(font, size, {at.x + 1, at.y + 1}, withAlpha(kShade, float(col >> 24) / 255.0f),
                 text);
    list.AddText(font, size, at, col, text);
}

// Ending at `rightMiddle`.
void rightAlignedText(ImDrawList& list, float size, ImVec2 rightMiddle, ImU32 col,
                      const char* text) {
    ImFont* font = fontFor(size);
    if (!font) return;
    const ImVec2 e = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    centredText(list, size, {rightMiddle.x - e.x * 0.5f, rightMiddle.y}, col, text);
}

// The HUD's places, in window units.
struct Layout {
    float s;  // window units per reference pixel
    ImVec2 dial;
    float dialRadius;
    ImVec2 compass;
    float compassRadius;
    ImVec2 fps;
};

Layout layoutFor(Vec2 size) {
    Layout l;
    l.s = size.y / kRefHeight;
    const float sx = size.x / 1920.0f;
    // Bottom centre, between the steering and the pedals.
    l.dialRadius = 92.0f * l.s;
    l.dial = {960.0f * sx, size.y - 106.0f * l.s};
    // Top, left of the level timer; its caption to its left, clear of the air-time banner.
    l.compassRadius = 40.0f * l.s;
    l.compass = {750.0f * sx, 76.0f * l.s};
    l.fps = {40.0f * l.s, 648.0f * l.s};  // left middle, under the minimap and its gauges
    return l;
}

// Distance as the eye reads it: metres near, kilometres far.
void formatDistance(char* out, std::size_t n, float metres) {
    if (metres < 1000.0f)
        std::snprintf(out, n, "%d m", int(metres + 0.5f));
    else
        std::snprintf(out, n, "%.1f km", double(metres) / 1000.0);
}

}  // namespace

std::optional<InputKind> inputKindOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            // The window's own keys (F3, F11, F12) say nothing about how the player drives.
            const SDL_Keycode k = e.key.keysym.sym;
            if (e.key.repeat || (k >= SDLK_F1 && k <= SDLK_F12)) return std::nullopt;
            return InputKind::KeysOrPad;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            return InputKind::KeysOrPad;
        case SDL_CONTROLLERAXISMOTION:
            if (std::abs(float(e.caxis.value) / 32767.0f) > kPadAxisDeadZone)
                return InputKind::KeysOrPad;
            return std::nullopt;
        case SDL_MOUSEMOTION:
            // A warp or a twitch of a pixel is not a hand on the mouse.
            if (std::abs(e.motion.xrel) + std::abs(e.motion.yrel) < 3) return std::nullopt;
            return InputKind::Pointer;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            return InputKind::Pointer;
        default:
            return std::nullopt;
    }
}

void Hud::noteEvent(const SDL_Event& e) {
    if (const auto kind = inputKindOf(e)) fade_.note(*kind);
}

void Hud::beginFrame(float realDt) {
    fade_.update(realDt);
    fpsClock_ += std::max(0.0f, realDt);
    ++fpsFrames_;
    if (fpsClock_ >= 0.5f) {
        fps_ = float(fpsFrames_) / fpsClock_;
        frameMs_ = 1000.0f * fpsClock_ / float(fpsFrames_);
        fpsClock_ = 0;
        fpsFrames_ = 0;
    }
}

void Hud::refresh(World& world) {
    const GameController* gc = GameController::instance;
    ride_ = {};
    goal_.reset();
    hudShown_ = false;
    if (!gc || &gc->world() != &world) return;
    // The game's HUD canvas hidden (a cut scene, a dialog that hides it): so is ours.
    if (const CanvasGroup* hud = gc->Hud.get())
        hudShown_ = hud->gameObject().activeInHierarchy() &&
                    CanvasGroup::alphaOf(hud->gameObject()) > 0.01f;
    if (!hudShown_) return;
    ride_ = currentRide(world, *gc);
    if (ride_.body) goal_ = findGoal(*gc, ride_.body->position());
}

void Hud::addCoveredRects(World& world, Vec2 size, std::vector<Rect>& out) {
    refresh(world);
    const Layout l = layoutFor(size);
    auto around = [&](ImVec2 c, float rx, float ry) {
        out.push_back({c.x - rx, c.y - ry, rx * 2, ry * 2});
    };
    if (hudShown_ && ride_.driving) around(l.dial, l.dialRadius, l.dialRadius);
    if (hudShown_ && goal_)
        out.push_back({l.compass.x - 300 * l.s, l.compass.y - l.compassRadius,
                       300 * l.s + l.compassRadius, 2 * l.compassRadius});
    if (showFps_) out.push_back({l.fps.x, l.fps.y - 22 * l.s, 260 * l.s, 44 * l.s});
}

void Hud::drawLabels(ImDrawList& list, const std::vector<TextLabel>& labels, Vec2 pixelScale,
                     const std::vector<Rect>& covered) {
    const float sx = pixelScale.x > 0 ? pixelScale.x : 1.0f;
    const float sy = pixelScale.y > 0 ? pixelScale.y : 1.0f;
    boxes_.clear();
    for (const TextLabel& l : labels) {
        LabelBox box;
        box.depth = l.depth;
        const float size = l.pixelHeight / sy;
        ImFont* font = size >= 3.0f && size <= 2000.0f ? fontFor(size) : nullptr;
        if (font) {
            const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, l.text.c_str());
            const int column = int(l.anchor) % 3, row = int(l.anchor) / 3;
            box.rect = {l.position.x / sx - extent.x * 0.5f * float(column),
                        l.position.y / sy - extent.y * 0.5f * float(row), extent.x, extent.y};
        } else {
            box.depth = FLT_MAX;  // a speck, or the camera is inside it: never drawn
        }
        boxes_.push_back(box);
    }
    labelVisibility(boxes_, covered, order_, alphas_);
    // Far first, so a nearer label that half-overlaps a fading one draws on top.
    for (std::size_t k = order_.size(); k-- > 0;) {
        const std::size_t i = order_[k];
        if (alphas_[i] <= 0.0f) continue;
        const TextLabel& l = labels[i];
        const Rect& r = boxes_[i].rect;
        const float size = l.pixelHeight / sy;
        ImFont* font = fontFor(size);
        const char* text = l.text.c_str();
        list.AddText(font, size, {r.x + 1, r.y + 1}, IM_COL32(0, 0, 0, int(140 * alphas_[i])),
                     text);
        list.AddText(font, size, {r.x, r.y}, packColor(l.color, alphas_[i]), text);
    }
}

void Hud::draw(World&, ImDrawList& list, Vec2 size) {
    if (hudShown_ && ride_.driving) drawSpeedometer(list, size, ride_.speedKmh);
    if (hudShown_ && goal_ && ride_.body) drawGoal(list, size);
    if (showFps_) drawFrameRate(list, size);
}

void Hud::drawSpeedometer(ImDrawList& list, Vec2 size, float kmh) {
    const Layout l = layoutFor(size);
    const ImVec2 c = l.dial;
    const float r = l.dialRadius;
    list.AddCircleFilled(c, r, kPanel, 48);
    // A 270° dial opening at the bottom, filled up to the speed.
    const float from = kPi * 0.75f, sweep = kPi * 1.5f;
    const float t = std::clamp(kmh / kDialMaxKmh, 0.0f, 1.0f);
    const float track = std::max(3.0f, r * 0.11f);
    list.PathArcTo(c, r - track, from, from + sweep, 40);
    list.PathStroke(IM_COL32(255, 255, 255, 50), 0, track);
    if (t > 0.002f) {
        list.PathArcTo(c, r - track, from, from + sweep * t, 40);
        list.PathStroke(kAccent, 0, track);
    }
    // Ticks every 20 km/h, longer every 60.
    for (int k = 0; k <= int(kDialMaxKmh) / 20; ++k) {
        const float a = from + sweep * float(k) * 20.0f / kDialMaxKmh;
        const float inner = r - track * (k % 3 == 0 ? 3.2f : 2.4f), outer = r - track * 1.7f;
        const ImVec2 d{std::cos(a), std::sin(a)};
        list.AddLine({c.x + d.x * inner, c.y + d.y * inner}, {c.x + d.x * outer, c.y + d.y * outer},
                     IM_COL32(255, 255, 255, 150), std::max(1.0f, 2.0f * l.s));
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(kmh + 0.5f));
    centredText(list, 58.0f * l.s, {c.x, c.y - 4.0f * l.s}, kInk, number);
    centredText(list, 22.0f * l.s, {c.x, c.y + 42.0f * l.s}, IM_COL32(255, 255, 255, 190), "km/h");
}

void Hud::drawGoal(ImDrawList& list, Vec2 size) {
    const Layout l = layoutFor(size);
    const Goal& g = *goal_;
    const float alpha = g.distance <= kGoalWithin ? 0.35f : 1.0f;
    char distance[32];
    formatDistance(distance, sizeof distance, g.distance);

    // The pin over the finish, where the camera sees it.
    if (ride_.camera) {
        Vec2 at;
        const Vec3 top = g.position + kUp * kPinHeight;
        if (HudWaypointSystem::project(*ride_.camera, top, size, at) && at.x >= 0 && at.y >= 0 &&
            at.x <= size.x && at.y <= size.y) {
            const float pr = 16.0f * l.s;
            const ImVec2 p{at.x, at.y};
            list.AddTriangleFilled({p.x - pr, p.y - pr * 0.4f}, {p.x + pr, p.y - pr * 0.4f},
                                   {p.x, p.y + pr * 1.3f}, withAlpha(kAccent, alpha));
            list.AddCircleFilled({p.x, p.y - pr * 0.6f}, pr, withAlpha(kAccent, alpha), 24);
            list.AddCircleFilled({p.x, p.y - pr * 0.6f}, pr * 0.45f,
                                 withAlpha(IM_COL32(40, 30, 10, 255), alpha), 16);
            centredText(list, 24.0f * l.s, {p.x, p.y - pr * 2.4f}, withAlpha(kInk, alpha),
                        distance);
        }
    }

    // The compass: which way the finish lies from where the camera looks.
    float turn = 0;  // radians, clockwise from straight ahead
    if (const Transform* eye = ride_.camera ? &ride_.camera->transform() : ride_.body) {
        const Vec3 f = eye->forward();
        const Vec3 to = g.position - eye->position();
        const float heading = std::atan2(f.x, f.z), bearing = std::atan2(to.x, to.z);
        turn = bearing - heading;
    }
    // The game's right is +X when facing +Z: a positive turn is clockwise on screen.
    const ImVec2 c = l.compass;
    const float r = l.compassRadius;
    list.AddCircleFilled(c, r, withAlpha(kPanel, alpha), 32);
    list.AddCircle(c, r, withAlpha(kAccent, alpha), 32, std::max(1.5f, 2.5f * l.s));
    auto rotate = [&](float x, float y) {
        const float cs = std::cos(turn), sn = std::sin(turn);
        return ImVec2{c.x + (x * cs - y * sn) * r, c.y + (x * sn + y * cs) * r};
    };
    list.AddTriangleFilled(rotate(0, -0.78f), rotate(0.5f, 0.5f), rotate(0, 0.22f),
                           withAlpha(kAccent, alpha));
    list.AddTriangleFilled(rotate(0, -0.78f), rotate(0, 0.22f), rotate(-0.5f, 0.5f),
                           withAlpha(IM_COL32(230, 160, 20, 255), alpha));
    const float right = c.x - r - 12.0f * l.s;
    rightAlignedText(list, 20.0f * l.s, {right, c.y - 16.0f * l.s},
                     withAlpha(IM_COL32(255, 226, 140, 255), alpha), goalCaption(g.kind));
    rightAlignedText(list, 34.0f * l.s, {right, c.y + 12.0f * l.s}, withAlpha(kInk, alpha),
                     distance);
}

void Hud::drawFrameRate(ImDrawList& list, Vec2 size) {
    const Layout l = layoutFor(size);
    char text[48];
    std::snprintf(text, sizeof text, "%.0f FPS  %.1f ms", double(fps_), double(frameMs_));
    const float h = 22.0f * l.s;
    ImFont* font = fontFor(h);
    if (!font) return;
    const ImVec2 e = font->CalcTextSizeA(h, FLT_MAX, 0.0f, text);
    const float pad = 6.0f * l.s;
    const ImVec2 at{l.fps.x + pad, l.fps.y - e.y * 0.5f};
    list.AddRectFilled({at.x - pad, at.y - pad}, {at.x + e.x + pad, at.y + e.y + pad}, kPanel,
                       4.0f * l.s);
    const ImU32 col = fps_ >= 55.0f   ? IM_COL32(120, 230, 120, 255)
                      : fps_ >= 30.0f ? IM_COL32(255, 210, 90, 255)
                                      : IM_COL32(255, 110, 90, 255);
    list.AddText(font, h, at, col, text);
}

}  // namespace cc::render
