/*
 * Checks the story and tutorial-tip page end to end. Each test opens a StoryScreens widget in the
 * manager over a RecordingStoryHost, drives it frame by frame through UpdateFrameSmooth and clicks
 * its buttons. It then compares the page's state, position, alpha and overlay blits, and the
 * logged host calls, with fixed expectations. Host calls and sounds share the services log, so one
 * ordered list shows what the page told the session and when. SetUp points the game's image, sound
 * and option globals at known values and TearDown restores them. Open must come first; Enter,
 * RunWhile and CollectItems then advance that page.
 */
#include "game/screens/StoryScreens.h"

#include "framework/graphics/Graphics.h"
#include "game/model/GameOptions.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/screens/MenuItem.h"
#include "game/screens/OptionsControls.h"
#include "game/screens/StoryHost.h"
#include "tests/game/play/PlayRecorders.h"
#include "tests/game/screens/ProfileScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tests {
namespace {

// Distinct non-zero sound ids, so each "sound N" log entry names which of the four sounds played;
// TearDown sets the globals back to 0.
constexpr int kStoryAppearSound = 21;
constexpr int kTutorialAppearSound = 22;
constexpr int kCollectedSound = 23;
constexpr int kCheckboxSound = 24;
// The story background's size; the page is opened at this size, and expected button and item
// positions are centred within its width.
constexpr int kStoryWidth = 540;
constexpr int kStoryHeight = 560;
// Side of the three introduction item pictures; the expected item rectangle centres this width on
// the page.
constexpr int kItemSize = 90;
constexpr int kCheckboxSize = 28;

// The running game as a page sees it: every call is logged; removing the page takes it out
// of the manager and queues its deletion, as the application does.
class RecordingStoryHost : public StoryHost {
public:
    // Holds references, so the log and manager must outlive the host; the fixture builds it from
    // its own services log and manager.
    RecordingStoryHost(Log& log, Zest::WidgetManager& manager) : mLog(log), mManager(manager) {}

    // Answers from the public field, so a test may choose the habitat the page reads; it stays 0
    // in these tests.
    int32_t GetSessionHabitatIndex() const override { return mHabitatIndex; }
    // Each override appends one entry in the text the expected logs use; the item is written as
    // its integer value, so the introduction's three clicks log "collect 0", "collect 1" and
    // "collect 2".
    void CollectIntroItem(const IntroItem item) override { mLog.push_back("collect " + std::to_string(item)); }
    void SetSessionState(const int32_t state) override { mLog.push_back("state " + std::to_string(state)); }
    void SetBoardPhase(const int32_t phase) override { mLog.push_back("phase " + std::to_string(phase)); }
    void CreateHudButtons() override { mLog.push_back("hud buttons"); }
    void CheckFrame() override { mLog.push_back("check frame"); }
    // The flag is spelled "on" or "off", so expected logs read e.g. "elements blink on".
    void SetElementsBlink(const bool on) override { mLog.push_back(std::string("elements blink ") + (on ? "on" : "off")); }
    void SetBackpackBlink(const bool on) override { mLog.push_back(std::string("backpack blink ") + (on ? "on" : "off")); }
    void InfectRandomTile() override { mLog.push_back("infect"); }
    void ResumeBoard() override { mLog.push_back("resume"); }
    // Logged before the removal, so in every expected close sequence "remove page" comes after the
    // page's session calls and before "resume".
    void RemoveStoryScreens() override
    {
        mLog.push_back("remove page");
        // A removal with no page open fails here and returns early, so a second removal of the
        // same page shows as a test failure.
        ASSERT_NE(mPage, nullptr);
        mManager.RemoveWidget(mPage);
        // Queued for deletion rather than deleted, so the page object stays valid through the call
        // that asked for its removal.
        GetMenuServices().DeferDeleteWidget(mPage);
        // RunWhile and TearDown read this null as "the page is gone".
        mPage = nullptr;
    }

    int32_t mHabitatIndex = 0;
    // In the manager until removed.
    StoryScreens* mPage = nullptr;

private:
    Log& mLog;
    Zest::WidgetManager& mManager;
};

// A page on the stand-ins with the current player Ann, its pictures as solid images of the
// game's sizes.
class StoryScreensTest : public ProfileScreenTest {
protected:
    // Each picture the page draws gets the size the game uses, so layout can be checked against
    // those sizes; the two effect animations get two-cell strips.
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        const Zest::Color parchment(230, 220, 190);
        Picture(IMAGE_GAME_STORY_BACK, kStoryWidth, kStoryHeight, parchment);
        Picture(IMAGE_GAME_STORY_JANEPORTRET, 110, 130, Zest::Color(90, 60, 40));
        Picture(IMAGE_GAME_TESTTUBES, kItemSize, kItemSize, Zest::Color(0, 0, 210));
        Picture(IMAGE_GAME_DIARY, kItemSize, kItemSize, Zest::Color(0, 210, 0));
        Picture(IMAGE_GAME_BACKPACK_SMALL, kItemSize, kItemSize, Zest::Color(210, 0, 210));
        Picture(IMAGE_GAME_CHECKBOX_UNCHECKED, kCheckboxSize, kCheckboxSize, Zest::Color(10, 10, 10));
        Picture(IMAGE_GAME_CHECKBOX_CHECKED, kCheckboxSize, kCheckboxSize, Zest::Color(250, 250, 10));
        Picture(IMAGE_TILE_ORCA, 80, 80, Zest::Color::White);
        Picture(IMAGE_GAME_FRAMEX1, 80, 80, Zest::Color::White);
        Picture(IMAGE_GAME_WAVEARROW, 60, 30, Zest::Color::White);
        Strip(IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP, Zest::Color(255, 200, 0));
        Strip(IMAGE_GAME_EFFECTANIM_RAINBOW, Zest::Color(255, 0, 255));
        SOUND_STORY_APPEAR = kStoryAppearSound;
        SOUND_TUTORIAL_APPEAR = kTutorialAppearSound;
        SOUND_COLLECTED_TILE = kCollectedSound;
        SOUND_CHECKBOX_CHECK = kCheckboxSound;
        // ExpectDialogButton checks this label on the story page's Continue button.
        StringTableHolder::Instance().SetString("BTN_CONTINUE", "Continue");
        // Tips start on; the check-box test sets both values itself.
        GameOptionsHolder::Instance().mTutorialTips = true;
        // Ann() dereferences the current profile without a check, so this profile must be the
        // current one in every test.
        mProfileHost.mProfiles.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    }

    void TearDown() override
    {
        // A page the host has not removed is still in the manager and was never queued for
        // deletion, so the fixture deletes it directly.
        if (mStory.mPage != nullptr) {
            mManager.RemoveWidget(mStory.mPage);
            delete mStory.mPage;
            mStory.mPage = nullptr;
        }
        // The images are owned by mPictures and freed with the fixture, so every global that
        // points into them is cleared first.
        for (Zest::Image** const variable : mVariables)
            *variable = nullptr;
        SOUND_STORY_APPEAR = SOUND_TUTORIAL_APPEAR = SOUND_COLLECTED_TILE = SOUND_CHECKBOX_CHECK = 0;
        // Restores default options, undoing the tip setting of SetUp and of the check-box test.
        GameOptionsHolder::Instance() = GameOptions();
        ProfileScreenTest::TearDown();
    }

    // Makes a solid image owned by mPictures, points the game's global at it and records the
    // global's address so TearDown can clear it.
    void Picture(Zest::Image*& variable, const int width, const int height, const Zest::Color& color)
    {
        mPictures.push_back(SolidImage(&mApp, width, height, color));
        // The raw pointer survives later push_backs, since reallocation moves only the
        // unique_ptrs, not the images.
        variable = mPictures.back().get();
        mVariables.push_back(&variable);
    }
    // Two cells: the sprites play them.
    void Strip(Zest::Image*& variable, const Zest::Color& color)
    {
        // Each cell is 40 x 40 and both have the same colour, so a drawn sprite is found by its
        // image whichever cell plays.
        mPictures.push_back(StripImage(&mApp, 40, 40, {color, color}));
        variable = mPictures.back().get();
        mVariables.push_back(&variable);
    }

    PlayerProfile& Ann() { return *mProfileHost.GetCurrentProfile(); }

    // The page as the application opens it over the game, showing the kind.
    StoryScreens& Open(const int32_t kind)
    {
        auto* const page = new StoryScreens(&mStory, &mProfileHost, &mTextStyle);
        // Sized at the story's rest position first; ShowPage then places the page for its kind,
        // e.g. a story page at kStoryHiddenY and a tip at (0, 0) with the tutorial size, as the
        // tests check.
        page->Resize(StoryScreens::kStoryX, StoryScreens::kStoryRestY, kStoryWidth, kStoryHeight);
        mManager.AddWidget(page);
        // Registered with the host before ShowPage, so a removal at any later point finds the
        // page.
        mStory.mPage = page;
        // ShowPage plays the kind's appear sound at once: the tests find it in the log straight
        // after Open.
        page->ShowPage(kind);
        return *page;
    }

    // Frames at the fraction while the page is in the state; how many it took (at most
    // `limit`). The page's y after each frame goes to `ys`.
    int RunWhile(const StoryScreens& page, const int32_t state, const float fraction = 1.0f,
                 std::vector<int>* const ys = nullptr, const int limit = 1000)
    {
        int frames = 0;
        // mStory.mPage is tested first, so the page is not read once the host has removed it; the
        // limit ends the loop for a page that never leaves the state.
        while (mStory.mPage != nullptr && page.mState == state && frames < limit) {
            // The frame that changes the state is counted: a 612-pixel slide at 8 pixels a frame
            // takes 77 frames, since 76 frames cover 608 and the 77th reaches rest and switches
            // state.
            mManager.UpdateFrameSmooth(fraction);
            ++frames;
            // Re-checked after the update, since that update may have removed the page.
            if (ys != nullptr && mStory.mPage != nullptr)
                ys->push_back(page.mY);
        }
        return frames;
    }

    // Frames until the page is idle with its controls.
    void Enter(StoryScreens& page, const float fraction = 1.0f)
    {
        // The last entering frame only moves the page to PAGE_ENTERED; one more update makes its
        // controls and PAGE_IDLE, which the slide test confirms by finding no Continue button
        // before that update.
        RunWhile(page, StoryScreens::PAGE_ENTERING, fraction);
        ASSERT_EQ(page.mState, StoryScreens::PAGE_ENTERED);
        mManager.UpdateFrameSmooth(fraction);
        ASSERT_EQ(page.mState, StoryScreens::PAGE_IDLE);
    }

    // The introduction from its greetings to the final note, through its buttons.
    void CollectItems(StoryScreens& page)
    {
        ASSERT_NE(page.mIntroContinueButton, nullptr);
        // Continue on the greetings brings the first item; each item button exists only once the
        // previous one was clicked, so each is read afresh just before its click.
        Click(*page.mIntroContinueButton);
        for (MenuItem* StoryScreens::*const item :
             {&StoryScreens::mTubesButton, &StoryScreens::mDiaryButton, &StoryScreens::mBackpackButton}) {
            ASSERT_NE(page.*item, nullptr);
            Click(*(page.*item));
        }
    }

    // The log without its sounds.
    Log HostCalls()
    {
        Log calls;
        // TakeLog empties the services log, so a call also discards everything logged so far;
        // tests use that to start a clean record before a click.
        for (const std::string& entry : mServices.TakeLog()) {
            // rfind from position 0 matches only at the start, so this keeps every entry not
            // beginning with "sound ".
            if (entry.rfind("sound ", 0) != 0)
                calls.push_back(entry);
        }
        return calls;
    }

    // Owns every picture the globals point at, for the test's whole life.
    std::vector<std::unique_ptr<Zest::MemoryImage>> mPictures;
    // Addresses of the globals set by Picture and Strip, cleared in TearDown.
    std::vector<Zest::Image**> mVariables;
    // Shares the base's log and manager, so host calls interleave with sounds in one record and
    // removal acts on the manager that updates the page.
    RecordingStoryHost mStory{mServices.mLog, mManager};
};

// ---------------------------------------------------------------------------------------
// Tips recorded as seen

TEST_F(StoryScreensTest, ContinueOnATipSetsOnlyThatTipsSeenFlag)
{
    // Each tip kind with the one tutorial-seen flag its Continue sets; several pairs are out of
    // order (11 sets 7, 15 sets 14), so each is listed.
    const std::pair<int32_t, int32_t> kindToIndex[] = {
        {5, 0},   {6, 1},   {7, 2},   {8, 3},   {9, 4},   {10, 5},  {11, 7},  {12, 6},  {13, 8},
        {14, 9},  {15, 14}, {16, 15}, {17, 10}, {18, 11}, {19, 12}, {20, 13}, {21, 16},
    };
    for (const auto& [kind, index] : kindToIndex) {
        SCOPED_TRACE(kind);
        // Clears every flag, so a flag left by an earlier kind cannot pass for this one.
        Ann().ClearTutorialSeen();
        StoryScreens& page = Open(kind);
        ASSERT_NO_FATAL_FAILURE(Enter(page));
        ASSERT_NE(page.mIntroContinueButton, nullptr);
        Click(*page.mIntroContinueButton);
        // Checks every flag: only the kind's own is set, and any other set flag fails.
        for (int32_t flag = 0; flag < PlayerProfile::kTutorialTipCount; ++flag)
            EXPECT_EQ(Ann().mTutorialSeen[static_cast<size_t>(flag)], flag == index) << "flag " << flag;
        // Both tip controls are dropped by the click, before the fade-out runs.
        EXPECT_EQ(page.mIntroContinueButton, nullptr);
        EXPECT_EQ(page.mTipCheckbox, nullptr);
        RunWhile(page, StoryScreens::PAGE_LEAVING);
        // One update after leaving lets the page ask the host to remove it.
        mManager.UpdateFrameSmooth(1.0f);
        ASSERT_EQ(mStory.mPage, nullptr) << "the tip never closed";
    }
}

// ---------------------------------------------------------------------------------------
// Closing: how the session goes on

TEST_F(StoryScreensTest, EachKindTellsTheSessionHowToGoOnThenLeavesOnce)
{
    // Each kind's expected host calls, in order; every sequence ends with "remove page" then
    // "resume", and kinds 3 and 4, 5 and 16, 17 and 19 expect the same calls.
    const struct {
        int32_t mKind;
        Log mCalls;
    } cases[] = {
        {0, {"hud buttons", "state 12", "phase 3", "remove page", "resume"}},
        {2, {"state 15", "remove page", "resume"}},
        {3, {"state 5", "phase 2", "remove page", "resume"}},
        {4, {"state 5", "phase 2", "remove page", "resume"}},
        {5, {"state 5", "phase 5", "check frame", "elements blink on", "remove page", "resume"}},
        {16, {"state 5", "phase 5", "check frame", "elements blink on", "remove page", "resume"}},
        {17, {"state 5", "phase 5", "check frame", "backpack blink on", "remove page", "resume"}},
        {19, {"state 5", "phase 5", "check frame", "backpack blink on", "remove page", "resume"}},
        {20, {"state 5", "phase 5", "check frame", "remove page", "resume"}},
        {21, {"state 5", "phase 5", "check frame", "infect", "remove page", "resume"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mKind);
        StoryScreens& page = Open(c.mKind);
        ASSERT_NO_FATAL_FAILURE(Enter(page));
        // The introduction only shows its Continue after its items are collected.
        if (c.mKind == StoryScreens::KIND_INTRODUCTION)
            ASSERT_NO_FATAL_FAILURE(CollectItems(page));
        // Tip kinds close through mIntroContinueButton, story kinds through mContinueButton.
        MenuItem* const button = StoryScreens::IsTipKind(c.mKind) ? page.mIntroContinueButton : page.mContinueButton;
        ASSERT_NE(button, nullptr);
        // Discards what opening and entering logged, so only the close is compared.
        HostCalls();
        Click(*button);
        // The click itself calls nothing on the host; the session calls all come once the page has
        // left.
        EXPECT_TRUE(HostCalls().empty()) << "the page closes only once it has left";
        RunWhile(page, StoryScreens::PAGE_LEAVING);
        // Five extra frames would log a second "remove page" or other calls if the page acted
        // again after its removal.
        for (int frame = 0; frame < 5; ++frame)
            mManager.UpdateFrameSmooth(1.0f);
        EXPECT_EQ(mStory.mPage, nullptr);
        EXPECT_EQ(HostCalls(), c.mCalls);
    }
}

// ---------------------------------------------------------------------------------------
// Entering and leaving

TEST_F(StoryScreensTest, AStoryPageSlidesToRestAtTwelveAndLeavesPastTheTopAtAnyFrameLength)
{
    // 612 pixels at 8 or 13 whole pixels per frame.
    const struct {
        float mFraction;
        int mFrames;
    } cases[] = {{1.0f, 77}, {1.667f, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFraction);
        mServices.TakeLog();
        StoryScreens& page = Open(StoryScreens::KIND_INVENTORY);
        // Open places the story page above the screen, at kStoryHiddenY, before any frame.
        EXPECT_EQ(page.mY, StoryScreens::kStoryHiddenY);
        // Opening plays the story sound alone and calls nothing on the host.
        EXPECT_EQ(mServices.TakeLog(), Log{"sound " + std::to_string(kStoryAppearSound)});
        std::vector<int> ys;
        // At fraction 1.667 each step is 13 whole pixels, so 612 pixels take 48 frames (47 x 13 =
        // 611); at 1.0 the 8-pixel steps take 77.
        EXPECT_EQ(RunWhile(page, StoryScreens::PAGE_ENTERING, c.mFraction, &ys), c.mFrames);
        EXPECT_EQ(page.mY, StoryScreens::kStoryRestY);
        // The slide position and the widget's y both end exactly on kStoryRestY.
        EXPECT_EQ(page.mSlideY, StoryScreens::kStoryRestY);
        // Each recorded y is at least the one before, so the page never moves back while entering.
        EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
        EXPECT_EQ(page.mContinueButton, nullptr) << "the controls come once the page rests";
        mManager.UpdateFrameSmooth(c.mFraction);
        ASSERT_NE(page.mContinueButton, nullptr);
        // Centred on the page, 80 pixels right, 70 up from its foot.
        ExpectDialogButton(*page.mContinueButton, "Continue",
                           Zest::Rect(248 + 80 + (kStoryWidth - kLargeButtonWidth) / 2, 12 + kStoryHeight - 70,
                                      kLargeButtonWidth, kLargeButtonHeight),
                           1.0f);

        // Clicking Continue starts the leave; the slide then runs upward.
        Click(*page.mContinueButton);
        ys.clear();
        RunWhile(page, StoryScreens::PAGE_LEAVING, c.mFraction, &ys);
        ASSERT_FALSE(ys.empty());
        // Bounds the last y to within one 13-pixel step of kStoryHiddenY.
        EXPECT_LE(ys.back(), StoryScreens::kStoryHiddenY);
        EXPECT_GT(ys.back(), StoryScreens::kStoryHiddenY - 14) << "it stops once past the top";
        // Two more updates give the page two chances to ask for removal; the count below shows it
        // asks once.
        mManager.UpdateFrameSmooth(c.mFraction);
        mManager.UpdateFrameSmooth(c.mFraction);
        const Log calls = HostCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "remove page"), 1);
    }
}

TEST_F(StoryScreensTest, ATipFadesInAndOutInThirtyTwoFramesAtAnyFrameLength)
{
    for (const float fraction : {1.0f, 1.667f}) {
        SCOPED_TRACE(fraction);
        mServices.TakeLog();
        StoryScreens& page = Open(5);
        // A tip ignores the story position given in Open and is placed at the origin with the
        // tutorial's size.
        EXPECT_EQ(page.GetRect(), Zest::Rect(0, 0, kTutorialWidth, kTutorialHeight));
        EXPECT_EQ(mServices.TakeLog(), Log{"sound " + std::to_string(kTutorialAppearSound)});
        // 32 frames at both fractions: the fade counts frames rather than scaling by the frame
        // length, unlike the story slide.
        EXPECT_EQ(RunWhile(page, StoryScreens::PAGE_ENTERING, fraction), 32);
        EXPECT_EQ(page.mTipAlpha, 255);
        mManager.UpdateFrameSmooth(fraction);
        ASSERT_NE(page.mIntroContinueButton, nullptr);
        Click(*page.mIntroContinueButton);
        // Fading out also takes 32 frames and ends fully transparent; removal follows on the next
        // update.
        EXPECT_EQ(RunWhile(page, StoryScreens::PAGE_LEAVING, fraction), 32);
        EXPECT_EQ(page.mTipAlpha, 0);
        mManager.UpdateFrameSmooth(fraction);
        EXPECT_EQ(mStory.mPage, nullptr);
        const Log calls = HostCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "remove page"), 1);
    }
}

// ---------------------------------------------------------------------------------------
// The introduction's items

TEST_F(StoryScreensTest, TheIntroductionOffersOneItemAtATimeAndEachClickSetsItsSessionFlag)
{
    StoryScreens& page = Open(StoryScreens::KIND_INTRODUCTION);
    ASSERT_NO_FATAL_FAILURE(Enter(page));
    RecordingScreen screen(800, 600);
    // Redraws the page's overlay into a cleared blit record and counts the rainbow animation's
    // blits, so each call sees only the current drawing.
    const auto rainbowsDrawn = [&] {
        screen.mBlits.clear();
        Zest::Graphics g(&screen);
        page.DrawOverlay(&g);
        return screen.Of(IMAGE_GAME_EFFECTANIM_RAINBOW).size();
    };
    EXPECT_EQ(rainbowsDrawn(), 0u);
    ASSERT_NE(page.mIntroContinueButton, nullptr);
    // Continue on the greetings drops its button and tells the session nothing.
    Click(*page.mIntroContinueButton);
    EXPECT_EQ(page.mIntroContinueButton, nullptr);
    EXPECT_EQ(HostCalls(), Log{});
    // Twenty frames with no item collected leave the rainbow animation unstarted and undrawn.
    for (int frame = 0; frame < 20; ++frame)
        mManager.UpdateFrameSmooth(1.0f);
    EXPECT_EQ(page.mRainbow.mStatus, ANIM_READY) << "no rainbow plays before the first item";
    EXPECT_EQ(rainbowsDrawn(), 0u);

    // The item offered, the one buttons there are, and what its click tells the session.
    const struct {
        MenuItem* StoryScreens::*mOffered;
        int32_t mStage;
        const char* mFlag;
    } steps[] = {
        {&StoryScreens::mTubesButton, StoryHost::ITEM_TEST_TUBES, "collect 0"},
        {&StoryScreens::mDiaryButton, StoryHost::ITEM_DIARY, "collect 1"},
        {&StoryScreens::mBackpackButton, StoryHost::ITEM_BACKPACK, "collect 2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mFlag);
        // mItemStage names the item being offered before its click.
        EXPECT_EQ(page.mItemStage, step.mStage);
        for (MenuItem* StoryScreens::*const item :
             {&StoryScreens::mTubesButton, &StoryScreens::mDiaryButton, &StoryScreens::mBackpackButton})
            EXPECT_EQ(page.*item != nullptr, item == step.mOffered);
        EXPECT_EQ(page.mItems.size(), 1u);
        const MenuItem& offered = *(page.*step.mOffered);
        // Every item sits at one place: the page's x 248 plus 60 plus the centring offset (540 -
        // 90) / 2 = 225 gives x 533; y is the rest y 12 plus 130.
        EXPECT_EQ(offered.GetRect(), Zest::Rect(248 + 60 + (kStoryWidth - kItemSize) / 2, 12 + 130, kItemSize, kItemSize));
        // Clicking an item plays the collected-tile sound through the button itself.
        EXPECT_EQ(offered.mClickSound, kCollectedSound);
        Click(offered);
        // Each click logs exactly one collect call, and the rainbow then draws once.
        EXPECT_EQ(HostCalls(), Log{step.mFlag});
        EXPECT_EQ(rainbowsDrawn(), 1u);
    }
    // After the backpack the page moves to the final note and shows its Continue.
    EXPECT_EQ(page.mItemStage, StoryScreens::STAGE_FINAL_NOTE);
    EXPECT_NE(page.mContinueButton, nullptr);
    // The item list still holds one entry at the final note.
    EXPECT_EQ(page.mItems.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// The tip's check box

TEST_F(StoryScreensTest, TheTipsCheckBoxShowsTheOptionInvertedAndTurnsTipsOffAndOn)
{
    for (const bool tipsOn : {true, false}) {
        SCOPED_TRACE(tipsOn);
        GameOptionsHolder::Instance().mTutorialTips = tipsOn;
        StoryScreens& page = Open(7);
        ASSERT_NO_FATAL_FAILURE(Enter(page));
        ASSERT_NE(page.mTipCheckbox, nullptr);
        CustomOptionsCheckbox& box = *page.mTipCheckbox;
        // The box is checked exactly when tips are off.
        EXPECT_EQ(box.mChecked, !tipsOn);
        // Placed 30 pixels in from the tip's left edge and 60 up from its foot.
        EXPECT_EQ(box.GetRect(), Zest::Rect(30, kTutorialHeight - 60, kCheckboxSize, kCheckboxSize));
        EXPECT_EQ(box.mOwnerMenu, &page);
        EXPECT_EQ(GameOptionsHolder::Instance().mTutorialTips, tipsOn) << "showing the box changes nothing";
        mServices.TakeLog();

        // Two clicks: the first flips the option, the second restores it; each plays only the
        // check-box sound.
        for (const bool expectedTips : {!tipsOn, tipsOn}) {
            // The cursor is moved onto the box before the press, five pixels inside its corner.
            mManager.MouseMove(box.mX + 5, box.mY + 5);
            mManager.MouseDown(box.mX + 5, box.mY + 5, 1);
            mManager.MouseUp(box.mX + 5, box.mY + 5, 1);
            EXPECT_EQ(box.mChecked, !expectedTips);
            // A click writes the option at once, not only when the tip closes.
            EXPECT_EQ(GameOptionsHolder::Instance().mTutorialTips, expectedTips);
            EXPECT_EQ(mServices.TakeLog(), Log{"sound " + std::to_string(kCheckboxSound)});
        }
        ASSERT_NE(page.mIntroContinueButton, nullptr);
        Click(*page.mIntroContinueButton);
        RunWhile(page, StoryScreens::PAGE_LEAVING);
        mManager.UpdateFrameSmooth(1.0f);
        ASSERT_EQ(mStory.mPage, nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// Drawing

// At the pulse's peak the orca's tint would reach a green of -1, which packs into an opaque
// white: it is red.
TEST_F(StoryScreensTest, TheInfectionTipTintsTheOrcaRedAtThePulsesPeak)
{
    StoryScreens& page = Open(StoryScreens::KIND_TIP_FIND_INFECTED);
    // Alpha set directly, so the orca draws at full opacity without running the fade-in.
    page.mTipAlpha = 255;
    const struct {
        int32_t mUpdates;
        Zest::Color mTint;
    } cases[] = {{90, Zest::Color(255, 0, 0, 255)}, {270, Zest::Color(255, 255, 255, 255)}, {0, Zest::Color(255, 127, 127, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mUpdates);
        // mUpdateCount sets the pulse's phase: at 90 the tint is pure red, at 270 white, at 0
        // halfway at (255, 127, 127).
        page.mUpdateCount = c.mUpdates;
        RecordingScreen screen(800, 600);
        Zest::Graphics g(&screen);
        page.DrawOverlay(&g);
        const std::vector<Blit> orcas = screen.Of(IMAGE_TILE_ORCA);
        ASSERT_EQ(orcas.size(), 1u);
        EXPECT_EQ(orcas[0].mColor, c.mTint);
        // Also compares the packed integers, which differ if a channel wrapped below 0.
        EXPECT_EQ(orcas[0].mColor.ToInt(), c.mTint.ToInt());
    }
}

} // namespace
} // namespace Tests
