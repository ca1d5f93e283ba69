#pragma once
// System notices: what the game must tell the player about itself rather than the game world
// ("progress cannot be saved right now"). The desktop front end draws the current ones as a
// banner; the headless build prints each change once. Every change is also logged once.
//
// Safe to use from any thread: services that work in the background report through it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

struct Notice {
    using Clock = std::chrono::steady_clock;
    std::string id;    // who owns it, e.g. "profile"; one notice per id
    std::string text;  // one sentence for the player
    Clock::time_point shown;
    // A passing notice ("progress is saved again") goes after this long; zero stays until cleared.
    Clock::duration lasts{};
};

class Notices {
  public:
    using Listener = std::function<void(const Notice& notice, bool cleared)>;

    // Shows `text` under `id`, replacing what that id showed. The same text again is no change.
    void show(std::string_view id, std::string_view text, Notice::Clock::duration lasts = {});
    void clear(std::string_view id);
    // The notices to show at `now`, oldest first; passing ones past their time are dropped.
    std::vector<Notice> current(Notice::Clock::time_point now = Notice::Clock::now());
    // Called on every change, on the thread that made it, outside the lock.
    void setListener(Listener listener);

  private:
    std::mutex mutex_;
    std::vector<Notice> notices_;
    Listener listener_;
};

}  // namespace cc
