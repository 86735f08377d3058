/*
 * Scans C++ source line by line and calls the handler with the line number and rest of the line
 * for each marked "(". Literals and comments are skipped. When a string or comment is still open
 * at a line's end, that state is carried to the next line, and openedOn keeps the line where it
 * began for error reports. The handler can stop the scan. Reaching the end of input while a
 * literal or comment is still open is reported as an error.
 */
#include "framework/app/ModValScanner.h"

#include <string>

namespace Zest::ModValText {
namespace {

// npos also means "not closed on this line". line.find returns the same value, and setting i to it
// ends the line's scan because it exceeds every index.
constexpr size_t kOpen = std::string_view::npos;

// What an earlier line left open.
enum class Inside {
    kCode,
    kString,
    kLineComment,
    kBlockComment,
};

bool IsLetter(const char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsIdentifierChar(const char c)
{
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Where the literal whose body begins at `from` ends: just past its closing quote, or kOpen
// when the line ends first. *continued tells whether a backslash ends the line.
size_t SkipLiteral(const std::string_view line, const size_t from, const char quote, bool* const continued)
{
    *continued = false;
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\') {
            if (i + 1 == line.size()) {
                *continued = true;
                return kOpen;
            }
            ++i;
        } else if (line[i] == quote) {
            return i + 1;
        }
    }
    return kOpen;
}

// Whether the single quote at `at` opens a character literal rather than separating digits.
bool OpensCharLiteral(const std::string_view line, const size_t at)
{
    // Collects the identifier characters just before the quote. No word (as in "x = 'a'") or an
    // encoding prefix such as u8 opens a literal, while "1'000" gives the word "1" and is treated
    // as a separator.
    size_t wordStart = at;
    while (wordStart > 0 && IsIdentifierChar(line[wordStart - 1]))
        --wordStart;
    const std::string_view word = line.substr(wordStart, at - wordStart);
    return word.empty() || word == "L" || word == "u" || word == "U" || word == "u8";
}

bool IsMarkedParenthesis(const std::string_view line, const size_t at)
{
    // at >= 2 stops an M at the start of a line from counting. "_M(" counts because '_' is not a
    // letter.
    if (at >= 2 && line[at - 1] == 'M' && !IsLetter(line[at - 2]))
        return true;
    return at >= 3 && line[at - 1] >= '1' && line[at - 1] <= '9' && line[at - 2] == 'M' && !IsLetter(line[at - 3]);
}

bool EndsWithBackslash(const std::string_view line)
{
    return !line.empty() && line.back() == '\\';
}

} // namespace

ScanResult ScanSource(std::istream& in, const MarkedValueHandler& onMarkedValue)
{
    Inside inside = Inside::kCode;
    int32_t openedOn = 0;
    int32_t lineNumber = 0;
    std::string text;
    while (std::getline(in, text)) {
        ++lineNumber;
        // Dropping the CR keeps Windows line ends from hiding a trailing backslash or reaching the
        // handler's text.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string_view line = text;

        size_t i = 0;
        bool continued = false;
        switch (inside) {
        case Inside::kCode:
            break;
        case Inside::kString:
            i = SkipLiteral(line, 0, '"', &continued);
            if (i == kOpen) {
                // A continued line is skipped whole. The continue bypasses the reset to kCode
                // below, so the string stays open into the next line.
                if (continued)
                    continue;
                return {ScanEnd::kUnterminatedString, openedOn};
            }
            break;
        case Inside::kLineComment:
            // A line comment continued by a backslash swallows each following line that also ends
            // with one.
            if (EndsWithBackslash(line))
                continue;
            i = line.size();
            break;
        case Inside::kBlockComment:
            i = line.find("*/");
            if (i == kOpen)
                continue;
            i += 2;
            break;
        }
        inside = Inside::kCode;

        while (i < line.size()) {
            const char c = line[i];
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (c == '"') {
                openedOn = lineNumber;
                i = SkipLiteral(line, i + 1, '"', &continued);
                if (i == kOpen) {
                    if (!continued)
                        return {ScanEnd::kUnterminatedString, openedOn};
                    inside = Inside::kString;
                }
            } else if (c == '\'' && OpensCharLiteral(line, i)) {
                const size_t end = SkipLiteral(line, i + 1, '\'', &continued);
                // An unclosed quote is stepped over by one character, and the scan goes on.
                i = end == kOpen ? i + 1 : end;
            } else if (c == '/' && next == '/') {
                openedOn = lineNumber;
                // The comment carries into the next line only when a backslash ends this one.
                // Either way, i = kOpen ends this line's scan.
                if (EndsWithBackslash(line))
                    inside = Inside::kLineComment;
                i = kOpen;
            } else if (c == '/' && next == '*') {
                openedOn = lineNumber;
                i = line.find("*/", i + 2);
                if (i == kOpen)
                    inside = Inside::kBlockComment;
                else
                    i += 2;
            } else {
                // The handler receives the rest of the line after "(", including any comment.
                // Returning false stops the scan and reports this line.
                if (c == '(' && IsMarkedParenthesis(line, i) && !onMarkedValue(lineNumber, line.substr(i + 1)))
                    return {ScanEnd::kStopped, lineNumber};
                ++i;
            }
        }
    }

    switch (inside) {
    case Inside::kCode:
        break;
    case Inside::kString:
        return {ScanEnd::kUnterminatedString, openedOn};
    case Inside::kLineComment:
        return {ScanEnd::kUnterminatedLineComment, openedOn};
    case Inside::kBlockComment:
        return {ScanEnd::kUnterminatedBlockComment, openedOn};
    }
    // On a finished scan, mLine is the number of lines read.
    return {ScanEnd::kFinished, lineNumber};
}

} // namespace Zest::ModValText
