// Live value tweaking: the record's name and numbers, the three value parsers, finding
// marked values in source text (literals, comments, the errors of unterminated ones),
// finding records in memory, the marked value's evaluation once re-read, and Reparse on the
// values of ModValTarget.cpp read from an edited copy of that file.

#include "framework/app/ModVal.h"
#include "framework/app/ModValMark.h"
#include "framework/app/ModValParse.h"
#include "framework/app/ModValScanner.h"
#include "platform/win32/MessageBox.h"
#include "tests/framework/app/ModValTarget.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Zest::ModVal;
using Zest::ModValForm;
using Zest::ModValHolder;
namespace Text = Zest::ModValText;

// The marker text ends in a line number, a comma and a second number, and the name is everything
// before the line's digits. "file.cpp1,2,3" shows that the split works from the end: the digits
// after the last comma form the second number, the digits just before that comma form the line,
// and "file.cpp1," is left as the name. Names may hold commas. A missing name, missing digits on
// either side, or a number beyond int32 range all fail. 4294967416 is 2^32 + 120, so a line read
// with 32-bit wraparound would come out as 120; the case requires rejection instead.
TEST(ModValMarkerTest, SplitsNameFromLineAndSecondNumber)
{
    struct Case {
        const char* text;
        bool parses;
        const char* name;
        int32_t line;
        int32_t second;
    };
    const Case cases[] = {
        {"file.cpp120,3", true, "file.cpp", 120, 3},
        {"/src/a,b.cpp7,0", true, "/src/a,b.cpp", 7, 0},
        {"file2.cpp0,2147483647", true, "file2.cpp", 0, 2147483647},
        {"file.cpp", false, "", 0, 0},
        {"file.cpp120", false, "", 0, 0},
        {"file.cpp,3", false, "", 0, 0},
        {"file.cpp120,", false, "", 0, 0},
        {"file.cpp1,2,3", true, "file.cpp1,", 2, 3},
        {"120,3", false, "", 0, 0},
        {"", false, "", 0, 0},
        {"file.cpp4294967416,3", false, "", 0, 0},
        {"file.cpp120,2147483648", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The -1 starting values show whether a failed split wrote to the outputs.
        int32_t line = -1;
        int32_t second = -1;
        ASSERT_EQ(Text::ParseMarker(text, &line, &second), c.parses);
        if (c.parses) {
            EXPECT_EQ(text, c.name);
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(second, c.second);
        } else {
            EXPECT_EQ(text, c.text) << "a failed split leaves the text as it was";
            EXPECT_EQ(line, -1);
        }
    }
}

TEST(ModValParseTest, ReadsEachFormIntoItsOwnMember)
{
    struct Case {
        const char* text;
        bool parses;
        ModValForm form;
        int32_t intValue;
        double doubleValue;
        const char* stringValue;
    };
    // Each text is what follows a marked value's opening parenthesis. Integers take an optional
    // minus sign, or hexadecimal with 0x or 0X. Hexadecimal reads as a 32-bit pattern, so
    // 0xFFFFFFFF gives -1 while decimal 2147483648 is out of range. A bare ")" reads as integer 0.
    // A double needs a decimal point, may end in a lowercase f and takes no exponent. Strings take
    // C escapes, and text after their closing quote is ignored. A number not followed at once by
    // the parenthesis fails.
    const Case cases[] = {
        {"42);", true, ModValForm::kInt, 42, 0.0, ""},
        {"-7)", true, ModValForm::kInt, -7, 0.0, ""},
        {"0x1F)", true, ModValForm::kInt, 31, 0.0, ""},
        {"0XaB)", true, ModValForm::kInt, 0xAB, 0.0, ""},
        {"0xFFFFFFFF)", true, ModValForm::kInt, -1, 0.0, ""},
        {"2147483647)", true, ModValForm::kInt, 2147483647, 0.0, ""},
        {"-2147483648)", true, ModValForm::kInt, INT32_MIN, 0.0, ""},
        {")", true, ModValForm::kInt, 0, 0.0, ""},
        {"2.5f);", true, ModValForm::kDouble, 0, 2.5, ""},
        {"1.5)", true, ModValForm::kDouble, 0, 1.5, ""},
        {"-0.25)", true, ModValForm::kDouble, 0, -0.25, ""},
        {".5)", true, ModValForm::kDouble, 0, 0.5, ""},
        {"5.)", true, ModValForm::kDouble, 0, 5.0, ""},
        {"\"a\\tb\")", true, ModValForm::kString, 0, 0.0, "a\tb"},
        {"\"say \\\"hi\\\"\\\\\\n\")", true, ModValForm::kString, 0, 0.0, "say \"hi\"\\\n"},
        {"\"\" + suffix)", true, ModValForm::kString, 0, 0.0, ""},
        // No sign before a hexadecimal number, no blank before the parenthesis.
        {"-0x10)", false, ModValForm::kSource, 0, 0.0, ""},
        {"7 )", false, ModValForm::kSource, 0, 0.0, ""},
        {"speed)", false, ModValForm::kSource, 0, 0.0, ""},
        {"4294967296)", false, ModValForm::kSource, 0, 0.0, ""},
        {"2147483648)", false, ModValForm::kSource, 0, 0.0, ""},
        {"-2147483649)", false, ModValForm::kSource, 0, 0.0, ""},
        {"0x100000000)", false, ModValForm::kSource, 0, 0.0, ""},
        {"-)", false, ModValForm::kSource, 0, 0.0, ""},
        {"0x)", false, ModValForm::kSource, 0, 0.0, ""},
        {"1e5)", false, ModValForm::kSource, 0, 0.0, ""},
        {"1.5", false, ModValForm::kSource, 0, 0.0, ""},
        {"2.5F)", false, ModValForm::kSource, 0, 0.0, ""},
        {"\"open", false, ModValForm::kSource, 0, 0.0, ""},
        {"\"bad \\q\")", false, ModValForm::kSource, 0, 0.0, ""},
        {"\"ends in a backslash\\", false, ModValForm::kSource, 0, 0.0, ""},
        {"", false, ModValForm::kSource, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModValHolder value;
        // No case expects 99, so any write by a failed parse shows up here.
        value.mInt = 99;
        ASSERT_EQ(Text::ParseValue(c.text, {}, &value), c.parses);
        if (!c.parses) {
            EXPECT_EQ(value.mInt, 99) << "a failed parse leaves the holder alone";
            continue;
        }
        EXPECT_EQ(value.Form(), c.form);
        EXPECT_EQ(value.mInt, c.intValue);
        EXPECT_EQ(value.mDouble, c.doubleValue);
        EXPECT_EQ(value.mString, c.stringValue);
    }
}

// ParseInt sorts failures into two kinds. Text that is not an integer is handed on by ParseValue
// to the double parser. An integer out of range ends ParseValue with failure, even though
// ParseDouble on its own accepts 4294967296.
TEST(ModValParseTest, IntegerParserLeavesOtherFormsToTheNextParser)
{
    int32_t value = 0;
    EXPECT_EQ(Text::ParseInt("1.5)", {}, &value), Text::IntParse::kNotAnInt);
    EXPECT_EQ(Text::ParseInt("4294967296)", {}, &value), Text::IntParse::kOutOfRange);
    double number = 0.0;
    EXPECT_TRUE(Text::ParseDouble("4294967296)", &number)) << "alone it reads as a double";
    ModValHolder holder;
    EXPECT_FALSE(Text::ParseValue("4294967296)", {}, &holder)) << "but the value is an integer out of range";
}

TEST(ModValParseTest, NamedConstantsGiveTheirValue)
{
    // The named constants map identifiers to integers; only names in this map read as values.
    const std::map<std::string, int32_t> constants = {{"speed", 12}, {"_Max2", -3}};
    ModValHolder value;
    ASSERT_TRUE(Text::ParseValue("speed)", constants, &value));
    EXPECT_EQ(value.Form(), ModValForm::kInt);
    EXPECT_EQ(value.mInt, 12);
    ASSERT_TRUE(Text::ParseValue("_Max2 + 1)", constants, &value)) << "text after the name is ignored";
    EXPECT_EQ(value.mInt, -3);
    // The identifier must match a key exactly, so "speedy" is not "speed". With an empty map no
    // name reads at all.
    EXPECT_FALSE(Text::ParseValue("speedy)", constants, &value));
    EXPECT_FALSE(Text::ParseValue("speed)", {}, &value));
}

// Each marked value the scanner reports: its line and the text after its parenthesis.
using Found = std::vector<std::pair<int32_t, std::string>>;

// Runs ScanSource over the string and collects every report; the handler returns true, so the scan
// always continues to the end.
Text::ScanResult Scan(const std::string& source, Found* found)
{
    std::istringstream in(source);
    return Text::ScanSource(in, [found](const int32_t line, const std::string_view text) {
        found->emplace_back(line, std::string(text));
        return true;
    });
}

TEST(ModValScannerTest, FindsMarkedValuesOutsideLiteralsAndComments)
{
    struct Case {
        const char* name;
        const char* source;
        Found found;
    };
    // A marker is M, alone or followed by one digit. A marker after a letter is ignored, but one
    // after '_' or '+' counts, and an M in the first column is not reported. The reported text
    // runs to the end of the line, later markers and comments included, without the CR. Strings,
    // line comments and block comments, with their backslash continuations, hide markers.
    // Character literals, prefixed or not, and digit separators do not open strings. Line numbers
    // count every newline, including those inside comments and continued strings.
    const Case cases[] = {
        {"marked forms", "x = M(3);\ny = M2(3);\nz = M9(1) + M0(2);\n", {{1, "3);"}, {2, "3);"}, {3, "1) + M0(2);"}}},
        {"a letter before the M", "a = maxM(3) + SUM(3) + xM2(4);\n", {}},
        {"non-letters before the M", "f(_M(1), 2+M(2))", {{1, "1), 2+M(2))"}, {1, "2))"}}},
        {"M at the start of a line", "M(3);\nM2(4);\n M(5);\n", {{3, "5);"}}},
        {"inside a string", "s = \"M(1)\\\" M(2)\"; t = M(3);\n", {{1, "3);"}}},
        {"string continued by a backslash", "s = \"a\\\n M(1)\"; t = M(2);\n", {{2, "2);"}}},
        {"line comment", "x = 1; // M(1)\ny = M(2);\n", {{2, "2);"}}},
        {"line comment continued", "// a \\\n x = M(1);\ny = M(2);\n", {{3, "2);"}}},
        {"block comment", "/* M(1)\n M(2) */ x = M(3); /* M(4) */ y = M(5);\n", {{2, "3); /* M(4) */ y = M(5);"}, {2, "5);"}}},
        {"character literals", "c = '\"'; x = M(1); d = L'\\''; e = u8'\"'; y = M(2);\n", {{1, "1); d = L'\\''; e = u8'\"'; y = M(2);"}, {1, "2);"}}},
        {"digit separators", "n = 1'000 + 0xFF'FF; x = M(1);\n", {{1, "1);"}}},
        {"CR LF line ends", "x = M(1);\r\ny = M(2);\r\n", {{1, "1);"}, {2, "2);"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Found found;
        const Text::ScanResult result = Scan(c.source, &found);
        EXPECT_EQ(result.mEnd, Text::ScanEnd::kFinished);
        EXPECT_EQ(found, c.found);
    }
}

TEST(ModValScannerTest, UnterminatedLiteralsAndCommentsGiveTheLineWhereTheyBegan)
{
    struct Case {
        const char* name;
        const char* source;
        Text::ScanEnd end;
        int32_t line;
    };
    const Case cases[] = {
        {"string", "a\nb = \"open;\nc = M(1);\n", Text::ScanEnd::kUnterminatedString, 2},
        {"string continued into a line without its quote", "a\ns = \"x\\\nM(1);\n", Text::ScanEnd::kUnterminatedString, 2},
        {"string continued to the end", "a\nb\ns = \"x\\\n", Text::ScanEnd::kUnterminatedString, 3},
        {"line comment continued to the end", "a\n// x \\\n", Text::ScanEnd::kUnterminatedLineComment, 2},
        {"block comment", "a\nb /* x\n y\n", Text::ScanEnd::kUnterminatedBlockComment, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Found found;
        const Text::ScanResult result = Scan(c.source, &found);
        EXPECT_EQ(result.mEnd, c.end);
        EXPECT_EQ(result.mLine, c.line);
        EXPECT_TRUE(found.empty());
    }
}

TEST(ModValScannerTest, HandlerStopsTheScan)
{
    std::istringstream in("x = M(1);\ny = M(2);\nz = M(3);\n");
    std::vector<int32_t> lines;
    const Text::ScanResult result = Text::ScanSource(in, [&lines](const int32_t line, std::string_view) {
        lines.push_back(line);
        return line < 2;
    });
    EXPECT_EQ(result.mEnd, Text::ScanEnd::kStopped);
    EXPECT_EQ(result.mLine, 2);
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 2}));
}

// A record as the marking macro lays it out, with a fresh state and no holder.
std::string Record(const std::string& text)
{
    // Layout: one leading byte, eight zero bytes, the ten-byte marker, the text and a closing
    // zero, so each record has nine bytes before its marker.
    return std::string("\x01", 1) + std::string(8, '\0') + "ZESTMODVAL" + text + std::string(1, '\0');
}

TEST(ModValScanRangeTest, RegistersRecordsUnderFileAndLine)
{
    // Built at run time: a record in the program's data would be found by the first Reparse.
    const std::string first = Record("a.cpp120,3");
    const std::string copy = Record("a.cpp120,3");
    const std::string later = Record("a.cpp120,4");
    const std::string other = Record("b.cpp7,1");
    // The marker at offset 0 lacks the nine bytes a record needs before it, so it is skipped.
    // "noname" has no numbers and c.cpp's line exceeds int32, so neither is registered, which
    // leaves only a.cpp and b.cpp.
    std::string memory = "ZESTMODVALa.cpp1,1" + std::string(1, '\0') + // too near the start for a record
                         first + copy + Record("noname") + Record("c.cpp99999999999,1") + other;
    const size_t firstAt = memory.find(first);
    const size_t copyAt = firstAt + first.size();
    const size_t otherAt = memory.rfind(other);
    memory += later + Record("d.cpp5,1");
    const size_t laterAt = memory.rfind(later);
    const auto* const bytes = reinterpret_cast<const uint8_t*>(memory.data());

    ModVal::Map map;
    // The first scan ends right after b.cpp's record, so later's and d.cpp's records lie outside
    // it.
    ASSERT_TRUE(ModVal::ScanRange(bytes, otherAt + other.size(), map));
    ASSERT_EQ(map.size(), 2U);
    const ModVal::LineEntry& entry = map.at("a.cpp").mLines.at(120);
    EXPECT_EQ(map.at("a.cpp").mLines.size(), 1U);
    EXPECT_EQ(entry.mSecond, 3);
    // Two records with the same file, line and second number both stay in the line's list, in
    // memory order.
    EXPECT_EQ(entry.mRecords, (std::vector<uint8_t*>{const_cast<uint8_t*>(bytes + firstAt),
                                                      const_cast<uint8_t*>(bytes + copyAt)}))
        << "records with the same second number are copies of one value";
    EXPECT_EQ(map.at("b.cpp").mLines.at(7).mRecords.at(0), bytes + otherAt);
    // Scanning alone does not mark a file used; the fixture evaluates every value so that its file
    // is.
    EXPECT_FALSE(map.at("a.cpp").mUsed);

    // Scanned again, further: the range ends inside the last record's text, before its zero
    // byte. Records found again are not added twice.
    ASSERT_TRUE(ModVal::ScanRange(bytes, memory.size() - 2, map));
    EXPECT_EQ(map.size(), 2U) << "d.cpp's text has no zero byte inside the range";
    // The record with second number 4 on the same line replaces the entry, so mSecond changes from
    // 3 to 4.
    EXPECT_EQ(map.at("a.cpp").mLines.at(120).mSecond, 4);
    EXPECT_EQ(map.at("a.cpp").mLines.at(120).mRecords, std::vector<uint8_t*>{const_cast<uint8_t*>(bytes + laterAt)})
        << "another use of the macro on the same line replaces the first";

    // The marker at offset 0 is ten bytes long. With a range of 9 no marker is found and ScanRange
    // returns false; with 10, FindMarker returns the start.
    EXPECT_FALSE(ModVal::ScanRange(bytes, 9, map));
    EXPECT_EQ(ModVal::FindMarker(bytes, 9), nullptr);
    EXPECT_EQ(ModVal::FindMarker(bytes, 10), bytes);
}

// A record of a value that holds `holder`.
struct AttachedRecord {
    // Every byte starts at zero and the holder pointer is copied in at kHolder. The record's text
    // is therefore empty and its state byte is 0, the value the fixture's test reads as attached.
    explicit AttachedRecord(ModValHolder* const holder)
    {
        std::memcpy(mBytes + Zest::ModValRecord::kHolder, &holder, sizeof(holder));
    }
    uint8_t mBytes[Zest::ModValRecord::kText + 1] = {};
};

TEST(ModValEvaluateTest, ReReadNumbersConvertAsARebuildWould)
{
    ModValHolder holder;
    AttachedRecord record(&holder);
    uint8_t* const bytes = record.mBytes;

    EXPECT_EQ(Zest::EvaluateModVal(bytes, 5), 5) << "the source value until re-read";
    EXPECT_EQ(Zest::EvaluateModVal(bytes, "source"), "source");

    // The brace order gives the form, the integer, the double and the string.
    holder = {static_cast<uint8_t>(ModValForm::kInt), 3, 0.0, ""};
    EXPECT_EQ(Zest::EvaluateModVal(bytes, 5), 3);
    EXPECT_EQ(Zest::EvaluateModVal(bytes, 2.0), 3.0);
    EXPECT_EQ(Zest::EvaluateModVal(bytes, "source"), "source") << "a number cannot replace a string";

    holder = {static_cast<uint8_t>(ModValForm::kDouble), 0, -3.7, ""};
    EXPECT_EQ(Zest::EvaluateModVal(bytes, 2.0f), -3.7f);
    // -3.7 becomes -3, as a C++ conversion truncating toward zero would give. For uint8_t a
    // negative value lies outside the type, so the source value stays.
    EXPECT_EQ(Zest::EvaluateModVal(bytes, 5), -3);
    EXPECT_EQ(Zest::EvaluateModVal(bytes, uint8_t{5}), 5) << "beyond the type: the source value";

    holder = {static_cast<uint8_t>(ModValForm::kString), 0, 0.0, "edited"};
    EXPECT_EQ(Zest::EvaluateModVal(bytes, "source"), "edited");
    // A string form leaves numeric values alone, just as a number left the string alone.
    EXPECT_EQ(Zest::EvaluateModVal(bytes, 5), 5);
}

// The values of ModValTarget.cpp, read from a copy of it in a temporary folder. The first
// Reparse in the program, whichever test makes it, finds every record; each test starts
// from an unedited copy that is older than the program, already re-read.
class ModValReparseTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes go into mBoxes instead of the screen, and each is answered with IDOK.
        Win32::SetMessageBoxSink([this](const Win32::MessageBoxRequest& request) {
            mBoxes.push_back(request);
            return Win32::IDOK;
        });
        mSource = Tests::ReadBytes(ModValTarget::SourcePath());
        ASSERT_FALSE(mSource.empty());
        // Evaluating every value marks the target file used before it is redirected to the copy.
        EvaluateAll();
        ASSERT_TRUE(ModVal::RedirectFile(ModValTarget::SourcePath(), mCopy.string()));

        // A copy dated 100 seconds before the program is not newer, so this Reparse returns false.
        // Clearing any box it showed gives each test an empty list.
        WriteCopy(mSource, kOlder);
        EXPECT_FALSE(ModVal::Reparse());
        mBoxes.clear();
    }

    void TearDown() override
    {
        Win32::SetMessageBoxSink(nullptr);
        ModVal::RedirectFile(ModValTarget::SourcePath(), "");
    }

    // Every value once, so that its file is used.
    static void EvaluateAll()
    {
        ModValTarget::Speed();
        ModValTarget::Gravity();
        ModValTarget::Scale();
        ModValTarget::Greeting();
        ModValTarget::ScaledInt();
        ModValTarget::ScaledDouble();
        ModValTarget::Hidden();
    }

    static constexpr int64_t kOlder = -100;
    // Seconds after the program's own time; each newer copy is newer than the one before.
    static int64_t Newer()
    {
        // The counter is static and shared by every test in the process. The first call gives 1010
        // and the next 1020, so a copy written in a later test is still newer than one written
        // earlier.
        static int64_t newer = 1000;
        return newer += 10;
    }

    // The copy with its modification time that many seconds after the program's.
    void WriteCopy(const std::string& text, const int64_t secondsAfterProgram) const
    {
        Tests::WriteBytes(mCopy, text);
        struct stat program {};
        // /proc/self/exe is the running executable on Linux. The copy's access and modification
        // times are both set to its modification time plus the offset, in whole seconds.
        ASSERT_EQ(stat("/proc/self/exe", &program), 0);
        const timespec times[2] = {{program.st_mtime + secondsAfterProgram, 0},
                                   {program.st_mtime + secondsAfterProgram, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, mCopy.c_str(), times, 0), 0);
    }

    // The source with the first occurrence of `from` replaced.
    std::string Edited(const std::vector<std::pair<std::string, std::string>>& edits) const
    {
        std::string text = mSource;
        // Edits apply in order to the running text, each to the first match, so a later edit sees
        // earlier replacements. A missing pattern fails the test and is skipped.
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        return text;
    }

    int32_t LineOf(const std::string& text) const
    {
        const size_t at = mSource.find(text);
        EXPECT_NE(at, std::string::npos) << text;
        // Line numbers come from the unedited source: one plus the newlines before the first
        // match, so text on the first line gives 1. No edit in these tests adds a newline, so the
        // numbers hold in the edited copies too.
        return 1 + static_cast<int32_t>(std::count(mSource.begin(), mSource.begin() + static_cast<ptrdiff_t>(at), '\n'));
    }

    void ExpectSourceValues() const
    {
        EXPECT_EQ(ModValTarget::Speed(), 42);
        EXPECT_EQ(ModValTarget::Gravity(), 9.5);
        EXPECT_EQ(ModValTarget::Scale(), 2.5f);
        EXPECT_EQ(ModValTarget::Greeting(), "hello");
        // ScaledInt is 1 times M(7).
        EXPECT_EQ(ModValTarget::ScaledInt(), 7);
        EXPECT_EQ(ModValTarget::ScaledDouble(), 7.0);
        EXPECT_EQ(ModValTarget::Hidden(), 11);
    }

    void ExpectOneBox(const std::string& text, const std::string& caption, const Win32::UINT icon)
    {
        // Exactly one box must have been shown; the list is cleared afterwards so the next check
        // starts empty.
        ASSERT_EQ(mBoxes.size(), 1U);
        EXPECT_EQ(mBoxes[0].text, text);
        EXPECT_EQ(mBoxes[0].caption, caption);
        EXPECT_EQ(mBoxes[0].type, Win32::MB_OK | icon);
        mBoxes.clear();
    }

    void ExpectNoChangeWarning()
    {
        ExpectOneBox("WARNING: No file changes detected.  Files parsed: \r\n  " + mCopy.string(), "MODVAL WARNING!",
                     Win32::MB_ICONWARNING);
    }

    Tests::TemporaryFolder mFolder;
    const std::filesystem::path mCopy = mFolder.File("ModValTarget.cpp");
    std::string mSource;
    std::vector<Win32::MessageBoxRequest> mBoxes;
};

TEST_F(ModValReparseTest, RecordsNameTheirAbsoluteSourceFileAndLine)
{
    const std::string path = ModValTarget::SourcePath();
    EXPECT_EQ(path.front(), '/') << "the build passes absolute source paths to the compiler";
    const ModVal::FileEntry& file = ModVal::GetMap().at(path);
    EXPECT_TRUE(file.mUsed);
    // Six lines carry marked values: 42, 9.5, 2.5f, "hello", the template's 7 and 11. The M(1),
    // M(2) and M(3) on Hidden's line sit inside comments or a string and compile to no record.
    EXPECT_EQ(file.mLines.size(), 6U);

    const ModVal::LineEntry& speed = file.mLines.at(LineOf("M(42)"));
    ASSERT_EQ(speed.mRecords.size(), 1U);
    const uint8_t* const record = speed.mRecords[0];
    EXPECT_EQ(record[Zest::ModValRecord::kState], 0) << "attached";
    ModValHolder* holder = nullptr;
    // The holder pointer is stored in the record's bytes at kHolder, so it is copied out with
    // memcpy.
    std::memcpy(&holder, record + Zest::ModValRecord::kHolder, sizeof(holder));
    EXPECT_EQ(holder->Form(), ModValForm::kInt);
    EXPECT_EQ(holder->mInt, 42);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + Zest::ModValRecord::kMarker), 10), "ZESTMODVAL");
    // The text after the marker is the path, the line and the second number, ended by a zero byte.
    EXPECT_EQ(reinterpret_cast<const char*>(record + Zest::ModValRecord::kText),
              path + std::to_string(LineOf("M(42)")) + "," + std::to_string(speed.mSecond));

    EXPECT_EQ(file.mLines.at(LineOf("M(7)")).mRecords.size(), 2U) << "one record for each instance of the template";
}

TEST_F(ModValReparseTest, UneditedSourceIsReadAgainWithAWarning)
{
    // Each Reparse of an unchanged copy returns false and shows the warning again, and every value
    // keeps its source value.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_FALSE(ModVal::Reparse());
        ExpectNoChangeWarning();
        ExpectSourceValues();
    }
}

TEST_F(ModValReparseTest, EditedValuesTakeEffectOnTheNextReparse)
{
    // No edit changes the line count. An integer goes into a double, 0x10 replaces the template's
    // 7 so both instances give 16, and an escape goes into the string.
    WriteCopy(Edited({{"M(42)", "M(-17)"},
                      {"M(9.5)", "M(3)"},
                      {"M(2.5f)", "M(0.25f)"},
                      {"M(\"hello\")", "M(\"tab\\there\")"},
                      {"M(7)", "M(0x10)"},
                      {"M(11)", "M(12)"}}),
              Newer());
    EXPECT_TRUE(ModVal::Reparse());
    EXPECT_TRUE(mBoxes.empty());
    EXPECT_EQ(ModValTarget::Speed(), -17);
    EXPECT_EQ(ModValTarget::Gravity(), 3.0);
    EXPECT_EQ(ModValTarget::Scale(), 0.25f);
    EXPECT_EQ(ModValTarget::Greeting(), "tab\there");
    EXPECT_EQ(ModValTarget::ScaledInt(), 16);
    EXPECT_EQ(ModValTarget::ScaledDouble(), 16.0);
    EXPECT_EQ(ModValTarget::Hidden(), 12);

    EXPECT_FALSE(ModVal::Reparse()) << "nothing newer the second time";
    ExpectNoChangeWarning();
    EXPECT_EQ(ModValTarget::Speed(), -17);
}

TEST_F(ModValReparseTest, BadValueStopsTheReadWithAnError)
{
    // 4294967296 is 2^32, outside int32, so the error falls on Scale's line. Speed's line comes
    // before it and Greeting's after it.
    WriteCopy(Edited({{"M(42)", "M(43)"}, {"M(2.5f)", "M(4294967296)"}, {"M(\"hello\")", "M(\"bye\")"}}), Newer());
    EXPECT_FALSE(ModVal::Reparse());
    ExpectOneBox("ERROR in " + mCopy.string() + " on line " + std::to_string(LineOf("M(2.5f)")) + ".  Parsing Error.",
                 "MODVAL ERROR", Win32::MB_ICONERROR);
    EXPECT_EQ(ModValTarget::Speed(), 43) << "values before the error keep what was read";
    EXPECT_EQ(ModValTarget::Scale(), 2.5f);
    EXPECT_EQ(ModValTarget::Greeting(), "hello") << "values after the error are not read";
}

// A line holds one marked value: a second one on a registered line cannot be told from the
// first, and is an error rather than a silent mix-up.
TEST_F(ModValReparseTest, SecondMarkedValueOnALineIsAnError)
{
    // The line's first value is read before the second marker raises the error.
    WriteCopy(Edited({{"M(42)", "M(43) + M(1)"}}), Newer());
    EXPECT_FALSE(ModVal::Reparse());
    ExpectOneBox("ERROR in " + mCopy.string() + " on line " + std::to_string(LineOf("M(42)")) + ".  Parsing Error.",
                 "MODVAL ERROR", Win32::MB_ICONERROR);
    EXPECT_EQ(ModValTarget::Speed(), 43) << "the line's first value was read";
}

TEST_F(ModValReparseTest, UnterminatedLiteralOrCommentIsAnError)
{
    struct Case {
        const char* added;
        const char* message;
    };
    const Case cases[] = {
        {"const char* broken = \"open;\n", "Error parsing quotes"},
        {"// continued \\\n", "Error parsing c++ comment"},
        {"/* open\n", "Error parsing c comment"},
    };
    // If the source ends in a newline, the count equals its number of lines. The appended
    // construct then opens on lastLine + 1, the line the error names.
    const int32_t lastLine = static_cast<int32_t>(std::count(mSource.begin(), mSource.end(), '\n'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        // Each case writes a newer copy, so Reparse reads the file again instead of warning that
        // nothing changed.
        WriteCopy(mSource + c.added, Newer());
        EXPECT_FALSE(ModVal::Reparse());
        ExpectOneBox("ERROR in " + mCopy.string() + " on line " + std::to_string(lastLine + 1) + ": " + c.message,
                     "MODVAL ERROR", Win32::MB_ICONERROR);
    }
}

TEST_F(ModValReparseTest, MissingSourceFileIsAnError)
{
    // The folder "gone" is never created, so the redirected file cannot be opened.
    const std::string missing = mFolder.File("gone/ModValTarget.cpp").string();
    ASSERT_TRUE(ModVal::RedirectFile(ModValTarget::SourcePath(), missing));
    EXPECT_FALSE(ModVal::Reparse());
    ExpectOneBox("ERROR: Unable to open " + missing + " for reparsing.", "MODVAL ERROR!", Win32::MB_ICONERROR);
    // A failed open leaves every value at its source value.
    ExpectSourceValues();
}

TEST_F(ModValReparseTest, RedirectNeedsAKnownFile)
{
    // A source path not in the map of registered files is rejected.
    EXPECT_FALSE(ModVal::RedirectFile("/nowhere/unknown.cpp", mCopy.string()));
}

} // namespace
