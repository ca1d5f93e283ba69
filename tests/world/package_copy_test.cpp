// Copying a tree that uses the packages (waypoints, minimap, loading screen):
// every reference inside the tree points at the copy's own objects, and those
// outside it stay.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/loading.h"
#include "platform/minimap.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/waypoints.h"

namespace cc {
namespace {

// Wires waypoint, minimap and loading components on one live tree, instantiates that tree and
// checks the references held by the new components. Expected objects are looked up by path beneath
// the copy, so a reference still on the original fails even though the names match. The outside
// object is no child of the rig, and references to it must come through unchanged. The world is
// declared first because the two object references below it are initialised from it, and members
// are initialised in declaration order.
class PackageCopy : public ::testing::Test {
  protected:
    World world;
    GameObject& outside = world.createObject("Outside");
    // Live, not a template: the map camera and route have made their parts.
    GameObject& rig = world.createObject("Rig");

    // The name matters as well as the parent: the lookups in the copy go by path, so it must be
    // unique among its siblings.
    GameObject& child(const char* name, GameObject& parent) {
        return world.createObject(name, &parent.transform());
    }
};

TEST_F(PackageCopy, ReferencesPointIntoTheCopy) {
    GameObject& player = child("Player", rig);
    Camera& cam = child("Cam", rig).addComponent<Camera>();
    GameObject& marker = child("Marker", rig);
    Text& label = child("Label", rig).addComponent<Text>();
    Image& bar = child("Bar", rig).addComponent<Image>();
    GameObject& panel = child("Panel", rig);

    auto& hud = rig.addComponent<HudWaypointSystem>();
    hud.setPlayer(&cam, &player.transform());
    hud.addTarget(player.transform(), &marker, &label);
    // This target has no marker or label and lies outside the tree, so entry 1 must keep its
    // target while entry 0 is redirected.
    hud.addTarget(outside.transform());

    GameObject& map = child("Map", rig);
    auto& mapCamera = map.addComponent<MiniMapCamera>();  // makes Map/MapCamera
    mapCamera.target = player.transform();
    auto& shower = rig.addComponent<MiniMapRenderer>();
    shower.mapImage = bar;
    shower.showMap(&mapCamera);
    auto& route = rig.addComponent<MiniMapRoute>();  // makes RouteLine
    // The route starts inside the tree and ends outside it, so one component has to show both
    // outcomes.
    route.setStartPoint(&player.transform());
    route.setDestination(&outside.transform());

    auto& screen = rig.addComponent<LoadingScreenCanvas>();
    screen.panel = panel;
    screen.progressBar = bar;
    // One label serves two fields here, and the HUD target too; each of those references must land
    // on the same copied label.
    screen.progressText = label;
    screen.tipText = label;
    // This reference goes to a component on the rig itself, so the root has to be mapped to its
    // copy as well as the children.
    rig.addComponent<SceneLoader>().loadingScreen = screen;

    GameObject& copy = world.instantiate(rig);
    auto in = [&](const char* path) { return copy.find(path); };

    const auto& h = *copy.getComponent<HudWaypointSystem>();
    EXPECT_EQ(h.playerCamera.get(), in("Cam")->getComponent<Camera>());
    EXPECT_EQ(h.player.get(), &in("Player")->transform());
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(h.targets.size(), 2u);
    EXPECT_EQ(h.targets[0].target.get(), &in("Player")->transform());
    EXPECT_EQ(h.targets[0].marker.get(), in("Marker"));
    EXPECT_EQ(h.targets[0].distanceText.get(), in("Label")->getComponent<Text>());
    EXPECT_EQ(h.targets[1].target.get(), &outside.transform());

    const auto& m = *in("Map")->getComponent<MiniMapCamera>();
    EXPECT_EQ(m.target.get(), &in("Player")->transform());
    ASSERT_TRUE(in("Map/MapCamera"));
    EXPECT_EQ(m.camera(), in("Map/MapCamera")->getComponent<Camera>())
        << "the copy drives its own map camera, not the original's";
    const auto& r = *copy.getComponent<MiniMapRenderer>();
    EXPECT_EQ(r.mapImage.get(), in("Bar")->getComponent<Image>());
    // m is the copy's own map component, so a renderer still showing the original's map fails
    // here.
    EXPECT_EQ(r.shownMap(), &m);
    const auto& rt = *copy.getComponent<MiniMapRoute>();
    EXPECT_EQ(rt.startPoint.get(), &in("Player")->transform());
    EXPECT_EQ(rt.destination.get(), &outside.transform());
    ASSERT_TRUE(in("RouteLine"));
    EXPECT_EQ(rt.line.get(), in("RouteLine")->getComponent<LineRenderer>());

    const auto& s = *copy.getComponent<LoadingScreenCanvas>();
    EXPECT_EQ(s.panel.get(), in("Panel"));
    EXPECT_EQ(s.progressBar.get(), in("Bar")->getComponent<Image>());
    EXPECT_EQ(s.progressText.get(), in("Label")->getComponent<Text>());
    EXPECT_EQ(s.tipText.get(), in("Label")->getComponent<Text>());
    EXPECT_EQ(copy.getComponent<SceneLoader>()->loadingScreen.get(), &s);
}

}  // namespace
}  // namespace cc
