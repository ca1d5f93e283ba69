#pragma once
namespace cc {
class World;
// "AdsFixture": a developer scene for the ad service and the analytics
// start-up: the persistent MaxSDK_Handler, MyFirebase, SolarEngineInit,
// GDPR_Manager, a coins label and a button whose rewarded video pays 150
// coins ("Canvas/RewardBtn").
void registerAdsFixture(World& world);
}  // namespace cc
