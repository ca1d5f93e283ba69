// Rich-text runs: colours, nesting, and tags that stay literal text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/ui/rich_text.h"

namespace cc {
namespace {

// A grey unlike any colour named in the cases, so a run that wrongly falls back to the base, or
// wrongly keeps a tag's colour, shows up.
constexpr Color kBase{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};

struct RunCase {
    const char* name;
    const char* text;
    // The expected runs in reading order. Empty text gives no runs at all, not one empty run.
    std::vector<TextRun> runs;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class RichText : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichText, SplitsIntoStyledRuns) {
    // The whole lists are compared, so text split into more runs than needed fails even if it
    // would look the same.
    EXPECT_EQ(parseRichText(GetParam().text, kBase), GetParam().runs);
}

TextRun run(const char* text, Color c = kBase) {
    return TextRun{text, c};
}
// The third field is the bold flag; the size case below fills the fifth, and fields left out keep
// their defaults.
TextRun bold(const char* text, Color c = kBase) {
    return TextRun{text, c, true};
}

// Closing a tag returns to the style around it: in the nested case "c" is red again after the
// yellow "b", and "d" is back to the base. A tag that cannot be used stays in the text and does
// not break the run, so "a</b>b" is one red run. In hex, f00 doubles to ff0000, and a last pair of
// 80 is an alpha of 128 / 255, about 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichText,
    ::testing::Values(
        RunCase{"Plain", "Coins 250", {run("Coins 250")}}, RunCase{"Empty", "", {}},
        RunCase{"NamedColour",
                "Get <color=yellow>500</color> coins",
                {run("Get "), run("500", kYellow), run(" coins")}},
        RunCase{"HexColour", "<color=#ff0000>x</color>", {run("x", kRed)}},
        RunCase{"HexWithAlpha", "<color=#FF000080>x</color>", {run("x", {1, 0, 0, 128 / 255.0f})}},
        RunCase{"ShortHex", "<color=#f00>x</color>", {run("x", kRed)}},
        RunCase{"QuotedAndUpperCase", "<COLOR=\"Red\">x</COLOR>", {run("x", kRed)}},
        RunCase{"Nested",
                "<color=red>a<color=yellow>b</color>c</color>d",
                {run("a", kRed), run("b", kYellow), run("c", kRed), run("d")}},
        RunCase{"BoldInsideColour", "<color=red><b>x</b></color>", {bold("x", kRed)}},
        RunCase{"SizeTag", "<size=40>Big</size>", {TextRun{"Big", kBase, false, false, 40.0f}}},
        RunCase{"LeftOpenRunsToTheEnd", "a<color=red>b", {run("a"), run("b", kRed)}},
        RunCase{"UnknownTagIsText", "<blink>x</blink>", {run("<blink>x</blink>")}},
        RunCase{"BadColourIsText", "<color=mauvish>x</color>", {run("<color=mauvish>x</color>")}},
        RunCase{"CloserWithoutOpenerIsText", "x</color>", {run("x</color>")}},
        RunCase{"MismatchedCloserIsText", "<color=red>a</b>b</color>", {run("a</b>b", kRed)}},
        RunCase{"LessThanSign", "3 < 5 <b>ok</b>", {run("3 < 5 "), bold("ok")}},
        RunCase{"UnclosedBracket", "a <color=red", {run("a <color=red")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextColour, ReadsNamesAndHexAndRejectsTheRest) {
    EXPECT_EQ(parseRichTextColor("orange"), (Color{1, 165 / 255.0f, 0, 1}));
    EXPECT_EQ(parseRichTextColor("#00ff00"), (Color{0, 1, 0, 1}));
    // The rejects cover no digits, lengths that fit no form (5 and 10), digits that are not hex
    // and a name not in the table. Each gives an empty result and not some default colour.
    for (const char* bad : {"", "#", "#12345", "#gg0000", "notacolour", "#ff00ff00ff"})
        EXPECT_EQ(parseRichTextColor(bad), std::nullopt) << bad;
}

TEST(RichTextStrip, LeavesWhatThePlayerReads) {
    // Tags vanish without leaving a space, even two side by side, and the spaces and the
    // exclamation mark around them stay.
    EXPECT_EQ(stripRichText("You won <color=yellow><b>500</b></color> <i>coins</i>!"),
              "You won 500 coins!");
}

}  // namespace
}  // namespace cc
