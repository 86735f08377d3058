#pragma once
// The texture formats of the Direct3D renderer (the kPixelFormat bits): their texel sizes and
// the conversion of 0xAARRGGBB pixels to texels and back. Palette8 texels are colour
// indices and have no conversion.

#include <cstdint>

namespace Zest {

int BytesPerTexel(int32_t formatBit);
// The top bits of each channel of the pixel, in the format's layout; R5G6B5 drops alpha.
uint32_t TexelFromArgb(uint32_t argb, int32_t formatBit);
// A texel as a pixel: each channel's bits at the top of its byte; formats with less than
// eight alpha bits give opaque pixels.
uint32_t ArgbFromTexel(uint32_t texel, int32_t formatBit);

} // namespace Zest
