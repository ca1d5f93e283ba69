/*
 * Exercises two analytics sinks: one appends each event to a file as a line of JSON, the other
 * keeps events in memory and can pass calls on to a sink it owns. The file tests log through the
 * sink and parse the file back, so they check what reached the disk. The recorder tests compare
 * its stored events with what was logged or with the inner sink's copy, and the last one joins the
 * two.
 */
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "log_capture.h"
#include "platform/analytics.h"
#include "temp_dir.h"

namespace cc {
namespace {

using ::testing::HasSubstr;
using testing::LogCapture;
using testing::readAll;
using testing::TempDir;
using Json = nlohmann::ordered_json;

// Parsing throws on a malformed line, so a half-written event fails the test. Ordered JSON also
// makes comparisons depend on key order, here name before value.
std::vector<Json> readLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::istringstream in(readAll(file));
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

class JsonlAnalyticsTest : public ::testing::Test {
  protected:
    // Must come before file, whose initializer uses it.
    TempDir dir;
    std::filesystem::path file = dir / "events.jsonl";
};

TEST_F(JsonlAnalyticsTest, OneFlushedLinePerEventWithParametersInOrder) {
    auto analytics = makeJsonlAnalytics(file);
    analytics->logEvent("Game_Start");
    // The names are unsorted and alpha appears twice, which is why parameters are written as an
    // array: an object keyed by name could not hold both values.
    analytics->logEvent(
        "Level_Complete",
        {{"zeta", std::string("race")}, {"alpha", 3.0}, {"mid", std::string("")}, {"alpha", -0.5}});

    // Read while the sink is still open: every line is already on disk.
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Game_Start");
    EXPECT_EQ(lines[0]["params"], Json::array());
    EXPECT_EQ(lines[1]["name"], "Level_Complete");
    EXPECT_EQ(lines[1]["params"], Json::parse(R"([{"name":"zeta","value":"race"},
        {"name":"alpha","value":3.0},{"name":"mid","value":""},{"name":"alpha","value":-0.5}])"));
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line["timestamp"].get<std::string>(), iso)) << line;
}

TEST_F(JsonlAnalyticsTest, AppendsToAnExistingLog) {
    // The temporary sink is destroyed at the end of this statement, so the next one opens a file
    // that already has a line.
    makeJsonlAnalytics(file)->logEvent("first_run");
    makeJsonlAnalytics(file)->logEvent("second_run");
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second_run");
}

TEST_F(JsonlAnalyticsTest, NothingIsWrittenWhileCollectionIsOff) {
    auto analytics = makeJsonlAnalytics(file);
    analytics->setCollectionEnabled(false);
    analytics->logEvent("hidden");
    // Neither making the sink nor logging while off creates the file. The event is also dropped
    // and not held back, as the single line below shows.
    EXPECT_FALSE(std::filesystem::exists(file));
    analytics->setCollectionEnabled(true);
    analytics->logEvent("shown");
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "shown");
}

TEST_F(JsonlAnalyticsTest, TextThatIsNotUtf8IsStillLogged) {
    auto analytics = makeJsonlAnalytics(file);
    // The byte ff cannot occur in UTF-8, and c3 starts a two-byte character that never ends. The
    // JSON library by default throws when writing such text, so the sink has to deal with it.
    analytics->logEvent("bad\xff", {{"name", std::string("\xc3")}});
    ASSERT_EQ(readLines(file).size(), 1u);
}

TEST_F(JsonlAnalyticsTest, UnwritableLogIsReportedOnce) {
    // A plain file stands where the log's directory should be, so opening fails whatever the
    // permissions are.
    testing::writeAll(dir / "blocker", "");
    LogCapture log;
    auto analytics = makeJsonlAnalytics(dir / "blocker" / "events.jsonl");
    analytics->logEvent("a");
    analytics->logEvent("b");
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("Cannot open the event log"));
    // The first and last match coincide, so the message appears once for two failed events.
    EXPECT_EQ(text.find("Cannot open"), text.rfind("Cannot open"));
}

TEST_F(JsonlAnalyticsTest, DependencyCheckReportsAvailable) {
    int status = -1;
    makeJsonlAnalytics(file)->checkDependencies([&](int s) { status = s; });
    // The callback has run by the time the call returns; -1 would mean it had not.
    EXPECT_EQ(status, 0);
}

using Event = AnalyticsRecorder::Event;

TEST(AnalyticsRecorderTest, RecordsEventsAndHandsOutOnlyNewOnes) {
    AnalyticsRecorder recorder;
    recorder.logEvent("a");
    recorder.logEvent("b", {{"coins", 400.0}});
    EXPECT_EQ(recorder.takeSince(),
              (std::vector<Event>{{"a", {}, true}, {"b", {{"coins", 400.0}}, true}}));
    EXPECT_TRUE(recorder.takeSince().empty());

    // Unlike the file sink, the recorder keeps events logged while collection is off and marks
    // them with false.
    recorder.setCollectionEnabled(false);
    recorder.logEvent("c");
    EXPECT_EQ(recorder.takeSince(), (std::vector<Event>{{"c", {}, false}}));
    EXPECT_EQ(recorder.events().size(), 3u);

    // Clearing must also reset the position takeSince reads from. Left at 3, it would lie past the
    // one event logged next.
    recorder.clear();
    EXPECT_TRUE(recorder.events().empty());
    recorder.logEvent("d");
    EXPECT_EQ(recorder.takeSince().size(), 1u);
}

TEST(AnalyticsRecorderTest, ForwardsEveryCallToItsSink) {
    auto inner = std::make_unique<AnalyticsRecorder>();
    // Taken before the move; the recorder owns the sink from then on, so the pointer is good while
    // the recorder lives.
    AnalyticsRecorder* sink = inner.get();
    sink->setDependencyStatus(2);
    AnalyticsRecorder recorder(std::move(inner));

    recorder.setCollectionEnabled(false);
    recorder.logEvent("a");
    recorder.logEvent("b", {{"mode", std::string("drift")}});
    int status = -1;
    recorder.checkDependencies([&](int s) { status = s; });

    // Events carry the collection flag, so equality also shows that the switch was forwarded
    // before the events were.
    EXPECT_EQ(sink->events(), recorder.events());
    EXPECT_FALSE(sink->collectionEnabled());
    EXPECT_EQ(status, 2);  // the sink's answer
    EXPECT_EQ(recorder.dependencyChecks(), 1);
    EXPECT_EQ(sink->dependencyChecks(), 1);
}

TEST(AnalyticsRecorderTest, ForwardingToTheEventLogWritesTheFile) {
    // Declared first so that it outlives the recorder and the file sink inside it.
    TempDir dir;
    AnalyticsRecorder recorder(makeJsonlAnalytics(dir / "events.jsonl"));
    recorder.logEvent("Spin_Wheel", {{"prize", 3.0}});
    const auto lines = readLines(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Spin_Wheel");
    EXPECT_EQ(recorder.events().size(), 1u);
}

}  // namespace
}  // namespace cc
