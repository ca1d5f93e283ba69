#pragma once
// What the game shows when started without a window or a script.
namespace cc {
inline constexpr const char* kDemoScript = R"(# City Cruise headless demo
echo Loading the runtime fixture scene
load RuntimeFixture
print Ball
echo Moving the ball into the zone
move Ball 0 1 0
frames 5
expect text ZoneLabel "Ball entered"
echo Slow motion: a one-second delay takes ten seconds at time scale 0.1
timescale 0.1
call Timer Arm
wait 9.5
expect active Bell false
wait 1
expect active Bell true
timescale 1
echo Demo finished
)";
}  // namespace cc
