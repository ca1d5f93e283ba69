#pragma once
// The garage's records: one vehicle with its stat bars and unlock terms, and
// the UI references the garage (PlayerSelection) and the in-world unlock
// panel (PlayerCarStatus) refresh.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cc {

class Image;
class Text;

struct PlayerAttributes {
    int playerID = 0;  // identity in the unlock keys
    Ref<GameObject> PlayerObject;
    // Bar fills in percent, 0..100.
    int Speed = 0, Health = 0, Acceleration = 0, Nitro = 0;
    // Numbers written beside the bars.
    float Speed_stat = 0, Health_stat = 0, Acceleration_stat = 0, Nitro_stat = 0;
    bool Locked = false;
    // Tested in this order; the first one set decides.
    bool UnlockThroughCoins = false;
    bool UnlockThroughGems = false;
    bool UnlockThroughWatchVideo = false;
    int CoinsPrice = 0;  // coins or gems, whichever kind applies
    int VideosToUnlock = 0;

    void fields(FieldVisitor& f);
};

// The in-world panel's record: the same, plus the picture it shows.
struct PlayerAttrib : PlayerAttributes {
    std::string Car;  // sprite name of the vehicle's picture
    void fields(FieldVisitor& f);
};

// What both panels refresh.
struct Stats_Elements {
    Ref<Image> Speed_Bar, Handling_Bar, Acceleration_Bar, NITRO;
    Ref<Text> Speed_text, Handling_text, Acceleration_text, NITRO_text;
    Ref<GameObject> PlayBtn;
    // Its second child's first child is an image showing the currency icon.
    Ref<GameObject> BuyButton;
    Ref<GameObject> buywithWatchVideo;
    Ref<Text> playerPrice;
    Ref<GameObject> priceObject;
    Ref<GameObject> NotEnoughCurrency;
    std::vector<std::string> Currency;  // icon sprites: 0 coin, 1 gem

    void fields(FieldVisitor& f);
};

// The garage's: the panel's, plus its scene change, browsing and customising.
struct Selection_Elements : Stats_Elements {
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> NextBtn, PrevBtn;
    Ref<GameObject> customizedButton;

    void fields(FieldVisitor& f);
};

}  // namespace cc
