// The paint customiser.
#include <cstdio>

#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/vehicle.h"

namespace cc {

// A saved colour replaces the default only if all four numbers parse; otherwise paintColor stays
// as set. apply() runs either way.
void VehicleCustomizer::Start() {
    if (!saveKey.empty() && world().prefs().hasKey(saveKey)) {
        const std::string saved = world().prefs().getString(saveKey);
        Color c;
        if (std::sscanf(saved.c_str(), "%f %f %f %f", &c.r, &c.g, &c.b, &c.a) == 4) paintColor = c;
    }
    apply();
}

// Shows the colour first, then stores it as four decimals in the order Start() reads back. An
// empty saveKey means it is not remembered.
void VehicleCustomizer::paint(Color color) {
    paintColor = color;
    apply();
    if (!saveKey.empty()) {
        char text[96];
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", color.r, color.g, color.b, color.a);
        world().prefs().setString(saveKey, text);
    }
}

// Without a renderer or material nothing is drawn, but paintColor keeps the choice.
void VehicleCustomizer::apply() {
    if (MeshRenderer* r = body.get())
        if (MaterialPtr m = r->material(std::size_t(paintMaterial))) m->setColor(paintColor);
}

void VehicleCustomizer::fields(FieldVisitor& f) {
    f("body", body, required);
    f("paintMaterial", paintMaterial);
    f("paint", paintColor);
    f("saveKey", saveKey);
}

}  // namespace cc
