/*
 * Assembles the fortune wheel under one root object: a config with the prizes, a 3D wheel with 2D
 * physics and its own camera, and a canvas with the buttons and the prize panel. The FortuneWheel
 * component is created before the rig and the screen because both fill in its references and hand
 * it to their parts. The index of a segment ties everything together: prize, label, reward name,
 * colour and angle all follow from it. The root is switched off at the very end if the wheel
 * should start hidden.
 */
#include "content/frontend/fortune_wheel_ui.h"

#include <array>
#include <cmath>

#include "content/frontend/selection_ui.h"
#include "content/world/world_props.h"
#include "platform/physics2d.h"
#include "platform/rendering.h"
#include "rewards/DotForSound.h"
#include "rewards/FortuneWheel.h"
#include "rewards/FortuneWheelConfig.h"
#include "rewards/SetSortOrder.h"
#include "rewards/TimerForSpin.h"
#include "rewards/WheelPart.h"

namespace cc {

namespace {

// Fixes the angle of a segment at 360 / 12 = 30 degrees and the length of the prize and label
// tables, which must be refilled when it changes.
constexpr int kSegments = 12;
constexpr float kRadius = 4.0f;      // of the disc, world units
// Pin and pointer touch when their centres are closer than 0.14 + 0.12 = 0.26. Neighbouring pins
// stand about 2 units apart, so the pointer meets one at a time.
constexpr float kPinRadius = 0.14f;  // 2D, both pins and pointer sit at 0.97 R
constexpr float kPointerRadius = 0.12f;
constexpr float kPi = 3.14159265358979f;

// Coins per segment: those the doubling amounts agree with; the rest pay in kind.
constexpr std::array<int, kSegments> kPrizes{0, 400, 300, 0, 0, 500, 500, 0, 200, 0, 0, 100};
// Filled in exactly where kPrizes holds 0 and empty where coins are paid, so each segment has
// either an amount or a name. Change both tables together.
constexpr std::array<const char*, kSegments> kKindLabels{
    "NOS", "", "", "TRY AGAIN", "SPIN", "", "", "TRY AGAIN", "", "NOS", "SPIN", ""};

// Twelve segments are a multiple of four colours, so the sequence also closes cleanly: segment 11
// takes the last colour next to segment 0 with the first.
constexpr std::array<Color, 4> kSlices{{{0.93f, 0.26f, 0.21f, 1},
                                        {0.99f, 0.76f, 0.16f, 1},
                                        {0.16f, 0.62f, 0.33f, 1},
                                        {0.18f, 0.45f, 0.90f, 1}}};

// Emits three quarters of its own colour, so the wheel can be seen in a scene without a light, as
// in its previews.
MaterialPtr glowing(const std::string& name, Color c) {
    auto m = props::makeMaterial(name, c);
    m->setEmissionEnabled(true);
    m->setEmissionColor({c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1});
    return m;
}

// The custom name matters for MeshKind::Custom; the built-in shapes leave it empty. Shadows are
// off both ways to keep the flat picture even.
MeshRenderer& look(GameObject& o, MeshKind kind, Vec3 size, MaterialPtr m,
                   const std::string& custom = {}) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = kind;
    r.customMesh = custom;
    r.size = size;
    r.setSharedMaterial(std::move(m));
    r.shadowCasting = ShadowCasting::Off;
    r.receiveShadows = false;
    return r;
}

// The position is local to the parent; callers that need a world position set it again afterwards.
GameObject& child(World& w, GameObject& parent, const std::string& name, Vec3 at) {
    GameObject& o = w.createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

// A heading is measured from +Z towards +X: 0 gives (0, radius) in x and z, 90 gives (radius, 0).
// This matches a turn about Y by the same angle, so a part can be placed and rotated with one
// number.
Vec3 onDisc(float headingDegrees, float radius, float y = 0) {
    const float a = headingDegrees * kPi / 180.0f;
    return {std::sin(a) * radius, y, std::cos(a) * radius};
}

// The disc, its segments and pins, the pointer and the camera that shows them.
void rig(World& w, GameObject& root, FortuneWheel& wheel, const FortuneWheelOptions& o) {
    GameObject& space = child(w, root, "WheelRig", {0, 0, 0});
    // Set as a world position, so the rig can stand away from the rest of the scene wherever the
    // root is. The camera below uses the same point.
    space.transform().setPosition(o.rigAt);
    space.addComponent<Physics2DSpace>();

    GameObject& rim = child(w, space, "Rim", {0, -0.12f, 0});
    look(rim, MeshKind::Cylinder, {2 * kRadius + 0.5f, 0.1f, 2 * kRadius + 0.5f},
         glowing("WheelRim", {0.55f, 0.38f, 0.08f, 1}));

    GameObject& disc = child(w, space, "WheelDisc", {0, 0, 0});
    // Kinematic, so the disc turns as its transform is driven and is not slowed by the pins.
    disc.addComponent<Rigidbody2D>().bodyType = BodyType2D::Kinematic;
    wheel.wheelToRotate = Ref<Transform>(disc.transform());
    // Segment i faces heading -30 i: a turn of 30 i brings it under the pointer (+Z).
    for (int i = 0; i < kSegments; ++i) {
        const float heading = -360.0f / kSegments * float(i);
        // The segment's origin lies halfway out, 2 units from the hub, and its local +Z points
        // outwards; the outline and the label below are measured from there.
        GameObject& seg =
            child(w, disc, "Segment_" + std::to_string(i), onDisc(heading, kRadius / 2));
        seg.transform().setLocalEulerAngles({0, heading, 0});
        const float half = kPi / kSegments;
        look(seg, MeshKind::Custom, {2 * kRadius * std::sin(half), 0.2f, kRadius},
             glowing("Slice" + std::to_string(i % 4), kSlices[size_t(i) % kSlices.size()]),
             "wedge");
        auto& sensor = seg.addComponent<PolygonCollider2D>();
        sensor.isTrigger = true;
        // Half a segment is 15 degrees, so s is about 1.04 and c about 3.86.
        const float s = kRadius * std::sin(half), c = kRadius * std::cos(half);
        // A kite in the segment's own plane: the tip at -2 is the hub, the side corners lie at
        // about 1.86 and the middle of the outer edge at 2. The sides meet those of the
        // neighbours, leaving no gap between segments.
        sensor.points = {
            {0, -kRadius / 2}, {s, c - kRadius / 2}, {0, kRadius / 2}, {-s, c - kRadius / 2}};
        auto& part = seg.addComponent<WheelPart>();
        part.wheel = Ref<FortuneWheel>(wheel);
        // 0.72 beyond the segment's origin, so the text sits 2.72 from the hub, where the wedge is
        // wide enough, and just above its surface.
        GameObject& label = child(w, seg, "Value", {0, 0.3f, kRadius * 0.18f});
        auto& text = label.addComponent<TextMesh>();
        text.characterSize = 0.34f;
        text.fontSize = 10;
        text.color = {1, 1, 1, 1};
        part.valueText = Ref<TextMesh>(text);
    }
    for (int i = 0; i < kSegments; ++i) {
        // Half a segment further on, so the pins stand on the borders: pin 0 at 15 degrees lies
        // between segment 0 at 0 and segment 11 at 30.
        const float heading = -360.0f / kSegments * float(i) + 180.0f / kSegments;
        GameObject& pin =
            child(w, disc, "Pin_" + std::to_string(i), onDisc(heading, kRadius * 0.97f, 0.15f));
        look(pin, MeshKind::Cylinder, {0.22f, 0.2f, 0.22f},
             glowing("WheelPin", {0.95f, 0.95f, 0.9f, 1}));
        pin.addComponent<CircleCollider2D>().radius = kPinRadius;
        pin.addComponent<DotForSound>().wheel = Ref<FortuneWheel>(wheel);
        pin.addComponent<SetSortOrder>();
    }
    GameObject& hub = child(w, space, "Hub", {0, 0.2f, 0});
    look(hub, MeshKind::Cylinder, {1.3f, 0.2f, 1.3f}, glowing("WheelHub", {0.98f, 0.82f, 0.3f, 1}));

    // A child of the rig and not of the disc, so it stays at the +Z edge while segments and pins
    // pass beneath it. Its distance from the hub equals that of the pins, which is what makes them
    // meet.
    GameObject& pointer = child(w, space, "Pointer", {0, 0.3f, kRadius * 0.97f});
    // Uses the constant from WheelPart, so the tag set here and the one known there cannot drift
    // apart.
    pointer.tag = WheelPart::kPointerTag;
    pointer.addComponent<Rigidbody2D>().bodyType = BodyType2D::Dynamic;
    pointer.addComponent<CircleCollider2D>().radius = kPointerRadius;
    GameObject& arrow = child(w, pointer, "Arrow", {0, 0.1f, 0.55f});
    // Half a turn makes the mesh's +Z face the hub, as the arrow lies outside the pointer's
    // centre.
    arrow.transform().setLocalEulerAngles({0, 180, 0});
    look(arrow, MeshKind::Custom, {0.9f, 0.2f, 1.2f},
         glowing("WheelPointer", {0.97f, 0.97f, 0.97f, 1}), "arrow");

    // Looking straight down; the wheel sits left of the middle, the panel at the right.
    GameObject& eye = child(w, root, "WheelCamera", {0, 0, 0});
    // Moving the camera 2.6 to the right shifts the wheel left. At 12 units up, the wheel lies
    // well within the clip range of 1 to 30.
    eye.transform().setPosition(o.rigAt + Vec3(2.6f, 12, -0.1f));
    eye.transform().setEulerAngles({90, 0, 0});
    auto& cam = eye.addComponent<Camera>();
    cam.orthographic = true;
    // As half the view height, 5.2 leaves room around the rim, which is 8.5 across. On a 1920 by
    // 1080 screen the rim ends near x = 1131, short of the controls starting at 1160.
    cam.orthographicSize = kRadius * 1.3f;
    cam.nearClipPlane = 1;
    cam.farClipPlane = 30;
    // A high depth draws this camera after those with lower ones, and the solid clear colour hides
    // what they drew.
    cam.depth = 50;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0.05f, 0.06f, 0.12f, 1};
}

void screen(World& w, GameObject& root, FortuneWheel& wheel, const FortuneWheelOptions& o) {
    using namespace frontend;
    GameObject& canvas = ui::canvas(w, "WheelCanvas", 60);
    // Under the root, so that switching the root off hides the canvas along with the wheel.
    canvas.transform().setParent(&root.transform(), false);

    ui::label(w, "Title", canvas, {1160, 40, 720, 100}, "SPIN THE WHEEL", 64);
    GameObject& coins = ui::panel(w, "Coins", canvas, {1260, 150, 520, 80}, kPanel);
    coins.getComponent<Image>()->sprite = "RoundedPanel";
    ui::panel(w, "Icon", coins, {14, 16, 48, 48}, kAccent).getComponent<Image>()->sprite = "coin";
    wheel.coinsText = Ref<Text>(
        ui::label(w, "coinsText", coins, {80, 0, 420, 80}, "0", 44, TextAnchor::MiddleRight));

    GameObject& under = ui::panel(w, "Selected", canvas, {1260, 260, 520, 110}, kPanel);
    under.getComponent<Image>()->sprite = "RoundedPanel";
    GameObject& pic = ui::panel(w, "Selectedimage", under, {14, 15, 80, 80}, kAccent);
    pic.getComponent<Image>()->sprite = "reward";
    wheel.Selectedimage = Ref<Image>(*pic.getComponent<Image>());
    wheel.selectedText = Ref<Text>(
        ui::label(w, "selectedText", under, {110, 0, 390, 110}, "", 52, TextAnchor::MiddleRight));

    // Given no target or operation here; the wheel and the countdown both receive a reference to
    // this button instead.
    Button& spin = menuButton(w, "SpinButton", canvas, {1260, 420, 520, 170}, "", nullptr, {}, kGo);
    wheel.spinButton = Ref<Button>(spin);
    GameObject& arrowIcon =
        ui::panel(w, "Arrow", spin.gameObject(), {30, 45, 80, 80}, {1, 1, 1, 0.9f});
    arrowIcon.getComponent<Image>()->sprite = "arrow";
    wheel.Arrow = Ref<GameObject>(arrowIcon);
    wheel.ArrowText = Ref<GameObject>(
        ui::label(w, "ArrowText", spin.gameObject(), {120, 0, 380, 170}, "SPIN", 64).gameObject());
    // The video icon and text occupy the same rectangles as the arrow and "SPIN" above, so just
    // one pair should be visible at a time. The wheel holds references to all four for this.
    GameObject& adIcon =
        ui::panel(w, "Ad", spin.gameObject(), {30, 45, 80, 80}, {0.95f, 0.3f, 0.3f, 1});
    adIcon.getComponent<Image>()->sprite = "video";
    wheel.Ad = Ref<GameObject>(adIcon);
    wheel.Adtext = Ref<GameObject>(
        ui::label(w, "Adtext", spin.gameObject(), {120, 0, 380, 170}, "WATCH VIDEO\nTO SPIN", 40)
            .gameObject());

    ui::label(w, "SpinsLabel", canvas, {1260, 610, 360, 70}, "FREE SPINS", 36,
              TextAnchor::MiddleLeft);
    wheel.remainigs = Ref<Text>(
        ui::label(w, "remainigs", canvas, {1560, 610, 220, 70}, "00", 44, TextAnchor::MiddleRight));

    GameObject& countdown =
        ui::panel(w, "TimerForSpin", canvas, {1160, 700, 720, 70}, Color::clear());
    auto& timer = countdown.addComponent<TimerForSpin>();
    timer.timerText = Ref<Text>(ui::label(w, "timerText", countdown, {0, 0, 720, 70}, "", 36));
    timer.SpinButton = Ref<Button>(spin);
    wheel.timer4Spin = Ref<TimerForSpin>(timer);

    Button& close = menuButton(w, "BackBtn", canvas, {1260, 900, 520, 110}, "CLOSE", o.closeTarget,
                               o.closeOperation, kGrey);
    if (!o.closeTarget) {
        // Without a target from the options, closing hides the whole wheel. The listener holds a
        // Ref, so a click after the root is destroyed does nothing.
        Ref<GameObject> self(root);
        close.onClick.addListener([self] {
            if (GameObject* r = self.get()) r->setActive(false);
        });
    }
    wheel.BackBtn = Ref<GameObject>(close.gameObject());

    GameObject& burst =
        ui::panel(w, "winParticles", canvas, {160, 240, 600, 600}, Color::clear(), false);
    burst.addComponent<UIParticleBurst>().particles = 60;
    // The effect covers a large square, so it must let clicks pass through to what lies below.
    burst.getComponent<Image>()->raycastTarget = false;
    wheel.winParticles = Ref<GameObject>(burst);

    // Covers the full 1920 by 1080 layout and is created last, so it lies over the other controls
    // while a prize is shown.
    GameObject& panel =
        ui::panel(w, "RewPanel", canvas, {0, 0, 1920, 1080}, {0, 0, 0, 0.7f}, false);
    GameObject& card = ui::panel(w, "Card", panel, {460, 230, 1000, 620}, kPanel);
    card.getComponent<Image>()->sprite = "RoundedPanel";
    GameObject& prize = ui::panel(w, "RewImage", card, {400, 50, 200, 200}, kAccent);
    prize.getComponent<Image>()->sprite = "reward";
    wheel.RewImage = Ref<Image>(*prize.getComponent<Image>());
    wheel.RewText = Ref<Text>(ui::label(w, "RewText", card, {0, 270, 1000, 100}, "", 54));
    // The operation is looked up by name, so "_2xReward" and the names below must match those the
    // wheel offers.
    wheel.RewardBtn = Ref<GameObject>(menuButton(w, "RewardBtn", card, {80, 420, 480, 130},
                                                 "2X REWARD (VIDEO)", &wheel, "_2xReward", kBlue)
                                          .gameObject());
    // Placed exactly over the reward button: a result offers either doubling or another try, so
    // only one of the two should be active.
    wheel.TryAgainBtn = Ref<GameObject>(menuButton(w, "TryAgainBtn", card, {80, 420, 480, 130},
                                                   "TRY AGAIN (VIDEO)", &wheel, "TryAgain", kBlue)
                                            .gameObject());
    wheel.NothanksBtn = Ref<GameObject>(menuButton(w, "NothanksBtn", card, {600, 420, 320, 130},
                                                   "NO THANKS", &wheel, "OffRewPanel", kGrey)
                                            .gameObject());
    wheel.RewPanel = Ref<GameObject>(panel);
}

}  // namespace

// Returns plain pointers to objects that belong to the world; they are filled in even if the wheel
// starts inactive.
FortuneWheelParts buildFortuneWheel(World& w, const FortuneWheelOptions& o) {
    GameObject& root = w.createObject(o.name);
    auto& config = root.addComponent<FortuneWheelConfig>();
    config.prizes.assign(kPrizes.begin(), kPrizes.end());
    config.animationCurve = easeOutCurve();
    // Adds one entry per segment to both lists, keeping their indices in step with the prizes
    // copied above.
    for (int i = 0; i < kSegments; ++i) {
        config.AllReward.push_back("reward_" + std::to_string(i));
        config.prizeNames.push_back(kKindLabels[size_t(i)]);
    }
    auto& wheel = root.addComponent<FortuneWheel>();
    wheel.config = Ref<FortuneWheelConfig>(config);
    rig(w, root, wheel, o);
    screen(w, root, wheel, o);
    // Done last, so that everything is built and connected while the root is still active.
    if (!o.active) root.setActive(false);
    return {&root, &wheel};
}

}  // namespace cc
