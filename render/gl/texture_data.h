#pragma once
// Procedural textures, generated once at start: scenes name a texture and the
// renderer makes it here instead of loading a file.
#include <cstdint>
#include <string_view>
#include <vector>

namespace cc::render {

// RGBA, 8 bits a channel, rows from v = 0 up; every texture tiles seamlessly.
struct TextureData {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t* at(int x, int y) { return &rgba[std::size_t((y * width + x) * 4)]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[std::size_t((y * width + x) * 4)]; }
};

// The textures the renderer can make. Roads run along v (the plane's length,
// +Z) with edge lines near u = 0 and 1 and a dashed centre line; arrows point
// toward +v; arrow and marker are cut out (alpha 0 around the shape).
inline constexpr std::string_view kTextureNames[] = {
    "road",
    "water",
    "arrow",
    "marker",
    "grass",
    "checker",
    "sidewalk",
    "concrete",
    "sand",
    "dirt",
    "wood",
    "brick",
    "stripes",
    "white",
    // Facade tiles, u up one floor and v along one bay; plain wall at (0, 0).
    "office",
    "flats",
    // A lamp's red glow, for emission maps: a white emission colour lights it red.
    "redglow",
};

// The known texture a scene's name stands for: exact first, then a word the
// name contains, case ignored ("Road_Main" is "road"). Empty when unknown.
std::string_view textureNameFor(std::string_view name);

// The texture of a name from kTextureNames; plain white for anything else.
TextureData makeTexture(std::string_view knownName, int size = 256);

}  // namespace cc::render
