// Fuzz target: console scripts, split into words and run against a tiny world.
// No line may crash the game; every split keeps its words and their places.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "runtime/ads/ads_config.h"
#include "runtime/console/console.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The game refuses more than an hour a line; a fuzz run keeps each input short.
constexpr long kMaxFramesPerLine = 300;
constexpr long kMaxFramesPerInput = 1500;

void checkWords(const std::string& line) {
    const cc::LineWords w = cc::readLineWords(line);
    if (w.words.size() != w.starts.size()) std::abort();
    size_t previous = 0;
    for (size_t i = 0; i < w.starts.size(); ++i) {
        if (w.starts[i] >= w.end || (i > 0 && w.starts[i] <= previous)) std::abort();
        previous = w.starts[i];
    }
    if (w.end > line.size()) std::abort();
}

// Whether running the line would take longer than a fuzz input may.
bool tooLong(const std::string& line) {
    const cc::LineWords w = cc::readLineWords(line);
    if (w.words.size() < 2 || (w.words[0] != "frames" && w.words[0] != "wait")) return false;
    double n = 0;
    if (!cc::parseFinite(w.words[1], n)) return false;  // refused by the command itself
    if (w.words[0] == "wait") n *= 60;
    return n > kMaxFramesPerLine;
}

const cc::AdsConfig& adsConfig() {
    static const cc::AdsConfig config = [] {
        std::string error;
        auto c = cc::loadAdsConfig(cc::defaultAdsConfigPath(), error);
        if (!c) std::abort();
        return *c;
    }();
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cc::fuzz::quietLog();
    const std::string script(reinterpret_cast<const char*>(data), size);
    cc::World world;
    auto recorder = std::make_unique<cc::AnalyticsRecorder>();
    cc::AnalyticsRecorder* events = recorder.get();
    world.setAnalytics(std::move(recorder));
    cc::installSimulatedServices(world, {}, adsConfig());
    world.registerScene("Room", [](cc::World& w, cc::Scene&) {
        cc::GameObject& box = w.createObject("Box");
        box.transform().setPosition({0, 1, 0});
        box.addComponent<cc::BoxCollider>();
        box.addComponent<cc::Rigidbody>();
        w.createObject("Floor").addComponent<cc::BoxCollider>();
        cc::GameObject& canvas = w.createObject("Canvas");
        canvas.addComponent<cc::Canvas>();
        cc::GameObject& button = w.createObject("Btn", &canvas.transform());
        button.addComponent<cc::Image>();
        button.addComponent<cc::Button>();
        w.createObject("Label", &canvas.transform()).addComponent<cc::Text>().text = "Go";
    });
    std::ostringstream out;
    cc::Console console(world, out);
    console.setEventRecorder(events);
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        checkWords(line);
        if (tooLong(line)) continue;
        console.execute(line, ++number);
        if (world.time().frameCount > kMaxFramesPerInput) break;
    }
    return 0;
}
