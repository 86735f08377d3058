// The options record on any bytes as the contents of options.dat.

#include "framework/app/common/Assert.h"
#include "game/model/GameOptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameOptions options;
    std::string message;
    if (options.Decode(std::span<const uint8_t>(data, size), &message) == GameOptions::LoadResult::Loaded) {
        // The sound system takes the volumes as they are.
        ZEST_ASSERT(options.mMusicVolume >= 0.0 && options.mMusicVolume <= 1.0);
        ZEST_ASSERT(options.mSfxVolume >= 0.0 && options.mSfxVolume <= 1.0);
    } else {
        ZEST_ASSERT(!message.empty());
    }
    return 0;
}
