// The crash reporter: the report's first line from a signal, text formatted without
// allocation, the report a child process writes when a thread it started faults, and the
// demo a crashed recording leaves.

#include "tests/framework/app/AppFixture.h"

#include "framework/app/CrashReporter.h"
#include "framework/app/CrashReportText.h"
#include "framework/app/DemoEventCodes.h"
#include "framework/app/common/Buffer.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/MainThread.h"
#include "platform/win32/Messages.h"
#include "tests/framework/widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime calls these on every allocation and release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, size_t),
                                                         void (*freed)(const volatile void*));
#endif

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines of a CR LF text; a line that does not end in CR LF fails the test.
std::vector<std::string> CrLfLines(const std::string& text)
{
    // Walks the text one LF at a time and keeps what lies before each LF, minus its CR. For
    // example, "a\r\nb\r\n" gives {"a", "b"}, while "a\nb" records a bare-LF failure for "a" and
    // an unended-text failure for "b". Any text after the last LF is dropped once its failure is
    // recorded.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the text ends without a line end";
        if (end == std::string::npos)
            break;
        std::string line = text.substr(start, end - start);
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line " << lines.size() + 1 << " ends in a bare LF";
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A CR left inside the line after the final one is removed fails here; "a\r\r\n" leaves
        // "a\r".
        EXPECT_EQ(line.find('\r'), std::string::npos) << "line " << lines.size() + 1 << " holds a CR of its own";
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Runs `body` in a forked child with `folder` as its working folder and its error output
// in "child.err" there (the sanitizer reports the crash after the reporter); the child's
// wait status. The child must not return normally.
int RunInChild(const fs::path& folder, const std::function<void()>& body)
{
    // Output still buffered when the process forks would otherwise be written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The file is opened before chdir, so a relative folder is resolved against the working
        // folder the child inherited.
        const int errors = open((folder / "child.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || errors < 0 || dup2(errors, STDERR_FILENO) < 0)
            _exit(90);
        body();
        // 91 marks a body that returned, a status the tests can tell apart from the crash's
        // signal.
        _exit(91);
    }
    int status = 0;
    // Blocks until the child ends; the raw wait status is decoded by the callers with WIFEXITED,
    // WEXITSTATUS and the like.
    waitpid(child, &status, 0);
    return status;
}

// A store that faults for real: the sanitizers' checks let a page without access through.
void StoreIntoPageWithoutAccess()
{
    // Maps one anonymous page with no access at all, so the store below raises SIGSEGV. The page
    // is never unmapped, because the store ends the process.
    void* const page = mmap(nullptr, static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // On failure the ASSERT returns from this function; inside RunInChild the body then returns
    // and the child exits with 91.
    ASSERT_NE(page, MAP_FAILED);
    *static_cast<volatile int*>(page) = 1;
}

// ---------------------------------------------------------------------------------------
// The exception line's name and code.

TEST(CrashReporterNames, SignalsGiveTheNameAndCodeOfTheFirstLine)
{
    // One row maps a signal and its si_code, plus the terminate flag, to the expected code and the
    // expected name of the report's first line.
    struct Case {
        int mSignal;
        int mCode;
        bool mTerminate;
        Win32::DWORD mExpectedCode;
        const char* mExpectedName; // null: the "Unknown exception" line
    };
    // A SIGSEGV sent by SI_USER still counts as an access violation, and the two SIGABRT rows
    // differ only in mTerminate, which changes the code, though neither code has a name.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005, "Access Violation"},
        {SIGSEGV, SEGV_ACCERR, false, 0xC0000005, "Access Violation"},
        {SIGBUS, BUS_ADRERR, false, 0xC0000006, "In Page Error"},
        {SIGBUS, BUS_ADRALN, false, 0x80000002, "Data Type Misalignment"},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094, "Integer Divide by Zero"},
        {SIGFPE, FPE_INTOVF, false, 0xC0000095, "Integer Overflow"},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008E, "Divide by Zero"},
        {SIGFPE, FPE_FLTOVF, false, 0xC0000091, "Float Overflow"},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093, "Float Underflow"},
        {SIGFPE, FPE_FLTRES, false, 0xC000008F, "Float Inexact Result"},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090, "Float Invalid Operation"},
        {SIGILL, ILL_ILLOPC, false, 0xC000001D, "Illegal Instruction"},
        {SIGILL, ILL_PRVOPC, false, 0xC0000096, "Privileged Instruction"},
        {SIGTRAP, TRAP_BRKPT, false, 0x80000003, "Breakpoint"},
        {SIGSEGV, SI_USER, false, 0xC0000005, "Access Violation"},
        {SIGABRT, SI_TKILL, false, 0x40000015, nullptr},
        {SIGABRT, SI_TKILL, true, 0xE06D7363, nullptr},
    };
    // SCOPED_TRACE tags each failure with the row's signal and code, so the failing row can be
    // found.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.mSignal << " code " << c.mCode);
        const Win32::DWORD code = Win32::ExceptionCodeForSignal(c.mSignal, c.mCode, c.mTerminate);
        EXPECT_EQ(code, c.mExpectedCode);
        // The name is looked up from the computed code rather than the expected one, so both steps
        // are checked together; a null result means the code has no name.
        const char* const name = Zest::CrashReporter::ExceptionName(code);
        if (c.mExpectedName == nullptr)
            EXPECT_EQ(name, nullptr);
        else
            EXPECT_STREQ(name, c.mExpectedName);
    }
}

// Both '/' and '\\' count as separators, even when mixed in one path; a path ending in a
// separator, or an empty path, gives "".
TEST(CrashReporterNames, FileNameIsTheTextAfterTheLastSeparatorOfEitherKind)
{
    EXPECT_STREQ(Zest::CrashReporter::GetFilename("/usr/lib/x/libgame.so"), "libgame.so");
    EXPECT_STREQ(Zest::CrashReporter::GetFilename("C:\\games\\atlas/bin\\greenatlas"), "greenatlas");
    EXPECT_STREQ(Zest::CrashReporter::GetFilename("greenatlas"), "greenatlas");
    EXPECT_STREQ(Zest::CrashReporter::GetFilename("folder/"), "");
    EXPECT_STREQ(Zest::CrashReporter::GetFilename(""), "");
}

// ---------------------------------------------------------------------------------------
// Text formatted inside the signal handler.

TEST(CrashReportText, NumbersAreFormattedAsTheReportNeedsThemAndTheTextIsCutAtItsEnd)
{
    // 64 bytes hold the expected 44 characters and the terminator without cutting.
    char buffer[64];
    Zest::FixedText text(buffer, sizeof(buffer));
    // AppendHex pads with zeros up to the width given but never truncates, so the all-ones 64-bit
    // value still shows all 16 digits; AppendLowerHex pads nothing, and AppendDecimal(7, 2) gives
    // "07".
    text.AppendHex(0xC0000005, 8);
    text.AppendChar(' ');
    text.AppendHex(0x1A, 4);
    text.AppendChar(' ');
    text.AppendLowerHex(0xC0000005);
    text.AppendChar(' ');
    text.AppendHex(0xFFFFFFFFFFFFFFFFull, 8);
    text.AppendChar(' ');
    text.AppendDecimal(7, 2);
    text.AppendChar(' ');
    text.AppendDecimal(0);
    EXPECT_STREQ(text.Data(), "C0000005 001A c0000005 FFFFFFFFFFFFFFFF 07 0");
    EXPECT_FALSE(text.Overflowed());

    // Eight bytes hold seven characters and a terminator, so "Access Violation" stops at "Access
    // ". The overflow flag then stays set, and later appends add nothing.
    char small[8];
    Zest::FixedText cut(small, sizeof(small));
    cut.Append("Access Violation");
    EXPECT_STREQ(cut.Data(), "Access ");
    EXPECT_EQ(cut.Length(), 7u);
    EXPECT_TRUE(cut.Overflowed());
    cut.AppendHex(0xABC);
    EXPECT_STREQ(cut.Data(), "Access ") << "nothing is written past the end";
}

// ---------------------------------------------------------------------------------------
// The report of a crashed child.

class CrashingLoadingApp : public Tests::TestApp {
public:
    // Takes the write end of a pipe, which the application neither owns nor closes.
    explicit CrashingLoadingApp(const int threadIdPipe) : mThreadIdPipe(threadIdPipe) {}

    // Sends this thread's id to the parent before the fault, so the parent can match it against
    // the report; if the write fails, exit code 92 leaves the parent's read short.
    void LoadingThreadProc() override
    {
        const uint32_t thread = Win32::GetCurrentThreadId();
        if (write(mThreadIdPipe, &thread, sizeof(thread)) != sizeof(thread))
            _exit(92);
        StoreIntoPageWithoutAccess();
    }

private:
    int mThreadIdPipe;
};

using CrashReportTest = Tests::AppTest;

// The loading thread faults; the report names that thread, the program and a section of
// it, walks the stack, shows the registers, the system and the application's text (with
// its load time brought up to the crash), one CR LF per line.
TEST_F(CrashReportTest, LoadingThreadFaultWritesTheWholeReport)
{
    // Each test writes into its own folder, so reports from different tests never mix.
    const fs::path folder = mFolder.Path() / "crashed";
    fs::create_directories(folder);
    // threadIds[0] is the read end and threadIds[1] the write end; each process closes the end it
    // does not use.
    int threadIds[2];
    ASSERT_EQ(pipe(threadIds), 0);
    // The parent's thread id, which the report's faulting thread must differ from.
    const uint32_t mainThread = Win32::GetCurrentThreadId();

    const int status = RunInChild(folder, [&] {
        close(threadIds[0]);
        CrashingLoadingApp app(threadIds[1]);
        // Crash information is prepared before the loading thread starts, so it is ready by the
        // time the thread faults.
        app.KeepCrashInfoReady();
        app.StartLoadingThread();
        // Should the fault not end the child, the test fails rather than hangs.
        alarm(30);
        // The main thread only waits; the loading thread's fault ends the process, and the alarm's
        // SIGALRM ends it if that fault does not.
        for (;;)
            pause();
    });
    // With the parent's write end closed, a child that never wrote makes the read below return 0
    // instead of blocking.
    close(threadIds[1]);
    uint32_t loadingThread = 0;
    // The child has already ended, but the id it wrote stays in the pipe until read.
    ASSERT_EQ(read(threadIds[0], &loadingThread, sizeof(loadingThread)), static_cast<ssize_t>(sizeof(loadingThread)));
    close(threadIds[0]);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child went on after its crash";

    const std::string report = Tests::ReadBytes(folder / "crash.txt");
    // With no report, the child's error output shows what happened instead.
    ASSERT_FALSE(report.empty()) << "no crash.txt; the child said:\n" << Tests::ReadBytes(folder / "child.err");
    const std::vector<std::string> lines = CrLfLines(report);
    // Sixteen lines are enough for the indexing below.
    ASSERT_GE(lines.size(), 16u) << report;

    std::smatch match;
    // Group 1 is the faulting address and group 2 the thread id, both in hex.
    ASSERT_TRUE(std::regex_match(lines[0], match,
                                 std::regex("Exception: Access Violation \\(code 0xc0000005\\) at address "
                                            "([0-9A-F]{8,16}) in thread ([0-9A-F]+)")))
        << lines[0];
    EXPECT_EQ(std::stoul(match[2].str(), nullptr, 16), loadingThread);
    EXPECT_NE(loadingThread, mainThread);
    // The forked child runs the same executable as this process, so the parent's /proc/self/exe
    // names the module the report should show.
    EXPECT_EQ(lines[1], "Module: " + fs::read_symlink("/proc/self/exe").filename().string());
    // The logical address is a section number and an offset; section 0000 would mean the address
    // lies in no section of the program.
    ASSERT_TRUE(std::regex_match(lines[2], match, std::regex("Logical Address: ([0-9A-F]{4}):[0-9A-F]{8}")))
        << lines[2];
    EXPECT_NE(match[1].str(), "0000") << "the faulting code lies in a section of the program";
    EXPECT_EQ(lines[3], "");

    // The stack: the faulting frame, then its callers, each with its module.
    const std::regex frame("[0-9A-F]{8,16}  [0-9A-F]{8,16}  [0-9A-F]{4}:[0-9A-F]{8} .*");
    // Frame lines start right after the blank line that follows the three header lines; the loop
    // stops at the first line that is not a frame.
    size_t line = 4;
    while (line < lines.size() && std::regex_match(lines[line], frame))
        ++line;
    EXPECT_GE(line - 4, 2u) << "the stack holds the faulting function and its caller\n" << report;
    // The first frame's last word must equal the module name, which is the first line minus the 8
    // characters of "Module: ".
    EXPECT_EQ(lines[4].substr(lines[4].rfind(' ') + 1), lines[1].substr(8));

    // A blank line and the register lines must follow the frames.
    ASSERT_LT(line + 1, lines.size());
    EXPECT_EQ(lines[line], "");
    EXPECT_TRUE(lines[line + 1].starts_with("RAX:")) << lines[line + 1];
    // Each label is searched for together with the CR LF before it, so it has to start a line.
    EXPECT_NE(report.find("\r\nRIP:"), std::string::npos);
    EXPECT_NE(report.find("\r\nFlags:"), std::string::npos);
    EXPECT_NE(report.find("\r\nWindows Ver: NT "), std::string::npos);
    EXPECT_NE(report.find("\r\nDDraw Ver: "), std::string::npos) << "an application gives the libraries' lines";
    // The application's text starts after an empty line, with the product line first.
    EXPECT_NE(report.find("\r\n\r\nProduct: AppTestProduct\r\n"), std::string::npos) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("\r\nTime Loaded: \\d\\d:\\d\\d:\\d\\d\r\n")));
    // No file named crash.txt.new may be left beside the report.
    EXPECT_FALSE(fs::exists(folder / "crash.txt.new"));
}

// Without an application the report ends with the system line; it replaces an older
// report whole.
TEST_F(CrashReportTest, ReportWithoutAnApplicationHasNoApplicationLines)
{
    const fs::path folder = mFolder.Path() / "bare";
    fs::create_directories(folder);
    // An old report of 100000 'x' characters, so any part of it left in the new file would show up
    // as "xxx".
    Tests::WriteBytes(folder / "crash.txt", std::string(100000, 'x'));
    RunInChild(folder, [] {
        // GetSystemInfo gets no application, and the application text holds only the system lines,
        // so no library or product line may appear.
        Zest::CrashAppText text;
        text.mSystemLines = Zest::CrashReporter::GetSystemInfo(nullptr);
        Zest::CrashReporter::SetApplicationText(text);
        StoreIntoPageWithoutAccess();
    });
    const std::string report = Tests::ReadBytes(folder / "crash.txt");
    EXPECT_TRUE(report.starts_with("Exception: Access Violation")) << report.substr(0, 200);
    std::vector<std::string> lines = CrLfLines(report);
    // Trailing empty lines are dropped so that the last line with text is the one checked.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("Windows Ver: NT ")) << "the system line ends the report\n" << report;
    EXPECT_EQ(report.find("xxx"), std::string::npos) << "the old report was not replaced whole";
    EXPECT_EQ(report.find("DDraw Ver"), std::string::npos);
    EXPECT_EQ(report.find("Product:"), std::string::npos);
}

#if defined(__SANITIZE_ADDRESS__)
// Allocations count only while this is set; both counters are atomic because the hooks can run on
// any thread.
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};

// The sanitizer's allocation hook; it counts only while gCountAllocations is set.
void CountAllocation(const volatile void*, size_t)
{
    if (gCountAllocations.load())
        ++gAllocations;
}

// Releases are not counted; the hook exists only because the hooks are installed as a pair.
void IgnoreFree(const volatile void*) {}
#endif

// Everything the filter does, the report and the demo's save included, runs inside a
// signal handler, where allocating could deadlock: it allocates nothing.
TEST_F(CrashReportTest, FilterAllocatesNothing)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "counting allocations needs the address sanitizer's hooks";
#else
    const fs::path folder = mFolder.Path() / "counted";
    fs::create_directories(folder);
    const int status = RunInChild(folder, [&] {
        // The hooks are installed in the child only, so the parent's allocations stay uncounted.
        __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
        Tests::TestApp app;
        // Marks this thread as the main thread.
        Zest::SetMainThreadId(Win32::GetCurrentThreadId());
        // A demo is recorded with a marker, one key press and 50 updates, so the filter has a demo
        // to save as well as a report to write.
        app.mRecordingDemo = true;
        app.mDemoFileName = (folder / "counted.dmo").string();
        app.mDemoMarkers = {{"start", 1}};
        app.mDeferredMessages.push_back({nullptr, Win32::WM_KEYDOWN, static_cast<uint32_t>('Z'), 0});
        app.DispatchDeferredMessage();
        for (int i = 0; i < 50; ++i)
            app.TryFixedUpdate();
        // Crash information is prepared before counting starts, so what it allocates is not
        // counted.
        app.KeepCrashInfoReady();

        // A made-up exception: its address and Rip point into StoreIntoPageWithoutAccess, and Rbp
        // points at this frame, so the stack walk starts from a real frame chain.
        Win32::EXCEPTION_RECORD record;
        record.ExceptionCode = Win32::EXCEPTION_ACCESS_VIOLATION;
        record.ExceptionAddress = reinterpret_cast<void*>(&StoreIntoPageWithoutAccess);
        record.Signal = SIGSEGV;
        Win32::CONTEXT context;
        context.Rip = reinterpret_cast<uintptr_t>(&StoreIntoPageWithoutAccess);
        context.Rbp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        Win32::EXCEPTION_POINTERS pointers{&record, &context};
        // Counting covers only the filter call itself.
        gCountAllocations = true;
        Zest::CrashReporter::UnhandledExceptionFilter(&pointers);
        gCountAllocations = false;
        // The count becomes the exit status, capped at 100 so it cannot wrap in the 8-bit status;
        // 256 allocations would otherwise read as 0.
        _exit(std::min(gAllocations.load(), 100));
    });
    // A normal exit shows the filter returned; a crash inside the filter fails here and prints the
    // child's error output.
    ASSERT_TRUE(WIFEXITED(status)) << Tests::ReadBytes(folder / "child.err");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "allocations in the filter";
    EXPECT_TRUE(Tests::ReadBytes(folder / "crash.txt").starts_with("Exception: Access Violation"));
    EXPECT_TRUE(fs::exists(folder / "counted.dmo")) << "the demo was saved";
#endif
}

// ---------------------------------------------------------------------------------------
// The demo a crash leaves.

using CrashDemoTest = Tests::AppTest;

// The demo saved inside the handler is the one a normal save writes after closing the
// stream with the gap up to the crash and the crash's mark; it loads and replays its
// events up to that mark.
TEST_F(CrashDemoTest, DemoSavedAfterACrashEndsWithItsMarkAndReplays)
{
    const fs::path saved = mFolder.Path() / "demos" / "crashed.dmo";
    fs::create_directories(saved.parent_path());
    // The bytes the saved demo's stream must hold.
    Zest::Buffer expectedStream;
    int32_t updates = 0;
    {
        Tests::TestApp recorder;
        recorder.mRecordingDemo = true;
        recorder.mDemoFileName = saved.string();
        // The seed and the marker must come back unchanged after the load.
        recorder.mRandomSeed = 4711;
        recorder.mDemoMarkers = {{"opening", 3}};
        // 'Q' down, then its character 'q'; the replay must show them as 81 and 113.
        recorder.mDeferredMessages.push_back({nullptr, Win32::WM_KEYDOWN, static_cast<uint32_t>('Q'), 0});
        recorder.DispatchDeferredMessage();
        recorder.mDeferredMessages.push_back({nullptr, Win32::WM_CHAR, static_cast<uint32_t>('q'), 0});
        recorder.DispatchDeferredMessage();
        // A gap longer than one header can hold, so that fillers are needed.
        for (int i = 0; i < 40; ++i)
            recorder.TryFixedUpdate();
        recorder.mDeferredMessages.push_back({nullptr, Win32::WM_KEYUP, static_cast<uint32_t>('Q'), 0});
        recorder.DispatchDeferredMessage();
        for (int i = 0; i < 3; ++i)
            recorder.TryFixedUpdate();
        // The update count at which the crash is taken to happen.
        updates = recorder.mFixedUpdateCount;
        // With the last byte only partly filled, the crash's tail must continue in the middle of a
        // byte.
        ASSERT_NE(recorder.mDemoBuffer.GetDataBitLen() % 8, 0) << "the stream's last byte is partly filled";

        expectedStream.SetData(recorder.mDemoBuffer.GetDataPtr(), recorder.mDemoBuffer.GetDataLen());
        int32_t lastEvent = recorder.mLastDemoEventUpdate;
        Zest::Buffer tail = recorder.mDemoBuffer;
        // Builds the expected tail: the gap from the last event's update to the current one, then
        // a 0 bit and a filler code of kDemoSystemCodeBits bits.
        Zest::WriteDemoGap(tail, lastEvent, recorder.mFixedUpdateCount);
        tail.WriteBits(0, 1);
        tail.WriteBits(Zest::kDemoFiller, Zest::kDemoSystemCodeBits);
        expectedStream.SetData(tail.GetDataPtr(), tail.GetDataLen());

        // Saves as the crash handler would; true means the demo file was written.
        ASSERT_TRUE(recorder.SaveDemoAfterCrash());
        recorder.mRecordingDemo = false;
    }

    Tests::TestApp player;
    player.mDemoFileName = saved.string();
    std::string error;
    ASSERT_TRUE(player.LoadDemoFile(error)) << error;
    EXPECT_EQ(player.mRandomSeed, 4711u);
    // The loaded length must equal the updates recorded before the crash.
    EXPECT_EQ(player.mDemoLength, updates);
    ASSERT_EQ(player.mDemoMarkers.size(), 1u);
    EXPECT_EQ(player.mDemoMarkers[0].mName, "opening");
    // The whole stream is compared byte for byte, the partly filled last byte included.
    EXPECT_EQ(std::vector<uint8_t>(player.mDemoBuffer.GetDataPtr(),
                                   player.mDemoBuffer.GetDataPtr() + player.mDemoBuffer.GetDataLen()),
              std::vector<uint8_t>(expectedStream.GetDataPtr(), expectedStream.GetDataPtr() + expectedStream.GetDataLen()));

    player.mPlayingDemo = true;
    Tests::EventLog replayed;
    Tests::RecordingWidget widget("w", &replayed, 0, 0, 320, 240);
    player.mWidgetManager->AddWidget(&widget);
    player.mWidgetManager->SetFocus(&widget);
    // The extra five updates bound the loop, so a stream that never ends cannot run forever.
    for (int i = 0; i < updates + 5 && !player.IsDemoStreamEnded(); ++i) {
        player.ReplayDemoInput();
        player.TryFixedUpdate();
    }
    player.mWidgetManager->RemoveWidget(&widget);
    EXPECT_TRUE(player.IsDemoStreamEnded());
    // Only the widget's key events are kept, since other events depend on the update count.
    std::erase_if(replayed, [](const std::string& event) { return !event.starts_with("w:Key"); });
    EXPECT_EQ(replayed, (Tests::EventLog{"w:KeyDown 81", "w:KeyChar 113", "w:KeyUp 81"}));
    EXPECT_GE(player.mFixedUpdateCount, updates) << "the replay reached the crash's update";
}

} // namespace
