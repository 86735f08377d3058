/*
 * Formats text into a buffer the caller owns, one character at a time, with no allocation. Every
 * number goes through one digit routine, and every character goes through AppendChar, which keeps
 * the text NUL-terminated and records when something is cut.
 */
#include "framework/app/CrashReportText.h"

#include "framework/app/common/Assert.h"

namespace Zest {

FixedText::FixedText(char* const buffer, const size_t capacity) : mBuffer(buffer), mCapacity(capacity)
{
    ZEST_ASSERT(buffer != nullptr && capacity > 0);
    // The text is empty and terminated from the start, so Data() is valid even before any append.
    mBuffer[0] = '\0';
}

void FixedText::Append(const char* const text)
{
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    Append(text, length);
}

void FixedText::Append(const char* const text, const size_t length)
{
    for (size_t i = 0; i < length; ++i)
        AppendChar(text[i]);
}

void FixedText::AppendChar(const char c)
{
    // One byte is always kept for the NUL. With capacity 4, three characters fit and a fourth sets
    // mOverflowed. Every later character is cut too.
    if (mLength + 1 >= mCapacity) {
        mOverflowed = true;
        return;
    }
    mBuffer[mLength++] = c;
    mBuffer[mLength] = '\0';
}

void FixedText::AppendHex(const uint64_t value, const int minDigits)
{
    AppendDigits(value, 16, "0123456789ABCDEF", minDigits);
}

void FixedText::AppendLowerHex(const uint64_t value) { AppendDigits(value, 16, "0123456789abcdef", 1); }

void FixedText::AppendDecimal(const uint64_t value, const int minDigits)
{
    AppendDigits(value, 10, "0123456789", minDigits);
}

void FixedText::AppendDigits(uint64_t value, const unsigned base, const char* const digits, const int minDigits)
{
    // 20 decimal digits hold any 64-bit value; more is only asked for as padding.
    char reversed[64];
    int count = 0;
    // Digits come out least significant first: 0x1F in base 16 gives 'F', then '1'. The do-while
    // writes a single '0' for a value of zero.
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0 && count < static_cast<int>(sizeof(reversed)));
    // Padding goes at the high end because the digits are still reversed. AppendHex(0x1F, 4) ends
    // up as "001F".
    while (count < minDigits && count < static_cast<int>(sizeof(reversed)))
        reversed[count++] = '0';
    while (count > 0)
        AppendChar(reversed[--count]);
}

} // namespace Zest
