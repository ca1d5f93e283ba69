#pragma once
// The sound service's object tree: a one-shot source, one looping music
// object per kind of scene and the phone's ring tone, all with clips the
// desktop front end synthesises.
#include "frontend/SoundManager.h"

namespace cc::prefabs {

// Creates it in the scene being built; it moves itself to the persistent
// scene when it wakes. Scenes call this only when no SoundManager exists.
SoundManager& buildSoundManager(World& world);

}  // namespace cc::prefabs
