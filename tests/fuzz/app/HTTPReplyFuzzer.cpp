// An HTTP transfer's reply parser on the input as the server's bytes, handed over in
// receives of a size the first byte picks, as the socket would deliver them.

#include "framework/app/HTTPTransfer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t receiveBytes = static_cast<size_t>(data[0]) + 1;
    const uint8_t* const reply = data + 1;
    const size_t replySize = size - 1;

    Zest::HTTPTransfer transfer;
    transfer.BeginReply();
    std::string received;
    for (size_t offset = 0; offset < replySize; offset += receiveBytes) {
        received.append(reinterpret_cast<const char*>(reply + offset), std::min(receiveBytes, replySize - offset));
        if (!transfer.TakeReplyBytes(received))
            break;
    }
    // The body is taken from the reply's bytes, never made up.
    if (transfer.GetContent().size() > replySize)
        __builtin_trap();
    return 0;
}
