// City Cruise: the game binary. A window when a display is there, else the
// headless runner; console scripts always run headless.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/demo_script.h"
#include "content/game_scenes.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "runtime/ads/ads_config.h"
#include "runtime/console/console.h"
#include "runtime/paths.h"
#ifdef CITYCRUISE_HAS_WINDOW
#include "render/window/desktop.h"
#include "render/window/window_settings.h"
#endif

namespace fs = std::filesystem;

namespace {

// $XDG_STATE_HOME/citycruise, or ~/.local/state/citycruise.
fs::path stateDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "citycruise";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local" / "state" / "citycruise";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"City Cruise: an open-world driving game"};
    bool headless = false;
    std::string script, profile, dataDir;
    std::uint32_t seed = 0;
    bool seedGiven = false;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--script", script, "Run a console script (one command a line) and exit")
        ->check(CLI::ExistingFile);
    app.add_option("--profile", profile, "Profile database (default: DATA_DIR/profile.db)");
    app.add_option("--data-dir", dataDir,
                   "Data folder (default: $XDG_DATA_HOME/citycruise or ~/.local/share/citycruise)");
    app.add_option_function<std::uint32_t>(
        "--seed", [&](std::uint32_t s) { seed = s, seedGiven = true; },
        "Seed of the game's random source");
    bool windowed = false, fullscreen = false;
    std::string size, scene = "Splash", screenshot;
    long frames = 0;
    auto* windowedFlag = app.add_flag("--windowed", windowed, "Window mode for this run");
    app.add_flag("--fullscreen", fullscreen, "Full screen for this run")->excludes(windowedFlag);
    app.add_option("--size", size, "Window size for this run, WIDTHxHEIGHT (e.g. 1280x720)");
    app.add_option("--scene", scene, "Scene to start the window in (default: Splash)");
    app.add_option("--frames", frames, "Quit the window after N frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", screenshot, "Save the window's last frame as a PNG file");
    app.set_version_flag("--version", std::string("citycruise ") + CITYCRUISE_VERSION);
    CLI11_PARSE(app, argc, argv);

    const fs::path data = dataDir.empty() ? cc::defaultDataDir() : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    // Logs are state, not data; a data folder given by hand keeps them too,
    // so one run's files stay together.
    cc::initLogging((dataDir.empty() ? stateDir() : data) / "citycruise.log", true);

    int exitCode = 0;
    std::string unsaved;  // the last line of a script whose writes could not all be stored
    {
        cc::World world;
        if (seedGiven) world.seedRandom(seed);
        // The window draws notices as a banner; a run without one prints each change once.
        bool printNotices = headless || !script.empty();
#ifndef CITYCRUISE_HAS_WINDOW
        printNotices = true;
#endif
        if (printNotices)
            world.notices().setListener([](const cc::Notice& n, bool cleared) {
                // One write: the profile reports from its own thread.
                if (!cleared) std::cout << ("Notice: " + n.text + "\n") << std::flush;
            });
        world.setPrefs(cc::openProfilePrefs(
            profile.empty() ? data / "profile.db" : fs::path(profile), &world.notices()));
        auto recorder =
            std::make_unique<cc::AnalyticsRecorder>(cc::makeJsonlAnalytics(data / "events.jsonl"));
        cc::AnalyticsRecorder* events = recorder.get();
        world.setAnalytics(std::move(recorder));
        world.setDevice(cc::makeLinuxDevice());
        // The ad network, consent and the second analytics service, simulated
        // in process from the settings in content/data/ads.json.
        std::string adsError;
        const auto adsConfig = cc::loadAdsConfig(cc::defaultAdsConfigPath(), adsError);
        if (!adsConfig) {
            std::cerr << adsError << "\n";
            return 2;
        }
        cc::installSimulatedServices(world, data, *adsConfig);
        std::string catalogueError;
        if (!cc::registerGameScenes(world, &catalogueError)) {
            std::cerr << catalogueError << "\n";
            return 2;
        }

        cc::Console console(world, std::cout);
        console.setEventRecorder(events);
        if (!script.empty()) {
            std::ifstream in(script);
            if (!in) {
                std::cerr << "cannot read " << script << "\n";
                return 2;
            }
            exitCode = console.run(in);
        } else {
            bool played = false;
#ifdef CITYCRUISE_HAS_WINDOW
            if (!headless) {
                cc::render::DesktopOptions desktop;
                if (fullscreen) desktop.fullscreen = true;
                if (windowed) desktop.fullscreen = false;
                if (!size.empty()) {
                    int w = 0, h = 0;
                    if (!cc::render::parseWindowSize(size, w, h)) {
                        std::cerr << "--size: expected WIDTHxHEIGHT, each from "
                                  << cc::render::WindowSettings::kMinSize << " to "
                                  << cc::render::WindowSettings::kMaxSize << ", got " << size
                                  << "\n";
                        return 2;
                    }
                    desktop.width = w, desktop.height = h;
                }
                if (!world.hasScene(scene)) {
                    std::cerr << "--scene: no scene named " << scene << "\n";
                    return 2;
                }
                desktop.scene = scene;
                desktop.frames = frames;
                desktop.screenshot = screenshot;
                desktop.dataDir = data;
                std::string why;
                if (auto code = cc::render::runDesktop(world, desktop, &why)) {
                    exitCode = *code;
                    played = true;
                } else {
                    std::cout << "No window (" << why << "): running the headless demo.\n";
                }
            }
#else
            if (!headless)
                std::cout << "This build has no window front end: running the headless demo.\n";
#endif
            if (!played && !screenshot.empty()) {
                std::cerr << "--screenshot needs a window\n";
                return 1;
            }
            if (!played) {
                // The demo wins a race: it plays on a throwaway profile, never the player's.
                world.setPrefs(cc::makeMemoryPrefs());
                exitCode = console.runText(cc::kDemoScript);
            }
        }
        world.applicationQuit();
        world.prefs().flush();
        if (const std::size_t pending = world.prefs().pendingCount();
            pending > 0 && !script.empty()) {
            unsaved = "profile: " + std::to_string(pending) + " value" +
                      (pending == 1 ? "" : "s") + " not stored (" + world.prefs().pendingReason() +
                      ")";
            if (exitCode == 0) exitCode = 1;
        }
    }
    if (!unsaved.empty()) std::cout << unsaved << std::endl;
    return exitCode;
}
