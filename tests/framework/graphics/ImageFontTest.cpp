/*
 * Tests an image-based font that is built from a text description and a generated glyph sheet,
 * covering measuring, metrics, tags, duplication and drawing. SetUp writes the sheet into a
 * temporary folder. Load appends a test's extra commands to the shared description, writes it
 * beside the sheet and constructs the font from it. Canvas gives each drawing test a small picture
 * whose pixels are read back one channel at a time as on or off. Several tests read the font's
 * internal state directly, such as its active layer list, its tag vector and whether its font data
 * initialised.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "platform/win32/DebugOutput.h"
#include "tests/framework/graphics/FakeApp.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Zest::Color;
using Zest::Graphics;
using Zest::ImageFont;
using Zest::MemoryImage;
using Zest::Rect;

// Opaque colours in 0xAARRGGBB order, in the form Canvas::Pixel reports them after thresholding;
// kBlack is what pixels covered only by Shadow read as.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;

// Glyph sheet: 'A' is a 4 x 4 red square at (0, 0), 'B' a 2 x 4 green bar at (4, 0).
// Layer Main: widths A 5, B 3, kerning A-B -1, ascent 4, padding 1, line spacing offset 2,
// drawn at point size 10. Layer Shadow copies it, drawn black one pixel down and right
// beneath Main, with spacing 2, padding 2, line spacing offset 3, height 5; it is left out
// by the tag FLAT and above point size 12.
const char kDescription[] = "SetDefaultPointSize 10;\n"
                            "Define Letters ('A' 'B');\n"
                            "CreateLayer Main;\n"
                            "LayerSetImage Main 'glyphs.png';\n"
                            "LayerSetImageMap Main Letters ((0 0 4 4) (4 0 2 4));\n"
                            "LayerSetCharWidths Main ('A' 'B' 'C') (5 3 -3);\n"
                            "LayerSetKerningPairs Main ('AB') (-1);\n"
                            "LayerSetAscent Main 4;\n"
                            "LayerSetAscentPadding Main 1;\n"
                            "LayerSetLineSpacingOffset Main 2;\n"
                            "LayerSetPointSize Main 10;\n"
                            "CreateLayerFrom Shadow Main;\n"
                            "LayerSetOffset Shadow (1 1);\n"
                            "LayerSetColorMult Shadow 0;\n"
                            "LayerSetBaseOrder Shadow -1;\n"
                            "LayerSetSpacing Shadow 2;\n"
                            "LayerSetAscentPadding Shadow 2;\n"
                            "LayerSetLineSpacingOffset Shadow 3;\n"
                            "LayerSetHeight Shadow 5;\n"
                            "LayerExcludeTags Shadow ('flat');\n"
                            "LayerPointRange Shadow 0 12;\n";

class ImageFontTest : public Tests::DrawingTest {
protected:
    // Writes the 6 x 4 glyph sheet before any test loads a font, because the description's image
    // map reads 'A' and 'B' from it.
    void SetUp() override
    {
        // The base set-up runs first; mApp is passed to every font and canvas below.
        DrawingTest::SetUp();
        const std::unique_ptr<ImageLib::Image> sheet = ImageLib::CreateImage(6, 4);
        ASSERT_NE(sheet, nullptr);
        // Columns 0..3 are red and columns 4..5 are green, so 'A' (0 0 4 4) and 'B' (4 0 2 4) each
        // sample a single colour.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x)
                sheet->mBits[y * 6 + x] = x < 4 ? kRed : kGreen;
        }
        // The sheet goes into the same folder that Load writes font.txt into, which is where the
        // description names it as 'glyphs.png'.
        ASSERT_TRUE(ImageLib::WritePNGImage(mFolder + "/glyphs.png", sheet.get()));
    }

    // The extra commands follow the whole description, so they run after Shadow has already been
    // copied from Main and change only the layer they name.
    std::unique_ptr<ImageFont> Load(const std::string& extraCommands = "")
    {
        const std::string path = mTemporary.Write("font.txt", kDescription + extraCommands);
        auto font = std::make_unique<ImageFont>(&mApp, path);
        // This is an EXPECT and not an ASSERT, so a font that failed to initialise is still
        // returned; the first popup the app received explains the failure.
        EXPECT_TRUE(font->mFontData->mInitialized) << (mApp.mPopups.empty() ? "" : mApp.mPopups.front());
        return font;
    }

    // A 20 x 12 transparent canvas, drawn on with opaque white.
    struct Canvas {
        // The Graphics takes its clip from the image, so the image is sized first.
        explicit Canvas(Tests::FakeApp* app) : mImage(Sized(app)), mGraphics(&mImage) {}
        // The helper creates the image before mGraphics is constructed from it, which relies on
        // mImage being declared before mGraphics.
        static MemoryImage Sized(Tests::FakeApp* app)
        {
            MemoryImage image(app);
            image.Create(20, 12);
            return image;
        }
        // Colouring rounds by a step or two, so each channel is read as off or on.
        uint32_t Pixel(const int x, const int y)
        {
            // The bits are row-major with a stride equal to the canvas width of 20.
            const uint32_t pixel = mImage.GetBits()[y * 20 + x];
            uint32_t rounded = 0;
            // Each byte is thresholded separately at 128. For example, 0xFE10F001 becomes
            // 0xFF00FF00, so small rounding differences still compare equal to kGreen.
            for (int shift = 0; shift < 32; shift += 8)
                rounded |= ((pixel >> shift) & 0xFF) >= 128 ? 0xFFu << shift : 0;
            return rounded;
        }

        MemoryImage mImage;
        Graphics mGraphics;
    };

    const Tests::TemporaryFolder mTemporary;
    // This depends on mTemporary being declared, and so constructed, before it.
    const std::string mFolder = mTemporary.Path().string();
};

// ---- Measuring ---------------------------------------------------------------------------

struct WidthCase {
    const char* mName;
    // This may be null, in which case the font is measured as it was loaded.
    std::function<void(ImageFont&)> mSetup;
    const char* mText;
    int mWidth;
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const WidthCase& testCase, std::ostream* out) { *out << testCase.mName; }

class ImageFontWidthTest : public ImageFontTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ImageFontWidthTest, MeasuresWithWidestLayerPerStep)
{
    const WidthCase& testCase = GetParam();
    const std::unique_ptr<ImageFont> font = Load();
    if (testCase.mSetup)
        testCase.mSetup(*font);
    EXPECT_EQ(font->StringWidth(testCase.mText), testCase.mWidth);
}

// Excluding Shadow leaves only Main, so "AB" measures 5 + 3 - 1 = 7; the tag "Flat" still matches
// the description's 'flat'. 'C' has a width of -3, which measures 0 rather than a negative width.
const WidthCase kWidthCases[] = {
    {"EmptyStringIsZero", nullptr, "", 0},
    {"OneCharacterIsItsAdvance", nullptr, "A", 5},
    // Main: 5 + 3 - 1 = 7; Shadow: 5 + 3 + (-1 + 2) = 9 decides the step to B: 5 + 4.
    {"KerningAndSpacingBetweenCharacters", nullptr, "AB", 9},
    {"ExcludedTagDropsLayer", [](ImageFont& f) { f.AddTag("Flat"); }, "AB", 7},
    // 1.5 times: A 7, B 4, Main's kerning trunc(-1.5) = -1; Shadow is out of its range.
    {"PointSizeScalesAndSelectsLayers", [](ImageFont& f) { f.SetPointSize(15); }, "AB", 10},
    // Shadow: 7 + 4 + trunc((-1 + 2) * 1.5) = 12.
    {"ScaleKeepsLayersOfThePointSize", [](ImageFont& f) { f.SetScale(1.5); }, "AB", 12},
    {"NegativeAdvanceDoesNotMoveBack", nullptr, "C", 0},
    {"UnknownCharacterIsZero", nullptr, "\xE9", 0},
};

// gtest builds each test's name from mName, so every name has to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ImageFont, ImageFontWidthTest, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(ImageFontTest, CharWidthKernUsesKerningOfPreviousCharacter)
{
    // The extra command maps 'b' onto 'B', which lets the test check that a mapped character gets
    // the same kerning.
    const std::unique_ptr<ImageFont> font = Load("SetCharMap ('b') ('B');\n");
    EXPECT_EQ(font->CharWidth('B'), 3);
    // B after A: Main gives 3 - 1 = 2 and Shadow gives 3 + (-1 + 2) = 4, and the wider result, 4,
    // wins.
    EXPECT_EQ(font->CharWidthKern('B', 'A'), 4);
    // The character map applies to both characters.
    EXPECT_EQ(font->CharWidthKern('b', 'A'), 4);
    EXPECT_EQ(font->StringWidth("Ab"), font->StringWidth("AB"));
}

TEST_F(ImageFontTest, MetricsComeFromActiveLayers)
{
    const std::unique_ptr<ImageFont> font = Load();
    EXPECT_EQ(font->GetPointSize(), 10);
    EXPECT_EQ(font->GetDefaultPointSize(), 10);
    EXPECT_EQ(font->GetAscent(), 4);
    EXPECT_EQ(font->GetHeight(), 5);
    EXPECT_EQ(font->GetAscentPadding(), 1);
    EXPECT_EQ(font->GetLineSpacingOffset(), 3);
    // The line spacing of 8 is the height 5 plus the line spacing offset 3.
    EXPECT_EQ(font->GetLineSpacing(), 8);

    font->SetScale(1.5);
    // Stale until the font measures or draws.
    EXPECT_EQ(font->GetHeight(), 5);
    // Measuring recomputes the metrics at the new scale; the products are truncated, so 5 × 1.5 =
    // 7.5 gives a height of 7 and 3 × 1.5 = 4.5 gives an offset of 4.
    font->StringWidth("A");
    EXPECT_EQ(font->GetAscent(), 6);
    EXPECT_EQ(font->GetHeight(), 7);
    EXPECT_EQ(font->GetAscentPadding(), 1);
    EXPECT_EQ(font->GetLineSpacingOffset(), 4);
}

TEST_F(ImageFontTest, TagsIgnoreCaseAndRegenerateLayers)
{
    const std::unique_ptr<ImageFont> font = Load();
    // AddTag returns true only when the tag is new under a case-insensitive comparison, and the
    // vector keeps the spelling of the first add.
    EXPECT_TRUE(font->AddTag("FLAT"));
    EXPECT_FALSE(font->AddTag("flat"));
    EXPECT_TRUE(font->HasTag("fLaT"));
    EXPECT_EQ(font->mTagVector, std::vector<std::string>{"FLAT"});
    // Changing the tags regenerates the layers, so Shadow drops out and then comes back, taking
    // the width from 7 to 9 and back.
    EXPECT_EQ(font->StringWidth("AB"), 7);
    EXPECT_TRUE(font->RemoveTag("Flat"));
    EXPECT_FALSE(font->RemoveTag("Flat"));
    EXPECT_FALSE(font->HasTag("flat"));
    EXPECT_EQ(font->StringWidth("AB"), 9);
}

TEST_F(ImageFontTest, GetDefinePrintsDefineOrNothing)
{
    const std::unique_ptr<ImageFont> font = Load();
    // Names are looked up regardless of case ("letters" finds Letters), and a missing name gives
    // an empty string.
    EXPECT_EQ(font->GetDefine("letters"), "(A, B)");
    EXPECT_EQ(font->GetDefine("Missing"), "");
}

TEST_F(ImageFontTest, FailedFileMeasuresAndDrawsNothing)
{
    // No font file exists at this path, so the font is left uninitialised.
    ImageFont font(&mApp, mFolder + "/none.txt");
    EXPECT_EQ(font.StringWidth("AB"), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    Canvas canvas(&mApp);
    std::vector<Rect> areas{Rect(1, 1, 1, 1)};
    int width = -1;
    // The outputs are preset to -1 and to a rectangle so that the test can see DrawStringEx reset
    // them to 0 and empty.
    font.DrawStringEx(&canvas.mGraphics, 2, 6, "AB", Color::White, Rect(), &areas, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(canvas.Pixel(3, 3), 0u);
}

TEST_F(ImageFontTest, DuplicateOwnsItsScaledImages)
{
    std::unique_ptr<ImageFont> font = Load();
    font->SetScale(1.5);
    // Prepare builds the scaled layer images now, before the duplicate is made.
    font->Prepare();
    ASSERT_TRUE(font->mActiveLayerList.front().mOwnsImage);
    const std::unique_ptr<Zest::Font> copy(font->Duplicate());
    const Zest::Image* const original = font->mActiveLayerList.front().mScaledImage;
    // The original is destroyed before the copy draws, so the copy can only work if it holds
    // images of its own.
    font.reset();
    auto& duplicate = static_cast<ImageFont&>(*copy);
    ASSERT_EQ(duplicate.mActiveLayerList.size(), 2u);
    EXPECT_NE(duplicate.mActiveLayerList.front().mScaledImage, original);
    // This matches the 1.5-scale width of 12 from the width cases.
    EXPECT_EQ(duplicate.StringWidth("AB"), 12);
    Canvas canvas(&mApp);
    // With a baseline of 8 and a scaled ascent of 6, the glyph's top row is 2.
    duplicate.DrawString(&canvas.mGraphics, 2, 8, "A", Color::White, Rect());
    EXPECT_EQ(canvas.Pixel(2, 2), kRed);
}

TEST_F(ImageFontTest, WidthFileFontScalesThroughProcessApplication)
{
    MemoryImage sheet(&mApp);
    // Loads the sheet that SetUp wrote and moves its pixels into a MemoryImage; the flag true
    // analyses their transparency the way loaded pictures have it.
    const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(mFolder + "/glyphs.png", true));
    ASSERT_NE(picture, nullptr);
    sheet.SetBits(picture->mBits, picture->mWidth, picture->mHeight, true);
    const std::string widths = mTemporary.Write("widths.txt", "3 4\nA 4\nB 2\n");
    // This font is built from an image and a plain widths file instead of a description.
    ImageFont font(&sheet, widths);
    EXPECT_EQ(font.StringWidth("aB "), 9);
    EXPECT_EQ(font.GetAscent(), 4);

    // At scale 2, B's listed width of 2 advances 4, and its 2 x 4 strip fills columns 0..3 and
    // rows 0..7 above the baseline at 8.
    font.SetScale(2.0);
    Canvas canvas(&mApp);
    int width = 0;
    font.DrawStringEx(&canvas.mGraphics, 0, 8, "B", Color::White, Rect(), nullptr, &width);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(canvas.Pixel(0, 0), kGreen);
    EXPECT_EQ(canvas.Pixel(3, 7), kGreen);
    EXPECT_EQ(canvas.Pixel(4, 7), 0u);
}

// ---- Numbers near the 32-bit limits ------------------------------------------------------

std::string gDebugText;

// Appends every debug line so that the test can search for a message after loading.
void CaptureDebugText(const char* text) { gDebugText += text; }

TEST_F(ImageFontTest, LayerScaledBeyondAnyPictureIsMeasuredButNotDrawn)
{
    // Main, drawn at 10 points, is asked for at the largest point size: its glyph strip would
    // be billions of pixels wide. Shadow is out of its range.
    gDebugText.clear();
    // Output is captured only around Load. Load only EXPECTs, so the sink is always restored to
    // stderr on the next line.
    Win32::SetDebugOutputSink(&CaptureDebugText);
    const std::unique_ptr<ImageFont> font = Load("SetDefaultPointSize 2147483647;\n");
    Win32::SetDebugOutputSink(&Win32::WriteDebugOutputToStderr);
    // Only Main remains active, because Shadow's point range 0..12 rules it out at this size.
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    EXPECT_EQ(font->mActiveLayerList.front().mScaledImage, nullptr);
    EXPECT_NE(gDebugText.find("its glyphs are not drawn"), std::string::npos) << gDebugText;

    // The layer is still measured at full size even though it has no scaled image to draw.
    EXPECT_GT(font->StringWidth("A"), 1000000);
    EXPECT_GT(font->GetHeight(), 1000000);
    Canvas canvas(&mApp);
    int width = 0;
    font->DrawStringEx(&canvas.mGraphics, 2, 6, "AB", Color::White, Rect(), nullptr, &width);
    EXPECT_GT(width, 1000000);
    // Nothing reaches the canvas, yet the reported width stays huge.
    EXPECT_EQ(canvas.Pixel(2, 2), 0u);
}

TEST_F(ImageFontTest, MetricsNearTheLimitsAreClampedWhereTheyAdd)
{
    // Shadow was copied before, so only Main has the extreme metrics.
    const std::unique_ptr<ImageFont> font = Load("LayerSetSpacing Main 2147483647;\n"
                                                 "LayerSetCharWidths Main ('A') (2147483647);\n"
                                                 "LayerSetOffset Main (2147483647 2147483647);\n"
                                                 "LayerSetAscent Main -2147483648;\n");
    const int one = font->StringWidth("A");
    EXPECT_GT(one, 1000000);
    // Additions saturate instead of wrapping, so four characters measure the same as one, and so
    // does a kerned pair.
    EXPECT_EQ(font->StringWidth("AAAA"), one);
    EXPECT_EQ(font->CharWidthKern('A', 'A'), one);

    Canvas canvas(&mApp);
    std::vector<Rect> areas;
    int width = 0;
    font->DrawStringEx(&canvas.mGraphics, 2, 6, "A", Color::White, Rect(), &areas, &width);
    // The width DrawStringEx reports is 2 less than the measured width here.
    EXPECT_EQ(width, one - 2);
    // Main's glyph lies far outside the canvas; Shadow's lands where it always does.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_GT(areas[0].mX, 1000000);
    EXPECT_GT(areas[0].mY, 1000000);
    // Shadow keeps the copied ascent 4 and offset (1, 1): it is drawn at (2 + 1, 6 - 4 + 1) and
    // covers pixels 3..6.
    EXPECT_EQ(areas[1], Rect(3, 3, 4, 4));
    EXPECT_EQ(canvas.Pixel(2, 2), 0u);
    EXPECT_EQ(canvas.Pixel(6, 6), kBlack);
}

// ---- Drawing -----------------------------------------------------------------------------

TEST_F(ImageFontTest, DrawReportsGlyphAreasAndWidth)
{
    const std::unique_ptr<ImageFont> font = Load();
    Canvas canvas(&mApp);
    std::vector<Rect> areas;
    int width = 0;
    // B is placed at 2 + 5 + (-1 + 2) = 8, the wider step, which comes from Shadow.
    font->DrawStringEx(&canvas.mGraphics, 2, 6, "AB", Color::White, Rect(), &areas, &width);
    EXPECT_EQ(width, 9);
    // Areas are listed character by character, Main before Shadow, even though Shadow is drawn
    // first because of its lower order.
    const std::vector<Rect> expected{Rect(2, 2, 4, 4), Rect(3, 3, 4, 4), Rect(8, 2, 2, 4), Rect(9, 3, 2, 4)};
    EXPECT_EQ(areas, expected);
    EXPECT_EQ(canvas.Pixel(8, 2), kGreen);
    // (10, 6) is the bottom-right pixel of Shadow's B at (9, 3) with size 2 x 4; (7, 2) falls in
    // the gap between the glyphs.
    EXPECT_EQ(canvas.Pixel(10, 6), kBlack);
    EXPECT_EQ(canvas.Pixel(7, 2), 0u);
    // The Graphics' state is left as it was.
    EXPECT_FALSE(canvas.mGraphics.GetColorizeImages());
}

TEST_F(ImageFontTest, EmptyStringDrawsNothing)
{
    const std::unique_ptr<ImageFont> font = Load();
    Canvas canvas(&mApp);
    std::vector<Rect> areas;
    int width = -1;
    // The outputs are preset to -1 and left empty so that the test can see an empty string clear
    // them.
    font->DrawStringEx(&canvas.mGraphics, 2, 6, "", Color::White, Rect(), &areas, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(canvas.Pixel(3, 3), 0u);
}

TEST_F(ImageFontTest, ScaledGlyphsAreDrawnOneAndAHalfTimesLarger)
{
    // Main is excluded by the tag too, and point size 15 puts Shadow out of range, so no layer is
    // left to draw.
    const std::unique_ptr<ImageFont> font = Load("LayerExcludeTags Main ('flat');\n");
    font->AddTag("flat");
    font->SetPointSize(15);
    Canvas canvas(&mApp);
    std::vector<Rect> areas;
    font->DrawStringEx(&canvas.mGraphics, 2, 8, "A", Color::White, Rect(), &areas, nullptr);
    EXPECT_TRUE(areas.empty());

    font->RemoveTag("flat");
    // The same vector is reused, so this also checks that DrawStringEx replaces the areas instead
    // of appending to them.
    font->DrawStringEx(&canvas.mGraphics, 2, 8, "A", Color::White, Rect(), &areas, nullptr);
    // Baseline 8 less the scaled ascent 6; the 4 x 4 glyph grows to 6 x 6.
    EXPECT_EQ(areas, std::vector<Rect>{Rect(2, 2, 6, 6)});
    EXPECT_EQ(canvas.Pixel(2, 2), kRed);
    EXPECT_EQ(canvas.Pixel(7, 7), kRed);
    // The scaled glyph covers 2..7 in both directions, so column 8 and row 8 stay empty.
    EXPECT_EQ(canvas.Pixel(8, 7), 0u);
    EXPECT_EQ(canvas.Pixel(7, 8), 0u);
}

struct OrderCase {
    const char* mName;
    const char* mCommands;
    // The corner where Main's red glyph and the black shadow overlap.
    uint32_t mOverlap;
};

void PrintTo(const OrderCase& testCase, std::ostream* out) { *out << testCase.mName; }

class ImageFontOrderTest : public ImageFontTest, public ::testing::WithParamInterface<OrderCase> {};

// Main's A covers 2..5 and Shadow's covers 3..6; (5, 5) is covered by both, so it shows whichever
// layer was drawn last.
TEST_P(ImageFontOrderTest, DrawsLowerOrdersFirst)
{
    const OrderCase& testCase = GetParam();
    const std::unique_ptr<ImageFont> font = Load(testCase.mCommands);
    Canvas canvas(&mApp);
    font->DrawString(&canvas.mGraphics, 2, 6, "A", Color::White, Rect());
    EXPECT_EQ(canvas.Pixel(5, 5), testCase.mOverlap);
    EXPECT_EQ(canvas.Pixel(2, 2), kRed);
    EXPECT_EQ(canvas.Pixel(6, 6), kBlack);
}

// Orders far above or far below the usual values share the end buckets, and then the queue order
// puts Main first and Shadow last. Orders 127 and 126 still land in different buckets.
const OrderCase kOrderCases[] = {
    {"ShadowBelowMain", "", kRed},
    {"GlyphOrderBelowShadow", "LayerSetCharOrders Main ('A') (-2);\n", kBlack},
    // Equal orders keep the queue order: Main, then Shadow.
    {"EqualOrdersKeepLayerOrder", "LayerSetBaseOrder Shadow 0;\n", kBlack},
    {"HighOrdersShareLastBucket", "LayerSetCharOrders Main ('A') (200);\nLayerSetBaseOrder Shadow 500;\n", kBlack},
    {"LowOrdersShareFirstBucket", "LayerSetCharOrders Main ('A') (-200);\nLayerSetBaseOrder Shadow -500;\n",
     kBlack},
    {"LastBucketAboveTheOneBefore", "LayerSetBaseOrder Main 127;\nLayerSetBaseOrder Shadow 126;\n", kRed},
};

INSTANTIATE_TEST_SUITE_P(ImageFont, ImageFontOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(ImageFontTest, FullPoolDropsLaterCharacters)
{
    const std::unique_ptr<ImageFont> font = Load();
    Canvas canvas(&mApp);
    std::vector<Rect> areas;
    int width = 0;
    // Drawing starts at x 0 so that the width counts only the characters that fit in the pool.
    font->DrawStringEx(&canvas.mGraphics, 0, 6, std::string(3000, 'A'), Color::White, Rect(), &areas, &width);
    // 2048 characters on two layers fill the pool; each advances 5 + Shadow's spacing 2.
    EXPECT_EQ(areas.size(), 4096u);
    // Characters that do not fit in the pool add nothing to the width: 2048 steps of 5 + 2.
    EXPECT_EQ(width, 2048 * 7);
}

} // namespace
