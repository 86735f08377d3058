// The developer's screenshot and image dump on a display made by Init (SDL's dummy video
// driver and the DirectDraw stand-in): the screenshot against the picture the stand-in last
// presented, its numbering, and the dump's page, pictures and thumbnails.

#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "tests/framework/app/AppFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tests::TestApp;

// Checks the developer screenshot and image dump of an initialised application, with every file
// going below a per-test application-data folder. The fixture points the global data folder there
// before each test and again after Init, and clears it afterwards. Helpers list folders, read
// pictures and parse the dump's HTML page into rows and cells. Screenshot tests compare the
// written PNG with the pixels recorded in mControls, check the number chosen for each new file,
// and show that a failed read writes nothing. Dump tests check each image's memory columns, the
// totals, and the pictures and 64 x 64 thumbnails the rows link to.
class ImageDumpTest : public Tests::DisplayAppTest {
protected:
    void SetUp() override
    {
        DisplayAppTest::SetUp();
        // Not made beforehand: the tools make it with its parents.
        mDataFolder = mFolder.Path() / "data" / "player";
        Zest::SetAppDataFolder(mDataFolder.string());
    }

    void TearDown() override
    {
        // The data folder is a global setting, so it is cleared here to keep later tests from
        // inheriting a path into this test's folder.
        Zest::SetAppDataFolder("");
        DisplayAppTest::TearDown();
    }

    // Init sets the application-data folder; the tests' own replaces it.
    void InitApp(TestApp& app) const
    {
        app.Init();
        Zest::SetAppDataFolder(mDataFolder.string());
    }

    fs::path Screenshots() const { return mDataFolder / "_screenshots"; }
    fs::path Dump() const { return mDataFolder / "_dump"; }
    std::string ReadPage() const { return Tests::ReadBytes(Dump() / "imagelist.html"); }

    fs::path mDataFolder;
};

// The names in a folder; empty when it does not exist.
std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    // The error_code overloads make a missing folder end the loop with an empty set instead of
    // throwing. A failure partway through stops the listing at the names read so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

std::unique_ptr<ImageLib::Image> ReadPicture(const fs::path& path)
{
    // Takes ownership of the raw pointer GetImage returns. The tests treat a null result as a
    // picture that could not be read.
    return std::unique_ptr<ImageLib::Image>(ImageLib::GetImage(path.string(), false));
}

// Asks, whenever an image registers while probing, whether another thread could take the
// display's lock at that moment.
class LockProbeApp : public TestApp {
public:
    // Records a probe before passing the image on, so the answer reflects the lock state while the
    // caller is still inside whatever made the image.
    void RegisterImage(Zest::MemoryImage* image) override
    {
        // mDisplay is null until Init has run, and mProbing is set only around the calls under
        // test. This keeps images registered by Init or by the fixture out of the record.
        if (mProbing && mDisplay != nullptr)
            mLockFreeAtRegistration.push_back(LockIsFree());
        TestApp::RegisterImage(image);
    }

    bool LockIsFree()
    {
        bool free = false;
        // The try is made from a fresh thread because a try from the thread that may hold the lock
        // could not show whether other threads are shut out. join() makes free final before it is
        // read.
        std::thread([this, &free] {
            free = mDisplay->mCritSect.mMutex.try_lock();
            if (free)
                mDisplay->mCritSect.mMutex.unlock();
        }).join();
        return free;
    }

    bool mProbing = false;
    std::vector<bool> mLockFreeAtRegistration;
};

// A picture whose every 8 x 8 block has its own opaque colour.
uint32_t BlockColour(const int x, const int y)
{
    // Integer division rounds x and y down to their block's corner, so all 64 pixels of a block
    // share one colour. For example, pixel (13,20) lies in block (8,16): red 8*3=24, green 16*5=80
    // and blue 8+32=40, giving 0xFF185028.
    const int blockX = x / 8 * 8;
    const int blockY = y / 8 * 8;
    return 0xFF000000u | static_cast<uint32_t>(blockX * 3 % 256) << 16 | static_cast<uint32_t>(blockY * 5 % 256) << 8 |
           static_cast<uint32_t>((blockX + 2 * blockY) % 256);
}

void DrawBlocks(Zest::Image* image, const int width, const int height)
{
    Zest::Graphics g(image);
    // Steps a whole block at a time from the origin and fills each 8 x 8 block with the colour of
    // its corner.
    for (int y = 0; y < height; y += 8) {
        for (int x = 0; x < width; x += 8) {
            g.SetColor(Zest::Color(BlockColour(x, y)));
            g.FillRect(x, y, 8, 8);
        }
    }
}

void FillImage(Zest::MemoryImage& image, const uint32_t argb)
{
    uint32_t* const bits = image.GetBits();
    // Writes width*height pixels directly through the bits pointer. BitsChanged follows the raw
    // writes, as it does after every direct write in this file.
    std::fill_n(bits, image.mWidth * image.mHeight, argb);
    image.BitsChanged();
}

TEST_F(ImageDumpTest, ScreenshotIsThePresentedPictureWithTheCursor)
{
    constexpr uint32_t kCursorColour = 0xFFFF00FF;
    Zest::MemoryImage cursor(nullptr);
    cursor.Create(16, 16);
    FillImage(cursor, kCursorColour);

    TestApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    Zest::DDInterface& display = *app.mDisplay;
    DrawBlocks(display.GetScreenImage(), display.mWidth, display.mHeight);
    display.SetCursorImage(&cursor);
    display.mCursorX = 100;
    display.mCursorY = 80;
    // Redraw presents a frame with the cursor drawn at 100,80, and mControls records that frame.
    ASSERT_TRUE(display.Redraw());
    // Between frames the cursor thread moves the cursor on the primary surface itself.
    display.SetCursorPos(200, 150);

    // A nonzero pending time lets the test see whether the screenshot clears it after writing.
    app.mPendingTime = 120;
    app.SaveScreenshot();
    EXPECT_EQ(app.mPendingTime, 0) << "the time spent writing stayed owed to the updates";
    EXPECT_EQ(FileNames(Screenshots()), std::set<std::string>{"image1.png"});
    const std::unique_ptr<ImageLib::Image> shot = ReadPicture(Screenshots() / "image1.png");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->mWidth, mControls->presentedWidth);
    ASSERT_EQ(shot->mHeight, mControls->presentedHeight);
    // One recorded pixel for each pixel in the PNG; the comparison below relies on both using the
    // same row-major order.
    ASSERT_EQ(mControls->presented.size(), static_cast<size_t>(shot->mWidth * shot->mHeight));
    int differences = 0;
    for (size_t i = 0; i < mControls->presented.size(); ++i) {
        const uint32_t actual = shot->mBits[i];
        // Recorded pixels carry no alpha, so opacity is added before comparing. A match skips the
        // pixel. Otherwise differences is incremented, and only the first five mismatches are
        // reported, which keeps the log short while the count stays exact.
        if (actual == (0xFF000000 | mControls->presented[i]) || ++differences > 5)
            continue;
        ADD_FAILURE() << "pixel " << i % shot->mWidth << "," << i / shot->mWidth << std::hex << ": 0x" << actual
                      << ", presented 0x" << mControls->presented[i];
    }
    EXPECT_EQ(differences, 0) << "pixels differ from the presented picture";
    // The cursor's top-left pixel must sit at the position SetCursorPos gave, and nothing
    // cursor-coloured may remain at the first position.
    EXPECT_EQ(shot->mBits[150 * shot->mWidth + 200], kCursorColour) << "the cursor is missing";
    EXPECT_NE(shot->mBits[80 * shot->mWidth + 100], kCursorColour) << "the cursor was not moved away";

    display.SetCursorImage(nullptr);
}

TEST_F(ImageDumpTest, ScreenshotTakesTheNumberAfterTheLargestInTheFolder)
{
    TestApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    // Each case lists the files present beforehand and the one name the screenshot must add. Only
    // names matter, so the files are written empty.
    const struct {
        const char* name;
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {"empty folder", {}, "image1.png"},
        {"a gap and another picture", {"image1.png", "image7.png", "holiday.png"}, "image8.png"},
        {"letters in either case", {"IMAGE4.PNG", "image2.png"}, "image5.png"},
        {"leading zeros", {"image010.png"}, "image11.png"},
        {"negative number", {"image-3.png"}, "image1.png"},
        {"not a number",
         {"image.png", "image12b.png", "image+4.png", "image 5.png", "image3.png.bak", "myimage9.png"},
         "image1.png"},
        {"beyond 32 bits", {"image99999999999.png", "image2.png"}, "image100000000000.png"},
        {"beyond 64 bits", {"image99999999999999999999.png", "image2.png"}, "image3.png"},
        {"largest int", {"image2147483647.png"}, "image2147483648.png"},
    };
    for (const auto& c : cases) {
        // Each case starts from a missing folder, so files from the previous case do not affect
        // the number chosen.
        fs::remove_all(mDataFolder);
        for (const std::string& name : c.present)
            Tests::WriteBytes(Screenshots() / name, "");
        app.SaveScreenshot();
        std::set<std::string> expected(c.present.begin(), c.present.end());
        // The expected folder holds every earlier file unchanged plus exactly one new file.
        expected.insert(c.expected);
        EXPECT_EQ(FileNames(Screenshots()), expected) << c.name;
        // The new file must be a readable picture, not just a file with the right name.
        EXPECT_NE(ReadPicture(Screenshots() / c.expected), nullptr) << c.name;
    }

    // After the largest number there is, no number is free: nothing is overwritten.
    fs::remove_all(mDataFolder);
    // The largest signed 64-bit value: the next number would overflow. The file's content checks
    // that it is not rewritten.
    Tests::WriteBytes(Screenshots() / "image9223372036854775807.png", "kept");
    app.SaveScreenshot();
    EXPECT_EQ(FileNames(Screenshots()), std::set<std::string>{"image9223372036854775807.png"});
    EXPECT_EQ(Tests::ReadBytes(Screenshots() / "image9223372036854775807.png"), "kept");

    // Without an application-data folder the folder is below the working folder.
    Zest::SetAppDataFolder("");
    app.SaveScreenshot();
    EXPECT_EQ(FileNames(mFolder.Path() / "_screenshots"), std::set<std::string>{"image1.png"});
}

TEST_F(ImageDumpTest, ScreenshotWithoutAPictureWritesNothing)
{
    TestApp app;
    // The app is not initialised, so there is no display and not even the screenshot folder is
    // made.
    app.SaveScreenshot();
    EXPECT_FALSE(fs::exists(Screenshots())) << "without a display";

    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    // Makes the injected Lock call fail, so the primary surface cannot be read.
    mControls->failures.push_back({"IDirectDrawSurface::Lock"});
    app.mPendingTime = 120;
    app.SaveScreenshot();
    // The folder is still created, which shows the failure comes after the folder step and before
    // any file is written.
    EXPECT_TRUE(fs::is_directory(Screenshots()));
    EXPECT_TRUE(FileNames(Screenshots()).empty()) << "a surface that could not be read";
    // The pending time is cleared only when a picture was written; here it keeps its value.
    EXPECT_EQ(app.mPendingTime, 120);
}

// The cursor thread draws on the primary surface under the display's lock, and the loading
// thread adds images under it: the screenshot reads the surface, and the dump walks the
// images and copies them, with the lock held.
TEST_F(ImageDumpTest, ScreenshotAndDumpHoldTheDisplayLock)
{
    LockProbeApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    // Probing starts after Init, so only registrations made by the screenshot and the dump are
    // recorded.
    app.mProbing = true;
    app.SaveScreenshot();
    ASSERT_FALSE(app.mLockFreeAtRegistration.empty()) << "the screenshot made no image to read the surface";
    // Every probe must have found the lock already taken by the calling thread.
    EXPECT_EQ(std::count(app.mLockFreeAtRegistration.begin(), app.mLockFreeAtRegistration.end(), true), 0);

    app.mLockFreeAtRegistration.clear();
    app.DumpImageList();
    ASSERT_FALSE(app.mLockFreeAtRegistration.empty()) << "the dump copied no image";
    EXPECT_EQ(std::count(app.mLockFreeAtRegistration.begin(), app.mLockFreeAtRegistration.end(), true), 0);
    app.mProbing = false;
}

// The page's rows: the lines between each "<TR>" and its "</TR>".
std::vector<std::vector<std::string>> TableRows(const std::string& page)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(page);
    std::string line;
    bool inRow = false;
    while (std::getline(lines, line)) {
        // A row opens on a line that ends with <TR>, because the first <TR> shares its line with
        // the TABLE tag. The totals cells follow the last </TR> with no <TR> of their own, so they
        // never form a row.
        if (line.size() >= 4 && line.compare(line.size() - 4, 4, "<TR>") == 0) {
            rows.emplace_back();
            inRow = true;
        } else if (line == "</TR>") {
            inRow = false;
        } else if (inRow) {
            rows.back().push_back(line);
        }
    }
    return rows;
}

// The lines from "<TD>Totals</TD>" up to the end of the table.
std::vector<std::string> TotalsCells(const std::string& page)
{
    // The slice runs from the Totals cell up to, but not including, </TABLE>. Cell 0 is therefore
    // "<TD>Totals</TD>" and column n lines up with column n of a row.
    const size_t start = page.find("<TD>Totals</TD>\n");
    const size_t end = page.find("</TABLE>");
    std::vector<std::string> cells;
    // Either marker missing, or the end before the start, gives no cells; the size check in the
    // caller then fails.
    if (start == std::string::npos || end == std::string::npos || end < start)
        return cells;
    std::istringstream lines(page.substr(start, end - start));
    for (std::string line; std::getline(lines, line);)
        cells.push_back(line);
    return cells;
}

// The byte count a cell ends with, 0 for an empty cell.
int64_t BytesIn(std::string cell)
{
    const auto cut = [&cell](const std::string& tail) {
        if (cell.size() >= tail.size() && cell.compare(cell.size() - tail.size(), tail.size(), tail) == 0)
            cell.erase(cell.size() - tail.size());
    };
    // For example, "<TD ALIGN=RIGHT>100 x 50<BR>26,024 bytes</TD>" loses "</TD>" and " bytes".
    // Everything up to the last '>' is then dropped, leaving "26,024", and removing the commas
    // gives 26024.
    cut("</TD>");
    cut(" bytes");
    cell = cell.substr(cell.rfind('>') + 1);
    cell.erase(std::remove(cell.begin(), cell.end(), ','), cell.end());
    // A flag cell such as "Volatile" has no digits, so strtoll yields 0. A cell with no '>' keeps
    // its whole text, since rfind's npos plus one wraps to 0.
    return cell == "&nbsp;" ? 0 : std::strtoll(cell.c_str(), nullptr, 10);
}

// One row's lines after the thumbnail cell, joined.
std::string RowText(const std::vector<std::string>& row)
{
    std::string text;
    // Cell 0, the thumbnail link, is skipped because its file numbers depend on where the row ends
    // up in the sorted order.
    for (size_t i = 1; i < row.size(); ++i)
        text += row[i] + "\n";
    return text;
}

TEST_F(ImageDumpTest, DumpListsEveryLiveImageWithTheMemoryOfEachForm)
{
    TestApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    // Kept as the native display type for the calls below that take it.
    const Zest::NativeDisplay* const native = app.mDisplay;

    Zest::MemoryImage bitsAndPalette(&app);
    bitsAndPalette.Create(100, 50);
    FillImage(bitsAndPalette, 0xFF102030);
    bitsAndPalette.CommitBits();
    // The palette and index arrays are set by hand: 256 entries of 4 bytes plus one index byte per
    // pixel, so 1,024 + 5,000 = 6,024 bytes.
    bitsAndPalette.mColorTable = new uint32_t[256]();
    bitsAndPalette.mColorIndices = new uint8_t[100 * 50]();
    bitsAndPalette.mFilePath = "bits-and-palette";

    // Opaque, so that it can live as a display surface alone.
    Zest::DDImage surfaceOnly(app.mDisplay);
    surfaceOnly.Create(24, 16);
    DrawBlocks(&surfaceOnly, 24, 16);
    ASSERT_TRUE(surfaceOnly.GenerateDDSurface());
    // Drops the pixels and leaves only the surface, which the two asserts below confirm.
    surfaceOnly.PurgeBits();
    ASSERT_EQ(surfaceOnly.mBits, nullptr);
    ASSERT_NE(surfaceOnly.mSurface, nullptr);
    surfaceOnly.mFilePath = "surface-only";

    Zest::MemoryImage alphaForms(&app);
    alphaForms.Create(20, 10);
    FillImage(alphaForms, 0x80402010);
    ASSERT_NE(alphaForms.GetRLAlphaData(), nullptr);
    ASSERT_NE(alphaForms.GetRLAdditiveData(native), nullptr);
    alphaForms.SetImageMode(true, true);
    alphaForms.SetVolatile(true);
    alphaForms.mFilePath = "alpha-forms";

    Zest::MemoryImage palettised(&app);
    palettised.Create(30, 20);
    FillImage(palettised, 0xFF336699);
    ASSERT_TRUE(palettised.Palletize());
    ASSERT_NE(palettised.GetNativeAlphaData(native), nullptr);
    // The angle brackets and ampersand check that the page escapes the path: the expected cell
    // reads "&lt;&amp;&gt;".
    palettised.mFilePath = "palettised <&> native";

    // Never created, so it is 0 x 0 with no pixels at all.
    Zest::MemoryImage empty(&app);
    empty.mFilePath = "no-pixels";

    // Counts every live image, including any the application itself holds, which is why the row
    // count below is compared with this number and not with five.
    const size_t liveImages = app.mImageSet.size();
    app.DumpImageList();
    // The dump makes copies of images to write their pictures, and those copies register too. The
    // set must be back to its size once the dump returns.
    EXPECT_EQ(app.mImageSet.size(), liveImages) << "the copies made for the pictures stayed";

    const std::string page = ReadPage();
    const std::string head = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>";
    ASSERT_EQ(page.compare(0, head.size(), head), 0) << page.substr(0, 200);
    // The 24 characters after the heading's opening tags hold the time, in the form "Www Mmm dd
    // hh:mm:ss yyyy" that the regex checks.
    const std::string time = page.substr(head.size(), 24);
    EXPECT_TRUE(std::regex_match(time, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3]\d \d\d:\d\d:\d\d \d{4})")))
        << time;
    const std::string tail = "</TABLE></CENTER></BODY></HTML>\n";
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);

    const std::vector<std::vector<std::string>> rows = TableRows(page);
    ASSERT_EQ(rows.size(), liveImages);
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"bits-and-palette",
         "<TD ALIGN=RIGHT>100 x 50<BR>26,024 bytes</TD>\n<TD>mBits<BR>20,000</TD>\n<TD>Palletized<BR>6,024</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>bits-and-palette</TD>\n"},
        {"surface-only",
         "<TD ALIGN=RIGHT>24 x 16<BR>1,536 bytes</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>DDSurface<BR>1,536</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>surface-only</TD>\n"},
        {"alpha-forms",
         "<TD ALIGN=RIGHT>20 x 10<BR>2,000 bytes</TD>\n<TD>mBits<BR>800</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>Volatile</TD>\n<TD>Forced</TD>\n<TD>HasAlpha</TD>\n<TD>HasTrans</TD>\n"
         "<TD>NativeAlpha<BR>800</TD>\n<TD>RLAlpha<BR>200</TD>\n<TD>RLAdditive<BR>200</TD>\n<TD>alpha-forms</TD>\n"},
        {"palettised <&> native",
         "<TD ALIGN=RIGHT>30 x 20<BR>2,648 bytes</TD>\n<TD>&nbsp;</TD>\n<TD>Palletized<BR>1,624</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
         "<TD>NativeAlpha<BR>1,024</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>palettised &lt;&amp;&gt; native</TD>\n"},
        {"no-pixels",
         "<TD ALIGN=RIGHT>0 x 0<BR>0 bytes</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
         "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>no-pixels</TD>\n"},
    };
    for (const auto& c : cases) {
        // Rows are found by their text, since their order depends on size. The position found
        // gives the number in that row's file names.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<std::string>& cells) {
            return RowText(cells) == c.expected;
        });
        ASSERT_NE(row, rows.end()) << c.path << ":\n" << page;
        const int index = static_cast<int>(row - rows.begin());
        EXPECT_EQ((*row)[0], Zest::FormatString("<TD><A HREF=img%04d.png><IMG SRC=thumb%04d.jpg WIDTH=64 "
                                                "HEIGHT=64></A></TD>",
                                                index, index))
            << c.path;
        EXPECT_TRUE(fs::exists(Dump() / Zest::FormatString("thumb%04d.jpg", index))) << c.path;
        const bool hasPixels = std::string(c.path) != "no-pixels";
        // Each row has a thumbnail, but only an image with pixels gets a full picture.
        EXPECT_EQ(fs::exists(Dump() / Zest::FormatString("img%04d.png", index)), hasPixels) << c.path;
    }

    // The surface-only image's picture, read back from its surface.
    const auto surfaceRow = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& cells) {
        return !cells.empty() && cells.back() == "<TD>surface-only</TD>";
    });
    ASSERT_NE(surfaceRow, rows.end());
    const std::unique_ptr<ImageLib::Image> picture =
        ReadPicture(Dump() / Zest::FormatString("img%04d.png", static_cast<int>(surfaceRow - rows.begin())));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->mWidth, 24);
    ASSERT_EQ(picture->mHeight, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const uint32_t expected = BlockColour(x, y);
            EXPECT_EQ(picture->mBits[y * 24 + x], expected) << std::hex << "pixel " << x << "," << y;
        }
    }
    // Reading the surface for the picture must not leave the image holding bits again.
    EXPECT_EQ(surfaceOnly.mBits, nullptr) << "the dump left the image with pixels it did not have";

    // Largest first; the totals are the columns' sums.
    std::vector<int64_t> sums(14, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 14u) << "row " << i;
        if (i > 0) {
            // Rows must be sorted by total bytes, largest first.
            EXPECT_GE(BytesIn(rows[i - 1][1]), BytesIn(rows[i][1])) << "row " << i;
        }
        for (const int column : {1, 2, 3, 4, 5, 10, 11, 12})
            sums[column] += BytesIn(rows[i][column]);
    }
    // The heading's total must equal the sum of every row's total column, followed by the table's
    // opening tags and the first <TR>.
    EXPECT_NE(page.find("Total Image Allocation: " + Zest::FormatThousands(sums[1]) +
                        " bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR>\n"),
              std::string::npos);
    const std::vector<std::string> totals = TotalsCells(page);
    ASSERT_EQ(totals.size(), 14u) << page;
    for (int column = 1; column < 14; ++column) {
        const bool summed = column <= 5 || (column >= 10 && column <= 12);
        // Summed columns show the plain sum with thousands separators, without a label. All others
        // show an empty cell.
        EXPECT_EQ(totals[column], summed ? "<TD>" + Zest::FormatThousands(sums[column]) + "</TD>" : "<TD>&nbsp;</TD>")
            << "column " << column;
    }
}

TEST_F(ImageDumpTest, DumpCountsTheTexturesOfThe3DRenderer)
{
    TestApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    // Texture creation below needs the 3D renderer on; the assert confirms that it actually
    // started.
    app.Set3DEnabled(true, true);
    ASSERT_TRUE(app.Is3DEnabled());

    Zest::MemoryImage textured(&app);
    textured.Create(64, 64);
    FillImage(textured, 0xFF204060);
    textured.mFilePath = "textured";
    ASSERT_TRUE(app.mDisplay->mD3DInterface->CreateImageTexture(&textured));
    ASSERT_NE(textured.mTextureData, nullptr);
    const int32_t format = textured.mTextureData->mPixelFormat;
    const int64_t bytes = textured.mTextureData->mTexMemSize;
    ASSERT_GT(bytes, 0);
    // The page names the texture's pixel format. An unknown format maps to "?", which the cell
    // check below can never match.
    const char* const name = format == Zest::kPixelFormatA8R8G8B8   ? "A8R8G8B8"
                             : format == Zest::kPixelFormatA4R4G4B4 ? "A4R4G4B4"
                             : format == Zest::kPixelFormatR5G6B5   ? "R5G6B5"
                                                                    : "?";

    app.DumpImageList();
    const std::vector<std::vector<std::string>> rows = TableRows(ReadPage());
    const auto row = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& cells) {
        return !cells.empty() && cells.back() == "<TD>textured</TD>";
    });
    ASSERT_NE(row, rows.end());
    ASSERT_EQ(row->size(), 14u);
    // The total is 4*64*64 = 16,384 bytes of bits plus the texture memory the renderer reported.
    EXPECT_EQ((*row)[1], "<TD ALIGN=RIGHT>64 x 64<BR>" + Zest::FormatThousands(4 * 64 * 64 + bytes) + " bytes</TD>");
    EXPECT_EQ((*row)[5], std::string("<TD>Texture<BR>") + name + "<BR>" + Zest::FormatThousands(bytes) + "</TD>");
}

// Nearest sampling: each source pixel covers its share of the 64 x 64 thumbnail. The JPEG
// coding leaves the colours a little off.
TEST_F(ImageDumpTest, ThumbnailsSampleTheWholePictureAndStayEmptyWithoutPixels)
{
    TestApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    const uint32_t colours[2][4] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF},
                                    {0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF}};
    Zest::MemoryImage blocks(&app);
    blocks.Create(4, 2);
    uint32_t* const bits = blocks.GetBits();
    for (int y = 0; y < 2; ++y)
        std::copy_n(colours[y], 4, bits + y * 4);
    blocks.BitsChanged();
    blocks.mFilePath = "blocks";
    Zest::MemoryImage empty(&app);
    empty.mFilePath = "empty";
    // Pictures with no width or no height: nothing to sample.
    Zest::MemoryImage flat(&app);
    flat.Create(0, 5);
    flat.mFilePath = "flat";
    Zest::MemoryImage thin(&app);
    thin.Create(5, 0);
    thin.mFilePath = "thin";

    app.DumpImageList();
    const std::vector<std::vector<std::string>> rows = TableRows(ReadPage());
    const auto thumbnailOf = [&](const std::string& path) -> std::unique_ptr<ImageLib::Image> {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<std::string>& cells) {
            return !cells.empty() && cells.back() == "<TD>" + path + "</TD>";
        });
        if (row == rows.end())
            return nullptr;
        return ReadPicture(Dump() / Zest::FormatString("thumb%04d.jpg", static_cast<int>(row - rows.begin())));
    };
    // Compares blue, green and red, allowing 24 levels each for JPEG loss, and ignores alpha.
    const auto near = [](const uint32_t actual, const uint32_t expected) {
        for (const int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 24)
                return false;
        }
        return true;
    };

    const std::unique_ptr<ImageLib::Image> thumbnail = thumbnailOf("blocks");
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_EQ(thumbnail->mWidth, 64);
    ASSERT_EQ(thumbnail->mHeight, 64);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Scaling 4 x 2 pixels to 64 x 64 gives each source pixel a 16 x 32 area. Its centre
            // is at x*16+8, y*32+16; for example, pixel (3,1) is sampled at (56,48).
            const uint32_t actual = thumbnail->mBits[(y * 32 + 16) * 64 + x * 16 + 8];
            EXPECT_TRUE(near(actual, colours[y][x])) << std::hex << "block " << x << "," << y << ": 0x" << actual;
        }
    }
    // Images with no pixels still get a 64 x 64 thumbnail file, and it must be black.
    for (const char* path : {"empty", "flat", "thin"}) {
        const std::unique_ptr<ImageLib::Image> blank = thumbnailOf(path);
        ASSERT_NE(blank, nullptr) << path;
        ASSERT_EQ(blank->mWidth, 64);
        ASSERT_EQ(blank->mHeight, 64);
        EXPECT_TRUE(std::all_of(blank->mBits, blank->mBits + 64 * 64, [&](const uint32_t pixel) {
            return near(pixel, 0xFF000000);
        })) << path;
    }
}

TEST_F(ImageDumpTest, SecondDumpLeavesOnlyItsOwnFiles)
{
    TestApp app;
    InitApp(app);
    ASSERT_NE(app.mDisplay, nullptr);
    // Alive for the first dump only; resetting it before the second dump makes the second page one
    // row shorter.
    auto extra = std::make_unique<Zest::MemoryImage>(&app);
    extra->Create(3, 3);
    app.DumpImageList();
    const size_t firstRows = TableRows(ReadPage()).size();
    // A hand-written file and a subfolder in the dump folder must both be gone after the next
    // dump.
    Tests::WriteBytes(Dump() / "notes.txt", "kept by hand");
    Tests::WriteBytes(Dump() / "old" / "thumb9999.jpg", "");

    extra.reset();
    app.DumpImageList();
    const std::vector<std::vector<std::string>> rows = TableRows(ReadPage());
    ASSERT_EQ(rows.size() + 1, firstRows);
    std::set<std::string> expected{"imagelist.html"};
    for (size_t i = 0; i < rows.size(); ++i) {
        expected.insert(Zest::FormatString("thumb%04d.jpg", static_cast<int>(i)));
        ASSERT_GE(rows[i].size(), 2u) << "row " << i;
        // An image with zero width or zero height gets no picture file, so its row adds only a
        // thumbnail.
        if (rows[i][1].find("<TD ALIGN=RIGHT>0 x ") != 0 && rows[i][1].find(" x 0<BR>") == std::string::npos)
            expected.insert(Zest::FormatString("img%04d.png", static_cast<int>(i)));
    }
    // The folder holds nothing but the page and the files the current rows name.
    EXPECT_EQ(FileNames(Dump()), expected);
}

// An application without a display holds no images: the page is the table's frame and its
// totals.
TEST_F(ImageDumpTest, DumpWithoutImagesWritesTheEmptyTable)
{
    TestApp app;
    // Without Init nothing has registered, so the page has no rows.
    ASSERT_TRUE(app.mImageSet.empty());
    app.DumpImageList();
    const std::string page = ReadPage();
    const std::string head = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>";
    // This time the 25 characters taken include the newline that ends the time, which the check
    // below confirms.
    ASSERT_GT(page.size(), head.size() + 25);
    const std::string time = page.substr(head.size(), 25);
    // The whole page is fixed: no <TR> appears, the totals cells follow the TABLE tag directly,
    // and the summed columns read 0.
    EXPECT_EQ(page, head + time +
                        "</B></FONT><BR>\n"
                        "Total Image Allocation: 0 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>"
                        "<TD>Totals</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n"
                        "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                        "<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>&nbsp;</TD>\n"
                        "</TABLE></CENTER></BODY></HTML>\n");
    EXPECT_EQ(time.back(), '\n');
    // Only the page is written: there are no rows, so there are no pictures or thumbnails.
    EXPECT_EQ(FileNames(Dump()), std::set<std::string>{"imagelist.html"});
}

} // namespace
