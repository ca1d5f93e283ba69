#pragma once
// The splash scene's gate: once per installation the privacy-policy panel
// `Pp` waits for `Accept`; after that every start goes straight on to the
// next scene through the loading-screen package.
#include <string>

#include "platform/engine.h"
#include "platform/loading.h"

namespace cc {

class PrivacyConsentLoader final : public SceneLoader {
    CC_COMPONENT(PrivacyConsentLoader)
  public:
    Ref<GameObject> Pp;  // the privacy-policy panel

    void Start() override;
    void Accept();
    // Opens an address of the panel in the browser (http and https only: the device refuses
    // anything else).
    void TC(std::string link);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

// The package's canvas with the game's first-run grant on its first frame: a
// free spin and the wheel's last target 2, when no start-up behaviour ran before.
class StartupLoadingCanvas final : public LoadingScreenCanvas {
    CC_COMPONENT(StartupLoadingCanvas)
  public:
    void Start() override;
};

// Scene data of the splash; no behaviour of its own.
class SplashPanel final : public Behaviour {
    CC_COMPONENT(SplashPanel)
  public:
    int NextScene = 1;  // Scenes::MainMenu
    float time = 0;
    void fields(FieldVisitor& f) override;
};

// Shows `DemoObj` on its first frame.
class demoL final : public Behaviour {
    CC_COMPONENT(demoL)
  public:
    Ref<GameObject> DemoObj;
    void Start() override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
