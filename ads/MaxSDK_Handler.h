#pragma once
// The game's one ad service: starts the ad mediation SDK and serves rewarded
// videos. A feature that pays for a video passes one of its own operations to
// ShowRewardedAd; that operation runs only when the SDK reports the reward.
// Callers look the service up by type (World::findObjectOfType) and skip their
// request when it is absent.
#include <functional>
#include <string>

#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace cc {

class PlatformServices;

// The service's ad unit identifiers, filled in by the scene.
struct AdUnitId {
    std::string RewardadUnitId;
};

class MaxSDK_Handler final : public Behaviour {
    CC_COMPONENT(MaxSDK_Handler)
  public:
    // The reward callback. Pass a bound operation (bindOperation(*this, "RewGrant")) so a
    // caller that is gone by the time the reward comes is skipped, not called.
    using RewardUserDelegate = std::function<void()>;

    static inline MaxSDK_Handler* Instance = nullptr;
    // The pending reward callback: empty until the first show; each show replaces it. Kept by
    // the service, so it goes with the world it was shown in.
    RewardUserDelegate NotifyReward;

    AdUnitId AndroidAdmob_ID;     // from the scene
    AdUnitId maxID;               // in use; AndroidAdmob_ID from creation on
    int Reward_retryAttempt = 0;  // consecutive failed loads; 0 after a load
    int rewarded_imppCount = 0;   // paid rewarded impressions this run

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Stores `callback` and shows the loaded ad; with no ad loaded, does nothing at all.
    void ShowRewardedAd(RewardUserDelegate callback);
    void WatchReward();
    void LoadRewardedAd();
    void rewardDone();

    // Reports of the rewarded unit.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                         const AdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdRevenuePaidEventSolarSDK(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                          const AdInfo& info);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    AdsSdk* sdk() const;
    void OnSdkInitialized();
    void subscribeRewardedReports();
    void unsubscribeRewardedReports();

    // Ids count per event, so each subscription keeps its own.
    struct RewardedListeners {
        ListenerId loaded = 0, loadFailed = 0, displayed = 0, clicked = 0, reward = 0,
                   revenuePrimary = 0, revenueSecond = 0, hidden = 0, displayFailed = 0;
    };

    Ref<PlatformServices> services_;
    ListenerId initListener_ = 0;
    RewardedListeners rewardedListeners_;
};

}  // namespace cc
