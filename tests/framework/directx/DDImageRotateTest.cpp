// The rotated blit of a display image on its locked surface: where the turned picture lands,
// the bilinear blend of each form, and what it must never touch.

#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "tests/framework/directx/PaddedSurfaceFixture.h"
#include "tests/framework/graphics/RowPathChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace DDraw;
using Tests::DesktopFormat;
using Tests::kFormat565;
using Tests::kFormat888;
using Tests::LockedPixels;
using Zest::Color;
using Zest::DDImage;
using Zest::DDInterface;
using Zest::MemoryImage;
using Zest::Rect;

using Tests::kPaddingByte;
using Tests::Picture;

class DDImageRotateTest : public Tests::PaddedSurfaceTest {};


// Opaque red, green, blue, white, yellow and magenta, and what a pixel drawn wholly from
// one of them becomes: its own pixel weighs 254/256 (each share is an odd fraction) and
// the rest of the destination, black here, 2/256.
const std::vector<uint32_t> kSource3x2 = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFF00FF};
const std::map<char, uint32_t> kDrawn888 = {{'.', 0},        {'a', 0xFD0000}, {'b', 0x00FD00}, {'c', 0x0000FD},
                                            {'d', 0xFDFDFD}, {'e', 0xFDFD00}, {'f', 0xFD00FD}};
const std::map<char, uint32_t> kDrawn565 = {{'.', 0},      {'a', 0xF800}, {'b', 0x07E0}, {'c', 0x001F},
                                            {'d', 0xFFFF}, {'e', 0xFFE0}, {'f', 0xF81F}};

TEST_F(DDImageRotateTest, QuarterTurnsLandEverySourcePixelOnAWholeDestinationPixel)
{
    constexpr double kPi = std::numbers::pi;
    // The 3 x 2 picture "abc / def" turned about (1, 1), placed at (2, 2): the centre sits
    // on the corner between destination pixels, so each turn lands on whole pixels.
    const struct {
        const char* name;
        double angle;
        std::vector<std::string> expected;
    } turns[] = {
        {"none", 0.0, {"......", "......", "..abc.", "..def.", "......", "......"}},
        {"quarter (anticlockwise)", kPi / 2, {"......", "..cf..", "..be..", "..ad..", "......", "......"}},
        {"half", kPi, {"......", "......", ".fed..", ".cba..", "......", "......"}},
        {"three quarters", 3 * kPi / 2, {"......", "......", "..da..", "..eb..", "..fc..", "......"}},
    };
    for (const DesktopFormat& format : {kFormat888, kFormat565}) {
        InitDisplay(format);
        const auto& drawn = format.bits == 32 ? kDrawn888 : kDrawn565;
        const auto source = MakeImage(kSource3x2, 3, 2);
        for (const auto& turn : turns) {
            SCOPED_TRACE(std::string(turn.name) + (format.bits == 32 ? " on 8-8-8" : " on 5-6-5"));
            const auto dest = MakeSurfaceImage(6, 6, 0);
            dest->BltRotated(source.get(), 2.0f, 2.0f, Rect(0, 0, 3, 2), Rect(0, 0, 6, 6), Color::White,
                             Zest::DRAWMODE_NORMAL, turn.angle, 1.0f, 1.0f);
            EXPECT_EQ(SurfacePixels(*dest), Picture(turn.expected, drawn));
            EXPECT_EQ(dest->mBits, nullptr) << "the surface alone holds the picture";
        }
    }
}

TEST_F(DDImageRotateTest, FloatPositionDrawsEveryColumnAndRowOfThePicture)
{
    // Red, green, blue over three whites, at x 1.5: each destination pixel takes half of two
    // source columns, and the outermost ones half a column over transparency; the bottom
    // source row is drawn too. Half a pixel weighs 127/256.
    const struct {
        const DesktopFormat* format;
        std::vector<uint32_t> expected;
    } cases[] = {
        {&kFormat888,
         {0, 0, 0, 0, 0, 0,                                    //
          0, 0x7E0000, 0x7E7E00, 0x007E7E, 0x00007E, 0,        //
          0, 0x7E7E7E, 0xFDFDFD, 0xFDFDFD, 0x7E7E7E, 0,        //
          0, 0, 0, 0, 0, 0}},
        {&kFormat565,
         {0, 0, 0, 0, 0, 0,                    //
          0, 0x7800, 0x7BE0, 0x03EF, 0x000F, 0, //
          0, 0x7BEF, 0xFFFF, 0xFFFF, 0x7BEF, 0, //
          0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format->bits);
        InitDisplay(*c.format);
        const auto source = MakeImage({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 3, 2);
        const auto dest = MakeSurfaceImage(6, 4, 0);
        dest->BltAtFloat(source.get(), 1.5f, 1.0f, Rect(0, 0, 3, 2), Rect(0, 0, 6, 4), Color::White,
                         Zest::DRAWMODE_NORMAL);
        EXPECT_EQ(SurfacePixels(*dest), c.expected);
    }
}

TEST_F(DDImageRotateTest, WholePositionDrawsEachSourcePixelAloneIncludingTheEdges)
{
    // A picture one pixel wide and one high at a whole position: its only pixel is drawn.
    InitDisplay(kFormat888);
    const auto source = MakeImage({0xFFFFFF00}, 1, 1);
    const auto dest = MakeSurfaceImage(3, 3, 0);
    dest->BltAtFloat(source.get(), 1.0f, 1.0f, Rect(0, 0, 1, 1), Rect(0, 0, 3, 3), Color::White,
                     Zest::DRAWMODE_NORMAL);
    EXPECT_EQ(SurfacePixels(*dest), std::vector<uint32_t>({0, 0, 0, 0, 0xFDFD00, 0, 0, 0, 0}));
}

TEST_F(DDImageRotateTest, SourceRectangleReachingPastTheSourceDrawsOnlyTheSourcesPixels)
{
    InitDisplay(kFormat888);
    const auto source = MakeImage(kSource3x2, 3, 2);
    const auto dest = MakeSurfaceImage(6, 4, 0);
    dest->BltRotated(source.get(), 1.0f, 1.0f, Rect(1, 1, 4, 3), Rect(0, 0, 6, 4), Color::White,
                     Zest::DRAWMODE_NORMAL, 0.0, 0.0f, 0.0f);
    EXPECT_EQ(SurfacePixels(*dest), Picture({"......", ".ef...", "......", "......"}, kDrawn888));
}

TEST_F(DDImageRotateTest, FormsBlendTheSampleOverTheDestination)
{
    // One opaque pixel (0x80, 0x40, 0x20), drawn whole (weight 254) over grey (0x30 each,
    // or 6, 12, 6 in 5-6-5). Additive: channel x 254 / 256 scaled by the tint premultiplied
    // by its alpha, plus the destination. Tinted: the weight carries the tint's alpha
    // (254 x 128 / 256 = 127), the channels (component + 1) / 256, and the destination
    // keeps (256 - 127) / 256.
    const Color halfWhite(255, 255, 255, 128);
    const Color tint(255, 128, 0, 128);
    const struct {
        const char* name;
        Color color;
        int drawMode;
        uint32_t on888;
        uint32_t on565;
    } cases[] = {
        {"additive", Color::White, Zest::DRAWMODE_ADDITIVE, 0xAE6F4F, 0xA369},
        {"any other mode adds", Color::White, 2, 0xAE6F4F, 0xA369},
        {"additive at half strength", halfWhite, Zest::DRAWMODE_ADDITIVE, 0x6F4F3F, 0x6A67},
        {"tinted", tint, Zest::DRAWMODE_NORMAL, 0x572718, 0x5123},
    };
    for (const auto& c : cases) {
        for (const DesktopFormat& format : {kFormat888, kFormat565}) {
            SCOPED_TRACE(std::string(c.name) + (format.bits == 32 ? " on 8-8-8" : " on 5-6-5"));
            InitDisplay(format);
            const auto source = MakeImage({0xFF804020}, 1, 1);
            const auto dest = MakeSurfaceImage(1, 1, format.bits == 32 ? 0x303030 : 0x3186);
            dest->BltRotated(source.get(), 0.0f, 0.0f, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), c.color, c.drawMode, 0.0,
                             0.0f, 0.0f);
            EXPECT_EQ(SurfacePixels(*dest), std::vector<uint32_t>({format.bits == 32 ? c.on888 : c.on565}));
        }
    }
}

TEST_F(DDImageRotateTest, PackedFormsKeepTheDestinationInThirtySeconds)
{
    // Black at alpha 58 drawn whole weighs 57/256 over white: the destination keeps 199/256
    // in the generic form, floor(199 / 8) / 32 = 24/32 in the packed 5-6-5 and 5-5-5 forms
    // of a display in red-green-blue order.
    const DesktopFormat bgr565{16, 0x001F, 0x07E0, 0xF800};
    const struct {
        const char* name;
        const DesktopFormat* format;
        uint32_t white;
        uint32_t expected;
    } cases[] = {
        {"8-8-8", &kFormat888, 0xFFFFFF, 0xC6C6C6},
        {"5-6-5", &kFormat565, 0xFFFF, 0xBDF7},
        {"5-5-5", &Tests::kFormat555, 0x7FFF, 0x5EF7},
        {"5-6-5 in blue-green-red order", &bgr565, 0xFFFF, 0xC618},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitDisplay(*c.format);
        const auto source = MakeImage({0x3A000000}, 1, 1);
        const auto dest = MakeSurfaceImage(1, 1, c.white);
        dest->BltRotated(source.get(), 0.0f, 0.0f, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Color::White,
                         Zest::DRAWMODE_NORMAL, 0.0, 0.0f, 0.0f);
        EXPECT_EQ(SurfacePixels(*dest), std::vector<uint32_t>({c.expected}));
    }
}

// The pixels inside the picture are sampled eight at a time on the AVX2 path and one at a
// time on the SSE2 path: on a random picture both must draw the same surface pixels in every
// form and layout, turned or not, including a source rectangle that starts inside the image.
TEST_F(DDImageRotateTest, EveryInstructionPathDrawsTheSamePixels)
{
    constexpr int kSourceWidth = 40;
    constexpr int kSourceHeight = 24;
    std::mt19937 random(31);
    std::vector<uint32_t> pixels(kSourceWidth * kSourceHeight);
    for (uint32_t& pixel : pixels) {
        const uint32_t roll = random();
        const uint32_t alpha = roll % 3 == 0 ? 255 : roll % 3 == 1 ? (roll >> 8) % 256 : 0;
        pixel = (alpha << 24) | (random() & 0x00FFFFFF);
    }
    const struct {
        const char* name;
        Color color;
        int drawMode;
    } drawings[] = {{"plain", Color::White, Zest::DRAWMODE_NORMAL},
                    {"tinted", Color(255, 128, 40, 180), Zest::DRAWMODE_NORMAL},
                    {"additive", Color(200, 255, 90, 255), Zest::DRAWMODE_ADDITIVE}};
    const struct {
        const char* name;
        double angle;
        float x;
        float y;
        Rect srcRect;
    } turns[] = {{"unturned at a fraction", 0.0, 6.4f, 7.7f, Rect(0, 0, kSourceWidth, kSourceHeight)},
                 {"turned", 0.35, 9.0f, 5.5f, Rect(0, 0, kSourceWidth, kSourceHeight)},
                 {"turned back, inner rectangle", -2.2, 12.25f, 14.5f, Rect(3, 2, 33, 20)}};
    for (const DesktopFormat* format : {&kFormat888, &kFormat565, &Tests::kFormat555}) {
        InitDisplay(*format);
        const auto source = MakeImage(pixels, kSourceWidth, kSourceHeight);
        for (const auto& drawing : drawings) {
            for (const auto& turn : turns) {
                SCOPED_TRACE(std::to_string(format->bits) + " bits, " + drawing.name + ", " + turn.name);
                std::vector<std::vector<uint32_t>> drawn;
                for (const Zest::Blend::RowPath path : Tests::RunnableRowPaths()) {
                    const Tests::RowPathChoice choice(path);
                    const auto dest = MakeSurfaceImage(64, 48, 0x4321);
                    dest->BltRotated(source.get(), turn.x, turn.y, turn.srcRect, Rect(0, 0, 64, 48), drawing.color,
                                     drawing.drawMode, turn.angle, 20.0f, 12.0f);
                    drawn.push_back(SurfacePixels(*dest));
                }
                EXPECT_NE(drawn.front(), SurfacePixels(*MakeSurfaceImage(64, 48, 0x4321)));
                for (size_t k = 1; k < drawn.size(); ++k)
                    EXPECT_EQ(drawn[k], drawn.front());
            }
        }
    }
}

// The unturned blit at a whole-pixel position draws its rows pixel for pixel (on a surface)
// or takes the plain blit (in software). The general rows stay reachable at the smallest
// angle above 0, which they compute as 0 all through (its cosine is 1, its sine vanishes
// beside every term, and as a float it is 0 for the clip helper).
const double kAngleDrawnAsZero = std::numeric_limits<double>::denorm_min();

// A random case: a destination on its surface (random pixels, the bits outside the channels
// too) or in software (partly transparent), a source of each kind, a colour and a draw mode,
// a whole-pixel position, a clip and a source rectangle that may reach out of their images,
// and a rotation centre.
struct UnturnedCase {
    std::vector<uint32_t> mSource;
    int mSourceWidth = 0;
    int mSourceHeight = 0;
    bool mPalettised = false;
    bool mSourceInMemory = false;
    std::vector<uint32_t> mDest;
    int mDestWidth = 0;
    int mDestHeight = 0;
    bool mDestOnSurface = true;
    Color mColor;
    int mDrawMode = Zest::DRAWMODE_NORMAL;
    int mX = 0;
    int mY = 0;
    Rect mSrcRect;
    Rect mClip;
    float mCentreX = 0.0f;
    float mCentreY = 0.0f;
    std::string mName;
};

UnturnedCase RandomUnturnedCase(const uint32_t seed, const int bits)
{
    std::mt19937 random(seed);
    const auto in = [&](const int low, const int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto byte = [&] { return static_cast<uint32_t>(in(0, 255)); };
    const auto alpha = [&] {
        static constexpr uint32_t kAlphas[] = {0, 1, 2, 127, 128, 254, 255};
        return in(0, 3) == 0 ? byte() : kAlphas[in(0, 6)];
    };
    UnturnedCase c;
    std::ostringstream name;
    name << "seed " << seed;

    // Rows long enough for the four- and eight-pixel loops, with some alpha runs.
    c.mSourceWidth = in(1, 40);
    c.mSourceHeight = in(1, 12);
    const int sourceKind = in(0, 3);
    std::vector<uint32_t> palette(static_cast<size_t>(in(1, 12)));
    for (uint32_t& entry : palette)
        entry = (alpha() << 24) | (byte() << 16) | (byte() << 8) | byte();
    uint32_t runAlpha = 255;
    for (int k = 0; k < c.mSourceWidth * c.mSourceHeight; ++k) {
        const uint32_t colour = (byte() << 16) | (byte() << 8) | byte();
        if (in(0, 5) == 0)
            runAlpha = alpha();
        if (sourceKind == 0)
            c.mSource.push_back((runAlpha << 24) | colour);
        else if (sourceKind == 1)
            c.mSource.push_back((alpha() << 24) | colour);
        else if (sourceKind == 2)
            c.mSource.push_back((runAlpha >= 128 ? 0xFF000000 : 0) | colour);
        else
            c.mSource.push_back(palette[static_cast<size_t>(in(0, static_cast<int>(palette.size()) - 1))]);
    }
    c.mPalettised = sourceKind == 3;
    c.mSourceInMemory = in(0, 3) == 0;
    name << ", source " << (c.mSourceInMemory ? "in memory, " : "")
         << (sourceKind == 0   ? "in alpha runs"
             : sourceKind == 1 ? "of random alphas"
             : sourceKind == 2 ? "opaque and clear"
                               : "palettised");

    c.mDestWidth = in(1, 48);
    c.mDestHeight = in(1, 14);
    c.mDestOnSurface = in(0, 4) != 0;
    for (int k = 0; k < c.mDestWidth * c.mDestHeight; ++k) {
        const uint32_t word = static_cast<uint32_t>(random());
        c.mDest.push_back(c.mDestOnSurface ? (bits == 16 ? word & 0xFFFF : word) : (alpha() << 24) | (word & 0xFFFFFF));
    }
    name << ", destination " << (c.mDestOnSurface ? "on its surface" : "in software");

    static const Color kColours[] = {Color(255, 255, 255, 255), Color(255, 255, 255, 128), Color(255, 255, 255, 0),
                                     Color(255, 255, 255, 1),   Color(128, 128, 128, 200), Color(255, 128, 0, 255),
                                     Color(40, 200, 90, 77)};
    c.mColor = in(0, 4) == 0 ? Color(in(0, 255), in(0, 255), in(0, 255), in(0, 255)) : kColours[in(0, 6)];
    const int mode = in(0, 5);
    c.mDrawMode = mode == 0 ? Zest::DRAWMODE_ADDITIVE : mode == 1 ? 2 : Zest::DRAWMODE_NORMAL;
    name << ", colour " << c.mColor.mRed << " " << c.mColor.mGreen << " " << c.mColor.mBlue << " "
         << c.mColor.mAlpha << ", mode " << c.mDrawMode;

    const int sw = c.mSourceWidth;
    const int sh = c.mSourceHeight;
    c.mSrcRect = in(0, 2) == 0 ? Rect(0, 0, sw, sh)
                               : Rect(in(-3, sw / 3), in(-3, sh / 3), in(1 + sw / 2, sw + 4), in(1 + sh / 2, sh + 4));
    const int dw = c.mDestWidth;
    const int dh = c.mDestHeight;
    const bool anywhere = in(0, 3) == 0;
    c.mX = anywhere ? in(-c.mSrcRect.mWidth - 2, dw + 1) : in(-c.mSrcRect.mWidth / 3, dw * 2 / 3);
    c.mY = anywhere ? in(-c.mSrcRect.mHeight - 2, dh + 1) : in(-c.mSrcRect.mHeight / 3, dh * 2 / 3);
    c.mClip = in(0, 2) == 0 ? Rect(0, 0, dw, dh)
                            : Rect(in(-4, dw / 3), in(-4, dh / 3), in(dw * 2 / 3, dw + 8), in(dh * 2 / 3, dh + 8));
    if (in(0, 1) == 0) {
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

class UnturnedBlitTest : public DDImageRotateTest {
protected:
    std::unique_ptr<MemoryImage> MakeSource(const UnturnedCase& c)
    {
        std::unique_ptr<MemoryImage> source;
        if (c.mSourceInMemory)
            source = MakeImage<MemoryImage>(c.mSource, c.mSourceWidth, c.mSourceHeight);
        else
            source = MakeImage(c.mSource, c.mSourceWidth, c.mSourceHeight);
        if (c.mPalettised) {
            EXPECT_TRUE(source->Palletize());
        }
        return source;
    }

    // The destination with the case's pixels: on its surface (every bit of each surface pixel
    // as given) or, partly transparent, in software.
    std::unique_ptr<DDImage> MakeDest(const UnturnedCase& c)
    {
        if (!c.mDestOnSurface) {
            auto dest = MakeImage(c.mDest, c.mDestWidth, c.mDestHeight);
            EXPECT_EQ(dest->mSurface, nullptr);
            return dest;
        }
        auto dest = MakeSurfaceImage(c.mDestWidth, c.mDestHeight, 0);
        EXPECT_TRUE(dest->LockSurface());
        const DDraw::DDSURFACEDESC& desc = dest->mLockedDesc;
        auto* row = static_cast<uint8_t*>(desc.lpSurface);
        for (int y = 0; y < c.mDestHeight; ++y, row += desc.lPitch) {
            for (int x = 0; x < c.mDestWidth; ++x) {
                const uint32_t value = c.mDest[static_cast<size_t>(y * c.mDestWidth + x)];
                if (desc.ddpfPixelFormat.dwRGBBitCount == 16)
                    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
                else
                    reinterpret_cast<uint32_t*>(row)[x] = value;
            }
        }
        dest->UnlockSurface();
        return dest;
    }

    static std::vector<uint32_t> PixelsOf(DDImage& image)
    {
        if (image.mSurface != nullptr)
            return SurfacePixels(image);
        const uint32_t* const bits = image.GetBits();
        return std::vector<uint32_t>(bits, bits + static_cast<size_t>(image.mWidth) * image.mHeight);
    }
};

TEST_F(UnturnedBlitTest, SmallestAngleDrawsAsAngleZero)
{
    // The seam the next test relies on: off the whole pixels, where both take the general
    // rows, angle 0 and the smallest angle draw the same pixels.
    for (const DesktopFormat& format : {kFormat888, kFormat565}) {
        InitDisplay(format);
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            const UnturnedCase c = RandomUnturnedCase(seed, static_cast<int>(format.bits));
            SCOPED_TRACE(std::to_string(format.bits) + " bits, " + c.mName);
            const auto source = MakeSource(c);
            const float x = static_cast<float>(c.mX) - 0.25f;
            const float y = static_cast<float>(c.mY) + 0.5f;
            const auto atZero = MakeDest(c);
            const auto atSmallest = MakeDest(c);
            atZero->BltRotated(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode, 0.0, c.mCentreX,
                               c.mCentreY);
            atSmallest->BltRotated(source.get(), x, y, c.mSrcRect, c.mClip, c.mColor, c.mDrawMode, kAngleDrawnAsZero,
                                   c.mCentreX, c.mCentreY);
            ASSERT_EQ(PixelsOf(*atZero), PixelsOf(*atSmallest));
        }
    }
}

TEST_F(UnturnedBlitTest, WholePixelPositionDrawsWhatTheGeneralRowsDraw)
{
    const DesktopFormat bgr565{16, 0x001F, 0x07E0, 0xF800};
    for (const DesktopFormat* format : {&kFormat888, &kFormat565, &Tests::kFormat555, &bgr565}) {
        InitDisplay(*format);
        int drawing = 0;
        constexpr uint32_t kCases = 500;
        // Each case by its own seed, which a failure names.
        for (uint32_t seed = 1; seed <= kCases; ++seed) {
            const UnturnedCase c = RandomUnturnedCase(seed, static_cast<int>(format->bits));
            SCOPED_TRACE(std::to_string(format->bits) + " bits, masks " + std::to_string(format->red) + " " +
                         std::to_string(format->green) + " " + std::to_string(format->blue) + ", " + c.mName);
            const auto source = MakeSource(c);
            const auto general = MakeDest(c);
            general->BltRotated(source.get(), static_cast<float>(c.mX), static_cast<float>(c.mY), c.mSrcRect,
                                c.mClip, c.mColor, c.mDrawMode, kAngleDrawnAsZero, c.mCentreX, c.mCentreY);
            const std::vector<uint32_t> expected = PixelsOf(*general);
            for (const Zest::Blend::RowPath path : Tests::RunnableRowPaths()) {
                SCOPED_TRACE(Tests::NameOf(path));
                const Tests::RowPathChoice choice(path);
                const auto atFloat = MakeDest(c);
                source->mDrawn = false;
                atFloat->BltAtFloat(source.get(), static_cast<float>(c.mX), static_cast<float>(c.mY), c.mSrcRect,
                                    c.mClip, c.mColor, c.mDrawMode);
                EXPECT_TRUE(source->mDrawn);
                EXPECT_EQ(atFloat->mBits == nullptr, general->mBits == nullptr) << "memory copies dropped alike";
                ASSERT_EQ(PixelsOf(*atFloat), expected);
                const auto unturned = MakeDest(c);
                unturned->BltRotated(source.get(), static_cast<float>(c.mX), static_cast<float>(c.mY), c.mSrcRect,
                                     c.mClip, c.mColor, c.mDrawMode, 0.0, c.mCentreX, c.mCentreY);
                ASSERT_EQ(PixelsOf(*unturned), expected);
            }
            EXPECT_EQ(source->mColorIndices != nullptr, c.mPalettised) << "a palettised source stays palettised";
            drawing += expected != PixelsOf(*MakeDest(c));
        }
        // Most cases change pixels (on a surface every pixel the picture's box touches, of
        // which the bits outside the channels become 0).
        EXPECT_GT(drawing, static_cast<int>(kCases) / 2) << drawing;
    }
}

TEST_F(DDImageRotateTest, PalettisedSourceDrawsAsItsColours)
{
    InitDisplay(kFormat565);
    const auto argb = MakeImage(kSource3x2, 3, 2);
    const auto palettised = MakeImage(kSource3x2, 3, 2);
    ASSERT_TRUE(palettised->Palletize());
    ASSERT_NE(palettised->mColorIndices, nullptr);
    const auto fromArgb = MakeSurfaceImage(6, 6, 0x1234);
    const auto fromPalette = MakeSurfaceImage(6, 6, 0x1234);
    const auto draw = [](DDImage& dest, DDImage& source) {
        dest.BltRotated(&source, 1.3f, 1.6f, Rect(0, 0, 3, 2), Rect(0, 0, 6, 6), Color::White, Zest::DRAWMODE_NORMAL,
                        0.4, 1.5f, 1.0f);
    };
    draw(*fromArgb, *argb);
    draw(*fromPalette, *palettised);
    const std::vector<uint32_t> drawn = SurfacePixels(*fromArgb);
    EXPECT_NE(drawn, std::vector<uint32_t>(36, 0x1234));
    EXPECT_EQ(SurfacePixels(*fromPalette), drawn);
}

TEST_F(DDImageRotateTest, NothingIsWrittenOutsideTheClipOrTheSurface)
{
    constexpr uint32_t kGrey = 0x404040;
    const std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
    const struct {
        const char* name;
        float x;
        float y;
        double angle;
        Rect clip;
    } cases[] = {
        {"turned across a small clip", 1.5f, 0.5f, 0.7, Rect(3, 2, 4, 3)},
        {"hanging over the left and top edges", -9.5f, -9.25f, 0.3, Rect(0, 0, 8, 8)},
        {"hanging over the right and bottom edges", 2.5f, 1.75f, -0.3, Rect(0, 0, 8, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitDisplay(kFormat888);
        const auto source = MakeImage(white, 16, 16);
        const auto dest = MakeSurfaceImage(8, 8, kGrey);
        dest->BltRotated(source.get(), c.x, c.y, Rect(0, 0, 16, 16), c.clip, Color::White, Zest::DRAWMODE_NORMAL,
                         c.angle, 8.0f, 8.0f);
        const std::vector<uint32_t> pixels = SurfacePixels(*dest);
        ASSERT_EQ(pixels.size(), 64u);
        int changed = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * 8 + x];
                if (!c.clip.Contains(x, y)) {
                    EXPECT_EQ(pixel, kGrey) << "at " << x << ", " << y;
                }
                changed += pixel != kGrey;
            }
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(DDImageRotateTest, DestinationWithTransparencyIsDrawnInSoftware)
{
    // One partly transparent pixel keeps the destination off its surface: the memory
    // image's rotated blit draws into the pixels, as it would into a plain memory image.
    InitDisplay(kFormat888);
    std::vector<uint32_t> pixels(8 * 8, 0xFF203040);
    pixels.back() = 0x80203040;
    const auto source = MakeImage(kSource3x2, 3, 2);
    const auto dest = MakeImage(pixels, 8, 8);
    MemoryImage reference(&mApp);
    reference.SetBits(pixels.data(), 8, 8, true);
    for (Zest::Image* image : {static_cast<Zest::Image*>(dest.get()), static_cast<Zest::Image*>(&reference)})
        image->BltRotated(source.get(), 2.5f, 1.5f, Rect(0, 0, 3, 2), Rect(0, 0, 8, 8), Color::White,
                          Zest::DRAWMODE_NORMAL, 0.5, 1.5f, 1.0f);
    EXPECT_EQ(dest->mSurface, nullptr);
    const std::vector<uint32_t> drawn(reference.GetBits(), reference.GetBits() + 64);
    EXPECT_NE(drawn, pixels);
    EXPECT_EQ(std::vector<uint32_t>(dest->GetBits(), dest->GetBits() + 64), drawn);
}

TEST_F(DDImageRotateTest, LockDisabledImageTakesNoRotatedDrawing)
{
    InitDisplay(kFormat888);
    const auto source = MakeImage(kSource3x2, 3, 2);
    const auto dest = MakeSurfaceImage(4, 4, 0x102030);
    dest->mLockDisabled = true;
    dest->BltRotated(source.get(), 0.0f, 0.0f, Rect(0, 0, 3, 2), Rect(0, 0, 4, 4), Color::White,
                     Zest::DRAWMODE_NORMAL, 0.0, 0.0f, 0.0f);
    EXPECT_TRUE(source->mDrawn);
    dest->mLockDisabled = false;
    EXPECT_EQ(SurfacePixels(*dest), std::vector<uint32_t>(16, 0x102030));
}

} // namespace
