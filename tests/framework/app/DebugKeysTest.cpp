// The developer keys on an application with a display: which keys they take from the
// widget tree (keys off, on, and during a demo's playback), what each changes, the
// overlays' arithmetic and their place on the presented picture, and the video statistics.

#include "tests/framework/app/AppFixture.h"

#include "framework/app/DebugOverlays.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/Profiler.h"
#include "framework/directx/DDImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Messages.h"
#include "tests/framework/widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace Win32;

// Each test gets an initialized application with a display and one recording widget that covers
// the window and holds the focus. Messages queued during Init are cleared, so they cannot run
// inside a test.
class DebugKeysTest : public Tests::DisplayAppTest {
protected:
    void SetUp() override
    {
        DisplayAppTest::SetUp();
        mApp = std::make_unique<Tests::TestApp>();
        mApp->Init();
        ASSERT_TRUE(mApp->mInitialized);
        mWidget = std::make_unique<Tests::RecordingWidget>("w", &mLog, 0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(mWidget.get());
        mApp->mWidgetManager->SetFocus(mWidget.get());
        mApp->mDeferredMessages.clear();
    }

    // The widget is removed before the application is destroyed, and a profiler left running is
    // stopped, so the next test starts with it off.
    void TearDown() override
    {
        if (mApp != nullptr) {
            mApp->mWidgetManager->RemoveWidget(mWidget.get());
            mApp.reset();
        }
        if (Zest::Profiler::IsRunning())
            Zest::Profiler::End();
        DisplayAppTest::TearDown();
    }

    // Calls the window procedure directly, then dispatches queued messages at most 20 times, so a
    // message that keeps queuing more cannot loop forever.
    void Send(const UINT message, const WPARAM key)
    {
        Zest::ZestAppBase::WindowProc(mApp->mMainWindow, message, key, 0);
        for (int i = 0; i < 20 && !mApp->mDeferredMessages.empty(); ++i)
            mApp->DispatchDeferredMessage();
    }

    // The key pressed with the modifiers held; whether its key-down reached the widgets.
    bool Press(const int key, const std::vector<int>& held = {})
    {
        // The modifiers go down first, and the log is cleared after them, so only the key's own
        // events are checked.
        for (const int modifier : held)
            Send(WM_KEYDOWN, static_cast<WPARAM>(modifier));
        mLog.clear();
        Send(WM_KEYDOWN, static_cast<WPARAM>(key));
        // The key reached the widgets exactly when the log holds "w:KeyDown " followed by its
        // code.
        const bool reached =
            std::find(mLog.begin(), mLog.end(), "w:KeyDown " + std::to_string(key)) != mLog.end();
        Send(WM_KEYUP, static_cast<WPARAM>(key));
        for (const int modifier : held)
            Send(WM_KEYUP, static_cast<WPARAM>(modifier));
        return reached;
    }

    // The captions of the message boxes requested so far, in order.
    std::vector<std::string> BoxCaptions() const
    {
        std::vector<std::string> captions;
        for (const Win32::MessageBoxRequest& box : mBoxes)
            captions.push_back(box.caption);
        return captions;
    }

    std::unique_ptr<Tests::TestApp> mApp;
    Tests::EventLog mLog;
    std::unique_ptr<Tests::RecordingWidget> mWidget;
};

// Keys that do their work alone are taken from the widgets; the overlay, the profiler and
// the value re-read let the key through. Off, every key reaches the widgets; during a
// demo's playback the keys work whether on or off.
TEST_F(DebugKeysTest, KeysThatAreTakenAndKeysThatReachTheWidgets)
{
    // Each case sets the keys' switch and the playback flag, presses a key with the modifiers
    // held, and gives the expected reach and message boxes.
    struct Case {
        const char* mName;
        bool mKeysOn;
        bool mPlaying;
        int mKey;
        std::vector<int> mHeld;
        bool mReaches;
        std::vector<std::string> mBoxes;
    };
    const Case cases[] = {
        {"off: F8 reaches the widgets", false, false, VK_F8, {}, true, {}},
        {"on: F3 shows the overlay and reaches", true, false, VK_F3, {}, true, {}},
        {"on: R reaches", true, false, 'R', {}, true, {}},
        {"on: a letter reaches", true, false, 'A', {}, true, {}},
        {"on: F8 shows the video statistics", true, false, VK_F8, {}, false, {"Video Stats"}},
        {"on: F10 steps", true, false, VK_F10, {}, false, {}},
        {"on: Ctrl+F10 slows down", true, false, VK_F10, {VK_CONTROL}, false, {}},
        {"playing, off: F8 works; live keys never reach a replay", false, true, VK_F8, {}, false, {"Video Stats"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mApp->mDebugKeysEnabled = c.mKeysOn;
        mApp->mPlayingDemo = c.mPlaying;
        // Boxes are cleared per case, so each case sees only its own.
        mBoxes.clear();
        EXPECT_EQ(Press(c.mKey, c.mHeld), c.mReaches);
        EXPECT_EQ(BoxCaptions(), c.mBoxes);
        // Playback is switched off again, so the next case starts from its own settings.
        mApp->mPlayingDemo = false;
    }
}

// Off, F11 is the widgets' key and takes no screenshot; the chord switches the keys on,
// and F11 then writes the first screenshot.
TEST_F(DebugKeysTest, ChordSwitchesTheKeysOnAndOff)
{
    const std::filesystem::path screenshots = mFolder.Path() / "data" / "_screenshots";
    // The data folder needs its trailing slash; it is reset to "" at the end.
    Zest::SetAppDataFolder((mFolder.Path() / "data").string() + "/");
    EXPECT_FALSE(mApp->mDebugKeysEnabled);
    EXPECT_TRUE(Press(VK_F11));
    EXPECT_FALSE(std::filesystem::exists(screenshots));
    // VK_MENU is Alt, so this chord is Ctrl+Alt+K, which toggles the keys each time it is pressed.
    Press('K', {VK_CONTROL, VK_MENU});
    EXPECT_TRUE(mApp->mDebugKeysEnabled);
    // Now F11 is taken from the widgets and writes image1.png into the screenshots folder.
    EXPECT_FALSE(Press(VK_F11));
    EXPECT_TRUE(std::filesystem::exists(screenshots / "image1.png"));
    Press('K', {VK_CONTROL, VK_MENU});
    EXPECT_FALSE(mApp->mDebugKeysEnabled);
    EXPECT_TRUE(Press(VK_F10));
    Zest::SetAppDataFolder("");
}

TEST_F(DebugKeysTest, OverlayModesStepAndSingleStepAndSlowMotionSwitch)
{
    mApp->mDebugKeysEnabled = true;
    using Mode = Zest::ZestAppBase::OverlayMode;
    // Each Shift+F3 shows the overlay and steps its mode: MousePosition, then FrameRate, then
    // MousePosition again; a plain F3 hides it.
    for (const Mode mode : {Mode::MousePosition, Mode::FrameRate, Mode::MousePosition}) {
        Press(VK_F3, {VK_SHIFT});
        EXPECT_TRUE(mApp->mShowOverlay);
        EXPECT_EQ(mApp->mOverlayMode, mode);
    }
    Press(VK_F3);
    EXPECT_FALSE(mApp->mShowOverlay);

    using Step = Zest::ZestAppBase::SingleStepState;
    // F10 asks for one step; Shift+F10 switches single stepping off.
    Press(VK_F10);
    EXPECT_EQ(mApp->mSingleStepState, Step::RunOneStep);
    Press(VK_F10, {VK_SHIFT});
    EXPECT_EQ(mApp->mSingleStepState, Step::Off);

    struct Case {
        double mBefore;
        double mAfter;
    };
    // In these cases Ctrl+F10 sets 0.25 from any other multiplier and 1.0 from 0.25, so 1.5 drops
    // to 0.25.
    for (const Case& c : {Case{1.0, 0.25}, Case{0.25, 1.0}, Case{1.5, 0.25}}) {
        mApp->mUpdateMultiplier = c.mBefore;
        Press(VK_F10, {VK_CONTROL});
        EXPECT_EQ(mApp->mUpdateMultiplier, c.mAfter) << "from " << c.mBefore;
    }
}

// While a demo plays, the widgets hold the replayed keys: the player's own Shift counts, and
// F10, which arrives as a system key, works too.
TEST_F(DebugKeysTest, DuringPlaybackThePlayersOwnKeysCount)
{
    mApp->mPlayingDemo = true;
    Send(WM_KEYDOWN, VK_SHIFT);
    // During playback a live key is kept out of the widget manager's key state.
    EXPECT_FALSE(mApp->mWidgetManager->mKeyDown[VK_SHIFT]) << "live keys do not reach a replay";
    Send(WM_KEYDOWN, VK_F3);
    EXPECT_TRUE(mApp->mShowOverlay);
    EXPECT_EQ(mApp->mOverlayMode, Zest::ZestAppBase::OverlayMode::MousePosition);
    Send(WM_KEYUP, VK_SHIFT);
    // F10 arrives here as a system key, and it still asks for one step.
    Send(WM_SYSKEYDOWN, VK_F10);
    EXPECT_EQ(mApp->mSingleStepState, Zest::ZestAppBase::SingleStepState::RunOneStep);
    mApp->mPlayingDemo = false;
}

TEST_F(DebugKeysTest, ProfilerRunsFromOneF2ToTheNextAndShowsItsResults)
{
    // The profiler measures the processor's clock against the performance counter, which
    // must move for that.
    mClock.mStepPerCounterRead = 1000000;
    mApp->mDebugKeysEnabled = true;
    // F2 both starts the profiler and reaches the widgets.
    EXPECT_TRUE(Press(VK_F2)) << "the widgets see F2 too";
    EXPECT_TRUE(Zest::Profiler::IsRunning());
    EXPECT_TRUE(mBoxes.empty());
    Press(VK_F2);
    EXPECT_FALSE(Zest::Profiler::IsRunning());
    // The second F2 stops the profiler and asks for one message box with its results.
    EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Perf Results"});
}

TEST(DebugOverlayArithmetic, FrameRateRoundsAndDemoTimeCountsDown)
{
    // Frames per second are rounded: 119 frames in 2000 ms give 59.5, shown as 60, and 1 frame in
    // 3000 ms gives 0.33, shown as 0.
    EXPECT_EQ(Zest::FramesPerSecond(119, 2000.0), 60) << "59.5 frames a second show as 60";
    EXPECT_EQ(Zest::FramesPerSecond(59, 1000.0), 59);
    EXPECT_EQ(Zest::FramesPerSecond(1, 3000.0), 0);
    // In these cases the time left is (length - position) times the first argument, in
    // milliseconds: (100000 - 500) * 10 = 995000 ms, which is 16 min 35 s. A position past the
    // length shows zero.
    EXPECT_EQ(Zest::DemoTimeLeftText(10, 100000, 500), "00:16:35");
    EXPECT_EQ(Zest::DemoTimeLeftText(10, 3600000 + 100, 100), "10:00:00");
    EXPECT_EQ(Zest::DemoTimeLeftText(10, 500, 700), "00:00:00") << "past the demo's end nothing is left";
    // The interval is 1000 ms divided by the multiplier: 4.0 gives 250 and 0.25 gives 4000.
    EXPECT_EQ(Zest::DemoTimeRedrawIntervalMs(4.0), 250u);
    EXPECT_EQ(Zest::DemoTimeRedrawIntervalMs(0.25), 4000u);
}

// At four times the speed, the time left in a demo is redrawn every 250 ms.
TEST_F(DebugKeysTest, DemoTimeIsRedrawnAsOftenAsTheMultiplierAsks)
{
    // Playing at four times speed sets a redraw interval of 250 ms.
    mApp->mPlayingDemo = true;
    mApp->mDemoLength = 1000;
    mApp->mUpdateMultiplier = 4.0;
    mClock.Advance(1000);
    mApp->DrawDemoTime();
    Zest::DDImage* const picture = mApp->GetDebugOverlays().mDemoTimeImage.get();
    ASSERT_NE(picture, nullptr);
    // mBitsChangedCount rises each time the picture is redrawn; 249 ms later it must not have
    // changed, and one more millisecond must redraw it.
    const int32_t drawn = picture->mBitsChangedCount;
    mClock.Advance(249);
    mApp->DrawDemoTime();
    EXPECT_EQ(picture->mBitsChangedCount, drawn);
    mClock.Advance(1);
    mApp->DrawDemoTime();
    EXPECT_EQ(picture->mBitsChangedCount, drawn + 1);
    mApp->mPlayingDemo = false;
}

// The overlay sits 10 pixels in from the screen's bottom-right corner on the presented
// picture, white text on black; hidden again, the widgets' picture is back.
TEST_F(DebugKeysTest, OverlayIsPresentedInTheBottomRightCornerAndGoesWhenHidden)
{
    // A solid colour under the overlay makes any pixel the overlay changes stand out.
    mWidget->mOnDraw = [](Zest::Graphics* g) {
        g->SetColor(Zest::Color(40, 120, 200));
        g->FillRect(0, 0, 320, 240);
    };
    mApp->mDebugKeysEnabled = true;
    mApp->mWidgetManager->MarkAllDirty();
    mApp->mForcePresent = true;
    // The picture presented before the overlay is kept, to compare against both with the overlay
    // and after it is hidden.
    mApp->DrawFrame();
    const std::vector<uint32_t> before = mControls->presented;

    Press(VK_F3, {VK_SHIFT});
    // A mouse position gives the MousePosition overlay text to show.
    mApp->mWidgetManager->mLastMouseX = 123;
    mApp->mWidgetManager->mLastMouseY = 45;
    mApp->mForcePresent = true;
    mApp->DrawFrame();
    ASSERT_EQ(mControls->presentedWidth, mApp->mWidth);
    Zest::DDImage* const overlay = mApp->GetDebugOverlays().mOverlayImage.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetWidth(), 50);
    // The overlay's top-left corner; a window 320 wide with an overlay 50 wide puts its left edge
    // at 320 - 50 - 10 = 260.
    const int left = mApp->mWidth - overlay->GetWidth() - 10;
    const int top = mApp->mHeight - overlay->GetHeight() - 10;
    int black = 0;
    int white = 0;
    int changedOutside = 0;
    for (int y = 0; y < mApp->mHeight; ++y) {
        for (int x = 0; x < mApp->mWidth; ++x) {
            // The top byte is masked off, so only the colour counts as black or white.
            const uint32_t pixel = mControls->presented[y * mApp->mWidth + x] & 0xFFFFFF;
            const bool inside = x >= left && x < left + overlay->GetWidth() && y >= top && y < top + overlay->GetHeight();
            if (inside) {
                black += pixel == 0;
                white += pixel == 0xFFFFFF;
            } else if (mControls->presented[y * mApp->mWidth + x] != before[y * mApp->mWidth + x]) {
                ++changedOutside;
            }
        }
    }
    // Black must cover more than half the overlay, and white text must add at least 11 pixels.
    EXPECT_GT(black, overlay->GetWidth() * overlay->GetHeight() / 2) << "a black box";
    EXPECT_GT(white, 10) << "white text";
    EXPECT_EQ(changedOutside, 0);

    Press(VK_F3);
    mApp->mForcePresent = true;
    mApp->DrawFrame();
    // Once hidden, the presented picture matches the first one exactly.
    EXPECT_EQ(mControls->presented, before);
}

TEST_F(DebugKeysTest, VideoStatisticsReportTheDisplaysMemoryAndEveryTextureFormat)
{
    // The display reports 65,536 KB of video memory, no sounds are loaded, and each texture format
    // gets a line with its count and its memory.
    const std::string text = mApp->GetVideoStatsText();
    const std::string images = std::to_string(mApp->mImageSet.size());
    const std::regex layout("3D-Mode is (On|Off) \\(3D is (Recommended|Supported|Unsupported) on this system\\)\r\n\r\n"
                            "Num Images: " +
                            images +
                            "\r\n"
                            "Num Sounds: 0\r\n"
                            "Video Memory: [0-9,]+/65,536 KB\r\n"
                            "Texture Memory: [0-9,]+ KB\r\n"
                            "A8R8G8B8: \\d+ - [0-9,]+ KB\r\n"
                            "A4R4G4B4: \\d+ - [0-9,]+ KB\r\n"
                            "R5G6B5: \\d+ - [0-9,]+ KB\r\n"
                            "Palette8: \\d+ - [0-9,]+ KB\r\n");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

} // namespace
