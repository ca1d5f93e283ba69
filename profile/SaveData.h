#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cc {

class Behaviour;
class PlayerPrefs;
class World;

// A list of argument-less callbacks. Each subscription gets its own id, so a listener removes
// exactly itself even when two listeners are the same function. Changes replace the list as a
// whole: a notification runs the listeners present when it starts, and a listener added or
// removed meanwhile takes effect from the next one.
class Notification {
  public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;  // never 0

    constexpr Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    ListenerId subscribe(Listener listener);
    // Unknown or already removed ids are ignored.
    void unsubscribe(ListenerId id);
    void notify() const;
    std::size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

  private:
    using List = std::vector<std::pair<ListenerId, Listener>>;
    std::shared_ptr<const List> listeners_;
    ListenerId nextId_ = 1;
};

// The typed front of the profile store: balances, progress and the chosen vehicle and mode, plus
// the level choice carried in memory from level selection into gameplay. Every property reads and
// writes the store at once; nothing is cached.
//
// One per world, made on first use over that world's store (World::prefs(), followed even when the
// store is replaced) and gone with the world. One world runs the whole game, so the level choice
// carries across scene loads; a new world starts with a fresh choice and no listeners.
class SaveData {
  public:
    // The world's profile front.
    static SaveData& of(World& world);
    // The profile front of the world `behaviour` lives in.
    static SaveData& of(const Behaviour& behaviour);

    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    // Told after every write of Coins / Gems, once the new value is stored.
    Notification allCashUpdate;
    Notification allGemsUpdate;

    // In memory only, never persisted.
    int CurrentLevel = 1;  // index into the gameplay scene's level list
    int CurrentLevelDrift = 0;
    int CurrentLevelRace = 0;
    int CurrentPlayer = 0;
    int CurrentLevelWood = 0;

    int Coins() const;
    void setCoins(int value);
    int Gems() const;
    void setGems(int value);
    int finalPlayer() const;  // "selectedPlayer": garage list index of the chosen vehicle
    void setFinalPlayer(int value);
    int Level() const;  // number of unlocked levels
    void setLevel(int value);
    int LevelDrift() const;
    void setLevelDrift(int value);
    int LevelWood() const;
    void setLevelWood(int value);
    int LevelRace() const;
    void setLevelRace(int value);
    int ModeID() const;  // "playMode": mode button chosen in level selection
    void setModeID(int value);

  private:
    friend class World;  // makes it through World::service
    explicit SaveData(World& world) : world_(world) {}
    PlayerPrefs& store() const;

    World& world_;
};

}  // namespace cc
