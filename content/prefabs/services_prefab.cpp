/*
 * Builds the sound manager with its child music objects and the ad handler, fills in their fields
 * in code, and returns the new component so the caller can go on using it.
 */
#include "content/prefabs/services_prefab.h"

#include "platform/platform_services.h"

namespace cc::prefabs {

namespace {
Ref<GameObject> loop(World& world, GameObject& parent, const std::string& name,
                     const std::string& clip) {
    GameObject& o = world.createObject(name, &parent.transform());
    auto& source = o.addComponent<AudioSource>();
    source.clip = AudioClip{clip, 0};
    source.loop = true;
    source.volume = 0.5f;
    // Switched off last, once the source has its clip, looping and volume.
    o.setActive(false);  // the manager switches on the music of the scene
    return Ref<GameObject>(o);
}
}  // namespace

SoundManager& buildSoundManager(World& world) {
    GameObject& root = world.createObject("SoundManager");
    auto& manager = root.addComponent<SoundManager>();
    auto& oneShots = root.addComponent<AudioSource>();
    // Unlike the loops, this object stays active, so its source must not start by itself on
    // waking.
    oneShots.playOnAwake = false;
    manager.soundSource = Ref<AudioSource>(oneShots);
    manager.buttonMainSound = AudioClip{"click", 0.08f};
    manager.Dog = AudioClip{"dog", 0.5f};
    manager.Cat = AudioClip{"cat", 0.6f};
    // Menu and garage play the same clip but get separate objects, so each can be switched without
    // touching the other.
    manager.mainMenuSound = loop(world, root, "mainMenuSound", "music_menu");
    manager.GarageSound = loop(world, root, "GarageSound", "music_menu");
    manager.gamePlaySound = loop(world, root, "gamePlaySound", "music_gameplay");
    manager.callertune = loop(world, root, "callertune", "ring");
    return manager;
}

MaxSDK_Handler& buildAdService(World& world) {
    auto& handler = world.createObject("MaxSDK_Handler").addComponent<MaxSDK_Handler>();
    // Without platform services in this world, the handler keeps the unit id it was constructed
    // with.
    if (PlatformServices* services = PlatformServices::of(world))
        handler.AndroidAdmob_ID.RewardadUnitId = services->settings.rewardedAdUnitId;
    return handler;
}

}  // namespace cc::prefabs
