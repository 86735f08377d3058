/*
 * Runs the crash report as a ZestAppBase application of its own. Run sizes the window from the
 * first page, runs the main loop through Start, and settles any upload left running. Buttons only
 * record a requested page or an ending. The next fixed update replaces the page, starts the upload
 * on the progress page and then polls the shared gHTTPTransfer. End keeps the first ending it is
 * given and shuts the loop down.
 */
#include "framework/app/CrashReportWindow.h"

#include "framework/app/CrashReportRequest.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/Buffer.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageBox.h"

namespace Zest {
namespace {

constexpr const char* kConnectionFailedText = "Failed to connect to server.";
constexpr const char* kConnectionFailedTitle = "Connection Failed";

} // namespace

CrashReportWindow::CrashReportWindow(const CrashReportRunArgs& args, const std::string& server)
    : mArgs(args), mServer(server)
{
    // A product of its own: the game's lock, messages and folders are not touched, and
    // without a settings key nothing is read from or written to the settings store.
    mProductName = args.mProductName + " crash report";
    mRegistryKeyName.clear();
    mColorDepth = 32;
    mNoSound = true;
    // The command line is the report run's, which the game's options would refuse.
    mCommandLineParsed = true;
    mSingleInstance = false;
    // A dialog stays a window: Alt+Enter does not make it full screen.
    mWindowedForced = true;
}

CrashReportWindow::~CrashReportWindow()
{
    // The page is taken out of the widget manager before mPage frees it.
    if (mPage != nullptr)
        mWidgetManager->RemoveWidget(mPage.get());
}

CrashReportWindow::Ending CrashReportWindow::Run(const std::string& title, const std::string& report)
{
    ZEST_ASSERT(mPage == nullptr);
    mTitle = title;
    mReport = report;
    // "Send Report" is offered only when a server is set.
    std::unique_ptr<CrashReportPage> page = CrashReportPage::MakeReportPage(this, report, !mServer.empty());
    // Init makes the window at the first page's size.
    mWidth = page->mWidth;
    mHeight = page->mHeight;
    mWindowTitle = page->GetTitle();
    mPreferredX = page->GetWindowPosition().mX;
    mPreferredY = page->GetWindowPosition().mY;
    Init();
    // The window fields already match this page, so ShowPage finds nothing to remake and does not
    // reapply the screen mode.
    ShowPage(std::move(page));
    Start();
    FinishUpload();
    // Closing the window with no button click leaves the ending Open, which is reported as Closed.
    if (mEnding == Ending::Open)
        mEnding = Ending::Closed;
    return mEnding;
}

void CrashReportWindow::ShowPage(std::unique_ptr<CrashReportPage> page)
{
    if (mPage != nullptr) {
        mWidgetManager->RemoveWidget(mPage.get());
        mPage.reset();
    }
    const Point position = page->GetWindowPosition();
    // The window is made again only when its size, title or position changes.
    const bool remake = mWidth != page->mWidth || mHeight != page->mHeight || mWindowTitle != page->GetTitle() ||
                        mPreferredX != position.mX || mPreferredY != position.mY;
    mWidth = page->mWidth;
    mHeight = page->mHeight;
    mWindowTitle = page->GetTitle();
    mPreferredX = position.mX;
    mPreferredY = position.mY;
    if (remake)
        ReapplyScreenMode();

    mPage = std::move(page);
    mWidgetManager->AddWidget(mPage.get());
    // Only the details page has an entry box, so only that page takes the focus here.
    if (mPage->GetEntry() != nullptr)
        mWidgetManager->SetFocus(mPage->GetEntry());
    mWidgetManager->MarkAllDirty();
}

void CrashReportWindow::ShowRequestedPage()
{
    if (!mRequestedPage.has_value())
        return;
    const CrashReportPage::Kind kind = *mRequestedPage;
    // The request is cleared before the page is shown, so each request is honoured once.
    mRequestedPage.reset();
    if (kind == CrashReportPage::Kind::Details) {
        ShowPage(CrashReportPage::MakeDetailsPage(this));
        return;
    }
    ZEST_ASSERT(kind == CrashReportPage::Kind::Progress);
    ShowPage(CrashReportPage::MakeProgressPage(this));
    // The poll tick starts equal to the start tick, so the first poll comes one interval after the
    // page appears.
    mProgressStartTick = Win32::timeGetTime();
    mLastPollTick = mProgressStartTick;
    StartUpload();
}

void CrashReportWindow::ButtonClick(const int id)
{
    switch (id) {
    case CrashReportPage::kSendReportButton:
        mRequestedPage = CrashReportPage::Kind::Details;
        break;
    case CrashReportPage::kContinueButton:
        // The text is read now, while the details page still exists; the next fixed update
        // replaces it.
        mUserText = mPage->GetUserText();
        mRequestedPage = CrashReportPage::Kind::Progress;
        break;
    case CrashReportPage::kCloseNowButton:
    case CrashReportPage::kAbortDetailsButton:
        End(Ending::Closed);
        break;
    case CrashReportPage::kAbortUploadButton:
        // The run ends when the transfer reports that it stopped.
        gHTTPTransfer.Abort();
        break;
    default:
        break;
    }
}

void CrashReportWindow::RunFixedUpdate()
{
    ZestAppBase::RunFixedUpdate();
    ShowRequestedPage();
    // Once End has shut the loop down, the count and polling stop.
    if (mPage == nullptr || mPage->GetKind() != CrashReportPage::Kind::Progress || mShutDown)
        return;
    const uint32_t now = Win32::timeGetTime();
    // Unsigned subtraction keeps the span right when timeGetTime wraps. For example, 2500 ms
    // elapsed shows 2 seconds.
    mPage->SetSecondsWaited((now - mProgressStartTick) / 1000);
    if (now - mLastPollTick >= kPollIntervalMs) {
        mLastPollTick = now;
        PollUpload();
    }
}

void CrashReportWindow::StartUpload()
{
    ZEST_ASSERT(!mServer.empty());
    CrashReportUpload upload;
    upload.mServer = mServer;
    AddCrashReportFields(upload.mFields);
    upload.mProductName = mArgs.mProductName;
    upload.mProductVersion = mArgs.mProductVersion;
    upload.mUserText = mUserText;
    upload.mErrorTitle = mTitle;
    upload.mErrorText = mReport;
    // An attachment is announced whenever a path was given. If the file cannot be read,
    // mAttachment stays empty and the part is still sent.
    upload.mHasAttachment = !mArgs.mAttachmentPath.empty();
    // The real file even while a demo plays; one that cannot be read goes as an empty part.
    Buffer attachment;
    if (upload.mHasAttachment && ReadFileToBuffer(mArgs.mAttachmentPath, &attachment, true))
        upload.mAttachment.assign(reinterpret_cast<const char*>(attachment.GetDataPtr()),
                                  static_cast<size_t>(attachment.GetDataLen()));
    // The request is built here, on the window's thread: it is quick, and the transfer sends
    // it on its own worker.
    gHTTPTransfer.StartRequest(mServer, BuildCrashReportRequest(upload));
    // The flag tells FinishUpload that a transfer may still need settling.
    mUploadStarted = true;
}

void CrashReportWindow::PollUpload()
{
    // Idle and Running mean keep waiting. Any code not listed here falls through and is treated as
    // a failed connection.
    switch (gHTTPTransfer.GetResultCode()) {
    case HTTPTransfer::kIdle:
    case HTTPTransfer::kRunning:
        return;
    case HTTPTransfer::kFinished:
        End(Ending::Sent);
        return;
    case HTTPTransfer::kAborted:
        End(Ending::Aborted);
        return;
    default:
        break;
    }
    gHTTPTransfer.Reset();
    // Retry builds the whole request again, reading the attachment once more.
    if (ShowMessageBox(kConnectionFailedText, kConnectionFailedTitle, Win32::MB_RETRYCANCEL) == Win32::IDRETRY)
        StartUpload();
    else
        End(Ending::GaveUp);
}

void CrashReportWindow::End(const Ending ending)
{
    // Only the first ending is kept. A later End, such as one from a poll after a close, still
    // shuts down but keeps that first ending.
    if (mEnding == Ending::Open)
        mEnding = ending;
    Shutdown();
}

void CrashReportWindow::FinishUpload()
{
    // This is skipped when no upload began or an ending is already recorded.
    if (!mUploadStarted || mEnding != Ending::Open)
        return;
    if (gHTTPTransfer.GetResultCode() == HTTPTransfer::kRunning) {
        gHTTPTransfer.Abort();
        gHTTPTransfer.WaitUntilDone();
    }
    // After the wait, only a finished transfer counts as Sent; anything else is Aborted.
    mEnding = gHTTPTransfer.GetResultCode() == HTTPTransfer::kFinished ? Ending::Sent : Ending::Aborted;
}

} // namespace Zest
