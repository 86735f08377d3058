// The survivor game's end under the application: when the board counts as done, the tally's
// count-up, verdict and button, the points and the stage's end it leads to; and the session's
// entity removal queue.

#include "framework/widgets/WidgetManager.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/physics/PhysicsPrimitiveEntityDesc.h"
#include "game/physics/SharkEntity.h"
#include "game/screens/MenuItem.h"
#include "game/screens/MenuServices.h"
#include "game/screens/PanicGameTally.h"
#include "platform/physics/World.h"
#include "platform/physics/XtremaPhysics.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/PlayRecorders.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tests {
namespace {

// Each test starts on the first level with the board at rest, and records the sounds played
// through the menu services, so the tally's counting ticks and verdict can be checked.
class SurvivorEndTest : public PlayFixture {
protected:
    // The order matters: the fixture comes up and the level starts before the sound log is built
    // from the menu services then in place and installed in their stead.
    void SetUp() override
    {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartIdleFirstLevel());
        mSounds = std::make_unique<SoundLog>(GetMenuServices());
        SetMenuServices(mSounds.get());
    }

    // The log is uninstalled before the fixture's own teardown runs; the log object itself lives
    // on in mSounds until the test object goes.
    void TearDown() override
    {
        SetMenuServices(nullptr);
        PlayFixture::TearDown();
    }

    // Every creature tile of the board free and unflagged; the board's item tiles stay.
    std::vector<BoardTile*> ClearBoard()
    {
        // The loop then walks every cell index in order, so the returned creatures come in board
        // order.
        Board().ResetCellLists();
        std::vector<BoardTile*> creatures;
        for (int32_t index = 0; index < GameBoard::kCells; ++index) {
            BoardTile* const tile = Board().TileAtIndex(index);
            // Empty cells and tiles with a negative level are neither reset nor returned.
            if (tile == nullptr || tile->mLevel < 0)
                continue;
            tile->mInfected = false;
            tile->mTrapped = false;
            tile->mLock = LOCK_NONE;
            // Every returned tile is free: not infected, not trapped and not locked.
            creatures.push_back(tile);
        }
        return creatures;
    }

    // A board whose first `saved` creatures have their cells flagged and whose next
    // `trapped` are trapped; the rest are infected.
    void SetUpBoard(const int32_t saved, const int32_t trapped)
    {
        std::vector<BoardTile*> creatures = ClearBoard();
        // Precondition: the board must hold at least saved + trapped creatures, or the test stops
        // here.
        ASSERT_GE(static_cast<int32_t>(creatures.size()), saved + trapped);
        // For example, with five creatures, saved 3 and trapped 1, indexes 0 to 2 are flagged,
        // index 3 is trapped and index 4 is infected.
        for (size_t i = 0; i < creatures.size(); ++i) {
            const auto at = static_cast<int32_t>(i);
            if (at < saved)
                Board().mRescuedCells[Board().IndexOf(creatures[i])] = true;
            else if (at < saved + trapped)
                creatures[i]->mTrapped = true;
            else
                creatures[i]->mInfected = true;
        }
    }

    // The survivor game running on a board in that state; one play frame opens the tally.
    PanicGameTally* OpenTally(const int32_t saved, const int32_t trapped)
    {
        // Setting the state to STATE_PLAY by hand makes the next frame a play frame with the
        // survivor game on.
        SetUpBoard(saved, trapped);
        Session().mSurvivorOn = true;
        Session().mState = STATE_PLAY;
        RunFrames(1);
        // The tally may still be null after a failed expectation, so callers assert on the
        // returned pointer.
        EXPECT_FALSE(Session().mSurvivorOn);
        EXPECT_NE(Session().mSurvivorTally, nullptr);
        return Session().mSurvivorTally;
    }

    // Updates until the tally leaves `phase`; the updates it took, or -1 past `limit`.
    static int UpdatesInPhase(PanicGameTally& tally, const int32_t phase, const int limit = 2000)
    {
        // Counting starts at 1, so the update that changes the phase is included: if the 20th
        // update leaves the phase, 20 is returned.
        for (int update = 1; update <= limit; ++update) {
            tally.Update();
            if (tally.mPhase != phase)
                return update;
        }
        return -1;
    }

    // Frames until the stage the survivor game ended has given way to the next one in play.
    void PlayNextStage()
    {
        // Waits at most 3000 frames for STATE_PLAY, then requires RunUntilIdle to report a
        // non-negative result.
        for (int frame = 0; frame < 3000 && Session().mState != STATE_PLAY; ++frame)
            RunFrames(1);
        ASSERT_EQ(Session().mState, STATE_PLAY);
        ASSERT_GE(RunUntilIdle(), 0) << "the next stage never settled";
    }

    int CountSounds(const int sound) const
    {
        // Counts how often that sound id occurs in the log since it was last cleared.
        return static_cast<int>(std::count(mSounds->mSounds.begin(), mSounds->mSounds.end(), sound));
    }

    std::unique_ptr<SoundLog> mSounds;
};

TEST_F(SurvivorEndTest, TheBoardIsDoneOnceEveryFreeCreatureIsFlagged)
{
    struct Case {
        const char* mWhat;
        // Changes the first creature tile of a board whose other creatures are all flagged.
        std::function<void(BoardTile&)> mChange;
        bool mDone;
    };
    // Only a free creature left unflagged keeps the board from being done; infected, trapped and
    // webbed creatures need no flag.
    const std::vector<Case> cases = {
        {"every creature flagged", [this](BoardTile& t) { Board().mRescuedCells[Board().IndexOf(&t)] = true; }, true},
        {"a free creature unflagged", [](BoardTile&) {}, false},
        {"an infected creature unflagged", [](BoardTile& t) { t.mInfected = true; }, true},
        {"a trapped creature unflagged", [](BoardTile& t) { t.mTrapped = true; }, true},
        {"a webbed creature unflagged", [](BoardTile& t) { t.mLock = LOCK_SPIDER_WEB; }, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly cleared board with every creature but the first flagged,
        // so only the change to the first tile decides the outcome.
        std::vector<BoardTile*> creatures = ClearBoard();
        ASSERT_GE(creatures.size(), 2u);
        for (size_t i = 1; i < creatures.size(); ++i)
            Board().mRescuedCells[Board().IndexOf(creatures[i])] = true;
        c.mChange(*creatures.front());
        EXPECT_EQ(Session().IsSurvivorBoardDone(), c.mDone) << c.mWhat;
        // Puts the first tile's lock back to none after the case, since the webbed case sets it.
        creatures.front()->mLock = LOCK_NONE;
    }
}

TEST_F(SurvivorEndTest, ThePlayFrameOpensTheTallyOnlyOnADoneIdleBoard)
{
    SetUpBoard(3, 1);
    Session().mSurvivorOn = true;
    // A settling board is not at rest, so this frame must not open the tally even though the board
    // is done.
    Board().mPhase = PHASE_SETTLE;
    RunFrames(1);
    EXPECT_EQ(Session().mSurvivorTally, nullptr) << "the board was still moving";
    ASSERT_GE(RunUntilIdle(), 0);

    // Clearing every flag leaves three free creatures unflagged, so the board is no longer done.
    Board().mRescuedCells.assign(GameBoard::kCells, false);
    RunFrames(1);
    EXPECT_EQ(Session().mSurvivorTally, nullptr) << "saved creatures were not flagged";

    PanicGameTally* const tally = OpenTally(3, 1);
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->mSurvivors, 3);
    EXPECT_EQ(tally->mTrapped, 1);
    EXPECT_TRUE(mApp->mWidgetManager->HasWidget(tally));
    // The tally is centred on an 800 by 600 screen by the size of the submenu image.
    EXPECT_EQ(tally->mX, (800 - IMAGE_GAME_SUBMENU->GetWidth()) / 2);
    EXPECT_EQ(tally->mY, (600 - IMAGE_GAME_SUBMENU->GetHeight()) / 2);
    EXPECT_TRUE(Board().mDisabled) << "the board takes no chain under the tally";
    // The ended survivor game leaves infected and trapped tiles: no game over under the tally.
    RunFrames(3);
    EXPECT_EQ(Session().mState, STATE_PLAY);
    EXPECT_FALSE(Session().mNoMoves);
}

TEST_F(SurvivorEndTest, TheTallyCountsTheLostThenTheSavedAndGivesItsVerdict)
{
    struct Case {
        const char* mWhat;
        int32_t mSaved;
        int32_t mTrapped;
        int mLostUpdates;
        int mSavedUpdates;
        int mVerdictSound;
        bool mSuccess;
        const char* mButtonKey;
    };
    // Each count takes 20 updates per item, with at least 20 for a count of 0: two trapped give 40
    // lost updates and five saved give 100. Success needs more saved than lost, so a tie fails,
    // yet it still gets the Continue button.
    const std::vector<Case> cases = {
        {"none lost, five saved", 5, 0, 20, 100, SOUND_AWARD_CONGRATS, true, "BTN_CONTINUEADV"},
        {"more lost than saved", 1, 3, 60, 20, SOUND_DECOLLECTED_TILE, false, "BTN_DONE"},
        {"a tie fails yet pays", 2, 2, 40, 40, SOUND_DECOLLECTED_TILE, false, "BTN_CONTINUEADV"},
    };
    for (const Case& c : cases) {
        PanicGameTally* const tally = OpenTally(c.mSaved, c.mTrapped);
        ASSERT_NE(tally, nullptr) << c.mWhat;
        // Cleared after opening, so the log holds only the sounds of the counts and the verdict.
        mSounds->mSounds.clear();

        EXPECT_EQ(UpdatesInPhase(*tally, PanicGameTally::PHASE_COUNT_LOST), c.mLostUpdates) << c.mWhat;
        EXPECT_EQ(tally->mTrappedShown, c.mTrapped) << c.mWhat;
        EXPECT_EQ(tally->mTrappedIconAlpha, 255) << c.mWhat;
        EXPECT_EQ(UpdatesInPhase(*tally, PanicGameTally::PHASE_COUNT_SAVED), c.mSavedUpdates) << c.mWhat;
        EXPECT_EQ(tally->mSurvivorsShown, c.mSaved) << c.mWhat;
        // A count of 0 still ticks once.
        EXPECT_EQ(CountSounds(SOUND_NUMBER_COUNTING), std::max(c.mTrapped, 1) + std::max(c.mSaved, 1)) << c.mWhat;
        EXPECT_EQ(tally->mButton, nullptr) << c.mWhat;

        // The pause before the verdict lasts exactly 151 updates in every case.
        EXPECT_EQ(UpdatesInPhase(*tally, PanicGameTally::PHASE_PAUSE), 151) << c.mWhat;
        EXPECT_EQ(mSounds->mSounds.back(), c.mVerdictSound) << c.mWhat;
        EXPECT_EQ(tally->IsSuccess(), c.mSuccess) << c.mWhat;
        ASSERT_NE(tally->mButton, nullptr) << c.mWhat;
        EXPECT_EQ(tally->mButton->mLabel, GetGameString(c.mButtonKey)) << c.mWhat;
        // The button sits 40 pixels above the tally's bottom edge.
        EXPECT_EQ(tally->mButton->mY, tally->mHeight - 40) << c.mWhat;
        EXPECT_TRUE(mApp->mWidgetManager->HasWidget(tally->mButton)) << c.mWhat;
        // Once in the result phase, 50 further updates keep the tally there.
        for (int update = 0; update < 50; ++update)
            tally->Update();
        EXPECT_EQ(tally->mPhase, PanicGameTally::PHASE_RESULT) << c.mWhat;

        // Leaving the session takes an open tally down with it.
        if (&c == &cases.back()) {
            // The last case ends the session with the tally still open instead of finishing the
            // survivor game.
            EndSession();
            return;
        }
        // The other cases finish the survivor game and play on into the next stage, so the next
        // OpenTally starts from a board in play.
        Session().FinishSurvivorGame(true);
        ASSERT_NO_FATAL_FAILURE(PlayNextStage());
    }
}

TEST_F(SurvivorEndTest, TheButtonEndsTheStageWithOrWithoutThePoints)
{
    struct Case {
        const char* mWhat;
        int32_t mSaved;
        int32_t mTrapped;
        int32_t mPoints;
        // The popup: the plus and this many digits.
        size_t mDigits;
    };
    // Twelve saved pay 12000, shown as a plus and five digits; two saved against three trapped
    // fail and pay nothing, so no popup shows.
    const std::vector<Case> cases = {
        {"Continue pays 1000 per flagged cell", 12, 0, 12000, 5},
        {"Done pays nothing", 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        PanicGameTally* const tally = OpenTally(c.mSaved, c.mTrapped);
        ASSERT_NE(tally, nullptr) << c.mWhat;
        // The lost count takes 20 updates per trapped creature, at least 20: 0 trapped still takes
        // 20.
        ASSERT_EQ(UpdatesInPhase(*tally, PanicGameTally::PHASE_COUNT_LOST), std::max(c.mTrapped, 1) * 20);
        ASSERT_GT(UpdatesInPhase(*tally, PanicGameTally::PHASE_COUNT_SAVED), 0);
        ASSERT_GT(UpdatesInPhase(*tally, PanicGameTally::PHASE_PAUSE), 0);
        ASSERT_NE(tally->mButton, nullptr);
        // Score and stage are taken after the counts, and popups and sounds are cleared, so only
        // what the click causes is measured.
        const int32_t scoreBefore = Session().mScore;
        const int32_t stageBefore = Session().mStage.mIndex;
        Session().mFloatingImages.clear();
        mSounds->mSounds.clear();

        Click(*tally->mButton);
        RunFrames(1);

        EXPECT_EQ(Session().mScore - scoreBefore, c.mPoints) << c.mWhat;
        EXPECT_EQ(Session().mSurvivorTally, nullptr) << c.mWhat;
        EXPECT_FALSE(mApp->mWidgetManager->HasWidget(tally)) << c.mWhat;
        EXPECT_FALSE(Session().mSurvivorOn) << c.mWhat;
        EXPECT_FALSE(Board().mDisabled) << c.mWhat;
        // The award sound plays once when points are paid and not at all otherwise.
        EXPECT_EQ(CountSounds(SOUND_AWARD_SURVIVOR), c.mPoints > 0 ? 1 : 0) << c.mWhat;
        std::vector<Zest::Image*> popups;
        for (const auto& popup : Session().mFloatingImages) {
            // Null entries in the floating image list are skipped.
            if (popup != nullptr)
                popups.push_back(popup->mImage);
        }
        if (c.mDigits == 0) {
            EXPECT_TRUE(popups.empty()) << c.mWhat;
        } else {
            ASSERT_EQ(popups.size(), c.mDigits + 1) << c.mWhat;
            EXPECT_EQ(popups.front(), IMAGE_GAME_BIG_PLUS) << c.mWhat;
        }
        // The stage ended as if its goals were met: the next stage comes.
        EXPECT_NE(Session().mState, STATE_PLAY) << c.mWhat;
        // A Done click still ends the stage: the stage index moves on by one whichever button was
        // clicked.
        EXPECT_EQ(Session().mStage.mIndex, stageBefore + 1) << c.mWhat;

        ASSERT_NO_FATAL_FAILURE(PlayNextStage());
    }
}

// The points of the saved show with three digits at least, as the chain points do.
TEST_F(SurvivorEndTest, TheSurvivorsPointsShowThreeFourOrFiveDigits)
{
    const struct {
        int32_t mSurvivors;
        size_t mDigits;
    } cases[] = {{0, 3}, {4, 4}, {12, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mSurvivors);
        PanicGameTally* const tally = OpenTally(2, 1);
        ASSERT_NE(tally, nullptr);
        // The count is overwritten after the tally opens, so the points follow mSurvivors and not
        // the board's two flagged cells.
        tally->mSurvivors = c.mSurvivors;
        Session().mFloatingImages.clear();
        const int32_t scoreBefore = Session().mScore;

        // With false passed, the points are still paid, as the score check below requires.
        Session().FinishSurvivorGame(false);

        EXPECT_EQ(Session().mScore - scoreBefore, c.mSurvivors * 1000);
        std::vector<Zest::Image*> popups;
        for (const auto& popup : Session().mFloatingImages) {
            if (popup != nullptr)
                popups.push_back(popup->mImage);
        }
        ASSERT_EQ(popups.size(), c.mDigits + 1);
        EXPECT_EQ(popups.front(), IMAGE_GAME_BIG_PLUS);
        const Zest::Image* const zero = static_cast<Zest::Image*>(GetResourceById(IMAGE_GAME_BIG_0_ID));
        // The thousands' three zeros, or nothing saved as "000".
        EXPECT_EQ(std::count(popups.begin(), popups.end(), zero), 3);
        RunFrames(1);
        ASSERT_NO_FATAL_FAILURE(PlayNextStage());
    }
}

// The removal queue, with plain physics entities in the session's list.
class EntityQueueTest : public SurvivorEndTest {
protected:
    // Each entity is a 10 by 10 primitive at (400, 100), shown as a widget and appended to the
    // session's list, and adds one body to the world.
    xSharkEntity* MakeEntity()
    {
        xPhysicsPrimitiveEntityDesc desc;
        desc.mPlacement = XtremaPHX2D::Vec3(400.0f, 100.0f, 0.0f);
        desc.mSize = XtremaPHX2D::Vec2(10.0f, 10.0f);
        xSharkEntity* const entity = ToGameEntity(XtremaPHX2D::g_ptrSDK->createEntity(desc));
        EXPECT_NE(entity, nullptr);
        mApp->mWidgetManager->AddWidget(entity);
        Session().mEntities.push_back(entity);
        return entity;
    }

    // Reads the body count straight from the box2d world.
    static int32_t CountBodies() { return XtremaPHX2D::g_ptrSDK->world().mWorld.GetBodyCount(); }
};

TEST_F(EntityQueueTest, AQueuedEntityIsDestroyedOnceAndLeavesAnEmptySlot)
{
    GameSession& session = Session();
    const int32_t bodiesBefore = CountBodies();
    xSharkEntity* const first = MakeEntity();
    xSharkEntity* const second = MakeEntity();
    ASSERT_EQ(CountBodies(), bodiesBefore + 2);

    session.QueueEntityRemoval(first);
    // A second queueing of the same entity and a null pointer both leave the queue holding the one
    // entity.
    session.QueueEntityRemoval(first);
    session.QueueEntityRemoval(nullptr);
    EXPECT_EQ(session.mRemovalQueue, std::vector<xSharkEntity*>{first});

    session.DestroyQueuedEntities();
    EXPECT_TRUE(session.mRemovalQueue.empty());
    // The destroyed entity's slot becomes null rather than being erased, so the later entity keeps
    // its position.
    EXPECT_EQ(session.mEntities, (std::vector<xSharkEntity*>{nullptr, second}));
    EXPECT_EQ(CountBodies(), bodiesBefore + 1);
    EXPECT_FALSE(mApp->mWidgetManager->HasWidget(first));

    // The empty slot is skipped; the queue goes with the list.
    session.QueueEntityRemoval(second);
    // The null slot left earlier must be skipped, and the queued second entity is destroyed only
    // once.
    session.DestroyAllEntities();
    EXPECT_TRUE(session.mEntities.empty());
    EXPECT_TRUE(session.mRemovalQueue.empty());
    EXPECT_EQ(CountBodies(), bodiesBefore);
    EXPECT_FALSE(mApp->mWidgetManager->HasWidget(second));
}

TEST_F(EntityQueueTest, WithoutTheWorldNothingIsDestroyed)
{
    GameSession& session = Session();
    const int32_t bodiesBefore = CountBodies();
    xSharkEntity* const entity = MakeEntity();
    session.QueueEntityRemoval(entity);
    // The world out of reach, as while the application ends; the entity is not touched.
    XtremaPHX2D::XtremaPhysicsSDK* const world = std::exchange(XtremaPHX2D::g_ptrSDK, nullptr);

    session.DestroyQueuedEntities();
    EXPECT_EQ(session.mRemovalQueue, std::vector<xSharkEntity*>{entity}) << "the queue waits for the world";
    // The list keeps the entity too, so nothing has been destroyed.
    EXPECT_EQ(session.mEntities, std::vector<xSharkEntity*>{entity});

    // Without the world the list and queue are still emptied, but the entity itself survives.
    session.DestroyAllEntities();
    EXPECT_TRUE(session.mEntities.empty());
    EXPECT_TRUE(session.mRemovalQueue.empty());
    // The world is restored before the body count is read, since CountBodies goes through it.
    XtremaPHX2D::g_ptrSDK = world;
    EXPECT_EQ(CountBodies(), bodiesBefore + 1) << "an entity was destroyed without the world";
    EXPECT_TRUE(mApp->mWidgetManager->HasWidget(entity));

    // The entity outlived the session's list, so the test removes its widget and destroys it
    // through the restored world itself.
    mApp->mWidgetManager->RemoveWidget(entity);
    world->destroyEntity(entity);
}

} // namespace
} // namespace Tests
