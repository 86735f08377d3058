// Which pixels the rasteriser's triangles cover, held against the rule itself on random
// triangles: a pixel is drawn when its centre lies inside the triangle, or on a left or top
// edge of it, and inside the clip. The rule is evaluated here pixel by pixel from the edge
// functions; the rasteriser walks its edges row by row. Each case prints its seed when it
// fails.

#include "platform/ddraw/raster/TriangleRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using DDraw::Raster::Area;
using DDraw::Raster::FixedVertex;
using DDraw::Raster::RasterStyle;
using DDraw::Raster::RasterTarget;
using DDraw::Raster::TriangleRecord;

constexpr int32_t kWidth = 24;
constexpr int32_t kHeight = 20;

// Whether the centre of pixel (x, y) is covered by the triangle whose corners are given in
// 24.8 fixed point (the rasteriser's precision for edges), clockwise on the screen.
bool Covers(const std::array<std::pair<int64_t, int64_t>, 3>& corners, const int64_t x, const int64_t y)
{
    for (int i = 0; i < 3; ++i) {
        const auto [x0, y0] = corners[i];
        const auto [x1, y1] = corners[(i + 1) % 3];
        const int64_t dx = x1 - x0;
        const int64_t dy = y1 - y0;
        // Positive inside; zero on the edge, which counts for a left edge (running up) or
        // a top edge (running right).
        const int64_t side = dx * (y * 256 - y0) - dy * (x * 256 - x0);
        const bool leftOrTop = dy < 0 || (dy == 0 && dx > 0);
        if (side < 0 || (side == 0 && !leftOrTop))
            return false;
    }
    return true;
}

std::string Describe(const TriangleRecord& triangle, const Area& clip)
{
    std::ostringstream text;
    text << "triangle";
    for (const FixedVertex& vertex : triangle.mVertices)
        text << " (" << vertex.mX << ", " << vertex.mY << ")";
    text << " (16.16) clipped to " << clip.mX << "," << clip.mY << " " << clip.mWidth << "x" << clip.mHeight;
    return text.str();
}

TEST(TriangleCoverageTest, DrawsThePixelsWhoseCentresTheTriangleCovers)
{
    constexpr uint32_t kFirstSeed = 9031;
    constexpr int kCases = 3000;
    int drawnCases = 0;
    for (int i = 0; i < kCases; ++i) {
        const uint32_t seed = kFirstSeed + static_cast<uint32_t>(i);
        std::mt19937 random(seed);
        const auto between = [&](const int32_t low, const int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        // Corners on pixel centres, on the half-pixel grid or anywhere; near the picture or
        // far off it, so that edges are steep or shallow, long or short.
        const int32_t reach = between(0, 3) == 0 ? 2000 : 12;
        TriangleRecord triangle;
        for (FixedVertex& vertex : triangle.mVertices) {
            const int kind = between(0, 2);
            const auto coordinate = [&](const int32_t size) {
                const int32_t pixel = between(-reach, size + reach) * 65536;
                return kind == 0 ? pixel : kind == 1 ? pixel - 32768 : pixel + between(0, 65535);
            };
            vertex.mX = coordinate(kWidth);
            vertex.mY = coordinate(kHeight);
        }
        Area clip{0, 0, kWidth, kHeight};
        if (between(0, 1) == 0) {
            clip.mX = between(0, kWidth - 1);
            clip.mY = between(0, kHeight - 1);
            clip.mWidth = between(1, kWidth - clip.mX);
            clip.mHeight = between(1, kHeight - clip.mY);
        }
        // Transparent black, which the opaque white draw turns into non-zero pixels.
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
        RasterTarget target;
        target.mBits = reinterpret_cast<uint8_t*>(pixels.data());
        target.mPitch = kWidth * 4;
        target.mClip = clip;
        const RasterStyle opaqueWhite;
        DDraw::Raster::RasterizeTriangleSpans(DDraw::Raster::SpanRoutineIndex(opaqueWhite, target.mFormat), triangle,
                                              target, nullptr, opaqueWhite.mColor);

        std::array<std::pair<int64_t, int64_t>, 3> corners;
        for (int k = 0; k < 3; ++k)
            corners[k] = {triangle.mVertices[k].mX >> 8, triangle.mVertices[k].mY >> 8};
        const auto [ax, ay] = corners[0];
        const int64_t doubleArea = (corners[1].first - ax) * (corners[2].second - ay) -
                                   (corners[2].first - ax) * (corners[1].second - ay);
        if (doubleArea < 0)
            std::swap(corners[1], corners[2]);
        int wrong = 0;
        for (int32_t y = 0; y < kHeight && wrong < 4; ++y) {
            for (int32_t x = 0; x < kWidth && wrong < 4; ++x) {
                const bool inClip =
                    x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
                const bool expected = doubleArea != 0 && inClip && Covers(corners, x, y);
                const bool drawn = pixels[static_cast<size_t>(y) * kWidth + x] != 0;
                if (drawn != expected) {
                    ADD_FAILURE() << "seed " << seed << ": pixel (" << x << ", " << y << ") "
                                  << (drawn ? "drawn" : "left out") << "\n" << Describe(triangle, clip);
                    ++wrong;
                }
            }
        }
        drawnCases += std::count(pixels.begin(), pixels.end(), 0u) < kWidth * kHeight ? 1 : 0;
    }
    // A comparison of empty pictures would prove nothing.
    EXPECT_GT(drawnCases, kCases / 3);
}

} // namespace
