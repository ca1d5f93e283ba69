// Copies of the game's behaviour-rich trees (a level with its start zones and
// finishes, the dialogs, the gameplay controller with everything it wires)
// point every listed reference into the copy, never back at the original.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/game_scenes.h"
#include "gameplay/GameController.h"
#include "platform/engine.h"

namespace cc {
namespace {

struct Target {
    std::string field;  // empty for a list element
    Object* object;
};

// The target of every reference a component lists, in list order (empty ones too).
class RefTargets final : public FieldVisitor {
  public:
    void ref(std::string_view name, const RefField& f, Wiring) override {
        targets.push_back({std::string(name), f.get(f.ref)});
    }
    std::vector<Target> targets;
};

std::vector<Target> refTargets(Component& c) {
    RefTargets walk;
    c.fields(walk);
    return walk.targets;
}

std::vector<Component*> componentsOf(GameObject& o) {
    std::vector<Component*> out{&o.transform()};
    for (auto& c : o.components())
        if (c->alive()) out.push_back(c.get());
    return out;
}

// Pairs each object and component of `original` with its counterpart in `copy`.
void pairUp(GameObject& original, GameObject& copy,
            std::unordered_map<const Object*, Object*>& counterpart) {
    counterpart[&original] = &copy;
    const auto a = componentsOf(original), b = componentsOf(copy);
    ASSERT_EQ(a.size(), b.size()) << original.path();
    for (size_t i = 0; i < a.size(); ++i) counterpart[a[i]] = b[i];
    ASSERT_EQ(original.children().size(), copy.children().size()) << original.path();
    for (size_t i = 0; i < original.children().size(); ++i)
        pairUp(*original.children()[i], *copy.children()[i], counterpart);
}

void eachObject(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) eachObject(*child, fn);
}

struct CopyCase {
    const char* name;
    std::vector<const char*> roots;  // gathered under one root, then copied
    const char* inside;              // a component type that must have references into the copy
};

const CopyCase kCases[] = {
    {"Level", {"Levels", "StarterTriggers"}, "ZonePrompt"},
    {"Dialogs", {"Dialogs", "Hud", "LoadingScreen"}, "LoadScene"},
    {"Controller",
     {"GameController", "Hud", "Dialogs", "LoadingScreen", "Levels", "StarterTriggers",
      "Collectable", "SpeedCheck", "Timeline"},
     "GameController"},
};

class PrefabCopyTest : public ::testing::TestWithParam<CopyCase> {
  protected:
    PrefabCopyTest() {
        std::string error;
        EXPECT_TRUE(registerGameScenes(world, &error)) << error;
        world.loadSceneNow("Gameplay");
    }
    ~PrefabCopyTest() override {
        world.loadSceneNow("Splash");
    }
    World world;
};

TEST_P(PrefabCopyTest, ReferencesIntoTheTreePointIntoTheCopy) {
    GameObject& original = world.createObject("Tree");
    for (const char* name : GetParam().roots) {
        std::string error;
        GameObject* root = world.resolve(name, &error);
        ASSERT_TRUE(root) << error;
        root->transform().setParent(&original.transform(), true);
    }
    GameObject& copy = world.instantiate(original);

    std::unordered_map<const Object*, Object*> counterpart;
    pairUp(original, copy, counterpart);
    if (::testing::Test::HasFatalFailure()) return;
    std::unordered_set<const Object*> inOriginal;
    for (auto& [o, c] : counterpart) inOriginal.insert(o);

    int intoCopy = 0, checkedInside = 0;
    eachObject(original, [&](GameObject& o) {
        for (Component* c : componentsOf(o)) {
            auto* twin = static_cast<Component*>(counterpart.at(c));
            const auto before = refTargets(*c), after = refTargets(*twin);
            ASSERT_EQ(before.size(), after.size()) << o.path() << " " << c->typeName();
            for (size_t i = 0; i < before.size(); ++i) {
                const std::string where =
                    o.path() + ": the copy's " + std::string(c->typeName()) + "." + after[i].field;
                EXPECT_FALSE(inOriginal.count(after[i].object))
                    << where << " points into the original";
                if (!inOriginal.count(before[i].object)) continue;  // out of the tree: may stay
                EXPECT_EQ(after[i].object, counterpart.at(before[i].object))
                    << where << " is not the counterpart of the original's target";
                ++intoCopy;
                if (c->typeName() == std::string_view(GetParam().inside)) ++checkedInside;
            }
        }
    });
    EXPECT_GT(checkedInside, 0) << GetParam().inside << " lists no reference inside the tree";
    EXPECT_GT(intoCopy, checkedInside);
}

INSTANTIATE_TEST_SUITE_P(GameTrees, PrefabCopyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cc
