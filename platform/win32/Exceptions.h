#pragma once
// Unhandled exceptions: fault signals caught on an alternate stack and handed to the one
// process-wide filter as an exception record and the faulting thread's registers, with
// the exception codes of the platform the program was written for. Also what a filter
// may use while it runs: where an address lies in the loaded modules, and whether memory
// can be read.
//
// Caught: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, and std::terminate (through
// abort). SIGTERM and SIGINT are left alone: the program closes on them.
//
// The filter runs inside a signal handler. It may only do async-signal-safe work: no
// allocation, no locks, no stdio; GetModuleLogicalAddress and IsBadReadPtr are safe.
// Each thread that CreateThread starts has an alternate stack of its own, and the calling
// thread gets one when the filter is installed, so that a stack overflow is reported too.

#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>

namespace Win32 {

// Exception codes, with their documented values: they are printed in crash reports.
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr DWORD EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
// abort(): a fatal application exit; not in the program's table of names.
constexpr DWORD STATUS_FATAL_APP_EXIT = 0x40000015;
// An exception of the C++ runtime that nothing caught (std::terminate).
constexpr DWORD EXCEPTION_CPP_UNHANDLED = 0xE06D7363;

constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;

struct EXCEPTION_RECORD {
    DWORD ExceptionCode = 0;
    // The instruction that faulted.
    void* ExceptionAddress = nullptr;
    // The signal behind it, and for memory faults the address that was touched.
    int Signal = 0;
    void* FaultAddress = nullptr;
};

// The x86-64 registers of the faulting thread.
struct CONTEXT {
    uint64_t Rax = 0, Rbx = 0, Rcx = 0, Rdx = 0, Rsi = 0, Rdi = 0, Rbp = 0, Rsp = 0;
    uint64_t R8 = 0, R9 = 0, R10 = 0, R11 = 0, R12 = 0, R13 = 0, R14 = 0, R15 = 0;
    uint64_t Rip = 0;
    DWORD EFlags = 0;
    WORD SegCs = 0, SegGs = 0, SegFs = 0;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord = nullptr;
    CONTEXT* ContextRecord = nullptr;
};

using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(EXCEPTION_POINTERS* pointers);

// Installs the filter (null uninstalls it) and returns the one it replaces. Installing
// catches the signals above, gives the calling thread its alternate stack and makes the
// module table; uninstalling puts back the actions and the terminate handler that were
// there before. When the filter returns, whatever it returned, the signal's previous
// handling takes over (the sanitizers' report, or the default action that ends the
// process). One report at a time: a thread that faults while another's report runs waits
// for it and then goes to its signal's previous handling unreported, and a fault inside
// the filter goes there at once.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

// The exception code of a signal with its si_code (the table the filter sees). `terminate`
// tells an abort that std::terminate made.
DWORD ExceptionCodeForSignal(int signal, int code, bool terminate);

// Re-reads the table of loaded modules and their sections; LoadLibraryA and FreeLibrary do
// it after each load and unload while a filter is installed. Modules read before are not
// read again. Not for a signal handler.
void RefreshModuleTable();

// Where an address lies: the module's path (cut to nameSize - 1 characters), the number of
// the section it lies in, counted from 1 in the module's section table, and the distance
// from that section's start; a section holds the bytes from its start up to, not
// including, start + size. False, with an empty name and zeros, when no module of the
// table holds it. Each output may be null (the name when nameSize is 0). Async-signal-safe.
bool GetModuleLogicalAddress(const void* address, char* moduleName, size_t nameSize, DWORD* section,
                             DWORD* offset);

// True when the `size` bytes at `address` cannot all be read: always for null, never for
// no bytes at another address. Async-signal-safe.
BOOL IsBadReadPtr(const void* address, size_t size);

} // namespace Win32
