/*
 * Holds the splash scene until consent is stored, and gives the first-run grants and the small
 * scene helpers their start-up steps.
 */
#include "frontend/PrivacyConsentLoader.h"

#include "frontend/FirstRun.h"
#include "platform/device.h"
#include "platform/log.h"

namespace cc {

void PrivacyConsentLoader::Start() {
    // A missing key reads as 0 and shows the panel; any other value counts as accepted.
    if (world().prefs().getInt(PrefKeys::PrivacyPolice, 0) != 0) {
        LoadScene();
        return;
    }
    if (GameObject* panel = Pp.get()) panel->setActive(true);
}

void PrivacyConsentLoader::Accept() {
    // Stored before leaving the scene, because Start reads this key to skip the panel next time.
    world().prefs().setInt(PrefKeys::PrivacyPolice, 1);
    if (GameObject* panel = Pp.get()) panel->setActive(false);
    LoadScene();
}

void PrivacyConsentLoader::TC(std::string link) {
    world().device().openURL(link);
}

const OperationTable& PrivacyConsentLoader::operations() const {
    // The second argument links the base class's table, so its operations stay reachable beside
    // these two.
    static const OperationTable table{
        {op("Accept", &PrivacyConsentLoader::Accept), op("TC", &PrivacyConsentLoader::TC)},
        &SceneLoader::operations()};
    return table;
}

void PrivacyConsentLoader::fields(FieldVisitor& f) {
    SceneLoader::fields(f);
    f("Pp", Pp, required);
}

void StartupLoadingCanvas::Start() {
    if (applyFirstRunGrants(world().prefs(), {{PrefKeys::SpinAvail, 1}, {PrefKeys::RadomValue, 2}}))
        logInfo("First run: a free spin granted by the loading screen");
}

void SplashPanel::fields(FieldVisitor& f) {
    f("NextScene", NextScene);
    f("time", time);
}

void demoL::Start() {
    if (GameObject* o = DemoObj.get()) o->setActive(true);
}

void demoL::fields(FieldVisitor& f) {
    f("DemoObj", DemoObj);
}

}  // namespace cc
