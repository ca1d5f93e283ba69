#pragma once
// Which body the player steers: the registered car, a ridden bike, a flown
// helicopter or the walking character. The input layer lets go of every key,
// pad button and pointer hold when it changes, so a key held in one body does
// not drive the next (the throttle held while getting out would walk the
// character off, or a finger on the car's gas would fly the helicopter up).
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {
class BikeController;
class HelicopterController;
class ThirdPersonCharacter;
}  // namespace cc

namespace cc::render {

class BodyWatch {
  public:
    // True when the body differs from the one at the previous call, or the
    // scene changed (a restart puts the player back on foot); never at the first call.
    bool changed(World& world);

  private:
    struct Body {
        const void* car = nullptr;
        const void* bike = nullptr;
        const void* heli = nullptr;
        const void* walker = nullptr;
        bool operator==(const Body&) const = default;
    };
    Body current(World& world);
    void rescan(World& world);

    // The scene's rides and walkers, looked up again on a scene change and
    // once a second (a vehicle called by phone), not every frame.
    static constexpr int kRescanFrames = 60;
    std::vector<Ref<BikeController>> bikes_;
    std::vector<Ref<HelicopterController>> helis_;
    std::vector<Ref<ThirdPersonCharacter>> walkers_;
    std::string scene_;
    int sinceScan_ = kRescanFrames;
    bool known_ = false;
    Body last_;
};

}  // namespace cc::render
