#pragma once
// Readable names for parameterised cases, so a failure names its case rather
// than a dump of its bytes.
#include <cctype>
#include <string>
#include <string_view>

namespace cc::testing {

// Free text as a test name: "zone outside its list" -> "ZoneOutsideItsList".
inline std::string testName(std::string_view text) {
    std::string name;
    bool upper = true;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name.empty() ? "Unnamed" : name;
}

}  // namespace cc::testing
