/*
 * Implements small probes that turn engine events into state a script can read: trigger contacts,
 * a delayed call, a per-frame sequence and a coin change. Console scripts reach them by the names
 * in their operation tables, and results show in a label, an object's active flag or the saved
 * coins.
 */
#include "content/dev/fixture_behaviours.h"

#include "platform/analytics.h"
#include "profile/SaveData.h"

namespace cc {

void ZoneProbe::OnTriggerEnter(Collider& other) {
    ++enters;
    if (Text* t = label.get()) t->text = other.gameObject().name + " entered";
}

// The label holds just the latest event: if two objects are inside and one leaves, it reads "left"
// although the other remains.
void ZoneProbe::OnTriggerExit(Collider& other) {
    if (Text* t = label.get()) t->text = other.gameObject().name + " left";
}

void DelayProbe::Ring() {
    if (GameObject* b = Bell.get()) b->setActive(true);
}

// The pending call is cancelled before the bell is hidden; otherwise a bell reset within the delay
// would still ring afterwards.
void DelayProbe::Reset() {
    cancelInvoke("Ring");
    if (GameObject* b = Bell.get()) b->setActive(false);
}

const OperationTable& DelayProbe::operations() const {
    static const OperationTable table{op("Arm", &DelayProbe::Arm), op("Ring", &DelayProbe::Ring),
                                      op("Reset", &DelayProbe::Reset)};
    return table;
}

// The loop has no exit of its own, so the co_await is what hands each frame back to the engine.
Sequence FrameCounter::countFrames() {
    for (;;) {
        ++count;
        if (Text* t = label.get()) t->text = std::to_string(count);
        co_await nextFrame();
    }
}

const OperationTable& FrameCounter::operations() const {
    static const OperationTable table{op("Begin", &FrameCounter::Begin)};
    return table;
}

void Wallet::AddCoins(int amount) {
    SaveData& save = SaveData::of(*this);
    save.setCoins(save.Coins() + amount);
    world().analytics().logEvent("Fixture_Coins_Added", {{"amount", double(amount)}});
}

const OperationTable& Wallet::operations() const {
    static const OperationTable table{op("AddCoins", &Wallet::AddCoins)};
    return table;
}

}  // namespace cc
