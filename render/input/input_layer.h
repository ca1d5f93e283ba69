#pragma once
// The desktop's input layer: SDL events into the world's Input, the UI pointer,
// the key map and gamepads. makeInputLayer() reads its settings from the
// config folder; this form lets the app (or a test) say where that is.
#include <filesystem>
#include <memory>
#include <optional>

#include "render/frontend.h"
#include "render/input/key_map.h"

namespace cc::render {

struct InputOptions {
    // keymap.json and gamecontrollerdb.txt are read from here.
    std::filesystem::path configDir = render::configDir();
    // Overrides the key map file's "pauseOnFocusLoss".
    std::optional<bool> pauseOnFocusLoss;
};

std::unique_ptr<InputLayer> makeInputLayer(const InputOptions& options);

}  // namespace cc::render
