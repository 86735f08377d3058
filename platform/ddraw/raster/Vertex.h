#pragma once
// A corner of a textured polygon, and a rectangle of pixels, as the rasteriser takes them.

#include <cstdint>

namespace DDraw::Raster {

struct Vertex {
    // Position in destination pixels.
    float mX = 0.0f;
    float mY = 0.0f;
    // Texture coordinates, 0..1 across the texture image.
    float mU = 0.0f;
    float mV = 0.0f;
    // 0xAARRGGBB vertex colour, used when the draw asks for vertex colours.
    uint32_t mColor = 0;
};

// Pixels from (mX, mY), mWidth across and mHeight down.
struct Area {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace DDraw::Raster
