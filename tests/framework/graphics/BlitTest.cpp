// Software blits of MemoryImage: plain, mirrored, rotated and stretched, in normal and
// additive mode, tinted or not, from ARGB and palettised sources, against pixels worked out
// by hand from the blend formulas.

#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/FakeApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Zest::Color;
using Zest::DoubleRect;
using Zest::DRAWMODE_ADDITIVE;
using Zest::DRAWMODE_NORMAL;
using Zest::MemoryImage;
using Zest::Rect;

// Opaque black and white in the ARGB layout used throughout, with alpha in the top byte. Black
// also marks "not drawn" in the clipping tests, whose destinations start out black.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A row-major picture: pixel (x, y) sits at index y x mWidth + x, and the vector must hold exactly
// mWidth x mHeight words for the helpers below to index it.
struct Picture {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

// Wraps a picture in a fresh MemoryImage through SetBits, so each test gets its own destination to
// draw on and read back.
std::unique_ptr<MemoryImage> MakeImage(const Picture& picture)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(picture.mPixels.data(), picture.mWidth, picture.mHeight, true);
    return image;
}

Picture Filled(const int width, const int height, const uint32_t pixel)
{
    // The width is widened to size_t before the multiply, so the element count is formed in size_t
    // rather than int.
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, pixel)};
}

// Mirrors every row about its centre: column x takes column width - 1 - x. In a 3-wide row,
// columns 0 and 2 swap and column 1 stays. The mirror tests draw this picture with a plain Blt and
// expect the same pixels as BltMirror of the original.
Picture FlippedLeftRight(const Picture& picture)
{
    Picture flipped = picture;
    for (int y = 0; y < picture.mHeight; ++y) {
        for (int x = 0; x < picture.mWidth; ++x)
            flipped.mPixels[static_cast<size_t>(y * picture.mWidth + x)] =
                picture.mPixels[static_cast<size_t>(y * picture.mWidth + picture.mWidth - 1 - x)];
    }
    return flipped;
}

// The same source rectangle in the flipped picture.
Rect FlippedRect(const Rect& rect, const int width)
{
    // Example: in a 4-wide picture, the rectangle from x 1 with width 2 covers columns 1 and 2.
    // These flip to columns 2 and 1, so the new start is 4 - 1 - 2 = 1. The rectangle from 0 with
    // width 3 maps to a start of 1.
    return Rect(width - rect.mX - rect.mWidth, rect.mY, rect.mWidth, rect.mHeight);
}

// The pixels of an image; the guard word behind them must be intact.
std::vector<uint32_t> PixelsOf(MemoryImage& image)
{
    const uint32_t* const bits = image.GetBits();
    const size_t count = static_cast<size_t>(image.mWidth) * image.mHeight;
    // Reads the word just past the last pixel. A blit that writes beyond the end of its
    // destination changes that word and fails here, which is how the tests that draw past the
    // edges catch overruns.
    EXPECT_EQ(bits[count], Zest::kImageGuardWord) << "guard word overwritten";
    // Copies the pixels out, so callers can compare them after drawing on the image again.
    return std::vector<uint32_t>(bits, bits + count);
}

std::string Hex(const uint32_t value)
{
    std::ostringstream text;
    // Zero-padded to eight upper-case digits, so each channel byte shows as its own pair and
    // failing EXPECT_EQs on Hex strings print readable colours.
    text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

// Compares whole pictures, reporting differing pixels by position in hex.
void ExpectPixels(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected, const int width)
{
    // On a size mismatch this returns from the helper only; the calling test carries on, but no
    // pixels are compared.
    ASSERT_EQ(actual.size(), expected.size());
    int reported = 0;
    // Stops after eight differing pixels so a badly wrong picture does not flood the output. Index
    // i turns back into the position (i % width, i / width).
    for (size_t i = 0; i < actual.size() && reported < 8; ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << "): " << Hex(actual[i]) << ", expected "
                          << Hex(expected[i]);
            ++reported;
        }
    }
}

// The number of pixels of a 6 x 5 destination changed from black; changes outside the
// allowed rectangle fail.
int ChangedOnlyInside(MemoryImage& dest, const Rect& allowed)
{
    // The 6 x 5 size is fixed in the loops, so the destination passed must have exactly those
    // dimensions. A pixel counts as changed whenever it is no longer kBlack.
    const std::vector<uint32_t> pixels = PixelsOf(dest);
    int changed = 0;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (pixels[static_cast<size_t>(y * 6 + x)] == kBlack)
                continue;
            ++changed;
            EXPECT_TRUE(x >= allowed.mX && x < allowed.mX + allowed.mWidth && y >= allowed.mY &&
                        y < allowed.mY + allowed.mHeight)
                << "(" << x << ", " << y << ")";
        }
    }
    // Callers require a count above zero, so a case that draws nothing also fails instead of
    // passing without checking anything.
    return changed;
}

// A 3 x 2 picture with every kind of pixel: opaque, transparent with a colour, partly
// transparent.
const Picture kMixed{3, 2, {0xFF102030, 0x00FFFFFF, 0x80FF8040, 0x40C0C0C0, 0xFFFFFFFF, 0xC0204080}};

// Destinations of each kind the normal blit tells apart.
struct DestKind {
    const char* mName;
    uint32_t mPixel;
};
// Alphas 255, 0 and 128: one destination for each case of the normal blend (opaque, transparent,
// partial).
const DestKind kDests[] = {{"opaque", 0xFF336699}, {"transparent", 0x00000000}, {"half-transparent", 0x80996633}};

// A colour and draw-mode pair. kDrawings covers untinted, grey-tinted and colour-tinted normal
// blits, plus untinted and tinted additive ones, and the mirror and float tests loop over all
// five.
struct Drawing {
    const char* mName;
    Color mColor;
    int mDrawMode;
};
// White spelled out: Color::White lives in another file and may not be initialised yet.
const Color kUntinted(255, 255, 255, 255);
const Drawing kDrawings[] = {{"plain", kUntinted, DRAWMODE_NORMAL},
                             {"grey tint", Color(128, 128, 128, 200), DRAWMODE_NORMAL},
                             {"colour tint", Color(255, 128, 0, 255), DRAWMODE_NORMAL},
                             {"additive", kUntinted, DRAWMODE_ADDITIVE},
                             {"additive tint", Color(200, 100, 50, 128), DRAWMODE_ADDITIVE}};

// Empty subclasses that give each group of tests its own fixture name on top of
// Tests::DrawingTest.
class BltTest : public Tests::DrawingTest {};
class MirrorTest : public Tests::DrawingTest {};
class RotatedTest : public Tests::DrawingTest {};
class StretchTest : public Tests::DrawingTest {};

// One source pixel onto one destination pixel, in normal mode.
uint32_t BlitOnePixel(const uint32_t dest, const uint32_t source, const Color& color)
{
    // Both images are 1 x 1, so the blit at (0, 0) with the whole source rectangle touches exactly
    // one pixel, which reads back as element 0.
    const auto destImage = MakeImage(Filled(1, 1, dest));
    const auto sourceImage = MakeImage(Filled(1, 1, source));
    destImage->Blt(sourceImage.get(), 0, 0, Rect(0, 0, 1, 1), color, DRAWMODE_NORMAL);
    return PixelsOf(*destImage)[0];
}

TEST_F(BltTest, NormalBlitBlendsByTheFormulaOfItsDestination)
{
    struct Case {
        const char* mName;
        uint32_t mDest;
        uint32_t mSource;
        uint32_t mExpected;
    };
    const Case cases[] = {
        // Opaque destination: copied, skipped, or blended with the result kept opaque.
        {"opaque source is copied", 0xFF000000, 0xFF123456, 0xFF123456},
        {"transparent source is skipped", 0xFF0000FF, 0x00FFFFFF, 0xFF0000FF},
        {"half black over white", 0xFFFFFFFF, 0x80000000, 0xFF7F7F7F},
        {"quarter orange over blue", 0xFF0000FF, 0x40FF8000, 0xFF3F20BF},
        // Transparent destination: the over-blend weighs the source 255.
        {"opaque white onto transparent black", 0x00000000, 0xFFFFFFFF, 0xFFFEFEFE},
        {"half red onto transparent", 0x00000000, 0x80FF0000, 0x80FE0000},
        {"transparent onto transparent", 0x00123456, 0x00FFFFFF, 0x00123456},
        // Half-transparent destination: alpha 128 + (127 x 128) / 255 = 191, weight 170.
        {"half red onto half blue", 0x800000FF, 0x80FF0000, 0xBFA90055},
        {"opaque green onto half red", 0x80FF0000, 0xFF00FF00, 0xFF00FE00},
    };
    // The expected values follow the blend with 8-bit shifts. Half black over white keeps 255 x
    // (256 - 128) >> 8 = 127 of the destination. Quarter orange over blue gives red 255 x 64 >> 8
    // = 63 and blue 255 x 192 >> 8 = 191. The half-transparent case gives red 255 x 170 >> 8 = 169
    // and keeps blue 255 x 86 >> 8 = 85. Transparent onto transparent leaves even the colour bits
    // 0x123456.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(Hex(BlitOnePixel(c.mDest, c.mSource, Color::White)), Hex(c.mExpected));
    }
}

TEST_F(BltTest, TintedBlitScalesTheSourceByTheColour)
{
    struct Case {
        const char* mName;
        uint32_t mDest;
        uint32_t mSource;
        Color mColor;
        uint32_t mExpected;
    };
    const Case cases[] = {
        {"grey tint halves every channel", 0xFF000000, 0xFFFF8040, Color(128, 128, 128), 0xFF7E3F1F},
        {"colour tint per channel", 0xFFFFFFFF, 0xFF808080, Color(255, 128, 0), 0xFF7F3F00},
        {"tint alpha halves the source's alpha", 0xFF000000, 0xFFFF0000, Color(255, 255, 255, 128), 0xFF7F0000},
        {"blue tint onto transparent", 0x00000000, 0xFFFFFFFF, Color(0, 0, 255), 0xFF0000FD},
        {"tint alpha rounding to 0 draws nothing", 0xFF00FF00, 0x80FFFFFF, Color(255, 0, 0, 1), 0xFF00FF00},
    };
    // The expected values fit a tint step followed by the blend. Grey: 255 x 128 >> 8 = 127, then
    // 127 x 255 >> 8 = 126 (0x7E). Blue onto transparent: 255 x 255 >> 8 = 254, then 254 x 255 >>
    // 8 = 253 (0xFD). A tint alpha of 1 scales the source alpha 128 to 128 x 1 >> 8 = 0, so the
    // green destination stays as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(Hex(BlitOnePixel(c.mDest, c.mSource, c.mColor)), Hex(c.mExpected));
    }
}

TEST_F(BltTest, AdditiveBlitAddsWithSaturationAndKeepsDestinationAlpha)
{
    struct Case {
        const char* mName;
        std::vector<uint32_t> mSource;
        uint32_t mDest;
        Color mColor;
        std::vector<uint32_t> mExpected;
    };
    // Worked values: 0xC8 + 0x64 = 300 clamps to 0xFF while the destination alpha 0x80 stays.
    // Source alpha 128 scales 255 to 127 (0x7F) and 0x80 to 64 (0x40). The tint alpha 128 turns
    // grey 0x80 into 0x40. In the two-pixel case, alpha 0 still adds 0x40 to 0x10 for 0x50,
    // because that source holds only alphas 0 and 255.
    const Case cases[] = {
        {"saturates", {0xFFC86432}, 0x8064C8FA, Color::White, {0x80FFFFFF}},
        {"adds below saturation", {0xFF102030}, 0x40010203, Color::White, {0x40112233}},
        {"partly transparent source is scaled by its alpha", {0x80FF8040}, kBlack, Color::White, {0xFF7F4020}},
        {"transparent pixels of a source without partial alpha add unscaled",
         {0x00404040, 0xFF010101},
         0xFF101010,
         Color::White,
         {0xFF505050, 0xFF111111}},
        {"tint", {0xFF808080}, kBlack, Color(255, 128, 0), {0xFF7F4000}},
        {"tint alpha", {0xFF808080}, kBlack, Color(255, 255, 255, 128), {0xFF404040}},
        // Blue is ((112 x 100) >> 8) x 200 >> 8 = 33, where (112 x 100 x 200) >> 16 would give 34.
        {"tint with a partly transparent source", {0xC8C8C870}, 0x00000000, Color(255, 128, 100), {0x009B4E21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Each case gets a one-row destination as wide as its source, so the pixels of a
        // multi-pixel case are checked side by side.
        const int width = static_cast<int>(c.mSource.size());
        const auto dest = MakeImage(Filled(width, 1, c.mDest));
        const auto source = MakeImage({width, 1, c.mSource});
        dest->Blt(source.get(), 0, 0, Rect(0, 0, width, 1), c.mColor, DRAWMODE_ADDITIVE);
        ExpectPixels(PixelsOf(*dest), c.mExpected, width);
    }
}

TEST_F(BltTest, RunLengthPathHandlesRunsLongerThan255AndStartsMidRun)
{
    // Row 0: 300 opaque, 260 transparent, 40 half black; row 1: 40 half black, 560 opaque.
    constexpr uint32_t kA = 0xFF112233;
    constexpr uint32_t kB = 0xFF445566;
    constexpr uint32_t kHalfBlack = 0x80000000;
    constexpr uint32_t kHalfBlackOverWhite = 0xFF7F7F7F;
    // In row 0 both the 300-pixel opaque run and the 260-pixel transparent run exceed 255. In row
    // 1, the 40-pixel half-black run is entered at source column 20, partway through the run.
    Picture source = Filled(600, 2, 0);
    for (int x = 0; x < 600; ++x) {
        source.mPixels[static_cast<size_t>(x)] = x < 300 ? kA : x < 560 ? 0x00FFFFFF : kHalfBlack;
        source.mPixels[static_cast<size_t>(600 + x)] = x < 40 ? kHalfBlack : kB;
    }
    const auto sourceImage = MakeImage(source);
    const auto dest = MakeImage(Filled(600, 2, kWhite));

    // Source columns 20 .. 579 land on columns 30 .. 589.
    dest->Blt(sourceImage.get(), 30, 0, Rect(20, 0, 560, 2), Color::White, DRAWMODE_NORMAL);

    // Destination column x reads source column x - 10. Column 30 takes source 20. Column 310 takes
    // source 300, the first transparent pixel, so white stays. Column 570 takes source 560, the
    // first half-black pixel, drawn as 0xFF7F7F7F.
    Picture expected = Filled(600, 2, kWhite);
    for (int x = 30; x < 590; ++x) {
        const int sx = x - 10;
        expected.mPixels[static_cast<size_t>(x)] = sx < 300 ? kA : sx < 560 ? kWhite : kHalfBlackOverWhite;
        expected.mPixels[static_cast<size_t>(600 + x)] = sx < 40 ? kHalfBlackOverWhite : kB;
    }
    ExpectPixels(PixelsOf(*dest), expected.mPixels, 600);
}

TEST_F(BltTest, PlainAndMirroredBlitsDrawOnlyThePartInsideBothImages)
{
    // Source pixel (x, y) is 0xFF000000 + 3y + x + 1; black marks pixels not drawn.
    Picture numbered = Filled(3, 3, 0);
    // Pixel i gets low byte i + 1, so each drawn pixel names its source position, and a 0 in an
    // expected list means black, never drawn.
    for (int i = 0; i < 9; ++i)
        numbered.mPixels[static_cast<size_t>(i)] = kBlack + static_cast<uint32_t>(i) + 1;
    const auto source = MakeImage(numbered);
    struct Case {
        const char* mName;
        bool mMirror;
        int mX;
        int mY;
        Rect mSrcRect;
        std::vector<uint32_t> mExpected; // low bytes of the 4 x 4 destination
    };
    // Traces: "cut at top left" puts the picture at (-1, -1), so destination (0, 0) shows source
    // (1, 1), numbered 5. "Mirrored, cut at left" lays the reversed row 3, 2, 1 at x -1, 0 and 1,
    // so only 2 and 1 land. "Source rectangle past the source" draws only the 2 x 2 part that
    // exists.
    const Case cases[] = {
        {"cut at top left", false, -1, -1, Rect(0, 0, 3, 3), {5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut at bottom right", false, 2, 3, Rect(0, 0, 3, 3), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"source rectangle past the source", false, 0, 0, Rect(1, 1, 5, 5),
         {5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"mirrored, cut at left", true, -1, 0, Rect(0, 0, 3, 3), {2, 1, 0, 0, 5, 4, 0, 0, 8, 7, 0, 0, 0, 0, 0, 0}},
        {"mirrored, cut at right", true, 2, 0, Rect(0, 0, 3, 3), {0, 0, 3, 2, 0, 0, 6, 5, 0, 0, 9, 8, 0, 0, 0, 0}},
        {"mirrored part of a row", true, 0, 3, Rect(1, 0, 2, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const auto dest = MakeImage(Filled(4, 4, kBlack));
        if (c.mMirror)
            dest->BltMirror(source.get(), c.mX, c.mY, c.mSrcRect, Color::White, DRAWMODE_NORMAL);
        else
            dest->Blt(source.get(), c.mX, c.mY, c.mSrcRect, Color::White, DRAWMODE_NORMAL);
        // Rebuilds full opaque pixels from the low bytes by adding kBlack.
        std::vector<uint32_t> expected;
        for (const uint32_t low : c.mExpected)
            expected.push_back(kBlack + low);
        ExpectPixels(PixelsOf(*dest), expected, 4);
    }
}

TEST_F(BltTest, UnknownDrawModeOrNonMemorySourceChangesNothing)
{
    const auto source = MakeImage(kMixed);
    // A plain Zest::Image given only a size, so the blits receive a source that is not a
    // MemoryImage.
    Zest::Image notInMemory;
    notInMemory.mWidth = 3;
    notInMemory.mHeight = 2;
    const Rect all(0, 0, 3, 2);
    // This clip covers the whole 4 x 4 destination, so any write would be visible.
    const Rect clip(0, 0, 4, 4);
    const std::function<void(MemoryImage&, Zest::Image*, int)> draws[] = {
        [&](MemoryImage& d, Zest::Image* s, int mode) { d.Blt(s, 0, 0, all, Color::White, mode); },
        [&](MemoryImage& d, Zest::Image* s, int mode) { d.BltMirror(s, 0, 0, all, Color::White, mode); },
        [&](MemoryImage& d, Zest::Image* s, int mode) { d.BltAtFloat(s, 0.5f, 0.0f, all, clip, Color::White, mode); },
        [&](MemoryImage& d, Zest::Image* s, int mode) {
            d.BltRotated(s, 0.0f, 0.0f, all, clip, Color::White, mode, 0.3, 1.0f, 1.0f);
        },
        [&](MemoryImage& d, Zest::Image* s, int mode) {
            d.StretchBlt(s, Rect(0, 0, 4, 4), all, clip, Color::White, mode, true);
        },
        [&](MemoryImage& d, Zest::Image* s, int mode) {
            d.StretchBltMirror(s, Rect(0, 0, 4, 4), all, clip, Color::White, mode, false);
        },
    };
    // An unknown draw mode with a memory image, and a source that is not a memory image.
    const std::pair<Zest::Image*, int> attempts[] = {{source.get(), 2}, {&notInMemory, DRAWMODE_NORMAL}};
    for (const auto& draw : draws) {
        for (const auto& [image, mode] : attempts) {
            const auto dest = MakeImage(Filled(4, 4, 0xFF123456));
            // The change counter is recorded before the draw. An unchanged count afterwards,
            // together with untouched pixels, shows the call returned without writing.
            const int changes = dest->mBitsChangedCount;
            // Cleared first, so the expectation below proves that each call sets mDrawn even when
            // it draws nothing.
            image->mDrawn = false;
            draw(*dest, image, mode);
            EXPECT_TRUE(image->mDrawn);
            EXPECT_EQ(dest->mBitsChangedCount, changes);
            ExpectPixels(PixelsOf(*dest), Filled(4, 4, 0xFF123456).mPixels, 4);
        }
    }
}

TEST_F(BltTest, PalettisedSourceDrawsLikeItsColoursAndStaysPalettised)
{
    const auto argb = MakeImage(kMixed);
    const auto palettised = MakeImage(kMixed);
    // Without the palettised form the comparison below would test nothing, so a failed conversion
    // stops the test here.
    ASSERT_TRUE(palettised->Palletize());
    const Rect all(0, 0, 3, 2);
    const Rect clip(0, 0, 6, 5);
    const std::function<void(MemoryImage&, MemoryImage&)> draws[] = {
        [&](MemoryImage& d, MemoryImage& s) { d.Blt(&s, 1, 1, all, Color::White, DRAWMODE_NORMAL); },
        [&](MemoryImage& d, MemoryImage& s) { d.Blt(&s, 1, 1, all, Color(90, 200, 30), DRAWMODE_NORMAL); },
        [&](MemoryImage& d, MemoryImage& s) { d.Blt(&s, 1, 1, all, Color::White, DRAWMODE_ADDITIVE); },
        [&](MemoryImage& d, MemoryImage& s) { d.BltMirror(&s, 1, 1, all, Color::White, DRAWMODE_NORMAL); },
        [&](MemoryImage& d, MemoryImage& s) {
            d.BltAtFloat(&s, 1.25f, 0.5f, all, clip, Color::White, DRAWMODE_NORMAL);
        },
        [&](MemoryImage& d, MemoryImage& s) {
            d.StretchBlt(&s, Rect(0, 0, 6, 4), all, clip, Color::White, DRAWMODE_NORMAL, true);
        },
        [&](MemoryImage& d, MemoryImage& s) {
            d.StretchBlt(&s, Rect(0, 0, 6, 4), all, clip, Color::White, DRAWMODE_NORMAL, false);
        },
    };
    // For each of the 3 destination kinds and 7 draw calls, the same picture is drawn from ARGB
    // and from palettised form onto identical destinations, and the results must match pixel for
    // pixel.
    for (const DestKind& kind : kDests) {
        SCOPED_TRACE(kind.mName);
        for (size_t i = 0; i < std::size(draws); ++i) {
            SCOPED_TRACE(i);
            const auto fromArgb = MakeImage(Filled(6, 5, kind.mPixel));
            const auto fromPalette = MakeImage(Filled(6, 5, kind.mPixel));
            draws[i](*fromArgb, *argb);
            draws[i](*fromPalette, *palettised);
            ExpectPixels(PixelsOf(*fromPalette), PixelsOf(*fromArgb), 6);
            // The colour indices must still exist after every blit, so drawing leaves the source
            // in palettised form.
            EXPECT_NE(palettised->mColorIndices, nullptr);
        }
    }
}

TEST_F(MirrorTest, MirroredBlitEqualsPlainBlitOfTheFlippedPicture)
{
    // Row 0 gets a 300-pixel transparent run in columns 280..579; row 1 gets a half-transparent
    // red run in columns 0..19. The rectangle from column 10 with width 580 cuts the red run at
    // column 10, so the mirrored read ends partway through it.
    Picture longRuns = Filled(600, 2, 0xFF204060);
    for (int x = 0; x < 600; ++x) {
        if (x >= 280 && x < 580)
            longRuns.mPixels[static_cast<size_t>(x)] = 0x00000000;
        if (x < 20)
            longRuns.mPixels[static_cast<size_t>(600 + x)] = 0x80FF0000;
    }
    struct Source {
        const char* mName;
        Picture mPicture;
        Rect mSrcRect;
        int mX;
    };
    // Placing "part of mixed" at x -1 pushes its first destination column off the left edge.
    const Source sources[] = {{"mixed", kMixed, Rect(0, 0, 3, 2), 1},
                              {"part of mixed, cut at left", kMixed, Rect(1, 0, 2, 2), -1},
                              {"long runs", longRuns, Rect(10, 0, 580, 2), 5}};
    for (const Source& source : sources) {
        const auto image = MakeImage(source.mPicture);
        const auto flipped = MakeImage(FlippedLeftRight(source.mPicture));
        const Rect flippedRect = FlippedRect(source.mSrcRect, source.mPicture.mWidth);
        for (const DestKind& kind : kDests) {
            for (const Drawing& drawing : kDrawings) {
                SCOPED_TRACE(std::string(source.mName) + ", " + kind.mName + ", " + drawing.mName);
                // Destinations are 3 rows tall and the blits go to row 1, so rows 0 and 2 show any
                // spill above or below.
                const auto mirrored = MakeImage(Filled(600, 3, kind.mPixel));
                const auto plain = MakeImage(Filled(600, 3, kind.mPixel));
                mirrored->BltMirror(image.get(), source.mX, 1, source.mSrcRect, drawing.mColor, drawing.mDrawMode);
                plain->Blt(flipped.get(), source.mX, 1, flippedRect, drawing.mColor, drawing.mDrawMode);
                ExpectPixels(PixelsOf(*mirrored), PixelsOf(*plain), 600);
            }
        }
    }
}

TEST_F(MirrorTest, MirroredBlitMatchesPlainBlitForEveryPairOfAlphas)
{
    // Source alpha x in column x, destination alpha y in row y, colours varying pixel to
    // pixel; a second source has only opaque and transparent pixels, a second destination
    // is opaque.
    uint32_t seed = 12345;
    // Deterministic pseudo-random colours, the same on every run. Each call takes 24 bits of the
    // new state for red, green and blue.
    const auto nextColour = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return (seed >> 8) & 0x00FFFFFF;
    };
    Picture graded = Filled(256, 256, 0);
    Picture hard = Filled(256, 256, 0);
    Picture dest = Filled(256, 256, 0);
    Picture opaqueDest = Filled(256, 256, 0);
    // Column x carries source alpha x and row y carries destination alpha y, so the 256 x 256
    // pixels meet every pair of alphas exactly once.
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            const size_t i = y * 256 + x;
            graded.mPixels[i] = (x << 24) | nextColour();
            // The hard source is transparent in columns 0..127 and opaque from 128 on, with colour
            // bits kept under both.
            hard.mPixels[i] = (x < 128 ? 0 : kBlack) | nextColour();
            dest.mPixels[i] = (y << 24) | nextColour();
            opaqueDest.mPixels[i] = kBlack | nextColour();
        }
    }
    const Rect all(0, 0, 256, 256);
    // Two sources times two targets times five drawings, each comparing BltMirror against a plain
    // Blt of the flipped picture.
    for (const Picture* source : {&graded, &hard}) {
        const auto image = MakeImage(*source);
        const auto flipped = MakeImage(FlippedLeftRight(*source));
        for (const Picture* target : {&dest, &opaqueDest}) {
            for (const Drawing& drawing : kDrawings) {
                SCOPED_TRACE(drawing.mName);
                const auto mirrored = MakeImage(*target);
                const auto plain = MakeImage(*target);
                mirrored->BltMirror(image.get(), 0, 0, all, drawing.mColor, drawing.mDrawMode);
                plain->Blt(flipped.get(), 0, 0, all, drawing.mColor, drawing.mDrawMode);
                ExpectPixels(PixelsOf(*mirrored), PixelsOf(*plain), 256);
            }
        }
    }
}

TEST_F(MirrorTest, MirroredStretchEqualsPlainStretchOfTheFlippedPicture)
{
    const Picture source{4, 2, {0xFF102030, 0x00FFFFFF, 0x80FF8040, 0xFF0000FF, 0x40C0C0C0, 0xFFFFFFFF, 0xC0204080,
                                0xFF00FF00}};
    const auto image = MakeImage(source);
    const auto flipped = MakeImage(FlippedLeftRight(source));
    struct Case {
        const char* mName;
        Rect mDestRect;
        Rect mSrcRect;
        Rect mClip;
    };
    // A destination width of 8 from a source width of 4 enlarges by 2. The clips cut the drawn
    // area at x 6 on the right and at x 4 on the left, so the mirrored and plain routines must
    // clip the source side consistently.
    const Case cases[] = {
        {"enlarged by 2", Rect(1, 1, 8, 4), Rect(0, 0, 4, 2), Rect(0, 0, 10, 6)},
        {"enlarged by 2, cut at right", Rect(1, 1, 8, 4), Rect(0, 0, 4, 2), Rect(0, 0, 6, 6)},
        {"enlarged by 2, cut at left", Rect(1, 1, 8, 4), Rect(0, 0, 4, 2), Rect(4, 0, 6, 6)},
        {"shrunk by 2", Rect(1, 1, 2, 1), Rect(0, 0, 4, 2), Rect(0, 0, 10, 6)},
        {"part enlarged by 4", Rect(0, 0, 8, 8), Rect(1, 0, 2, 2), Rect(0, 0, 10, 6)},
    };
    for (const Case& c : cases) {
        for (const bool fast : {true, false}) {
            for (const Drawing& drawing : kDrawings) {
                SCOPED_TRACE(std::string(c.mName) + (fast ? ", fast, " : ", filtered, ") + drawing.mName);
                // The half-transparent destination makes both the resulting alpha and the colour
                // depend on the blend.
                const auto mirrored = MakeImage(Filled(10, 6, 0x80996633));
                const auto plain = MakeImage(Filled(10, 6, 0x80996633));
                mirrored->StretchBltMirror(image.get(), c.mDestRect, c.mSrcRect, c.mClip, drawing.mColor,
                                           drawing.mDrawMode, fast);
                plain->StretchBlt(flipped.get(), c.mDestRect, FlippedRect(c.mSrcRect, 4), c.mClip, drawing.mColor,
                                  drawing.mDrawMode, fast);
                ExpectPixels(PixelsOf(*mirrored), PixelsOf(*plain), 10);
            }
        }
    }
}

TEST_F(RotatedTest, BltAtFloatAtWholeNumberPositionEqualsBlt)
{
    // With partly transparent pixels, and with only opaque and transparent ones (whose
    // colours the additive blit adds unscaled).
    const Picture sources[] = {{3, 3, {0xFF102030, 0x00FFFFFF, 0x80FF8040, 0x40C0C0C0, 0xFFFFFFFF, 0xC0204080,
                                       0x00404040, 0xFF808080, 0x01FFFFFF}},
                               {3, 3, {0xFF102030, 0x00FFFFFF, 0xFF808080, 0x00404040, 0xFFFFFFFF, 0xFF204080,
                                       0x00102030, 0xFF010203, 0x00FFFFFF}}};
    for (const Picture& source : sources) {
        const auto image = MakeImage(source);
        // Rect(-1, 1, 5, 3) reaches outside the 3 x 3 source on the left, right and bottom.
        for (const Rect& srcRect : {Rect(0, 0, 3, 3), Rect(1, 0, 2, 3), Rect(-1, 1, 5, 3)}) {
            for (const DestKind& kind : kDests) {
                for (const Drawing& drawing : kDrawings) {
                    SCOPED_TRACE(std::string(kind.mName) + ", " + drawing.mName);
                const auto atFloat = MakeImage(Filled(5, 5, kind.mPixel));
                const auto blitted = MakeImage(Filled(5, 5, kind.mPixel));
                    // A whole-number position and a clip covering the whole 5 x 5 destination, so
                    // BltAtFloat must match Blt exactly.
                    atFloat->BltAtFloat(image.get(), 1.0f, 2.0f, srcRect, Rect(0, 0, 5, 5), drawing.mColor,
                                        drawing.mDrawMode);
                    blitted->Blt(image.get(), 1, 2, srcRect, drawing.mColor, drawing.mDrawMode);
                    ExpectPixels(PixelsOf(*atFloat), PixelsOf(*blitted), 5);
                }
            }
        }
    }
}

// The unturned blit at a whole-pixel position takes the plain blit. The filtered rows stay
// reachable at the smallest angle above 0, which they compute as 0 all through: its cosine is
// 1, its sine vanishes beside every term it is added to (or rounds away with it), and as a
// float it is 0 for the clip helper.
const double kAngleDrawnAsZero = std::numeric_limits<double>::denorm_min();

// A random case of the unturned blit: source and destination of every kind, a colour and a
// draw mode, a whole-pixel position (negative and past the edges too), a clip and a source
// rectangle that may reach out of their images, and a rotation centre.
struct UnturnedCase {
    Picture mSource;
    // When true, MakeSource converts the wrapped source with Palletize.
    bool mPalettised = false;
    Picture mDest;
    Color mColor;
    int mDrawMode = DRAWMODE_NORMAL;
    int mX = 0;
    int mY = 0;
    Rect mSrcRect;
    Rect mClip;
    // The rotation centre is passed only to BltRotated; BltAtFloat takes none.
    float mCentreX = 0.0f;
    float mCentreY = 0.0f;
    // Seed and parameters in text form, given to SCOPED_TRACE so a failure names its case.
    std::string mName;
};

UnturnedCase RandomUnturnedCase(const uint32_t seed)
{
    // A seeded std::mt19937, so each seed always rebuilds the same case and a failure can be
    // replayed from the seed in its name.
    std::mt19937 random(seed);
    // Draws uniformly from low to high, both ends included.
    const auto in = [&](const int low, const int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto byte = [&] { return static_cast<uint32_t>(in(0, 255)); };
    UnturnedCase c;
    std::ostringstream name;
    name << "seed " << seed;

    // Alphas that meet every branch: 0, 1 (weighs nothing filtered), partial, 254, 255.
    const auto alpha = [&] {
        static constexpr uint32_t kAlphas[] = {0, 1, 2, 127, 128, 254, 255};
        // One time in four any byte; otherwise one of the seven listed alphas.
        return in(0, 3) == 0 ? byte() : kAlphas[in(0, 6)];
    };
    const int sourceKind = in(0, 2);
    name << ", source "
         << (sourceKind == 0 ? "with partial alpha" : sourceKind == 1 ? "opaque and clear" : "palettised");
    // One source in ten is a single column 1 to 3 tall. The rest are 2 to 24 wide and 2 to 14
    // tall.
    c.mSource = in(0, 9) == 0 ? Filled(1, in(1, 3), 0) : Filled(in(2, 24), in(2, 14), 0);
    // The palette is drawn for every case, but only kind 2 takes its pixels from it, so a
    // palettised source has at most 12 distinct colours.
    std::vector<uint32_t> palette(static_cast<size_t>(in(1, 12)));
    for (uint32_t& entry : palette)
        entry = (alpha() << 24) | (byte() << 16) | (byte() << 8) | byte();
    for (uint32_t& pixel : c.mSource.mPixels) {
        const uint32_t colour = (byte() << 16) | (byte() << 8) | byte();
        if (sourceKind == 0)
            pixel = (alpha() << 24) | colour;
        else if (sourceKind == 1)
            pixel = (in(0, 1) == 0 ? 0xFF000000 : 0) | colour;
        else
            pixel = palette[static_cast<size_t>(in(0, static_cast<int>(palette.size()) - 1))];
    }
    c.mPalettised = sourceKind == 2;

    const int destKind = in(0, 2);
    name << ", destination " << (destKind == 0 ? "opaque" : destKind == 1 ? "with partial alpha" : "opaque and clear");
    // One destination in ten is a single row 1 to 3 wide; the rest are 4 to 30 wide and 3 to 18
    // tall.
    c.mDest = in(0, 9) == 0 ? Filled(in(1, 3), 1, 0) : Filled(in(4, 30), in(3, 18), 0);
    for (uint32_t& pixel : c.mDest.mPixels) {
        const uint32_t colour = (byte() << 16) | (byte() << 8) | byte();
        // Kind 2 makes a pixel transparent one time in four, otherwise opaque.
        const uint32_t a = destKind == 0 ? 255 : destKind == 1 ? alpha() : (in(0, 3) == 0 ? 0 : 255);
        pixel = (a << 24) | colour;
    }

    static const Color kColours[] = {kUntinted, Color(255, 255, 255, 128), Color(255, 255, 255, 0),
                                     Color(128, 128, 128, 200), Color(255, 128, 0, 255), Color(40, 200, 90, 77)};
    // One case in five gets a fully random colour. The others use one of six fixed colours,
    // including a tint with alpha 0.
    c.mColor = in(0, 4) == 0 ? Color(in(0, 255), in(0, 255), in(0, 255), in(0, 255)) : kColours[in(0, 5)];
    // Additive one time in three, normal otherwise.
    c.mDrawMode = in(0, 2) == 0 ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL;
    name << ", colour " << c.mColor.mRed << " " << c.mColor.mGreen << " " << c.mColor.mBlue << " "
         << c.mColor.mAlpha << (c.mDrawMode == DRAWMODE_ADDITIVE ? ", additive" : ", normal");

    const int sw = c.mSource.mWidth;
    const int sh = c.mSource.mHeight;
    // One time in three, the whole source. Otherwise a rectangle that may start up to 3 before the
    // source and extend up to 4 past it. Example: sw 12 gives x in -3..4 and width in 7..16.
    c.mSrcRect = in(0, 2) == 0 ? Rect(0, 0, sw, sh)
                               : Rect(in(-3, sw / 3), in(-3, sh / 3), in(1 + sw / 2, sw + 4), in(1 + sh / 2, sh + 4));
    const int dw = c.mDest.mWidth;
    const int dh = c.mDest.mHeight;
    // Mostly overlapping the destination, sometimes anywhere about it.
    const bool anywhere = in(0, 3) == 0;
    // Example: source rectangle width 12, dw 30. The overlapping range is x -4..20. The "anywhere"
    // range is -14..31, which includes positions wholly off either side.
    c.mX = anywhere ? in(-c.mSrcRect.mWidth - 2, dw + 1) : in(-c.mSrcRect.mWidth / 3, dw * 2 / 3);
    c.mY = anywhere ? in(-c.mSrcRect.mHeight - 2, dh + 1) : in(-c.mSrcRect.mHeight / 3, dh * 2 / 3);
    // One time in three the clip is the whole destination; otherwise it may begin up to 4 before
    // it and end up to 8 past it.
    c.mClip = in(0, 2) == 0 ? Rect(0, 0, dw, dh)
                            : Rect(in(-4, dw / 3), in(-4, dh / 3), in(dw * 2 / 3, dw + 8), in(dh * 2 / 3, dh + 8));
    if (in(0, 1) == 0) {
        // Half the cases keep the centre at (0, 0). The rest use steps of 0.25 and 0.3, reaching
        // ±10 and ±12.
        c.mCentreX = static_cast<float>(in(-40, 40)) * 0.25f;
        c.mCentreY = static_cast<float>(in(-40, 40)) * 0.3f;
    }
    name << ", at " << c.mX << ", " << c.mY << ", source rectangle [" << c.mSrcRect.mX << " " << c.mSrcRect.mY << " "
         << c.mSrcRect.mWidth << " " << c.mSrcRect.mHeight << "] of " << sw << " x " << sh << ", clip ["
         << c.mClip.mX << " " << c.mClip.mY << " " << c.mClip.mWidth << " " << c.mClip.mHeight << "] of " << dw
         << " x " << dh << ", centre " << c.mCentreX << ", " << c.mCentreY;
    c.mName = name.str();
    return c;
}

std::unique_ptr<MemoryImage> MakeSource(const UnturnedCase& c)
{
    auto image = MakeImage(c.mSource);
    if (c.mPalettised) {
        // EXPECT rather than ASSERT, so the failure carries the case name and the case still runs
        // with the unconverted source.
        EXPECT_TRUE(image->Palletize()) << c.mName;
    }
    return image;
}

TEST_F(RotatedTest, SmallestAngleDrawsAsAngleZero)
{
    // The seam the next test relies on: where both take the filtered rows (a position off the
    // whole pixels), angle 0 and the smallest angle draw the same pixels.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const UnturnedCase c = RandomUnturnedCase(seed);
        SCOPED_TRACE(c.mName);
        const auto source = MakeSource(c);
        // The offsets 0.375 and -0.625 keep both draws off whole pixels, so both must go through
        // the filtered rows.
        const float x = static_cast<float>(c.mX) + 0.375f;
        const float y = static_cast<float>(c.mY) - 0.625f;
        const auto atZero = MakeImage(c.mDest);
        const auto atSmallest = MakeImage(c.mDest);
        atZero->BltRotated(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode, 0.0, c.mCentreX,
                           c.mCentreY);
        atSmallest->BltRotated(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode, kAngleDrawnAsZero,
                               c.mCentreX, c.mCentreY);
        ExpectPixels(PixelsOf(*atZero), PixelsOf(*atSmallest), c.mDest.mWidth);
        // Stops at the first failing seed, so the output describes one case.
        if (HasFailure())
            return;
    }
}

TEST_F(RotatedTest, UnturnedBlitAtWholePixelsDrawsWhatTheFilteredRowsDraw)
{
    // Each case by its own seed, which the failure names.
    int drawing = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        const UnturnedCase c = RandomUnturnedCase(seed);
        SCOPED_TRACE(c.mName);
        const auto source = MakeSource(c);
        const float x = static_cast<float>(c.mX);
        const float y = static_cast<float>(c.mY);
        const auto filtered = MakeImage(c.mDest);
        // The reference draw: the smallest angle forces the filtered rows at a whole-pixel
        // position.
        filtered->BltRotated(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode, kAngleDrawnAsZero,
                             c.mCentreX, c.mCentreY);
        const auto atFloat = MakeImage(c.mDest);
        // Cleared so the check below shows BltAtFloat sets it.
        source->mDrawn = false;
        atFloat->BltAtFloat(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode);
        EXPECT_TRUE(source->mDrawn);
        ExpectPixels(PixelsOf(*atFloat), PixelsOf(*filtered), c.mDest.mWidth);
        const auto unturned = MakeImage(c.mDest);
        unturned->BltRotated(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode, 0.0, c.mCentreX,
                             c.mCentreY);
        // Angle 0 must give the same pixels as the reference, whichever route it takes.
        ExpectPixels(PixelsOf(*unturned), PixelsOf(*filtered), c.mDest.mWidth);
        EXPECT_EQ(source->mColorIndices != nullptr, c.mPalettised) << "a palettised source stays palettised";
        if (HasFailure())
            return;
        // Counts the cases whose reference draw changed the destination at all.
        drawing += PixelsOf(*filtered) != c.mDest.mPixels;
    }
    // Most cases draw something; the others meet only clear pixels, or lie outside the clip,
    // the destination or the source.
    EXPECT_GT(drawing, 1500) << drawing;
}

TEST_F(RotatedTest, BltAtFloatKeepsInteriorColourAndSharesCoverageOnTheEdges)
{
    const auto red = MakeImage(Filled(2, 2, 0xFFFF0000));
    const Rect all(0, 0, 2, 2);

    // Half a pixel right: the edge columns are half covered (alpha 127), the middle fully.
    const auto opaque = MakeImage(Filled(4, 3, kBlack));
    // At x 1.5 the 2-wide source spans 1.5 to 3.5, so columns 1 and 3 are half covered and column
    // 2 fully. Half-covered red over black gives 255 x 127 >> 8 = 126 (0x7E).
    opaque->BltAtFloat(red.get(), 1.5f, 1.0f, all, Rect(0, 0, 4, 3), Color::White, DRAWMODE_NORMAL);
    ExpectPixels(PixelsOf(*opaque),
                 {kBlack, kBlack, kBlack, kBlack,              //
                  kBlack, 0xFF7E0000, 0xFFFF0000, 0xFF7E0000, //
                  kBlack, 0xFF7E0000, 0xFFFF0000, 0xFF7E0000},
                 4);

    // Half a pixel right and down onto a transparent destination: corners a quarter covered,
    // edges half, the centre fully; the over-blend makes red 254 throughout.
    const auto clear = MakeImage(Filled(3, 3, 0));
    // A quarter-covered corner gets alpha 63 (0x3F) and an edge 127 (0x7F). Onto a transparent
    // destination, red is weighed 255: 255 x 255 >> 8 = 254.
    clear->BltAtFloat(red.get(), 0.5f, 0.5f, all, Rect(0, 0, 3, 3), Color::White, DRAWMODE_NORMAL);
    ExpectPixels(PixelsOf(*clear),
                 {0x3FFE0000, 0x7FFE0000, 0x3FFE0000, //
                  0x7FFE0000, 0xFFFE0000, 0x7FFE0000, //
                  0x3FFE0000, 0x7FFE0000, 0x3FFE0000},
                 3);
}

TEST_F(RotatedTest, RotatedBlitWritesOnlyInsideClipAndDestination)
{
    const auto source = MakeImage(Filled(4, 4, 0xFF00FF00));
    struct Case {
        const char* mName;
        float mX;
        float mY;
        Rect mClip;
        double mAngle;
        Rect mSrcRect;
    };
    // Each case puts the picture across at least one edge of its clip or the destination, by
    // position, angle or source rectangle.
    const Case cases[] = {
        {"small clip", 1.3f, 1.7f, Rect(2, 2, 2, 3), 0.0, Rect(0, 0, 4, 4)},
        {"turned, small clip", 2.0f, 1.0f, Rect(1, 2, 3, 2), 0.7, Rect(0, 0, 4, 4)},
        {"turned past every edge", -2.5f, -1.5f, Rect(-10, -10, 30, 30), 2.0, Rect(0, 0, 4, 4)},
        {"past the right and bottom", 4.5f, 3.5f, Rect(0, 0, 6, 5), -0.4, Rect(0, 0, 4, 4)},
        {"source rectangle past the source", 0.5f, 0.5f, Rect(0, 0, 6, 5), 0.3, Rect(-2, 1, 7, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const auto dest = MakeImage(Filled(6, 5, kBlack));
        // The centre (2, 2) is the middle of the 4 x 4 source.
        dest->BltRotated(source.get(), c.mX, c.mY, c.mSrcRect, c.mClip, Color::White, DRAWMODE_NORMAL, c.mAngle,
                         2.0f, 2.0f);
        EXPECT_GT(ChangedOnlyInside(*dest, c.mClip), 0);
    }
}

TEST_F(RotatedTest, QuarterTurnMapsTopEdgeOntoLeftEdgeOfTheHelpersArea)
{
    // Source pixel (i, j) of a 3 x 2 picture is 0xFF0000ji + 0x11.
    Picture source = Filled(3, 2, 0);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i)
            source.mPixels[static_cast<size_t>(j * 3 + i)] = kBlack + 0x11 + static_cast<uint32_t>(j * 16 + i);
    }
    const auto image = MakeImage(source);
    const double quarter = std::numbers::pi / 2;
    const Rect clip(0, 0, 5, 5);

    DoubleRect area;
    // The 3 x 2 source, turned a quarter about its top left corner placed at (1, 4), covers 2 wide
    // by 3 tall: x from 1 to 3, y from 1 to 4.
    ASSERT_TRUE(MemoryImage::BltRotatedClipHelper(1.0f, 4.0f, Rect(0, 0, 3, 2), clip, quarter, 0.0f, 0.0f, &area));
    EXPECT_NEAR(area.mX, 1.0, 1e-5);
    EXPECT_NEAR(area.mY, 1.0, 1e-5);
    EXPECT_NEAR(area.mWidth, 2.0, 1e-5);
    EXPECT_NEAR(area.mHeight, 3.0, 1e-5);

    const auto dest = MakeImage(Filled(5, 5, kBlack));
    dest->BltRotated(image.get(), 1.0f, 4.0f, Rect(0, 0, 3, 2), clip, Color::White, DRAWMODE_NORMAL, quarter, 0.0f,
                     0.0f);
    // Source row j becomes destination column 1 + j, read upwards from row 3.
    Picture expected = Filled(5, 5, kBlack);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i)
            expected.mPixels[static_cast<size_t>((3 - i) * 5 + 1 + j)] = source.mPixels[static_cast<size_t>(j * 3 + i)];
    }
    ExpectPixels(PixelsOf(*dest), expected.mPixels, 5);
}

TEST(RotatedClipHelperTest, BoundsTheTurnedPictureWithinTheClip)
{
    const double root2 = std::numbers::sqrt2;
    struct Case {
        const char* mName;
        float mX;
        float mY;
        Rect mSrcRect;
        Rect mClip;
        double mAngle;
        float mCentreX;
        float mCentreY;
        bool mDrawn;
        DoubleRect mArea;
    };
    // Traces: the unturned area is (x, y) with the rectangle's size, so the source offset (5, 5)
    // plays no part. Clipping (2, 3, 4, 5) to (0, 0, 4, 5) leaves (2, 3, 2, 2). The eighth turn of
    // a 2 x 2 square about (1, 1) reaches √2 from the centre each way. A clip that only touches
    // returns false yet still reports the zero-width area at x 6.
    const Case cases[] = {
        {"unturned", 2, 3, Rect(5, 5, 4, 5), Rect(0, 0, 100, 100), 0, 0, 0, true, DoubleRect(2, 3, 4, 5)},
        {"unturned, clipped", 2, 3, Rect(0, 0, 4, 5), Rect(0, 0, 4, 5), 0, 0, 0, true, DoubleRect(2, 3, 2, 2)},
        {"half turn about the middle", 10, 10, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), std::numbers::pi, 2, 1, true,
         DoubleRect(10, 10, 4, 2)},
        {"eighth turn about the middle", 0, 0, Rect(0, 0, 2, 2), Rect(-5, -5, 10, 10), std::numbers::pi / 4, 1, 1,
         true, DoubleRect(1 - root2, 1 - root2, 2 * root2, 2 * root2)},
        {"clip elsewhere", 2, 3, Rect(0, 0, 4, 5), Rect(50, 50, 10, 10), 0, 0, 0, false, DoubleRect()},
        {"clip only touching", 2, 3, Rect(0, 0, 4, 5), Rect(6, 0, 10, 10), 0, 0, 0, false, DoubleRect(6, 3, 0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        DoubleRect area;
        EXPECT_EQ(MemoryImage::BltRotatedClipHelper(c.mX, c.mY, c.mSrcRect, c.mClip, c.mAngle, c.mCentreX,
                                                    c.mCentreY, &area),
                  c.mDrawn);
        EXPECT_NEAR(area.mX, c.mArea.mX, 1e-5);
        EXPECT_NEAR(area.mY, c.mArea.mY, 1e-5);
        EXPECT_NEAR(area.mWidth, c.mArea.mWidth, 1e-5);
        EXPECT_NEAR(area.mHeight, c.mArea.mHeight, 1e-5);
    }
}

TEST(StretchClipHelperTest, GivesTheSourceAreaOfTheClippedDestination)
{
    struct Case {
        const char* mName;
        Rect mSrcRect;
        Rect mDestRect;
        Rect mClip;
        bool mDrawn;
        Rect mClippedDest;
        DoubleRect mArea;
        double mMirroredX;
    };
    // Traces at scale 2: clipping the destination to x 12 drops 2 destination pixels, which is 1
    // source pixel, giving source x 1 and width 3. Cutting at x 14 keeps source width 2. At scale
    // 1/2, the clip at (1, 1) skips 2 source pixels each way from (2, 3), giving (4, 5, 6, 4).
    const Case cases[] = {
        {"unclipped", Rect(0, 0, 4, 4), Rect(10, 10, 8, 8), Rect(0, 0, 100, 100), true, Rect(10, 10, 8, 8),
         DoubleRect(0, 0, 4, 4), 0},
        {"cut at left", Rect(0, 0, 4, 4), Rect(10, 10, 8, 8), Rect(12, 10, 100, 100), true, Rect(12, 10, 6, 8),
         DoubleRect(1, 0, 3, 4), 0},
        {"cut at right", Rect(0, 0, 4, 4), Rect(10, 10, 8, 8), Rect(10, 10, 4, 100), true, Rect(10, 10, 4, 8),
         DoubleRect(0, 0, 2, 4), 2},
        {"shrunk and cut at top left", Rect(2, 3, 8, 6), Rect(0, 0, 4, 3), Rect(1, 1, 100, 100), true,
         Rect(1, 1, 3, 2), DoubleRect(4, 5, 6, 4), 2},
        {"clip elsewhere", Rect(0, 0, 4, 4), Rect(10, 10, 8, 8), Rect(50, 50, 10, 10), false, Rect(), DoubleRect(),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Rect clipped;
        DoubleRect area;
        EXPECT_EQ(MemoryImage::StretchBltClipHelper(c.mSrcRect, c.mClip, c.mDestRect, &clipped, &area), c.mDrawn);
        EXPECT_EQ(clipped, c.mClippedDest);
        if (c.mDrawn) {
            EXPECT_EQ(area, c.mArea);
            EXPECT_TRUE(MemoryImage::StretchBltMirrorClipHelper(c.mSrcRect, c.mClip, c.mDestRect, &clipped, &area));
            EXPECT_EQ(clipped, c.mClippedDest);
            // The mirrored area reflects the source range inside the source rectangle: the start
            // is srcRect.mX + srcRect right edge - area right edge. For example, 0 + 4 - (1 + 3) =
            // 0, 0 + 4 - 2 = 2, and 2 + 10 - 10 = 2.
            EXPECT_EQ(area, DoubleRect(c.mMirroredX, c.mArea.mY, c.mArea.mWidth, c.mArea.mHeight));
        } else {
            EXPECT_FALSE(MemoryImage::StretchBltMirrorClipHelper(c.mSrcRect, c.mClip, c.mDestRect, &clipped, &area));
        }
    }
}

TEST_F(StretchTest, NearestPixelStretchRepeatsWhenEnlargingAndPicksWhenShrinking)
{
    // By 2: each pixel becomes a 2 x 2 block, over-blended onto opaque black (weight 255).
    const auto small = MakeImage({2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080}});
    const auto enlarged = MakeImage(Filled(4, 4, kBlack));
    enlarged->StretchBlt(small.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White,
                         DRAWMODE_NORMAL, true);
    const uint32_t r = 0xFFFE0000;
    const uint32_t g = 0xFF00FE00;
    const uint32_t b = 0xFF0000FE;
    const uint32_t grey = 0xFF7F7F7F;
    ExpectPixels(PixelsOf(*enlarged), {r, r, g, g, r, r, g, g, b, b, grey, grey, b, b, grey, grey}, 4);

    // By 1/2: columns and rows 0 and 2 of a picture whose red is 64 x column, green 64 x row.
    Picture ramp = Filled(4, 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            ramp.mPixels[static_cast<size_t>(y * 4 + x)] = kBlack | static_cast<uint32_t>(x * 64) << 16 |
                                                           static_cast<uint32_t>(y * 64) << 8;
    }
    const auto large = MakeImage(ramp);
    const auto shrunk = MakeImage(Filled(2, 2, kBlack));
    shrunk->StretchBlt(large.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Color::White,
                       DRAWMODE_NORMAL, true);
    // The shrink keeps source columns and rows 0 and 2. Their 128 over opaque black becomes 128 x
    // 255 >> 8 = 127 (0x7F).
    ExpectPixels(PixelsOf(*shrunk), {0xFF000000, 0xFF7F0000, 0xFF007F00, 0xFF7F7F00}, 2);
}

TEST_F(StretchTest, FilteredStretchInterpolatesWhenEnlargingAndAveragesWhenShrinking)
{
    // Red to blue over 4 pixels: cells weigh red 257, 171, 85, 0 of 257.
    const auto pair = MakeImage({2, 1, {0xFFFF0000, 0xFF0000FF}});
    const auto enlarged = MakeImage(Filled(4, 1, 0));
    enlarged->StretchBlt(pair.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White,
                         DRAWMODE_NORMAL, false);
    ExpectPixels(PixelsOf(*enlarged), {0xFFFE0000, 0xFFA90054, 0xFF5300AA, 0xFF0000FE}, 4);

    // Pairs averaged: (255, 0, 0) and (0, 0, 255) give 127, 0, 127; two greys give 96.
    const auto four = MakeImage({4, 1, {0xFFFF0000, 0xFF0000FF, 0xFF808080, 0xFF404040}});
    const auto shrunk = MakeImage(Filled(2, 1, 0));
    shrunk->StretchBlt(four.get(), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White,
                       DRAWMODE_NORMAL, false);
    // Averaging (255 + 0) / 2 = 127 gives 127 x 255 >> 8 = 126 (0x7E). Averaging (128 + 64) / 2 =
    // 96 gives 96 x 255 >> 8 = 95 (0x5F).
    ExpectPixels(PixelsOf(*shrunk), {0xFF7E007E, 0xFF5F5F5F}, 2);

    // A quarter-transparent sample keeps (256 - 64) / 256 of the destination.
    const auto quarterRed = MakeImage(Filled(10, 1, 0x40FF0000));
    const auto blue = MakeImage(Filled(5, 1, 0xFF0000FF));
    blue->StretchBlt(quarterRed.get(), Rect(0, 0, 5, 1), Rect(0, 0, 10, 1), Rect(0, 0, 5, 1), Color::White,
                     DRAWMODE_NORMAL, false);
    // Red 255 x 64 >> 8 = 63 (0x3F) is added; blue keeps 255 x 192 >> 8 = 191 (0xBF).
    ExpectPixels(PixelsOf(*blue), Filled(5, 1, 0xFF3F00BF).mPixels, 5);
}

TEST_F(StretchTest, FilteredEnlargingReadsOnlyTheSourceRectangle)
{
    // A uniform block in the bottom right corner of a white picture: stretched, every pixel
    // drawn keeps the block's colour (each channel x 255 >> 8 onto opaque black).
    Picture sheet = Filled(4, 4, kWhite);
    for (const int i : {10, 11, 14, 15})
        sheet.mPixels[static_cast<size_t>(i)] = 0xFF408020;
    const auto image = MakeImage(sheet);
    struct Case {
        const char* mName;
        Rect mSrcRect;
        Rect mDestRect;
        Rect mClip;
    };
    const Case cases[] = {
        {"block to 5 x 5", Rect(2, 2, 2, 2), Rect(0, 0, 5, 5), Rect(0, 0, 10, 5)},
        {"one pixel to 10 x 3", Rect(2, 2, 1, 1), Rect(0, 0, 10, 3), Rect(0, 0, 10, 5)},
        {"last pixel to 3 x 3", Rect(3, 3, 1, 1), Rect(0, 0, 3, 3), Rect(0, 0, 10, 5)},
        {"last column to 10 x 2", Rect(3, 2, 1, 2), Rect(0, 0, 10, 2), Rect(0, 0, 10, 5)},
        // The clip leaves half a source pixel: positions step backwards from its middle.
        {"half of the last pixel", Rect(3, 3, 1, 1), Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const auto dest = MakeImage(Filled(10, 5, kBlack));
        dest->StretchBlt(image.get(), c.mDestRect, c.mSrcRect, c.mClip, Color::White, DRAWMODE_NORMAL, false);
        // Only pixels inside both the clip and the destination rectangle are drawn; everything
        // else must stay black.
        const Rect drawn = c.mClip.Intersection(c.mDestRect);
        std::vector<uint32_t> expected = Filled(10, 5, kBlack).mPixels;
        for (int y = drawn.mY; y < drawn.mY + drawn.mHeight; ++y) {
            for (int x = drawn.mX; x < drawn.mX + drawn.mWidth; ++x)
                expected[static_cast<size_t>(y * 10 + x)] = 0xFF3F7F1F;
        }
        ExpectPixels(PixelsOf(*dest), expected, 10);
    }
}

TEST_F(StretchTest, TintedAndAdditiveStretchesDraw)
{
    struct Case {
        const char* mName;
        uint32_t mSource;
        uint32_t mDest;
        Color mColor;
        int mDrawMode;
        uint32_t mExpected;
    };
    const Case cases[] = {
        {"colour tint", 0xFF808080, kWhite, Color(255, 128, 0), DRAWMODE_NORMAL, 0xFF7F3F00},
        {"grey tint", 0xFFFF8040, kBlack, Color(128, 128, 128), DRAWMODE_NORMAL, 0xFF7E3F1F},
        {"additive saturates", 0xFFC86432, 0x8064C8FA, Color::White, DRAWMODE_ADDITIVE, 0x80FFFFFF},
        {"additive tint", 0xFF808080, kBlack, Color(255, 128, 0), DRAWMODE_ADDITIVE, 0xFF7F4000},
    };
    for (const Case& c : cases) {
        for (const bool fast : {true, false}) {
            SCOPED_TRACE(std::string(c.mName) + (fast ? ", fast" : ", filtered"));
            const auto source = MakeImage(Filled(1, 1, c.mSource));
            const auto dest = MakeImage(Filled(3, 3, c.mDest));
            // The 1 x 1 source stretched to the 2 x 2 rectangle at (1, 1) fills indices 4, 5, 7
            // and 8. The expected values are the same as for the equivalent single-pixel Blt.
            dest->StretchBlt(source.get(), Rect(1, 1, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 3, 3), c.mColor,
                             c.mDrawMode, fast);
            ExpectPixels(PixelsOf(*dest), {c.mDest, c.mDest, c.mDest, c.mDest, c.mExpected, c.mExpected, c.mDest,
                                           c.mExpected, c.mExpected},
                         3);
        }
    }
}

TEST_F(StretchTest, StretchWritesOnlyInsideClipAndDestination)
{
    const auto source = MakeImage(kMixed);
    struct Case {
        const char* mName;
        Rect mDestRect;
        Rect mClip;
        Rect mSrcRect;
    };
    const Case cases[] = {
        {"small clip", Rect(0, 0, 6, 6), Rect(2, 1, 3, 2), Rect(0, 0, 3, 2)},
        {"past the top left", Rect(-3, -2, 7, 5), Rect(-10, -10, 30, 30), Rect(0, 0, 3, 2)},
        {"past the bottom right", Rect(4, 3, 9, 9), Rect(0, 0, 100, 100), Rect(0, 0, 3, 2)},
        {"shrunk into the clip", Rect(1, 1, 2, 1), Rect(2, 0, 3, 3), Rect(0, 1, 3, 1)},
        {"source rectangle past the source", Rect(0, 0, 6, 5), Rect(0, 0, 6, 5), Rect(1, 1, 4, 3)},
    };
    for (const Case& c : cases) {
        for (const bool fast : {true, false}) {
            for (const bool mirror : {false, true}) {
                SCOPED_TRACE(std::string(c.mName) + (fast ? ", fast" : ", filtered") + (mirror ? ", mirrored" : ""));
                const auto dest = MakeImage(Filled(6, 5, kBlack));
                if (mirror)
                    dest->StretchBltMirror(source.get(), c.mDestRect, c.mSrcRect, c.mClip, Color::White,
                                           DRAWMODE_ADDITIVE, fast);
                else
                    dest->StretchBlt(source.get(), c.mDestRect, c.mSrcRect, c.mClip, Color::White,
                                     DRAWMODE_ADDITIVE, fast);
                // Additive drawing onto black; only pixels inside both the clip and the
                // destination rectangle may change, and at least one must.
                EXPECT_GT(ChangedOnlyInside(*dest, c.mClip.Intersection(c.mDestRect)), 0);
            }
        }
    }
}

// The stretch routines themselves, as the display image calls them.
class StretchingImage : public MemoryImage {
public:
    using MemoryImage::FastStretchBlt;
    using MemoryImage::SlowStretchBlt;
};

TEST_F(StretchTest, RoutinesGivenAnAreaPastTheDestinationDrawOnlyInsideIt)
{
    const auto source = MakeImage(kMixed);
    // This area reaches 2 pixels left, 1 above, 4 right and 3 below the 6 x 4 destination, so the
    // routines get it unclipped.
    const Rect past(-2, -1, 12, 8);
    const DoubleRect whole(0, 0, 3, 2);
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "filtered");
        StretchingImage dest;
        dest.SetBits(Filled(6, 4, kBlack).mPixels.data(), 6, 4, true);
        if (fast)
            dest.FastStretchBlt(source.get(), past, whole, Color::White);
        else
            dest.SlowStretchBlt(source.get(), past, whole);
        const std::vector<uint32_t> pixels = PixelsOf(dest);
        // The nearest-pixel stretch matches the same stretch clipped to the destination.
        const auto clipped = MakeImage(Filled(6, 4, kBlack));
        // The clip is far larger than the destination, so the destination's own bounds are the
        // only thing limiting this stretch.
        clipped->StretchBlt(source.get(), past, Rect(0, 0, 3, 2), Rect(-50, -50, 100, 100), Color::White,
                            DRAWMODE_NORMAL, fast);
        if (fast)
            ExpectPixels(pixels, PixelsOf(*clipped), 6);
    }
}

} // namespace
