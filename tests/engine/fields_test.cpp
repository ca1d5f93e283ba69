// Field lists: prefab copies remap what the list names, the console shows it,
// and the wiring check names required references left empty.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/event.h"
#include "runtime/fields/field_json.h"

namespace cc {
namespace {

// Checks that one fields() list per type serves three uses: instantiate remaps references by it,
// fieldsToJson prints by it, and unsetRequiredReferences looks through it for empty required
// entries. Rig lists plain values, references, lists, nested Slot entries and an event, and
// buildPrefab wires a template whose references point both into and out of its own tree. The copy
// and JSON tests start from that template, while the wiring test builds a small tree of its own.
enum class Mode { Idle, Racing };

// Needs no base class: its own fields() lets Rig list a vector of slots, whose entries are then
// named by index, as in "slots.1.marker".
struct Slot {
    Ref<GameObject> marker;
    int reward = 0;
    void fields(FieldVisitor& f) {
        f("marker", marker, required);
        f("reward", reward);
    }
};

class Rig : public Behaviour {
    CC_COMPONENT(Rig)
  public:
    Ref<GameObject> panel;
    Ref<Rig> partner;
    std::vector<Ref<GameObject>> extras;
    std::vector<Slot> slots;
    Event<> onDone;
    Mode mode = Mode::Racing;
    std::size_t count = 7;
    std::string label = "x";
    Vec3 offset{1, 2, 3};
    int hits = 0;
    void Hit() { ++hits; }
    const OperationTable& operations() const override {
        // Static, so all rigs share one table; it holds a member pointer and no instance, which
        // lets the same name "Hit" work on a copy.
        static const OperationTable table{op("Hit", &Rig::Hit)};
        return table;
    }
    void fields(FieldVisitor& f) override {
        f("panel", panel, required);
        f("partner", partner);
        f("extras", extras);
        f("slots", slots);
        f("onDone", onDone);
        f("mode", mode);
        f("count", count);
        f("label", label);
        f("offset", offset);
        // Computed on the spot, so there is no member behind it to remap; it only adds a key to
        // the JSON.
        f.shown("hasPanel", bool(panel));
    }
};

class FieldsTest : public ::testing::Test {
  protected:
    World world;
    GameObject& prefab = world.createTemplate("Prefab");
    GameObject& outside = world.createObject("Outside");

    Rig& buildPrefab() {
        GameObject& panel = world.createObject("Panel", &prefab.transform());
        GameObject& extra = world.createObject("Extra", &prefab.transform());
        Rig& rig = prefab.addComponent<Rig>();
        rig.panel = &panel;
        // A reference to itself shows whether a copy points at the copy or still at the template.
        rig.partner = &rig;
        // One list mixes a child of the template, which must be remapped, with an object outside
        // it, which must be kept.
        rig.extras = {Ref<GameObject>(&extra), Ref<GameObject>(&outside)};
        rig.slots = {Slot{Ref<GameObject>(&extra), 5}, Slot{Ref<GameObject>(&outside), 6}};
        rig.onDone.addListener(rig, "Hit");
        return rig;
    }
};

TEST_F(FieldsTest, CopyPointsEveryListedReferenceIntoTheCopy) {
    Rig& original = buildPrefab();
    GameObject& copy = world.instantiate(prefab);
    Rig& rig = *copy.getComponent<Rig>();

    EXPECT_EQ(rig.panel.get(), copy.find("Panel"));
    EXPECT_EQ(rig.partner.get(), &rig);
    EXPECT_EQ(rig.extras[0].get(), copy.find("Extra"));
    EXPECT_EQ(rig.extras[1].get(), &outside) << "references out of the tree stay";
    EXPECT_EQ(rig.slots[0].marker.get(), copy.find("Extra"));
    EXPECT_EQ(rig.slots[1].marker.get(), &outside);
    rig.onDone.invoke();
    EXPECT_EQ(rig.hits, 1);
    EXPECT_EQ(original.hits, 0) << "the copy's event calls the copy";
}

TEST_F(FieldsTest, JsonShowsValuesPathsListsAndDerivedFields) {
    Rig& rig = buildPrefab();
    nlohmann::json j;
    fieldsToJson(rig, j);
    EXPECT_EQ(j["panel"], "Prefab/Panel");
    EXPECT_EQ(j["extras"], nlohmann::json({"Prefab/Extra", "Outside"}));
    EXPECT_EQ(j["slots"][1]["reward"], 6);
    EXPECT_EQ(j["slots"][0]["marker"], "Prefab/Extra");
    EXPECT_EQ(j["onDone"], nlohmann::json({"Rig.Hit"}));
    // Enums appear as their number: Racing comes second, so 1.
    EXPECT_EQ(j["mode"], 1);
    EXPECT_EQ(j["count"], 7);
    EXPECT_EQ(j["label"], "x");
    EXPECT_EQ(j["offset"], nlohmann::json({1.0, 2.0, 3.0}));
    EXPECT_EQ(j["hasPanel"], true);
    rig.panel.reset();
    nlohmann::json empty;
    fieldsToJson(rig, empty);
    // An empty reference still gets its key, with an empty string as the path.
    EXPECT_EQ(empty["panel"], "");
}

TEST_F(FieldsTest, WiringCheckNamesRequiredReferencesLeftEmpty) {
    GameObject& o = world.createObject("Holder");
    GameObject& child = world.createObject("Child", &o.transform());
    Rig& rig = child.addComponent<Rig>();
    rig.panel = &o;
    // Slot 0 is filled, so only indexes 1 and 2 are reported. The empty partner is not, because
    // its entry lacks the required mark.
    rig.slots = {Slot{Ref<GameObject>(&o), 1}, Slot{}, Slot{}};
    child.setActive(false);  // inactive objects are checked too
    EXPECT_EQ(unsetRequiredReferences(world),
              (std::vector<std::string>{"Holder/Child: Rig.slots.1.marker",
                                        "Holder/Child: Rig.slots.2.marker"}));
    rig.slots.clear();
    EXPECT_TRUE(unsetRequiredReferences(world).empty());
}

}  // namespace
}  // namespace cc
