/*
 * Stores profile values as integer preferences and tells subscribers when a balance is written. A
 * getter supplies the default for a key not yet stored: 0 for coins, gems and the chosen vehicle,
 * 1 for the level counts and the mode. Setters pass the value through without a range check, so
 * callers must bring one that makes sense. Coin and gem setters then run their listeners
 * synchronously, before returning to the caller.
 */
#include "profile/SaveData.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "profile/PrefKeys.h"

namespace cc {

Notification::ListenerId Notification::subscribe(Listener listener) {
    // Appends to a copy, because notify() may be looping over the current list and growing that
    // one could reallocate it mid-loop.
    auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
    const ListenerId id = nextId_++;
    next->emplace_back(id, std::move(listener));
    listeners_ = std::move(next);
    return id;
}

void Notification::unsubscribe(ListenerId id) {
    if (!listeners_) return;
    auto next = std::make_shared<List>();
    for (const auto& entry : *listeners_)
        if (entry.first != id) next->push_back(entry);
    // Equal sizes mean the id matched nothing, so the current list stays and the copy is
    // discarded.
    if (next->size() != listeners_->size()) listeners_ = std::move(next);
}

void Notification::notify() const {
    // Holding the snapshot keeps every listener alive even if one unsubscribes itself.
    const std::shared_ptr<const List> snapshot = listeners_;
    // Null until the first subscription; after the last listener leaves, the list is empty rather
    // than null.
    if (!snapshot) return;
    for (const auto& entry : *snapshot)
        if (entry.second) entry.second();
}

SaveData& SaveData::of(World& world) {
    return world.service<SaveData>();
}

SaveData& SaveData::of(const Behaviour& behaviour) {
    return of(behaviour.world());
}

PlayerPrefs& SaveData::store() const {
    return world_.prefs();
}

int SaveData::Coins() const {
    return store().getInt(PrefKeys::coins, 0);
}
void SaveData::setCoins(int value) {
    store().setInt(PrefKeys::coins, value);
    // Runs even when the value is unchanged. A listener that calls setCoins() itself re-enters
    // here, so it needs a condition that ends the recursion.
    allCashUpdate.notify();
}

int SaveData::Gems() const {
    return store().getInt(PrefKeys::gems, 0);
}
void SaveData::setGems(int value) {
    store().setInt(PrefKeys::gems, value);
    allGemsUpdate.notify();
}

int SaveData::finalPlayer() const {
    return store().getInt(PrefKeys::selectedPlayer, 0);
}
void SaveData::setFinalPlayer(int value) {
    store().setInt(PrefKeys::selectedPlayer, value);
}

int SaveData::Level() const {
    return store().getInt(PrefKeys::Level, 1);
}
void SaveData::setLevel(int value) {
    store().setInt(PrefKeys::Level, value);
}

int SaveData::LevelDrift() const {
    return store().getInt(PrefKeys::LevelDrift, 1);
}
void SaveData::setLevelDrift(int value) {
    store().setInt(PrefKeys::LevelDrift, value);
}

int SaveData::LevelWood() const {
    return store().getInt(PrefKeys::LevelWood, 1);
}
void SaveData::setLevelWood(int value) {
    store().setInt(PrefKeys::LevelWood, value);
}

int SaveData::LevelRace() const {
    return store().getInt(PrefKeys::LevelRace, 1);
}
void SaveData::setLevelRace(int value) {
    store().setInt(PrefKeys::LevelRace, value);
}

int SaveData::ModeID() const {
    return store().getInt(PrefKeys::playMode, 1);
}
void SaveData::setModeID(int value) {
    store().setInt(PrefKeys::playMode, value);
}

}  // namespace cc
