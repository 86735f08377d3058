// The Ogg Vorbis reader of sound effects on any bytes, served as the file it opens.

#include "framework/sound/OggFile.h"
#include "tests/fuzz/sound/SoundFileTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ReadServedSound("input.ogg", &Zest::ReadOggFile, data, size);
    return 0;
}
