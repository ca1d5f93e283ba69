/*
 * Input is built by hand and pushed onto SDL's own queue, where it waits until the next frame()
 * polls it. That step hands each event to ImGui and then to the input layer, advances the world by
 * 1/60 s, draws the UI and, if asked, reads the pixels back. Pushing therefore changes nothing by
 * itself, and events pushed before one frame() arrive in order in the same step. The constructor
 * either completes the setup or leaves a reason behind, so ready() has to be checked before events
 * or frames.
 */
#pragma once
// A hidden SDL window with a GL context and an ImGui frame per step: just
// enough of the window loop to push real SDL events through the input and UI
// layers. Tests skip when there is no display (run them under xvfb-run).
#define GL_GLEXT_PROTOTYPES
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "render/frontend.h"

namespace cc::testing {

// Meant to live one at a time: ImGui's current context is global, and the destructor shuts down
// whichever one is current.
class SdlHarness {
  public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    SdlHarness() {
        if (!videoReady(skipReason_)) return;
        // SDL reads these when the window and context are created, so they must be set first. A
        // 3.3 core context matches the "#version 330" given to ImGui below.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // Covers both failures, since context_ stays null when there is no window. A window that
        // did open is still destroyed by the destructor.
        if (!context_) {
            skipReason_ = std::string("no GL context: ") + SDL_GetError();
            return;
        }
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        // Stops ImGui from loading or saving its ini file, so no layout carries over from one run
        // to the next.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        ImGui_ImplOpenGL3_Init("#version 330");
        // Leave nothing from window creation for the first pumped frame.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }

    ~SdlHarness() {
        // A skipped harness made no ImGui context and has no backends to shut down. Otherwise the
        // backends go first, while the GL context is still there, then ImGui, the GL context and
        // the window.
        if (ImGui::GetCurrentContext()) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }

    // A copy would destroy the same window and context twice.
    SdlHarness(const SdlHarness&) = delete;
    SdlHarness& operator=(const SdlHarness&) = delete;

    // An empty reason means success. Both failure texts start with fixed words, so they are not
    // empty even if SDL has no error to give.
    bool ready() const { return skipReason_.empty(); }
    const std::string& skipReason() const { return skipReason_; }
    Uint32 windowId() const { return SDL_GetWindowID(window_); }

    // ---- events as SDL delivers them -----------------------------------------------------------
    void mouseMove(Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
        SDL_PushEvent(&e);
    }
    void mouseButton(Vec2 p, bool down) {
        // The pointer moves there first, as with a real mouse, so the position is known before the
        // button changes.
        mouseMove(p);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        // Filled in from the current layout, so code that reads scancodes and code that reads key
        // symbols see the same key.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&e);
    }
    void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId();
        // Text too long for the event's fixed buffer is cut, and the result stays zero terminated.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = Uint8(what);
        SDL_PushEvent(&e);
    }

    // ---- one step of the window loop
    // --------------------------------------------------------------
    void frame(World& world, render::InputLayer& input, render::UiLayer& ui,
               std::vector<unsigned char>* pixels = nullptr) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            input.handleEvent(e, world);
        }
        // Comes after the whole queue is drained and before the tick, so the world steps with this
        // frame's input.
        input.beginFrame(world);
        // A fixed step makes game time independent of the machine's speed: 15 frames are 0.25 s.
        world.tick(1.0f / 60.0f);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ui.draw(world, kWidth, kHeight);
        ImGui::Render();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Read before the swap, after which the back buffer's content is undefined.
        if (pixels) {
            pixels->resize(std::size_t(kWidth) * kHeight * 4);
            // Asks for rows without padding, which pixelAt and the PNG stride rely on.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
        }
        SDL_GL_SwapWindow(window_);
    }

    void frames(World& world, render::InputLayer& input, render::UiLayer& ui, int n) {
        for (int i = 0; i < n; ++i) frame(world, input, ui);
    }

  private:
    // Video starts once for the whole run and is never shut down: quitting
    // unloads the GL driver, and the leak checker then sees the driver's
    // never-freed globals as leaks from an unknown module.
    static bool videoReady(std::string& why) {
        // The static runs its initialiser once, so later harnesses get the first answer, good or
        // bad, without trying again.
        static const std::string error = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                                             ? ""
                                             : std::string("no display: ") + SDL_GetError();
        why = error;
        return error.empty();
    }

    std::string skipReason_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace cc::testing
