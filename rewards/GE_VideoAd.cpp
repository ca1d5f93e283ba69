/*
 * Runs a ladder of rewarded videos. A RewardVideo call goes to request, which hands the ad handler
 * a callback named after the rung; that callback, Video1 to Video5, goes to pay, which credits the
 * reward and moves the ladder on. The videoAds counter links payment to buttons.
 */
#include "rewards/GE_VideoAd.h"

#include <string>

#include "ads/MaxSDK_Handler.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {

void GE_VideoAd::Start() {
    Handler = world().findObjectOfType<MaxSDK_Handler>();
    setRung(0, true);
}

// A rung's button with its marks: open (available shown, done hidden) or used
// (closed, available hidden, done shown).
void GE_VideoAd::setRung(int index, bool available) {
    // Index -1 can arrive here: VideoWatched run with videoAds at 0 asks to close button -1, and
    // nothing happens.
    if (index < 0 || size_t(index) >= VideoAdBtns.size()) return;
    Button* button = VideoAdBtns[size_t(index)].get();
    if (!button) return;
    button->interactable = available;
    Transform& t = button->transform();
    if (Transform* mark = t.childCount() > kAvailableMark ? t.child(kAvailableMark) : nullptr)
        mark->gameObject().setActive(available);
    // The done mark is child 4, so a button with fewer than five children only skips that mark.
    if (Transform* mark = t.childCount() > kDoneMark ? t.child(kDoneMark) : nullptr)
        mark->gameObject().setActive(!available);
}

void GE_VideoAd::request(int rung) {
    // The callback is found by text: rung 3 gives "Video3", which must match an entry in
    // operations.
    if (MaxSDK_Handler* ads = Handler.get())
        ads->ShowRewardedAd(bindOperation(*this, "Video" + std::to_string(rung)));
}

void GE_VideoAd::pay(int rung) {
    videoAds += 1;
    // Rungs count from 1 and the table from 0: rung 4 reads entry 3, 800 coins. The index is
    // unchecked, so rung must stay within 1 to 5.
    const Reward& reward = kRewards[size_t(rung - 1)];
    SaveData& data = SaveData::of(*this);
    if (reward.coins) data.setCoins(data.Coins() + reward.coins);
    if (reward.gems) data.setGems(data.Gems() + reward.gems);
    VideoWatched();
}

void GE_VideoAd::VideoWatched() {
    // pay has already raised videoAds, so it is now the index of the next button. After the first
    // payment it is 1: button 1 opens and button 0 closes. At 5 no button is left to open.
    if (videoAds != kVideos) setRung(videoAds, true);
    setRung(videoAds - 1, false);
}

void GE_VideoAd::RewardVideo1() {
    request(1);
}
void GE_VideoAd::RewardVideo2() {
    request(2);
}
void GE_VideoAd::RewardVideo3() {
    request(3);
}
void GE_VideoAd::RewardVideo4() {
    request(4);
}
void GE_VideoAd::RewardVideo5() {
    request(5);
}
void GE_VideoAd::Video1() {
    pay(1);
}
void GE_VideoAd::Video2() {
    pay(2);
}
void GE_VideoAd::Video3() {
    pay(3);
}
void GE_VideoAd::Video4() {
    pay(4);
}
void GE_VideoAd::Video5() {
    pay(5);
}

const OperationTable& GE_VideoAd::operations() const {
    using G = GE_VideoAd;
    static const OperationTable table{
        op("RewardVideo1", &G::RewardVideo1),
        op("RewardVideo2", &G::RewardVideo2),
        op("RewardVideo3", &G::RewardVideo3),
        op("RewardVideo4", &G::RewardVideo4),
        op("RewardVideo5", &G::RewardVideo5),
        op("Video1", &G::Video1),
        op("Video2", &G::Video2),
        op("Video3", &G::Video3),
        op("Video4", &G::Video4),
        op("Video5", &G::Video5),
        op("VideoWatched", &G::VideoWatched),
    };
    return table;
}

void GE_VideoAd::fields(FieldVisitor& f) {
    f("VideoAdBtns", VideoAdBtns, required);
    f("watchedVideos", watchedVideos);
    f("videoAds", videoAds);
    f("Handler", Handler);
}

}  // namespace cc
