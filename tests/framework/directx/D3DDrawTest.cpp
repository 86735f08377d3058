// The drawing operations of the Direct3D renderer, as the primitives the device receives:
// pieces on the half-pixel grid, transformed quads through the clipper at the clip edges,
// textured triangles cut per piece, shapes, blend modes and failures.

#include "framework/directx/D3DInterface.h"
#include "framework/graphics/Matrix3.h"
#include "tests/framework/directx/D3DFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace DDraw;
using Tests::D3DTest;
using Tests::FakeD3DDevice;
using Zest::Color;
using Zest::Rect;

// A quad as the device gets it: the corners' positions and texture coordinates.
struct Quad {
    float mLeft, mTop, mRight, mBottom;
    float mUMin, mVMin, mUMax, mVMax;
};

// A strip of four vertices in the order top-left, bottom-left, top-right, bottom-right.
void ExpectQuad(const FakeD3DDevice::Primitive& primitive, const Quad& quad)
{
    // ASSERT in a void helper returns from the helper only, so the calling test goes on with its
    // other checks after a wrong type or size.
    ASSERT_EQ(primitive.mType, D3DPT_TRIANGLESTRIP);
    ASSERT_EQ(primitive.mVertices.size(), 4u);
    // The fields run sx, sy, sz, rhw, color, specular, tu, tv; the zero colour here is never
    // compared, because callers check colours themselves.
    const D3DTLVERTEX expected[] = {
        {quad.mLeft, quad.mTop, 0, 1, 0, 0, quad.mUMin, quad.mVMin},
        {quad.mLeft, quad.mBottom, 0, 1, 0, 0, quad.mUMin, quad.mVMax},
        {quad.mRight, quad.mTop, 0, 1, 0, 0, quad.mUMax, quad.mVMin},
        {quad.mRight, quad.mBottom, 0, 1, 0, 0, quad.mUMax, quad.mVMax},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        const D3DTLVERTEX& vertex = primitive.mVertices[i];
        EXPECT_FLOAT_EQ(vertex.sx, expected[i].sx);
        EXPECT_FLOAT_EQ(vertex.sy, expected[i].sy);
        EXPECT_FLOAT_EQ(vertex.tu, expected[i].tu);
        EXPECT_FLOAT_EQ(vertex.tv, expected[i].tv);
        // Depth 0, rhw 1 and no specular are exact constants, so plain equality is enough for
        // them.
        EXPECT_EQ(vertex.sz, 0.0f);
        EXPECT_EQ(vertex.rhw, 1.0f);
        EXPECT_EQ(vertex.specular, 0u);
    }
}

class D3DDrawTest : public D3DTest {
protected:
    // 100 x 70 pixels in 64 x 64 pieces: two columns (the right one 64 wide for 36 pixels)
    // and two rows (the bottom one 8 high for 6 pixels).
    Zest::MemoryImage* MakeFourPieceImage()
    {
        // A 64-texel maximum forces the split; the fixture's TextureLimits member puts the old
        // limits back when the test ends.
        Zest::gMaxTextureWidth = Zest::gMaxTextureHeight = 64;
        Zest::MemoryImage* const image = MakeImage(100, 70, Pattern);
        EXPECT_TRUE(mD3D->CreateImageTexture(image));
        // 100 = 64 + 36 and 70 = 64 + 6 gives two columns times two rows, and the Blt test shows
        // them stored row by row: 1 is top-right, 2 bottom-left.
        EXPECT_EQ(image->mTextureData->mTextures.size(), 4u);
        return image;
    }

    DDraw::IDirectDrawSurface7* Piece(const Zest::MemoryImage* image, const int index) const
    {
        // No bounds check: callers pass 0 to 3.
        return image->mTextureData->mTextures[static_cast<size_t>(index)].mTexture;
    }

    // Alpha 0x80; drawn vertices carry this as 0x80102030, packed alpha, red, green, blue.
    const Color mTint{0x10, 0x20, 0x30, 0x80};
};

TEST_F(D3DDrawTest, BltDrawsEachPieceWithItsTextureMeetingOnTheHalfPixelGrid)
{
    Zest::MemoryImage* const image = MakeFourPieceImage();
    mD3D->Blt(image, 10, 20, Rect(0, 0, 100, 70), mTint, Zest::DRAWMODE_NORMAL);

    ASSERT_EQ(mDevice.mPrimitives.size(), 4u);
    // Each edge sits half a pixel before its whole position: x 10 becomes 9.5, and the first
    // piece's 64 pixels end at 73.5, where the next piece begins, so pieces meet without gap or
    // overlap.
    ExpectQuad(mDevice.mPrimitives[0], {9.5f, 19.5f, 73.5f, 83.5f, 0, 0, 1, 1});
    // The right texture is 64 wide but holds only 36 image columns, so u stops at 36/64 and the
    // quad at 73.5 + 36 = 109.5.
    ExpectQuad(mDevice.mPrimitives[1], {73.5f, 19.5f, 109.5f, 83.5f, 0, 0, 36.0f / 64, 1});
    // The bottom row is 6 pixels in an 8-high texture: v stops at 6/8 and y runs from 83.5 to
    // 89.5.
    ExpectQuad(mDevice.mPrimitives[2], {9.5f, 83.5f, 73.5f, 89.5f, 0, 0, 1, 6.0f / 8});
    ExpectQuad(mDevice.mPrimitives[3], {73.5f, 83.5f, 109.5f, 89.5f, 0, 0, 36.0f / 64, 6.0f / 8});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mDevice.mPrimitives[static_cast<size_t>(i)].mTexture, Piece(image, i));
        EXPECT_EQ(mDevice.mPrimitives[static_cast<size_t>(i)].mVertices[0].color, 0x80102030u);
    }
    EXPECT_EQ(mDevice.mVertexFormats[0], D3DFVF_TLVERTEX);
    // A blit at a whole-pixel position without the final flag leaves point filtering on.
    EXPECT_FALSE(Zest::gLinearFilter);
}

TEST_F(D3DDrawTest, BltOfAPartWalksThePiecesItTouches)
{
    Zest::MemoryImage* const image = MakeFourPieceImage();
    // The source starts at (30, 60) and is 50 by 10, crossing both splits at 64; with the final
    // argument true the filter ends up linear.
    mD3D->Blt(image, 0, 0, Rect(30, 60, 50, 10), Color::White, Zest::DRAWMODE_NORMAL, true);

    ASSERT_EQ(mDevice.mPrimitives.size(), 4u);
    // Columns 30 to 63 and rows 60 to 63 of the top-left piece: 34 by 4 pixels at the origin, with
    // u from 30/64 and v from 60/64 to the texture's edge.
    ExpectQuad(mDevice.mPrimitives[0], {-0.5f, -0.5f, 33.5f, 3.5f, 30.0f / 64, 60.0f / 64, 1, 1});
    // The other 16 columns start at u 0 of the right piece, so u ends at 16/64 and x at 33.5 + 16
    // = 49.5.
    ExpectQuad(mDevice.mPrimitives[1], {33.5f, -0.5f, 49.5f, 3.5f, 0, 60.0f / 64, 16.0f / 64, 1});
    // Rows 64 to 69 are the first 6 of the bottom piece's 8 texel rows.
    ExpectQuad(mDevice.mPrimitives[2], {-0.5f, 3.5f, 33.5f, 9.5f, 30.0f / 64, 0, 1, 6.0f / 8});
    ExpectQuad(mDevice.mPrimitives[3], {33.5f, 3.5f, 49.5f, 9.5f, 0, 0, 16.0f / 64, 6.0f / 8});
    EXPECT_TRUE(Zest::gLinearFilter);
}

TEST_F(D3DDrawTest, QuadGoesThroughTheClipperWhenACornerLeavesTheClipRectangle)
{
    // An 8 x 8 image at (x, y) has its corners at x - 0.5 and x + 7.5.
    const struct {
        const char* mName;
        float mX, mY;
        // Whether the call should produce a primitive at all.
        bool mDrawn;
        // A strip for the quad as given, a fan for the polygon the clipper returns.
        D3DPRIMITIVETYPE mType;
    } cases[] = {
        {"inside", 5, 5, true, D3DPT_TRIANGLESTRIP},
        {"corner on the left edge", 0.5f, 5, true, D3DPT_TRIANGLESTRIP},
        {"corner on the top edge", 5, 0.5f, true, D3DPT_TRIANGLESTRIP},
        {"corner on the right edge", 12.5f, 5, true, D3DPT_TRIANGLEFAN},
        {"corner on the bottom edge", 5, 12.5f, true, D3DPT_TRIANGLEFAN},
        {"over the left edge", -2, 5, true, D3DPT_TRIANGLEFAN},
        {"entirely outside", 30, 5, false, D3DPT_TRIANGLESTRIP},
    };
    Zest::MemoryImage* const image = MakeImage(8, 8, Pattern);
    // The cases show that a corner exactly on the right or bottom edge (12.5 + 7.5 = 20) sends the
    // quad to the clipper, while one exactly on the left or top edge (0.5 - 0.5 = 0) does not.
    const Rect clip(0, 0, 20, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Cleared per case so index 0 is always this case's primitive.
        mDevice.mPrimitives.clear();
        mD3D->BltAtFloat(image, c.mX, c.mY, Rect(0, 0, 8, 8), &clip, Color::White, Zest::DRAWMODE_NORMAL);
        // At x 30 the left edge is 29.5, past the clip's 20, so nothing reaches the device.
        ASSERT_EQ(mDevice.mPrimitives.size(), c.mDrawn ? 1u : 0u);
        if (!c.mDrawn)
            continue;
        EXPECT_EQ(mDevice.mPrimitives[0].mType, c.mType);
        // The bounds are inclusive: clipped vertices may lie on the clip edges.
        for (const D3DTLVERTEX& vertex : mDevice.mPrimitives[0].mVertices)
            EXPECT_TRUE(vertex.sx >= 0 && vertex.sx <= 20 && vertex.sy >= 0 && vertex.sy <= 20);
    }
    // Drawing at float positions turns linear filtering on.
    EXPECT_TRUE(Zest::gLinearFilter);
}

TEST_F(D3DDrawTest, MirrorAndStretchFlipAndScaleTheQuad)
{
    Zest::MemoryImage* const image = MakeImage(8, 4, Pattern);
    mD3D->BltMirror(image, 10, 20, Rect(0, 0, 8, 4), Color::White, Zest::DRAWMODE_NORMAL);
    ASSERT_EQ(mDevice.mPrimitives.size(), 1u);
    // The image's left edge (u = 0) lands on the right.
    ExpectQuad(mDevice.mPrimitives[0], {17.5f, 19.5f, 9.5f, 23.5f, 0, 0, 1, 1});
    EXPECT_FALSE(Zest::gLinearFilter);

    // The destination is 16 by 12 at (2, 3), so it spans 1.5 to 17.5 and 2.5 to 14.5; the last
    // flag swaps left and right, and the first flag false gives linear filtering.
    const Rect clip(0, 0, 100, 100);
    mD3D->BltStretched(image, Rect(2, 3, 16, 12), Rect(0, 0, 8, 4), &clip, Color::White, Zest::DRAWMODE_NORMAL,
                       false, true);
    ASSERT_EQ(mDevice.mPrimitives.size(), 2u);
    ExpectQuad(mDevice.mPrimitives[1], {17.5f, 2.5f, 1.5f, 14.5f, 0, 0, 1, 1});
    EXPECT_TRUE(Zest::gLinearFilter);

    // With the first flag set and the mirror flag omitted, the quad is the right way round and
    // filtering goes back to point.
    mD3D->BltStretched(image, Rect(2, 3, 16, 12), Rect(0, 0, 8, 4), &clip, Color::White, Zest::DRAWMODE_NORMAL,
                       true);
    ExpectQuad(mDevice.mPrimitives[2], {1.5f, 2.5f, 17.5f, 14.5f, 0, 0, 1, 1});
    EXPECT_FALSE(Zest::gLinearFilter);
}

// Half a pixel back, as the software matrix blit: texel centres on pixel centres.
TEST_F(D3DDrawTest, CentredMatrixBlitPutsTheCentreHalfAPixelBeforeThePoint)
{
    Zest::MemoryImage* const image = MakeImage(8, 4, Pattern);
    mD3D->BltTransformed(image, nullptr, Color::White, Zest::DRAWMODE_NORMAL, Rect(0, 0, 8, 4), Zest::Matrix3(),
                         false, 50, 40, true);
    ASSERT_EQ(mDevice.mPrimitives.size(), 1u);
    ExpectQuad(mDevice.mPrimitives[0], {45.5f, 37.5f, 53.5f, 41.5f, 0, 0, 1, 1});

    // A quarter turn about the image's centre, placed at (10, 10).
    mD3D->BltRotated(image, 10, 10, nullptr, Color::White, Zest::DRAWMODE_NORMAL, 4, 2, Rect(0, 0, 8, 4),
                     M_PI / 2);
    ASSERT_EQ(mDevice.mPrimitives.size(), 2u);
    const D3DTLVERTEX& topLeft = mDevice.mPrimitives[1].mVertices[0];
    // The expected corner comes from the matrix's own rotation, so the check follows RotateRad's
    // direction instead of a hard-coded one.
    const Zest::Vector2 turned = [] {
        Zest::Matrix3 turn;
        turn.RotateRad(static_cast<float>(M_PI / 2));
        return turn.TransformPoint(-4, -2);
    }();
    // Tolerance for sine and cosine of a quarter turn, which are not exact in float.
    EXPECT_NEAR(topLeft.sx, 14 + turned.mX - 0.5f, 1e-4);
    EXPECT_NEAR(topLeft.sy, 12 + turned.mY - 0.5f, 1e-4);
}

TEST_F(D3DDrawTest, TriangleOverSeveralPiecesIsDrawnOncePerPieceItTouches)
{
    Zest::MemoryImage* const image = MakeFourPieceImage();
    // Half of the image: from the top-left, top-right and bottom-left corners.
    const Zest::TriVertex triangles[1][3] = {{{0, 0, 0, 0, 0}, {100, 0, 1, 0, 0}, {0, 70, 0, 1, 0}}};
    mD3D->DrawTrianglesTex(triangles, 1, mTint, Zest::DRAWMODE_NORMAL, image, 5, 6, false);

    // The bottom-right piece lies beyond the triangle's long edge.
    ASSERT_EQ(mDevice.mPrimitives.size(), 3u);
    const DDraw::IDirectDrawSurface7* const expectedPieces[] = {Piece(image, 0), Piece(image, 1), Piece(image, 2)};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "part " << i);
        const FakeD3DDevice::Primitive& part = mDevice.mPrimitives[i];
        // Cutting a triangle to a piece's rectangle leaves a convex polygon, which goes to the
        // device as a fan.
        EXPECT_EQ(part.mType, D3DPT_TRIANGLEFAN);
        EXPECT_EQ(part.mTexture, expectedPieces[i]);
        for (const D3DTLVERTEX& vertex : part.mVertices) {
            // Coordinates are rebased onto each piece's own texture, so they stay within 0 to 1.
            EXPECT_TRUE(vertex.tu >= 0 && vertex.tu <= 1 && vertex.tv >= 0 && vertex.tv <= 1);
            EXPECT_EQ(vertex.color, 0x80102030u);
        }
    }
    // The image's bottom-left corner lies 6 texels down the 8-texel bottom piece, moved by
    // (5, 6) without a half-pixel shift.
    const std::vector<D3DTLVERTEX>& bottom = mDevice.mPrimitives[2].mVertices;
    // Exact comparison works because 70 + 6 = 76 is a whole number in float.
    const auto corner = std::find_if(bottom.begin(), bottom.end(), [](const D3DTLVERTEX& v) { return v.sy == 76; });
    ASSERT_NE(corner, bottom.end());
    EXPECT_FLOAT_EQ(corner->sx, 5);
    EXPECT_FLOAT_EQ(corner->tu, 0);
    // 70 - 64 = 6 texel rows into the 8-high bottom texture.
    EXPECT_FLOAT_EQ(corner->tv, 6.0f / 8);
    // The top-right corner lies 36 texels along the right piece.
    const std::vector<D3DTLVERTEX>& right = mDevice.mPrimitives[1].mVertices;
    // Image x 100 moved by 5 lands at 105.
    const auto topRight = std::find_if(right.begin(), right.end(), [](const D3DTLVERTEX& v) { return v.sx == 105; });
    ASSERT_NE(topRight, right.end());
    // Image column 100 is 100 - 64 = 36 texels into the right texture.
    EXPECT_FLOAT_EQ(topRight->tu, 36.0f / 64);
}

TEST_F(D3DDrawTest, TrianglesOfAOnePieceImageGoInBatchesOfAHundred)
{
    Zest::MemoryImage* const image = MakeImage(8, 8, Pattern);
    Zest::TriVertex triangles[150][3];
    for (auto& triangle : triangles) {
        triangle[0] = {0, 0, 0, 0, 0};
        // Only the second vertex has a colour of its own; the others have zero.
        triangle[1] = {8, 0, 1, 0, 0xFF00FF00};
        triangle[2] = {0, 8, 0, 1, 0};
    }
    mD3D->DrawTrianglesTex(triangles, 150, mTint, Zest::DRAWMODE_NORMAL, image, 0, 0, true);

    // 100 triangles give 300 vertices in the first list, the remaining 50 give 150 in the second.
    ASSERT_EQ(mDevice.mPrimitives.size(), 2u);
    EXPECT_EQ(mDevice.mPrimitives[0].mType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(mDevice.mPrimitives[0].mVertices.size(), 300u);
    EXPECT_EQ(mDevice.mPrimitives[1].mVertices.size(), 150u);
    EXPECT_EQ(mDevice.mPrimitives[1].mTexture, Piece(image, 0));
    const D3DTLVERTEX* const first = mDevice.mPrimitives[0].mVertices.data();
    EXPECT_EQ(first[0].color, 0x80102030u) << "no colour of its own: the draw's";
    EXPECT_EQ(first[1].color, 0xFF00FF00u) << "its own colour";
    EXPECT_FLOAT_EQ(first[1].tu, 1.0f);
    // The final argument true leaves linear filtering on.
    EXPECT_TRUE(Zest::gLinearFilter);
}

TEST_F(D3DDrawTest, ShapesAreDrawnUntexturedWhereTheyAreGiven)
{
    mD3D->FillRect(Rect(2, 3, 4, 5), mTint, Zest::DRAWMODE_NORMAL);
    ASSERT_EQ(mDevice.mPrimitives.size(), 1u);
    // A 4 by 5 rectangle at (2, 3) spans 1.5 to 5.5 and 2.5 to 7.5, with all texture coordinates
    // zero.
    ExpectQuad(mDevice.mPrimitives[0], {1.5f, 2.5f, 5.5f, 7.5f, 0, 0, 0, 0});
    EXPECT_EQ(mDevice.mPrimitives[0].mTexture, nullptr);

    mD3D->DrawLine(mTint, Zest::DRAWMODE_NORMAL, 1, 2, 7, 9);
    ASSERT_EQ(mDevice.mPrimitives.size(), 2u);
    const FakeD3DDevice::Primitive& line = mDevice.mPrimitives[1];
    EXPECT_EQ(line.mType, D3DPT_LINESTRIP);
    // Three vertices: the start (1, 2) unshifted, a vertex at y 9, then one at (7.5, 9.5), half a
    // pixel past the end point (7, 9).
    ASSERT_EQ(line.mVertices.size(), 3u);
    EXPECT_EQ(line.mVertices[0].sx, 1.0f);
    EXPECT_EQ(line.mVertices[1].sy, 9.0f);
    EXPECT_EQ(line.mVertices[2].sx, 7.5f);
    EXPECT_EQ(line.mVertices[2].sy, 9.5f);

    const Zest::Point points[] = {{0, 0}, {30, 0}, {0, 30}};
    mD3D->FillPoly(points, 3, nullptr, mTint, Zest::DRAWMODE_NORMAL, 1, 2);
    ASSERT_EQ(mDevice.mPrimitives.size(), 3u);
    EXPECT_EQ(mDevice.mPrimitives[2].mType, D3DPT_TRIANGLEFAN);
    // The offset (1, 2) moves (30, 0) to (31, 2) with no half-pixel shift.
    EXPECT_EQ(mDevice.mPrimitives[2].mVertices[1].sx, 31.0f);
    EXPECT_EQ(mDevice.mPrimitives[2].mVertices[1].sy, 2.0f);

    const Rect clip(0, 0, 10, 10);
    mD3D->FillPoly(points, 3, &clip, mTint, Zest::DRAWMODE_NORMAL, 1, 2);
    ASSERT_EQ(mDevice.mPrimitives.size(), 4u);
    // With the clip the triangle's far corners at 31 are cut back to the 10 by 10 rectangle.
    for (const D3DTLVERTEX& vertex : mDevice.mPrimitives[3].mVertices)
        EXPECT_TRUE(vertex.sx <= 10 && vertex.sy <= 10);
}

TEST_F(D3DDrawTest, PolygonOfTwoPointsDoesNothingAtAll)
{
    const Zest::Point points[] = {{0, 0}, {30, 0}};
    mD3D->FillPoly(points, 2, nullptr, mTint, Zest::DRAWMODE_NORMAL, 0, 0);
    // Fewer than three points stop the call before any scene is begun.
    EXPECT_EQ(mDevice.mBeginScenes, 0);
    EXPECT_TRUE(mDevice.mPrimitives.empty());
}

TEST_F(D3DDrawTest, EveryDrawModeButNormalAddsToTheDestination)
{
    const struct {
        int mDrawMode;
        DWORD mDestBlend;
    } cases[] = {
        {Zest::DRAWMODE_NORMAL, D3DBLEND_INVSRCALPHA},
        {Zest::DRAWMODE_ADDITIVE, D3DBLEND_ONE},
        {7, D3DBLEND_ONE},
    };
    for (const auto& c : cases) {
        mD3D->FillRect(Rect(0, 0, 1, 1), mTint, c.mDrawMode);
        // The source factor is source alpha in every mode; only the destination factor changes.
        EXPECT_EQ(mDevice.mRenderStates[D3DRENDERSTATE_SRCBLEND], D3DBLEND_SRCALPHA);
        EXPECT_EQ(mDevice.mRenderStates[D3DRENDERSTATE_DESTBLEND], c.mDestBlend) << "mode " << c.mDrawMode;
    }
}

TEST_F(D3DDrawTest, FailedDrawIsRecordedAndTheOtherPiecesAreStillDrawn)
{
    Zest::MemoryImage* const image = MakeFourPieceImage();
    // Every draw from here on returns this error.
    mDevice.mDrawResult = D3DERR_INVALIDPRIMITIVETYPE;
    mD3D->Blt(image, 0, 0, Rect(0, 0, 100, 70), mTint, Zest::DRAWMODE_NORMAL);
    // All four pieces are still submitted although each fails.
    EXPECT_EQ(mDevice.mPrimitives.size(), 4u);
    // A single message is kept, naming the call and the error, although all four draws failed.
    EXPECT_EQ(Zest::gD3DErrorString, "DrawPrimitive (Tri) 1: D3DERR_INVALIDPRIMITIVETYPE");
}

TEST_F(D3DDrawTest, NothingIsDrawnWhileMinimisedOrWithoutTextures)
{
    Zest::MemoryImage* const image = MakeImage(8, 8, Pattern);
    mApp.mMinimized = true;
    mD3D->Blt(image, 0, 0, Rect(0, 0, 8, 8), mTint, Zest::DRAWMODE_NORMAL);
    // While minimised the draw returns before any texture is created.
    EXPECT_EQ(image->mTextureData, nullptr) << "no textures made for a draw that cannot happen";

    mApp.mMinimized = false;
    // Surface creation is made to fail with DDERR_OUTOFVIDEOMEMORY, so the image gets no texture
    // and nothing is drawn.
    FailCall("IDirectDraw7::CreateSurface", 0, DDERR_OUTOFVIDEOMEMORY);
    mD3D->Blt(image, 0, 0, Rect(0, 0, 8, 8), mTint, Zest::DRAWMODE_NORMAL);
    EXPECT_TRUE(mDevice.mPrimitives.empty());
    mD3D->Blt(image, 0, 0, Rect(0, 0, 8, 8), mTint, Zest::DRAWMODE_NORMAL);
    // The failure is not remembered: the next draw creates the texture and draws.
    EXPECT_EQ(mDevice.mPrimitives.size(), 1u) << "the next draw tries again";
}

} // namespace
