#pragma once
// Reports of a simulated SDK, held until they are due and then delivered in
// time order from the frame loop. A report queued while others are being
// delivered waits for the next delivery, so a chain of zero-delay reports
// advances one frame at a time instead of looping within one.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace cc {

class ReportQueue {
  public:
    // Due `delay` seconds after the time of the last delivery.
    void schedule(double delay, std::function<void()> report) {
        queue_.emplace(std::make_pair(now_ + (delay > 0 ? delay : 0), next_++), std::move(report));
    }

    // Runs what is due by `now`, earliest first; ties keep the order of scheduling.
    void deliver(double now) {
        now_ = now;
        const std::uint64_t queuedBefore = next_;
        for (;;) {
            auto it = queue_.begin();
            while (it != queue_.end() && it->first.first <= now && it->first.second >= queuedBefore)
                ++it;
            if (it == queue_.end() || it->first.first > now) return;
            std::function<void()> report = std::move(it->second);
            queue_.erase(it);
            report();
        }
    }

    double now() const { return now_; }
    bool empty() const { return queue_.empty(); }

  private:
    double now_ = 0.0;
    std::uint64_t next_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> queue_;
};

}  // namespace cc
