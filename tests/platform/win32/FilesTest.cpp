/*
 * Tests the Win32 file functions against real files in a temporary folder, building the files and
 * checking results with POSIX calls and std::filesystem. Each fixture makes the temporary folder
 * the working folder, so relative names in the cases resolve inside it, and restores the old
 * working folder afterwards. Most cases check case-insensitive matching of each path component,
 * both slash kinds as separators, and the exact last error a failure leaves. Later groups cover
 * time conversion, handle reads and writes, the content-file reader hook, case-insensitive path
 * resolution and read-only file mappings.
 */
#include "platform/win32/FileMapping.h"
#include "platform/win32/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Win32;
namespace fs = std::filesystem;

// A fresh temporary folder that is the working folder while the test runs.
class TempFolderTest : public testing::Test {
protected:
    // Saves the working folder before switching to mRoot so TearDown can return to it. Derived
    // fixtures call this first, before they create any relative name.
    void SetUp() override
    {
        mSavedFolder = fs::current_path();
        fs::current_path(mRoot);
    }

    void TearDown() override { fs::current_path(mSavedFolder); }

    const Tests::TemporaryFolder mFolder;
    // This works only because mRoot is declared after mFolder, so Path() is called on an already
    // constructed folder.
    const fs::path mRoot = mFolder.Path();

private:
    fs::path mSavedFolder;
};

void MakeFile(const std::string& path, const std::string& content = "")
{
    // Binary mode writes embedded zero bytes and line ends unchanged. An empty content leaves an
    // empty file.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

uint64_t ToUnits(const FILETIME& time)
{
    // Joins the halves with the high one shifted up 32 bits. For example, high 1 and low 5 give
    // 4294967301.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

struct FindResult {
    std::vector<std::string> names;
    // The error the search ended with: ERROR_NO_MORE_FILES after a full listing, or the failure of
    // FindFirstFileA when nothing matched.
    DWORD error;
};

// Every name a search returns, sorted, and the last error it ended with.
FindResult FindAll(const std::string& pattern)
{
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    // A failed first call leaves no handle to close, so its error is returned at once with no
    // names.
    if (search == INVALID_HANDLE_VALUE)
        return {{}, GetLastError()};
    std::vector<std::string> names;
    do
        names.emplace_back(data.cFileName);
    while (FindNextFileA(search, &data));
    // Read before FindClose, which could otherwise replace the error the last FindNextFileA left.
    const DWORD error = GetLastError();
    EXPECT_EQ(FindClose(search), 1);
    // Sorted because listing order is not fixed. In byte order capitals come first, which is why
    // the expected lists put Data and README before the lowercase names.
    std::sort(names.begin(), names.end());
    return {names, error};
}

// Mixed-case names, names without a dot, a name with a bracket, a subfolder, and links to
// a file, a folder and nothing.
class FilesFind : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        MakeFile("Title.PNG", "title");
        MakeFile("shot1.png", "0123456789");
        MakeFile("shot[1].png");
        MakeFile("README", "read me");
        MakeFile("x.dmo");
        fs::create_directory("Data");
        MakeFile("Data/Inner.txt", "inner");
        // link.png points at shot1.png, broken.png at a name that does not exist, and dirlink at
        // the Data folder.
        fs::create_symlink("shot1.png", "link.png");
        fs::create_symlink("missing.bin", "broken.png");
        fs::create_directory_symlink("Data", "dirlink");
    }
};

TEST_F(FilesFind, PatternsFindExactlyTheMatchingNames)
{
    using Names = std::vector<std::string>;
    // A folder listing includes its "." and ".." entries.
    const Names everything = {".",        "..",        "Data",      "README",      "Title.PNG", "broken.png",
                              "dirlink", "link.png", "shot1.png", "shot[1].png", "x.dmo"};
    // Matching is case-insensitive, so Title.PNG counts as a png. Links match by their own names,
    // whatever they point to.
    const Names pngs = {"Title.PNG", "broken.png", "link.png", "shot1.png", "shot[1].png"};
    struct Case {
        const char* pattern;
        Names names;
    };
    // "*.*" also matches names without a dot. "?" matches exactly one character, so shot[1].png is
    // left out, and a bracket is an ordinary character. A pattern with no wildcard returns the one
    // entry in its stored spelling.
    const Case cases[] = {
        {"*", everything},
        {"*.*", everything},
        {"*.png", pngs},
        {"*.PNG", pngs},
        {"shot?.png", {"shot1.png"}},
        {"shot[1].*", {"shot[1].png"}},
        {"readme.*", {"README"}},
        {"*.dmo", {"x.dmo"}},
        {"data\\*.TXT", {"Inner.txt"}},
        {"DATA/inner.*", {"Inner.txt"}},
        {"dirlink\\*.txt", {"Inner.txt"}},
        {".\\Data\\*", {".", "..", "Inner.txt"}},
        {"readme", {"README"}},
        {"data", {"Data"}},
        {"Data\\Inner.txt", {"Inner.txt"}},
        {"dirlink", {"dirlink"}},
        {"broken.png", {"broken.png"}},
    };
    for (const Case& c : cases) {
        const FindResult result = FindAll(c.pattern);
        EXPECT_EQ(result.names, c.names) << c.pattern;
        EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_NO_MORE_FILES)) << c.pattern;
    }
    // An absolute pattern is resolved the same way: the lowercase "data" still finds Data under
    // mRoot.
    EXPECT_EQ(FindAll((mRoot / "data" / "*.txt").string()).names, Names{"Inner.txt"});
}

TEST_F(FilesFind, SearchesThatFindNothingTellAMissingFileFromAMissingFolder)
{
    struct Case {
        const char* pattern;
        LONG error;
    };
    // A miss inside an existing folder gives ERROR_FILE_NOT_FOUND. A path whose folder part is
    // missing, or runs through a file such as README, gives ERROR_PATH_NOT_FOUND. A trailing
    // separator or an empty pattern matches nothing.
    const Case cases[] = {
        {"*.xyz", ERROR_FILE_NOT_FOUND},
        {"missing.txt", ERROR_FILE_NOT_FOUND},
        {"Data\\", ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND},
        {"nowhere\\*.png", ERROR_PATH_NOT_FOUND},
        {"nowhere\\a.txt", ERROR_PATH_NOT_FOUND},
        {"README\\*", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        const FindResult result = FindAll(c.pattern);
        EXPECT_TRUE(result.names.empty()) << c.pattern;
        EXPECT_EQ(result.error, static_cast<DWORD>(c.error)) << c.pattern;
    }
    WIN32_FIND_DATAA data;
    // A null pattern and a null result buffer are both refused without returning a handle.
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(FindFirstFileA("*", nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FilesFind, EntriesCarryTheAttributesAndSizeOfWhatTheyName)
{
    MakeFile("locked.txt", "abc");
    // Mode 0444 removes every write permission, which is reported as FILE_ATTRIBUTE_READONLY.
    ASSERT_EQ(chmod("locked.txt", 0444), 0);
    struct Case {
        const char* name;
        DWORD attributes;
        DWORD size;
    };
    // Links report what they point to: link.png has the 10 bytes of shot1.png and dirlink is a
    // folder. A broken link reads as an empty normal file, and folders report size 0.
    const Case cases[] = {
        {"README", FILE_ATTRIBUTE_NORMAL, 7},
        {"Data", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"link.png", FILE_ATTRIBUTE_NORMAL, 10},
        {"broken.png", FILE_ATTRIBUTE_NORMAL, 0},
        {"dirlink", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"locked.txt", FILE_ATTRIBUTE_READONLY, 3},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAA data;
        const HANDLE search = FindFirstFileA(c.name, &data);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_STREQ(data.cFileName, c.name);
        EXPECT_EQ(data.dwFileAttributes, c.attributes) << c.name;
        EXPECT_EQ(data.nFileSizeLow, c.size) << c.name;
        EXPECT_EQ(data.nFileSizeHigh, 0u) << c.name;
        EXPECT_EQ(GetFileAttributesA(c.name), c.attributes) << c.name;
        EXPECT_EQ(FindClose(search), 1);
    }
    // The links are reported, not followed away: the file they point to is untouched.
    EXPECT_TRUE(fs::is_symlink("link.png"));
}

TEST_F(FilesFind, HandlesEndCleanlyAndRefuseHandlesOfOtherKinds)
{
    WIN32_FIND_DATAA data;
    const HANDLE single = FindFirstFileA("README", &data);
    ASSERT_NE(single, INVALID_HANDLE_VALUE);
    // Run twice to show that an ended search keeps failing the same way rather than starting over.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(FindNextFileA(single, &data), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    }
    EXPECT_EQ(FindClose(single), 1);

    const HANDLE file = CreateFileA("README", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A null handle, INVALID_HANDLE_VALUE and an open file handle are each refused by both calls
    // with ERROR_INVALID_HANDLE.
    for (const HANDLE wrong : {HANDLE{nullptr}, INVALID_HANDLE_VALUE, file}) {
        EXPECT_EQ(FindNextFileA(wrong, &data), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(FindClose(wrong), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    char byte = 0;
    DWORD read = 0;
    // Reading after the refused FindClose shows the file handle stayed open.
    EXPECT_EQ(ReadFile(file, &byte, 1, &read, nullptr), 1) << "FindClose must not have closed the file";
    EXPECT_EQ(CloseHandle(file), 1);
}

TEST(FilesTime, FileTimeCountsHundredNanosecondsSince1601)
{
    struct Case {
        int64_t seconds;
        int64_t nanoseconds;
        uint64_t units;
    };
    // One unit is 100 ns and 1970 lies 11644473600 s after 1601, so 0 s maps to
    // 116444736000000000. Nanoseconds are truncated: 123456789 ns adds 1234567 units and 99 ns
    // adds none. Times before 1601 clamp to 0, and the largest input clamps to UINT64_MAX instead
    // of wrapping.
    const Case cases[] = {
        {0, 0, 116444736000000000},
        {1000000000, 0, 126444736000000000},
        {1000000000, 123456789, 126444736001234567},
        {1000000000, 99, 126444736000000000},
        {-11644473600, 0, 0},
        {-11644473601, 0, 0},
        {INT64_MIN, 0, 0},
        {INT64_MAX, 999999999, UINT64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUnits(FileTimeFromUnix(c.seconds, c.nanoseconds)), c.units) << c.seconds << " s " << c.nanoseconds;
}

TEST(FilesTime, SystemTimeIsTheCalendarDateInUtc)
{
    struct Case {
        uint64_t units;
        SYSTEMTIME expected;
    };
    // Year, month, day of the week (Sunday 0), day, hour, minute, second, millisecond.
    const Case cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {116444736000000000, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {126444736001234567, {2001, 9, 0, 9, 1, 46, 40, 123}},
        {125962560000000000, {2000, 2, 2, 29, 0, 0, 0, 0}},
        // A tenth of a second before 1970 belongs to its last second.
        {116444735999000000, {1969, 12, 3, 31, 23, 59, 59, 900}},
        {static_cast<uint64_t>(INT64_MAX), {30828, 9, 4, 14, 2, 48, 5, 477}},
    };
    // 126444736001234567 units is 2001-09-09 01:46:40 on a Sunday, and the leftover 1234567 units
    // truncate to 123 ms. 125962560000000000 checks the leap day 2000-02-29, and INT64_MAX units
    // is still convertible.
    for (const Case& c : cases) {
        // FILETIME lists its low half first, so the masked low 32 bits go in dwLowDateTime.
        const FILETIME fileTime{static_cast<DWORD>(c.units & 0xFFFFFFFF), static_cast<DWORD>(c.units >> 32)};
        SYSTEMTIME time{};
        ASSERT_EQ(FileTimeToSystemTime(&fileTime, &time), 1) << c.units;
        // Compared as a vector of fields so that a mismatch prints every field.
        const auto fields = [](const SYSTEMTIME& t) {
            return std::vector<int>{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond,
                                    t.wMilliseconds};
        };
        EXPECT_EQ(fields(time), fields(c.expected)) << c.units;
    }

    // A high half of 0x80000000 makes the value 2^63, one past INT64_MAX, the last convertible
    // count.
    const FILETIME beyond{0, 0x80000000};
    // Filled with non-zero values so the check below can see that a refused conversion leaves the
    // output alone.
    SYSTEMTIME untouched{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(FileTimeToSystemTime(&beyond, &untouched), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(untouched.wYear, 1);
}

using FilesTimes = TempFolderTest;

TEST_F(FilesTimes, FindAndFileHandlesReportTheFileTimes)
{
    MakeFile("dated.txt", "x");
    // 2001-09-09 01:46:40.123456789 UTC written, one second later read.
    const timespec times[2] = {{1000000001, 0}, {1000000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, "dated.txt", times, 0), 0);

    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA("*.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ToUnits(data.ftLastWriteTime), 126444736001234567u);
    // Access at 1000000001 s gives 1000000001 × 10^7 + 116444736000000000 = 126444736010000000.
    EXPECT_EQ(ToUnits(data.ftLastAccessTime), 126444736010000000u);
    FindClose(search);

    // Opened in upper case to show that handle opening resolves names the way the search does.
    const HANDLE file = CreateFileA("DATED.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    FILETIME created{};
    // The creation slot carries the file's change time, which is when utimensat ran, so it is
    // later than the write time set into 2001. The null access slot is skipped.
    ASSERT_EQ(GetFileTime(file, &created, nullptr, &written), 1);
    EXPECT_EQ(ToUnits(written), 126444736001234567u);
    EXPECT_GT(ToUnits(created), ToUnits(written)) << "the change time is when utimensat ran";
    EXPECT_EQ(CloseHandle(file), 1);
    EXPECT_EQ(GetFileTime(nullptr, nullptr, nullptr, &written), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

using FilesFolders = TempFolderTest;

TEST_F(FilesFolders, CreateDirectoryReportsAnExistingFolderInAnyCase)
{
    EXPECT_EQ(CreateDirectoryA("Saves", nullptr), 1);
    EXPECT_TRUE(fs::is_directory("Saves"));
    // Each spelling, including one with a trailing backslash, names the folder just made, so each
    // call fails with ERROR_ALREADY_EXISTS.
    for (const char* again : {"Saves", "SAVES", "saves\\"}) {
        EXPECT_EQ(CreateDirectoryA(again, nullptr), 0) << again;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << again;
    }
    // The parent spelled "saves" resolves to the existing Saves, and the new folder is made inside
    // it.
    EXPECT_EQ(CreateDirectoryA("saves\\Slot1", nullptr), 1);
    EXPECT_TRUE(fs::is_directory("Saves/Slot1"));
    EXPECT_EQ(CreateDirectoryA("nowhere\\Slot1", nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CreateDirectoryA(nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FilesFolders, RemoveDirectoryRemovesOnlyEmptyFolders)
{
    fs::create_directories("Full/Inner");
    MakeFile("file.txt");
    struct Case {
        const char* path;
        LONG error;
    };
    // Each refusal has its own error: a non-empty folder, a file, a missing leaf in an existing
    // folder, and a missing parent.
    const Case refusals[] = {
        {"Full", ERROR_DIR_NOT_EMPTY},
        {"file.txt", ERROR_DIRECTORY},
        {"missing", ERROR_FILE_NOT_FOUND},
        {"nowhere\\missing", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(RemoveDirectoryA(c.path), 0) << c.path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.path;
    }
    // Both components resolve regardless of case. Only the empty Inner folder goes; file.txt is
    // untouched.
    EXPECT_EQ(RemoveDirectoryA("full\\inner"), 1);
    EXPECT_FALSE(fs::exists("Full/Inner"));
    EXPECT_TRUE(fs::exists("file.txt"));
}

TEST_F(FilesFolders, DeleteFileDeletesFilesAndLinksButNeverFolders)
{
    fs::create_directory("Folder");
    MakeFile("Folder/kept.txt");
    MakeFile("Doomed.TXT");
    fs::create_directory_symlink("Folder", "folderlink");

    // A folder is refused with ERROR_ACCESS_DENIED, and its contents survive.
    EXPECT_EQ(DeleteFileA("Folder"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::exists("Folder/kept.txt"));

    EXPECT_EQ(DeleteFileA("doomed.txt"), 1);
    EXPECT_FALSE(fs::exists("Doomed.TXT"));
    EXPECT_EQ(DeleteFileA("doomed.txt"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DeleteFileA("nowhere\\doomed.txt"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    // The link to a folder is removed like a file, while the folder and its file remain.
    EXPECT_EQ(DeleteFileA("folderlink"), 1);
    EXPECT_FALSE(fs::is_symlink("folderlink"));
    EXPECT_TRUE(fs::exists("Folder/kept.txt"));
}

TEST_F(FilesFolders, MoveFileNeverReplacesWhatIsAtTheNewPath)
{
    fs::create_directory("Saves");
    MakeFile("Saves/Profiles.dat", "new");
    MakeFile("Saves/profiles.dat.damaged", "older");

    // Taken, also when spelled in another case: both files stay as they were.
    EXPECT_EQ(MoveFileA("saves\\profiles.dat", "saves\\PROFILES.DAT.DAMAGED"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadText("Saves/Profiles.dat"), "new");
    EXPECT_EQ(ReadText("Saves/profiles.dat.damaged"), "older");

    // A free destination lets the move go ahead, carrying the content "new" across.
    EXPECT_EQ(MoveFileA("saves\\profiles.dat", "saves\\profiles.dat.damaged.1"), 1);
    EXPECT_FALSE(fs::exists("Saves/Profiles.dat"));
    EXPECT_EQ(ReadText("Saves/profiles.dat.damaged.1"), "new");

    // The source is gone after the move, so moving it again fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(MoveFileA("saves\\profiles.dat", "saves\\profiles.dat.damaged.2"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(MoveFileA("nowhere\\profiles.dat", "nowhere\\profiles.dat.damaged"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(MoveFileA(nullptr, "x"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FilesFolders, GetFileAttributesReportsMissingEntries)
{
    EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA("nowhere\\missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesFolders, CurrentDirectoryFollowsSetAndHonoursTheBufferSize)
{
    fs::create_directory("Work");
    MakeFile("file.txt");
    ASSERT_EQ(SetCurrentDirectoryA("work"), 1);
    // Expects the stored spelling Work, not the "work" passed to SetCurrentDirectoryA.
    const std::string expected = (mRoot / "Work").string();
    EXPECT_EQ(fs::current_path(), mRoot / "Work");
    const auto length = static_cast<DWORD>(expected.size());

    // Each buffer gets kGuard canary bytes past the size the call is told, so any write beyond
    // that size would show.
    constexpr char kCanary = '#';
    constexpr size_t kGuard = 8;
    struct Case {
        DWORD size;
        DWORD result;
        bool written;
    };
    // A buffer of length + 1 or more receives the path, and the call returns its length without
    // the terminator. A smaller buffer gets nothing, and the call returns the size needed
    // including the terminator; for a size of exactly length, that is length + 1.
    const Case cases[] = {
        {length + 1, length, true},
        {length + 40, length, true},
        {length, length + 1, false},
        {1, length + 1, false},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.size + kGuard, kCanary);
        EXPECT_EQ(GetCurrentDirectoryA(c.size, buffer.data()), c.result) << c.size;
        if (c.written)
            EXPECT_STREQ(buffer.data(), expected.c_str());
        else
            EXPECT_EQ(buffer[0], kCanary) << "nothing is written to a short buffer";
        EXPECT_TRUE(std::all_of(buffer.end() - kGuard, buffer.end(), [](const char b) { return b == kCanary; }))
            << c.size;
    }
    // A size of zero with no buffer only reports the size needed.
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);

    // A file cannot become the working folder. This failure and the missing-folder failure both
    // leave the working folder at Work.
    EXPECT_EQ(SetCurrentDirectoryA("..\\file.txt"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_EQ(SetCurrentDirectoryA("missing"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(fs::current_path(), mRoot / "Work");
}

TEST(FilesSystemFolder, SystemDirectoryHonoursTheBufferSizeAsTheWorkingFolderDoes)
{
    // With no buffer the call returns the size including the terminator, so one less is the path
    // length.
    const UINT length = GetSystemDirectoryA(nullptr, 0) - 1;
    ASSERT_GT(length, 0u);
    std::vector<char> buffer(length + 1, '#');
    // A buffer one byte short stays unwritten, and the call again reports length + 1.
    EXPECT_EQ(GetSystemDirectoryA(buffer.data(), length), length + 1);
    EXPECT_EQ(buffer[0], '#') << "nothing is written to a short buffer";
    EXPECT_EQ(GetSystemDirectoryA(buffer.data(), length + 1), length);
    EXPECT_TRUE(fs::is_directory(buffer.data())) << buffer.data();
}

using FilesHandles = TempFolderTest;

TEST_F(FilesHandles, ReadFileReadsTheBytesUpToTheEnd)
{
    MakeFile("Level.dat", "0123456789");
    // Exclusive opens succeed side by side: sharing is not enforced.
    const HANDLE first = CreateFileA("level.DAT", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE second = CreateFileA("Level.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CloseHandle(second), 1);

    DWORD high = 99;
    // high starts at 99 so the check shows the call writes the upper half, which is 0 for a
    // 10-byte file.
    EXPECT_EQ(GetFileSize(first, &high), 10u);
    EXPECT_EQ(high, 0u);

    char buffer[8] = {};
    DWORD read = 99;
    EXPECT_EQ(ReadFile(first, buffer, 6, &read, nullptr), 1);
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(std::string(buffer, read), "012345");
    // Asking for 8 bytes with 4 left returns the short count 4 rather than failing.
    EXPECT_EQ(ReadFile(first, buffer, sizeof buffer, &read, nullptr), 1);
    EXPECT_EQ(std::string(buffer, read), "6789");
    EXPECT_EQ(ReadFile(first, buffer, sizeof buffer, &read, nullptr), 1) << "the end of a file is not an error";
    EXPECT_EQ(read, 0u);

    int overlapped = 0;
    // Any non-null overlapped pointer is refused with ERROR_INVALID_PARAMETER; only its being
    // non-null matters.
    EXPECT_EQ(ReadFile(first, buffer, 1, &read, &overlapped), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ReadFile(first, nullptr, 1, &read, nullptr), 0);
    EXPECT_EQ(CloseHandle(first), 1);
}

TEST_F(FilesHandles, OpeningFailsForMissingFilesAndFolders)
{
    fs::create_directory("Folder");
    struct Case {
        const char* path;
        LONG error;
    };
    // Opening a folder as a file gives ERROR_ACCESS_DENIED, unlike the two misses.
    const Case cases[] = {
        {"missing.dat", ERROR_FILE_NOT_FOUND},
        {"nowhere\\missing.dat", ERROR_PATH_NOT_FOUND},
        {"Folder", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateFileA(c.path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << c.path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.path;
    }
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // Creation disposition 99 gives ERROR_INVALID_PARAMETER even on the folder path, so the
    // disposition is checked before the path is looked at.
    EXPECT_EQ(CreateFileA("Folder", GENERIC_READ, 0, nullptr, 99, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    DWORD read = 0;
    char byte = 0;
    EXPECT_EQ(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &read, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FilesHandles, CreateAlwaysReplacesAFileOfTheSameNameInAnyCase)
{
    const HANDLE created =
        CreateFileA("Save.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    // A fresh file leaves ERROR_SUCCESS, which lets callers tell creation from replacement.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD written = 0;
    EXPECT_EQ(WriteFile(created, "first version", 13, &written, nullptr), 1);
    EXPECT_EQ(written, 13u);
    char byte = 0;
    DWORD read = 0;
    // The handle has GENERIC_WRITE only, so reading is refused with ERROR_ACCESS_DENIED.
    EXPECT_EQ(ReadFile(created, &byte, 1, &read, nullptr), 0) << "the handle was opened for writing only";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CloseHandle(created), 1);

    const HANDLE replaced = CreateFileA("SAVE.DAT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(replaced, INVALID_HANDLE_VALUE);
    // Replacing an existing file succeeds but sets ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WriteFile(replaced, "v2", 2, &written, nullptr), 1);
    EXPECT_EQ(CloseHandle(replaced), 1);

    // A single entry shows "SAVE.DAT" reused Save.dat. The content "v2" rather than "v2rst
    // version" shows the old bytes were truncated.
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot), fs::directory_iterator()), 1) << "no second file";
    std::ifstream stream("Save.dat", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_EQ(content, "v2");
}

TEST_F(FilesHandles, GetFileSizeReportsTheHighHalfOfLargeFiles)
{
    const int fd = open("big.bin", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Sparse: 5 GiB + 3 bytes takes no space.
    const bool grown = ftruncate(fd, (int64_t{5} << 30) + 3) == 0;
    close(fd);
    // The result is kept so that close runs before the assertion can return.
    ASSERT_TRUE(grown);

    const HANDLE file = CreateFileA("big.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD high = 0;
    EXPECT_EQ(GetFileSize(file, &high), (1u << 30) + 3);
    EXPECT_EQ(high, 1u);
    EXPECT_EQ(CloseHandle(file), 1);
}

// Every test leaves reading from disk in place.
class FilesContentFile : public TempFolderTest {
protected:
    void TearDown() override
    {
        // Resetting before the base TearDown keeps an installed reader from answering in the next
        // test.
        SetContentFileReader(nullptr);
        TempFolderTest::TearDown();
    }

    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    // Stands for the program's archive reader: it holds every name under "pak\", whose
    // bytes are the name itself, and nothing else.
    static bool ReadFromArchive(const char* fileName, std::vector<uint8_t>* bytes)
    {
        const std::string name = fileName;
        // Any other name returns false and leaves the output as it was.
        if (!name.starts_with("pak\\"))
            return false;
        *bytes = Bytes(name);
        return true;
    }
};

TEST_F(FilesContentFile, WithoutAReaderFilesAreReadFromDiskInAnySpelling)
{
    fs::create_directories("Music");
    MakeFile("Music/Song.ogg", std::string("song\0bytes", 10));
    MakeFile("Music/Empty.ogg");
    struct Case {
        const char* name;
        bool read;
        std::string bytes;
    };
    // A missing file, a missing folder and a folder name all return false and leave the vector
    // unchanged. An empty file returns true with no bytes, and embedded zero bytes come through.
    const Case cases[] = {
        {"Music/Song.ogg", true, std::string("song\0bytes", 10)},
        {"music\\SONG.OGG", true, std::string("song\0bytes", 10)},
        {"Music\\Empty.ogg", true, ""},
        {"Music\\missing.ogg", false, "untouched"},
        {"nowhere\\Song.ogg", false, "untouched"},
        {"Music", false, "untouched"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes("untouched");
        EXPECT_EQ(ReadContentFile(c.name, &bytes), c.read) << c.name;
        EXPECT_EQ(bytes, Bytes(c.bytes)) << c.name;
    }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadContentFile(nullptr, &bytes));
}

TEST_F(FilesContentFile, AnInstalledReaderReadsEveryFileUntilItIsRemoved)
{
    MakeFile("loose.dat", "on disk");
    SetContentFileReader(ReadFromArchive);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadContentFile("pak\\music\\song.ogg", &bytes));
    EXPECT_EQ(bytes, Bytes("pak\\music\\song.ogg"));
    // With a reader installed, a name it rejects is not looked up on disk, even though loose.dat
    // exists there.
    EXPECT_FALSE(ReadContentFile("loose.dat", &bytes)) << "the reader, not the disk, answers";
    EXPECT_FALSE(ReadContentFile(nullptr, &bytes)) << "a null name never reaches the reader";

    SetContentFileReader(nullptr);
    // After removal the archive names are gone and the disk answers again.
    EXPECT_FALSE(ReadContentFile("pak\\music\\song.ogg", &bytes));
    ASSERT_TRUE(ReadContentFile("loose.dat", &bytes));
    EXPECT_EQ(bytes, Bytes("on disk"));
}

using FilesResolvePathNoCase = TempFolderTest;

TEST_F(FilesResolvePathNoCase, FindsTheExistingSpellingOfEachComponent)
{
    fs::create_directories("DATA/Sub");
    MakeFile("DATA/Sub/FILE.txt");
    // Two folders whose names differ only in case: the one spelled as asked wins.
    fs::create_directories("Twin");
    fs::create_directories("twin");
    MakeFile("Twin/File.txt");
    MakeFile("twin/File.txt");
    struct Case {
        std::string path;
        std::string resolved;
    };
    // Each existing component takes its stored spelling. "./" and a trailing slash are kept, but a
    // doubled slash becomes one. If any component is missing, or a file is used as a folder, the
    // whole input comes back unchanged, even "data" in "data/nothing/file.txt". An exact-case
    // match beats another spelling.
    const Case cases[] = {
        {"data/sub/file.TXT", "DATA/Sub/FILE.txt"},
        {"DATA/Sub/FILE.txt", "DATA/Sub/FILE.txt"},
        {"data/sub/", "DATA/Sub/"},
        {"./data//sub/file.txt", "./DATA/Sub/FILE.txt"},
        {(mRoot / "data/SUB/file.txt").string(), (mRoot / "DATA/Sub/FILE.txt").string()},
        {"Twin/file.txt", "Twin/File.txt"},
        {"twin/FILE.TXT", "twin/File.txt"},
        {"data/nothing/file.txt", "data/nothing/file.txt"},
        {"data/sub/file.txt/more", "data/sub/file.txt/more"},
        {"nothing", "nothing"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePathNoCase(c.path), c.resolved) << c.path;
}

// The lookup that file opening uses: whether an entry exists in some spelling, its path,
// and, on a miss, errno as an open of the path as spelled would leave it.
TEST_F(FilesResolvePathNoCase, FindPathTellsWhetherAnEntryExists)
{
    fs::create_directories("DATA/Sub");
    MakeFile("DATA/Sub/FILE.txt");
    struct Case {
        std::string path;
        bool exists;
        std::string found;
        int error;
    };
    // On a hit, found holds the stored spelling. On a miss, it holds the path as given and errno
    // is ENOENT, or ENOTDIR when a file stands where a folder is needed.
    const Case cases[] = {
        {"data/sub/file.TXT", true, "DATA/Sub/FILE.txt", 0},
        {"DATA/Sub/FILE.txt", true, "DATA/Sub/FILE.txt", 0},
        {"DATA/Sub/absent.txt", false, "DATA/Sub/absent.txt", ENOENT},
        {"data/sub/absent.txt", false, "data/sub/absent.txt", ENOENT},
        {"data/nothing/file.txt", false, "data/nothing/file.txt", ENOENT},
        {"DATA/Sub/FILE.txt/more", false, "DATA/Sub/FILE.txt/more", ENOTDIR},
        {"", false, "", ENOENT},
    };
    for (const Case& c : cases) {
        // found starts as "stale" to show every call overwrites it, and errno is cleared so an old
        // value cannot pass the check.
        std::string found = "stale";
        errno = 0;
        EXPECT_EQ(FindPathNoCase(c.path, &found), c.exists) << c.path;
        EXPECT_EQ(found, c.found) << c.path;
        if (!c.exists) {
            EXPECT_EQ(errno, c.error) << c.path;
        }
    }
}

// A folder whose listing takes several reads: the entry listed last is found too.
TEST_F(FilesResolvePathNoCase, FindsTheLastEntryOfALargeFolder)
{
    fs::create_directories("many");
    // 300 long names make the listing span several reads of the folder.
    for (int i = 0; i < 300; ++i)
        MakeFile("many/Picture_With_A_Rather_Long_Name_" + std::to_string(i) + ".png");
    std::string last;
    // Takes the entry listed last, the one a lookup that stopped after its first read would miss.
    for (const fs::directory_entry& entry : fs::directory_iterator("many"))
        last = entry.path().filename().string();
    std::string upper = last;
    // Upper-casing forces a case-insensitive match instead of an exact one.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(ResolvePathNoCase("many/" + upper), "many/" + last);
    EXPECT_EQ(ResolvePathNoCase("many/absent.png"), "many/absent.png");
}

// A file of three allocation units and a bit, each byte telling its offset apart.
class FileMappingTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // 3 × kAllocationGranularity + 100 bytes gives three full aligned units and a 100-byte
        // tail.
        mBytes.resize(3 * kAllocationGranularity + 100);
        for (size_t i = 0; i < mBytes.size(); ++i)
            mBytes[i] = static_cast<char>(i * 7 + i / 251);
        MakeFile("pack.bin", mBytes);
        mFile = CreateFileA("pack.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(mFile, INVALID_HANDLE_VALUE);
    }

    void TearDown() override
    {
        // Tests that close mFile themselves set it to INVALID_HANDLE_VALUE, which this check uses
        // to avoid closing it twice.
        if (mFile != INVALID_HANDLE_VALUE)
            CloseHandle(mFile);
        TempFolderTest::TearDown();
    }

    std::string mBytes;
    HANDLE mFile = INVALID_HANDLE_VALUE;
};

using FileMapping = FileMappingTest;

TEST_F(FileMapping, ViewsReadTheFileAndOutliveTheirHandles)
{
    const HANDLE mapping = CreateFileMappingA(mFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const auto view = [&](const DWORD offset, const size_t bytes) {
        return static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, offset, bytes));
    };
    // A byte count of 0 maps from the offset to the end, so whole covers the file and tail its
    // last 100 bytes.
    const char* const whole = view(0, 0);
    const char* const part = view(kAllocationGranularity, 100);
    const char* const tail = view(3 * kAllocationGranularity, 0);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(tail, nullptr);
    // Both handles are closed before the views are read, so the views alone must keep the data
    // reachable.
    EXPECT_EQ(CloseHandle(mapping), 1);
    EXPECT_EQ(CloseHandle(mFile), 1);
    mFile = INVALID_HANDLE_VALUE;

    EXPECT_EQ(std::memcmp(whole, mBytes.data(), mBytes.size()), 0);
    EXPECT_EQ(std::memcmp(part, mBytes.data() + kAllocationGranularity, 100), 0);
    EXPECT_EQ(std::memcmp(tail, mBytes.data() + 3 * kAllocationGranularity, 100), 0);
    for (const char* const mapped : {whole, part, tail})
        EXPECT_EQ(UnmapViewOfFile(mapped), 1);
    EXPECT_EQ(UnmapViewOfFile(whole), 0) << "a view is unmapped once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    EXPECT_EQ(UnmapViewOfFile(nullptr), 0);
}

TEST_F(FileMapping, AMaximumSizeLimitsTheViews)
{
    // A maximum size of 10 caps every view, so 11 bytes is refused with ERROR_ACCESS_DENIED.
    const HANDLE mapping = CreateFileMappingA(mFile, nullptr, PAGE_READONLY, 0, 10, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 11), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    const void* const view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 10);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, mBytes.data(), 10), 0);
    EXPECT_EQ(UnmapViewOfFile(view), 1);
    EXPECT_EQ(CloseHandle(mapping), 1);

    // A high half of 1 asks for at least 4 GiB.
    EXPECT_EQ(CreateFileMappingA(mFile, nullptr, PAGE_READONLY, 1, 0, nullptr), nullptr) << "larger than the file";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileMapping, ViewsOutsideTheRulesAreRefused)
{
    const HANDLE mapping = CreateFileMappingA(mFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    struct Case {
        const char* what;
        DWORD access;
        DWORD offset;
        size_t bytes;
        LONG error;
    };
    // The offset must be a multiple of kAllocationGranularity, and this case expects 4096 not to
    // be one. Offset 4 units lies past the file's end, 101 bytes from the tail runs one past its
    // 100, and write access exceeds PAGE_READONLY.
    const Case cases[] = {
        {"unaligned offset", FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
        {"offset at the end", FILE_MAP_READ, 4 * kAllocationGranularity, 0, ERROR_ACCESS_DENIED},
        {"bytes past the end", FILE_MAP_READ, 3 * kAllocationGranularity, 101, ERROR_ACCESS_DENIED},
        {"write access", FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.bytes), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.what;
    }
    // Only mapping handles are accepted: a null handle, INVALID_HANDLE_VALUE and a plain file
    // handle each give ERROR_INVALID_HANDLE.
    for (const HANDLE wrong : {HANDLE{nullptr}, INVALID_HANDLE_VALUE, mFile}) {
        EXPECT_EQ(MapViewOfFile(wrong, FILE_MAP_READ, 0, 0, 0), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(CloseHandle(mapping), 1);
}

TEST_F(FileMapping, MappingsOfEmptyUnreadableOrNoFilesFail)
{
    MakeFile("empty.bin");
    const HANDLE empty = CreateFileA("empty.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(empty, INVALID_HANDLE_VALUE);
    const HANDLE writeOnly = CreateFileA("out.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(writeOnly, INVALID_HANDLE_VALUE);
    // Three bytes make the write-only file non-empty, so access is what makes its mapping fail.
    WriteFile(writeOnly, "abc", 3, nullptr, nullptr);
    const HANDLE missing = CreateFileA("missing.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(missing, INVALID_HANDLE_VALUE);

    struct Case {
        const char* what;
        HANDLE file;
        DWORD protect;
        LONG error;
    };
    // Each case fails for one reason: an empty file, a write-only handle, INVALID_HANDLE_VALUE
    // asking for a page-file mapping, a null handle, or PAGE_READWRITE on a read-only handle.
    const Case cases[] = {
        {"empty file", empty, PAGE_READONLY, ERROR_FILE_INVALID},
        {"write-only file", writeOnly, PAGE_READONLY, ERROR_ACCESS_DENIED},
        {"page file", INVALID_HANDLE_VALUE, PAGE_READONLY, ERROR_INVALID_PARAMETER},
        {"null file", nullptr, PAGE_READONLY, ERROR_INVALID_HANDLE},
        {"read-write", mFile, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateFileMappingA(c.file, nullptr, c.protect, 0, 0, "Local\\name"), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.what;
    }
    EXPECT_EQ(CloseHandle(empty), 1);
    EXPECT_EQ(CloseHandle(writeOnly), 1);
}

} // namespace
