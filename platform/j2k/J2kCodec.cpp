/*
 * Decodes JPEG 2000 codestreams and JP2 files through OpenJPEG behind a C interface of opaque
 * handles, reading from caller-supplied seek, read and close callbacks or from a file. Open sniffs
 * the format, measures the stream's length by probing, checks the tile count in the SIZ marker,
 * then sets up a codec and stream whose callbacks lead back to the Decoder. Register adds the
 * Decoder to a mutex-guarded set that the public calls look handles up in. Headers are read lazily
 * and oversized pictures refused; J2K_Decode runs once per handle and writes 0xAARRGGBB rows
 * through Channel. Failures leave a code and text in thread-local state for J2K_getLastError and
 * J2K_getErrorStr.
 */
#include "platform/j2k/J2kCodec.h"

#include <openjpeg.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kVersion = 0x200000;
// Largest width or height ReadHeader accepts, and the base of kMaxTiles: with 128-pixel tiles that
// is 128 * 128 = 16384 tiles.
constexpr int kMaxSide = 16384;
// Four full components of the largest picture the image reader takes. Each sample costs
// memory and decoding time whether or not the stream carries data for it, so a stream of a
// few hundred bytes declaring dozens of large components is refused from its header.
constexpr int64_t kMaxSamples = int64_t{4} * 8192 * 8192;
// A tile every 128 x 128 pixels of the largest picture. The library sets up every tile while
// it reads the header, so a few bytes declaring tens of thousands of tiles would cost
// seconds before any other check.
constexpr int64_t kMaxTiles = int64_t{kMaxSide / 128} * (kMaxSide / 128);

// Codes returned by the public calls and kept in tLastError; 0 is success, so results can be
// tested as booleans, as the `if (const int error = ...)` checks below do.
enum Error : int {
    kNoError = 0,
    kInvalidArgument,
    kUnknownFormat,
    kReadFailed,
    kUnsupported,
    kTooLarge,
    kBufferTooSmall,
    kDecodeFailed,
    kOutOfMemory,
    kOpenFailed,
};

// Fixed text for each code; any other value, such as one passed in by a caller, gets a generic
// text.
const char* Describe(const int error)
{
    switch (error) {
    case kNoError: return "no error";
    case kInvalidArgument: return "invalid argument";
    case kUnknownFormat: return "not a JPEG 2000 codestream or JP2 file";
    case kReadFailed: return "cannot read the picture's header";
    case kUnsupported: return "unsupported picture or option";
    case kTooLarge: return "picture too large";
    case kBufferTooSmall: return "buffer too small";
    case kDecodeFailed: return "cannot decode the picture";
    case kOutOfMemory: return "out of memory";
    case kOpenFailed: return "cannot open the file";
    default: return "unknown error";
    }
}

// Per thread, so that pictures decoded on two threads at once report their own failures.
thread_local int tLastError = kNoError;
// Holds Describe's text plus any detail; J2K_getErrorStr returns a pointer into it, which the next
// Fail on the same thread replaces.
thread_local std::string tLastErrorText;

// Records the error for this thread and returns it, so callers can write `return Fail(...)`.
// Example: Fail(kTooLarge, "more than 16384 tiles") leaves "picture too large: more than 16384
// tiles"; an empty detail adds nothing.
int Fail(const int error, const std::string_view detail = {})
{
    tLastError = error;
    tLastErrorText = Describe(error);
    if (!detail.empty())
        tLastErrorText.append(": ").append(detail);
    return error;
}

// Deleters that let unique_ptr release OpenJPEG objects through the library's own destroy
// functions.
struct DestroyCodec {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct DestroyStream {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct DestroyImage {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// Per-handle state, shared by the public calls and by OpenJPEG's stream callbacks, which receive a
// pointer to it as their user data.
struct Decoder {
    Decoder(void* user, const J2K_Callbacks& callbacks) : mUser(user), mCallbacks(callbacks) {}

    void* const mUser;
    const J2K_Callbacks mCallbacks;
    // Where the caller's stream stands; its callbacks seek only to absolute positions, so relative
    // skips are computed from this.
    int64_t mPosition = 0;
    // The library's last error message; declared before the codec, which reports into it.
    std::string mLibraryError;
    // Members are destroyed in reverse order of declaration, so the image and stream go before the
    // codec.
    std::unique_ptr<opj_codec_t, DestroyCodec> mCodec;
    std::unique_ptr<opj_stream_t, DestroyStream> mStream;
    // Set once the header is read.
    std::unique_ptr<opj_image_t, DestroyImage> mImage;
    // The stream is used up by one decode.
    bool mDecoded = false;
};

// The open handles, so that a stale or foreign handle is refused instead of followed.
std::mutex gHandlesMutex;
// Guarded by gHandlesMutex; the raw Decoder pointer is the handle itself.
std::unordered_set<Decoder*> gHandles;

// Null for any handle not in gHandles, including null and one already closed.
Decoder* FindDecoder(void* handle)
{
    const std::lock_guard lock(gHandlesMutex);
    const auto found = gHandles.find(static_cast<Decoder*>(handle));
    return found == gHandles.end() ? nullptr : *found;
}

bool SeekTo(Decoder& decoder, const int64_t position)
{
    // The callback takes an int, so negative positions and positions past INT_MAX fail without
    // calling it; a nonzero result from the callback is a failure, and mPosition changes only on
    // success.
    if (position < 0 || position > INT_MAX || decoder.mCallbacks.seek(static_cast<int>(position), decoder.mUser) != 0)
        return false;
    decoder.mPosition = position;
    return true;
}

// Reads until `size` bytes arrived or the stream ended; returns the number read.
int ReadFully(Decoder& decoder, unsigned char* buffer, const int size)
{
    int total = 0;
    while (total < size) {
        const int got = decoder.mCallbacks.read(buffer + total, size - total, decoder.mUser);
        // Zero or a negative count is taken as end of stream or error and ends the loop.
        if (got <= 0)
            break;
        // The min keeps total from passing size if a callback reports more than was asked for.
        total += std::min(got, size - total);
    }
    decoder.mPosition += total;
    return total;
}

// OpenJPEG's read callback. Requests are cut to INT_MAX for the int-based callback; end or error
// is returned as (OPJ_SIZE_T)-1, which the library takes as end of stream.
OPJ_SIZE_T ReadStream(void* buffer, const OPJ_SIZE_T count, void* data)
{
    Decoder& decoder = *static_cast<Decoder*>(data);
    const int wanted = static_cast<int>(std::min<OPJ_SIZE_T>(count, INT_MAX));
    const int got = decoder.mCallbacks.read(buffer, wanted, decoder.mUser);
    if (got <= 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const int kept = std::min(got, wanted);
    decoder.mPosition += kept;
    return static_cast<OPJ_SIZE_T>(kept);
}

// OpenJPEG's skip callback: seeks to mPosition + count and reports the full count on success or -1
// on failure.
OPJ_OFF_T SkipStream(const OPJ_OFF_T count, void* data)
{
    Decoder& decoder = *static_cast<Decoder*>(data);
    return SeekTo(decoder, decoder.mPosition + count) ? count : -1;
}

// OpenJPEG's absolute seek callback.
OPJ_BOOL SeekStream(const OPJ_OFF_T position, void* data)
{
    return SeekTo(*static_cast<Decoder*>(data), position) ? OPJ_TRUE : OPJ_FALSE;
}

// Seeking past the end can succeed on some streams, as fseek does, so only the one-byte read shows
// that a byte is there.
bool HasByteAt(Decoder& decoder, const int64_t position)
{
    unsigned char byte = 0;
    return SeekTo(decoder, position) && decoder.mCallbacks.read(&byte, 1, decoder.mUser) == 1;
}

// The library needs the stream's length to find the end of a last tile-part or box that
// runs to the end, and the callbacks cannot report it: it is found by probing for the last
// readable byte, doubling from a length the stream is known to reach and then halving.
std::optional<int64_t> MeasureLength(Decoder& decoder, const int64_t known)
{
    // Invariant: bytes exist up to readable - 1, and once the first loop stops there is none at
    // beyond. Example: a 1000-byte stream after a 12-byte signature probes 12, 24, 48 up to 768,
    // all present, leaving readable at 769; 1536 is absent, and halving narrows [769, 1536) to
    // 1000.
    int64_t readable = known;
    // At least 1, so the doubling cannot stay at 0.
    int64_t beyond = std::max<int64_t>(known, 1);
    while (HasByteAt(decoder, beyond)) {
        // A byte at INT_MAX means the stream runs past what the int callbacks can address, which
        // Open reports as too long.
        if (beyond == INT_MAX)
            return std::nullopt;
        readable = beyond + 1;
        beyond = std::min<int64_t>(beyond * 2, INT_MAX);
    }
    while (readable < beyond) {
        // Midpoint of the range still unknown, [readable, beyond).
        const int64_t middle = readable + (beyond - readable) / 2;
        if (HasByteAt(decoder, middle))
            readable = middle + 1;
        else
            beyond = middle;
    }
    return readable;
}

// Compares the first bytes with the fixed signature of a raw codestream and of a JP2 file; a read
// shorter than a signature never matches it.
std::optional<OPJ_CODEC_FORMAT> SniffFormat(const unsigned char* bytes, const int count)
{
    static constexpr unsigned char kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};
    static constexpr unsigned char kJp2[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    if (count >= static_cast<int>(sizeof kCodestream) && std::memcmp(bytes, kCodestream, sizeof kCodestream) == 0)
        return OPJ_CODEC_J2K;
    if (count >= static_cast<int>(sizeof kJp2) && std::memcmp(bytes, kJp2, sizeof kJp2) == 0)
        return OPJ_CODEC_JP2;
    return std::nullopt;
}

// Big-endian, the byte order of JPEG 2000 marker segments and JP2 box headers.
uint32_t ReadBigEndian32(const unsigned char* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// Where the codestream starts: at 0, or in a JP2 file after the header of its codestream
// box, found by walking the boxes before it. Null when the boxes cannot be followed.
std::optional<int64_t> FindCodestream(Decoder& decoder, const OPJ_CODEC_FORMAT format)
{
    if (format == OPJ_CODEC_J2K)
        return 0;
    constexpr uint32_t kCodestreamBox = 0x6A703263; // "jp2c"
    constexpr int kMostBoxes = 64;
    int64_t position = 0;
    // Each box begins with a 32-bit length and a 32-bit type; a length of 1 means a 64-bit length
    // follows, making the header 16 bytes. A length of 0, a box running to the end, is refused by
    // the length test. Only kMostBoxes boxes are walked, so a file of endless small boxes ends the
    // search.
    for (int box = 0; box < kMostBoxes; ++box) {
        unsigned char header[16];
        if (!SeekTo(decoder, position) || ReadFully(decoder, header, 8) != 8)
            return std::nullopt;
        if (ReadBigEndian32(header + 4) == kCodestreamBox)
            return position + (ReadBigEndian32(header) == 1 ? 16 : 8);
        int64_t length = ReadBigEndian32(header);
        if (length == 1) {
            if (ReadFully(decoder, header + 8, 8) != 8)
                return std::nullopt;
            length = int64_t{ReadBigEndian32(header + 8)} << 32 | ReadBigEndian32(header + 12);
        }
        // Positions past INT_MAX cannot be read anyway; refusing them first keeps the sum
        // from overflowing on an extended length near 2^63.
        if (length < 8 || length > INT_MAX - position)
            return std::nullopt;
        // position stays at most INT_MAX after the check above.
        position += length;
    }
    return std::nullopt;
}

// Refuses a picture whose SIZ marker declares more than kMaxTiles tiles. A stream whose SIZ
// marker is not found here is left to the library to judge.
int CheckTileCount(Decoder& decoder, const OPJ_CODEC_FORMAT format)
{
    constexpr size_t kSizFields = 8; // SOC, SIZ, Lsiz, Rsiz
    unsigned char siz[kSizFields + 32];
    const std::optional<int64_t> start = FindCodestream(decoder, format);
    // The reads move the stream position; Open seeks back to 0 before handing the stream to the
    // library.
    if (!start || !SeekTo(decoder, *start) || ReadFully(decoder, siz, sizeof siz) != static_cast<int>(sizeof siz)
        || siz[0] != 0xFF || siz[1] != 0x4F || siz[2] != 0xFF || siz[3] != 0x51)
        return kNoError;
    // The 32 bytes after the fixed fields are Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz, XTOsiz and
    // YTOsiz, each 32 bits; tiles are counted from the tile origin, so the image offsets are
    // skipped.
    const int64_t width = ReadBigEndian32(siz + kSizFields);
    const int64_t height = ReadBigEndian32(siz + kSizFields + 4);
    const int64_t tileWidth = ReadBigEndian32(siz + kSizFields + 16);
    const int64_t tileHeight = ReadBigEndian32(siz + kSizFields + 20);
    const int64_t tileX0 = ReadBigEndian32(siz + kSizFields + 24);
    const int64_t tileY0 = ReadBigEndian32(siz + kSizFields + 28);
    // Zero tile sizes or a tile origin beyond the extent leave no tile count to compute here;
    // these too go to the library.
    if (tileWidth == 0 || tileHeight == 0 || tileX0 > width || tileY0 > height)
        return kNoError;
    // Ceiling divisions give tiles across times tiles down. Example: a 16384 x 16384 grid with
    // 64-pixel tiles from origin 0 gives 256 * 256 = 65536 tiles and is refused; with 128-pixel
    // tiles it gives exactly 16384 and passes.
    const int64_t tiles = (width - tileX0 + tileWidth - 1) / tileWidth * ((height - tileY0 + tileHeight - 1) / tileHeight);
    if (tiles > kMaxTiles)
        return Fail(kTooLarge, "more than " + std::to_string(kMaxTiles) + " tiles");
    return kNoError;
}

// Info and warning messages are dropped.
void IgnoreMessage(const char*, void*) {}

// Keeps only the latest library error, trailing line breaks stripped, so Fail can append it after
// a library call fails.
void KeepError(const char* message, void* data)
{
    std::string& text = static_cast<Decoder*>(data)->mLibraryError;
    text = message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
}

// Returns a Decoder ready for opj_read_header, or null after Fail. The callbacks are copied into
// the Decoder, so the caller's struct need not outlive this call; the close callback is never
// called here.
std::unique_ptr<Decoder> Open(void* user, const J2K_Callbacks* callbacks)
{
    if (callbacks == nullptr || callbacks->seek == nullptr || callbacks->read == nullptr) {
        Fail(kInvalidArgument, "the stream needs seek and read callbacks");
        return nullptr;
    }
    auto decoder = std::make_unique<Decoder>(user, *callbacks);
    // Twelve bytes cover the longer of the two signatures.
    unsigned char signature[12] = {};
    if (!SeekTo(*decoder, 0)) {
        Fail(kReadFailed, "cannot seek to the start of the stream");
        return nullptr;
    }
    const int signatureLength = ReadFully(*decoder, signature, sizeof signature);
    const std::optional<OPJ_CODEC_FORMAT> format = SniffFormat(signature, signatureLength);
    if (!format) {
        Fail(kUnknownFormat);
        return nullptr;
    }
    // The bytes already read are a length the stream is known to reach, which seeds the doubling.
    const std::optional<int64_t> length = MeasureLength(*decoder, signatureLength);
    if (!length) {
        Fail(kTooLarge, "the stream is longer than 2 GB");
        return nullptr;
    }
    if (CheckTileCount(*decoder, *format) != kNoError)
        return nullptr;
    // The length and tile probes left the stream elsewhere; the library must start reading at 0.
    if (!SeekTo(*decoder, 0)) {
        Fail(kReadFailed, "cannot seek to the start of the stream");
        return nullptr;
    }

    decoder->mCodec.reset(opj_create_decompress(*format));
    // OPJ_TRUE makes this an input stream.
    decoder->mStream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (decoder->mCodec == nullptr || decoder->mStream == nullptr) {
        Fail(kOutOfMemory);
        return nullptr;
    }
    opj_codec_t* const codec = decoder->mCodec.get();
    opj_set_info_handler(codec, IgnoreMessage, nullptr);
    opj_set_warning_handler(codec, IgnoreMessage, nullptr);
    // The Decoder is the handler's data, so library errors land in mLibraryError.
    opj_set_error_handler(codec, KeepError, decoder.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Strict: a cut-off picture is an error rather than a partly grey picture.
    if (!opj_setup_decoder(codec, &parameters) || !opj_decoder_set_strict_mode(codec, OPJ_TRUE)) {
        Fail(kDecodeFailed, decoder->mLibraryError);
        return nullptr;
    }
    opj_stream_t* const stream = decoder->mStream.get();
    opj_stream_set_read_function(stream, ReadStream);
    opj_stream_set_skip_function(stream, SkipStream);
    opj_stream_set_seek_function(stream, SeekStream);
    // No free function: the Decoder owns the stream, not the other way round.
    opj_stream_set_user_data(stream, decoder.get(), nullptr);
    opj_stream_set_user_data_length(stream, static_cast<OPJ_UINT64>(*length));
    return decoder;
}

// The pointer becomes the handle; ownership passes to the handle set, and J2K_Close takes it back.
void* Register(std::unique_ptr<Decoder> decoder)
{
    const std::lock_guard lock(gHandlesMutex);
    gHandles.insert(decoder.get());
    return decoder.release();
}

// The samples of all components over the picture; a component sampled every dx columns
// and dy rows has one sample for each such block the picture touches.
int64_t SampleCount(const opj_image_t& image)
{
    int64_t count = 0;
    for (uint32_t index = 0; index < image.numcomps; ++index) {
        const opj_image_comp_t& component = image.comps[index];
        const int64_t dx = std::max<uint32_t>(component.dx, 1);
        const int64_t dy = std::max<uint32_t>(component.dy, 1);
        // Samples across a component are ceil(x1 / dx) - floor(x0 / dx). Example: x0 = 0, x1 =
        // 100, dx = 2 gives 50 columns; with the same rows, 2500 samples. A dx or dy of 0 counts
        // as 1.
        count += ((int64_t{image.x1} + dx - 1) / dx - image.x0 / dx) * ((int64_t{image.y1} + dy - 1) / dy - image.y0 / dy);
    }
    return count;
}

// Reads the header on the first call and caches the image, so later calls return at once and the
// public calls may come in any order. A refused header leaves mImage null and destroys the image.
int ReadHeader(Decoder& decoder)
{
    if (decoder.mImage != nullptr)
        return kNoError;
    opj_image_t* image = nullptr;
    const bool read = opj_read_header(decoder.mStream.get(), decoder.mCodec.get(), &image);
    std::unique_ptr<opj_image_t, DestroyImage> owned(image);
    if (!read || owned == nullptr)
        return Fail(kReadFailed, decoder.mLibraryError);
    // x1 and y1 are exclusive ends on the reference grid, so equal ends mean no pixels.
    if (owned->x1 <= owned->x0 || owned->y1 <= owned->y0 || owned->numcomps == 0)
        return Fail(kReadFailed, "the picture is empty");
    if (owned->x1 - owned->x0 > kMaxSide || owned->y1 - owned->y0 > kMaxSide)
        return Fail(kTooLarge, "more than 16384 pixels a side");
    if (SampleCount(*owned) > kMaxSamples)
        return Fail(kTooLarge, "more than " + std::to_string(kMaxSamples) + " samples in all components");
    decoder.mImage = std::move(owned);
    return kNoError;
}

int Width(const opj_image_t& image) { return static_cast<int>(image.x1 - image.x0); }
int Height(const opj_image_t& image) { return static_cast<int>(image.y1 - image.y0); }

// Parses comma-separated key=value options. Keys other than bpp and rl are skipped; those two need
// a whole decimal number, and only bpp=4 and rl=0 pass. Example: "bpp=4,foo,rl=0" passes, "bpp=4x"
// or a bare "bpp" fails as a bad option, and "rl=1" as unsupported. Null or empty options pass.
int CheckOptions(const char* options)
{
    std::string_view rest = options == nullptr ? std::string_view() : std::string_view(options);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view option = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t equals = option.find('=');
        const std::string_view key = option.substr(0, equals);
        if (key != "bpp" && key != "rl")
            continue;
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
        int number = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size())
            return Fail(kInvalidArgument, "bad option \"" + std::string(option) + "\"");
        if (key == "bpp" && number != 4)
            return Fail(kUnsupported, "only 4 bytes a pixel are written");
        if (key == "rl" && number != 0)
            return Fail(kUnsupported, "only resolution level 0 is decoded");
    }
    return kNoError;
}

// One decoded component as 8-bit samples over the picture's pixels: a sub-sampled
// component repeats each sample over the pixels it covers.
class Channel {
public:
    // Precomputes, for each picture column, the column of the component's sample array that covers
    // it; rows are mapped in each At call. Example: picture x0 = 10, component dx = 2 and x0 = 5
    // map picture column 0 to grid sample 5, array column 0, and column 3 to grid sample 6, array
    // column 1.
    Channel(const opj_image_t& image, const opj_image_comp_t& component)
        : mComponent(component)
        , mColumns(static_cast<size_t>(Width(image)))
    {
        for (uint32_t x = 0; x < mColumns.size(); ++x)
            mColumns[x] = Clamp((image.x0 + x) / component.dx, component.x0, component.w);
        mRowStart = image.y0;
        const uint32_t precision = component.prec;
        // Largest sample value for the precision, 4095 at 12 bits; signed samples are shifted up
        // by half the range, so -2048..2047 becomes 0..4095. WritePixels checks precision is 1 to
        // 31 first, so both shifts stay in range.
        mMaximum = (int64_t{1} << precision) - 1;
        mOffset = component.sgnd ? int64_t{1} << (precision - 1) : 0;
    }

    uint8_t At(const uint32_t x, const uint32_t y) const
    {
        const uint32_t row = Clamp((mRowStart + y) / mComponent.dy, mComponent.y0, mComponent.h);
        const int64_t sample = std::clamp<int64_t>(
            mComponent.data[static_cast<size_t>(row) * mComponent.w + mColumns[x]] + mOffset, 0, mMaximum);
        // Rescales 0..mMaximum to 0..255 with rounding. Example at 12 bits: 4095 gives 255, and
        // 2048 gives (2048 * 255 + 2047) / 4095 = 128.
        return static_cast<uint8_t>((sample * 255 + mMaximum / 2) / mMaximum);
    }

private:
    // Turns a grid sample index into an index among count samples, holding indexes before the
    // first sample at 0 and past the last at count - 1; WritePixels refuses empty components, so
    // count is never 0.
    static uint32_t Clamp(const uint32_t gridSample, const uint32_t first, const uint32_t count)
    {
        return gridSample < first ? 0 : std::min(gridSample - first, count - 1);
    }

    // Refers into the image, which must outlive the Channel.
    const opj_image_comp_t& mComponent;
    std::vector<uint32_t> mColumns;
    uint32_t mRowStart = 0;
    int64_t mMaximum = 255;
    int64_t mOffset = 0;
};

// Rounds to the nearest byte, clamping out-of-range results.
uint8_t ToByte(const double value)
{
    return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

// Full-range YCbCr to RGB with the JFIF coefficients, packed as 0x00RRGGBB. Example: y = 128, cb =
// cr = 128 gives grey 0x808080.
uint32_t YccToRgb(const uint8_t y, const uint8_t cb, const uint8_t cr)
{
    const double blueDifference = cb - 128.0;
    const double redDifference = cr - 128.0;
    const uint32_t red = ToByte(y + 1.402 * redDifference);
    const uint32_t green = ToByte(y - 0.344136 * blueDifference - 0.714136 * redDifference);
    const uint32_t blue = ToByte(y + 1.772 * blueDifference);
    return (red << 16) | (green << 8) | blue;
}

// Converts up to the first four components to 0xAARRGGBB words, building each row in a scratch
// vector copied to buffer at y * pitch. One component is grey, two add alpha as the second, three
// are RGB or sYCC, and four add alpha as the fourth; alpha is 0xFF otherwise, and further
// components are ignored.
int WritePixels(const opj_image_t& image, unsigned char* buffer, const int pitch)
{
    if (image.color_space == OPJ_CLRSPC_CMYK || image.color_space == OPJ_CLRSPC_EYCC)
        return Fail(kUnsupported, "CMYK and e-YCC pictures are not converted");
    const uint32_t count = std::min<uint32_t>(image.numcomps, 4);
    for (uint32_t index = 0; index < count; ++index) {
        const opj_image_comp_t& component = image.comps[index];
        if (component.data == nullptr || component.w == 0 || component.h == 0 || component.dx == 0
            || component.dy == 0)
            return Fail(kDecodeFailed, "a component has no samples");
        if (component.prec < 1 || component.prec > 31)
            return Fail(kUnsupported, "component precision outside 1 to 31 bits");
    }
    std::vector<Channel> channels;
    channels.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        channels.emplace_back(image, image.comps[index]);

    const bool colour = count >= 3;
    const bool ycc = colour && image.color_space == OPJ_CLRSPC_SYCC;
    const bool alpha = count == 2 || count == 4;
    const uint32_t width = static_cast<uint32_t>(Width(image));
    const uint32_t height = static_cast<uint32_t>(Height(image));
    std::vector<uint32_t> row(width);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t opacity = alpha ? channels.back().At(x, y) : 0xFF;
            uint32_t rgb = 0;
            if (ycc) {
                rgb = YccToRgb(channels[0].At(x, y), channels[1].At(x, y), channels[2].At(x, y));
            } else if (colour) {
                rgb = (uint32_t{channels[0].At(x, y)} << 16) | (uint32_t{channels[1].At(x, y)} << 8)
                    | channels[2].At(x, y);
            } else {
                // Copies the grey byte into red, green and blue: 0x80 * 0x010101 = 0x808080.
                rgb = uint32_t{channels[0].At(x, y)} * 0x010101;
            }
            row[x] = (opacity << 24) | rgb;
        }
        std::memcpy(buffer + static_cast<size_t>(y) * static_cast<size_t>(pitch), row.data(), width * sizeof(uint32_t));
    }
    return kNoError;
}

// Callbacks over a FILE*, used by J2K_OpenFile; fseek returns 0 on success, as SeekTo expects.
int SeekFile(const int position, void* user)
{
    return std::fseek(static_cast<FILE*>(user), position, SEEK_SET);
}

int ReadFile(void* buffer, const int size, void* user)
{
    // A size of 0 or less reads nothing.
    return size <= 0 ? 0 : static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), static_cast<FILE*>(user)));
}

void CloseFile(void* user)
{
    std::fclose(static_cast<FILE*>(user));
}

} // namespace

extern "C" {

int J2K_getVersion(void)
{
    return kVersion;
}

// Null on any failure, with the reason in this thread's last error.
void* J2K_OpenCustom(void* user, const J2K_Callbacks* callbacks)
{
    std::unique_ptr<Decoder> decoder = Open(user, callbacks);
    return decoder == nullptr ? nullptr : Register(std::move(decoder));
}

// On failure the file is closed here, since Open does not call the close callback; on success
// J2K_Close closes it through CloseFile.
void* J2K_OpenFile(const char* path)
{
    if (path == nullptr) {
        Fail(kInvalidArgument, "no file name");
        return nullptr;
    }
    FILE* const file = std::fopen(path, "rb");
    if (file == nullptr) {
        Fail(kOpenFailed, path);
        return nullptr;
    }
    const J2K_Callbacks callbacks = {SeekFile, ReadFile, CloseFile};
    std::unique_ptr<Decoder> decoder = Open(file, &callbacks);
    if (decoder == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    return Register(std::move(decoder));
}

// Unknown or already closed handles are ignored. The handle leaves gHandles under the lock so no
// later lookup finds it; the close callback runs after the lock is released, and the Decoder is
// destroyed after it, at scope end.
void J2K_Close(void* handle)
{
    std::unique_ptr<Decoder> decoder;
    {
        const std::lock_guard lock(gHandlesMutex);
        if (gHandles.erase(static_cast<Decoder*>(handle)) == 0)
            return;
        decoder.reset(static_cast<Decoder*>(handle));
    }
    if (decoder->mCallbacks.close != nullptr)
        decoder->mCallbacks.close(decoder->mUser);
}

// The first call reads the header and so moves the stream. components counts every component,
// including any WritePixels ignores.
int J2K_GetInfo(void* handle, int* width, int* height, int* components)
{
    Decoder* const decoder = FindDecoder(handle);
    if (decoder == nullptr)
        return Fail(kInvalidArgument, "unknown handle");
    if (width == nullptr || height == nullptr || components == nullptr)
        return Fail(kInvalidArgument, "null result address");
    if (const int error = ReadHeader(*decoder))
        return error;
    *width = Width(*decoder->mImage);
    *height = Height(*decoder->mImage);
    *components = static_cast<int>(decoder->mImage->numcomps);
    return kNoError;
}

// Only level 0, the full picture, is answered; the level is checked before the header is read.
int J2K_GetResolutionDimensions(void* handle, int level, int* width, int* height)
{
    Decoder* const decoder = FindDecoder(handle);
    if (decoder == nullptr)
        return Fail(kInvalidArgument, "unknown handle");
    if (width == nullptr || height == nullptr)
        return Fail(kInvalidArgument, "null result address");
    if (level != 0)
        return Fail(kUnsupported, "only resolution level 0 is decoded");
    if (const int error = ReadHeader(*decoder))
        return error;
    *width = Width(*decoder->mImage);
    *height = Height(*decoder->mImage);
    return kNoError;
}

// size is the byte length of *buffer and pitch the bytes from one row to the next; the buffer
// needs (height - 1) * pitch + width * 4 bytes, as the last row needs no padding. Example: 100 x
// 50 with pitch 400 needs 49 * 400 + 400 = 20000 bytes.
int J2K_Decode(void* handle, unsigned char** buffer, int* size, const char* options, int* pitch)
{
    Decoder* const decoder = FindDecoder(handle);
    if (decoder == nullptr)
        return Fail(kInvalidArgument, "unknown handle");
    if (buffer == nullptr || *buffer == nullptr || size == nullptr || pitch == nullptr)
        return Fail(kInvalidArgument, "null buffer, size or pitch");
    if (const int error = CheckOptions(options))
        return error;
    if (const int error = ReadHeader(*decoder))
        return error;
    if (decoder->mDecoded)
        return Fail(kInvalidArgument, "the picture was decoded already");
    // Set before the buffer checks, so any later Decode on this handle is refused, whatever this
    // call returns.
    decoder->mDecoded = true;

    opj_image_t& image = *decoder->mImage;
    const int64_t rowBytes = int64_t{Width(image)} * 4;
    if (*pitch < rowBytes)
        return Fail(kBufferTooSmall, "the pitch is shorter than a row");
    if (*size < (Height(image) - 1) * int64_t{*pitch} + rowBytes)
        return Fail(kBufferTooSmall);
    // Both steps must succeed; the library's last message becomes the detail.
    if (!opj_decode(decoder->mCodec.get(), decoder->mStream.get(), &image)
        || !opj_end_decompress(decoder->mCodec.get(), decoder->mStream.get()))
        return Fail(kDecodeFailed, decoder->mLibraryError);
    return WritePixels(image, *buffer, *pitch);
}

// This thread's last failure; successful calls do not reset it.
int J2K_getLastError(void)
{
    return tLastError;
}

// The detailed text only for the code this thread failed with last; any other code, and kNoError,
// gets Describe's fixed text.
const char* J2K_getErrorStr(int error)
{
    return error == tLastError && error != kNoError ? tLastErrorText.c_str() : Describe(error);
}

} // extern "C"
