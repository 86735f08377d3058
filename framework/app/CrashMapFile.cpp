/*
 * Reads a program's map file into two sorted tables and uses them to turn a crash report's logical
 * addresses into symbol names and source lines. Load streams the file in chunks and feeds each
 * complete line to ReadLine, which keeps the current source file between calls so that the
 * line-number rows following a "Line numbers" header belong to it. NameAddresses scans the report
 * for four-digit, colon, eight-digit runs, skips those placed in another module, and splices in
 * DescribeAddress's text. FindMapFile and ApplyMapFile locate the map file in the working folder
 * and run the whole pass; FormatMapSymbolLine writes symbol lines in the column layout ReadLine
 * expects.
 */
#include "framework/app/CrashMapFile.h"

#include "framework/app/CrashReportLayout.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/StringHelpers.h"
#include "platform/win32/Path.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace Zest {
namespace {

// Columns of a public symbol's line: " SSSS:OOOOOOOO", spaces, the name from column 21.
constexpr size_t kSymbolSectionColumn = 1;
constexpr size_t kSymbolColonColumn = 5;
constexpr size_t kSymbolOffsetColumn = 6;
constexpr size_t kSymbolNameColumn = 21;
// 23 is the name's column 21, at least one name character, and the space that must follow it.
constexpr size_t kSymbolMinLineLength = 23;
// A line of line numbers holds four entries "%6d SSSS:OOOOOOOO".
constexpr size_t kLineEntryLength = 20;
constexpr size_t kLineEntriesPerLine = 4;
// Within a 20-character entry: the line number in characters 0-5, a space at 6, the section in
// 7-10, a colon at 11 and the offset in 12-19.
constexpr size_t kLineNumberDigits = 6;
constexpr size_t kLineSectionColumn = 7;
constexpr size_t kLineOffsetColumn = 12;
// The largest section number that fits four hexadecimal digits; a wider one would push the name
// past column 21.
constexpr uint32_t kMaxSection = 0xFFFF;

constexpr const char* kLineNumbersHeader = "Line numbers";

// The entry with the greatest key not above `address`, when it lies in the same section.
template <typename Value>
const Value* FindAtOrBefore(const std::map<LogicalAddress, Value>& table, const LogicalAddress address,
                            uint32_t* distance)
{
    // Keys order by section and then offset, so stepping back from the first greater key gives the
    // greatest key at or below the address. The section check rejects the last entry of a lower
    // section, and it keeps the offset subtraction from going negative.
    auto entry = table.upper_bound(address);
    if (entry == table.begin())
        return nullptr;
    --entry;
    if (entry->first.mSection != address.mSection)
        return nullptr;
    *distance = address.mOffset - entry->first.mOffset;
    return &entry->second;
}

// Only C++ names are demangled: the demangler also reads type codes, and would turn a C
// function named "i" into "int".
std::string Demangle(const std::string& mangledName)
{
    if (mangledName.compare(0, 2, "_Z") != 0)
        return mangledName;
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free. A nonzero status means the name
    // did not demangle, and the mangled text is kept.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangledName.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : mangledName;
}

bool HasMapExtension(const std::string& name)
{
    constexpr size_t kExtensionLength = 4;
    // The comparison ignores case, and a bare ".map" with nothing before it is not counted.
    return name.size() > kExtensionLength && StringToLower(name.substr(name.size() - kExtensionLength)) == ".map";
}

// The text of the report's line that holds `position`, without its line end.
std::string LineAround(const std::string& report, const size_t position, size_t* lineStart)
{
    // Position 0 is handled separately so that position - 1 cannot wrap. Otherwise the line starts
    // just after the last LF before the position.
    const size_t newline = position == 0 ? std::string::npos : report.rfind('\n', position - 1);
    *lineStart = newline == std::string::npos ? 0 : newline + 1;
    size_t lineEnd = report.find('\n', position);
    if (lineEnd == std::string::npos)
        lineEnd = report.size();
    if (lineEnd > *lineStart && report[lineEnd - 1] == '\r')
        --lineEnd;
    return report.substr(*lineStart, lineEnd - *lineStart);
}

bool IsHexField(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsHexDigit);
}

// The module a report names for the whole address at `start`, where it names one: a stack line
// ("PC  FRAME  SSSS:OOOOOOOO MODULE"), or the logical address under "Module: MODULE".
// The empty string for an address in any other text.
std::string ModuleOfAddress(const std::string& report, const size_t start)
{
    size_t lineStart = 0;
    const std::string line = LineAround(report, start, &lineStart);
    // This holds for NameAddresses' calls: the 13 characters are hex digits and a colon, so no
    // line end falls inside them.
    ZEST_ASSERT(start - lineStart + kLogicalAddressLength <= line.size());
    const std::string before = line.substr(0, start - lineStart);
    const std::string after = line.substr(start - lineStart + kLogicalAddressLength);

    // Example: "Module: prog" followed on the next line by "Logical Address: 0001:00000010" gives
    // "prog". The address must end its line, and a first line has no line above it to read.
    if (before == kCrashLogicalAddressLabel && after.empty() && lineStart > 0) {
        size_t moduleLineStart = 0;
        const std::string moduleLine = LineAround(report, lineStart - 1, &moduleLineStart);
        const std::string label = kCrashModuleLabel;
        return moduleLine.starts_with(label) ? moduleLine.substr(label.size()) : std::string();
    }
    // Two hexadecimal fields, each followed by two spaces.
    const size_t firstGap = before.find("  ");
    // Example: before "0012FF40  0012FF80  " with after " prog" gives "prog". An address with
    // nothing after it, or not preceded by two such fields, names no module.
    if (after.size() < 2 || after[0] != ' ' || firstGap == std::string::npos || !before.ends_with("  "))
        return "";
    const std::string pc = before.substr(0, firstGap);
    // The frame is the text between the first double space and the two trailing spaces.
    const std::string frame = before.substr(firstGap + 2, before.size() - firstGap - 4);
    return IsHexField(pc) && IsHexField(frame) ? after.substr(1) : std::string();
}

} // namespace

bool ParseHex(const std::string& text, uint32_t* out)
{
    ZEST_ASSERT(out != nullptr);
    *out = 0;
    // A ninth digit is rejected before the shift can overflow 32 bits; *out has already been set
    // to 0.
    if (text.size() > kLogicalOffsetDigits)
        return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (!IsHexDigit(c))
            return false;
        // Setting bit 0x20 lowers a letter, so 'B' (0x42) becomes 'b' and gives 11.
        const uint32_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value << 4 | digit;
    }
    *out = value;
    return true;
}

std::string FormatMapSymbolLine(const LogicalAddress address, const std::string& mangledName,
                                const uint64_t virtualAddress)
{
    if (mangledName.empty() || address.mSection > kMaxSection)
        return {};
    for (const char c : mangledName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F)
            return {};
    }
    // The prefix is 14 characters, so 7 spaces bring the name to index 21 and leave index 20 a
    // space, which is exactly where ReadLine checks for one.
    std::string line = FormatString(" %04X:%08X", address.mSection, address.mOffset);
    line.append(kSymbolNameColumn - line.size(), ' ');
    line += mangledName;
    // The space after the name is how ReadLine finds where the name ends.
    line += FormatString(" %016llX f", static_cast<unsigned long long>(virtualAddress));
    return line.size() <= kMapFileMaxLineLength ? line : std::string();
}

bool CrashMapFile::Load(const std::string& path)
{
    mSymbols.clear();
    mLines.clear();
    // The program name is taken from the path before the file is opened, so it is set even when
    // Load fails.
    mProgram = std::filesystem::path(Win32::ToNativePath(path)).stem().string();
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(Win32::ToNativePath(path).c_str(), "rb"),
                                                             &std::fclose);
    if (!file)
        return false;

    std::string sourceFile;
    std::string line;
    char buffer[64 * 1024];
    size_t count = 0;
    // A line can straddle two 64 KiB chunks, so its head is carried in `line` until an LF arrives.
    while ((count = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        const char* next = buffer;
        const char* const end = buffer + count;
        while (next < end) {
            const char* const lineEnd = static_cast<const char*>(std::memchr(next, '\n', end - next));
            const char* const pieceEnd = lineEnd != nullptr ? lineEnd : end;
            // Text beyond the longest line is dropped: the line is cut there.
            line.append(next, std::min<size_t>(pieceEnd - next, kMapFileMaxLineLength - line.size()));
            next = pieceEnd;
            // A line goes to ReadLine only at its LF; text cut at 4096 characters still waits here
            // for that LF.
            if (lineEnd != nullptr) {
                ReadLine(line, &sourceFile);
                line.clear();
                ++next;
            }
        }
    }
    // Tables already filled are dropped, so a false result always leaves both tables empty.
    if (std::ferror(file.get())) {
        mSymbols.clear();
        mLines.clear();
        return false;
    }
    // The last line, when the file does not end with an LF.
    if (!line.empty())
        ReadLine(line, &sourceFile);
    return true;
}

void CrashMapFile::ReadLine(const std::string& rawLine, std::string* sourceFile)
{
    const bool crlf = !rawLine.empty() && rawLine.back() == '\r';
    const std::string line = crlf ? rawLine.substr(0, rawLine.size() - 1) : rawLine;

    // Example: " 0001:00001000       _Z3foov 0000000000401000 f" records _Z3foov at section 1,
    // offset 0x1000. A line with ':' at index 5 is always treated as a symbol line and never as
    // line numbers.
    if (line.size() >= kSymbolMinLineLength && line[kSymbolColonColumn] == ':') {
        LogicalAddress address;
        if (!ParseHex(line.substr(kSymbolSectionColumn, kLogicalSectionDigits), &address.mSection) ||
            !ParseHex(line.substr(kSymbolOffsetColumn, kLogicalOffsetDigits), &address.mOffset) ||
            line[kSymbolNameColumn - 1] != ' ')
            return;
        const size_t nameEnd = line.find(' ', kSymbolNameColumn);
        // A line without the space after the name was cut inside the name.
        if (nameEnd != std::string::npos && nameEnd > kSymbolNameColumn)
            mSymbols[address] = line.substr(kSymbolNameColumn, nameEnd - kSymbolNameColumn);
        return;
    }
    if (line.compare(0, std::strlen(kLineNumbersHeader), kLineNumbersHeader) == 0) {
        const size_t open = line.find('(');
        // With no "(" the current source is cleared, so later rows are not credited to the
        // previous file.
        if (open == std::string::npos) {
            sourceFile->clear();
            return;
        }
        const size_t close = line.rfind(')');
        // With no ")" after the "(", the source name runs to the end of the line.
        const size_t end = close != std::string::npos && close > open ? close : line.size();
        *sourceFile = line.substr(open + 1, end - open - 1);
        return;
    }
    // Rows count only after a header that named a source.
    if (!sourceFile->empty())
        ReadLineNumbers(line, *sourceFile);
}

void CrashMapFile::ReadLineNumbers(const std::string& line, const std::string& sourceFile)
{
    // Only full 80-character rows are read. Each entry is parsed on its own, and one that does not
    // parse is skipped without affecting the other three.
    if (line.size() != kLineEntryLength * kLineEntriesPerLine)
        return;
    for (size_t k = 0; k < kLineEntriesPerLine; ++k) {
        const std::string entry = line.substr(k * kLineEntryLength, kLineEntryLength);
        LogicalAddress address;
        if (ParseHex(entry.substr(kLineSectionColumn, kLogicalSectionDigits), &address.mSection) &&
            ParseHex(entry.substr(kLineOffsetColumn, kLogicalOffsetDigits), &address.mOffset))
            mLines[address] = SourceLine{sourceFile, std::atoi(entry.substr(0, kLineNumberDigits).c_str())};
    }
}

std::string CrashMapFile::DescribeAddress(const LogicalAddress address) const
{
    uint32_t distance = 0;
    const std::string* const name = FindAtOrBefore(mSymbols, address, &distance);
    if (name == nullptr)
        return {};
    std::string text = Demangle(*name);
    if (distance > 0)
        text += FormatString("+0x%X", distance);
    if (const SourceLine* const line = FindAtOrBefore(mLines, address, &distance))
        text += FormatString("\r\n    %s line %d +0x%X", line->mFile.c_str(), line->mLine, distance);
    return text;
}

void CrashMapFile::NameAddresses(std::string& report) const
{
    // The scan is driven by colons; a colon needs 4 characters before it and 8 after it inside the
    // report.
    for (size_t colon = kLogicalSectionDigits; colon + kLogicalOffsetDigits < report.size(); ++colon) {
        if (report[colon] != ':')
            continue;
        const size_t start = colon - kLogicalSectionDigits;
        const size_t end = start + kLogicalAddressLength;
        // Longer runs of digits on either side are some other number: a logical address
        // has four and eight.
        if ((start > 0 && IsHexDigit(report[start - 1])) || (end < report.size() && IsHexDigit(report[end])))
            continue;
        LogicalAddress address;
        if (!ParseHex(report.substr(start, kLogicalSectionDigits), &address.mSection) ||
            !ParseHex(report.substr(colon + 1, kLogicalOffsetDigits), &address.mOffset))
            continue;
        // An address of another module, such as a system library, is not the program's.
        const std::string module = ModuleOfAddress(report, start);
        // An address with no module found, or a map whose program name is empty, is named anyway.
        if (!module.empty() && !mProgram.empty() && module != mProgram)
            continue;
        const std::string text = DescribeAddress(address);
        if (text.empty())
            continue;
        // Example: an address at 100 replaced by "foo()" sets colon to 100 + 5 + 4 - 1 = 108. The
        // loop's increment then moves it to 109, the first colon an address starting right after
        // the insert at 105 could have.
        report.replace(start, kLogicalAddressLength, text);
        // The scan goes on after the inserted text: a name or file name holding address-like
        // text would otherwise be replaced over and over.
        colon = start + text.size() + kLogicalSectionDigits - 1;
    }
}

std::string FindMapFile(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string first;
    // With error codes instead of exceptions, a folder that cannot be listed, or an error midway,
    // simply ends the search with what was found so far.
    for (fs::directory_iterator it(Win32::ToNativePath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // The smallest name in byte order wins. An entry whose type cannot be read is skipped.
        if (HasMapExtension(name) && it->is_regular_file(typeError) && (first.empty() || name < first))
            first = name;
    }
    return first.empty() ? std::string() : (fs::path(Win32::ToNativePath(folder)) / first).string();
}

void ApplyMapFile(std::string& report)
{
    // The map is looked up in the current working folder, not in the report's folder.
    const std::string path = FindMapFile(GetCurrentDir());
    if (path.empty())
        return;
    CrashMapFile mapFile;
    if (!mapFile.Load(path)) {
        OutputDebug("The map file %s cannot be read; the crash report keeps its addresses\n", path.c_str());
        return;
    }
    mapFile.NameAddresses(report);
}

} // namespace Zest
