/*
 * Records analytics events in call order and passes each call on to another Analytics when it has
 * one, so it works alone or as a wrapper.
 */
#include "platform/analytics.h"

namespace cc {

AnalyticsRecorder::AnalyticsRecorder(std::unique_ptr<Analytics> forwardTo)
    : next_(std::move(forwardTo)) {}

void AnalyticsRecorder::logEvent(std::string_view name) {
    // Events are kept even while collection is off; the stored flag tells which ones those were.
    events_.push_back({std::string(name), {}, collectionEnabled_});
    if (next_) next_->logEvent(name);
}

void AnalyticsRecorder::logEvent(std::string_view name,
                                 const std::vector<AnalyticsParameter>& params) {
    events_.push_back({std::string(name), params, collectionEnabled_});
    if (next_) next_->logEvent(name, params);
}

void AnalyticsRecorder::checkDependencies(std::function<void(int status)> done) {
    ++dependencyChecks_;
    // Only one side answers: the wrapped object if present, otherwise the stored status, at once.
    if (next_)
        next_->checkDependencies(std::move(done));
    else if (done)
        done(dependencyStatus_);
}

void AnalyticsRecorder::setCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    if (next_) next_->setCollectionEnabled(enabled);
}

std::vector<AnalyticsRecorder::Event> AnalyticsRecorder::takeSince() {
    // With 5 events and taken_ at 3, this returns the last 2, and a repeat call returns none.
    std::vector<Event> recent(events_.begin() + static_cast<std::ptrdiff_t>(taken_), events_.end());
    taken_ = events_.size();
    return recent;
}

void AnalyticsRecorder::clear() {
    events_.clear();
    // Must be reset with the list, or takeSince() would start beyond its end.
    taken_ = 0;
}

}  // namespace cc
