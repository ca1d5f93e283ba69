#pragma once

#include <string>
#include <string_view>

// Every preference key the game uses. The keys are the save format of existing profiles: they are
// case-sensitive and spelled exactly as stored, odd spellings included. Each constant is named
// after its key.
namespace cc::PrefKeys {

// Profile, balances and progress.
inline constexpr std::string_view coins = "coins";
inline constexpr std::string_view gems = "gems";
// The fortune wheel's default GameCurrencyPlayerPref: a copy of the coin balance.
inline constexpr std::string_view COINS_COUNT = "COINS_COUNT";
inline constexpr std::string_view selectedPlayer = "selectedPlayer";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view LevelRace = "LevelRace";
inline constexpr std::string_view LevelDrift = "LevelDrift";
inline constexpr std::string_view LevelWood = "LevelWood";
inline constexpr std::string_view Mode = "Mode";  // 0 free roam, 1 race, 2 drift, 3 wooden ramp
inline constexpr std::string_view playMode = "playMode";
inline constexpr std::string_view ToyCar = "ToyCar";
// Followed by a vehicle id in decimal; "Purchased" when that vehicle is unlocked.
inline constexpr std::string_view UnlockedPlayerPrefix = "UnlockedPlayer";
inline constexpr std::string_view PurchasedValue = "Purchased";  // the value, not a key
// Followed by a vehicle id in decimal: reward videos watched toward unlocking it.
inline constexpr std::string_view WatchVidePrefix = "WatchVide";

// Consumables.
inline constexpr std::string_view NOS = "NOS";
inline constexpr std::string_view JumpCar = "JumpCar";
inline constexpr std::string_view RampValue = "RampValue";
inline constexpr std::string_view SpinAvail = "SpinAvail";

// Settings and profile.
inline constexpr std::string_view musicVolume = "musicVolume";  // float, 0 to 1
inline constexpr std::string_view cotrolset = "cotrolset";  // 0 buttons, 1 steering wheel, 2 tilt
inline constexpr std::string_view DriftSet = "DriftSet";
inline constexpr std::string_view GRAPH = "GRAPH";
inline constexpr std::string_view QualityLevel = "QualityLevel";  // "Low", "Medium" or "High"
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view Age = "Age";
inline constexpr std::string_view ProfilePanel = "ProfilePanel";
inline constexpr std::string_view Spiner = "Spiner";
inline constexpr std::string_view DR = "DR";
inline constexpr std::string_view OnceOne = "OnceOne";  // first-run marker: existence alone counts
inline constexpr std::string_view PrivacyPolice = "PrivacyPolice";
inline constexpr std::string_view Cutscen = "Cutscen";

// Fortune wheel, offers and daily reward.
inline constexpr std::string_view RadomValue = "RadomValue";
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr std::string_view TIMER_KEY = "TIMER_KEY";
inline constexpr std::string_view PanelRandomValue = "PanelRandomValue";
inline constexpr std::string_view MissionRandomValue = "MissionRandomValue";
// Followed by a day index 0 to 6: 1 when that day was claimed in the current cycle.
inline constexpr std::string_view DayPrefix = "Day";
inline constexpr int DayCount = 7;
inline constexpr std::string_view lastClaimedDay = "lastClaimedDay";
inline constexpr std::string_view clicked = "clicked";
inline constexpr std::string_view LastClaimed = "LastClaimed";
inline constexpr std::string_view Timepassed = "Timepassed";  // float seconds
inline constexpr std::string_view LeaveTimeData = "LeaveTimeData";

// Written or read but without influence on behaviour.
inline constexpr std::string_view loadInterstitialAD = "loadInterstitialAD";
inline constexpr std::string_view testDrive = "testDrive";

// "UnlockedPlayer7" for vehicle id 7.
inline std::string UnlockedPlayerKey(int vehicleId) {
    return std::string(UnlockedPlayerPrefix) + std::to_string(vehicleId);
}
// "WatchVide7" for vehicle id 7.
inline std::string WatchVideKey(int vehicleId) {
    return std::string(WatchVidePrefix) + std::to_string(vehicleId);
}
// "Day0" to "Day6".
inline std::string DayKey(int dayIndex) {
    return std::string(DayPrefix) + std::to_string(dayIndex);
}

}  // namespace cc::PrefKeys
