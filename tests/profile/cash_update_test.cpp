// Balance labels follow the profile's notifications.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "profile/CashUpdate.h"
#include "profile/SaveData.h"

namespace cc {
namespace {

// Runs CashUpdate labels in a real World and reads back the text they show. gtest constructs a new
// fixture for each test, so labels and listeners from one test do not reach the next.
class CashUpdateTest : public ::testing::Test {
  protected:
    CashUpdate& label(const std::string& name, bool cash, bool gems) {
        return labelIn(world, name, cash, gems);
    }
    // Takes the world as a parameter so that a test can place labels in a second one. The fields
    // are filled in before endBuild(), so the component is fully configured when the build closes.
    static CashUpdate& labelIn(World& world, const std::string& name, bool cash, bool gems) {
        world.beginBuild();
        GameObject& o = world.createObject(name);
        Text& t = o.addComponent<Text>();
        auto& c = o.addComponent<CashUpdate>();
        // Both references point at the same Text, so shown() can read one string whichever balance
        // the label writes.
        c.CashText = Ref<Text>(t);
        c.GemsText = Ref<Text>(t);
        c.cash = cash;
        c.gems = gems;
        world.endBuild();
        return c;
    }
    static std::string shown(CashUpdate& c) { return c.gameObject().getComponent<Text>()->text; }

    World world;
};

TEST_F(CashUpdateTest, LabelsShowTheirBalanceAndFollowWrites) {
    // Stored before any label exists, so the 7 has to come from the label's initial read and not
    // from a notification. Coins has no entry and shows 0.
    world.prefs().setInt("gems", 7);
    CashUpdate& coins = label("Coins", true, false);
    CashUpdate& gems = label("Gems", false, true);
    CashUpdate& both = label("Both", true, true);
    CashUpdate& none = label("None", false, false);
    world.tick(0.01f);
    EXPECT_EQ(shown(coins), "0");
    EXPECT_EQ(shown(gems), "7");
    EXPECT_EQ(shown(both), "0") << "coins win when both are set";
    EXPECT_EQ(shown(none), "");

    // No tick follows the write: the label text must already have changed when setCoins() returns.
    SaveData::of(world).setCoins(-40);
    EXPECT_EQ(shown(coins), "-40");
    EXPECT_EQ(shown(both), "-40");
    EXPECT_EQ(shown(gems), "7") << "a coin write leaves gem labels alone";
    SaveData::of(world).setGems(12);
    EXPECT_EQ(shown(gems), "12");
    EXPECT_EQ(shown(both), "-40");
    EXPECT_EQ(shown(none), "");
}

TEST_F(CashUpdateTest, DisablingALabelRemovesOnlyItsOwnListener) {
    CashUpdate& a = label("A", true, false);
    CashUpdate& b = label("B", true, false);
    world.tick(0.01f);
    a.setEnabled(false);
    SaveData::of(world).setCoins(300);
    EXPECT_EQ(shown(a), "0");
    EXPECT_EQ(shown(b), "300");
    // Re-enabling must subscribe again without refreshing the text, so A keeps its old 0 although
    // the balance is 300, and catches up at 301.
    a.setEnabled(true);
    EXPECT_EQ(shown(a), "0") << "a re-enabled label waits for the next change";
    SaveData::of(world).setCoins(301);
    EXPECT_EQ(shown(a), "301");
}

TEST_F(CashUpdateTest, ADestroyedLabelStopsListening) {
    CashUpdate& a = label("A", true, false);
    world.tick(0.01f);
    // Taken after the first tick, when A is already listening, so that the count can drop by
    // exactly one.
    const auto before = SaveData::of(world).allCashUpdate.listenerCount();
    world.destroy(a.gameObject());
    // The count is checked after another tick, so the test does not require destroy() to take
    // effect at once.
    world.tick(0.01f);
    EXPECT_EQ(SaveData::of(world).allCashUpdate.listenerCount(), before - 1);
    SaveData::of(world).setCoins(5);  // must not reach the destroyed label
}

// Both labels show coins, so a profile shared between worlds would put 900 in both. Each world
// needs its own tick.
TEST_F(CashUpdateTest, LabelsFollowTheProfileOfTheirOwnWorld) {
    World other;
    CashUpdate& here = label("Here", true, false);
    CashUpdate& there = labelIn(other, "There", true, false);
    world.tick(0.01f);
    other.tick(0.01f);
    SaveData::of(other).setCoins(900);
    EXPECT_EQ(shown(there), "900");
    EXPECT_EQ(shown(here), "0") << "another world's profile is not this one's";
    SaveData::of(world).setCoins(12);
    EXPECT_EQ(shown(here), "12");
    EXPECT_EQ(shown(there), "900");
}

}  // namespace
}  // namespace cc
