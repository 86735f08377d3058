// The Direct3D device: its texture limits and formats, the frame's scene with its default
// states, the texture filter and the recording of failed steps.

#include "framework/directx/D3DInterface.h"
#include "tests/framework/directx/D3DFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace DDraw;
using Tests::D3DTest;
using Zest::gD3DErrorString;

// With no limits given, each size defaults to 64 and the aspect limit to 1. With only maxima
// given, the minimums become 1, a 2048 maximum width comes out as 1024, and a missing aspect limit
// becomes 65536.
TEST_F(D3DTest, DeviceLimitsAreReadWithDefaultsForMissingOnes)
{
    const struct {
        const char* mName;
        DWORD mMinWidth, mMinHeight, mMaxWidth, mMaxHeight, mAspect;
        int32_t mExpected[5];
    } cases[] = {
        {"no limits given", 0, 0, 0, 0, 0, {64, 64, 64, 64, 1}},
        {"minimums of 0, no aspect limit", 0, 0, 2048, 512, 0, {1, 1, 1024, 512, 65536}},
        {"all given", 16, 8, 256, 128, 4, {16, 8, 256, 128, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        mDevice.mCaps.dwMinTextureWidth = c.mMinWidth;
        mDevice.mCaps.dwMinTextureHeight = c.mMinHeight;
        mDevice.mCaps.dwMaxTextureWidth = c.mMaxWidth;
        mDevice.mCaps.dwMaxTextureHeight = c.mMaxHeight;
        mDevice.mCaps.dwMaxTextureAspectRatio = c.mAspect;
        // Set before each setup so the check below shows that SetupDevice clears the filter flag
        // every time.
        Zest::gLinearFilter = true;
        ASSERT_TRUE(mD3D->SetupDevice());
        const int32_t limits[] = {Zest::gMinTextureWidth, Zest::gMinTextureHeight, Zest::gMaxTextureWidth,
                                  Zest::gMaxTextureHeight, Zest::gMaxTextureAspectRatio};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(limits[i], c.mExpected[i]) << "limit " << i;
        EXPECT_FALSE(Zest::gLinearFilter);
    }
}

TEST_F(D3DTest, SupportedFormatsAreTheListedOnesOfTheTable)
{
    // X8R8G8B8 adds no flag of its own.
    mDevice.mTextureFormats = {Tests::kA8R8G8B8, Tests::kX8R8G8B8, Tests::kR5G6B5, Tests::Palettised8()};
    ASSERT_TRUE(mD3D->SetupDevice());
    // The palette format is listed only once the device reports alpha palettes.
    EXPECT_EQ(Zest::gSupportedPixelFormats, uint32_t{Zest::kPixelFormatA8R8G8B8 | Zest::kPixelFormatR5G6B5})
        << "palettes without alpha are not used";

    mDevice.mCaps.dpcTriCaps.dwTextureCaps = D3DPTEXTURECAPS_ALPHAPALETTE;
    ASSERT_TRUE(mD3D->SetupDevice());
    EXPECT_EQ(Zest::gSupportedPixelFormats,
              uint32_t{Zest::kPixelFormatA8R8G8B8 | Zest::kPixelFormatR5G6B5 | Zest::kPixelFormatPalette8});
}

// The fixture has already set up the device. The viewport covers the full client size, and exactly
// one target clear to opaque black was issued.
TEST_F(D3DTest, SetupCoversTheClientAreaAndClearsToOpaqueBlack)
{
    EXPECT_EQ(mDevice.mViewport.dwX, 0u);
    EXPECT_EQ(mDevice.mViewport.dwWidth, static_cast<DWORD>(kWidth));
    EXPECT_EQ(mDevice.mViewport.dwHeight, static_cast<DWORD>(kHeight));
    EXPECT_FLOAT_EQ(mDevice.mViewport.dvMaxZ, 1.0f);
    ASSERT_EQ(mDevice.mClears.size(), 1u);
    EXPECT_EQ(mDevice.mClears[0].mFlags, D3DCLEAR_TARGET);
    EXPECT_EQ(mDevice.mClears[0].mColor, 0xFF000000u);
}

TEST_F(D3DTest, DeviceThatCannotDescribeItselfFailsSetup)
{
    mDevice.mCapsResult = D3DERR_INVALID_DEVICE;
    EXPECT_FALSE(mD3D->SetupDevice());
    // The recorded text is the step name, ": ", then the error name. Here the step part is empty.
    EXPECT_EQ(gD3DErrorString, ": D3DERR_INVALID_DEVICE");
}

// Repeated PreDraw calls within a frame open only one scene. Flush ends it, and a second Flush
// finds no scene and ends nothing.
TEST_F(D3DTest, FirstDrawOpensTheSceneOnceWithTheDefaultStates)
{
    Zest::gLinearFilter = true;
    ASSERT_TRUE(mD3D->PreDraw());
    ASSERT_TRUE(mD3D->PreDraw());
    EXPECT_EQ(mDevice.mBeginScenes, 1);
    EXPECT_EQ(mDevice.mRenderTargetCalls, 1);
    EXPECT_TRUE(mD3D->mSceneBegun);
    EXPECT_FALSE(Zest::gLinearFilter) << "the point filter was just set";

    // Alpha blending of the source over the destination, with lighting, dithering, specular, depth
    // and culling all off.
    const std::map<D3DRENDERSTATETYPE, DWORD> renderStates{
        {D3DRENDERSTATE_ALPHABLENDENABLE, 1},     {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRENDERSTATE_LIGHTING, 0},
        {D3DRENDERSTATE_DITHERENABLE, 0},         {D3DRENDERSTATE_SPECULARENABLE, 0},
        {D3DRENDERSTATE_ZWRITEENABLE, 0},         {D3DRENDERSTATE_ZENABLE, D3DZB_FALSE},
        {D3DRENDERSTATE_CULLMODE, D3DCULL_NONE},
    };
    EXPECT_EQ(mDevice.mRenderStates, renderStates);
    const std::map<D3DTEXTURESTAGESTATETYPE, DWORD> stageStates{
        {D3DTSS_MINFILTER, D3DTFG_POINT},     {D3DTSS_MAGFILTER, D3DTFG_POINT},
        {D3DTSS_MIPFILTER, D3DTFP_NONE},      {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
    };
    EXPECT_EQ(mDevice.mStageStates, stageStates);

    mD3D->Flush();
    EXPECT_EQ(mDevice.mEndScenes, 1);
    EXPECT_FALSE(mD3D->mSceneBegun);
    mD3D->Flush();
    EXPECT_EQ(mDevice.mEndScenes, 1) << "no scene to end";
}

TEST_F(D3DTest, NothingIsDrawnWhileTheWindowIsMinimised)
{
    // PreDraw refuses before it sets a render target or begins a scene.
    mApp.mMinimized = true;
    EXPECT_FALSE(mD3D->PreDraw());
    EXPECT_EQ(mDevice.mRenderTargetCalls, 0);
    EXPECT_EQ(mDevice.mBeginScenes, 0);
    EXPECT_FALSE(mD3D->mSceneBegun);
}

TEST_F(D3DTest, LostRenderTargetIsFlaggedWithoutAnErrorText)
{
    // A lost surface sets only the failure flag and leaves no error text. The next successful
    // PreDraw clears the flag again.
    mDevice.mRenderTargetResult = DDERR_SURFACELOST;
    EXPECT_FALSE(mD3D->PreDraw());
    EXPECT_TRUE(Zest::gD3DRenderTargetFailed);
    EXPECT_TRUE(gD3DErrorString.empty());
    EXPECT_EQ(mDevice.mBeginScenes, 0);

    mDevice.mRenderTargetResult = D3D_OK;
    EXPECT_TRUE(mD3D->PreDraw());
    EXPECT_FALSE(Zest::gD3DRenderTargetFailed);
}

TEST_F(D3DTest, FailedStepIsKeptUntilTheFrameIsFlushed)
{
    // CheckDXError returns true on failure. A success records nothing, neither the error text nor
    // the settings entry.
    EXPECT_FALSE(mD3D->CheckDXError(D3D_OK, "SetTexture gTexture"));
    EXPECT_TRUE(gD3DErrorString.empty());
    EXPECT_TRUE(mApp.mRegStrings.empty());

    ASSERT_TRUE(mD3D->PreDraw());
    // Each failure overwrites both the error text and the settings entry, so only the last one
    // stays.
    EXPECT_TRUE(mD3D->CheckDXError(D3DERR_TEXTURE_BADSIZE, "SetTexture gTexture"));
    EXPECT_TRUE(mD3D->CheckDXError(D3DERR_INVALIDVERTEXTYPE, "DrawPrimitive (Tri) 1"));
    EXPECT_EQ(gD3DErrorString, "DrawPrimitive (Tri) 1: D3DERR_INVALIDVERTEXTYPE") << "the last failure counts";
    EXPECT_EQ(mApp.mRegStrings["Test3D\\RuntimeError"], "DrawPrimitive (Tri) 1: D3DERR_INVALIDVERTEXTYPE");

    // Flush clears the frame's error text but leaves the stored settings entry.
    mD3D->Flush();
    EXPECT_TRUE(gD3DErrorString.empty()) << "the next frame starts clean";
    EXPECT_EQ(mApp.mRegStrings["Test3D\\RuntimeError"], "DrawPrimitive (Tri) 1: D3DERR_INVALIDVERTEXTYPE")
        << "the settings keep the last failure";
}

// Switching to linear sets the min, mag and mip filters in three stage-state calls. Setting the
// filter it already has makes no calls.
TEST_F(D3DTest, FilterStatesChangeOnlyWhenTheFilterDoes)
{
    ASSERT_TRUE(mD3D->PreDraw());
    const int callsAfterPreDraw = mDevice.mStageStateCalls;
    mD3D->SetLinearFilter(false);
    EXPECT_EQ(mDevice.mStageStateCalls, callsAfterPreDraw);

    mD3D->SetLinearFilter(true);
    EXPECT_EQ(mDevice.mStageStateCalls, callsAfterPreDraw + 3);
    EXPECT_EQ(mDevice.mStageStates[D3DTSS_MINFILTER], D3DTFG_LINEAR);
    EXPECT_EQ(mDevice.mStageStates[D3DTSS_MAGFILTER], D3DTFG_LINEAR);
    EXPECT_EQ(mDevice.mStageStates[D3DTSS_MIPFILTER], D3DTFP_POINT);
    mD3D->SetLinearFilter(true);
    EXPECT_EQ(mDevice.mStageStateCalls, callsAfterPreDraw + 3);

    // Even when the device rejects the change, the filter flag and the mip state still follow the
    // request, and the failure is recorded under "SetTextureStageState Point".
    mDevice.mStageStateResult = D3DERR_UNSUPPORTEDCOLOROPERATION;
    mD3D->SetLinearFilter(false);
    EXPECT_EQ(gD3DErrorString, "SetTextureStageState Point: D3DERR_UNSUPPORTEDCOLOROPERATION");
    EXPECT_FALSE(Zest::gLinearFilter) << "kept also after a failure";
    EXPECT_EQ(mDevice.mStageStates[D3DTSS_MIPFILTER], D3DTFP_NONE);
}

} // namespace
