#pragma once
// The report run's application: one small window that shows the crash report and, when a
// report server is set, asks for the user's words and uploads the report with them. Its
// three pages (CrashReportPage.h) are three states of the one window, which is made again
// at each page's size, title and place:
//
//   report --"Close Now" or close--> end (Closed)
//   report --"Send Report"--> details --"Abort" or close--> end (Closed)
//   details --"Continue"--> progress: the upload runs, polled every 20 ms
//   progress: finished --> end (Sent); aborted ("Abort" or close) --> end (Aborted);
//             failed --> "Connection Failed": retry starts the upload again, cancel --> end (GaveUp)
//
// It is an application of its own, apart from the game's: it reads no command line, keeps
// no settings, holds no single-instance lock of the game's, plays no sound and keeps the
// working folder. The upload goes through the process's HTTP transfer (gHTTPTransfer).

#include "framework/app/CrashReportPage.h"
#include "framework/app/CrashReportRun.h"
#include "framework/app/ZestAppBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Zest {

class CrashReportWindow : public ZestAppBase {
public:
    enum class Ending { Open, Closed, Sent, Aborted, GaveUp };

    static constexpr uint32_t kPollIntervalMs = 20;

    // `server` is the report server ("host" or "host:port"); empty offers no upload.
    CrashReportWindow(const CrashReportRunArgs& args, const std::string& server);
    ~CrashReportWindow() override;

    // Shows the report window with the report's title (sent with it) and text, and runs until
    // the report is closed or the upload has ended.
    Ending Run(const std::string& title, const std::string& report);

    Ending GetEnding() const { return mEnding; }
    // The page shown; null before Run.
    CrashReportPage* GetPage() const { return mPage.get(); }

    void ButtonClick(int id) override;
    void RunFixedUpdate() override;
    // The report reads and writes its files in the working folder the crashed run left.
    bool ChangeDirectoryHook(const std::string& path) override { return true; }

private:
    // Replaces the page shown, making the window again at the new page's size.
    void ShowPage(std::unique_ptr<CrashReportPage> page);
    void ShowRequestedPage();
    void StartUpload();
    void PollUpload();
    void End(Ending ending);
    // After the main loop: an upload still running is aborted and waited for.
    void FinishUpload();

    const CrashReportRunArgs mArgs;
    const std::string mServer;
    std::string mTitle;
    std::string mReport;
    std::string mUserText;
    std::unique_ptr<CrashReportPage> mPage;
    // A page asked for by a button, shown by the next fixed update: the button that asked
    // belongs to the page being replaced.
    std::optional<CrashReportPage::Kind> mRequestedPage;
    bool mUploadStarted = false;
    uint32_t mProgressStartTick = 0;
    uint32_t mLastPollTick = 0;
    Ending mEnding = Ending::Open;
};

} // namespace Zest
