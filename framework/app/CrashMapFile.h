#pragma once
// The program's map file and the naming of a crash report's logical addresses from it.
//
// The build writes the map file beside the program (tools/MapFileWriter.cpp). A logical
// address is "SSSS:OOOOOOOO": the module's ELF section header index in four hexadecimal
// digits, a colon, and the distance in bytes from that section's start in eight. The map
// file is read by column:
//   - a public symbol: " SSSS:OOOOOOOO", spaces up to column 20, from column 21 the
//     mangled name, then a space and more text;
//   - "Line numbers for OBJECT(SOURCE) segment .text" makes SOURCE the current source file,
//     and the 80-character lines after it hold four entries "%6d SSSS:OOOOOOOO" each;
//   - every other line is ignored.
// Lines end with LF or CR LF; a line longer than kMapFileMaxLineLength is cut there.

#include <compare>
#include <cstdint>
#include <map>
#include <string>

namespace Zest {

constexpr size_t kMapFileMaxLineLength = 4096;

struct LogicalAddress {
    uint32_t mSection = 0;
    // Bytes from the section's start.
    uint32_t mOffset = 0;

    auto operator<=>(const LogicalAddress&) const = default;
};

struct SourceLine {
    std::string mFile;
    int32_t mLine = 0;
};

// Hexadecimal digits 0-9, A-F and a-f only, no prefix, at most eight of them. False at the
// first other character or a ninth digit, with *out 0. The empty text gives true with 0.
bool ParseHex(const std::string& text, uint32_t* out);

// A public symbol's line of the map file, without its line end; `virtualAddress` is the
// symbol's value in the program file, written after the name for people to read. The empty
// string when the line would not read back: a section number beyond four digits, or a name
// that is empty, holds a space or a control character, or is too long for a line.
std::string FormatMapSymbolLine(LogicalAddress address, const std::string& mangledName, uint64_t virtualAddress);

class CrashMapFile {
public:
    // Reads a map file's symbols and line numbers. The map belongs to the program whose
    // name is the file's without its extension ("greenatlas.map": "greenatlas"). False, with both tables empty, when the
    // file cannot be opened or read; lines that are not in the layout are ignored.
    bool Load(const std::string& path);

    // Replaces each logical address of the report that lies at or after a public symbol of
    // the same section by the symbol's demangled name, "+0x" and the distance in bytes when
    // it is not the symbol's own address, and when the line table holds an entry at or
    // before it in that section, a line "    FILE line N +0xDISTANCE". Text a replacement
    // inserts is not read again, so names holding address-like text end the work too.
    // An address that the report places in another module (a stack line's module, or the
    // "Module: " above the logical address) keeps its digits.
    void NameAddresses(std::string& report) const;

private:
    void ReadLine(const std::string& line, std::string* sourceFile);
    void ReadLineNumbers(const std::string& line, const std::string& sourceFile);
    // The replacement text for an address; empty when no symbol of its section lies at or
    // before it.
    std::string DescribeAddress(LogicalAddress address) const;

    std::string mProgram;
    std::map<LogicalAddress, std::string> mSymbols;
    std::map<LogicalAddress, SourceLine> mLines;
};

// The path of the folder's first "*.map" file in name order (the extension in any case),
// or the empty string when it holds none.
std::string FindMapFile(const std::string& folder);

// Names the report's logical addresses from the working folder's map file. Without a map
// file, or when it cannot be read, the report stays as it is.
void ApplyMapFile(std::string& report);

} // namespace Zest
