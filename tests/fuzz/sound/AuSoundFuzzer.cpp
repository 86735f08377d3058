// The AU reader on any bytes, served as the file it opens.

#include "framework/sound/AuFile.h"
#include "tests/fuzz/sound/SoundFileTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ReadServedSound("input.au", &Zest::ReadAuFile, data, size);
    return 0;
}
