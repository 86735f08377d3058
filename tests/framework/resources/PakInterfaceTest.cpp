/*
 * Tests the archive layer end to end: NormalizePakPath turns names into keys, archives packed by
 * the external tool or built by hand are added to a PakInterface, and records are read back
 * through the PakF* free functions or an instance's own calls. The fixture tests share the
 * process-wide gPakInterface, so each must call RemovePakFiles when done or the next test inherits
 * its records. Hand-built archives follow the layout written by PlainArchive and are scrambled
 * with Scramble before loading. Names found in no archive, and writing modes, fall through to
 * ordinary operating-system files.
 */
#include "framework/resources/ImageLib.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakInterface.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

namespace {

using namespace Zest;
using Tests::TemporaryFolder;
namespace fs = std::filesystem;

// Packs `folder` into `archive` with the pak tool; true when it succeeded.
bool Pack(const std::filesystem::path& folder, const std::filesystem::path& archive)
{
    // Both paths go inside single quotes for the shell and the tool's error output is discarded,
    // so only the exit status reports a refused pack; std::system returns 0 only when the command
    // ran and exited with status 0.
    const std::string command =
        std::string(PAK_TOOL) + " pack '" + folder.string() + "' '" + archive.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}


// Keys use backslashes, collapse repeated separators, cancel each name followed by "..", and
// uppercase letters. A ".." with nothing before it stays, except right after the root, where it is
// dropped ("\..\x" gives "\X"). "..b" is an ordinary name, and the byte 0xE9 comes back unchanged.
TEST(NormalizePakPath, FoldsSeparatorsParentsAndCase)
{
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"images/Foo.PNG", "IMAGES\\FOO.PNG"},
        {"IMAGES\\foo.png", "IMAGES\\FOO.PNG"},
        {"images//foo.png", "IMAGES\\FOO.PNG"},
        {"images\\/\\foo.png", "IMAGES\\FOO.PNG"},
        {"images\\..\\images\\foo.png", "IMAGES\\FOO.PNG"},
        {"a\\..\\images\\foo.png", "IMAGES\\FOO.PNG"},
        {"A\\B\\..\\D", "A\\D"},
        {"A/B/../../C", "C"},
        {"..\\x", "..\\X"},
        {"\\..\\x", "\\X"},
        {".\\a", ".\\A"},
        {"a\\..b", "A\\..B"},
        {"caf\xE9.png", "CAF\xE9.PNG"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizePakPath(c.name), c.key) << c.name;
}

// The current working folder is stripped from the front of an absolute name, matched without
// regard to case or separator kind; any other absolute name keeps its root as a leading backslash.
TEST(NormalizePakPath, APathUnderTheWorkingFolderLosesIt)
{
    char folder[4096];
    // getcwd returns null when the folder does not fit the 4096-byte buffer or cannot be read,
    // which stops the test here.
    ASSERT_NE(getcwd(folder, sizeof(folder)), nullptr);
    const std::string working = folder;
    EXPECT_EQ(NormalizePakPath(working + "/images/foo.png"), "IMAGES\\FOO.PNG");
    std::string shouted = working;
    // Uppercasing the folder shows the prefix match ignores case; the cast to unsigned char keeps
    // std::toupper defined for bytes above 0x7F.
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(NormalizePakPath(shouted + "\\images\\foo.png"), "IMAGES\\FOO.PNG");
    EXPECT_EQ(NormalizePakPath("/elsewhere/foo.png"), "\\ELSEWHERE\\FOO.PNG");
}

// An archive of a few files packed with the pak tool and added to the process's archive
// file system; the loose copies stay on disk for comparison.
class PackedArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The contents cover CRLF and LF line ends, embedded zero bytes, bytes above 0x7F, a
        // nested folder and an empty file. The image string states its length, 18, because the
        // literal holds zero bytes that would otherwise end it early; its last byte, 0x6B, is
        // checked by the seek test.
        mFiles = {
            {"properties/resources.xml", "<ResourceManifest>\r\n</ResourceManifest>\n"},
            {"images/Tree.png", std::string("\x89PNG\r\n\x1a\n\0\0binary\xff\x6b", 18)},
            {"images/sub/leaf.gif", "GIF89a..."},
            {"text/lines.txt", "a\r\nb\nlast"},
            {"empty.bin", ""},
        };
        // Each map key becomes a relative path under content, so the packed archive holds the same
        // names.
        for (const auto& [name, bytes] : mFiles)
            Tests::WriteBytes(mFolder.Path() / "content" / name, bytes);
        // A unique name per test keeps tests of one process apart in the shared directory.
        mArchive = mFolder.Path() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pak");
        ASSERT_TRUE(Pack(mFolder.Path() / "content", mArchive));
        // The records enter the process-wide interface that PakFOpen reads from, which is why
        // TearDown must remove them again.
        ASSERT_TRUE(gPakInterface->AddPakFile(mArchive.string()));
    }

    // The next test of the process starts without this archive.
    void TearDown() override { gPakInterface->RemovePakFiles(); }

    // Reading in 7-byte chunks forces several reads and a short final one: the 18-byte image comes
    // back as 7, 7, 4 and then 0. The "<missing>" marker, unlike any file content here, tells a
    // failed open apart from an empty file.
    std::string ReadThroughCalls(const std::string& name, const char* mode = "rb")
    {
        PakFileHandle* file = PakFOpen(name.c_str(), mode);
        if (file == nullptr)
            return "<missing>";
        std::string bytes;
        char buffer[7];
        size_t count = 0;
        while ((count = PakFRead(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.append(buffer, count);
        // After the short read that ends the loop, the end-of-file flag must be set.
        EXPECT_NE(PakFEof(file), 0);
        PakFClose(file);
        return bytes;
    }

    TemporaryFolder mFolder;
    // Keyed by the names as written to disk, in their original case, mapped to the exact bytes
    // expected back.
    std::map<std::string, std::string> mFiles;
    fs::path mArchive;
};

TEST_F(PackedArchive, EveryFileReadsBackByteIdenticalFromTheArchive)
{
    // Removing the loose copies proves the bytes come from the archive.
    fs::remove_all(mFolder.Path() / "content");
    for (const auto& [name, bytes] : mFiles)
        EXPECT_EQ(ReadThroughCalls(name), bytes) << name;
    // Uppercase mode letters, mixed separators and a different case still find the archived
    // record.
    EXPECT_EQ(ReadThroughCalls("IMAGES\\SUB/Leaf.GIF", "RB"), mFiles["images/sub/leaf.gif"]);
    // The parent segment is folded away, and even in text mode "r" PakFRead returns the carriage
    // returns of lines.txt unchanged; only the character and line reads drop them.
    EXPECT_EQ(ReadThroughCalls("images/../text/lines.txt", "r"), mFiles["text/lines.txt"]);
    // A name found neither in the archive nor on disk gives a null handle.
    EXPECT_EQ(PakFOpen("images/absent.png", "rb"), nullptr);
}

TEST_F(PackedArchive, SeekTellUnGetAndEofStayInsideTheRecord)
{
    PakFileHandle* file = PakFOpen("images/tree.png", "rb");
    ASSERT_NE(file, nullptr);
    const int32_t size = static_cast<int32_t>(mFiles["images/Tree.png"].size());
    struct Case {
        int32_t offset;
        int origin;
        int32_t position;
    };
    // The seeks run in order, each from the previous position, on the 18-byte record: end gives
    // 18, end minus 4 gives 14, a negative absolute offset clamps to 0, a huge forward offset
    // clamps to 18, then 3, then back one to 2. The unknown origin 7 leaves the position at 2.
    // Every call returns 0, even when clamped.
    const Case seeks[] = {
        {0, SEEK_END, size}, {-4, SEEK_END, size - 4}, {-10, SEEK_SET, 0},
        {1000000, SEEK_CUR, size}, {3, SEEK_SET, 3}, {-1, SEEK_CUR, 2}, {5, 7, 2},
    };
    for (const Case& c : seeks) {
        EXPECT_EQ(PakFSeek(file, c.offset, c.origin), 0);
        EXPECT_EQ(PakFTell(file), c.position) << c.offset << " from " << c.origin;
    }
    PakFSeek(file, 0, SEEK_SET);
    // At position 0 there is nothing to step back over, so the position stays 0 while the
    // character is still returned.
    EXPECT_EQ(PakUnGetC('x', file), 'x');
    EXPECT_EQ(PakFTell(file), 0);
    EXPECT_EQ(PakFGetC(file), 0x89);
    // After one byte is read, ungetting steps the position back by one.
    EXPECT_EQ(PakUnGetC('x', file), 'x');
    // The character is not kept: the archive's byte comes back.
    EXPECT_EQ(PakFGetC(file), 0x89);
    PakFSeek(file, -1, SEEK_END);
    // End of file follows the position, not a failed read: it is clear before the last byte and
    // set right after it is read.
    EXPECT_EQ(PakFEof(file), 0);
    EXPECT_EQ(PakFGetC(file), 0x6B);
    EXPECT_NE(PakFEof(file), 0);
    EXPECT_EQ(PakFGetC(file), EOF);

    PakFSeek(file, 0, SEEK_SET);
    char buffer[32];
    // PakFRead counts whole elements: three 4-byte elements fit from position 0.
    EXPECT_EQ(PakFRead(buffer, 4, 3, file), 3u);
    PakFSeek(file, -10, SEEK_END);
    // From position 8 only 10 bytes remain, which is two whole 4-byte elements, yet the position
    // advances by all 10 to the end, 18.
    EXPECT_EQ(PakFRead(buffer, 4, 3, file), 2u);
    EXPECT_EQ(PakFTell(file), size);
    // An element size of 0 reads nothing.
    EXPECT_EQ(PakFRead(buffer, 0, 3, file), 0u);
    PakFClose(file);
}

TEST_F(PackedArchive, CharacterAndLineReadsLeaveOutCarriageReturns)
{
    PakFileHandle* file = PakFOpen("text/lines.txt", "r");
    ASSERT_NE(file, nullptr);
    std::string characters;
    // PakFGetC skips the carriage return of "a\r\n", so the characters read are "a\nb\nlast".
    for (int c = PakFGetC(file); c != EOF; c = PakFGetC(file))
        characters.push_back(static_cast<char>(c));
    EXPECT_EQ(characters, "a\nb\nlast");

    PakFSeek(file, 0, SEEK_SET);
    char line[4];
    // FGetS with a 4-byte buffer takes at most 3 characters plus the terminator and stops after a
    // newline; with carriage returns left out the lines come back as "a\n" and "b\n", then "last"
    // split by the buffer limit into "las" and "t", and null once nothing is left.
    ASSERT_NE(GetPakInterface()->FGetS(line, 4, file), nullptr);
    EXPECT_STREQ(line, "a\n");
    ASSERT_NE(GetPakInterface()->FGetS(line, 4, file), nullptr);
    EXPECT_STREQ(line, "b\n");
    ASSERT_NE(GetPakInterface()->FGetS(line, 4, file), nullptr);
    EXPECT_STREQ(line, "las");
    ASSERT_NE(GetPakInterface()->FGetS(line, 4, file), nullptr);
    EXPECT_STREQ(line, "t");
    EXPECT_EQ(GetPakInterface()->FGetS(line, 4, file), nullptr);
    PakFClose(file);
}

TEST_F(PackedArchive, WritingModesAndUnknownNamesGoToTheOperatingSystem)
{
    const fs::path loose = mFolder.Path() / "loose.txt";
    Tests::WriteBytes(loose, "on disk");
    // A file outside every archive is read from disk through the same calls.
    EXPECT_EQ(ReadThroughCalls(loose.string()), "on disk");

    // "w" on an archived name makes an operating-system file of that name.
    const fs::path previous = fs::current_path();
    // Moving the working folder makes the relative name "empty.bin" land in the temporary folder.
    fs::current_path(mFolder.Path());
    PakFileHandle* file = PakFOpen("empty.bin", "w");
    ASSERT_NE(file, nullptr);
    // A null mRecord marks a handle backed by an operating-system file, written through its mFP.
    EXPECT_EQ(file->mRecord, nullptr);
    std::fputs("written", file->mFP);
    PakFClose(file);
    EXPECT_EQ(Tests::ReadBytes(mFolder.Path() / "empty.bin"), "written");
    fs::current_path(previous);
}

TEST_F(PackedArchive, SearchListsArchivedFilesInKeyOrderThenTheOperatingSystems)
{
    Win32::WIN32_FIND_DATAA data{};
    Win32::HANDLE search = GetPakInterface()->FindFirstFile("images\\*.png", &data);
    ASSERT_NE(search, Win32::INVALID_HANDLE_VALUE);
    std::vector<std::string> names = {data.cFileName};
    while (GetPakInterface()->FindNextFile(search, &data) != 0)
        names.push_back(data.cFileName);
    GetPakInterface()->FindClose(search);
    ASSERT_FALSE(names.empty());
    // The reported name is the last path part in the case it was packed with, not the uppercase
    // key.
    EXPECT_EQ(names.front(), "Tree.png");
    // leaf.gif fails the ".png" tail of the criteria, so it is not listed.
    EXPECT_EQ(std::count(names.begin(), names.end(), "leaf.gif"), 0);

    // Criteria without a star match no archived key, as the MatchesPakCriteria rows show.
    EXPECT_EQ(GetPakInterface()->FindFirstFile("images\\tree.png", &data), Win32::INVALID_HANDLE_VALUE);
}

TEST(MatchesPakCriteria, HeadBeforeTheStarAndTailAfterIt)
{
    struct Case {
        const char* key;
        const char* criteria;
        bool matches;
    };
    // The text before the star must start the key and the text after it must end it, and the key
    // must be at least as long as both together: "A.PNG*.PNG" needs 9 bytes but "A.PNG" has 5.
    // Criteria with no star never match, and "*" matches even an empty key.
    const Case cases[] = {
        {"IMAGES\\TREE.PNG", "IMAGES\\*.PNG", true},
        {"IMAGES\\TREE.GIF", "IMAGES\\*.PNG", false},
        {"IMAGES\\TREE.GIF", "IMAGES\\*.*", true},
        {"IMAGES\\TREE.GIF", "IMAGES\\*", true},
        {"SOUNDS\\TREE.PNG", "IMAGES\\*.PNG", false},
        // Head and tail may not overlap in the key.
        {"A.PNG", "A.PNG*.PNG", false},
        {"IMAGES\\TREE.PNG", "IMAGES\\TREE.PNG", false},
        {"", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPakCriteria(c.key, c.criteria), c.matches) << c.key << " against " << c.criteria;
}

// Archives built by hand, to say exactly what the directory holds.
std::string PlainArchive(const std::vector<std::pair<std::string, std::string>>& files, const int32_t sizeDelta = 0)
{
    std::string plain;
    // Writes the low `bytes` bytes of value, least significant first: put(0x0102, 4) gives 02 01
    // 00 00.
    auto put = [&](const uint64_t value, const int bytes) {
        for (int i = 0; i < bytes; ++i)
            plain.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(kPakMagic, 4);
    put(kPakVersion, 4);
    for (const auto& [name, bytes] : files) {
        plain.push_back(0);
        plain.push_back(static_cast<char>(name.size()));
        plain += name;
        // sizeDelta lets the directory misstate a size: +100 claims 103 bytes for "abc", and -1000
        // stores -997, which the 4-byte field holds in two's complement.
        put(static_cast<uint32_t>(static_cast<int32_t>(bytes.size()) + sizeDelta), 4);
        put(0x01D0000000000000ull, 8);
    }
    plain.push_back(static_cast<char>(kPakEndOfDirectory));
    for (const auto& file : files)
        plain += file.second;
    return plain;
}

// XORs every byte with kPakXorKey; doing it twice restores the plain bytes.
std::string Scramble(std::string plain)
{
    for (char& c : plain)
        c = static_cast<char>(c ^ kPakXorKey);
    return plain;
}

// Reads from the given instance rather than gPakInterface. One FRead into a 1024-byte buffer,
// trimmed to the count read, holds every record these tests build; "<missing>" marks a failed
// open.
std::string ReadRecord(PakInterface& pak, const std::string& name)
{
    PakFileHandle* file = pak.FOpen(name.c_str(), "rb");
    if (file == nullptr)
        return "<missing>";
    std::string bytes(1024, '\0');
    bytes.resize(pak.FRead(bytes.data(), 1, static_cast<int>(bytes.size()), file));
    pak.FClose(file);
    return bytes;
}

TEST(PakArchive, EveryTruncationLoadsWithoutACrashAndKeepsWholeRecords)
{
    TemporaryFolder folder;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"A.TXT", "alpha"}, {"DIR\\B.BIN", std::string("\0\x6b\xff", 3)}, {"C", "charlie!"}};
    const std::string archive = Scramble(PlainArchive(files));
    // Every prefix length from 0 through the whole archive is tried, so the cut falls inside the
    // header, every directory field and every content byte.
    for (size_t length = 0; length <= archive.size(); ++length) {
        const fs::path path = folder.Path() / ("cut" + std::to_string(length) + ".pak");
        Tests::WriteBytes(path, archive.substr(0, length));
        // A fresh interface per length keeps records of earlier lengths from answering.
        PakInterface pak;
        const bool added = pak.AddPakFile(path.string());
        // The same bytes entered from memory give the same records.
        PakInterface fromMemory;
        // Only the first `length` bytes of the full string are handed over, the same bytes as the
        // cut file, so both loaders must agree on success.
        EXPECT_EQ(fromMemory.AddPakMemory("memory.pak", reinterpret_cast<const uint8_t*>(archive.data()), length),
                  added)
            << "at length " << length;
        for (const auto& [name, bytes] : files) {
            const std::string read = ReadRecord(pak, name);
            // Whether a cut archive loads is left open, but a record reads either whole or not at
            // all, never truncated.
            EXPECT_TRUE(read == bytes || read == "<missing>") << name << " at length " << length;
            EXPECT_EQ(ReadRecord(fromMemory, name), read) << name << " at length " << length;
        }
        // Only the uncut archive must yield all three records.
        if (length == archive.size()) {
            for (const auto& [name, bytes] : files)
                EXPECT_EQ(ReadRecord(pak, name), bytes) << name;
        }
    }
}

TEST(PakArchive, AnArchiveInMemoryIsReadInPlaceAndLeftToItsOwner)
{
    const std::string archive = Scramble(PlainArchive({{"A.TXT", "alpha"}}));
    const std::string original = archive;
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakMemory("memory.pak", reinterpret_cast<const uint8_t*>(archive.data()), archive.size()));
    // Lookups in a memory archive also go through normalized keys.
    EXPECT_EQ(ReadRecord(pak, "a.txt"), "alpha");
    // The archive's own record reads the block itself.
    EXPECT_EQ(ReadRecord(pak, "memory.pak"), PlainArchive({{"A.TXT", "alpha"}}));

    pak.RemovePakFiles();
    EXPECT_EQ(ReadRecord(pak, "A.TXT"), "<missing>");
    // The caller's scrambled bytes are unchanged after loading, reading and removal, so
    // unscrambling does not write into them.
    EXPECT_EQ(archive, original);
}

TEST(PakArchive, RemovedArchivesLeaveNoRecordAndCanBeAddedAgain)
{
    TemporaryFolder folder;
    const fs::path first = folder.Path() / "first.pak";
    const fs::path second = folder.Path() / "second.pak";
    Tests::WriteBytes(first, Scramble(PlainArchive({{"A.TXT", "alpha"}})));
    Tests::WriteBytes(second, Scramble(PlainArchive({{"B.TXT", "bravo"}})));
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(first.string()));
    ASSERT_TRUE(pak.AddPakFile(second.string()));
    ASSERT_EQ(ReadRecord(pak, "A.TXT"), "alpha");

    pak.RemovePakFiles();
    // One RemovePakFiles call empties the records of both archives.
    EXPECT_TRUE(pak.Records().empty());
    EXPECT_EQ(ReadRecord(pak, "A.TXT"), "<missing>");
    EXPECT_EQ(ReadRecord(pak, "B.TXT"), "<missing>");

    // Adding one archive again brings back only its own records.
    ASSERT_TRUE(pak.AddPakFile(second.string()));
    EXPECT_EQ(ReadRecord(pak, "B.TXT"), "bravo");
    EXPECT_EQ(ReadRecord(pak, "A.TXT"), "<missing>");
}

TEST(PakArchive, RecordsThatDoNotFitTheArchiveAreDropped)
{
    TemporaryFolder folder;
    struct Case {
        const char* name;
        int32_t sizeDelta;
    };
    // Claiming more bytes than the file holds, and a negative size.
    const Case cases[] = {{"too-long", 100}, {"negative", -1000}};
    // Each case uses a new interface; the file still loads, but the record that does not fit is
    // left out and a message naming it goes to standard error.
    for (const Case& c : cases) {
        const fs::path path = folder.Path() / (std::string(c.name) + ".pak");
        Tests::WriteBytes(path, Scramble(PlainArchive({{"ONLY.TXT", "abc"}}, c.sizeDelta)));
        PakInterface pak;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(pak.AddPakFile(path.string())) << c.name;
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(pak.Records().count("ONLY.TXT"), 0u) << c.name;
        EXPECT_NE(message.find("ONLY.TXT"), std::string::npos) << c.name;
    }
}

TEST(PakArchive, WrongMagicOrVersionAddsNoRecords)
{
    TemporaryFolder folder;
    std::string wrongMagic = PlainArchive({{"X.TXT", "x"}});
    // The changes are made to the plain bytes before scrambling, so the loader sees them after
    // unscrambling; byte 4 is the low byte of the version field.
    wrongMagic[0] = 0;
    std::string wrongVersion = PlainArchive({{"X.TXT", "x"}});
    wrongVersion[4] = 1;
    for (const std::string& plain : {wrongMagic, wrongVersion}) {
        const fs::path path = folder.Path() / "bad.pak";
        Tests::WriteBytes(path, Scramble(plain));
        PakInterface pak;
        // A wrong magic or version makes AddPakFile fail with no record added.
        EXPECT_FALSE(pak.AddPakFile(path.string()));
        EXPECT_EQ(pak.Records().count("X.TXT"), 0u);
    }
    PakInterface pak;
    // A missing file and an empty file also fail.
    EXPECT_FALSE(pak.AddPakFile((folder.Path() / "missing.pak").string()));
    Tests::WriteBytes(folder.Path() / "empty.pak", "");
    EXPECT_FALSE(pak.AddPakFile((folder.Path() / "empty.pak").string()));
}

TEST(PakArchive, ALaterArchiveReplacesRecordsOfTheSameName)
{
    TemporaryFolder folder;
    Tests::WriteBytes(folder.Path() / "first.pak", Scramble(PlainArchive({{"SAME.TXT", "first"}})));
    // The second name differs only in case, so both map to the key SAME.TXT and the archive added
    // later wins, whatever case is used to read.
    Tests::WriteBytes(folder.Path() / "second.pak", Scramble(PlainArchive({{"same.txt", "second"}})));
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile((folder.Path() / "first.pak").string()));
    ASSERT_TRUE(pak.AddPakFile((folder.Path() / "second.pak").string()));
    EXPECT_EQ(ReadRecord(pak, "Same.Txt"), "second");
}

TEST(PakArchive, ThreeHundredPackedPicturesLoadFromTheArchive)
{
    TemporaryFolder folder;
    constexpr int kPictures = 300;
    constexpr int kSide = 8;
    // Each pixel is opaque, with top byte 0xFF, and its low 24 bits vary with picture and index:
    // picture 1, index 0 gives 0xFF001EEF.
    auto pixel = [](const int picture, const int index) {
        return 0xFF000000u | static_cast<uint32_t>(picture * 7919 + index * 104729) % 0x1000000u;
    };
    for (int picture = 0; picture < kPictures; ++picture) {
        ImageLib::Image image;
        std::vector<uint32_t> bits(kSide * kSide);
        for (int i = 0; i < kSide * kSide; ++i)
            bits[i] = pixel(picture, i);
        image.mWidth = kSide;
        image.mHeight = kSide;
        // mBits borrows the vector's buffer; the result is saved first so the pointer is cleared
        // before ASSERT_TRUE can return, and the image never keeps pointing into bits.
        image.mBits = bits.data();
        const fs::path path = folder.Path() / "content" / "images" / ("Picture" + std::to_string(picture) + ".png");
        fs::create_directories(path.parent_path());
        const bool written = ImageLib::WritePNGImage(path.string(), &image);
        image.mBits = nullptr;
        ASSERT_TRUE(written) << path;
    }
    const fs::path archive = folder.Path() / "pictures.pak";
    ASSERT_TRUE(Pack(folder.Path() / "content", archive));
    // With the loose pictures gone, the archive is the only source left.
    fs::remove_all(folder.Path() / "content");
    ASSERT_TRUE(gPakInterface->AddPakFile(archive.string()));
    // The next test of the process starts without this archive, also after a failed check.
    const std::unique_ptr<PakInterface, void (*)(PakInterface*)> unmap(gPakInterface,
                                                                      [](PakInterface* pak) { pak->RemovePakFiles(); });

    for (int picture = 0; picture < kPictures; ++picture) {
        // The name differs from the packed "Picture" file in case and separator and has no
        // extension.
        const std::string name = "images\\picture" + std::to_string(picture);
        // The unique_ptr takes ownership of each image GetImage returns.
        const std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(name, false));
        ASSERT_NE(image, nullptr) << name;
        ASSERT_EQ(image->mWidth, kSide);
        for (int i = 0; i < kSide * kSide; ++i)
            ASSERT_EQ(image->mBits[i], pixel(picture, i)) << name << " pixel " << i;
    }
}

TEST(PakArchive, PackToolRefusesNamesLongerThan255Bytes)
{
    TemporaryFolder folder;
    // The relative name is 200 + 1 + 60 = 261 bytes, over the 255 a one-byte name length can hold.
    Tests::WriteBytes(folder.Path() / "content" / std::string(200, 'a') / std::string(60, 'b'), "x");
    EXPECT_FALSE(Pack(folder.Path() / "content", folder.Path() / "long.pak"));
    // A refused pack leaves no archive file behind.
    EXPECT_FALSE(fs::exists(folder.Path() / "long.pak"));
}

} // namespace
