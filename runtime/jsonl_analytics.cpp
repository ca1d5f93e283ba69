#include <chrono>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/log.h"

namespace cc {
namespace {

// UTC with milliseconds, e.g. "2026-12-23T04:48:00.123Z".
std::string timestampNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

class JsonlAnalytics final : public Analytics {
  public:
    explicit JsonlAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    ~JsonlAnalytics() override {
        if (out_) std::fclose(out_);
    }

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
        line["timestamp"] = timestampNow();
        // Replace rather than throw on text that is not valid UTF-8.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        // Flushed per line so a crash loses no event that was logged.
        if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0)
            logError(fmt::format("Could not append to the event log {}", file_.string()));
    }

    void checkDependencies(std::function<void(int status)> done) override {
        // Nothing to check on the desktop. Reported at once; the runtime may later queue this to
        // the frame thread like the other SDK reports.
        if (done) done(0);
    }

    void setCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }

  private:
    // Opened on the first event, so a disabled or unused service creates no file.
    bool open() {
        if (out_) return true;
        if (openFailed_) return false;
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = std::fopen(file_.c_str(), "ae");
        if (!out_) {
            openFailed_ = true;
            logError(fmt::format("Cannot open the event log {}; events are not recorded",
                                 file_.string()));
        }
        return out_ != nullptr;
    }

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool openFailed_ = false;
    bool collectionEnabled_ = true;
};

}  // namespace

std::unique_ptr<Analytics> makeJsonlAnalytics(const std::filesystem::path& file) {
    return std::make_unique<JsonlAnalytics>(file);
}

}  // namespace cc
