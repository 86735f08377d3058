#pragma once
// What the crash reporter writes and the report run reads back by its text: the labels of
// the module and logical-address lines, and the logical address "SSSS:OOOOOOOO", four
// hexadecimal digits of a section number, a colon and eight of the offset in that section.

#include <cstddef>
#include <string_view>

namespace Zest {

constexpr const char* kCrashModuleLabel = "Module: ";
constexpr const char* kCrashLogicalAddressLabel = "Logical Address: ";

constexpr size_t kLogicalSectionDigits = 4;
constexpr size_t kLogicalOffsetDigits = 8;
constexpr size_t kLogicalAddressLength = kLogicalSectionDigits + 1 + kLogicalOffsetDigits;

constexpr bool IsHexDigit(const char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The text is exactly one logical address.
constexpr bool IsLogicalAddress(const std::string_view text)
{
    if (text.size() != kLogicalAddressLength || text[kLogicalSectionDigits] != ':')
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != kLogicalSectionDigits && !IsHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace Zest
