/*
 * Chooses a decoder from the song's leading bytes: "RIFF" followed by "WAVE" at offset 8 is
 * decoded whole by DecodeWav and served from memory by PcmDecoder, "OggS" goes to the Ogg decoder,
 * and anything else must pass StartsLikeMp3 before it reaches the MP3 decoder. DecodeWholeStream
 * makes the same choice, then reads the chosen decoder in fixed-size chunks until Read returns 0.
 */
#include "platform/music/StreamDecoder.h"

#include "platform/music/Mp3Probe.h"
#include "platform/win32/DebugOutput.h"

#include <algorithm>
#include <cstring>

namespace Music {
namespace {

// Returns false when the bytes end before the text would, so a file that is too short never
// matches.
bool StartsWith(const std::vector<uint8_t>& bytes, const size_t at, const char* text)
{
    const size_t length = std::strlen(text);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

// The 4 bytes between the two tags hold the RIFF size, which is not checked.
bool IsWav(const std::vector<uint8_t>& bytes) { return StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"); }

// A WAV file's samples, already in memory.
class PcmDecoder final : public StreamDecoder {
public:
    explicit PcmDecoder(Pcm pcm) : mPcm(std::move(pcm))
    {
        mRate = mPcm.format.rate;
        mChannels = mPcm.format.channels;
    }

    int Read(int16_t* out, const int frames) override
    {
        // Clamped to the frames that are left: with 1000 frames left, a request for 4096 returns
        // 1000, and the next call returns 0.
        const int count = static_cast<int>(std::min<int64_t>(frames, mPcm.Frames() - mPosition));
        if (count <= 0)
            return 0;
        mPcm.Read(mPosition, count, out);
        mPosition += count;
        return count;
    }

    // Seeking to exactly Frames() is accepted; Read then returns 0.
    bool Seek(const int64_t frame) override
    {
        if (frame < 0 || frame > mPcm.Frames())
            return false;
        mPosition = frame;
        return true;
    }

    int64_t Tell() override { return mPosition; }
    int64_t Length() override { return mPcm.Frames(); }

private:
    Pcm mPcm;
    int64_t mPosition = 0;
};

} // namespace

std::unique_ptr<StreamDecoder> OpenPcmDecoder(Pcm pcm) { return std::make_unique<PcmDecoder>(std::move(pcm)); }

std::unique_ptr<StreamDecoder> OpenStreamDecoder(SongBytes bytes)
{
    // Null or empty bytes are refused before any format test runs.
    if (bytes == nullptr || bytes->empty())
        return nullptr;
    if (IsWav(*bytes)) {
        std::optional<Pcm> pcm = DecodeWav(*bytes);
        return pcm ? OpenPcmDecoder(std::move(*pcm)) : nullptr;
    }
    if (StartsWith(*bytes, 0, "OggS"))
        return OpenOggDecoder(std::move(bytes));
    // The MP3 decoder takes any bytes and would play noise from them.
    if (!StartsLikeMp3(*bytes)) {
        Win32::OutputDebugStringA("Song refused: no WAV, Ogg Vorbis or MP3 data (no MPEG audio frames at its start)\n");
        return nullptr;
    }
    return OpenMp3Decoder(std::move(bytes));
}

std::optional<Pcm> DecodeWholeStream(SongBytes bytes)
{
    // A WAV file is decoded directly, so its samples are kept in the form DecodeWav stores them.
    if (bytes != nullptr && IsWav(*bytes))
        return DecodeWav(*bytes);
    const std::unique_ptr<StreamDecoder> decoder = OpenStreamDecoder(std::move(bytes));
    // Only mono and stereo are accepted.
    if (decoder == nullptr || decoder->Channels() < 1 || decoder->Channels() > 2)
        return std::nullopt;
    // The bit depth is 16 because every decoder's Read gives signed 16-bit samples.
    Pcm pcm{{decoder->Rate(), decoder->Channels(), 16}, {}};
    constexpr int kChunkFrames = 4096;
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(pcm.format.channels));
    // The loop ends on the first Read that returns 0; each chunk's frames are appended as their
    // bytes (the frame count times BlockAlign).
    while (const int frames = decoder->Read(chunk.data(), kChunkFrames)) {
        const auto* begin = reinterpret_cast<const uint8_t*>(chunk.data());
        pcm.data.insert(pcm.data.end(), begin, begin + static_cast<size_t>(frames) * pcm.format.BlockAlign());
    }
    // A stream that yields no frames at all counts as holding no sound.
    if (pcm.data.empty())
        return std::nullopt;
    return pcm;
}

} // namespace Music
