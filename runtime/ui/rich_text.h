#pragma once
// Rich-text tags in UI texts, split into runs of one style for drawing.
//
// Understood: <color=NAME> / <color=#RGB[A]> / <color=#RRGGBB[AA]>, <b>, <i> and
// <size=N>, each closed by its own </tag>; tags nest. Anything else that looks
// like a tag (an unknown name, a bad colour, a closer that does not match the
// innermost open tag) is kept as literal text, so a typo shows on screen instead
// of eating the label. Tags left open run to the end of the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cc {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;  // font size in reference pixels; 0: the text's own size

    bool operator==(const TextRun&) const = default;
};

// Runs in order; neighbours of equal style are merged and empty runs dropped.
// `base` is the colour outside any <color> tag.
std::vector<TextRun> parseRichText(std::string_view text, Color base);

// A colour name of the usual rich-text palette ("red", "orange", "grey"...) or
// a hex colour "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"; case does not matter.
std::optional<Color> parseRichTextColor(std::string_view value);

// The text with every understood tag removed, as the player reads it.
std::string stripRichText(std::string_view text);

}  // namespace cc
