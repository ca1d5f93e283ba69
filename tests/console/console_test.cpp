// The script console's grammar, exit codes and core commands, in process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/console/console.h"

namespace cc {
namespace {

// Drives the script console in process: a small scene is registered with a World, scripts go in as
// text, and the tests judge the exit code, the printed text and the objects left behind. Lamp
// gives the call command something to reach, through its operation table. The fixture gives a test
// one World, one output stream and one Console, so what a run leaves (the loaded scene, prefs,
// checked events) is still there for the next run in that test. Room must be loaded before the
// lamp pointer is used.
class Lamp : public Behaviour {
    CC_COMPONENT(Lamp)
  public:
    int level = 0;
    std::string label;
    // Needs an object named Bulb to be found; the Room scene makes one under the lamp, switched
    // off, so a successful call shows as a change.
    void TurnOn() { gameObject().find("Bulb")->setActive(true); }
    void SetLevel(int v) { level = v; }
    void SetLabel(std::string s) { label = std::move(s); }
    void Report() { world().analytics().logEvent("Lamp_Report"); }
    const OperationTable& operations() const override {
        // Built on the first call and shared by all Lamps. Being static, it outlives the call, so
        // returning a reference is valid.
        static const OperationTable table{
            op("TurnOn", &Lamp::TurnOn), op("SetLevel", &Lamp::SetLevel),
            op("SetLabel", &Lamp::SetLabel), op("Report", &Lamp::Report)};
        return table;
    }
};

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto rec = std::make_unique<AnalyticsRecorder>();
        // Taken before the move: afterwards the world owns the recorder and rec is null.
        events = rec.get();
        world.setAnalytics(std::move(rec));
        // The callback runs when a script loads Room, not here, so lamp stays null until then and
        // is set again on a later load.
        world.registerScene("Room", [this](World& w, Scene&) {
            GameObject& lampObj = w.createObject("Lamp");
            lamp = &lampObj.addComponent<Lamp>();
            w.createObject("Bulb", &lampObj.transform()).setActive(false);
            // Two objects with one name make the bare path Chair ambiguous, which a case below
            // relies on.
            w.createObject("Chair");
            w.createObject("Chair");
        });
        console.setEventRecorder(events);
    }
    int run(const std::string& script) {
        // Drops the previous run's text so that a search cannot match an old message. The world is
        // not reset.
        out.str("");
        return console.runText(script);
    }
    // The console is built from world and out, so both are declared before it; destruction runs in
    // reverse and takes the console first.
    World world;
    AnalyticsRecorder* events = nullptr;
    Lamp* lamp = nullptr;
    std::ostringstream out;
    Console console{world, out};
};

TEST_F(ConsoleTest, ExitCodesAndLineNumbers) {
    struct Case {
        const char* script;
        int code;
        // Searched for anywhere in the output. An empty string is found in any text, so those
        // cases check the code alone.
        const char* message;
    };
    const Case cases[] = {
        {"# only a comment\n\nload Room\nexpect scene Room\n", 0, ""},
        {"load Room\nexpect active Lamp/Bulb true\n", 1,
         "line 2: expected Lamp/Bulb active true, got false"},
        {"load Room\nfly away\n", 2, "line 2: unknown command: fly"},
        {"load Nowhere\n", 2, "line 1: no scene named Nowhere"},
        {"load Room\n\nprint Chair\n", 2, "line 3: Chair is ambiguous"},
        {"load Room\nclick\n", 2, "line 2: usage: click PATH"},
        {"load Room\nclick Lamp\n", 2, "line 2: Lamp has no button"},
        {"load Room\nexpect nothing\n", 2, "line 2: unknown expectation: nothing"},
        {"load Room\ncall Lamp Explode\n", 2, "line 2: no operation Explode on Lamp"},
        {"load Room\ncall Lamp SetLevel high\n", 2, "line 2: Lamp.SetLevel needs an argument"},
        {"frames -1\n", 2, "line 1: usage: frames N"},
        // Every line either runs or is refused with its number: none ends the game.
        {"load Room\nexpect sc\"\"ene Room\n", 0, ""},
        {"load Room\nexpect \"\"\n", 2, "line 2: unknown expectation: "},
        {"echo \"open\n", 2, "line 1: unclosed quote (opened at column 6)"},
        {"load Room\ncall Lamp SetLabel \"a b\n", 2, "line 2: unclosed quote"},
        {"echo \"# not a comment\n", 2, "line 1: unclosed quote"},
        {"echo ok # a \"quote in a comment\n", 0, ""},
        {"\"\"\n", 2, "line 1: unknown command: "},
        {"frames 216001\n", 2, "line 1: usage: frames N (N from 0 to 216000)"},
        {"frames 99999999999\n", 2, "line 1: usage: frames N"},
        {"wait 1e10\n", 2, "line 1: usage: wait SECONDS (from 0 to 3600)"},
        {"wait nan\n", 2, "line 1: usage: wait SECONDS"},
        {"wait inf\n", 2, "line 1: usage: wait SECONDS"},
        {"timescale inf\n", 2, "line 1: usage: timescale VALUE (from 0 to 100)"},
        {"timescale 1e38\n", 2, "line 1: usage: timescale VALUE"},
        {"timescale 2147483648\n", 2, "line 1: usage: timescale VALUE"},
        {"timescale 100.5\n", 2, "line 1: usage: timescale VALUE"},
        {"timescale nan\n", 2, "line 1: usage: timescale VALUE"},
        {"load Room\nmove Lamp nan 0 0\n", 2, "line 2: usage: move PATH"},
        {"load Room\nvelocity Lamp 0 inf 0\n", 2, "line 2: usage: velocity PATH"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), c.code) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos)
            << c.script << " printed " << out.str();
    }
}

TEST_F(ConsoleTest, FacingComparesTheForwardWithTheWayToAPoint) {
    ASSERT_EQ(run("load Room\n"), 0);
    // Turned a quarter right, standing at (0, 0, 5): +Z now points along +X.
    lamp->transform().setPositionAndRotation({0, 0, 5}, eulerDegrees({0, 90, 0}));
    struct Case {
        const char* line;
        int code;
        const char* message;
    };
    // The lamp faces +X from (0, 0, 5). The way to (10, 10, 5) is (10, 10, 0), 45 degrees off, so
    // a limit of 46 passes and 44 fails. (0, 0, 20) lies along +Z, 90 degrees off, and (-10, 0, 5)
    // is straight behind, at 180. The lamp's own position gives no direction, so it fails even
    // with a limit of 180.
    for (const Case& c : {
             Case{"expect facing Lamp 10 0 5 0.5", 0, ""},
             Case{"expect facing Lamp 10 10 5 46", 0, ""},
             Case{"expect facing Lamp 10 10 5 44", 1, "within 44 degrees, got 45"},
             Case{"expect facing Lamp 0 0 20 80", 1, "got 90"},
             Case{"expect facing Lamp -10 0 5 179", 1, "got 180"},
             Case{"expect facing Lamp 0 0 5 180", 1, "stands on it"},
             Case{"expect facing Lamp 1 2 3", 2, "usage: expect facing PATH X Y Z DEGREES"},
             Case{"expect facing Lamp 1 nan 3 4", 2, "usage: expect facing"},
         }) {
        EXPECT_EQ(run(c.line), c.code) << c.line << ": " << out.str();
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.line << ": " << out.str();
    }
}

TEST_F(ConsoleTest, CallsOperationsWithTypedArguments) {
    EXPECT_EQ(run("load Room\ncall Lamp TurnOn\nexpect active Bulb true\n"
                  "call Lamp SetLevel 7\ncall Lamp SetLabel \"two words\"  # comment\n"),
              0)
        << out.str();
    // Read from the component itself, which shows that 7 arrived as an int and the quoted words as
    // one string, without quotes or the trailing comment.
    EXPECT_EQ(lamp->level, 7);
    EXPECT_EQ(lamp->label, "two words");
}

TEST_F(ConsoleTest, PrefsRoundTripInTheirOwnTypes) {
    EXPECT_EQ(
        run("pref set coins int 250\npref set musicVolume float 0.5\n"
            "pref set Name string Road Runner\n"
            "expect pref coins 250\nexpect pref musicVolume 0.5\nexpect pref Name Road Runner\n"
            "expect pref Missing (absent)\npref get coins\n"),
        0)
        << out.str();
    EXPECT_NE(out.str().find("coins = 250"), std::string::npos);
    EXPECT_EQ(world.prefs().getInt("coins"), 250);
    // The pref set by the first run is still stored, so this is a failed comparison (1), while a
    // word given as an int below is a bad line (2).
    EXPECT_EQ(run("expect pref coins 251\n"), 1);
    EXPECT_NE(out.str().find("expected pref coins = 251, got 250"), std::string::npos);
    EXPECT_EQ(run("pref set coins int lots\n"), 2);
}

TEST_F(ConsoleTest, EventsAreCheckedSinceThePreviousCheck) {
    EXPECT_EQ(run("load Room\ncall Lamp Report\nexpect event Lamp_Report\n"), 0) << out.str();
    // The same console still remembers what the first run checked, and no new event has been
    // logged since.
    EXPECT_EQ(run("expect event Lamp_Report\n"), 1) << "already consumed";
}

TEST_F(ConsoleTest, PrintShowsStateAsOneJsonLine) {
    ASSERT_EQ(run("load Room\nprint Lamp\n"), 0);
    const std::string s = out.str();
    EXPECT_NE(s.find("\"path\":\"Lamp\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"type\":\"Lamp\""), std::string::npos) << s;
    // The count covers load as well as print, so load must add no line and the JSON must not be
    // broken over several.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1);
}

TEST_F(ConsoleTest, RestOfTheLineFollowsTheWordsAsRead) {
    // What rest() gives after the command word, for the lines scripts write.
    struct Case {
        const char* line;
        std::vector<std::string> rests;  // rest(0), rest(1), ...
    };
    // A single remaining word comes back without its quotes; several come back as typed, with
    // quotes and inner spacing kept. So a "b  c" gives the raw text for rest(0) but b  c for
    // rest(1). A trailing comment and outer blanks are left out.
    const Case cases[] = {
        {"grab Road Runner", {"Road Runner", "Runner"}},
        {"grab \"Road  Runner\"", {"Road  Runner"}},
        {"grab a \"b  c\"  # note", {"a \"b  c\"", "b  c"}},
        {"grab \"a\" \"b\"", {"\"a\" \"b\"", "b"}},
        {"grab \"#\" x", {"\"#\" x", "x"}},
        {"grab a\"\"b c", {"a\"\"b c", "c"}},
        {"  grab\tx\ty  ", {"x\ty", "y"}},
        {"grab", {}},
    };
    std::vector<std::string> seen;
    console.registerCommand("grab", "grab ...", [&seen](Console&, const CommandLine& l) {
        // Goes one past the last argument on purpose: rest() must give an empty string there. With
        // no arguments the loop still runs once.
        for (size_t i = 0; i <= l.args.size(); ++i) seen.push_back(l.rest(i));
        return CommandResult::ok();
    });
    for (const Case& c : cases) {
        seen.clear();
        ASSERT_EQ(console.execute(c.line).kind, CommandResult::Ok) << c.line;
        std::vector<std::string> want = c.rests;
        want.push_back("");  // past the last word
        EXPECT_EQ(seen, want) << c.line;
    }
    // An expectation's words start after its name, however that name was quoted.
    console.registerExpectation("grab", "expect grab ...", [&seen](Console&, const CommandLine& l) {
        seen = {l.text, l.rest(0)};
        return CommandResult::ok();
    });
    seen.clear();
    // The name reads as grab, four letters, but takes six characters in the line. Skipping by the
    // length of the word read would leave "ab one two".
    ASSERT_EQ(console.execute("expect g\"\"rab one two").kind, CommandResult::Ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"g\"\"rab one two", "one two"}));
}

TEST_F(ConsoleTest, ACommandThatThrowsIsABadLine) {
    // The return type is spelled out because the body only throws, and it would otherwise be
    // deduced as void.
    console.registerCommand("boom", "boom", [](Console&, const CommandLine&) -> CommandResult {
        throw std::out_of_range("basic_string::substr");
    });
    EXPECT_EQ(run("echo before\nboom\necho after\n"), 2);
    EXPECT_NE(out.str().find("line 2: cannot run this line: basic_string::substr"),
              std::string::npos)
        << out.str();
    // The script stops at the line that threw, so the third line must print nothing.
    EXPECT_EQ(out.str().find("after"), std::string::npos);
}

// The README's console table is where players and QA look commands up: every command and
// expectation the console registers has its row.
TEST_F(ConsoleTest, ReadmeListsEveryCommand) {
    std::ifstream in(std::string(CITYCRUISE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in);
    std::string table, line;
    while (std::getline(in, line))
        if (line.rfind("| `", 0) == 0) table += line + "\n";
    std::istringstream usages(console.usage());
    while (std::getline(usages, line)) {
        const std::vector<std::string> words = splitWords(line);
        ASSERT_FALSE(words.empty());
        // Expectations share the first word expect, so their second word is needed to tell them
        // apart.
        const std::string name = words[0] == "expect" ? "expect " + words.at(1) : words[0];
        // The name must be followed by a space or the closing backtick, so a longer command that
        // starts with the same letters does not count as its row.
        EXPECT_TRUE(table.find("`" + name + " ") != std::string::npos ||
                    table.find("`" + name + "`") != std::string::npos)
            << "README.md has no row for " << name;
    }
}

// Calls the splitter without a console; the two spaces inside the quotes must survive.
TEST(ConsoleWords, QuotesGroupWords) {
    EXPECT_EQ(splitWords("expect text A/B \"Level  1\" x"),
              (std::vector<std::string>{"expect", "text", "A/B", "Level  1", "x"}));
}

}  // namespace
}  // namespace cc
