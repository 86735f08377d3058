/*
 * Converts a broadcast message to and from the fixed 32-byte record, writing each field byte by
 * byte in little-endian order so the layout does not depend on the host. Decode trusts nothing
 * until the magic, the version and the 32-bit range of the message id all check out.
 */
#include "platform/win32/SingleInstanceRecord.h"

#include <cstdint>

namespace Win32::SingleInstanceRecord {
namespace {

constexpr uint32_t kMagic = 0x49534147; // "GASI"
constexpr uint32_t kVersion = 1;

// Writes the low `bytes` bytes of value, least significant first; value 1 with 4 bytes gives 01 00
// 00 00.
void PutLittleEndian(unsigned char* out, const uint64_t value, const size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t GetLittleEndian(const unsigned char* in, const size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

} // namespace

Bytes Encode(const BroadcastMessage& message)
{
    Bytes record{};
    PutLittleEndian(&record[0], kMagic, 4);
    PutLittleEndian(&record[4], kVersion, 4);
    PutLittleEndian(&record[8], message.message, 8);
    PutLittleEndian(&record[16], static_cast<uint64_t>(message.wParam), 8);
    // Casting to uint64_t keeps a negative lParam's bits, and Decode's cast back restores it.
    PutLittleEndian(&record[24], static_cast<uint64_t>(message.lParam), 8);
    return record;
}

std::optional<BroadcastMessage> Decode(const Bytes& record)
{
    const uint64_t message = GetLittleEndian(&record[8], 8);
    if (GetLittleEndian(&record[0], 4) != kMagic || GetLittleEndian(&record[4], 4) != kVersion
        || message > UINT32_MAX)
        return std::nullopt;
    return BroadcastMessage{static_cast<UINT>(message), static_cast<WPARAM>(GetLittleEndian(&record[16], 8)),
                            static_cast<LPARAM>(GetLittleEndian(&record[24], 8))};
}

} // namespace Win32::SingleInstanceRecord
