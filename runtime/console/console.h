#pragma once
// The script console: one command a line, `#` starts a comment. Drives a
// world the way a player or QA would, and checks what it sees.
//
// Exit codes: 0 when every expectation held; 1 at the first failed
// expectation ("line N: expected ..., got ..."); 2 for a bad script (unknown
// command, bad path, bad argument), with the line number.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class AnalyticsRecorder;

// What a command sees of one script line.
struct CommandLine {
    int number = 0;
    std::string text;               // from the command word on, comment removed, trimmed
    std::vector<std::string> args;  // words after the command; "quoted words" stay one
    std::vector<size_t> argStart;   // where each word of args begins in text
    // Argument `from` to the end: a single word as read (quotes removed), several as written.
    std::string rest(size_t from) const;
};

// One script line cut into words: each word's text and where it begins in the line. A `#`
// outside quotes ends the line; a quote left open makes the line bad (error set).
struct LineWords {
    std::vector<std::string> words;
    std::vector<size_t> starts;
    size_t end = 0;  // where the words end: the comment's start or the line's end
    std::string error;
};
LineWords readLineWords(const std::string& line);

struct CommandResult {
    enum Kind { Ok, Failed, BadScript };
    Kind kind = Ok;
    std::string message;
    static CommandResult ok() { return {}; }
    static CommandResult failed(std::string m) { return {Failed, std::move(m)}; }
    static CommandResult bad(std::string m) { return {BadScript, std::move(m)}; }
};

class Console;
using CommandHandler = std::function<CommandResult(Console&, const CommandLine&)>;

class Console {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Console(World& world, std::ostream& out);
    ~Console();

    // A command, or a sub-command family ("expect", "pref") by its first word.
    void registerCommand(std::string name, std::string usage, CommandHandler handler);
    // "expect NAME ...": registered separately so each area can add its own checks.
    void registerExpectation(std::string name, std::string usage, CommandHandler handler);

    // Runs a whole script; returns the exit code and prints failures to `out`.
    int run(std::istream& script);
    int runText(const std::string& script);
    // One line; for interactive use and tests.
    CommandResult execute(const std::string& line, int number = 0);

    World& world() { return world_; }
    std::ostream& out() { return out_; }
    void setEventRecorder(AnalyticsRecorder* recorder) { events_ = recorder; }
    AnalyticsRecorder* events() { return events_; }
    // Advances the world by whole frames of 1/60 s of real time.
    void advanceFrames(int frames);
    // Runs each frame instead of a bare world tick (the window draws its frames
    // this way); an empty one goes back to the tick.
    void setFrameStepper(std::function<void()> step) { stepper_ = std::move(step); }
    // The most a single `frames` or `wait` may advance: one hour of real time. A longer run is
    // a mistake in the script, and would look like a hang.
    static constexpr int kMaxFrames = 60 * 60 * 60;
    static constexpr float kMaxWaitSeconds = 3600.0f;
    // Resolves a PATH argument or explains why not.
    GameObject* object(const std::string& path, CommandResult& error);
    std::string usage() const;

  private:
    World& world_;
    std::ostream& out_;
    AnalyticsRecorder* events_ = nullptr;
    std::function<void()> stepper_;
    struct Entry {
        std::string usage;
        CommandHandler handler;
    };
    std::map<std::string, Entry> commands_;
    std::map<std::string, Entry> expectations_;
};

// The commands every build has: load, frames, wait, call, pref, print, expect ...
void registerCoreCommands(Console& console);
// click, press, release; expect text, expect fill.
void registerUiCommands(Console& console);
// move, velocity.
void registerBodyCommands(Console& console);
// drive, walk, input; expect speed, expect near, expect facing, expect grounded.
void registerDriveCommands(Console& console);
// path; expect path ... avoids.
void registerNavigationCommands(Console& console);
// ads, consent; expect ads, events, impression, impression-record(s), consent.
void registerAdsCommands(Console& console);
// clock, network, memory: what QA forces on the device.
void registerDeviceCommands(Console& console);
// Splits a line into words; "double quotes" group words.
std::vector<std::string> splitWords(const std::string& line);
// A number written in full and finite: "inf", "nan" and overflow are refused.
bool parseFinite(const std::string& s, float& out);
bool parseFinite(const std::string& s, double& out);
// One JSON line describing an object and its components.
std::string describeObject(const GameObject& object);

}  // namespace cc
