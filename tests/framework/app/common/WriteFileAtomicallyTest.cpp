// WriteFileAtomically against what a crash or a power loss can leave: a temporary file from
// an interrupted save, and a rename the disk has not kept yet. This program defines fsync
// itself, so that every flush of the process is recorded before it runs (a program of its
// own, so that no other test runs with it).

#include "framework/app/common/FileHelpers.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One fsync: what it flushed, and what the file under test held at that moment.
struct Flush {
    fs::path flushed;
    std::string fileHeld;
};

// Set while a test records.
std::vector<Flush>* gFlushes = nullptr;
fs::path gFileUnderTest;

class WriteFileAtomicallyTest : public testing::Test {
protected:
    // The test may enter the folder.
    ~WriteFileAtomicallyTest() override { fs::current_path(mWorkingFolder); }

    // Records the flushes of one write of the text over the file, named by the path.
    std::vector<Flush> FlushesOfWrite(const std::string& path, const std::string& text) const
    {
        std::vector<Flush> flushes;
        gFileUnderTest = mFile;
        gFlushes = &flushes;
        EXPECT_TRUE(Zest::WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        gFlushes = nullptr;
        return flushes;
    }

    const fs::path mWorkingFolder = fs::current_path();
    const Tests::TemporaryFolder mFolder;
    const fs::path mFile = mFolder.File("save.dat");
    const fs::path mTemporary = mFolder.File("save.dat.new");
};

TEST_F(WriteFileAtomicallyTest, ATemporaryFileLeftByAnInterruptedSaveIsReplaced)
{
    Tests::WriteBytes(mFile, "old");
    Tests::WriteBytes(mTemporary, "the longer half of a save that never finished");

    const std::string text = "new";
    ASSERT_TRUE(Zest::WriteFileAtomically(mFile.string(), reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(Tests::ReadBytes(mFile), "new");
    EXPECT_FALSE(fs::exists(mTemporary));
}

// The new bytes reach the disk before the rename puts them in the file's place, and the
// folder reaches it after: either flush missing, a power loss could leave an empty file or
// bring back the old one after the save was reported done. The folder is found however the
// path names the file.
TEST_F(WriteFileAtomicallyTest, FlushesTheNewFileBeforeTheRenameAndTheFolderAfterIt)
{
    const fs::path folder = fs::canonical(mFolder.Path());
    fs::current_path(folder);
    const std::string spellings[] = {mFile.string(), folder.string() + "\\save.dat", "save.dat"};
    for (const std::string& path : spellings) {
        SCOPED_TRACE(path);
        Tests::WriteBytes(mFile, "old");
        const std::vector<Flush> flushes = FlushesOfWrite(path, "new");
        ASSERT_EQ(flushes.size(), 2u);
        EXPECT_EQ(flushes[0].flushed, folder / "save.dat.new");
        EXPECT_EQ(flushes[0].fileHeld, "old");
        EXPECT_EQ(flushes[1].flushed, folder);
        EXPECT_EQ(flushes[1].fileHeld, "new");
    }
}

} // namespace

// Replaces the C library's fsync for the whole program.
extern "C" int fsync(const int fd)
{
    if (gFlushes != nullptr) {
        std::error_code ignored;
        gFlushes->push_back({fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored),
                             Tests::ReadBytes(gFileUnderTest)});
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}
