/*
 * D3DTestImage keeps a width-by-height buffer of 32-bit ARGB pixels for probing a Direct3D device.
 * The image is filled with a solid rectangle or with column stripes, then DrawToDevice uploads it
 * in 64-pixel squares into one caller-given texture and draws each square as a screen-space quad.
 * The free functions then examine an image's top-left area and count pixels whose colour lies too
 * far from what was expected.
 */
#include "framework/directx/D3DTestImage.h"

#include "framework/directx/D3DInterface.h"
#include "framework/directx/D3DTester.h"
#include "framework/directx/D3DTextureFormats.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace Zest {

using namespace DDraw;

namespace {

// Side of each square that DrawToDevice uploads and draws at a time.
constexpr int kPiece = 64;
// Colours farther apart than this (squared, summed over the channels) are different.
constexpr int32_t kSameColorDistance = 768;

} // namespace

D3DTestImage::D3DTestImage(const int32_t width, const int32_t height) { Create(width, height); }

D3DTestImage::~D3DTestImage() { delete[] mBits; }

// Old pixels are always freed; for a zero or negative size mBits stays null while the sizes are
// still stored. New pixels are left uninitialised.
void D3DTestImage::Create(const int32_t width, const int32_t height)
{
    delete[] mBits;
    mBits = nullptr;
    mWidth = width;
    mHeight = height;
    if (width > 0 && height > 0)
        mBits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
}

// first is the row-major index of the top-left pixel; the assert checks that the last pixel
// written still lies inside the buffer.
void D3DTestImage::FillRect(const int32_t first, const int32_t rows, const int32_t columns, const uint32_t color)
{
    assert(first >= 0 && (rows <= 0 || first + (rows - 1) * mWidth + columns <= mWidth * mHeight));
    for (int32_t row = 0; row < rows; ++row)
        std::fill_n(mBits + first + row * mWidth, columns, color);
}

// Even columns become opaque black and odd columns opaque white.
void D3DTestImage::FillStripes()
{
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x)
            mBits[y * mWidth + x] = (x % 2 == 0) ? 0xFF000000 : 0xFFFFFFFF;
    }
}

void D3DTestImage::DrawToDevice(IDirect3DDevice7* const device, const int x, const int y, const uint32_t color,
                                IDirectDrawSurface7* const texture) const
{
    // Every square refills the same texture, so each one must be drawn before the next Lock
    // overwrites it.
    for (int py = 0; py < mHeight; py += kPiece) {
        for (int px = 0; px < mWidth; px += kPiece) {
            DDSURFACEDESC2 desc{};
            desc.dwSize = sizeof(desc);
            D3DTester::CheckDXError(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr),
                                    "Lock Texture");
            const int width = std::min(kPiece, mWidth - px);
            const int height = std::min(kPiece, mHeight - py);
            auto* const bits = static_cast<uint8_t*>(desc.lpSurface);
            // A square cut short at the right or bottom edge clears the whole surface first, so
            // texels outside the image read as zero.
            if (width < kPiece || height < kPiece)
                std::memset(bits, 0, static_cast<size_t>(desc.dwHeight) * static_cast<size_t>(desc.lPitch));
            // A 32-bit surface takes the ARGB value unchanged; any other surface is written as
            // 16-bit A4R4G4B4.
            const bool wide = desc.ddpfPixelFormat.dwRGBBitCount == 32;
            for (int row = 0; row < height; ++row) {
                const uint32_t* const from = mBits + (py + row) * mWidth + px;
                uint8_t* const to = bits + static_cast<ptrdiff_t>(row) * desc.lPitch;
                for (int column = 0; column < width; ++column) {
                    if (wide) {
                        std::memcpy(to + column * 4, &from[column], 4);
                    } else {
                        const auto texel = static_cast<uint16_t>(TexelFromArgb(from[column], kPixelFormatA4R4G4B4));
                        std::memcpy(to + column * 2, &texel, 2);
                    }
                }
            }
            D3DTester::CheckDXError(texture->Unlock(nullptr), "Texture Unlock");

            // Shifting by half a pixel puts texel centres on pixel centres for pre-transformed
            // vertices.
            const float left = static_cast<float>(x + px) - 0.5f;
            const float top = static_cast<float>(y + py) - 0.5f;
            const float right = left + static_cast<float>(kPiece);
            const float bottom = top + static_cast<float>(kPiece);
            // Strip order top-left, bottom-left, top-right, bottom-right makes two triangles, with
            // texture coordinates 0 to 1 spread over 64 pixels.
            D3DTLVERTEX quad[4] = {{left, top, 0.0f, 1.0f, color, 0, 0.0f, 0.0f},
                                   {left, bottom, 0.0f, 1.0f, color, 0, 0.0f, 1.0f},
                                   {right, top, 0.0f, 1.0f, color, 0, 1.0f, 0.0f},
                                   {right, bottom, 0.0f, 1.0f, color, 0, 1.0f, 1.0f}};
            D3DTester::CheckDXError(device->SetTexture(0, texture), "SetTexture theTexture");
            D3DTester::CheckDXError(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4, D3DDP_WAIT),
                                    "DrawPrimitive");
            // The texture is unbound before it is locked again for the next square.
            D3DTester::CheckDXError(device->SetTexture(0, nullptr), "SetTexture NULL");
        }
    }
}

int32_t ColorDistance(const uint32_t a, const uint32_t b)
{
    int32_t sum = 0;
    // Only the low 24 bits are compared, so alpha is ignored: 0xFF000000 against 0x00101010 gives
    // 768.
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t difference = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
        sum += difference * difference;
    }
    return sum;
}

bool CheckUniform(const D3DTestImage& image, const uint32_t expected, int32_t& count)
{
    // Only the top-left 10×10 pixels are checked. The result says whether all of them equal the
    // first pixel, and count receives how many lie farther than the threshold from expected.
    constexpr int kArea = 10;
    assert(image.mWidth >= kArea && image.mHeight >= kArea);
    const uint32_t first = image.mBits[0];
    bool uniform = true;
    count = 0;
    for (int y = 0; y < kArea; ++y) {
        for (int x = 0; x < kArea; ++x) {
            const uint32_t pixel = image.mBits[y * image.mWidth + x];
            uniform = uniform && pixel == first;
            if (ColorDistance(pixel, expected) > kSameColorDistance)
                ++count;
        }
    }
    return uniform;
}

int32_t CountStripeErrors(const D3DTestImage& image)
{
    // Checks a 62×62 area against the stripe pattern with alpha left out, since the distance
    // ignores it.
    constexpr int kArea = 62;
    assert(image.mWidth >= kArea && image.mHeight >= kArea);
    int32_t errors = 0;
    for (int y = 0; y < kArea; ++y) {
        for (int x = 0; x < kArea; ++x) {
            const uint32_t expected = (x % 2 == 0) ? 0x000000 : 0xFFFFFF;
            if (ColorDistance(image.mBits[y * image.mWidth + x], expected) > kSameColorDistance)
                ++errors;
        }
    }
    return errors;
}

} // namespace Zest
