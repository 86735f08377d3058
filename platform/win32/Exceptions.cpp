// The fault handler. It runs on the faulting thread's alternate stack with the signal
// blocked, and only one thread reports at a time:
// - the first thread takes the report, hands the filter the exception record and its
//   registers, then puts the signal's previous action back;
// - another thread that faults meanwhile waits until that report is over (usually the
//   filter replaces the process first) and then puts its signal's previous action back;
//   so does any fault after the report: the process gives one;
// - a fault of another signal inside the filter puts that signal's previous action back at
//   once, so that the process ends on it; one of the same signal, blocked while its handler
//   runs, is ended by the kernel's default action.
// In each case the handler ends by letting the signal arrive again: a memory, instruction
// or arithmetic fault does so by itself when the handler returns to the faulting
// instruction, and a sent signal (kill, raise, abort) or a trap is raised once more. With
// the previous action back in place, the sanitizers' handler or the default action then
// takes the signal as if the filter had never been there.

#include "platform/win32/Exceptions.h"

#include "platform/win32/ExceptionSupport.h"

#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>

namespace Win32 {
namespace {

constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr size_t kCaughtSignalCount = std::size(kCaughtSignals);

// Installing and uninstalling take turns; the handler never takes this lock.
std::mutex gInstallMutex;
bool gInstalled = false;
// Each caught signal's action from before the install, in the order of kCaughtSignals.
// Written while the handler is not installed, read by the handler.
struct sigaction gPreviousActions[kCaughtSignalCount];
std::atomic<std::terminate_handler> gPreviousTerminate{nullptr};

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gFilter{nullptr};
// Set by the terminate handler just before its abort, which then reports as an unhandled
// C++ exception.
std::atomic<bool> gTerminating{false};
// The kernel id of the thread whose report is running; 0 before the first report, and
// kReportGiven once it is over: the process gives one report.
constexpr pid_t kReportGiven = -1;
std::atomic<pid_t> gReporter{0};

// The installing thread's alternate stack, when the thread had none of ours yet; it goes
// when that thread ends.
thread_local std::optional<AlternateStack> tInstallStack;

int CaughtSignalSlot(const int signal)
{
    for (size_t slot = 0; slot < kCaughtSignalCount; ++slot) {
        if (kCaughtSignals[slot] == signal)
            return static_cast<int>(slot);
    }
    return -1;
}

pid_t CallingThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void RestorePreviousAction(const int signal)
{
    const int slot = CaughtSignalSlot(signal);
    if (slot >= 0)
        sigaction(signal, &gPreviousActions[slot], nullptr);
}

// A memory, instruction or arithmetic fault comes back when the handler returns to the
// instruction that made it. A sent signal (si_code <= 0: kill, raise, abort) does not, and
// neither does a trap, which stops after its instruction.
bool ComesBackOnReturn(const int signal, const siginfo_t& info)
{
    return info.si_code > 0 && signal != SIGTRAP && signal != SIGABRT;
}

// The signal is blocked while its handler runs, so a raised one waits and arrives when the
// handler returns, to whatever action is in place by then.
void LetSignalArriveAgain(const int signal, const siginfo_t& info)
{
    if (!ComesBackOnReturn(signal, info))
        raise(signal);
}

void WaitWhileAnotherThreadReports()
{
    const timespec pause = {0, 10 * 1000 * 1000};
    while (gReporter.load() > 0)
        nanosleep(&pause, nullptr);
}

CONTEXT RegistersOf(const ucontext_t& context)
{
    const greg_t* const r = context.uc_mcontext.gregs;
    CONTEXT registers;
    registers.Rax = r[REG_RAX];
    registers.Rbx = r[REG_RBX];
    registers.Rcx = r[REG_RCX];
    registers.Rdx = r[REG_RDX];
    registers.Rsi = r[REG_RSI];
    registers.Rdi = r[REG_RDI];
    registers.Rbp = r[REG_RBP];
    registers.Rsp = r[REG_RSP];
    registers.R8 = r[REG_R8];
    registers.R9 = r[REG_R9];
    registers.R10 = r[REG_R10];
    registers.R11 = r[REG_R11];
    registers.R12 = r[REG_R12];
    registers.R13 = r[REG_R13];
    registers.R14 = r[REG_R14];
    registers.R15 = r[REG_R15];
    registers.Rip = r[REG_RIP];
    registers.EFlags = static_cast<DWORD>(r[REG_EFL]);
    // Three 16-bit selectors in one register slot: cs, gs, fs from the lowest bits up.
    const uint64_t selectors = r[REG_CSGSFS];
    registers.SegCs = static_cast<WORD>(selectors & 0xFFFF);
    registers.SegGs = static_cast<WORD>((selectors >> 16) & 0xFFFF);
    registers.SegFs = static_cast<WORD>((selectors >> 32) & 0xFFFF);
    return registers;
}

// A memory fault this close to the stack pointer is the thread running into the guard
// below its stack: a call or a push past the end, or a frame too large for what is left.
constexpr uint64_t kStackOverflowReach = 64 * 1024;

bool IsStackOverflow(const int signal, const siginfo_t& info, const CONTEXT& registers)
{
    if (signal != SIGSEGV || info.si_code <= 0)
        return false;
    const uint64_t address = reinterpret_cast<uintptr_t>(info.si_addr);
    const uint64_t distance = address > registers.Rsp ? address - registers.Rsp : registers.Rsp - address;
    return distance <= kStackOverflowReach;
}

void Report(const int signal, const siginfo_t& info, const ucontext_t& context)
{
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter.load();
    if (filter == nullptr)
        return;
    CONTEXT registers = RegistersOf(context);
    EXCEPTION_RECORD record;
    record.ExceptionCode = IsStackOverflow(signal, info, registers)
                               ? EXCEPTION_STACK_OVERFLOW
                               : ExceptionCodeForSignal(signal, info.si_code, gTerminating.load());
    record.ExceptionAddress = reinterpret_cast<void*>(registers.Rip);
    record.Signal = signal;
    if (signal == SIGSEGV || signal == SIGBUS)
        record.FaultAddress = info.si_addr;
    EXCEPTION_POINTERS pointers{&record, &registers};
    filter(&pointers);
}

void OnFaultSignal(const int signal, siginfo_t* const info, void* const context)
{
    const int savedErrno = errno;
    const pid_t self = CallingThreadId();
    pid_t reporter = 0;
    if (gReporter.compare_exchange_strong(reporter, self)) {
        Report(signal, *info, *static_cast<const ucontext_t*>(context));
        RestorePreviousAction(signal);
        gReporter.store(kReportGiven);
    } else {
        // The filter itself faulted, and its report cannot be finished; or another thread is
        // reporting, which usually ends the process before this thread goes on; or the report
        // was given. The process gives one report: this fault goes to its previous action.
        if (reporter != self && reporter != kReportGiven)
            WaitWhileAnotherThreadReports();
        RestorePreviousAction(signal);
    }
    LetSignalArriveAgain(signal, *info);
    errno = savedErrno;
}

void OnTerminate()
{
    // Without an exception in flight this is a plain abort, such as a thread object
    // destroyed while its thread runs.
    gTerminating.store(std::current_exception() != nullptr);
    // The standard handler prints what was thrown and aborts.
    if (const std::terminate_handler previous = gPreviousTerminate.load())
        previous();
    std::abort();
}

bool IsOurAction(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == OnFaultSignal;
}

// Requires gInstallMutex.
void Install()
{
    if (!AlternateStack::CallingThreadHasOne())
        tInstallStack.emplace();
    RefreshModuleTable();
    gTerminating.store(false);
    gReporter.store(0);
    gPreviousTerminate.store(std::set_terminate(OnTerminate));
    struct sigaction action = {};
    action.sa_sigaction = OnFaultSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // sigaction fails only for a bad signal number or address, which these are not.
    for (size_t slot = 0; slot < kCaughtSignalCount; ++slot)
        sigaction(kCaughtSignals[slot], &action, &gPreviousActions[slot]);
    gInstalled = true;
}

// Requires gInstallMutex. A signal or terminate handler that someone set after ours stays.
void Uninstall()
{
    for (size_t slot = 0; slot < kCaughtSignalCount; ++slot) {
        struct sigaction current = {};
        if (sigaction(kCaughtSignals[slot], nullptr, &current) == 0 && IsOurAction(current))
            sigaction(kCaughtSignals[slot], &gPreviousActions[slot], nullptr);
    }
    if (std::get_terminate() == OnTerminate)
        std::set_terminate(gPreviousTerminate.load());
    gInstalled = false;
}

// Readability is a property of whole pages, so one byte of each page tells; no page is
// smaller than this.
constexpr uintptr_t kProbeStepBytes = 4096;
// Pages probed by one system call.
constexpr size_t kProbeBatch = 64;

// Reads the first byte of each page from `first` up to `last` through the kernel, which
// reports an unreadable page instead of faulting.
bool CanReadPages(const uintptr_t first, const uintptr_t last)
{
    iovec pages[kProbeBatch];
    char bytes[kProbeBatch];
    uintptr_t probe = first;
    for (bool more = true; more;) {
        size_t count = 0;
        while (more && count < kProbeBatch) {
            pages[count++] = {reinterpret_cast<void*>(probe), 1};
            const uintptr_t nextPage = (probe | (kProbeStepBytes - 1)) + 1;
            more = nextPage != 0 && nextPage <= last;
            probe = nextPage;
        }
        iovec into = {bytes, count};
        const ssize_t read = process_vm_readv(getpid(), &into, 1, pages, count, 0);
        if (read != static_cast<ssize_t>(count))
            return false;
    }
    return true;
}

} // namespace

bool IsUnhandledExceptionFilterInstalled() { return gFilter.load() != nullptr; }

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(const LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    const std::lock_guard lock(gInstallMutex);
    if (filter != nullptr && !gInstalled)
        Install();
    const LPTOP_LEVEL_EXCEPTION_FILTER replaced = gFilter.exchange(filter);
    if (filter == nullptr && gInstalled)
        Uninstall();
    return replaced;
}

DWORD ExceptionCodeForSignal(const int signal, const int code, const bool terminate)
{
    switch (signal) {
    case SIGSEGV:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default:
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
        return code == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    case SIGABRT:
        return terminate ? EXCEPTION_CPP_UNHANDLED : STATUS_FATAL_APP_EXIT;
    default:
        // Not a signal the handler catches: report it as the plain application exit.
        return STATUS_FATAL_APP_EXIT;
    }
}

BOOL IsBadReadPtr(const void* const address, const size_t size)
{
    if (address == nullptr)
        return 1;
    if (size == 0)
        return 0;
    const uintptr_t first = reinterpret_cast<uintptr_t>(address);
    if (size - 1 > UINTPTR_MAX - first)
        return 1;
    return CanReadPages(first, first + (size - 1)) ? 0 : 1;
}

} // namespace Win32
