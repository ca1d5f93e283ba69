#pragma once
// A console script played in the window (--play FILE): the same commands as a
// headless script, but every frame it advances is also drawn, and two more
// commands reach what only a window has:
//   key NAME down|up|tap   a key event from the keyboard, as SDL delivers it
//                          (tap is a press and its release, read in one frame)
//   screenshot PATH        the current frame as a PNG; a relative PATH goes
//                          to the screenshots folder (DATA/screenshots/)
// Frames run at a fixed 1/60 s, whatever the clock says, so a run plays the
// same every time.
#include <filesystem>
#include <string>

namespace cc {
class Console;
}

namespace cc::render {

class GameWindow;

// Runs `script` in `window`; returns the console's exit code.
int playWindowScript(GameWindow& window, Console& console, const std::string& script,
                     const std::filesystem::path& screenshots);

}  // namespace cc::render
