// The playback tools: the marker list's lines, the jump entry's arithmetic, and the tools'
// modal loop on an application made by Init that "plays" a demo filled in by hand. The
// live input reaches the tool through the window's real message queue: the application
// posts a script of messages when the tool first presents its screen, so that the input
// arrives while the tool is open.

#include "framework/app/DemoToolWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Registry.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Win32;
using Zest::DemoMarker;
using Zest::kMaxJumpSeconds;

TEST(MarkerListLineTest, ShowsTheTimeBeforeTheDemosEnd)
{
    const struct {
        DemoMarker marker;
        int32_t demoLength;
        int32_t frameTime;
        const char* expected;
    } cases[] = {
        {{"Boss", 99000}, 100000, 10, "Boss (00:00:10)"},
        {{"Start", 0}, 100000, 10, "Start (00:16:40)"},
        {{"Long", 0}, 400000, 10, "Long (01:06:40)"},
        // Not a whole second before the end.
        {{"Last", 99999}, 100000, 10, "Last (00:00:00)"},
        // The product of updates and frame time is beyond 32 bits.
        {{"Far", 0}, INT32_MAX, 1000, "Far (596523:14:07)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Zest::MarkerListLine(c.marker, c.demoLength, c.frameTime), c.expected) << c.marker.mName;
}

TEST(JumpEntryTest, FieldsCountInSixtiesAndHugeEntriesClamp)
{
    const struct {
        const char* entry;
        int64_t seconds;
    } cases[] = {
        {"0:10", 10},
        {"1:30", 90},
        {"2", 2},
        {"1:0:0", 3600},
        {"", 0},
        {"abc", 0},
        {":5", 5},
        {" 7s", 7},
        {"-5", -5},
        {"99999999999999999999999", kMaxJumpSeconds},
        {"1:99999999999999999999999", kMaxJumpSeconds},
        {"-99999999999999999999999:0", -kMaxJumpSeconds},
        {"59:59:59:59:59:59:59:59:59:59:59:59", kMaxJumpSeconds},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Zest::ParseJumpSeconds(c.entry), c.seconds) << '"' << c.entry << '"';
}

TEST(JumpEntryTest, TargetCountsBackFromTheEndWithinUpdateNumbers)
{
    const struct {
        int64_t seconds;
        int32_t demoLength;
        int32_t frameTime;
        int32_t target;
    } cases[] = {
        {10, 100000, 10, 98900},
        {0, 100000, 10, 99900},
        {1, 100000, 3, 99334},
        {kMaxJumpSeconds, 0, 1, INT32_MIN},
        {-kMaxJumpSeconds, INT32_MAX, 1, INT32_MAX},
        // No frame time: one millisecond per update.
        {1, 5000, 0, 3000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Zest::JumpTargetUpdate(c.seconds, c.demoLength, c.frameTime), c.target)
            << c.seconds << " s, " << c.demoLength << " updates of " << c.frameTime << " ms";
}

struct Message {
    UINT mMessage;
    WPARAM mWParam = 0;
    LPARAM mLParam = 0;
};

// Posts its script to the main window when a tool first presents, and a close request if a
// tool is still open long after, so that a tool that ignores its input cannot hang the test.
class ToolApp : public Tests::TestApp {
public:
    static constexpr int kGiveUpPresents = 200;

    void RedrawScreen(Zest::Rect* clip) override
    {
        ++mPresents;
        if (mPresents == 1) {
            const auto* const screen = dynamic_cast<Zest::MemoryImage*>(mWidgetManager->mScreenImage);
            const uint32_t* bits = const_cast<Zest::MemoryImage*>(screen)->GetBits();
            mFirstPresented.assign(bits, bits + screen->mWidth * screen->mHeight);
            for (const Message& message : mScript)
                PostMessageA(mMainWindow, message.mMessage, message.mWParam, message.mLParam);
        }
        if (mPresents == kGiveUpPresents)
            PostMessageA(mMainWindow, WM_CLOSE, 0, 0);
        TestApp::RedrawScreen(clip);
    }

    std::vector<Message> mScript;
    int mPresents = 0;
    std::vector<uint32_t> mFirstPresented;
};

constexpr const char* kKeyName = "DemoToolsTest";
constexpr const char* kKeyPath = "SOFTWARE\\DemoToolsTest";
constexpr int32_t kCurrentUpdate = 500;
constexpr int32_t kSeekTarget = 7;
// Where the demo's event stream stands; the tools never read or write it.
constexpr int32_t kStreamBytes = 16;
constexpr int32_t kStreamReadBits = 16;

std::vector<Message> Typed(const std::string& text)
{
    std::vector<Message> messages;
    for (const char c : text)
        messages.push_back({WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c))});
    return messages;
}

std::vector<Message> operator+(std::vector<Message> first, const std::vector<Message>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const std::vector<Message> kEnter{{WM_KEYDOWN, VK_RETURN}};
const std::vector<Message> kEscape{{WM_KEYDOWN, VK_ESCAPE}};

class DemoToolsTest : public Tests::DisplayAppTest {
protected:
    void SetUp() override
    {
        DisplayAppTest::SetUp();
        mApp = std::make_unique<ToolApp>();
        mApp->mRegistryKeyName = kKeyName;
        mApp->Init();
        ASSERT_TRUE(mApp->mInitialized);
        ASSERT_NE(mApp->mWidgetManager->mScreenImage, nullptr);

        mApp->mPlayingDemo = true;
        mApp->mFrameTime = 10;
        mApp->mDemoLength = 100000;
        mApp->mFixedUpdateCount = kCurrentUpdate;
        mApp->mLastDemoEventUpdate = kCurrentUpdate - 1;
        mApp->mSeekTargetUpdate = kSeekTarget;
        mApp->mDemoMarkers = {{"Intro", 100}, {"Now", kCurrentUpdate}, {"Middle", 60000}, {"Late", 99000}};
        for (int i = 0; i < kStreamBytes / 4; ++i)
            mApp->mDemoBuffer.WriteLong(i);
        mApp->mDemoBuffer.ReadShort();

        mGameWidget = std::make_unique<Tests::RecordingWidget>("game", &mLog, 0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(mGameWidget.get());
        mGameWidget->mDirty = false;
        mApp->mDeferredMessages.clear();
        PaintScreen();
        mLog.clear();
    }

    void TearDown() override
    {
        if (mApp != nullptr) {
            mApp->mWidgetManager->RemoveWidget(mGameWidget.get());
            mApp.reset();
        }
        DisplayAppTest::TearDown();
    }

    Zest::MemoryImage& Screen() { return *dynamic_cast<Zest::MemoryImage*>(mApp->mWidgetManager->mScreenImage); }

    std::vector<uint32_t> ScreenBits()
    {
        const uint32_t* bits = Screen().GetBits();
        return {bits, bits + Screen().mWidth * Screen().mHeight};
    }

    // A picture the tool's window cannot match by chance: two colours split down the middle.
    void PaintScreen()
    {
        Zest::Graphics g(mApp->mWidgetManager->mScreenImage);
        g.SetColor(Zest::Color(20, 140, 60));
        g.FillRect(0, 0, Screen().mWidth, Screen().mHeight);
        g.SetColor(Zest::Color(200, 30, 90));
        g.FillRect(Screen().mWidth / 2, 0, Screen().mWidth / 2, Screen().mHeight);
        mScreenBefore = ScreenBits();
    }

    static void StoreJumpTime(const std::string& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, "DemoJumpTime", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // "<no key>" or "<no value>" when there is nothing to read.
    static std::string StoredJumpTime()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<no key>";
        char text[1000] = {};
        DWORD size = sizeof(text);
        DWORD type = REG_NONE;
        const LONG result = RegQueryValueExA(key, "DemoJumpTime", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return "<no value>";
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, std::char_traits<char>::length(text) + 1) << "stored with its terminating zero";
        return text;
    }

    // What every closing of a tool must leave: the game frozen and untouched, its screen
    // given back and marked for drawing, and the time reset.
    void ExpectGameUntouched()
    {
        EXPECT_GT(mApp->mPresents, 0) << "the tool presented nothing";
        EXPECT_LT(mApp->mPresents, ToolApp::kGiveUpPresents) << "the tool ignored its input";
        EXPECT_NE(mApp->mFirstPresented, mScreenBefore) << "the tool was not drawn over the screen";
        EXPECT_EQ(ScreenBits(), mScreenBefore) << "the game's screen was not given back";
        EXPECT_EQ(mApp->mFixedUpdateCount, kCurrentUpdate);
        EXPECT_EQ(mApp->mUpdatesThisFrame, 0);
        EXPECT_EQ(mApp->mDemoBuffer.GetDataLen(), kStreamBytes) << "the demo stream was written";
        EXPECT_EQ(mApp->mDemoBuffer.GetBitsLeft(), 8 * kStreamBytes - kStreamReadBits) << "the demo stream was read";
        EXPECT_EQ(mLog, Tests::EventLog{}) << "the game's widgets were updated, drawn or given input";
        EXPECT_TRUE(mGameWidget->mDirty);
        EXPECT_EQ(mApp->mDisplayResetTick, timeGetTime());
        EXPECT_EQ(mApp->mPendingTime, 0.0);
        EXPECT_EQ(mApp->mPendingTimeStamp, timeGetTime());
        EXPECT_FALSE(mApp->mShutDown);
    }

    std::unique_ptr<ToolApp> mApp;
    Tests::EventLog mLog;
    std::unique_ptr<Tests::RecordingWidget> mGameWidget;
    std::vector<uint32_t> mScreenBefore;
};

TEST_F(DemoToolsTest, JumpDialogSeeksToTheEnteredTimeAndKeepsTheEntry)
{
    StoreJumpTime("7:00");
    // The stored entry is selected, so typing replaces it; '0' is also the playback key that
    // seeks to the end, which the tool's result overrides.
    mApp->mScript = Typed("0:10") + kEnter;

    mApp->ShowDemoJumpDialog();

    EXPECT_EQ(mApp->mSeekTargetUpdate, 98900);
    EXPECT_EQ(StoredJumpTime(), "0:10");
    EXPECT_TRUE(mApp->mDeferredMessages.empty());
    ExpectGameUntouched();
}

TEST_F(DemoToolsTest, JumpDialogStartsFromTheStoredEntry)
{
    StoreJumpTime("1:30");
    // The cursor moves to the end, leaving the stored entry in place.
    mApp->mScript = std::vector<Message>{{WM_KEYDOWN, VK_END}} + kEnter;

    mApp->ShowDemoJumpDialog();

    EXPECT_EQ(mApp->mSeekTargetUpdate, 100000 - 91 * 100);
    EXPECT_EQ(StoredJumpTime(), "1:30");
    ExpectGameUntouched();
}

TEST_F(DemoToolsTest, JumpDialogWithoutASettingsKeyStillSeeksButStoresNothing)
{
    // Init made the application's own key; this one was never made.
    mApp->mRegistryKeyName = "DemoToolsTestMissing";
    mApp->mScript = Typed("2") + kEnter;

    mApp->ShowDemoJumpDialog();

    EXPECT_EQ(mApp->mSeekTargetUpdate, 100000 - 300);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\DemoToolsTestMissing", 0, KEY_READ, &key), ERROR_SUCCESS);
    ExpectGameUntouched();
}

TEST_F(DemoToolsTest, ClosingWithoutOkChangesNothingAndPlaybackKeysTypedMeanwhileAreUndone)
{
    const struct {
        const char* name;
        std::vector<Message> close;
        bool closeStaysQueued;
    } cases[] = {
        {"escape", kEscape, false},
        {"window close", {{WM_CLOSE}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreJumpTime("7:00");
        mApp->mPresents = 0;
        mApp->mSeekTargetUpdate = kSeekTarget;
        mApp->mDeferredMessages.clear();
        const double musicVolume = mApp->GetMusicVolume();
        // Seek 30 s before the end, faster, pause and silence: all playback keys.
        mApp->mScript = Typed("7+ps") + c.close;
    
        mApp->ShowDemoJumpDialog();

        EXPECT_EQ(mApp->mSeekTargetUpdate, kSeekTarget);
        EXPECT_EQ(mApp->mUpdateMultiplier, 1.0);
        EXPECT_FALSE(mApp->mUpdatesPaused);
        EXPECT_EQ(mApp->GetMusicVolume(), musicVolume);
        EXPECT_EQ(StoredJumpTime(), "7:00");
        const bool closeQueued = std::any_of(mApp->mDeferredMessages.begin(), mApp->mDeferredMessages.end(),
                                             [](const Zest::QueuedMessage& m) { return m.mMessage == WM_CLOSE; });
        EXPECT_EQ(closeQueued, c.closeStaysQueued);
        ExpectGameUntouched();
        PaintScreen();
        mGameWidget->mDirty = false;
    }
}

TEST_F(DemoToolsTest, MarkerListKeyOpensTheListAndADoubleClickSeeksToALineAhead)
{
    ASSERT_EQ(mApp->mWidgetManager->mMouseSourceRect, mApp->mWidgetManager->mMouseDestRect)
        << "the clicks below are posted in the game's coordinates";
    // The first line is the first marker after the current update.
    const Zest::Point line =
        Zest::DemoToolWindow::MarkerLineCenter(mApp.get(), mApp->mWidgetManager->mMouseDestRect, 0);
    const LPARAM at = MAKELPARAM(line.mX, line.mY);
    mApp->mScript = {{WM_MOUSEMOVE, 0, at},
                     {WM_LBUTTONDOWN, MK_LBUTTON, at},
                     {WM_LBUTTONUP, 0, at},
                     {WM_LBUTTONDBLCLK, MK_LBUTTON, at},
                     {WM_LBUTTONUP, 0, at}};

    // The playback key, read by the main loop's message step, which opens the tool.
    PostMessageA(mApp->mMainWindow, WM_CHAR, 'l', 0);
    mApp->mStepState = Zest::ZestAppBase::StepState::PumpMessages;
    ASSERT_TRUE(mApp->UpdateStep(nullptr));

    EXPECT_EQ(mApp->mSeekTargetUpdate, 60000);
    ExpectGameUntouched();
}

} // namespace
