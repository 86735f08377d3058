/*
 * Tests the JPEG 2000 reading path in two ways: through ImageLib, which must turn encoded files
 * into opaque 32-bit pixels, and through the codec library called directly by its exported names.
 * Each test builds a Picture of pseudo-random 8-bit component grids and encodes it with OpenJPEG
 * into a temporary folder. The reader tests then compare what comes back with the pixels
 * ExpectedPixels derives from the same Picture, or cut, damage, patch or forge the encoded bytes
 * and check that the result is refused or still well formed. Reader tests load the codec in SetUp
 * and free it in TearDown. Codec tests hold the library module for their whole run and resolve
 * each entry point with Bind before calling it.
 */
#include "framework/resources/ImageLib.h"
#include "platform/j2k/J2kCodec.h"
#include "platform/win32/Library.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture to encode: each component holds 8-bit values over its own sample grid, which
// the encoder stores at the component's precision and sign so that a faithful decoder
// gives the 8-bit values back.
struct Picture {
    int width = 0;
    int height = 0;
    // One or two components make a grey picture and three or four an RGB one; Encode marks the
    // last of two or four as alpha.
    int components = 3;
    // Bits per stored sample; StoredSample scales each 8-bit value into this range.
    int precision = 8;
    // When set, stored samples are shifted down by half the range, so the midpoint of the range is
    // stored as zero.
    bool isSigned = false;
    // Sample spacing of components 1 and 2 (2 for 4:2:0 chroma).
    int chromaStep = 1;
    OPJ_COLOR_SPACE colourSpace = OPJ_CLRSPC_SRGB;
    // One row-major vector per component, each holding GridWidth times GridHeight values for that
    // component.
    std::vector<std::vector<uint8_t>> values;

    // Only components 1 and 2 follow chromaStep; component 0 and any alpha component 3 always have
    // one sample per pixel.
    int Step(const int component) const { return component == 1 || component == 2 ? chromaStep : 1; }
    // Rounds up so a partly covered last column still gets a sample: a width of 37 with step 2
    // gives 19.
    int GridWidth(const int component) const { return (width + Step(component) - 1) / Step(component); }
    int GridHeight(const int component) const { return (height + Step(component) - 1) / Step(component); }
    uint8_t Value(const int component, const int x, const int y) const
    {
        const int step = Step(component);
        // Maps a pixel to the sample covering it: with step 2, pixel columns 4 and 5 both read
        // grid column 2.
        return values[component][(y / step) * GridWidth(component) + x / step];
    }
};

Picture MakePicture(const int width, const int height, const int components)
{
    // The generator restarts from the same seed on every call, so equal arguments always give
    // equal pictures; fewer than three components are declared grey.
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.components = components;
    picture.colourSpace = components < 3 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
    picture.values.resize(components);
    uint32_t noise = 12345;
    for (int component = 0; component < components; ++component) {
        for (int i = 0; i < picture.GridWidth(component) * picture.GridHeight(component); ++i) {
            // Arithmetic wraps modulo 2^32; the byte taken is bits 16 to 23 of the new state, not
            // its low bits.
            noise = noise * 1103515245 + 12345;
            picture.values[component].push_back(static_cast<uint8_t>(noise >> 16));
        }
    }
    return picture;
}

Picture WithChromaStep(Picture picture, const int step)
{
    // Needs at least three components, since values[1] and values[2] are resized; truncating keeps
    // the first noise values, which are as arbitrary as any.
    picture.chromaStep = step;
    for (int component = 1; component < 3; ++component)
        picture.values[component].resize(picture.GridWidth(component) * picture.GridHeight(component));
    return picture;
}

// What the reader must return: grey in red, green and blue, alpha always opaque.
std::vector<uint32_t> ExpectedPixels(const Picture& picture)
{
    // Pixels are packed with alpha in the top byte, then red, green and blue, row after row.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.components < 3) {
                // Multiplying by 0x010101 copies the grey byte into all three colour bytes: 0x40
                // becomes 0x404040.
                pixels.push_back(0xFF000000 | picture.Value(0, x, y) * 0x010101u);
            } else {
                // Shift binds tighter than |, so each component lands in its own byte; a fourth
                // component is ignored because the reader is expected to return opaque pixels.
                pixels.push_back(0xFF000000 | picture.Value(0, x, y) << 16 | picture.Value(1, x, y) << 8
                    | picture.Value(2, x, y));
            }
        }
    }
    return pixels;
}

int32_t StoredSample(const Picture& picture, const uint8_t value)
{
    // Rounds the 8-bit value onto the full range of the precision: at 12 bits, 128 gives 128 *
    // 4095 / 255 = 2055.5, rounded to 2056, and signed storage subtracts 2048 to give 8.
    const int32_t maximum = (1 << picture.precision) - 1;
    const int32_t sample = static_cast<int32_t>(std::lround(value * maximum / 255.0));
    return picture.isSigned ? sample - (1 << (picture.precision - 1)) : sample;
}

// Deleters let unique_ptr release the OpenJPEG image, codec and stream on every return from
// Encode.
struct DestroyImage {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct DestroyCodec {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct DestroyStream {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

// Encodes losslessly with the reversible wavelet, with as many of the resolution levels
// as the picture's size allows.
bool Encode(const Picture& picture, const std::filesystem::path& path, const OPJ_CODEC_FORMAT format,
    int resolutions = 3)
{
    // Drops levels until the shorter side, halved once per extra level, stays at least 2: a 16 x 9
    // picture keeps 3 levels (9 >> 2 = 2), while 6 x 4 drops to 2.
    while (resolutions > 1 && std::min(picture.width, picture.height) >> (resolutions - 1) < 2)
        --resolutions;
    std::vector<opj_image_cmptparm_t> parameters(picture.components);
    for (int component = 0; component < picture.components; ++component) {
        opj_image_cmptparm_t& parameter = parameters[component];
        // Zeroing leaves the component origins and every field not set below at zero.
        std::memset(&parameter, 0, sizeof parameter);
        // Subsampling of the component on the reference grid: 2 for 4:2:0 chroma, 1 otherwise.
        parameter.dx = parameter.dy = static_cast<OPJ_UINT32>(picture.Step(component));
        parameter.w = static_cast<OPJ_UINT32>(picture.GridWidth(component));
        parameter.h = static_cast<OPJ_UINT32>(picture.GridHeight(component));
        parameter.prec = static_cast<OPJ_UINT32>(picture.precision);
        parameter.sgnd = picture.isSigned ? 1 : 0;
    }
    const std::unique_ptr<opj_image_t, DestroyImage> image(
        opj_image_create(static_cast<OPJ_UINT32>(picture.components), parameters.data(), picture.colourSpace));
    if (image == nullptr)
        return false;
    // The reference grid spans the full picture, while subsampled components cover it with fewer
    // samples.
    image->x1 = static_cast<OPJ_UINT32>(picture.width);
    image->y1 = static_cast<OPJ_UINT32>(picture.height);
    for (int component = 0; component < picture.components; ++component) {
        const std::vector<uint8_t>& values = picture.values[component];
        // Fills each component's sample buffer with its scaled values; the buffer holds the
        // GridWidth times GridHeight samples given at creation.
        std::transform(values.begin(), values.end(), image->comps[component].data,
            [&](const uint8_t value) { return StoredSample(picture, value); });
    }
    if (picture.components == 2 || picture.components == 4)
        image->comps[picture.components - 1].alpha = 1;

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    // One quality layer at rate 0 asks OpenJPEG for lossless coding, and the default parameters
    // use the reversible wavelet.
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0;
    settings.cp_disto_alloc = 1;
    settings.numresolution = resolutions;
    // The multi-component transform is used only when the first three components share one grid,
    // so subsampled chroma is coded without it.
    settings.tcp_mct = picture.components >= 3 && picture.chromaStep == 1 ? 1 : 0;
    const std::unique_ptr<opj_codec_t, DestroyCodec> codec(opj_create_compress(format));
    const std::unique_ptr<opj_stream_t, DestroyStream> stream(
        opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE));
    // Short-circuit evaluation runs each step only after the one before it succeeds; any failure,
    // including a file that cannot be created, returns false.
    return codec != nullptr && stream != nullptr && opj_setup_encoder(codec.get(), &settings, image.get())
        && opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get())
        && opj_end_compress(codec.get(), stream.get());
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector, since the stream reaches its end at
    // once.
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, const size_t count)
{
    // Writes only the first count bytes and truncates older content, so one path can be reused for
    // each shorter copy.
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
}

std::vector<uint32_t> PixelsOf(const ImageLib::Image& image)
{
    // Copies width times height words from mBits, treating the rows as packed without padding.
    return {image.mBits, image.mBits + static_cast<size_t>(image.mWidth) * image.mHeight};
}

class Jpeg2000ReaderTest : public testing::Test {
protected:
    // Every test starts with the codec loaded and ends by freeing it; WithoutTheCodecNothingIsRead
    // frees and reloads it in between, leaving it loaded for TearDown.
    void SetUp() override { ImageLib::LoadJPEG2000Codec(); }
    void TearDown() override { ImageLib::FreeJPEG2000Codec(); }

    // Encodes the picture into the folder and returns the file's path.
    std::string EncodeFile(const Picture& picture, const std::string& name, const int resolutions = 3) const
    {
        const std::filesystem::path path = mFolder.Path() / name;
        // The extension picks the container: .jp2 gets JP2 boxes, anything else a bare codestream.
        const OPJ_CODEC_FORMAT format = path.extension() == ".jp2" ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
        // A failed encode is reported but the path is still returned, so the read that follows is
        // expected to fail as well.
        EXPECT_TRUE(Encode(picture, path, format, resolutions)) << name;
        return path.string();
    }

    static std::unique_ptr<ImageLib::Image> Read(const std::string& path)
    {
        // Takes ownership of the image the reader allocates; null means the reader refused the
        // file.
        return std::unique_ptr<ImageLib::Image>(ImageLib::GetJPEG2000Image(path));
    }

    const Tests::TemporaryFolder mFolder;
};

struct LosslessCase {
    // Serves both as the trace label and as the file name, whose extension chooses the format.
    const char* name;
    Picture picture;
};

Picture Signed(Picture picture)
{
    picture.isSigned = true;
    return picture;
}

Picture WithPrecision(Picture picture, const int precision)
{
    picture.precision = precision;
    return picture;
}

TEST_F(Jpeg2000ReaderTest, LosslessPicturesComeBackExactlyAndOpaque)
{
    // Covers grey, grey with alpha, RGB and RGBA in both containers, a single pixel, subsampled
    // chroma with odd and even sides, 4-bit and 12-bit precision, and signed samples.
    const LosslessCase cases[] = {
        {"grey.j2k", MakePicture(37, 23, 1)},
        {"grey.jp2", MakePicture(37, 23, 1)},
        {"grey-alpha.j2k", MakePicture(16, 9, 2)},
        {"grey-alpha.jp2", MakePicture(16, 9, 2)},
        {"rgb.j2k", MakePicture(37, 23, 3)},
        {"rgb.jp2", MakePicture(37, 23, 3)},
        {"rgba.j2k", MakePicture(21, 30, 4)},
        {"rgba.jp2", MakePicture(21, 30, 4)},
        {"one-pixel.j2k", MakePicture(1, 1, 3)},
        {"chroma-420.j2k", WithChromaStep(MakePicture(37, 23, 3), 2)},
        {"chroma-420.jp2", WithChromaStep(MakePicture(36, 22, 3), 2)},
        {"grey-12-bit.j2k", WithPrecision(MakePicture(19, 11, 1), 12)},
        {"rgb-4-bit.jp2", WithPrecision(MakePicture(19, 11, 3), 4)},
        {"grey-signed.j2k", Signed(MakePicture(19, 11, 1))},
        {"rgb-signed-12-bit.jp2", Signed(WithPrecision(MakePicture(19, 11, 3), 12))},
    };
    for (const LosslessCase& test : cases) {
        SCOPED_TRACE(test.name);
        Picture picture = test.picture;
        // For the 4-bit case each value is replaced by one that a round trip gives back unchanged:
        // the top four bits are repeated into the low four, so 0xB7 becomes 0xBB, stored as 11 and
        // decoded as 11 * 17 = 187.
        if (picture.precision < 8) {
            // Values that survive the trip through fewer bits.
            for (std::vector<uint8_t>& values : picture.values)
                for (uint8_t& value : values)
                    value = static_cast<uint8_t>(value >> (8 - picture.precision) << (8 - picture.precision)
                        | value >> picture.precision);
        }
        // The adjusted picture is the one encoded and also the one expected, so the comparison can
        // be exact.
        const std::unique_ptr<ImageLib::Image> image = Read(EncodeFile(picture, test.name));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mWidth, picture.width);
        EXPECT_EQ(image->mHeight, picture.height);
        EXPECT_EQ(PixelsOf(*image), ExpectedPixels(picture));
    }
}

TEST_F(Jpeg2000ReaderTest, YccPicturesAreConvertedToRgb)
{
    struct Colour {
        // A flat luma and difference triple, and the RGB value the reader should produce from it.
        uint8_t luma, blueDifference, redDifference;
        uint32_t rgb;
    };
    const Colour colours[] = {
        {76, 85, 255, 0xFE0000},
        {150, 44, 21, 0x00FF01},
        {29, 255, 107, 0x0000FF},
        {255, 128, 128, 0xFFFFFF},
        {0, 128, 128, 0x000000},
    };
    for (const Colour& colour : colours) {
        Picture picture = MakePicture(8, 8, 3);
        // Declaring the colour space as YCC makes the reader responsible for the conversion to
        // RGB.
        picture.colourSpace = OPJ_CLRSPC_SYCC;
        // Flat fills replace the noise, so every pixel should decode to the same colour.
        std::fill(picture.values[0].begin(), picture.values[0].end(), colour.luma);
        std::fill(picture.values[1].begin(), picture.values[1].end(), colour.blueDifference);
        std::fill(picture.values[2].begin(), picture.values[2].end(), colour.redDifference);
        const std::unique_ptr<ImageLib::Image> image = Read(EncodeFile(picture, "ycc.jp2"));
        ASSERT_NE(image, nullptr);
        for (const uint32_t pixel : PixelsOf(*image)) {
            EXPECT_EQ(pixel >> 24, 0xFFu);
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), static_cast<int>(colour.rgb >> shift & 0xFF), 1)
                    << std::hex << pixel << " for " << colour.rgb;
        }
    }
}

TEST_F(Jpeg2000ReaderTest, SidesUpTo16384PixelsAreRead)
{
    const struct {
        int width, height;
        bool read;
    } cases[] = {{16384, 1, true}, {1, 16384, true}, {16385, 1, false}, {1, 16385, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
        const std::unique_ptr<ImageLib::Image> image
            = Read(EncodeFile(MakePicture(test.width, test.height, 1), "long.j2k", 1));
        EXPECT_EQ(image != nullptr, test.read);
    }
}

TEST_F(Jpeg2000ReaderTest, EveryTruncationIsRefused)
{
    for (const char* name : {"small.j2k", "small.jp2"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(EncodeFile(MakePicture(9, 7, 3), name));
        ASSERT_FALSE(bytes.empty());
        const std::string cut = (mFolder.Path() / "cut").string();
        // Every shorter prefix, from the empty file up to one byte short, must be refused.
        for (size_t length = 0; length < bytes.size(); ++length) {
            WriteBytes(cut, bytes, length);
            EXPECT_EQ(Read(cut), nullptr) << "length " << length << " of " << bytes.size();
        }
        // The full length must still read, showing that the refusals come from the cut alone.
        WriteBytes(cut, bytes, bytes.size());
        EXPECT_NE(Read(cut), nullptr);
    }
}

// A zero tile-part length (and a zero JP2 box length) means "up to the end of the file",
// which the decoder can only honour by knowing the file's length.
TEST_F(Jpeg2000ReaderTest, PartsRunningToTheEndOfTheFileAreRead)
{
    // Finds the first occurrence of the marker and zeroes the four bytes at the given offset from
    // its start, failing the test if the marker is absent.
    const auto zero = [](std::vector<uint8_t>& bytes, const std::vector<uint8_t>& marker, const ptrdiff_t offset) {
        const auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
        ASSERT_NE(found, bytes.end());
        std::fill_n(found + offset, 4, 0);
    };
    const Picture picture = MakePicture(17, 12, 3);
    for (const char* name : {"open-ended.j2k", "open-ended.jp2"}) {
        SCOPED_TRACE(name);
        const std::string path = EncodeFile(picture, name);
        std::vector<uint8_t> bytes = ReadBytes(path);
        // In the start-of-tile-part marker segment, the tile-part length field begins six bytes
        // after the marker.
        zero(bytes, {0xFF, 0x90}, 6);
        if (std::string(name).ends_with(".jp2"))
            zero(bytes, {'j', 'p', '2', 'c'}, -4);
        WriteBytes(path, bytes, bytes.size());
        const std::unique_ptr<ImageLib::Image> image = Read(path);
        ASSERT_NE(image, nullptr);
        // The picture is unchanged, because the encoding is lossless and only length fields were
        // zeroed.
        EXPECT_EQ(PixelsOf(*image), ExpectedPixels(picture));
    }
}

TEST_F(Jpeg2000ReaderTest, FilesOfAnotherKindAreRefused)
{
    // Empty, short and foreign byte sequences, all written under a .j2k name so that the extension
    // alone cannot make a file acceptable.
    const std::vector<std::vector<uint8_t>> files = {
        {},
        {0xFF, 0x4F, 0xFF},
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D},
        {0xFF, 0xD8, 0xFF, 0xE0},
        {0xFF, 0x4F, 0xFF, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    const std::string path = (mFolder.Path() / "other.j2k").string();
    for (const std::vector<uint8_t>& file : files) {
        WriteBytes(path, file, file.size());
        EXPECT_EQ(Read(path), nullptr) << "file of " << file.size() << " bytes";
    }
    // A path with no file behind it gives null as well.
    EXPECT_EQ(Read((mFolder.Path() / "missing.j2k").string()), nullptr);
}

// A damaged byte may still leave a decodable picture; what matters is that none crashes
// the reader or yields a picture of another size.
TEST_F(Jpeg2000ReaderTest, EveryDamagedByteIsSurvived)
{
    for (const char* name : {"damaged.j2k", "damaged.jp2"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(EncodeFile(MakePicture(6, 5, 4), name));
        const std::string damaged = (mFolder.Path() / "damaged").string();
        for (size_t position = 0; position < bytes.size(); ++position) {
            // Each byte is tried once with its lowest bit flipped and once fully inverted, each
            // time on a fresh copy of the file.
            for (const uint8_t mask : {0x01, 0xFF}) {
                std::vector<uint8_t> copy = bytes;
                copy[position] ^= mask;
                WriteBytes(damaged, copy, copy.size());
                const std::unique_ptr<ImageLib::Image> image = Read(damaged);
                if (image != nullptr) {
                    EXPECT_GT(image->mWidth, 0);
                    EXPECT_GT(image->mHeight, 0);
                    // Any picture the reader still returns must have positive sides and only
                    // opaque pixels.
                    EXPECT_TRUE(std::all_of(image->mBits, image->mBits + image->mWidth * image->mHeight,
                        [](const uint32_t pixel) { return pixel >> 24 == 0xFF; }));
                }
            }
        }
    }
}

TEST_F(Jpeg2000ReaderTest, WithoutTheCodecNothingIsRead)
{
    const std::string path = EncodeFile(MakePicture(8, 8, 3), "picture.jp2");
    ASSERT_NE(Read(path), nullptr);
    // With the codec freed the reader must refuse even a file it read a moment before, and
    // reloading must make it work again.
    ImageLib::FreeJPEG2000Codec();
    EXPECT_EQ(Read(path), nullptr);
    ImageLib::LoadJPEG2000Codec();
    EXPECT_NE(Read(path), nullptr);
}

// The codec called directly, as the reader binds it.
class Jpeg2000CodecTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An assertion failing in SetUp stops the test before its body runs; TearDown then sees a
        // null module and frees nothing.
        mModule = Win32::LoadLibraryA("j2k-codec.dll");
        ASSERT_NE(mModule, nullptr);
    }
    void TearDown() override
    {
        if (mModule != nullptr)
            Win32::FreeLibrary(mModule);
    }

    // The type comes from the codec's declaration, never its address: the test program does
    // not link the codec.
    template <typename Function>
    Function Bind(const char* name) const
    {
        // Gives null when the name is not exported; callers call the result without checking, and
        // EveryEntryPointResolvesByItsDecoratedName checks the names instead.
        return reinterpret_cast<Function>(Win32::GetProcAddress(mModule, name));
    }

    struct PictureInfo {
        int result = 0; // the error of the open or of reading the header, 0 when both worked
        int width = 0;
        int height = 0;
        int components = 0;
    };
    // Opens the stream, reads its picture's header and closes it.
    PictureInfo OpenAndGetInfo(void* stream, const J2K_Callbacks& callbacks) const
    {
        const auto getInfo = Bind<decltype(&J2K_GetInfo)>("_J2K_GetInfo@16");
        void* const handle = Bind<decltype(&J2K_OpenCustom)>("_J2K_OpenCustom@8")(stream, &callbacks);
        PictureInfo info;
        // A failed open takes its error from the codec's last error; otherwise the result is
        // GetInfo's return value.
        info.result = handle == nullptr ? Bind<decltype(&J2K_getLastError)>("_J2K_getLastError@0")()
                                        : getInfo(handle, &info.width, &info.height, &info.components);
        // Close is called even with a null handle when the open failed.
        Bind<decltype(&J2K_Close)>("_J2K_Close@4")(handle);
        return info;
    }

    const Tests::TemporaryFolder mFolder;
    Win32::HMODULE mModule = nullptr;
};

TEST_F(Jpeg2000CodecTest, EveryEntryPointResolvesByItsDecoratedName)
{
    // Names carry the decoration of their calling convention: a leading underscore and, after @,
    // the bytes of arguments, four per argument.
    const char* const names[] = {"_J2K_getVersion@0", "_J2K_OpenCustom@8", "_J2K_OpenFile@4",
        "_J2K_Close@4", "_J2K_GetInfo@16", "_J2K_GetResolutionDimensions@16", "_J2K_Decode@20",
        "_J2K_getLastError@0", "_J2K_getErrorStr@4"};
    for (const char* name : names)
        EXPECT_NE(Win32::GetProcAddress(mModule, name), nullptr) << name;
    // The version must reach the minimum this test sets.
    EXPECT_GE(Bind<decltype(&J2K_getVersion)>("_J2K_getVersion@0")(), 0x120000);
}

// Bytes in memory behind the stream callbacks, counting the closes.
struct MemoryStream {
    // Owns the bytes read through the callbacks; the user pointer given to the codec is the
    // MemoryStream itself.
    std::vector<uint8_t> bytes;
    size_t position = 0;
    int closes = 0;

    static int Seek(const int position, void* user)
    {
        MemoryStream& stream = *static_cast<MemoryStream*>(user);
        // Negative positions and positions past the end fail with -1; seeking exactly to the end
        // is allowed.
        if (position < 0 || static_cast<size_t>(position) > stream.bytes.size())
            return -1;
        stream.position = static_cast<size_t>(position);
        return 0;
    }
    static int Read(void* buffer, const int size, void* user)
    {
        MemoryStream& stream = *static_cast<MemoryStream*>(user);
        // Copies at most the bytes left, so reading at the end returns 0.
        const size_t count = std::min(static_cast<size_t>(size), stream.bytes.size() - stream.position);
        std::memcpy(buffer, stream.bytes.data() + stream.position, count);
        stream.position += count;
        return static_cast<int>(count);
    }
    // Only counts, so tests can check how many times the codec closed the stream.
    static void Close(void* user) { ++static_cast<MemoryStream*>(user)->closes; }
};

// The initialiser lists seek, read and close in the order of J2K_Callbacks' fields.
constexpr J2K_Callbacks kMemoryCallbacks = {MemoryStream::Seek, MemoryStream::Read, MemoryStream::Close};

TEST_F(Jpeg2000CodecTest, DecodesRowsAtTheCallersPitchAndClosesTheStreamOnce)
{
    const auto openCustom = Bind<decltype(&J2K_OpenCustom)>("_J2K_OpenCustom@8");
    const auto getInfo = Bind<decltype(&J2K_GetInfo)>("_J2K_GetInfo@16");
    const auto decode = Bind<decltype(&J2K_Decode)>("_J2K_Decode@20");
    const auto close = Bind<decltype(&J2K_Close)>("_J2K_Close@4");
    const Picture picture = MakePicture(5, 3, 4);
    const std::filesystem::path path = mFolder.Path() / "picture.j2k";
    ASSERT_TRUE(Encode(picture, path, OPJ_CODEC_J2K));
    MemoryStream stream{ReadBytes(path)};

    void* const handle = openCustom(&stream, &kMemoryCallbacks);
    ASSERT_NE(handle, nullptr);
    int width = 0;
    int height = 0;
    int components = 0;
    ASSERT_EQ(getInfo(handle, &width, &height, &components), 0);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(components, 4);

    // Each row takes 5 pixels times 4 bytes plus 8 bytes of padding, 28 bytes or 7 words, two of
    // them padding.
    constexpr int kPitch = 5 * 4 + 8;
    // Three rows of words filled with a fixed value, so any word the decoder leaves untouched can
    // be told apart.
    std::vector<uint32_t> words(kPitch / 4 * 3, 0xDEADBEEF);
    unsigned char* buffer = reinterpret_cast<unsigned char*>(words.data());
    // Two full pitches plus one unpadded row: 28 * 2 + 20 = 76 bytes, the least that holds three
    // rows at this pitch.
    int size = kPitch * 2 + 5 * 4;
    int pitch = kPitch;
    // Per the option cases in BadCallsFailWithAnErrorText, bpp gives the bytes per pixel and rl
    // the resolution level.
    ASSERT_EQ(decode(handle, &buffer, &size, "bpp=4,rl=0", &pitch), 0);
    close(handle);
    // Closing the handle must close the caller's stream exactly once.
    EXPECT_EQ(stream.closes, 1);

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < kPitch / 4; ++x) {
            const uint32_t word = words[y * (kPitch / 4) + x];
            if (x >= 5) {
                EXPECT_EQ(word, 0xDEADBEEF) << "padding at " << x << ", " << y;
            } else {
                // Unlike the reader, the direct decode keeps alpha, so the fourth component fills
                // the top byte and ExpectedPixels supplies the colour bytes.
                const uint32_t expected = static_cast<uint32_t>(picture.Value(3, x, y)) << 24
                    | (ExpectedPixels(picture)[y * 5 + x] & 0xFFFFFF);
                EXPECT_EQ(word, expected) << x << ", " << y;
            }
        }
    }
}

// The codestream with the picture made `side` pixels square in the SIZ header, in tiles
// `tileSide` pixels square, and the first component's entry repeated to make `components`
// of them.
std::vector<uint8_t> WithDeclaredSize(const std::vector<uint8_t>& codestream, const uint32_t side,
                                      const int components, const uint32_t tileSide)
{
    // The SIZ length field follows its marker at kSiz + 2.
    constexpr size_t kSiz = 2;               // after the SOC marker
    constexpr size_t kSizeFields = kSiz + 6; // Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz, ...
    constexpr size_t kComponentCount = kSiz + 38;
    const size_t oldLength = codestream[kSiz + 2] << 8 | codestream[kSiz + 3];
    // Copies the stream up to the component count, so the component entries and everything after
    // them are rebuilt below.
    std::vector<uint8_t> out(codestream.begin(), codestream.begin() + kComponentCount);
    // Sets the picture width and height to side and the tile width and height to tileSide, each
    // written big-endian.
    for (const size_t field : {0, 4, 16, 20}) {
        const uint32_t value = field < 16 ? side : tileSide;
        for (int byte = 0; byte < 4; ++byte)
            out[kSizeFields + field + byte] = static_cast<uint8_t>(value >> (24 - 8 * byte));
    }
    // Zeroes the picture and tile origins.
    for (const size_t field : {8, 12, 24, 28})
        std::fill_n(out.begin() + kSizeFields + field, 4, 0);
    out.push_back(static_cast<uint8_t>(components >> 8));
    out.push_back(static_cast<uint8_t>(components));
    // Each entry is three bytes, copied from the first component's entry just after the old count.
    for (int component = 0; component < components; ++component)
        out.insert(out.end(), codestream.begin() + kComponentCount + 2, codestream.begin() + kComponentCount + 5);
    // The length counts itself but not the marker: with one component it is 38 + 3 = 41.
    const size_t newLength = out.size() - kSiz - 2;
    out[kSiz + 2] = static_cast<uint8_t>(newLength >> 8);
    out[kSiz + 3] = static_cast<uint8_t>(newLength);
    // Appends everything after the old SIZ segment unchanged; only the header is read by the test,
    // so the small picture's tile data never has to match.
    out.insert(out.end(), codestream.begin() + kSiz + 2 + oldLength, codestream.end());
    return out;
}

TEST_F(Jpeg2000CodecTest, HeadersDeclaringTooManySamplesOrTilesAreRefused)
{
    const auto getLastError = Bind<decltype(&J2K_getLastError)>("_J2K_getLastError@0");
    const std::filesystem::path path = mFolder.Path() / "small.j2k";
    ASSERT_TRUE(Encode(MakePicture(4, 4, 1), path, OPJ_CODEC_J2K, 1));
    const std::vector<uint8_t> small = ReadBytes(path);

    // At most four components of 8192 x 8192 samples, and a tile every 128 x 128 pixels of
    // a picture 16384 pixels square.
    const struct {
        int components;
        uint32_t side;
        uint32_t tileSide;
        bool read;
    } cases[] = {
        {4, 8192, 8192, true}, {5, 8192, 8192, false}, {40, 8192, 8192, false}, {1, 16384, 16384, true},
        {1, 16384, 128, true}, {1, 16384, 127, false}, {1, 8192, 63, false},
    };
    // 16384 square in 128-pixel tiles makes 128 * 128 = 16384 tiles and is read; 127-pixel tiles
    // make 130 per side, 16900 tiles, and 63-pixel tiles on 8192 make 131 per side, so both are
    // refused.
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.components << " x " << test.side << " squared in tiles of "
                                        << test.tileSide);
        MemoryStream stream{WithDeclaredSize(small, test.side, test.components, test.tileSide)};
        // Too many tiles are refused on opening, too many samples when the header is read.
        const PictureInfo info = OpenAndGetInfo(&stream, kMemoryCallbacks);
        if (test.read) {
            // On success the patched header must be reported as declared.
            EXPECT_EQ(info.result, 0);
            EXPECT_EQ(info.width, static_cast<int>(test.side));
            EXPECT_EQ(info.components, test.components);
        } else {
            EXPECT_NE(info.result, 0);
            // A refusal must also be left in the codec's last error.
            EXPECT_NE(getLastError(), 0);
        }
    }
}

TEST_F(Jpeg2000CodecTest, BoxesReachingPastTheLongestStreamAreRefused)
{
    const auto getLastError = Bind<decltype(&J2K_getLastError)>("_J2K_getLastError@0");
    // The signature box, an empty "free" box, then a "free" box whose length is given in the
    // extended field: the first length takes the end of the box past the largest int64.
    const uint64_t extendedLengths[] = {0x7FFFFFFFFFFFFFF0, 0xFFFFFFFFFFFFFFFF, 0x80000000};
    for (const uint64_t length : extendedLengths) {
        SCOPED_TRACE(testing::Message() << std::hex << length);
        // Box length 1 says the real length follows in an extended 8-byte field.
        MemoryStream stream{{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 8, 'f', 'r', 'e', 'e',
                             0, 0, 0, 1, 'f', 'r', 'e', 'e'}};
        // The extended length is appended big-endian, as the box format stores it.
        for (int byte = 0; byte < 8; ++byte)
            stream.bytes.push_back(static_cast<uint8_t>(length >> (56 - 8 * byte)));
        // Every length tried reaches far beyond these 32 bytes of body.
        stream.bytes.resize(stream.bytes.size() + 32, 0);
        EXPECT_NE(OpenAndGetInfo(&stream, kMemoryCallbacks).result, 0);
        EXPECT_NE(getLastError(), 0);
    }
}

TEST_F(Jpeg2000CodecTest, BadCallsFailWithAnErrorText)
{
    const auto openCustom = Bind<decltype(&J2K_OpenCustom)>("_J2K_OpenCustom@8");
    const auto openFile = Bind<decltype(&J2K_OpenFile)>("_J2K_OpenFile@4");
    const auto getResolutionDimensions = Bind<decltype(&J2K_GetResolutionDimensions)>("_J2K_GetResolutionDimensions@16");
    const auto decode = Bind<decltype(&J2K_Decode)>("_J2K_Decode@20");
    const auto close = Bind<decltype(&J2K_Close)>("_J2K_Close@4");
    const auto getLastError = Bind<decltype(&J2K_getLastError)>("_J2K_getLastError@0");
    const auto getErrorStr = Bind<decltype(&J2K_getErrorStr)>("_J2K_getErrorStr@4");
    const std::filesystem::path path = mFolder.Path() / "picture.jp2";
    ASSERT_TRUE(Encode(MakePicture(6, 4, 3), path, OPJ_CODEC_JP2));
    // 6 by 4 pixels at four bytes each: 96 bytes.
    constexpr int kFullSize = 6 * 4 * 4;

    struct Call {
        const char* name;
        int size;
        int pitch;
        const char* options;
        bool twice;
    };
    // Each entry supplies a buffer size, pitch or option that must make the decode fail; the last
    // repeats a decode that has already succeeded.
    const Call calls[] = {
        {"buffer one byte short", kFullSize - 1, 6 * 4, "bpp=4,rl=0", false},
        {"pitch shorter than a row", kFullSize, 6 * 4 - 4, "bpp=4,rl=0", false},
        {"negative pitch", kFullSize, -24, "bpp=4,rl=0", false},
        {"three bytes a pixel", kFullSize, 6 * 4, "bpp=3", false},
        {"reduced resolution", kFullSize, 6 * 4, "bpp=4,rl=1", false},
        {"malformed option", kFullSize, 6 * 4, "bpp=four", false},
        {"second decode", kFullSize, 6 * 4, nullptr, true},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        void* const handle = openFile(path.c_str());
        ASSERT_NE(handle, nullptr);
        // 64 spare bytes past the full size, all holding one fill value, so a write anywhere in
        // the buffer shows.
        std::vector<uint8_t> bytes(kFullSize + 64, 0xAB);
        unsigned char* buffer = bytes.data();
        int size = call.size;
        int pitch = call.pitch;
        if (call.twice) {
            // For the repeated call the first decode must succeed, so that only the second fails.
            ASSERT_EQ(decode(handle, &buffer, &size, call.options, &pitch), 0);
        }
        EXPECT_NE(decode(handle, &buffer, &size, call.options, &pitch), 0);
        EXPECT_NE(getLastError(), 0);
        EXPECT_STRNE(getErrorStr(getLastError()), "");
        // A refused decode must leave the buffer untouched; the repeated case is skipped because
        // its first decode wrote pixels.
        if (!call.twice) {
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](const uint8_t byte) { return byte == 0xAB; }));
        }
        close(handle);
    }

    int width = 0;
    int height = 0;
    void* const handle = openFile(path.c_str());
    // Level 1 is refused, as is a null handle.
    EXPECT_NE(getResolutionDimensions(handle, 1, &width, &height), 0);
    EXPECT_NE(getResolutionDimensions(nullptr, 0, &width, &height), 0);
    close(handle);
    // A closed handle must be refused, and closing it a second time must not crash the test.
    EXPECT_NE(getResolutionDimensions(handle, 0, &width, &height), 0) << "closed handle";
    close(handle);
    EXPECT_EQ(openFile((mFolder.Path() / "missing.jp2").c_str()), nullptr);
    // Null stream and callbacks must fail without a handle.
    EXPECT_EQ(openCustom(nullptr, nullptr), nullptr);
    MemoryStream notAPicture{{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(openCustom(&notAPicture, &kMemoryCallbacks), nullptr);
    // A refused stream must not have been closed through the caller's callbacks, and the failure
    // must still leave an error text.
    EXPECT_EQ(notAPicture.closes, 0);
    EXPECT_STRNE(getErrorStr(getLastError()), "");
}

} // namespace
