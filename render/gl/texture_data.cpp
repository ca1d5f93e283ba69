/*
 * Fills square RGBA images from small formulas instead of image files. A name lookup picks a
 * function from (u, v) to a colour, and one loop calls it for each texel and stores the result as
 * bytes. The patterns share a few helpers: an integer hash gives repeatable values per grid cell,
 * noise blends them over a grid that wraps, and grain adds three such grids together. No state is
 * kept between calls, so the same name and size give the same picture.
 */
#include "render/gl/texture_data.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "render/gl/name_match.h"

namespace cc::render {

namespace {

constexpr float kTau = 6.28318530718f;

// Channels are nominally 0 to 1 but may leave that range until byte() clamps them. Alpha defaults
// to 1, so a colour written with three values is opaque.
struct Rgba {
    float r, g, b, a = 1.0f;
};

Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Rgba shade(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Repeatable per-cell noise in [0, 1).
float hash(int x, int y, int seed) {
    // Unsigned on purpose: the products overflow and wrap by definition, where signed ints would
    // be undefined.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u +
                      std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is never
    // reached.
    return float(h & 0xffffff) / float(0x1000000);
}

// Smooth value noise over a grid of `cells` cells that wraps at the edges.
float noise(float u, float v, int cells, int seed) {
    const float x = u * float(cells), y = v * float(cells);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto cell = [&](int cx, int cy) {
        // The double modulo also handles negative cells: with 8 cells, -1 becomes 7 and 8 becomes
        // 0, so the right edge blends toward the same corners the left edge starts from.
        return hash(((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, seed);
    };
    // Smoothstep weights have zero slope at the cell corners, which hides the grid lines a plain
    // linear blend would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
    const float b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Coarse, middle and fine noise with weights that sum to 1, so the result stays within 0 and 1.
// Each layer takes its own seed, so callers' seeds that lie close together share layers.
float grain(float u, float v, int seed) {
    return noise(u, v, 8, seed) * 0.5f + noise(u, v, 32, seed + 1) * 0.3f +
           noise(u, v, 128, seed + 2) * 0.2f;
}

// Half open, so two bands that meet at a value do not both claim it.
float band(float x, float from, float to) {
    return x >= from && x < to ? 1.0f : 0.0f;
}

using Pattern = std::function<Rgba(float u, float v)>;

Rgba road(float u, float v) {
    Rgba c = shade({0.24f, 0.24f, 0.26f}, 0.8f + 0.35f * grain(u, v, 1));
    const Rgba white{0.92f, 0.92f, 0.9f}, yellow{0.95f, 0.78f, 0.15f};
    if (band(u, 0.04f, 0.07f) || band(u, 0.93f, 0.96f)) c = white;
    // The dash pattern repeats every 0.5 of v and paints the first 0.28 of it: two dashes per
    // tile, each a little longer than its gap.
    if (band(u, 0.485f, 0.515f) && std::fmod(v, 0.5f) < 0.28f) c = yellow;
    return c;
}

Rgba water(float u, float v) {
    // Whole numbers of waves along u and v (3 and 2, then -1 and 5) let both sines meet themselves
    // at the tile's edges. Changing one to a fraction would show a seam.
    const float w = std::sin((u * 3 + v * 2) * kTau) * 0.5f + std::sin((v * 5 - u) * kTau) * 0.3f +
                    noise(u, v, 16, 7) * 0.6f;
    return mix({0.05f, 0.28f, 0.52f}, {0.35f, 0.65f, 0.85f}, std::clamp(w * 0.5f + 0.3f, 0.f, 1.f));
}

// A chevron pointing toward +v, cut out of a clear background.
Rgba arrow(float u, float v) {
    const float x = std::abs(u - 0.5f);
    // On the centre line v from 0.55 to 0.85 is painted; near the arm's end, x = 0.42, the band
    // has dropped to about 0.05 to 0.35.
    const float tip = 0.85f - x * 1.2f;  // the chevron's leading edge
    const bool on = v < tip && v > tip - 0.3f && x < 0.42f;
    return on ? Rgba{1.0f, 0.85f, 0.1f, 1.0f} : Rgba{0, 0, 0, 0};
}

// A ring with a bright centre dot, clear elsewhere.
Rgba marker(float u, float v) {
    // The outer radius of 0.47 stays short of 0.5, so the ring keeps a clear margin inside the
    // tile.
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    if (r > 0.36f && r < 0.47f) return {1.0f, 0.95f, 0.3f, 1.0f};
    if (r < 0.12f) return {1.0f, 1.0f, 0.6f, 1.0f};
    return {0, 0, 0, 0};
}

Rgba grass(float u, float v) {
    return mix({0.2f, 0.42f, 0.14f}, {0.38f, 0.62f, 0.22f}, grain(u, v, 3));
}

Rgba checker(float u, float v) {
    // Eight squares a side, an even number, so the colours keep alternating across the tile's
    // edge.
    const bool odd = (int(u * 8) + int(v * 8)) % 2;
    return odd ? Rgba{0.55f, 0.55f, 0.58f} : Rgba{0.95f, 0.95f, 0.95f};
}

// Square slabs with darker seams.
Rgba slabs(float u, float v, Rgba base, int seed) {
    // Four slabs each way. The seam lies only on a slab's low sides, so neighbours share one seam
    // instead of doubling it.
    const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
    const bool seam = fu < 0.03f || fv < 0.03f;
    Rgba c = shade(base, 0.85f + 0.25f * grain(u, v, seed));
    return seam ? shade(c, 0.6f) : c;
}

Rgba sand(float u, float v) {
    return shade({0.86f, 0.77f, 0.55f}, 0.85f + 0.25f * grain(u, v, 5));
}

Rgba dirt(float u, float v) {
    return shade({0.45f, 0.33f, 0.22f}, 0.7f + 0.5f * grain(u, v, 6));
}

Rgba wood(float u, float v) {
    const int plank = int(u * 5);
    const float fu = std::fmod(u * 5, 1.0f);
    // The plank's hash shifts its rings so that adjacent boards do not line up, and the noise term
    // bends them. Twelve whole turns along v keep the ends matching.
    const float rings = std::sin((v * 12 + hash(plank, 0, 9) * 5) * kTau + noise(u, v, 8, 8) * 4);
    Rgba c = shade({0.6f, 0.42f, 0.24f}, 0.85f + 0.1f * rings + 0.1f * hash(plank, 1, 9));
    return fu < 0.04f ? shade(c, 0.5f) : c;
}

Rgba brick(float u, float v) {
    const int row = int(v * 8);
    // Odd rows move by half a brick: at u = 0.2 an even row is at 0.8 of its first brick, an odd
    // row at 0.3 of its second. Eight rows, an even count, keep the bond going across tiles.
    const float shifted = u * 4 + (row % 2 ? 0.5f : 0.0f);
    const float fu = std::fmod(shifted, 1.0f), fv = std::fmod(v * 8, 1.0f);
    // Bricks are 1/4 wide and 1/8 high, so 0.05 and 0.1 of a brick both give joints 0.0125 of the
    // tile thick.
    if (fu < 0.05f || fv < 0.1f) return {0.75f, 0.73f, 0.68f};
    const int col = int(shifted);
    return shade({0.66f, 0.26f, 0.18f}, 0.8f + 0.3f * hash(col, row, 4));
}

Rgba stripes(float u, float v) {
    // Four periods of 0.25 fit the tile, so the diagonals continue over both edges.
    return std::fmod(u + v, 0.25f) < 0.125f ? Rgba{0.95f, 0.8f, 0.1f} : Rgba{0.1f, 0.1f, 0.1f};
}

// One floor of a glazed office bay: a spandrel band, then glass between
// mullions, lighter toward its top where it mirrors the sky.
Rgba office(float u, float v) {
    const Rgba wall{0.9f, 0.9f, 0.88f};
    const bool mullion = v < 0.05f || v > 0.95f || std::abs(v - 0.5f) < 0.02f;
    if (u < 0.28f || u > 0.96f || mullion) return shade(wall, 0.95f + 0.08f * grain(u, v, 12));
    // The glass spans u from 0.28 to 0.96, so dividing by 0.68 runs the blend from 0 to 1 over it.
    return mix({0.22f, 0.3f, 0.4f}, {0.5f, 0.62f, 0.75f}, (u - 0.28f) / 0.68f);
}

// One floor of a block of flats: a framed window over a sill in plain wall.
Rgba flats(float u, float v) {
    const Rgba wall = shade({0.95f, 0.94f, 0.9f}, 0.94f + 0.1f * grain(u, v, 13));
    // Tested before the wall, because the sill lies below u = 0.36, where the next line would
    // return plain wall.
    if (u > 0.3f && u < 0.36f && v > 0.2f && v < 0.8f) return shade(wall, 0.8f);  // sill
    if (u < 0.36f || u > 0.84f || v < 0.24f || v > 0.76f) return wall;
    if (u < 0.39f || u > 0.81f || v < 0.27f || v > 0.73f || std::abs(v - 0.5f) < 0.015f)
        return {0.97f, 0.97f, 0.97f};  // frame
    return mix({0.2f, 0.25f, 0.32f}, {0.42f, 0.5f, 0.6f}, (u - 0.39f) / 0.42f);
}

// Names are compared exactly, so loose scene names go through textureNameFor first. "white" has no
// branch of its own and takes the final fallback.
Pattern patternFor(std::string_view name) {
    if (name == "office") return office;
    if (name == "flats") return flats;
    if (name == "road") return road;
    if (name == "water") return water;
    if (name == "arrow") return arrow;
    if (name == "marker") return marker;
    if (name == "grass") return grass;
    if (name == "checker") return checker;
    if (name == "sidewalk")
        return [](float u, float v) { return slabs(u, v, {0.7f, 0.7f, 0.68f}, 10); };
    if (name == "concrete")
        return [](float u, float v) { return slabs(u, v, {0.6f, 0.6f, 0.6f}, 11); };
    if (name == "sand") return sand;
    if (name == "dirt") return dirt;
    if (name == "wood") return wood;
    if (name == "brick") return brick;
    if (name == "stripes") return stripes;
    if (name == "redglow") return [](float, float) { return Rgba{1.0f, 0.12f, 0.06f}; };
    return [](float, float) { return Rgba{1, 1, 1}; };
}

std::uint8_t byte(float x) {
    // The clamp matters: shade() can lift a channel above 1, and an unclamped value would wrap
    // round in eight bits.
    return std::uint8_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255));
}

}  // namespace

std::string_view textureNameFor(std::string_view name) {
    return matchName(name, kTextureNames);
}

TextureData makeTexture(std::string_view knownName, int size) {
    TextureData t;
    t.width = t.height = size;
    t.rgba.resize(std::size_t(size * size * 4));
    // Looked up once, ahead of the loop, so the name comparisons are not repeated for 65536 texels
    // at the default size.
    const Pattern pattern = patternFor(knownName);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sample at texel centres so the pattern wraps without a seam.
            const Rgba c =
                pattern((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
            std::uint8_t* p = t.at(x, y);
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
    return t;
}

}  // namespace cc::render
