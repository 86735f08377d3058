/*
 * Finds and loads a picture by file name through a table of per-format readers, and can merge a
 * companion alpha picture into it. GetImage runs FindImage for the colour picture and
 * FindAlphaImage for an underscore-named alpha picture. It then puts the alpha picture's low byte
 * into each pixel's top byte. The readers get their pixel buffers from CreateImageFor, which
 * refuses empty or oversized pictures and logs why a file was refused.
 */
#include "framework/resources/ImageLib.h"

#include "framework/app/common/Debug.h"
#include "framework/app/common/PixelBuffer.h"
#include "framework/resources/PakFile.h"

#include <cstddef>
#include <new>
#include <string_view>

namespace ImageLib {

// Colour given to an alpha picture found without a colour picture; only its low 24 bits are used.
uint32_t gAlphaComposeColor = 0xFFFFFF;

namespace {

using Reader = Image* (*)(const std::string&);

struct ReaderEntry {
    std::string_view mExtension;
    Reader mReader;
};

// The order matters: a name without extension takes the first format found on disk.
constexpr ReaderEntry kReaders[] = {
    {".tga", GetTGAImage},  {".jpg", GetJPEGImage},     {".png", GetPNGImage},
    {".gif", GetGIFImage},  {".j2k", GetJPEG2000Image}, {".jp2", GetJPEG2000Image},
};

// Only ASCII capitals are folded, so ".PNG" equals ".png" but other bytes must match exactly.
bool EqualsNoCase(const std::string_view a, const std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](const char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

Image* FindImage(const std::string& fileName)
{
    // A dot counts as an extension only after the last slash or backslash, so "dir.v2/pic" has
    // none and every reader is tried.
    const size_t dot = fileName.rfind('.');
    const size_t separator = fileName.find_last_of("\\/");
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    const std::string_view extension = hasExtension ? std::string_view(fileName).substr(dot) : std::string_view();
    const std::string base = hasExtension ? fileName.substr(0, dot) : fileName;

    // With an extension, only its matching entries run. "a/b.PNG" tries just the PNG reader, with
    // "a/b.png": the table's lowercase extension, not the caller's.
    for (const ReaderEntry& entry : kReaders) {
        if (!extension.empty() && !EqualsNoCase(extension, entry.mExtension))
            continue;
        if (Image* const image = entry.mReader(base + std::string(entry.mExtension)))
            return image;
    }
    return nullptr;
}

Image* FindAlphaImage(const std::string& fileName)
{
    const size_t separator = fileName.find_last_of("\\/");
    const size_t filePartStart = separator == std::string::npos ? 0 : separator + 1;
    // "dir/pic" is looked for as "dir/_pic" first, then as "dir/pic_".
    const std::string prefixed = fileName.substr(0, filePartStart) + "_" + fileName.substr(filePartStart);
    if (Image* const image = FindImage(prefixed))
        return image;
    return FindImage(fileName + "_");
}

bool FitsPixelLimit(const int64_t width, const int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

size_t PixelCount(const Image& image)
{
    return static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight);
}

} // namespace

Image::~Image()
{
    Zest::FreePixels(mBits);
}

uint32_t* Image::ReleaseBits()
{
    uint32_t* const bits = mBits;
    // The caller now owns the buffer; the image no longer frees it.
    mBits = nullptr;
    return bits;
}

std::unique_ptr<Image> CreateImage(const int64_t width, const int64_t height, const InitialPixels initialPixels)
{
    // Zero or negative sides fail here as well as sides beyond kMaxImagePixels.
    if (!FitsPixelLimit(width, height))
        return nullptr;
    // The word past the last pixel is the taker's (see ReleaseBits).
    const size_t count = static_cast<size_t>(width * height) + 1;
    uint32_t* const bits = Zest::NewPixels(count, initialPixels == InitialPixels::kTransparent);
    if (bits == nullptr)
        return nullptr;
    auto image = std::make_unique<Image>();
    image->mWidth = static_cast<int32_t>(width);
    image->mHeight = static_cast<int32_t>(height);
    image->mBits = bits;
    return image;
}

bool CheckImageSize(const std::string& fileName, const int64_t width, const int64_t height)
{
    if (FitsPixelLimit(width, height))
        return true;
    Zest::OutputDebug("Image file %s: %lld x %lld pixels is empty or more than the %lld pixels a picture may have\n",
                      fileName.c_str(), static_cast<long long>(width), static_cast<long long>(height),
                      static_cast<long long>(kMaxImagePixels));
    return false;
}

std::unique_ptr<Image> CreateImageFor(const std::string& fileName, const int64_t width, const int64_t height,
                                      const InitialPixels initialPixels)
{
    if (!CheckImageSize(fileName, width, height))
        return nullptr;
    // The size already passed its check, so a null result here means allocation failed.
    std::unique_ptr<Image> image = CreateImage(width, height, initialPixels);
    if (image == nullptr)
        RefuseImage(fileName, "out of memory for the picture");
    return image;
}

Image* RefuseImage(const std::string& fileName, const char* reason)
{
    Zest::OutputDebug("Image file %s: %s\n", fileName.c_str(), reason);
    return nullptr;
}

void PakFileCloser::operator()(Zest::PakFileHandle* file) const
{
    Zest::PakFClose(file);
}

Image* GetImage(const std::string& fileName, const bool lookForAlphaImage)
{
    std::unique_ptr<Image> image(FindImage(fileName));
    if (!lookForAlphaImage)
        return image.release();

    // Each alpha-picture lookup still tries every format when the name has no extension.
    std::unique_ptr<Image> alphaImage(FindAlphaImage(fileName));
    if (alphaImage == nullptr)
        return image.release();

    if (image == nullptr) {
        // Alone, the alpha picture's lowest byte becomes alpha over the compose colour. With the
        // default colour, 0xFF808080 becomes 0x80FFFFFF.
        const uint32_t color = gAlphaComposeColor & 0xFFFFFF;
        uint32_t* const bits = alphaImage->mBits;
        for (size_t i = 0; i < PixelCount(*alphaImage); ++i)
            bits[i] = (bits[i] << 24) | color;
        return alphaImage.release();
    }

    // When the sizes differ, the alpha picture is dropped and the colour picture is returned
    // unchanged.
    if (alphaImage->mWidth == image->mWidth && alphaImage->mHeight == image->mHeight) {
        uint32_t* const bits = image->mBits;
        const uint32_t* const alphaBits = alphaImage->mBits;
        // Shifting by 24 keeps only the alpha pixel's lowest byte, which replaces the colour
        // pixel's alpha byte.
        for (size_t i = 0; i < PixelCount(*image); ++i)
            bits[i] = (bits[i] & 0x00FFFFFF) | (alphaBits[i] << 24);
    }
    return image.release();
}

} // namespace ImageLib
