#include "content/gameplay/minimap_ui.h"

#include "content/gameplay/ui_parts.h"
#include "gameplay/GameController.h"
#include "platform/minimap.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

MiniMapCamera& mapOn(World& w, GameObject& body) {
    GameObject& anchor = w.createObject("MiniMapCamera", &body.transform());
    return anchor.addComponent<MiniMapCamera>();
}

}  // namespace

void buildMinimap(World& w, GameObject& hud, GameController& gc, const WorldVehicles& rides) {
    MiniMapCamera* shown = nullptr;
    const int chosen = SaveData::of(w).finalPlayer();
    for (size_t i = 0; i < gc.players.size(); ++i)
        if (GameObject* car = gc.players[i].get()) {
            MiniMapCamera& map = mapOn(w, *car);
            if (int(i) == chosen) shown = &map;
        }
    for (GameObject* ride : {rides.bike, rides.helicopter})
        if (ride) mapOn(w, *ride);
    if (GameObject* walker = gc.CharPlayer.get()) mapOn(w, *walker);

    GameObject& frame = ui::panel(w, "MiniMap", hud, {40, 320, 260, 260}, {0, 0, 0, 0.6f});
    Image& picture = *ui::panel(w, "MiniMapImage", frame, {6, 6, 248, 248}, Color::white())
                          .getComponent<Image>();
    auto& renderer = frame.addComponent<MiniMapRenderer>();
    renderer.mapImage = Ref<Image>(picture);
    renderer.showMap(shown);
}

}  // namespace cc
