// The player's car drawn in a body style: the style changes the look only
// (colliders, mass and wheel mounts stay), the paint and brake lights keep
// their renderers, and the separate wheels roll and steer.
#include "platform/car_styles.h"
#include "platform/rendering.h"
#include "tests/vehicle/car_fixture.h"

namespace cc::testing {
namespace {

class CarStyleTest : public CarTest {
  protected:
    // Only the style departs from the default options, so any other difference from a plain car
    // comes from the style.
    CarController& styled(const std::string& name, CarStyle style, Vec3 at = {0, 0, 0}) {
        prefabs::CarOptions options;
        options.shape.style = style;
        return spawn(name, at, options);
    }
    static GameObject& part(CarController& car, const char* name) {
        Transform* t = car.transform().find(name);
        // An ASSERT cannot be used in a function that returns a value, so this EXPECT prints the
        // name of the missing part before the pointer is used.
        EXPECT_NE(t, nullptr) << name;
        return t->gameObject();
    }
};

TEST_F(CarStyleTest, TheStyleChangesTheLookNotThePhysics) {
    // The default car's numbers, as they were with plain boxes.
    struct Solid {
        const char* name;
        Vec3 position, size;
    };
    CarController& plain = spawn("Plain");
    for (Solid s : {Solid{"Body", {0, 0.6f, 0}, {1.8f, 0.6f, 4.2f}},
                    Solid{"Cabin", {0, 1.15f, -0.25f}, {1.6f, 0.5f, 2.1f}}}) {
        GameObject& o = part(plain, s.name);
        EXPECT_EQ(o.transform().localPosition(), s.position) << s.name;
        EXPECT_EQ(o.getComponent<BoxCollider>()->size(), s.size) << s.name;
    }
    // Left is -X and front is +Z. The axles are not evenly placed about the origin: 1.35 ahead and
    // 1.3 behind.
    EXPECT_EQ(part(plain, "WheelFL").transform().localPosition(), Vec3(-0.8f, 0.5f, 1.35f));
    EXPECT_EQ(part(plain, "WheelRR").transform().localPosition(), Vec3(0.8f, 0.5f, -1.3f));
    EXPECT_EQ(plain.gameObject().getComponent<Rigidbody>()->mass(), 1200);

    // Walks the styles by number, so the enum has to run from 0 without gaps, in step with
    // kCarStyleNames. A style added to both is covered here with no further change.
    for (int s = 0; s < int(kCarStyleNames.size()); ++s) {
        const auto style = CarStyle(s);
        SCOPED_TRACE(std::string(carStyleName(style)));
        // The plain car stands at x = 0 and the styles at 10, 20 and so on, clear of each other.
        // The comparisons below use local positions, so the spacing does not enter into them.
        CarController& car = styled("Car" + std::to_string(s), style, {10.0f * float(s + 1), 0, 0});
        for (const char* n : {"Body", "Cabin", "WheelFL", "WheelFR", "WheelRL", "WheelRR",
                              "HeadlightL", "TailLights", "ExitPoint"})
            EXPECT_EQ(part(car, n).transform().localPosition(),
                      part(plain, n).transform().localPosition())
                << n;
        for (const char* n : {"Body", "Cabin"})
            EXPECT_EQ(part(car, n).getComponent<BoxCollider>()->size(),
                      part(plain, n).getComponent<BoxCollider>()->size());
        EXPECT_EQ(part(car, "WheelFL").getComponent<WheelCollider>()->radius,
                  part(plain, "WheelFL").getComponent<WheelCollider>()->radius);
        const auto* rb = car.gameObject().getComponent<Rigidbody>();
        EXPECT_EQ(rb->mass(), 1200);
        EXPECT_EQ(rb->centerOfMass(), plain.gameObject().getComponent<Rigidbody>()->centerOfMass());

        // One painted renderer draws the whole shell; the cabin is only a collider.
        MeshRenderer* shell = part(car, "Body").getComponent<MeshRenderer>();
        // The lines below dereference the shell, so a missing renderer ends the whole test here,
        // the remaining styles included.
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->mesh, MeshKind::Custom);
        EXPECT_EQ(shell->customMesh, carModelName(style, true));
        // The customiser paints whatever its body reference names; if that were not the shell, the
        // paint would never show on a styled car.
        EXPECT_EQ(car.gameObject().getComponent<VehicleCustomizer>()->body.get(), shell);
        EXPECT_EQ(part(car, "Cabin").getComponent<MeshRenderer>(), nullptr);
        EXPECT_EQ(part(car, "TailLights").getComponent<MeshRenderer>()->customMesh,
                  "car_tail_lamps");
    }
}

TEST_F(CarStyleTest, PaintFromTheCatalogueReachesTheShell) {
    CarController& car = styled("Car", CarStyle::Pickup);
    run(0.1f);
    const Color green{0.1f, 0.8f, 0.2f, 1};
    car.gameObject().getComponent<VehicleCustomizer>()->paint(green);
    EXPECT_EQ(part(car, "Body").getComponent<MeshRenderer>()->material(0)->color(), green);
}

// The wheel visuals: the front pair turns with the steering, every wheel rolls
// as the car moves, about its own axle.
TEST_F(CarStyleTest, WheelVisualsRollAndSteer) {
    CarController& car = styled("Car", CarStyle::Sports);
    run(0.5f);
    DriveInput in;
    in.throttle = 1;
    in.steer = 1;
    car.holdInput(in);
    run(1.0f);
    auto visual = [&](const char* wheel) -> Transform& {
        return *part(car, wheel).getComponent<WheelCollider>()->visual.get();
    };
    // Takes a direction in the wheel model's space to the world, then into the car's own axes.
    // That cancels the car's heading, which changes all the while under full steer, and leaves
    // only the wheel's motion relative to the body.
    auto inCar = [&](const Transform& v, Vec3 local) {
        return glm::inverse(car.transform().rotation()) * (v.rotation() * local);
    };
    // The model's axle is its Y.
    const Vec3 frontAxle = inCar(visual("WheelFL"), {0, 1, 0});
    const Vec3 rearAxle = inCar(visual("WheelRL"), {0, 1, 0});
    // An unsteered axle lies along the car's X, so its z is near 0. Steered by an angle a, it has
    // a z of sin(a); the bound asks for more than 5 degrees, about 0.087.
    EXPECT_GT(std::abs(frontAxle.z), std::sin(glm::radians(5.0f))) << "the front wheels steer";
    EXPECT_LT(std::abs(rearAxle.z), 0.02f) << "the rear ones do not";
    EXPECT_GT(std::abs(rearAxle.x), 0.99f);

    // A spoke is perpendicular to the axle, so rolling moves it; the axle itself would look the
    // same however far the wheel had turned.
    const Vec3 spokeBefore = inCar(visual("WheelRL"), {1, 0, 0});
    run(0.1f);
    const Vec3 spokeAfter = inCar(visual("WheelRL"), {1, 0, 0});
    // A car that is barely moving would make the roll check meaningless, so this stops the test
    // first.
    ASSERT_GT(car.speedKmh(), 5);
    // A dot product under 0.99 means the spoke turned by more than about 8 degrees. The next check
    // keeps it at right angles to the axle, to within about 1 degree, which rules out a wheel
    // tumbling about some other axis.
    EXPECT_LT(glm::dot(spokeBefore, spokeAfter), 0.99f) << "rolls";
    EXPECT_LT(std::abs(glm::dot(spokeAfter, rearAxle)), 0.02f) << "about its axle";
}

}  // namespace
}  // namespace cc::testing
