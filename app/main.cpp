// City Cruise: the game binary. A window when a display is there, else the
// headless runner; console scripts always run headless.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/demo_script.h"
#include "app/start_clicks.h"
#include "content/game_scenes.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "runtime/ads/ads_config.h"
#include "runtime/console/console.h"
#include "runtime/content_dir.h"
#include "runtime/paths.h"
#ifdef CITYCRUISE_HAS_WINDOW
#include "render/window/desktop.h"
#include "render/window/window_settings.h"
#endif

namespace fs = std::filesystem;

namespace {

// $XDG_STATE_HOME/citycruise, or ~/.local/state/citycruise.
fs::path stateDir() {
    // An unset, empty or relative value falls through to the home folder; an empty path does not
    // count as absolute.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "citycruise";
    // Without HOME the result is the relative path .local/state/citycruise, under the working
    // directory.
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local" / "state" / "citycruise";
}

// The longest --frames run: over four hours at 60 frames a second.
constexpr long kMaxFrames = 1'000'000;
// A headless run of --scene without --frames: one second.
constexpr long kHeadlessSceneFrames = 60;

std::string sceneList(const cc::World& world) {
    std::string names;
    // The separator goes in front of each name but the first, so two scenes read "A, B" and no
    // scenes give an empty string.
    for (auto& n : world.sceneNames()) names += (names.empty() ? "" : ", ") + n;
    return names;
}

}  // namespace

// Parses and checks the options, builds the world with its services, then takes one of four
// routes: a script, the window, a headless scene or the demo. Returns 2 for a run refused at the
// start or for a window option that no window could serve, otherwise the code of the route taken,
// raised from 0 to 1 when a script's writes could not all be stored.
int main(int argc, char** argv) {
    CLI::App app{"City Cruise: an open-world driving game"};
    bool headless = false;
    std::string script, profile, dataDir;
    std::uint32_t seed = 0;
    // Tells --seed 0 from no seed at all, since both leave seed at 0.
    bool seedGiven = false;
    app.add_flag("--headless", headless, "Run without a window");
    auto* scriptOption =
        app.add_option("--script", script, "Run a console script (one command a line) and exit");
    app.add_option("--profile", profile, "Profile database (default: DATA_DIR/profile.db)");
    app.add_option("--data-dir", dataDir,
                   "Data folder (default: $XDG_DATA_HOME/citycruise or ~/.local/share/citycruise)");
    app.add_option_function<std::uint32_t>(
        "--seed", [&](std::uint32_t s) { seed = s, seedGiven = true; },
        "Seed of the game's random source");
    int deviceMemory = 0;
    auto* memoryOption =
        app.add_option("--device-memory", deviceMemory,
                       "Device memory in MB that the game sees, for the graphics choice by memory")
            ->check(CLI::Range(1, 1048576));
    std::vector<std::string> clicks;
    app.add_option("--click", clicks,
                   "Click the button at PATH once the start scene is up (repeatable, in order)");
    // Two flags, not one, so that giving neither can leave the choice to the window's own
    // settings.
    bool windowed = false, fullscreen = false;
    std::string size, scene = "Splash", screenshot;
    // 0 stands for not given: the range check on the option starts at 1.
    long frames = 0;
    auto* windowedFlag = app.add_flag("--windowed", windowed, "Window mode for this run");
    auto* fullscreenFlag = app.add_flag("--fullscreen", fullscreen, "Full screen for this run")
                               ->excludes(windowedFlag);
    auto* sizeOption =
        app.add_option("--size", size, "Window size for this run, WIDTHxHEIGHT (e.g. 1280x720)");
    auto* sceneOption = app.add_option(
        "--scene", scene,
        "Scene to start in (default: Splash); headless, it is loaded and run for --frames frames");
    auto* framesOption = app.add_option("--frames", frames,
                                        "Quit after N frames (1 to " + std::to_string(kMaxFrames) +
                                            "); headless, the frames --scene runs (default " +
                                            std::to_string(kHeadlessSceneFrames) + ")")
                             ->check(CLI::Range(1L, kMaxFrames));
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot, "Save the window's last frame as a PNG file");
    std::string play;
    auto* playOption =
        app.add_option("--play", play,
                       "Play a console script in the window, drawing every frame (adds the "
                       "commands key NAME down|up|tap and screenshot PATH) and exit")
            ->excludes(scriptOption)
            ->excludes(framesOption);
    // Looked up before parsing because the --version text names the folder. A failed lookup is
    // reported only later, so --help and --version work without game data.
    const cc::ContentDirLookup& content = cc::contentDirLookup();
    app.set_version_flag("--version", std::string("citycruise ") + CITYCRUISE_VERSION +
                                          "\ngame data: " +
                                          (content.found ? content.found->string() : "none"));
    try {
        // CLI11 reports --help and --version by throwing Success, which derives from ParseError,
        // so its handler has to come first.
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help and --version
    } catch (const CLI::ParseError& e) {
        // One line, and the game's own status for a bad start, as for every other check.
        std::cerr << "citycruise: " << e.what() << " (see --help)\n";
        return 2;
    }

    // Everything the run needs is read and checked before the profile is touched, so a
    // mistake here never moves a damaged profile aside or writes anything.
    for (const CLI::Option* o :
         {windowedFlag, fullscreenFlag, sizeOption, screenshotOption, playOption}) {
        // Counts the option's use, not its value, and names the first offender in the order of the
        // list above.
        if (o->count() > 0 && (headless || !script.empty())) {
            std::cerr << o->get_name() << " needs a window: not with --headless or --script\n";
            return 2;
        }
    }
    [[maybe_unused]] int width = 0, height = 0;  // the window's, from --size
#ifdef CITYCRUISE_HAS_WINDOW
    // Without --size both numbers stay 0 and are never passed on to the window.
    if (!size.empty() && !cc::render::parseWindowSize(size, width, height)) {
        std::cerr << "--size: expected WIDTHxHEIGHT, each from "
                  << cc::render::WindowSettings::kMinSize << " to "
                  << cc::render::WindowSettings::kMaxSize << ", got " << size << "\n";
        return 2;
    }
#endif
    std::string scriptText;
    // The two options exclude each other, so at most one file is read and scriptText holds that
    // one text.
    for (const auto& [option, file] : {std::pair{"--script", script}, {"--play", play}}) {
        if (file.empty()) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        // An empty file sets the fail bit on text, not on in, so it passes the check below as an
        // empty script.
        if (in) text << in.rdbuf();
        // Opening a directory as a stream can succeed on Linux, hence the separate test.
        if (!in || fs::is_directory(file)) {
            std::cerr << option << ": cannot read " << file << "\n";
            return 2;
        }
        scriptText = text.str();
    }
    if (!content.found) {
        std::cerr << content.error() << "\n";
        return 2;
    }
    std::string adsError;
    const auto adsConfig = cc::loadAdsConfig(cc::defaultAdsConfigPath(), adsError);
    if (!adsConfig) {
        std::cerr << adsError << "\n";
        return 2;
    }

    const fs::path data = dataDir.empty() ? cc::defaultDataDir() : fs::path(dataDir);
    std::error_code ec;
    // The overload with an error code does not throw, and the code is not examined, so a folder
    // that cannot be created does not end the run here.
    fs::create_directories(data, ec);
    // Logs are state, not data; a data folder given by hand keeps them too,
    // so one run's files stay together.
    cc::initLogging((dataDir.empty() ? stateDir() : data) / "citycruise.log", true);

    int exitCode = 0;
    // Declared outside the block below, as exitCode is, so both outlive the world.
    std::string unsaved;  // the last line of a script whose writes could not all be stored
    {
        // The world is destroyed at the end of this block, before the closing message is printed
        // and the exit code returned.
        cc::World world;
        std::string catalogueError;
        // Has to come before the --scene check, which looks the name up among the registered
        // scenes.
        if (!cc::registerGameScenes(world, &catalogueError)) {
            std::cerr << catalogueError << "\n";
            return 2;
        }
        if (!world.hasScene(scene)) {
            std::cerr << "--scene: no scene named " << scene << "; scenes: " << sceneList(world)
                      << "\n";
            return 2;
        }
        // Without --seed the world keeps the random state it was created with.
        if (seedGiven) world.seedRandom(seed);
        // The window draws notices as a banner; a run without one prints each change once.
        bool printNotices = headless || !script.empty();
#ifndef CITYCRUISE_HAS_WINDOW
        printNotices = true;
#endif
        // Set before the profile is opened, because opening it is handed the same notices and may
        // already report through them.
        if (printNotices)
            world.notices().setListener([](const cc::Notice& n, bool cleared) {
                // One write: the profile reports from its own thread.
                if (!cleared) std::cout << ("Notice: " + n.text + "\n") << std::flush;
            });
        world.setPrefs(cc::openProfilePrefs(
            profile.empty() ? data / "profile.db" : fs::path(profile), &world.notices()));
        auto recorder =
            std::make_unique<cc::AnalyticsRecorder>(cc::makeJsonlAnalytics(data / "events.jsonl"));
        // Taken before the move below hands ownership to the world; the console reads recorded
        // events through it, so the world must keep this recorder as long as the console is used.
        cc::AnalyticsRecorder* events = recorder.get();
        world.setAnalytics(std::move(recorder));
        world.setDevice(cc::makeLinuxDevice());
        // Needs the device set just above, since the forced amount is stored in it.
        if (memoryOption->count() > 0) world.device().forcedMemoryMB = deviceMemory;
        // The ad network, consent and the second analytics service, simulated
        // in process from the settings in content/data/ads.json.
        cc::installSimulatedServices(world, data, *adsConfig);

        cc::StartClicks::install(world, clicks);
        cc::Console console(world, std::cout);
        console.setEventRecorder(events);
        // A scene asked for by name is where a headless run starts, script or not.
        const bool sceneGiven = sceneOption->count() > 0;
        // Loading and one frame go together, so the scene has already run a frame when a script's
        // first command executes. The headless frame count below allows for that frame.
        auto loadAskedScene = [&] {
            world.loadSceneNow(scene);
            console.advanceFrames(1);
        };
        if (!script.empty()) {
            if (sceneGiven) loadAskedScene();
            // The script's result becomes the exit code; no window is tried on this route.
            exitCode = console.runText(scriptText);
        } else {
            bool played = false;
            std::string noWindow;  // why, for an option that needs one
#ifdef CITYCRUISE_HAS_WINDOW
            if (!headless) {
                cc::render::DesktopOptions desktop;
                // With neither flag the field keeps its default; the two cannot both be set, as
                // the parser excludes that.
                if (fullscreen) desktop.fullscreen = true;
                if (windowed) desktop.fullscreen = false;
                if (!size.empty()) desktop.width = width, desktop.height = height;
                desktop.scene = scene;
                desktop.frames = frames;
                desktop.screenshot = screenshot;
                desktop.dataDir = data;
                if (!play.empty()) {
                    desktop.console = &console;
                    desktop.script = scriptText;
                    // A scene named on the command line is still loaded first; only the default
                    // one is dropped.
                    if (!sceneGiven) desktop.scene.clear();  // the script loads its own
                }
                std::string why;
                // Tests whether a code came back, not its value, so a window run ending with 0
                // counts as played. No code means that no window opened, and why holds the reason.
                if (auto code = cc::render::runDesktop(world, desktop, &why)) {
                    exitCode = *code;
                    played = true;
                } else if (screenshot.empty() && play.empty()) {
                    // Only a run without a screenshot or a played script may go on headless; those
                    // two need the window and are refused below.
                    std::cout << "No window (" << why << "): running headless.\n";
                } else {
                    noWindow = " (" + why + ")";
                }
            }
#else
            if (!headless) std::cout << "This build has no window front end: running headless.\n";
#endif
            // Placed after the window attempt so that it also covers a build without a window
            // front end, where noWindow stays empty.
            for (const auto& [option, given] :
                 {std::pair{"--screenshot", !screenshot.empty()}, {"--play", !play.empty()}}) {
                if (!played && given) {
                    std::cerr << option << " needs a window, and none could open" << noWindow
                              << "\n";
                    return 2;
                }
            }
            // A given scene or frame count is enough: --frames 10 alone runs the default scene for
            // 10 frames instead of the demo.
            if (!played && (sceneGiven || framesOption->count() > 0)) {
                const long n = frames > 0 ? frames : kHeadlessSceneFrames;
                std::cout << "Headless: scene " << scene << " for " << n << " frames.\n";
                loadAskedScene();
                // Loading already ran one frame: the default 60 leaves 59 here and --frames 1
                // leaves none. The cast fits, as the parser caps the count at a million.
                console.advanceFrames(int(n - 1));
                std::cout << "Ran " << world.time().frameCount << " frames in scene "
                          << world.activeSceneName() << ".\n";
            } else if (!played) {
                // The demo wins a race: it plays on a throwaway profile, never the player's.
                std::cout << "Running the headless demo.\n";
                // Replaces the profile opened earlier before the demo's first command, so the
                // flush at the end acts on this memory store.
                world.setPrefs(cc::makeMemoryPrefs());
                exitCode = console.runText(cc::kDemoScript);
            }
        }
        // Quit comes before the flush, so values set while quitting are stored too.
        world.applicationQuit();
        world.prefs().flush();
        // Counted after the flush, so what is left could not be stored. Only --script and --play
        // runs report it; a demo or an ordinary window run does not.
        if (const std::size_t pending = world.prefs().pendingCount();
            pending > 0 && !(script.empty() && play.empty())) {
            unsaved = "profile: " + std::to_string(pending) + " value" +
                      (pending == 1 ? "" : "s") + " not stored (" + world.prefs().pendingReason() +
                      ")";
            // A script that already failed keeps its own code; only a success is turned into 1.
            if (exitCode == 0) exitCode = 1;
        }
    }
    // Printed after the world is gone, which keeps it below anything written while the world shuts
    // down.
    if (!unsaved.empty()) std::cout << unsaved << std::endl;
    return exitCode;
}
