#pragma once
// A label that shows the coin or the gem balance and follows its changes.
#include "platform/engine.h"
#include "platform/ui.h"
#include "profile/SaveData.h"

namespace cc {

class CashUpdate : public Behaviour {
    CC_COMPONENT(CashUpdate)
  public:
    Ref<Text> CashText;  // label for coins
    Ref<Text> GemsText;  // label for gems
    bool cash = false;   // this label shows coins; wins when both are set
    bool gems = false;   // this label shows gems

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void updateCash();

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    Notification* followed();

    SaveData* database = nullptr;
    Notification::ListenerId listener_ = 0;
    Notification* subscribedTo_ = nullptr;
};

}  // namespace cc
