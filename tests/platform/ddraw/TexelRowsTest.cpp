// The rasteriser's texel rows against its span routines. A triangle that maps texels one to
// one onto pixels may be drawn by copying rows of texels (RasterizeTexelRows) instead of
// sampling every pixel (RasterizeTriangleSpans); both must give the same pixels to the bit.
// Random quads and triangles, seeded, are drawn both ways on copies of one picture, in every
// destination format and draw style, unturned, mirrored and turned by quarter turns, with
// texture coordinates running off the sample area, edges outside the clip and positions
// below zero. Each case prints its seed when it fails.

#include "platform/ddraw/raster/TriangleRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using DDraw::Raster::Area;
using DDraw::Raster::FixedVertex;
using DDraw::Raster::RasterStyle;
using DDraw::Raster::RasterTarget;
using DDraw::Raster::SpanTexture;
using DDraw::Raster::TriangleRecord;

constexpr int32_t kOne = 65536; // 1.0 in 16.16
constexpr int32_t kHalf = kOne / 2;

// Within the tolerance of bilinear sampling's 8-bit weights: 1/256 of a texel.
constexpr int32_t kWeightStep = kOne / 256;

// How texels are laid onto pixels: the steps of the texel column and row per pixel across
// and per row down.
struct Way {
    int32_t mColumnAcross = 1;
    int32_t mColumnDown = 0;
    int32_t mRowAcross = 0;
    int32_t mRowDown = 1;
};

// Unturned, mirrored either way or both, and turned a quarter either way, mirrored or not.
constexpr Way kWays[] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {1, 0, 0, -1}, {-1, 0, 0, -1},
                         {0, 1, 1, 0},  {0, -1, 1, 0}, {0, 1, -1, 0}, {0, -1, -1, 0}};

// The texel of an area (first, length) that a walk stepping by `step` starts from: its
// first, or its last when the walk goes down.
int32_t StartTexel(const int32_t first, const int32_t length, const int32_t step)
{
    return step < 0 ? first + length - 1 : first;
}

// A texture whose picture lies in a larger buffer, with rows a few texels longer than it.
struct RowTexture {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mPitch = 0;
    Area mSampleArea;
    std::vector<uint32_t> mTexels;

    SpanTexture View() const
    {
        SpanTexture view;
        view.mBits = mTexels.data() + static_cast<size_t>(mSampleArea.mY) * mPitch + mSampleArea.mX;
        view.mPitch = mPitch;
        view.mWidth = mWidth;
        view.mHeight = mHeight;
        view.mSampleArea = mSampleArea;
        return view;
    }
};

// A destination picture in a rasteriser format, its rows padded, drawn on inside a clip.
struct RowPicture {
    int mFormat = DDraw::Raster::kFormat8888;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mPitch = 0; // bytes
    Area mClip;
    std::vector<uint8_t> mBytes;

    RasterTarget Target()
    {
        RasterTarget target;
        target.mBits = mBytes.data();
        target.mPitch = mPitch;
        target.mFormat = mFormat;
        target.mClip = mClip;
        return target;
    }
    int BytesPerPixel() const
    {
        return mFormat == DDraw::Raster::kFormat565 || mFormat == DDraw::Raster::kFormat555 ? 2 : 4;
    }
    uint32_t At(const int32_t x, const int32_t y) const
    {
        uint32_t pixel = 0;
        std::memcpy(&pixel, mBytes.data() + static_cast<size_t>(y) * mPitch + static_cast<size_t>(x) * BytesPerPixel(),
                    static_cast<size_t>(BytesPerPixel()));
        return pixel;
    }
};

// One draw of a few fixed-point triangles.
struct DrawCase {
    RowTexture mTexture;
    RowPicture mPicture;
    RasterStyle mStyle;
    std::vector<TriangleRecord> mTriangles;
    // Whether the row path must take every triangle (none are refused).
    bool mCopyable = true;
    std::string mText;
};

class CaseMaker {
public:
    explicit CaseMaker(const uint32_t seed) : mRandom(seed) {}

    int32_t Between(const int32_t low, const int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(mRandom);
    }
    bool OneIn(const int32_t count) { return Between(1, count) == 1; }
    uint32_t Bits() { return static_cast<uint32_t>(mRandom()); }

    // A rectangle of at least one pixel inside width x height.
    Area PartOf(const int32_t width, const int32_t height)
    {
        Area area;
        area.mX = Between(0, width - 1);
        area.mY = Between(0, height - 1);
        area.mWidth = Between(1, width - area.mX);
        area.mHeight = Between(1, height - area.mY);
        return area;
    }

    // Texels of every kind of alpha, with colour under transparent ones too, all sampled.
    RowTexture Texture(const int32_t width, const int32_t height, const int32_t pitch)
    {
        RowTexture texture;
        texture.mWidth = width;
        texture.mHeight = height;
        texture.mPitch = pitch;
        texture.mSampleArea = {0, 0, width, height};
        texture.mTexels.resize(static_cast<size_t>(pitch) * height);
        for (uint32_t& texel : texture.mTexels) {
            const int kind = Between(0, 3);
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : Bits() & 0xFF;
            texel = (alpha << 24) | (Bits() & 0x00FFFFFF);
        }
        return texture;
    }

    // A texture of any size, sampled in all or any part of it (as pieces of a larger
    // picture and sprite cells are).
    RowTexture Texture()
    {
        const int32_t width = Between(1, 24);
        RowTexture texture = Texture(width, Between(1, 24), width + Between(0, 3));
        if (OneIn(2))
            texture.mSampleArea = PartOf(texture.mWidth, texture.mHeight);
        return texture;
    }

    // Pixels of any value, all inside the clip.
    RowPicture Picture(const int format, const int32_t width, const int32_t height, const int32_t spare)
    {
        RowPicture picture;
        picture.mFormat = format;
        picture.mWidth = width;
        picture.mHeight = height;
        picture.mPitch = (width + spare) * picture.BytesPerPixel();
        picture.mClip = {0, 0, width, height};
        picture.mBytes.resize(static_cast<size_t>(picture.mPitch) * height);
        for (uint8_t& byte : picture.mBytes)
            byte = static_cast<uint8_t>(Bits());
        return picture;
    }

    // A picture of any format and size, clipped to all or any part of it.
    RowPicture Picture()
    {
        static constexpr int kFormats[] = {DDraw::Raster::kFormat8888, DDraw::Raster::kFormat888,
                                           DDraw::Raster::kFormat565, DDraw::Raster::kFormat555};
        const int format = kFormats[Between(0, 3)];
        RowPicture picture = Picture(format, Between(1, 40), Between(1, 30), Between(0, 3));
        if (OneIn(2))
            picture.mClip = PartOf(picture.mWidth, picture.mHeight);
        return picture;
    }

    // White, a grey, a colour, each at full or partial alpha.
    uint32_t DrawColor()
    {
        const uint32_t alpha = OneIn(2) ? 255 : Bits() & 0xFF;
        const uint32_t grey = Bits() & 0xFF;
        const uint32_t colors[] = {0x00FFFFFF, grey * 0x010101, Bits() & 0x00FFFFFF};
        return (alpha << 24) | colors[Between(0, 2)];
    }

    // Unturned half the time, any other way of laying texels one to one otherwise.
    Way AnyWay() { return OneIn(2) ? kWays[0] : kWays[Between(1, 7)]; }

    // A textured style (the texture is set when drawing) of any kind.
    RasterStyle Style()
    {
        RasterStyle style;
        style.mBlended = !OneIn(4);
        style.mAdditive = OneIn(4);
        style.mLinear = !OneIn(3);
        style.mColor = OneIn(2) ? 0xFFFFFFFF : DrawColor();
        return style;
    }

    // The offset of the texture coordinates from the positions, in 16.16 texels, that
    // brings the pixels from `pixel` on to the sample area from `texel` on, give or take a
    // few on either side; it puts the sample points on texel centres (to within bilinear
    // sampling's 8-bit weights) or anywhere. Texel centres sit half a texel in.
    int32_t Offset(const int32_t pixel, const int32_t texel, const bool onCentre)
    {
        const int32_t whole = (texel - pixel + Between(-4, 4)) * kOne;
        return whole + (onCentre ? kHalf + Between(0, kWeightStep - 1) : Between(0, kOne - 1));
    }

    // A position from low to high pixels, in 16.16: on the half-pixel grid where pixels
    // meet, or anywhere.
    int32_t Position(const int32_t low, const int32_t high, const bool onGrid)
    {
        return onGrid ? Between(low, high) * kOne - kHalf : Between(low * kOne, high * kOne);
    }

private:
    std::mt19937 mRandom;
};

// A vertex whose texture coordinates are its position laid the given way plus the offset:
// texels map one to one onto pixels.
FixedVertex OneToOne(const int32_t x, const int32_t y, const Way& way, const int32_t offsetU, const int32_t offsetV)
{
    FixedVertex vertex;
    vertex.mX = x;
    vertex.mY = y;
    vertex.mU = int64_t{way.mColumnAcross} * x + int64_t{way.mColumnDown} * y + offsetU;
    vertex.mV = int64_t{way.mRowAcross} * x + int64_t{way.mRowDown} * y + offsetV;
    return vertex;
}


std::string Describe(const DrawCase& drawCase)
{
    const RowTexture& texture = drawCase.mTexture;
    const Area& area = texture.mSampleArea;
    const RowPicture& picture = drawCase.mPicture;
    const Area& clip = picture.mClip;
    const RasterStyle& style = drawCase.mStyle;
    std::ostringstream text;
    text << drawCase.mText << "; texture " << texture.mWidth << "x" << texture.mHeight << " sampled in " << area.mX
         << "," << area.mY << " " << area.mWidth << "x" << area.mHeight << "; picture format " << std::hex
         << picture.mFormat << std::dec << ", " << picture.mWidth << "x" << picture.mHeight << " clipped to " << clip.mX
         << "," << clip.mY << " " << clip.mWidth << "x" << clip.mHeight << "; "
         << (style.mLinear ? "bilinear" : "nearest") << (style.mBlended ? ", blended" : "")
         << (style.mAdditive ? ", additive" : "") << ", colour " << std::hex << style.mColor;
    return text.str();
}

// A quad (left..right, top..bottom in 16.16 pixels) as two triangles split along either
// diagonal, each walked either way round, as quads reach the rasteriser from strips, fans
// and lists.
std::vector<TriangleRecord> Quad(CaseMaker& maker, const int32_t left, const int32_t top, const int32_t right,
                                 const int32_t bottom, const Way& way, const int32_t offsetU, const int32_t offsetV)
{
    const FixedVertex topLeft = OneToOne(left, top, way, offsetU, offsetV);
    const FixedVertex topRight = OneToOne(right, top, way, offsetU, offsetV);
    const FixedVertex bottomLeft = OneToOne(left, bottom, way, offsetU, offsetV);
    const FixedVertex bottomRight = OneToOne(right, bottom, way, offsetU, offsetV);
    std::vector<TriangleRecord> triangles{{{topLeft, topRight, bottomLeft}}, {{topRight, bottomRight, bottomLeft}}};
    if (maker.OneIn(2))
        triangles = {{{topLeft, topRight, bottomRight}}, {{topLeft, bottomRight, bottomLeft}}};
    for (TriangleRecord& triangle : triangles) {
        if (maker.OneIn(2))
            std::swap(triangle.mVertices[1], triangle.mVertices[2]);
    }
    return triangles;
}

// A quad of a picture drawn unscaled, unturned or laid another one-to-one way: a blit's,
// with corners on the half-pixel grid, or one between pixels, or a single triangle of any
// shape (as clipping cuts quads into); anywhere around the picture.
DrawCase OneToOneCase(CaseMaker& maker)
{
    DrawCase drawCase;
    drawCase.mTexture = maker.Texture();
    drawCase.mPicture = maker.Picture();
    drawCase.mStyle = maker.Style();
    const Way way = maker.AnyWay();
    // Bilinear sampling off texel centres mixes texels: those triangles are for the span
    // routine alone.
    const bool onCentre = drawCase.mStyle.mLinear ? !maker.OneIn(5) : maker.OneIn(2);
    drawCase.mCopyable = onCentre || !drawCase.mStyle.mLinear;
    const Area& area = drawCase.mTexture.mSampleArea;
    const Area& clip = drawCase.mPicture.mClip;
    const int shape = maker.Between(0, 2);
    const bool onGrid = shape == 0;
    // Corners mostly over the clip, often reaching past its edges and below zero: a quad
    // from before the clip's last pixel to after its first, or any triangle.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    std::array<std::pair<int32_t, int32_t>, 3> corners;
    if (shape == 2) {
        for (auto& [x, y] : corners) {
            x = maker.Position(clip.mX - 12, clip.mX + clip.mWidth + 12, onGrid);
            y = maker.Position(clip.mY - 12, clip.mY + clip.mHeight + 12, onGrid);
        }
        left = std::min({corners[0].first, corners[1].first, corners[2].first});
        top = std::min({corners[0].second, corners[1].second, corners[2].second});
    } else {
        const auto length = [&](const int32_t most) {
            return onGrid ? maker.Between(0, most) * kOne : maker.Between(0, most * kOne);
        };
        left = maker.Position(clip.mX - 12, clip.mX + clip.mWidth - 1, onGrid);
        top = maker.Position(clip.mY - 12, clip.mY + clip.mHeight - 1, onGrid);
        right = std::max(left + kOne, clip.mX * kOne + kHalf) + length(30);
        bottom = std::max(top + kOne, clip.mY * kOne + kHalf) + length(20);
    }
    // The first pixels drawn fall on the sample area's first texels of the walk, give or
    // take a few.
    const int32_t firstX = std::max(left >> 16, clip.mX);
    const int32_t firstY = std::max(top >> 16, clip.mY);
    const int32_t offsetU =
        maker.Offset(way.mColumnAcross * firstX + way.mColumnDown * firstY,
                     StartTexel(area.mX, area.mWidth, way.mColumnAcross + way.mColumnDown), onCentre);
    const int32_t offsetV = maker.Offset(way.mRowAcross * firstX + way.mRowDown * firstY,
                                         StartTexel(area.mY, area.mHeight, way.mRowAcross + way.mRowDown), onCentre);
    std::ostringstream text;
    if (shape == 2) {
        TriangleRecord triangle;
        for (int i = 0; i < 3; ++i) {
            triangle.mVertices[i] = OneToOne(corners[i].first, corners[i].second, way, offsetU, offsetV);
            text << (i == 0 ? "triangle (" : " (") << corners[i].first << "," << corners[i].second << ")";
        }
        drawCase.mTriangles = {triangle};
    } else {
        drawCase.mTriangles = Quad(maker, left, top, right, bottom, way, offsetU, offsetV);
        text << "quad " << left << ".." << right << " x " << top << ".." << bottom;
    }
    text << " (16.16), texel steps " << way.mColumnAcross << "," << way.mColumnDown << " " << way.mRowAcross << ","
         << way.mRowDown << ", texture offset " << offsetU << "," << offsetV;
    drawCase.mText = text.str();
    return drawCase;
}

// The picture with the case drawn: each triangle by RasterizeTexelRows, or, where that
// refuses it, by RasterizeTriangleSpans; or every one by RasterizeTriangleSpans alone.
// refused counts the triangles RasterizeTexelRows refused.
RowPicture DrawCaseOn(const DrawCase& drawCase, const bool copyRows, int& refused)
{
    RowPicture picture = drawCase.mPicture;
    const SpanTexture texture = drawCase.mTexture.View();
    RasterStyle style = drawCase.mStyle;
    style.mTexture = &texture;
    const uint32_t index = DDraw::Raster::SpanRoutineIndex(style, picture.mFormat);
    for (const TriangleRecord& triangle : drawCase.mTriangles) {
        if (copyRows) {
            const std::vector<uint8_t> before = picture.mBytes;
            if (DDraw::Raster::RasterizeTexelRows(index, triangle, picture.Target(), &texture, style.mColor))
                continue;
            ++refused;
            EXPECT_TRUE(picture.mBytes == before) << "a refused triangle was drawn";
        }
        DDraw::Raster::RasterizeTriangleSpans(index, triangle, picture.Target(), &texture, style.mColor);
    }
    return picture;
}

bool InArea(const Area& area, const int32_t x, const int32_t y)
{
    return x >= area.mX && x < area.mX + area.mWidth && y >= area.mY && y < area.mY + area.mHeight;
}

// The first pixel at which the copied picture differs from the sampled one, or that was
// written outside the clip; empty when there is none.
std::string FirstDifference(const RowPicture& before, const RowPicture& copied, const RowPicture& sampled)
{
    for (int32_t y = 0; y < before.mHeight; ++y) {
        for (int32_t x = 0; x < before.mWidth; ++x) {
            std::ostringstream text;
            text << std::hex;
            if (copied.At(x, y) != sampled.At(x, y))
                text << "copied 0x" << copied.At(x, y) << ", sampled 0x" << sampled.At(x, y);
            else if (!InArea(before.mClip, x, y) && copied.At(x, y) != before.At(x, y))
                text << "0x" << copied.At(x, y) << " written outside the clip";
            else
                continue;
            text << " (was 0x" << before.At(x, y) << ")";
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + text.str();
        }
    }
    return {};
}

TEST(TexelRowsTest, CopiedRowsGiveTheSpanRoutinesPixels)
{
    constexpr uint32_t kFirstSeed = 20240611;
    constexpr int kCases = 4000;
    int copiedCases = 0;
    int changedCases = 0;
    for (int i = 0; i < kCases; ++i) {
        const uint32_t seed = kFirstSeed + static_cast<uint32_t>(i);
        CaseMaker maker(seed);
        const DrawCase drawCase = OneToOneCase(maker);
        int refused = 0;
        const RowPicture copied = DrawCaseOn(drawCase, true, refused);
        const RowPicture sampled = DrawCaseOn(drawCase, false, refused);
        const std::string difference = FirstDifference(drawCase.mPicture, copied, sampled);
        if (!difference.empty()) {
            ADD_FAILURE() << "seed " << seed << ": " << difference << "\n" << Describe(drawCase);
            continue;
        }
        if (drawCase.mCopyable) {
            EXPECT_EQ(refused, 0) << "seed " << seed << ": one-to-one triangles refused\n" << Describe(drawCase);
            ++copiedCases;
        } else {
            EXPECT_EQ(refused, static_cast<int>(drawCase.mTriangles.size()))
                << "seed " << seed << ": bilinear sampling between texels taken as a copy\n" << Describe(drawCase);
        }
        changedCases += copied.mBytes != drawCase.mPicture.mBytes ? 1 : 0;
    }
    // Most cases draw something: a comparison of untouched pictures would prove nothing.
    EXPECT_GT(copiedCases, kCases / 2);
    EXPECT_GT(changedCases, kCases / 4);
}

// Gives every vertex the texture coordinates (16.16 texels) of its position.
void MapTexels(DrawCase& drawCase, const std::function<std::pair<int64_t, int64_t>(int64_t x, int64_t y)>& map)
{
    for (TriangleRecord& triangle : drawCase.mTriangles) {
        for (FixedVertex& vertex : triangle.mVertices)
            std::tie(vertex.mU, vertex.mV) = map(vertex.mX, vertex.mY);
    }
}

TEST(TexelRowsTest, OnlyTrianglesMappingTexelsOneToOneAreCopied)
{
    // A blit of a 12 x 9 picture at (3, 2) into a 16 x 12 picture, bilinear and blended: the
    // texel (i, j) falls on the pixel (3 + i, 2 + j).
    const auto blit = [] {
        CaseMaker maker(7);
        DrawCase drawCase;
        drawCase.mTexture = maker.Texture(12, 9, 12);
        drawCase.mPicture = maker.Picture(DDraw::Raster::kFormat888, 16, 12, 0);
        drawCase.mStyle.mBlended = true;
        drawCase.mStyle.mLinear = true;
        drawCase.mTriangles = Quad(maker, 3 * kOne - kHalf, 2 * kOne - kHalf, 15 * kOne - kHalf, 11 * kOne - kHalf, Way{},
                                   -3 * kOne + kHalf, -2 * kOne + kHalf);
        return drawCase;
    };
    const auto offset = [](const int64_t du, const int64_t dv) {
        return [du, dv](DrawCase& drawCase) {
            MapTexels(drawCase, [du, dv](const int64_t x, const int64_t y) {
                return std::make_pair(x - 3 * kOne + kHalf + du, y - 2 * kOne + kHalf + dv);
            });
        };
    };
    struct Case {
        const char* mName;
        std::function<void(DrawCase&)> mChange;
        bool mCopied;
    };
    const Case cases[] = {
        {"the blit itself", [](DrawCase&) {}, true},
        {"sample points a 256th of a texel right of the centres", offset(kWeightStep - 1, kWeightStep - 1), true},
        {"sample points just left of the centres", offset(-1, 0), false},
        {"sample points a 256th of a texel below the centres", offset(0, kWeightStep), false},
        {"nearest sampling off the centres",
         [&](DrawCase& drawCase) {
             offset(kHalf / 3, -kHalf)(drawCase);
             drawCase.mStyle.mLinear = false;
         },
         true},
        {"coordinates where interpolation clamps", offset((int64_t{1} << 46) - 8 * kOne, 0), false},
        {"a 65536th of a texel more per pixel across",
         [](DrawCase& drawCase) {
             MapTexels(drawCase, [](const int64_t x, const int64_t y) {
                 return std::make_pair(x + x / kOne + kHalf, y + kHalf);
             });
         },
         false},
        {"sheared: one texel across per row down",
         [](DrawCase& drawCase) {
             MapTexels(drawCase,
                       [](const int64_t x, const int64_t y) { return std::make_pair(x + y + kHalf, y + kHalf); });
         },
         false},
        {"turned a quarter",
         [](DrawCase& drawCase) {
             MapTexels(drawCase, [](const int64_t x, const int64_t y) { return std::make_pair(y + kHalf, x + kHalf); });
         },
         true},
        {"mirrored",
         [](DrawCase& drawCase) {
             MapTexels(drawCase, [](const int64_t x, const int64_t y) {
                 return std::make_pair(15 * kOne - kHalf - x, y - 2 * kOne + kHalf);
             });
         },
         true},
        {"mirrored with the sample points between texels",
         [](DrawCase& drawCase) {
             MapTexels(drawCase,
                       [](const int64_t x, const int64_t y) { return std::make_pair(16 * kOne - x, y + kHalf); });
         },
         false},
        {"turned a quarter and a half texel per pixel down",
         [](DrawCase& drawCase) {
             MapTexels(drawCase,
                       [](const int64_t x, const int64_t y) { return std::make_pair(y + y / 2 + kHalf, x + kHalf); });
         },
         false},
        {"vertex colours",
         [](DrawCase& drawCase) {
             drawCase.mStyle.mVertexColor = true;
             for (TriangleRecord& triangle : drawCase.mTriangles) {
                 for (FixedVertex& vertex : triangle.mVertices) {
                     vertex.mA = 255 << 16;
                     vertex.mR = (vertex.mX >> 12) & 0xFF0000;
                     vertex.mG = (vertex.mY >> 12) & 0xFF0000;
                     vertex.mB = 128 << 16;
                 }
             }
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        DrawCase drawCase = blit();
        test.mChange(drawCase);
        int refused = 0;
        const RowPicture copied = DrawCaseOn(drawCase, true, refused);
        const RowPicture sampled = DrawCaseOn(drawCase, false, refused);
        EXPECT_EQ(FirstDifference(drawCase.mPicture, copied, sampled), "") << Describe(drawCase);
        EXPECT_EQ(refused, test.mCopied ? 0 : 2);
        EXPECT_TRUE(copied.mBytes != drawCase.mPicture.mBytes) << "nothing drawn";
    }
}

// A normal-mode draw under one tint of alpha 0, a picture faded out, weighs every texel by 0:
// the span routines change no pixel, so the polygon may be skipped whole. Random cases of
// every format and texture, mapped one to one or scaled, draw nothing under such tints and
// do draw at full alpha; a strip under one is skipped.
TEST(FadedOutTest, NormalDrawsUnderATintOfAlphaZeroChangeNoPixel)
{
    constexpr uint32_t kFirstSeed = 20261213;
    constexpr int kCases = 1000;
    int drawnAtFullAlpha = 0;
    for (int i = 0; i < kCases; ++i) {
        const uint32_t seed = kFirstSeed + static_cast<uint32_t>(i);
        CaseMaker maker(seed);
        DrawCase drawCase = OneToOneCase(maker);
        if (maker.OneIn(2))
            MapTexels(drawCase, [](const int64_t x, const int64_t y) { return std::pair{x * 2, y / 2}; });
        drawCase.mStyle.mAdditive = false;
        drawCase.mStyle.mColor = maker.DrawColor() & 0x00FFFFFF;
        int refused = 0;
        const RowPicture faded = DrawCaseOn(drawCase, false, refused);
        EXPECT_TRUE(faded.mBytes == drawCase.mPicture.mBytes) << "seed " << seed << ": drawn\n" << Describe(drawCase);
        drawCase.mStyle.mColor |= 0xFF000000;
        drawnAtFullAlpha += DrawCaseOn(drawCase, false, refused).mBytes != drawCase.mPicture.mBytes ? 1 : 0;
    }
    EXPECT_GT(drawnAtFullAlpha, kCases / 4);

    uint32_t texel = 0xFFABCDEF;
    uint32_t pixel = 0xFF204060;
    SpanTexture texture;
    texture.mBits = &texel;
    texture.mPitch = 1;
    texture.mWidth = 1;
    texture.mHeight = 1;
    texture.mSampleArea = {0, 0, 1, 1};
    RasterTarget target;
    target.mBits = reinterpret_cast<uint8_t*>(&pixel);
    target.mPitch = 4;
    target.mFormat = DDraw::Raster::kFormat888;
    target.mClip = {0, 0, 1, 1};
    RasterStyle style;
    style.mTexture = &texture;
    style.mColor = 0x00FFFFFF;
    const DDraw::Raster::Vertex strip[4] = {{-0.5f, -0.5f, 0.0f, 0.0f}, {-0.5f, 0.5f, 0.0f, 1.0f},
                                            {0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 1.0f}};
    DDraw::Raster::RasterizeTexturedPolygon(strip, 4, style, target);
    EXPECT_EQ(pixel, 0xFF204060u);
    style.mColor = 0xFFFFFFFF;
    DDraw::Raster::RasterizeTexturedPolygon(strip, 4, style, target);
    EXPECT_EQ(pixel, 0xFFABCDEFu);
}

TEST(TexelRowsTest, OpaqueTargetsTakeEachTexelByItsAlpha)
{
    // A blit, as the 3D device gets it, of a 99 x 1 picture over a row of 0x204060 with a
    // stray alpha byte, on an opaque 32-bit target: long enough for rows done several
    // pixels a step and the pixels left over. The kinds of texel come mixed pixel by pixel,
    // and in runs of sixteen, which a row done several pixels a step takes whole.
    struct Texel {
        uint32_t mTexel;
        uint32_t mExpected;
    };
    constexpr uint32_t kPixel = 0x12204060;
    const Texel kinds[] = {
        {0x00FFFFFF, kPixel},     // transparent: left as it is, alpha byte and all
        {0x01FFFFFF, 0xFF20405F}, // 1/256 of white
        {0x80FFFFFF, 0xFF8F9FAF}, // half
        {0xFEFFFFFF, 0xFFFDFDFD}, // all but 2/256
        {0xFE0080FF, 0xFF007FFD},
        {0xFFABCDEF, 0xFFABCDEF}, // opaque: replaces the pixel
    };
    constexpr int kWidth = 99;
    for (const int runLength : {1, 16}) {
        const auto kindAt = [&](const int x) -> const Texel& { return kinds[(x / runLength) % std::size(kinds)]; };
        std::vector<uint32_t> texels(kWidth);
        std::vector<uint32_t> pixels(kWidth, kPixel);
        for (int x = 0; x < kWidth; ++x)
            texels[x] = kindAt(x).mTexel;
        SpanTexture texture;
        texture.mBits = texels.data();
        texture.mPitch = kWidth;
        texture.mWidth = kWidth;
        texture.mHeight = 1;
        texture.mSampleArea = {0, 0, kWidth, 1};
        RasterTarget target;
        target.mBits = reinterpret_cast<uint8_t*>(pixels.data());
        target.mPitch = kWidth * 4;
        target.mFormat = DDraw::Raster::kFormat888;
        target.mClip = {0, 0, kWidth, 1};
        RasterStyle style;
        style.mTexture = &texture;
        style.mBlended = true;
        style.mLinear = true;
        const float right = kWidth - 0.5f;
        const DDraw::Raster::Vertex strip[4] = {{-0.5f, -0.5f, 0.0f, 0.0f, 0xFFFFFFFF},
                                                {-0.5f, 0.5f, 0.0f, 1.0f, 0xFFFFFFFF},
                                                {right, -0.5f, 1.0f, 0.0f, 0xFFFFFFFF},
                                                {right, 0.5f, 1.0f, 1.0f, 0xFFFFFFFF}};
        DDraw::Raster::RasterizeTexturedPolygon(strip, 4, style, target);
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(pixels[x], kindAt(x).mExpected) << std::hex << "texel 0x" << kindAt(x).mTexel << " at "
                                                      << std::dec << x << ", kinds in runs of " << runLength;
        }
    }
}

} // namespace
