#pragma once
// The over-blend of one 0xAARRGGBB pixel onto another, shared by the software rasteriser
// and the framework's blits. Red and blue are weighted together in one multiply, since
// 0x00RR00BB times a weight of at most 256 keeps the two channels apart.

#include <array>
#include <cstdint>

namespace DDraw::Raster {

// The over-blend of a source of alpha a (1..255) onto a destination of alpha da gives the
// alpha outA = da + ((255 - da) x a) / 255 and weighs the source by w = (a x 255) / outA.
// Entry (da << 8) | a holds outA in bits 8..15 and w in bits 0..7, so that a blended pixel
// costs one lookup instead of two divisions. Entries with a = 0 are never read.
inline const uint16_t* OverBlendTable()
{
    static const std::array<uint16_t, 65536> table = [] {
        std::array<uint16_t, 65536> entries{};
        for (uint32_t da = 0; da < 256; ++da) {
            for (uint32_t a = 1; a < 256; ++a) {
                const uint32_t outA = da + ((255 - da) * a) / 255;
                entries[(da << 8) | a] = static_cast<uint16_t>((outA << 8) | ((a * 255) / outA));
            }
        }
        return entries;
    }();
    return table.data();
}

inline uint32_t OverBlendEntry(const uint16_t* table, const uint32_t d, const uint32_t a)
{
    return table[((d >> 24) << 8) | a];
}

// The colour channels of d x (256 - w) + s x w, each >> 8, with the alpha byte 0.
inline uint32_t Mix(const uint32_t d, const uint32_t s, const uint32_t w)
{
    const uint32_t rb = (((d & 0x00FF00FF) * (256 - w)) >> 8) + (((s & 0x00FF00FF) * w) >> 8);
    const uint32_t g = (((d & 0x0000FF00) * (256 - w)) >> 8) + (((s & 0x0000FF00) * w) >> 8);
    return (rb & 0x00FF00FF) | (g & 0x0000FF00);
}

} // namespace DDraw::Raster
