// Unhandled exceptions: the code table, the module table and the probes a filter uses, and
// real faults in forked children, whose filter sends what it saw through a pipe before the
// signal's previous handling ends the child.

#include "platform/win32/Exceptions.h"

#include "platform/win32/ExceptionSupport.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Library.h"
#include "platform/win32/SystemVersion.h"
#include "platform/win32/Threads.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Win32;

// ---------------------------------------------------------------------------------------
// What the children send and how they end.

enum class NoteFrom : int { Filter, PreviousHandler, MainThread };

// One message through the child's pipe: what a handler saw, or the main thread's own
// alternate stack.
struct Note {
    // Notes go through the pipe as raw bytes, so every field is plain data. The forked child
    // shares the parent's layout, and one Note is far smaller than PIPE_BUF, so each write arrives
    // whole and notes from two threads never interleave.
    NoteFrom from = NoteFrom::Filter;
    DWORD code = 0;
    int signal = 0;
    void* exceptionAddress = nullptr;
    void* faultAddress = nullptr;
    // What the faulting code touched (gTouched).
    void* touched = nullptr;
    uint64_t rip = 0;
    // The calling thread's alternate stack, and whether the code ran on it.
    bool onAlternateStack = false;
    bool localOnAlternateStack = false;
    uintptr_t stackLow = 0;
    size_t stackBytes = 0;
    pid_t thread = 0;
};

// The write end of the child's pipe.
int gNotes = -1;

// Where the child's fault touches memory, for the filter's note.
void* gTouched = nullptr;

// Queries the calling thread's alternate signal stack without changing it. SS_ONSTACK says the
// running signal was delivered on it, and the local's address shows whether this very frame lies
// in [ss_sp, ss_sp + ss_size): ss_sp 0x7000 with 0x4000 bytes holds 0x9ff0 but not 0xb000. The
// gettid syscall gives the kernel thread id, which equals the pid only on the main thread.
Note NoteOfThisThread(const NoteFrom from)
{
    Note note;
    note.from = from;
    stack_t stack = {};
    sigaltstack(nullptr, &stack);
    note.onAlternateStack = (stack.ss_flags & SS_ONSTACK) != 0;
    note.stackLow = reinterpret_cast<uintptr_t>(stack.ss_sp);
    note.stackBytes = stack.ss_size;
    const uintptr_t local = reinterpret_cast<uintptr_t>(&note);
    note.localOnAlternateStack = local >= note.stackLow && local < note.stackLow + note.stackBytes;
    note.thread = static_cast<pid_t>(syscall(SYS_gettid));
    return note;
}

// Called from signal handlers, so it uses only write and _exit. A short write ends the child with
// 93, which matches neither kSurvived nor a signal death, so the parent's checks fail rather than
// quietly miss a note.
void Send(const Note& note)
{
    if (write(gNotes, &note, sizeof note) != static_cast<ssize_t>(sizeof note))
        _exit(93);
}

// Copies what the platform put in the exception record and context, adds gTouched, and returns
// EXCEPTION_CONTINUE_SEARCH so the signal goes on to the action that was in place before the
// filter.
LONG RecordingFilter(EXCEPTION_POINTERS* const pointers)
{
    Note note = NoteOfThisThread(NoteFrom::Filter);
    note.code = pointers->ExceptionRecord->ExceptionCode;
    note.signal = pointers->ExceptionRecord->Signal;
    note.exceptionAddress = pointers->ExceptionRecord->ExceptionAddress;
    note.faultAddress = pointers->ExceptionRecord->FaultAddress;
    note.touched = gTouched;
    note.rip = pointers->ContextRecord->Rip;
    Send(note);
    return EXCEPTION_CONTINUE_SEARCH;
}

// A handler that was there before the filter: it notes the address and ends the child.
constexpr int kPreviousHandlerExit = 42;
// Exiting with kPreviousHandlerExit instead of returning lets the parent tell this handler's end
// from the default action, which kills by the signal.
void PreviousHandler(const int signal, siginfo_t* const info, void*)
{
    Note note = NoteOfThisThread(NoteFrom::PreviousHandler);
    note.signal = signal;
    note.faultAddress = info->si_addr;
    Send(note);
    _exit(kPreviousHandlerExit);
}

// Called before SetUnhandledExceptionFilter, so the action set here is the one the filter takes
// over as previous. With previousHandler false the default action replaces whatever the test
// process had.
void SetAction(const int signal, const bool previousHandler)
{
    struct sigaction action = {};
    if (previousHandler) {
        action.sa_sigaction = PreviousHandler;
        action.sa_flags = SA_SIGINFO;
    } else {
        action.sa_handler = SIG_DFL;
    }
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// A child that returns from its body exits with this.
constexpr int kSurvived = 91;

// What the parent learns of one child: its pid, its wait status, the notes in the order they came
// through the pipe, and its stderr.
struct ChildRun {
    pid_t pid = 0;
    int status = 0;
    std::vector<Note> notes;
    // What the child wrote to stderr.
    std::string errors;

    std::vector<Note> From(const NoteFrom from) const
    {
        std::vector<Note> found;
        for (const Note& note : notes) {
            if (note.from == from)
                found.push_back(note);
        }
        return found;
    }
};

// Forks and runs body in the child, whose notes go to the pipe and whose stderr goes to a
// temporary file. The parent reads whole notes until end of file, which comes only once every
// write end is closed, as when the child has exited. It then reaps the child and reads its stderr.
template <typename Body>
ChildRun RunChild(const Body& body)
{
    ChildRun run;
    int pipe[2];
    FILE* const errors = std::tmpfile();
    // On failure the test is marked failed and no child is forked.
    if (pipe2(pipe, O_CLOEXEC) != 0 || errors == nullptr) {
        ADD_FAILURE() << "cannot make the child's pipe and error file";
        return run;
    }
    // Flushes every stdio buffer before the fork, so text buffered in the parent is not written a
    // second time by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    // The child closes the read end and puts its stderr onto the temporary file. A body that
    // returns ends with _exit(kSurvived), which skips atexit handlers and the test framework's
    // teardown in the copy.
    if (child == 0) {
        close(pipe[0]);
        gNotes = pipe[1];
        dup2(fileno(errors), STDERR_FILENO);
        body();
        _exit(kSurvived);
    }
    // Without closing the parent's copy of the write end, the read below would never see end of
    // file.
    close(pipe[1]);
    run.pid = child;
    Note note;
    // A read that returns fewer bytes than a Note, including 0 at end of file, ends the loop.
    while (read(pipe[0], &note, sizeof note) == static_cast<ssize_t>(sizeof note))
        run.notes.push_back(note);
    close(pipe[0]);
    // Draining the pipe before waiting keeps a child that writes more than the pipe holds from
    // blocking while the parent waits for it.
    waitpid(child, &run.status, 0);
    // The child wrote through a descriptor that shares its file offset with the parent's. The
    // offset therefore sits at the end of the child's output and must go back to the start.
    std::rewind(errors);
    for (int c = std::fgetc(errors); c != EOF; c = std::fgetc(errors))
        run.errors += static_cast<char>(c);
    std::fclose(errors);
    return run;
}

// The signal's previous handling ended the child: the default action, or a sanitizer's
// handler, which reports the signal and exits with its own code.
testing::AssertionResult EndedBySignal(const ChildRun& run, const int signal)
{
    // Two kinds of end pass. One is being killed by the signal itself. The other is an exit with a
    // status other than 0 and kSurvived, together with a sanitizer report on stderr naming the
    // signal, such as text containing "Sanitizer: SEGV" or, for SIGSEGV only, "Sanitizer:
    // stack-overflow".
    if (WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal)
        return testing::AssertionSuccess();
    // Any signal not listed here is looked up as ABRT.
    const char* const name = signal == SIGSEGV ? "SEGV"
        : signal == SIGBUS                     ? "BUS"
        : signal == SIGFPE                     ? "FPE"
        : signal == SIGILL                     ? "ILL"
        : signal == SIGTRAP                    ? "TRAP"
                                               : "ABRT";
    const bool reported = run.errors.find(std::string("Sanitizer: ") + name) != std::string::npos
        || (signal == SIGSEGV && run.errors.find("Sanitizer: stack-overflow") != std::string::npos);
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0 && WEXITSTATUS(run.status) != kSurvived && reported)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "wait status " << run.status << ", stderr:\n" << run.errors;
}

// Only an exit with status 0 passes; child bodies that test for success end with _exit(0), unlike
// the kSurvived exit RunChild gives a returning body.
testing::AssertionResult ExitedCleanly(const ChildRun& run)
{
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "wait status " << run.status << ", stderr:\n" << run.errors;
}

// ---------------------------------------------------------------------------------------
// Faults that get past the sanitizers' checks and happen for real.

size_t PageBytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// A page without access: a store into it passes the sanitizers' shadow check and faults.
char* PageWithoutAccess()
{
    // A page with no access at all, so any read or write into it raises SIGSEGV. A failure to map
    // ends the child with 94, which the fault tests do not take as the expected end.
    void* const page = mmap(nullptr, PageBytes(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        _exit(94);
    return static_cast<char*>(page);
}

void StoreIntoPageWithoutAccess()
{
    char* const page = PageWithoutAccess();
    // gTouched is set before the store, so a filter running during the fault can report the exact
    // address, 8 bytes into the page. The volatile access keeps the compiler from dropping a store
    // that nothing reads.
    gTouched = page + 8;
    *static_cast<volatile char*>(gTouched) = 1;
}

// A read of a file mapping past the file's end.
void ReadPastMappedFileEnd()
{
    // The temporary file is empty, so the mapped page has no file bytes behind it and reading its
    // first byte raises SIGBUS rather than SIGSEGV. A failed open or map ends the child with 94.
    FILE* const file = std::tmpfile();
    void* const mapping = file == nullptr ? MAP_FAILED : mmap(nullptr, PageBytes(), PROT_READ, MAP_SHARED, fileno(file), 0);
    if (mapping == MAP_FAILED)
        _exit(94);
    gTouched = mapping;
    static_cast<void>(*static_cast<volatile const char*>(gTouched));
}

// Division instructions, so that the sanitizers' division check is not involved.
void DivideByZero()
{
    // divl divides edx:eax, here 0:1, by the zero held in a register. The processor's divide error
    // reaches the process as SIGFPE with code FPE_INTDIV.
    unsigned low = 1;
    unsigned high = 0;
    const unsigned zero = 0;
    asm volatile("divl %2" : "+a"(low), "+d"(high) : "r"(zero));
}

// ud2 raises SIGILL. int3 raises SIGTRAP, which the code table maps to EXCEPTION_BREAKPOINT
// whether its code is TRAP_BRKPT or SI_KERNEL.
void ExecuteUndefinedInstruction() { asm volatile("ud2"); }

void ExecuteBreakpoint() { asm volatile("int3"); }

// Deep enough to overflow any thread's stack.
int Recurse(const int depth)
{
    // The volatile frame and the use of frame[0] after the call keep each level a real call with
    // its own 512 bytes. 2^30 levels would need at least 512 GiB of stack.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return depth == 0 ? frame[0] : Recurse(depth - 1) + frame[0];
}

void OverflowStack() { static_cast<void>(Recurse(1 << 30)); }

void Throw() { throw std::runtime_error("nothing catches this"); }

// An exception leaving a function that may not throw ends in std::terminate.
void LeaveNoexceptByException() noexcept { Throw(); }

// std::abort raises SIGABRT outside std::terminate, which the table maps to STATUS_FATAL_APP_EXIT.
void Abort() { std::abort(); }

// ---------------------------------------------------------------------------------------
// The code table.

TEST(ExceptionCodes, EachSignalAndItsCauseGiveTheCodeOfThePlatform)
{
    // Each case gives a signal number, its si_code and whether std::terminate is running, and
    // expects the platform's exception code for them.
    struct Case {
        int signal;
        int code;
        bool terminate;
        DWORD expected;
    };
    // SIGABRT from SI_TKILL gives STATUS_FATAL_APP_EXIT, but the same signal during termination
    // gives EXCEPTION_CPP_UNHANDLED. SI_USER on SIGFPE, a signal sent by kill rather than raised
    // by a fault, gives an invalid floating-point operation.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_ACCERR, false, EXCEPTION_ACCESS_VIOLATION},
        {SIGBUS, BUS_ADRALN, false, EXCEPTION_DATATYPE_MISALIGNMENT},
        {SIGBUS, BUS_ADRERR, false, EXCEPTION_IN_PAGE_ERROR},
        {SIGBUS, BUS_OBJERR, false, EXCEPTION_IN_PAGE_ERROR},
        {SIGFPE, FPE_INTDIV, false, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, false, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, false, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTOVF, false, EXCEPTION_FLT_OVERFLOW},
        {SIGFPE, FPE_FLTUND, false, EXCEPTION_FLT_UNDERFLOW},
        {SIGFPE, FPE_FLTRES, false, EXCEPTION_FLT_INEXACT_RESULT},
        {SIGFPE, FPE_FLTINV, false, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGFPE, FPE_FLTSUB, false, EXCEPTION_ARRAY_BOUNDS_EXCEEDED},
        {SIGFPE, SI_USER, false, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGILL, ILL_PRVOPC, false, EXCEPTION_PRIV_INSTRUCTION},
        {SIGILL, ILL_PRVREG, false, EXCEPTION_PRIV_INSTRUCTION},
        {SIGILL, ILL_ILLOPN, false, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_BADSTK, false, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGTRAP, TRAP_TRACE, false, EXCEPTION_SINGLE_STEP},
        {SIGTRAP, TRAP_BRKPT, false, EXCEPTION_BREAKPOINT},
        {SIGTRAP, SI_KERNEL, false, EXCEPTION_BREAKPOINT},
        {SIGABRT, SI_TKILL, false, STATUS_FATAL_APP_EXIT},
        {SIGABRT, SI_TKILL, true, EXCEPTION_CPP_UNHANDLED},
        // Only an abort tells std::terminate apart.
        {SIGSEGV, SEGV_MAPERR, true, EXCEPTION_ACCESS_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " code " << c.code << " terminate " << c.terminate);
        EXPECT_EQ(ExceptionCodeForSignal(c.signal, c.code, c.terminate), c.expected);
    }
}

// ---------------------------------------------------------------------------------------
// The module table.

// What the module's file says of one section, read here on its own.
struct SectionFacts {
    std::string name;
    uint64_t bytes = 0;
};

// Reads the ELF header, then the section header at e_shoff + index * sizeof(Elf64_Shdr), e.g.
// 0x3000 + 14 * 64 = 0x3380 for index 14. It then reads the section-name table's header at
// e_shstrndx. The name is read as 64 bytes from that table's offset plus sh_name and ends at its
// first NUL. Any failed read leaves the stream failed and gives an empty name and zero bytes.
SectionFacts ReadSectionFacts(const std::string& path, const DWORD index)
{
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header = {};
    file.read(reinterpret_cast<char*>(&header), sizeof header);
    const auto readSection = [&](const size_t number) {
        Elf64_Shdr section = {};
        file.seekg(static_cast<std::streamoff>(header.e_shoff + number * sizeof(Elf64_Shdr)));
        file.read(reinterpret_cast<char*>(&section), sizeof section);
        return section;
    };
    const Elf64_Shdr section = readSection(index);
    const Elf64_Shdr names = readSection(header.e_shstrndx);
    std::string name(64, '\0');
    file.seekg(static_cast<std::streamoff>(names.sh_offset + section.sh_name));
    file.read(name.data(), static_cast<std::streamsize>(name.size()));
    if (!file)
        return {};
    return {name.c_str(), section.sh_size};
}

// found mirrors the lookup's return value; the other fields hold whatever the lookup wrote.
struct LogicalAddress {
    bool found = false;
    std::string module;
    DWORD section = 0;
    DWORD offset = 0;
};

// The module's path goes into a 4096-byte buffer and is then copied into located.module.
LogicalAddress Locate(const void* const address)
{
    LogicalAddress located;
    char module[4096];
    located.found = GetModuleLogicalAddress(address, module, sizeof module, &located.section, &located.offset);
    located.module = module;
    return located;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ExecutablePath()
{
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// noinline keeps each function a body of its own at a fixed place in the executable's code, so
// both addresses lie in its code section.
__attribute__((noinline)) int CodeOfTheTestProgram(const int value) { return value * 3 + 1; }
__attribute__((noinline)) int MoreCodeOfTheTestProgram(const int value) { return value * 5 + 2; }
// A zero-initialized global lands in .bss, a section with no bytes in the file.
int gZeroedDataOfTheTestProgram[16];

TEST(ModuleLogicalAddress, NamesTheTestProgramTheSectionAndTheOffsetInIt)
{
    // Each module test refreshes first so the table holds the modules loaded now.
    RefreshModuleTable();
    const auto* const code = reinterpret_cast<const char*>(&CodeOfTheTestProgram);
    const LogicalAddress located = Locate(code);
    ASSERT_TRUE(located.found);
    EXPECT_EQ(located.module, ExecutablePath());
    // ELF section 0 is the null entry, so a real section has an index of at least 1.
    EXPECT_GT(located.section, 0u);
    const SectionFacts facts = ReadSectionFacts(located.module, located.section);
    EXPECT_EQ(facts.name, ".text");
    EXPECT_LT(located.offset, facts.bytes);

    // Two places in one section lie as far apart as their offsets.
    const auto* const moreCode = reinterpret_cast<const char*>(&MoreCodeOfTheTestProgram);
    const LogicalAddress more = Locate(moreCode);
    ASSERT_TRUE(more.found);
    EXPECT_EQ(more.section, located.section);
    // If code sits at offset 0x120 and moreCode lies 0x40 bytes later, more.offset must be 0x160,
    // because offsets count from the section's start in memory.
    EXPECT_EQ(static_cast<ptrdiff_t>(more.offset) - static_cast<ptrdiff_t>(located.offset), moreCode - code);

    const LogicalAddress data = Locate(&gZeroedDataOfTheTestProgram[3]);
    ASSERT_TRUE(data.found);
    EXPECT_EQ(ReadSectionFacts(data.module, data.section).name, ".bss");
}

TEST(ModuleLogicalAddress, NamesThePlatformLibraryForItsOwnCode)
{
    RefreshModuleTable();
    const LogicalAddress located = Locate(reinterpret_cast<const void*>(&GetModuleLogicalAddress));
    ASSERT_TRUE(located.found);
    EXPECT_TRUE(EndsWith(located.module, "/libplatform_win32.so")) << located.module;
    const SectionFacts facts = ReadSectionFacts(located.module, located.section);
    EXPECT_EQ(facts.name, ".text");
    EXPECT_LT(located.offset, facts.bytes);
}

TEST(ModuleLogicalAddress, ASectionEndsBeforeTheByteAfterItsSize)
{
    RefreshModuleTable();
    const auto* const code = reinterpret_cast<const char*>(&CodeOfTheTestProgram);
    const LogicalAddress located = Locate(code);
    ASSERT_TRUE(located.found);
    const uint64_t bytes = ReadSectionFacts(located.module, located.section).bytes;
    // The section's start in memory, at offset 0.
    const char* const start = code - located.offset;

    const LogicalAddress last = Locate(start + bytes - 1);
    EXPECT_TRUE(last.found);
    EXPECT_EQ(last.section, located.section);
    EXPECT_EQ(last.offset, bytes - 1);
    const LogicalAddress after = Locate(start + bytes);
    // The byte just past the size belongs to no section or to another one, never to this one at
    // offset bytes.
    EXPECT_FALSE(after.found && after.section == located.section) << "offset " << after.offset;
}

TEST(ModuleLogicalAddress, AnAddressOutsideEveryModuleGivesFalseAnEmptyNameAndZeros)
{
    RefreshModuleTable();
    // Mapping and then unmapping a page gives an address known to hold nothing; null and the top
    // of the address space are tried too.
    void* const page = mmap(nullptr, PageBytes(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    munmap(page, PageBytes());
    for (const void* const address : {static_cast<const void*>(page), static_cast<const void*>(nullptr), reinterpret_cast<const void*>(UINTPTR_MAX)}) {
        SCOPED_TRACE(address);
        char module[16];
        // The buffer is filled with 'x' and the outputs with 7, so the checks show that a failed
        // lookup still writes an empty string and zeros.
        std::memset(module, 'x', sizeof module);
        DWORD section = 7;
        DWORD offset = 7;
        EXPECT_FALSE(GetModuleLogicalAddress(address, module, sizeof module, &section, &offset));
        EXPECT_STREQ(module, "");
        EXPECT_EQ(section, 0u);
        EXPECT_EQ(offset, 0u);
    }
}

TEST(ModuleLogicalAddress, ALongPathIsCutToTheBufferAndEndsInNul)
{
    RefreshModuleTable();
    const void* const code = reinterpret_cast<const void*>(&CodeOfTheTestProgram);
    const std::string path = ExecutablePath();
    ASSERT_GT(path.size(), 4u);
    char module[8];
    std::memset(module, 'x', sizeof module);
    DWORD section = 0;
    // With a size of 5 the path is cut to 4 characters and a NUL, e.g. "/tmp" of a path under
    // /tmp. module[5] keeps its 'x', so nothing past the given size is written, and a null offset
    // pointer is accepted.
    EXPECT_TRUE(GetModuleLogicalAddress(code, module, 5, &section, nullptr));
    EXPECT_EQ(std::string(module), path.substr(0, 4));
    EXPECT_EQ(module[5], 'x');
    EXPECT_GT(section, 0u);

    char one = 'x';
    // A one-byte buffer gets only the NUL.
    EXPECT_TRUE(GetModuleLogicalAddress(code, &one, 1, nullptr, nullptr));
    EXPECT_EQ(one, '\0');
    // A null buffer with size 0 still gives the section.
    EXPECT_TRUE(GetModuleLogicalAddress(code, nullptr, 0, &section, nullptr));
}

// Each refresh builds the table that is not in use, the two tables' storage in turn, while
// lookups go on. They look for the library loaded last, whose sections come last in the
// table, so that each lookup reads most of it.
TEST(ModuleLogicalAddress, LookupsDuringRefreshesAlwaysFindAWholeTable)
{
    // Loaded by its .dll name; the answer from one quiet lookup is what every lookup during the
    // refreshes must match.
    const HMODULE library = LoadLibraryA("testlib.dll");
    ASSERT_NE(library, nullptr);
    const auto code = reinterpret_cast<const void*>(GetProcAddress(library, "TestAdd"));
    RefreshModuleTable();
    const LogicalAddress expected = Locate(code);
    EXPECT_TRUE(expected.found);

    // Two threads look up the same address while the main thread refreshes 200 times. A lookup
    // that saw a half-built table would miss or give another module, section or offset, and counts
    // as wrong.
    std::atomic<bool> refreshing{true};
    std::atomic<int> wrong{0};
    std::atomic<int> lookups{0};
    const auto lookUp = [&] {
        while (refreshing.load()) {
            const LogicalAddress located = Locate(code);
            if (!located.found || located.module != expected.module || located.section != expected.section
                || located.offset != expected.offset)
                ++wrong;
            ++lookups;
        }
    };
    std::thread first(lookUp);
    std::thread second(lookUp);
    for (int refresh = 0; refresh < 200; ++refresh)
        RefreshModuleTable();
    refreshing.store(false);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0) << "of " << lookups.load();
    // Freed and refreshed so later tests see a table without it.
    FreeLibrary(library);
    RefreshModuleTable();
}

TEST(ModuleLogicalAddress, LibrariesLoadedAndFreedWhileAFilterIsInstalledComeAndGo)
{
    // Runs in a child because the filter stays installed for the rest of the process. With a
    // filter installed, loading and freeing the library must show in lookups without a
    // RefreshModuleTable call; exits 95 to 97 name the step that failed.
    const ChildRun run = RunChild([] {
        SetUnhandledExceptionFilter(RecordingFilter);
        const HMODULE library = LoadLibraryA("testlib.dll");
        const auto add = reinterpret_cast<const void*>(GetProcAddress(library, "TestAdd"));
        if (add == nullptr)
            _exit(95);
        const LogicalAddress loaded = Locate(add);
        if (!loaded.found || !EndsWith(loaded.module, "/testlib.so") || loaded.section == 0) {
            std::fprintf(stderr, "after loading: found %d in %s\n", loaded.found, loaded.module.c_str());
            _exit(96);
        }
        FreeLibrary(library);
        const LogicalAddress freed = Locate(add);
        if (freed.found) {
            std::fprintf(stderr, "after freeing: still found in %s\n", freed.module.c_str());
            _exit(97);
        }
        _exit(0);
    });
    EXPECT_TRUE(ExitedCleanly(run));
}

// ---------------------------------------------------------------------------------------
// Probing memory.

TEST(BadReadPointer, TellsReadableMemoryFromPagesWithoutAccessAndUnmappedOnes)
{
    // Each of the three pages is one system page long; the middle one becomes the page without
    // access.
    const size_t page = PageBytes();
    // Three pages: readable, without access, readable; then the first is unmapped below.
    auto* const pages =
        static_cast<char*>(mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    const int local = 5;
    std::vector<char> large(5 * page + 17);

    struct Case {
        const char* what;
        const void* address;
        size_t size;
        BOOL bad;
    };
    // pages + page - 4 with 8 bytes covers the last 4 readable bytes and the first 4 bytes without
    // access, so it is bad. Zero bytes are bad at null but not at the page without access, and a
    // range that would wrap past the top of the address space is bad.
    const Case cases[] = {
        {"a local", &local, sizeof local, 0},
        {"a block over several pages", large.data(), large.size(), 0},
        {"a whole readable page", pages, page, 0},
        {"the last byte before the page without access", pages + page - 1, 1, 0},
        {"a range that runs into the page without access", pages + page - 4, 8, 1},
        {"the page without access", pages + page, 1, 1},
        {"a range over the page without access", pages, 3 * page, 1},
        {"null", nullptr, 4, 1},
        {"null with no bytes", nullptr, 0, 1},
        {"no bytes at a page without access", pages + page, 0, 0},
        {"a range past the top of the address space", reinterpret_cast<const void*>(UINTPTR_MAX - 3), 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsBadReadPtr(c.address, c.size), c.bad);
    }
    // Once the first page is unmapped it reads as bad, while the third page stays readable.
    munmap(pages, page);
    EXPECT_EQ(IsBadReadPtr(pages, 1), 1);
    EXPECT_EQ(IsBadReadPtr(pages + 2 * page, page), 0);
    munmap(pages + 2 * page, page);
    munmap(pages + page, page);
}

// ---------------------------------------------------------------------------------------
// The system's version.

TEST(SystemVersion, GivesTheKernelsReleaseNumbersAndItsBuildText)
{
    utsname system = {};
    ASSERT_EQ(uname(&system), 0);
    OSVERSIONINFOA info;
    ASSERT_EQ(GetVersionExA(&info), 1);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    // The release is read as major.minor.build: "5.15.2-extra" gives 5, 15 and 2. A release with
    // only two numbers leaves build at 0, which the check then expects.
    ASSERT_GE(std::sscanf(system.release, "%u.%u.%u", &major, &minor, &build), 2) << system.release;
    EXPECT_EQ(info.dwMajorVersion, major) << system.release;
    EXPECT_EQ(info.dwMinorVersion, minor) << system.release;
    EXPECT_EQ(info.dwBuildNumber, build) << system.release;
    // szCSDVersion holds the kernel's version text, cut to its buffer less one byte for the NUL.
    EXPECT_EQ(std::string(info.szCSDVersion), std::string(system.version).substr(0, sizeof info.szCSDVersion - 1));
}

TEST(SystemVersion, RefusesANullPointerAndAWrongSize)
{
    // Clearing the last error first shows that ERROR_INVALID_PARAMETER comes from this call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetVersionExA(nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    OSVERSIONINFOA info;
    // A size one byte short of the structure is refused with 0.
    info.dwOSVersionInfoSize = sizeof info - 1;
    EXPECT_EQ(GetVersionExA(&info), 0);
    EXPECT_EQ(info.dwMajorVersion, 0u);
}

// ---------------------------------------------------------------------------------------
// Faults in children.

struct FaultCase {
    const char* what;
    void (*fault)();
    int signal;
    DWORD code;
    // Whether the filter must name the address that gTouched holds.
    bool touches;
};

// Stack overflow arrives as SIGSEGV but must be reported as EXCEPTION_STACK_OVERFLOW. Only the
// page store and the mapped-file read have a data address to compare with gTouched.
const FaultCase kFaults[] = {
    {"a store into a page without access", StoreIntoPageWithoutAccess, SIGSEGV, EXCEPTION_ACCESS_VIOLATION, true},
    {"a stack overflow", OverflowStack, SIGSEGV, EXCEPTION_STACK_OVERFLOW, false},
    {"a read past a mapped file's end", ReadPastMappedFileEnd, SIGBUS, EXCEPTION_IN_PAGE_ERROR, true},
    {"an integer division by zero", DivideByZero, SIGFPE, EXCEPTION_INT_DIVIDE_BY_ZERO, false},
    {"an undefined instruction", ExecuteUndefinedInstruction, SIGILL, EXCEPTION_ILLEGAL_INSTRUCTION, false},
    {"a breakpoint", ExecuteBreakpoint, SIGTRAP, EXCEPTION_BREAKPOINT, false},
    {"an abort", Abort, SIGABRT, STATUS_FATAL_APP_EXIT, false},
    {"an exception that nothing catches", LeaveNoexceptByException, SIGABRT, EXCEPTION_CPP_UNHANDLED, false},
};

// The filter's note of a fault on the calling thread's own alternate stack.
void ExpectReported(const ChildRun& run, const FaultCase& fault)
{
    // There must be exactly one filter note whose code and signal match the case and whose
    // exception address equals the context's instruction pointer. The filter must have run with
    // its frame on the thread's alternate stack of AlternateStack::kBytes, the stack a filter
    // still has after a stack overflow.
    const std::vector<Note> reports = run.From(NoteFrom::Filter);
    ASSERT_EQ(reports.size(), 1u) << run.errors;
    const Note& report = reports.front();
    EXPECT_EQ(report.code, fault.code);
    EXPECT_EQ(report.signal, fault.signal);
    EXPECT_NE(report.rip, 0u);
    EXPECT_EQ(report.exceptionAddress, reinterpret_cast<void*>(report.rip));
    if (fault.touches) {
        EXPECT_NE(report.touched, nullptr);
        EXPECT_EQ(report.faultAddress, report.touched);
    }
    EXPECT_TRUE(report.onAlternateStack);
    EXPECT_TRUE(report.localOnAlternateStack);
    EXPECT_EQ(report.stackBytes, AlternateStack::kBytes);
}

// Each case runs in a fresh child. The first note must come from the main thread, whose thread id
// equals the pid, and the child must then end by the signal's previous action.
TEST(UnhandledExceptionFilter, SeesEachFaultOfTheMainThreadThenItsSignalEndsTheProcess)
{
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        const ChildRun run = RunChild([&] {
            SetUnhandledExceptionFilter(RecordingFilter);
            fault.fault();
        });
        ExpectReported(run, fault);
        if (!run.notes.empty()) {
            EXPECT_EQ(run.notes.front().thread, run.pid);
        }
        EXPECT_TRUE(EndedBySignal(run, fault.signal));
    }
}

// Thread entry for CreateThread; the FaultCase arrives as the thread's parameter.
DWORD FaultOnThisThread(void* const fault)
{
    static_cast<const FaultCase*>(fault)->fault();
    return 0;
}

TEST(UnhandledExceptionFilter, SeesFaultsOfAThreadThatCreateThreadStartedOnThatThreadsOwnStack)
{
    // Only the page store and the stack overflow are run on a second thread.
    for (const FaultCase& fault : {kFaults[0], kFaults[1]}) {
        SCOPED_TRACE(fault.what);
        const ChildRun run = RunChild([&] {
            SetUnhandledExceptionFilter(RecordingFilter);
            // The main thread sends its own alternate stack before the second thread starts, so
            // the two can be compared.
            Send(NoteOfThisThread(NoteFrom::MainThread));
            const HANDLE thread = CreateThread(nullptr, 0, FaultOnThisThread, const_cast<FaultCase*>(&fault), 0, nullptr);
            WaitForSingleObject(thread, INFINITE);
        });
        ExpectReported(run, fault);
        EXPECT_TRUE(EndedBySignal(run, fault.signal));
        const std::vector<Note> main = run.From(NoteFrom::MainThread);
        const std::vector<Note> reports = run.From(NoteFrom::Filter);
        ASSERT_EQ(main.size(), 1u);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(main.front().thread, run.pid);
        EXPECT_NE(reports.front().thread, run.pid);
        // The main thread has an alternate stack of kBytes, and the faulting thread's starts
        // elsewhere, so each thread runs its handler on a stack of its own.
        EXPECT_EQ(main.front().stackBytes, AlternateStack::kBytes);
        EXPECT_NE(reports.front().stackLow, main.front().stackLow);
    }
}

TEST(AlternateStack, IsTheThreadsWhileItLivesAndThenTheOneBeforeIsBack)
{
    // Runs on a fresh std::thread so the test thread's own alternate stack is never touched.
    std::thread([] {
        stack_t before = {};
        sigaltstack(nullptr, &before);
        {
            const AlternateStack stack;
            EXPECT_TRUE(stack.Active());
            EXPECT_TRUE(AlternateStack::CallingThreadHasOne());
            stack_t during = {};
            sigaltstack(nullptr, &during);
            EXPECT_EQ(during.ss_size, AlternateStack::kBytes);
            EXPECT_NE(during.ss_sp, before.ss_sp);
            // Its lowest page is the guard.
            EXPECT_TRUE(IsBadReadPtr(static_cast<char*>(during.ss_sp) - 1, 1));
            EXPECT_FALSE(IsBadReadPtr(during.ss_sp, during.ss_size));
        }
        EXPECT_FALSE(AlternateStack::CallingThreadHasOne());
        stack_t after = {};
        sigaltstack(nullptr, &after);
        EXPECT_EQ(after.ss_flags, before.ss_flags);
        // While the earlier stack was disabled, its address and size carry no meaning, so then
        // only its flags are compared.
        if ((before.ss_flags & SS_DISABLE) == 0) {
            EXPECT_EQ(after.ss_sp, before.ss_sp);
            EXPECT_EQ(after.ss_size, before.ss_size);
        }
    }).join();
}

TEST(AlternateStack, ThreadsThatCreateThreadStartsHaveOneWithoutAFilter)
{
    // No filter is installed in this child, yet the thread that CreateThread starts has an
    // alternate stack of kBytes; the capture-free lambda converts to the thread function pointer.
    const ChildRun run = RunChild([] {
        const HANDLE thread = CreateThread(
            nullptr, 0,
            [](void*) -> DWORD {
                Send(NoteOfThisThread(NoteFrom::MainThread));
                return 0;
            },
            nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        _exit(0);
    });
    EXPECT_TRUE(ExitedCleanly(run));
    ASSERT_EQ(run.notes.size(), 1u);
    EXPECT_EQ(run.notes.front().stackBytes, AlternateStack::kBytes);
    EXPECT_NE(run.notes.front().thread, run.pid);
}

// The action in place before the install takes the signal after the filter: the default
// action, or a handler of the program's own, which sees the same fault.
TEST(UnhandledExceptionFilter, HandsTheSignalToItsPreviousActionAfterTheFilter)
{
    // The page store, the division, the breakpoint and the abort each run twice: once with the
    // default action and once with PreviousHandler in place before the install.
    for (const FaultCase& fault : {kFaults[0], kFaults[3], kFaults[5], kFaults[6]}) {
        SCOPED_TRACE(fault.what);
        const ChildRun byDefault = RunChild([&] {
            SetAction(fault.signal, false);
            SetUnhandledExceptionFilter(RecordingFilter);
            fault.fault();
        });
        EXPECT_EQ(byDefault.From(NoteFrom::Filter).size(), 1u);
        // With the default action, the child is killed by the fault's own signal after the single
        // filter note.
        EXPECT_TRUE(WIFSIGNALED(byDefault.status) && WTERMSIG(byDefault.status) == fault.signal)
            << "wait status " << byDefault.status << "\n" << byDefault.errors;

        const ChildRun byHandler = RunChild([&] {
            SetAction(fault.signal, true);
            SetUnhandledExceptionFilter(RecordingFilter);
            fault.fault();
        });
        // With a handler in place, the filter's note comes first and then the previous handler's
        // for the same signal. The child ends with the handler's exit status.
        ASSERT_EQ(byHandler.notes.size(), 2u) << byHandler.errors;
        EXPECT_EQ(byHandler.notes[0].from, NoteFrom::Filter);
        EXPECT_EQ(byHandler.notes[1].from, NoteFrom::PreviousHandler);
        EXPECT_EQ(byHandler.notes[1].signal, fault.signal);
        if (fault.touches) {
            EXPECT_EQ(byHandler.notes[1].faultAddress, byHandler.notes[0].touched);
        }
        EXPECT_TRUE(WIFEXITED(byHandler.status) && WEXITSTATUS(byHandler.status) == kPreviousHandlerExit)
            << "wait status " << byHandler.status << "\n" << byHandler.errors;
    }
}

TEST(UnhandledExceptionFilter, UninstallingPutsThePreviousActionsBackAndReturnsTheFilter)
{
    // Installing the first filter returns null and uninstalling returns it; exit 98 marks either
    // failure or a missing terminate handler. After uninstalling, the store reaches
    // PreviousHandler directly, so the only note is its own.
    const ChildRun run = RunChild([] {
        SetAction(SIGSEGV, true);
        const bool firstReplacesNothing = SetUnhandledExceptionFilter(RecordingFilter) == nullptr;
        const bool uninstallReturnsIt = SetUnhandledExceptionFilter(nullptr) == RecordingFilter;
        if (!firstReplacesNothing || !uninstallReturnsIt || std::get_terminate() == nullptr)
            _exit(98);
        StoreIntoPageWithoutAccess();
    });
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == kPreviousHandlerExit) << run.status;
    ASSERT_EQ(run.notes.size(), 1u);
    EXPECT_EQ(run.notes.front().from, NoteFrom::PreviousHandler);
}

TEST(UnhandledExceptionFilter, LeavesTerminationAndInterruptionAlone)
{
    // SIGTERM and SIGINT reach no filter and keep their default action, which kills the child.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const ChildRun run = RunChild([&] {
            SetUnhandledExceptionFilter(RecordingFilter);
            raise(signal);
        });
        EXPECT_TRUE(run.notes.empty());
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal) << run.status;
    }
}

// The unhandled exception's own text comes from the terminate handler that was there before.
TEST(UnhandledExceptionFilter, AnUncaughtExceptionIsStillPrintedByTheStandardHandler)
{
    // The filter reports EXCEPTION_CPP_UNHANDLED, and the exception's message still reaches
    // stderr, which run.errors captures.
    const ChildRun run = RunChild([] {
        SetUnhandledExceptionFilter(RecordingFilter);
        LeaveNoexceptByException();
    });
    ASSERT_EQ(run.notes.size(), 1u);
    EXPECT_EQ(run.notes.front().code, EXCEPTION_CPP_UNHANDLED);
    EXPECT_NE(run.errors.find("nothing catches this"), std::string::npos) << run.errors;
}

// A filter that faults itself cannot finish its report: the fault's own previous action ends
// the process.
LONG FaultingFilter(EXCEPTION_POINTERS* const pointers)
{
    // The note is sent before the second fault, so it reaches the parent.
    RecordingFilter(pointers);
    StoreIntoPageWithoutAccess();
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(UnhandledExceptionFilter, AFaultInsideTheFilterEndsTheProcess)
{
    const ChildRun run = RunChild([] {
        // SIGSEGV keeps its default action, so the fault inside the filter kills the child with
        // SIGSEGV. The single note names the SIGABRT that started the report.
        SetAction(SIGSEGV, false);
        SetUnhandledExceptionFilter(FaultingFilter);
        std::abort();
    });
    ASSERT_EQ(run.notes.size(), 1u);
    EXPECT_EQ(run.notes.front().signal, SIGABRT);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSEGV) << run.status << "\n" << run.errors;
}

// A second thread that faults during a report waits for it and then goes to its signal's
// previous action unreported.
std::atomic<bool> gFirstReportRuns{false};
std::atomic<bool> gSecondThreadFaults{false};

// Polls every millisecond, 1000 * 1000 nanoseconds, until the flag is set.
void WaitFor(const std::atomic<bool>& flag)
{
    const timespec pause = {0, 1000 * 1000};
    while (!flag.load())
        nanosleep(&pause, nullptr);
}

// Sends its note, then lets the second thread fault while this report is still running.
LONG SlowFilter(EXCEPTION_POINTERS* const pointers)
{
    RecordingFilter(pointers);
    gFirstReportRuns.store(true);
    WaitFor(gSecondThreadFaults);
    // Long enough for the second thread to reach the handler; should it not, its fault
    // still goes to the previous action, as the signal's action is put back by then.
    const timespec grace = {0, 200 * 1000 * 1000};
    nanosleep(&grace, nullptr);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Waits until the first report runs, then faults on this thread.
DWORD FaultDuringTheFirstReport(void*)
{
    WaitFor(gFirstReportRuns);
    gSecondThreadFaults.store(true);
    StoreIntoPageWithoutAccess();
    return 0;
}

TEST(UnhandledExceptionFilter, ReportsOneFaultAtATime)
{
    // abort on the main thread starts the one report, and the second thread's SIGSEGV arrives
    // during it without a second filter note. The child then ends by the abort or by
    // PreviousHandler's exit 42 for the store, whichever action runs first.
    const ChildRun run = RunChild([] {
        SetAction(SIGSEGV, true);
        SetUnhandledExceptionFilter(SlowFilter);
        CreateThread(nullptr, 0, FaultDuringTheFirstReport, nullptr, 0, nullptr);
        std::abort();
    });
    const std::vector<Note> reports = run.From(NoteFrom::Filter);
    ASSERT_EQ(reports.size(), 1u) << run.errors;
    EXPECT_EQ(reports.front().signal, SIGABRT);
    EXPECT_TRUE(EndedBySignal(run, SIGABRT) || (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kPreviousHandlerExit))
        << run.status;
}

// A handler that was there before the filter and lets the program go on: after a
// breakpoint, the program runs on past it.
void ContinuingHandler(const int signal, siginfo_t* const info, void*)
{
    // Returns instead of exiting. int3 is a trap whose saved instruction pointer lies past the
    // instruction, so the program continues after the breakpoint.
    Note note = NoteOfThisThread(NoteFrom::PreviousHandler);
    note.signal = signal;
    Send(note);
}

// Thread entry that faults with a store into a page without access.
DWORD FaultOnAThread(void*)
{
    StoreIntoPageWithoutAccess();
    return 0;
}

// Once a report was given, a later fault on any thread goes to its previous action without
// a second report that would replace the first.
TEST(UnhandledExceptionFilter, AfterItsReportTheProcessGivesNoOther)
{
    // SIGTRAP gets ContinuingHandler and SIGSEGV gets PreviousHandler before the filter is
    // installed. The breakpoint yields the one report and then ContinuingHandler's note. The
    // thread's store then goes straight to PreviousHandler, so three notes arrive in all and the
    // child exits with 42.
    const ChildRun run = RunChild([] {
        struct sigaction action = {};
        action.sa_sigaction = ContinuingHandler;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTRAP, &action, nullptr);
        SetAction(SIGSEGV, true);
        SetUnhandledExceptionFilter(RecordingFilter);
        ExecuteBreakpoint();
        const HANDLE thread = CreateThread(nullptr, 0, FaultOnAThread, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
    });
    const std::vector<Note> reports = run.From(NoteFrom::Filter);
    ASSERT_EQ(reports.size(), 1u) << run.errors;
    EXPECT_EQ(reports.front().signal, SIGTRAP);
    const std::vector<Note> previous = run.From(NoteFrom::PreviousHandler);
    ASSERT_EQ(previous.size(), 2u) << run.errors;
    EXPECT_EQ(previous[0].signal, SIGTRAP);
    EXPECT_EQ(previous[1].signal, SIGSEGV);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == kPreviousHandlerExit) << run.status;
}

} // namespace
