#pragma once
// The side missions' and offers' screens in the gameplay scene:
// - the offer panels of the mission kinds (named after their Game_Dialogues
//   fields) and of the toy cars (ObjectivePanelSaveCar_N), each with PlayBtn
//   (accept) and NoBtn (decline);
// - the status boxes on the HUD (MissionStatObj with MissionTarget and
//   MissionStatfUEL, MissionStatObjCar, MissionStatObjPET, CarSwapImage);
// - the offer countdown "AutoAdWithSpin" (its time SpinTimeTxt, the AdsLoad
//   notice, the FreeCashPanel with its pages FreeCashOffer_0..5, the mission
//   calls, the wheel's panel SpinWheel);
// - the reward-video ladder VideoAdPanel (VideoAdBtn_0..4), opened by GiftsBtn.
#include "content/gameplay/catalogue.h"

namespace cc {

class GameController;
struct GameplayUi;

void buildMissionUi(World& w, const GameplayCatalogue& c, const GameplayUi& ui, GameController& gc);

}  // namespace cc
