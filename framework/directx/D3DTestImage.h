#pragma once
// The pictures of the 3D capability test's rendering checks: ARGB pictures drawn through a
// 64 x 64 test texture, and the checks on what the device drew.

#include "platform/ddraw/D3D.h"

#include <cstdint>

namespace Zest {

class D3DTestImage {
public:
    D3DTestImage() = default;
    D3DTestImage(int32_t width, int32_t height);
    virtual ~D3DTestImage();
    D3DTestImage(const D3DTestImage&) = delete;
    D3DTestImage& operator=(const D3DTestImage&) = delete;

    // Pixels of width x height, their contents undefined until filled; none unless both are
    // positive.
    void Create(int32_t width, int32_t height);
    // `rows` rows of `columns` pixels from the pixel index `first`, one width apart.
    void FillRect(int32_t first, int32_t rows, int32_t columns, uint32_t color);
    // Opaque black in even columns, opaque white in odd ones.
    void FillStripes();
    // Draws the picture with its top-left corner at (x, y), 64 x 64 pixels at a time
    // through `texture`, modulated by the diffuse colour. Throws the tester's exception
    // for a failed step.
    void DrawToDevice(DDraw::IDirect3DDevice7* device, int x, int y, uint32_t color,
                      DDraw::IDirectDrawSurface7* texture) const;

    uint32_t* mBits = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// The squared distance of two colours, alpha ignored.
int32_t ColorDistance(uint32_t a, uint32_t b);
// Whether the top-left 10 x 10 pixels are all equal to the first; `count` gets how many of
// them lie farther than 768 from `expected`.
bool CheckUniform(const D3DTestImage& image, uint32_t expected, int32_t& count);
// How many of the top-left 62 x 62 pixels lie farther than 768 from the stripes (black in
// even columns, white in odd ones).
int32_t CountStripeErrors(const D3DTestImage& image);

} // namespace Zest
