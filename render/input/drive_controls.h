#pragma once
// Keys and pad buttons pressing the on-screen driving controls.
//
// Each action counts how many of its keys (and, apart, its pad inputs) are
// down. The first one down holds the action's control: the first candidate
// name carried by an active button that takes the pointer. The last one up
// lets go and clicks it, as a tap would.
#include <array>
#include <string_view>

#include "platform/engine.h"
#include "render/input/key_map.h"
#include "render/ui/button_holds.h"

namespace cc::render {

class DriveControls {
  public:
    DriveControls(KeyMap map, ButtonHolds& holds) : map_(std::move(map)), holds_(holds) {}

    // Edges only: repeats of a held key are the caller's to drop.
    void key(World& world, KeyCode key, bool down);
    void pad(World& world, PadInput input, bool down);
    // Lets go of everything without clicking.
    void releaseAll();

    bool isDown(DriveAction action) const;
    const KeyMap& keyMap() const { return map_; }

  private:
    void change(World& world, Holder::Kind source, DriveAction action, bool down);

    KeyMap map_;
    ButtonHolds& holds_;
    std::array<int, kDriveActionCount> keysDown_{};
    std::array<int, kDriveActionCount> padDown_{};
};

// The first active button taking the pointer whose object carries one of
// `names`, trying the names in order.
Button* findControl(const World& world, const std::vector<std::string>& names);

}  // namespace cc::render
