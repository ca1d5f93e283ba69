// Getting out of the chosen car and back in.
#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

namespace {
constexpr float kExitSpeedKmh = 10;  // faster than this the player stays in
constexpr float kEnterReach = 6;     // m from the car's centre
}  // namespace

// The car's camera and HUD, or the walking character's HUD.
void GameController::showDriving(bool driving) {
    if (GameObject* cam = Rcc_cam.get()) cam->setActive(driving);
    if (CanvasGroup* g = MyCanvas.get()) g->gameObject().setActive(driving);
    if (CanvasGroup* g = MyCanvasTps.get()) g->gameObject().setActive(!driving);
    inCar = driving;
}

void GameController::takeChosenVehicle() {
    CarController* car = chosenVehicle();
    if (!car) return;
    car->setEnabled(true);
    car->canControl = true;
    car->startEngine();
    VehicleSceneManager::of(world()).registerPlayer(*car);
    if (GameObject* c = CharPlayer.get()) c->setActive(false);
    showDriving(true);
}

void GameController::EnterCar() {
    EnterAfterAd();
    world().analytics().logEvent("Car_Enter_Free");
}

void GameController::EnterAfterAd() {
    CarController* car = chosenVehicle();
    GameObject* character = CharPlayer.get();
    if (!car || inCar) return;
    if (character && character->activeInHierarchy() &&
        glm::distance(character->transform().position(), car->transform().position()) > kEnterReach)
        return;
    takeChosenVehicle();
}

void GameController::ExitCar() {
    CarController* car = levels::activePlayerCar(world());
    if (car && car->speed() <= kExitSpeedKmh) ExitAfterAd();
}

void GameController::ExitAfterAd() {
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
    CarController* car = vehicles ? vehicles->activePlayerVehicle() : nullptr;
    if (!car) return;
    car->canControl = false;
    car->killEngine();
    vehicles->deRegisterPlayer();
    if (GameObject* character = CharPlayer.get()) {
        const Transform* exit = car->transform().find("ExitPoint");
        if (!exit) exit = &car->transform();
        if (auto* rb = character->getComponent<Rigidbody>()) {
            rb->setVelocity(Vec3(0));
            rb->setAngularVelocity(Vec3(0));
        }
        character->transform().setPositionAndRotation(exit->position() + kUp * 0.1f,
                                                      car->transform().rotation());
        character->setActive(true);
    }
    showDriving(false);
    world().analytics().logEvent("Car_Exit");
}

}  // namespace cc
