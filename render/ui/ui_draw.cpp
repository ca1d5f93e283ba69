/*
 * Turns each node that uiDrawOrder returns into ImGui draw-list primitives, back to front in a
 * single pass. UiDrawer::draw works out a node's alpha, scale and enabled components, then calls
 * the helpers below, which share one Ctx and keep nothing between calls. Within a node the picture
 * or plate goes down first, then the focus ring, controls, text, burst and decor, so later layers
 * cover earlier ones. Text takes two stages: layout breaks the runs into measured lines, and
 * drawText places them. The pass also rebuilds the list of painted rects that drawnRects()
 * exposes.
 */
#include "render/ui/ui_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <imgui.h>

#include "gameplay/GameController.h"
#include "platform/ui.h"
#include "render/ui/image_fill.h"
#include "render/ui/ui_focus.h"
#include "render/ui/ui_layout.h"
#include "runtime/ui/rich_text.h"

namespace cc::render {

namespace {

// Tints of a button's own image, as the usual colour-tint transition has them.
constexpr float kPressedTint = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
// Line height per unit of font size. layout() builds line heights with it and drawText() takes it
// out again to place smaller pieces, so both must use the same value.
constexpr float kLineSpacing = 1.15f;

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

// `alpha` multiplies the colour's own alpha. The clamp also covers factors that run out of range,
// such as a burst's 1 - t once t has passed 1.
ImU32 colour(Color c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)});
}

Color tinted(Color c, float rgb, float a = 1.0f) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a};
}

// The first enabled one of the kind; the kind vouches for the type.
template <class T>
const T* enabledComponent(const GameObject& o, ComponentKind kind) {
    // The cast is unchecked, so `T` and `kind` must be passed as a matching pair. A disabled
    // component does not end the search: a later enabled one of the same kind is still found.
    for (const auto& c : o.components())
        if (c->componentKind() == kind && c->alive())
            if (const auto* t = static_cast<const T*>(c.get()); t->enabled()) return t;
    return nullptr;
}

// Lives for one UiDrawer::draw call and only borrows what it points to. `textures` may be null, in
// which case images are drawn without a texture.
struct Ctx {
    ImDrawList& dl;
    const UiFonts& fonts;
    const TextureLookup* textures;
    World& world;
};

// A fan of triangles, plain or textured with the image's UVs over `r`.
void drawFan(Ctx& c, const std::vector<Vec2>& fan, Rect r, ImU32 col, unsigned texture) {
    // A fan of n points gives n - 2 triangles, all sharing point 0. The six points of a straight
    // fill make 4 triangles and 12 indices; an empty fan, from a fill amount of 0, stops here.
    if (fan.size() < 3) return;
    const int tris = int(fan.size()) - 2;
    if (texture) c.dl.PushTextureID(ImTextureID(std::uintptr_t(texture)));
    // The untextured case samples the font atlas's white pixel, so the vertex colour comes out
    // unchanged and no texture switch is needed.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    c.dl.PrimReserve(tris * 3, int(fan.size()));
    // Read after PrimReserve, which may start a new vertex offset and reset the index, and before
    // PrimWriteVtx, which advances it.
    const auto base = ImDrawIdx(c.dl._VtxCurrentIdx);
    for (Vec2 p : fan) {
        // UVs are measured over the whole rect rather than the filled part, so a half-filled gauge
        // shows half of its picture instead of a squeezed whole one.
        const ImVec2 uv = texture ? ImVec2((p.x - r.x) / std::max(r.width, 1e-3f),
                                           (p.y - r.y) / std::max(r.height, 1e-3f))
                                  : white;
        c.dl.PrimWriteVtx(im(p), uv, col);
    }
    for (int i = 0; i < tris; ++i) {
        c.dl.PrimWriteIdx(base);
        c.dl.PrimWriteIdx(ImDrawIdx(base + i + 1));
        c.dl.PrimWriteIdx(ImDrawIdx(base + i + 2));
    }
    if (texture) c.dl.PopTextureID();
}

void drawImage(Ctx& c, const Image& img, Rect r, Color col, float alpha, Vec2 scale) {
    const ImU32 u = colour(col, alpha);
    // Tests the packed 8-bit alpha, so anything below about 0.002 (half of 1/255) is skipped
    // before a texture is looked up.
    if ((u & IM_COL32_A_MASK) == 0) return;
    // 0 stands for "no texture", whether the sprite has no name, no lookup is set or the lookup
    // finds nothing. Both drawFan and the branches below rely on that.
    const unsigned tex = !img.sprite.empty() && c.textures ? c.textures->glTexture(img.sprite) : 0u;
    if (img.type == ImageType::Filled) {
        drawFan(c, fillFan(r, img.fillMethod, img.fillOrigin, img.fillAmount(), img.fillClockwise),
                r, u, tex);
    } else if (tex) {
        c.dl.AddImage(ImTextureID(std::uintptr_t(tex)), {r.x, r.y}, {r.x + r.width, r.y + r.height},
                      {0, 0}, {1, 1}, u);
    } else {
        // A named sprite we have no texture for is most often a rounded panel or button.
        const float rounding = img.sprite.empty() ? 0.0f : 12.0f * scale.y;
        c.dl.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, u, rounding);
    }
}

// ---- text -------------------------------------------------------------------------------------

struct Piece {
    // A piece borrows its text and its run from the vector given to layout(), so that vector must
    // outlive the lines.
    std::string_view text;
    const TextRun* run;
    ImFont* font;
    float size;
    float width;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;
    float height = 0.0f;
};

// Breaks runs into lines greedily. `baseSize` is already in pixels, while a run's own size still
// needs `scale`. Tokens never span two runs, and a word wider than `maxWidth` is not split: at the
// start of a line it stays whole and sticks out.
std::vector<Line> layout(const std::vector<TextRun>& runs, const UiFonts& fonts, float baseSize,
                         float scale, float maxWidth) {
    // Starting with one line keeps lines.back() valid throughout, and every line is at least as
    // tall as the base font, so blank lines from consecutive newlines keep their height.
    std::vector<Line> lines(1);
    lines.back().height = baseSize * kLineSpacing;
    for (const TextRun& run : runs) {
        const float size = (run.size > 0.0f ? run.size * scale : baseSize);
        ImFont* font = fonts.pick(size, run.bold);
        std::string_view rest = run.text;
        while (!rest.empty()) {
            // Tokens: a newline, a run of spaces, or a word.
            std::size_t n = 1;
            if (rest[0] == '\n') {
                lines.emplace_back();
                lines.back().height = baseSize * kLineSpacing;
                rest.remove_prefix(1);
                continue;
            }
            const bool space = rest[0] == ' ';
            while (n < rest.size() && rest[n] != '\n' && (rest[n] == ' ') == space) ++n;
            const std::string_view token = rest.substr(0, n);
            rest.remove_prefix(n);
            const float w =
                font->CalcTextSizeA(size, FLT_MAX, 0.0f, token.data(), token.data() + token.size())
                    .x;
            Line* line = &lines.back();
            // The half pixel of slack keeps rounding from wrapping a word that just fits. With
            // maxWidth 100 and widths 60, 5 (space) and 40, the sum 105 exceeds 100.5: the space
            // is dropped, the first line ends at 60 and the word opens the next.
            if (!space && line->width > 0.0f && line->width + w > maxWidth + 0.5f) {
                // Wrap before the word; the spaces that led to it are dropped.
                while (!line->pieces.empty() && line->pieces.back().text[0] == ' ') {
                    line->width -= line->pieces.back().width;
                    line->pieces.pop_back();
                }
                lines.emplace_back();
                // emplace_back may move the lines in memory, so the pointer has to be taken again.
                line = &lines.back();
                line->height = baseSize * kLineSpacing;
            }
            // Spaces at the start of a later line are skipped, after a wrap and after a newline
            // alike. Only the first line keeps its indent.
            if (space && line->pieces.empty() && lines.size() > 1) continue;
            line->pieces.push_back({token, &run, font, size, w});
            line->width += w;
            line->height = std::max(line->height, size * kLineSpacing);
        }
    }
    return lines;
}

void drawText(Ctx& c, const Text& text, Rect r, float alpha, Vec2 scale) {
    if (text.text.empty()) return;
    const std::vector<TextRun> runs = text.richText
                                          ? parseRichText(text.text, text.color)
                                          : std::vector<TextRun>{TextRun{text.text, text.color}};
    const float size = float(std::max(1, text.fontSize)) * scale.y;
    const std::vector<Line> lines = layout(runs, c.fonts, size, scale.y, r.width);
    float total = 0.0f;
    for (const Line& l : lines) total += l.height;

    // The alignment value counts through a 3 by 3 grid row by row: 5 gives column 2, row 1, which
    // is right-aligned and vertically centred.
    const int a = int(text.alignment);
    const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre, 2 right / lower
    // Nothing is clipped. Text taller than the rect makes the difference negative, so centred text
    // spills equally above and below, and lower-aligned text spills upwards.
    float y = r.y + (row == 0 ? 0.0f : (r.height - total) * (row == 1 ? 0.5f : 1.0f));
    for (const Line& line : lines) {
        float x = r.x + (column == 0 ? 0.0f : (r.width - line.width) * (column == 1 ? 0.5f : 1.0f));
        // With a 40 px piece setting the line height to 46, a 20 px piece needs 23, and 0.8 of the
        // 23 left over moves it down 18.4 px.
        for (const Piece& p : line.pieces) {
            const ImU32 col = colour(p.run->color, alpha);
            // Sit every piece on the line's baseline, whatever its size.
            const float py = y + (line.height - p.size * kLineSpacing) * 0.8f;
            const char* b = p.text.data();
            const char* e = b + p.text.size();
            c.dl.AddText(p.font, p.size, {x, py}, col, b, e);
            // Without a bold font, a second copy shifted by 1/24 of the size (2 px at 48, at least
            // 1 px) thickens the strokes. The advance stays the width layout() measured, so
            // wrapping and alignment are unaffected.
            if (p.run->bold && !c.fonts.hasBold())
                c.dl.AddText(p.font, p.size, {x + std::max(1.0f, p.size / 24.0f), py}, col, b, e);
            x += p.width;
        }
        y += line.height;
    }
}

// Draws one line, vertically centred and unclipped. drawField repeats the 0.4 indent to place its
// caret, so the two must change together.
void drawLabel(Ctx& c, std::string_view s, Rect r, float size, Color col, float alpha) {
    ImFont* font = c.fonts.pick(size, false);
    const float h = size;
    c.dl.AddText(font, size, {r.x + size * 0.4f, r.y + (r.height - h) / 2}, colour(col, alpha),
                 s.data(), s.data() + s.size());
}

// ---- controls without art of their own -------------------------------------------------------

void drawButtonPlate(Ctx& c, const Button& b, Rect r, float alpha, Vec2 scale) {
    Color base{0.28f, 0.32f, 0.38f, 0.92f};
    if (b.isPressed()) base = tinted(base, kPressedTint);
    if (!b.isInteractable()) base = tinted(base, 1.0f, kDisabledAlpha);
    const float round = 10.0f * scale.y;
    c.dl.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, colour(base, alpha), round);
    c.dl.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, colour({1, 1, 1, 0.35f}, alpha),
                 round, 0, std::max(1.0f, 2.0f * scale.y));
}

// The button under the mouse or chosen by keys: lit up and ringed.
void drawFocus(Ctx& c, Rect r, float alpha, Vec2 scale) {
    const float round = 12.0f * scale.y;
    c.dl.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, colour({1, 1, 1, 0.14f}, alpha),
                       round);
    // A stroke is centred on its path, so growing the rect by half the width puts the ring around
    // the button rather than over its edge.
    const float w = std::max(2.0f, 4.0f * scale.y);
    c.dl.AddRect({r.x - w / 2, r.y - w / 2}, {r.x + r.width + w / 2, r.y + r.height + w / 2},
                 colour({1.0f, 0.95f, 0.75f, 0.95f}, alpha), round, 0, w);
}

void drawToggle(Ctx& c, const Toggle& t, Rect r, float alpha) {
    // The box is a square as large as the rect allows, at its left and vertically centred. In a
    // 200 by 40 rect it is 40 px wide, with a 22.4 px mark inside when on.
    const float s = std::min(r.height, r.width);
    const ImVec2 a{r.x, r.y + (r.height - s) / 2}, b{a.x + s, a.y + s};
    c.dl.AddRectFilled(a, b, colour({1, 1, 1, 0.9f}, alpha), s * 0.15f);
    if (t.isOn())
        c.dl.AddRectFilled({a.x + s * 0.22f, a.y + s * 0.22f}, {b.x - s * 0.22f, b.y - s * 0.22f},
                           colour({0.15f, 0.6f, 0.25f, 1}, alpha), s * 0.1f);
}

// A steering wheel: rim, hub and three spokes, turned by the value; a mark at the top.
void drawWheel(Ctx& c, const Slider& s, Rect r, float dim) {
    const ImVec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const float radius = std::min(r.width, r.height) * 0.45f;
    // The middle value points straight up and the ends turn by the full lock. With a lock of 90
    // degrees, 0.75 gives (1.5 - 1) * 90 = 45 degrees clockwise.
    const float turn = glm::radians((s.normalizedValue() * 2.0f - 1.0f) * s.wheelLockDegrees);
    const float rim = std::max(3.0f, radius * 0.16f);
    const ImU32 rimColour = colour({0.92f, 0.92f, 0.95f, 0.8f}, dim);
    c.dl.AddCircle(centre, radius - rim / 2, rimColour, 48, rim);
    auto along = [&](float degrees, float length) {
        const float a = turn + glm::radians(degrees);
        return ImVec2{centre.x + std::sin(a) * length, centre.y - std::cos(a) * length};
    };
    for (float spoke : {90.0f, 180.0f, 270.0f})
        c.dl.AddLine(centre, along(spoke, radius - rim), rimColour, rim * 0.8f);
    c.dl.AddCircleFilled(centre, radius * 0.22f, rimColour);
    c.dl.AddCircleFilled(along(0, radius - rim / 2), rim * 0.45f,
                         colour({0.95f, 0.7f, 0.15f, 1}, dim));
}

void drawSlider(Ctx& c, const Slider& s, Rect r, float alpha) {
    // The direction comes from the rect's shape alone; a square counts as horizontal, and the
    // wheel look ignores it.
    const bool vertical = r.height > r.width;
    const float t = s.normalizedValue();
    const float dim = alpha * (s.isInteractable() ? 1.0f : kDisabledAlpha);
    if (s.look == SliderLook::Wheel) {
        drawWheel(c, s, r, dim);
    } else if (vertical) {
        const float cx = r.x + r.width / 2, w = std::max(2.0f, r.width * 0.25f);
        // Screen y points down, so the value is flipped to fill from the bottom: at 0.25 in a 200
        // px tall rect the knob sits 150 px below the top.
        const float fy = r.y + r.height * (1.0f - t);
        c.dl.AddRectFilled({cx - w / 2, r.y}, {cx + w / 2, r.y + r.height},
                           colour({0.15f, 0.15f, 0.18f, 0.85f}, dim), w / 2);
        c.dl.AddRectFilled({cx - w / 2, fy}, {cx + w / 2, r.y + r.height},
                           colour({0.95f, 0.7f, 0.15f, 1}, dim), w / 2);
        c.dl.AddCircleFilled({cx, fy}, r.width * 0.45f, colour(Color::white(), dim));
    } else {
        const float cy = r.y + r.height / 2, h = std::max(2.0f, r.height * 0.25f);
        const float fx = r.x + r.width * t;
        c.dl.AddRectFilled({r.x, cy - h / 2}, {r.x + r.width, cy + h / 2},
                           colour({0.15f, 0.15f, 0.18f, 0.85f}, dim), h / 2);
        c.dl.AddRectFilled({r.x, cy - h / 2}, {fx, cy + h / 2},
                           colour({0.95f, 0.7f, 0.15f, 1}, dim), h / 2);
        c.dl.AddCircleFilled({fx, cy}, r.height * 0.45f, colour(Color::white(), dim));
    }
}

void drawField(Ctx& c, const InputField& f, Rect r, float alpha, bool hasImage) {
    // The object's own image, if it has one, has already been painted by draw() and serves as the
    // background; a plate here would cover it.
    if (!hasImage)
        c.dl.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height},
                           colour({0.96f, 0.96f, 0.96f, 1}, alpha), r.height * 0.12f);
    if (f.isFocused())
        c.dl.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height},
                     colour({0.2f, 0.55f, 1.0f, 1}, alpha), r.height * 0.12f, 0,
                     std::max(1.5f, r.height * 0.05f));
    const float size = r.height * 0.5f;
    const bool empty = f.text().empty();
    const std::string& shown = empty ? f.placeholder : f.text();
    drawLabel(c, shown, r, size,
              empty ? Color{0.45f, 0.45f, 0.45f, 1} : Color{0.08f, 0.08f, 0.1f, 1}, alpha);
    // A caret blinking in real time: the game may be paused behind a name prompt.
    if (f.isFocused() && std::fmod(c.world.time().unscaledTime, 1.0) < 0.55) {
        ImFont* font = c.fonts.pick(size, false);
        // An empty field shows its placeholder, but the caret stays at the start because there is
        // no typed text to measure.
        const float w = empty ? 0.0f
                              : font->CalcTextSizeA(size, FLT_MAX, 0.0f, f.text().c_str(),
                                                    f.text().c_str() + f.text().size())
                                    .x;
        const float x = r.x + size * 0.4f + w + 1.0f;
        c.dl.AddLine({x, r.y + r.height * 0.2f}, {x, r.y + r.height * 0.8f},
                     colour({0.08f, 0.08f, 0.1f, 1}, alpha), std::max(1.0f, size * 0.08f));
    }
}

// A burst of coin-coloured dots flung out from the middle of the rect, falling and fading.
void drawBurst(Ctx& c, const UIParticleBurst& p, Rect r, float alpha, Vec2 scale) {
    // The duration check also guards the division below.
    if (!p.isPlaying() || p.duration <= 0.0f) return;
    const float t = float((c.world.time().time - p.startTime()) / double(p.duration));
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const float reach = 260.0f * scale.y;
    // Seeding from the burst count gives the same random sequence on every frame of one burst, so
    // each dot keeps its path without any stored state. Each dot takes three values in a fixed
    // order: angle, speed, radius.
    std::uint32_t seed = std::uint32_t(p.burstCount()) * 2654435761u;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < p.particles; ++i) {
        const float angle = rnd() * 6.2831853f;
        const float speed = 0.4f + 0.6f * rnd();
        const Vec2 d{std::cos(angle), std::sin(angle)};
        // Outward travel grows with t and the fall with t squared. At scale 1, speed 1 and t = 0.5
        // a dot is 130 px out and 75 px down, at half alpha and three quarters of its radius.
        const Vec2 pos = centre + d * (reach * speed * t) + Vec2(0, 300.0f * scale.y * t * t);
        const float radius = (5.0f + 4.0f * rnd()) * scale.y * (1.0f - 0.5f * t);
        c.dl.AddCircleFilled(im(pos), radius, colour({1.0f, 0.82f, 0.2f, 1.0f - t}, alpha));
    }
}

}  // namespace

void UiDrawer::draw(World& world, ImDrawList& list, Vec2 size) {
    Ctx c{list, fonts_, textures_, world};
    const GameController* gc = GameController::instance;
    // A controller belonging to another world is passed as null, since its driving buttons are not
    // among the nodes drawn here.
    driving_.refresh(gc && &gc->world() == &world ? gc : nullptr);
    decor_.begin(world, goal_);
    // Clearing keeps the capacity for the next frame. A toggle, slider or text field adds its rect
    // only through a button, image or text on the same object.
    drawn_.clear();
    for (const UiNode& n : uiDrawOrder(world, size)) {
        const GameObject& o = *n.object;
        float alpha = CanvasGroup::alphaOf(o);
        // The fade multiplies the canvas group's alpha: 0.5 and 0.5 give 0.25. At full control
        // alpha the containment test is skipped.
        if (alpha > 0.0f && controlAlpha_ < 1.0f && driving_.contains(o)) alpha *= controlAlpha_;
        if (alpha <= 0.0f) continue;
        const Vec2 scale = canvasScale(*n.canvas, size);
        const Rect& r = n.rect;
        const Button* button = enabledComponent<Button>(o, ComponentKind::Button);
        const Image* image = enabledComponent<Image>(o, ComponentKind::Image);
        const Text* label = enabledComponent<Text>(o, ComponentKind::Text);
        // A see-through layer covers nothing; a faded-out button neither.
        if (alpha > 0.05f &&
            (button || (image && image->color.a > 0.05f) || (label && !label->text.empty())))
            drawn_.push_back(r);
        if (image) {
            // Pressed and disabled tints stack: a button in both states has its image's rgb
            // multiplied by 0.78 twice, about 0.61, and its alpha halved.
            Color col = image->color;
            if (button && button->isPressed()) col = tinted(col, kPressedTint);
            if (button && !button->isInteractable())
                col = tinted(col, kPressedTint, kDisabledAlpha);
            drawImage(c, *image, r, col, alpha, scale);
        } else if (button) {
            drawButtonPlate(c, *button, r, alpha, scale);
        }
        // The focused button is matched by address alone and never read through that pointer. The
        // ring comes before the label, so a caption on the same object stays on top of the glow.
        if (button && button == windowFocus().focused() && button->isInteractable())
            drawFocus(c, r, alpha, scale);
        if (const Toggle* t = enabledComponent<Toggle>(o, ComponentKind::Toggle))
            drawToggle(c, *t, r, alpha);
        if (const Slider* s = enabledComponent<Slider>(o, ComponentKind::Slider))
            drawSlider(c, *s, r, alpha);
        if (const InputField* f = enabledComponent<InputField>(o, ComponentKind::InputField))
            drawField(c, *f, r, alpha, image != nullptr);
        if (label) drawText(c, *label, r, alpha, scale);
        if (const UIParticleBurst* p =
                enabledComponent<UIParticleBurst>(o, ComponentKind::UIParticleBurst))
            drawBurst(c, *p, r, alpha, scale);
        // Decor is added straight after its object, so nodes later in the order can still cover
        // it.
        decor_.after(list, fonts_, o, r, alpha, scale);
    }
}

}  // namespace cc::render
