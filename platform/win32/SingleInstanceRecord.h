#pragma once
// Inside the platform layer only: the record in which a later copy of the program sends a
// window message to the running copy (SingleInstance.cpp), to and from its bytes.

#include "platform/win32/SingleInstance.h"

#include <array>
#include <cstddef>
#include <optional>

namespace Win32::SingleInstanceRecord {

// Magic, version, then the message id, wParam and lParam, all little-endian; the three
// message fields take 64 bits each.
constexpr size_t kSize = 32;
using Bytes = std::array<unsigned char, kSize>;

Bytes Encode(const BroadcastMessage& message);
// None when the bytes are not such a record (another magic or version, a message id
// beyond 32 bits): the sender's framing cannot be trusted after it.
std::optional<BroadcastMessage> Decode(const Bytes& record);

} // namespace Win32::SingleInstanceRecord
