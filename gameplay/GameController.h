#pragma once
// The one controller of the gameplay scene: start-up, level activation by
// mode, the one-second level countdown, completion and failure with their
// dialogs, the level reward and its video increase, pause, and the ways out
// of the scene. Reached through `instance`.
//
// Side missions (GameController_Missions.cpp): twenty kinds of one shape,
// their differences in gameplay/MissionKinds.h; offered by AutoAdWithSpin.
//
// Switching bodies (GameController_Vehicles.cpp): on foot, in a car, on the
// bike or in the helicopter, with the cameras, HUDs, minimap, traffic and
// waypoints following the body in use; the steering scheme, the handling
// preset, the car swap and the car reset.
//
// Stunts and boosts (GameController_Stunts.cpp): air-time coins from the
// vehicle package's per-axle hook, the nitro and jump counters, the car jump,
// the portable ramp and the speed-trap result panels.
#include <string>
#include <vector>

#include "frontend/Scenes.h"
#include "gameplay/Game_Dialogues.h"
#include "gameplay/Level_Data.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace cc {

class MaxSDK_Handler;
class CarController;
class VehicleCamera;
struct CarAxle;
class Button;
class Camera;
class MiniMapCamera;
class MiniMapRenderer;
class MiniMapRoute;
class TrafficSpawner;
class HudWaypointSystem;
class Transform;
class Image;
class Text;
class PlayerStats;
struct MissionKind;
enum class MissionId;
class UIParticleBurst;
class ScoreManager;

// Values stored under "Mode".
enum class GameMode { None = 0, Race = 1, Drift = 2, WoodenRamp = 3 };

class GameController final : public Behaviour {
    CC_COMPONENT(GameController)
  public:
    static inline GameController* instance = nullptr;

    Scenes PreviousScene = Scenes::LevelSelection;  // declared; nothing reads it
    Scenes MainMenu = Scenes::MainMenu;

    std::vector<Ref<GameObject>> players;  // one vehicle per garage entry, in garage order
    int playableLevels = 1;
    int playableDriftLevels = 0;
    int playableRaceLevels = 0;
    int playableWOODRAMPLevels = 0;
    std::vector<Level_Data> levels;
    std::vector<Level_Data> MegaRams_Levels;
    std::vector<Level_Data> Race_Levels;
    std::vector<Level_Data> WoodRamp_Levels;
    Game_Dialogues Game_Elements;

    int minutes = 0;
    int seconds = 0;
    std::string time;
    Ref<Slider> volumeSlider;
    bool isTimerEnabled = false;
    bool PlayingMission = false;
    bool ToyOne = false;  // the toy-car mission runs
    bool TimerPaused = false;
    float LevelTime = 0;

    Ref<GameObject> Env;
    Ref<GameObject> Timeline;
    Ref<GameObject> TpsCam;
    Ref<CanvasGroup> MyCanvas;
    Ref<CanvasGroup> MyCanvasTps;
    Ref<CanvasGroup> Hud;
    Ref<GameObject> StarterTriggers;
    Ref<GameObject> Collectable;
    Ref<GameObject> SpeedCheck;
    Ref<GameObject> ObjectiveMisiionToy;
    Ref<GameObject> ExitBtn;
    Ref<GameObject> ParkComple;
    Ref<GameObject> StartTimer;  // start countdown display while the vehicle is held
    std::vector<Ref<GameObject>> MissionCars;
    Ref<MaxSDK_Handler> handler;
    Ref<GameObject> Traffic_Holder;
    Ref<GameObject> T_M;
    float fadeDuration = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Level activation.
    void ActiveLevel();
    void ActiveLevel(int index);
    void ActiveLevelRace(int index);
    void ActiveLevelMegaRam(int index);
    void ActiveLevelWoodRam(int index);
    void activeLevelObjective();
    void SetPlayerPosition(GameObject& player, const Transform& position);
    void PlayNow();
    void PlayNowDrift();

    // Countdown, completion, failure.
    void GameTimer();
    void levelCompleted();
    void checkLevelReward();
    void completeDialogue();
    void AfterWait();
    void waterfail();
    void failedDialogue();
    void ResetLevel();
    void doubleRewardBtn();
    void doubleRewardPark();
    void doubleTheReward();
    void doubleTheRewardPark();

    // Pause and leaving.
    void gamePause();
    void pause();
    void resume();
    void ResumeAfterAd();
    void NextBtn();
    void restart();
    void mainMenu();

    void ChangeVolume();
    void Save();
    void Load();
    void CutsceneEnd();
    void FadeIn();
    void TrafficOff();

    // ---- switching bodies (GameController_Vehicles.cpp) -------------------------
    // The player is on foot, in a car, on the bike or in the helicopter; the
    // car to enter is the one the character touched (CharStats::OutPos, the
    // vehicle package's active player vehicle).
    static constexpr float kExitSpeedKmh = 10;     // faster than this the player stays in
    static constexpr double kSlowDownSeconds = 1;  // the slow-down message
    static constexpr int kNosOnEntry = 3;          // nitro given on entry with none left
    std::vector<Ref<GameObject>> controls;         // steering sets: 0 buttons, 1 wheel, 2 tilt
    Ref<GameObject> CharPlayer;                    // the walking character
    Ref<GameObject> TpsCanvas;
    Ref<GameObject> Rcc_cam, RccCanvas;
    Ref<GameObject> BikeCamera, BikeCanvas;
    Ref<GameObject> HeliCamera, HeliCanvas;
    Ref<cc::Camera> CharCam, CarCam, BikeCam, HeliCam;
    Ref<MiniMapCamera> TpsMinimap, CarMiniMap, BikeMiniMap, HeliMiniMap;
    Ref<MiniMapRenderer> MiniMap;
    Ref<MiniMapRoute> Route;
    Ref<TrafficSpawner> Spawner;          // spawns around the camera of the body in use
    Ref<HudWaypointSystem> Shyshtem_HUd;  // measures from the body in use
    Ref<GameObject> Retry_Cam;
    Ref<GameObject> ParkingPoint;
    Ref<GameObject> CarSpeedExit;  // "slow down" before getting out
    // The car swap: the button the prompt shows, the chase camera it checks and
    // the car it offers.
    Ref<GameObject> CarShuffle;
    Ref<VehicleCamera> Camera;
    Ref<GameObject> shiftingCar;
    bool inCar = false;
    bool InBike = false;
    bool InHeli = false;
    void EnterCar();
    void EnterAfterAd();
    void ExitCar();
    void ExitAfterAd();
    void EnterBike();
    void EnterBikeAfterAd();
    void ExitBike();
    void ExitBikeAfterAd();
    void EnterHeli();
    void EnterHeliAfterAd();
    void ExitHeli();
    void ExitHeliAfterAd();
    void ActiveChar();
    void ActiveCharFromBike();
    void ActiveCharFromHeli();
    void DeActiveChar();
    void OffMesg();
    void control_Change(int scheme);
    void SetBehaviorType(int choice);
    void carSwiped();
    void SwipedAfterAd();
    void CarPosReset();

    // The wooden-ramp mission, offered by its start zone.
    void AcceptMissionWoodRamp();
    void MissionAfterAd();
    void PlayNowWoodRamp();
    void DeclineMissionWoodRamp();
    void DeclineMissionWoodRampAfetrAd();

    // ---- the phone (character/PhoneManager) -------------------------------------
    // Where a vehicle called by phone is delivered while the player walks: the
    // character, and a point in front of it.
    Ref<GameObject> TpsForSpawn;
    Ref<GameObject> TpsSp;

    // ---- stunts and boosts ----------------------------------------------------
    // Air time, driven by the axle hook; lives for the scene, not per car.
    bool isInAir = false;
    bool isCalculatingAirTime = false;
    bool VehicleUpsideDown = false;  // no operation sets it
    bool GiveAirTimeCash = false;
    double airTimeStart = 0;  // game time the phase began; as a float, 60 frames read 1.0000001 s
    float minAirTimeThreshold = 0.5f;  // s a phase lasts before it is timed and shown
    float airTimeDuration = 0;         // s, last measured
    Ref<Text> AirTimeTxt;
    Ref<GameObject> AirTimeTxtOBj;
    void StartAirTimeCalculation();
    void UpdateAirTime();
    void StopAirTimeCalculation();

    // Nitro and jump charges, stored under "NOS" and "JumpCar".
    Ref<Text> NOSValue;
    Ref<Text> JUMPValue;
    Ref<GameObject> JumpPurBtn;  // shown on the jump button when no jump is left
    Ref<Button> JumpBtn;
    void ChangeNosValue();
    void CarJumpValue();
    void CarJump();
    void GiveReward();
    void JumpInteractable();

    // The portable ramp: one instance, placed in front of the car for 5 s.
    int RampValue = 3;
    Ref<GameObject> newRamp;  // template
    Ref<GameObject> InstantiatedRamp;
    Ref<GameObject> rampBtn;
    Ref<Text> RampBtnText;
    Ref<Image> RampFillImage;
    Ref<GameObject> RewardVideobtn;
    void RampButtonClick();
    void RefillRampImage(float duration);
    void RampAd();
    void RampAdded();

    // Speed-trap result panels.
    Ref<GameObject> CaptureSpeedPanel;
    Ref<Text> CapturedSpeed;
    Ref<Text> RequireSpeed;
    Ref<GameObject> SlowSpeedBar;
    Ref<Text> CapSlowSpeed;
    Ref<Text> Req;
    void CaptureSpeedShow(int Value, int ReqSpeed);
    void CaptureSlowSpeedShow(int Value, int ReqSpeed);
    void CaptureOKAD();
    void CaptureOK();

    // ---- side missions (GameController_Missions.cpp; the kinds in MissionKinds.h) ----
    // Offered by AutoAdWithSpin's calls and the toy-car offer zones; each kind's
    // flag says it runs, alongside PlayingMission. Timing and reward: levels[0].
    Ref<GameObject> MissionStatObj;     // status box of the collect and speed missions
    Ref<GameObject> MissionStatfUEL;    // its pickup icon (collect missions)
    Ref<GameObject> MissionStatObjCar;  // status box of the wanted-car missions
    Ref<GameObject> MissionStatObjPET;  // status box of the pet missions
    Ref<Text> MissionTarget;            // "0/3", "150 KM/H"
    Ref<Image> TargetImage, TargetImagePeT, TargetImageFuel;
    // Sprites: 0-4 the wanted cars, 5-7 the pets, 8 cash and fuel, 10 nitro.
    std::vector<std::string> MissiionCarImages;
    int NosCollected = 0, CASHCollected = 0, GASCollected = 0;
    bool NosCollectMissionStar = false, CASGCollectMissionStar = false,
         GASCollectMissionStar = false;
    bool SPEEDONEMissionStar = false, SPEEDtwoMissionStar = false, SPEEDthreeMissionStar = false;
    bool SpeedOneTime = false, SpeedtwoTime = false, SpeedthreeTime = false;  // never cleared
    bool SecificCar = false, SecificCarTwo = false, SecificCarTHREE = false, SecificCarFOUR = false,
         SecificCarFIVE = false;
    bool PetOne = false, PetTWO = false, PetTHREE = false;
    bool DriveOne = false, DriveTwo = false, DriveThree = false, DriveFour = false;
    std::vector<Ref<GameObject>> LevelsDrive;  // destinations of the drive missions
    std::vector<Ref<Transform>> LevelDriveSp;  // their start points
    int Generic = 0;                           // the toy car of the running or offered mission
    std::vector<Ref<GameObject>> ObjectivePanelSaveCar;  // toy-car offers, one per toy car
    std::vector<Ref<GameObject>> LevelsDriveSaveCars;    // the toy cars waiting
    std::vector<Ref<Transform>> LevelCarSaveSp;          // where the player's vehicle is put
    std::vector<Ref<GameObject>> MisionDes;              // route to each toy car
    std::vector<Ref<GameObject>> ToyCarSaveHud;          // delivery points, by Car_Id - 200
    std::vector<std::string> ToyCarSprites;
    Ref<Image> CarSwapImage;  // the toy car to deliver
    Ref<GameObject> EnterBtn;
    static constexpr float kBrakeDrag = 10;  // a finished drive stops the car
    static constexpr float kNormalDrag = 0.01f;
    void SaveCarHud();
    void SaveCarsReset();
    void NormalDrag();
    // The family's shape; the operations of the kinds' table call these.
    void acceptMission(const MissionKind& kind, int toyCar = -1);
    void startMission(const MissionKind& kind);
    void releaseMission(const MissionKind& kind);
    void missionPickup(const MissionKind& kind);  // what a pickup does for its mission
    void missionProgress(const MissionKind& kind);
    void completeMission(const MissionKind& kind);
    void declineMission(const MissionKind& kind, int toyCar = -1);
    void afterDeclineMission(const MissionKind& kind);
    bool missionRunning(MissionId id) const;
    // Hooks of the enter flow, the pet grant and the drive destination.
    void missionCarEntered(const PlayerStats& car);
    void missionPetGranted(int petId);
    void driveDestinationReached();
    static const OperationTable& missionOperations();
    // Read by the speed traps and switched by the body in use: the capture
    // flash, the coin label and burst of a trap's reward, and drift scoring.
    Ref<GameObject> ScreenShotFlash;
    Ref<Text> CoinAnimatnTxt;
    Ref<UIParticleBurst> Cashparticle;
    Ref<ScoreManager> Manager;  // enabled in a car or on a bike

    // Runs one of this controller's operations by name. A missing operation is logged as an
    // error, as is an argument it refuses; false unless it ran. IfMissing::Skip is the silent
    // form, only for an operation a feature not built yet will add: every such call site names
    // that feature. Argument errors are reported either way.
    enum class IfMissing { Report, Skip };
    bool callIfPresent(std::string_view operation, const OperationArg& arg = {},
                       IfMissing ifMissing = IfMissing::Report);

    // How many of `players` are still in the scene.
    int playersLeft() const;
    // The vehicle of `players` left in the scene, or null.
    CarController* chosenVehicle() const;

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    static constexpr const char* kTickName = "GameTimer";

    void ActivePlayer();
    // Stunts: the per-axle hook of the vehicle package, added on creation.
    void hookAxles();
    void axleUpdate(CarController& car, const CarAxle& axle);
    Sequence refillRamp(float duration);
    SequenceId rampRefill_ = 0;
    // The world's mission starts, pickups, speed traps and parking point, unless a
    // side mission runs.
    void showWorldContent(bool on);
    // The character to `spot`, still, and active.
    void putCharacterAt(const Transform* spot);
    // Traffic and the HUD waypoints follow this camera and body.
    void followBody(const Ref<cc::Camera>& camera, Transform* body);
    // Shows the slow-down message for a second, unless it shows already.
    void slowDownMessage();
    void applyTiming(const Level_Data& record);
    // Switches record `index` of `list` on and every other one off.
    static void switchOnly(std::vector<Level_Data>& list, int index);
    Level_Data* rewardRecord();
    void requestScene(std::string_view name);
    void holdActiveVehicle(bool hold);
    // The active player vehicle to the record's spawn point.
    void moveActiveVehicleTo(const Level_Data& record);
    // Missions: the kind's offer panel, the speed check of every frame, the fields.
    GameObject* missionOfferPanel(const MissionKind& kind) const;
    void checkSpeedMissions();
    void missionFields(FieldVisitor& f);
    void completeToyCarMission();
};

}  // namespace cc
