// Getting out of the chosen car and back in.
#include "gameplay/GameController.h"
#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

namespace {
constexpr float kExitSpeedKmh = 10;  // faster than this the player stays in
constexpr float kEnterReach = 6;     // m from the car's centre
}  // namespace

void GameController::takeChosenVehicle() {
    CarController* car = chosenVehicle();
    if (!car) return;
    car->setEnabled(true);
    car->canControl = true;
    car->startEngine();
    VehicleSceneManager::of(world()).registerPlayer(*car);
    if (GameObject* c = CharPlayer.get()) c->setActive(false);
    if (GameObject* cam = Rcc_cam.get()) cam->setActive(true);
    if (CanvasGroup* g = MyCanvas.get()) g->gameObject().setActive(true);
    if (CanvasGroup* g = MyCanvasTps.get()) g->gameObject().setActive(false);
    inCar = true;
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
    VehicleSceneManager* vehicles = VehicleSceneManager::find(world());
    CarController* car = vehicles ? vehicles->activePlayerVehicle() : nullptr;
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
        const GameObject* exit =
            car->gameObject().transform().find("ExitPoint")
                ? &car->gameObject().transform().find("ExitPoint")->gameObject()
                : &car->gameObject();
        if (auto* rb = character->getComponent<Rigidbody>()) {
            rb->setVelocity(Vec3(0));
            rb->setAngularVelocity(Vec3(0));
        }
        character->transform().setPositionAndRotation(exit->transform().position() + kUp * 0.1f,
                                                      car->transform().rotation());
        character->setActive(true);
    }
    if (GameObject* cam = Rcc_cam.get()) cam->setActive(false);
    if (CanvasGroup* g = MyCanvas.get()) g->gameObject().setActive(false);
    if (CanvasGroup* g = MyCanvasTps.get()) g->gameObject().setActive(true);
    inCar = false;
    world().analytics().logEvent("Car_Exit");
}

}  // namespace cc
