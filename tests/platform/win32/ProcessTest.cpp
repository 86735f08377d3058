/*
 * Checks the process functions on Linux: the module file name and its truncation rules, the
 * command line built from the arguments main hands over or read from the system before that,
 * thread and process ids, and ExitProcess. Tests that must end a process run their bodies in a
 * forked child through RunInChild. The test that needs a fresh process runs in a death test's new
 * copy of the program. SetArguments turns a string list into the argc/argv pair that
 * SetCommandLine takes, and each command-line test sets its own line first, so their order does
 * not matter.
 */
#include "platform/win32/Process.h"

#include "platform/win32/Kernel.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Win32;
namespace fs = std::filesystem;

// The exit status of a child process that runs body and then ends itself.
template <typename Body>
int RunInChild(const Body& body)
{
    // The child runs body and, if body returns, ends with status 100; _exit skips the exit
    // handlers and stream flushing the child inherited from the parent. The parent returns -1 when
    // fork or waitpid fails or when the child did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(100);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(ProcessModuleFileName, NamesThisProgramInNativeForm)
{
    char buffer[4096];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(buffer), length);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    const fs::path path(buffer);
    EXPECT_TRUE(path.is_absolute()) << buffer;
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe")) << buffer;
}

TEST(ProcessModuleFileName, ShortBuffersGetATruncatedPathAndAnError)
{
    char full[4096];
    const DWORD length = GetModuleFileNameA(nullptr, full, sizeof full);
    ASSERT_GT(length, 1u);
    const std::string path(full, length);

    constexpr char kCanary = '#';
    constexpr size_t kGuard = 8;
    struct Case {
        DWORD size;
        DWORD result;
        // Characters copied before the NUL; -1 when nothing may be written.
        int copied;
        LONG error;
    };
    const int whole = static_cast<int>(length);
    // With a path of 20 characters: 21 bytes take it all and return 20; 20 bytes return 20 with 19
    // characters and a NUL; 1 byte holds only the NUL; 0 bytes get nothing written and return 0.
    const Case cases[] = {
        {length + 1, length, whole, ERROR_SUCCESS},
        {length, length, whole - 1, ERROR_INSUFFICIENT_BUFFER},
        {1, 1, 0, ERROR_INSUFFICIENT_BUFFER},
        {0, 0, -1, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        // kGuard canary bytes past the size passed in show that the call writes nothing beyond it.
        std::vector<char> buffer(c.size + kGuard, kCanary);
        // A nonzero error set beforehand proves that success writes ERROR_SUCCESS rather than
        // leaving the old value.
        SetLastError(12345);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.result) << c.size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.size;
        if (c.copied >= 0)
            EXPECT_EQ(std::string(buffer.data()), path.substr(0, static_cast<size_t>(c.copied))) << c.size;
        else
            EXPECT_EQ(buffer[0], kCanary) << c.size;
        EXPECT_TRUE(std::all_of(buffer.end() - kGuard, buffer.end(), [](const char b) { return b == kCanary; }))
            << c.size;
    }
}

TEST(ProcessModuleFileName, RefusesOtherModulesAndAMissingBuffer)
{
    char buffer[16];
    int notAModule = 0;
    // A readable address that is not the null handle is still refused as a module.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&notAModule), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 16), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Takes the strings by value so that data() gives the writable char* entries argv needs; the list
// ends with a null pointer as a C argv does, and the strings end when this function returns.
void SetArguments(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    SetCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(ProcessCommandLine, QuotesTheProgramAndArgumentsThatNeedIt)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* line;
    };
    // Arguments that are empty or hold a space or a tab are quoted, the program path included; all
    // others stay bare, and an empty list gives an empty line.
    const Case cases[] = {
        {{"game"}, "game"},
        {{"/opt/my game/game", "-demo", "a b"}, "\"/opt/my game/game\" -demo \"a b\""},
        {{"./game", "", "x"}, "./game \"\" x"},
        {{"game", "tab\there", "-w"}, "game \"tab\there\" -w"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SetArguments(c.arguments);
        EXPECT_STREQ(GetCommandLineA(), c.line);
    }
}

TEST(ProcessCommandLine, EarlierLinesStayReadableAfterANewOneIsSet)
{
    SetArguments({"first", "run"});
    const char* const first = GetCommandLineA();
    SetArguments({"second"});
    EXPECT_STREQ(GetCommandLineA(), "second");
    EXPECT_STREQ(first, "first run");
}

TEST(ProcessCommandLine, ForgottenLinesGiveWayToTheSystemsUntilTheNextIsSet)
{
    SetArguments({"forgotten", "line"});
    ForgetCommandLines();
    // Once the set lines are forgotten, the system's own command line is read, and it names the
    // test binary.
    EXPECT_NE(std::string(GetCommandLineA()).find("platform_win32_tests"), std::string::npos);
    SetArguments({"next"});
    EXPECT_STREQ(GetCommandLineA(), "next");
}

TEST(ProcessCommandLine, BadArgumentListsGiveAShortLine)
{
    // A null argv gives an empty line whatever the count. A count past the null entry stops at
    // that entry, and a negative count gives an empty line.
    SetCommandLine(3, nullptr);
    EXPECT_STREQ(GetCommandLineA(), "");
    char program[] = "game";
    char* argv[] = {program, nullptr};
    SetCommandLine(5, argv);
    EXPECT_STREQ(GetCommandLineA(), "game");
    SetCommandLine(-1, argv);
    EXPECT_STREQ(GetCommandLineA(), "");
}

TEST(ProcessCommandLineDeathTest, IsReadFromTheSystemUntilMainSetsIt)
{
    // This style runs the statement in a newly started copy of this program, whose
    // arguments name this test and where nothing has set the line.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The line goes to stderr so the matcher can find the program's name in it, and the exit code
    // tells whether this test's filter flag was on the line.
    EXPECT_EXIT(
        {
            const std::string line = GetCommandLineA();
            std::fputs(line.c_str(), stderr);
            const bool found =
                line.find(" --gtest_filter=ProcessCommandLineDeathTest.IsReadFromTheSystemUntilMainSetsIt") !=
                std::string::npos;
            std::fflush(stderr);
            _exit(found ? 0 : 1);
        },
        testing::ExitedWithCode(0), "platform_win32_tests");
}

TEST(ProcessIds, EachThreadHasItsOwnStableId)
{
    const DWORD mainThread = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), mainThread);
    DWORD other = 0;
    DWORD otherAgain = 0;
    // Reads the id twice on a second thread to show it is nonzero, stays the same and differs from
    // the main thread's id.
    std::thread([&] {
        other = GetCurrentThreadId();
        otherAgain = GetCurrentThreadId();
    }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mainThread);
    EXPECT_EQ(other, otherAgain);
}

TEST(ProcessIds, AForkedChildHasIdsOfItsOwn)
{
    const DWORD parentProcess = GetCurrentProcessId();
    const DWORD parentThread = GetCurrentThreadId();
    // The child exits with 0 only when both its process id and its thread id differ from the
    // parent's.
    EXPECT_EQ(RunInChild([&] {
                  const bool own = GetCurrentProcessId() != parentProcess && GetCurrentThreadId() != parentThread;
                  _exit(own ? 0 : 1);
              }),
              0);
}

// Global so that the atexit handler, a lambda with no captures, can reach the file.
FILE* gExitOutput = nullptr;

TEST(ProcessExit, EndsAtOnceWithTheCodeAfterFlushingTheStreams)
{
    const Tests::TemporaryFolder folder;
    const std::string path = folder.File("out.txt").string();
    const int status = RunInChild([&] {
        gExitOutput = std::fopen(path.c_str(), "w");
        if (gExitOutput == nullptr)
            _exit(101);
        // The handler would append text if it ran. The expected file shows that ExitProcess
        // flushes the buffered text yet skips exit handlers, and status 7 shows that RunInChild's
        // own _exit(100) is never reached.
        std::atexit([] { std::fputs(" and exit handlers ran", gExitOutput); });
        std::fputs("buffered text", gExitOutput);
        ExitProcess(7);
    });
    EXPECT_EQ(status, 7);
    EXPECT_EQ(Tests::ReadBytes(path), "buffered text");
}

} // namespace
