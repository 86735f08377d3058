/*
 * Maps the framework's texture format bits to DirectDraw pixel formats and back, and converts
 * single texels between ARGB and the 16-bit layouts. One table of the known formats serves both
 * MakeDDPixelFormat and GetDDPixelFormatBit. The enumeration callback ORs the bit of each format a
 * device offers into gSupportedPixelFormats.
 */
#include "framework/directx/D3DTextureFormats.h"

#include "framework/app/common/Assert.h"
#include "framework/directx/D3DInterface.h"

#include <array>

namespace Zest {

using namespace DDraw;

namespace {

// One row per format bit: how DirectDraw describes the format.
struct TextureFormat {
    int32_t mBit;
    DWORD mFlags;
    DWORD mBitCount;
    DWORD mRedMask;
    DWORD mGreenMask;
    DWORD mBlueMask;
    DWORD mAlphaMask;
};

// The masks are DirectDraw's channel bit masks; the palettised row has none.
constexpr std::array<TextureFormat, 4> kTextureFormats{{
    {kPixelFormatA8R8G8B8, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {kPixelFormatA4R4G4B4, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {kPixelFormatR5G6B5, DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0},
    {kPixelFormatPalette8, DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0},
}};

const TextureFormat& FindFormat(const int32_t formatBit)
{
    for (const TextureFormat& format : kTextureFormats)
        if (format.mBit == formatBit)
            return format;
    // An unknown bit asserts and then falls back to the first row, A8R8G8B8.
    ZEST_ASSERT(!"a texture format bit");
    return kTextureFormats[0];
}

} // namespace

// For example, 4 for A8R8G8B8, 2 for the 16-bit formats and 1 for Palette8.
int BytesPerTexel(const int32_t formatBit) { return static_cast<int>(FindFormat(formatBit).mBitCount / 8); }

uint32_t TexelFromArgb(const uint32_t argb, const int32_t formatBit)
{
    switch (formatBit) {
    case kPixelFormatA8R8G8B8: return argb;
    case kPixelFormatA4R4G4B4:
        // Keeps the top 4 bits of each channel: 0x80FF0000 becomes 0x8F00.
        return ((argb >> 16) & 0xF000) | ((argb >> 12) & 0x0F00) | ((argb >> 8) & 0x00F0) | ((argb >> 4) & 0x000F);
    case kPixelFormatR5G6B5: return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
    default: ZEST_ASSERT(!"an RGB texture format"); return 0;
    }
}

uint32_t ArgbFromTexel(const uint32_t texel, const int32_t formatBit)
{
    switch (formatBit) {
    case kPixelFormatA8R8G8B8: return texel;
    case kPixelFormatA4R4G4B4:
        // Alpha is set opaque and the low bits come back zero: 0x8F00 gives 0xFFF00000.
        return 0xFF000000u | ((texel & 0x0F00) << 12) | ((texel & 0x00F0) << 8) | ((texel & 0x000F) << 4);
    case kPixelFormatR5G6B5:
        return 0xFF000000u | ((texel & 0xF800) << 8) | ((texel & 0x07E0) << 5) | ((texel & 0x001F) << 3);
    default: ZEST_ASSERT(!"an RGB texture format"); return 0;
    }
}

DDPIXELFORMAT D3DInterface::MakeDDPixelFormat(const int32_t formatBit)
{
    const TextureFormat& row = FindFormat(formatBit);
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    format.dwFlags = row.mFlags;
    format.dwFourCC = 0;
    format.dwRGBBitCount = row.mBitCount;
    format.dwRBitMask = row.mRedMask;
    format.dwGBitMask = row.mGreenMask;
    format.dwBBitMask = row.mBlueMask;
    format.dwRGBAlphaBitMask = row.mAlphaMask;
    return format;
}

int32_t D3DInterface::GetDDPixelFormatBit(const DDPIXELFORMAT& format)
{
    // Flags and depth must match exactly, so a 32-bit format without DDPF_ALPHAPIXELS matches no
    // row and gives 0.
    for (const TextureFormat& row : kTextureFormats) {
        if (format.dwFlags != row.mFlags || format.dwRGBBitCount != row.mBitCount)
            continue;
        // A palettised format has no masks to compare.
        if (row.mBit == kPixelFormatPalette8)
            return row.mBit;
        if (format.dwRBitMask == row.mRedMask && format.dwGBitMask == row.mGreenMask &&
            format.dwBBitMask == row.mBlueMask && format.dwRGBAlphaBitMask == row.mAlphaMask)
            return row.mBit;
    }
    return 0;
}

HRESULT D3DInterface::EnumTextureFormatsCallback(DDPIXELFORMAT* format, void*)
{
    // An unknown format adds 0, so only known formats are recorded.
    gSupportedPixelFormats |= static_cast<uint32_t>(GetDDPixelFormatBit(*format));
    return D3DENUMRET_OK;
}

} // namespace Zest
