// Commands that need only the engine and the platform services.
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/prefs.h"
#include "runtime/console/console.h"

namespace cc {

namespace {

// The whole text must be the number: "12a" stops at the 'a', so r.ptr falls short of the end and
// the call is false. from_chars takes no leading space or '+', and a value too big for an int
// comes back as an error, with `out` left as it was.
bool parseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Takes its rule from parseFinite, so the range checks in the commands below never have to deal
// with a NaN, which would slip past both `s < 0` and `s > max`.
bool parseFloat(const std::string& s, float& out) {
    return parseFinite(s, out);
}

// Accepts just the two lower-case words; "1" or "True" is refused and leaves `out` untouched, so
// callers must test the result before they read it.
bool parseBool(const std::string& s, bool& out) {
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

// Checks the lower bound alone, so extra words pass. Callers write `if (auto r = needArgs(...);
// r.kind) return r;`, which works because Ok is the first enumerator, 0: any other kind is
// non-zero and ends the command.
CommandResult needArgs(const CommandLine& c, size_t n, const char* usage) {
    if (c.args.size() < n) return CommandResult::bad(std::string("usage: ") + usage);
    return CommandResult::ok();
}

// The value stored under a key, as text, in whatever type it was written.
std::string prefText(PlayerPrefs& prefs, const std::string& key) {
    switch (prefs.typeOf(key)) {
        case PlayerPrefs::Type::Int:
            return std::to_string(prefs.getInt(key));
        case PlayerPrefs::Type::Float: {
            // A stream writes six significant digits and no trailing zeros, so 0.5 prints as
            // "0.5", where std::to_string would give "0.500000".
            std::ostringstream s;
            s << prefs.getFloat(key);
            return s.str();
        }
        case PlayerPrefs::Type::String:
            return prefs.getString(key);
        case PlayerPrefs::Type::None:
            break;
    }
    return "(absent)";
}

// " (pending: ...)" for a value the profile does not hold yet; empty once it is stored.
std::string pendingNote(PlayerPrefs& prefs, const std::string& key) {
    if (!prefs.isPending(key)) return {};
    const std::string why = prefs.pendingReason();
    return " (pending: not stored yet" + (why.empty() ? "" : "; " + why) + ")";
}

// Compares by the stored type, not by the look of the expected text: "5.0" does not match an int
// 5, because parseInt stops at the dot, but does match a float 5.
bool prefMatches(PlayerPrefs& prefs, const std::string& key, const std::string& expected) {
    switch (prefs.typeOf(key)) {
        case PlayerPrefs::Type::Int: {
            int v;
            return parseInt(expected, v) && v == prefs.getInt(key);
        }
        case PlayerPrefs::Type::Float: {
            float v;
            // Floats match within 0.0001, so that a decimal typed in a script can equal a stored
            // value that went through rounding.
            return parseFloat(expected, v) && std::abs(v - prefs.getFloat(key)) < 1e-4f;
        }
        case PlayerPrefs::Type::String:
            return expected == prefs.getString(key);
        case PlayerPrefs::Type::None:
            // Lets a script check that a key was never written: `expect pref KEY (absent)` uses
            // the same word that prefText prints.
            return expected == "(absent)";
    }
    return false;
}

// Checks the name first, so a misspelt scene ends as a bad script that lists the names to choose
// from, and the current scene stays loaded.
CommandResult loadCommand(Console& c, const CommandLine& l) {
    if (auto r = needArgs(l, 1, "load SCENE"); r.kind) return r;
    if (!c.world().hasScene(l.args[0])) {
        std::string names;
        for (auto& n : c.world().sceneNames()) names += " " + n;
        return CommandResult::bad("no scene named " + l.args[0] + "; scenes:" + names);
    }
    c.world().loadSceneNow(l.args[0]);
    // Runs one frame before the next script line, so a check straight after `load` sees a world
    // that has already been stepped with the new scene.
    c.advanceFrames(1);
    return CommandResult::ok();
}

// Zero is allowed and advances nothing. The upper limit, 60 * 60 * 60 = 216000 frames, is an hour
// at 60 frames a second, the same span that `wait` allows.
CommandResult framesCommand(Console& c, const CommandLine& l) {
    int n = 0;
    if (l.args.size() != 1 || !parseInt(l.args[0], n) || n < 0 || n > Console::kMaxFrames)
        return CommandResult::bad("usage: frames N (N from 0 to " +
                                  std::to_string(Console::kMaxFrames) + ")");
    c.advanceFrames(n);
    return CommandResult::ok();
}

CommandResult waitCommand(Console& c, const CommandLine& l) {
    float s = 0;
    if (l.args.size() != 1 || !parseFloat(l.args[0], s) || s < 0 || s > Console::kMaxWaitSeconds)
        return CommandResult::bad("usage: wait SECONDS (from 0 to " +
                                  std::to_string(int(Console::kMaxWaitSeconds)) + ")");
    // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0.01 s is 0.6 of a frame and becomes
    // 1, 0.005 s is 0.3 and becomes 0. Cutting off instead could lose a frame whenever the
    // division lands just under a whole number.
    c.advanceFrames(int(std::lround(s / Console::kFrame)));
    return CommandResult::ok();
}

// Offers the operation to the object's components in their order; the first live Behaviour that
// knows it gets the call and the search ends there. An error text from the call makes the script
// bad (exit code 2), not an expectation that failed.
CommandResult callCommand(Console& c, const CommandLine& l) {
    if (auto r = needArgs(l, 2, "call PATH OPERATION [ARG]"); r.kind) return r;
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    OperationArg arg;
    // Without a third word `arg` keeps its default state, so the operation can tell "no argument"
    // from a given one. Several words go in as one text: `call Door say hello there` passes "hello
    // there".
    if (l.args.size() >= 3) arg = l.rest(2);
    std::string known;
    for (auto& comp : o->components()) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        // Components that are not Behaviours give a null cast and are skipped, as are dead ones,
        // whose operations are not listed in the error either.
        if (!b || !b->alive()) continue;
        if (b->operations().find(l.args[1])) {
            std::string e = b->call(l.args[1], arg);
            return e.empty() ? CommandResult::ok() : CommandResult::bad(e);
        }
        // Collects "Type.operation" from the components passed over, so the error can show what
        // the object does offer.
        for (auto& n : b->operations().names()) known += " " + std::string(b->typeName()) + "." + n;
    }
    return CommandResult::bad("no operation " + l.args[1] + " on " + o->path() +
                              (known.empty() ? "" : "; it has:" + known));
}

CommandResult prefCommand(Console& c, const CommandLine& l) {
    PlayerPrefs& prefs = c.world().prefs();
    if (l.args.size() == 2 && l.args[0] == "get") {
        // Flushes before reading, so that the pending note tells what is still not stored after an
        // attempt to store it.
        prefs.flush();
        c.out() << l.args[1] << " = " << prefText(prefs, l.args[1])
                << pendingNote(prefs, l.args[1]) << std::endl;
        return CommandResult::ok();
    }
    if (l.args.size() >= 4 && l.args[0] == "set") {
        const std::string& key = l.args[1];
        const std::string& type = l.args[2];
        // Takes everything from the fourth word on. A string may thus hold several words, while
        // `pref set KEY int 5 6` yields "5 6", which parseInt refuses. Nothing is written until
        // the value has been read in full.
        const std::string value = l.rest(3);
        if (type == "int") {
            int v;
            if (!parseInt(value, v)) return CommandResult::bad("not an int: " + value);
            prefs.setInt(key, v);
        } else if (type == "float") {
            float v;
            if (!parseFloat(value, v)) return CommandResult::bad("not a float: " + value);
            prefs.setFloat(key, v);
        } else if (type == "string") {
            prefs.setString(key, value);
        } else {
            return CommandResult::bad("pref type must be int, float or string");
        }
        return CommandResult::ok();
    }
    return CommandResult::bad("usage: pref set KEY int|float|string VALUE | pref get KEY");
}

CommandResult printCommand(Console& c, const CommandLine& l) {
    if (auto r = needArgs(l, 1, "print PATH"); r.kind) return r;
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    c.out() << describeObject(*o) << std::endl;
    return CommandResult::ok();
}

CommandResult timescaleCommand(Console& c, const CommandLine& l) {
    float s;
    // Zero is a valid scale. The limit is the engine's own constant, so the usage text and the
    // check follow it if it changes.
    if (l.args.size() != 1 || !parseFloat(l.args[0], s) || s < 0 || s > World::kMaxTimeScale)
        return CommandResult::bad("usage: timescale VALUE (from 0 to " +
                                  std::to_string(int(World::kMaxTimeScale)) + ")");
    c.world().setTimeScale(s);
    return CommandResult::ok();
}

CommandResult expectTimescale(Console& c, const CommandLine& l) {
    float want;
    if (l.args.size() != 1 || !parseFloat(l.args[0], want))
        return CommandResult::bad("usage: expect timescale VALUE");
    const float got = c.world().timeScale();
    // A tolerance is needed because the scale is a float: the message would show 0.3 as 0.300000,
    // though the stored value is slightly off.
    if (std::abs(got - want) < 1e-4f) return CommandResult::ok();
    return CommandResult::failed("expected time scale " + l.args[0] + ", got " +
                                 std::to_string(got));
}

CommandResult echoCommand(Console& c, const CommandLine& l) {
    c.out() << l.rest(0) << std::endl;
    return CommandResult::ok();
}

// ---- expectations ----------------------------------------------------------

CommandResult expectPref(Console& c, const CommandLine& l) {
    if (auto r = needArgs(l, 2, "expect pref KEY VALUE"); r.kind) return r;
    PlayerPrefs& prefs = c.world().prefs();
    const std::string expected = l.rest(1);
    // Settles the writes so far first: a value counts once the profile holds it, not while it
    // only lives in memory.
    prefs.flush();
    // Must come after the flush, or a value about to be stored would count as pending. A note left
    // here fails the check even when the value matches, and the message then reads like "got 5
    // (pending: not stored yet)".
    const std::string note = pendingNote(prefs, l.args[0]);
    if (prefMatches(prefs, l.args[0], expected) && note.empty()) return CommandResult::ok();
    return CommandResult::failed("expected pref " + l.args[0] + " = " + expected + ", got " +
                                 prefText(prefs, l.args[0]) + note);
}

// Looks at the state in the hierarchy, so an object under an inactive parent counts as inactive. A
// path that does not resolve is a bad script, not "false", so a typo cannot pass for an inactive
// object.
CommandResult expectActive(Console& c, const CommandLine& l) {
    bool want;
    if (l.args.size() != 2 || !parseBool(l.args[1], want))
        return CommandResult::bad("usage: expect active PATH true|false");
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    if (o->activeInHierarchy() == want) return CommandResult::ok();
    // The state has two values and did not match, so what was found is the opposite of what was
    // wanted.
    return CommandResult::failed("expected " + o->path() + " active " + l.args[1] + ", got " +
                                 (want ? "false" : "true"));
}

CommandResult expectScene(Console& c, const CommandLine& l) {
    if (auto r = needArgs(l, 1, "expect scene NAME"); r.kind) return r;
    const std::string got = c.world().activeSceneName();
    if (got == l.args[0]) return CommandResult::ok();
    return CommandResult::failed("expected scene " + l.args[0] + ", got " + got);
}

CommandResult expectEvent(Console& c, const CommandLine& l) {
    if (auto r = needArgs(l, 1, "expect event NAME"); r.kind) return r;
    // A run without a recorder is a bad script: reporting a failed expectation would wrongly
    // suggest that the game did not send the event.
    if (!c.events()) return CommandResult::bad("no event recorder in this run");
    const auto events = c.events()->takeSince();
    std::string seen;
    for (auto& e : events) {
        if (e.name == l.args[0]) return CommandResult::ok();
        // Gathers the names that did not match, in the order recorded, to show in the failure what
        // came instead.
        seen += (seen.empty() ? "" : ", ") + e.name;
    }
    return CommandResult::failed("expected event " + l.args[0] + ", got " +
                                 (seen.empty() ? "none" : seen));
}

// `expect field PATH Type.field[.sub] =|>|<|!= VALUE`, against what `print` shows.
CommandResult expectField(Console& c, const CommandLine& l) {
    const char* usage = "usage: expect field PATH Type.field =|!=|>|< VALUE";
    if (l.args.size() < 4) return CommandResult::bad(usage);
    const std::string& op = l.args[2];
    if (op != "=" && op != "!=" && op != ">" && op != "<") return CommandResult::bad(usage);
    // The first dot parts the component type from the field path: "Body.velocity.0" gives type
    // "Body" and path "velocity.0". A word with no dot names no field and is refused.
    const size_t dot = l.args[1].find('.');
    if (dot == std::string::npos) return CommandResult::bad(usage);
    const std::string type = l.args[1].substr(0, dot);
    CommandResult err;
    GameObject* o = c.object(l.args[0], err);
    if (!o) return err;
    // Reads the printed form back instead of asking the component, so a field can be checked
    // exactly when `print` shows it. `value` points into this JSON, which must therefore live to
    // the end of the function.
    const nlohmann::json state = nlohmann::json::parse(describeObject(*o));
    const nlohmann::json* value = nullptr;
    // No break here: when several components share the type, the last one is the one checked.
    for (auto& comp : state["components"])
        if (comp.value("type", "") == type) value = &comp;
    if (!value) return CommandResult::bad(o->path() + " has no " + type);
    std::string rest = l.args[1].substr(dot + 1);
    // Goes one level down for each part of the path. With "velocity.0" the first turn takes the
    // key "velocity", the second reads "0" as an index into the array. The checks before each step
    // are needed because looking up a missing key or index in a const JSON value is undefined
    // behaviour.
    while (!rest.empty()) {
        const size_t next = rest.find('.');
        const std::string key = rest.substr(0, next);
        int index = -1;
        if (value->is_array() && parseInt(key, index) && index >= 0 &&
            size_t(index) < value->size()) {
            value = &(*value)[size_t(index)];
        } else if (value->is_object() && value->contains(key)) {
            value = &(*value)[key];
        } else {
            return CommandResult::bad(type + " on " + o->path() + " shows no field " + l.args[1]);
        }
        rest = next == std::string::npos ? "" : rest.substr(next + 1);
    }
    const std::string want = l.rest(3);
    // Strings are compared without their JSON quotes; anything else by its JSON text, so a script
    // writes true, null or 3 for those.
    const std::string got = value->is_string() ? value->get<std::string>() : value->dump();
    bool ok = false;
    // The order tests are strict, so an equal value fails both `>` and `<`. Both sides must be
    // numbers; a text on either side is a bad script.
    if (op == ">" || op == "<") {
        float limit;
        if (!parseFloat(want, limit)) return CommandResult::bad("not a number: " + want);
        if (!value->is_number()) return CommandResult::bad(l.args[1] + " is not a number: " + got);
        const double v = value->get<double>();
        ok = op == ">" ? v > limit : v < limit;
    } else {
        float a, b;
        // The same text is enough; numbers also match within 0.0001, so that "2" equals a value
        // shown as "2.0".
        const bool equal = got == want || (value->is_number() && parseFloat(want, b) &&
                                           parseFloat(got, a) && std::abs(a - b) < 1e-4f);
        // Turns the result round for "!=": there the left side is false, so the check passes when
        // `equal` is false.
        ok = (op == "=") == equal;
    }
    if (ok) return CommandResult::ok();
    return CommandResult::failed("expected " + l.args[1] + " of " + o->path() + " " + op + " " +
                                 want + ", got " + got);
}

}  // namespace

// Handlers of expectations read args[0] as the word after the check's name, so `expect pref KEY
// VALUE` has KEY there. "pref" and "timescale" each name both a command and an expectation; the
// two kinds are kept in separate maps and do not collide.
void registerCoreCommands(Console& c) {
    c.registerExpectation("field", "expect field PATH Type.field =|!=|>|< VALUE", expectField);
    c.registerCommand("load", "load SCENE", loadCommand);
    c.registerCommand("frames", "frames N", framesCommand);
    c.registerCommand("wait", "wait SECONDS", waitCommand);
    c.registerCommand("call", "call PATH OPERATION [ARG]", callCommand);
    c.registerCommand("pref", "pref set KEY int|float|string VALUE | pref get KEY", prefCommand);
    c.registerCommand("print", "print PATH", printCommand);
    c.registerCommand("timescale", "timescale VALUE", timescaleCommand);
    c.registerCommand("echo", "echo TEXT", echoCommand);
    c.registerExpectation("pref", "expect pref KEY VALUE", expectPref);
    c.registerExpectation("active", "expect active PATH true|false", expectActive);
    c.registerExpectation("scene", "expect scene NAME", expectScene);
    c.registerExpectation("timescale", "expect timescale VALUE", expectTimescale);
    c.registerExpectation("event", "expect event NAME", expectEvent);
}

}  // namespace cc
