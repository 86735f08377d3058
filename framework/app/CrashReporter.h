#pragma once
// The crash reporter: the process's unhandled-exception filter, installed by a static
// initialiser so that it also covers start-up. When a fault reaches it (on the faulting
// thread, inside a signal handler), it writes "crash.txt" in the working folder: the
// exception, the module and logical address, the stack, the registers, the system lines
// and the application's text. It closes and saves a demo being recorded, so that the demo
// can go with the report. Then, when the program has asked for it, it starts the program
// again in its report run (CrashReportRun.h), which shows the report from a clean process.
// Otherwise, or when that fails, the signal's previous handling ends the process.
//
// Everything the filter does is async-signal-safe: the texts it needs from the application
// are kept ready beforehand, the report is formatted into a fixed buffer, and files are
// written with open, write and rename.

#include "platform/win32/Exceptions.h"

#include <cstdint>
#include <string>

namespace Zest {

class ZestAppBase;

// The application's part of a report, made while it runs.
struct CrashAppText {
    // The system's version and the display and sound libraries' product versions.
    std::string mSystemLines;
    // GetCrashInfoText, made mSecondsLoaded after the application started. A
    // "Time Loaded: hh:mm:ss" in it is brought up to date when a report is written.
    std::string mAppText;
    uint32_t mSecondsLoaded = 0;
    // Passed to the report run.
    std::string mProductName;
    std::string mProductVersion;
    // GetCrashAttachment: a file to send in place of the recorded demo.
    std::string mAttachmentPath;
};

class CrashReporter {
public:
    // A report is cut at this many bytes.
    static constexpr size_t kMaxReportLength = 64 * 1024;
    static constexpr const char* kReportFileName = "crash.txt";

    static void Install();
    static void Uninstall();

    // The application whose text and demo go with a report; null when it is gone.
    static void SetApplication(ZestAppBase* app);
    static void SetApplicationText(const CrashAppText& text);
    // After a report, starts this executable again in its report run.
    static void EnableReportRun();

    static Win32::LONG UnhandledExceptionFilter(Win32::EXCEPTION_POINTERS* pointers);

    // The exception's name in a report's first line, or null for a code the table lacks.
    static const char* ExceptionName(Win32::DWORD code);
    // The text after the last '\' or '/' of a path; the whole path when it has none.
    static const char* GetFilename(const char* path);
    // The system lines of a report: the system's version, then, with an application, the
    // display and sound libraries' product versions.
    static std::string GetSystemInfo(ZestAppBase* app);
};

} // namespace Zest
