// How images are cut into texture pieces, and which piece and texture coordinates a point
// of the image gets.

#include "framework/directx/D3DInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/directx/D3DFixture.h"

#include <gtest/gtest.h>

namespace {

using Tests::TextureLimits;
using Zest::D3DInterface;
using Zest::TextureData;

// An aspect limit larger than any side these tests use, so the aspect rule never changes a piece.
constexpr int kNoAspectLimit = 65536;

struct PieceSize {
    int mWidth;
    int mHeight;
};

// GetTexturePieceSize rewrites the width and height it is handed, so the changed copies are what
// comes back; exact and flags default to the plain choice.
PieceSize PieceSizeOf(int width, int height, const bool exact = false, const int32_t flags = 0)
{
    D3DInterface::GetTexturePieceSize(width, height, exact, flags);
    return {width, height};
}

TEST(TexturePieceSizeTest, SideGetsOneTextureUnlessThatWastesMoreThan64Texels)
{
    // The limits object is never read, only constructed: minimum 1, maximum 1024 and no aspect
    // limit for every call below.
    const TextureLimits limits(1, 1024, kNoAspectLimit);
    // Side 65 rounds up to 128, wasting 63 texels, so it stays one texture; 129 would need 256 and
    // waste 127, so it gets 128-texel pieces; 3000 is held to the 1024 maximum; 0 still gives 1.
    // Sides such as 400, 600 and 700 get the smaller pieces the function picks, and these cases
    // pin them.
    const struct {
        int mSide;
        int mPiece;
    } cases[] = {
        {0, 1},     {1, 1},     {3, 4},     {65, 128},  {129, 128}, {192, 256},  {300, 256},  {400, 128},
        {500, 512}, {600, 64},  {640, 512}, {700, 128}, {800, 256}, {1000, 1024}, {1024, 1024}, {3000, 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PieceSizeOf(c.mSide, 1).mWidth, c.mPiece) << "side " << c.mSide;
}

TEST(TexturePieceSizeTest, ExactOrMinSubdivideRoundsUpAndTheMinimumRaises)
{
    const TextureLimits limits(1, 1024, kNoAspectLimit);
    // With exact set, 600 rounds up to the next power of two, 1024, instead of the 64-texel pieces
    // it gets otherwise.
    EXPECT_EQ(PieceSizeOf(600, 1, true).mWidth, 1024);
    EXPECT_EQ(PieceSizeOf(600, 1, false, Zest::kTextureFlagMinSubdivide).mWidth, 1024);
    // The other flags leave the table in charge.
    EXPECT_EQ(PieceSizeOf(600, 1, false, Zest::kTextureFlagNoR5G6B5 | Zest::kTextureFlagPreferA4R4G4B4).mWidth, 64);

    // A minimum of 16 lifts the 3-texel width to 16, while the 24 height still rounds up to 32.
    const TextureLimits minimum(16, 1024, kNoAspectLimit);
    EXPECT_EQ(PieceSizeOf(3, 24, true).mWidth, 16);
    EXPECT_EQ(PieceSizeOf(3, 24, true).mHeight, 32);
}

TEST(TexturePieceSizeTest, ShortSideDoublesUntilTheAspectRatioHolds)
{
    // The short side doubles until long over short is at most the aspect: 64 against 256 becomes
    // 256 with aspect 1 and 128 with aspect 2; 64 against 512 with aspect 2 becomes 256; 64
    // against 256 with aspect 4 already holds.
    const struct {
        int mAspect;
        PieceSize mAsked;
        PieceSize mPiece;
    } cases[] = {
        {1, {256, 64}, {256, 256}},
        {2, {256, 64}, {256, 128}},
        {2, {64, 512}, {256, 512}},
        {4, {64, 256}, {64, 256}},
    };
    for (const auto& c : cases) {
        // Built inside the loop so that each case runs under its own aspect.
        const TextureLimits limits(1, 1024, c.mAspect);
        const PieceSize piece = PieceSizeOf(c.mAsked.mWidth, c.mAsked.mHeight);
        EXPECT_EQ(piece.mWidth, c.mPiece.mWidth) << "aspect " << c.mAspect << ", " << c.mAsked.mWidth;
        EXPECT_EQ(piece.mHeight, c.mPiece.mHeight) << "aspect " << c.mAspect << ", " << c.mAsked.mHeight;
    }
}

// A device whose sides have different limits: the aspect rule never grows a side past its
// limit, so that every piece of the grid is as large as the grid's step.
TEST(TexturePieceSizeTest, AspectRuleStopsAtTheLargestSide)
{
    const TextureLimits limits(1, 1024, 1);
    // Only the width limit falls to 256; the height keeps 1024, so with aspect 1 a square piece is
    // wanted but the width may not follow the height past 256.
    Zest::gMaxTextureWidth = 256;
    const PieceSize piece = PieceSizeOf(2000, 1030);
    EXPECT_LE(piece.mWidth, 256);
    EXPECT_LE(piece.mHeight, 1024);
    // An 8 x 1024 side would double its width toward 1024 under aspect 1; it must stop at 256.
    const PieceSize tall = PieceSizeOf(8, 1024);
    EXPECT_LE(tall.mWidth, 256);
}

// The grid of an image: its regular piece, the counts, the last column's, the last row's
// and the last piece's sizes, and the image measured in regular pieces.
struct GridCase {
    const char* mName;
    int mMinimum;
    int mMaximum;
    int mAspect;
    int mImageWidth;
    int mImageHeight;
    PieceSize mPiece;
    int mColumns;
    int mRows;
    PieceSize mRightColumn;
    PieceSize mBottomRow;
    PieceSize mCorner;
    // The image's sides divided by the regular piece's, e.g. 800 / 256 = 3.125 and 600 / 64 =
    // 9.375.
    float mMaxTotalU;
    float mMaxTotalV;
};

TEST(TextureGridTest, ImagesAreCutIntoRegularPiecesWithRemaindersAtTheRightAndBottom)
{
    // First case: 800 and 600 get 256 and 64 pieces, so 4 columns and 10 rows; the last column
    // keeps 800 - 3 * 256 = 32 and the last row 600 - 9 * 64 = 24, rounded up to 32. With aspect 1
    // every piece, remainders too, is 256 square. Beyond the maximum: 2500 - 2048 = 452 rounds to
    // 512 and 1030 - 1024 = 6 rounds to 8; a 1-texel remainder rises to a minimum of 64.
    const GridCase cases[] = {
        {"800 x 600 without aspect limit", 1, 1024, kNoAspectLimit, 800, 600, {256, 64}, 4, 10, {32, 64},
         {256, 32}, {32, 32}, 3.125f, 9.375f},
        {"800 x 600 with aspect ratio 1", 1, 1024, 1, 800, 600, {256, 256}, 4, 3, {256, 256}, {256, 256},
         {256, 256}, 3.125f, 600.0f / 256.0f},
        {"width 129", 1, 1024, kNoAspectLimit, 129, 1, {128, 1}, 2, 1, {1, 1}, {128, 1}, {1, 1},
         129.0f / 128.0f, 1.0f},
        {"width 129, minimum 64", 64, 1024, kNoAspectLimit, 129, 64, {128, 64}, 2, 1, {64, 64}, {128, 64},
         {64, 64}, 129.0f / 128.0f, 1.0f},
        {"width 600", 1, 1024, kNoAspectLimit, 600, 64, {64, 64}, 10, 1, {32, 64}, {64, 64}, {32, 64},
         600.0f / 64.0f, 1.0f},
        {"a power of two up to the maximum", 1, 512, kNoAspectLimit, 512, 512, {512, 512}, 1, 1, {512, 512},
         {512, 512}, {512, 512}, 1.0f, 1.0f},
        {"beyond the maximum", 1, 1024, kNoAspectLimit, 2500, 1030, {1024, 1024}, 3, 2, {512, 1024}, {1024, 8},
         {512, 8}, 2500.0f / 1024.0f, 1030.0f / 1024.0f},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.mName);
        const TextureLimits limits(c.mMinimum, c.mMaximum, c.mAspect);
        Zest::MemoryImage image(nullptr);
        image.Create(c.mImageWidth, c.mImageHeight);
        TextureData data;
        D3DInterface::CreateTextureData(&data, &image);

        EXPECT_EQ(data.mTexPieceWidth, c.mPiece.mWidth);
        EXPECT_EQ(data.mTexPieceHeight, c.mPiece.mHeight);
        // ASSERT, since the loops below index mTextures by these counts and would read past its
        // end if they were wrong.
        ASSERT_EQ(data.mTexVecWidth, c.mColumns);
        ASSERT_EQ(data.mTexVecHeight, c.mRows);
        ASSERT_EQ(data.mTextures.size(), static_cast<size_t>(c.mColumns * c.mRows));
        for (int row = 0; row < c.mRows; ++row) {
            for (int column = 0; column < c.mColumns; ++column) {
                const bool lastColumn = column == c.mColumns - 1;
                const bool lastRow = row == c.mRows - 1;
                // The last column and the last row take their remainder sizes; the piece in both
                // takes the corner's.
                const PieceSize expected = lastColumn && lastRow ? c.mCorner
                                           : lastColumn          ? c.mRightColumn
                                           : lastRow             ? c.mBottomRow
                                                                 : c.mPiece;
                // Pieces are stored row by row: index row * columns + column.
                const Zest::TexturePiece& piece = data.mTextures[static_cast<size_t>(row * c.mColumns + column)];
                EXPECT_EQ(piece.mWidth, expected.mWidth) << "row " << row << ", column " << column;
                EXPECT_EQ(piece.mHeight, expected.mHeight) << "row " << row << ", column " << column;
                // CreateTextureData only lays out the grid; no texture is made yet.
                EXPECT_EQ(piece.mTexture, nullptr);
            }
        }
        EXPECT_FLOAT_EQ(data.mMaxTotalU, c.mMaxTotalU);
        EXPECT_FLOAT_EQ(data.mMaxTotalV, c.mMaxTotalV);
    }
}

TEST(TextureGridTest, PointLooksUpItsPieceWithTexelEdgeCoordinates)
{
    const TextureLimits limits(1, 1024, kNoAspectLimit);
    Zest::MemoryImage image(nullptr);
    image.Create(800, 600);
    TextureData data;
    D3DInterface::CreateTextureData(&data, &image);
    // The lookup measures against the image size held in these fields, which the test fills
    // itself.
    data.mWidth = 800;
    data.mHeight = 600;
    // Every piece's texture stands for its index, to see which one comes back.
    for (size_t i = 0; i < data.mTextures.size(); ++i)
        data.mTextures[i].mTexture = reinterpret_cast<DDraw::IDirectDrawSurface7*>(i + 1);

    // The grid is 4 columns of 256 x 64. Point (300, 130) lies in column 1, row 2, piece 9, at
    // offset 44, 2; the piece's right edge leaves 256 - 44 = 212 of the 500 asked, so u runs 44 /
    // 256 to 1 and v runs 2 / 64 to (2 + 10) / 64. Point (790, 590) lies in column 3, row 9, at
    // offset 22, 14 of the 32 x 32 corner piece. Coordinates are offsets over the piece size with
    // no half-texel shift; i + 1 keeps piece 0 from reading as a null texture.
    const struct {
        int mX;
        int mY;
        PieceSize mAsked;
        size_t mPiece;
        PieceSize mDrawable;
        float mUMin, mVMin, mUMax, mVMax;
    } cases[] = {
        // Limited by the piece's right edge, and by the height asked.
        {300, 130, {500, 10}, 2 * 4 + 1, {212, 10}, 44.0f / 256, 2.0f / 64, 1.0f, 12.0f / 64},
        // The corner piece is 32 x 32 for 32 x 24 pixels of the image.
        {790, 590, {10, 10}, 9 * 4 + 3, {10, 10}, 22.0f / 32, 14.0f / 32, 1.0f, 24.0f / 32},
        {0, 0, {800, 600}, 0, {256, 64}, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        int width = c.mAsked.mWidth;
        int height = c.mAsked.mHeight;
        // -1 lies outside 0 to 1, so an output left unset fails its check.
        float uMin = -1.0f, vMin = -1.0f, uMax = -1.0f, vMax = -1.0f;
        DDraw::IDirectDrawSurface7* const texture =
            D3DInterface::GetTexture(&data, c.mX, c.mY, width, height, uMin, vMin, uMax, vMax);
        SCOPED_TRACE(testing::Message() << "point " << c.mX << ", " << c.mY);
        // The returned pointer minus one is the piece's index.
        EXPECT_EQ(reinterpret_cast<size_t>(texture), c.mPiece + 1);
        EXPECT_EQ(width, c.mDrawable.mWidth);
        EXPECT_EQ(height, c.mDrawable.mHeight);
        EXPECT_FLOAT_EQ(uMin, c.mUMin);
        EXPECT_FLOAT_EQ(vMin, c.mVMin);
        EXPECT_FLOAT_EQ(uMax, c.mUMax);
        EXPECT_FLOAT_EQ(vMax, c.mVMax);
    }
    // The stand-ins are not textures to release.
    for (Zest::TexturePiece& piece : data.mTextures)
        piece.mTexture = nullptr;
}

} // namespace
