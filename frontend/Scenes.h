#pragma once
// The game's five scenes. A scene is loaded by the enumerator's name.
#include <array>
#include <string_view>

namespace cc {

enum class Scenes {
    Splash = 0,
    MainMenu = 1,
    PlayerSelection = 2,
    LevelSelection = 3,
    Gameplay = 4
};

inline constexpr std::array<std::string_view, 5> kSceneNames{
    "Splash", "MainMenu", "PlayerSelection", "LevelSelection", "Gameplay"};

constexpr std::string_view sceneName(Scenes s) {
    return kSceneNames[static_cast<size_t>(s)];
}

}  // namespace cc
