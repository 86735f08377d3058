/*
 * Tests ImageLib's PNG, JPEG, GIF and TGA readers and writers, its size limit, the search GetImage
 * makes over extensions and the merging of a separate alpha picture. Each fixture file is built in
 * the test: PNG with libpng's writer, JPEG with libjpeg, and GIF and TGA byte by byte, with a
 * small LZW encoder for GIF. Most tests write a file into the fixture's temporary folder and read
 * it back through ImageLib. The result is compared as 32-bit 0xAARRGGBB words, either with a
 * libpng or libjpeg decoding of the same file or with pixels worked out here.
 */
#include "framework/resources/ImageLib.h"

#include "platform/win32/DebugOutput.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

using ImageLib::Image;
using ImagePtr = std::unique_ptr<Image>;
using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

// Copies the picture as width x height words in row order, so one vector comparison checks every
// pixel and the pixel count together. The product is taken in size_t, not int.
Pixels PixelsOf(const Image& image)
{
    return Pixels(image.mBits, image.mBits + static_cast<size_t>(image.mWidth) * image.mHeight);
}

// Binary mode keeps the bytes as they are. The ASSERT ends only this helper, so the calling test
// records the failure and carries on.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    // A path in a folder that does not exist fails to open here, and the check below reports it.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

// Reads the whole file into memory, which the truncation and corruption tests then cut or patch.
Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Low byte first, as GIF and TGA store their sizes: 40000 (0x9C40) is written as 0x40, 0x9C. Bits
// above the 16th are dropped.
void AppendLe16(Bytes& out, const int value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Fills the picture row by row at index y * width + x. It uses CreateImage's result without a null
// check, so the size must lie inside the limit.
ImagePtr MakeImage(const int width, const int height, const std::function<uint32_t(int, int)>& pixel)
{
    ImagePtr image = ImageLib::CreateImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->mBits[y * width + x] = pixel(x, y);
    return image;
}

// Each test works in a fresh temporary folder, removed afterwards.
class ImageFilesTest : public ::testing::Test {
protected:
    // Names a file inside the temporary folder. Nothing is created, so a path through a subfolder
    // needs that folder made first.
    std::string Path(const std::string& name) const { return mFolder.File(name).string(); }

    const Tests::TemporaryFolder mFolder;
};

// These five fixtures behave alike. The separate names only group the tests by format.
class ImageTest : public ImageFilesTest {};
class PngTest : public ImageFilesTest {};
class JpegTest : public ImageFilesTest {};
class GifTest : public ImageFilesTest {};
class TgaTest : public ImageFilesTest {};

// ---- PNG fixtures, written with libpng's own writer ----

struct PngKind {
    // Used for the file name and the scoped trace.
    const char* mName;
    int mColorType;
    int mBitDepth;
    // Adam7 when set; the writer then sends every row once per pass.
    bool mInterlaced;
};

// Palette and grey pictures have one sample per pixel, which is the default case.
int PngChannels(const int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// Known samples with every kind of variety: 16-bit ones have a low byte that differs from
// the high byte, so a reader that kept the wrong byte would show.
Bytes PngRow(const PngKind& kind, const uint32_t width, const uint32_t y)
{
    // Each sample value comes from x, y and the channel. Rows shorter than a byte per sample pack
    // their samples from the high bits down, as PNG requires.
    const int channels = PngChannels(kind.mColorType);
    const int depth = kind.mBitDepth;
    // Palette indices stay below the number of palette entries written, at most 16, so every index
    // has a colour.
    const int paletteSize = std::min(16, 1 << depth);
    // Bytes per row round up: 13 grey pixels at 2 bits give 26 bits, so 4 bytes. The row starts
    // zeroed, which the |= below needs.
    Bytes row((width * channels * depth + 7) / 8);
    for (uint32_t x = 0; x < width; ++x) {
        for (int c = 0; c < channels; ++c) {
            const uint32_t i = x * channels + c;
            // Stored big-endian, high byte first. XOR with 0x11 makes the low byte differ from the
            // high byte in every sample.
            if (depth == 16) {
                const uint8_t high = static_cast<uint8_t>(x * 29 + y * 53 + c * 101);
                row[i * 2] = high;
                row[i * 2 + 1] = high ^ 0x11;
            } else if (kind.mColorType == PNG_COLOR_TYPE_PALETTE) {
                // The shift puts sample i in its slot within its byte. With depth 4, i = 0 is
                // shifted by 4 into the high nibble and i = 1 by 0 into the low nibble.
                row[i * depth / 8] |= static_cast<uint8_t>(((x + 2 * y) % paletteSize) << (8 - depth - i * depth % 8));
            } else {
                // Reduced modulo 2^depth so that the sample fits its bits: at depth 2 it is 0 to
                // 3.
                const uint32_t sample = ((x * 3 + y * 5 + c * 7) * 37) % (1u << depth);
                row[i * depth / 8] |= static_cast<uint8_t>(sample << (8 - depth - i * depth % 8));
            }
        }
    }
    return row;
}

// Rows come from `row`; an interlaced file is written pass by pass from the full rows.
void WritePngFile(const std::string& path, const PngKind& kind, const uint32_t width, const uint32_t height,
                  const std::function<Bytes(uint32_t)>& row)
{
    FILE* const file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // No error callbacks are given, so libpng's own error handling is in force.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, kind.mBitDepth, kind.mColorType,
                 kind.mInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.mColorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                          static_cast<png_byte>(i * 5)};
        // The entry count is limited to what the depth can index: 2 entries at depth 1, 16 at
        // depths 4 and 8.
        png_set_PLTE(png, info, palette, std::min(16, 1 << kind.mBitDepth));
        // Shorter than the palette: the remaining entries are opaque.
        const png_byte alpha[] = {0, 64, 128, 255, 7};
        // At depth 1 only the first two alphas are used, so such a palette gets alphas 0 and 64.
        png_set_tRNS(png, info, alpha, std::min(5, 1 << kind.mBitDepth), nullptr);
    }
    png_write_info(png, info);
    // 7 passes for an interlaced file and 1 otherwise. libpng takes from each full row the pixels
    // that belong to the current pass, so every row is handed over on every pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < height; ++y)
            png_write_row(png, row(y).data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Writes rows from PngRow, whose samples depend only on the kind, the width and the row.
void WriteSamplePng(const std::string& path, const PngKind& kind, const uint32_t width, const uint32_t height)
{
    WritePngFile(path, kind, width, height, [&](const uint32_t y) { return PngRow(kind, width, y); });
}

// libpng's simplified reader, taking 16-bit files without colour-space chunks as sRGB so
// that it only reduces the samples to 8 bits.
Pixels DecodeWithLibpng(const std::string& path)
{
    // The simplified API needs the structure zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure the result is empty, so a caller's size check also catches a file libpng could
    // not read.
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Bytes B, G, R, A per pixel. Read as a little-endian 32-bit word, that is 0xAARRGGBB, the
    // layout ImageLib's pictures are compared in.
    image.format = PNG_FORMAT_BGRA;
    Pixels pixels(static_cast<size_t>(image.width) * image.height);
    // A row stride of 0 lets libpng lay the rows out one after another, matching the width x
    // height vector.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}

// ---- JPEG fixtures, written and decoded with libjpeg ----

// How a fixture is coded, where it differs from libjpeg's defaults.
struct JpegCoding {
    // Passed to jpeg_simple_progression after the defaults are set, so the file is coded in
    // several scans.
    bool mProgressive = false;
    // Huffman tables made for the picture, with which a flat block takes 2 bits.
    bool mOptimized = false;
    // Colour kept at full resolution (4:4:4) instead of halved both ways.
    bool mFullChroma = false;
    // A restart marker after every this many block rows; 0 for none.
    int mRestartRows = 0;
};

// Samples are in row order, with width * components bytes per row and the components of each pixel
// side by side.
void WriteJpegFile(const std::string& path, const int width, const int height, const int components,
                   const J_COLOR_SPACE space, const Bytes& samples, const JpegCoding& coding = {})
{
    FILE* const file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // libjpeg's standard error manager, which ends the process on a fatal error instead of
    // returning.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // The input colour space must be set before jpeg_set_defaults, which chooses the component
    // setup from it.
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    if (coding.mProgressive)
        jpeg_simple_progression(&info);
    info.optimize_coding = coding.mOptimized;
    // Only the first component's factors are set to 1; the defaults leave the chroma components at
    // 1 already, so the colour is not subsampled.
    if (coding.mFullChroma)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    info.restart_in_rows = coding.mRestartRows;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is non-const. The offset of the next scanline is next_scanline *
        // width * components bytes.
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Builds the same words ImageLib's reader is expected to give: opaque, 0xFFRRGGBB. A grey sample
// is copied into all three channels, so 0x80 becomes 0xFF808080.
Pixels DecodeWithLibjpeg(const std::string& path)
{
    FILE* const file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // TRUE makes libjpeg require a picture, not just tables.
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    Bytes line(info.output_width * components);
    Pixels pixels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&info, &row, 1);
        for (size_t x = 0; x < info.output_width; ++x) {
            const uint8_t* const s = &line[x * components];
            pixels.push_back(components == 1 ? 0xFF000000u | s[0] * 0x010101u
                                             : 0xFF000000u | s[0] << 16 | s[1] << 8 | s[2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixels;
}

// Component 0 depends only on x, so a grey picture is a horizontal ramp. Later components also
// change with y and wrap past 255: at y = 255 and c = 2 the y term alone is 1530.
Bytes RampSamples(const int width, const int height, const int components)
{
    Bytes samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                samples.push_back(static_cast<uint8_t>(x * 4 + y * 3 * c + c * 20));
    return samples;
}

// ---- GIF fixtures, encoded here byte by byte ----

// The LZW code stream of `indices`, in sub-blocks ending with the empty one. Once the code
// table is full, `fullTableCodes` more codes are sent with the table as it is before the
// clear code (a deferred clear); kNeverClear keeps the full table to the end.
constexpr size_t kNeverClear = SIZE_MAX;

// Each table entry maps a pair of (code so far, next index) to a new code. The loop extends the
// current string while that pair is in the table, so every emitted code stands for the longest
// string already known.
Bytes LzwEncode(const Bytes& indices, const int minCodeSize, const size_t fullTableCodes = 0)
{
    // The clear code is 2^minCodeSize and the end code follows it, so the first free code is clear
    // + 2: with minCodeSize 2 these are 4, 5 and 6.
    const int clear = 1 << minCodeSize;
    Bytes data;
    // Codes are packed least-significant bit first. A byte is sent as soon as eight bits have
    // gathered, and the rest stay in bits.
    uint32_t bits = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    const auto emit = [&](const int code) {
        bits |= static_cast<uint32_t>(code) << bitCount;
        for (bitCount += codeSize; bitCount >= 8; bitCount -= 8, bits >>= 8)
            data.push_back(static_cast<uint8_t>(bits));
    };
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    size_t codesSinceFull = 0;
    // The decoder adds each entry one code later than the encoder, so the code size grows
    // once the entry just added no longer fits.
    const auto added = [&] {
        // With codes of 3 bits and next starting at 6, entries 6 and 7 keep the size at 3. Adding
        // entry 8 makes next 9, which exceeds 8, so the size becomes 4. The size stops at 12 bits.
        if (++next > (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };
    emit(clear);
    // At least one index is expected, since the first one is read unconditionally.
    int current = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({current, indices[i]});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        // New entries stop at code 4095, the last one a 12-bit code can name.
        if (next < 4096) {
            table[{current, indices[i]}] = next;
            added();
        }
        // The postfix increment compares the count before raising it. With fullTableCodes 0 the
        // clear follows the code that filled the table; with 300 it comes after 300 further codes;
        // kNeverClear is never reached, so no clear is sent.
        if (next == 4096 && codesSinceFull++ == fullTableCodes) {
            emit(clear);
            codesSinceFull = 0;
            table.clear();
            // After a clear the encoder starts over exactly as at the beginning, with an empty
            // table and the smallest code size.
            codeSize = minCodeSize + 1;
            next = clear + 2;
        }
        current = indices[i];
    }
    emit(current);
    // The decoder makes an entry after the last data code too, so the code size is brought level
    // with it before the end code is sent.
    added();
    emit(clear + 1);
    // A partly filled last byte is sent with its unused high bits zero.
    if (bitCount > 0)
        data.push_back(static_cast<uint8_t>(bits));

    Bytes blocks;
    // Sub-blocks of at most 255 bytes, each led by its length: 600 bytes of data become blocks of
    // 255, 255 and 90, then the empty block.
    for (size_t start = 0; start < data.size(); start += 255) {
        const size_t count = std::min<size_t>(255, data.size() - start);
        blocks.push_back(static_cast<uint8_t>(count));
        blocks.insert(blocks.end(), data.begin() + start, data.begin() + start + count);
    }
    blocks.push_back(0);
    return blocks;
}

// Three bytes per entry, red first, from 0xRRGGBB.
void AppendColorTable(Bytes& out, const Pixels& table)
{
    for (const uint32_t rgb : table)
        out.insert(out.end(),
                   {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
}

// Table sizes must be powers of two from 2 to 256.
uint8_t ColorTableFlags(const Pixels& table)
{
    // An empty table gives flags 0, meaning no table.
    if (table.empty())
        return 0;
    int bits = 0;
    // Finds the smallest bits with 2 << bits at least the table size. For 4 entries that is 1,
    // giving 0x81; for 16 it is 3, giving 0x83. The field gives the size as 2^(bits + 1).
    while ((2u << bits) < table.size())
        ++bits;
    return static_cast<uint8_t>(0x80 | bits);
}

struct GifPicture {
    GifPicture(const int width, const int height, Bytes indices = {})
        : mWidth(width), mHeight(height), mIndices(std::move(indices))
    {
    }

    int mWidth;
    int mHeight;
    // An interlaced picture's rows are listed in pass order here, not top to bottom.
    Bytes mIndices; // in file order
    Pixels mLocalTable;
    bool mInterlaced = false;
    // A code size of 2 allows indices 0 to 3, which covers kGifTable.
    int mMinCodeSize = 2;
};

// Version 89a, a 1 x 1 logical screen, background index 0 and aspect 0. The tests take the
// picture's size from the image descriptor, so the screen size plays no part.
Bytes GifHeader(const Pixels& globalTable)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    AppendLe16(out, 1);
    AppendLe16(out, 1);
    out.insert(out.end(), {ColorTableFlags(globalTable), 0, 0});
    AppendColorTable(out, globalTable);
    return out;
}

Bytes GraphicControl(const int transparentIndex)
{
    // Extension label 0xF9 with a 4-byte block. Flags 1 marks the index as transparent, the delay
    // is 0 and a zero byte ends the block.
    return {'!', 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(transparentIndex), 0};
}

// The extensions go before the image descriptor. The descriptor places the picture at 0, 0; its
// flags byte carries the local table size and 0x40 for interlacing. Then come the code size, the
// coded data and the trailer.
Bytes GifFile(const Pixels& globalTable, const Bytes& extensions, const GifPicture& picture,
              const size_t fullTableCodes = 0)
{
    Bytes out = GifHeader(globalTable);
    out.insert(out.end(), extensions.begin(), extensions.end());
    out.push_back(',');
    AppendLe16(out, 0);
    AppendLe16(out, 0);
    AppendLe16(out, picture.mWidth);
    AppendLe16(out, picture.mHeight);
    out.push_back(ColorTableFlags(picture.mLocalTable) | (picture.mInterlaced ? 0x40 : 0));
    AppendColorTable(out, picture.mLocalTable);
    out.push_back(static_cast<uint8_t>(picture.mMinCodeSize));
    const Bytes data = LzwEncode(picture.mIndices, picture.mMinCodeSize, fullTableCodes);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(';');
    return out;
}

// Four entries, so indices 0 to 3 have colours and index 1 is 0xFF0000.
const Pixels kGifTable = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};

// The expected reading of indices: an index with a table entry gives that colour made opaque (1
// gives 0xFFFF0000), and any other index gives 0, transparent black.
Pixels Opaque(const Pixels& table, const Bytes& indices)
{
    Pixels pixels;
    for (const uint8_t index : indices)
        pixels.push_back(index < table.size() ? 0xFF000000u | table[index] : 0u);
    return pixels;
}

// ---- TGA fixtures ----

constexpr uint8_t kTgaTrueColor = 2;
// Type 10 holds run-length packets of the same 32-bit pixels that type 2 stores one after another.
constexpr uint8_t kTgaRunLengthTrueColor = 10;

// The 18-byte header and the ID field, without a colour map.
Bytes TgaHeader(const uint8_t type, const std::string& id, const int width, const int height,
                const uint8_t bitsPerPixel = 32, const uint8_t descriptor = 0x28)
{
    // Byte 0 is the ID length, which the cast limits to 255. Byte 1 is 0 for no colour map, byte 2
    // is the type, and the colour-map specification and the origin stay zero.
    Bytes out = {static_cast<uint8_t>(id.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendLe16(out, width);
    AppendLe16(out, height);
    // The default descriptor 0x28 has bit 5 set for rows stored top down and 8 in its low bits for
    // an 8-bit alpha channel.
    out.insert(out.end(), {bitsPerPixel, descriptor});
    out.insert(out.end(), id.begin(), id.end());
    return out;
}

// Four bytes per pixel in the order B, G, R, A, whatever bit count the header states.
void AppendTgaPixels(Bytes& out, const Pixels& pixels)
{
    for (const uint32_t pixel : pixels)
        out.insert(out.end(), {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 24)});
}

Bytes TgaFile(const int width, const int height, const uint8_t bitsPerPixel, const uint8_t descriptor,
              const Pixels& pixels)
{
    Bytes out = TgaHeader(kTgaTrueColor, "", width, height, bitsPerPixel, descriptor);
    AppendTgaPixels(out, pixels);
    return out;
}

// A run-length packet: `count` copies of one pixel, or `count` pixels as they are.
void AppendTgaRun(Bytes& out, const int count, const uint32_t pixel)
{
    // The high bit marks a run, and the low seven bits hold count - 1, so count must be 1 to 128;
    // 128 gives 0xFF.
    out.push_back(static_cast<uint8_t>(0x80 | (count - 1)));
    AppendTgaPixels(out, {pixel});
}

void AppendTgaRaw(Bytes& out, const Pixels& pixels)
{
    // Without the high bit the packet is raw; 128 pixels give 0x7F.
    out.push_back(static_cast<uint8_t>(pixels.size() - 1));
    AppendTgaPixels(out, pixels);
}

// Six pixels with different alpha values, from 0x00 to 0xFE, so a reader that changed or dropped
// alpha would show.
const Pixels kTgaPixels = {0x80112233, 0xFF445566, 0x00778899, 0x01AABBCC, 0xFEDDEEFF, 0x7F000000};

// ==== PNG ====

TEST_F(PngTest, EveryKindDecodesLikeLibpng)
{
    // Every colour type at each bit depth the tests try, plus interlaced versions of four of them.
    const PngKind kinds[] = {
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false},    {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false},    {"grey1", PNG_COLOR_TYPE_GRAY, 1, false},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, false},          {"grey4", PNG_COLOR_TYPE_GRAY, 4, false},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, false},          {"grey16", PNG_COLOR_TYPE_GRAY, 16, false},
        {"greyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, {"greyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false},            {"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},     {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {"interlacedPalette4", PNG_COLOR_TYPE_PALETTE, 4, true}, {"interlacedGrey2", PNG_COLOR_TYPE_GRAY, 2, true},
        {"interlacedRgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},  {"interlacedRgb16", PNG_COLOR_TYPE_RGB, 16, true},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.mName);
        const std::string path = Path(std::string(kind.mName) + ".png");
        // The odd size, 13 x 11, makes rows of sub-byte samples end partway through a byte: 13
        // one-bit pixels fill 2 bytes, with 3 bits to spare.
        WriteSamplePng(path, kind, 13, 11);
        // An interlaced file must give the pixels of its non-interlaced twin, which serves
        // as reference because libpng's simplified reader decodes interlaced 16-bit
        // files wrongly.
        PngKind twin = kind;
        twin.mInterlaced = false;
        // The twin is rewritten on each loop pass, so it always matches the current kind.
        WriteSamplePng(Path("twin.png"), twin, 13, 11);
        const Pixels expected = DecodeWithLibpng(Path("twin.png"));
        // Fails here if libpng could not read the twin, since the decoder then returns nothing.
        ASSERT_EQ(expected.size(), 13u * 11u);
        const ImagePtr image(ImageLib::GetPNGImage(path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 13);
        EXPECT_EQ(image->GetHeight(), 11);
        EXPECT_EQ(PixelsOf(*image), expected);
    }
}

TEST_F(PngTest, WrittenPictureReadsBackWordForWord)
{
    // All four channels change across the picture, alpha included, so a round trip that lost or
    // reordered any byte would show.
    const ImagePtr picture =
        MakeImage(17, 9, [](int x, int y) { return static_cast<uint32_t>(x * 0x0F1E2D3Cu + y * 0x11335577u); });
    ASSERT_TRUE(ImageLib::WritePNGImage(Path("out.png"), picture.get()));
    const ImagePtr image(ImageLib::GetPNGImage(Path("out.png")));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 17);
    EXPECT_EQ(image->GetHeight(), 9);
    // PNG keeps every bit, so the words must match exactly, alpha included.
    EXPECT_EQ(PixelsOf(*image), PixelsOf(*picture));
}

TEST_F(PngTest, HeaderClaimingMoreThanTheSizeLimitIsRefused)
{
    // A valid, tiny file for a 20000 x 20000 picture: without the limit it would decode.
    const PngKind kind{"huge", PNG_COLOR_TYPE_GRAY, 1, false};
    // One row of 20000 one-bit pixels is 2500 bytes. All zero, they compress to almost nothing,
    // although the picture has 400,000,000 pixels.
    const Bytes blankRow(2500);
    WritePngFile(Path("huge.png"), kind, 20000, 20000, [&](uint32_t) { return blankRow; });
    EXPECT_EQ(ImageLib::GetPNGImage(Path("huge.png")), nullptr);
}

// ==== JPEG ====

TEST_F(JpegTest, DecodesLikeLibjpeg)
{
    struct Case {
        const char* mName;
        int mComponents;
        J_COLOR_SPACE mSpace;
        bool mProgressive;
    };
    // Colour, grey, and colour in a progressive file.
    const Case cases[] = {
        {"rgb", 3, JCS_RGB, false},
        {"grey", 1, JCS_GRAYSCALE, false},
        {"progressiveRgb", 3, JCS_RGB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string path = Path(std::string(c.mName) + ".jpg");
        // The size, 37 x 21, is not a multiple of 8, so the blocks at the right and bottom edges
        // are partly outside the picture.
        WriteJpegFile(path, 37, 21, c.mComponents, c.mSpace, RampSamples(37, 21, c.mComponents),
                      {.mProgressive = c.mProgressive});
        const ImagePtr image(ImageLib::GetJPEGImage(path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 37);
        EXPECT_EQ(image->GetHeight(), 21);
        // Checks the reader against libjpeg's decoding of the same file, so the samples must match
        // exactly.
        EXPECT_EQ(PixelsOf(*image), DecodeWithLibjpeg(path));
    }
}

TEST_F(JpegTest, WrittenPictureReadsBackWithinToleranceAndOpaque)
{
    const ImagePtr picture = MakeImage(48, 40, [](int x, int y) {
        // Alpha changes with x but JPEG keeps no alpha. Blue is 100 + x - y, which stays between
        // 61 and 147 for this size, so no channel wraps.
        return static_cast<uint32_t>(x * 37) << 24 | static_cast<uint32_t>(x * 3 << 16 | y * 4 << 8 | (100 + x - y));
    });
    ASSERT_TRUE(ImageLib::WriteJPEGImage(Path("out.jpg"), picture.get()));
    const ImagePtr image(ImageLib::GetJPEGImage(Path("out.jpg")));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 48);
    ASSERT_EQ(image->GetHeight(), 40);
    for (size_t i = 0; i < 48 * 40; ++i) {
        const uint32_t got = image->mBits[i];
        const uint32_t want = picture->mBits[i];
        // Alpha must come back as 0xFF whatever was written.
        ASSERT_EQ(got >> 24, 0xFFu) << i;
        // Lossy coding moves each colour channel by at most 8 in this picture.
        for (const int shift : {0, 8, 16})
            ASSERT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 8) << i;
    }
}

TEST_F(JpegTest, CmykAndEmptyFilesAreRefusedAndShortFilesDecodeToFullSize)
{
    // Four components in CMYK must be refused.
    WriteJpegFile(Path("cmyk.jpg"), 8, 8, 4, JCS_CMYK, RampSamples(8, 8, 4));
    EXPECT_EQ(ImageLib::GetJPEGImage(Path("cmyk.jpg")), nullptr);
    WriteFile(Path("empty.jpg"), {});
    EXPECT_EQ(ImageLib::GetJPEGImage(Path("empty.jpg")), nullptr);
    // This file is never written, so the reader must cope with a path that does not open.
    EXPECT_EQ(ImageLib::GetJPEGImage(Path("missing.jpg")), nullptr);

    // The rows past the end of the data are what libjpeg makes of it, though the reader
    // fills those it knows to be mid-grey without decoding them. With restart markers,
    // libjpeg finds its way back into the data after some markers.
    const struct {
        const char* mName;
        int mComponents;
        J_COLOR_SPACE mSpace;
        JpegCoding mCoding;
    } kinds[] = {
        {"colour", 3, JCS_RGB, {}},
        {"grey", 1, JCS_GRAYSCALE, {}},
        {"progressive", 3, JCS_RGB, {.mProgressive = true}},
        {"restarts", 3, JCS_RGB, {.mRestartRows = 1}},
    };
    // The data ends with the file, or at a marker with more of the data after it.
    const struct {
        const char* mName;
        Bytes mMarker;
    } cuts[] = {{"cut short", {}}, {"cut by an end marker", {0xFF, 0xD9}}, {"cut by a reserved marker", {0xFF, 0x01}}};
    // The file is 64 x 256 so that a third of it ends well inside the coded data.
    for (const auto& kind : kinds) {
        WriteJpegFile(Path("full.jpg"), 64, 256, kind.mComponents, kind.mSpace,
                      RampSamples(64, 256, kind.mComponents), kind.mCoding);
        const Bytes full = ReadFile(Path("full.jpg"));
        for (const auto& cut : cuts) {
            SCOPED_TRACE(std::string(kind.mName) + " " + cut.mName);
            // The first third of the file, cut wherever it falls.
            Bytes bytes(full.begin(), full.begin() + full.size() / 3);
            if (!cut.mMarker.empty()) {
                bytes.insert(bytes.end(), cut.mMarker.begin(), cut.mMarker.end());
                // After the marker the file goes on from its halfway point, so data resumes after
                // the bytes between a third and a half are skipped.
                bytes.insert(bytes.end(), full.begin() + full.size() / 2, full.end());
            }
            WriteFile(Path("short.jpg"), bytes);
            const ImagePtr image(ImageLib::GetJPEGImage(Path("short.jpg")));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetWidth(), 64);
            EXPECT_EQ(image->GetHeight(), 256);
            // Checked against libjpeg's decoding of the same damaged file, whatever that makes of
            // the missing rows.
            EXPECT_EQ(PixelsOf(*image), DecodeWithLibjpeg(Path("short.jpg")));
        }
    }
}

// In a narrow flat picture coded with its own tables a block takes 2 bits, so the last few
// bytes of the data hold many block rows, which libjpeg reads together with the marker after
// them. Those rows are still decoded, and so is the data after a restart marker that ends a
// segment with no data at all.
TEST_F(JpegTest, NarrowFlatPicturesDecodeEveryRowThereIsDataFor)
{
    enum class Edit { kNone, kDropEndMarker, kEmptySecondRestartSegment };
    // Both settings are needed for the 2 bits a flat block takes, as the comment above the test
    // says.
    const JpegCoding flat{.mOptimized = true, .mFullChroma = true};
    const JpegCoding flatWithRestarts{.mOptimized = true, .mFullChroma = true, .mRestartRows = 1};
    const Bytes colour = {200, 60, 110};
    const struct {
        const char* mName;
        int mWidth;
        int mHeight;
        Bytes mSample; // one value per component
        JpegCoding mCoding;
        Edit mEdit;
    } cases[] = {
        {"grey", 8, 256, {200}, flat, Edit::kNone},
        {"colour", 16, 512, colour, flat, Edit::kNone},
        {"colour without its end marker", 16, 512, colour, flat, Edit::kDropEndMarker},
        {"colour with an empty restart segment", 16, 512, colour, flatWithRestarts, Edit::kEmptySecondRestartSegment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Bytes samples;
        for (int i = 0; i < c.mWidth * c.mHeight; ++i)
            samples.insert(samples.end(), c.mSample.begin(), c.mSample.end());
        const int components = static_cast<int>(c.mSample.size());
        // One sample per pixel means grey; three means RGB.
        WriteJpegFile(Path("flat.jpg"), c.mWidth, c.mHeight, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
                      samples, c.mCoding);
        Bytes bytes = ReadFile(Path("flat.jpg"));
        if (c.mEdit == Edit::kDropEndMarker) {
            // libjpeg ends its file with the two-byte end marker, so this drops exactly that
            // marker.
            bytes.resize(bytes.size() - 2);
        } else if (c.mEdit == Edit::kEmptySecondRestartSegment) {
            const uint8_t firstRestart[] = {0xFF, 0xD0};
            const uint8_t secondRestart[] = {0xFF, 0xD1};
            // If the first restart marker is not there, the second search starts at the end and
            // the assertion below fails as well.
            const auto first = std::search(bytes.begin(), bytes.end(), std::begin(firstRestart), std::end(firstRestart));
            const auto second = std::search(first, bytes.end(), std::begin(secondRestart), std::end(secondRestart));
            ASSERT_NE(second, bytes.end());
            // Keeps the first restart marker and removes everything up to the second, so the
            // segment between them has no data.
            bytes.erase(first + 2, second);
        }
        WriteFile(Path("flat.jpg"), bytes);

        const Pixels expected = DecodeWithLibjpeg(Path("flat.jpg"));
        // Makes sure libjpeg decoded real data into the last row, so the test cannot pass on rows
        // both decoders left mid-grey.
        ASSERT_NE(expected.back(), 0xFF808080u) << "the fixture has data to its last row";
        const ImagePtr image(ImageLib::GetJPEGImage(Path("flat.jpg")));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelsOf(*image), expected);
    }
}

// ==== GIF ====

TEST_F(GifTest, DecodesHandWrittenCodeStream)
{
    // Codes clear, 1, 6 (the entry being defined), 1, then 0 and end at the grown size.
    Bytes file = GifHeader(kGifTable);
    // The image descriptor at position 0, 0 with width 5 and height 1, then flags 0 (no local
    // table), code size 2, one 3-byte sub-block, the empty sub-block and the trailer.
    file.insert(file.end(), {',', 0, 0, 0, 0, 5, 0, 1, 0, 0, 2, 3, 0x8C, 0x03, 0x05, 0, ';'});
    WriteFile(Path("hand.gif"), file);
    const ImagePtr image(ImageLib::GetGIFImage(Path("hand.gif")));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 1);
    // Code 6 is 1 followed by 1, which gives the four 1s before the 0.
    EXPECT_EQ(PixelsOf(*image), Opaque(kGifTable, {1, 1, 1, 1, 0}));
}

TEST_F(GifTest, GraphicControlIndexBecomesTransparent)
{
    GifPicture picture{7, 5};
    for (int i = 0; i < 35; ++i)
        picture.mIndices.push_back(static_cast<uint8_t>(i / 3 % 4));
    const Pixels opaque = Opaque(kGifTable, picture.mIndices);

    WriteFile(Path("plain.gif"), GifFile(kGifTable, {}, picture));
    const ImagePtr plain(ImageLib::GetGIFImage(Path("plain.gif")));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(PixelsOf(*plain), opaque);

    // A comment and a looping application block around the graphic control change nothing.
    Bytes extensions = {'!', 0xFE, 3, 'a', 'b', 'c', 0};
    const Bytes control = GraphicControl(2);
    extensions.insert(extensions.end(), control.begin(), control.end());
    extensions.insert(extensions.end(),
                      {'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    WriteFile(Path("transparent.gif"), GifFile(kGifTable, extensions, picture));
    const ImagePtr transparent(ImageLib::GetGIFImage(Path("transparent.gif")));
    ASSERT_NE(transparent, nullptr);
    Pixels expected = opaque;
    for (size_t i = 0; i < expected.size(); ++i)
        if (picture.mIndices[i] == 2)
            expected[i] = 0;
    EXPECT_EQ(PixelsOf(*transparent), expected);
}

TEST_F(GifTest, InterlacedRowsLandInPassOrder)
{
    Pixels rowColors(16);
    // Sixteen different colours, so each file row's colour tells which row it was.
    for (uint32_t i = 0; i < 16; ++i)
        rowColors[i] = i * 0x0F0D0B;
    // Where the file's rows land for heights 5, 3 and 10. GIF writes every eighth row from 0, then
    // every eighth from 4, every fourth from 2 and every second from 1: for height 10 that is 0,
    // 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const std::vector<std::vector<int>> rowOrders = {{0, 4, 2, 1, 3}, {0, 2, 1}, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}};
    for (const std::vector<int>& order : rowOrders) {
        SCOPED_TRACE(order.size());
        GifPicture picture{3, static_cast<int>(order.size())};
        picture.mInterlaced = true;
        // Code size 4 gives sixteen indices, enough for the tallest case.
        picture.mMinCodeSize = 4;
        for (size_t fileRow = 0; fileRow < order.size(); ++fileRow)
            picture.mIndices.insert(picture.mIndices.end(), 3, static_cast<uint8_t>(fileRow));
        WriteFile(Path("interlaced.gif"), GifFile(rowColors, {}, picture));
        const ImagePtr image(ImageLib::GetGIFImage(Path("interlaced.gif")));
        ASSERT_NE(image, nullptr);
        Pixels expected(3 * order.size());
        for (size_t fileRow = 0; fileRow < order.size(); ++fileRow)
            std::fill_n(expected.begin() + order[fileRow] * 3, 3, 0xFF000000u | rowColors[fileRow]);
        EXPECT_EQ(PixelsOf(*image), expected);
    }
}

TEST_F(GifTest, IndicesWithoutTableEntryGiveTransparentBlack)
{
    GifPicture picture{4, 2};
    picture.mIndices = {0, 1, 2, 3, 3, 2, 1, 0};

    // Neither a global nor a local table, so no index has a colour.
    WriteFile(Path("none.gif"), GifFile({}, {}, picture));
    const ImagePtr none(ImageLib::GetGIFImage(Path("none.gif")));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(PixelsOf(*none), Pixels(8, 0));

    // Data that ends after six pixels leaves the others transparent black.
    const Bytes six = {1, 2, 3, 1, 2, 3};
    // A 3 x 2 picture coded with exactly six indices.
    Bytes early = GifFile(kGifTable, {}, GifPicture(3, 2, six));
    // The width becomes 4, so the picture is 8 pixels but the data ends after 6.
    early[GifHeader(kGifTable).size() + 5] = 4; // the width, after ',' and the position
    WriteFile(Path("early.gif"), early);
    const ImagePtr earlyEnd(ImageLib::GetGIFImage(Path("early.gif")));
    ASSERT_NE(earlyEnd, nullptr);
    Pixels expected = Opaque(kGifTable, six);
    expected.resize(8);
    EXPECT_EQ(PixelsOf(*earlyEnd), expected);

    // A local table of two entries replaces the global one of four.
    picture.mLocalTable = {0xABCDEF, 0x123456};
    WriteFile(Path("short.gif"), GifFile(kGifTable, {}, picture));
    const ImagePtr shortTable(ImageLib::GetGIFImage(Path("short.gif")));
    ASSERT_NE(shortTable, nullptr);
    EXPECT_EQ(PixelsOf(*shortTable), Opaque(picture.mLocalTable, picture.mIndices));
}

TEST_F(GifTest, MinimumCodeSizeMustBeTwoToEight)
{
    // Only 2 and 8 are accepted. The other sizes are still encoded and written, and the reader
    // must refuse them.
    for (const int codeSize : {0, 1, 2, 8, 9, 12}) {
        SCOPED_TRACE(codeSize);
        GifPicture picture{6, 6};
        // Indices 0 to 2 fit every code size tried, even 0 and 1 in the file's eyes, so only the
        // size decides the outcome.
        for (int i = 0; i < 36; ++i)
            picture.mIndices.push_back(static_cast<uint8_t>(i % 3));
        picture.mMinCodeSize = codeSize;
        const Bytes file = GifFile(kGifTable, {}, picture);
        WriteFile(Path("size.gif"), file);
        const ImagePtr image(ImageLib::GetGIFImage(Path("size.gif")));
        if (codeSize == 2 || codeSize == 8) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(PixelsOf(*image), Opaque(kGifTable, picture.mIndices));
        } else {
            EXPECT_EQ(image, nullptr);
        }
    }
}

TEST_F(GifTest, FilesWithoutImageOrSizeAreRefused)
{
    // A header and a graphic control with no image descriptor, then the trailer.
    Bytes extensionsOnly = GifHeader(kGifTable);
    const Bytes control = GraphicControl(1);
    extensionsOnly.insert(extensionsOnly.end(), control.begin(), control.end());
    extensionsOnly.push_back(';');

    // A zero width with a height of 3; the one index gives the encoder something to code.
    GifPicture empty{0, 3};
    empty.mIndices = {1};
    Bytes badSignature = GifFile(kGifTable, {}, GifPicture{1, 1, {1}});
    // Turns the version 89a into 99a.
    badSignature[3] = '9';

    const std::pair<const char*, Bytes> files[] = {
        {"extensionsOnly", extensionsOnly},
        {"zeroWidth", GifFile(kGifTable, {}, empty)},
        {"badSignature", badSignature},
        {"headerOnly", GifHeader(kGifTable)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteFile(Path("refused.gif"), bytes);
        EXPECT_EQ(ImageLib::GetGIFImage(Path("refused.gif")), nullptr);
    }
}

TEST_F(GifTest, WidthAbove32767IsUnsigned)
{
    // 40000 is 0x9C40, whose high bit is set, so a reader taking the field as signed would see a
    // negative width.
    GifPicture picture{40000, 1};
    for (int i = 0; i < 40000; ++i)
        picture.mIndices.push_back(static_cast<uint8_t>(i * 7 / 5 % 4));
    WriteFile(Path("wide.gif"), GifFile(kGifTable, {}, picture));
    const ImagePtr image(ImageLib::GetGIFImage(Path("wide.gif")));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 40000);
    EXPECT_EQ(PixelsOf(*image), Opaque(kGifTable, picture.mIndices));
}

TEST_F(GifTest, FullCodeTableIsKeptUntilTheNextClearCode)
{
    // Sixteen colours in runs of one to four pixels: the table fills about halfway through,
    // and its entries stand for strings of several pixels.
    constexpr size_t kPixels = 200 * 160;
    // 200 x 160 is 32000 pixels, which is enough for the 4096-entry table to fill and be used when
    // full.
    GifPicture picture{200, 160};
    picture.mMinCodeSize = 4;
    Pixels table(16);
    for (uint32_t i = 0; i < 16; ++i)
        table[i] = i * 0x0F0D0B;
    uint32_t seed = 12345;
    while (picture.mIndices.size() < kPixels) {
        // A linear congruential sequence. The top two bits give runs of 1 to 4 pixels, and bits 16
        // to 19 give the index, 0 to 15.
        seed = seed * 1103515245 + 12345;
        // The last run is cut to what is left, so exactly kPixels indices are made.
        const size_t run = std::min<size_t>((seed >> 30) + 1, kPixels - picture.mIndices.size());
        picture.mIndices.insert(picture.mIndices.end(), run, static_cast<uint8_t>(seed >> 16 & 15));
    }
    const Pixels expected = Opaque(table, picture.mIndices);
    // A clear right after the table fills, a clear 300 codes later, and no clear at all.
    for (const size_t fullTableCodes : {size_t{0}, size_t{300}, kNeverClear}) {
        SCOPED_TRACE(fullTableCodes);
        WriteFile(Path("full.gif"), GifFile(table, {}, picture, fullTableCodes));
        const ImagePtr image(ImageLib::GetGIFImage(Path("full.gif")));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelsOf(*image), expected);
    }
}

TEST_F(GifTest, RandomCodeStreamsGiveFullPicturesOfTableColors)
{
    // The four table colours made opaque, plus 0 for transparent black. All five are different, so
    // the count below is 1 only for an allowed pixel.
    Pixels allowed = Opaque(kGifTable, {0, 1, 2, 3});
    allowed.push_back(0);
    uint32_t seed = 777;
    for (int codeSize = 2; codeSize <= 8; ++codeSize) {
        SCOPED_TRACE(codeSize);
        Bytes file = GifHeader(kGifTable);
        // A 40 x 30 picture with flags 0x40 (interlaced, no local table), followed by the code
        // size byte.
        file.insert(file.end(), {',', 0, 0, 0, 0, 40, 0, 30, 0, 0x40, static_cast<uint8_t>(codeSize)});
        // Six full sub-blocks of random bytes, 1530 in all, followed below by the empty sub-block
        // and the trailer.
        for (int block = 0; block < 6; ++block) {
            file.push_back(255);
            for (int i = 0; i < 255; ++i) {
                seed = seed * 1103515245 + 12345;
                file.push_back(static_cast<uint8_t>(seed >> 16));
            }
        }
        file.insert(file.end(), {0, ';'});
        WriteFile(Path("random.gif"), file);
        const ImagePtr image(ImageLib::GetGIFImage(Path("random.gif")));
        ASSERT_NE(image, nullptr);
        // The reader must return a picture, and every pixel must be a table colour or transparent
        // black, whatever the codes were.
        for (const uint32_t pixel : PixelsOf(*image))
            ASSERT_EQ(std::count(allowed.begin(), allowed.end(), pixel), 1) << pixel;
    }
}

// ==== TGA ====

TEST_F(TgaTest, ReadsTopDown32BitPixelsRawAndRunLength)
{
    // The reader must skip the 12-byte ID field to find the pixels.
    Bytes withId = TgaHeader(kTgaTrueColor, "made by hand", 3, 2);
    AppendTgaPixels(withId, kTgaPixels);

    // A colour map of two 24-bit entries, which true-colour pixels do not use.
    Bytes withColorMap = TgaHeader(kTgaTrueColor, "id", 3, 2);
    // Byte 1 says a colour map is present, bytes 5 and 6 give its length as 2 entries, and byte 7
    // gives 24 bits per entry. The six bytes follow the ID field, and the reader must skip them.
    withColorMap[1] = 1;
    withColorMap[5] = 2;
    withColorMap[7] = 24;
    withColorMap.insert(withColorMap.end(), {1, 2, 3, 4, 5, 6});
    AppendTgaPixels(withColorMap, kTgaPixels);

    // 4 x 3: a run of six ends inside row 1, three raw pixels end inside row 2.
    Bytes crossing = TgaHeader(kTgaRunLengthTrueColor, "rle", 4, 3);
    // The run of six fills row 0 and the first two pixels of row 1. The three raw pixels end at
    // pixel 9, in row 2, and the last two packets finish the twelve.
    AppendTgaRun(crossing, 6, kTgaPixels[0]);
    AppendTgaRaw(crossing, {kTgaPixels[1], kTgaPixels[2], kTgaPixels[3]});
    AppendTgaRun(crossing, 2, kTgaPixels[4]);
    AppendTgaRaw(crossing, {kTgaPixels[5]});
    Pixels crossingPixels(6, kTgaPixels[0]);
    crossingPixels.insert(crossingPixels.end(),
                          {kTgaPixels[1], kTgaPixels[2], kTgaPixels[3], kTgaPixels[4], kTgaPixels[4], kTgaPixels[5]});

    // The longest packets: a run of 128 and 128 raw pixels.
    Pixels longest(256, kTgaPixels[1]);
    for (size_t i = 128; i < 256; ++i)
        longest[i] = static_cast<uint32_t>(i * 0x01030507);
    // 128 x 2: the run fills row 0 and the raw packet fills row 1.
    Bytes longestPackets = TgaHeader(kTgaRunLengthTrueColor, "", 128, 2);
    AppendTgaRun(longestPackets, 128, kTgaPixels[1]);
    AppendTgaRaw(longestPackets, Pixels(longest.begin() + 128, longest.end()));

    const struct {
        const char* mName;
        Bytes mFile;
        int mWidth;
        int mHeight;
        Pixels mPixels;
    } cases[] = {
        {"raw", TgaFile(3, 2, 32, 0x28, kTgaPixels), 3, 2, kTgaPixels},
        {"raw after an ID field", withId, 3, 2, kTgaPixels},
        {"raw after a colour map", withColorMap, 3, 2, kTgaPixels},
        {"packets crossing rows", crossing, 4, 3, crossingPixels},
        {"longest packets", longestPackets, 128, 2, longest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        WriteFile(Path("pic.tga"), c.mFile);
        const ImagePtr image(ImageLib::GetTGAImage(Path("pic.tga")));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.mWidth);
        EXPECT_EQ(image->GetHeight(), c.mHeight);
        EXPECT_EQ(PixelsOf(*image), c.mPixels);
    }
}

TEST_F(TgaTest, OtherLayoutsAndShortFilesAreRefused)
{
    // The last byte of the last pixel is dropped.
    Bytes shortPixels = TgaFile(3, 2, 32, 0x28, kTgaPixels);
    shortPixels.pop_back();
    // 17 of the 18 header bytes.
    const Bytes shortHeader(shortPixels.begin(), shortPixels.begin() + 17);
    const auto withType = [](const uint8_t type) {
        Bytes file = TgaFile(3, 2, 32, 0x28, kTgaPixels);
        file[2] = type;
        return file;
    };
    Bytes unknownColorMap = TgaFile(3, 2, 32, 0x28, kTgaPixels);
    // Colour-map types 0 and 1 are the only ones the fixtures use; 2 must be refused.
    unknownColorMap[1] = 2;
    Bytes idPastTheEnd = TgaFile(1, 1, 32, 0x28, {kTgaPixels[0]});
    // An ID length of 200 in a file of 22 bytes.
    idPastTheEnd[0] = 200;
    Bytes runPastTheEnd = TgaHeader(kTgaRunLengthTrueColor, "", 3, 2);
    // Runs of 5 and 2 make 7 pixels for a 6-pixel picture.
    AppendTgaRun(runPastTheEnd, 5, kTgaPixels[0]);
    AppendTgaRun(runPastTheEnd, 2, kTgaPixels[1]);
    Bytes runCutShort = TgaHeader(kTgaRunLengthTrueColor, "", 3, 2);
    AppendTgaRun(runCutShort, 4, kTgaPixels[0]);
    AppendTgaRaw(runCutShort, {kTgaPixels[1], kTgaPixels[2]});
    // Runs of 4 and 2 would fill the picture exactly, but the last pixel is missing its final
    // byte.
    runCutShort.pop_back();
    const std::pair<const char*, Bytes> files[] = {
        {"24 bits", TgaFile(3, 2, 24, 0x28, kTgaPixels)},
        {"bottom up", TgaFile(3, 2, 32, 0x08, kTgaPixels)},
        {"zero width", TgaFile(0, 2, 32, 0x28, {})},
        {"short header", shortHeader},
        {"short pixels", shortPixels},
        {"no picture", withType(0)},
        {"colour-mapped", withType(1)},
        {"grey", withType(3)},
        {"run-length colour-mapped", withType(9)},
        {"run-length grey", withType(11)},
        {"unknown type", withType(32)},
        {"unknown colour map type", unknownColorMap},
        {"ID field past the end", idPastTheEnd},
        {"run past the last pixel", runPastTheEnd},
        {"run-length data cut short", runCutShort},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteFile(Path("refused.tga"), bytes);
        EXPECT_EQ(ImageLib::GetTGAImage(Path("refused.tga")), nullptr);
    }
}

// ==== Every format ====

TEST_F(ImageTest, TruncatedAndCorruptFilesGiveNullOrWholePicture)
{
    // An interlaced RGBA PNG, so truncation can fall in any pass.
    WriteSamplePng(Path("valid.png"), {"rgba8i", PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, 9, 7);
    WriteJpegFile(Path("valid.jpg"), 24, 16, 3, JCS_RGB, RampSamples(24, 16, 3));
    GifPicture gif{9, 7};
    gif.mInterlaced = true;
    for (int i = 0; i < 63; ++i)
        gif.mIndices.push_back(static_cast<uint8_t>(i % 5 % 4));
    // The graphic control makes index 3 transparent, so the GIF's extension parsing is cut into as
    // well.
    WriteFile(Path("valid.gif"), GifFile(kGifTable, GraphicControl(3), gif));
    WriteFile(Path("valid.tga"), TgaFile(3, 2, 32, 0x28, kTgaPixels));

    struct Case {
        const char* mExtension;
        // Every reader returns a picture the caller owns and frees, or null.
        Image* (*mReader)(const std::string&);
        int mWidth;
        int mHeight;
        // PNG and TGA must refuse a file that is cut short, while JPEG and GIF may return a
        // picture, but only one of the full size.
        bool mTruncationRefused;
    };
    const Case cases[] = {
        {".png", ImageLib::GetPNGImage, 9, 7, true},
        {".jpg", ImageLib::GetJPEGImage, 24, 16, false},
        {".gif", ImageLib::GetGIFImage, 9, 7, false},
        {".tga", ImageLib::GetTGAImage, 3, 2, true},
    };
    for (const Case& c : cases) {
        const Bytes valid = ReadFile(Path(std::string("valid") + c.mExtension));
        const std::string path = Path(std::string("damaged") + c.mExtension);
        // Every length from 0 up to one byte short of the whole file.
        for (size_t length = 0; length < valid.size(); ++length) {
            SCOPED_TRACE(std::string(c.mExtension) + " cut to " + std::to_string(length));
            WriteFile(path, Bytes(valid.begin(), valid.begin() + length));
            const ImagePtr image(c.mReader(path));
            if (c.mTruncationRefused) {
                EXPECT_EQ(image, nullptr);
            } else if (image != nullptr) {
                EXPECT_EQ(image->GetWidth(), c.mWidth);
                EXPECT_EQ(image->GetHeight(), c.mHeight);
            }
        }
        // A corrupt size field may change the size; whatever comes back must be whole.
        for (size_t position = 0; position < valid.size(); position += valid.size() / 23 + 1) {
            for (const uint8_t value : {0x00, 0xFF, 0x80}) {
                SCOPED_TRACE(std::string(c.mExtension) + " byte " + std::to_string(position));
                Bytes corrupt = valid;
                corrupt[position] = value;
                WriteFile(path, corrupt);
                const ImagePtr image(c.mReader(path));
                // PixelsOf reads all width x height words, so a buffer smaller than the size it
                // claims would be read past here.
                if (image != nullptr) { // every pixel is readable
                    EXPECT_EQ(PixelsOf(*image).size(), static_cast<size_t>(image->mWidth) * image->mHeight);
                }
            }
        }
    }
}

// ==== Writers, size limit, GetImage ====

TEST_F(ImageTest, WritersFailWithoutFolderOrPicture)
{
    const ImagePtr picture = MakeImage(2, 2, [](int, int) { return 0xFF00FF00u; });
    // The subfolder is never created, so the file cannot be opened.
    EXPECT_FALSE(ImageLib::WritePNGImage(Path("missing/out.png"), picture.get()));
    EXPECT_FALSE(ImageLib::WriteJPEGImage(Path("missing/out.jpg"), picture.get()));
    // A null picture must give false, not a file.
    EXPECT_FALSE(ImageLib::WritePNGImage(Path("out.png"), nullptr));
    EXPECT_FALSE(ImageLib::WriteJPEGImage(Path("out.jpg"), nullptr));
}

// Collects what the readers send to the debug output while CaptureDebugOutput is the sink.
std::string gDebugOutput;

void CaptureDebugOutput(const char* text) { gDebugOutput += text; }

TEST_F(ImageTest, ReadersRefusePicturesBeyondTheLimitWithAMessage)
{
    // Tiny files declaring 8193 x 8192 pixels, one row more than the limit allows.
    GifPicture gif{8193, 8192};
    gif.mIndices = {1};
    // The file holds one run of 128 pixels, far fewer than the header claims, so only a size check
    // made before reading can give the expected message.
    Bytes tga = TgaHeader(kTgaRunLengthTrueColor, "", 8193, 8192);
    AppendTgaRun(tga, 128, kTgaPixels[0]);
    // A small valid JPEG whose frame header is then patched to the large size.
    WriteJpegFile(Path("small.jpg"), 8, 8, 1, JCS_GRAYSCALE, RampSamples(8, 8, 1));
    Bytes jpeg = ReadFile(Path("small.jpg"));
    const uint8_t frameMarker[] = {0xFF, 0xC0};
    // The baseline frame marker that jpeg_set_defaults produces without progression.
    const auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(frameMarker), std::end(frameMarker));
    ASSERT_NE(frame, jpeg.end());
    const uint8_t heightAndWidth[] = {0x20, 0x00, 0x20, 0x01}; // big-endian
    // Past the two marker bytes come the two-byte length and the one-byte precision, so the height
    // starts at offset 5 and is followed by the width.
    std::copy(std::begin(heightAndWidth), std::end(heightAndWidth), frame + 5);

    const struct {
        const char* mName;
        Bytes mFile;
        Image* (*mReader)(const std::string&);
    } cases[] = {
        {"huge.gif", GifFile(kGifTable, {}, gif), ImageLib::GetGIFImage},
        {"huge.tga", tga, ImageLib::GetTGAImage},
        {"huge.jpg", jpeg, ImageLib::GetJPEGImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        WriteFile(Path(c.mName), c.mFile);
        gDebugOutput.clear();
        // The sink is swapped only around the reader call and set back to stderr straight after,
        // before any assertion can end the test.
        Win32::SetDebugOutputSink(&CaptureDebugOutput);
        const ImagePtr image(c.mReader(Path(c.mName)));
        Win32::SetDebugOutputSink(&Win32::WriteDebugOutputToStderr);
        EXPECT_EQ(image, nullptr);
        // The message must name the file and give the size as width x height.
        EXPECT_NE(gDebugOutput.find(c.mName), std::string::npos) << gDebugOutput;
        EXPECT_NE(gDebugOutput.find("8193 x 8192 pixels"), std::string::npos) << gDebugOutput;
    }
}

TEST_F(ImageTest, CreateImageRefusesSizesOutsideTheLimit)
{
    // Zero or negative sides, a picture just past the limit in each direction, and sides of 2^32,
    // whose product overflows 64 bits.
    const std::pair<int64_t, int64_t> refused[] = {
        {0, 5}, {5, 0}, {-1, 5}, {16385, 16384}, {1, ImageLib::kMaxImagePixels + 1},
        {int64_t{1} << 32, int64_t{1} << 32},
    };
    for (const auto& [width, height] : refused)
        EXPECT_EQ(ImageLib::CreateImage(width, height), nullptr) << width << " x " << height;
    const ImagePtr image = ImageLib::CreateImage(3, 2);
    ASSERT_NE(image, nullptr);
    // A new picture starts fully transparent black.
    EXPECT_EQ(PixelsOf(*image), Pixels(6, 0));
}

// Writes a PNG of one row of `pixels`, or of the given size with every pixel `pixels[0]`.
void WritePicturePng(const std::string& path, const Pixels& pixels, const int width = 0, const int height = 1)
{
    // With width 0 every entry of pixels becomes a pixel of one row. Otherwise the picture has the
    // given size and every pixel is pixels[0].
    const ImagePtr picture =
        width == 0 ? MakeImage(static_cast<int>(pixels.size()), 1, [&](int x, int) { return pixels[x]; })
                   : MakeImage(width, height, [&](int, int) { return pixels[0]; });
    ASSERT_TRUE(ImageLib::WritePNGImage(path, picture.get()));
}

TEST_F(ImageTest, GetImageSearchesExtensionsInOrder)
{
    // Each format's picture has its own width.
    const std::map<std::string, int> widths = {{".tga", 1}, {".jpg", 2}, {".png", 3}, {".gif", 4}};
    const auto makeFile = [&](const std::string& name) {
        const std::string extension = name.substr(name.rfind('.'));
        const int width = widths.at(extension);
        const std::string path = Path(name);
        // Makes the folders in the name, such as dir.new, before writing the file.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (extension == ".tga")
            WriteFile(path, TgaFile(1, 1, 32, 0x28, {0xFF000000}));
        else if (extension == ".jpg")
            WriteJpegFile(path, width, 1, 3, JCS_RGB, RampSamples(width, 1, 3));
        else if (extension == ".png")
            WritePicturePng(path, {0xFF000000}, width);
        else
            WriteFile(path, GifFile(kGifTable, {}, GifPicture{width, 1, Bytes(width, 1)}));
    };
    struct Case {
        std::vector<std::string> mFiles;
        std::string mName;
        int mWidth; // 0: no picture
    };
    // With no extension, a .jpg is taken before a .png, a .png before a .gif and a .tga before a
    // .gif. A name that gives an extension reads only that file, even in capitals, and .bmp finds
    // nothing. A dot in a folder name is not taken for an extension, and a backslash works as a
    // folder separator.
    const Case cases[] = {
        {{"tree.png", "tree.jpg"}, "tree", 2},
        {{"tree.gif", "tree.tga"}, "tree", 1},
        {{"tree.gif", "tree.png"}, "tree", 3},
        {{"tree.gif"}, "tree", 4},
        {{"tree.png", "tree.jpg"}, "tree.PNG", 3},
        {{"tree.png"}, "tree.gif", 0},
        {{"tree.png"}, "tree.bmp", 0},
        {{"dir.new/tree.png"}, "dir.new/tree", 3},
        {{"dir.new/tree.gif"}, "dir.new\\tree", 4},
        {{}, "tree", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Each case starts from an empty folder, so files from earlier cases cannot be found.
        std::filesystem::remove_all(Path("case"));
        for (const std::string& file : c.mFiles)
            makeFile("case/" + file);
        const ImagePtr image(ImageLib::GetImage(Path("case/" + c.mName), false));
        // A missing picture counts as width 0.
        EXPECT_EQ(image == nullptr ? 0 : image->GetWidth(), c.mWidth);
    }
}

TEST_F(ImageTest, AlphaImageSuppliesTheAlphaChannel)
{
    struct Case {
        const char* mAlphaFile;
        const char* mName;
    };
    // The alpha picture may be the name with a leading underscore, or with a trailing one before
    // the extension, whether or not the name given has an extension.
    const Case cases[] = {{"images/_tree.png", "images/tree.png"}, {"images/tree_.png", "images/tree"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mAlphaFile);
        std::filesystem::remove_all(Path("images"));
        std::filesystem::create_directories(Path("images"));
        WritePicturePng(Path("images/tree.png"), {0x80123456}, 4);
        // The alpha picture's own alpha differs from its low byte, and so do its other channels.
        WritePicturePng(Path(c.mAlphaFile), {0xFF000000, 0xFF0000FF, 0x00FFFF10, 0xFF00FF00});

        const ImagePtr merged(ImageLib::GetImage(Path(c.mName), true));
        ASSERT_NE(merged, nullptr);
        // Alpha comes from the low byte of each alpha-picture pixel: 0x00, 0xFF, 0x10 and 0x00.
        // The colour is kept from tree.png, and its own 0x80 alpha is replaced.
        EXPECT_EQ(PixelsOf(*merged), Pixels({0x00123456, 0xFF123456, 0x10123456, 0x00123456}));
        const ImagePtr plain(ImageLib::GetImage(Path(c.mName), false));
        ASSERT_NE(plain, nullptr);
        // Without the flag the alpha picture is ignored and tree.png's alpha stays.
        EXPECT_EQ(PixelsOf(*plain), Pixels(4, 0x80123456));
    }
}

TEST_F(ImageTest, AlphaImageAloneTakesTheComposeColor)
{
    std::filesystem::create_directories(Path("images"));
    // Only the alpha picture exists; there is no tree.png.
    WritePicturePng(Path("images/_tree.png"), {0xFF0000A0}, 2, 2);
    // A global setting, so it is put back below before any assertion can end the test and leave it
    // changed for later tests.
    ImageLib::gAlphaComposeColor = 0x336699;
    const ImagePtr image(ImageLib::GetImage(Path("images/tree.png"), true));
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    ASSERT_NE(image, nullptr);
    // The colour is the compose colour, 0x336699, and the alpha is the low byte 0xA0.
    EXPECT_EQ(PixelsOf(*image), Pixels(4, 0xA0336699));
}

TEST_F(ImageTest, AlphaImageOfAnotherSizeIsIgnored)
{
    WritePicturePng(Path("tree.png"), {0x80123456}, 3, 2);
    // Both pictures have six pixels; only their shapes differ, so the merge must compare width and
    // height, not the pixel count.
    WritePicturePng(Path("_tree.png"), {0xFF0000FF}, 2, 3);
    const ImagePtr image(ImageLib::GetImage(Path("tree.png"), true));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    // The alpha picture is ignored entirely: tree.png comes back as it is, 0x80 alpha included.
    EXPECT_EQ(PixelsOf(*image), Pixels(6, 0x80123456));
}

} // namespace
