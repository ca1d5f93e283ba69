#include "runtime/console/console.h"

#include "platform/device.h"
#include "runtime/fields/field_json.h"

#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace cc {

namespace {
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

std::string CommandLine::rest(size_t from) const {
    // Skip the command word and `from` arguments in the raw text, then unquote.
    std::string s = text;
    size_t pos = 0;
    for (size_t skipped = 0; skipped <= from && pos < s.size(); ++skipped) {
        pos = s.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        bool quoted = false;
        while (pos < s.size() && (quoted || (s[pos] != ' ' && s[pos] != '\t'))) {
            if (s[pos] == '"') quoted = !quoted;
            ++pos;
        }
    }
    std::string r = trim(s.substr(std::min(pos, s.size())));
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"') r = r.substr(1, r.size() - 2);
    return r;
}

Console::Console(World& world, std::ostream& out) : world_(world), out_(out) {
    registerCoreCommands(*this);
    registerUiCommands(*this);
    registerBodyCommands(*this);
    registerDriveCommands(*this);
    registerNavigationCommands(*this);
    registerAdsCommands(*this);
}

Console::~Console() = default;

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

void Console::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) world_.tick(kFrame);
}

GameObject* Console::object(const std::string& path, CommandResult& error) {
    std::string why;
    GameObject* o = world_.resolve(path, &why);
    if (!o) error = CommandResult::bad(why);
    return o;
}

CommandResult Console::execute(const std::string& rawLine, int number) {
    std::string line = rawLine;
    if (size_t hash = line.find('#'); hash != std::string::npos) {
        // A # inside quotes is text, not a comment.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
    }
    line = trim(line);
    if (line.empty()) return CommandResult::ok();
    CommandLine cmd;
    cmd.number = number;
    cmd.text = line;
    cmd.args = splitWords(line);
    const std::string name = cmd.args.front();
    cmd.args.erase(cmd.args.begin());
    if (name == "expect") {
        if (cmd.args.empty()) return CommandResult::bad("expect needs what to check");
        auto it = expectations_.find(cmd.args.front());
        if (it == expectations_.end())
            return CommandResult::bad("unknown expectation: " + cmd.args.front());
        // The expectation sees its own words only.
        cmd.args.erase(cmd.args.begin());
        const size_t first = cmd.text.find(it->first, 6);
        cmd.text = trim(cmd.text.substr(first));
        return it->second.handler(*this, cmd);
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) return CommandResult::bad("unknown command: " + name);
    return it->second.handler(*this, cmd);
}

int Console::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        CommandResult r = execute(line, number);
        if (r.kind == CommandResult::Ok) {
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
