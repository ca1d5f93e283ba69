#pragma once
// One level of a level list, filled in by the scene; never persisted.
#include <string>

#include "platform/engine.h"

namespace cc {

struct Level_Data {
    Ref<GameObject> LevelObject;  // everything of the level; active only while it is played
    Ref<Transform> SpawnPoint;    // where the player's vehicle is put
    std::string Objectives;       // objective text; empty for none
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool isRewardBase = false;
    int coinReward = 0;
    int gemReward = 0;  // declared for the level; nothing pays it

    void fields(FieldVisitor& f);
};

}  // namespace cc
