/*
 * Tests an awards screen through a recording host, covering how opening grants and saves the new
 * award, the tiles' texts, counters and places, the drawing with the new award blinking, the hover
 * popups with their status line, and where Back hands control. The host logs each profile save
 * with the awards held at that moment, records each award drawing with the graphics colour then
 * set, and deletes the screen at once when asked to remove it. Open resizes the screen to 800 by
 * 600, adds it to the manager and records it in mHost.mScreen. Whatever the host has not deleted
 * by then is deleted by Dismiss or TearDown. The drawing helpers clear the recorders first, so
 * each expectation sees a single drawing.
 */
#include "game/screens/AwardsScreen.h"

#include "framework/graphics/Graphics.h"
#include "game/model/Awards.h"
#include "game/model/GameOptions.h"
#include "game/model/GameStats.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/screens/AwardsScreenHost.h"
#include "game/screens/MenuItem.h"
#include "game/screens/ReceivingAwardsHost.h"
#include "game/screens/ReceivingAwardsScreen.h"
#include "tests/game/play/PlayRecorders.h"
#include "tests/game/screens/ProfileScreenTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tests {
namespace {

using Zest::Color;

// One award drawn through the application.
struct AwardDraw {
    int32_t mIndex;
    // The graphics colour at the moment of the call, which is how the test sees the tint the
    // screen set: grey, white, or white with a blinking alpha.
    Color mColor;
    float mX;
    float mY;
    bool mHalfSize;
    Color mTextColor;
    bool mWithName;
};

// The application around the screen: the profile's saves are logged with the awards held at
// that moment, the awards' texts are "Name i" and "Desc i", their drawing is recorded.
// Removing the screen deletes it at once, so that a screen touching itself after it asked
// to go shows under the address sanitizer.
class RecordingAwardsHost : public AwardsScreenHost {
public:
    // The log and manager belong to the fixture's base and outlive this host.
    RecordingAwardsHost(Log& log, Zest::WidgetManager& manager) : mLog(log), mManager(manager) {}

    // The profile is mutable, so this const getter can hand out a writable profile; the screen's
    // grants land in it.
    PlayerProfile* GetCurrentProfile() const override { return &mProfile; }
    // Logging the held awards rather than a bare call shows whether the grant came before the
    // save. With award 2 held and 4 granted, the entry reads "save profiles, awards 2 4".
    bool SaveProfiles() override
    {
        std::string held;
        for (int32_t award = 0; award < AWARD_COUNT; ++award) {
            if (mProfile.mAwards[award])
                held += " " + std::to_string(award);
        }
        mLog.push_back("save profiles, awards" + held);
        return true;
    }
    // Null while no game runs, which is the case where the tests expect the feats to fall back to
    // the profile's counters.
    const GameStats* GetSessionStats() const override { return mGame ? &*mGame : nullptr; }
    // Deleting at once turns any later use of the screen by itself into a use after free. mScreen
    // is cleared so that Dismiss and TearDown do not delete it a second time.
    void RemoveAwardsScreen() override
    {
        mLog.push_back("remove awards screen");
        ASSERT_NE(mScreen, nullptr);
        mManager.RemoveWidget(mScreen);
        delete mScreen;
        mScreen = nullptr;
    }
    // Null unless the fixture opened a receiving screen; the fixture owns that screen.
    ReceivingAwardsScreen* GetReceivingAwardsScreen() const override { return mReceiving; }
    // A game counts as running exactly when mGame holds counters.
    bool IsGameRunning() const override { return mGame.has_value(); }
    void CloseNewAward() override { mLog.push_back("close new award"); }
    // The texts depend only on the index, so the tiles' texts can be checked award by award.
    std::string GetAwardName(const int32_t index) const override { return "Name " + std::to_string(index); }
    std::string GetAwardDescription(const int32_t index) const override { return "Desc " + std::to_string(index); }
    // Records the call instead of drawing, so DrawScreen can check the order, places and tints of
    // the awards.
    void DrawAward(const int32_t index, Zest::Graphics* const g, const float x, const float y, const bool halfSize,
                   const Color& textColor, const bool withName) const override
    {
        mDraws.push_back({index, g->GetColor(), x, y, halfSize, textColor, withName});
    }
    const TextStyleHost& GetTextStyle() const override { return mTextStyle; }

    mutable PlayerProfile mProfile{"Ann"};
    // The running game's counters; none while no game runs.
    std::optional<GameStats> mGame;
    ReceivingAwardsScreen* mReceiving = nullptr;
    // In the manager until removed.
    AwardsScreen* mScreen = nullptr;
    // Mutable because DrawAward is const. DrawScreen clears it before each drawing.
    mutable std::vector<AwardDraw> mDraws;

private:
    Log& mLog;
    Zest::WidgetManager& mManager;
    FakeTextStyleHost mTextStyle;
};

// The application as the receiving-awards screen sees it; every call is logged.
class LoggingReceivingHost : public ReceivingAwardsHost {
public:
    explicit LoggingReceivingHost(Log& log) : mLog(log) {}

    void StopAllMusic() override { mLog.push_back("receiving: stop music"); }
    void FadeInSong(int32_t, const std::string&, bool) override { mLog.push_back("receiving: song"); }
    void ShowAwardsScreen(int32_t) override { mLog.push_back("receiving: show awards"); }
    void RemoveReceivingAwardsScreen() override { mLog.push_back("receiving: remove"); }
    // With the first habitat at 0 and ten habitats, award 9 belongs to the last one, and the Back
    // test expects that award to end the story.
    int32_t GetFirstHabitatIndex() const override { return 0; }
    int32_t GetHabitatCount() const override { return 10; }
    void StartNextHabitat(int32_t) override { mLog.push_back("receiving: next habitat"); }
    void ReturnToMainMenu() override { mLog.push_back("receiving: main menu"); }
    void ShowCredits() override { mLog.push_back("receiving: credits"); }
    PlayerProfile* GetCurrentProfile() const override { return &mProfile; }
    bool SaveProfiles() override
    {
        mLog.push_back("receiving: save profiles");
        return true;
    }
    const TextStyleHost& GetTextStyle() const override { return mTextStyle; }
    // The receiving screen's drawing is not checked here, so this does nothing.
    void DrawAward(int32_t, Zest::Graphics*, float, float, bool, const Color&, bool) const override {}

    mutable PlayerProfile mProfile{"Ann"};

private:
    Log& mLog;
    FakeTextStyleHost mTextStyle;
};

// The paper's size: 1.2 times it is whole, so that the enlarged paper lands on whole pixels.
constexpr int kPaperWidth = 250;
// 250 by 125 enlarged by 1.2 gives 300 by 150; the popup and tick checks use that 150 as the
// enlarged paper's bottom.
constexpr int kPaperHeight = 125;
// Drawn at half size, the tick is 20 wide, so its corner lies kTickSize / 4 = 10 left of and above
// its centre.
constexpr int kTickSize = 40;
// Odd, so that centring it on the screen leaves half a pixel.
constexpr int kBackgroundWidth = 751;
// Centred on 800 by 600, the background's corner is at (800 - 751) / 2 = 24.5 and (600 - 551) / 2
// = 24.5.
constexpr int kBackgroundHeight = 551;

// The colour the screen passes for the award names; kGrey is the tint for awards not held.
const Color kNameColor(240, 200, 0);
const Color kGrey(64, 64, 64);

// Each award's picture corner and popup corner on the screen.
struct TilePlace {
    float mX;
    float mY;
    float mPopupX;
    float mPopupY;
};

// The popups lie 100 right of the picture or 150 left of it, and 50 below or 75 above it. For
// example, award 0 at (85, 30) has its popup at (185, 80), and award 18 at (618, 270) has it at
// (468, 195).
const std::array<TilePlace, AWARD_COUNT> kPlaces = {{
    {85, 30, 185, 80},    {220, 54, 320, 104},  {360, 60, 460, 110},  {500, 54, 350, 104},
    {618, 30, 468, 80},   {85, 150, 185, 200},  {85, 270, 185, 195},  {85, 390, 185, 315},
    {220, 174, 320, 224}, {220, 294, 320, 219}, {220, 414, 320, 339}, {360, 180, 460, 230},
    {360, 300, 460, 225}, {360, 420, 460, 345}, {500, 174, 350, 224}, {500, 294, 350, 219},
    {500, 414, 350, 339}, {618, 150, 468, 200}, {618, 270, 468, 195}, {618, 390, 468, 315},
}};

// The counter each feat shows and its goal, by award from 10.
struct FeatShown {
    // A pointer to the GameStats member the tile should copy; the tests read it through
    // `shown.*feat.mCounter`.
    int32_t GameStats::*mCounter;
    int32_t mGoal;
};

// Entries are indexed by award minus FIRST_FEAT_AWARD. For example, award 12 takes entry 2,
// collector combos with goal 5, which gives the status test its "4 / 5". Award 11 takes chains
// with goal 2000.
const std::array<FeatShown, FEAT_COUNT> kFeatsShown = {{
    {&GameStats::mChainsMade, 500},
    {&GameStats::mChainsMade, 2000},
    {&GameStats::mCollectorCombos, 5},
    {&GameStats::mCollectorCombos, 15},
    {&GameStats::mCollectorCombos, 30},
    {&GameStats::mFullRows, 50},
    {&GameStats::mFullColumns, 50},
    {&GameStats::mBananasCleared, 100},
    {&GameStats::mWebsBurnt, 100},
    {&GameStats::mFaultlessMiniGames, 3},
}};

// Every feat counter of the record a different value from `base` on.
GameStats CountersFrom(const int32_t base)
{
    // The seven counters take base, base + 1, and so on in the listed order; from 100 that is
    // chains 100 up to faultless mini games 106. Distinct values make a tile that shows the wrong
    // counter or the wrong source fail.
    GameStats stats;
    int32_t value = base;
    for (int32_t GameStats::*const counter :
         {&GameStats::mChainsMade, &GameStats::mCollectorCombos, &GameStats::mFullRows, &GameStats::mFullColumns,
          &GameStats::mBananasCleared, &GameStats::mWebsBurnt, &GameStats::mFaultlessMiniGames})
        stats.*counter = value++;
    return stats;
}

// Relies on the base fixture's manager, services log, fonts, scan-line image and click helpers.
class AwardsScreenTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        // The screen draws through these global images, so pointing them at the fixture's solid
        // pictures lets blits be matched by source.
        IMAGE_AWARD_BACKGROUND = mBackgroundPicture.get();
        IMAGE_AWARD_PAPER = mPaper.get();
        IMAGE_GAME_GOAL_CHECK = mTick.get();
        const char* const texts[][2] = {
            {"LABEL_AWARDS", "Awards"},
            {"LBL_AWARDS_STATUS", "Status"},
            {"LBL_AWARDS_STATUS_NOT_EARNED", "Not earned yet"},
        };
        for (const auto& text : texts)
            StringTableHolder::Instance().SetString(text[0], text[1]);
    }

    // The awards screen goes first, while the host and the receiving screen it may reach still
    // exist. The globals are cleared before the fixture's images are freed, so no later test sees
    // them dangling.
    void TearDown() override
    {
        Dismiss();
        if (mReceiving != nullptr) {
            mManager.RemoveWidget(mReceiving.get());
            mReceiving.reset();
        }
        IMAGE_AWARD_BACKGROUND = IMAGE_AWARD_PAPER = IMAGE_GAME_GOAL_CHECK = nullptr;
        ProfileScreenTest::TearDown();
    }

    // A screen the host did not remove is still the test's.
    void Dismiss()
    {
        // Nothing to do when RemoveAwardsScreen already deleted the screen, as Back does.
        if (mHost.mScreen == nullptr)
            return;
        mManager.RemoveWidget(mHost.mScreen);
        delete mHost.mScreen;
        mHost.mScreen = nullptr;
    }

    // As the application opens it: over the whole screen.
    AwardsScreen& Open(const int32_t newAward)
    {
        // The screen is not owned by the manager. It stays the test's until the host, Dismiss or
        // the test itself deletes it and clears mHost.mScreen.
        auto* const screen = new AwardsScreen(&mHost, newAward);
        screen->Resize(0, 0, 800, 600);
        mManager.AddWidget(screen);
        mHost.mScreen = screen;
        return *screen;
    }

    // A receiving-awards screen at its first page, as the application holds it.
    ReceivingAwardsScreen& OpenReceiving()
    {
        mReceiving = std::make_unique<ReceivingAwardsScreen>(&mReceivingHost, 4);
        // Handed to the awards host, so the awards screen finds the receiving screen when Back is
        // clicked.
        mHost.mReceiving = mReceiving.get();
        return *mReceiving;
    }

    const RecordingScreen& DrawScreen(AwardsScreen& screen)
    {
        // Fresh recorders for each call. DrawOverlay is called directly rather than through the
        // manager, so no tile popups appear in this drawing.
        mRecording = std::make_unique<RecordingScreen>(800, 600);
        mLabelFont.mRuns.clear();
        mHost.mDraws.clear();
        Zest::Graphics g(mRecording.get());
        screen.DrawOverlay(&g);
        return *mRecording;
    }

    // The tile's popup as the manager draws it: from the tile's corner. The texts are
    // recorded from there too.
    const RecordingScreen& DrawPopup(AwardTile& tile)
    {
        mRecording = std::make_unique<RecordingScreen>(800, 600);
        mStoryFont.mRuns.clear();
        Zest::Graphics g(mRecording.get());
        // Blits pass through this translation to land at screen coordinates, while the font
        // records the untranslated, tile-relative ones.
        g.Translate(tile.mX, tile.mY);
        tile.DrawOverlay(&g);
        return *mRecording;
    }

    // The pointer comes to rest on the tile, through the manager.
    void Hover(const AwardTile& tile) { mManager.MouseMove(tile.mX + tile.mWidth / 2, tile.mY + tile.mHeight / 2); }

    // Built from the base fixture's members, which exist before this class's own.
    RecordingAwardsHost mHost{mServices.mLog, mManager};
    LoggingReceivingHost mReceivingHost{mServices.mLog};
    std::unique_ptr<ReceivingAwardsScreen> mReceiving;
    std::unique_ptr<RecordingScreen> mRecording;
    // Each picture has its own colour and pointer, so a blit's source shows which one was drawn.
    std::unique_ptr<Zest::MemoryImage> mBackgroundPicture =
        SolidImage(&mApp, kBackgroundWidth, kBackgroundHeight, Color(10, 60, 10));
    std::unique_ptr<Zest::MemoryImage> mPaper = SolidImage(&mApp, kPaperWidth, kPaperHeight, Color(240, 230, 200));
    std::unique_ptr<Zest::MemoryImage> mTick = SolidImage(&mApp, kTickSize, kTickSize, Color(0, 200, 0));
};

struct GrantCase {
    const char* mName;
    int32_t mNewAward;
    // The profile's saves while the screen opens.
    Log mLog;
};

TEST_F(AwardsScreenTest, OpeningWithAnAwardGrantsItAndWritesTheProfileAtOnce)
{
    // Award 2 is held before each case. The case without an award, -1, must leave the profile
    // unsaved.
    const GrantCase cases[] = {
        {"a habitat award", 4, {"save profiles, awards 2 4"}},
        {"a feat", 17, {"save profiles, awards 2 17"}},
        {"one already held is saved again", 2, {"save profiles, awards 2"}},
        {"none: only shown, nothing written", -1, {}},
    };
    for (const GrantCase& test : cases) {
        SCOPED_TRACE(test.mName);
        // A fresh profile per case, so the previous case's grant does not carry over.
        mHost.mProfile = PlayerProfile("Ann");
        mHost.mProfile.mAwards[2] = true;
        Open(test.mNewAward);
        EXPECT_EQ(mServices.TakeLog(), test.mLog);
        for (int32_t award = 0; award < AWARD_COUNT; ++award)
            EXPECT_EQ(mHost.mProfile.mAwards[award], award == 2 || award == test.mNewAward) << "award " << award;
        // Each case needs its own screen, since the grant happens on opening.
        Dismiss();
    }
}

struct CounterCase {
    const char* mName;
    int32_t mNewAward;
    bool mGameRunning;
    bool mFromGame;
};

// The profile holds counters from 100 on, the running game from 200 on.
TEST_F(AwardsScreenTest, TheFeatsShowTheGamesCountersOnlyForAnAwardEarnedInIt)
{
    // Only a feat opened while a game runs shows the game's counters. Opening from the menu with a
    // game stored still shows the profile's.
    const CounterCase cases[] = {
        {"a feat earned in the running game", 12, true, true},
        {"opened from the menu while a game is stored", -1, true, false},
        {"a habitat award handed over between games", 3, false, false},
        {"opened from the menu", -1, false, false},
    };
    mHost.mProfile.mStats = CountersFrom(100);
    for (const CounterCase& test : cases) {
        SCOPED_TRACE(test.mName);
        mHost.mGame.reset();
        if (test.mGameRunning)
            mHost.mGame = CountersFrom(200);
        // Dereferences mGame only when mFromGame is set, and the cases set it only together with
        // mGameRunning.
        const GameStats& shown = test.mFromGame ? *mHost.mGame : mHost.mProfile.mStats;

        const AwardsScreen& screen = Open(test.mNewAward);
        ASSERT_EQ(screen.mTiles.size(), static_cast<size_t>(AWARD_COUNT));
        for (int32_t award = 0; award < AWARD_COUNT; ++award) {
            SCOPED_TRACE("award " + std::to_string(award));
            const AwardTile& tile = *screen.mTiles[award];
            EXPECT_EQ(tile.mAwardIndex, award);
            EXPECT_EQ(tile.mName, "Name " + std::to_string(award));
            EXPECT_EQ(tile.mDescription, "Desc " + std::to_string(award));
            if (award < FIRST_FEAT_AWARD) {
                // Habitat awards have no counter and no goal, shown as -1.
                EXPECT_EQ(tile.mCounter, -1);
                EXPECT_EQ(tile.mGoal, -1);
            } else {
                const FeatShown& feat = kFeatsShown[award - FIRST_FEAT_AWARD];
                EXPECT_EQ(tile.mCounter, shown.*feat.mCounter);
                EXPECT_EQ(tile.mGoal, feat.mGoal);
            }
        }
        Dismiss();
    }
}

TEST_F(AwardsScreenTest, TheTilesLieRightOfTheirPicturesAboveTheScreenWithTheirPopupsTowardsTheMiddle)
{
    const AwardsScreen& screen = Open(-1);
    ASSERT_EQ(screen.mTilePositions.size(), static_cast<size_t>(AWARD_COUNT));
    for (int32_t award = 0; award < AWARD_COUNT; ++award) {
        SCOPED_TRACE("award " + std::to_string(award));
        const TilePlace& place = kPlaces[award];
        EXPECT_EQ(screen.mTilePositions[award], std::make_pair(place.mX, place.mY));
        const AwardTile& tile = *screen.mTiles[award];
        // The tile starts 3 right of its picture and is 90 by 80. For award 0, that is (88, 30,
        // 90, 80).
        EXPECT_EQ(tile.GetRect(), Zest::Rect(static_cast<int>(place.mX) + 3, static_cast<int>(place.mY), 90, 80));
        EXPECT_EQ(tile.mPopupX, place.mPopupX);
        EXPECT_EQ(tile.mPopupY, place.mPopupY);
        EXPECT_TRUE(mManager.HasWidget(&tile));
        EXPECT_TRUE(mManager.IsBelow(&screen, &tile)) << "the screen must not take the pointer from the tile";
    }
}

TEST_F(AwardsScreenTest, BackIsALargeButtonBottomLeftAndLeavesWithTheTiles)
{
    AwardsScreen& screen = Open(-1);
    ASSERT_EQ(screen.mItems.size(), 1u);
    MenuItem* const back = screen.mItems[0];
    ExpectDialogButton(*back, "Back", Zest::Rect(60, 540, kLargeButtonWidth, kLargeButtonHeight), 1.0f);
    EXPECT_EQ(back->mOverlayPriority, AwardsScreen::kOverlayPriority);

    const std::vector<AwardTile*> tiles = screen.mTiles;
    // Removing the screen takes its button and tiles out of the manager and hands them to
    // mDeferred, button first and then the tiles in order. The screen itself stays, so the test
    // deletes it and clears mHost.mScreen for TearDown.
    mManager.RemoveWidget(&screen);
    EXPECT_TRUE(screen.mItems.empty());
    EXPECT_TRUE(screen.mTiles.empty());
    EXPECT_FALSE(mManager.HasWidget(back));
    std::vector<Zest::Widget*> handedOver{back};
    for (AwardTile* const tile : tiles) {
        EXPECT_FALSE(mManager.HasWidget(tile));
        handedOver.push_back(tile);
    }
    EXPECT_EQ(mServices.mDeferred, handedOver) << "deleted after the update";
    delete mHost.mScreen;
    mHost.mScreen = nullptr;
}

// The leak checker sees tiles left behind.
TEST_F(AwardsScreenTest, AScreenThatNeverJoinedTheManagerDeletesItsTiles)
{
    // Constructed but never added to the manager, then destroyed by the unique_ptr.
    const auto screen = std::make_unique<AwardsScreen>(&mHost, 11);
    EXPECT_EQ(screen->mTiles.size(), static_cast<size_t>(AWARD_COUNT));
    // With nothing deferred, the tiles can only be freed by the screen's destructor.
    EXPECT_TRUE(mServices.mDeferred.empty());
}

TEST_F(AwardsScreenTest, TheAwardsAreDrawnOnTheCentredBackgroundUnderTheTitle)
{
    mHost.mProfile.mAwards[0] = true;
    mHost.mProfile.mAwards[15] = true;
    AwardsScreen& screen = Open(12);
    // After one update, the new award's alpha has fallen from 255 to 247.
    mManager.UpdateFrameSmooth(1.0f);

    const RecordingScreen& drawn = DrawScreen(screen);
    ASSERT_EQ(drawn.mBlits.size(), 1u) << "the background and no scan lines";
    EXPECT_EQ(drawn.mBlits[0].mSource, mBackgroundPicture.get());
    // Half pixels, following from the odd background size.
    EXPECT_EQ(drawn.mBlits[0].mX, 24.5f);
    EXPECT_EQ(drawn.mBlits[0].mY, 24.5f);
    EXPECT_EQ(drawn.mBlits[0].mColor, Color::White);

    ASSERT_EQ(mLabelFont.mRuns.size(), 2u);
    EXPECT_EQ(mLabelFont.mRuns[0].mText, "Awards");
    // Run 0 is white, one pixel right of and below run 1, which is drawn after it in green.
    EXPECT_EQ(mLabelFont.mRuns[0].mX, 371);
    EXPECT_EQ(mLabelFont.mRuns[0].mY, 41);
    EXPECT_EQ(mLabelFont.mRuns[0].mColor, Color::White);
    EXPECT_EQ(mLabelFont.mRuns[1].mX, 370);
    EXPECT_EQ(mLabelFont.mRuns[1].mY, 40);
    EXPECT_EQ(mLabelFont.mRuns[1].mColor, Color(0, 130, 49));

    ASSERT_EQ(mHost.mDraws.size(), static_cast<size_t>(AWARD_COUNT));
    for (int32_t award = 0; award < AWARD_COUNT; ++award) {
        SCOPED_TRACE("award " + std::to_string(award));
        const AwardDraw& draw = mHost.mDraws[award];
        EXPECT_EQ(draw.mIndex, award);
        EXPECT_EQ(draw.mX, kPlaces[award].mX);
        EXPECT_EQ(draw.mY, kPlaces[award].mY);
        EXPECT_FALSE(draw.mHalfSize);
        EXPECT_TRUE(draw.mWithName);
        EXPECT_EQ(draw.mTextColor, kNameColor);
        // Awards not held are grey and held ones white. The new award 12 is white with its
        // blinking alpha.
        Color expected = kGrey;
        if (award == 0 || award == 15)
            expected = Color::White;
        if (award == 12)
            expected = Color(255, 255, 255, 247);
        EXPECT_EQ(draw.mColor, expected);
    }
}

TEST_F(AwardsScreenTest, TheScanLinesLieOverTheAwardsWhenTheOptionsAskForThem)
{
    // The option is a global singleton read while drawing.
    GameOptionsHolder::Instance().mScanLines = true;
    const RecordingScreen& drawn = DrawScreen(Open(-1));
    ASSERT_EQ(drawn.mBlits.size(), 2u);
    // The scan lines are the last blit, after the background, laid at the origin with a grey,
    // mostly transparent tint.
    const Blit& lines = drawn.mBlits.back();
    EXPECT_EQ(lines.mSource, mScanLines.get());
    EXPECT_EQ(lines.mX, 0.0f);
    EXPECT_EQ(lines.mY, 0.0f);
    EXPECT_EQ(lines.mColor, Color(200, 200, 200, 64));
}

struct BlinkCase {
    int mUpdates;
    Color mColor;
};

// The alpha falls and rises by 8 per update, 32 updates each way; from the third fade-out's
// end, 5 x 32 updates in, the award is drawn like any other held one.
TEST_F(AwardsScreenTest, TheNewAwardBlinksUntilItsThirdFadeOut)
{
    // After 64 updates, 8 times 32 would overshoot, and the alpha is held at 255. The fades run
    // out over 0 to 32, in to 64, out to 96, in to 128 and out to 160, after which the award is
    // plain white.
    const BlinkCase cases[] = {
        {0, Color(255, 255, 255, 255)},   {1, Color(255, 255, 255, 247)}, {31, Color(255, 255, 255, 7)},
        {32, Color(255, 255, 255, 0)},    {33, Color(255, 255, 255, 8)},  {63, Color(255, 255, 255, 248)},
        {64, Color(255, 255, 255, 255)},  {96, Color(255, 255, 255, 0)},  {159, Color(255, 255, 255, 7)},
        {160, Color::White},              {161, Color::White},            {400, Color::White},
    };
    AwardsScreen& screen = Open(14);
    // Updates accumulate across cases, and the cases rise, so the loop only moves forward.
    int updates = 0;
    for (const BlinkCase& test : cases) {
        SCOPED_TRACE("after " + std::to_string(test.mUpdates) + " updates");
        for (; updates < test.mUpdates; ++updates)
            mManager.UpdateFrameSmooth(1.0f);
        DrawScreen(screen);
        ASSERT_EQ(mHost.mDraws.size(), static_cast<size_t>(AWARD_COUNT));
        EXPECT_EQ(mHost.mDraws[14].mColor, test.mColor);
        EXPECT_EQ(mHost.mDraws[13].mColor, kGrey) << "only the new award blinks";
    }
}

TEST_F(AwardsScreenTest, OnlyTheTileUnderThePointerShowsItsPopup)
{
    const AwardsScreen& screen = Open(-1);
    Hover(*screen.mTiles[7]);
    for (int32_t award = 0; award < AWARD_COUNT; ++award) {
        SCOPED_TRACE("award " + std::to_string(award));
        AwardTile& tile = *screen.mTiles[award];
        EXPECT_EQ(tile.mIsOver, award == 7);
        // Every tile is asked to draw its popup, and only the hovered one draws anything.
        EXPECT_EQ(DrawPopup(tile).mBlits.empty(), award != 7);
        EXPECT_EQ(mStoryFont.mRuns.empty(), award != 7);
    }
    Hover(*screen.mTiles[16]);
    EXPECT_FALSE(screen.mTiles[7]->mIsOver);
    EXPECT_TRUE(DrawPopup(*screen.mTiles[7]).mBlits.empty());
}

TEST_F(AwardsScreenTest, ThePopupIsTheEnlargedPaperAtItsCornerWithTheTexts)
{
    const AwardsScreen& screen = Open(-1);
    // Popups right and below, left and below, right and above, left and above.
    for (const int32_t award : {0, 3, 6, 18}) {
        SCOPED_TRACE("award " + std::to_string(award));
        AwardTile& tile = *screen.mTiles[award];
        Hover(tile);
        const RecordingScreen& drawn = DrawPopup(tile);
        const TilePlace& place = kPlaces[award];
        // The font records whole pixels, so the popup corner is compared as integers.
        const int popupX = static_cast<int>(place.mPopupX);
        const int popupY = static_cast<int>(place.mPopupY);

        ASSERT_GE(drawn.mBlits.size(), 1u);
        const Blit& paper = drawn.mBlits[0];
        EXPECT_EQ(paper.mSource, mPaper.get());
        EXPECT_EQ(paper.mX, place.mPopupX);
        EXPECT_EQ(paper.mY, place.mPopupY);
        EXPECT_EQ(paper.mColor, Color::White);

        // The font records the texts from the tile's corner.
        const int left = popupX + 15 - tile.mX;
        const int top = popupY - tile.mY;
        ASSERT_EQ(mStoryFont.mRuns.size(), 3u);
        EXPECT_EQ(mStoryFont.mRuns[0].mText, "Name " + std::to_string(award));
        EXPECT_EQ(mStoryFont.mRuns[0].mX, left);
        EXPECT_EQ(mStoryFont.mRuns[0].mY, top + 30);
        EXPECT_EQ(mStoryFont.mRuns[0].mColor, Color(0, 0, 200));
        EXPECT_EQ(mStoryFont.mRuns[1].mText, "Desc " + std::to_string(award));
        EXPECT_EQ(mStoryFont.mRuns[1].mX, left);
        EXPECT_EQ(mStoryFont.mRuns[1].mY, top + 45 + 12) << "the first line's baseline under the box's top";
        EXPECT_EQ(mStoryFont.mRuns[1].mColor, kTestTextColor);
        EXPECT_EQ(mStoryFont.mRuns[2].mX, left);
        EXPECT_EQ(mStoryFont.mRuns[2].mY, top + 150 - 10) << "above the enlarged paper's bottom";
        EXPECT_EQ(mStoryFont.mRuns[2].mColor, Color(0, 150, 0));
    }
}

struct StatusCase {
    const char* mName;
    int32_t mAward;
    // For a feat.
    int32_t mCounter;
    // For a habitat award.
    bool mHeld;
    const char* mStatus;
    bool mTicked;
};

// A feat's status follows its counter, a habitat award's the player's flag.
TEST_F(AwardsScreenTest, TheStatusLineShowsTheProgressOrTheTick)
{
    // Award 12 (collector combos, goal 5) at 4 shows "Status : 4 / 5 ". Award 19 (goal 3) at 7
    // shows the tick even though it is not held; mHeld only concerns award 3.
    const StatusCase cases[] = {
        {"a feat below its goal shows its progress", 12, 4, false, "Status : 4 / 5 ", false},
        {"a feat with nothing counted yet", 11, 0, false, "Status : 0 / 2000 ", false},
        {"a feat at its goal", 12, 5, false, "Status", true},
        {"a feat past its goal while not yet granted", 19, 7, false, "Status", true},
        {"a habitat award held", 3, 0, true, "Status", true},
        {"a habitat award not held", 3, 0, false, "Not earned yet", false},
    };
    for (const StatusCase& test : cases) {
        SCOPED_TRACE(test.mName);
        // The profile is not reset between cases; only award 3's flag changes.
        mHost.mProfile.mAwards[3] = test.mHeld;
        const AwardsScreen& screen = Open(-1);
        AwardTile& tile = *screen.mTiles[test.mAward];
        // The counter is set on the tile after opening, bypassing the stats it was copied from.
        if (test.mAward >= FIRST_FEAT_AWARD)
            tile.mCounter = test.mCounter;
        Hover(tile);

        const RecordingScreen& drawn = DrawPopup(tile);
        ASSERT_EQ(mStoryFont.mRuns.size(), 3u);
        EXPECT_EQ(mStoryFont.mRuns[2].mText, test.mStatus);
        // Keeps only the blits of the tick image.
        const std::vector<Blit> ticks = drawn.Of(mTick.get());
        if (!test.mTicked) {
            EXPECT_TRUE(ticks.empty());
        } else {
            // Half size about its centre, 75 right of the popup's corner and 20 above the
            // enlarged paper's bottom.
            ASSERT_EQ(ticks.size(), 1u);
            // For award 12, whose popup is at (460, 230), the tick lands at 460 + 75 - 10 = 525
            // and 230 + 150 - 20 - 10 = 350.
            EXPECT_EQ(ticks[0].mX, kPlaces[test.mAward].mPopupX + 75 - kTickSize / 4);
            EXPECT_EQ(ticks[0].mY, kPlaces[test.mAward].mPopupY + 150 - 20 - kTickSize / 4);
            EXPECT_EQ(ticks[0].mColor, Color::White);
        }
        Dismiss();
    }
}

struct BackCase {
    const char* mName;
    int32_t mNewAward;
    bool mReceivingOpen;
    bool mGameRunning;
    Log mLog;
    // The receiving-awards screen's step and page afterwards.
    int32_t mStep;
    // Checked only in cases with a receiving screen open.
    int32_t mPage;
};

TEST_F(AwardsScreenTest, BackHandsOverToWhicheverScreenOpenedIt)
{
    // With ten habitats, award 9 leaves the receiving screen at step 3 and page 0, while award 4
    // leaves it at step 0 and turns it to page 1.
    const BackCase cases[] = {
        {"the last habitat's award ends the story", 9, true, false, {kClickLogged, "remove awards screen"}, 3, 0},
        {"another habitat award goes on with the story", 4, true, false, {kClickLogged, "remove awards screen"}, 0, 1},
        {"a feat earned in play returns to the game",
         12,
         false,
         true,
         {kClickLogged, "remove awards screen", "close new award"},
         0,
         0},
        {"from the main menu the screen only goes", -1, false, false, {kClickLogged, "remove awards screen"}, 0, 0},
    };
    for (const BackCase& test : cases) {
        SCOPED_TRACE(test.mName);
        mHost.mGame.reset();
        // Default counters are enough to make a game count as running.
        if (test.mGameRunning)
            mHost.mGame = GameStats();
        // Opened before the awards screen, so the host already returns it when Back is clicked.
        const ReceivingAwardsScreen* const receiving = test.mReceivingOpen ? &OpenReceiving() : nullptr;
        const MenuItem& back = *Open(test.mNewAward).mItems[0];
        // Drops the opening's save entries, so only Back's log is compared.
        mServices.TakeLog();

        Click(back);
        EXPECT_EQ(mServices.TakeLog(), test.mLog);
        EXPECT_EQ(mHost.mScreen, nullptr) << "Back acted before any update";
        if (receiving != nullptr) {
            EXPECT_EQ(receiving->mStep, test.mStep);
            EXPECT_EQ(receiving->mPage, test.mPage);
        }
        // The host's pointer is cleared before the screen is freed, so the next case sees no
        // dangling receiving screen.
        mHost.mReceiving = nullptr;
        mReceiving.reset();
    }
}

} // namespace
} // namespace Tests
