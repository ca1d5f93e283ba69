#include "levels/level_helpers.h"

#include <optional>
#include <string>
#include <variant>

#include "gameplay/GameController.h"
#include "platform/log.h"
#include "profile/SaveData.h"

namespace cc::levels {

namespace {

// One top-level member of a field list by name; lists and groups are skipped.
class MemberFinder final : public FieldVisitor {
  public:
    explicit MemberFinder(std::string_view name) : name_(name) {}
    void leaf(std::string_view name, FieldValue value) override {
        if (depth_ == 0 && name == name_)
            if (bool** b = std::get_if<bool*>(&value)) flag = **b;  // read now: may be a shown copy
    }
    void ref(std::string_view name, const RefField& f, Wiring) override {
        if (depth_ == 0 && name == name_ && !reference) reference = f;
    }
    void beginGroup(std::string_view) override { ++depth_; }
    void endGroup() override { --depth_; }
    void beginList(std::string_view) override { ++depth_; }
    void endList() override { --depth_; }

    bool flag = false;
    std::optional<RefField> reference;

  private:
    std::string_view name_;
    int depth_ = 0;
};

}  // namespace

bool gameControllerFlag(std::string_view field) {
    GameController* gc = GameController::instance;
    if (!gc) return false;
    MemberFinder finder(field);
    gc->fields(finder);
    return finder.flag;
}

Object* gameControllerRef(std::string_view field) {
    GameController* gc = GameController::instance;
    if (!gc) return nullptr;
    MemberFinder finder(field);
    gc->fields(finder);
    return finder.reference ? finder.reference->get(finder.reference->ref) : nullptr;
}

bool setGameControllerObject(std::string_view field, GameObject* value) {
    GameController* gc = GameController::instance;
    if (!gc) return false;
    MemberFinder finder(field);
    gc->fields(finder);
    if (!finder.reference) return false;
    finder.reference->set(finder.reference->ref, value);
    return true;
}

void addCoins(World& world, int amount) {
    SaveData& data = SaveData::of(world);
    data.setCoins(data.Coins() + amount);
}

bool callGameControllerIfPresent(std::string_view operation) {
    GameController* gc = GameController::instance;
    if (!gc) return false;
    if (!gc->operations().find(operation)) {
        logWarn("GameController has no " + std::string(operation) + " yet; skipped");
        return false;
    }
    gc->call(operation);
    return true;
}

void payFinishReward(World& world, int coins) {
    if (GameController* gc = GameController::instance)
        setShown(gc->Game_Elements.levelCompleteText, false);
    addCoins(world, coins);
}

void showFinishPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    setShown(gc->Game_Elements.levelCompleteText, false);
    setShown(gc->ParkComple, true);
}

}  // namespace cc::levels
