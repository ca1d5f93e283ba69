/*
 * Turns key and pad edges into holds on on-screen buttons. An input is mapped to its actions, a
 * count per action and source finds the first press and last release, and the shared ButtonHolds
 * does the holding.
 */
#include "render/input/drive_controls.h"

namespace cc::render {

Button* findControl(const World& world, const std::vector<std::string>& names) {
    std::vector<Button*> buttons = world.findObjectsOfType<Button>();
    for (const std::string& name : names)
        for (Button* b : buttons)
            if (b->name() == name && b->receivesPointer()) return b;
    return nullptr;
}

void DriveControls::key(World& world, KeyCode key, bool down) {
    for (DriveAction a : map_.actionsFor(key)) change(world, Holder::Key, a, down);
}

void DriveControls::pad(World& world, PadInput input, bool down) {
    for (DriveAction a : map_.actionsFor(input)) change(world, Holder::Pad, a, down);
}

void DriveControls::change(World& world, Holder::Kind source, DriveAction action, bool down) {
    // Keys and pad count apart, each with its own holder, so letting go of one leaves the other's
    // hold in place.
    int& count = (source == Holder::Key ? keysDown_ : padDown_)[std::size_t(action)];
    const Holder holder{source, int(action)};
    if (down) {
        if (count++ > 0) return;
        if (Button* b = findControl(world, map_.binding(action).controls)) holds_.hold(*b, holder);
    } else {
        // With two keys down for one action, the first release only lowers the count to 1; the
        // second clicks. A release without a press is ignored.
        if (count == 0 || --count > 0) return;
        if (Button* b = holds_.release(holder)) b->click();
    }
}

void DriveControls::releaseAll() {
    for (std::size_t a = 0; a < kDriveActionCount; ++a) {
        holds_.release({Holder::Key, int(a)});
        holds_.release({Holder::Pad, int(a)});
    }
    keysDown_.fill(0);
    padDown_.fill(0);
}

bool DriveControls::isDown(DriveAction action) const {
    return keysDown_[std::size_t(action)] > 0 || padDown_[std::size_t(action)] > 0;
}

}  // namespace cc::render
