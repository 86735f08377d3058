// Stage events in a running game: the roll after a chain, the launch of the carrier with its
// remedy and target checks, the delivery at the frame rates the game runs at, and the
// application's end while a carrier swings.

#include "framework/app/common/RuntimeRandom.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/Creature.h"
#include "game/model/GameRandom.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/model/Stage.h"
#include "game/entities/FeatureCarrier.h"
#include "game/play/PlayHost.h"
#include "platform/physics/XtremaPhysics.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/PlayRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace Tests {
namespace {

// The two draws of the runtime's generator that a roll makes after seeding it.
struct RollDraws {
    int32_t mPick;
    int32_t mPercent;
};

// Reseeds the runtime generator and takes the same two draws a roll takes. The pick is drawn
// first, matching the roll's own order, and the second draw is reduced to 0..99. The caller must
// reseed with the same seed before calling RollEvent so the roll consumes exactly these draws.
RollDraws DrawsAfterSeed(const uint32_t seed)
{
    Zest::SRand(seed);
    const int32_t pick = Zest::Rand();
    return {pick, Zest::Rand() % 100};
}

// An event of chance C fires exactly when the percent draw is at least 100 - C. For example,
// chance 15 fires on draws 85..99, which is 15 of the 100 values. Chance 0 needs a draw of 100,
// which never comes, and chance 100 fires from 0, so always.
TEST(StageEventRollTest, AnEventFiresExactlyOnThePercentDrawsOfItsChance)
{
    struct ChanceCase {
        int32_t mChance;
        // The lowest percent draw that fires.
        int32_t mFiresFrom;
    };
    for (const ChanceCase& chance : {ChanceCase{15, 85}, ChanceCase{0, 100}, ChanceCase{100, 0}}) {
        SCOPED_TRACE(chance.mChance);
        Stage stage;
        stage.AddEvent(EVENT_BANANAS, chance.mChance);
        // Marks which percent values some seed has produced. The seed loop stops once all 100 are
        // seen, or after 5000 seeds.
        std::array<bool, 100> seen{};
        for (uint32_t seed = 0; seed < 5000 && std::count(seen.begin(), seen.end(), true) < 100; ++seed) {
            const RollDraws draws = DrawsAfterSeed(seed);
            seen[draws.mPercent] = true;
            // The same seed again, so RollEvent sees the draws recorded just above.
            Zest::SRand(seed);
            int32_t state = STATE_PLAY;
            // Starts as a kind the stage does not hold, so a roll that fails to clear it shows up.
            // When the event does not fire, the roll must leave -1.
            int32_t event = EVENT_SPIDER_WEB;
            stage.RollEvent(state, event);
            const bool fires = draws.mPercent >= chance.mFiresFrom;
            ASSERT_EQ(state, fires ? STATE_EVENT_WAIT : STATE_PLAY) << "draw " << draws.mPercent;
            ASSERT_EQ(event, fires ? EVENT_BANANAS : -1) << "draw " << draws.mPercent;
        }
        // Without this check the loop could pass having tried only some of the percent values.
        ASSERT_EQ(std::count(seen.begin(), seen.end(), true), 100) << "not every percent draw was tried";
    }
}

// Both events have chance 100, so every roll fires. The kind comes from mEventKinds at the pick
// modulo the event count; an odd pick selects entry 1.
TEST(StageEventRollTest, TheFirstDrawPicksTheEvent)
{
    Stage stage;
    stage.AddEvent(EVENT_SPIDER_WEB, 100);
    stage.AddEvent(EVENT_BANANAS, 100);
    for (uint32_t seed = 0; seed < 20; ++seed) {
        const RollDraws draws = DrawsAfterSeed(seed);
        Zest::SRand(seed);
        int32_t state = STATE_PLAY;
        int32_t event = -1;
        stage.RollEvent(state, event);
        EXPECT_EQ(state, STATE_EVENT_WAIT);
        EXPECT_EQ(event, stage.mEventKinds[draws.mPick % 2]) << "seed " << seed;
    }
}

// A roll outside STATE_PLAY leaves both state and event untouched. In play, a stage with no events
// stays in play and clears the event to -1.
TEST(StageEventRollTest, OnlyPlayRollsAndAStageWithoutEventsFiresNothing)
{
    Stage withEvent;
    withEvent.AddEvent(EVENT_SPIDER_WEB, 100);
    struct RollCase {
        const char* mName;
        const Stage* mStage;
        int32_t mState;
        int32_t mStateAfter;
        int32_t mEventAfter;
    };
    const Stage without;
    const RollCase cases[] = {
        {"no events, in play", &without, STATE_PLAY, STATE_PLAY, -1},
        {"survivor intro", &withEvent, STATE_SURVIVOR_INTRO, STATE_SURVIVOR_INTRO, EVENT_BANANAS},
        {"event running", &withEvent, STATE_EVENT_RUNNING, STATE_EVENT_RUNNING, EVENT_BANANAS},
    };
    for (const RollCase& roll : cases) {
        // The event starts as EVENT_BANANAS while withEvent holds only EVENT_SPIDER_WEB at chance
        // 100. A roll that fired would therefore change it, so an unchanged pair shows that the
        // state alone blocked the roll.
        Zest::SRand(3);
        int32_t state = roll.mState;
        int32_t event = EVENT_BANANAS;
        roll.mStage->RollEvent(state, event);
        EXPECT_EQ(state, roll.mStateAfter) << roll.mName;
        EXPECT_EQ(event, roll.mEventAfter) << roll.mName;
    }
}

// Starts play on the first level with both generators seeded 11 and waits for the board to settle.
// It then puts a SoundLog in place of the menu services so each test can count the sounds played.
class SessionEventsTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // Seeding happens inside the start callback so the board is built from the seeded
        // generators.
        ASSERT_NO_FATAL_FAILURE(StartPlay(0, [](GameSession& session) {
            Zest::SRand(11);
            session.mHost.GetGameRandom().Seed(11);
        }));
        ASSERT_GE(RunUntilIdle(), 0) << "the board never settled";
        ASSERT_EQ(Session().mState, STATE_PLAY);
        // The habitat's first stage deals no items: no remedy lies on the board.
        ASSERT_EQ(Board().CountTorchTiles(), 0);
        ASSERT_EQ(Board().CountWaterTiles(), 0);
        // The log is built from the current services and installed in their place. TearDown takes
        // it out again before the fixture tears down.
        mSounds = std::make_unique<SoundLog>(GetMenuServices());
        SetMenuServices(mSounds.get());
    }

    void TearDown() override
    {
        SetMenuServices(nullptr);
        PlayFixture::TearDown();
    }

    // Drawn frames as the main loop runs them: the fixed updates owed (one per frame and the
    // fraction's excess over one), then the physics step and the smooth update.
    void RunLoopFrames(const int count, const float fraction)
    {
        for (int frame = 0; frame < count; ++frame) {
            // The fraction is fixed updates owed per drawn frame. At 1.667, frame 1 owes 1.667 and
            // runs one update with 0.667 left; frame 2 owes 2.334 and runs two with 0.334 left, so
            // about five updates per three frames.
            mOwedUpdates += fraction;
            for (; mOwedUpdates >= 1.0f; mOwedUpdates -= 1.0f) {
                mApp->TryFixedUpdate();
                // Widgets removed during an update are deleted before the next update runs.
                mApp->DeleteDeferredWidgets();
            }
            mApp->RunSmoothUpdate(fraction);
            mApp->DeleteDeferredWidgets();
        }
    }

    // Returns the first FeatureCarrier among the session's entities, or nullptr. The dynamic_cast
    // skips every other kind of entity.
    FeatureCarrier* Carrier()
    {
        for (xSharkEntity* const entity : Session().mEntities) {
            if (auto* const carrier = dynamic_cast<FeatureCarrier*>(entity))
                return carrier;
        }
        return nullptr;
    }

    // Seeds the game's generator so that the first cell a launch draws holds a free tile in
    // that half of the screen (centre x above 515, or not).
    BoardTile* AimAt(const bool rightHalf)
    {
        // Tries seeds 1..999 on a copy of the game generator, drawing one cell as a launch does. A
        // cell qualifies only if its tile exists, is plain and is idle. Returns nullptr when no
        // seed fits.
        for (uint32_t seed = 1; seed < 1000; ++seed) {
            GameRandom copy(seed);
            BoardTile* const tile = Board().TileAtIndex(static_cast<int32_t>(copy.Next(GameBoard::kCells - 1)));
            if (tile == nullptr || !tile->IsPlain() || tile->mState != TILE_IDLE)
                continue;
            if ((tile->GetCenter().first > 515.0f) == rightHalf) {
                // The live generator is seeded only after a match, so the launch draws this same
                // cell first.
                Session().mHost.GetGameRandom().Seed(seed);
                return tile;
            }
        }
        return nullptr;
    }

    // A fired event, taken up on the next frame.
    void FireEvent(const int32_t kind)
    {
        // The same state and event pair that RollEvent leaves when it fires.
        Session().mEvent = kind;
        Session().mState = STATE_EVENT_WAIT;
    }

    int CountSound(const int soundId) const
    {
        // How many times that sound id appears in the log since it was last cleared.
        return static_cast<int>(std::count(mSounds->mSounds.begin(), mSounds->mSounds.end(), soundId));
    }

    PlayerProfile& Profile() { return *mApp->GetCurrentProfile(); }

    std::unique_ptr<SoundLog> mSounds;
    // The leftover fraction carries across RunLoopFrames calls and across test cases; it is never
    // reset.
    float mOwedUpdates = 0.0f;
};

// A three-tile chain is processed from plain play. The roll fires with chance 100 unless an item
// sits in the bottom row or the survivor game is on; in those cases state and event stay as they
// were.
TEST_F(SessionEventsTest, AChainInPlayRollsTheStageEventUnlessTheBoardOrTheGameForbidsIt)
{
    struct ChainCase {
        const char* mName;
        bool mSurvivor;
        bool mItemInBottomRow;
        int32_t mState;
    };
    const ChainCase cases[] = {
        {"plain play", false, false, STATE_EVENT_WAIT},
        {"an item in the bottom row", false, true, STATE_PLAY},
        {"the survivor game", true, false, STATE_PLAY},
    };
    for (const ChainCase& chain : cases) {
        SCOPED_TRACE(chain.mName);
        // Each case on a fresh level of its own.
        if (&chain != &cases[0]) {
            ASSERT_NO_FATAL_FAILURE(StartLevelOf(0));
            ASSERT_GE(RunUntilIdle(), 0);
        }
        Session().mStage.AddEvent(EVENT_BANANAS, 100);
        Session().mSurvivorOn = chain.mSurvivor;
        Session().mEvent = EVENT_SPIDER_WEB;
        if (chain.mItemInBottomRow)
            Board().GetTile(5, GameBoard::kRows - 1)->mLevel = Creature::LEVEL_ITEM;
        // Three neighbouring tiles of the top row.
        Board().mChain = {Board().GetTile(0, 0), Board().GetTile(1, 0), Board().GetTile(2, 0)};
        Session().ProcessSelection(false, false, true);
        EXPECT_EQ(Session().mState, chain.mState);
        // When no event fires, the preset EVENT_SPIDER_WEB must survive.
        EXPECT_EQ(Session().mEvent, chain.mState == STATE_EVENT_WAIT ? EVENT_BANANAS : EVENT_SPIDER_WEB);
        // Cleared before the session ends so the next case starts without the survivor game.
        Session().mSurvivorOn = false;
        EndSession();
    }
}

// A web needs torches and bananas need water; a stock of the other item does not help. A launch
// moves to STATE_EVENT_RUNNING, adds a carrier of the event's kind as a widget and plays one swing
// sound.
TEST_F(SessionEventsTest, AnEventWithoutItsRemedyAnywhereEndsAtOnce)
{
    struct RemedyCase {
        const char* mName;
        int32_t mKind;
        int32_t mTorches;
        int32_t mWater;
        bool mLaunches;
    };
    const RemedyCase cases[] = {
        {"a web without torches, with water", EVENT_SPIDER_WEB, 0, 30, false},
        {"bananas without water, with torches", EVENT_BANANAS, 30, 0, false},
        {"a web with torches", EVENT_SPIDER_WEB, 3, 0, true},
        {"bananas with water", EVENT_BANANAS, 0, 3, true},
    };
    for (const RemedyCase& remedy : cases) {
        SCOPED_TRACE(remedy.mName);
        Profile().mTorches = remedy.mTorches;
        Profile().mWater = remedy.mWater;
        // Cleared per case so the swing count belongs to this case alone.
        mSounds->mSounds.clear();
        FireEvent(remedy.mKind);
        // One frame with exactly one fixed update takes up the waiting event.
        RunLoopFrames(1, 1.0f);
        FeatureCarrier* const carrier = Carrier();
        if (!remedy.mLaunches) {
            EXPECT_EQ(Session().mState, STATE_PLAY);
            EXPECT_EQ(carrier, nullptr);
            EXPECT_EQ(CountSound(SOUND_SWING), 0);
            continue;
        }
        EXPECT_EQ(Session().mState, STATE_EVENT_RUNNING);
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->GetKind(), remedy.mKind);
        EXPECT_TRUE(mApp->mWidgetManager->HasWidget(carrier));
        EXPECT_EQ(CountSound(SOUND_SWING), 1);
        // Taken away as the game does when the carrier is done.
        Session().OnCarrierDone(carrier);
        // The next frame removes the carrier and returns to play.
        RunLoopFrames(1, 1.0f);
        EXPECT_EQ(Session().mState, STATE_PLAY);
        EXPECT_EQ(Carrier(), nullptr);
        // Lets the board settle before the next case fires.
        ASSERT_GE(RunUntilIdle(), 0);
    }
}

TEST_F(SessionEventsTest, ABoardWithoutAFreeCreatureTileEndsTheLaunchAfter36Tries)
{
    Profile().mTorches = 3;
    // Every tile locked, busy or an item, in turn.
    for (int32_t cell = 0; cell < GameBoard::kCells; ++cell) {
        BoardTile* const tile = Board().TileAtIndex(cell);
        ASSERT_NE(tile, nullptr);
        if (cell % 3 == 0)
            tile->mLock = LOCK_CAGE;
        else if (cell % 3 == 1)
            tile->mState = TILE_FALLING;
        else
            tile->mLevel = Creature::LEVEL_ITEM;
    }
    // A copy advanced 36 times stands for a launch that draws 36 cells and stops. Matching
    // generator states prove no 37th draw.
    GameRandom expected = Session().mHost.GetGameRandom();
    for (int tries = 0; tries < 36; ++tries)
        expected.Next(GameBoard::kCells - 1);

    // The launch is started from the state it normally runs in.
    Session().mState = STATE_EVENT_RUNNING;
    Session().StartLevelEvent(EVENT_SPIDER_WEB);
    EXPECT_EQ(Session().mState, STATE_PLAY);
    EXPECT_EQ(Carrier(), nullptr);
    EXPECT_EQ(Session().mHost.GetGameRandom().GetState(), expected.GetState()) << "36 cells drawn, no more";
}

TEST_F(SessionEventsTest, TheCarrierLocksItsTileInTimeFromEitherSideAtTheGamesFrameRates)
{
    struct DeliveryCase {
        const char* mName;
        float mFraction;
        bool mRightHalf;
    };
    // Fractions 1.0 and 1.667 are fixed updates per drawn frame; the case names give the frame
    // rates these stand for.
    const DeliveryCase cases[] = {
        {"right half, 100 frames a second", 1.0f, true},
        {"right half, 60 frames a second", 1.667f, true},
        {"left half, 100 frames a second", 1.0f, false},
        {"left half, 60 frames a second", 1.667f, false},
    };
    Profile().mTorches = 3;
    for (const DeliveryCase& delivery : cases) {
        SCOPED_TRACE(delivery.mName);
        // Also seeds the game generator, so the coming launch targets this tile.
        BoardTile* const target = AimAt(delivery.mRightHalf);
        ASSERT_NE(target, nullptr);
        FireEvent(EVENT_SPIDER_WEB);
        RunLoopFrames(1, delivery.mFraction);
        ASSERT_EQ(Session().mState, STATE_EVENT_RUNNING);
        FeatureCarrier* const carrier = Carrier();
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->GetTargetTile(), target);
        // A tile right of the middle gets its carrier from the left.
        EXPECT_EQ(carrier->GetSide(), delivery.mRightHalf ? SIDE_LEFT : SIDE_RIGHT);

        // The drop time read on the last frame before the event ended.
        int32_t dropTime = -1;
        // Bounded at 1000 frames, so a delivery that never ends fails instead of hanging.
        for (int frame = 0; frame < 1000 && Session().mState == STATE_EVENT_RUNNING; ++frame) {
            dropTime = carrier->GetDropTime();
            ASSERT_GE(carrier->GetAlpha(), 0);
            ASSERT_LE(carrier->GetAlpha(), 255);
            RunLoopFrames(1, delivery.mFraction);
            // The world runs at half its step while the carrier delivers.
            if (Session().mState == STATE_EVENT_RUNNING) {
                // For example, 1.667 gives a step of 0.8335 while the carrier is present.
                ASSERT_FLOAT_EQ(mApp->mPhysicsStep, delivery.mFraction / 2.0f);
            }
        }
        // The drop must happen after the first swing update and no later than the last.
        EXPECT_GT(dropTime, 0);
        EXPECT_LE(dropTime, FeatureCarrier::kSwingUpdates);
        EXPECT_EQ(target->mLock, LOCK_SPIDER_WEB);
        // The carrier ended the event and the session destroyed it in the same frame.
        EXPECT_EQ(Session().mState, STATE_PLAY);
        EXPECT_EQ(Carrier(), nullptr);
        EXPECT_TRUE(Session().mRemovalQueue.empty());
        RunLoopFrames(1, delivery.mFraction);
        // Once the event has ended, the step is back to the full fraction.
        EXPECT_FLOAT_EQ(mApp->mPhysicsStep, delivery.mFraction);
        // mOwedUpdates carries into the next case, so each case settles first.
        ASSERT_GE(RunUntilIdle(), 0);
    }
}

TEST_F(SessionEventsTest, TheApplicationEndsCleanlyWhileACarrierSwings)
{
    Profile().mTorches = 3;
    FireEvent(EVENT_SPIDER_WEB);
    // 30 frames at 1.667 owe 50.01 updates, so 50 fixed updates run, with the carrier still
    // swinging.
    RunLoopFrames(30, 1.667f);
    ASSERT_EQ(Session().mState, STATE_EVENT_RUNNING);
    ASSERT_NE(Carrier(), nullptr);
    // The log is unhooked first, as TearDown does, before the application is destroyed.
    SetMenuServices(nullptr);
    mApp.reset();
    // A null SDK pointer shows the physics was shut down along with the application.
    EXPECT_EQ(XtremaPHX2D::g_ptrSDK, nullptr);
}

} // namespace
} // namespace Tests
