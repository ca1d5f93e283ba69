#pragma once
// The services that outlive scenes, as object trees. The sound service: a
// one-shot source, one looping music object per kind of scene and the phone's
// ring tone, all with clips the desktop front end synthesises. The ad service:
// its rewarded unit from the platform settings.
#include "ads/MaxSDK_Handler.h"
#include "frontend/SoundManager.h"

namespace cc::prefabs {

// Creates it in the scene being built; it moves itself to the persistent
// scene when it wakes. Scenes call this only when no SoundManager exists.
SoundManager& buildSoundManager(World& world);
// Likewise the ad service, named "MaxSDK_Handler".
MaxSDK_Handler& buildAdService(World& world);

}  // namespace cc::prefabs
