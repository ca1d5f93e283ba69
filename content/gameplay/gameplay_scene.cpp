#include "content/gameplay/gameplay_scene.h"

#include <memory>

#include "ads/MaxSDK_Handler.h"
#include "character/CharStats.h"
#include "character/PlayerStats.h"
#include "content/gameplay/bus_stops.h"
#include "content/gameplay/car_record.h"
#include "content/gameplay/car_status_ui.h"
#include "content/gameplay/gameplay_navmesh.h"
#include "content/gameplay/gameplay_ui.h"
#include "content/gameplay/level_objects.h"
#include "content/gameplay/switching_ui.h"
#include "content/gameplay/minimap_ui.h"
#include "content/gameplay/missions_ui.h"
#include "content/gameplay/missions_world.h"
#include "content/gameplay/parked_cars.h"
#include "content/gameplay/pet_companions.h"
#include "content/gameplay/phone_ui.h"
#include "content/gameplay/pickups_ui.h"
#include "content/gameplay/prop_looks.h"
#include "content/gameplay/rides_ui.h"
#include "content/gameplay/vehicle_hud_ui.h"
#include "content/gameplay/world_vehicles.h"
#include "content/prefabs/car_prefab.h"
#include "content/prefabs/character_prefab.h"
#include "content/prefabs/services_prefab.h"
#include "content/world/city.h"
#include "content/world/surroundings.h"
#include "content/world/world_props.h"
#include "gameplay/GameController.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

constexpr const char* kPlayersFile = "players.json";

// The garage's vehicles wait in a row beside the start; start-up keeps the chosen one.
void vehicles(World& w, const GameplayCatalogue& c, GameController& gc) {
    GameObject& garage = w.createObject("Players");
    for (size_t i = 0; i < c.players.size(); ++i) {
        prefabs::CarOptions options = c.players[i].car;
        options.parked = true;
        CarController& car =
            prefabs::spawnCar(w, "Player_" + std::to_string(i), {-20.0f + 5.0f * float(i), 0, 45},
                              Quat(1, 0, 0, 0), &garage.transform(), options);
        auto& stats = car.gameObject().addComponent<PlayerStats>();
        stats.Car_Id = int(i);
        // The garage's cars belong to the player: no lock marker.
        carRecordParts(w, car.gameObject(), stats);
        gc.players.emplace_back(car.gameObject());
    }
    // A choice the catalogue no longer holds falls back to the first vehicle
    // rather than leaving the player with none.
    SaveData& data = SaveData::of(w);
    if (data.finalPlayer() < 0 || size_t(data.finalPlayer()) >= c.players.size()) {
        logError(std::string(kPlayersFile) + ": \"selectedPlayer\" " +
                 std::to_string(data.finalPlayer()) + " is outside \"players\" (" +
                 std::to_string(c.players.size()) + " entries); vehicle 0 is used");
        data.setFinalPlayer(0);
    }
}

void character(World& w, GameController& gc, Vec3 at) {
    ThirdPersonCharacter& walker = prefabs::spawnCharacter(w, "CharPlayer", at);
    ThirdPersonCamera& camera = prefabs::buildCharacterCamera(w, walker, "TpsCam");
    // Under the character, so the camera is live exactly while the player walks.
    camera.gameObject().transform().setParent(&walker.gameObject().transform(), true);
    gc.CharPlayer = Ref<GameObject>(walker.gameObject());
    gc.TpsCam = Ref<GameObject>(camera.gameObject());
}

// The portable ramp. It is placed facing the car, so its wedge rises along
// the root's -Z: away from the car that drives onto it.
GameObject& portableRamp(World& w) {
    GameObject& root = w.createTemplate("newRamp");
    woodenRampLook(
        props::ramp(w, "Wedge", {0, 0, 0}, {6, 1.8f, 9},
                    props::makeMaterial("PortableRampWood", {0.62f, 0.46f, 0.28f, 1}, "wood"), 180,
                    &root.transform()));
    return root;
}

void buildGameplay(World& w, const GameplayCatalogue& c) {
    GameObject& sun = w.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().shadows = LightShadows::Soft;

    const CityLayout layout = buildCity(w);
    // The road from the start into the city, and the country round it.
    std::vector<Pond> ponds;
    for (const WaterEntry& water : c.water) ponds.push_back({water.at, water.size});
    buildSurroundings(w, layout, c.levels.empty() ? 0.0f : c.levels[0].spawn.at.x, ponds);
    if (!MaxSDK_Handler::Instance) prefabs::buildAdService(w);
    // Started straight into the gameplay scene (a developer's run), the
    // services the front end would have created are made here.
    if (!SoundManager::instance) prefabs::buildSoundManager(w);

    GameObject& controllerObject = w.createObject("GameController");
    auto& gc = controllerObject.addComponent<GameController>();
    gc.Env = Ref<GameObject>(w.resolve("Env"));
    gc.playableLevels = c.playableLevels;
    gc.playableRaceLevels = c.playableRaceLevels;
    gc.playableDriftLevels = c.playableDriftLevels;
    gc.playableWOODRAMPLevels = c.playableWOODRAMPLevels;

    const GameplayUi ui = buildGameplayUi(w, gc);
    buildCarCondition(w, *ui.hud, *ui.dialogs, gc);
    GameplayLevels levels = buildLevels(w, c, ui);
    gc.levels = std::move(levels.levels);
    gc.Race_Levels = std::move(levels.Race_Levels);
    gc.MegaRams_Levels = std::move(levels.MegaRams_Levels);
    gc.WoodRamp_Levels = std::move(levels.WoodRamp_Levels);
    gc.StarterTriggers = Ref<GameObject>(*levels.starterTriggers);
    gc.Collectable = Ref<GameObject>(w.createObject("Collectable"));
    gc.SpeedCheck = Ref<GameObject>(w.createObject("SpeedCheck"));
    GameObject& timeline = w.createObject("Timeline");
    timeline.setActive(false);
    gc.Timeline = Ref<GameObject>(timeline);
    gc.newRamp = Ref<GameObject>(portableRamp(w));

    vehicles(w, c, gc);
    // Beside the chosen car: the player starts on foot, within reach of its door.
    character(w, gc, c.levels[0].spawn.position() + Vec3(-1.5f, 0, 0));
    VehicleCamera& chase = prefabs::buildCarCamera(w, "Rcc_cam");
    chase.gameObject().tag = "MainCamera";
    Camera& view = *chase.gameObject().getComponent<Camera>();
    view.farClipPlane = 900;
    // Trees and lamps are a few pixels beyond this; the software renderer pays per draw.
    view.layerCullDistances[size_t(kStreetPropsLayer)] = 180;
    gc.Rcc_cam = Ref<GameObject>(chase.gameObject());
    buildSwitchingUi(w, gc);
    if (GameObject* who = gc.CharPlayer.get())
        if (auto* stats = who->getComponent<CharStats>()) buildCarStatusPanel(w, c, *stats, gc);
    buildGraphicsByMemory(w, gc, sun);
    buildPickups(w, c.pickups, gc, *ui.hud, *ui.dialogs);
    buildPhone(w, c.phone, c.placements.petNames, gc, *ui.hud);

    buildParkedCars(w, c, gc, chase);
    buildCheckpointRun(w, c.placements);
    const WorldVehicles rides = buildWorldVehicles(w, c.placements);
    buildPets(w, c.placements, gc.CharPlayer.get());
    // Dog companions, bus stops, and the navigation mesh the route lines run on.
    buildCompanions(w, c.placements, gc);
    buildBusStops(w, c.busStops);
    buildGameplayNavMesh(w);
    // The side missions and the offers: after the pets, their companions and the enter
    // button they use.
    buildMissionWorld(w, c, gc, chase);
    buildMissionUi(w, c, ui, gc);
    buildMinimap(w, *ui.hud, gc, rides);
    // The controller switches the rides' follow cameras on and off.
    if (rides.bikeCamera) {
        gc.BikeCamera = Ref<GameObject>(*rides.bikeCamera);
        gc.BikeCam = Ref<Camera>(rides.bikeCamera->getComponentInChildren<Camera>(true));
    }
    if (rides.heliCamera) {
        gc.HeliCamera = Ref<GameObject>(*rides.heliCamera);
        gc.HeliCam = Ref<Camera>(rides.heliCamera->getComponentInChildren<Camera>(true));
    }
    buildRidesUi(w, gc, rides, *ui.hud);
}

}  // namespace

void registerGameplayScene(World& world, GameplayCatalogue catalogue) {
    auto shared = std::make_shared<const GameplayCatalogue>(std::move(catalogue));
    world.registerScene("Gameplay", [shared](World& w, Scene&) { buildGameplay(w, *shared); });
}

}  // namespace cc
