#pragma once
// The behaviour on every loading screen: loads the scene named in
// `SceneName` in the background and lets it take over once it is ready and
// at least `waitTime` seconds have been shown. Callers activate the screen
// and set `SceneName` in the same step.
#include <memory>
#include <string>

#include "platform/engine.h"

namespace cc {

class Image;
class Text;
class SceneLoad;

class LoadScene final : public Behaviour {
    CC_COMPONENT(LoadScene)
  public:
    static inline std::string SceneName;

    Ref<Image> FillImage;
    Ref<Text> ProgressText;
    float waitTime = 5;
    float elapsedTime = 0;

    void Start() override;
    void Update() override;

    void fields(FieldVisitor& f) override;

  private:
    std::shared_ptr<SceneLoad> load_;
};

}  // namespace cc
