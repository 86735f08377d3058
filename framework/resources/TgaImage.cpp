// TGA: true-colour pictures of 32-bit pixels with 8 alpha bits and the first row at the
// top, stored raw (type 2) or run-length encoded (type 10). The pixel bytes B, G, R, A are
// the picture's own layout, so they are copied as they are. The ID field and a colour map,
// which a true-colour picture does not use, are skipped; other types and layouts are
// refused with a message.

#include "framework/resources/ImageLib.h"
#include "framework/resources/PakFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace ImageLib {

namespace {

constexpr int kHeaderSize = 18;
constexpr uint8_t kBitsPerPixel = 32;
constexpr int kBytesPerPixel = 4;
constexpr uint8_t kDescriptorTopDownAlpha8 = 0x28;
constexpr uint8_t kTypeTrueColor = 2;
constexpr uint8_t kTypeRunLengthTrueColor = 10;
constexpr uint8_t kColorMapPresent = 1;
constexpr uint8_t kRunPacketFlag = 0x80;
constexpr uint8_t kPacketCountMask = 0x7F;
constexpr int kMaxPacketPixels = 128;

uint16_t ReadLittleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The bytes from the current position to the end of the file, or -1 when the file cannot
// tell; the position is kept.
int64_t RemainingBytes(Zest::PakFileHandle* file)
{
    const int32_t position = Zest::PakFTell(file);
    if (position < 0 || Zest::PakFSeek(file, 0, SEEK_END) != 0)
        return -1;
    const int32_t end = Zest::PakFTell(file);
    if (end < position || Zest::PakFSeek(file, position, SEEK_SET) != 0)
        return -1;
    return end - position;
}

// The fewest bytes that can hold `pixelCount` pixels: raw, or in run packets of a header
// byte and one pixel for up to kMaxPacketPixels pixels each.
int64_t MinimumPixelBytes(const bool runLength, const int64_t pixelCount)
{
    if (!runLength)
        return pixelCount * kBytesPerPixel;
    return (pixelCount + kMaxPacketPixels - 1) / kMaxPacketPixels * (1 + kBytesPerPixel);
}

// Each packet is a header byte, whose low seven bits give the pixel count less one, then
// either one pixel repeated that often (high bit set) or that many pixels. Packets may run
// on across the end of a row, as older encoders write them, but not past the last pixel.
bool ReadRunLengthPixels(Zest::PakFileHandle* file, uint32_t* pixels, const size_t pixelCount)
{
    size_t done = 0;
    while (done < pixelCount) {
        uint8_t header = 0;
        if (Zest::PakFRead(&header, 1, 1, file) != 1)
            return false;
        const size_t count = (header & kPacketCountMask) + 1u;
        if (count > pixelCount - done)
            return false;
        if ((header & kRunPacketFlag) != 0) {
            uint32_t pixel = 0;
            if (Zest::PakFRead(&pixel, kBytesPerPixel, 1, file) != 1)
                return false;
            std::fill_n(pixels + done, count, pixel);
        } else if (Zest::PakFRead(pixels + done, kBytesPerPixel, static_cast<int>(count), file) != count) {
            return false;
        }
        done += count;
    }
    return true;
}

} // namespace

Image* GetTGAImage(const std::string& fileName)
{
    const PakFilePtr file(Zest::PakFOpen(fileName.c_str(), "rb"));
    if (file == nullptr)
        return nullptr;

    uint8_t header[kHeaderSize];
    if (Zest::PakFRead(header, kHeaderSize, 1, file.get()) != 1)
        return RefuseImage(fileName, "the file is shorter than a TGA header");
    const uint8_t idLength = header[0];
    const uint8_t colorMapType = header[1];
    const uint8_t imageType = header[2];
    if (imageType != kTypeTrueColor && imageType != kTypeRunLengthTrueColor)
        return RefuseImage(fileName, "only true-colour pictures, raw or run-length encoded, are read");
    if (colorMapType > kColorMapPresent)
        return RefuseImage(fileName, "unknown colour map type");
    if (header[16] != kBitsPerPixel || header[17] != kDescriptorTopDownAlpha8)
        return RefuseImage(fileName, "only 32-bit pixels with 8 alpha bits and the first row at the top are read");

    const int64_t colorMapBytes =
        colorMapType == kColorMapPresent ? int64_t{ReadLittleEndian16(header + 5)} * ((header[7] + 7) / 8) : 0;
    const int64_t skipped = idLength + colorMapBytes;
    const int64_t width = ReadLittleEndian16(header + 12);
    const int64_t height = ReadLittleEndian16(header + 14);
    if (!CheckImageSize(fileName, width, height))
        return nullptr;
    // Checked before the picture is made, so that a short file claiming a large picture
    // costs no memory.
    const bool runLength = imageType == kTypeRunLengthTrueColor;
    const int64_t remaining = RemainingBytes(file.get());
    if (remaining < skipped + MinimumPixelBytes(runLength, width * height))
        return RefuseImage(fileName, "the file is too short for the picture it declares");
    if (Zest::PakFSeek(file.get(), static_cast<int32_t>(kHeaderSize + skipped), SEEK_SET) != 0)
        return RefuseImage(fileName, "cannot skip the ID field and colour map");

    std::unique_ptr<Image> image = CreateImageFor(fileName, width, height, InitialPixels::kUndefined);
    if (image == nullptr)
        return nullptr;
    const size_t pixelCount = static_cast<size_t>(width * height);
    const bool read = runLength ? ReadRunLengthPixels(file.get(), image->mBits, pixelCount)
                                : Zest::PakFRead(image->mBits, kBytesPerPixel, static_cast<int>(pixelCount),
                                                 file.get()) == pixelCount;
    if (!read)
        return RefuseImage(fileName, "the pixel data is cut short or damaged");
    return image.release();
}

} // namespace ImageLib
