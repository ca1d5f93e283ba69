#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/log.h"
#include "runtime/jsonl_writer.h"

namespace cc {
namespace {

class JsonlAnalytics final : public Analytics {
  public:
    explicit JsonlAnalytics(std::filesystem::path file) : writer_(std::move(file)) {}

    void logEvent(std::string_view name) override { logEvent(name, {}); }

    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override {
        if (!collectionEnabled_ || !open()) return;
        nlohmann::ordered_json line;
        line["name"] = name;
        auto& list = line["params"] = nlohmann::ordered_json::array();
        for (const auto& p : params) {
            nlohmann::ordered_json entry;
            entry["name"] = p.name;
            std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
            list.push_back(std::move(entry));
        }
        if (!writer_.append(std::move(line)))
            logError(fmt::format("Could not append to the event log {}", writer_.path().string()));
    }

    void checkDependencies(std::function<void(int status)> done) override {
        // Nothing to check on the desktop. Reported at once; the runtime may later queue this to
        // the frame thread like the other SDK reports.
        if (done) done(0);
    }

    void setCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }

  private:
    // Opened on the first event, so a disabled or unused service creates no file.
    // Says so once when the file cannot be opened.
    bool open() {
        if (writer_.openFailed()) return false;
        if (writer_.open()) return true;
        logError(fmt::format("Cannot open the event log {}; events are not recorded",
                             writer_.path().string()));
        return false;
    }

    JsonlWriter writer_;
    bool collectionEnabled_ = true;
};

}  // namespace

std::unique_ptr<Analytics> makeJsonlAnalytics(const std::filesystem::path& file) {
    return std::make_unique<JsonlAnalytics>(file);
}

}  // namespace cc
