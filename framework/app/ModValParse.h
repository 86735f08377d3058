#pragma once
// The texts of live value tweaking (ModVal.h): the name and numbers that a marked value's
// record carries, and the value written in a source line after the marking macro's "(".
// Each value parser takes the line's text from just after the "(" to the end of the line.

#include "framework/app/ModValHolder.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Zest::ModValText {

// "NAME<line>,<second>": walks back from the end over decimal digits and at most one comma.
// On success the text is cut to NAME and both numbers are given. False, with the text as it
// was, when no digit ends the text, nothing is left for the name, either number is missing
// or a number does not fit in 32 bits.
bool ParseMarker(std::string& text, int32_t* line, int32_t* second);

// A double-quoted string with the escapes \" \\ \n \t; anything after the closing quote is
// ignored. False on any other escape or when the line ends first.
bool ParseString(std::string_view text, std::string* out);

enum class IntParse {
    kParsed,
    kNotAnInt,
    // Integer digits closed by ")" that do not fit in 32 bits: no other form may take them.
    kOutOfRange,
};
// An identifier found in `constants` gives its value (the text after it is ignored).
// Otherwise decimal digits with an optional '-', or "0x"/"0X" and hexadecimal digits
// (no sign; up to 0xFFFFFFFF, kept as the 32-bit pattern), closed by ")" at once.
// ")" alone gives 0.
IntParse ParseInt(std::string_view text, const std::map<std::string, int32_t>& constants, int32_t* out);

// An optional '-', digits with an optional '.' and more digits (at least one digit in all),
// then ")" or "f)". False for a value beyond the range of a double.
bool ParseDouble(std::string_view text, double* out);

// Tries the string, the integer, then the double. On success *out holds the value in the
// member of its form, 0 or empty in the others, and the form in mOverridden; on failure
// *out is left as it was.
bool ParseValue(std::string_view text, const std::map<std::string, int32_t>& constants, ModValHolder* out);

} // namespace Zest::ModValText
