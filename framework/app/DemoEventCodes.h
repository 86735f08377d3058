#pragma once
// The codes of the demo stream's events. Input events carry a 1-bit code, system events a
// 5-bit one; the stream's layout is described in ZestAppDemoStream.cpp.

#include <cstdint>

namespace Zest {

enum DemoInputCode : int32_t {
    kDemoMouseStep = 0,   // 6-bit signed dx, dy from the last position
    kDemoMouseButton = 1, // pressed bit, 3-bit signed click count
};

enum DemoSystemCode : int32_t {
    kDemoMouseAt = 0,          // 12-bit x, y
    kDemoActivation = 1,       // active bit
    kDemoMinimized = 2,        // boolean byte
    kDemoKeyDown = 3,          // 8-bit key code
    kDemoKeyUp = 4,            // 8-bit key code
    kDemoChar = 5,             // width bit, then 8 or 16 bits
    kDemoClose = 6,            // none
    kDemoMouseEnter = 7,       // none
    kDemoMouseLeave = 8,       // none
    kDemoLoadingCompleted = 9, // none
    kDemoRegistryRead = 11,    // success bit; type, length, bytes
    kDemoRegistryWrite = 12,   // success bit
    kDemoFileExists = 14,      // bit
    kDemoFileRead = 15,        // success bit; length, bytes
    kDemoFileWritten = 16,     // success bit
    kDemoHttpResult = 17,      // transfer id, result, content
    kDemoBuffer = 18,          // length, bytes
    kDemoMouseWheel = 21,      // 8-bit signed steps
    kDemoDisplayMode = 23,     // boolean byte windowed, byte refresh rate
    kDemoFiller = 31,          // none: a 15-update gap, or the end of a crashed run
};

// An event header: the updates since the previous header, a kind bit (1 input, 0 system)
// and the code.
constexpr int32_t kDemoGapBits = 4;
constexpr int32_t kDemoMaxGap = 15;
constexpr int32_t kDemoSystemCodeBits = 5;

// The gap part of an event header at `update`, with filler headers bridging a longer gap;
// `lastEventUpdate` moves up to `update`. The writer needs WriteBits(value, bitCount).
template <typename BitWriter>
void WriteDemoGap(BitWriter& writer, int32_t& lastEventUpdate, const int32_t update)
{
    while (update - lastEventUpdate > kDemoMaxGap) {
        writer.WriteBits(kDemoMaxGap, kDemoGapBits);
        lastEventUpdate += kDemoMaxGap;
        writer.WriteBits(0, 1);
        writer.WriteBits(kDemoFiller, kDemoSystemCodeBits);
    }
    writer.WriteBits(update - lastEventUpdate, kDemoGapBits);
    lastEventUpdate = update;
}

// The events that answer a synchronised operation: only that operation reads them.
constexpr bool IsDemoAnswerCode(const int32_t code)
{
    return code == kDemoRegistryRead || code == kDemoRegistryWrite || code == kDemoFileExists ||
           code == kDemoFileRead || code == kDemoFileWritten || code == kDemoHttpResult || code == kDemoBuffer;
}

} // namespace Zest
