#pragma once
// `--click PATH` on the command line: buttons clicked once the start scene is
// up, one a frame, as a player would tap them (opening a dialog for a
// screenshot, or a demo). A path that names no clickable button is logged and
// skipped.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class StartClicks final : public Behaviour {
    CC_COMPONENT(StartClicks)
  public:
    static constexpr int kFirstFrame = 10;  // the scene has run its first frames
    std::vector<std::string> paths;

    void Update() override;

    // A persistent object carrying them; nothing when `paths` is empty.
    static void install(World& world, std::vector<std::string> paths);

  private:
    int frame_ = 0;
    std::size_t next_ = 0;
};

}  // namespace cc
