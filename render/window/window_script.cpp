/*
 * Lends the window to the console for the length of one script. A frame stepper makes each frame
 * the console advances tick and draw the window, and two commands are registered before the text
 * runs. Key commands go through SDL's event queue, so the game sees them when a later
 * window.frame() polls it, not at once.
 */
#include "render/window/window_script.h"

#include <SDL.h>

#include "platform/input.h"
#include "render/input/sdl_keys.h"
#include "render/window/game_window.h"
#include "runtime/console/console.h"

namespace cc::render {

namespace {

bool pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // The event carries the id of the window whose GL context is current, as a real key press
    // would; without a current window the id stays 0.
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) e.key.windowID = SDL_GetWindowID(w);
    return SDL_PushEvent(&e) == 1;
}

CommandResult keyCommand(const CommandLine& l) {
    const char* usage = "usage: key NAME down|up|tap";
    if (l.args.size() != 2) return CommandResult::bad(usage);
    const auto code = keyCodeFromName(l.args[0]);
    // A name that is not known and a key with no SDL counterpart both end up as SDLK_UNKNOWN and
    // give the same message.
    const SDL_Keycode key = code ? sdlKeyFromKeyCode(*code) : SDLK_UNKNOWN;
    if (key == SDLK_UNKNOWN) return CommandResult::bad("no key named " + l.args[0]);
    const std::string& how = l.args[1];
    if (how != "down" && how != "up" && how != "tap") return CommandResult::bad(usage);
    bool ok = true;
    // "tap" passes both tests and queues the press before the release; "down" and "up" each pass
    // one.
    if (how != "up") ok = pushKey(key, true) && ok;
    if (how != "down") ok = pushKey(key, false) && ok;
    if (!ok) return CommandResult::failed(std::string("key event not queued: ") + SDL_GetError());
    return CommandResult::ok();
}

}  // namespace

int playWindowScript(GameWindow& window, Console& console, const std::string& script,
                     const std::filesystem::path& screenshots) {
    bool open = true;
    console.setFrameStepper([&] {
        // Once the window is closed (or the game quit) frames stand still.
        if (open && (open = window.frame(Console::kFrame))) window.present();
    });
    console.registerCommand("key", "key NAME down|up|tap",
                            [](Console&, const CommandLine& l) { return keyCommand(l); });
    console.registerCommand("screenshot", "screenshot PATH", [&](Console& c, const CommandLine& l) {
        if (l.args.size() != 1) return CommandResult::bad("usage: screenshot PATH");
        const std::filesystem::path asked(l.args[0]);
        const std::filesystem::path file = asked.is_absolute() ? asked : screenshots / asked;
        // The last frame went to the screen: draw it again to read it back.
        window.redraw();
        if (!window.screenshot(file))
            return CommandResult::failed("screenshot not saved to " + file.string());
        c.out() << "Screenshot: " << file.string() << "\n";
        return CommandResult::ok();
    });
    const int code = console.runText(script);
    // The stepper refers to the local variable open, so it must be detached before this function
    // returns.
    console.setFrameStepper(nullptr);
    return code;
}

}  // namespace cc::render
