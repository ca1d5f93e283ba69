#include "profile/CashUpdate.h"

#include <string>

namespace cc {

void CashUpdate::Awake() {
    database = &SaveData::of(*this);
}

Notification* CashUpdate::followed() {
    if (!database) database = &SaveData::of(*this);
    if (cash) return &database->allCashUpdate;
    if (gems) return &database->allGemsUpdate;
    return nullptr;
}

void CashUpdate::OnEnable() {
    subscribedTo_ = followed();
    if (!subscribedTo_) return;
    // The label is destroyed with its scene; a Ref keeps a late call harmless.
    Ref<CashUpdate> self(this);
    listener_ = subscribedTo_->subscribe([self] {
        if (CashUpdate* label = self.get()) label->updateCash();
    });
}

void CashUpdate::OnDisable() {
    if (subscribedTo_) subscribedTo_->unsubscribe(listener_);
    subscribedTo_ = nullptr;
    listener_ = 0;
}

void CashUpdate::Start() {
    updateCash();
}

void CashUpdate::updateCash() {
    if (!database) database = &SaveData::of(*this);
    if (cash) {
        if (Text* t = CashText.get()) t->text = std::to_string(database->Coins());
    } else if (gems) {
        if (Text* t = GemsText.get()) t->text = std::to_string(database->Gems());
    }
}

void CashUpdate::fields(FieldVisitor& f) {
    // One of the two is set: the label of the balance it shows.
    f("CashText", CashText);
    f("GemsText", GemsText);
    f("cash", cash);
    f("gems", gems);
}

const OperationTable& CashUpdate::operations() const {
    static const OperationTable table{op("updateCash", &CashUpdate::updateCash)};
    return table;
}

}  // namespace cc
