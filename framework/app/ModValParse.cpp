/*
 * Reads the two kinds of text used by live value tweaking: the file name and numbers at the end of
 * a record, and the value written after a marking macro's "(" in a source line. ParseValue tries
 * the value parsers in order: a quoted string, then an integer (a name from the caller's constants
 * map, decimal or hexadecimal), then a double. An integer that overflows ends the attempt instead
 * of falling through to the double. Each parser writes its output only on success, so after a
 * failure the caller's text or holder keeps its old contents.
 */
#include "framework/app/ModValParse.h"

#include "framework/app/common/Assert.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Zest::ModValText {
namespace {

bool IsDigit(const char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(const char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsIdentifierStart(const char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The length of the identifier at the start of the text; 0 when none starts there.
size_t IdentifierLength(const std::string_view text)
{
    if (text.empty() || !IsIdentifierStart(text[0]))
        return 0;
    size_t length = 1;
    while (length < text.size() && (IsIdentifierStart(text[length]) || IsDigit(text[length])))
        ++length;
    return length;
}

bool StartsWith(const std::string_view text, const char c)
{
    return !text.empty() && text[0] == c;
}

} // namespace

bool ParseMarker(std::string& text, int32_t* const line, int32_t* const second)
{
    size_t start = text.size();
    bool sawDigit = false;
    bool sawComma = false;
    while (start > 0) {
        const char c = text[start - 1];
        if (IsDigit(c))
            sawDigit = true;
        else if (c == ',' && !sawComma)
            sawComma = true;
        else
            break;
        --start;
    }
    // start == 0 means the whole text was digits and a comma, which leaves nothing for the name.
    if (!sawDigit || start == 0)
        return false;

    const char* const end = text.data() + text.size();
    int32_t lineNumber = 0;
    const auto [afterLine, lineError] = std::from_chars(text.data() + start, end, lineNumber);
    // "12" with no comma fails here, and "12," fails at the second parse. from_chars also reports
    // a number beyond int32 as an error.
    if (lineError != std::errc() || afterLine == end || *afterLine != ',')
        return false;
    int32_t secondNumber = 0;
    const auto [afterSecond, secondError] = std::from_chars(afterLine + 1, end, secondNumber);
    if (secondError != std::errc())
        return false;
    // The walk passed digits and one comma only, so both numbers reach the end.
    ZEST_ASSERT(afterSecond == end);

    // The text is cut only after both numbers are read, so any earlier return leaves it untouched.
    text.resize(start);
    *line = lineNumber;
    *second = secondNumber;
    return true;
}

bool ParseString(const std::string_view text, std::string* const out)
{
    if (!StartsWith(text, '"'))
        return false;
    std::string value;
    // The loop starts after the opening quote and returns at the first unescaped quote. For
    // "a\"b") + 1 it yields a"b and ignores the rest of the line.
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            *out = std::move(value);
            return true;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        // A backslash as the last character leaves the escape unfinished, which fails.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '"': value += '"'; break;
        case '\\': value += '\\'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        default: return false;
        }
    }
    return false;
}

IntParse ParseInt(const std::string_view text, const std::map<std::string, int32_t>& constants, int32_t* const out)
{
    // A known name takes precedence and ignores what follows it. An unknown name falls through to
    // the digit scan, which fails at its first letter.
    const size_t identifier = IdentifierLength(text);
    if (identifier > 0) {
        const auto constant = constants.find(std::string(text.substr(0, identifier)));
        if (constant != constants.end()) {
            *out = constant->second;
            return IntParse::kParsed;
        }
    }

    // The hex prefix rules out a sign, and decimal digits may follow one '-'. "0)" is decimal
    // because its second character is not 'x'.
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const size_t digitsStart = hex ? 2 : StartsWith(text, '-') ? 1 : 0;
    size_t digitsEnd = digitsStart;
    while (digitsEnd < text.size() && (hex ? IsHexDigit(text[digitsEnd]) : IsDigit(text[digitsEnd])))
        ++digitsEnd;
    // Digits must be closed by ")" immediately. "3.5)" stops at '.', returns kNotAnInt and so
    // reaches ParseDouble.
    if (digitsEnd == text.size() || text[digitsEnd] != ')')
        return IntParse::kNotAnInt;
    if (digitsEnd == digitsStart) {
        // ")" alone is 0; a lone sign or prefix is no number.
        if (digitsStart > 0)
            return IntParse::kNotAnInt;
        *out = 0;
        return IntParse::kParsed;
    }

    const char* const digitsEndPointer = text.data() + digitsEnd;
    if (hex) {
        uint32_t value = 0;
        // Parsed as unsigned, so 0xFFFFFFFF fits and becomes -1 as an int32, while 0x100000000
        // overflows and gives kOutOfRange.
        const auto [end, error] = std::from_chars(text.data() + 2, digitsEndPointer, value, 16);
        if (error == std::errc::result_out_of_range)
            return IntParse::kOutOfRange;
        // Every character in the range was checked as a digit, so overflow is the only error
        // from_chars can report.
        ZEST_ASSERT(error == std::errc() && end == digitsEndPointer);
        *out = static_cast<int32_t>(value);
        return IntParse::kParsed;
    }
    int32_t value = 0;
    // Parsing starts at the text's first character, so a leading '-' is included. "-12)" gives
    // -12, and "2147483648)" gives kOutOfRange.
    const auto [end, error] = std::from_chars(text.data(), digitsEndPointer, value);
    if (error == std::errc::result_out_of_range)
        return IntParse::kOutOfRange;
    ZEST_ASSERT(error == std::errc() && end == digitsEndPointer);
    *out = value;
    return IntParse::kParsed;
}

bool ParseDouble(const std::string_view text, double* const out)
{
    // Accepts forms such as "5)", "-.5f)" and "2.)". An exponent or a '+' leaves a character other
    // than 'f' or ")" after the number, so the parse fails.
    size_t i = StartsWith(text, '-') ? 1 : 0;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    const size_t numberEnd = i;
    if (i < text.size() && text[i] == 'f')
        ++i;
    if (i == text.size() || text[i] != ')')
        return false;

    double value = 0.0;
    // The 'f' suffix lies outside the converted range, so from_chars sees only the sign, digits
    // and point.
    const auto [end, error] = std::from_chars(text.data(), text.data() + numberEnd, value);
    if (error != std::errc() || end != text.data() + numberEnd || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

bool ParseValue(const std::string_view text, const std::map<std::string, int32_t>& constants, ModValHolder* const out)
{
    // The value is built in a fresh local and moved out only on success. This keeps *out unchanged
    // on failure and leaves the unused members at 0 or empty.
    ModValHolder value;
    if (ParseString(text, &value.mString)) {
        value.mOverridden = static_cast<uint8_t>(ModValForm::kString);
    } else {
        switch (ParseInt(text, constants, &value.mInt)) {
        case IntParse::kParsed:
            value.mOverridden = static_cast<uint8_t>(ModValForm::kInt);
            break;
        // An overflowing integer is refused outright rather than being read as a double.
        case IntParse::kOutOfRange:
            return false;
        case IntParse::kNotAnInt:
            if (!ParseDouble(text, &value.mDouble))
                return false;
            value.mOverridden = static_cast<uint8_t>(ModValForm::kDouble);
            break;
        }
    }
    *out = std::move(value);
    return true;
}

} // namespace Zest::ModValText
