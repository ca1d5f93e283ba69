// Cars copied from a template, and the same drive giving the same cars, bit for bit.
#include <cstring>
#include <vector>

#include "tests/vehicle/car_fixture.h"

namespace cc::testing {
namespace {

// Two kinds of copy are tested: cars instantiated from a template, which must drive independently
// of it and of each other, and whole worlds replaying one script, which must end in identical
// bytes. Each Track owns its world and both cars in it. Its frame() must be called with rising
// numbers from 0, because inputs are set at certain frames and hold until the next change; state()
// then collects the bytes to compare.
TEST_F(CarTest, CopiesOfATemplateDriveEachOnTheirOwnWheels) {
    GameObject& prefab = prefabs::carTemplate(world, "Taxi");
    GameObject& a = world.instantiate(prefab, {0, 0, 0}, Quat(1, 0, 0, 0));
    GameObject& b = world.instantiate(prefab, {10, 0, 0}, Quat(1, 0, 0, 0));
    CarController& ca = *a.getComponent<CarController>();
    CarController& cb = *b.getComponent<CarController>();
    for (CarController* c : {&ca, &cb}) {
        ASSERT_EQ(c->wheelCount(), 4);
        EXPECT_TRUE(c->axles[1].leftWheel->transform().isChildOf(c->transform()))
            << "axles point at the copy's own wheels";
        EXPECT_TRUE(c->gameObject().getComponent<Aerodynamics>()->wheels[0]->transform().isChildOf(
            c->transform()));
    }
    // Both cars settle on their wheels before one gets throttle, so the later speeds come from
    // driving and not from the drop.
    run(1);
    EXPECT_EQ(cb.groundedWheels(), 4);
    ca.holdInput({1, 0, 0, 0, 0});
    run(3);
    EXPECT_GT(ca.speed(), 40.0f);
    EXPECT_LT(cb.speed(), 0.1f);
    EXPECT_NEAR(glm::distance(b.transform().position(), Vec3(10, 0, 0)), 0, 0.05f);
    EXPECT_NEAR(prefab.transform().position().z, 0, 1e-6f) << "the template never moves";
    // The wheel colliders sit on child objects, so the root has none and the next check has to
    // search downwards.
    EXPECT_EQ(prefab.getComponent<WheelCollider>(), nullptr);
    EXPECT_FALSE(prefab.getComponentInChildren<WheelCollider>(true)->isGrounded());
}

// Ground, a ramp and a wall; a car and a parked one. Drives a fixed script and
// returns the raw bytes of both cars' poses and speeds.
class Track {
  public:
    Track() {
        box("Ground", {0, -0.5f, 0}, {600, 1, 600}, Quat(1, 0, 0, 0));
        // The tilt raises the far end. Half the length is 5 and 5 · sin 14° is about 1.2, so the
        // middle of the slab is near ground level at the close end and about 2.4 up at the far
        // end.
        box("Ramp", {0, 1.2f, 40}, {6, 0.4f, 10}, eulerDegrees({-14, 0, 0}));
        box("Wall", {20, 1.5f, 90}, {30, 3, 1}, Quat(1, 0, 0, 0));
        car_ = &prefabs::spawnCar(world_, "Car", {0, 0, 0});
        prefabs::CarOptions parked;
        parked.parked = true;
        parked_ =
            &prefabs::spawnCar(world_, "Parked", {3, 0, 85}, Quat(1, 0, 0, 0), nullptr, parked);
    }
    void frame(int n) {
        if (n == 0) car_->holdInput({1, 0, 0, 0, 0});
        if (n == 300) car_->holdInput({1, 0.4f, 0, 0, 1});
        // Frame 420 is 7 seconds in: light throttle, full left lock and the handbrake, to make the
        // tyres slide.
        if (n == 420) car_->holdInput({0.3f, -1, 0, 1, 0});
        if (n == 500) car_->holdInput({0, 0, 1, 0, 0});
        // A constant step instead of measured time, since any difference in step length would
        // change the results.
        world_.tick(1.0f / 60);
    }
    std::vector<unsigned char> state() const {
        std::vector<unsigned char> bytes;
        // Copies the object representation, so even 0 and -0 count as different. It suits only
        // plain values without padding or pointers.
        auto add = [&](const auto& v) {
            const auto* p = reinterpret_cast<const unsigned char*>(&v);
            bytes.insert(bytes.end(), p, p + sizeof v);
        };
        for (const CarController* c : {car_, parked_}) {
            add(c->transform().position());
            add(c->transform().rotation());
            add(c->rigidbody()->velocity());
            add(c->nitroFill());
        }
        return bytes;
    }
    Vec3 carPosition() const { return car_->transform().position(); }

  private:
    void box(const char* name, Vec3 p, Vec3 size, Quat q) {
        GameObject& o = world_.createObject(name);
        o.transform().setPositionAndRotation(p, q);
        o.addComponent<BoxCollider>().setSize(size);
    }
    World world_;
    // Plain pointers to cars that live in world_, so they must not be used beyond its lifetime.
    CarController* car_;
    CarController* parked_;
};

TEST(CarDeterminism, TheSameDriveGivesTheSameCarsToTheLastBit) {
    Track a, b;
    for (int n = 0; n < 600; ++n) {  // interleaved, so nothing can leak between them
        a.frame(n);
        b.frame(n);
    }
    // Two cars that never moved would match as well, so the distance is checked first.
    EXPECT_GT(glm::length(a.carPosition()), 50.0f) << "the script went somewhere";
    const auto sa = a.state();
    EXPECT_EQ(sa, b.state());
    // Built after the others have finished, to show up anything an earlier run left behind outside
    // its own world.
    Track later;
    for (int n = 0; n < 600; ++n) later.frame(n);
    EXPECT_EQ(sa, later.state());
}

}  // namespace
}  // namespace cc::testing
