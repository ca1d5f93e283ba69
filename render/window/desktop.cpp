/*
 * Merges the command line over the settings file, opens the window and then either plays a console
 * script or runs the free game. The result is the script's or the loop's exit code.
 */
#include "render/window/desktop.h"

#include "platform/log.h"
#include "render/input/key_map.h"
#include "render/window/game_window.h"
#include "render/window/window_script.h"
#include "runtime/console/console.h"

namespace cc::render {

std::optional<int> runDesktop(World& world, const DesktopOptions& options, std::string* why) {
    WindowOptions w;
    w.configDir = options.configDir.empty() ? configDir() : options.configDir;
    w.settings = loadOrCreateWindowSettings(w.configDir);
    // The optionals are tested for presence, so an explicit false also overrides the file.
    if (options.fullscreen) w.settings.fullscreen = *options.fullscreen;
    if (options.width) w.settings.width = *options.width;
    if (options.height) w.settings.height = *options.height;
    w.dataDir = options.dataDir;

    GameWindow window(world, w);
    if (!window.ok()) {
        if (why) *why = window.error();
        return std::nullopt;
    }
    if (options.console) {
        if (!options.scene.empty()) {
            world.loadSceneNow(options.scene);
            options.console->advanceFrames(1);
        }
        const int code = playWindowScript(window, *options.console, options.script,
                                          options.dataDir / "screenshots");
        if (!options.screenshot.empty()) {
            // Draws again so the picture shows the state the script ended in.
            window.redraw();
            // A failed picture gives 1 only if the script returned 0; otherwise the script's own
            // code is kept.
            if (!window.screenshot(options.screenshot) && code == 0) return 1;
        }
        return code;
    }
    world.loadSceneNow(options.scene);
    return window.run(options.frames, options.screenshot);
}

}  // namespace cc::render
