// The power items in a running game: arming and disarming with the pointer's picture, the
// shuffle, the stock in the profile, the item tiles a chain collects, an armed torch used on
// a web through a click with the fireballs that burn it, and the survivor game's end of a
// stage.

#include "framework/app/common/RuntimeRandom.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/Creature.h"
#include "game/model/GameRandom.h"
#include "game/model/GameStats.h"
#include "game/model/Habitat.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/play/PlayHost.h"
#include "game/screens/MenuItem.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/PlayRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace Tests {
namespace {

// Values of mArmedItem: nothing armed, the torch, the water.
constexpr int32_t kNoItem = -1;
constexpr int32_t kTorch = 0;
constexpr int32_t kWater = 1;
// Fireballs in one web burst; the burst's position and velocity arrays each hold exactly this
// many.
constexpr int32_t kFireballCount = 5;
// Frames a fireball takes to reach its point, and the corner of its picture from its centre.
constexpr int kBurstFrames = 128;
// The burst stores each fireball's top-left corner, and adding these half sizes gives its centre.
constexpr float kFireballHalfWidth = 86.0f;
constexpr float kFireballHalfHeight = 43.0f;

// A profile's three item counts compared as one value, so a failing case prints all three through
// the operator below.
struct Stock {
    int32_t torches;
    int32_t water;
    int32_t shuffles;

    bool operator==(const Stock&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stock& stock)
{
    return out << "{" << stock.torches << ", " << stock.water << ", " << stock.shuffles << "}";
}

class SessionItemsTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // Both generators seeded before the deal, so every run deals alike.
        ASSERT_NO_FATAL_FAILURE(StartPlay(0, [](GameSession& session) {
            Zest::SRand(7);
            session.mHost.GetGameRandom().Seed(7);
        }));
        ASSERT_GE(RunUntilIdle(), 0) << "the board never settled";
        ASSERT_EQ(Session().mState, STATE_PLAY);
        // The habitat's first stage has no items.
        Session().mStage.mPowerItems = Stage::POWER_ITEMS_ON;
        // The log is built from the current services and installed in their place, so sounds
        // played during a case land in mSounds.
        mSounds = std::make_unique<SoundLog>(GetMenuServices());
        SetMenuServices(mSounds.get());
    }

    void TearDown() override
    {
        // Uninstalled before tear-down, so the services never point at the log once the fixture
        // destroys it.
        SetMenuServices(nullptr);
        PlayFixture::TearDown();
    }

    PlayerProfile& Profile() { return *mApp->GetCurrentProfile(); }
    // Read fresh from the profile on each call, so it reflects whatever the last action changed.
    Stock CurrentStock() { return {Profile().mTorches, Profile().mWater, Profile().mShuffles}; }
    // The picture the application shows for the pointer cursor, which arming and disarming swap.
    Zest::Image* Pointer() const { return mApp->mCursorImages[Zest::CURSOR_POINTER]; }

    Creature* Find(const std::string& name)
    {
        // When the name is missing, the test fails without stopping and null is returned.
        Creature* const creature = Session().mHabitat->FindCreature(name);
        EXPECT_NE(creature, nullptr) << name;
        return creature;
    }

    // A chain of the one tile at (2, 2), showing the creature, handed to the session as
    // selection processing hands item tiles over.
    void Collect(Creature* const creature)
    {
        BoardTile* const tile = Board().GetTile(2, 2);
        ASSERT_NE(tile, nullptr);
        tile->mCreature = creature;
        // The tile takes the creature's level too, so that it matches a tile dealt with that
        // creature.
        tile->mLevel = creature->mLevel;
        // The chain exists only during the call and is then cleared, so later cases start without
        // one.
        Board().mChain = {tile};
        Session().CollectItemTile(tile);
        Board().mChain.clear();
    }

    // A press and release on the tile's centre through the widget manager.
    void ClickTile(const BoardTile& tile)
    {
        const auto [x, y] = tile.GetCenter();
        // The pointer moves first, so the press and release land at the same point as the hover.
        mApp->mWidgetManager->MouseMove(static_cast<int>(x), static_cast<int>(y));
        mApp->mWidgetManager->MouseDown(static_cast<int>(x), static_cast<int>(y), 1);
        mApp->mWidgetManager->MouseUp(static_cast<int>(x), static_cast<int>(y), 1);
    }

    std::unique_ptr<SoundLog> mSounds;
};

TEST_F(SessionItemsTest, ArmingShufflingAndItemTilesFollowTheStockTheStageAndTheSituation)
{
    GameSession& session = Session();
    const struct {
        const char* what;
        // Run after the session is back in play, nothing armed, a stock of 5 of each, a
        // stage that allows items, in food chain mode on an idle board.
        std::function<void()> act;
        // Expected values after the act: the armed item, the stock, the score gained, the popup
        // picture, whether a shuffle started, and whether any item flash ran.
        int32_t armed;
        Stock stock;
        int32_t points;
        // The rising popup of the points; null for none.
        Zest::Image* popup;
        bool shuffled;
        bool flashed;
    } cases[] = {
        {"five torches arm the torch", [&] { session.ArmTorch(); }, kTorch, {5, 5, 5}, 0, nullptr, false, false},
        {"the water arms", [&] { session.ArmWater(); }, kWater, {5, 5, 5}, 0, nullptr, false, false},
        {"after one use two torches are left and the button does nothing",
         [&] {
             // Spending costs 3 torches, so 5 become 2, and with 2 left the second ArmTorch arms
             // nothing.
             session.ArmTorch();
             session.SpendArmedItem();
             session.DisarmItem();
             session.ArmTorch();
         },
         kNoItem, {2, 5, 5}, 0, nullptr, false, false},
        {"a used water leaves the torches alone",
         [&] {
             session.ArmWater();
             session.SpendArmedItem();
         },
         kWater, {5, 2, 5}, 0, nullptr, false, false},
        {"a second press of the torch disarms it",
         [&] {
             session.ArmTorch();
             session.ArmTorch();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"the torch pressed while the water is armed only disarms",
         [&] {
             session.ArmWater();
             // Pressing the torch while the water is armed disarms instead of switching to the
             // torch.
             session.ArmTorch();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"nothing is armed outside play",
         [&] {
             session.mState = STATE_WEB_BURST;
             session.ArmTorch();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"a shuffle from the stock", [&] { session.UseShuffle(); }, kNoItem, {5, 5, 2}, 0, nullptr, true, false},
        {"a shuffle disarms and shuffles",
         [&] {
             session.ArmTorch();
             session.UseShuffle();
         },
         kNoItem, {5, 5, 2}, 0, nullptr, true, false},
        {"the shuffle disarms outside play",
         [&] {
             session.ArmTorch();
             session.mState = STATE_WEB_BURST;
             session.UseShuffle();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"the shuffle disarms while the board moves",
         [&] {
             session.ArmTorch();
             // A board that is not idle blocks the shuffle, but the torch is still disarmed.
             Board().mPhase = PHASE_SETTLE;
             session.UseShuffle();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"the shuffle disarms with two shuffles",
         [&] {
             // Two shuffles are below the cost of 3, so no shuffle happens, but the torch is still
             // disarmed.
             Profile().mShuffles = 2;
             session.ArmTorch();
             session.UseShuffle();
         },
         kNoItem, {5, 5, 2}, 0, nullptr, false, false},
        {"a stock below zero has no use",
         [&] {
             // Negative stock neither arms nor shuffles and is left unchanged.
             Profile().mTorches = -3;
             Profile().mShuffles = -3;
             session.ArmTorch();
             session.UseShuffle();
         },
         kNoItem, {-3, 5, -3}, 0, nullptr, false, false},
        {"match search arms nothing",
         [&] {
             SetMode(MODE_MATCH_SEARCH);
             session.ArmTorch();
             session.ArmWater();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"match search does not shuffle",
         [&] {
             SetMode(MODE_MATCH_SEARCH);
             session.UseShuffle();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"the survivor game arms nothing",
         [&] {
             session.mSurvivorOn = true;
             session.ArmTorch();
             session.ArmWater();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"the survivor game neither shuffles nor disarms",
         [&] {
             session.ArmTorch();
             // Survivor mode is turned on after arming: the torch stays armed through both the
             // shuffle and the second press.
             session.mSurvivorOn = true;
             session.UseShuffle();
             session.ArmTorch();
         },
         kTorch, {5, 5, 5}, 0, nullptr, false, false},
        {"a stage without items arms nothing",
         [&] {
             session.mStage.mPowerItems = Stage::POWER_ITEMS_OFF;
             session.ArmTorch();
             session.ArmWater();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"a stage without items takes no new stock",
         [&] {
             session.mStage.mPowerItems = Stage::POWER_ITEMS_OFF;
             // With items off, the Add calls change no stock.
             session.AddTorches();
             session.AddWater();
             session.AddShuffles();
         },
         kNoItem, {5, 5, 5}, 0, nullptr, false, false},
        {"a stage without items still shuffles from the stock",
         [&] {
             session.mStage.mPowerItems = Stage::POWER_ITEMS_OFF;
             // The shuffle reads only the stock, not the stage's item rule.
             session.UseShuffle();
         },
         kNoItem, {5, 5, 2}, 0, nullptr, true, false},
        {"a torch tile", [&] { Collect(Find("torch")); }, kNoItem, {8, 5, 5}, 500, IMAGE_GAME_PNT_500, false, true},
        {"a torch tile fills the stock up to its bound",
         [&] {
             // One below the bound plus 3 stops at the bound, not beyond it.
             Profile().mTorches = PlayerProfile::kMostItemStock - 1;
             Collect(Find("torch"));
         },
         kNoItem, {PlayerProfile::kMostItemStock, 5, 5}, 500, IMAGE_GAME_PNT_500, false, true},
        {"a water tile", [&] { Collect(Find("water")); }, kNoItem, {5, 8, 5}, 500, IMAGE_GAME_PNT_500, false, true},
        {"a shuffle tile", [&] { Collect(Find("shuffle")); }, kNoItem, {5, 5, 8}, 500, IMAGE_GAME_PNT_500, false,
         true},
        {"a torch tile in a stage without items pays only",
         [&] {
             session.mStage.mPowerItems = Stage::POWER_ITEMS_OFF;
             // With items off, the tile still pays its 500, but it brings no stock and starts no
             // flash.
             Collect(Find("torch"));
         },
         kNoItem, {5, 5, 5}, 500, IMAGE_GAME_PNT_500, false, false},
        {"the hunter pays 900 and brings no stock", [&] { Collect(Find("hunter")); }, kNoItem, {5, 5, 5}, 900,
         IMAGE_GAME_PNT_900, false, false},
        {"a creature brings nothing", [&] { Collect(Nth(0)); }, kNoItem, {5, 5, 5}, 0, nullptr, false, false},
    };
    // The item rule and mode as SetUp left them, restored before each case.
    const int32_t itemRule = session.mStage.mPowerItems;
    const int32_t mode = session.mMode;
    for (const auto& [what, act, armed, stock, points, popup, shuffled, flashed] : cases) {
        // Each case starts from the situation its act comment describes: nothing armed, play, no
        // survivor mode, an idle board and a stock of 5 of each.
        session.DisarmItem();
        session.mState = STATE_PLAY;
        session.mSurvivorOn = false;
        session.mStage.mPowerItems = itemRule;
        SetMode(mode);
        Board().mPhase = PHASE_IDLE;
        Profile().mTorches = 5;
        Profile().mWater = 5;
        Profile().mShuffles = 5;
        // Flashes are reset to ready, so a running flash can only come from this case.
        for (AnimatedWidget* const flash : {&session.mTorchFlash, &session.mWaterFlash, &session.mShuffleFlash})
            flash->mStatus = ANIM_READY;
        session.mFloatingImages.clear();
        mSounds->mSounds.clear();
        // The score is compared as a difference, because earlier cases add points.
        const int32_t scoreBefore = session.mScore;

        act();

        EXPECT_EQ(session.mArmedItem, armed) << what;
        EXPECT_EQ(session.mItemArmed, armed != kNoItem) << what;
        // The pointer picture follows the armed item: the torch cursor, the bucket, or the custom
        // pointer when nothing is armed.
        Zest::Image* const pointer = armed == kTorch   ? IMAGE_GAME_TORCH_CURSOR
                                     : armed == kWater ? IMAGE_GAME_BUCKET
                                                       : IMAGE_CUSTOM_POINTER;
        EXPECT_EQ(Pointer(), pointer) << what;
        EXPECT_EQ(CurrentStock(), stock) << what;
        EXPECT_EQ(session.mScore - scoreBefore, points) << what;
        if (popup == nullptr) {
            EXPECT_TRUE(session.mFloatingImages.empty()) << what;
        } else {
            ASSERT_EQ(session.mFloatingImages.size(), 1u) << what;
            EXPECT_EQ(session.mFloatingImages.front()->mImage, popup) << what;
            EXPECT_EQ(session.mFloatingImages.front()->mKind, FLOAT_RISE) << what;
        }
        // A shuffle shows as the shuffle-start phase and exactly one shuffle sound.
        EXPECT_EQ(Board().mPhase == PHASE_SHUFFLE_START, shuffled) << what;
        EXPECT_EQ(std::count(mSounds->mSounds.begin(), mSounds->mSounds.end(), SOUND_SHUFFLE), shuffled ? 1 : 0)
            << what;
        const bool anyFlash = session.mTorchFlash.mStatus == ANIM_RUNNING ||
                              session.mWaterFlash.mStatus == ANIM_RUNNING ||
                              session.mShuffleFlash.mStatus == ANIM_RUNNING;
        EXPECT_EQ(anyFlash, flashed) << what;
    }
    // Leaves the session in idle play.
    session.mState = STATE_PLAY;
    session.mSurvivorOn = false;
    Board().mPhase = PHASE_IDLE;
}

// The torch is armed from its hot spot and a click on a webbed tile spends it: the web
// burns once the fireballs arrive and play goes on.
TEST_F(SessionItemsTest, AnArmedTorchClickedOnAWebIsSpentAndBurnsTheWeb)
{
    GameSession& session = Session();
    Board().mFrameShape = GameBoard::kNoFrame;
    Profile().mTorches = 5;
    ASSERT_NE(session.mTorchButton, nullptr);
    // Armed through the torch button, as a player's click would do it.
    Click(*session.mTorchButton);
    ASSERT_EQ(session.mArmedItem, kTorch);
    ASSERT_EQ(Pointer(), IMAGE_GAME_TORCH_CURSOR);

    BoardTile* const tile = Board().GetTile(2, 2);
    ASSERT_NE(tile, nullptr);
    tile->SetLock(LOCK_SPIDER_WEB);
    const int32_t websBefore = session.mStats->mWebsBurnt;
    // One click spends 3 torches (5 to 2), disarms the torch, clears the web and starts the burst.
    ClickTile(*tile);

    EXPECT_EQ(Profile().mTorches, 2);
    EXPECT_FALSE(session.mItemArmed);
    EXPECT_EQ(session.mArmedItem, kNoItem);
    EXPECT_EQ(Pointer(), IMAGE_CUSTOM_POINTER);
    EXPECT_EQ(tile->mLock, LOCK_NONE);
    EXPECT_EQ(session.mState, STATE_WEB_BURST);
    EXPECT_EQ(session.GetEffectStatus(), ANIM_RUNNING);

    int frames = 0;
    // Capped at 1000 frames, so a burst that never ends fails the test instead of hanging it.
    while (session.mState != STATE_PLAY && frames < 1000) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(session.mState, STATE_PLAY) << "the burst never ended";
    // The state cannot return to play before the fireballs' 128 frames of travel.
    EXPECT_GE(frames, kBurstFrames);
    EXPECT_EQ(session.mStats->mWebsBurnt, websBefore + 1);
    EXPECT_EQ(session.GetEffectStatus(), ANIM_FINISHED);
}

// Each fireball starts 600 pixels out and lands on the point after 128 steps; each start is
// 30 to 99 degrees past the one before, wrapping at 350.
TEST_F(SessionItemsTest, TheWebBurstsFireballsConvergeOnThePointFromSpreadAngles)
{
    GameSession& session = Session();
    const float pointX = 400.0f;
    const float pointY = 250.0f;
    bool wrapped = false;
    // Twenty seeds give enough draws that at least one start angle wraps past 350, which is
    // checked at the end.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Zest::SRand(seed);
        session.StartWebBurst(pointX, pointY);
        EXPECT_EQ(session.mState, STATE_WEB_BURST);
        EXPECT_EQ(session.mStateFrames, 0);
        EXPECT_EQ(session.mBurstStep, 0);
        ASSERT_EQ(session.mBurstPositions.size(), size_t{kFireballCount});
        ASSERT_EQ(session.mBurstVelocities.size(), size_t{kFireballCount});
        EXPECT_EQ(session.GetEffectStatus(), ANIM_RUNNING);
        EXPECT_EQ(session.GetEffectFrame(), 0);

        // The generator's numbers in the order the burst draws them.
        Zest::SRand(seed);
        // The first fireball's angle is the first Rand() taken modulo 360.
        int32_t expected = Zest::Rand() % 360;
        for (size_t i = 0; i < kFireballCount; ++i) {
            const auto [cornerX, cornerY] = session.mBurstPositions[i];
            const float offsetX = cornerX + kFireballHalfWidth - pointX;
            const float offsetY = cornerY + kFireballHalfHeight - pointY;
            // Each fireball's centre starts 600 pixels from the point.
            EXPECT_NEAR(std::hypot(offsetX, offsetY), 600.0f, 0.01f) << "seed " << seed << ", fireball " << i;
            const double radians = std::atan2(offsetY, offsetX);
            // atan2 gives -180 to 180 degrees, so negative angles are moved up by 360 to compare
            // with the 0 to 359 range of the draws.
            int32_t degrees = static_cast<int32_t>(std::lround(radians * 180.0 / std::numbers::pi));
            if (degrees < 0)
                degrees += 360;
            EXPECT_EQ(degrees, expected) << "seed " << seed << ", fireball " << i;

            float x = cornerX;
            float y = cornerY;
            // 128 velocity steps bring the corner to the point less the half sizes, which puts the
            // centre on the point.
            for (int step = 0; step < kBurstFrames; ++step) {
                x += session.mBurstVelocities[i].first;
                y += session.mBurstVelocities[i].second;
            }
            EXPECT_NEAR(x, pointX - kFireballHalfWidth, 0.01f) << "seed " << seed << ", fireball " << i;
            EXPECT_NEAR(y, pointY - kFireballHalfHeight, 0.01f) << "seed " << seed << ", fireball " << i;

            const AnimatedWidget& fireball = session.mFireballs[i];
            EXPECT_EQ(fireball.mStatus, ANIM_RUNNING);
            EXPECT_TRUE(fireball.mSpinning);
            EXPECT_EQ(fireball.mSpinSpeed, 0.0f) << "turned, not spinning";
            // Faces the direction of travel: for a fireball straight to the right, the offset
            // (600, 0) gives atan2(-600, -0) - pi/2 = -pi.
            const double heading = std::atan2(-offsetX, -offsetY) - std::numbers::pi / 2;
            EXPECT_NEAR(fireball.mAngle, heading, 1e-3) << "seed " << seed << ", fireball " << i;

            // The next angle lies 30 to 99 degrees further on: 340 + 45 = 385 wraps to 35, because
            // 350 is subtracted, not 360.
            const int32_t spread = 30 + Zest::Rand() % 70;
            expected += spread;
            if (expected > 350) {
                expected -= 350;
                wrapped = true;
            }
        }
    }
    EXPECT_TRUE(wrapped) << "no seed wrapped past 350";
    session.mState = STATE_PLAY;
}

TEST_F(SessionItemsTest, TheSurvivorGamesStageEndCreditsTheGoalsAndMovesOn)
{
    GameSession& session = Session();
    Habitat& habitat = *session.mHabitat;
    // The loop below needs a middle stage and a last one.
    const int32_t stageCount = static_cast<int32_t>(habitat.mStages.size());
    ASSERT_GE(stageCount, 2);
    const int32_t collectedBefore = 10;

    // Outside play nothing happens.
    session.mState = STATE_WEB_BURST;
    // AdvanceStage outside play leaves both the state and the stage index unchanged.
    session.AdvanceStage();
    EXPECT_EQ(session.mState, STATE_WEB_BURST);
    EXPECT_EQ(session.mStage.mIndex, 0);
    session.mState = STATE_PLAY;

    for (const bool last : {false, true}) {
        const char* const what = last ? "the last stage" : "a middle stage";
        if (last) {
            // Every stage but the last is marked done, and the next stage started is treated as
            // the last one.
            for (int32_t index = 0; index + 1 < stageCount; ++index)
                habitat.MarkStageDone(index);
            ASSERT_TRUE(habitat.StartNextStage(session.mStage));
            session.mMode = session.mStage.mMode;
            session.mState = STATE_PLAY;
            Board().mPhase = PHASE_IDLE;
        }
        const int32_t index = session.mStage.mIndex;
        int32_t remaining = 0;
        for (const StageGoal& goal : session.mStage.mGoals)
            remaining += std::max(goal.mCount, 0);
        ASSERT_GT(remaining, 0) << what;
        // Nonzero counters, ready effects, kept plates and an armed torch, so that the reset of
        // each is visible afterwards.
        habitat.mCollectedGoals = collectedBefore;
        session.mStats->mStageChains = 4;
        session.mStats->mStageMoves = 3;
        session.mEffect.mStatus = ANIM_READY;
        session.mEffect2.mStatus = ANIM_READY;
        Board().mKeepPlates = true;
        Profile().mTorches = 3;
        session.mStage.mPowerItems = Stage::POWER_ITEMS_ON;
        session.ArmTorch();
        ASSERT_TRUE(session.mItemArmed) << what;

        session.AdvanceStage();

        EXPECT_EQ(habitat.mCollectedGoals, collectedBefore + remaining) << what;
        EXPECT_FALSE(habitat.mStages[static_cast<size_t>(index)].mPending) << what;
        EXPECT_EQ(session.mStats->mStageChains, 0) << what;
        EXPECT_EQ(session.mStats->mStageMoves, 0) << what;
        EXPECT_EQ(session.mEffect2.mStatus, ANIM_RUNNING) << what;
        EXPECT_FALSE(session.mItemArmed) << what;
        EXPECT_EQ(Pointer(), IMAGE_CUSTOM_POINTER) << what;
        if (!last) {
            // A middle stage clears and moves to the next stage's index and mode, saves that index
            // to the profile, and clears out the board for a rebuild.
            EXPECT_EQ(session.mState, STATE_STAGE_CLEARED) << what;
            EXPECT_EQ(session.mStage.mIndex, index + 1) << what;
            EXPECT_EQ(session.mMode, habitat.mStages[static_cast<size_t>(index + 1)].mMode) << what;
            EXPECT_EQ(Profile().mStageIndex, index + 1) << what;
            EXPECT_TRUE(session.mRebuildBoard) << what;
            EXPECT_FALSE(Board().mKeepPlates) << what;
            EXPECT_EQ(Board().mPhase, PHASE_CLEAR_OUT) << what;
            // The next stage is dealt and played.
            ASSERT_GE(RunUntilIdle(), 0) << what;
            EXPECT_EQ(session.mState, STATE_PLAY) << what;
            EXPECT_EQ(session.mStage.mIndex, index + 1) << what;
        } else {
            // The last stage ends the goal instead: no rebuild, the board settles, and the first
            // effect also runs.
            EXPECT_EQ(session.mState, STATE_GOAL_COMPLETE) << what;
            EXPECT_FALSE(session.mRebuildBoard) << what;
            EXPECT_EQ(Board().mPhase, PHASE_SETTLE) << what;
            EXPECT_EQ(session.mEffect.mStatus, ANIM_RUNNING) << what;
        }
    }
}

} // namespace
} // namespace Tests
