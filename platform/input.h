#pragma once
// Input state: keys, mouse, touches and named axes. The desktop front end and
// tests write it; behaviours read it. (Being filled in.)
namespace cc {

class Input {
  public:
    // Called by the world at the start of every frame: edges of the last frame end.
    void beginFrame() {}
};

}  // namespace cc
