#pragma once
#include <string>
#include <string_view>

namespace cc {

// A key as the log may show it: its length and last four characters, enough
// to tell two keys apart without giving either away.
inline std::string maskSecret(std::string_view secret) {
    if (secret.size() <= 8) return "(" + std::to_string(secret.size()) + " chars)";
    return "..." + std::string(secret.substr(secret.size() - 4)) + " (" +
           std::to_string(secret.size()) + " chars)";
}

}  // namespace cc
