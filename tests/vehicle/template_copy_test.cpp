// Copies of the vehicle and character templates keep no reference into the
// template: every listed reference of every component of the copy points into
// the copy itself.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/car_prefab.h"
#include "content/prefabs/character_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "platform/engine.h"

namespace cc::testing {
namespace {

// Every reference field a component lists, lists and groups included.
class RefCollector final : public FieldVisitor {
  public:
    struct Found {
        // A readable path used only in failure messages.
        std::string field;
        Object* target;
    };
    std::vector<Found> found;
    std::string owner;

    // Joins the owner, the open groups and the name with dots. With the owner "A: B", the groups
    // "axles" and "[]" and the name "leftWheel", the path is "A: B.axles.[].leftWheel". Unset
    // references are recorded too, with a null target; the test skips them.
    void ref(std::string_view name, const RefField& f, Wiring) override {
        std::string field = owner;
        for (const std::string& g : groups_) field += "." + g;
        field += name.empty() ? std::string(".[]") : "." + std::string(name);
        found.push_back({std::move(field), f.get(f.ref)});
    }
    void beginGroup(std::string_view name) override {
        groups_.push_back(name.empty() ? "[]" : std::string(name));
    }
    void endGroup() override { groups_.pop_back(); }
    void beginList(std::string_view name) override { beginGroup(name); }
    void endList() override { endGroup(); }

  private:
    // The groups and lists now open, innermost last. Begins and ends must pair up, or the next
    // component's paths would start with leftovers.
    std::vector<std::string> groups_;
};

// A reference may name an object or one of its components; both come down to a game object. Null
// and other kinds of target give null.
const GameObject* objectOf(const Object* target) {
    if (auto* g = dynamic_cast<const GameObject*>(target)) return g;
    if (auto* c = dynamic_cast<const Component*>(target)) return &c->gameObject();
    return nullptr;
}

// Climbs the parents from the target, so the root itself counts as inside and a null target does
// not.
bool inside(const Object* target, const GameObject& root) {
    for (const GameObject* o = objectOf(target); o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// Goes depth first through the whole subtree. The owner is set before fields() runs, because ref()
// builds its path from it.
void collect(GameObject& o, RefCollector& refs) {
    for (auto& c : o.components()) {
        refs.owner = o.path() + ": " + std::string(c->typeName());
        c->fields(refs);
    }
    for (auto& child : o.children()) collect(*child, refs);
}

TEST(TemplateCopyTest, NoReferenceOfACopyPointsIntoItsTemplate) {
    World world;
    GameObject& walker = world.createTemplate("Walker");
    prefabs::buildCharacter(walker);
    const std::pair<const char*, GameObject*> templates[] = {
        {"car", &prefabs::carTemplate(world, "Taxi")},
        {"bike", &prefabs::bikeTemplate(world)},
        {"helicopter", &prefabs::helicopterTemplate(world)},
        {"character", &walker},
    };
    for (auto [kind, original] : templates) {
        SCOPED_TRACE(kind);
        GameObject& copy = world.instantiate(*original, {5, 0, 5}, Quat(1, 0, 0, 0));
        RefCollector refs;
        collect(copy, refs);
        // Counts the references that are set; without it, a visitor that found nothing would let
        // the loop pass with no check made.
        int set = 0;
        for (const auto& r : refs.found) {
            if (!r.target) continue;
            ++set;
            EXPECT_FALSE(inside(r.target, *original)) << r.field << " points into the template";
            // Stricter than the check above: it also catches a reference to an object that belongs
            // to neither the template nor the copy.
            EXPECT_TRUE(inside(r.target, copy)) << r.field << " leaves the copy";
        }
        EXPECT_GT(set, 0) << "the walk saw no reference at all";
    }
}

}  // namespace
}  // namespace cc::testing
