/*
 * Exercises the string helpers through tables of cases: integer and decimal parsing, thousands
 * grouping, printf-style formatting, trimming, ASCII case change, byte-to-wide conversion, XML
 * entity decoding and case-insensitive search. Each row pairs an input with its expected result,
 * and every failed expectation prints that input so the row can be found. The parsers get an
 * output seeded with 99, so each row also shows whether the output is overwritten, on success and
 * on failure alike.
 */
#include "framework/app/common/StringHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

using namespace Zest;

// One row for StringToInt: the input, whether it is accepted, and the value the output must hold
// afterwards.
struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST(StringToInt, ParsesDecimalHexAndSign)
{
    // An 'x' counts as the hex marker only at index 1, after a leading '0' or '-'. A text that is
    // only a sign or only a prefix is accepted as 0.
    const IntCase cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"123456", true, 123456},
        {"-42", true, -42},
        {"007", true, 7},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"0xff", true, 255},
        {"0x7FFFFFFF", true, INT32_MAX},
        {"-x5", true, -5}, // the 'x' stands at index 1
        {"x5", false, 0},  // the 'x' stands at index 0
        {"-", true, 0},
        {"0x", true, 0},
    };
    for (const IntCase& c : cases) {
        // Seeded with 99, so a row expecting 0 proves the output was written.
        int32_t out = 99;
        EXPECT_EQ(StringToInt(c.text, &out), c.ok) << "text: \"" << c.text << '"';
        EXPECT_EQ(out, c.value) << "text: \"" << c.text << '"';
    }
}

TEST(StringToInt, RejectsAnyOtherCharacterAndClearsTheResult)
{
    // Leading '+', inner or surrounding spaces, a decimal point and a second marker are all
    // rejected, and so is the empty text.
    const char* const cases[] = {
        "12a", "", "1x2", "+5", " 5", "5 ", "0x1G", "00x5", "0xx1", "1-", "--1", "1.5", "a",
    };
    for (const char* text : cases) {
        int32_t out = 99;
        EXPECT_FALSE(StringToInt(text, &out)) << "text: \"" << text << '"';
        // A rejected text still overwrites the output, with 0.
        EXPECT_EQ(out, 0) << "text: \"" << text << '"';
    }
}

TEST(StringToInt, ValuesBeyond32BitsWrapWithoutOverflowing)
{
    // Digits build up modulo 2^32 and the sum is reinterpreted as a signed value. "4294967295"
    // gives -1 and "2147483648" gives INT32_MIN. "-4294967295" negates that -1 and gives 1. The
    // twenty nines are likewise reduced modulo 2^32.
    const IntCase cases[] = {
        {"4294967296", true, 0},
        {"4294967295", true, -1},
        {"4294967297", true, 1},
        {"2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"-4294967295", true, 1},
        {"0x100000000", true, 0},
        {"0xFFFFFFFF", true, -1},
        {"0x80000000", true, INT32_MIN},
        {"-0x80000000", false, 0}, // the 'x' stands at index 2
        {"99999999999999999999", true, static_cast<int32_t>(UINT32_C(1661992959))},
    };
    for (const IntCase& c : cases) {
        int32_t out = 99;
        EXPECT_EQ(StringToInt(c.text, &out), c.ok) << "text: \"" << c.text << '"';
        EXPECT_EQ(out, c.value) << "text: \"" << c.text << '"';
    }
}

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

TEST(StringToDouble, ParsesDigitsWithOptionalFractionAndSign)
{
    // A fraction may lack digits on either side of the point ("-.5", "1."). Exponents, a leading
    // '+', commas and surrounding spaces are rejected, and the output is then 0.0.
    const DoubleCase cases[] = {
        {"3.25", true, 3.25}, {"-.5", true, -0.5}, {"7", true, 7.0},     {"1.", true, 1.0},
        {"0.125", true, 0.125}, {"-12.5", true, -12.5}, {".75", true, 0.75}, {"1.2.3", false, 0.0},
        {"1e3", false, 0.0},  {"", false, 0.0},     {"+1", false, 0.0},  {"1,5", false, 0.0},
        {" 1", false, 0.0},   {"1 ", false, 0.0},   {"1.5x", false, 0.0}, {"-1-", false, 0.0},
    };
    for (const DoubleCase& c : cases) {
        double out = 99.0;
        EXPECT_EQ(StringToDouble(c.text, &out), c.ok) << "text: \"" << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.value) << "text: \"" << c.text << '"';
    }
}

// Negative values of any width give an empty string rather than a '-'. Zero still gives "0".
TEST(FormatThousands, GroupsDigitsInThreesAndGivesEmptyForNegative)
{
    const struct {
        int64_t value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT32_MAX, "2,147,483,647"},
        // Byte counts summed over many pictures pass 32 bits.
        {int64_t{5} << 31, "10,737,418,240"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {-5, ""},
        {INT32_MIN, ""},
        {INT64_MIN, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatThousands(c.value), c.expected) << "value: " << c.value;
}

// The 100000-character argument shows the output grows to fit whatever length the format produces.
TEST(FormatString, FormatsLikePrintfWithoutTruncating)
{
    EXPECT_EQ(FormatString("%d-%s-%.2f-%c", 42, "ab", 1.5, 'z'), "42-ab-1.50-z");
    EXPECT_EQ(FormatString("%s", ""), "");

    const std::string medium(500, 'm');
    EXPECT_EQ(FormatString("%s", medium.c_str()), medium);

    const std::string large(100000, 'L');
    const std::string result = FormatString("<%s>", large.c_str());
    EXPECT_EQ(result.size(), large.size() + 2);
    EXPECT_EQ(result, "<" + large + ">");
}

TEST(Trim, RemovesOnlyLeadingAndTrailingWhiteSpace)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"  abc  ", "abc"},
        {" \t\n\v\f\rabc \t\n\v\f\r", "abc"},
        {" \t\n\v\f\r", ""},
        {"a b\tc", "a b\tc"},
        {"\ta  b\n", "a  b"},
        {"x ", "x"},
        {" x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trim(c.text), c.expected) << "text: \"" << c.text << '"';
}

TEST(StringCase, ChangesOnlyAsciiLetters)
{
    // '@' and '[' sit just below 'A' and just above 'Z', and '`' and '{' likewise around 'a' and
    // 'z', so a range test that is off by one would change them. Bytes above 0x7F pass through
    // unchanged.
    const std::string text = "aZ09@[`{ \xC9\xE9\xFF";
    EXPECT_EQ(StringToLower(text), "az09@[`{ \xC9\xE9\xFF");
    EXPECT_EQ(StringToUpper(text), "AZ09@[`{ \xC9\xE9\xFF");
    EXPECT_EQ(StringToLower("HeLLo WORLD"), "hello world");
    EXPECT_EQ(StringToUpper("HeLLo world"), "HELLO WORLD");
}

TEST(WideStrings, Latin1RoundTripsEveryByteValue)
{
    // Every byte 0 to 255 must map to the wide character of the same unsigned value, so 0xFF gives
    // 255 and not a sign-extended value.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    bytes += bytes; // the NUL also stands in the middle
    ASSERT_EQ(bytes.size(), 512u);

    const std::wstring wide = StringToWString(bytes);
    ASSERT_EQ(wide.size(), bytes.size());
    for (size_t i = 0; i < wide.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>(wide[i]), i % 256) << "index " << i;

    EXPECT_EQ(WStringToString(wide), bytes);
    // The app-string conversions must agree with the plain byte-to-wide conversions in both
    // directions.
    EXPECT_EQ(AppStringToWString(bytes), wide);
    EXPECT_EQ(WStringToAppString(wide), bytes);
    EXPECT_EQ(StringToAppString(bytes), bytes);
}

TEST(WideStrings, CharactersAbove255BecomeQuestionMarks)
{
    // 0x20AC and 0x100 do not fit in one byte and become '?'. 0xFF fits and is kept.
    const std::wstring wide = L"a\x20AC" L"b\x100" L"c\xFF";
    EXPECT_EQ(WStringToString(wide), "a?b?c\xFF");
    EXPECT_EQ(WStringToAppString(wide), "a?b?c\xFF");
    std::wstring negative = L"x";
    // A negative wchar_t is also out of range and becomes '?'.
    negative.push_back(static_cast<wchar_t>(-1));
    negative.push_back(L'y');
    EXPECT_EQ(WStringToString(negative), "x?y");
}

struct EntityCase {
    const char* text;
    const char* expected;
};

// Shared by both decoders. Numeric entities are decoded only for codes 1 to 255. Names are
// case-sensitive and must be followed by ';', so "&LT;" and "&ltx;" are unknown and collapse to
// "&", while "&lt" with no ';' stays as written. Decoding happens once: "&amp;lt;" gives "&lt;",
// not "<".
constexpr EntityCase kEntityCases[] = {
    {"a&lt;b&gt;&amp;", "a<b>&"},
    {"&cr;", "\n"},
    {"&quot;&apos;&nbsp;", "\"' "},
    {"&#65;&#x41;&#X6a;", "AAj"},
    {"&#169;&#xFF;", "\xA9\xFF"},
    // Codes the 8-bit text cannot hold, NUL and malformed numbers stay as written.
    {"&#256;&#x20AC;&#0;", "&#256;&#x20AC;&#0;"},
    {"&#;&#x;&#12a;&#-1;", "&#;&#x;&#12a;&#-1;"},
    {"&#99999999999999999999;", "&#99999999999999999999;"},
    // A '&' that does not start a name is plain text up to the next ';' and beyond.
    {"Fish & Chips; fresh", "Fish & Chips; fresh"},
    {"a&b c;d", "a&b c;d"},
    {"&&lt;", "&<"},
    {"&foo;", "&"},
    {"&;", "&"},
    {"AT&T", "AT&T"},
    {"&lt", "&lt"},
    {"&LT;", "&"},
    {"&Amp;", "&"},
    {"&amp;lt;", "&lt;"},
    {"&ltx;", "&"},
    {"&l;", "&"},
    {"x;y", "x;y"},
    {"", ""},
    {"plain", "plain"},
    {"&lt;&lt;", "<<"},
};

TEST(DecodeXMLEntities, ReplacesKnownEntitiesAndUnknownOnesWithAmpersand)
{
    for (const EntityCase& c : kEntityCases)
        EXPECT_EQ(DecodeXMLEntities(c.text), c.expected) << "text: \"" << c.text << '"';
}

TEST(DecodeXMLEntities, WideVersionDecodesTheSameWay)
{
    for (const EntityCase& c : kEntityCases) {
        // Each row is widened byte by byte first, so the wide decoder has to match the narrow one
        // on the same inputs.
        EXPECT_EQ(DecodeXMLEntitiesW(StringToWString(c.text)), StringToWString(c.expected))
            << "text: \"" << c.text << '"';
    }
    // Wide characters outside entities pass through untouched.
    EXPECT_EQ(DecodeXMLEntitiesW(L"\x20AC&gt;\x20AC"), L"\x20AC>\x20AC");
    // Even in wide text a numeric entity above 255 stays as written, while "&#233;" decodes to
    // 0xE9.
    EXPECT_EQ(DecodeXMLEntitiesW(L"&#x20AC;&#233;"), L"&#x20AC;\xE9");
}

TEST(FindNoCase, FindsFirstCaseInsensitiveOccurrence)
{
    const struct {
        const char* haystack;
        const char* needle;
        int32_t expected;
    } cases[] = {
        {"Hello World", "WORLD", 6},
        {"Hello World", "hello", 0},
        {"Hello World", "o", 4},
        {"Hello World", "xyz", -1},
        {"Hello", "", 0},
        {"", "", -1},
        {"", "a", -1},
        {"ab", "abc", -1},
        {"abcab", "abx", -1},
        {"abcab", "cAB", 2},
        {"aaab", "AAB", 1},
        {"a[b", "A{B", -1}, // '[' and '{' differ by the case bit but are not letters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindNoCase(c.haystack, c.needle), c.expected)
            << "haystack: \"" << c.haystack << "\" needle: \"" << c.needle << '"';
    }
}

} // namespace
