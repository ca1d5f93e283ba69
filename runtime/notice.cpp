/*
 * Holds the notices shown to the player, at most one per id, behind a mutex. Showing or clearing
 * one changes the list under the lock, then logs and tells the listener after letting go of it.
 * Expired notices are removed when current() is called.
 */
#include "platform/notice.h"

#include <algorithm>

#include "platform/log.h"

namespace cc {

void Notices::show(std::string_view id, std::string_view text, Notice::Clock::duration lasts) {
    Notice shown{std::string(id), std::string(text), Notice::Clock::now(), lasts};
    Listener listener;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(notices_.begin(), notices_.end(),
                               [&](const Notice& n) { return n.id == id; });
        // An identical repeat changes nothing: the notice keeps its first time, so repeating it
        // does not prolong it.
        if (it != notices_.end() && it->text == text && it->lasts == lasts) return;
        // A changed notice is added anew, which restarts its time and moves it to the end.
        if (it != notices_.end()) notices_.erase(it);
        notices_.push_back(shown);
        listener = listener_;
    }
    if (lasts == Notice::Clock::duration{})
        logWarn("Notice to the player: " + shown.text);
    else
        logInfo("Notice to the player: " + shown.text);
    // Called on a copy outside the lock, so a listener may call back into this object without
    // deadlock.
    if (listener) listener(shown, false);
}

void Notices::clear(std::string_view id) {
    Notice gone;
    Listener listener;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(notices_.begin(), notices_.end(),
                               [&](const Notice& n) { return n.id == id; });
        if (it == notices_.end()) return;
        gone = std::move(*it);
        notices_.erase(it);
        listener = listener_;
    }
    logInfo("Notice withdrawn: " + gone.text);
    if (listener) listener(gone, true);
}

std::vector<Notice> Notices::current(Notice::Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // A zero duration means the notice stays until cleared. Expiry does not call the listener.
    std::erase_if(notices_, [&](const Notice& n) {
        return n.lasts != Notice::Clock::duration{} && now >= n.shown + n.lasts;
    });
    return notices_;
}

void Notices::setListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

}  // namespace cc
