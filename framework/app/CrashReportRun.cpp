#include "framework/app/CrashReportRun.h"

#include "framework/app/CrashMapFile.h"
#include "framework/app/CrashReportFile.h"
#include "framework/app/CrashReportPage.h"
#include "framework/app/CrashReportWindow.h"
#include "framework/app/CrashReporter.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/Debug.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Text.h"

#include <cstdio>
#include <cstring>

namespace Zest {
namespace {

// This edition sends reports nowhere: no report server is configured, so the report
// window offers only "Close Now".
constexpr const char* kReportServer = "";

constexpr int kLastSignal = 64;
// Exit statuses of a process that a signal ended.
constexpr int kSignalStatusBase = 128;

// The value of an argument that begins with the switch; false when it does not.
bool TakeValue(const char* argument, const char* const name, std::string* value)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return false;
    *value = argument + length;
    return true;
}

// A signal number written in decimal digits only, from 1 to kLastSignal.
bool ParseSignal(const std::string& text, int* signal)
{
    if (text.empty() || text.size() > 2)
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kLastSignal)
        return false;
    *signal = value;
    return true;
}

} // namespace

bool ParseCrashReportRun(const int argc, char** const argv, CrashReportRunArgs* args)
{
    ZEST_ASSERT(args != nullptr);
    // The program, the signal, the product and the version, and perhaps the attachment.
    if (argc < 4 || argc > 5)
        return false;
    std::string signal;
    CrashReportRunArgs parsed;
    if (!TakeValue(argv[1], kCrashReportArgument, &signal) || !ParseSignal(signal, &parsed.mSignal) ||
        !TakeValue(argv[2], kCrashProductArgument, &parsed.mProductName) ||
        !TakeValue(argv[3], kCrashVersionArgument, &parsed.mProductVersion))
        return false;
    if (argc == 5 && !TakeValue(argv[4], kCrashAttachmentArgument, &parsed.mAttachmentPath))
        return false;
    *args = parsed;
    return true;
}

int RunCrashReport(const CrashReportRunArgs& args)
{
    ZEST_ASSERT(args.mSignal >= 1 && args.mSignal <= kLastSignal);
    // A fault in here ends this run: no report of it would replace the one being shown.
    CrashReporter::Uninstall();

    std::string report;
    const bool read = ReadCrashReport(CrashReporter::kReportFileName, &report);
    // From the report as the crashed run wrote it: naming replaces the address.
    const std::string title = CrashReportTitle(report);

    const std::string server = kReportServer;
    CrashReportWindow window(args, server);
    // The clipboard gets the report without the map file's names.
    window.CopyToClipboard(report);
    ApplyMapFile(report);
    if (read && !WriteCrashReport(CrashReporter::kReportFileName, report))
        OutputDebug("The named crash report could not be written to %s; it keeps the addresses.\n",
                    CrashReporter::kReportFileName);

    if (Win32::IsHeadless())
        std::fputs(Win32::Latin1ToUtf8(ReportPageAsText(report, !server.empty())).c_str(), stderr);
    else
        window.Run(title, report);
    return kSignalStatusBase + args.mSignal;
}

} // namespace Zest
