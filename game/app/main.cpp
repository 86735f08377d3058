// The program's entry: the one application, through its holder, starts up and runs until
// the player closes the window. The exit status is 0, or 1 when the game had to stop for an
// error it has shown; the report run after a crash ends with 128 + the crash's signal, the
// status of a process that signal ended.
//
// The game reads its content (main.pak, or the loose files) from the folder the program
// lies in; -changedir=FOLDER reads it from another. After a crash the program starts again
// to show the report.

#include "framework/app/CrashReportRun.h"
#include "framework/app/CrashReporter.h"
#include "game/app/GameApp.h"
#include "platform/win32/Process.h"

int main(int argc, char** argv)
{
    // The run after a crash shows the report, and never starts the game.
    Zest::CrashReportRunArgs crashReport;
    if (Zest::ParseCrashReportRun(argc, argv, &crashReport))
        return Zest::RunCrashReport(crashReport);
    Win32::SetCommandLine(argc, argv);
    // A crash shows its report from a clean run of this program.
    Zest::CrashReporter::EnableReportRun();
    GameAppHolder::Instance().Init();
    GameAppHolder::Instance().Start();
    const int status = GameAppHolder::Instance().mExitStatus;
    Loki::DeletableSingleton<GameApp>::GracefulDelete();
    return status;
}
