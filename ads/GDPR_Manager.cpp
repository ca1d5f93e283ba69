/*
 * Runs the consent flow as a chain of asynchronous SDK calls, where the callback of one step
 * starts the next: information update, form load, form display, then another load. Each callback
 * captures a Ref and tests it before use, so an answer that comes after the component is gone is
 * dropped. The SDK is looked up again at each step instead of being stored, and an error or an
 * absent SDK ends the chain there.
 */
#include "ads/GDPR_Manager.h"

#include "platform/log.h"
#include "platform/platform_services.h"

namespace cc {

// Null both when the world has no services and when they hold no consent SDK; callers treat the
// two alike.
ConsentSdk* GDPR_Manager::sdk() const {
    PlatformServices* services = PlatformServices::of(world());
    return services ? services->consent.get() : nullptr;
}

void GDPR_Manager::Start() {
    ConsentSdk* consent = sdk();
    if (!consent) {
        logWarn("GDPR_Manager: no consent SDK installed");
        return;
    }
    ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    params.consentDebugSettings.debugGeography = DebugGeography::EEA;
    params.consentDebugSettings.testDeviceHashedIds = {};
    Ref<GDPR_Manager> self(this);
    consent->requestConsentInfoUpdate(params, [self](ConsentResult error) {
        if (GDPR_Manager* m = self.get()) m->OnConsentInfoUpdated(std::move(error));
    });
}

void GDPR_Manager::OnConsentInfoUpdated(ConsentResult error) {
    if (error) {
        logError(error->message);
        return;
    }
    ConsentSdk* consent = sdk();
    if (consent && consent->isConsentFormAvailable()) LoadConsentForm();
}

void GDPR_Manager::LoadConsentForm() {
    ConsentSdk* consent = sdk();
    if (!consent) return;
    Ref<GDPR_Manager> self(this);
    consent->loadConsentForm([self](std::shared_ptr<ConsentForm> form, ConsentResult error) {
        if (GDPR_Manager* m = self.get()) m->OnLoadConsentForm(std::move(form), std::move(error));
    });
}

void GDPR_Manager::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, ConsentResult error) {
    if (error) {
        logError(error->message);
        return;
    }
    // Stored before the status check, so the form is kept even when it is not shown.
    _consentForm = std::move(form);
    ConsentSdk* consent = sdk();
    // The reload after a dismissed form comes through here again; a status other than Required is
    // what stops the new form from opening at once.
    if (!_consentForm || !consent || consent->consentStatus() != ConsentStatus::Required) return;
    Ref<GDPR_Manager> self(this);
    _consentForm->show([self](ConsentResult dismissed) {
        if (GDPR_Manager* m = self.get()) m->OnShowForm(std::move(dismissed));
    });
}

void GDPR_Manager::OnShowForm(ConsentResult error) {
    if (error) {
        logError(error->message);
        return;
    }
    // Keeps a fresh form ready.
    LoadConsentForm();
}

const OperationTable& GDPR_Manager::operations() const {
    static const OperationTable table{op("LoadConsentForm", &GDPR_Manager::LoadConsentForm)};
    return table;
}

void GDPR_Manager::fields(FieldVisitor& f) {
    f.shown("formLoaded", _consentForm != nullptr);
}

}  // namespace cc
