#pragma once
// Audio sources and the listener. (Being filled in.)
namespace cc {

class AudioListener {
  public:
    float volume = 1.0f;  // master volume, 0..1
    bool pause = false;
};

}  // namespace cc
