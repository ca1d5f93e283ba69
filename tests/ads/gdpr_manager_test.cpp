// The consent flow: an update on the first frame, a form loaded when one is
// available and shown only while consent is required, and failures that end
// the flow with a log line.
#include <gtest/gtest.h>

#include "ads/GDPR_Manager.h"
#include "tests/ads/ads_world.h"
#include "tests/platform/log_capture.h"

namespace cc {
namespace {

class GdprManagerTest : public ::testing::Test {
  protected:
    // Loads a scene holding just the manager and runs one frame, which is enough for the update
    // request to be sent. Settings that should affect the flow must therefore be changed before
    // this call. The pointer is valid only while the given world lives.
    GDPR_Manager& start(testing::AdsWorld& w) {
        w.world.registerScene("Splash", [this](World& world, Scene&) {
            manager = &world.createObject("Consent").addComponent<GDPR_Manager>();
        });
        w.world.loadSceneNow("Splash");
        w.frames(1);
        return *manager;
    }
    GDPR_Manager* manager = nullptr;
};

TEST_F(GdprManagerTest, AsksAsAnAdultWithTheDebugAreaSetToTheEea) {
    testing::AdsWorld w;
    start(w);
    ASSERT_EQ(w.consent->updateRequests().size(), 1u);
    const ConsentRequestParameters& p = w.consent->updateRequests()[0];
    EXPECT_FALSE(p.tagForUnderAgeOfConsent);
    EXPECT_EQ(p.consentDebugSettings.debugGeography, DebugGeography::EEA);
    EXPECT_TRUE(p.consentDebugSettings.testDeviceHashedIds.empty());
}

// Each status gets a fresh world, so the counters start at zero. The form is loaded and kept
// whatever the status; only Required also shows it.
TEST_F(GdprManagerTest, TheFormIsKeptAlwaysAndShownOnlyWhileRequired) {
    for (ConsentStatus status : {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                                 ConsentStatus::Required, ConsentStatus::Obtained}) {
        SCOPED_TRACE(int(status));
        testing::AdsWorld w;
        w.consent->settings().status = status;
        GDPR_Manager& m = start(w);
        // The 0.5 s that a shown form stays open is not over by then, so the reload after closing
        // has not yet raised the load count to 2.
        w.seconds(0.3);  // update, then form load
        EXPECT_EQ(w.consent->formsLoaded(), 1);
        EXPECT_NE(m._consentForm, nullptr);
        EXPECT_EQ(w.consent->formsShown(), status == ConsentStatus::Required ? 1 : 0);
    }
}

TEST_F(GdprManagerTest, AfterTheFormClosesAFreshOneIsLoadedAndNotShownAgain) {
    testing::AdsWorld w;
    w.consent->settings().status = ConsentStatus::Required;
    start(w);
    // First load and showing, then 0.5 s with the form open, then time for the reload. Closing the
    // form moves the status to Obtained, which is why the second form stays hidden.
    w.seconds(0.3 + 0.5 + 0.3);
    EXPECT_EQ(w.consent->consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(w.consent->formsLoaded(), 2);
    EXPECT_EQ(w.consent->formsShown(), 1);
}

TEST_F(GdprManagerTest, NoFormAvailableMeansNoLoad) {
    testing::AdsWorld w;
    w.consent->settings().formAvailable = false;
    start(w);
    w.seconds(1);
    EXPECT_EQ(w.consent->formsLoaded(), 0);
}

// Each case makes one step fail through a pointer to the matching settings member. A failed
// showing still counts one load, because the form was loaded before it, but no showing.
TEST_F(GdprManagerTest, EachFailureIsLoggedAndEndsTheFlow) {
    struct Case {
        ConsentResult SimulatedConsentSettings::*step;
        int loaded, shown;
    };
    const Case cases[] = {
        {&SimulatedConsentSettings::updateError, 0, 0},
        {&SimulatedConsentSettings::loadError, 0, 0},
        {&SimulatedConsentSettings::showError, 1, 0},
    };
    for (const Case& c : cases) {
        testing::LogCapture log;
        testing::AdsWorld w;
        // Without Required the flow would never try to show the form, and showError would have no
        // effect.
        w.consent->settings().status = ConsentStatus::Required;
        w.consent->settings().*c.step = ConsentError{7, "consent step broke"};
        start(w);
        // Far longer than the whole flow takes, so a retry after the failure would show up in the
        // counts.
        w.seconds(2);
        EXPECT_EQ(w.consent->formsLoaded(), c.loaded);
        EXPECT_EQ(w.consent->formsShown(), c.shown);
        EXPECT_NE(log.text().find("consent step broke"), std::string::npos);
    }
}

}  // namespace
}  // namespace cc
