// The HUD's rules: the driving buttons' fade, the goal the marker points at,
// and which world labels show.
#include <gtest/gtest.h>

#include <SDL.h>

#include "levels/DriveLevelComplete.h"
#include "levels/ParkingComplete.h"
#include "levels/RaceLevelComp.h"
#include "render/ui/hud.h"
#include "render/ui/hud_rules.h"

namespace cc::render {
namespace {

// ---- the fade ----------------------------------------------------------------------------------

float run(ControlFade& f, float seconds) {
    // Time advances in fixed frames of 1/60 s until the summed time reaches `seconds`, so a run
    // feeds at least what was asked and at most about a frame more. A request of zero updates
    // nothing and only reads the alpha.
    for (float t = 0; t < seconds; t += 1.0f / 60) f.update(1.0f / 60);
    return f.alpha();
}

TEST(ControlFade, KeysFadeTheButtonsOutThePointerBringsThemBack) {
    ControlFade f;
    EXPECT_EQ(f.alpha(), 1.0f);  // a new window shows them
    f.note(InputKind::KeysOrPad);
    // The fade keeps its place between runs: this half is followed by a whole fade-out time below,
    // one and a half in all, which is more than enough to finish.
    const float midway = run(f, ControlFade::kFadeOutSeconds / 2);
    EXPECT_GT(midway, ControlFade::kHiddenAlpha);  // a fade, not a cut
    EXPECT_LT(midway, 1.0f);
    // Compared exactly, not nearly: the fade has to stop on the hidden value itself, even though
    // the run lasts longer than the fade needs.
    EXPECT_EQ(run(f, ControlFade::kFadeOutSeconds), ControlFade::kHiddenAlpha);
    f.note(InputKind::Pointer);
    // The extra 0.05 s is three frames of slack, so that rounding in the summed frame times cannot
    // leave the alpha just short of 1.
    EXPECT_EQ(run(f, ControlFade::kFadeInSeconds + 0.05f), 1.0f);
    // Nothing new: they stay as they are.
    EXPECT_EQ(run(f, 5), 1.0f);
}

TEST(ControlFade, TheSettingKeepsThemOnAndLettingGoOfItFadesAgain) {
    // The flag overrides the note that follows: two seconds after a key the alpha is still full.
    ControlFade f(/*alwaysShow=*/true);
    f.note(InputKind::KeysOrPad);
    EXPECT_EQ(run(f, 2), 1.0f);
    // No new note comes after this, so the key noted while the setting was on must have been
    // remembered for the buttons to fade now.
    f.setAlwaysShow(false);
    EXPECT_EQ(run(f, 2), ControlFade::kHiddenAlpha);
}

TEST(ControlFade, AStalledOrBackwardsClockMovesNothing) {
    ControlFade f;
    f.note(InputKind::KeysOrPad);
    // The keys have been noted, so a forward step would start to lower the alpha; a step of zero
    // or below has to leave it at 1. It must not be taken as time running back either.
    EXPECT_EQ(f.update(0), 1.0f);
    EXPECT_EQ(f.update(-1), 1.0f);
}

TEST(InputKindOf, HandsOnKeysPadMouseOrScreenButNotTheWindowsOwnKeys) {
    auto key = [](SDL_Keycode sym, int repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        // SDL marks the downs that a held key sends by itself with a non-zero repeat, and only the
        // first press counts as new input.
        e.key.repeat = Uint8(repeat);
        return e;
    };
    auto motion = [](int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // The relative motion decides, not the position: (6, -2) counts as a hand on the mouse and
        // (1, 0) does not. The cases leave open where between them the limit lies.
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    };
    auto axis = [](int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        // SDL's axis values are signed 16-bit. The pushed stick is given as -30000, so the size of
        // the deflection has to count and not its sign, while 4000 passes for a stick at rest.
        e.caxis.value = Sint16(value);
        return e;
    };
    auto of = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    using K = InputKind;
    const struct {
        const char* what;
        SDL_Event event;
        // Empty for an event that says nothing about where the player's hands are, which is
        // different from either kind.
        std::optional<InputKind> kind;
    } cases[] = {
        {"W", key(SDLK_w), K::KeysOrPad},
        {"held W repeating", key(SDLK_w, 1), std::nullopt},
        {"F3 (frame rate)", key(SDLK_F3), std::nullopt},
        {"F12 (screenshot)", key(SDLK_F12), std::nullopt},
        {"key up", of(SDL_KEYUP), std::nullopt},
        {"pad button", of(SDL_CONTROLLERBUTTONDOWN), K::KeysOrPad},
        {"stick pushed", axis(-30000), K::KeysOrPad},
        {"stick resting", axis(4000), std::nullopt},
        {"mouse moved", motion(6, -2), K::Pointer},
        {"mouse twitch", motion(1, 0), std::nullopt},
        {"mouse button", of(SDL_MOUSEBUTTONDOWN), K::Pointer},
        {"finger", of(SDL_FINGERDOWN), K::Pointer},
        {"window event", of(SDL_WINDOWEVENT), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(inputKindOf(c.event), c.kind) << c.what;
}

// ---- the goal ----------------------------------------------------------------------------------

class GoalChoice : public ::testing::Test {
  protected:
    // Must stay above `level`, whose initialiser creates an object in it: members are initialised
    // in the order they are declared.
    World world;
    GameObject& level = world.createObject("Level_1");

    // The component type is what makes the object a finish and settles the goal's kind. Without a
    // parent the object hangs directly under the level; with one it sits a step deeper, to show
    // that the search goes down the tree.
    template <class T>
    GameObject& finish(const char* name, Vec3 at, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, &(parent ? *parent : level).transform());
        o.transform().setPosition(at);
        o.addComponent<T>();
        return o;
    }
};

TEST_F(GoalChoice, TheNearestActiveFinishOfTheLevelOnTheGround) {
    // A decoy: about 15.8 from the point asked about, it is nearer than either finish, but it
    // carries no finish component and must be passed over.
    world.createObject("Scenery", &level.transform()).transform().setPosition({5, 0, 5});
    finish<DriveLevelComplete>("DriveDestination_0", {100, 0, 0});
    GameObject& group = world.createObject("Bays", &level.transform());
    GameObject& bay = finish<ParkingComplete>("ParkingBay_0", {0, 40, 30}, &group);

    // Along the ground the bay is 30 + 10 = 40 away and the destination about 100.5. With its
    // height counted the bay would be about 56.6 away, so the distance check below tells the two
    // measures apart.
    auto goal = findGoalIn(level, {0, 0, -10});
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->kind, GoalKind::ParkingBay);  // nested, and 40 m up counts for nothing
    EXPECT_EQ(goal->target.get(), &bay.transform());
    EXPECT_FLOAT_EQ(goal->distance, 40.0f);
    // The position keeps the bay's height of 40, although the distance leaves it out.
    EXPECT_EQ(goal->position, Vec3(0, 40, 30));

    // Done or switched off, a finish is no goal: the other one is.
    bay.setActive(false);
    // Asked again from the same point, since the earlier result is a value of its own and does not
    // follow the change.
    goal = findGoalIn(level, {0, 0, -10});
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->kind, GoalKind::Destination);
    EXPECT_FLOAT_EQ(goal->distance, std::hypot(100.0f, 10.0f));
}

TEST_F(GoalChoice, NoFinishOrAnInactiveLevelIsNoGoal) {
    world.createObject("Scenery", &level.transform());
    EXPECT_FALSE(findGoalIn(level, {}));
    finish<RaceLevelComp>("RaceFinish_0", {0, 0, 50});
    EXPECT_EQ(findGoalIn(level, {})->kind, GoalKind::RaceFinish);
    // The finish itself stays active here, so it is the level's own state that takes the goal
    // away.
    level.setActive(false);
    EXPECT_FALSE(findGoalIn(level, {}));
}

// ---- world labels ------------------------------------------------------------------------------

TEST(LabelDistance, FullNearGoneFarLinearBetween) {
    EXPECT_EQ(labelDistanceAlpha(0), 1.0f);
    EXPECT_EQ(labelDistanceAlpha(kLabelFadeStart), 1.0f);
    // Halfway between the two limits gives exactly half, which pins the fade as linear; the limits
    // themselves belong to the full and the hidden side.
    EXPECT_FLOAT_EQ(labelDistanceAlpha((kLabelFadeStart + kLabelFadeEnd) / 2), 0.5f);
    EXPECT_EQ(labelDistanceAlpha(kLabelFadeEnd), 0.0f);
    // Far past the end the alpha stays at 0 and does not run on below it.
    EXPECT_EQ(labelDistanceAlpha(1e6f), 0.0f);
}

// The function under test writes into its last two arguments. Only the alphas are judged here, and
// they stand in the order the labels were given, not in order of distance.
std::vector<float> visibility(const std::vector<LabelBox>& labels, const std::vector<Rect>& hud) {
    std::vector<std::size_t> order;
    std::vector<float> alphas;
    labelVisibility(labels, hud, order, alphas);
    return alphas;
}

TEST(LabelVisibility, TheHudAndNearerLabelsWin) {
    const float half = (kLabelFadeStart + kLabelFadeEnd) / 2;
    const Rect minimap{0, 0, 100, 100};
    // Each label is a box and its distance. In the overlapping case the boxes span x 200 to 280,
    // 240 to 320 and 260 to 340, and the middle one, nearest at 20, hides both others. In the
    // hidden-label case the first box runs into the HUD's 100 to 160, while the second starts at
    // 190, clear of the HUD, and so shows. In the touching case the rows overlap by 2 (18 against
    // 20), which is tolerated.
    const struct {
        const char* what;
        std::vector<LabelBox> labels;
        std::vector<Rect> hud;
        std::vector<float> alphas;
    } cases[] = {
        {"apart, each its own fade",
         {{{200, 0, 80, 20}, 10}, {{400, 0, 80, 20}, half}, {{600, 0, 80, 20}, kLabelFadeEnd}},
         {minimap},
         {1.0f, 0.5f, 0.0f}},
        {"over the HUD: hidden, however near", {{{90, 50, 80, 20}, 1}}, {minimap}, {0.0f}},
        {"overlapping: the nearer shows, listed first or last",
         {{{200, 0, 80, 20}, 30}, {{240, 5, 80, 20}, 20}, {{260, 8, 80, 20}, 60}},
         {},
         {0.0f, 1.0f, 0.0f}},
        {"a hidden label hides nothing behind it",
         {{{150, 50, 100, 20}, 5}, {{190, 55, 100, 20}, 10}},
         {{100, 40, 60, 40}},
         {0.0f, 1.0f}},
        {"boxes touching at their line spacing still both show",
         {{{200, 0, 80, 20}, 10}, {{200, 18, 80, 20}, 20}},
         {{200, 36, 80, 20}},
         {1.0f, 1.0f}},
        {"none", {}, {minimap}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(visibility(c.labels, c.hud), c.alphas) << c.what;
}

}  // namespace
}  // namespace cc::render
