// The settings store's "Values" file on any bytes, its last four bytes replaced by the
// checksum of the rest so that the fields are read rather than the file refused at once.

#include "framework/app/common/Assert.h"
#include "platform/win32/SettingsStore.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr size_t kChecksumBytes = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<Win32::BYTE> bytes(data, data + size);
    if (bytes.size() >= kChecksumBytes) {
        const size_t end = bytes.size() - kChecksumBytes;
        // zlib's CRC-32 is the file's: reflected polynomial 0xEDB88320, all ones in and out.
        const uLong checksum = crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(end));
        for (size_t i = 0; i < kChecksumBytes; ++i)
            bytes[end + i] = static_cast<Win32::BYTE>(checksum >> (8 * i));
    }
    const std::optional<std::vector<Win32::SettingsStore::Value>> values =
        Win32::SettingsStore::DecodeValues(std::span<const Win32::BYTE>(bytes));
    // The format allows one spelling of each file, so a file taken is the one its values make.
    if (values)
        ZEST_ASSERT(Win32::SettingsStore::EncodeValues(*values) == bytes);
    return 0;
}
