#pragma once
// What the game shows when started without a window or a script: a short
// drive in the gameplay scene, a race won and its coins.
namespace cc {
inline constexpr const char* kDemoScript = R"(# City Cruise headless demo
echo Loading the gameplay scene with the first car of the garage
pref set selectedPlayer int 0
load Gameplay
frames 5
expect event Gameplay_Started
echo Getting into it
click EnterBtn
echo Full throttle for three seconds
drive Player_0 1 0 0
wait 3
expect speed Player_0 > 30
drive Player_0 0 0 0 1 0
wait 2
echo Into the first race's start zone: the game slows to a tenth and offers the race
move Player_0 40 0.5 -30 180
wait 0.3
expect timescale 0.1
expect active RacePrompt true
echo Taking the race and crossing the line before the opponent
click Dialogs/RacePrompt/PlayBtn
frames 2
move Player_0 40 0.5 -330 180
wait 1.7
expect pref coins 400
echo Won: 400 coins
wait 3.1
expect active ParkComple true
echo Demo finished
)";
}  // namespace cc
