// Ogg Vorbis through Tremor, the integer decoder, reading the song's bytes in memory. A
// chained stream plays while its links keep the first link's rate and channels; where a
// link changes them, the stream ends (it would otherwise play at the first link's rate).
#include "platform/music/StreamDecoder.h"

#include "platform/win32/DebugOutput.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace Music {
namespace {

// The state that Tremor hands back to each callback below: the song's bytes and the offset of the
// next byte to read, which the callbacks keep between 0 and the size.
struct MemoryReader {
    SongBytes bytes;
    size_t position = 0;
};

// Answers like fread: it copies whole elements only and returns how many, and 0 at the end of the
// bytes tells Tremor the file has ended.
size_t ReadCallback(void* buffer, const size_t size, const size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    // A zero element size would divide by zero below.
    if (size == 0)
        return 0;
    const size_t left = reader->bytes->size() - reader->position;
    // Whole elements only: with 10 bytes left and elements of 4 bytes, 2 elements (8 bytes) are
    // copied and 2 bytes stay for a later call.
    const size_t elements = std::min(count, left / size);
    std::memcpy(buffer, reader->bytes->data() + reader->position, elements * size);
    reader->position += elements * size;
    return elements;
}

// Returns 0 on success and -1 for an unknown origin or a target outside the bytes; a seek to
// exactly the end is allowed, and the next read then gives 0.
int SeekCallback(void* source, const ogg_int64_t offset, const int origin)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
    ogg_int64_t base = 0;
    if (origin == SEEK_CUR)
        base = static_cast<ogg_int64_t>(reader->position);
    else if (origin == SEEK_END)
        base = size;
    else if (origin != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size)
        return -1;
    reader->position = static_cast<size_t>(target);
    return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

class OggDecoder final : public StreamDecoder {
public:
    explicit OggDecoder(SongBytes bytes) : mReader{std::move(bytes)} {}
    ~OggDecoder() override
    {
        if (mOpen)
            ov_clear(&mFile);
    }

    bool Open()
    {
        // No close callback is given, because the bytes belong to mReader and are released with
        // the decoder.
        const ov_callbacks callbacks{&ReadCallback, &SeekCallback, nullptr, &TellCallback};
        if (ov_open_callbacks(&mReader, &mFile, nullptr, 0, callbacks) != 0)
            return false;
        // This is set before the checks below, so a file that opened but is then refused is still
        // released by ov_clear in the destructor.
        mOpen = true;
        // Link -1 asks for the current link, which right after opening is the first; its rate and
        // channels become the stream's.
        const vorbis_info* info = ov_info(&mFile, -1);
        if (info == nullptr || info->channels < 1 || info->rate <= 0)
            return false;
        mRate = static_cast<int>(info->rate);
        mChannels = info->channels;
        mLength = LengthOfFirstLayout();
        return true;
    }

    int Read(int16_t* out, const int frames) override
    {
        if (mAtLayoutChange)
            return 0;
        const int frameBytes = mChannels * static_cast<int>(sizeof(int16_t));
        int done = 0;
        while (done < frames) {
            int section = 0;
            // The write position is in samples, so the frames done so far are multiplied by the
            // channel count; `section` reports which link the decoded bytes came from.
            const long bytes = ov_read(&mFile, reinterpret_cast<char*>(out + static_cast<ptrdiff_t>(done) * mChannels),
                (frames - done) * frameBytes, &section);
            // A hole in the data is skipped, and reading goes on after it.
            if (bytes == OV_HOLE)
                continue;
            if (bytes <= 0)
                break;
            // The bytes of a link with another layout have already been written to `out` at this
            // point, but they are not counted in `done`, so the caller never sees them.
            if (!HasFirstLayout(section)) {
                mAtLayoutChange = true;
                break;
            }
            // For example, 4096 bytes of stereo 16-bit data (4 bytes per frame) add 1024 frames.
            done += static_cast<int>(bytes / frameBytes);
        }
        return done;
    }

    bool Seek(const int64_t frame) override
    {
        // A frame equal to mLength is accepted and leaves the stream at its end; a successful seek
        // also clears the stop at a layout change, so reading resumes from the new position.
        if (frame < 0 || frame > mLength || ov_pcm_seek(&mFile, frame) != 0)
            return false;
        mAtLayoutChange = false;
        return true;
    }
    int64_t Tell() override { return ov_pcm_tell(&mFile); }
    int64_t Length() override { return mLength; }

private:
    // A link matches the first one only when its channel count and rate equal those taken in Open;
    // a link whose info cannot be read counts as different.
    bool HasFirstLayout(const int link)
    {
        const vorbis_info* info = ov_info(&mFile, link);
        return info != nullptr && info->channels == mChannels && info->rate == mRate;
    }

    // Frames of the links up to the first one of another layout.
    int64_t LengthOfFirstLayout()
    {
        int64_t frames = 0;
        const int links = static_cast<int>(ov_streams(&mFile));
        for (int link = 0; link < links; ++link) {
            if (!HasFirstLayout(link)) {
                const std::string message = "Ogg Vorbis stream: link " + std::to_string(link)
                    + " changes the rate or channels; the stream ends there\n";
                Win32::OutputDebugStringA(message.c_str());
                break;
            }
            // A negative total, which Tremor returns on an error, adds nothing to the length.
            frames += std::max<ogg_int64_t>(ov_pcm_total(&mFile, link), 0);
        }
        return frames;
    }

    MemoryReader mReader;
    OggVorbis_File mFile{};
    bool mOpen = false;
    int64_t mLength = 0;
    // Reading reached a link of another layout: nothing more is read until a seek.
    bool mAtLayoutChange = false;
};

} // namespace

std::unique_ptr<StreamDecoder> OpenOggDecoder(SongBytes bytes)
{
    auto decoder = std::make_unique<OggDecoder>(std::move(bytes));
    if (!decoder->Open())
        return nullptr;
    return decoder;
}

} // namespace Music
