#pragma once
// The targets of the sound file readers: each input is served as the file the reader opens.

#include "framework/sound/PcmSound.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

using SoundFileReader = bool (*)(const std::string& fileName, Zest::DecodedSound* sound);

inline void ReadServedSound(const std::string& fileName, const SoundFileReader read, const uint8_t* data,
                            const size_t size)
{
    ServeFile(fileName, data, size);
    Zest::DecodedSound sound;
    read(fileName, &sound);
}

} // namespace Fuzz
