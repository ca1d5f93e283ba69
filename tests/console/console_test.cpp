// The script console's grammar, exit codes and core commands, in process.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/console/console.h"

namespace cc {
namespace {

class Lamp : public Behaviour {
    CC_COMPONENT(Lamp)
  public:
    int level = 0;
    std::string label;
    void TurnOn() { gameObject().find("Bulb")->setActive(true); }
    void SetLevel(int v) { level = v; }
    void SetLabel(std::string s) { label = std::move(s); }
    void Report() { world().analytics().logEvent("Lamp_Report"); }
    const OperationTable& operations() const override {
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
        events = rec.get();
        world.setAnalytics(std::move(rec));
        world.registerScene("Room", [this](World& w, Scene&) {
            GameObject& lampObj = w.createObject("Lamp");
            lamp = &lampObj.addComponent<Lamp>();
            w.createObject("Bulb", &lampObj.transform()).setActive(false);
            w.createObject("Chair");
            w.createObject("Chair");
        });
        console.setEventRecorder(events);
    }
    int run(const std::string& script) {
        out.str("");
        return console.runText(script);
    }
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), c.code) << c.script;
        EXPECT_NE(out.str().find(c.message), std::string::npos)
            << c.script << " printed " << out.str();
    }
}

TEST_F(ConsoleTest, CallsOperationsWithTypedArguments) {
    EXPECT_EQ(run("load Room\ncall Lamp TurnOn\nexpect active Bulb true\n"
                  "call Lamp SetLevel 7\ncall Lamp SetLabel \"two words\"  # comment\n"),
              0)
        << out.str();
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
    EXPECT_EQ(run("expect pref coins 251\n"), 1);
    EXPECT_NE(out.str().find("expected pref coins = 251, got 250"), std::string::npos);
    EXPECT_EQ(run("pref set coins int lots\n"), 2);
}

TEST_F(ConsoleTest, EventsAreCheckedSinceThePreviousCheck) {
    EXPECT_EQ(run("load Room\ncall Lamp Report\nexpect event Lamp_Report\n"), 0) << out.str();
    EXPECT_EQ(run("expect event Lamp_Report\n"), 1) << "already consumed";
}

TEST_F(ConsoleTest, PrintShowsStateAsOneJsonLine) {
    ASSERT_EQ(run("load Room\nprint Lamp\n"), 0);
    const std::string s = out.str();
    EXPECT_NE(s.find("\"path\":\"Lamp\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"type\":\"Lamp\""), std::string::npos) << s;
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1);
}

TEST(ConsoleWords, QuotesGroupWords) {
    EXPECT_EQ(splitWords("expect text A/B \"Level  1\" x"),
              (std::vector<std::string>{"expect", "text", "A/B", "Level  1", "x"}));
}

}  // namespace
}  // namespace cc
