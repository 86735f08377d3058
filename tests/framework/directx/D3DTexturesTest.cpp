// The textures of images drawn in 3D: the format chosen for an image, the texels written
// and read back, when an image is uploaded again, and failures of the texture calls.

#include "framework/directx/D3DInterface.h"
#include "framework/directx/D3DTextureFormats.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/directx/D3DFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace DDraw;
using Tests::D3DTest;
using Zest::kPixelFormatA4R4G4B4;
using Zest::kPixelFormatA8R8G8B8;
using Zest::kPixelFormatPalette8;
using Zest::kPixelFormatR5G6B5;

// All three RGB format bits, used as a device that supports every one.
constexpr uint32_t kAllRgbFormats = kPixelFormatA8R8G8B8 | kPixelFormatA4R4G4B4 | kPixelFormatR5G6B5;

TEST(TextureFormatTest, BitsAndDescriptionsMapBothWays)
{
    // Each bit turned into a DirectDraw description and back must give the same bit.
    for (const int32_t bit : {kPixelFormatA8R8G8B8, kPixelFormatA4R4G4B4, kPixelFormatR5G6B5, kPixelFormatPalette8})
        EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Zest::D3DInterface::MakeDDPixelFormat(bit)), bit);
    // As DirectDraw describes surfaces: one format of the table each, and one of none.
    EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Tests::kA8R8G8B8), kPixelFormatA8R8G8B8);
    EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Tests::kA4R4G4B4), kPixelFormatA4R4G4B4);
    EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Tests::kR5G6B5), kPixelFormatR5G6B5);
    EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Tests::Palettised8()), kPixelFormatPalette8);
    // Descriptions outside the four known formats map to 0.
    EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Tests::kX8R8G8B8), 0);
    EXPECT_EQ(Zest::D3DInterface::GetDDPixelFormatBit(Tests::kX1R5G5B5), 0);
}

TEST(TextureFormatTest, TexelsKeepTheTopBitsOfEachChannel)
{
    // A4R4G4B4 keeps the top nibble of each channel, so 0x80FF4010 becomes 8, F, 4, 1 = 0x8F41;
    // reading back puts each nibble at the top of its byte, F0, 40, 10, and alpha returns as FF
    // whether the texel had 8 or 0. R5G6B5 keeps 5, 6 and 5 bits: FF, 80, 40 become 11111, 100000,
    // 01000 = 0xFC08, read back as F8, 80, 40 with alpha FF; the input alpha 0x12 is dropped.
    const struct {
        int32_t mFormat;
        uint32_t mPixel;
        uint32_t mTexel;
        // What the texel reads back as: the kept bits at the top of each byte.
        uint32_t mReadBack;
    } cases[] = {
        {kPixelFormatA8R8G8B8, 0x80FF4010, 0x80FF4010, 0x80FF4010},
        {kPixelFormatA4R4G4B4, 0x80FF4010, 0x8F41, 0xFFF04010},
        {kPixelFormatA4R4G4B4, 0x00000000, 0x0000, 0xFF000000},
        {kPixelFormatR5G6B5, 0x12FF8040, 0xFC08, 0xFFF88040},
        {kPixelFormatR5G6B5, 0xFFFFFFFF, 0xFFFF, 0xFFF8FCF8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Zest::TexelFromArgb(c.mPixel, c.mFormat), c.mTexel) << std::hex << c.mPixel;
        EXPECT_EQ(Zest::ArgbFromTexel(c.mTexel, c.mFormat), c.mReadBack) << std::hex << c.mTexel;
    }
}

// Pictures that make an image opaque, partly transparent or with fully clear pixels.
enum class Transparency { Opaque, Alpha, Clear };

// Every pixel is opaque 0x406080 except (1, 1), which gets alpha 128 or alpha 0.
uint32_t PixelWith(const Transparency transparency, const int x, const int y)
{
    const uint32_t colour = 0x00406080;
    if (x == 1 && y == 1 && transparency == Transparency::Alpha)
        return 0x80000000u | colour;
    if (x == 1 && y == 1 && transparency == Transparency::Clear)
        return colour;
    return 0xFF000000u | colour;
}

TEST_F(D3DTest, FormatFollowsTransparencyFlagsAndTheDevice)
{
    // Opaque images get R5G6B5 unless the flag asks against it or the device lacks it; any alpha,
    // partial or fully clear, gets A8R8G8B8, or A4R4G4B4 when that is asked for and supported or
    // when A8R8G8B8 is missing. The last case shows A4R4G4B4 chosen even when the device lists
    // neither alpha format.
    const struct {
        const char* mName;
        Transparency mTransparency;
        int32_t mFlags;
        uint32_t mSupported;
        int32_t mFormat;
    } cases[] = {
        {"opaque", Transparency::Opaque, 0, kAllRgbFormats, kPixelFormatR5G6B5},
        {"opaque, a8r8g8b8 asked", Transparency::Opaque, Zest::kTextureFlagNoR5G6B5, kAllRgbFormats,
         kPixelFormatA8R8G8B8},
        {"opaque without R5G6B5", Transparency::Opaque, 0, kPixelFormatA8R8G8B8 | kPixelFormatA4R4G4B4,
         kPixelFormatA8R8G8B8},
        {"alpha", Transparency::Alpha, 0, kAllRgbFormats, kPixelFormatA8R8G8B8},
        {"clear pixels", Transparency::Clear, 0, kAllRgbFormats, kPixelFormatA8R8G8B8},
        {"a4r4g4b4 asked", Transparency::Alpha, Zest::kTextureFlagPreferA4R4G4B4, kAllRgbFormats,
         kPixelFormatA4R4G4B4},
        {"a4r4g4b4 asked but not supported", Transparency::Alpha, Zest::kTextureFlagPreferA4R4G4B4,
         kPixelFormatA8R8G8B8, kPixelFormatA8R8G8B8},
        {"without A8R8G8B8", Transparency::Alpha, 0, kPixelFormatA4R4G4B4, kPixelFormatA4R4G4B4},
        {"neither alpha format listed", Transparency::Clear, 0, kPixelFormatR5G6B5, kPixelFormatA4R4G4B4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Set before the image is made, since the upload picks its format from it.
        Zest::gSupportedPixelFormats = c.mSupported;
        Zest::MemoryImage* const image =
            MakeImage(4, 4, [&](const int x, const int y) { return PixelWith(c.mTransparency, x, y); });
        image->mTextureFlags = c.mFlags;
        ASSERT_TRUE(mD3D->CreateImageTexture(image));
        ASSERT_EQ(image->mTextureData->mPixelFormat, c.mFormat);

        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(image->mTextureData->mTextures[0].mTexture->GetSurfaceDesc(&desc), DD_OK);
        // The surface actually made must carry the chosen format's bit count and masks.
        const DDPIXELFORMAT expected = Zest::D3DInterface::MakeDDPixelFormat(c.mFormat);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, expected.dwRGBBitCount);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, expected.dwRGBAlphaBitMask);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, expected.dwRBitMask);
        // Texels times bytes per texel: 4 * 4 * 2 = 32 for R5G6B5, 4 * 4 * 4 = 64 for A8R8G8B8.
        EXPECT_EQ(image->mTextureData->mTexMemSize, 4 * 4 * static_cast<int>(expected.dwRGBBitCount / 8));
    }
}

TEST_F(D3DTest, TextureWiderThanTheImageRepeatsItsLastColumnAndRowOnce)
{
    // A minimum of 8 forces the 5 x 5 image into one 8 x 8 piece.
    Tests::TextureLimits minimum(8, 1024, 65536);
    Zest::MemoryImage* const image = MakeImage(5, 5, Pattern);
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    const Zest::TexturePiece& piece = image->mTextureData->mTextures[0];
    ASSERT_EQ(piece.mWidth, 8);
    ASSERT_EQ(piece.mHeight, 8);

    const std::vector<uint32_t> texels = Read(piece.mTexture);
    ASSERT_EQ(texels.size(), 64u);
    // Column 5 and row 5 copy column 4 and row 4, which is what std::min(x, 4) and std::min(y, 4)
    // give for them.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // A new texture starts clear; only one extra column and row are filled.
            const uint32_t expected = x > 5 || y > 5 ? 0 : Pattern(std::min(x, 4), std::min(y, 4));
            EXPECT_EQ(texels[static_cast<size_t>(y * 8 + x)], expected) << "texel " << x << ", " << y;
        }
    }
}

TEST_F(D3DTest, PurgedImageRecoversItsPixelsFromEveryPiece)
{
    // With a 64 maximum the 100 x 70 image splits into 2 columns and 2 rows, so recovery has to
    // stitch 4 pieces.
    Tests::TextureLimits pieces(1, 64, 65536);
    Zest::MemoryImage* const image = MakeImage(100, 70, Pattern);
    // mPurgeBits lets the upload drop the memory pixels once the textures hold them.
    image->mPurgeBits = true;
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    ASSERT_EQ(image->mTextureData->mTextures.size(), 4u);
    ASSERT_EQ(image->mBits, nullptr) << "the textures hold the only copy";

    // With mBits null, GetBits must rebuild every pixel from the textures.
    const uint32_t* const bits = image->GetBits();
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(bits[y * 100 + x], Pattern(x, y)) << "pixel " << x << ", " << y;
}

TEST_F(D3DTest, RecoveredA4R4G4B4PixelsAreOpaqueWithTheirTopBits)
{
    // 0x00123456 keeps the nibbles 1, 3 and 5 and reads back as 0xFF103050; alpha 0x80 and 0x00
    // both return as FF.
    Zest::MemoryImage* const image = MakeImage(2, 1, [](const int x, int) { return x == 0 ? 0x80FF4010u : 0x00123456u; });
    image->mTextureFlags = Zest::kTextureFlagPreferA4R4G4B4;
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    ASSERT_EQ(image->mTextureData->mPixelFormat, kPixelFormatA4R4G4B4);
    // Without purging the pixels are still there; RecoverBits overwrites them with what the
    // textures hold, so the 4-bit loss shows.
    ASSERT_TRUE(mD3D->RecoverBits(image));
    EXPECT_EQ(image->mBits[0], 0xFFF04010u);
    EXPECT_EQ(image->mBits[1], 0xFF103050u);
}

TEST_F(D3DTest, TexturesOfAnOlderPictureAreNotReadBack)
{
    Zest::MemoryImage* const image = MakeImage(4, 4, Pattern);
    // No textures exist yet, so there is nothing to read back.
    EXPECT_FALSE(mD3D->RecoverBits(image)) << "no textures yet";
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    image->mBits[0] = 0xFF0000FF;
    // BitsChanged makes the textures older than the pixels; RecoverBits then refuses and the new
    // pixel stays.
    image->BitsChanged();
    EXPECT_FALSE(mD3D->RecoverBits(image));
    EXPECT_EQ(image->mBits[0], 0xFF0000FFu);
}

TEST_F(D3DTest, ChangedPixelsAreUploadedIntoTheSameTexturesAndANewSizeGetsNewOnes)
{
    Zest::MemoryImage* const image = MakeImage(4, 4, Pattern);
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    IDirectDrawSurface7* const texture = image->mTextureData->mTextures[0].mTexture;

    // Without BitsChanged the image counts as unchanged and is not uploaded again.
    image->mBits[0] = 0xFF0000FF;
    // The textures count as current, so the first texel keeps the old pattern.
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    EXPECT_EQ(Read(texture)[0], Pattern(0, 0));

    // After BitsChanged the same surface is refilled rather than a new one made.
    image->BitsChanged();
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    EXPECT_EQ(image->mTextureData->mTextures[0].mTexture, texture);
    EXPECT_EQ(Read(texture)[0], 0xFF0000FFu);

    std::vector<uint32_t> larger(16 * 4, 0xFF00FF00);
    // A new size gives a new grid: 16 x 4 fits one piece 16 wide, and texel 15 is the last of its
    // first row.
    image->SetBits(larger.data(), 16, 4, true);
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    ASSERT_EQ(image->mTextureData->mTextures.size(), 1u);
    EXPECT_EQ(image->mTextureData->mTextures[0].mWidth, 16);
    EXPECT_EQ(Read(image->mTextureData->mTextures[0].mTexture)[15], 0xFF00FF00u);
}

TEST_F(D3DTest, TextureThatCannotBeMadeSkipsTheDrawWithoutAnErrorAndIsRetried)
{
    // A 64 maximum splits the 100-wide image into 2 pieces.
    Tests::TextureLimits pieces(1, 64, 65536);
    Zest::MemoryImage* const image = MakeImage(100, 10, Pattern);
    image->mPurgeBits = true;
    // One CreateSurface call fails with out of video memory.
    FailCall("IDirectDraw7::CreateSurface", 1, DDERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(mD3D->CreateImageTexture(image));
    // Format 0 is none of the format bits: the image has no usable textures.
    EXPECT_EQ(image->mTextureData->mPixelFormat, 0);
    EXPECT_NE(image->mBits, nullptr) << "the pixels stay the only copy of the picture";
    EXPECT_FALSE(mD3D->RecoverBits(image));
    // Running out of video memory sets no error message, so the draw is skipped quietly.
    EXPECT_TRUE(Zest::gD3DErrorString.empty());

    // The next call makes both pieces afresh.
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    EXPECT_EQ(image->mTextureData->mTextures.size(), 2u);
    EXPECT_NE(image->mTextureData->mTextures[1].mTexture, nullptr);
}

TEST_F(D3DTest, TextureThatCannotBeFilledKeepsThePixelsAndIsFilledAtTheNextDraw)
{
    Zest::MemoryImage* const image = MakeImage(4, 4, Pattern);
    image->mPurgeBits = true;
    // A texture Lock fails with DDERR_SURFACELOST.
    FailCall("IDirectDrawSurface7::Lock", 0, DDERR_SURFACELOST);
    EXPECT_FALSE(mD3D->CreateImageTexture(image));
    // A failed lock is reported as "Lock Texture: " followed by the code's name.
    EXPECT_EQ(Zest::gD3DErrorString, "Lock Texture: DDERR_SURFACELOST");
    EXPECT_NE(image->mBits, nullptr) << "the pixels stay the only copy of the picture";
    EXPECT_FALSE(mD3D->RecoverBits(image));

    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    // Texel 5 of the 4-wide piece is pixel (1, 1).
    EXPECT_EQ(Read(image->mTextureData->mTextures[0].mTexture)[5], Pattern(1, 1));
    // A lock failing during readback makes RecoverBits return false too.
    FailCall("IDirectDrawSurface7::Lock", 0, DDERR_SURFACELOST);
    EXPECT_FALSE(mD3D->RecoverBits(image));
}

// A palettised image that keeps its palettised form through an upload.
class PalettisedImage : public Zest::MemoryImage {
public:
    using MemoryImage::MemoryImage;
    // An empty override: nothing is freed when this is called.
    void DeleteSoftwareBuffers() override {}
};

class PaletteTest : public D3DTest {
protected:
    // Four pixels with one repeat give three colours, so Palletize can build a table; mImages owns
    // the image and the raw pointer lives as long as it holds it.
    Zest::MemoryImage* MakePalettisedImage()
    {
        auto image = std::make_unique<PalettisedImage>(&mImageApp);
        const uint32_t pixels[] = {0xFF102030, 0x80405060, 0x00708090, 0xFF102030};
        image->SetBits(pixels, 2, 2, true);
        EXPECT_TRUE(image->Palletize());
        mImages.push_back(std::move(image));
        return mImages.back().get();
    }
};

TEST_F(PaletteTest, PalettisedImageUploadsIndicesAndReadsBackThroughItsPalette)
{
    // |= adds the palette format to whatever the fixture already supports.
    Zest::gSupportedPixelFormats |= kPixelFormatPalette8;
    Zest::MemoryImage* const image = MakePalettisedImage();
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    ASSERT_EQ(image->mTextureData->mPixelFormat, kPixelFormatPalette8);
    // One byte per index for the 2 x 2 texels, plus 1024 bytes for 256 four-byte palette entries.
    EXPECT_EQ(image->mTextureData->mTexMemSize, 2 * 2 + 1024);
    const std::vector<uint32_t> texels = Read(image->mTextureData->mTextures[0].mTexture);
    // The texels hold the raw indices, not colours.
    EXPECT_EQ(texels[0], image->mColorIndices[0]);
    EXPECT_EQ(texels[3], image->mColorIndices[3]);

    // Recovery maps indices through the palette, so alpha 0x80 and 0x00 survive, unlike with
    // A4R4G4B4.
    ASSERT_TRUE(mD3D->RecoverBits(image));
    EXPECT_EQ(image->mBits[1], 0x80405060u);
    EXPECT_EQ(image->mBits[2], 0x00708090u);
}

TEST_F(PaletteTest, EachUploadLeavesOnlyItsOwnPaletteAlive)
{
    Zest::gSupportedPixelFormats |= kPixelFormatPalette8;
    Zest::MemoryImage* const image = MakePalettisedImage();
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    // The fixture's count of live objects must not grow with each upload.
    const int liveAfterFirstUpload = mControls->liveObjects;
    for (int upload = 0; upload < 3; ++upload) {
        // A changed table plus BitsChanged forces a fresh palette each time; the last upload
        // leaves 0xFF000002, which recovery must read.
        image->mColorTable[0] = 0xFF000000u + static_cast<uint32_t>(upload);
        image->BitsChanged();
        ASSERT_TRUE(mD3D->CreateImageTexture(image));
        EXPECT_EQ(mControls->liveObjects, liveAfterFirstUpload) << "upload " << upload;
    }
    ASSERT_TRUE(mD3D->RecoverBits(image));
    EXPECT_EQ(image->mBits[0], 0xFF000002u);
}

TEST_F(PaletteTest, PaletteThatCannotBeMadeTurnsTheFormatOffForGood)
{
    Zest::gSupportedPixelFormats |= kPixelFormatPalette8;
    Zest::MemoryImage* const image = MakePalettisedImage();
    // Palette creation fails with DDERR_UNSUPPORTED.
    FailCall("IDirectDraw7::CreatePalette", 0, DDERR_UNSUPPORTED);
    // The upload still succeeds by falling back to A8R8G8B8, and the palette bit is cleared so
    // later images do not try palettes again.
    ASSERT_TRUE(mD3D->CreateImageTexture(image));
    EXPECT_EQ(image->mTextureData->mPixelFormat, kPixelFormatA8R8G8B8);
    EXPECT_EQ(Zest::gSupportedPixelFormats & kPixelFormatPalette8, 0u);
    EXPECT_TRUE(Zest::gD3DErrorString.empty());
    // The texels come through the colour table.
    EXPECT_EQ(Read(image->mTextureData->mTextures[0].mTexture)[1], 0x80405060u);
}

TEST_F(D3DTest, RemovedAndCleanedUpImagesLoseTheirTextures)
{
    Zest::MemoryImage* const kept = MakeImage(4, 4, Pattern);
    Zest::MemoryImage* const removed = MakeImage(4, 4, Pattern);
    ASSERT_TRUE(mD3D->CreateImageTexture(kept));
    ASSERT_TRUE(mD3D->CreateImageTexture(removed));
    // Both uploads registered their images in mImageSet.
    EXPECT_EQ(mD3D->mImageSet.size(), 2u);

    mD3D->RemoveImage(removed);
    EXPECT_EQ(removed->mTextureData, nullptr);
    EXPECT_EQ(mD3D->mImageSet.count(removed), 0u);

    mD3D->Cleanup();
    EXPECT_EQ(kept->mTextureData, nullptr);
    EXPECT_TRUE(mD3D->mImageSet.empty());
    // Cleanup also releases the device, leaving no reference on the fixture's device.
    EXPECT_EQ(mD3D->mD3DDevice, nullptr);
    EXPECT_EQ(mDevice.mReferences, 0);
}

} // namespace
