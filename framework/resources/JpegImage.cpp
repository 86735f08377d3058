// JPEG through libjpeg, read through a source manager over the pak file calls. libjpeg's
// fatal errors jump back to the setjmp of the function that called it, so those functions
// keep only plain values in their frames; objects with destructors live in their callers,
// which the jump never crosses.

#include "framework/resources/ImageLib.h"
#include "framework/app/common/Assert.h"
#include "framework/resources/PakFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <csetjmp>

// libjpeg's headers expect FILE and size_t to be declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace ImageLib {

namespace {

constexpr size_t kInputBufferSize = 4096;
constexpr int kWriteQuality = 80;

struct JpegErrorManager {
    jpeg_error_mgr mManager;
    std::jmp_buf mJumpBuffer;
};

struct PakJpegSource {
    jpeg_source_mgr mManager;
    Zest::PakFileHandle* mFile;
    JOCTET* mBuffer;
    bool mStartOfFile;
};

// The colour libjpeg gives a block it has no data for: every coefficient 0 is mid-grey.
constexpr uint32_t kMissingBlockPixel = 0xFF808080;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

uint32_t OpaquePixel(const uint32_t red, const uint32_t green, const uint32_t blue)
{
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

} // namespace

void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->mJumpBuffer, 1);
}

void PakJpegInitSource(j_decompress_ptr info)
{
    reinterpret_cast<PakJpegSource*>(info->src)->mStartOfFile = true;
}

// An early end of the file is not fatal: an end-of-image code takes the place of the
// missing data, so that what arrived is still decoded.
boolean PakJpegFillInputBuffer(j_decompress_ptr info)
{
    auto* const source = reinterpret_cast<PakJpegSource*>(info->src);
    size_t count = Zest::PakFRead(source->mBuffer, 1, static_cast<int>(kInputBufferSize), source->mFile);
    if (count == 0) {
        if (source->mStartOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->mBuffer[0] = 0xFF;
        source->mBuffer[1] = JPEG_EOI;
        count = 2;
    }
    source->mManager.next_input_byte = source->mBuffer;
    source->mManager.bytes_in_buffer = count;
    source->mStartOfFile = false;
    return TRUE;
}

void PakJpegSkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* const source = info->src;
    while (static_cast<size_t>(count) > source->bytes_in_buffer) {
        count -= static_cast<long>(source->bytes_in_buffer);
        PakJpegFillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void PakJpegTermSource(j_decompress_ptr)
{
}

void PakJpegSetSource(j_decompress_ptr info, Zest::PakFileHandle* file)
{
    if (info->src == nullptr) {
        auto* const source = static_cast<PakJpegSource*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(PakJpegSource)));
        source->mBuffer = static_cast<JOCTET*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kInputBufferSize));
        info->src = &source->mManager;
    }
    auto* const source = reinterpret_cast<PakJpegSource*>(info->src);
    source->mManager.init_source = PakJpegInitSource;
    source->mManager.fill_input_buffer = PakJpegFillInputBuffer;
    source->mManager.skip_input_data = PakJpegSkipInputData;
    source->mManager.resync_to_restart = jpeg_resync_to_restart;
    source->mManager.term_source = PakJpegTermSource;
    source->mManager.next_input_byte = nullptr;
    source->mManager.bytes_in_buffer = 0;
    source->mFile = file;
}

namespace {

// Where the data of a file of one Huffman-coded scan really ends. libjpeg reads up to 64
// bits ahead, so it meets the marker after the data (or the end-of-image marker the source
// puts at the end of the file) while the last bits, which can hold many block rows of a
// flat picture, are still to be decoded. It warns once a block needs bits it does not
// have, and from then on makes every block mid-grey until a restart marker lets it resume.
// Without restart markers nothing resumes it, and nothing does at a marker other than a
// restart marker or one before the frame markers (those it skips when looking for the next
// restart marker): there the data has ended. The rows of the block row then being decoded
// and of the next one may still blend with real samples (chroma is smoothed across block
// rows), the rows after cannot; those are filled instead of decoded, so that a short file
// declaring a huge picture costs no more than its data.
class MissingDataTracker {
public:
    // Listens to the messages of `info` from here on; made once the decompression started.
    explicit MissingDataTracker(j_decompress_ptr info)
        : mInfo(info)
        , mRowsPerBlockRow(static_cast<JDIMENSION>(info->max_v_samp_factor * info->min_DCT_scaled_size))
        , mEmitMessage(info->err->emit_message)
    {
        if (jpeg_has_multiple_scans(info) || info->arith_code)
            return;
        info->client_data = this;
        info->err->emit_message = EmitMessage;
    }

    // Whether the rows from the next one down are only what libjpeg makes of missing data;
    // asked after each row read.
    bool OnlyMissingDataLeft() const
    {
        return mDataEnded && mInfo->output_scanline >= (mEndBlockRow + 2) * mRowsPerBlockRow;
    }

private:
    // libjpeg's recovery action at an unexpected marker in place of a restart marker that
    // drops the marker and goes on decoding.
    static constexpr int kResumeAction = 1;
    static constexpr int kFirstFrameMarker = 0xC0;

    static void EmitMessage(const j_common_ptr info, const int level)
    {
        auto* const tracker = static_cast<MissingDataTracker*>(info->client_data);
        ZEST_ASSERT(tracker != nullptr && reinterpret_cast<j_common_ptr>(tracker->mInfo) == info);
        tracker->mEmitMessage(info, level);
        tracker->OnMessage(*info->err);
    }

    void OnMessage(const jpeg_error_mgr& message)
    {
        const int code = message.msg_code;
        if (code == JWRN_HIT_MARKER)
            mShortOfData = true;
        else if (code == JTRC_RST || (code == JTRC_RECOVERY_ACTION && message.msg_parm.i[1] == kResumeAction))
            mShortOfData = false;
        if (mShortOfData && !mDataEnded && StuckAtMarker()) {
            mDataEnded = true;
            mEndBlockRow = mInfo->input_iMCU_row;
        }
    }

    // Whether no restart marker can take the decoder past the marker it has met.
    bool StuckAtMarker() const
    {
        const int marker = mInfo->unread_marker;
        const bool restartMarker = marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7;
        return mInfo->restart_interval == 0 || (marker >= kFirstFrameMarker && !restartMarker);
    }

    const j_decompress_ptr mInfo;
    const JDIMENSION mRowsPerBlockRow;
    void (*const mEmitMessage)(j_common_ptr, int);
    // libjpeg has warned that it has no bits for a block, and has not resumed since.
    bool mShortOfData = false;
    bool mDataEnded = false;
    JDIMENSION mEndBlockRow = 0;
};

// Decodes greyscale and three-component (YCbCr or RGB) files; others, whose samples are
// not R, G, B, are refused. The picture is made as soon as the size is known.
bool DecodeJpeg(const std::string& fileName, Zest::PakFileHandle* file, std::unique_ptr<Image>& image)
{
    jpeg_decompress_struct info;
    JpegErrorManager error;
    info.err = jpeg_std_error(&error.mManager);
    error.mManager.error_exit = JpegErrorExit;
    if (setjmp(error.mJumpBuffer)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    PakJpegSetSource(&info, file);
    jpeg_read_header(&info, TRUE);
    if ((info.out_color_space != JCS_GRAYSCALE && info.out_color_space != JCS_RGB) ||
        !CheckImageSize(fileName, info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    image = CreateImageFor(fileName, info.output_width, info.output_height, InitialPixels::kUndefined);
    if (image == nullptr) {
        jpeg_destroy_decompress(&info);
        return false;
    }

    const bool grey = info.output_components == 1;
    const JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                      info.output_width * info.output_components, 1);
    MissingDataTracker missingData(&info);
    while (info.output_scanline < info.output_height) {
        uint32_t* const row = image->mBits + size_t{info.output_scanline} * info.output_width;
        if (missingData.OnlyMissingDataLeft()) {
            std::fill(row, image->mBits + size_t{info.output_height} * info.output_width, kMissingBlockPixel);
            jpeg_destroy_decompress(&info);
            return true;
        }
        jpeg_read_scanlines(&info, line, 1);
        const JSAMPLE* sample = line[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, sample += info.output_components)
            row[x] = grey ? OpaquePixel(sample[0], sample[0], sample[0]) : OpaquePixel(sample[0], sample[1], sample[2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeJpeg(FILE* file, const Image& image)
{
    jpeg_compress_struct info;
    JpegErrorManager error;
    info.err = jpeg_std_error(&error.mManager);
    error.mManager.error_exit = JpegErrorExit;
    if (setjmp(error.mJumpBuffer)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.image_width = static_cast<JDIMENSION>(image.mWidth);
    info.image_height = static_cast<JDIMENSION>(image.mHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kWriteQuality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_stdio_dest(&info, file);
    jpeg_start_compress(&info, TRUE);

    const JSAMPARRAY line =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.image_width * 3, 1);
    while (info.next_scanline < info.image_height) {
        const uint32_t* const row = image.mBits + size_t{info.next_scanline} * info.image_width;
        JSAMPLE* sample = line[0];
        for (JDIMENSION x = 0; x < info.image_width; ++x) {
            *sample++ = static_cast<JSAMPLE>(row[x] >> 16);
            *sample++ = static_cast<JSAMPLE>(row[x] >> 8);
            *sample++ = static_cast<JSAMPLE>(row[x]);
        }
        jpeg_write_scanlines(&info, line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

Image* GetJPEGImage(const std::string& fileName)
{
    const PakFilePtr file(Zest::PakFOpen(fileName.c_str(), "rb"));
    if (file == nullptr)
        return nullptr;
    std::unique_ptr<Image> image;
    if (!DecodeJpeg(fileName, file.get(), image))
        return nullptr;
    return image.release();
}

bool WriteJPEGImage(const std::string& fileName, const Image* image)
{
    if (image == nullptr || image->mBits == nullptr || image->mWidth <= 0 || image->mHeight <= 0)
        return false;
    FilePtr file(Zest::OpenSystemFile(fileName.c_str(), "wb"));
    if (file == nullptr || !EncodeJpeg(file.get(), *image))
        return false;
    return std::fclose(file.release()) == 0;
}

} // namespace ImageLib
