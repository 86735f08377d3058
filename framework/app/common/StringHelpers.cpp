/*
 * Implements the text helpers byte by byte with its own ASCII tables, so no locale is consulted.
 * DecodeEntities is a template shared by the narrow and wide decoders: at each '&', ReferenceEnd
 * finds the closing ';', then either DecodeNumericReference or a lookup in kXMLEntities through
 * EntityNameIs picks the character. The number parsers walk the digits by hand and write their
 * output before checking anything, so it is defined on every return.
 */
#include "framework/app/common/StringHelpers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Zest {
namespace {

// Only A to Z change; bytes above 127 (Latin-1 letters) stay as they are.
char LowerAscii(const char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char UpperAscii(const char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSpace(const char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexDigitValue(const char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct XMLEntity {
    const char* name;
    char character;
};

// Named references and their characters; "nbsp" gives a plain space and "cr" a line feed.
constexpr XMLEntity kXMLEntities[] = {
    {"lt", '<'}, {"amp", '&'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}, {"cr", '\n'},
};

template <typename String>
bool EntityNameIs(const String& text, const size_t start, const size_t length, const char* name)
{
    size_t i = 0;
    for (; i < length; ++i) {
        // Compares exactly length characters and then requires the name to end too: "am" does not
        // match "amp", nor does "ampx".
        if (name[i] == '\0' || text[start + i] != static_cast<typename String::value_type>(name[i]))
            return false;
    }
    return name[i] == '\0';
}

template <typename Char>
bool IsAsciiLetterOrDigit(const Char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The position of the ';' that closes a reference whose name begins at `start`: an optional
// '#', then ASCII letters and digits. npos when anything else comes first, so that a '&' in
// plain text ("Fish & Chips; fresh") stays a character instead of swallowing the words up
// to the next ';'.
template <typename String>
size_t ReferenceEnd(const String& text, const size_t start)
{
    size_t i = start;
    if (i < text.size() && text[i] == '#')
        ++i;
    while (i < text.size() && IsAsciiLetterOrDigit(text[i]))
        ++i;
    // For "&amp;" with start at 'a' this is the index of ';'. "&;" gives start itself, an empty
    // name that no entry matches.
    return i < text.size() && text[i] == ';' ? i : String::npos;
}

// The character of a numeric reference, "#65" or "#x41" (the name between '&' and ';').
// Only codes 1 to 255 are decoded: the program's text is 8-bit (Latin-1), and a NUL would
// cut it short. False for any other name.
template <typename String>
bool DecodeNumericReference(const String& text, const size_t start, const size_t length,
                            typename String::value_type* character)
{
    if (length < 2 || text[start] != '#')
        return false;
    // "#x41" reads 4 and 1 in base 16 and gives 65; "#65" reads the same code in base 10.
    const bool hex = text[start + 1] == 'x' || text[start + 1] == 'X';
    const size_t first = start + (hex ? 2 : 1);
    const size_t end = start + length;
    if (first == end)
        return false;
    uint32_t code = 0;
    for (size_t i = first; i < end; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        // Characters from 128 up are refused before narrowing, so a wide or negative char is never
        // misread as a digit; decimal refuses the letters a to f.
        const int digit = c < 128 ? HexDigitValue(static_cast<char>(c)) : -1;
        if (digit < 0 || (!hex && digit > 9))
            return false;
        // Past 255 the value only grows; stopping here keeps it from wrapping.
        code = std::min<uint32_t>(code * (hex ? 16 : 10) + static_cast<uint32_t>(digit), 256);
    }
    // The clamp holds code at 256 at most, so one step reaches at most 4111; "#1000" ends as 256
    // and is refused, as is "#0".
    if (code == 0 || code > 255)
        return false;
    *character = static_cast<typename String::value_type>(code);
    return true;
}

template <typename String>
String DecodeEntities(const String& text)
{
    using Char = typename String::value_type;
    String result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t end = text[i] == '&' ? ReferenceEnd(text, i + 1) : String::npos;
        if (end == String::npos) {
            result.push_back(text[i]);
            continue;
        }
        const size_t nameStart = i + 1;
        const size_t nameLength = end - nameStart;
        // An unknown name keeps this '&' and loses its name and ';'.
        Char decoded = '&';
        if (text[nameStart] == '#') {
            // A numeric reference that cannot be held stays as written.
            if (!DecodeNumericReference(text, nameStart, nameLength, &decoded)) {
                // Copies the whole reference from '&' through ';' unchanged, as with "&#300;".
                result.append(text, i, end - i + 1);
                i = end;
                continue;
            }
        } else {
            for (const XMLEntity& entity : kXMLEntities) {
                if (EntityNameIs(text, nameStart, nameLength, entity.name)) {
                    decoded = static_cast<Char>(entity.character);
                    break;
                }
            }
        }
        result.push_back(decoded);
        // Set to the ';' so the loop's ++i moves past the reference.
        i = end;
    }
    return result;
}

} // namespace

std::string StringToLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = LowerAscii(c);
    return result;
}

std::string StringToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = UpperAscii(c);
    return result;
}

std::wstring StringToWString(const std::string& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (const char c : text)
        result.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return result;
}

std::string WStringToString(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (const wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        result.push_back(code <= 255 ? static_cast<char>(code) : '?');
    }
    return result;
}

std::string StringToAppString(const std::string& text) { return text; }

std::string WStringToAppString(const std::wstring& text) { return WStringToString(text); }

std::wstring AppStringToWString(const std::string& text) { return StringToWString(text); }

std::string Trim(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool StringToInt(const std::string& text, int32_t* out)
{
    *out = 0;
    if (text.empty())
        return false;

    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;

    // Unsigned, so that a value beyond 32 bits wraps instead of overflowing.
    uint32_t value = 0;
    uint32_t base = 10;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (base == 10 && c >= '0' && c <= '9') {
            value = value * 10 + static_cast<uint32_t>(c - '0');
        } else if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
            base = 16;
        } else if (base == 16 && HexDigitValue(c) >= 0) {
            value = value * 16 + static_cast<uint32_t>(HexDigitValue(c));
        } else {
            return false;
        }
    }
    if (negative)
        value = 0u - value;
    *out = static_cast<int32_t>(value);
    return true;
}

bool StringToDouble(const std::string& text, double* out)
{
    *out = 0.0;
    if (text.empty())
        return false;

    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;

    double value = 0.0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10.0 + (text[i] - '0');
    }
    double factor = 0.1;
    // Starts by skipping the '.'; without one i is already at the end and the loop does not run.
    // "3.25" adds 0.2 and then 0.05 to 3.
    for (++i; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value += (text[i] - '0') * factor;
        factor /= 10.0;
    }
    *out = negative ? -value : value;
    return true;
}

std::string FormatThousands(const int64_t value)
{
    if (value < 0)
        return "";
    const std::string digits = std::to_string(value);
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t fromRight = digits.size() - i;
        // For 1234567 (7 digits) commas go before i = 1 and i = 4, where 6 and 3 digits remain:
        // "1,234,567"; i > 0 keeps "123456" from starting with one.
        if (i > 0 && fromRight % 3 == 0)
            result.push_back(',');
        result.push_back(digits[i]);
    }
    return result;
}

std::string FormatStringV(const char* format, va_list args)
{
    va_list sizing;
    // The first vsnprintf consumes its list, so it gets a copy and args stays usable for the
    // second.
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    // A negative length (a format error) and empty output both give the empty string.
    if (length <= 0)
        return "";

    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::string DecodeXMLEntities(const std::string& text) { return DecodeEntities(text); }

std::wstring DecodeXMLEntitiesW(const std::wstring& text) { return DecodeEntities(text); }

int32_t FindNoCase(const char* haystack, const char* needle)
{
    // An empty haystack gives -1 even for an empty needle; an empty needle in any other text gives
    // 0.
    if (haystack == nullptr || needle == nullptr || haystack[0] == '\0')
        return -1;
    for (int32_t start = 0; haystack[start] != '\0'; ++start) {
        int32_t i = 0;
        while (needle[i] != '\0' && haystack[start + i] != '\0' &&
               LowerAscii(haystack[start + i]) == LowerAscii(needle[i]))
            ++i;
        // The inner loop also stops at the haystack's end, leaving the needle unfinished, so a
        // partial match at the end is no match.
        if (needle[i] == '\0')
            return start;
    }
    return -1;
}

} // namespace Zest
