/*
 * Applies a quality choice from 0 to 2 to the button highlights, the saved preferences and the
 * world's QualitySettings. controlSet lights one highlight and stores the index, then passes the
 * id to updateGraphics, which stores the level's name and sets the level. loadGraphic replays the
 * stored index through controlSet.
 */
#include "frontend/GraphicSetting.h"

#include <string_view>

#include "frontend/SoundManager.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "profile/PrefKeys.h"

namespace cc {

namespace {
constexpr std::string_view kNames[] = {"Low", "Medium", "High"};
}

QualitySettings& GraphicSetting::qualityOf(World& world) {
    if (QualitySettings* q = world.findObjectOfType<QualitySettings>()) return *q;
    GameObject& o = world.createObject("QualitySettings");
    // The object is kept across scene loads, so a later call finds this one instead of creating
    // another.
    world.dontDestroyOnLoad(o);
    return o.addComponent<QualitySettings>();
}

void GraphicSetting::Start() {
    if (!world().prefs().hasKey(PrefKeys::QualityLevel)) updateGraphics(1);
    loadGraphic();
}

void GraphicSetting::loadGraphic() {
    controlSet(world().prefs().getInt(PrefKeys::GRAPH, 0));
}

void GraphicSetting::controlSet(int ID) {
    if (ID >= 0 && ID <= 2) {
        for (size_t i = 0; i < GLOW.size(); ++i)
            if (GameObject* g = GLOW[i].get()) g->setActive(int(i) == ID);
        world().prefs().setInt(PrefKeys::GRAPH, ID);
    }
    updateGraphics(ID);
}

void GraphicSetting::updateGraphics(int graphicID) {
    // Checked again here because updateGraphics is also an operation of its own; an id such as 3
    // would read past the end of kNames.
    if (graphicID < 0 || graphicID > 2) return;
    world().prefs().setString(PrefKeys::QualityLevel, kNames[graphicID]);
    qualityOf(world()).setLevel(graphicID);
    SoundManager::playButtonClick();
}

const OperationTable& GraphicSetting::operations() const {
    static const OperationTable table{op("controlSet", &GraphicSetting::controlSet),
                                      op("updateGraphics", &GraphicSetting::updateGraphics),
                                      op("loadGraphic", &GraphicSetting::loadGraphic)};
    return table;
}

void GraphicSetting::fields(FieldVisitor& f) {
    f("GLOW", GLOW);
}

}  // namespace cc
