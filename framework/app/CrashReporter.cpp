// The crash report written inside the signal handler. Its text, line by line (CR LF):
//   the exception line; "Module: "; "Logical Address: "; an empty line;
//   the stack, one frame a line; an empty line; the registers; an empty line;
//   the system lines; an empty line and the application's text, when there is one.
// Nothing here allocates, locks or uses stdio once a fault has arrived: the application's
// texts are copied into fixed slots while it runs, and the report into a static buffer.

#include "framework/app/CrashReporter.h"

#include "framework/app/CrashReportLayout.h"
#include "framework/app/CrashReportRun.h"
#include "framework/app/CrashReportText.h"
#include "framework/app/ZestAppBase.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/MainThread.h"
#include "framework/app/common/SignalSafeFile.h"
#include "platform/win32/Library.h"
#include "platform/win32/Process.h"
#include "platform/win32/SystemVersion.h"

#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

extern char** environ;

namespace Zest {
namespace {

struct ExceptionNameEntry {
    Win32::DWORD mCode;
    const char* mName;
};

constexpr ExceptionNameEntry kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// The stack walk stops after this many frames, whatever the chain says.
constexpr int kMaxStackFrames = 128;
constexpr size_t kModuleNameSize = 2048;

// The application's texts, kept in two slots: the one published is never written, so a
// report made while the application replaces its text reads a whole one.
struct KeptText {
    char mSystemLines[1024];
    char mAppText[2048];
    uint32_t mSecondsLoaded;
    // When the text was made, on the monotonic clock.
    uint64_t mMadeAtMs;
    char mProductName[256];
    char mProductVersion[256];
    // The application's own file to send in place of the demo; empty for none.
    char mAttachmentPath[4096];
};

KeptText gKeptTexts[2];
// The slot a report reads; -1 before the application has given any.
std::atomic<int> gPublishedText{-1};

std::atomic<ZestAppBase*> gApp{nullptr};
Win32::LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

// The executable to start again after a report, empty until EnableReportRun.
char gExecutablePath[4096];
std::atomic<bool> gReportRunEnabled{false};

char gReport[CrashReporter::kMaxReportLength];
// The demo saved with the report, for the report run to send.
char gAttachmentPath[4096];

uint64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

void CopyCut(char* const destination, const size_t size, const std::string& text)
{
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

void AppendLine(FixedText& text, const char* const line)
{
    text.Append(line);
    text.Append("\r\n");
}

void AppendLogicalAddress(FixedText& text, const Win32::DWORD section, const Win32::DWORD offset)
{
    text.AppendHex(section, static_cast<int>(kLogicalSectionDigits));
    text.AppendChar(':');
    text.AppendHex(offset, static_cast<int>(kLogicalOffsetDigits));
}

// "Exception: NAME (code 0xc0000005) at address 0000563412345678 in thread 1A2B".
void AppendExceptionLine(FixedText& text, const Win32::EXCEPTION_RECORD& record)
{
    const char* const name = CrashReporter::ExceptionName(record.ExceptionCode);
    if (name != nullptr) {
        text.Append("Exception: ");
        text.Append(name);
        text.Append(" (code 0x");
    } else {
        text.Append("Unknown exception: (code 0x");
    }
    text.AppendLowerHex(record.ExceptionCode);
    text.Append(") at address ");
    text.AppendHex(reinterpret_cast<uintptr_t>(record.ExceptionAddress), 8);
    text.Append(" in thread ");
    text.AppendHex(Win32::GetCurrentThreadId());
    text.Append("\r\n");
}

// Reads a word of a stack frame the caller has checked to be readable. The sanitizer
// would report reads of other frames' slots, which is what a stack walk does.
__attribute__((no_sanitize_address)) uint64_t ReadStackWord(const uint64_t address)
{
    uint64_t word = 0;
    std::memcpy(&word, reinterpret_cast<const void*>(address), sizeof(word));
    return word;
}

// Along the frame-pointer chain: "pc  frame  SSSS:OOOOOOOO module" a frame. A frame holds
// the caller's frame pointer and then the return address.
void WalkStackByFramePointer(FixedText& text, const Win32::CONTEXT& context)
{
    uint64_t pc = context.Rip;
    uint64_t frame = context.Rbp;
    for (int depth = 0; depth < kMaxStackFrames; ++depth) {
        char module[kModuleNameSize];
        Win32::DWORD section = 0;
        Win32::DWORD offset = 0;
        Win32::GetModuleLogicalAddress(reinterpret_cast<const void*>(pc), module, sizeof(module), &section, &offset);
        text.AppendHex(pc, 8);
        text.Append("  ");
        text.AppendHex(frame, 8);
        text.Append("  ");
        AppendLogicalAddress(text, section, offset);
        text.AppendChar(' ');
        AppendLine(text, CrashReporter::GetFilename(module));

        if (frame % sizeof(uint64_t) != 0 || Win32::IsBadReadPtr(reinterpret_cast<const void*>(frame), 16))
            return;
        const uint64_t nextFrame = ReadStackWord(frame);
        pc = ReadStackWord(frame + sizeof(uint64_t));
        if (nextFrame <= frame || pc == 0)
            return;
        frame = nextFrame;
    }
}

void AppendRegister(FixedText& text, const char* const name, const uint64_t value, const char* const after)
{
    text.Append(name);
    text.AppendChar(':');
    text.AppendHex(value, 16);
    text.Append(after);
}

void AppendRegisters(FixedText& text, const Win32::CONTEXT& c)
{
    AppendRegister(text, "RAX", c.Rax, " ");
    AppendRegister(text, "RBX", c.Rbx, " ");
    AppendRegister(text, "RCX", c.Rcx, " ");
    AppendRegister(text, "RDX", c.Rdx, "\r\n");
    AppendRegister(text, "RSI", c.Rsi, " ");
    AppendRegister(text, "RDI", c.Rdi, " ");
    AppendRegister(text, "R8 ", c.R8, " ");
    AppendRegister(text, "R9 ", c.R9, "\r\n");
    AppendRegister(text, "R10", c.R10, " ");
    AppendRegister(text, "R11", c.R11, " ");
    AppendRegister(text, "R12", c.R12, " ");
    AppendRegister(text, "R13", c.R13, "\r\n");
    AppendRegister(text, "R14", c.R14, " ");
    AppendRegister(text, "R15", c.R15, "\r\n");
    AppendRegister(text, "RIP", c.Rip, " ");
    AppendRegister(text, "RSP", c.Rsp, "  ");
    AppendRegister(text, "RBP", c.Rbp, "\r\n");
    text.Append("CS:");
    text.AppendHex(c.SegCs, 4);
    text.Append(" FS:");
    text.AppendHex(c.SegFs, 4);
    text.Append(" GS:");
    text.AppendHex(c.SegGs, 4);
    text.Append("\r\n");
    text.Append("Flags:");
    text.AppendHex(c.EFlags, 8);
    text.Append("\r\n");
}

// The application's text with its "Time Loaded" brought up to the moment of the crash.
void AppendAppText(FixedText& text, const KeptText& kept)
{
    static constexpr char kTimeLabel[] = "Time Loaded: ";
    const char* const label = std::strstr(kept.mAppText, kTimeLabel);
    if (label == nullptr) {
        text.Append(kept.mAppText);
        return;
    }
    const char* const time = label + sizeof(kTimeLabel) - 1;
    const char* lineEnd = time;
    while (*lineEnd != '\0' && *lineEnd != '\r' && *lineEnd != '\n')
        ++lineEnd;
    const uint64_t seconds = kept.mSecondsLoaded + (MonotonicMs() - kept.mMadeAtMs) / 1000;
    text.Append(kept.mAppText, static_cast<size_t>(time - kept.mAppText));
    text.AppendDecimal(seconds / 3600, 2);
    text.AppendChar(':');
    text.AppendDecimal(seconds / 60 % 60, 2);
    text.AppendChar(':');
    text.AppendDecimal(seconds % 60, 2);
    text.Append(lineEnd);
}

// "crash.txt" in the working folder, replaced whole, so that a failed write leaves the
// previous report.
bool WriteCrashFile(const FixedText& report)
{
    SignalSafeFile file(CrashReporter::kReportFileName);
    return file.Write(report.Data(), report.Length()) && file.Write("\r\n", 2) && file.Commit();
}

void BuildReport(FixedText& report, const Win32::EXCEPTION_POINTERS& pointers, const KeptText* const kept)
{
    const Win32::EXCEPTION_RECORD& record = *pointers.ExceptionRecord;
    const Win32::CONTEXT& context = *pointers.ContextRecord;
    AppendExceptionLine(report, record);

    static char module[kModuleNameSize];
    Win32::DWORD section = 0;
    Win32::DWORD offset = 0;
    Win32::GetModuleLogicalAddress(record.ExceptionAddress, module, sizeof(module), &section, &offset);
    report.Append(kCrashModuleLabel);
    AppendLine(report, CrashReporter::GetFilename(module));
    report.Append(kCrashLogicalAddressLabel);
    AppendLogicalAddress(report, section, offset);
    report.Append("\r\n\r\n");

    WalkStackByFramePointer(report, context);
    report.Append("\r\n");
    AppendRegisters(report, context);
    report.Append("\r\n");

    if (kept != nullptr) {
        report.Append(kept->mSystemLines);
        if (kept->mAppText[0] != '\0') {
            report.Append("\r\n");
            AppendAppText(report, *kept);
        }
    }
}

// Starts the report run in place of this process; returns only when that fails.
void StartReportRun(const int signal, const KeptText* const kept, const bool hasAttachment)
{
    if (!gReportRunEnabled.load() || gExecutablePath[0] == '\0')
        return;
    static char signalArgument[64];
    static char productArgument[320];
    static char versionArgument[320];
    static char attachmentArgument[4200];
    FixedText signalText(signalArgument, sizeof(signalArgument));
    signalText.Append(kCrashReportArgument);
    signalText.AppendDecimal(static_cast<uint64_t>(signal));
    FixedText productText(productArgument, sizeof(productArgument));
    productText.Append(kCrashProductArgument);
    FixedText versionText(versionArgument, sizeof(versionArgument));
    versionText.Append(kCrashVersionArgument);
    if (kept != nullptr) {
        productText.Append(kept->mProductName);
        versionText.Append(kept->mProductVersion);
    }
    char* arguments[] = {gExecutablePath, signalArgument, productArgument, versionArgument, nullptr, nullptr};
    if (hasAttachment) {
        FixedText attachmentText(attachmentArgument, sizeof(attachmentArgument));
        attachmentText.Append(kCrashAttachmentArgument);
        attachmentText.Append(gAttachmentPath);
        arguments[4] = attachmentArgument;
    }
    // Nothing of this process stays open in the report run: it would hold the game's files
    // and connections as long as its window is shown.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    // The new program keeps the signal mask, in which the handled signal is blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(gExecutablePath, arguments, environ);
}

// Closes the demo being recorded and saves it for the report; true when it was saved. Only
// on the main thread, which records: another thread's fault leaves it writing the demo,
// which cannot be read whole meanwhile.
bool SaveRecordedDemo(ZestAppBase& app)
{
    if (!app.mRecordingDemo.load() || app.mPlayingDemo.load() || Win32::GetCurrentThreadId() != GetMainThreadId())
        return false;
    const bool saved = app.SaveDemoAfterCrash();
    CopyCut(gAttachmentPath, sizeof(gAttachmentPath), app.mDemoFileName);
    app.mRecordingDemo = false;
    return saved;
}

struct Installer {
    Installer() { CrashReporter::Install(); }
    ~Installer() { CrashReporter::Uninstall(); }
};

const Installer gInstaller;

} // namespace

void CrashReporter::Install()
{
    gPreviousFilter = Win32::SetUnhandledExceptionFilter(&CrashReporter::UnhandledExceptionFilter);
    ZEST_ASSERT(gPreviousFilter != &CrashReporter::UnhandledExceptionFilter);
}

void CrashReporter::Uninstall()
{
    Win32::SetUnhandledExceptionFilter(gPreviousFilter);
    gPreviousFilter = nullptr;
}

void CrashReporter::SetApplication(ZestAppBase* const app) { gApp.store(app); }

void CrashReporter::SetApplicationText(const CrashAppText& text)
{
    const int published = gPublishedText.load();
    const int slot = published == 0 ? 1 : 0;
    KeptText& kept = gKeptTexts[slot];
    CopyCut(kept.mSystemLines, sizeof(kept.mSystemLines), text.mSystemLines);
    CopyCut(kept.mAppText, sizeof(kept.mAppText), text.mAppText);
    CopyCut(kept.mProductName, sizeof(kept.mProductName), text.mProductName);
    CopyCut(kept.mProductVersion, sizeof(kept.mProductVersion), text.mProductVersion);
    CopyCut(kept.mAttachmentPath, sizeof(kept.mAttachmentPath), text.mAttachmentPath);
    kept.mSecondsLoaded = text.mSecondsLoaded;
    kept.mMadeAtMs = MonotonicMs();
    gPublishedText.store(slot);
}

void CrashReporter::EnableReportRun()
{
    const ssize_t length = readlink("/proc/self/exe", gExecutablePath, sizeof(gExecutablePath) - 1);
    gExecutablePath[length > 0 ? length : 0] = '\0';
    gReportRunEnabled = length > 0;
}

Win32::LONG CrashReporter::UnhandledExceptionFilter(Win32::EXCEPTION_POINTERS* const pointers)
{
    const int published = gPublishedText.load();
    const KeptText* const kept = published >= 0 ? &gKeptTexts[published] : nullptr;
    FixedText report(gReport, sizeof(gReport));
    BuildReport(report, *pointers, kept);
    const bool written = WriteCrashFile(report);

    ZestAppBase* const app = gApp.load();
    bool hasAttachment = app != nullptr && SaveRecordedDemo(*app);
    if (kept != nullptr && kept->mAttachmentPath[0] != '\0') {
        CopyCut(gAttachmentPath, sizeof(gAttachmentPath), kept->mAttachmentPath);
        hasAttachment = true;
    }
    // The report run shows crash.txt: without this crash's, it would show an older one.
    if (written)
        StartReportRun(pointers->ExceptionRecord->Signal, kept, hasAttachment);
    return Win32::EXCEPTION_CONTINUE_SEARCH;
}

const char* CrashReporter::ExceptionName(const Win32::DWORD code)
{
    for (const ExceptionNameEntry& entry : kExceptionNames)
        if (entry.mCode == code)
            return entry.mName;
    return nullptr;
}

const char* CrashReporter::GetFilename(const char* const path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    return name;
}

std::string CrashReporter::GetSystemInfo(ZestAppBase* const app)
{
    Win32::OSVERSIONINFOA version;
    std::string lines = "Windows Ver: ";
    if (Win32::GetVersionExA(&version)) {
        lines += version.dwPlatformId == Win32::VER_PLATFORM_WIN32_NT ? "NT " : "9x ";
        lines += std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + " " +
                 version.szCSDVersion + " Build " + std::to_string(version.dwBuildNumber);
    }
    lines += "\r\n";
    if (app == nullptr)
        return lines;
    const struct {
        const char* mLibrary;
        const char* mLabel;
    } libraries[] = {{"ddraw.dll", "DDraw Ver: "}, {"dsound.dll", "DSound Ver: "}};
    for (const auto& library : libraries) {
        const Win32::HMODULE module = Win32::LoadLibraryA(library.mLibrary);
        if (module == nullptr)
            continue;
        char path[256] = {};
        Win32::GetModuleFileNameA(module, path, sizeof(path));
        lines += std::string(library.mLabel) + app->GetProductVersion(path) + "\r\n";
        Win32::FreeLibrary(module);
    }
    return lines;
}

} // namespace Zest
