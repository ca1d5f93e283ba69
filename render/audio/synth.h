#pragma once
// Sounds made at run time, so the game needs no audio files: each clip name
// picks one of a few kinds, rendered once into mono float samples.
#include <string_view>
#include <vector>

namespace cc::render {

enum class SoundKind {
    Click,          // UI buttons
    Engine,         // one seamless cycle group of an engine note; pitch follows speed
    Ring,           // a phone ringing: two bursts, then a pause (loops)
    Dog,            // two barks
    Cat,            // a meow
    Tick,           // a wheel's peg ticking past
    MusicMenu,      // calm loop for menus, garage and level selection
    MusicGameplay,  // driving loop with drums
    Blip,           // anything not recognised: short and neutral
};

// By the clip's name, case ignored: exact names ("click", "engine", "ring",
// "dog", "cat", "tick", "music_menu", "music_gameplay") first, then words the
// name contains ("EngineIdle", "button_click", "DogBark", "wheel_tick",
// "music_level"...). Anything else is a Blip.
SoundKind soundKindFor(std::string_view clipName);

// Whether the kind's samples end where they begin, so they can loop without a click.
bool loopsSeamlessly(SoundKind kind);

std::vector<float> synthesize(SoundKind kind, int sampleRate);

}  // namespace cc::render
