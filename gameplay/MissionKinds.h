#pragma once
// The open-world side missions as one family: collect three pickups, reach a
// speed, get into a wanted car, fetch a pet, drive to a destination, deliver a
// toy car. GameController_Missions.cpp runs the one shape (offer, accept,
// start, release, progress, completion, decline); this table holds what sets
// each kind apart: its operations' and events' names exactly as the game
// reports them (odd spellings included), its flag, offer panel, status, target
// and timings. The operations are generated from the table, one entry per name.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace cc {

class GameController;
struct Game_Dialogues;

enum class MissionGroup { Collect, Speed, Car, Pet, Drive, Toy };

// clang-format off
enum class MissionId {
    NosCollect, CASHCollect, GASCollect,
    SpeedOne, SpeedTwo, SpeedThree,
    CarOne, CarTwo, CarThree, CarFour, CarFive,
    PetOne, PetTwo, PetThree,
    DriveOne, DriveTwo, DriveThree, DriveFour,
    ToyCar,
};
// clang-format on
inline constexpr std::size_t kMissionKinds = 19;

struct MissionKind {
    MissionId id;
    MissionGroup group;
    const char* title;  // the offer panel's text

    // Operations and events, by name; null where the kind has none.
    const char* accept;
    const char* acceptEvent;
    const char* start;
    const char* release;  // lets the held vehicle go
    double releaseDelay;  // s after the start
    bool startCountdown;  // StartTimer shows until the release
    const char* pickup;   // collect: one pickup counted (what a pickup does for the mission)
    const char* progress;
    const char* complete;
    double completeDelay;  // s from the progress that finishes it
    const char* decline;
    const char* declineEvent;
    const char* afterDecline;

    // State on GameController, with the field's name.
    const char* flagName;
    bool GameController::*flag;
    const char* offerPanel;  // Game_Dialogues field; null for the toy car's (by index)
    Ref<GameObject> Game_Dialogues::*offerPanelField;
    int picture;         // entry of MissiionCarImages shown in the status box; -1 none
    const char* target;  // MissionTarget at the start; null leaves it
    const char* counterName;
    int GameController::*counter;  // collect: pickups so far
    const char* reachedOnceName;
    bool GameController::*reachedOnce;  // speed: reached in this scene; never cleared
    // Collect: pickups to finish; speed: km/h; car: Car_Id; pet: pet id; drive:
    // the LevelsDrive entry shown.
    int goal;
    int startPoint;  // drive: the LevelDriveSp entry the vehicle starts from; -1 none
};

const std::array<MissionKind, kMissionKinds>& missionKinds();
const MissionKind& missionKind(MissionId id);
// Every operation name of the family, once each.
std::vector<std::string_view> missionOperationNames();

// Toy cars are Car_Id 200 to 208; entry Car_Id - 200 of the toy-car arrays.
inline constexpr int kFirstToyCarId = 200;
inline constexpr int kLastToyCarId = 208;
inline constexpr bool isToyCarId(int carId) {
    return carId >= kFirstToyCarId && carId <= kLastToyCarId;
}

}  // namespace cc
