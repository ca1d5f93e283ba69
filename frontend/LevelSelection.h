#pragma once
// Level selection: a panel of game modes, then a grid of numbered level
// buttons opened up to the stored progress ("Level"), at most
// PlayableLevels. The open world (mode 1) skips the grid.
#include <vector>

#include "frontend/Scenes.h"
#include "platform/engine.h"

namespace cc {

class Button;
class MaxSDK_Handler;

// Whether the level button at `position` opens: with progress locking below
// both the stored count and the playable count, else below the playable count.
bool levelOpen(int position, bool progressLocked, int storedLevels, int playableLevels);

class LevelSelection final : public Behaviour {
    CC_COMPONENT(LevelSelection)
  public:
    static inline LevelSelection* instance = nullptr;
    static constexpr int kOpenWorldMode = 1;

    Scenes PreviousScene = Scenes::PlayerSelection;
    Scenes NextScene = Scenes::Gameplay;
    bool Locked = true;
    int PlayableLevels = 6;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> LevelsPanel;
    Ref<GameObject> ModeSelection;
    Ref<GameObject> LevelSelections;
    std::vector<Ref<Button>> LevelButtons;  // level order, built on the first frame
    Ref<MaxSDK_Handler> Handler;
    Ref<GameObject> POPUP;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void playMode(int modeID);
    void PlayLevel(int level);
    void BackBtn();
    void popupOpen();
    void popupClose();
    void Close();
    void CacheButtons();
    void LevelsInit();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;
};

}  // namespace cc
