// The rendering checks that end the 3D capability test: small pictures drawn with the
// blends the game draws with, read back and compared with the colours they must give. A
// wrong colour refuses 3D; a right colour that varies over the area only warns, and so
// does a striped picture cut wrongly at the surface's edge.

#include "framework/directx/D3DTester.h"

#include <cstring>

namespace Zest {

using namespace DDraw;

namespace {

// The side of the picture drawn in each check, equal to one test texture.
constexpr int kTestImageSide = 64;

// The bit of a channel mask that is highest; 0 when none from 31 down to 1 is set.
int HighestBit(const uint32_t mask)
{
    // For example, 0xF800 gives 15 and 0x001F gives 4. Bit 0 is never tested, so a mask of 1 and a
    // mask of 0 both give 0.
    for (int bit = 31; bit >= 1; --bit) {
        if ((mask & (1u << bit)) != 0)
            return bit;
    }
    return 0;
}

// The channel of the pixel moved so that its highest bit lands on `top`.
uint32_t PlaceChannel(const uint32_t pixel, const uint32_t mask, const int top)
{
    const int highest = HighestBit(mask);
    const uint32_t channel = pixel & mask;
    // For example, red in R5G6B5 (mask 0xF800, highest bit 15) placed on 23 shifts left by 8,
    // giving 0xF80000; blue (mask 0x001F) placed on 7 shifts left by 3, giving 0xF8. With the
    // 32-bit masks 0x00FF0000, 0x0000FF00 and 0x000000FF nothing moves.
    return highest < top ? channel << (top - highest) : channel >> (highest - top);
}

} // namespace

// Two pictures drawn one over the other, and the colour they must give.
struct D3DTester::BlendCheck {
    DWORD mSourceBlend;
    const char* mSourceStep;
    DWORD mDestinationBlend;
    const char* mDestinationStep;
    // The texture alpha is multiplied by the diffuse alpha, so the diffuse colour can carry the
    // transparency.
    bool mModulateAlpha;
    uint32_t mFirstColor;
    uint32_t mFirstDiffuse;
    uint32_t mSecondColor;
    uint32_t mSecondDiffuse;
    // Compared with each read pixel within a squared distance of 768. For example, a miss of 16 in
    // all three channels gives 3 x 256 = 768, which still passes.
    uint32_t mExpected;
    const char* mFailure;
    const char* mWarning;
};

bool D3DTester::TestBlending()
{
    // The && stops at the first failing check. A warning returns true and lets the later checks
    // run, and only the last warning stays.
    return TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulateBlend() &&
           TestClipProblem();
}

bool D3DTester::TestAlphaBlend()
{
    // Opaque blue, then red at alpha 0x80 over it: about half of each, so red and blue near 0x7F.
    return RunBlendCheck({D3DBLEND_SRCALPHA, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_INVSRCALPHA,
                          "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", false, 0xFF0000FF, 0xFFFFFFFF, 0x80FF0000,
                          0xFFFFFFFF, 0x7F007F, "Alpha blend Not Supported", "Alpha blend test not uniform."});
}

bool D3DTester::TestAdditiveBlend()
{
    // Two opaque 0x40 greys added: 0x40 + 0x40 gives 0x80 in each channel.
    return RunBlendCheck({D3DBLEND_ONE, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE", D3DBLEND_ONE,
                          "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040, 0xFFFFFFFF, 0xFF404040,
                          0xFFFFFFFF, 0x808080, "Additive blend not supported.", "Additive blend test not uniform."});
}

bool D3DTester::TestAlphaAddBlend()
{
    // Opaque 0x40 grey, then 0x80 grey weighted by its half alpha and added: about 0x40 + 0x40,
    // again 0x80.
    return RunBlendCheck({D3DBLEND_SRCALPHA, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_ONE,
                          "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040, 0xFFFFFFFF, 0x80808080,
                          0xFFFFFFFF, 0x808080, "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."});
}

bool D3DTester::TestAlphaModulateBlend()
{
    // The red texture is opaque, and its diffuse alpha 0x80 halves it through the modulated alpha,
    // so the expected colour is the plain alpha blend's.
    return RunBlendCheck({D3DBLEND_SRCALPHA, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_INVSRCALPHA,
                          "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", true, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000,
                          0x80FFFFFF, 0x7F007F, "AlphaModulated blend not supported.",
                          "AlphaModulated blend test not uniform."});
}

bool D3DTester::RunBlendCheck(const BlendCheck& check)
{
    try {
        BeginBlendScene(check.mSourceBlend, check.mSourceStep, check.mDestinationBlend, check.mDestinationStep);
        if (check.mModulateAlpha)
            CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE),
                         "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
        // One picture, refilled between the two draws; both draws go through the same texture.
        D3DTestImage image(kTestImageSide, kTestImageSide);
        image.FillRect(0, kTestImageSide, kTestImageSide, check.mFirstColor);
        image.DrawToDevice(mD3DDevice, 0, 0, check.mFirstDiffuse, mTextureSurface1);
        image.FillRect(0, kTestImageSide, kTestImageSide, check.mSecondColor);
        image.DrawToDevice(mD3DDevice, 0, 0, check.mSecondDiffuse, mTextureSurface1);
        // The scene is ended before the surface is locked for reading.
        mD3DDevice->EndScene();
        CopyPrimaryToTestImage();
    } catch (const TestException& failure) {
        // Ends the scene left open by BeginBlendScene or the drawing before the failure is
        // recorded.
        mD3DDevice->EndScene();
        return Fail(failure.what());
    }
    int32_t wrong = 0;
    const bool uniform = CheckUniform(mTestImage, check.mExpected, wrong);
    // Any pixel outside the tolerance refuses 3D. This is tested before uniformity, so a wrong
    // colour never becomes a mere warning.
    if (wrong > 0)
        return Fail(check.mFailure);
    if (!uniform)
        return Warn(check.mWarning);
    return true;
}

bool D3DTester::TestClipProblem()
{
    try {
        BeginBlendScene(D3DBLEND_SRCALPHA, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_INVSRCALPHA,
                        "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA");
        D3DTestImage image(kTestImageSide, kTestImageSide);
        image.FillStripes();
        // The quad runs from -2.5 to 61.5: the visible part starts at the picture's column
        // and row 2, which are black like column 0.
        image.DrawToDevice(mD3DDevice, -2, -2, 0xFFFFFFFF, mTextureSurface1);
        mD3DDevice->EndScene();
        CopyPrimaryToTestImage();
    } catch (const TestException& failure) {
        mD3DDevice->EndScene();
        return Fail(failure.what());
    }
    // Wrong stripes only warn; the check itself passes.
    if (CountStripeErrors(mTestImage) > 0)
        Warn("Clip problem detected.");
    return true;
}

void D3DTester::BeginBlendScene(const DWORD sourceBlend, const char* const sourceStep,
                                const DWORD destinationBlend, const char* const destinationStep)
{
    CheckDXError(mD3DDevice->BeginScene(), "");
    // Opaque black, so the first picture lands on a known colour.
    CheckDXError(mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), "Clear");
    CheckDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1),
                 "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    CheckDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, sourceBlend), sourceStep);
    CheckDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, destinationBlend), destinationStep);
    // No culling, so the quads draw whichever way their corners turn.
    CheckDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE),
                 "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
}

void D3DTester::CopyPrimaryToTestImage()
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    CheckDXError(mPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), "CopyPrimary Lock");
    // Only 32- and 16-bit surfaces are read, and the lock is released before throwing.
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    if (bits != 32 && bits != 16) {
        mPrimarySurface->Unlock(nullptr);
        throw TestException(bits == 24 ? "Can't test 24-bit mode." : "Invalid Color Depth");
    }
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const auto* const surface = static_cast<const uint8_t*>(desc.lpSurface);
    for (int y = 0; y < mTestImage.mHeight; ++y) {
        // Rows are lPitch bytes apart, which can be more than the width times the pixel size.
        const uint8_t* const row = surface + static_cast<ptrdiff_t>(y) * desc.lPitch;
        for (int x = 0; x < mTestImage.mWidth; ++x) {
            uint32_t pixel = 0;
            if (bits == 32) {
                std::memcpy(&pixel, row + x * 4, 4);
            } else {
                uint16_t narrow = 0;
                std::memcpy(&narrow, row + x * 2, 2);
                pixel = narrow;
            }
            // Each channel moves to its 8-bit place in ARGB and alpha is forced opaque. A 16-bit
            // channel keeps its low bits zero, so full 5-bit red reads as 0xF8, not 0xFF.
            mTestImage.mBits[y * mTestImage.mWidth + x] = 0xFF000000 | PlaceChannel(pixel, format.dwRBitMask, 23) |
                                                          PlaceChannel(pixel, format.dwGBitMask, 15) |
                                                          PlaceChannel(pixel, format.dwBBitMask, 7);
        }
    }
    mPrimarySurface->Unlock(nullptr);
}

} // namespace Zest
