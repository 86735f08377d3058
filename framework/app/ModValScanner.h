#pragma once
// Finding the marked values of live value tweaking (ModVal.h) in a C++ source file.
//
// The source is read line by line (lines counted from 1; a CR before the line end is
// dropped). Nothing inside a string literal, a character literal or a comment counts:
//   - a string literal runs from '"' to the next '"' not escaped by a backslash; a
//     backslash at the line's end carries it on to the next line;
//   - a character literal likewise between single quotes, on one line; a quote after a
//     letter, digit or underscore is a digit separator (1'000) unless the word before it is
//     an encoding prefix (L, u, U, u8); a quote left open is passed over;
//   - a line comment runs from "//" to the line's end, and on when the line ends with a
//     backslash; a block comment from "/*" to "*/", across lines.
// A "(" marks a value when it follows "M", or "M" and a digit 1 to 9, and at least one
// character that is no letter stands before that M on the line: "x = M(3)", "y = M2(3)";
// not maxM(3), SUM(3), nor an M at the start of a line. Raw string literals are not known.

#include <cstdint>
#include <functional>
#include <istream>
#include <string_view>

namespace Zest::ModValText {

enum class ScanEnd {
    kFinished,
    // The handler asked to stop.
    kStopped,
    kUnterminatedString,
    kUnterminatedLineComment,
    kUnterminatedBlockComment,
};

struct ScanResult {
    ScanEnd mEnd = ScanEnd::kFinished;
    // kStopped: the line of the value; an unterminated literal or comment: the line where
    // it began.
    int32_t mLine = 0;
};

// Gets the line number and the line's text after the "(" of each marked value, in order;
// returns false to stop the scan.
using MarkedValueHandler = std::function<bool(int32_t line, std::string_view textAfterParenthesis)>;

ScanResult ScanSource(std::istream& in, const MarkedValueHandler& onMarkedValue);

} // namespace Zest::ModValText
