/*
 * Gathers input as it arrives and publishes it once per frame. Setters for keys, mouse buttons and
 * named buttons record into the pending half of a switch, and touches go into a queue; beginFrame
 * then turns both into what the getters return, so every reader in a frame sees the same state.
 * Axes are the exception and change at once. Call beginFrame once per frame, before anything
 * reads.
 */
#include "platform/input.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/log.h"

namespace cc {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(std::size(kKeyNames) == std::size_t(KeyCode::Count));

// A second spelling for a key, tried after the main names and the single digits.
struct Alias {
    std::string_view name;
    KeyCode key;
};
constexpr Alias kAliases[] = {
    {"enter", KeyCode::Return},
    {"esc", KeyCode::Escape},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
};

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters because tolower is undefined for negative values, which a plain
               // char can hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    // The table index is the key's value, so the names must stay in enum order; the assert above
    // checks only their number. Starting at 1 keeps "None" from being accepted as a key.
    for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
        if (sameLetters(name, kKeyNames[i])) return KeyCode(i);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    for (const Alias& a : kAliases)
        if (sameLetters(name, a.name)) return a.key;
    return std::nullopt;
}

std::string_view keyCodeName(KeyCode key) {
    const auto i = std::size_t(key);
    // Values outside the table read as "None" instead of indexing past its end.
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// ---- switches ---------------------------------------------------------------------------------

void Input::Switch::set(bool on) {
    // Repeated reports of the same level are dropped, so a key that auto-repeats while held counts
    // as one press.
    if (on == nextHeld) return;
    // The level and the edges are kept apart. A tap that starts and ends between two frames leaves
    // the level off but both edges set, so the press is not lost.
    nextHeld = on;
    (on ? pressed : released) = true;
}

// Publishes the pending state for one frame. Clearing the edges makes down and up last a single
// frame, while held persists until the level changes.
void Input::Switch::advance() {
    held = nextHeld;
    down = pressed;
    up = released;
    pressed = released = false;
}

// Logs an error on each call with an unknown name, so a misspelt key polled every frame logs every
// frame.
std::optional<std::size_t> Input::keyIndex(std::string_view name) {
    const std::optional<KeyCode> k = keyCodeFromName(name);
    if (!k) {
        logError("Input: no key named \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    return std::size_t(*k);
}

const Input::Switch* Input::mouse(int button) const {
    // Buttons outside the array give null, which the getters read as not pressed.
    return button >= 0 && button < int(mouseButtons_.size()) ? &mouseButtons_[std::size_t(button)]
                                                             : nullptr;
}

// Unlike an unknown key, a button that has not been set yet is no error; it simply reads as not
// pressed.
const Input::Switch* Input::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

// ---- reading ----------------------------------------------------------------------------------

bool Input::getKey(KeyCode k) const {
    // Expects a key below KeyCode::Count, since the value is used directly as an index. None reads
    // as false because setKey refuses it.
    return keys_[std::size_t(k)].held;
}
bool Input::getKeyDown(KeyCode k) const {
    return keys_[std::size_t(k)].down;
}
bool Input::getKeyUp(KeyCode k) const {
    return keys_[std::size_t(k)].up;
}

bool Input::getKey(std::string_view name) const {
    const auto i = keyIndex(name);
    // The test of i must come first: an unknown name gives an empty optional, which must not be
    // dereferenced.
    return i && keys_[*i].held;
}
bool Input::getKeyDown(std::string_view name) const {
    const auto i = keyIndex(name);
    return i && keys_[*i].down;
}
bool Input::getKeyUp(std::string_view name) const {
    const auto i = keyIndex(name);
    return i && keys_[*i].up;
}

// Keys and mouse buttons count here; named buttons and touches do not.
bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Switch& s) { return s.held; }) ||
           std::any_of(mouseButtons_.begin(), mouseButtons_.end(),
                       [](const Switch& s) { return s.held; });
}

bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const Switch& s) { return s.down; }) ||
           std::any_of(mouseButtons_.begin(), mouseButtons_.end(),
                       [](const Switch& s) { return s.down; });
}

bool Input::getMouseButton(int b) const {
    const Switch* s = mouse(b);
    return s && s->held;
}
bool Input::getMouseButtonDown(int b) const {
    const Switch* s = mouse(b);
    return s && s->down;
}
bool Input::getMouseButtonUp(int b) const {
    const Switch* s = mouse(b);
    return s && s->up;
}

bool Input::getButton(std::string_view name) const {
    const Switch* s = button(name);
    return s && s->held;
}
bool Input::getButtonDown(std::string_view name) const {
    const Switch* s = button(name);
    return s && s->down;
}
bool Input::getButtonUp(std::string_view name) const {
    const Switch* s = button(name);
    return s && s->up;
}

float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    // An axis that has not been written reads as zero, with no log entry.
    return it == axes_.end() ? 0.0f : it->second;
}

const Touch& Input::getTouch(int index) const {
    assert(index >= 0 && index < touchCount() && "touch index out of range");
    // Where asserts are compiled out, a bad index gets this empty touch. It is static so that the
    // returned reference outlives the call. References to real touches last only until the next
    // beginFrame.
    static const Touch kNone{};
    return index >= 0 && index < touchCount() ? touches_[std::size_t(index)] : kNone;
}

// ---- writing ----------------------------------------------------------------------------------

void Input::setKey(KeyCode k, bool down) {
    // Neither value is a real key: None means no key, and Count is one past the last.
    if (k == KeyCode::None || k == KeyCode::Count) return;
    keys_[std::size_t(k)].set(down);
}

void Input::setKey(std::string_view name, bool down) {
    if (const auto i = keyIndex(name)) keys_[*i].set(down);
}

void Input::setMouseButton(int b, bool down) {
    if (b >= 0 && b < int(mouseButtons_.size())) mouseButtons_[std::size_t(b)].set(down);
}

void Input::setButton(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    // The first write creates the button, so names need no registration.
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Switch{}).first;
    it->second.set(down);
}

void Input::touchBegin(int fingerId, Vec2 position) {
    // Queued rather than applied, so that beginFrame can replay all touch events in the order they
    // arrived.
    touchEvents_.push_back({TouchEvent::Begin, fingerId, position});
}

void Input::touchMove(int fingerId, Vec2 position) {
    touchEvents_.push_back({TouchEvent::Move, fingerId, position});
}

void Input::touchEnd(int fingerId) {
    touchEvents_.push_back({TouchEvent::End, fingerId, {}});
}

void Input::touchCancel(int fingerId) {
    touchEvents_.push_back({TouchEvent::Cancel, fingerId, {}});
}

void Input::setAxis(std::string_view name, float value) {
    // Written straight to the value the getter reads, so a change in mid-frame is visible at once.
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = value;
    else
        axes_.emplace(std::string(name), value);
}

// The pointer is good only until touches_ gains or loses an entry.
Touch* Input::findTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::moveTouch(Touch& t, Vec2 position) {
    // Several moves in one frame add up: from x 0 to 3 and then to 5 gives a delta of 5.
    t.deltaPosition += position - t.position;
    t.position = position;
    // A touch that began this frame stays Began even if it also moved, so readers still see its
    // start.
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

// ---- the frame --------------------------------------------------------------------------------

void Input::beginFrame() {
    // Switches advance even when nothing new arrived; that is what ends last frame's down and up.
    for (Switch& s : keys_) s.advance();
    for (Switch& s : mouseButtons_) s.advance();
    for (auto& [name, s] : buttons_) s.advance();

    // Lifted fingers were shown for their last frame; the rest hold still until moved.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // The reset must come before the replay below, so the deltas cover this frame's events only.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    for (const TouchEvent& e : touchEvents_) {
        // Looked up again for each event, because an earlier Begin may have grown the list and
        // moved its entries.
        Touch* t = findTouch(e.fingerId);
        switch (e.kind) {
            case TouchEvent::Begin:
                if (!t)
                    touches_.push_back({e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
                else if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                    *t = {e.fingerId, e.position, Vec2(0.0f),
                          TouchPhase::Began};  // lifted and back
                else
                    moveTouch(*t, e.position);  // already down
                break;
            case TouchEvent::Move:
                // Moves for a finger that is unknown or already lifted are dropped.
                if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
                    moveTouch(*t, e.position);
                break;
            case TouchEvent::End:
                // The touch stays listed for this frame at its last position. If it also began in
                // this batch, readers see only Ended.
                if (t) t->phase = TouchPhase::Ended;
                break;
            case TouchEvent::Cancel:
                if (t) t->phase = TouchPhase::Canceled;
                break;
        }
    }
    // Emptied after the replay, or the same events would be applied again next frame.
    touchEvents_.clear();
}

}  // namespace cc
