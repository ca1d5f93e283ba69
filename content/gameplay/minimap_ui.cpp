#include "content/gameplay/minimap_ui.h"

#include "content/gameplay/ui_parts.h"
#include "content/world/city.h"
#include "gameplay/GameController.h"
#include "platform/minimap.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {

namespace {

// The map of one body, following `body` (its parent when `under`).
MiniMapCamera& bodyMap(World& w, const char* name, GameObject& body, bool under) {
    GameObject& anchor = w.createObject(name, under ? &body.transform() : nullptr);
    // Its own camera, which the map takes over: trees and lamps would be
    // specks at the map's size and cost a draw each.
    Camera& view = w.createObject("MapCamera", &anchor.transform()).addComponent<Camera>();
    view.cullingMask = ~(1u << kStreetPropsLayer);
    auto& map = anchor.addComponent<MiniMapCamera>();
    if (!under) map.target = Ref<Transform>(body.transform());
    return map;
}

}  // namespace

void buildMinimap(World& w, GameObject& hud, GameController& gc, const WorldVehicles& rides) {
    // The car's map follows the car driven; the start drives the chosen one.
    MiniMapCamera* car = nullptr;
    const int chosen = SaveData::of(w).finalPlayer();
    if (chosen >= 0 && size_t(chosen) < gc.players.size())
        if (GameObject* chosenCar = gc.players[size_t(chosen)].get())
            car = &bodyMap(w, "CarMiniMap", *chosenCar, false);
    if (car) gc.CarMiniMap = Ref<MiniMapCamera>(*car);
    if (rides.bike) gc.BikeMiniMap = Ref<MiniMapCamera>(bodyMap(w, "BikeMiniMap", *rides.bike, true));
    if (rides.helicopter)
        gc.HeliMiniMap = Ref<MiniMapCamera>(bodyMap(w, "HeliMiniMap", *rides.helicopter, true));
    if (GameObject* walker = gc.CharPlayer.get())
        gc.TpsMinimap = Ref<MiniMapCamera>(bodyMap(w, "TpsMinimap", *walker, true));

    GameObject& frame = ui::panel(w, "MiniMap", hud, {40, 320, 260, 260}, {0, 0, 0, 0.6f});
    Image& picture = *ui::panel(w, "MiniMapImage", frame, {6, 6, 248, 248}, Color::white())
                          .getComponent<Image>();
    auto& renderer = frame.addComponent<MiniMapRenderer>();
    renderer.mapImage = Ref<Image>(picture);
    // Only the shown map's camera draws: one extra small pass a frame.
    renderer.showMap(car);
    gc.MiniMap = Ref<MiniMapRenderer>(renderer);
}

}  // namespace cc
