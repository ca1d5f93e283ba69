#pragma once
// The grants of a new installation. Two start-up behaviours carry their own
// grants; whichever runs first applies its set and stores "OnceOne" = 1, so
// the other finds the marker and grants nothing, now and on every later start.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/prefs.h"
#include "profile/PrefKeys.h"

namespace cc {

// Applies `grants` (key, value) unless "OnceOne" exists; true when it did.
inline bool applyFirstRunGrants(PlayerPrefs& prefs,
                                std::initializer_list<std::pair<std::string_view, int>> grants) {
    if (prefs.hasKey(PrefKeys::OnceOne)) return false;
    for (const auto& [key, value] : grants) prefs.setInt(key, value);
    prefs.setInt(PrefKeys::OnceOne, 1);
    return true;
}

}  // namespace cc
