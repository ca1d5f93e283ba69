// The sound service: one instance for the whole run, one music at a time,
// the ring tone, and the click that every screen plays when it can.
#include <gtest/gtest.h>

#include "frontend/SoundManager.h"

namespace cc {
namespace {

// Checks the sound manager through its static instance, which outlives single scenes and is shared
// by the tests in this process. The fixture's "Menu" scene builds a manager with two clips, a
// source and four sound objects, while "Empty" has none, so loading one after the other shows what
// survives a scene change. Music is judged by which sound objects are active, clicks by what the
// source counted.
class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() {
        world.registerScene("Menu", [this](World& w, Scene&) {
            GameObject& root = w.createObject("SoundManager");
            auto& s = root.addComponent<SoundManager>();
            s.buttonMainSound = {"click", 0.1f};
            s.Dog = {"bark", 0.5f};
            s.soundSource = Ref<AudioSource>(root.addComponent<AudioSource>());
            // Pairs the address of each field with an object name, so one loop makes the four
            // objects as children of the manager's object and wires them.
            for (auto [field, name] : {std::pair{&s.mainMenuSound, "MenuMusic"},
                                       {&s.GarageSound, "GarageMusic"},
                                       {&s.gamePlaySound, "GameMusic"},
                                       {&s.callertune, "Ring"}})
                *field = Ref<GameObject>(w.createObject(name, &root.transform()));
            s.callertune->setActive(false);
            // Overwritten at each load of "Menu", so it names the first manager only until that
            // scene loads again.
            made = &s;
        });
        world.registerScene("Empty", [](World& w, Scene&) { w.createObject("Nothing"); });
    }
    void load(const char* scene) {
        world.loadSceneNow(scene);
        world.tick(1.0f / 60.0f);
    }
    std::vector<bool> music() const {
        SoundManager* s = SoundManager::instance;
        return {s->mainMenuSound->activeSelf(), s->GarageSound->activeSelf(),
                s->gamePlaySound->activeSelf()};
    }

    World world;
    SoundManager* made = nullptr;
};

TEST_F(SoundManagerTest, TheFirstInstanceStaysForTheWholeRun) {
    load("Menu");
    SoundManager* first = SoundManager::instance;
    ASSERT_EQ(first, made);
    load("Empty");
    EXPECT_EQ(SoundManager::instance, first) << "survives the scene change";
    // Loaded without the tick that load() adds, so the count is checked before the duplicate has
    // had a frame.
    world.loadSceneNow("Menu");
    EXPECT_EQ(world.findObjectsOfType<SoundManager>().size(), 1u) << "the duplicate hides at once";
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(world.findObjectsOfType<SoundManager>().size(), 1u) << "the duplicate removed itself";
}

TEST_F(SoundManagerTest, EachSwitchPlaysExactlyOneMusic) {
    load("Menu");
    EXPECT_EQ(music(), (std::vector<bool>{true, false, false})) << "main menu music at start";
    struct Case {
        const char* operation;
        std::vector<bool> active;
    };
    // Starting from the main menu music, every row asks for a music that is not playing yet, and
    // the last returns to the start.
    const Case cases[] = {
        {"playGarageSound", {false, true, false}},
        {"playGamePlaySound", {false, false, true}},
        {"playMainMenuSound", {true, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SoundManager::instance->call(c.operation), "");
        EXPECT_EQ(music(), c.active) << c.operation;
    }
    SoundManager::instance->callOn();
    EXPECT_TRUE(SoundManager::instance->callertune->activeSelf());
    SoundManager::instance->callOff();
    EXPECT_FALSE(SoundManager::instance->callertune->activeSelf());
}

TEST_F(SoundManagerTest, ClicksPlayOnceOnTheSourceAndAreSkippedWithoutAnInstance) {
    // Relies on no earlier test leaving an instance behind, which the lifetime test below checks.
    SoundManager::playButtonClick();  // nothing there yet: no crash, nothing played
    load("Menu");
    AudioSource& source = *SoundManager::instance->soundSource;
    SoundManager::playButtonClick();
    EXPECT_EQ(source.oneShotCount(), 1);
    EXPECT_EQ(source.lastOneShot().name, "click");
    EXPECT_EQ(SoundManager::instance->call("onButtonClickSound", std::string("Dog")), "");
    EXPECT_EQ(source.lastOneShot().name, "bark");
    // No clip goes by "Cow": the call answers with a message and the count stays at 2.
    EXPECT_NE(SoundManager::instance->call("onButtonClickSound", std::string("Cow")), "");
    EXPECT_EQ(source.oneShotCount(), 2);
}

TEST(SoundManagerLifetimeTest, TheInstanceIsClearedWithItsObject) {
    {
        World world;
        world.createObject("SoundManager").addComponent<SoundManager>();
        ASSERT_NE(SoundManager::instance, nullptr);
    }
    EXPECT_EQ(SoundManager::instance, nullptr);
}

}  // namespace
}  // namespace cc
