// The cars of the gameplay scene come in a mix of body styles: the street
// traffic and the parked cars each show several, not one model throughout.
#include <gtest/gtest.h>

#include <set>

#include "content/game_scenes.h"
#include "platform/car_styles.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/traffic.h"
#include "platform/vehicle.h"

namespace cc {
namespace {

TEST(StreetCarStyles, TrafficAndParkedCarsShowSeveralStyles) {
    World world;
    std::string error;
    ASSERT_TRUE(registerGameScenes(world, &error)) << error;
    world.loadSceneNow("Gameplay");
    world.tick(1.0f / 60);

    std::set<std::string> traffic, parked;
    for (TrafficCar* car : world.findObjectsOfType<TrafficCar>(true))
        if (auto* r = car->gameObject().getComponent<MeshRenderer>()) traffic.insert(r->customMesh);
    for (CarController* car : world.findObjectsOfType<CarController>(true))
        if (Transform* body = car->transform().find("Body"))
            if (auto* r = body->gameObject().getComponent<MeshRenderer>())
                parked.insert(r->customMesh);
    EXPECT_GE(traffic.size(), 4u);
    EXPECT_GE(parked.size(), 3u);
    for (const std::string& m : traffic) EXPECT_EQ(m.rfind("car_", 0), 0u) << m;
    EXPECT_FALSE(traffic.count(carModelName(CarStyle::Bus))) << "buses do not fit a car's box";
}

}  // namespace
}  // namespace cc
