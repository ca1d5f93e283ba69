#pragma once
// Resolving the free-form names scenes give (textures, models) to the few
// things the renderer can make: the whole name first, then any word of it,
// case ignored. Words split at separators, digits and camel case, so
// "Road_Main" is a road, "PoliceCar" a car, and "street_lamp" a lamp (not a tree).
#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cc::render {

// "PoliceCar_02" -> {"police", "car", "02"}.
inline std::vector<std::string> nameWords(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word), word.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) {
            flush();
            continue;
        }
        if (i > 0) {
            const unsigned char p = static_cast<unsigned char>(name[i - 1]);
            const bool next =
                i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
            if ((std::islower(p) && std::isupper(c)) ||            // policeCar
                (std::isupper(p) && std::isupper(c) && next) ||    // HTTPServer
                (bool(std::isdigit(p)) != bool(std::isdigit(c))))  // car02
                flush();
        }
        word += char(std::tolower(c));
    }
    flush();
    return words;
}

// The first of `known` equal to the whole name, else the first equal to one
// of its words; empty when none.
inline std::string_view matchName(std::string_view name, std::span<const std::string_view> known) {
    std::string whole;
    for (char c : name) whole += char(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view k : known)
        if (whole == k) return k;
    const std::vector<std::string> words = nameWords(name);
    for (std::string_view k : known)
        for (const std::string& w : words)
            if (w == k) return k;
    return {};
}

}  // namespace cc::render
