/*
 * Runs scripts of one command per line against the world. A line is split into words, the first
 * word (or the second, after expect) picks a handler from one of two tables, and the handler gets
 * the remaining words as a CommandLine. The constructor fills the tables, so they are ready before
 * the first line is executed. The result of each line decides whether run goes on and what it
 * returns. Objects can also be described as JSON.
 */
#include "runtime/console/console.h"

#include "platform/device.h"
#include "runtime/fields/field_json.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace cc {

namespace {
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    // Blank text has to leave here, since substr throws when it starts at npos.
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

// Splits at white space outside quotes and drops the quote marks, so `say "two words" # note`
// gives say and two words. `any` records that a word has begun even if it holds no characters,
// which makes "" an empty argument. Each entry in starts belongs to the word with the same index.
LineWords readLineWords(const std::string& line) {
    LineWords r;
    std::string word;
    bool quoted = false, any = false;
    size_t quoteAt = 0, i = 0;
    auto finish = [&] {
        if (any) r.words.push_back(word);
        word.clear();
        any = false;
    };
    for (; i < line.size(); ++i) {
        const char c = line[i];
        // Ends the line even inside a word: `a#b` gives a. The index reached becomes r.end, which
        // keeps the comment out of the raw text too.
        if (!quoted && c == '#') break;
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // Has to run before the branches below set `any`, or no start would be recorded.
        if (!any && !quoted && !space) r.starts.push_back(i);
        if (c == '"') {
            quoted = !quoted;
            quoteAt = i;
            any = true;
        } else if (!quoted && space) {
            finish();
        } else {
            word += c;
            any = true;
        }
    }
    finish();
    r.end = i;
    if (quoted) r.error = "unclosed quote (opened at column " + std::to_string(quoteAt + 1) + ")";
    return r;
}

std::vector<std::string> splitWords(const std::string& line) {
    return readLineWords(line).words;
}

// from_chars ignores the locale but also reads inf and nan, hence the finite test. The whole word
// must be used, so "1.5m" is refused.
bool parseFinite(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool parseFinite(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::string CommandLine::rest(size_t from) const {
    if (from >= args.size()) return {};
    // A single remaining argument is returned without its quotes. Several come back as raw text,
    // with their quotes and spacing as typed.
    if (from + 1 == args.size() || from >= argStart.size()) return args[from];
    return trim(text.substr(std::min(argStart[from], text.size())));
}

Console::Console(World& world, std::ostream& out) : world_(world), out_(out) {
    registerCoreCommands(*this);
    registerUiCommands(*this);
    registerBodyCommands(*this);
    registerDriveCommands(*this);
    registerNavigationCommands(*this);
    registerAdsCommands(*this);
    registerDeviceCommands(*this);
}

Console::~Console() = default;

// A name already taken is overwritten, so among the registrations the last one wins.
void Console::registerCommand(std::string name, std::string usage, CommandHandler handler) {
    commands_[std::move(name)] = {std::move(usage), std::move(handler)};
}

void Console::registerExpectation(std::string name, std::string usage, CommandHandler handler) {
    expectations_[std::move(name)] = {std::move(usage), std::move(handler)};
}

std::string Console::usage() const {
    std::string s;
    for (auto& [name, e] : commands_) s += "  " + e.usage + "\n";
    for (auto& [name, e] : expectations_) s += "  " + e.usage + "\n";
    return s;
}

// A stepper, when set, replaces the plain world tick for every frame; it then has to advance the
// world itself.
void Console::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (stepper_)
            stepper_();
        else
            world_.tick(kFrame);
    }
}

// Writes `error` only when nothing is found, so callers test the pointer and then return `error`.
GameObject* Console::object(const std::string& path, CommandResult& error) {
    std::string why;
    GameObject* o = world_.resolve(path, &why);
    if (!o) error = CommandResult::bad(why);
    return o;
}

namespace {
// The words from `first` on as one command line, offsets taken from that word.
CommandLine commandFrom(const std::string& raw, const LineWords& w, size_t first, int number) {
    CommandLine cmd;
    cmd.number = number;
    // Argument offsets are counted from here. For `expect ads loads 2` the text is `ads loads 2`
    // and the offsets are 4 and 10. The text starts on a word, so trim cuts only its tail and the
    // offsets stay right.
    const size_t base = w.starts[first];
    cmd.text = trim(raw.substr(base, w.end - base));
    for (size_t i = first + 1; i < w.words.size(); ++i) {
        cmd.args.push_back(w.words[i]);
        cmd.argStart.push_back(w.starts[i] - base);
    }
    return cmd;
}
}  // namespace

CommandResult Console::execute(const std::string& rawLine, int number) {
    const LineWords words = readLineWords(rawLine);
    if (!words.error.empty()) return CommandResult::bad(words.error);
    // Blank lines and lines with only a comment succeed without doing anything.
    if (words.words.empty()) return CommandResult::ok();
    const std::string& name = words.words.front();
    const Entry* entry = nullptr;
    CommandLine cmd;
    if (name == "expect") {
        if (words.words.size() < 2) return CommandResult::bad("expect needs what to check");
        auto it = expectations_.find(words.words[1]);
        if (it == expectations_.end())
            return CommandResult::bad("unknown expectation: " + words.words[1]);
        // The expectation sees its own words only.
        entry = &it->second;
        cmd = commandFrom(rawLine, words, 1, number);
    } else {
        auto it = commands_.find(name);
        if (it == commands_.end()) return CommandResult::bad("unknown command: " + name);
        entry = &it->second;
        cmd = commandFrom(rawLine, words, 0, number);
    }
    // Whatever a command meets, a script line ends the run with its number, never the game.
    try {
        return entry->handler(*this, cmd);
    } catch (const std::exception& e) {
        return CommandResult::bad(std::string("cannot run this line: ") + e.what());
    }
}

// Returns 0 at the end of the script or after a requested quit, 1 for a failed expectation and 2
// for a line that could not be run. Blank lines are counted, so the number printed matches the
// script.
int Console::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        CommandResult r = execute(line, number);
        if (r.kind == CommandResult::Ok) {
            // Looked at only after a line succeeds, so an error on the line that asks to quit is
            // still reported.
            if (world_.device().quitRequested()) break;
            continue;
        }
        out_ << "line " << number << ": " << r.message << std::endl;
        return r.kind == CommandResult::Failed ? 1 : 2;
    }
    return 0;
}

int Console::runText(const std::string& script) {
    std::istringstream in(script);
    return run(in);
}

std::string describeObject(const GameObject& o) {
    nlohmann::json j;
    j["path"] = o.path();
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    nlohmann::json t;
    fieldsToJson(const_cast<Transform&>(o.transform()), t);
    // Transform fields are merged into the top level, where one with the same name as a key above
    // would replace it.
    for (auto& [k, v] : t.items()) j[k] = v;
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.components()) {
        if (!c->alive()) continue;
        nlohmann::json cj;
        fieldsToJson(*c, cj);  // the component is only read
        // Written last: a field of the same name never hides what the component is.
        cj["type"] = std::string(c->typeName());
        if (Behaviour* b = c->asBehaviour()) cj["enabled"] = b->enabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j.dump();
}

}  // namespace cc
