// The phone's catalogue: what ships is 43 cars, 4 bikes and a helicopter of
// real variety, every car stands on its wheels whatever its body, and bad data
// is refused with the file and the entry named.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/gameplay/catalogue.h"
#include "content/gameplay/phone_vehicles.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/json_reader.h"
#include "tests/test_names.h"

namespace cc {
namespace {

// Checks the phone's vehicle list from two sides: the shipped data, loaded through the whole
// catalogue, must be complete and varied and its body shapes must stand on simulated ground, while
// spoilt copies must be refused. The rejection cases share the shipped text, read once and kept
// here, but each parses its own document from it, so one case's damage can't leak into the next.
// They match words in the error as well as the failure itself, so a refusal for the wrong reason
// fails too.
const std::string& shippedText() {
    // A function-local static runs the lambda on the first call only. If the read fails the text
    // is empty, and json::parse then throws in each rejection case that uses it.
    static const std::string text = [] {
        std::string error;
        auto t = readSettingsFile(defaultCatalogueDir() / "phone_vehicles.json", error);
        return t ? *t : std::string();
    }();
    return text;
}

TEST(PhoneVehicles, ShippedListIsFortyEightVehiclesOfRealVariety) {
    std::string error;
    auto c = loadGameplayCatalogue(defaultCatalogueDir(), error);
    ASSERT_TRUE(c) << error;
    const PhoneVehicles& v = c->phone;
    ASSERT_EQ(v.cars.size(), 43u);
    ASSERT_EQ(v.bikes.size(), 4u);
    EXPECT_FALSE(v.helicopter.name.empty());

    std::set<std::string> bodies;
    std::set<int> presets;
    // Colours count as the same only when all three floats match exactly, so a slightly different
    // shade is a new paint.
    std::set<std::tuple<float, float, float>> paints;
    // The minimums start far above any real value and the maximums at zero, so the first car
    // replaces them all.
    float lightest = 1e9f, heaviest = 0, weakest = 1e9f, strongest = 0;
    float shortest = 1e9f, longest = 0;
    for (const PhoneCarEntry& car : v.cars) {
        bodies.insert(car.body);
        presets.insert(car.car.handlingPreset);
        paints.insert({car.car.paint.r, car.car.paint.g, car.car.paint.b});
        lightest = std::min(lightest, car.car.mass), heaviest = std::max(heaviest, car.car.mass);
        weakest = std::min(weakest, car.car.enginePower);
        strongest = std::max(strongest, car.car.enginePower);
        shortest = std::min(shortest, car.car.shape.body.z);
        longest = std::max(longest, car.car.shape.body.z);
    }
    EXPECT_EQ(bodies.size(), phoneCarBodies().size()) << "every body shape is used";
    EXPECT_EQ(presets.size(), 4u) << "every handling preset is used";
    // With 43 cars, at least 40 distinct paints leaves room for no more than three repeats.
    EXPECT_GE(paints.size(), 40u) << "hardly two cars in one colour";
    // The spread is a ratio, not a difference: a lightest car of 800 needs a heaviest of at least
    // 2000.
    EXPECT_GE(heaviest / lightest, 2.5f);
    EXPECT_GE(strongest / weakest, 5.0f);
    EXPECT_GE(longest - shortest, 2.0f) << "m between the shortest car and the longest";
    // Buttons 0, 42, 43, 46, 47 are captioned from their entries.
    EXPECT_EQ(v.nameOf(0), v.cars.front().name);
    EXPECT_EQ(v.nameOf(42), v.cars.back().name);
    // Bikes follow the cars directly, so button 43 + i is bike i: 43 is bikes[0] and 46 is
    // bikes[3]. Changing the number of cars shifts these buttons.
    EXPECT_EQ(v.nameOf(43), v.bikes.front().name);
    EXPECT_EQ(v.nameOf(46), v.bikes.back().name);
    EXPECT_EQ(v.nameOf(47), v.helicopter.name);
    // One past the helicopter: an index beyond the list must give an empty caption rather than
    // read out of bounds.
    EXPECT_EQ(v.nameOf(48), "");
}

// Every body shape at both ends of its size range, dropped onto the ground,
// comes to rest level on its four wheels: no box down in the ground.
TEST(PhoneVehicles, EveryBodyStandsOnItsWheels) {
    World world;
    GameObject& ground = world.createObject("Ground");
    // The box is 1 m high and centred at -0.5, which puts its top face at y = 0, the height the
    // resting cars are measured against.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({400, 1, 400});
    std::vector<std::pair<std::string, CarController*>> cars;
    // Car n stands at x = -150 + 12n, and the ground ends at x = 200. At two cars per body,
    // fifteen bodies fit (the last car at 198); a sixteenth would start at 210, off the edge, and
    // fall.
    float x = -150;
    for (std::string_view body : phoneCarBodies())
        for (float size : {0.8f, 1.3f}) {
            prefabs::CarOptions options;
            options.shape = phoneCarShape(body, size);
            options.parked = true;
            // The pair keeps a pointer to the spawned car, so the world must outlive the list. The
            // label carries body and size, so a failure tells which of the two ends of the range
            // broke.
            cars.emplace_back(
                std::string(body) + " x" + std::to_string(size),
                &prefabs::spawnCar(world, "Car", {x, 0.3f, 0}, Quat(1, 0, 0, 0), nullptr, options));
            x += 12;
        }
    // 150 ticks of 0.02 s make three simulated seconds, time for the drop to end and the springs
    // to settle before the speed is checked.
    for (int i = 0; i < 150; ++i) world.tick(0.02f);
    for (auto& [name, car] : cars) {
        EXPECT_EQ(car->groundedWheels(), 4) << name;
        // Dropped from 0.3 m, it rests as the default car does, on its springs.
        EXPECT_NEAR(car->transform().position().y, 0, 0.1f) << name;
        // The y part of the up vector is the cosine of the tilt, so 0.999 allows about 2.5 degrees
        // of lean.
        EXPECT_GT(car->transform().up().y, 0.999f) << name;
        EXPECT_LT(glm::length(car->rigidbody()->velocity()), 0.05f) << name;
    }
}

struct BadPhone {
    const char* what;
    // Edits the parsed document in place. The cases pass generic lambdas, which are instantiated
    // for nlohmann::json when stored here.
    std::function<void(nlohmann::json&)> change;
    const char* entry;  // must appear in the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadPhone; without it a failing parameter is printed as raw bytes.
void PrintTo(const BadPhone& c, std::ostream* out) {
    *out << c.what;
}

class RejectsPhoneVehicles : public ::testing::TestWithParam<BadPhone> {};

// Each case spoils one thing of the shipped file.
TEST_P(RejectsPhoneVehicles, NamingTheFileAndEntry) {
    nlohmann::json doc = nlohmann::json::parse(shippedText());
    GetParam().change(doc);
    std::string error;
    // The document is written back out as well-formed JSON, so the refusal has to come from the
    // checks on its content and not from the syntax.
    EXPECT_FALSE(parsePhoneVehicles(doc.dump(), "phone_vehicles.json", error)) << GetParam().what;
    EXPECT_NE(error.find("phone_vehicles.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().entry), std::string::npos) << error;
}

// The expected texts also pin which entry gets the blame. With a repeated name it is the later
// one: cars[12] copies cars[2] and is named itself, and bikes[0] is named when it copies a car, so
// names are unique across both lists. The misspelt setting is added beside the correct one, which
// leaves the unknown key as the only fault.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RejectsPhoneVehicles,
    ::testing::Values(
        BadPhone{"a car short", [](auto& d) { d["cars"].erase(d["cars"].size() - 1); },
                 "\"cars\" must hold 43 entries (the phone's buttons 0 to 42), not 42"},
        BadPhone{"a bike too many", [](auto& d) { d["bikes"].push_back(d["bikes"][0]); },
                 "\"bikes\" must hold 4 entries"},
        BadPhone{"cars not a list", [](auto& d) { d["cars"] = 3; }, "\"cars\" must be a list"},
        BadPhone{"no helicopter", [](auto& d) { d.erase("helicopter"); }, "\"helicopter\""},
        BadPhone{"unknown body", [](auto& d) { d["cars"][7]["body"] = "tank"; },
                 "\"cars[7].body\" must be one of hatchback, sedan"},
        BadPhone{"size too big", [](auto& d) { d["cars"][3]["size"] = 2.5; }, "cars[3].size"},
        BadPhone{"size missing", [](auto& d) { d["cars"][3].erase("size"); },
                 "\"cars[3].size\" is missing"},
        BadPhone{"paint out of range",
                 [](auto& d) {
                     // The braced numbers become a JSON array of three, so the paint keeps its
                     // form and only the 1.2 is out of range.
                     d["cars"][0]["paint"] = {1.2, 0, 0};
                 },
                 "cars[0].paint"},
        BadPhone{"bike without paint", [](auto& d) { d["bikes"][2].erase("paint"); },
                 "\"bikes[2].paint\" is missing"},
        BadPhone{"no handling preset 4", [](auto& d) { d["cars"][9]["handlingPreset"] = 4; },
                 "cars[9].handlingPreset"},
        BadPhone{"weightless car", [](auto& d) { d["cars"][1]["mass"] = 0; }, "cars[1].mass"},
        BadPhone{"helicopter too heavy", [](auto& d) { d["helicopter"]["mass"] = 90000; },
                 "helicopter.mass"},
        BadPhone{"two cars of one name",
                 [](auto& d) { d["cars"][12]["name"] = d["cars"][2]["name"]; },
                 "\"cars[12].name\" is used by an earlier vehicle"},
        BadPhone{"a bike named like a car",
                 [](auto& d) { d["bikes"][0]["name"] = d["cars"][0]["name"]; }, "bikes[0].name"},
        BadPhone{"misspelt setting",
                 [](auto& d) { d["cars"][4]["enginepower"] = d["cars"][4]["enginePower"]; },
                 "\"cars[4].enginepower\" is not a known setting"},
        BadPhone{"empty name", [](auto& d) { d["cars"][5]["name"] = ""; }, "cars[5].name"}),
    [](const ::testing::TestParamInfo<BadPhone>& info) {
        // Inside namespace cc the plain name testing means cc::testing, which is why GoogleTest's
        // own names are written with a leading ::. The resulting test names must differ, so give
        // each new case its own wording.
        return testing::testName(info.param.what);
    });

TEST(PhoneVehicles, TextThatIsNotJsonNamesTheFileAndLine) {
    std::string error;
    EXPECT_FALSE(parsePhoneVehicles("{\n  \"cars\": [,]\n}", "phone_vehicles.json", error));
    EXPECT_NE(error.find("phone_vehicles.json: not valid JSON at line 2"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace cc
