// Procedural textures: names resolve, and each pattern has the features scenes rely on.
#include <gtest/gtest.h>

#include "render/gl/texture_data.h"

namespace cc::render {
namespace {

// u and v are fractions of the texture, so 0.5 on a 64-wide one reads column 32. The cast
// truncates and nothing clamps, so callers stay below 1, where the index would be one past the
// last column. The result is the mean of the three colour bytes scaled to 0..1; alpha is ignored.
float brightness(const TextureData& t, float u, float v) {
    const std::uint8_t* p = t.at(int(u * float(t.width)), int(v * float(t.height)));
    return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
}

int alpha(const TextureData& t, float u, float v) {
    return t.at(int(u * float(t.width)), int(v * float(t.height)))[3];
}

TEST(TextureData, NamesMatchExactlyThenByTheWordTheyContain) {
    struct Case {
        const char* name;
        const char* texture;
    };
    // An empty result means that nothing matched, as for lava and for the empty name. Road_Main
    // and CHECKER show that letter case does not matter.
    for (Case c : {Case{"road", "road"},
                   {"Road_Main", "road"},
                   {"WaterSurface", "water"},
                   {"ArrowMarker", "arrow"},
                   {"CHECKER", "checker"},
                   {"lava", ""},
                   {"", ""}})
        EXPECT_EQ(textureNameFor(c.name), c.texture) << c.name;
}

TEST(TextureData, EveryKnownTextureIsFullSizeAndDeterministic) {
    for (std::string_view name : kTextureNames) {
        const TextureData t = makeTexture(name, 64);
        EXPECT_EQ(t.width, 64);
        EXPECT_EQ(t.rgba.size(), 64u * 64u * 4u) << name;
        EXPECT_EQ(t.rgba, makeTexture(name, 64).rgba) << name;
    }
}

TEST(TextureData, RoadHasEdgeLinesAndADashedCentreOnDarkAsphalt) {
    const TextureData road = makeTexture("road");
    // These samples share v = 0.1, so only the position across the road changes; the last one
    // keeps u = 0.5 and moves along it instead, from the dash into the gap.
    EXPECT_LT(brightness(road, 0.25f, 0.1f), 0.4f);   // asphalt
    EXPECT_GT(brightness(road, 0.055f, 0.1f), 0.8f);  // edge lines
    EXPECT_GT(brightness(road, 0.945f, 0.1f), 0.8f);
    EXPECT_GT(brightness(road, 0.5f, 0.1f), 0.5f);  // a dash...
    EXPECT_LT(brightness(road, 0.5f, 0.4f), 0.4f);  // ...and the gap after it
}

TEST(TextureData, ArrowsAndMarkersAreCutOut) {
    for (std::string_view name : {"arrow", "marker"}) {
        const TextureData t = makeTexture(name);
        EXPECT_EQ(alpha(t, 0.02f, 0.02f), 0) << name;  // corners are clear
        EXPECT_EQ(alpha(t, 0.98f, 0.98f), 0) << name;
    }
    EXPECT_EQ(alpha(makeTexture("arrow"), 0.5f, 0.7f), 255);   // the chevron's middle
    EXPECT_EQ(alpha(makeTexture("marker"), 0.5f, 0.5f), 255);  // the marker's dot
    EXPECT_EQ(alpha(makeTexture("road"), 0.02f, 0.02f), 255);  // everything else is opaque
}

TEST(TextureData, UnknownNamesArePlainWhite) {
    // The empty name is what textureNameFor returns when nothing matches. The loop covers alpha
    // bytes too, so the white is also opaque.
    const TextureData t = makeTexture("", 8);
    for (std::uint8_t b : t.rgba) EXPECT_EQ(b, 255);
}

}  // namespace
}  // namespace cc::render
