/*
 * Owns the SDL window, the GL and ImGui contexts and the layers on top of them, and runs the
 * frame. The constructor returns at the first failure with error_ set; ok_ turns true last, and
 * the destructor takes down what was reached. A frame polls events, advances the simulation, swaps
 * in the previous picture and draws the next into the back buffer. present() flushes and marks
 * that picture; finishPresent() does the swap, normally inside the next frame().
 */
#include "render/window/game_window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/device.h"
#include "platform/log.h"
#include "render/gl/gl.h"
#include "render/gl/scene_renderer.h"
#include "render/input/input_layer.h"
#include "render/ui/ui_fonts.h"
#include "render/window/frame_loop.h"
#include "render/window/screenshot.h"

namespace cc::render {

GameWindow::GameWindow(World& world, const WindowOptions& options)
    : world_(world), options_(options) {
    // With no display server to reach SDL would still try each video driver, and they
    // complain on stderr (Wayland's about XDG_RUNTIME_DIR): a run without one never asks.
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        // A variable set to an empty text counts as unset.
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error_ = "no display";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return;
    }
    videoInit_ = true;
    // With no display SDL falls back to drivers that show nothing: a window
    // there could never be seen or closed. Only a player who asks for one by
    // SDL_VIDEODRIVER (to render screenshots without a display) gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Compared with the driver SDL settled on, so offscreen or dummy passes only when asked for by
    // that very name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error_ = "no display";
        return;
    }
    // These have to be set before SDL_CreateWindow(), which picks the pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const WindowSettings& s = options.settings;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // The interval belongs to the current context, hence after SDL_GL_MakeCurrent().
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    logInfo(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" +
            SDL_GetCurrentVideoDriver() + " video)");

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in whatever folder we started from
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Set once both backends are up, because the destructor shuts them and the context down
    // together.
    imgui_ = true;

    renderer_ = std::make_unique<SceneRenderer>();
    hud_ = std::make_unique<Hud>(s.alwaysShowControls);
    splitter_ = std::make_unique<ImDrawListSplitter>();
    InputOptions inputOptions;
    if (!options.configDir.empty()) inputOptions.configDir = options.configDir;
    inputOptions.pauseOnFocusLoss = s.pauseOnFocusLoss;
    // Comes after the renderer and the ImGui context: setLayers() hands the renderer to the UI as
    // its texture source, and the UI layer loads its fonts into the context's atlas.
    setLayers(makeInputLayer(inputOptions), makeUiLayer(), makeAudioLayer());
    ok_ = true;
}

GameWindow::~GameWindow() {
    // Layers may hold GL and ImGui resources: they go before the context.
    loop_.reset();
    // Freed while the ImGui context still exists, since its buffers come from ImGui's allocator.
    if (splitter_) splitter_->ClearFreeMemory();
    input_.reset();
    ui_.reset();
    audio_.reset();
    // Goes after ui_, which was given a plain pointer to it.
    renderer_.reset();
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Each layer may be null. When layers are replaced, the old loop_ points at destroyed ones until
// the last line rebuilds it, so it must not advance in between.
void GameWindow::setLayers(std::unique_ptr<InputLayer> input, std::unique_ptr<UiLayer> ui,
                           std::unique_ptr<AudioLayer> audio) {
    input_ = std::move(input);
    ui_ = std::move(ui);
    audio_ = std::move(audio);
    if (ui_) ui_->setTextures(renderer_.get());
    loop_ = std::make_unique<FrameLoop>(world_, input_.get(), audio_.get());
}

int GameWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GameWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GameWindow::handleWindowKey(const SDL_Event& e) {
    // Key repeat is skipped, or holding F11 would flip the mode over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    // Only a request: the picture is taken in frame() once the new frame is drawn.
    if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
    if (e.key.keysym.sym == SDLK_F3) hud_->toggleFrameRate();
    if (e.key.keysym.sym == SDLK_F11) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

bool GameWindow::frame(float realDt) {
    if (!ok_ || closed_) return false;
    events_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) closed_ = true;
        // The event still goes on to the HUD and the input layer, so window keys are not swallowed
        // here.
        handleWindowKey(e);
        hud_->noteEvent(e);
        events_.push_back(e);
    }
    if (closed_) return false;
    hud_->beginFrame(realDt);
    loop_->advance(events_, realDt);
    // Swapping after the simulation gives the GPU the time of the tick to work on the frame
    // flushed in present(). It has to come before draw(), which would paint over the waiting
    // picture.
    finishPresent();
    if (world_.device().quitRequested()) {
        closed_ = true;
        return false;
    }
    draw();
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        screenshot(screenshotPath(options_.dataDir, std::chrono::system_clock::now()));
    }
    return true;
}

void GameWindow::present() {
    if (!ok_) return;
    glFlush();  // the rasteriser starts on it now
    swapPending_ = true;
}

void GameWindow::finishPresent() {
    // Makes a second call do nothing, and lets a frame with no picture waiting skip the swap.
    if (!swapPending_) return;
    swapPending_ = false;
    SDL_GL_SwapWindow(window_);
}

void GameWindow::redraw() {
    if (ok_) draw();
}

void GameWindow::draw() {
    const int w = drawableWidth(), h = drawableHeight();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    renderer_->render(world_, w, h, &loop_->poses());

    // One list, three layers: world labels under the HUD under the game's UI,
    // though the UI is drawn first so the labels know what it covers.
    const ImGuiIO& io = ImGui::GetIO();
    const Vec2 size = io.DisplaySize.x > 0 && io.DisplaySize.y > 0
                          ? Vec2(io.DisplaySize.x, io.DisplaySize.y)
                          : Vec2(float(w), float(h));
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    covered_.clear();
    hud_->addCoveredRects(world_, size, covered_);
    // Channel 0 holds the labels, 1 the HUD and 2 the UI; Merge() joins them by number, whatever
    // order they were filled in.
    splitter_->Split(list, 3);
    splitter_->SetCurrentChannel(list, 2);
    if (ui_) {
        ui_->setControlAlpha(hud_->controlAlpha());
        ui_->setGoal(hud_->goal() ? std::optional<Vec3>(hud_->goal()->position) : std::nullopt);
        ui_->draw(world_, w, h);
        if (const std::vector<Rect>* drawn = ui_->drawnRects())
            covered_.insert(covered_.end(), drawn->begin(), drawn->end());
    }
    splitter_->SetCurrentChannel(list, 0);
    hud_->drawLabels(*list, renderer_->labels(),
                     {io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y}, covered_);
    splitter_->SetCurrentChannel(list, 1);
    hud_->draw(world_, *list, size);
    splitter_->Merge(list);

    drawNotices();
    ImGui::Render();
    glViewport(0, 0, w, h);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The world's system notices as a banner across the top, over everything else.
void GameWindow::drawNotices() {
    const auto notices = world_.notices().current();
    if (notices.empty()) return;
    constexpr float kSize = 20.0f, kPad = 10.0f;
    ImFont* font = fontFor(kSize);
    if (!font) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // 70 percent of the width but at least 200: a 1280 wide display wraps at 896, a 250 wide one
    // at 200.
    const float wrap = std::max(200.0f, display.x * 0.7f);
    // The foreground list is drawn after the background list that holds labels, HUD and UI.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    float y = kPad;
    for (const Notice& n : notices) {
        const char* text = n.text.c_str();
        const ImVec2 extent = font->CalcTextSizeA(kSize, FLT_MAX, wrap, text);
        const ImVec2 at{(display.x - extent.x) * 0.5f, y + kPad};
        const ImVec2 from{at.x - kPad, y}, to{at.x + extent.x + kPad, at.y + extent.y + kPad};
        list->AddRectFilled(from, to, IM_COL32(20, 20, 24, 230), 6.0f);
        list->AddRect(from, to, IM_COL32(255, 226, 140, 160), 6.0f);
        list->AddText(font, kSize, at, IM_COL32(255, 226, 140, 255), text, nullptr, wrap);
        // With text 20 high the first box runs from 10 to 50 and the next starts at 60, leaving a
        // gap of 10.
        y = at.y + extent.y + kPad * 2;
    }
}

bool GameWindow::screenshot(const std::filesystem::path& file) {
    return ok_ && saveScreenshot(file, drawableWidth(), drawableHeight());
}

int GameWindow::run(long frames, const std::filesystem::path& screenshotFile) {
    if (!ok_) return 1;
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = 1.0f / 60.0f;  // the first frame has no previous one to measure from
    long done = 0;
    bool drawn = false;
    while (frames <= 0 || done < frames) {
        if (!frame(dt)) break;
        drawn = true;
        ++done;
        if (frames > 0 && done == frames) break;  // keep this frame's back buffer for the PNG
        present();
        const Uint64 now = SDL_GetPerformanceCounter();
        // Covers the whole loop turn, including any wait in the swap of the previous picture.
        dt = float(double(now - last) / ticksPerSecond);
        last = now;
    }
    int code = 0;
    if (!screenshotFile.empty()) {
        // At the limit the last frame is still waiting in the back buffer; after a quit, or with
        // no limit, it may have been swapped away and is drawn afresh.
        if (!drawn || done != frames) redraw();
        if (!screenshot(screenshotFile)) code = 1;
    }
    present();
    // No further frame() will come to do this swap, so it is done here.
    finishPresent();
    return code;
}

}  // namespace cc::render
