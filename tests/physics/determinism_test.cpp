// The same inputs give bitwise the same simulation, world after world.
#include <cstring>

#include "tests/physics/physics_fixture.h"

namespace cc::testing {
namespace {

// A pile of boxes and balls tossed onto a ground with a zone, kicked now and
// then; returns the raw bytes of every pose plus the trigger journal.
class Scripted {
  public:
    Scripted() {
        auto& ground = world_.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
        auto& zone = world_.createObject("Zone");
        zone.addComponent<BoxCollider>().setSize({6, 3, 6});
        zone.getComponent<BoxCollider>()->setIsTrigger(true);
        zone.addComponent<Recorder>().journal = &journal_;
        for (int i = 0; i < 24; ++i) {
            auto& o = world_.createObject("Piece" + std::to_string(i));
            o.transform().setPosition(
                {float(i % 4) * 0.7f - 1, 1.0f + float(i) * 1.1f, float(i % 3) * 0.6f - 0.5f});
            o.transform().setEulerAngles({float(i) * 17, float(i) * 29, float(i) * 7});
            if (i % 2)
                o.addComponent<BoxCollider>().setSize({0.8f, 0.5f, 1.2f});
            else
                o.addComponent<SphereCollider>().setRadius(0.4f);
            o.addComponent<Rigidbody>().setMass(1.0f + float(i));
            pieces_.push_back(&o);
        }
    }
    void frame(int n) {
        if (n % 40 == 0)
            pieces_[size_t(n / 40) % pieces_.size()]->getComponent<Rigidbody>()->addForce(
                {3, 6, -2}, ForceMode::VelocityChange);
        world_.tick(1.0f / 60);
    }
    std::vector<unsigned char> state() const {
        std::vector<unsigned char> bytes;
        for (GameObject* o : pieces_) {
            const Vec3 p = o->transform().position();
            const Quat q = o->transform().rotation();
            const auto* b = reinterpret_cast<const unsigned char*>(&p);
            bytes.insert(bytes.end(), b, b + sizeof p);
            b = reinterpret_cast<const unsigned char*>(&q);
            bytes.insert(bytes.end(), b, b + sizeof q);
        }
        for (const std::string& line : journal_)
            bytes.insert(bytes.end(), line.begin(), line.end());
        return bytes;
    }

  private:
    std::vector<std::string> journal_;
    World world_;
    std::vector<GameObject*> pieces_;
};

TEST(Determinism, TwoWorldsFedTheSameStayBitwiseEqual) {
    Scripted a, b;
    for (int n = 0; n < 400; ++n) {  // interleaved, so no state can leak from one to the other
        a.frame(n);
        b.frame(n);
    }
    const auto sa = a.state();
    EXPECT_EQ(sa, b.state());
    Scripted later;
    for (int n = 0; n < 400; ++n) later.frame(n);
    EXPECT_EQ(sa, later.state());
}

}  // namespace
}  // namespace cc::testing
