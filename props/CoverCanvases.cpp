#include "props/CoverCanvases.h"

namespace cc {

void CoverCanvases::OnEnable() {
    hidden_.clear();
    for (const Ref<Canvas>& c : covered)
        if (Canvas* canvas = c.get(); canvas && canvas->enabled()) {
            canvas->setEnabled(false);
            hidden_.push_back(c);
        }
}

void CoverCanvases::OnDisable() {
    // Only what this panel hid: a canvas switched off by someone else stays off.
    for (const Ref<Canvas>& c : hidden_)
        if (Canvas* canvas = c.get()) canvas->setEnabled(true);
    hidden_.clear();
}

void CoverCanvases::fields(FieldVisitor& f) {
    f("covered", covered);
}

}  // namespace cc
