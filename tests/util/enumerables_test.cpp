/*
 * These tests check the container helpers on vectors, deques and an array: joining, removing,
 * searching, converting, visiting, shuffling and picking. Helpers that need chance take the random
 * source as an argument. Most of those tests pass a FakeRandom, whose scripted offsets decide the
 * outcome and whose draws list shows which ranges were requested. The test for equal likelihood
 * uses a seeded generator instead and counts results.
 */
#include <array>
#include <deque>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "fake_random.h"
#include "util/Enumerables.h"

namespace cc {
namespace {

using testing::FakeRandom;
using Draws = std::vector<std::pair<int, int>>;
using Ints = std::vector<int>;

TEST(EnumerablesAdd, AppendsAfterTheSequenceAndLeavesACopiedInputAlone) {
    const Ints sequence{1, 2};
    EXPECT_EQ(Enumerables::Add(sequence, Ints{3, 4, 3}), (Ints{1, 2, 3, 4, 3}));
    EXPECT_EQ(sequence, (Ints{1, 2}));
    EXPECT_EQ(Enumerables::Add(Ints{}, Ints{5}), Ints{5});
}

TEST(EnumerablesAdd, NoValuesGivesBackTheVerySameStorage) {
    Ints sequence{1, 2, 3};
    const int* storage = sequence.data();
    // Moving a vector hands over its heap buffer, so an equal data pointer afterwards proves that
    // nothing was copied or reallocated on the way through.
    Ints result = Enumerables::Add(std::move(sequence), Ints{});
    EXPECT_EQ(result.data(), storage);
    EXPECT_EQ(result, (Ints{1, 2, 3}));
}

TEST(EnumerablesRemove, EachListedValueRemovesOneOccurrence) {
    struct Case {
        Ints sequence, values, expected;
    };
    // Each listed value is used up by one removal. For {1, 2, 2, 3, 2} less {2, 2}, the first 2
    // leaves {1, 2, 3, 2} and the second leaves {1, 3, 2}; the remaining elements keep their
    // order.
    const Case cases[] = {
        {{1, 2, 3}, {2}, {1, 3}},
        {{1, 2, 2, 3, 2}, {2}, {1, 2, 3, 2}},  // only the first occurrence
        {{1, 2, 2, 3, 2}, {2, 2}, {1, 3, 2}},  // listed twice, two removed
        {{1, 2, 1}, {1, 1, 1}, {2}},           // more listed than present
        {{1, 2}, {5}, {1, 2}},                 // not present
        {{3, 1, 2}, {2, 3}, {1}},              // order of values does not matter
        {{}, {1}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Enumerables::Remove(c.sequence, c.values), c.expected)
            << ::testing::PrintToString(c.sequence) << " - " << ::testing::PrintToString(c.values);
    }
}

TEST(EnumerablesFind, FirstMatchInIndexOrderOrTheDefault) {
    const Ints numbers{4, 7, 9, 8};
    const auto odd = [](int v) { return v % 2 == 1; };
    EXPECT_EQ(Enumerables::Find(numbers, odd), 7);
    // Without a match the result is the element type's default value, here 0, so a caller cannot
    // tell it from a found 0.
    EXPECT_EQ(Enumerables::Find(numbers, [](int v) { return v > 100; }), 0);
    EXPECT_EQ(Enumerables::FindAll(numbers, odd), (Ints{7, 9}));
    EXPECT_TRUE(Enumerables::FindAll(numbers, [](int v) { return v < 0; }).empty());

    int a = 1, b = 2;
    const std::vector<int*> pointers{&a, &b};
    // For pointers the default is null. The predicate still dereferences each element it is given,
    // so the list itself must hold no nulls.
    EXPECT_EQ(Enumerables::Find(pointers, [](int* p) { return *p == 3; }), nullptr);
    const std::vector<std::string> names{"Bike", "Heli"};
    EXPECT_EQ(Enumerables::Find(names, [](const std::string& s) { return s == "Car"; }), "");
}

TEST(EnumerablesConvertAll, SameOrderAndLength) {
    const auto text =
        Enumerables::ConvertAll(Ints{3, 1, 2}, [](int v) { return std::to_string(v); });
    EXPECT_EQ(text, (std::vector<std::string>{"3", "1", "2"}));
    // The callback's return type sets the element type of the result, here double, even when it is
    // never called.
    EXPECT_TRUE(Enumerables::ConvertAll(Ints{}, [](int v) { return v * 2.0; }).empty());
}

TEST(EnumerablesForEach, CallsOncePerElementInOrderAndCanChangeThem) {
    struct Guide {
        bool active = false;
    };
    Guide g1, g2, g3;
    std::vector<Guide*> guides{&g1, &g2, &g3};
    std::vector<Guide*> visited;
    Enumerables::ForEach(guides, [&](Guide* g) {
        g->active = true;
        visited.push_back(g);
    });
    // Comparing the whole list checks order, count and identity at once.
    EXPECT_EQ(visited, guides);
    EXPECT_TRUE(g1.active && g2.active && g3.active);

    std::deque<int> list{1, 2, 3};
    // The callback takes a reference, so it changes the elements inside the container rather than
    // copies.
    Enumerables::ForEach(list, [](int& v) { v *= 10; });
    EXPECT_EQ(list, (std::deque<int>{10, 20, 30}));
}

TEST(EnumerablesShuffle, ZeroOrOneElementIsUntouchedAndDrawsNothing) {
    FakeRandom random;
    Ints none;
    Ints one{7};
    Enumerables::Shuffle(none, random);
    Enumerables::Shuffle(one, random);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, Ints{7});
    EXPECT_TRUE(random.draws.empty());
}

TEST(EnumerablesShuffle, TwoElementsTakeOneDrawFromZeroToTwo) {
    for (int offset : {0, 1}) {
        FakeRandom random({offset});
        Ints pair{1, 2};
        Enumerables::Shuffle(pair, random);
        // The last element has nothing left to swap with, so two elements need a single draw.
        // Offset 0 swaps the first with itself, and offset 1 swaps the pair.
        EXPECT_EQ(random.draws, (Draws{{0, 2}}));
        EXPECT_EQ(pair, offset == 0 ? (Ints{1, 2}) : (Ints{2, 1}));
    }
}

TEST(EnumerablesShuffle, ForwardFisherYatesDrawsFromIToCount) {
    // Offsets 2, 0, 2, 1 pick r = 2, 1, 4, 4.
    FakeRandom random({2, 0, 2, 1});
    std::deque<char> list{'a', 'b', 'c', 'd', 'e'};
    Enumerables::Shuffle(list, random);
    // The lower bound rises with i while the upper one stays at the count, so a settled position
    // is never drawn again. Drawing from the whole range at every step would favour some orders.
    EXPECT_EQ(random.draws, (Draws{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));
    // i=0 swap 0,2: c b a d e; i=1 keep; i=2 swap 2,4: c b e d a; i=3 swap 3,4: c b e a d
    EXPECT_EQ(list, (std::deque<char>{'c', 'b', 'e', 'a', 'd'}));
}

TEST(EnumerablesShuffle, EveryOrderIsEquallyLikely) {
    // The fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
    // chance now and then.
    SeededRandom random(2024);
    std::map<Ints, int> seen;
    const int rounds = 60000;
    for (int i = 0; i < rounds; ++i) {
        Ints v{1, 2, 3};
        Enumerables::Shuffle(v, random);
        ++seen[v];
    }
    // The loop below visits only orders that turned up, so a missing one has to be caught here:
    // three elements have 3! = 6 orders.
    ASSERT_EQ(seen.size(), 6u);
    // Each order is expected 10000 times. The standard deviation is sqrt(60000 · 1/6 · 5/6), about
    // 91, so 460 allows about five of them.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, rounds / 6, 460);
}

TEST(EnumerablesGetRandom, EmptyGivesTheDefaultAndOneElementDrawsNothing) {
    FakeRandom random;
    EXPECT_EQ(Enumerables::GetRadom(std::deque<int>{}, random), 0);
    EXPECT_EQ(Enumerables::GetRandom(std::vector<std::string>{}, random), "");
    EXPECT_EQ(Enumerables::GetRadom(std::array<int, 1>{9}, random), 9);
    EXPECT_EQ(Enumerables::GetRandom(Ints{8}, random), 8);
    EXPECT_TRUE(random.draws.empty());
}

TEST(EnumerablesGetRandom, PicksTheDrawnIndex) {
    FakeRandom random({2, 0});
    // Offset 2 in the range 0 to 4 gives index 2, which holds 7. The upper bound is the element
    // count and is itself excluded.
    EXPECT_EQ(Enumerables::GetRadom(std::deque<int>{5, 6, 7, 8}, random), 7);
    EXPECT_EQ(Enumerables::GetRandom(Ints{5, 6, 7}, random), 5);
    EXPECT_EQ(random.draws, (Draws{{0, 4}, {0, 3}}));
}

}  // namespace
}  // namespace cc
