// The WAV reader on any bytes, then on the sound cache's copy of what it read: the copy,
// whose source the cache's own check finds current, must read back as the same sound.

#include "framework/sound/SoundCache.h"
#include "framework/sound/WavFile.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The served source's file time as the archive records it.
constexpr uint64_t kServedFileTime = 0;
const char* const kSourceName = "sounds\\input.ogg";

// Answers the input's own dependency chunk without looking for its source anywhere.
bool CurrentForEvenTimes(const std::string&, const uint64_t fileTime) { return fileTime % 2 == 0; }

bool SameFormat(const Zest::PcmFormat& a, const Zest::PcmFormat& b)
{
    return a.mChannels == b.mChannels && a.mSamplesPerSec == b.mSamplesPerSec && a.mBitsPerSample == b.mBitsPerSample;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFile("input.wav", data, size);
    Zest::DecodedSound sound;
    if (!Zest::ReadWavFile("input.wav", &CurrentForEvenTimes, &sound))
        return 0;

    const std::vector<uint8_t> copy = Zest::MakeCachedWav(sound.mFormat, kSourceName, kServedFileTime, sound.mData);
    Fuzz::ServeFiles({{"cached\\input.wav", copy.data(), copy.size()}, {kSourceName, data, size}});
    Zest::DecodedSound cached;
    if (!Zest::ReadWavFile("cached\\input.wav", &Zest::IsSourceCurrent, &cached) || cached.mData != sound.mData ||
        !SameFormat(cached.mFormat, sound.mFormat))
        std::abort();
    return 0;
}
