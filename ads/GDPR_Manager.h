#pragma once
// Asks for data-processing consent through the consent SDK: an information
// update on the first frame, then a form that is loaded whenever one is
// available and shown only while consent is required. Nothing in the game
// waits for or reads the answer; failures are logged and end the flow.
#include <memory>

#include "platform/consent_sdk.h"
#include "platform/engine.h"

namespace cc {

class GDPR_Manager final : public Behaviour {
    CC_COMPONENT(GDPR_Manager)
  public:
    std::shared_ptr<ConsentForm> _consentForm;  // the last form loaded

    void Start() override;

    void OnConsentInfoUpdated(ConsentResult error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, ConsentResult error);
    void OnShowForm(ConsentResult error);

    const OperationTable& operations() const override;
    void fields(FieldVisitor& f) override;

  private:
    ConsentSdk* sdk() const;
};

}  // namespace cc
