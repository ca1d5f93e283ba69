/*
 * Checks that a notice board reports changes to its listener and drops timed notices by the clock
 * passed in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/notice.h"

namespace cc {
namespace {

// The headless build prints each change once: showing what is already shown is no change.
TEST(Notices, EachChangeIsReportedOnceAndPassingOnesExpire) {
    Notices notices;
    std::vector<std::string> heard;
    notices.setListener(
        [&](const Notice& n, bool cleared) { heard.push_back((cleared ? "-" : "+") + n.text); });
    // The repeated show and the second clear are silent, and "saved again" replaces the first
    // profile text without a "-" entry, so seven calls leave four reports.
    notices.show("profile", "cannot save");
    notices.show("profile", "cannot save");
    notices.show("other", "something else");
    notices.show("profile", "saved again", std::chrono::seconds(5));
    notices.clear("other");
    notices.clear("other");
    EXPECT_EQ(heard, (std::vector<std::string>{"+cannot save", "+something else", "+saved again",
                                               "-something else"}));

    // Taken after the five-second notice was shown, so six seconds later it has expired without
    // any waiting.
    const auto now = Notice::Clock::now();
    ASSERT_EQ(notices.current(now).size(), 1u);
    EXPECT_EQ(notices.current(now).front().text, "saved again");
    EXPECT_TRUE(notices.current(now + std::chrono::seconds(6)).empty());
}

}  // namespace
}  // namespace cc
