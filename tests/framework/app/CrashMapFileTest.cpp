// The program's map file: hexadecimal fields, the naming of a crash report's logical
// addresses from a map file in the working folder (symbols, line numbers, sections, text
// that only looks like an address, missing and broken map files), and the build's map file
// writer run on this test program, held against what readelf reads from it.

#include "framework/app/CrashMapFile.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Functions the map file writer must find in this program: one with a C name, one with a
// mangled C++ name.
extern "C" __attribute__((noinline, used)) int MapFileWriterTestTarget(const int value)
{
    return value * 3 + 1;
}

namespace MapFileProbe {
__attribute__((noinline, used)) int Known(const int value)
{
    return value * 5 + 2;
}
} // namespace MapFileProbe

namespace {

namespace fs = std::filesystem;

TEST(ParseHexTest, ReadsUpToEightDigitsOfEitherCase)
{
    struct Case {
        const char* text;
        bool parses;
        uint32_t value;
    };
    const Case cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"1A2b", true, 0x1A2B},
        {"0000101A", true, 0x101A},
        {"ffffffff", true, 0xFFFFFFFF},
        {"100000000", false, 0},
        {"0x10", false, 0},
        {"12G4", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t value = 99;
        EXPECT_EQ(Zest::ParseHex(c.text, &value), c.parses);
        EXPECT_EQ(value, c.value) << "0 when the text does not parse";
    }
}

// One entry of a line-number line: "%6d SSSS:OOOOOOOO".
std::string LineEntry(const int line, const uint32_t section, const uint32_t offset)
{
    char entry[32];
    std::snprintf(entry, sizeof(entry), "%6d %04X:%08X", line, section, offset);
    return entry;
}

// Two sections: 0x10 with two C++ functions, a line table, and a function whose line table
// names a source file that looks like an address; 0x11 with a C function and a line table
// whose header has no closing parenthesis. Lines end with CR LF; some lines are longer than
// a line may be, with a symbol's text beyond the cut.
std::string MapFixture()
{
    std::string map = " greenatlas\r\n\r\n";
    map += " Address         Publics by Value              Rva+Base       Lib:Object\r\n\r\n";
    map += " 0010:00001000       _ZN4Game5Board6UpdateEi 0000000000401000 f   board.o\r\n";
    map += " 0010:00002000       _ZN4Game5Board4DrawEv 0000000000402000 f   board.o\r\n";
    map += " 0010:00003000       _ZN4Game5Sound4PlayEv 0000000000403000 f   sound.o\r\n";
    map += " 0011:00000100       d 0000000000405100 f   c.o\r\n";
    // Beyond the cut, wherever a reader might split the line.
    constexpr size_t kLimit = Zest::kMapFileMaxLineLength;
    for (const size_t filler : {kLimit - 1, kLimit, kLimit + 1000})
        map += std::string(filler, 'x') + " 0010:00005000       _Z4Tailv 0000000000405000 f\r\n";
    map += "\r\nLine numbers for board.o(game/Board.cpp) segment .text\r\n\r\n";
    map += LineEntry(12, 0x10, 0x1000) + LineEntry(14, 0x10, 0x1010) + LineEntry(15, 0x10, 0x1024) +
           LineEntry(20, 0x10, 0x2000) + "\r\n";
    // Not 80 characters: no line numbers.
    map += LineEntry(21, 0x10, 0x2004) + "\r\n";
    map += "Line numbers for sound.o(0010:00003000.cpp) segment .text\r\n";
    map += LineEntry(7, 0x10, 0x3000) + LineEntry(8, 0x10, 0x3008) + LineEntry(9, 0x10, 0x3010) +
           LineEntry(10, 0x10, 0x3018) + "\r\n";
    map += "Line numbers for c.o(game/Cut.c segment .text\r\n";
    map += LineEntry(30, 0x11, 0x100) + LineEntry(31, 0x11, 0x108) + std::string(20, ' ') +
           LineEntry(32, 0x11, 0x120) + "\r\n";
    return map;
}

class CrashMapFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldFolder = fs::current_path();
        fs::current_path(mFolder.Path());
    }
    void TearDown() override { fs::current_path(mOldFolder); }

    static std::string Named(std::string report)
    {
        Zest::ApplyMapFile(report);
        return report;
    }

    Tests::TemporaryFolder mFolder;
    fs::path mOldFolder;
};

TEST_F(CrashMapFileTest, AddressesBecomeNamesWithTheirDistanceAndSourceLine)
{
    mFolder.Write("greenatlas.map", MapFixture());
    struct Case {
        const char* report;
        const char* named;
    };
    const Case cases[] = {
        {"at 0010:0000101A.", "at Game::Board::Update(int)+0x1A\r\n    game/Board.cpp line 14 +0xA."},
        {"0010:0000101a", "Game::Board::Update(int)+0x1A\r\n    game/Board.cpp line 14 +0xA"},
        // Exactly at the symbol and at the line: no distance after the name.
        {"0010:00002000", "Game::Board::Draw()\r\n    game/Board.cpp line 20 +0x0"},
        // The short line after the table added nothing.
        {"0010:00002010", "Game::Board::Draw()+0x10\r\n    game/Board.cpp line 20 +0x10"},
        // Before the first symbol of its section, and beyond the symbols of another section.
        {"0010:00000FFF", "0010:00000FFF"},
        {"0011:00000050", "0011:00000050"},
        {"0012:00000000", "0012:00000000"},
        // A C name stays as it is (the demangler would read "d" as "double"); the header
        // without ')' names the file to the end of the line, and the blank entry is skipped.
        {"0011:00000104", "d+0x4\r\n    game/Cut.c segment .text line 30 +0x4"},
        {"0011:00000124", "d+0x24\r\n    game/Cut.c segment .text line 32 +0x4"},
        // The symbol beyond the long line's cut was not read.
        {"0010:00005000", "Game::Sound::Play()+0x2000\r\n    0010:00003000.cpp line 10 +0x1FE8"},
        // The inserted file name looks like an address of the same section: it is not read
        // again, or the report would grow without end.
        {"0010:00003004 and 0010:00001000",
         "Game::Sound::Play()+0x4\r\n    0010:00003000.cpp line 7 +0x4 and Game::Board::Update(int)\r\n"
         "    game/Board.cpp line 12 +0x0"},
        // Only the program's own addresses: a stack line or a logical address that the
        // report places in another module keeps its digits.
        {"0000563412345678  00007FFD12345678  0010:0000101A libc.so.6",
         "0000563412345678  00007FFD12345678  0010:0000101A libc.so.6"},
        {"0000563412345678  00007FFD12345678  0010:00002000 greenatlas",
         "0000563412345678  00007FFD12345678  Game::Board::Draw()\r\n    game/Board.cpp line 20 +0x0 greenatlas"},
        {"Module: libc.so.6\r\nLogical Address: 0010:00002000\r\n",
         "Module: libc.so.6\r\nLogical Address: 0010:00002000\r\n"},
        {"Module: greenatlas\r\nLogical Address: 0010:00002000\r\n",
         "Module: greenatlas\r\nLogical Address: Game::Board::Draw()\r\n    game/Board.cpp line 20 +0x0\r\n"},
        // Lines that end soon after a colon.
        {"Version: 1.0\r\nFoo zap", "Version: 1.0\r\nFoo zap"},
        {"Name: x\r\n0010:00002000", "Name: x\r\nGame::Board::Draw()\r\n    game/Board.cpp line 20 +0x0"},
        // Times, dates and longer numbers are not logical addresses.
        {"Time Loaded: 00:00:05\r\n", "Time Loaded: 00:00:05\r\n"},
        {"Date: 2024-01-02 12:34:56", "Date: 2024-01-02 12:34:56"},
        {"0010:0000101A0 10010:0000101A", "0010:0000101A0 10010:0000101A"},
        {"0010:0000101", "0010:0000101"},
        {"0010:", "0010:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(Named(c.report), c.named);
    }
}

TEST_F(CrashMapFileTest, FirstMapFileByNameIsUsed)
{
    fs::create_directory(mFolder.File("0.map"));
    mFolder.Write("b.map", " 0010:00001000       _Z1bv 0 f\n");
    mFolder.Write("a.MAP", " 0010:00001000       _Z1av 0 f\n");
    mFolder.Write("a.txt", " 0010:00001000       _Z1tv 0 f\n");
    EXPECT_EQ(Zest::FindMapFile(mFolder.Path().string()), mFolder.File("a.MAP").string());
    EXPECT_EQ(Named("0010:00001008"), "a()+0x8");
}

TEST_F(CrashMapFileTest, ReportStaysWithoutAReadableMapFile)
{
    const std::string report = "Logical Address: 0010:0000101A\r\nTime Loaded: 00:00:05\r\n";
    EXPECT_EQ(Zest::FindMapFile(mFolder.Path().string()), "");
    EXPECT_EQ(Named(report), report);

    // Bytes of every value, lines far longer than a line may be, NULs, and colons where a
    // symbol's colon would be.
    std::string garbage;
    uint32_t state = 12345;
    for (int i = 0; i < 300000; ++i) {
        state = state * 1103515245 + 12345;
        garbage += static_cast<char>(state >> 16);
        if (i % 997 == 0)
            garbage += "\n 0010:" + std::string(20, '\0');
        if (i % 4099 == 0)
            garbage += "\nLine numbers (";
    }
    mFolder.Write("garbage.map", garbage);
    EXPECT_EQ(Named(report), report);
}

// The output of a command run through the shell; empty when it cannot be started.
std::string CommandOutput(const std::string& command)
{
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string output;
    if (!pipe)
        return output;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe.get())) > 0)
        output.append(buffer, count);
    return output;
}

// The words of each line of the text.
std::vector<std::vector<std::string>> WordsOfLines(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        lines.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return lines;
}

// The logical address of a function of a program as readelf reads it: the section header
// index from the symbol table ("Num: Value Size Type Bind Vis Ndx Name"), the offset from
// that section's address ("[Nr] Name Type Address ...").
Zest::LogicalAddress ReadElfAddress(const std::string& program, const std::string& name)
{
    uint64_t value = 0;
    std::string section;
    for (const auto& words : WordsOfLines(CommandOutput("readelf -sW '" + program + "'"))) {
        if (words.size() == 8 && words[3] == "FUNC" && words[7] == name) {
            value = std::stoull(words[1], nullptr, 16);
            section = words[6];
        }
    }
    EXPECT_FALSE(section.empty()) << name;

    uint64_t sectionAddress = 0;
    const std::string sections = CommandOutput("readelf -SW '" + program + "' | tr -d '[]'");
    for (const auto& words : WordsOfLines(sections)) {
        if (words.size() > 3 && words[0] == section)
            sectionAddress = std::stoull(words[3], nullptr, 16);
    }
    EXPECT_NE(sectionAddress, 0u) << section;
    return Zest::LogicalAddress{static_cast<uint32_t>(std::stoul(section)),
                                static_cast<uint32_t>(value - sectionAddress)};
}

// Runs the writer; its exit status.
int RunWriter(const fs::path& program, const fs::path& output, const fs::path& errors)
{
    const std::string command = std::string(MAP_FILE_WRITER) + " '" + program.string() + "' '" + output.string() +
                                "' 2>'" + errors.string() + "'";
    return std::system(command.c_str());
}

using MapFileWriterTest = CrashMapFileTest;

TEST_F(MapFileWriterTest, ListsThisProgramsFunctionsWhereReadelfFindsThem)
{
    const fs::path program = fs::read_symlink("/proc/self/exe");
    ASSERT_EQ(RunWriter(program, mFolder.File("self.map"), mFolder.File("errors.txt")), 0)
        << Tests::ReadBytes(mFolder.File("errors.txt"));
    EXPECT_FALSE(fs::exists(mFolder.File("self.map.new")));
    const std::string map = Tests::ReadBytes(mFolder.File("self.map"));

    const Zest::LogicalAddress cAddress = ReadElfAddress(program, "MapFileWriterTestTarget");
    const Zest::LogicalAddress cppAddress = ReadElfAddress(program, "_ZN12MapFileProbe5KnownEi");
    EXPECT_GT(cAddress.mSection, 0u);
    for (const auto& [address, name] : {std::pair{cAddress, "MapFileWriterTestTarget"},
                                        std::pair{cppAddress, "_ZN12MapFileProbe5KnownEi"}}) {
        char start[32];
        std::snprintf(start, sizeof(start), "\n %04X:%08X       ", address.mSection, address.mOffset);
        EXPECT_NE(map.find(start + std::string(name) + " "), std::string::npos) << start << name;
    }

    // The report run reads it back.
    char report[64];
    std::snprintf(report, sizeof(report), "%04X:%08X|%04X:%08X", cAddress.mSection, cAddress.mOffset + 2,
                  cppAddress.mSection, cppAddress.mOffset);
    EXPECT_EQ(Named(report), "MapFileWriterTestTarget+0x2|MapFileProbe::Known(int)");
}

TEST_F(MapFileWriterTest, RefusesWhatIsNotAnX8664ElfProgramAndKeepsTheOldMap)
{
    std::string elf32(64, '\0');
    elf32.replace(0, 7, "\x7F" "ELF\x01\x01\x01");
    const std::string programStart = Tests::ReadBytes("/proc/self/exe").substr(0, 64);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"text", "not a program\n", "is not an ELF file"},
        {"empty", "", "is not an ELF file"},
        {"elf32", elf32, "is not a 64-bit little-endian x86-64 program (class 1, data 1, machine 0)"},
        {"header only", programStart, "the section headers lie outside the file"},
    };
    const fs::path output = mFolder.Write("old.map", "old map");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = mFolder.Write("program", c.bytes);
        EXPECT_NE(RunWriter(program, output, mFolder.File("errors.txt")), 0);
        EXPECT_NE(Tests::ReadBytes(mFolder.File("errors.txt")).find(c.message), std::string::npos)
            << Tests::ReadBytes(mFolder.File("errors.txt"));
        EXPECT_EQ(Tests::ReadBytes(output), "old map");
        EXPECT_FALSE(fs::exists(mFolder.File("old.map.new")));
    }
    EXPECT_NE(RunWriter(mFolder.File("missing"), output, mFolder.File("errors.txt")), 0);
    EXPECT_NE(Tests::ReadBytes(mFolder.File("errors.txt")).find("cannot read"), std::string::npos);
}

} // namespace
