// The module player on a module made here whose order list holds the markers of S3M files
// ("skip" and "end") between its patterns: the player moves to the orders of patterns
// only, and plays on.

#include "platform/music/ModulePlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Music::ModulePlayer;

constexpr uint8_t kSkipMarker = 0xFE;
constexpr uint8_t kEndMarker = 0xFF;

void Put16(std::string& bytes, const size_t at, const int value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A two-channel S3M module of one pattern of 64 empty rows and no instruments, with the
// order list given.
std::vector<uint8_t> MakeS3m(const std::vector<uint8_t>& orders)
{
    std::string module(0x60, '\0');
    module.replace(0, 4, "test");
    module[0x1C] = 0x1A;
    module[0x1D] = 16; // a module
    Put16(module, 0x20, static_cast<int>(orders.size()));
    Put16(module, 0x22, 0);      // instruments
    Put16(module, 0x24, 1);      // patterns
    Put16(module, 0x28, 0x1320); // made by version 3.20
    Put16(module, 0x2A, 2);      // unsigned samples
    module.replace(0x2C, 4, "SCRM");
    module[0x30] = 64; // global volume
    module[0x31] = 6;  // ticks a row
    module[0x32] = 125;
    module[0x33] = static_cast<char>(0xB0);
    for (int channel = 0; channel < 32; ++channel)
        module[0x40 + channel] = static_cast<char>(channel < 2 ? channel * 8 : 0xFF);
    module.append(orders.begin(), orders.end());
    // The pattern's place, in units of 16 bytes from the start.
    const size_t pattern = (module.size() + 2 + 15) / 16 * 16;
    module.push_back(static_cast<char>(pattern / 16));
    module.push_back('\0');
    module.resize(pattern, '\0');
    std::string rows(64, '\0');
    module.push_back(static_cast<char>(rows.size() + 2));
    module.push_back('\0');
    module += rows;
    return std::vector<uint8_t>(module.begin(), module.end());
}

TEST(ModulePlayerTest, OnlyOrdersHoldingAPatternCanBeMovedTo)
{
    struct Case {
        int order;
        bool moves;
    };
    // The first order is a restart even when it holds a marker.
    const struct {
        std::vector<uint8_t> orders;
        std::vector<Case> cases;
    } modules[] = {
        {{0, kSkipMarker, 0, kEndMarker}, {{2, true}, {1, false}, {3, false}, {4, false}, {0, true}}},
        {{kSkipMarker, 0, kEndMarker}, {{1, true}, {2, false}, {0, true}}},
    };
    std::vector<int16_t> frames(2 * 1024);
    for (const auto& module : modules) {
        const std::unique_ptr<ModulePlayer> player = ModulePlayer::Load(MakeS3m(module.orders), 44100);
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->OrderCount(), static_cast<int>(module.orders.size()));
        for (const Case test : module.cases) {
            SCOPED_TRACE(testing::Message() << "first order " << int{module.orders[0]} << ", order " << test.order);
            EXPECT_EQ(player->SetOrder(test.order, 10), test.moves);
            EXPECT_EQ(player->Read(frames.data(), 1024), 1024);
        }
    }
}

} // namespace
