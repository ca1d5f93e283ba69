#include <array>
#include <climits>

#include <gtest/gtest.h>

#include "platform/random.h"

namespace cc {
namespace {

// std::mt19937 seeded 5489 (the default) starts 3499211612, 581869302, 3890346734, 3586334585:
// the standard fixes these, so the draws below hold on every standard library.
TEST(SeededRandom, DrawsArePinnedToTheEngineOutput) {
    SeededRandom random;
    EXPECT_EQ(random.range(0, 100), 12);
    EXPECT_EQ(random.range(0, 100), 2);
    EXPECT_EQ(random.range(10, 110), 44);
    EXPECT_EQ(random.range(-100, 0), -15);
}

TEST(SeededRandom, RejectsTheBiasedTopOfTheOutputRange) {
    // A span of 2^31 + 1 rejects every output at or above 2^31 + 1: the first one (3499211612)
    // is skipped and the second (581869302) used.
    constexpr int lo = -1073741824;
    constexpr int hi = 1073741825;
    static_assert(static_cast<long long>(hi) - lo == (1LL << 31) + 1);
    SeededRandom random;
    EXPECT_EQ(random.range(lo, hi), lo + 581869302);
}

TEST(SeededRandom, FullIntRangeAndEmptyRanges) {
    SeededRandom random;
    EXPECT_EQ(random.range(INT_MIN, INT_MAX), INT_MIN + 3499211612LL);

    SeededRandom a(7), b(7);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, -5), 5);
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));  // the empty ranges drew nothing
}

TEST(SeededRandom, SameSeedSameSequence) {
    SeededRandom a(1234), b(1234), c(4321);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 32; ++i) {
        sa.push_back(a.range(0, 1 << 20));
        sb.push_back(b.range(0, 1 << 20));
        sc.push_back(c.range(0, 1 << 20));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.reseed(1234);
    EXPECT_EQ(a.range(0, 1 << 20), sa[0]);
}

TEST(SeededRandom, StaysInRangeAndIsEven) {
    SeededRandom random(99);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int v = random.range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        ++counts[static_cast<std::size_t>(v + 3)];
    }
    // Expected 10000 each; 5 standard deviations is about +-456.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, 460);
}

}  // namespace
}  // namespace cc
