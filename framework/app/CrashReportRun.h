#pragma once
// The report run: after a crash the program is started again in a clean process, which
// shows what the crashed one wrote to "crash.txt". It names the report's addresses from
// the program's map file, copies the report to the clipboard, shows the report window
// and, when a report server is set, offers the upload. Headless it prints the windows'
// texts to stderr and ends at once.
//
// The crashed process builds the command line in a signal handler, so its layout is
// fixed: the program's path, then
//   -crashreport=SIGNAL -crashproduct=NAME -crashversion=VERSION [-crashattachment=PATH]
// with the working folder (where "crash.txt" lies) inherited.

#include <string>

namespace Zest {

constexpr const char* kCrashReportArgument = "-crashreport=";
constexpr const char* kCrashProductArgument = "-crashproduct=";
constexpr const char* kCrashVersionArgument = "-crashversion=";
constexpr const char* kCrashAttachmentArgument = "-crashattachment=";

struct CrashReportRunArgs {
    // The signal the crashed process died of.
    int mSignal = 0;
    std::string mProductName;
    std::string mProductVersion;
    // The demo the crashed process was recording, to send with the report; empty when none.
    std::string mAttachmentPath;
};

// True when the command line asks for the report run: its first argument is
// -crashreport=SIGNAL with a signal number from 1 to 64.
bool ParseCrashReportRun(int argc, char** argv, CrashReportRunArgs* args);

// Runs the report and returns the exit status of the crashed run: 128 + the signal.
int RunCrashReport(const CrashReportRunArgs& args);

} // namespace Zest
