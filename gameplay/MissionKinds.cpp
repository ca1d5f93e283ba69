/*
 * Holds one constant row for each of the nineteen side missions and gives read-only ways into
 * them: the whole table, one row by MissionId, or a flat list of the operation names. A row is
 * pure data: its texts are titles and names, and its member pointers reach the matching state in
 * whichever GameController or Game_Dialogues object the caller applies them to. Nothing here keeps
 * mission progress, so the functions can be called in any order. Rows are filled by position, so
 * two swapped texts still compile.
 */
#include "gameplay/MissionKinds.h"

#include <algorithm>

#include "gameplay/GameController.h"

namespace cc {

namespace {

using GC = GameController;
using GD = Game_Dialogues;
using G = MissionGroup;
using M = MissionId;

// clang-format off
const std::array<MissionKind, kMissionKinds> kKinds{{
    // Collect three pickups: the count shows "n/3"; the third finishes it 0.5 s later.
    {M::NosCollect, G::Collect, "Collect 3 nitro bottles",
     "AcceptMissionNosCollect", "Accept_Mission_NOS_Collect", "MissionNosAfterAd",
     "PlayNowCollectNos", 5, true, "NosPickedUp", "NosMissionComplete", "WaitComp", 0.5,
     "DeclineMissionNosCollect", "Decline_Mission_Nos_Collect", "DeclineMissionNosCollectAfetrAd",
     "NosCollectMissionStar", &GC::NosCollectMissionStar,
     "objectivePanel_NosCollect", &GD::objectivePanel_NosCollect, 10, "0/3",
     "NosCollected", &GC::NosCollected, nullptr, nullptr, 3, -1},
    {M::CASHCollect, G::Collect, "Collect 3 bags of cash",
     "AcceptMissionCASHCollect", "Accept_Mission_NOS_Collect", "MissionCASHAfterAd",
     "PlayNowCollectCASH", 5, true, "CASHPickedUp", "CASHMissionComplete", "WaitCompCASH", 0.5,
     "DeclineMissionCASHCollect", "Decline_Mission_Nos_Collect", "DeclineMissionCASHCollectAfetrAd",
     "CASGCollectMissionStar", &GC::CASGCollectMissionStar,
     "objectivePanel_CASHCollect", &GD::objectivePanel_CASHCollect, 8, "0/3",
     "CASHCollected", &GC::CASHCollected, nullptr, nullptr, 3, -1},
    {M::GASCollect, G::Collect, "Collect 3 fuel cans",
     "AcceptMissionGASCollect", "Accept_Mission_NOS_Collect", "MissionGASAfterAd",
     "PlayNowCollectGAS", 5, true, "GASPickedUp", "GASMissionComplete", "WaitCompGAS", 0.5,
     "DeclineMissionGASCollect", "Decline_Mission_Nos_Collect", "DeclineMissionGASCollectAfetrAd",
     "GASCollectMissionStar", &GC::GASCollectMissionStar,
     "objectivePanel_GASCollect", &GD::objectivePanel_GASCollect, 8, "0/3",
     "GASCollected", &GC::GASCollected, nullptr, nullptr, 3, -1},

    // Reach a speed: once per scene load each.
    {M::SpeedOne, G::Speed, "Reach 150 km/h",
     "AcceptMissionSPEEDONE", "Accept_Mission_NOS_Collect", "MissionSPEEDONEAfterAd",
     "PlayNowSPEEDONE", 5, true, nullptr, "SPEEDONEMissionComplete", "WaitCompSPEEDONE", 0.5,
     "DeclineMissionSPEEDONE", "Decline_Mission_Nos_Collect", "DeclineMissionSPEEDONEtAfetrAd",
     "SPEEDONEMissionStar", &GC::SPEEDONEMissionStar,
     "objectivePanel_SPEEDONE", &GD::objectivePanel_SPEEDONE, -1, "150 KM/H",
     nullptr, nullptr, "SpeedOneTime", &GC::SpeedOneTime, 150, -1},
    {M::SpeedTwo, G::Speed, "Reach 200 km/h",
     "AcceptMissionSPEEDtwo", "Accept_Mission_NOS_Collect", "MissionSPEEDtwoAfterAd",
     "PlayNowSPEEDtwo", 5, true, nullptr, "SPEEDtwoMissionComplete", "WaitCompSPEEDtwo", 0.5,
     "DeclineMissionSPEEDtwo", "Decline_Mission_Nos_Collect", "DeclineMissionSPEEDtwotAfetrAd",
     "SPEEDtwoMissionStar", &GC::SPEEDtwoMissionStar,
     "objectivePanel_SPEEDTWO", &GD::objectivePanel_SPEEDTWO, -1, "200 KM/H",
     nullptr, nullptr, "SpeedtwoTime", &GC::SpeedtwoTime, 200, -1},
    {M::SpeedThree, G::Speed, "Reach 250 km/h",
     "AcceptMissionSPEEDthree", "Accept_Mission_Speed_250", "MissionSPEEDthreeAfterAd",
     "PlayNowSPEEDthree", 5, true, nullptr, "SPEEDthreeMissionComplete", "WaitCompSPEEDthree", 0.5,
     "DeclineMissionSPEEDthree", "Decline_speed_250", "DeclineMissionSPEEDthreetAfetrAd",
     "SPEEDthreeMissionStar", &GC::SPEEDthreeMissionStar,
     "objectivePanel_SPEEDTHREE", &GD::objectivePanel_SPEEDTHREE, -1, "250 KM/H",
     nullptr, nullptr, "SpeedthreeTime", &GC::SpeedthreeTime, 250, -1},

    // Get into the wanted car (its Car_Id): done 5 s later.
    {M::CarOne, G::Car, "Find the wanted car and drive it",
     "AcceptMissionSpecifcCarOne", "Accept_Mission_Secific_Car_One", "MissionSpecifcCarOneAfterAd",
     "PlayNowSecificCar", 0.1, false, nullptr, nullptr, "WaitCompSecificCar", 5,
     "DeclineMissionPlayNowSecificCar", "Decline_Specific _Car_One",
     "DeclineMissionPlayNowSecificCarAfetrAd",
     "SecificCar", &GC::SecificCar,
     "objPanel_Specific_Car_One", &GD::objPanel_Specific_Car_One, 0, nullptr,
     nullptr, nullptr, nullptr, nullptr, 41, -1},
    {M::CarTwo, G::Car, "Find the wanted car and drive it",
     "AcceptMissionSpecifcCarTwo", "Accept_Mission_Secific_Car_Two", "MissionSpecifcCarTwoAfterAd",
     "PlayNowSecificCarTwo", 0.1, false, nullptr, nullptr, "WaitCompSecificCarTwo", 5,
     "DeclineMissionPlayNowSecificCarTwo", "Decline_Specific _Car_Two",
     "DeclineMissionSecificCarTwoAfetrAd",
     "SecificCarTwo", &GC::SecificCarTwo,
     "objPanel_Specific_Car_Two", &GD::objPanel_Specific_Car_Two, 1, nullptr,
     nullptr, nullptr, nullptr, nullptr, 23, -1},
    {M::CarThree, G::Car, "Find the wanted car and drive it",
     "AcceptMissionSpecifcCarThree", "Accept_Mission_Secific_Car_Three",
     "MissionSpecifcCarThreeAfterAd",
     "PlayNowSecificCarThree", 0.1, false, nullptr, nullptr, "WaitCompSecificCarThree", 5,
     "DeclineMissionPlayNowSecificCarThree", "Decline_Specific _Car_Two",
     "DeclineMissionSecificCarThreeAfetrAd",
     "SecificCarTHREE", &GC::SecificCarTHREE,
     "objPanel_Specific_Car_THREE", &GD::objPanel_Specific_Car_THREE, 2, nullptr,
     nullptr, nullptr, nullptr, nullptr, 43, -1},
    {M::CarFour, G::Car, "Find the wanted car and drive it",
     "AcceptMissionSpecifcCarFour", "Accept_Mission_Secific_Car_Four",
     "MissionSpecifcCarFourAfterAd",
     "PlayNowSecificCarFour", 0.1, false, nullptr, nullptr, "WaitCompSecificCarFour", 5,
     "DeclineMissionPlayNowSecificCarFour", "Decline_Specific _Car_Four",
     "DeclineMissionSecificCarFourAfetrAd",
     "SecificCarFOUR", &GC::SecificCarFOUR,
     "objPanel_Specific_Car_Four", &GD::objPanel_Specific_Car_Four, 3, nullptr,
     nullptr, nullptr, nullptr, nullptr, 62, -1},
    {M::CarFive, G::Car, "Find the wanted car and drive it",
     "AcceptMissionSpecifcCarFive", "Accept_Mission_Secific_Car_Five",
     "MissionSpecifcCarFiveAfterAd",
     "PlayNowSecificCarFive", 0.1, false, nullptr, nullptr, "WaitCompSecificCarFive", 5,
     "DeclineMissionPlayNowSecificCarFive", "Decline_Specific _Car_Five",
     "DeclineMissionSecificCarFiveAfetrAd",
     "SecificCarFIVE", &GC::SecificCarFIVE,
     "objPanel_Specific_Car_FIVE", &GD::objPanel_Specific_Car_FIVE, 4, nullptr,
     nullptr, nullptr, nullptr, nullptr, 44, -1},

    // Fetch a pet (its id): done 5 s after the pet is granted. The first pet's
    // release has no name of its own in the game; it follows the others'.
    {M::PetOne, G::Pet, "Find the lost cat",
     "AcceptMissionSpecifcPetOne", "Accept_Mission_Secific_Pet_One", "MissionPetOneAfterAd",
     "PlayNowSecificPetOne", 0.1, false, nullptr, "SecificPetOneMissionComplete",
     "WaitCompSecificPetOne", 5,
     "DeclineMissionPlayNowSecificPetOne", "Decline_Specific _Pet_One",
     "DeclineMissionSecificPetOneAfetrAd",
     "PetOne", &GC::PetOne,
     "objPanel_SpecificPet_Pussy", &GD::objPanel_SpecificPet_Pussy, 5, nullptr,
     nullptr, nullptr, nullptr, nullptr, 6, -1},
    {M::PetTwo, G::Pet, "Find the lost pit bull",
     "AcceptMissionSpecifcPetTWO", "Accept_Mission_Secific_Pet_TWO", "MissionPetTWOAfterAd",
     "PlayNowSecificPetTWO", 0.1, false, nullptr, "SecificPetTWOMissionComplete",
     "WaitCompSecificPetTWO", 5,
     "DeclineMissionPlayNowSecificPetTWO", "Decline_Specific _Pet_TWO",
     "DeclineMissionSecificPetTWOAfetrAd",
     "PetTWO", &GC::PetTWO,
     "objPanel_SpecificPet_PITBULL", &GD::objPanel_SpecificPet_PITBULL, 6, nullptr,
     nullptr, nullptr, nullptr, nullptr, 3, -1},
    {M::PetThree, G::Pet, "Find the lost doberman",
     "AcceptMissionSpecifcPetTHREE", "Accept_Mission_Secific_Pet_THREE", "MissionPetTHREEAfterAd",
     "PlayNowSecificPetTHREE", 0.1, false, nullptr, "SecificPetTHREEMissionComplete",
     "WaitCompSecificPetTHREE", 5,
     "DeclineMissionPlayNowSecificPetTHREE", "Decline_Specific _Pet_THREE",
     "DeclineMissionSecificPetTHREEAfetrAd",
     "PetTHREE", &GC::PetTHREE,
     "objPanel_SpecificPet_DOBERMAN", &GD::objPanel_SpecificPet_DOBERMAN, 7, nullptr,
     nullptr, nullptr, nullptr, nullptr, 1, -1},

    // Drive to a destination. Drive four starts where drive three does.
    {M::DriveOne, G::Drive, "Drive to the marked destination",
     "AcceptMissionDriveOne", "Accept_Mission_Drive_One", "MissionDriveOneAfterAd",
     "PlayNowSecificDriveOne", 5, true, nullptr, "DriveOneMissionComplete", "WaitCompDriveOne", 0.1,
     "DeclineMissionPlayNowDriveOne", "Decline_Drive_One", "DeclineMissionDriveOneAfetrAd",
     "DriveOne", &GC::DriveOne,
     "objPanel_Driving", &GD::objPanel_Driving, -1, nullptr,
     nullptr, nullptr, nullptr, nullptr, 0, 0},
    {M::DriveTwo, G::Drive, "Drive to the marked destination",
     "AcceptMissionDriveTwo", "Accept_Mission_Drive_Two", "MissionDriveTwoAfterAd",
     "PlayNowSecificDriveTwo", 5, true, nullptr, "DriveTwoMissionComplete", "WaitCompDriveTwo", 0.1,
     "DeclineMissionPlayNowDriveTwo", "Decline_Drive_Two", "DeclineMissionDriveTwoAfetrAd",
     "DriveTwo", &GC::DriveTwo,
     "objPanel_Driving_Two", &GD::objPanel_Driving_Two, -1, nullptr,
     nullptr, nullptr, nullptr, nullptr, 1, 1},
    {M::DriveThree, G::Drive, "Drive to the marked destination",
     "AcceptMissionDriveThree", "Accept_Mission_Drive_Three", "MissionDriveThreeAfterAd",
     "PlayNowSecificDriveThree", 5, true, nullptr, "DriveThreeMissionComplete",
     "WaitCompDriveThree", 0.1,
     "DeclineMissionPlayNowDriveThree", "Decline_Drive_Three", "DeclineMissionDriveThreeAfetrAd",
     "DriveThree", &GC::DriveThree,
     "objPanel_Driving_Three", &GD::objPanel_Driving_Three, -1, nullptr,
     nullptr, nullptr, nullptr, nullptr, 2, 2},
    {M::DriveFour, G::Drive, "Drive to the marked destination",
     "AcceptMissionDriveFour", "Accept_Mission_Drive_four", "MissionDriveFourAfterAd",
     "PlayNowSecificDriveFour", 5, true, nullptr, "DriveFourMissionComplete",
     "WaitCompDriveFour", 0.1,
     "DeclineMissionPlayNowDriveFour", "Decline_Drive_Three", "DeclineMissionDriveFourAfetrAd",
     "DriveFour", &GC::DriveFour,
     "objPanel_Driving_Four", &GD::objPanel_Driving_Four, -1, nullptr,
     nullptr, nullptr, nullptr, nullptr, 3, 2},

    // Deliver toy car Generic; accept and decline take its index.
    {M::ToyCar, G::Toy, "Deliver the toy car",
     "AcceptMissionToyOne", "Accept_Mission_toy_One", "MissionToyOneAfterAd",
     "PlayNowSpecialToyCar", 0.01, false, nullptr, "ToyCarMissionComplete", "WaitCompToyCar", 0.1,
     "DeclineMissionPlayNowToyOne", "Decline_Drive_Three", "DeclineMissionToyCarAfetrAd",
     "ToyOne", &GC::ToyOne,
     nullptr, nullptr, -1, nullptr,
     nullptr, nullptr, nullptr, nullptr, 0, -1},
}};
// clang-format on

}  // namespace

// Hands out the table itself, not a copy, so references and pointers to rows stay valid until the
// program ends. Rows stand in MissionId order, so a loop can use its position as the id. Test
// `group` before reading `goal`, because its unit changes with the row: 3 pickups for NosCollect,
// 150 km/h for SpeedOne, Car_Id 41 for CarOne.
const std::array<MissionKind, kMissionKinds>& missionKinds() {
    // The initialisers are all constants, so the table is complete before any code runs, and even
    // the constructor of a static object may call this. Optional state comes as a null pair:
    // SpeedOne has neither counterName nor counter, and ToyCar neither offerPanel nor
    // offerPanelField. Test for null before applying a member pointer, as using a null one is
    // undefined.
    return kKinds;
}

// Finds a row by using the id as an index, with no search and no comparison with the row's own
// `id`. This works only while the rows stand in the same order as the enumerators. CarOne, for
// example, is enumerator 6 and its row is the seventh, after three collect and three speed rows.
// If an enumerator and its row are added at different places, the ids in between get a neighbour's
// row and nothing reports it.
const MissionKind& missionKind(MissionId id) {
    // operator[] of std::array does not check the index, so the id must be one of the enumerators,
    // 0 (NosCollect) to 18 (ToyCar). kMissionKinds has to grow with the enum: a surplus row does
    // not compile, but a missing one leaves a zeroed last entry with null texts and the id
    // NosCollect.
    return kKinds[static_cast<std::size_t>(id)];
}

// Gathers the names row by row, so the list begins with NosCollect's AcceptMissionNosCollect,
// MissionNosAfterAd and PlayNowCollectNos. The present rows give 131 names: 24 collect, 21 speed,
// 30 car, 21 pet, 28 drive and 7 toy. Duplicates are not removed here; the names are unique
// because no two operation fields in the table share one, which a new row has to keep true.
std::vector<std::string_view> missionOperationNames() {
    std::vector<std::string_view> names;
    // Event names stay out of the list, and they do repeat: Accept_Mission_NOS_Collect stands in
    // five rows and Decline_Drive_Three in three. A new operation field in MissionKind must be
    // added to the inner list, or its names will not be returned. The null test is needed because
    // building a string_view from a null pointer is undefined; a car row has no pickup or progress
    // name and so gives six names instead of eight.
    for (const MissionKind& k : kKinds)
        for (const char* n : {k.accept, k.start, k.release, k.pickup, k.progress, k.complete,
                              k.decline, k.afterDecline})
            if (n) names.emplace_back(n);
    // The views point into string literals, which live as long as the program, so they stay good
    // after this vector is gone. Each call builds a new vector.
    return names;
}

}  // namespace cc
