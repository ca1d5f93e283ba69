#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cc {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// The primary analytics service: named events with optional text and number parameters.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void logEvent(std::string_view name) = 0;
    virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) = 0;
    // Reports whether the service can run; status 0 means available. May report later, but
    // always on the frame thread.
    virtual void checkDependencies(std::function<void(int status)> done) = 0;
    // While disabled, events are not collected.
    virtual void setCollectionEnabled(bool enabled) = 0;
};

// Appends one JSON object per event to `file` (for example <data dir>/events.jsonl):
// {"name":..., "params":[{"name":..., "value":...}, ...], "timestamp":"2026-12-23T04:48:00.123Z"}
// Parameters keep their order. Each line is flushed as it is written.
std::unique_ptr<Analytics> makeJsonlAnalytics(const std::filesystem::path& file);

// Remembers every call for tests and the console, and optionally passes each one on to another
// sink (the console records and writes the event log at the same time).
class AnalyticsRecorder final : public Analytics {
  public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
        bool collectionEnabled = true;  // the switch when the event was sent

        bool operator==(const Event&) const = default;
    };

    explicit AnalyticsRecorder(std::unique_ptr<Analytics> forwardTo = nullptr);

    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override;
    void checkDependencies(std::function<void(int status)> done) override;
    void setCollectionEnabled(bool enabled) override;

    const std::vector<Event>& events() const { return events_; }
    // Events recorded since the previous takeSince() (or clear()), oldest first.
    std::vector<Event> takeSince();
    // Forgets every recorded event.
    void clear();

    bool collectionEnabled() const { return collectionEnabled_; }
    int dependencyChecks() const { return dependencyChecks_; }
    // Status reported to later checkDependencies() calls when nothing is forwarded to.
    void setDependencyStatus(int status) { dependencyStatus_ = status; }

  private:
    std::unique_ptr<Analytics> next_;
    std::vector<Event> events_;
    std::size_t taken_ = 0;
    bool collectionEnabled_ = true;
    int dependencyChecks_ = 0;
    int dependencyStatus_ = 0;
};

}  // namespace cc
