// The splash: the game's first scene, opened once per run. It starts the
// analytics services and the consent flow, the ad and sound services and the
// connectivity watchdog (all of which outlive it), asks once per
// installation for the privacy policy, and goes on to the main menu.
#include "ads/GDPR_Manager.h"
#include "ads/MaxSDK_Handler.h"
#include "ads/MyFirebase.h"
#include "ads/SolarEngineInit.h"
#include "content/frontend/frontend_scenes.h"
#include "content/frontend/frontend_ui.h"
#include "content/prefabs/services_prefab.h"
#include "frontend/InternetChecker.h"
#include "frontend/PrivacyConsentLoader.h"
#include "frontend/Scenes.h"

namespace cc {

namespace {

using namespace frontui;

// Addresses of the privacy panel's links.
constexpr const char* kPrivacyUrl = "https://citycruise.example/privacy";
constexpr const char* kTermsUrl = "https://citycruise.example/terms";

// The watchdog and its panel: one tree that survives every scene, drawn over everything.
void watchdog(World& w) {
    if (InternetChecker::instance) return;
    GameObject& root = w.createObject("InternetChecker");
    root.addComponent<Canvas>().sortingOrder = 2000;
    auto& checker = root.addComponent<InternetChecker>();
    GameObject* box = nullptr;
    GameObject& panel =
        modal(w, "noInternetPanel", root, {510, 300, 900, 480}, "NO INTERNET", &box);
    text(w, "Message", *box, {60, 120, 780, 160},
         "City Cruise needs a network connection.\nThe game waits here until you are back "
         "online.",
         34);
    button(w, "WifiBtn", *box, {250, 330, 400, 100}, "WI-FI SETTINGS", &checker, "OpenWifiSettings",
           {}, kAccent, kDarkText);
    panel.setActive(false);
    checker.noInternetPanel = Ref<GameObject>(panel);
}

// The analytics start-up behaviours: kept for the run, as their reports may
// arrive after the splash has gone.
void analytics(World& w) {
    if (w.findObjectOfType<MyFirebase>()) return;
    GameObject& o = w.createObject("Analytics");
    w.dontDestroyOnLoad(o);
    o.addComponent<MyFirebase>();
    o.addComponent<SolarEngineInit>();
    o.addComponent<GDPR_Manager>();
}

StartupLoadingCanvas& loadingCanvas(World& w) {
    GameObject& root = w.createObject("LoadingScreenCanvas");
    root.addComponent<Canvas>().sortingOrder = 1000;
    GameObject& panel = card(w, "Panel", root, {0, 0, 1920, 1080}, kBackdrop, false);
    text(w, "Title", panel, {0, 300, 1920, 160}, "<b>CITY CRUISE</b>", 120,
         TextAnchor::MiddleCenter, kAccent);
    text(w, "Loading", panel, {0, 700, 1920, 70}, "LOADING", 44);
    Image& fill = progressBar(w, "BarFrame", panel, {410, 790, 1100, 44});
    Text& percent = text(w, "Percent", panel, {0, 850, 1920, 70}, "0%", 44);
    Text& tip = text(w, "Tip", panel, {260, 950, 1400, 60}, "", 30, TextAnchor::MiddleCenter,
                     {0.75f, 0.8f, 0.9f, 1});
    panel.setActive(false);
    auto& screen = root.addComponent<StartupLoadingCanvas>();
    screen.panel = Ref<GameObject>(panel);
    screen.progressBar = Ref<Image>(fill);
    screen.progressText = Ref<Text>(percent);
    screen.tipText = Ref<Text>(tip);
    screen.tips = {"Claim a daily reward every day: day 7 pays 7000 coins.",
                   "Spin the fortune wheel for coins and nitro.",
                   "Slow down before you get out of a car."};
    return screen;
}

void buildSplash(World& w) {
    // First, so its first-run grant comes before the loading screen's.
    watchdog(w);
    analytics(w);
    if (!MaxSDK_Handler::Instance) prefabs::buildAdService(w);
    if (!SoundManager::instance) prefabs::buildSoundManager(w);

    GameObject& canvas = w.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& back = card(w, "Background", canvas, {0, 0, 1920, 1080}, kBackdrop, false);
    card(w, "Band", back, {0, 40, 1920, 230}, {0.09f, 0.13f, 0.22f, 1}, false);
    text(w, "Title", back, {0, 50, 1920, 160}, "<b>CITY CRUISE</b>", 130, TextAnchor::MiddleCenter,
         kAccent);
    text(w, "Subtitle", back, {0, 200, 1920, 60}, "OPEN WORLD DRIVING", 36);

    auto& splash = w.createObject("SplashPanel").addComponent<SplashPanel>();
    splash.NextScene = int(Scenes::MainMenu);
    splash.time = 0;

    StartupLoadingCanvas& screen = loadingCanvas(w);
    auto& gate = w.createObject("PrivacyConsentLoader").addComponent<PrivacyConsentLoader>();
    gate.byName = true;
    gate.sceneName = std::string(sceneName(Scenes::MainMenu));
    gate.sceneID = int(Scenes::MainMenu);
    gate.loadingScreen = Ref<LoadingScreenCanvas>(screen);

    GameObject* box = nullptr;
    GameObject& pp = modal(w, "Pp", canvas, {410, 320, 1100, 680}, "PRIVACY POLICY", &box);
    pp.getComponent<Image>()->color = {0, 0, 0, 0.25f};  // the title stays readable above it
    text(w, "Body", *box, {70, 110, 960, 240},
         "We collect anonymous game statistics and show rewarded video ads to keep City Cruise "
         "free. Please read our privacy policy and terms of use. Tap ACCEPT to agree and start "
         "playing.",
         34, TextAnchor::MiddleCenter);
    button(w, "PrivacyBtn", *box, {110, 370, 420, 90}, "PRIVACY POLICY", &gate, "TC",
           std::string(kPrivacyUrl), kGrey);
    button(w, "TermsBtn", *box, {570, 370, 420, 90}, "TERMS OF USE", &gate, "TC",
           std::string(kTermsUrl), kGrey);
    button(w, "Accept", *box, {300, 520, 500, 110}, "<b>ACCEPT</b>", &gate, "Accept", {}, kAccent,
           kDarkText);
    pp.setActive(false);
    gate.Pp = Ref<GameObject>(pp);
}

}  // namespace

void registerSplashScene(World& world) {
    world.registerScene(std::string(sceneName(Scenes::Splash)),
                        [](World& w, Scene&) { buildSplash(w); });
}

}  // namespace cc
