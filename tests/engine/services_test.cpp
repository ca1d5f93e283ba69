// Game services kept by the world: one per type, made on first use, gone with
// the world after its scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {
namespace {

using Journal = std::vector<std::string>;

// Made from the world; says when it goes.
struct Ledger {
    explicit Ledger(World& w) : world(&w) {}
    ~Ledger() {
        if (journal) journal->push_back("~Ledger");
    }
    World* world;
    Journal* journal = nullptr;
    int entries = 0;
};

// Made without the world.
struct Counter {
    ~Counter() {
        if (journal) journal->push_back("~Counter");
    }
    Journal* journal = nullptr;
};

// A behaviour that still writes to the ledger as its scene goes.
class LastWriter : public Behaviour {
    CC_COMPONENT(LastWriter)
  public:
    void OnDestroy() override {
        Ledger& ledger = world().service<Ledger>();
        ++ledger.entries;
        if (ledger.journal)
            ledger.journal->push_back("OnDestroy sees " + std::to_string(ledger.entries));
    }
};

TEST(WorldServicesTest, OnePerTypeMadeOnFirstUse) {
    World world;
    EXPECT_EQ(world.findService<Ledger>(), nullptr);
    Ledger& ledger = world.service<Ledger>();
    EXPECT_EQ(ledger.world, &world);
    EXPECT_EQ(&world.service<Ledger>(), &ledger);
    EXPECT_EQ(world.findService<Ledger>(), &ledger);
    EXPECT_EQ(world.findService<Counter>(), nullptr) << "each type its own";

    World other;
    EXPECT_NE(&other.service<Ledger>(), &ledger) << "each world its own";
    EXPECT_EQ(other.service<Ledger>().world, &other);
}

TEST(WorldServicesTest, GoAfterTheScenesNewestFirst) {
    Journal journal;
    {
        World world;
        world.service<Counter>().journal = &journal;
        world.service<Ledger>().journal = &journal;
        world.createObject("Writer").addComponent<LastWriter>();
        world.tick(0.02f);
    }
    EXPECT_EQ(journal, (Journal{"OnDestroy sees 1", "~Ledger", "~Counter"}));
}

}  // namespace
}  // namespace cc
