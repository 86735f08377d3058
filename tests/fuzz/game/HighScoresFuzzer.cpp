// The high-score list on any bytes as the contents of scoreslists.dat.

#include "framework/app/common/Assert.h"
#include "game/model/HighScores.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HighScoreStore store;
    std::string message;
    const HighScoreStore::LoadResult result = store.Decode(std::span<const uint8_t>(data, size), &message);
    ZEST_ASSERT(result == HighScoreStore::LoadResult::Loaded || !message.empty());
    // The table screen shows exactly this many rows, loaded or not.
    ZEST_ASSERT(store.GetScores().size() == static_cast<size_t>(HighScoreStore::kRowCount));
    return 0;
}
