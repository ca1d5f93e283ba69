#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, Dear ImGui on
// top, and the frame loop that drives the world.
//
// A frame: poll events (each to ImGui, the window's own keys, then the input
// layer) -> input beginFrame -> world.tick(real seconds) -> sound -> swap of
// the frame before -> 3D pass -> 3D texts -> UI -> screenshot if asked. The
// swap waits until the frame is rasterised; a software renderer does that on
// its own threads, so the next tick runs meanwhile instead of before.
// F12 saves a screenshot to DATA/screenshots/, F11 toggles full screen for
// this run, F3 shows the frame rate.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine.h"
#include "render/frontend.h"
#include "render/ui/hud.h"
#include "render/window/window_settings.h"

struct ImDrawListSplitter;

namespace cc::render {

class FrameLoop;
class SceneRenderer;

struct WindowOptions {
    WindowSettings settings;
    std::string title = "City Cruise";
    bool hidden = false;              // not shown (tests and benches draw all the same)
    std::filesystem::path dataDir;    // F12 screenshots go to its screenshots/
    std::filesystem::path configDir;  // the input layer's key map lives here
};

class GameWindow {
  public:
    // Opens the window and makes the layers. On failure (no display, no GL
    // 3.3) ok() is false and error() says why; the world is left untouched.
    GameWindow(World& world, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // One frame advanced by `realDt` seconds. False once the player closed the
    // window or the game asked to quit; that frame is not ticked or drawn.
    bool frame(float realDt);
    // Hands the frame drawn last to the GL to finish; the next frame() shows
    // it (the buffer swap; waits for vsync when on) once its tick is done.
    void present();
    // Shows a presented frame now, without waiting for the next one.
    void finishPresent();
    // Draws the current state again without ticking (for a screenshot after
    // the loop ended).
    void redraw();
    // Until closed, or `frames` frames when above 0, timing frames by the
    // clock. `screenshot`, when given, is written from the last frame.
    // Returns a process exit code: 0, or 1 when the screenshot failed.
    int run(long frames, const std::filesystem::path& screenshot);

    // The current back buffer, as a PNG.
    bool screenshot(const std::filesystem::path& file);
    int drawableWidth() const;
    int drawableHeight() const;
    const SceneRenderer& renderer() const { return *renderer_; }
    SceneRenderer& renderer() { return *renderer_; }
    const FrameLoop& loop() const { return *loop_; }
    const Hud& hud() const { return *hud_; }

    // Layers default to makeInputLayer() & co; tests swap them before the first frame.
    void setLayers(std::unique_ptr<InputLayer> input, std::unique_ptr<UiLayer> ui,
                   std::unique_ptr<AudioLayer> audio);

  private:
    void handleWindowKey(const SDL_Event& e);
    void draw();
    void drawNotices();

    World& world_;
    WindowOptions options_;
    bool ok_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool videoInit_ = false;
    bool imgui_ = false;
    bool closed_ = false;
    bool screenshotRequested_ = false;
    bool swapPending_ = false;  // presented, not yet swapped
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<InputLayer> input_;
    std::unique_ptr<UiLayer> ui_;
    std::unique_ptr<AudioLayer> audio_;
    std::unique_ptr<FrameLoop> loop_;
    std::vector<SDL_Event> events_;
    std::unique_ptr<Hud> hud_;
    std::vector<Rect> covered_;  // what world labels keep off, this frame
    std::unique_ptr<ImDrawListSplitter> splitter_;
};

}  // namespace cc::render
