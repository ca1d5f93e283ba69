/*
 * Keeps a single sound manager across scene changes and selects the music by activating one of
 * three objects. Awake settles which instance survives before Start begins the menu music; the
 * play methods then all switch through playOnly. Clicks come in through the static
 * playButtonClick, which does nothing while no instance exists.
 */
#include "frontend/SoundManager.h"

namespace cc {

void SoundManager::Awake() {
    if (instance != nullptr && instance != this) {
        // Hidden at once, so its music does not start for the frame it has left.
        gameObject().setActive(false);
        world().destroy(gameObject());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    // Only the first one starts anything.
    if (instance != this) return;
    playMainMenuSound();
}

void SoundManager::OnDestroy() {
    // A discarded duplicate passes through here too; without the test it would clear the
    // survivor's pointer.
    if (instance == this) instance = nullptr;
}

// Compares addresses of the references, not the objects they point to, so `music` must be one of
// the three members itself. A copy would match none of them and turn all the music off.
void SoundManager::playOnly(const Ref<GameObject>& music) {
    for (const Ref<GameObject>* m : {&mainMenuSound, &GarageSound, &gamePlaySound})
        if (GameObject* o = m->get()) o->setActive(m == &music);
}

void SoundManager::playMainMenuSound() {
    playOnly(mainMenuSound);
}

void SoundManager::playGarageSound() {
    playOnly(GarageSound);
}

void SoundManager::playGamePlaySound() {
    playOnly(gamePlaySound);
}

void SoundManager::callOn() {
    if (GameObject* o = callertune.get()) o->setActive(true);
}

void SoundManager::callOff() {
    if (GameObject* o = callertune.get()) o->setActive(false);
}

void SoundManager::onButtonClickSound(const AudioClip& Sound) {
    if (AudioSource* source = soundSource.get()) source->playOneShot(Sound);
}

void SoundManager::playButtonClick() {
    if (instance) instance->onButtonClickSound(instance->buttonMainSound);
}

void SoundManager::fields(FieldVisitor& f) {
    f("soundSource", soundSource, required);
    f("mainMenuSound", mainMenuSound, required);
    f("GarageSound", GarageSound, required);
    f("gamePlaySound", gamePlaySound, required);
    f("callertune", callertune, required);
    f.shown("instance", instance == this);
    const char* music = "none";
    // The tests do not exclude each other and the last match wins: with the menu and gameplay
    // music both active, "gamePlaySound" is reported.
    if (mainMenuSound && mainMenuSound->activeSelf()) music = "mainMenuSound";
    if (GarageSound && GarageSound->activeSelf()) music = "GarageSound";
    if (gamePlaySound && gamePlaySound->activeSelf()) music = "gamePlaySound";
    f.shown("music", music);
    f.shown("ringing", callertune && callertune->activeSelf());
}

const OperationTable& SoundManager::operations() const {
    static const OperationTable table{
        op("playMainMenuSound", &SoundManager::playMainMenuSound),
        op("playGarageSound", &SoundManager::playGarageSound),
        op("playGamePlaySound", &SoundManager::playGamePlaySound),
        op("callOn", &SoundManager::callOn),
        op("callOff", &SoundManager::callOff),
        Operation{"onButtonClickSound",
                  [](Behaviour& b, const OperationArg& arg) -> std::string {
                      // The cast is unchecked, so this entry must only be run on a SoundManager.
                      auto& self = static_cast<SoundManager&>(b);
                      // The clip is chosen by name; an argument of another type gives null here
                      // and is answered with the list of names.
                      const std::string* name = std::get_if<std::string>(&arg);
                      if (!name) return "needs a clip: buttonMainSound, Dog or Cat";
                      if (*name == "buttonMainSound")
                          self.onButtonClickSound(self.buttonMainSound);
                      else if (*name == "Dog")
                          self.onButtonClickSound(self.Dog);
                      else if (*name == "Cat")
                          self.onButtonClickSound(self.Cat);
                      else
                          return "has no clip " + *name + "; it has buttonMainSound, Dog and Cat";
                      // An empty string means success; the other returns carry the text of the
                      // problem. A new clip needs its own branch and a place in both messages.
                      return {};
                  }},
    };
    return table;
}

}  // namespace cc
