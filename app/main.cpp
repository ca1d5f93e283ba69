// City Cruise: the game binary. Headless for now; the window front end plugs in here.
#include <CLI/CLI.hpp>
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
#include "profile/SaveData.h"
#include "runtime/console/console.h"
#include "runtime/paths.h"

namespace fs = std::filesystem;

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
    app.set_version_flag("--version", std::string("citycruise ") + CITYCRUISE_VERSION);
    CLI11_PARSE(app, argc, argv);

    const fs::path data = dataDir.empty() ? cc::defaultDataDir() : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    cc::initLogging(data / "citycruise.log", true);

    int exitCode = 0;
    {
        cc::World world;
        if (seedGiven) world.seedRandom(seed);
        world.setPrefs(
            cc::openProfilePrefs(profile.empty() ? data / "profile.db" : fs::path(profile)));
        auto recorder =
            std::make_unique<cc::AnalyticsRecorder>(cc::makeJsonlAnalytics(data / "events.jsonl"));
        cc::AnalyticsRecorder* events = recorder.get();
        world.setAnalytics(std::move(recorder));
        world.setDevice(cc::makeLinuxDevice());
        cc::SaveData::attach(&world.prefs());
        cc::registerGameScenes(world);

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
            if (!headless)
                std::cout << "This build has no window front end yet: running the headless demo.\n";
            exitCode = console.runText(cc::kDemoScript);
        }
        world.applicationQuit();
        world.prefs().flush();
        cc::SaveData::attach(nullptr);
    }
    return exitCode;
}
