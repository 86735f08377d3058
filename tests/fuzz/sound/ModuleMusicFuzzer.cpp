// The module player (libxmp) on any bytes: a module that loads is rendered for its first
// pass, up to a few seconds, then moved to its last order and to a time and rendered on.

#include "platform/music/ModulePlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 4096;
// Long enough to pass through a few patterns; a module plays for minutes.
constexpr int64_t kMostFramesRendered = 3 * kRate;

void Render(Music::ModulePlayer& player, std::vector<int16_t>& chunk)
{
    for (int64_t total = 0; total < kMostFramesRendered;) {
        const int frames = player.Read(chunk.data(), kChunkFrames);
        if (frames < 0 || frames > kChunkFrames)
            std::abort();
        if (frames == 0)
            return;
        total += frames;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<Music::ModulePlayer> player =
        Music::ModulePlayer::Load(std::vector<uint8_t>(data, data + size), kRate);
    if (player == nullptr)
        return 0;
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * 2);
    Render(*player, chunk);
    player->BeginNextPass();
    if (player->SetOrder(player->OrderCount() - 1, 1))
        Render(*player, chunk);
    if (player->SeekMilliseconds(1000))
        Render(*player, chunk);
    return 0;
}
