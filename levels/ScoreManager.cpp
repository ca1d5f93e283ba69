/*
 * Update reads the current car's slip, speed and airborne state and either feeds the running score
 * through drifting() or lets the timeout run until bank() empties it into the total. The timeout
 * links the two: drifting() zeroes it, and reaching the threshold banks. EndCounting() is the way
 * to close a score from outside, offered with IncreaseMultiplier() through the operation table.
 */
#include "levels/ScoreManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/PlayerStats.h"
#include "gameplay/GameController.h"
#include "levels/current_car.h"
#include "levels/level_helpers.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace cc {

namespace {

void setText(const Ref<Text>& t, std::string value) {
    // A label that is not set is skipped, so scoring works without it.
    if (Text* text = t.get()) text->text = std::move(value);
}

}  // namespace

float ScoreManager::slipAngle(Vec3 forward, Vec3 velocity) {
    forward.y = 0;
    velocity.y = 0;
    const double lengths = double(glm::length(forward)) * double(glm::length(velocity));
    // Also guards the division below, since a vector pointing straight up has no length left once
    // y is dropped.
    if (lengths < 1e-15) return 0;  // standing still
    // Rounding can push the cosine just past 1, where acos gives NaN. Heading (0,0,1) and velocity
    // (10,0,10) give 10 / 14.14 = 0.707, so 45 degrees.
    const double cosine = std::clamp(double(glm::dot(forward, velocity)) / lengths, -1.0, 1.0);
    return float(glm::degrees(std::acos(cosine)));
}

void ScoreManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        world().destroy(gameObject());  // one scorer a scene
    }
}

void ScoreManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the scorer in charge.
    if (instance == this) instance = nullptr;
}

void ScoreManager::Update() {
    if (instance != this) return;  // a second scorer, going at the end of the frame
    PlayerStats* stats = levels::currentCarStats(world());
    if (!stats) return;
    CarController* car = stats->Player.get();
    if (!car) return;
    // The record's body comes first, then the controller's; with neither, the velocity is zero and
    // so is the slip.
    const Rigidbody* body = stats->Rigidbody1 ? stats->Rigidbody1.get() : car->rigidbody();
    const Vec3 velocity = body ? body->velocity() : Vec3(0.0f);
    const float slip = slipAngle(car->transform().forward(), velocity);
    const float speed = car->speed();
    const GameController* gc = GameController::instance;
    const bool airborne = gc && gc->isInAir;
    // The angle must exceed its limit while the speed may equal it: at the defaults, 30 degrees
    // does not count but 80 km/h does.
    if (slip > DriftAngleOffset && speed >= DriftSpeed && !airborne) {
        drifting(speed);
    } else {
        StartCounterTimeout = true;
        isDrifting = false;
    }
    // Once the threshold is reached this stays false until drifting() zeroes the timeout, so a
    // slide is banked once.
    if (StartCounterTimeout && ScoreCounterTimeout < TimeoutThreshold) {
        ScoreCounterTimeout += world().time().deltaTime;
        if (ScoreCounterTimeout >= TimeoutThreshold) bank();
    }
}

void ScoreManager::drifting(float speed) {
    StartCounterTimeout = false;
    isDrifting = true;
    ScoreCounterTimeout = 0;
    // The fraction is lost each frame: at 95 km/h the score goes 0, 9, 18, not 9.5, 19.
    ScoreCounter = int(float(ScoreCounter) + speed / 10);  // truncated
    setText(ScoreText, std::to_string(ScoreCounter) + " M");
    levels::setShown(ScoreBG, true);
    setText(ScoreMultiplierText,
            ScoreMultiplier >= 2 ? "X" + std::to_string(ScoreMultiplier) : std::string());
}

void ScoreManager::bank() {
    // A score of 151 at X2 adds 302 here, pays 151 / 2 = 75 coins and plays the effect, as 151 is
    // above 100.
    TotalScoreCounter += ScoreCounter * ScoreMultiplier;
    // The multiplier raises the total, not the coins.
    levels::addCoins(world(), ScoreCounter / 2);
    if (ScoreCounter > kCashEffectAbove)
        if (UIParticleBurst* burst = cash.get()) burst->play();
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    setText(TotalScoreText, std::to_string(TotalScoreCounter));
    setText(ScoreText, {});
    setText(ScoreMultiplierText, {});
    levels::setShown(ScoreBG, false);
}

// The label follows at the next drifting frame; banking puts the factor back to 1.
void ScoreManager::IncreaseMultiplier() {
    ++ScoreMultiplier;
}

void ScoreManager::EndCounting() {
    // Past the threshold, so Update does not bank again before another slide restarts the timeout.
    ScoreCounterTimeout = TimeoutThreshold + 1;
    TotalScoreCounter += ScoreCounter * ScoreMultiplier;
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    setText(TotalScoreText, std::to_string(TotalScoreCounter));
    setText(ScoreText, {});
    levels::setShown(ScoreBG, false);
}

const OperationTable& ScoreManager::operations() const {
    static const OperationTable table{
        op("IncreaseMultiplier", &ScoreManager::IncreaseMultiplier),
        op("EndCounting", &ScoreManager::EndCounting),
    };
    return table;
}

void ScoreManager::fields(FieldVisitor& f) {
    f("DriftAngleOffset", DriftAngleOffset);
    f("DriftSpeed", DriftSpeed);
    f("TimeoutThreshold", TimeoutThreshold);
    f("ScoreText", ScoreText, required);
    f("ScoreBG", ScoreBG, required);
    f("TotalScoreText", TotalScoreText, required);
    f("ScoreMultiplierText", ScoreMultiplierText, required);
    f("ScoreCounter", ScoreCounter);
    f("ScoreMultiplier", ScoreMultiplier);
    f("TotalScoreCounter", TotalScoreCounter);
    f("ScoreCounterTimeout", ScoreCounterTimeout);
    f("StartCounterTimeout", StartCounterTimeout);
    f("isDrifting", isDrifting);
    f("cash", cash);
}

}  // namespace cc
