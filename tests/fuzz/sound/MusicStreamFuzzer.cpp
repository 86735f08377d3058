// The music engine's stream decoders (WAV, Ogg Vorbis, MP3, told by the bytes) on any
// bytes in memory: decoded whole as a sample is, and opened as a stream whose frames are
// pulled to the end, then again from the start.

#include "platform/music/StreamDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

int64_t ReadToEnd(Music::StreamDecoder& decoder, std::vector<int16_t>& chunk, const int chunkFrames)
{
    int64_t total = 0;
    while (const int frames = decoder.Read(chunk.data(), chunkFrames)) {
        if (frames < 0 || frames > chunkFrames)
            std::abort();
        total += frames;
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Music::SongBytes bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    if (const std::optional<Music::Pcm> pcm = Music::DecodeWholeStream(bytes)) {
        if (!pcm->format.IsValid() || pcm->data.size() % pcm->format.BlockAlign() != 0)
            std::abort();
    }

    const std::unique_ptr<Music::StreamDecoder> decoder = Music::OpenStreamDecoder(bytes);
    if (decoder == nullptr)
        return 0;
    if (decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->Rate() <= 0)
        std::abort();
    constexpr int kChunkFrames = 1024;
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(decoder->Channels()));
    ReadToEnd(*decoder, chunk, kChunkFrames);
    if (decoder->Seek(0))
        ReadToEnd(*decoder, chunk, kChunkFrames);
    return 0;
}
