#pragma once
// The main menu's short loading panel: counts 0 to 100 % over `waitTime`
// seconds each time it is shown, then closes, runs the menu's daily check
// (which may open the fortune wheel) and switches itself off, so the next
// showing starts again from 0.
#include "platform/engine.h"

namespace cc {

class Image;
class Text;
class MaxSDK_Handler;

class FakeLoadForAD final : public Behaviour {
    CC_COMPONENT(FakeLoadForAD)
  public:
    Ref<Image> FillImage;
    Ref<Text> ProgressText;
    Ref<GameObject> Panel;
    float waitTime = 5;
    float elapsedTime = 0;

    void OnEnable() override;
    void fields(FieldVisitor& f) override;

  private:
    Sequence run();
    void close();
    Ref<MaxSDK_Handler> handler_;
};

// A close button's target: hides `target` (its own object when empty) with the click sound.
class ClosePanel final : public Behaviour {
    CC_COMPONENT(ClosePanel)
  public:
    Ref<GameObject> target;
    void Close();
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
