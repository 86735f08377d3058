#pragma once
// Text written inside a signal handler: appended into a buffer the caller owns, formatted
// without allocation, locale or stdio. What does not fit is cut, and the text always ends
// in a NUL.

#include <cstddef>
#include <cstdint>

namespace Zest {

class FixedText {
public:
    FixedText(char* buffer, size_t capacity);

    void Append(const char* text);
    void Append(const char* text, size_t length);
    void AppendChar(char c);
    // Upper-case hexadecimal, at least minDigits digits (zeros in front).
    void AppendHex(uint64_t value, int minDigits = 1);
    void AppendLowerHex(uint64_t value);
    // Decimal, at least minDigits digits.
    void AppendDecimal(uint64_t value, int minDigits = 1);

    const char* Data() const { return mBuffer; }
    size_t Length() const { return mLength; }
    // True once something was cut.
    bool Overflowed() const { return mOverflowed; }

private:
    void AppendDigits(uint64_t value, unsigned base, const char* digits, int minDigits);

    char* mBuffer;
    size_t mCapacity;
    size_t mLength = 0;
    bool mOverflowed = false;
};

} // namespace Zest
