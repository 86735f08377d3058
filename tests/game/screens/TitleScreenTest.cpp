/*
 * Checks the title screen. Loading progress from FakeLoadingHost drives the progress bar and, once
 * complete and not failed, a "Click to start" button that fades in. A click on the fully shown
 * button starts the fade-out, after which the logo shows and fades, and the title hands over
 * through FakeNavigationHost and queues its own deletion. The frames of that sequence are checked
 * at two frame fractions, and drawing is checked through the recorded screen's pixels and the
 * recording fonts' text runs. SetUp sets the global resources the title reads and TearDown clears
 * them.
 */
#include "game/screens/TitleScreen.h"

#include "game/screens/MenuItem.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "tests/framework/widgets/WidgetPixels.h"
#include "tests/game/screens/FakeHosts.h"
#include "tests/game/screens/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tests {
namespace {

using Zest::Color;

// The logo's sound id, so its play shows in the log as "sound 5".
constexpr int kLogoSound = 5;
// Distinct colours, so a pixel read back tells which picture or bar drew it.
const Color kBackgroundColor(0, 0, 120);
const Color kLogoColor(200, 200, 200);
const Color kLabelColor(255, 0, 0);
const Color kBarColor(0, 255, 0);
constexpr int kBarWidth = 400;
constexpr int kBarHeight = 20;
// The bar is centred: it starts at (800 - 400) / 2.
constexpr int kBarLeft = 200;
// The pixel row through the middle of the bar, whose top is at y 450.
constexpr int kBarRow = 450 + kBarHeight / 2;

// The title's resource variables set to plain pictures and recording fonts, a title screen
// of 800 x 600 in the manager, and the button's text in the string table.
class TitleScreenTest : public MenuScreenTest {
protected:
    void SetUp() override
    {
        // The title reads these globals, so they are set before the screen is made; the label font
        // draws the button's text and the legals font the notice.
        IMAGE_TITLE_BACKGROUND = mBackground.get();
        IMAGE_TITLE_COMPANY_LOGO = mLogo.get();
        IMAGE_LOADING_LABEL = mLabel.get();
        IMAGE_LOADING_PROGRESS_BAR = mBar.get();
        FONT_LEGALS = &mLegalsFont;
        FONT_IN_GAME_LABELS = &mLabelFont;
        SOUND_LOGO = kLogoSound;
        StringTableHolder::Instance().SetString("BTN_CLICK_HERE", "Click to start");

        // Made with both hosts: mLoading supplies progress and failure, mNavigation receives the
        // hand-over.
        mTitle = new TitleScreen(&mLoading, &mNavigation);
        mTitle->Resize(0, 0, 800, 600);
        mManager.AddWidget(mTitle);
    }

    void TearDown() override
    {
        // A title that has not handed itself over is still the test's.
        if (mTitle->mParent != nullptr) {
            mManager.RemoveWidget(mTitle);
            delete mTitle;
        }
        // Resets the globals, since the pictures and fonts they point at are freed with the
        // fixture.
        IMAGE_TITLE_BACKGROUND = IMAGE_TITLE_COMPANY_LOGO = IMAGE_LOADING_LABEL = IMAGE_LOADING_PROGRESS_BAR = nullptr;
        FONT_LEGALS = FONT_IN_GAME_LABELS = nullptr;
        SOUND_LOGO = 0;
    }

    void Updates(const int count, const float fraction = 1.0f)
    {
        for (int i = 0; i < count; ++i)
            mManager.UpdateFrameSmooth(fraction);
    }

    // Loading complete, the button made and faded in fully at that fraction.
    void ShowSteadyButton(const float fraction)
    {
        // Complete loading lets the next update make the button; the loop then runs until its fade
        // has finished.
        mLoading.mProgress = 1.0;
        while (mTitle->mClickHereButton == nullptr || mTitle->mClickHereButton->mFadeState != FADE_NONE)
            Updates(1, fraction);
    }

    void ClickButtonArea()
    {
        // (400, 535) lies inside the button's rectangle (320, 520, 160, 30); the move comes first
        // so the press lands on the widget under the cursor.
        mManager.MouseMove(400, 535);
        mManager.MouseDown(400, 535, 1);
        mManager.MouseUp(400, 535, 1);
    }

    void DrawTitle()
    {
        // Cleared first, so pixels from an earlier draw cannot pass for this one.
        ClearScreen();
        Zest::Graphics g(&mScreen);
        mTitle->Draw(&g);
    }

    std::unique_ptr<Zest::MemoryImage> mBackground = SolidImage(&mApp, 800, 600, kBackgroundColor);
    std::unique_ptr<Zest::MemoryImage> mLogo = SolidImage(&mApp, 800, 600, kLogoColor);
    std::unique_ptr<Zest::MemoryImage> mLabel = SolidImage(&mApp, 100, 10, kLabelColor);
    std::unique_ptr<Zest::MemoryImage> mBar = SolidImage(&mApp, kBarWidth, kBarHeight, kBarColor);
    RunRecordingFont mLegalsFont;
    RunRecordingFont mLabelFont;
    FakeLoadingHost mLoading;
    FakeNavigationHost mNavigation{mServices.mLog, mManager};
    TitleScreen* mTitle = nullptr;
};

// ---------------------------------------------------------------------------------------
// The button

struct ButtonCase {
    double mProgress;
    bool mFailed;
    bool mButton;
};

TEST_F(TitleScreenTest, TheButtonAppearsInTheFirstUpdateWithCompleteLoadingUnlessLoadingFailed)
{
    // 0.995 is 99 percent: truncated, not rounded.
    const ButtonCase cases[] = {{0.0, false, false}, {0.995, false, false}, {1.0, true, false}, {1.0, false, true}};
    for (const ButtonCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << test.mProgress << (test.mFailed ? ", failed" : ""));
        // The cases run in order on one title, so the earlier ones also show that no button
        // appears before the fourth.
        mLoading.mProgress = test.mProgress;
        mLoading.mFailed = test.mFailed;
        Updates(1);
        // Only full progress without failure makes the button, in the same update that sees it.
        ASSERT_EQ(mTitle->mClickHereButton != nullptr, test.mButton);
    }

    MenuItem* const button = mTitle->mClickHereButton;
    EXPECT_TRUE(mManager.HasWidget(button)) << "a top-level widget above the title";
    // Centred on the 800-pixel screen: (800 - 160) / 2 = 320.
    EXPECT_EQ(button->GetRect(), Zest::Rect(320, 520, 160, 30));
    EXPECT_EQ(button->mLabel, "Click to start");
    EXPECT_EQ(button->mFont, &mLabelFont);
    EXPECT_EQ(button->mLabelJustification, 0);
    EXPECT_EQ(button->mLabelColor, Color(239, 234, 135));
    EXPECT_EQ(button->mLabelOverColor, Color(240, 240, 100));
    EXPECT_EQ(button->mFadeState, FADE_IN);
    EXPECT_FLOAT_EQ(button->mAlpha, 4.0f) << "the button faded in already in its first update";

    // Three more updates with loading still complete must not replace the button.
    Updates(3);
    EXPECT_EQ(mTitle->mClickHereButton, button) << "made once";
}

TEST_F(TitleScreenTest, AClickOnlyCountsOnceTheButtonIsFullyShownAndTakesTheButtonAway)
{
    mLoading.mProgress = 1.0;
    // Ten updates make the button but leave its fade unfinished, so this click is ignored.
    Updates(10);
    MenuItem* const button = mTitle->mClickHereButton;
    ASSERT_NE(button, nullptr);
    ClickButtonArea();
    EXPECT_EQ(mTitle->mState, TitleScreen::TITLE_WAIT) << "still fading in";

    ShowSteadyButton(1.0f);
    ClickButtonArea();
    // A click on the fully shown button starts the fade-out and removes the button.
    EXPECT_EQ(mTitle->mState, TitleScreen::FADE_OUT);
    EXPECT_EQ(mTitle->mClickHereButton, nullptr);
    EXPECT_FALSE(mManager.HasWidget(button));
    EXPECT_EQ(mServices.mDeferred, std::vector<Zest::Widget*>{button}) << "deleted after the update, not at once";
}

// ---------------------------------------------------------------------------------------
// The sequence after the click

// Counted in frames, so it is the same at any frame rate.
TEST_F(TitleScreenTest, TheLogoSoundAndTheHandOverComeAtTheirFramesAtAnyFrameFraction)
{
    // Frame lengths 1 and 5/3 must give the same frame numbers below.
    for (const float fraction : {1.0f, 5.0f / 3.0f}) {
        SCOPED_TRACE(testing::Message() << "fraction " << fraction);
        // After the first fraction the title has handed itself over and queued its deletion, so a
        // new one is made.
        if (mTitle->mParent == nullptr) {
            mTitle = new TitleScreen(&mLoading, &mNavigation);
            mTitle->Resize(0, 0, 800, 600);
            mManager.AddWidget(mTitle);
        }
        ShowSteadyButton(fraction);
        ClickButtonArea();
        // Discards what the click logged, so frame numbers count from the first update after the
        // click.
        mServices.TakeLog();

        std::vector<std::pair<int, std::string>> events;
        // Stops once the title has left the manager; 900 frames bound the wait.
        for (int frame = 1; frame <= 900 && mTitle->mParent != nullptr; ++frame) {
            Updates(1, fraction);
            for (const std::string& event : mServices.TakeLog())
                events.emplace_back(frame, event);
            // After 128 fading frames the logo replaces the title picture.
            if (frame == 128) {
                EXPECT_EQ(mTitle->mState, TitleScreen::LOGO_START);
                EXPECT_EQ(mTitle->mImage, mLogo.get());
            }
            if (frame == 680)
                EXPECT_EQ(mTitle->mState, TitleScreen::FADE_OUT) << "the logo's 551st frame";
        }
        // The title's alpha first drops below 64 (to 63) in its 96th frame of fading; the
        // logo starts in frame 129, shows 551 frames and fades for 128.
        const std::vector<std::pair<int, std::string>> expected = {{96, "sound 5"}, {808, "title finished"}};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(mManager.HasWidget(mTitle));
        // The title's own hand-over queued it for deletion, last of the deferred widgets.
        EXPECT_EQ(mServices.mDeferred.back(), mTitle) << "the title queued its own deletion";
    }
}

// ---------------------------------------------------------------------------------------
// Drawing

struct BarCase {
    double mProgress;
    int mBarPixels;
    bool mLoadingLabel;
};

TEST_F(TitleScreenTest, TheBarIsClippedToTheLoadedFractionOfItsWidth)
{
    // The drawn width is the progress times 400, truncated: 0.50390625 gives 201.5625 and so 201
    // pixels, 0.999 gives 399.6 and so 399.
    const BarCase cases[] = {
        {0.0, 0, true}, {0.25, 100, true}, {0.50390625, 201, true}, {0.999, 399, true}, {1.0, 400, false},
    };
    for (const BarCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << test.mProgress);
        mLoading.mProgress = test.mProgress;
        DrawTitle();
        int drawn = 0;
        // Counts the bar's pure green along its middle row, which spans all 400 pixels only at
        // full progress.
        for (int x = 0; x < 800; ++x)
            drawn += ShowsColor(kBarColor, Pixel(x, kBarRow)) ? 1 : 0;
        EXPECT_EQ(drawn, test.mBarPixels);
        if (test.mBarPixels > 0) {
            EXPECT_TRUE(ShowsColor(kBarColor, Pixel(kBarLeft, kBarRow))) << "the bar grows from its left end";
            EXPECT_TRUE(ShowsColor(kBarColor, Pixel(kBarLeft + test.mBarPixels - 1, kBarRow)));
        }
        // The loading label shows until loading is complete.
        EXPECT_EQ(ShowsColor(kLabelColor, Pixel(400, 525)), test.mLoadingLabel) << "the loading label";
        EXPECT_TRUE(ShowsColor(kBackgroundColor, Pixel(100, 100))) << "the title picture";
    }
}

TEST_F(TitleScreenTest, TheNoticeAndTheBarFadeWithTheTitleAndAreGoneWithTheLogo)
{
    ShowSteadyButton(1.0f);
    ClickButtonArea();
    // Fifty frames into the title's fade-out.
    Updates(50);
    mLegalsFont.mRuns.clear();
    DrawTitle();
    ASSERT_EQ(mLegalsFont.mRuns.size(), 1u);
    // The notice is drawn once, at y 590.
    EXPECT_EQ(mLegalsFont.mRuns[0].mY, 590);
    EXPECT_EQ(mLegalsFont.mRuns[0].mColor, Color(239, 234, 135, 155)) << "255 - 50 x 2";
    EXPECT_FALSE(ShowsColor(kBarColor, Pixel(kBarLeft, kBarRow))) << "a faded bar is no longer pure green";
    // The bar's green channel is still above zero, so it is drawn, only blended.
    EXPECT_GT(static_cast<int>((Pixel(kBarLeft, kBarRow) >> 8) & 0xFF), 0) << "but it is drawn";

    // 300 more frames pass the 128 of the title's fade and reach the shown logo.
    Updates(300);
    ASSERT_EQ(mTitle->mState, TitleScreen::LOGO_SHOW);
    mLegalsFont.mRuns.clear();
    DrawTitle();
    // The notice is not drawn once the logo shows.
    EXPECT_TRUE(mLegalsFont.mRuns.empty());
    // Over the grey logo the green channel equals the red, which any green bar would break.
    EXPECT_EQ(static_cast<int>((Pixel(kBarLeft, kBarRow) >> 8) & 0xFF), Red(kBarLeft, kBarRow))
        << "grey logo, no green bar over it";
}

} // namespace
} // namespace Tests
