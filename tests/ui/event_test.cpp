// Events: listener ids, changes while firing, operations bound by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "counter.h"
#include "platform/event.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

using testing::Counter;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Event, ListenersRunInOrderAndGoByTheirId) {
    Event<int> e;
    std::vector<std::string> calls;
    const ListenerId a = e.addListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const ListenerId b = e.addListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    // Zero is kept for "no listener", as the rejected null callable below shows, so a real id must
    // differ from it.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    e.invoke(1);
    EXPECT_TRUE(e.removeListener(a));
    EXPECT_FALSE(e.removeListener(a)) << "already gone";
    EXPECT_FALSE(e.removeListener(0));
    e.invoke(2);
    // The first listener appears only for the fire of 1, because it was removed before the fire of
    // 2.
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "b2"));
    e.removeAllListeners();
    e.invoke(3);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(e.addListener(nullptr), 0u) << "an empty callable is no listener";
}

// Every change made while firing shows from the next fire on.
TEST(Event, ChangesWhileFiringTakeEffectNextFire) {
    Event<> e;
    std::vector<std::string> calls;
    // Captured by reference and declared up front, because each id is known only after addListener
    // returns, later than the lambdas that use it are written.
    ListenerId b = 0, self = 0;
    e.addListener([&] {
        calls.push_back("a");
        // On the second fire this id is already gone, and removing it again does no harm.
        e.removeListener(b);
        e.addListener([&] { calls.push_back("late"); });
    });
    b = e.addListener([&] { calls.push_back("b"); });
    self = e.addListener([&] {
        calls.push_back("self");
        e.removeListener(self);
    });
    e.invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b", "self")) << "b was removed after the fire began";
    calls.clear();
    e.invoke();
    // The second fire adds another "late" listener, which is not seen here since it would first
    // run in a third fire.
    EXPECT_THAT(calls, ElementsAre("a", "late"));
}

TEST(Event, ListenerMayClearTheEventWhileItFires) {
    Event<> e;
    int calls = 0;
    e.addListener([&] {
        ++calls;
        e.removeAllListeners();
    });
    e.addListener([&] { ++calls; });
    e.invoke();
    // The second listener still runs after the first has cleared the event, as the fire had
    // already begun.
    EXPECT_EQ(calls, 2);
    e.invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(Event, NestedFireSeesTheListenersOfItsOwnStart) {
    Event<int> e;
    std::vector<int> seen;
    e.addListener([&](int depth) {
        seen.push_back(depth);
        // Only the outer fire adds and fires again; without this check the listener would recurse
        // without end.
        if (depth == 0) {
            e.addListener([&](int d) { seen.push_back(100 + d); });
            e.invoke(1);
        }
    });
    e.invoke(0);
    // The added listener runs for depth 1 and gives 101; a 100 would mean that the outer fire had
    // picked it up too.
    EXPECT_THAT(seen, ElementsAre(0, 1, 101)) << "the inner fire began after the add";
}

class BoundEvent : public ::testing::Test {
  protected:
    World world;
    GameObject& object = world.createObject("Target");
    Counter& counter = object.addComponent<Counter>();
};

TEST_F(BoundEvent, PassesTheFiredValueOrItsOwnArgument) {
    Event<float> changed;
    changed.addListener(counter, "Take");
    changed.invoke(0.25f);
    EXPECT_EQ(counter.last, 0.25f);

    Event<float> fixed;
    // The argument given here replaces the fired one: 0.5 is fired, but the counter receives 7.
    fixed.addListener(counter, "Take", 7.0f);
    fixed.invoke(0.5f);
    EXPECT_EQ(counter.last, 7.0f);

    // The event passes a const reference while TakeText takes its string by value, so binding has
    // to bridge the two.
    Event<const std::string&> text;
    text.addListener(counter, "TakeText");
    text.invoke("Zoë");
    EXPECT_EQ(counter.lastText, "Zoë");

    Event<bool> toggled;
    toggled.addListener(counter, "Hit");  // takes nothing: the value is dropped
    toggled.invoke(true);
    // Counts the whole test: two Take calls, one TakeText and one Hit.
    EXPECT_EQ(counter.hits, 4);
}

TEST_F(BoundEvent, UnknownOperationIsReportedAndNotAdded) {
    testing::LogCapture log;
    Event<> e;
    // The name is checked when the listener is added, so the message is logged without the event
    // being fired.
    EXPECT_EQ(e.addListener(counter, "Hti"), 0u);
    EXPECT_EQ(e.listenerCount(), 0);
    EXPECT_THAT(log.text(), HasSubstr("Counter has no operation Hti"));
}

TEST_F(BoundEvent, DestroyedTargetIsSkipped) {
    Event<> e;
    e.addListener(counter, "Hit");
    world.destroy(object);
    // Lets a frame pass after the destroy call; from here on the fixture's counter reference must
    // not be used.
    world.tick(0.02f);
    e.invoke();  // must not touch the destroyed counter
    // The listener of a dead target is passed over but stays registered.
    EXPECT_EQ(e.listenerCount(), 1);
}

TEST_F(BoundEvent, CopyKeepsBoundListenersAndDropsClosures) {
    Event<> e;
    int closureCalls = 0;
    e.addListener([&] { ++closureCalls; });
    const ListenerId bound = e.addListener(counter, "Hit");
    Event<> copy = e;
    copy.invoke();
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(closureCalls, 0);
    // Removing it from the copy must leave the original's listener in place, which the second hit
    // below confirms.
    EXPECT_TRUE(copy.removeListener(bound)) << "ids carry over";
    e.invoke();
    EXPECT_EQ(closureCalls, 1) << "the original keeps everything";
    EXPECT_EQ(counter.hits, 2);
}

}  // namespace
}  // namespace cc
