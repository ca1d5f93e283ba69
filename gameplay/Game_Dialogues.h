/*
 * Holds the references to the banners, dialogs, buttons and texts of the level flow and the
 * mission offers, with no logic of its own. fields() hands each member to a visitor under its own
 * name and marks as required those the end of a level relies on. The others may stay empty, so
 * code that shows them has to allow for that.
 */
#pragma once
// The gameplay scene's dialogs and HUD objects, as the scene wires them.
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

struct Game_Dialogues {
    Ref<GameObject> levelCompleteText;  // banner, 3 s before the completion dialog
    Ref<GameObject> LevelComplete;
    Ref<GameObject> levelFailedText;  // banner, 3 s before the failure dialog
    Ref<GameObject> LevelFailed;
    Ref<Text> levelCompleteGem;
    Ref<Text> levelCompleteReward;
    Ref<GameObject> gameCompleteRewardCoinsObj;
    Ref<GameObject> gameCompleteRewardGemsObj;
    Ref<GameObject> doubleRewardBtn;
    Ref<GameObject> PauseMenu;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> Timer;
    Ref<Text> Timer_txt;
    Ref<GameObject> objectivePanel;  // also the free-drive start prompt
    Ref<GameObject> objectivePanel_Woodramp;
    Ref<GameObject> objectivePanel_NosCollect;
    Ref<GameObject> objectivePanel_CASHCollect;
    Ref<GameObject> objectivePanel_GASCollect;
    Ref<GameObject> objectivePanel_SPEEDONE;
    Ref<GameObject> objectivePanel_SPEEDTWO;
    Ref<GameObject> objectivePanel_SPEEDTHREE;
    Ref<GameObject> objPanel_Specific_Car_One;
    Ref<GameObject> objPanel_Specific_Car_Two;
    Ref<GameObject> objPanel_Specific_Car_THREE;
    Ref<GameObject> objPanel_Specific_Car_Four;
    Ref<GameObject> objPanel_Specific_Car_FIVE;
    Ref<GameObject> objPanel_SpecificPet_Pussy;
    Ref<GameObject> objPanel_SpecificPet_PITBULL;
    Ref<GameObject> objPanel_SpecificPet_DOBERMAN;
    Ref<GameObject> objPanel_Driving;
    Ref<GameObject> objPanel_Driving_Two;
    Ref<GameObject> objPanel_Driving_Three;
    Ref<GameObject> objPanel_Driving_Four;
    Ref<Text> objectiveText;

    // A member added above needs its own line in the definition, because the visitor sees only
    // what is listed there.
    void fields(FieldVisitor& f);
};

}  // namespace cc
