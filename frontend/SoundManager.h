#pragma once
// The sound service that outlives every scene: the button click, the animal
// sounds, the three background musics (one per kind of scene) and the phone's
// ring tone. The first instance stays; any later one removes its own object.
#include "platform/audio.h"
#include "platform/engine.h"

namespace cc {

class SoundManager final : public Behaviour {
    CC_COMPONENT(SoundManager)
  public:
    static inline SoundManager* instance = nullptr;

    AudioClip buttonMainSound;  // the click
    AudioClip Dog;
    AudioClip Cat;
    Ref<AudioSource> soundSource;  // plays the one-shots
    Ref<GameObject> mainMenuSound;
    Ref<GameObject> GarageSound;
    Ref<GameObject> gamePlaySound;
    Ref<GameObject> callertune;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void playMainMenuSound();
    void playGarageSound();
    void playGamePlaySound();
    void callOn();
    void callOff();
    // Plays `Sound` once on soundSource.
    void onButtonClickSound(const AudioClip& Sound);

    // The click every screen makes: buttonMainSound of the instance, if there is one.
    static void playButtonClick();

    // onButtonClickSound takes the name of one of the clips above: buttonMainSound, Dog or Cat.
    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    void playOnly(const Ref<GameObject>& music);
};

}  // namespace cc
