// The clipper of the Direct3D renderer: boundaries in order, each pass starting with the
// closing edge; left and top edges inside, right and bottom edges outside; crossing points
// interpolated in position, texture coordinates and colour.

#include "framework/directx/D3DInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DDraw::D3DTLVERTEX;
using VertexList = Zest::D3DInterface::VertexList;

// Builds a transformed vertex at depth 0 with rhw 1 and no specular colour. Colour and texture
// coordinates default to opaque white at (0, 0).
D3DTLVERTEX At(const float x, const float y, const uint32_t color = 0xFFFFFFFF, const float u = 0.0f,
               const float v = 0.0f)
{
    return D3DTLVERTEX{x, y, 0.0f, 1.0f, color, 0, u, v};
}

// VertexList is filled here with push_back, one vertex at a time.
VertexList ListOf(const std::vector<D3DTLVERTEX>& vertices)
{
    VertexList list;
    for (const D3DTLVERTEX& vertex : vertices)
        list.push_back(vertex);
    return list;
}

// The size is checked with ASSERT so the loop never indexes past the shorter list. Positions and
// texture coordinates are compared with float tolerance, colours exactly.
void ExpectVertices(const VertexList& list, const std::vector<D3DTLVERTEX>& expected)
{
    ASSERT_EQ(list.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_FLOAT_EQ(list[i].sx, expected[static_cast<size_t>(i)].sx);
        EXPECT_FLOAT_EQ(list[i].sy, expected[static_cast<size_t>(i)].sy);
        EXPECT_FLOAT_EQ(list[i].tu, expected[static_cast<size_t>(i)].tu);
        EXPECT_FLOAT_EQ(list[i].tv, expected[static_cast<size_t>(i)].tv);
        EXPECT_EQ(list[i].color, expected[static_cast<size_t>(i)].color) << std::hex << list[i].color;
    }
}

// Covers x and y from 0 to 10. A point at 10 counts as outside.
const Zest::Rect kClip(0, 0, 10, 10);

// The closing edge (2,0)→(-2,0) crosses x = 0 halfway, which gives u 0.5. That crossing comes
// first, then the one on the edge (-2,4)→(2,4).
TEST(D3DClipperTest, CrossingPointsComeInTheOrderOfTheEdgesFromTheClosingOne)
{
    // A quad in fan order over the left edge; its top lies on the (inside) top edge.
    VertexList quad = ListOf({At(-2, 0, 0xFFFFFFFF, 0, 0), At(-2, 4, 0xFFFFFFFF, 0, 1), At(2, 4, 0xFFFFFFFF, 1, 1),
                              At(2, 0, 0xFFFFFFFF, 1, 0)});
    Zest::D3DInterface::ClipToRect(quad, kClip);
    ExpectVertices(quad, {At(0, 0, 0xFFFFFFFF, 0.5f, 0), At(0, 4, 0xFFFFFFFF, 0.5f, 1), At(2, 4, 0xFFFFFFFF, 1, 1),
                          At(2, 0, 0xFFFFFFFF, 1, 0)});
}

TEST(D3DClipperTest, LeftAndTopEdgesAreInsideRightAndBottomEdgesOutside)
{
    const struct {
        const char* mName;
        float mLeft, mTop, mRight, mBottom;
        int mVerticesLeft;
    } cases[] = {
        {"on the left and top edges", 0, 0, 2, 2, 4},
        {"from the right edge on", 10, 2, 12, 4, 0},
        {"from the bottom edge on", 2, 10, 4, 12, 0},
        {"over the bottom right corner", 8, 8, 12, 12, 4},
        {"around the whole rectangle", -5, -5, 15, 15, 4},
    };
    for (const auto& c : cases) {
        VertexList quad =
            ListOf({At(c.mLeft, c.mTop), At(c.mLeft, c.mBottom), At(c.mRight, c.mBottom), At(c.mRight, c.mTop)});
        Zest::D3DInterface::ClipToRect(quad, kClip);
        EXPECT_EQ(quad.size(), c.mVerticesLeft) << c.mName;
        for (int i = 0; i < quad.size(); ++i) {
            EXPECT_TRUE(quad[i].sx >= 0 && quad[i].sx <= 10 && quad[i].sy >= 0 && quad[i].sy <= 10) << c.mName;
        }
    }
}

// The change in each channel is truncated toward zero before it is added to the edge's first
// vertex. 255 + trunc(-191.25) = 64 = 0x40, and 255 + trunc(-63.75) = 192 = 0xC0, not 191.
TEST(D3DClipperTest, CrossingColoursMoveFromTheEdgesFirstVertexTruncatingTowardZero)
{
    const uint32_t blue = 0xFF0000FF;
    const uint32_t clearRed = 0x00FF0000;
    VertexList triangle = ListOf({At(-2, 1, blue), At(6, 1, clearRed), At(6, 5, clearRed)});
    Zest::D3DInterface::ClipToRect(triangle, kClip);
    // From (6, 5) three quarters of the way to (-2, 1): alpha 0 + 191.25, red 255 - 191.25,
    // blue 0 + 191.25. From (-2, 1) a quarter of the way to (6, 1): alpha 255 - 63.75,
    // red 0 + 63.75, blue 255 - 63.75.
    ExpectVertices(triangle, {At(0, 2, 0xBF4000BF), At(0, 1, 0xC03F00C0), At(6, 1, clearRed), At(6, 5, clearRed)});
}

// Clips in texture coordinates instead of screen space. Where u reaches 1, the edge (0,0)→(4,0) is
// halfway along, at x = 2. The edge (4,0)→(0,4) is also halfway along there, at (2,2) with v 0.5.
TEST(D3DClipperTest, TextureSpaceKeepsTheSquareFromZeroUpToOne)
{
    // A triangle over the texture square's right edge, in texture coordinates.
    VertexList triangle = ListOf({At(0, 0, 0xFFFFFFFF, 0.5f, 0.25f), At(4, 0, 0xFFFFFFFF, 1.5f, 0.25f),
                                  At(0, 4, 0xFFFFFFFF, 0.5f, 0.75f)});
    Zest::D3DInterface::ClipToTextureSpace(triangle);
    ExpectVertices(triangle, {At(0, 0, 0xFFFFFFFF, 0.5f, 0.25f), At(2, 0, 0xFFFFFFFF, 1.0f, 0.25f),
                              At(2, 2, 0xFFFFFFFF, 1.0f, 0.5f), At(0, 4, 0xFFFFFFFF, 0.5f, 0.75f)});

    VertexList beyond = ListOf({At(0, 0, 0xFFFFFFFF, 1.0f, 0.0f), At(1, 0, 0xFFFFFFFF, 2.0f, 0.0f),
                                At(0, 1, 0xFFFFFFFF, 1.0f, 1.0f)});
    Zest::D3DInterface::ClipToTextureSpace(beyond);
    // A triangle whose u runs only from 1 to 2 leaves no vertices.
    EXPECT_EQ(beyond.size(), 0);
}

TEST(D3DClipperTest, VertexListGrowsBeyondItsInlineRoomAndCopiesWhole)
{
    VertexList list;
    // 250 vertices are more than the list holds inline, so the copy must carry the grown storage.
    for (int i = 0; i < 250; ++i)
        list.push_back(At(static_cast<float>(i), 0));
    const VertexList copy = list;
    ASSERT_EQ(copy.size(), 250);
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(copy[i].sx, static_cast<float>(i));
}

} // namespace
