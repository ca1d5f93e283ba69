/*
 * Keeps a prompt panel in step with a start zone's countdown. LateUpdate compares the zone's
 * counting state with the last one seen and acts only on a change; when counting starts, the
 * panel's buttons and text are rewritten for this zone. Play then stores the level, starts it by
 * operation name and closes the panel.
 */
#include "content/gameplay/zone_prompt.h"

#include "gameplay/GameController.h"
#include "levels/StartZone.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {

namespace {
Button* buttonIn(GameObject& panel, std::string_view name) {
    Transform* t = panel.transform().find(name);
    return t ? t->gameObject().getComponent<Button>() : nullptr;
}
}  // namespace

// A missing zone is treated as not counting, so a panel owned here is hidden again when its zone
// goes away.
void ZonePrompt::LateUpdate() {
    StartZone* z = zone.get();
    const bool counting = z && z->TimerReset;
    if (counting == offered_) return;
    offered_ = counting;
    if (counting) takePanel();
    if (ownsPanel)
        if (GameObject* p = panel.get()) p->setActive(counting);
}

void ZonePrompt::takePanel() {
    GameObject* p = panel.get();
    if (!p) return;
    if (Button* play = buttonIn(*p, "PlayBtn")) {
        // Prompts can share a panel; a listener left by an earlier zone would start that zone's
        // level as well.
        play->onClick.removeAllListeners();
        play->onClick.addListener(*this, "Play");
    }
    if (Button* no = buttonIn(*p, "NoBtn"); no && zone) {
        no->onClick.removeAllListeners();
        no->onClick.addListener(*zone.get(), "declin");
    }
    if (Transform* t = p->transform().find("objectiveText"); t && !objective.empty())
        if (Text* text = t->gameObject().getComponent<Text>()) text->text = objective;
}

void ZonePrompt::Play() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // A free-drive level takes its timing from the current level.
    SaveData& data = SaveData::of(*this);
    if (operation == "ActiveLevel") data.CurrentLevel = level;
    if (operation == "ActiveLevelRace") data.CurrentLevelRace = level;
    if (operation == "ActiveLevelMegaRam") data.CurrentLevelDrift = level;
    gc->call(operation, level);
    if (GameObject* p = panel.get()) p->setActive(false);
}

const OperationTable& ZonePrompt::operations() const {
    // The click listener refers to Play by this string, so the two must match.
    static const OperationTable table{op("Play", &ZonePrompt::Play)};
    return table;
}

void ZonePrompt::fields(FieldVisitor& f) {
    f("zone", zone, required);
    f("panel", panel, required);
    f("ownsPanel", ownsPanel);
    f("operation", operation);
    f("level", level);
    f("objective", objective);
    f.shown("offered", offered_);
}

}  // namespace cc
