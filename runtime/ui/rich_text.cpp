/*
 * Turns text with inline tags into runs that each have one style. parseRichText scans for '<...>'
 * candidates, lets parseTag judge each one and keeps a stack of complete styles: an opening tag
 * pushes a changed copy of the top, a matching closer pops it. Text is added only when a tag takes
 * effect or the input ends, so a rejected tag simply stays inside the pending literal text.
 * stripRichText runs the same parse, so it agrees with the drawn text on what counts as a tag.
 */
#include "runtime/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace cc {

namespace {

// rgb is packed as 0xRRGGBB without alpha; named colours come out opaque.
struct NamedColor {
    std::string_view name;
    unsigned rgb;
};
// The palette designers know from the engines this game was shaped on.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// Compares without regard to case. The size test must come first because std::equal reads b for as
// long as a lasts. The casts matter too: tolower is undefined for a negative char, which UTF-8
// bytes can be.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole string has to be hex digits: "12g" stops at the g and gives nothing, as do an empty
// string and a value too big for unsigned.
std::optional<unsigned> hexDigits(std::string_view s) {
    unsigned v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Removes one pair of equal quotes, single or double. The size check stops a lone quote from
// counting as both ends.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Color, Bold, Italic, Size };

// Each entry is the full style in force, not just what its tag changed, so popping one restores
// everything around it.
struct Style {
    TagKind opener;  // which tag pushed this style; the bottom entry is never popped
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;
};

// For a closing tag only kind and closing carry meaning.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;        // Color
    float size = 0.0f;  // Size
};

// One tag between '<' and '>', or nothing when it is not one we understand.
std::optional<Tag> parseTag(std::string_view body) {
    Tag tag{};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const auto eq = body.find('=');
    // Without '=' the position is npos and substr takes the whole body as the name.
    const std::string_view name = body.substr(0, eq);
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : unquote(body.substr(eq + 1));
    const bool hasValue = eq != std::string_view::npos;
    // A closer takes no value, so "</color=red>" stays literal.
    if (tag.closing && hasValue) return std::nullopt;

    // The name must match entirely; "<b >" with a space is not a bold tag.
    if (sameLetters(name, "b") || sameLetters(name, "i")) {
        if (hasValue) return std::nullopt;
        tag.kind = sameLetters(name, "b") ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (sameLetters(name, "color")) {
        tag.kind = TagKind::Color;
        if (tag.closing) return tag;
        if (auto c = parseRichTextColor(value)) return tag.color = *c, tag;
        return std::nullopt;
    }
    if (sameLetters(name, "size")) {
        tag.kind = TagKind::Size;
        if (tag.closing) return tag;
        float v = 0.0f;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // Rejects trailing characters, as in "20px", along with zero and negative sizes. Written
        // as !(v > 0) so that NaN fails as well.
        if (ec != std::errc() || ptr != value.data() + value.size() || !(v > 0.0f))
            return std::nullopt;
        return tag.size = v, tag;
    }
    return std::nullopt;
}

// Merges text into the last run when the styles are equal. In "a<b></b>c" the empty bold part is
// dropped and the result is the single run "ac".
void append(std::vector<TextRun>& runs, std::string_view text, const Style& s) {
    if (text.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.color == s.color && last.bold == s.bold && last.italic == s.italic &&
            last.size == s.size) {
            last.text += text;
            return;
        }
    }
    runs.push_back(TextRun{std::string(text), s.color, s.bold, s.italic, s.size});
}

}  // namespace

std::optional<Color> parseRichTextColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        const auto v = hexDigits(hex);
        if (!v) return std::nullopt;
        auto channel = [](unsigned bits) { return float(bits) / 255.0f; };
        // Chosen by the number of digits, not the value, since #000 and #000000 parse to the same
        // number.
        switch (hex.size()) {
            case 3:
            case 4: {
                // Short form: each digit stands for itself twice (#f80 is #ff8800).
                const int n = int(hex.size());
                // Alpha starts at 1, so the three-digit form is opaque.
                float c[4] = {1, 1, 1, 1};
                // Takes digits from the left, and times 17 doubles one: for #f80 the shifts are 8,
                // 4 and 0, giving 15*17 = 255, 8*17 = 136 and 0.
                for (int i = 0; i < n; ++i) c[i] = channel(((*v >> (4 * (n - 1 - i))) & 0xF) * 17);
                return Color{c[0], c[1], c[2], c[3]};
            }
            case 6:
                return Color{channel((*v >> 16) & 0xFF), channel((*v >> 8) & 0xFF),
                             channel(*v & 0xFF), 1.0f};
            case 8:
                return Color{channel((*v >> 24) & 0xFF), channel((*v >> 16) & 0xFF),
                             channel((*v >> 8) & 0xFF), channel(*v & 0xFF)};
            default:
                return std::nullopt;
        }
    }
    for (const NamedColor& n : kNamedColors)
        if (sameLetters(value, n.name))
            return Color{float((n.rgb >> 16) & 0xFF) / 255.0f, float((n.rgb >> 8) & 0xFF) / 255.0f,
                         float(n.rgb & 0xFF) / 255.0f, 1.0f};
    return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The bottom entry is the text's base style. Its opener is only a placeholder, which is why
    // closers check the stack size before comparing kinds.
    std::vector<Style> stack{Style{TagKind::Color, base}};
    std::size_t literalFrom = 0;  // start of text not yet added
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        // Without a complete '<...>' ahead, the rest is literal and is added after the loop.
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        // A '<' inside the candidate starts a new candidate: "a < b <b>c</b>".
        const std::size_t inner = text.find('<', open + 1);
        // literalFrom stays put, so the skipped '<' remains in the text. When there is no further
        // '<', inner is npos and this test fails.
        if (inner < close) {
            i = inner;
            continue;
        }
        const auto tag = parseTag(text.substr(open + 1, close - open - 1));
        bool applied = false;
        if (tag && tag->closing) {
            // Only the innermost tag can be closed. In "<b><i>x</b>" the closer meets an open
            // italic, so "x</b>" is shown as bold italic text.
            if (stack.size() > 1 && stack.back().opener == tag->kind) {
                append(runs, text.substr(literalFrom, open - literalFrom), stack.back());
                stack.pop_back();
                applied = true;
            }
        } else if (tag) {
            // The text before the tag belongs to the old style and must be added before the push.
            append(runs, text.substr(literalFrom, open - literalFrom), stack.back());
            // Starts from the enclosing style, so a tag changes one property and nested tags add
            // up.
            Style next = stack.back();
            next.opener = tag->kind;
            switch (tag->kind) {
                case TagKind::Color:
                    next.color = tag->color;
                    break;
                case TagKind::Bold:
                    next.bold = true;
                    break;
                case TagKind::Italic:
                    next.italic = true;
                    break;
                case TagKind::Size:
                    next.size = tag->size;
                    break;
            }
            stack.push_back(next);
            applied = true;
        }
        // Moves past the tag only when it took effect; otherwise its characters are still pending.
        if (applied) literalFrom = close + 1;
        i = close + 1;
    }
    append(runs, text.substr(literalFrom), stack.back());
    return runs;
}

// The base colour does not affect the result, as only the text of the runs is kept.
std::string stripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : parseRichText(text, Color::white())) out += r.text;
    return out;
}

}  // namespace cc
