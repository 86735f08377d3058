// The players' files under SIGKILL. A save loop (SaveLoop.cpp) saves them over and over
// through the game's stores; this test starts one, kills it at a random moment, and checks
// with the stores' loaders that every file is whole and holds either the version it held
// before the save under way or the version that save was writing. The next save loop then
// starts on the same folders, from what the kill left, a thousand times. A temporary file
// left by a kill must be ignored by the loaders, and gone once its file's next save is done.
//
// The kill moments come from a seed printed at the start: KILL_TEST_SEED=N draws the same
// delays again (the processes' own timing around them differs from run to run), and
// KILL_TEST_ROUNDS=N sets the number of kills.

#include "tests/reliability/PlayerFiles.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include "platform/win32/UniqueFd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Tests::FileVersion;
using Tests::PlayerFile;

constexpr int32_t kDefaultRounds = 1000;
// One kill in this many comes while the save loop is still starting, before its first save.
constexpr int32_t kStartingKillShare = 8;
// The others come in one of the loop's first saves, which begin at a random file. A kill in
// a later save would only cost time: the file it cuts short is the same.
constexpr int32_t kKilledSaves = 2;
// Far longer than a round on a loaded machine.
constexpr std::chrono::seconds kRoundTimeout{60};

// A number from the environment variable, or the fallback when it is unset.
uint64_t NumberFromEnvironment(const char* const variable, const uint64_t fallback)
{
    const char* const text = std::getenv(variable);
    return text != nullptr && text[0] != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string DescribeStatus(const int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("signal ") + strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// The save loop program (SaveLoop.cpp), started once; it starts a fresh save loop process
// for every round, and kills it when told to. Its input is closed, which ends it, when the
// object goes.
class SaveLoopProgram {
public:
    SaveLoopProgram()
    {
        // The commands go through a socket, which, unlike a pipe, can report a program that
        // has gone without a SIGPIPE to this one.
        int input[2];
        int output[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("cannot make the channels: ") + std::strerror(errno));
        const Win32::UniqueFd inputReadEnd(input[0]);
        const Win32::UniqueFd outputWriteEnd(output[1]);
        mInput = Win32::UniqueFd(input[1]);
        mOutput = Win32::UniqueFd(output[0]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, inputReadEnd.Get(), STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputWriteEnd.Get(), STDOUT_FILENO);
        std::string program = SAVE_LOOP_PROGRAM;
        char* const arguments[] = {program.data(), nullptr};
        const int error = ::posix_spawn(&mPid, program.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            mPid = -1;
            throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
        }
    }

    ~SaveLoopProgram()
    {
        if (mPid > 0)
            Finish();
    }

    SaveLoopProgram(const SaveLoopProgram&) = delete;
    SaveLoopProgram& operator=(const SaveLoopProgram&) = delete;

    void Start(const int32_t firstVersion, const PlayerFile firstFile)
    {
        Send("start " + std::to_string(firstVersion) + " " + Tests::AnnouncedName(firstFile) + "\n");
    }

    // Waits until the save loop has begun its count-th save; false when it ended or the time
    // ran out first.
    bool WaitForSave(const int32_t count, const Clock::time_point deadline)
    {
        while (CountLines("about ") < count) {
            if (CountLines("ended ") > 0)
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd output{mOutput.Get(), POLLIN, 0};
            if (left.count() <= 0 || ::poll(&output, 1, static_cast<int>(left.count())) == 0)
                return false;
            if ((output.revents & (POLLIN | POLLHUP)) != 0)
                Receive();
        }
        return true;
    }

    // Kills the save loop and gives its wait status; *output gets every line it wrote.
    int Kill(std::string* const output)
    {
        Send("kill\n");
        static constexpr std::string_view kEnded = "ended ";
        output->clear();
        while (true) {
            const size_t lineEnd = mReceived.find('\n');
            if (lineEnd == std::string::npos) {
                Receive();
                continue;
            }
            const std::string line = mReceived.substr(0, lineEnd);
            mReceived.erase(0, lineEnd + 1);
            if (line.rfind(kEnded, 0) == 0)
                return std::stoi(line.substr(kEnded.size()));
            *output += line + "\n";
        }
    }

    // Closes the program's input, which ends it, and gives its wait status.
    int Finish()
    {
        mInput.Close();
        int status = 0;
        while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
        return status;
    }

private:
    void Send(const std::string& command) const
    {
        if (::send(mInput.Get(), command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(command.size()))
            throw std::runtime_error("the save loop program takes no more commands");
    }

    // The lines received and not yet handed out that begin with the word.
    int32_t CountLines(const std::string_view start) const
    {
        const std::string afterLineEnd = "\n" + std::string(start);
        int32_t count = mReceived.rfind(start, 0) == 0 ? 1 : 0;
        for (size_t at = mReceived.find(afterLineEnd); at != std::string::npos; at = mReceived.find(afterLineEnd, at + 1))
            ++count;
        return count;
    }

    void Receive()
    {
        char chunk[4096];
        ssize_t count = 0;
        do {
            count = ::read(mOutput.Get(), chunk, sizeof(chunk));
        } while (count < 0 && errno == EINTR);
        if (count <= 0)
            throw std::runtime_error("the save loop program ended");
        mReceived.append(chunk, static_cast<size_t>(count));
    }

    pid_t mPid = -1;
    Win32::UniqueFd mInput;
    Win32::UniqueFd mOutput;
    // Output not yet handed out.
    std::string mReceived;
};

// What the test knows of one file between kills.
struct FileHistory {
    // The version the file held at the last check, or the last one saved since; 0 for none.
    int32_t held = 0;
    // The version a save under way is writing.
    std::optional<int32_t> saving;
    // A kill left the file's temporary file, and no save of the file has finished since
    // the last check found it there.
    bool temporaryLeft = false;
    // A save of the file has finished since the last check.
    bool savedSinceCheck = false;
};

struct KillCounts {
    // The save loop had announced nothing.
    int32_t beforeFirstSave = 0;
    // A save was under way: announced, and not announced done.
    int32_t midSave = 0;
    // Temporary files left by a kill, and those of them that the check after a later save of
    // the same file found gone (the others were still there after the last kill).
    int32_t temporariesLeft = 0;
    int32_t temporariesReplaced = 0;
};

// Where a round's kill comes, drawn from the seed before the round starts: while the save
// loop starts, or in one of its first kKilledSaves saves (or just after it), at a fraction
// of the time the loop takes to start or to save.
struct KillMoment {
    PlayerFile firstFile = PlayerFile::Profiles;
    bool whileStarting = false;
    int32_t save = 1;
    double fraction = 0.0;
};

KillMoment DrawKillMoment(std::mt19937_64& random)
{
    KillMoment moment;
    moment.firstFile = Tests::kPlayerFiles[random() % Tests::kPlayerFiles.size()];
    moment.whileStarting = random() % kStartingKillShare == 0;
    moment.save = static_cast<int32_t>(1 + random() % kKilledSaves);
    moment.fraction = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    return moment;
}

class SaveKillTest : public testing::Test {
protected:
    // Returns at the moment for the kill of the save loop just started, after measuring its
    // pace on the way; false when the loop ended or its save did not begin in time.
    bool WaitForKillMoment(SaveLoopProgram& program, const KillMoment& moment)
    {
        const Clock::time_point started = Clock::now();
        if (moment.whileStarting) {
            std::this_thread::sleep_for(mStartTime * moment.fraction);
            return true;
        }
        const Clock::time_point deadline = started + kRoundTimeout;
        if (!program.WaitForSave(1, deadline))
            return false;
        const Clock::time_point firstSave = Clock::now();
        mStartTime = std::chrono::duration_cast<std::chrono::microseconds>(firstSave - started);
        if (!program.WaitForSave(moment.save, deadline))
            return false;
        if (moment.save > 1)
            mSaveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - firstSave) / (moment.save - 1);
        std::this_thread::sleep_for(mSaveTime * moment.fraction);
        return true;
    }

    // Takes the loop's announcements into the files' histories; an error text when they do
    // not follow the loop's order.
    std::string FollowAnnouncements(const std::string& output)
    {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string event;
            std::string name;
            int32_t version = 0;
            words >> event >> name >> version;
            const std::optional<PlayerFile> file = Tests::FindAnnouncedName(name);
            if (!words || !file)
                return "an announcement the loop does not make: \"" + line + "\"";
            FileHistory& history = mHistory[static_cast<size_t>(*file)];
            if (event == "about" && !history.saving && version > history.held) {
                history.saving = version;
                mNextVersion = std::max(mNextVersion, version + 1);
            } else if (event == "done" && history.saving == version) {
                history.held = version;
                history.saving.reset();
                history.savedSinceCheck = true;
            } else {
                return "an announcement out of order: \"" + line + "\"";
            }
        }
        return {};
    }

    // Checks every file after a kill and takes what it holds as its version from now on;
    // an error text for the first file that is neither the old version nor the new one.
    std::string CheckFiles()
    {
        bool midSave = false;
        for (const PlayerFile file : Tests::kPlayerFiles) {
            FileHistory& history = mHistory[static_cast<size_t>(file)];
            const FileVersion found = mFiles.Load(file);
            const std::string expected = "version " + std::to_string(history.held) +
                                         (history.saving ? " or " + std::to_string(*history.saving) : "") +
                                         " (0: no file)";
            const bool missingAllowed = found.state == FileVersion::State::Missing && history.held == 0;
            const bool versionAllowed = found.state == FileVersion::State::Loaded &&
                                        (found.version == history.held || found.version == history.saving);
            if (!missingAllowed && !versionAllowed) {
                const std::string holds = found.state == FileVersion::State::Damaged
                                              ? "is damaged: " + found.problem
                                              : "holds version " + std::to_string(found.version);
                return mFiles.Path(file).string() + " " + holds + "; expected " + expected;
            }
            // A temporary file comes from the save the kill cut short, or from an earlier kill
            // when no save of its file has finished since. A finished save replaces the one an
            // earlier kill left; when a later save of the file was cut short, the temporary
            // file there may be that save's.
            const bool temporary = std::filesystem::exists(mFiles.TemporaryPath(file));
            if (history.temporaryLeft && history.savedSinceCheck) {
                if (temporary && !history.saving)
                    return mFiles.TemporaryPath(file).string() + " is still there after a save of its file finished";
                if (!temporary)
                    ++mCounts.temporariesReplaced;
                history.temporaryLeft = false;
            }
            history.savedSinceCheck = false;
            if (temporary && !history.temporaryLeft) {
                if (!history.saving)
                    return mFiles.TemporaryPath(file).string() + " is there, but no save of its file was cut short";
                ++mCounts.temporariesLeft;
                history.temporaryLeft = true;
            }
            midSave = midSave || history.saving.has_value();
            history.held = found.state == FileVersion::State::Loaded ? found.version : 0;
            history.saving.reset();
        }
        if (midSave)
            ++mCounts.midSave;
        return {};
    }

    const Tests::TemporaryFolder mFolder;
    const Tests::ScopedEnvironment mDataHome{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    const Tests::ScopedEnvironment mConfigHome{"XDG_CONFIG_HOME", mFolder.File("config").c_str()};
    const bool mFoldersMade = std::filesystem::create_directory(mFolder.File("data")) &&
                              std::filesystem::create_directory(mFolder.File("config"));
    Tests::PlayerFiles mFiles;
    std::array<FileHistory, Tests::kPlayerFiles.size()> mHistory{};
    int32_t mNextVersion = 1;
    KillCounts mCounts;
    // The save loop's pace as last seen: from its start to its first announcement, and from
    // the start of one save to that of the next.
    std::chrono::microseconds mStartTime{20000};
    std::chrono::microseconds mSaveTime{5000};
};

TEST_F(SaveKillTest, EveryFileIsTheOldOrTheNewVersionAfterEveryKill)
{
    ASSERT_TRUE(mFoldersMade);
    const uint64_t seed = NumberFromEnvironment("KILL_TEST_SEED", std::random_device()());
    const auto rounds = static_cast<int32_t>(NumberFromEnvironment("KILL_TEST_ROUNDS", kDefaultRounds));
    std::printf("kill test seed %llu (KILL_TEST_SEED=%llu draws the same kill moments)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);

    const Clock::time_point begin = Clock::now();
    SaveLoopProgram program;
    for (int32_t round = 0; round < rounds; ++round) {
        const std::string where = "round " + std::to_string(round) + " of seed " + std::to_string(seed);
        const KillMoment moment = DrawKillMoment(random);
        program.Start(mNextVersion, moment.firstFile);
        const bool reached = WaitForKillMoment(program, moment);
        std::string output;
        const int status = program.Kill(&output);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << where << ": the save loop ended by itself, with " << DescribeStatus(status);
        ASSERT_TRUE(reached) << where << ": save " << moment.save << " did not begin within "
                             << kRoundTimeout.count() << " s";
        if (output.empty())
            ++mCounts.beforeFirstSave;
        const std::string misordered = FollowAnnouncements(output);
        ASSERT_EQ(misordered, "") << where;
        const std::string damage = CheckFiles();
        ASSERT_EQ(damage, "") << where;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    const int programStatus = program.Finish();
    EXPECT_TRUE(WIFEXITED(programStatus) && WEXITSTATUS(programStatus) == 0)
        << "the save loop program ended with " << DescribeStatus(programStatus);

    std::printf("%d kills in %.1f s: %d before the first save, %d mid-save; %d temporary files left, "
                "%d of them replaced by the next save of their file; 0 damaged or lost files\n",
                rounds, seconds, mCounts.beforeFirstSave, mCounts.midSave, mCounts.temporariesLeft,
                mCounts.temporariesReplaced);
    RecordProperty("mid_save_kills", mCounts.midSave);
    RecordProperty("temporary_files_left", mCounts.temporariesLeft);
    RecordProperty("temporary_files_replaced", mCounts.temporariesReplaced);
    // Without these the kills missed what the test is for.
    EXPECT_GT(mCounts.midSave, 0);
    EXPECT_GT(mCounts.temporariesReplaced, 0);
}

} // namespace
