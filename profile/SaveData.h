#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cc {

class PlayerPrefs;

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
class SaveData {
  public:
    // The single instance, created on first use and alive for the whole run.
    static SaveData& instance();

    // The store every SaveData property goes through; the runtime attaches it when the game
    // world starts. Until then, or after attach(nullptr), a private in-memory store stands in.
    static void attach(PlayerPrefs* prefs);

    // Told after every write of Coins / Gems, once the new value is stored.
    static constinit Notification allCashUpdate;
    static constinit Notification allGemsUpdate;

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

    // Puts the in-memory fields back to their values at creation, as when the game starts again.
    void resetForNewRun();

  private:
    SaveData() = default;
    static PlayerPrefs& store();
};

}  // namespace cc
