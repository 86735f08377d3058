// Two developer tools. A screenshot is the primary surface, the picture the player sees with
// the cursor on it, saved as the next numbered PNG in "_screenshots". The image dump empties
// "_dump" and writes into it every live image as a PNG with a 64 x 64 thumbnail, and
// imagelist.html, which lists the images largest first with the memory each form of their
// picture takes. Both folders are below the application-data folder.

#include "framework/app/ZestAppBase.h"

#include "framework/app/common/Assert.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureArrays.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/PakFile.h"
#include "platform/win32/Path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Zest {
namespace {

constexpr int kThumbnailSize = 64;
// The bytes of a palette: 256 ARGB words.
constexpr int64_t kPaletteBytes = 1024;

// Pixels that stay their owner's, lent to one of ImageLib's writers.
class LentPicture : public ImageLib::Image {
public:
    LentPicture(uint32_t* bits, const int width, const int height)
    {
        mBits = bits;
        mWidth = width;
        mHeight = height;
    }
    ~LentPicture() override { mBits = nullptr; }
    LentPicture(const LentPicture&) = delete;
    LentPicture& operator=(const LentPicture&) = delete;
};

// Screenshots.

// The number in a screenshot's name "image<number>.png", letters in either case as the
// system that names them matches "*.png"; -1 for any other name, and for a number beyond
// 64 bits, which no screenshot written here carries.
int64_t ScreenshotNumber(const std::string& name)
{
    const std::string lower = StringToLower(name);
    const std::string prefix = "image";
    const std::string suffix = ".png";
    if (lower.size() <= prefix.size() + suffix.size() || lower.compare(0, prefix.size(), prefix) != 0 ||
        lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const char* const first = lower.data() + prefix.size();
    const char* const last = lower.data() + lower.size() - suffix.size();
    int64_t number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last)
        return -1;
    return number;
}

// One past the largest screenshot number in the folder; 1 when it has none. -1 when the
// folder cannot be listed, or holds the largest number there is: a number taken blindly
// could overwrite an earlier screenshot.
int64_t NextScreenshotNumber(const std::string& folder)
{
    int64_t largest = 0;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(Win32::ToNativePath(folder), failure), end;
         !failure && entry != end; entry.increment(failure))
        largest = std::max(largest, ScreenshotNumber(entry->path().filename().string()));
    if (failure || largest == INT64_MAX)
        return -1;
    return largest + 1;
}

// The primary surface's pixels, read through a display image lent the surface for the
// moment; null when the surface cannot be read. The cursor thread draws on the primary
// surface under the display's lock, so the read holds it too: the cursor is neither moved
// nor drawn while the pixels are read.
std::unique_ptr<ImageLib::Image> ReadPrimarySurface(DDInterface& display)
{
    const CritLock lock(display.mCritSect);
    if (display.mPrimarySurface == nullptr)
        return nullptr;
    DDImage surfaceImage(&display);
    surfaceImage.SetSurface(display.mPrimarySurface);
    const uint32_t* const bits = surfaceImage.GetBits();
    // The image's hold on the surface ends here; the pixels read stay with it.
    surfaceImage.DeleteDDSurface();
    if (bits == nullptr)
        return nullptr;
    std::unique_ptr<ImageLib::Image> picture =
        ImageLib::CreateImage(surfaceImage.mWidth, surfaceImage.mHeight, ImageLib::InitialPixels::kUndefined);
    if (picture != nullptr)
        std::copy_n(bits, PixelCount(surfaceImage), picture->mBits);
    return picture;
}

// The image dump.

// The memory each form of an image's picture takes, in bytes; 0 for a form it lacks.
struct ImageMemory {
    int64_t mBits = 0;
    int64_t mPalette = 0;
    int64_t mSurface = 0;
    int64_t mTexture = 0;
    int64_t mNativeAlpha = 0;
    int64_t mRLAlpha = 0;
    int64_t mRLAdditive = 0;

    int64_t Total() const { return mBits + mPalette + mSurface + mTexture + mNativeAlpha + mRLAlpha + mRLAdditive; }

    void Add(const ImageMemory& other)
    {
        mBits += other.mBits;
        mPalette += other.mPalette;
        mSurface += other.mSurface;
        mTexture += other.mTexture;
        mNativeAlpha += other.mNativeAlpha;
        mRLAlpha += other.mRLAlpha;
        mRLAdditive += other.mRLAdditive;
    }
};

ImageMemory MeasureImage(const MemoryImage& image)
{
    const int64_t pixels = static_cast<int64_t>(PixelCount(image));
    const auto* const displayImage = dynamic_cast<const DDImage*>(&image);
    ImageMemory memory;
    memory.mBits = image.mBits != nullptr ? 4 * pixels : 0;
    memory.mPalette = image.mColorTable != nullptr ? pixels + kPaletteBytes : 0;
    memory.mSurface = displayImage != nullptr && displayImage->mSurface != nullptr ? 4 * pixels : 0;
    memory.mTexture = image.mTextureData != nullptr ? image.mTextureData->mTexMemSize : 0;
    // A palettised image's premultiplied form is a second palette.
    if (image.mNativeAlphaData != nullptr)
        memory.mNativeAlpha = image.mColorTable != nullptr ? kPaletteBytes : 4 * pixels;
    memory.mRLAlpha = image.mRLAlphaData != nullptr ? pixels : 0;
    memory.mRLAdditive = image.mRLAdditiveData != nullptr ? pixels : 0;
    return memory;
}

struct MeasuredImage {
    MemoryImage* mImage;
    ImageMemory mMemory;
};

// The text as HTML shows it literally.
std::string EscapeHTML(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string Cell(const std::string& content) { return "<TD>" + content + "</TD>\n"; }

// A form's cell: its name and bytes, or an empty cell when the image lacks it.
std::string MemoryCell(const std::string& name, const int64_t bytes)
{
    return Cell(bytes == 0 ? "&nbsp;" : name + "<BR>" + FormatThousands(bytes));
}

std::string FlagCell(const char* name, const bool set) { return Cell(set ? name : "&nbsp;"); }

// "Www Mmm dd hh:mm:ss yyyy" and a line break, in local time.
std::string LocalTimeLine()
{
    const std::time_t now = std::time(nullptr);
    char text[26] = {};
    return ctime_r(&now, text) != nullptr ? text : "\n";
}

std::string ImageRow(const int index, const MeasuredImage& measured)
{
    const MemoryImage& image = *measured.mImage;
    const ImageMemory& memory = measured.mMemory;
    std::string row = "<TR>\n";
    row += FormatString("<TD><A HREF=img%04d.png><IMG SRC=thumb%04d.jpg WIDTH=64 HEIGHT=64></A></TD>\n", index, index);
    row += "<TD ALIGN=RIGHT>" +
           FormatString("%d x %d<BR>%s bytes", image.mWidth, image.mHeight, FormatThousands(memory.Total()).c_str()) +
           "</TD>\n";
    row += MemoryCell("mBits", memory.mBits);
    row += MemoryCell("Palletized", memory.mPalette);
    row += MemoryCell("DDSurface", memory.mSurface);
    const int32_t textureFormat = image.mTextureData != nullptr ? image.mTextureData->mPixelFormat : 0;
    row += MemoryCell(std::string("Texture<BR>") + TextureFormatName(textureFormat), memory.mTexture);
    row += FlagCell("Volatile", image.mIsVolatile);
    row += FlagCell("Forced", image.mForcedMode);
    row += FlagCell("HasAlpha", image.mHasAlpha);
    row += FlagCell("HasTrans", image.mHasTrans);
    row += MemoryCell("NativeAlpha", memory.mNativeAlpha);
    row += MemoryCell("RLAlpha", memory.mRLAlpha);
    row += MemoryCell("RLAdditive", memory.mRLAdditive);
    row += Cell(image.mFilePath.empty() ? "&nbsp;" : EscapeHTML(image.mFilePath));
    row += "</TR>\n";
    return row;
}

// The cells after the last row: the sums of the byte columns, empty cells under the flags
// and the file name.
std::string TotalsCells(const ImageMemory& totals)
{
    std::string cells = Cell("Totals");
    for (const int64_t bytes : {totals.Total(), totals.mBits, totals.mPalette, totals.mSurface, totals.mTexture})
        cells += Cell(FormatThousands(bytes));
    for (int flag = 0; flag < 4; ++flag)
        cells += Cell("&nbsp;");
    for (const int64_t bytes : {totals.mNativeAlpha, totals.mRLAlpha, totals.mRLAdditive})
        cells += Cell(FormatThousands(bytes));
    cells += Cell("&nbsp;");
    return cells;
}

// Nearest sampling of width x height pixels; transparent black without pixels.
std::unique_ptr<ImageLib::Image> MakeThumbnail(const uint32_t* bits, const int width, const int height)
{
    std::unique_ptr<ImageLib::Image> thumbnail = ImageLib::CreateImage(kThumbnailSize, kThumbnailSize);
    if (thumbnail == nullptr || bits == nullptr || width <= 0 || height <= 0)
        return thumbnail;
    for (int y = 0; y < kThumbnailSize; ++y) {
        const int64_t sourceY = static_cast<int64_t>((y + 0.5) * height) / kThumbnailSize;
        ZEST_ASSERT(sourceY < height);
        for (int x = 0; x < kThumbnailSize; ++x) {
            const int64_t sourceX = static_cast<int64_t>((x + 0.5) * width) / kThumbnailSize;
            ZEST_ASSERT(sourceX < width);
            thumbnail->mBits[y * kThumbnailSize + x] = bits[sourceY * width + sourceX];
        }
    }
    return thumbnail;
}

// The image's thumbnail and, when it has pixels, its whole picture, from a copy, so that
// the image keeps the forms it holds.
void WriteImageFiles(const std::string& folder, const int index, const MemoryImage& image)
{
    MemoryImage copy(image);
    uint32_t* const bits = copy.GetBits();
    const std::unique_ptr<ImageLib::Image> thumbnail = MakeThumbnail(bits, copy.mWidth, copy.mHeight);
    const std::string thumbnailPath = folder + FormatString("thumb%04d.jpg", index);
    if (thumbnail == nullptr || !ImageLib::WriteJPEGImage(thumbnailPath, thumbnail.get()))
        OutputDebug("The thumbnail %s could not be written.\n", thumbnailPath.c_str());
    if (bits == nullptr || PixelCount(copy) == 0)
        return;
    const LentPicture picture(bits, copy.mWidth, copy.mHeight);
    const std::string picturePath = folder + FormatString("img%04d.png", index);
    if (!ImageLib::WritePNGImage(picturePath, &picture))
        OutputDebug("The picture %s could not be written.\n", picturePath.c_str());
}

void WritePage(const std::string& path, const std::string& page)
{
    if (!WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(page.data()), page.size()))
        OutputDebug("The image list %s could not be written.\n", path.c_str());
}

} // namespace

void ZestAppBase::SaveScreenshot()
{
    if (mDisplay == nullptr || mDisplay->mPrimarySurface == nullptr)
        return;
    const std::string folder = GetAppDataFolder() + "_screenshots";
    CreateDirectories(folder);
    const int64_t number = NextScreenshotNumber(folder);
    if (number < 0) {
        OutputDebug("No screenshot: the folder %s cannot be listed or holds no free number.\n", folder.c_str());
        return;
    }
    const std::unique_ptr<ImageLib::Image> picture = ReadPrimarySurface(*mDisplay);
    if (picture == nullptr)
        return;
    const std::string path = folder + "/image" + std::to_string(number) + ".png";
    if (!ImageLib::WritePNGImage(path, picture.get()))
        OutputDebug("The screenshot %s could not be written.\n", path.c_str());
    // The time spent writing is not owed to the updates.
    ResetPendingTime();
}

void ZestAppBase::DumpImageList()
{
    const std::string folder = GetAppDataFolder() + "_dump";
    DeleteFilesRecursive(folder);
    CreateDirectories(folder);

    // The loading thread adds images under the display's lock, and images leave the set
    // under it. It is held for the whole dump, not just the walk, so that no listed image
    // unregisters before its files are written; it is recursive, so the copies made for the
    // pictures register under it too. The loading and cursor threads wait meanwhile.
    std::unique_ptr<CritLock> lock;
    if (mDisplay != nullptr)
        lock = std::make_unique<CritLock>(mDisplay->mCritSect);

    std::vector<MeasuredImage> images;
    images.reserve(mImageSet.size());
    ImageMemory totals;
    for (MemoryImage* const image : mImageSet) {
        images.push_back({image, MeasureImage(*image)});
        totals.Add(images.back().mMemory);
    }
    std::stable_sort(images.begin(), images.end(), [](const MeasuredImage& a, const MeasuredImage& b) {
        return a.mMemory.Total() > b.mMemory.Total();
    });

    std::string page = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" + LocalTimeLine() + "</B></FONT><BR>\n";
    page += "Total Image Allocation: " + FormatThousands(totals.Total()) + " bytes<BR>";
    page += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
    for (size_t index = 0; index < images.size(); ++index) {
        page += ImageRow(static_cast<int>(index), images[index]);
        WriteImageFiles(folder + "\\", static_cast<int>(index), *images[index].mImage);
    }
    page += TotalsCells(totals);
    page += "</TABLE></CENTER></BODY></HTML>\n";
    WritePage(folder + "\\imagelist.html", page);
}

} // namespace Zest
