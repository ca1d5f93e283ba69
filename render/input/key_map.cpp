/*
 * Turns the built-in bindings and an optional JSON file into a KeyMap, then answers which actions
 * a key or pad input drives. load() reads the file and hands its text to parse(), which starts
 * from defaults() and overwrites only the lists the file names. A parse is all or nothing: the
 * first bad entry gives up the whole file, and load() falls back to defaults(). The name tables
 * are indexed by enum value and serve both directions of the name lookup.
 */
#include "render/input/key_map.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace cc::render {

namespace {

// Entry i names DriveAction(i), so the order must follow the enum. The assert below catches a
// missing or extra name, not two swapped ones.
constexpr std::string_view kActionNames[] = {
    "throttle",  "brake", "left", "right", "handbrake", "nitro",
    "enterExit", "jump",  "ramp", "reset", "pause", "phone",
};
static_assert(std::size(kActionNames) == kDriveActionCount);

// Same order as PadInput: LeftTrigger has the value 14, so "lefttrigger" must stand at index 14.
constexpr std::string_view kPadNames[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "start",
    "leftshoulder",
    "rightshoulder",
    "leftstick",
    "rightstick",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "lefttrigger",
    "righttrigger",
    "leftx-",
    "leftx+",
    "lefty-",
    "lefty+",
};
static_assert(std::size(kPadNames) == kPadInputCount);

bool sameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal assumes the second range is at
    // least as long as the first and would read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for bytes
               // outside ASCII, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<DriveAction> actionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDriveActionCount; ++i)
        if (sameLetters(name, kActionNames[i])) return DriveAction(i);
    return std::nullopt;
}

// Reads a list of names into `out` through `convert`; false with a reason on the first bad one.
template <class T, class Convert>
bool readList(const nlohmann::json& value, const std::string& where, Convert convert,
              std::vector<T>& out, std::string* error) {
    if (!value.is_array()) {
        if (error) *error = where + ": expected a list of names";
        return false;
    }
    // Names collect in a local list and move into out only once all have converted, so a failure
    // leaves the earlier binding untouched. An empty array passes and clears the list, which
    // unbinds the defaults.
    std::vector<T> list;
    for (const auto& item : value) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            if (error) *error = where + ": expected non-empty names, got " + item.dump();
            return false;
        }
        const std::string& name = item.get_ref<const std::string&>();
        std::optional<T> v = convert(name);
        if (!v) {
            if (error) *error = where + ": unknown name \"" + name + "\"";
            return false;
        }
        list.push_back(std::move(*v));
    }
    out = std::move(list);
    return true;
}

}  // namespace

std::string_view driveActionName(DriveAction action) {
    const auto i = std::size_t(action);
    // An out-of-range value such as Count gives "none" instead of reading past the table.
    return i < kDriveActionCount ? kActionNames[i] : "none";
}

std::string_view padInputName(PadInput input) {
    const auto i = std::size_t(input);
    return i < kPadInputCount ? kPadNames[i] : "none";
}

std::optional<PadInput> padInputFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPadInputCount; ++i)
        if (sameLetters(name, kPadNames[i])) return PadInput(i);
    return std::nullopt;
}

KeyMap KeyMap::defaults() {
    using K = KeyCode;
    using P = PadInput;
    KeyMap m;
    auto set = [&](DriveAction a, std::vector<KeyCode> keys, std::vector<PadInput> pad,
                   std::vector<std::string> controls) {
        m.bindings_[std::size_t(a)] = {std::move(keys), std::move(pad), std::move(controls)};
    };
    set(DriveAction::Throttle, {K::W, K::UpArrow}, {P::RightTrigger, P::DpadUp},
        {"RaceBtn", "Throttle", "AccelBtn", "BikeThrottle"});
    set(DriveAction::Brake, {K::S, K::DownArrow}, {P::LeftTrigger, P::DpadDown},
        {"BrakeBtn", "Brake", "BikeBrake"});
    set(DriveAction::Left, {K::A, K::LeftArrow}, {P::LeftStickLeft, P::DpadLeft},
        {"LeftBtn", "SteerLeft", "BikeLeft", "HeliYawLeft"});
    set(DriveAction::Right, {K::D, K::RightArrow}, {P::LeftStickRight, P::DpadRight},
        {"RightBtn", "SteerRight", "BikeRight", "HeliYawRight"});
    set(DriveAction::Handbrake, {K::Space}, {P::A},
        {"HandBrakeBtn", "Handbrake", "BikeHandbrake", "HeliUp"});
    set(DriveAction::Nitro, {K::LeftShift, K::N}, {P::B}, {"NosBtn", "Nitro", "HeliDown"});
    set(DriveAction::EnterExit, {K::F, K::E}, {P::Y},
        {"EnterBtn", "ExitBtn", "GetInBtn", "GetOutBtn", "BikeEnterBtn", "heliEnterBtn",
         "BikeExitBtn", "HeliExitBtn", "ChangePetBtn"});
    set(DriveAction::Jump, {K::J}, {P::X}, {"JumpBtn"});
    set(DriveAction::Ramp, {K::T}, {P::LeftShoulder}, {"RampBtn"});
    set(DriveAction::Reset, {K::R}, {P::Back}, {"ResetBtn", "CarReset"});
    set(DriveAction::Pause, {K::Escape, K::P}, {P::Start}, {"PauseBtn", "Pause"});
    set(DriveAction::Phone, {K::C}, {P::RightStickClick}, {"PhoneBtn"});
    return m;
}

std::optional<KeyMap> KeyMap::parse(std::string_view text, std::string* error) {
    // The false turns off exceptions: malformed text comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = "expected an object of actions";
        return std::nullopt;
    }
    KeyMap m = defaults();
    for (const auto& [name, entry] : doc.items()) {
        // This setting shares the top level with the actions, so it is picked out before the
        // action lookup, which would reject it. It is matched with exact case, while action names
        // ignore case.
        if (name == "pauseOnFocusLoss") {
            if (!entry.is_boolean()) {
                if (error) *error = "pauseOnFocusLoss: expected true or false";
                return std::nullopt;
            }
            m.pauseOnFocusLoss = entry.get<bool>();
            continue;
        }
        const auto action = actionFromName(name);
        if (!action) {
            if (error) *error = "unknown action \"" + name + "\"";
            return std::nullopt;
        }
        if (!entry.is_object()) {
            if (error) *error = name + ": expected an object with keys, pad or controls";
            return std::nullopt;
        }
        // A reference into the copy of the defaults, so fields the entry leaves out keep their
        // default lists. With {"nitro": {"keys": ["W"]}}, W replaces LeftShift and N, while pad B
        // and the three controls stay.
        ActionBinding& b = m.bindings_[std::size_t(*action)];
        for (const auto& [field, value] : entry.items()) {
            const std::string where = name + "." + field;
            // Stays false for an unknown field, so that case fails below even when the caller
            // passed no error string.
            bool ok = false;
            if (field == "keys")
                ok = readList<KeyCode>(value, where, keyCodeFromName, b.keys, error);
            else if (field == "pad")
                ok = readList<PadInput>(value, where, padInputFromName, b.pad, error);
            else if (field == "controls")
                ok = readList<std::string>(
                    value, where, [](const std::string& s) { return std::optional(s); }, b.controls,
                    error);
            else if (error)
                *error = "unknown field \"" + where + "\" (expected keys, pad or controls)";
            if (!ok) return std::nullopt;
        }
    }
    return m;
}

KeyMap KeyMap::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives the defaults without a log line; only one that opens and
    // fails to parse is reported.
    if (!in) return defaults();
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    if (auto m = parse(text, &error)) {
        logInfo("Key map loaded from " + file.string());
        return *m;
    }
    logError("Key map " + file.string() + " ignored, using the default keys: " + error);
    return defaults();
}

std::vector<DriveAction> KeyMap::actionsFor(KeyCode key) const {
    std::vector<DriveAction> out;
    // Scans in enum order, so the result is ordered by action, and a key listed twice under one
    // action still yields it once.
    for (std::size_t i = 0; i < kDriveActionCount; ++i)
        if (std::ranges::find(bindings_[i].keys, key) != bindings_[i].keys.end())
            out.push_back(DriveAction(i));
    return out;
}

std::vector<DriveAction> KeyMap::actionsFor(PadInput input) const {
    std::vector<DriveAction> out;
    for (std::size_t i = 0; i < kDriveActionCount; ++i)
        if (std::ranges::find(bindings_[i].pad, input) != bindings_[i].pad.end())
            out.push_back(DriveAction(i));
    return out;
}

std::filesystem::path configDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME is not absolute either, so it takes the HOME branch like an unset
    // one.
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "citycruise";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".config" / "citycruise";
}

}  // namespace cc::render
