#include "platform/music/Mp3Probe.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Music {
namespace {

constexpr size_t kHeaderBytes = 4;
constexpr size_t kId3v2HeaderBytes = 10;
constexpr uint8_t kId3v2FooterFlag = 0x10;

// The version field: MPEG 2.5, reserved, MPEG 2, MPEG 1.
constexpr int kVersionReserved = 1;
constexpr int kVersionMpeg1 = 3;

// Kilobits per second by [MPEG 1 or not][layer - 1][bit-rate index]; index 0 is the free
// format, whose frames have no length to check, and index 15 is invalid.
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
// Frames per second by [version][rate index]; index 3 is reserved.
constexpr int kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

struct FrameHeader {
    int version = 0;
    int layer = 0;
    int rateIndex = 0;
    // The whole frame, header included.
    size_t bytes = 0;

    bool SameStream(const FrameHeader& other) const
    {
        return version == other.version && layer == other.layer && rateIndex == other.rateIndex;
    }
};

std::optional<FrameHeader> ReadFrameHeader(const uint8_t* header)
{
    if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (header[1] >> 3) & 3;
    const int layerBits = (header[1] >> 1) & 3;
    const int bitRateIndex = header[2] >> 4;
    const int rateIndex = (header[2] >> 2) & 3;
    const int padding = (header[2] >> 1) & 1;
    constexpr int kReservedEmphasis = 2;
    if (version == kVersionReserved || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3
        || (header[3] & 3) == kReservedEmphasis)
        return std::nullopt;
    FrameHeader frame;
    frame.version = version;
    frame.layer = 4 - layerBits;
    frame.rateIndex = rateIndex;
    const long bitRate = kBitRates[version == kVersionMpeg1 ? 0 : 1][frame.layer - 1][bitRateIndex] * 1000L;
    const long rate = kSampleRates[version][rateIndex];
    // Layer I counts in slots of four bytes; layer III of MPEG 2 and 2.5 has half as many
    // samples per frame as the others.
    if (frame.layer == 1)
        frame.bytes = static_cast<size_t>((12 * bitRate / rate + padding) * 4);
    else if (frame.layer == 3 && version != kVersionMpeg1)
        frame.bytes = static_cast<size_t>(72 * bitRate / rate + padding);
    else
        frame.bytes = static_cast<size_t>(144 * bitRate / rate + padding);
    return frame;
}

// Where the audio starts after the ID3v2 tags at `bytes`' start (0 without one).
size_t SkipId3v2Tags(const std::vector<uint8_t>& bytes)
{
    size_t position = 0;
    while (bytes.size() - position >= kId3v2HeaderBytes) {
        const uint8_t* const tag = bytes.data() + position;
        // The size is "synchsafe": 28 bits in four bytes of seven bits each.
        if (std::memcmp(tag, "ID3", 3) != 0 || tag[3] == 0xFF || tag[4] == 0xFF
            || ((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) != 0)
            break;
        const size_t size = (static_cast<size_t>(tag[6]) << 21) | (static_cast<size_t>(tag[7]) << 14)
            | (static_cast<size_t>(tag[8]) << 7) | tag[9];
        position += kId3v2HeaderBytes + size + ((tag[5] & kId3v2FooterFlag) != 0 ? kId3v2HeaderBytes : 0);
        if (position >= bytes.size())
            return bytes.size();
    }
    return position;
}

// Whether the frame at `at` is followed by another frame of the same stream.
bool IsFollowedByFrame(const std::vector<uint8_t>& bytes, const size_t at, const FrameHeader& frame)
{
    const size_t next = at + frame.bytes;
    if (next > bytes.size() || bytes.size() - next < kHeaderBytes)
        return false;
    const std::optional<FrameHeader> following = ReadFrameHeader(bytes.data() + next);
    return following && following->SameStream(frame);
}

} // namespace

bool StartsLikeMp3(const std::vector<uint8_t>& bytes)
{
    const size_t audio = SkipId3v2Tags(bytes);
    if (bytes.size() - audio < kHeaderBytes)
        return false;
    const size_t last = std::min(audio + kMp3LeadInBytes, bytes.size() - kHeaderBytes);
    for (size_t at = audio; at <= last; ++at) {
        const std::optional<FrameHeader> frame = ReadFrameHeader(bytes.data() + at);
        if (frame && IsFollowedByFrame(bytes, at, *frame))
            return true;
    }
    return false;
}

} // namespace Music
