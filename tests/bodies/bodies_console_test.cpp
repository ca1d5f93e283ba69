// The bike, helicopter and character as the console and the phone's templates
// see them: drive, walk, expect and print; independent copies; and the same
// script giving bitwise the same world.
#include <sstream>

#include "content/prefabs/bike_prefab.h"
#include "content/prefabs/character_prefab.h"
#include "content/prefabs/helicopter_prefab.h"
#include "runtime/console/console.h"
#include "tests/bodies/bodies_fixture.h"

namespace cc::testing {
namespace {

// The three bodies side by side on open ground.
void buildYard(World& world) {
    // The names are how scripts address the bodies. The spacing along x keeps them apart at the
    // start.
    prefabs::spawnBike(world, "Bike", {0, 0, 0});
    prefabs::spawnHelicopter(world, "Helicopter", {20, 0, 0});
    auto& character = prefabs::spawnCharacter(world, "Character", {-10, 0, 0});
    // Walking is relative to the camera, so the character needs one before a `walk` command has a
    // direction.
    prefabs::buildCharacterCamera(world, character);
}

class BodiesConsoleTest : public BodiesTest {
  protected:
    BodiesConsoleTest() { buildYard(world); }
    // Hides the fixture's timed `run`: here time passes only through script commands such as
    // `wait`. Returns the console's exit code, 0 when every line succeeded.
    int run(const std::string& script) {
        // Drops the text of earlier runs, so that a check or a failure message sees this script's
        // output only.
        out.str("");
        return console.runText(script);
    }
    std::ostringstream out;
    // Must stay below `out`: members are built in order of declaration, and the console keeps
    // writing to that stream.
    Console console{world, out};
};

TEST_F(BodiesConsoleTest, DriveWalkAndExpectReachEachBody) {
    // One script, so each phase starts from the state the last one left. The ten frames at the top
    // let the bodies settle on the ground before `grounded` is asked.
    EXPECT_EQ(run("frames 10\n"
                  "expect grounded Bike true\n"
                  "expect grounded Helicopter true\n"
                  "expect grounded Character true\n"
                  "drive Bike 1 0 0\n"
                  "drive Helicopter 1 0 0\n"
                  "walk Character 1 0 run\n"
                  "wait 5\n"
                  "expect speed Bike > 50\n"
                  "expect grounded Bike true\n"
                  "expect grounded Helicopter false\n"
                  "expect speed Helicopter > 20\n"
                  "expect speed Character > 15\n"
                  "drive Bike 0 0 1\n"
                  "walk Character 0 0\n"
                  "wait 4\n"
                  "expect speed Bike < 1\n"
                  "expect speed Character < 1\n"),
              0)
        << out.str();

    // ASSERT, because after a failed print the field checks below would only repeat the same
    // failure.
    ASSERT_EQ(run("print Bike\nprint Helicopter\nprint Character\n"), 0) << out.str();
    const std::string printed = out.str();
    // The quotes are part of the search, so "grounded" is not satisfied by "grounded_wheels" or
    // "grounded_skids".
    for (const char* field : {"\"speed_kmh\"", "\"grounded_wheels\"", "\"engine_force\"",
                              "\"grounded_skids\"", "\"grounded\""})
        EXPECT_NE(printed.find(field), std::string::npos) << field << " in " << printed;
}

// Built on the plain fixture, without the yard, so the only bodies are the copies made here.
TEST_F(BodiesTest, TemplateCopiesRideOnTheirOwn) {
    GameObject& bikeTemplate = prefabs::bikeTemplate(world);
    GameObject& heliTemplate = prefabs::helicopterTemplate(world);
    // The quaternion has w first, so this is no rotation.
    auto& a = *world.instantiate(bikeTemplate, {0, 0, 0}, Quat(1, 0, 0, 0))
                   .getComponent<BikeController>();
    auto& b = *world.instantiate(bikeTemplate, {5, 0, 0}, Quat(1, 0, 0, 0))
                   .getComponent<BikeController>();
    auto& heli = *world.instantiate(heliTemplate, {20, 0, 0}, Quat(1, 0, 0, 0))
                      .getComponent<HelicopterController>();
    // References point into each copy, not at the template.
    ASSERT_TRUE(a.rider && b.rider);
    // A reference copied as it stood would still point into the template, and its transform would
    // not be a child of the copy.
    EXPECT_TRUE(a.rider->transform().isChildOf(a.transform()));
    EXPECT_TRUE(b.exitPoint->isChildOf(b.transform()));
    EXPECT_TRUE(heli.controlPanel->transform().isChildOf(heli.transform()));
    EXPECT_EQ(heli.rigidBody.get(), heli.gameObject().getComponent<Rigidbody>());

    auto* panel = heli.controlPanel->getComponent<HeliControls>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->heli.get(), &heli);
    auto& up = world.createObject("Up").addComponent<Button>();
    // The button belongs to the world and not to the template, so it is connected to this one copy
    // by hand.
    panel->up = &up;

    DriveInput in;
    in.throttle = 1;
    a.holdInput(in);
    // Getting in shows the panel: its reader and the flight controls come alive.
    heli.controlPanel->setActive(true);
    up.pointerDown();
    run(3);
    EXPECT_GT(a.speedKmh(), 20);
    // Both bikes come from the same template. If they shared input or a body, the throttle given
    // to `a` would move `b` as well.
    EXPECT_LT(b.speedKmh(), 0.5f);
    EXPECT_NEAR(b.transform().position().x, 5, 0.01f);
    EXPECT_TRUE(heli.isControlled());
    EXPECT_GT(heli.transform().position().y, 2);
    EXPECT_FALSE(bikeTemplate.activeSelf() && bikeTemplate.activeInHierarchy());
}

// Runs the same script in a fresh world and returns its final hash line.
std::string scriptedHash() {
    // A world of its own for every call, with ground of the same size as the fixture's, so nothing
    // carries over between the two runs.
    World world;
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});
    buildYard(world);
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 1, 40});
    // Reaches from x = -15 to 15 with its near face at z = 39.5, an obstacle beyond the start line
    // that can bring collisions into the hash.
    wall.addComponent<BoxCollider>().setSize({30, 2, 1});
    std::ostringstream out;
    Console console(world, out);
    const int code = console.runText(
        "drive Bike 1 0.3 0\n"
        "drive Helicopter 1 0.5 0\n"
        "input Vertical 0.5\n"
        "walk Character 1 0.5 run\n"
        "wait 3\n"
        "call Character Jump\n"
        "drive Bike 1 -1 0 1 0\n"
        "drive Helicopter 0 0 0\n"
        "wait 4\n"
        "hash\n");
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(code, 0) << out.str();
    const std::string text = out.str();
    const auto at = text.find("hash = ");
    // Skips the 7 characters of "hash = " and takes 18: "0x" and 16 hex digits. Without a hash
    // line the whole output is returned, so that the failure shows what was printed.
    return at == std::string::npos ? text : text.substr(at + 7, 18);
}

TEST(BodiesDeterminism, SameScriptSameWorldToTheLastBit) {
    const std::string first = scriptedHash();
    // `rfind` from position 0 matches only at the start. Without this check two identical error
    // texts would count as equal worlds.
    EXPECT_EQ(first.rfind("0x", 0), 0u) << first;
    // Compared as text, so a difference in a single digit fails the test.
    EXPECT_EQ(scriptedHash(), first);
}

}  // namespace
}  // namespace cc::testing
