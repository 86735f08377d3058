// The report run after a crash: its command line, crash.txt read, titled, named from a map
// file and written back with one CR LF per line, the headless run's texts and status, and
// the report window driven through its real message queue: closing it, and sending the
// report to a server on the loopback interface, whose answers end the run or bring up the
// connection failure box.

#include "framework/app/CrashReportFile.h"
#include "framework/app/CrashReportPage.h"
#include "framework/app/CrashReportRequest.h"
#include "framework/app/CrashReportRun.h"
#include "framework/app/CrashReportWindow.h"
#include "framework/app/HTTPTransfer.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Messages.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Win32;
using Zest::CrashReportPage;
using Zest::CrashReportWindow;
using Ending = Zest::CrashReportWindow::Ending;

// Binary mode writes the CR LF and doubled CR bytes exactly as given. The ASSERT only leaves this
// helper, not the calling test.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    ASSERT_TRUE(file.good()) << path;
}

// The whole file as raw bytes, so line ends can be compared exactly. A file that cannot be opened
// reads as empty.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// --- The command line ---------------------------------------------------------------------

TEST(ParseCrashReportRunTest, TakesTheFixedLayoutOnly)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool accepted;
        int signal;
        const char* attachment;
    } cases[] = {
        {"whole", {"-crashreport=11", "-crashproduct=Green Atlas", "-crashversion=v1.42demo"}, true, 11, ""},
        {"with attachment",
         {"-crashreport=6", "-crashproduct=P", "-crashversion=1", "-crashattachment=/data/demo 1.dmo"},
         true,
         6,
         "/data/demo 1.dmo"},
        {"highest signal", {"-crashreport=64", "-crashproduct=P", "-crashversion=1"}, true, 64, ""},
        {"signal 0", {"-crashreport=0", "-crashproduct=P", "-crashversion=1"}, false, 0, ""},
        {"signal 65", {"-crashreport=65", "-crashproduct=P", "-crashversion=1"}, false, 0, ""},
        {"signal garbage", {"-crashreport=1x", "-crashproduct=P", "-crashversion=1"}, false, 0, ""},
        {"signal negative", {"-crashreport=-11", "-crashproduct=P", "-crashversion=1"}, false, 0, ""},
        {"signal empty", {"-crashreport=", "-crashproduct=P", "-crashversion=1"}, false, 0, ""},
        {"signal huge", {"-crashreport=4294967307", "-crashproduct=P", "-crashversion=1"}, false, 0, ""},
        {"no version", {"-crashreport=11", "-crashproduct=P"}, false, 0, ""},
        {"no product", {"-crashreport=11", "-crashversion=1", "-crashversion=1"}, false, 0, ""},
        {"only the switch", {"-crashreport=11"}, false, 0, ""},
        {"no arguments", {}, false, 0, ""},
        {"pieces out of order", {"-crashreport=11", "-crashversion=1", "-crashproduct=P"}, false, 0, ""},
        {"not the report switch first", {"-crash", "-crashreport=11", "-crashproduct=P", "-crashversion=1"}, false,
         0, ""},
        {"the game's options", {"-play", "-demofile=a.dmo", "-changedir=x"}, false, 0, ""},
        {"something after the attachment",
         {"-crashreport=11", "-crashproduct=P", "-crashversion=1", "-crashattachment=a", "-play"},
         false,
         0,
         ""},
        {"fifth piece not an attachment", {"-crashreport=11", "-crashproduct=P", "-crashversion=1", "-play"}, false,
         0, ""},
    };
    // Builds argv as main would receive it: the program path first, then the case's arguments,
    // then a null pointer. argc excludes that null pointer.
    for (const auto& c : cases) {
        std::vector<std::string> strings = {"/opt/game/greenatlas"};
        strings.insert(strings.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        Zest::CrashReportRunArgs args;
        // -1 is not a signal any accepted line could carry, so a refused line that still wrote
        // mSignal shows up below.
        args.mSignal = -1;
        const bool accepted = Zest::ParseCrashReportRun(static_cast<int>(strings.size()), argv.data(), &args);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(args.mSignal, -1) << c.name << ": a refused line changed the arguments";
            continue;
        }
        EXPECT_EQ(args.mSignal, c.signal) << c.name;
        // "-crashproduct=" and "-crashversion=" are both 14 characters long, so substr(14) is the
        // value the parser should have kept.
        EXPECT_EQ(args.mProductName, c.arguments[1].substr(14)) << c.name;
        EXPECT_EQ(args.mProductVersion, c.arguments[2].substr(14)) << c.name;
        EXPECT_EQ(args.mAttachmentPath, c.attachment) << c.name;
    }
}

// --- crash.txt -----------------------------------------------------------------------------

TEST(CrashReportFileTest, EveryLineEndsInOneCrLf)
{
    const struct {
        const char* name;
        std::string text;
        std::string normalized;
    } cases[] = {
        {"already", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"text stream's doubled CR", "a\r\r\nb\r\r\n\r\r\n", "a\r\nb\r\n\r\n"},
        {"bare LF", "a\nb\n\n", "a\r\nb\r\n\r\n"},
        {"lone CR", "a\rb", "a\r\nb\r\n"},
        {"last line unended", "a\r\nb", "a\r\nb\r\n"},
        {"empty", "", ""},
        {"empty lines kept", "\r\n\r\n", "\r\n\r\n"},
        {"LF then CR is two", "a\n\rb", "a\r\n\r\nb\r\n"},
    };
    // Normalizing the expected text a second time must change nothing. For example, "a\r\r\n"
    // becomes "a\r\n" and then stays "a\r\n".
    for (const auto& c : cases) {
        EXPECT_EQ(Zest::NormalizeReportLineEnds(c.text), c.normalized) << c.name;
        EXPECT_EQ(Zest::NormalizeReportLineEnds(c.normalized), c.normalized) << c.name << ": not stable";
    }
}

TEST(CrashReportFileTest, TitleComesFromTheFirstLogicalAddressLine)
{
    const struct {
        const char* name;
        std::string report;
        const char* title;
    } cases[] = {
        {"the line", "Exception: X\r\nModule: m\r\nLogical Address: 0010:0001A2B4\r\n\r\n", "Exception at 0010:0001A2B4"},
        {"first of two", "Logical Address: 0001:00000002\r\nLogical Address: 0003:00000004\r\n",
         "Exception at 0001:00000002"},
        {"last line without its end", "x\r\nLogical Address: 00AB:CDEF0123", "Exception at 00AB:CDEF0123"},
        {"none", "Exception: X\r\nModule: m\r\n", Zest::kNoAddressTitle},
        {"not at a line's start", "x Logical Address: 0010:0001A2B4\r\n", Zest::kNoAddressTitle},
        {"not an address", "Logical Address: unknown\r\n", Zest::kNoAddressTitle},
        {"too short", "Logical Address: 010:0001A2B4\r\n", Zest::kNoAddressTitle},
        {"more after it", "Logical Address: 0010:0001A2B4 CrashHere()\r\n", Zest::kNoAddressTitle},
        {"empty report", "", Zest::kNoAddressTitle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Zest::CrashReportTitle(c.report), c.title) << c.name;
}

// --- The headless run ----------------------------------------------------------------------

// A report as the crashed run writes it (CR LF, one doubled by a text stream), and a map file
// that names its logical address.
const std::string kCrashFile = "Exception: Access Violation (code 0xc0000005) at address 00401234 in thread 1\r\n"
                               "Module: greenatlas\r\n"
                               "Logical Address: 0010:0001A2B4\r\n"
                               "\r\n"
                               "0010:0001A2B4 greenatlas\r\r\n"
                               "\r\n"
                               "Product: Green Atlas\r\n";
// The symbol starts at 0010:0001A200, so the report's 0010:0001A2B4 lies 0xB4 past it and becomes
// "CrashHere()+0xB4". The file has no line table, so no source line is added.
const std::string kMapFile = " 0010:0001A200       _Z9CrashHerev 0000000000401000 f\n";

class CrashReportRunTest : public Tests::AppTest {
protected:
    static Zest::CrashReportRunArgs Args()
    {
        Zest::CrashReportRunArgs args;
        args.mSignal = 11;
        args.mProductName = "Green Atlas";
        args.mProductVersion = "v1.42demo";
        return args;
    }

    // Runs the report run, with what it writes to stderr kept.
    int RunHeadless()
    {
        // gtest's capture of stderr holds everything the run prints until GetCapturedStderr, which
        // is where the headless window's text goes.
        testing::internal::CaptureStderr();
        const int status = Zest::RunCrashReport(Args());
        mStderr = testing::internal::GetCapturedStderr();
        return status;
    }

    // Copies the CF_TEXT text into a std::string before CloseClipboard. A missing clipboard or
    // missing text gives an empty string.
    static std::string ClipboardText()
    {
        std::string text;
        if (OpenClipboard(nullptr)) {
            const HANDLE data = GetClipboardData(CF_TEXT);
            if (data != nullptr)
                text = static_cast<const char*>(GlobalLock(data));
            CloseClipboard();
        }
        return text;
    }

    std::filesystem::path Crash() const { return mFolder.Path() / "crash.txt"; }

    std::string mStderr;
};

TEST_F(CrashReportRunTest, HeadlessRunNamesTheReportPrintsTheWindowAndEndsWithTheSignalsStatus)
{
    WriteFile(Crash(), kCrashFile);
    WriteFile(mFolder.Path() / "greenatlas.map", kMapFile);

    // The status is 128 plus the signal, here 11, as a shell reports a death by that signal.
    EXPECT_EQ(RunHeadless(), 128 + 11);

    const std::string named = "Exception: Access Violation (code 0xc0000005) at address 00401234 in thread 1\r\n"
                              "Module: greenatlas\r\n"
                              "Logical Address: CrashHere()+0xB4\r\n"
                              "\r\n"
                              "CrashHere()+0xB4 greenatlas\r\n"
                              "\r\n"
                              "Product: Green Atlas\r\n";
    // Both logical addresses are named, and the doubled CR in "greenatlas\r\r\n" is gone, so each
    // line ends in exactly one CR LF.
    EXPECT_EQ(ReadFile(Crash()), named);
    // The rewrite goes through crash.txt.new, which must not be left behind once crash.txt has
    // been replaced.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "crash.txt.new"));
    // The printed window has LF-only line ends: title, message, blank line, the named report,
    // blank line, then the lone button's label in brackets.
    EXPECT_EQ(mStderr, "Fatal Error!\n"
                       "An unexpected error has occured!\n"
                       "\n"
                       "Exception: Access Violation (code 0xc0000005) at address 00401234 in thread 1\n"
                       "Module: greenatlas\n"
                       "Logical Address: CrashHere()+0xB4\n"
                       "\n"
                       "CrashHere()+0xB4 greenatlas\n"
                       "\n"
                       "Product: Green Atlas\n"
                       "\n"
                       "[Close Now]\n");
    // The clipboard holds the report as the crashed run wrote it, without the names.
    EXPECT_EQ(ClipboardText(), Zest::NormalizeReportLineEnds(kCrashFile));
}

TEST_F(CrashReportRunTest, WithoutAMapFileTheReportKeepsItsAddressesAndLosesItsDoubledLineEnds)
{
    WriteFile(Crash(), kCrashFile);

    // 139 is 128 + 11, the same status as with a map file. The missing map changes only the text.
    EXPECT_EQ(RunHeadless(), 139);

    // Without names, the rewritten file is just the line-end normalization of what the crashed run
    // wrote.
    EXPECT_EQ(ReadFile(Crash()), Zest::NormalizeReportLineEnds(kCrashFile));
    EXPECT_NE(mStderr.find("0010:0001A2B4 greenatlas\n"), std::string::npos) << mStderr;
}

TEST_F(CrashReportRunTest, MissingReportIsSaidInOneLineAndNoFileIsMade)
{
    EXPECT_EQ(RunHeadless(), 139);

    // A missing report is not created, not even as an empty file.
    EXPECT_FALSE(std::filesystem::exists(Crash()));
    EXPECT_EQ(mStderr, "Fatal Error!\n"
                       "An unexpected error has occured!\n"
                       "\n"
                       "The crash report \"crash.txt\" is missing or cannot be read.\n"
                       "\n"
                       "[Close Now]\n");
}

TEST_F(CrashReportRunTest, ReportThatCannotBeRewrittenStaysAsItWas)
{
    WriteFile(Crash(), kCrashFile);
    WriteFile(mFolder.Path() / "greenatlas.map", kMapFile);
    // The new file cannot be made where it would be.
    std::filesystem::create_directory(mFolder.Path() / "crash.txt.new");

    EXPECT_EQ(RunHeadless(), 139);

    // Byte for byte the original, doubled CR included, because the failed rewrite must not touch
    // crash.txt.
    EXPECT_EQ(ReadFile(Crash()), kCrashFile);
    EXPECT_NE(mStderr.find("could not be written"), std::string::npos) << mStderr;
    // The named text is still printed although it could not be saved.
    EXPECT_NE(mStderr.find("Logical Address: CrashHere()+0xB4\n"), std::string::npos) << mStderr;
}

// --- The pages -------------------------------------------------------------------------------

class CrashReportPageTest : public Tests::AppTest {
protected:
    // Fonts need an application.
    Tests::TestApp mApp;
};

// Without a server, Close Now alone spans the 384-pixel row. With one, the row splits into two
// 188-pixel buttons with an 8-pixel gap: 8 + 188 + 8 = 204.
TEST_F(CrashReportPageTest, ReportPageOffersSendingOnlyWithAServer)
{
    const auto lone = CrashReportPage::MakeReportPage(nullptr, "a\r\nb\r\n", false);
    EXPECT_EQ(lone->FindButton(CrashReportPage::kSendReportButton), nullptr);
    ASSERT_NE(lone->FindButton(CrashReportPage::kCloseNowButton), nullptr);
    EXPECT_EQ(lone->FindButton(CrashReportPage::kCloseNowButton)->GetRect(), Zest::Rect(8, 268, 384, 24));
    EXPECT_EQ(lone->FindButton(CrashReportPage::kCloseNowButton)->mLabel, "Close Now");
    EXPECT_EQ(lone->GetReportList()->mLines, (std::vector<std::string>{"a", "b"}));

    const auto both = CrashReportPage::MakeReportPage(nullptr, "a\r\n", true);
    ASSERT_NE(both->FindButton(CrashReportPage::kSendReportButton), nullptr);
    EXPECT_EQ(both->FindButton(CrashReportPage::kSendReportButton)->GetRect(), Zest::Rect(8, 268, 188, 24));
    EXPECT_EQ(both->FindButton(CrashReportPage::kSendReportButton)->mLabel, "Send Report");
    EXPECT_EQ(both->FindButton(CrashReportPage::kCloseNowButton)->GetRect(), Zest::Rect(204, 268, 188, 24));
}

TEST_F(CrashReportPageTest, LongReportScrolls)
{
    std::string report;
    for (int line = 0; line < 100; ++line)
        report += "line " + std::to_string(line) + "\r\n";
    const auto page = CrashReportPage::MakeReportPage(nullptr, report, false);
    EXPECT_EQ(page->GetReportList()->GetLineCount(), 100);
    EXPECT_FALSE(page->GetReportScrollbar()->mDisabled);
    // 1000 is far past the last of 100 lines. A scroll position above 80 shows that the list
    // reaches its final lines rather than stopping short.
    page->GetReportScrollbar()->SetValue(1000);
    EXPECT_GT(page->GetReportList()->mScrollPosition, 80.0) << "the last lines cannot be reached";
}

TEST_F(CrashReportPageTest, ProgressShowsADotForEachSecondOfTheTen)
{
    const auto page = CrashReportPage::MakeProgressPage(nullptr);
    EXPECT_EQ(page->GetProgressText(), "Please Wait");
    // One dot per second within each ten: 9 s gives nine dots, 10 s gives none, 13 s gives three
    // again.
    const std::map<uint32_t, std::string> cases = {
        {1, "Please Wait ."}, {9, "Please Wait . . . . . . . . ."}, {10, "Please Wait"}, {13, "Please Wait . . ."}};
    for (const auto& [seconds, text] : cases) {
        page->SetSecondsWaited(seconds);
        EXPECT_EQ(page->GetProgressText(), text) << seconds << " s";
    }
}

// --- The window -------------------------------------------------------------------------------

struct Message {
    UINT mMessage;
    WPARAM mWParam = 0;
    LPARAM mLParam = 0;
};
using Script = std::vector<Message>;

// Takes the first script by value, so chains such as Typed(...) + ClickOn(...) append to a copy.
Script operator+(Script first, const Script& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Script Typed(const std::string& text)
{
    Script messages;
    for (const char c : text)
        messages.push_back({WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c))});
    return messages;
}

const Script kCloseWindow{{WM_CLOSE}};

// A click on the middle of the shown page's button.
Script ClickOn(const CrashReportPage& page, const int buttonId)
{
    const Zest::ButtonWidget* const button = page.FindButton(buttonId);
    EXPECT_NE(button, nullptr) << "no button " << buttonId;
    // Without the button there is nothing to click. Closing the window ends the run instead of
    // leaving it to wait for the 60-second give-up.
    if (button == nullptr)
        return kCloseWindow;
    // MAKELPARAM packs x into the low word and y into the high word. The move comes before the
    // press so the button sees the pointer over itself first.
    const LPARAM at = MAKELPARAM(button->mX + button->mWidth / 2, button->mY + button->mHeight / 2);
    return {{WM_MOUSEMOVE, 0, at}, {WM_LBUTTONDOWN, MK_LBUTTON, at}, {WM_LBUTTONUP, 0, at}};
}

// The two ways to leave a page: its button, and the window's close box.
struct Leaving {
    const char* mName;
    std::function<Script(const CrashReportPage&)> mScript;
};

// Each page test runs once with its button and once with WM_CLOSE, and both ways must end the
// same.
std::vector<Leaving> ButtonOrClose(const int buttonId)
{
    return {{"button", [buttonId](const CrashReportPage& page) { return ClickOn(page, buttonId); }},
            {"window close", [](const CrashReportPage&) { return kCloseWindow; }}};
}

// The window of the report run, which posts each page's script to itself once the page is
// on the screen and its condition holds, and closes itself if a run goes on far too long.
class ScriptedReportWindow : public CrashReportWindow {
public:
    static constexpr auto kGiveUp = std::chrono::seconds(60);

    using CrashReportWindow::CrashReportWindow;

    // Runs after every redraw. A page's script is posted at most once per page kind, and only once
    // its mReady condition (if any) is true, so a page whose condition is false on one redraw is
    // retried on later ones. The messages go through the real queue, so they are handled after
    // this redraw returns.
    void RedrawScreen(Zest::Rect* clip) override
    {
        CrashReportWindow::RedrawScreen(clip);
        const CrashReportPage* const page = GetPage();
        if (page == nullptr)
            return;
        mPagesShown.insert(page->GetKind());
        mSizes[page->GetKind()] = {mWidth, mHeight};
        const auto script = mScripts.find(page->GetKind());
        const auto ready = mReady.find(page->GetKind());
        if (script != mScripts.end() && mScripted.count(page->GetKind()) == 0 &&
            (ready == mReady.end() || ready->second())) {
            mScripted.insert(page->GetKind());
            for (const Message& message : script->second(*page))
                PostMessageA(mMainWindow, message.mMessage, message.mWParam, message.mLParam);
        }
        // Posts WM_CLOSE once, on the first redraw after 60 seconds. Tests check that mGaveUp is
        // false to prove the run ended on its own.
        if (std::chrono::steady_clock::now() - mStarted > kGiveUp && !mGaveUp) {
            mGaveUp = true;
            PostMessageA(mMainWindow, WM_CLOSE, 0, 0);
        }
    }

    // Script per page kind, taking the page so clicks can be placed on its buttons.
    std::map<CrashReportPage::Kind, std::function<Script(const CrashReportPage&)>> mScripts;
    // Optional condition per page kind. Without an entry, the page's script is posted on its first
    // redraw.
    std::map<CrashReportPage::Kind, std::function<bool()>> mReady;
    std::set<CrashReportPage::Kind> mPagesShown;
    // The window's width and height at the last redraw of each page kind.
    std::map<CrashReportPage::Kind, std::pair<int, int>> mSizes;
    bool mGaveUp = false;

private:
    // Page kinds whose script has already been posted, so later redraws do not post it again.
    std::set<CrashReportPage::Kind> mScripted;
    const std::chrono::steady_clock::time_point mStarted = std::chrono::steady_clock::now();
};

const std::string kTitle = "Exception at 0010:0001A2B4";
const std::string kReport = "Exception: Access Violation\r\nLogical Address: CrashHere()+0xB4\r\n";
const std::string kWords = "It froze on the map";
const std::string kOkReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
// A loopback server's address: the system's ports for a new socket have five digits, so a
// request's length is known before the server that reads that many bytes has its port.
const std::string kServerPattern = "127.0.0.1:00000";

class CrashReportWindowTest : public Tests::DisplayAppTest {
protected:
    void SetUp() override
    {
        DisplayAppTest::SetUp();
        // The upload runs in real time, and so does the window's wait for it.
        SetClock(nullptr);
        mArgs.mSignal = 11;
        mArgs.mProductName = "Green Atlas";
        mArgs.mProductVersion = "v1.42demo";
    }

    void TearDown() override
    {
        // The transfer is global. Resetting it returns it to kIdle, so the next test's "nothing
        // was sent" check sees only its own run.
        Zest::gHTTPTransfer.Reset();
        DisplayAppTest::TearDown();
    }

    static std::string ServerOf(const Tests::LoopbackServer& server)
    {
        const std::string url = server.URL();
        const size_t host = url.find("//") + 2;
        return url.substr(host, url.find('/', host) - host);
    }

    // The request the window sends with these words and attachment bytes.
    std::string ExpectedRequest(const std::string& server, const bool hasAttachment, const std::string& attachment)
    {
        Zest::CrashReportUpload upload;
        upload.mServer = server;
        upload.mProductName = mArgs.mProductName;
        upload.mProductVersion = mArgs.mProductVersion;
        upload.mUserText = kWords;
        upload.mErrorTitle = kTitle;
        upload.mErrorText = kReport;
        upload.mHasAttachment = hasAttachment;
        upload.mAttachment = attachment;
        return Zest::BuildCrashReportRequest(upload);
    }

    // Send Report, the words typed, Continue.
    static void ScriptSending(ScriptedReportWindow& window)
    {
        window.mScripts[CrashReportPage::Kind::Report] = [](const CrashReportPage& page) {
            return ClickOn(page, CrashReportPage::kSendReportButton);
        };
        window.mScripts[CrashReportPage::Kind::Details] = [](const CrashReportPage& page) {
            return Typed(kWords) + ClickOn(page, CrashReportPage::kContinueButton);
        };
    }

    Zest::CrashReportRunArgs mArgs;
};

TEST_F(CrashReportWindowTest, ReportWindowWithoutAServerOffersOnlyCloseNowAndClosesEitherWay)
{
    for (const Leaving& c : ButtonOrClose(CrashReportPage::kCloseNowButton)) {
        // The empty server means no Send Report button. A fresh window per way of leaving keeps
        // each run's pages and sizes apart.
        ScriptedReportWindow window(mArgs, "");
        window.mScripts[CrashReportPage::Kind::Report] = c.mScript;

        EXPECT_EQ(window.Run(kTitle, kReport), Ending::Closed) << c.mName;

        EXPECT_FALSE(window.mGaveUp) << c.mName;
        EXPECT_EQ(window.mPagesShown, std::set<CrashReportPage::Kind>{CrashReportPage::Kind::Report}) << c.mName;
        EXPECT_EQ(window.mSizes[CrashReportPage::Kind::Report], std::make_pair(400, 300)) << c.mName;
        EXPECT_EQ(window.mWindowTitle, "Fatal Error!") << c.mName;
        EXPECT_EQ(window.GetPage()->FindButton(CrashReportPage::kSendReportButton), nullptr) << c.mName;
        EXPECT_EQ(window.GetPage()->FindButton(CrashReportPage::kCloseNowButton)->mWidth, 384) << c.mName;
        EXPECT_EQ(Zest::gHTTPTransfer.GetResultCode(), Zest::HTTPTransfer::kIdle) << c.mName << ": something was sent";
    }
}

TEST_F(CrashReportWindowTest, DetailsAbortOrCloseEndsWithoutSending)
{
    for (const Leaving& c : ButtonOrClose(CrashReportPage::kAbortDetailsButton)) {
        const Tests::LoopbackPort port(true);
        // A server address is given only so that Send Report appears. Both ways off the details
        // page must leave the transfer idle.
        ScriptedReportWindow window(mArgs, "127.0.0.1:" + std::to_string(port.Port()));
        window.mScripts[CrashReportPage::Kind::Report] = [](const CrashReportPage& page) {
            return ClickOn(page, CrashReportPage::kSendReportButton);
        };
        window.mScripts[CrashReportPage::Kind::Details] = c.mScript;

        EXPECT_EQ(window.Run(kTitle, kReport), Ending::Closed) << c.mName;

        EXPECT_FALSE(window.mGaveUp) << c.mName;
        EXPECT_EQ(window.mPagesShown.count(CrashReportPage::Kind::Progress), 0u) << c.mName;
        EXPECT_EQ(window.mWindowTitle, "Error Details") << c.mName;
        EXPECT_EQ(Zest::gHTTPTransfer.GetResultCode(), Zest::HTTPTransfer::kIdle) << c.mName << ": something was sent";
    }
}

TEST_F(CrashReportWindowTest, SentReportCarriesTheWordsTheReportAndTheAttachment)
{
    const std::string attachment("demo\0\r\nbytes", 12);
    WriteFile(mFolder.Path() / "crashed.dmo", attachment);
    mArgs.mAttachmentPath = (mFolder.Path() / "crashed.dmo").string();
    // The reply waits until the progress page has been drawn: a reply that came first would
    // end the run before the page's size was seen.
    Tests::LoopbackServer server(kOkReply, ExpectedRequest(kServerPattern, true, attachment).size(), true);
    // The placeholder port only gives the right length when the real address has as many
    // characters.
    ASSERT_EQ(ServerOf(server).size(), kServerPattern.size());
    ScriptedReportWindow window(mArgs, ServerOf(server));
    ScriptSending(window);
    // Releases the reply once the progress page has been drawn and posts no messages, so the reply
    // alone ends the run.
    window.mScripts[CrashReportPage::Kind::Progress] = [&server](const CrashReportPage&) {
        server.ReleaseReply();
        return Script{};
    };

    EXPECT_EQ(window.Run(kTitle, kReport), Ending::Sent);

    EXPECT_FALSE(window.mGaveUp);
    EXPECT_EQ(window.mSizes[CrashReportPage::Kind::Details], std::make_pair(400, 300));
    // The progress page shrinks the window to 240 by 64, down from the 400 by 300 of the report
    // and details pages.
    EXPECT_EQ(window.mSizes[CrashReportPage::Kind::Progress], std::make_pair(240, 64));
    // A successful upload brings up no message box.
    EXPECT_TRUE(mBoxes.empty());
    const std::string request = server.Request();
    EXPECT_EQ(request, ExpectedRequest(ServerOf(server), true, attachment));
    const size_t headersEnd = request.find("\r\n\r\n");
    ASSERT_NE(headersEnd, std::string::npos);
    const std::string body = request.substr(headersEnd + 4);
    // The length header must count the body exactly, here with the NUL and CR LF of the attachment
    // inside it.
    EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"usertext\"\r\n\r\n" + kWords + "\r\n"), std::string::npos);
}

TEST_F(CrashReportWindowTest, FailedUploadAsksAndRetryStartsAgainUntilCancelled)
{
    mArgs.mAttachmentPath = (mFolder.Path() / "missing.dmo").string();
    // Held in a unique_ptr so the message box sink can destroy the server, letting the retry find
    // nothing listening.
    auto server = std::make_unique<Tests::LoopbackServer>("HTTP/1.0 500 Server Error\r\n\r\n",
                                                          ExpectedRequest(kServerPattern, true, "").size());
    const std::string address = ServerOf(*server);
    ASSERT_EQ(address.size(), kServerPattern.size());
    std::string received;
    // The server's 500 is retried after the server is gone, which fails to connect; that
    // one is given up.
    SetMessageBoxSink([&](const MessageBoxRequest& request) {
        mBoxes.push_back(request);
        if (mBoxes.size() > 1)
            return IDCANCEL;
        received = server->Request();
        server.reset();
        return IDRETRY;
    });
    ScriptedReportWindow window(mArgs, address);
    ScriptSending(window);

    EXPECT_EQ(window.Run(kTitle, kReport), Ending::GaveUp);

    EXPECT_FALSE(window.mGaveUp);
    // One box for the 500 reply and one for the failed retry. Both use the same connection-failure
    // text, caption and Retry/Cancel buttons.
    ASSERT_EQ(mBoxes.size(), 2u);
    for (const MessageBoxRequest& box : mBoxes) {
        EXPECT_EQ(box.text, "Failed to connect to server.");
        EXPECT_EQ(box.caption, "Connection Failed");
        EXPECT_EQ(box.type, MB_RETRYCANCEL);
    }
    // The unreadable attachment went as an empty part.
    EXPECT_EQ(received, ExpectedRequest(address, true, ""));
}

TEST_F(CrashReportWindowTest, AbortOrCloseDuringASlowUploadEndsAborted)
{
    for (const Leaving& c : ButtonOrClose(CrashReportPage::kAbortUploadButton)) {
        // A server that takes the request and never answers.
        Tests::LoopbackServer server("", ExpectedRequest(kServerPattern, false, "").size());
        ScriptedReportWindow window(mArgs, ServerOf(server));
        ScriptSending(window);
        // Waits until the server has accepted the connection, so the abort lands while the
        // transfer is under way rather than before it starts.
        window.mReady[CrashReportPage::Kind::Progress] = [&server] { return server.Accepted(); };
        window.mScripts[CrashReportPage::Kind::Progress] = c.mScript;

        EXPECT_EQ(window.Run(kTitle, kReport), Ending::Aborted) << c.mName;

        EXPECT_FALSE(window.mGaveUp) << c.mName;
        EXPECT_TRUE(server.Accepted()) << c.mName;
        // Leaving the progress page either way must abort the global transfer and show no failure
        // box.
        EXPECT_EQ(Zest::gHTTPTransfer.GetResultCode(), Zest::HTTPTransfer::kAborted) << c.mName;
        EXPECT_TRUE(mBoxes.empty()) << c.mName;
    }
}

} // namespace
