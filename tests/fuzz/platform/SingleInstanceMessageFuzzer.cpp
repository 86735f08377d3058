// The records a later copy of the program sends the running one, decoded from the input
// as from one connection: record after record until one is refused. A record taken must
// be the one its message encodes to.

#include "platform/win32/SingleInstanceRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Win32::SingleInstanceRecord;
    for (size_t offset = 0; offset + kSize <= size; offset += kSize) {
        Bytes record{};
        std::copy(data + offset, data + offset + kSize, record.begin());
        const std::optional<Win32::BroadcastMessage> message = Decode(record);
        if (!message)
            break;
        if (Encode(*message) != record)
            __builtin_trap();
    }
    return 0;
}
