// The board's grid and the flow of its tiles under a session in play, driven frame by
// frame: the deal-in, gravity under webs and the refill, the shuffle, the phases that wait
// and those that freeze, the hunter's cage, the saved board restored, and the tiles the
// board hands back when it goes.

#include "framework/app/common/RuntimeRandom.h"
#include "game/model/Creature.h"
#include "game/model/Habitat.h"
#include "game/model/PlayerProfile.h"
#include "game/screens/MenuServices.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pixel distance between neighbouring cells, used by CellX and CellY below.
constexpr int32_t kPitch = GameBoard::kCellPitch;

// Cells are addressed by column and row on a grid six columns wide, where index = row × 6 +
// column. The helpers compute where a tile resting in a cell lies in screen coordinates.
class BoardFlowTest : public Tests::PlayFixture {
protected:
    // A board of the first habitat, dealt in and idle.
    void StartIdleBoard()
    {
        // A fixed seed, so that the dealt creatures, and with them each test's starting board, are
        // the same on every run.
        Zest::SRand(20240611);
        ASSERT_NO_FATAL_FAILURE(StartPlay(0));
        ASSERT_GE(RunUntilIdle(), 0);
    }

    BoardTile* Tile(const int32_t column, const int32_t row) { return Board().GetTile(column, row); }
    // A resting tile's x lies 6 pixels left of its column's pitch position; its y is the row's
    // pitch position exactly. Example: column 2 gives board x + 2 × pitch − 6.
    int32_t CellX(const int32_t column) { return Board().mX + column * kPitch - 6; }
    int32_t CellY(const int32_t row) { return Board().mY + row * kPitch; }

    // How often the widget waits in the application's deferred deletion.
    int QueuedForDeletion(const Zest::Widget* widget) const
    {
        // Counts matching entries rather than testing for presence, so a widget queued twice shows
        // up as 2.
        return static_cast<int>(std::count_if(mApp->mDeferredDeletes.begin(), mApp->mDeferredDeletes.end(),
                                              [widget](const Zest::DeferredDelete& entry) { return entry.mWidget == widget; }));
    }

    // Takes a tile off the grid for good, leaving its cell empty.
    void EmptyCell(const int32_t index)
    {
        BoardTile* const tile = Board().mCells[index];
        // The cell is cleared before the tile is queued, so the grid holds no pointer to a tile
        // that is waiting for deletion.
        Board().mCells[index] = nullptr;
        GetMenuServices().DeferDeleteWidget(tile);
    }

    // Column 2 under a spider web in row 2 loses its two bottom tiles to a chain; column 4
    // loses rows 1 and 3. The three steps the session takes after a chain, then phase 5.
    void RemoveChainUnderWeb()
    {
        GameBoard& board = Board();
        // The web in column 2, row 2 holds itself and the tiles above it in place.
        Tile(2, 2)->SetLock(LOCK_SPIDER_WEB);
        board.mChain = {Tile(2, 4), Tile(2, 5), Tile(4, 1), Tile(4, 3)};
        // Fall distances are computed while the chain's tiles still fill their cells. The removal
        // and gravity then follow in that order.
        board.ComputeFallDistances();
        board.RemoveSelectedTiles();
        board.ApplyGravity();
        board.SetPhase(PHASE_SETTLE);
    }

    // Expects a tile made to fall into the cell from exactly 516 pixels above it.
    void ExpectNewFallingTile(const int32_t column, const int32_t row)
    {
        const BoardTile* const tile = Tile(column, row);
        ASSERT_NE(tile, nullptr) << column << "," << row;
        EXPECT_EQ(tile->mState, TILE_FALLING);
        EXPECT_EQ(tile->mX, CellX(column));
        // New tiles start 516 pixels above their cell, whatever the row, and fall that whole
        // distance.
        EXPECT_EQ(tile->mY, CellY(row) - 516);
        EXPECT_EQ(tile->mTargetY, CellY(row));
        EXPECT_EQ(tile->mDropRemaining, 516);
    }

    // Each tile's timer, by tile: tiles may change cells.
    std::map<const BoardTile*, float> TileTimers()
    {
        // Keyed by tile rather than by cell, so two maps still compare equal after the tiles have
        // swapped cells.
        std::map<const BoardTile*, float> timers;
        for (const BoardTile* const tile : Board().mCells) {
            if (tile != nullptr)
                timers[tile] = tile->mTimer;
        }
        return timers;
    }
};

// ---------------------------------------------------------------------------------------
// Deal-in

TEST_F(BoardFlowTest, DealsOneTileEveryFifthUpdateAndTurnsIdleOnTheFirstSettledUpdateAfter)
{
    ASSERT_NO_FATAL_FAILURE(StartPlay(0));
    GameBoard& board = Board();
    ASSERT_EQ(board.mPhase, PHASE_DEAL_IN);
    ASSERT_EQ(board.mCells.size(), 36u);

    // The update on which each cell's tile first leaves TILE_HIDDEN, or −1 until then.
    std::vector<int> dealtOn(GameBoard::kCells, -1);
    int settledOn = -1;
    int idleOn = -1;
    // The limit of 1000 updates ends the loop if the board never turns idle.
    for (int update = 1; update <= 1000 && idleOn < 0; ++update) {
        RunFrames(1);
        for (int32_t index = 0; index < GameBoard::kCells; ++index) {
            if (dealtOn[index] < 0 && board.mCells[index]->mState != TILE_HIDDEN)
                dealtOn[index] = update;
        }
        // Settling is only looked for from update 180 on, when all 36 tiles, one every fifth
        // update, have been dealt.
        if (board.mPhase == PHASE_IDLE)
            idleOn = update;
        else if (settledOn < 0 && update >= 180 && board.IsSettled())
            settledOn = update;
    }

    for (int32_t index = 0; index < GameBoard::kCells; ++index)
        EXPECT_EQ(dealtOn[index], 5 * (index + 1)) << "tile " << index;
    ASSERT_GT(settledOn, 180);
    // Idle comes exactly one update after the board first reports itself settled.
    EXPECT_EQ(idleOn, settledOn + 1);
    EXPECT_TRUE(board.mDealt);
    // Once idle, the deal counters are back to zero, and the fade-in has risen by one per update,
    // capped at 255.
    EXPECT_EQ(board.mDealtCount, 0);
    EXPECT_EQ(board.mFrameCounter, 0);
    EXPECT_EQ(board.mFadeIn, std::min(idleOn, 255));
}

// ---------------------------------------------------------------------------------------
// Gravity and refill

TEST_F(BoardFlowTest, ChainUnderAWebFallsOnlyBetweenWebAndChainAndRefillsFrom516PixelsAbove)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    // Pointers are taken before the chain is removed, so that the cells they land in can be
    // checked.
    BoardTile* const web = Tile(2, 2);
    BoardTile* const overWeb0 = Tile(2, 0);
    BoardTile* const overWeb1 = Tile(2, 1);
    BoardTile* const underWeb = Tile(2, 3);
    BoardTile* const top4 = Tile(4, 0);
    BoardTile* const middle4 = Tile(4, 2);
    const std::vector<BoardTile*> chain = {Tile(2, 4), Tile(2, 5), Tile(4, 1), Tile(4, 3)};
    ASSERT_NO_FATAL_FAILURE(RemoveChainUnderWeb());

    // The web and what it holds stay; the tile between web and chain falls two cells.
    EXPECT_EQ(Tile(2, 0), overWeb0);
    EXPECT_EQ(Tile(2, 1), overWeb1);
    EXPECT_EQ(Tile(2, 2), web);
    EXPECT_EQ(overWeb0->mState, TILE_IDLE);
    EXPECT_EQ(web->mState, TILE_IDLE);
    EXPECT_EQ(Tile(2, 5), underWeb);
    EXPECT_EQ(underWeb->mState, TILE_FALLING);
    EXPECT_EQ(underWeb->mTargetY, CellY(5));
    // From row 3 to row 5 is two cells: a fall of 2 × pitch.
    EXPECT_EQ(underWeb->mDropRemaining, 2 * kPitch);
    // Rows 3 and 4 under the web stay empty, because nothing above the web may fall into them.
    EXPECT_EQ(Tile(2, 3), nullptr);
    EXPECT_EQ(Tile(2, 4), nullptr);

    // Without a web each tile falls by the cells emptied below it; new tiles fill the top.
    EXPECT_EQ(Tile(4, 2), top4);
    // Column 4 lost rows 1 and 3. The top tile falls past two emptied cells to row 2, and the
    // row-2 tile past one to row 3. New tiles fill rows 0 and 1.
    EXPECT_EQ(top4->mTargetY, CellY(2));
    EXPECT_EQ(Tile(4, 3), middle4);
    EXPECT_EQ(middle4->mTargetY, CellY(3));
    ExpectNewFallingTile(4, 0);
    ExpectNewFallingTile(4, 1);

    // The removed tiles are kept in chain order in mRemovedTiles and marked removed; they are not
    // yet deleted.
    EXPECT_EQ(board.mRemovedTiles, chain);
    for (const BoardTile* const tile : chain)
        EXPECT_EQ(tile->mState, TILE_REMOVED);
    // Index 4 × 6 + 2 is cell 26, column 2, row 4, a chain cell, so its plate turns to −2, the
    // cleared value. Cell 0 was not in the chain and keeps −1.
    EXPECT_EQ(board.mPlates[4 * 6 + 2], -2);
    EXPECT_EQ(board.mPlates[0], -1);
    EXPECT_TRUE(board.mChain.empty());

    // Phase 5 waits for the tiles to land and the chain to fly off; the cells under the
    // web stay empty.
    RunFrames(1);
    // One update later the board is still settling; it does not turn idle at once.
    EXPECT_EQ(board.mPhase, PHASE_SETTLE);
    ASSERT_GE(RunUntilIdle(), 0);
    EXPECT_TRUE(board.mRemovedTiles.empty());
    EXPECT_EQ(Tile(2, 3), nullptr);
    EXPECT_EQ(Tile(2, 4), nullptr);
    EXPECT_EQ(Tile(2, 5)->mY, CellY(5));
    EXPECT_EQ(Tile(4, 0)->mY, CellY(0));
    EXPECT_EQ(Tile(4, 1)->mY, CellY(1));
    // Once the board is idle, no chain tile may still be waiting in the deferred queue.
    for (const BoardTile* const tile : chain)
        EXPECT_EQ(QueuedForDeletion(tile), 0) << "deleted once gone";
}

TEST_F(BoardFlowTest, FreedWebFallsIntoTheEmptyCellsAndItsColumnRefillsAbove)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    ASSERT_NO_FATAL_FAILURE(RemoveChainUnderWeb());
    ASSERT_GE(RunUntilIdle(), 0);
    GameBoard& board = Board();
    BoardTile* const web = Tile(2, 2);
    BoardTile* const overWeb0 = Tile(2, 0);
    BoardTile* const overWeb1 = Tile(2, 1);
    // Row 4 has the web above it in its column. Row 1 lies above the web and so has none.
    EXPECT_TRUE(board.HasWebbedTileAbove(2, 4));
    EXPECT_FALSE(board.HasWebbedTileAbove(2, 1));
    // Rows 3 and 4 below the web are the two empty cells.
    EXPECT_EQ(board.CountEmptyBelow(web), 2);

    // Unlocking alone moves nothing. RefillColumnAbove drops the web and every tile above it by
    // the empty count: the web from row 2 to 4, and the two tiles above it to rows 3 and 2. It
    // then makes new tiles for rows 0 and 1.
    web->SetLock(LOCK_NONE);
    board.RefillColumnAbove(web);

    EXPECT_EQ(Tile(2, 4), web);
    EXPECT_EQ(web->mTargetY, CellY(4));
    EXPECT_EQ(Tile(2, 3), overWeb1);
    EXPECT_EQ(Tile(2, 2), overWeb0);
    EXPECT_EQ(overWeb0->mDropRemaining, 2 * kPitch);
    ExpectNewFallingTile(2, 0);
    ExpectNewFallingTile(2, 1);
    ASSERT_GE(RunUntilIdle(), 0);
    // After settling, every cell in column 2 is filled and each tile rests at its own row.
    for (int32_t row = 0; row < GameBoard::kRows; ++row)
        EXPECT_EQ(Tile(2, row)->mY, CellY(row)) << "row " << row;
}

TEST_F(BoardFlowTest, ATileWithNothingEmptyBelowStaysAndNothingIsMade)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    const std::vector<BoardTile*> before = Board().mCells;
    // On an idle board, column 3 has no empty cell below row 2, so no cell changes and the tile
    // stays idle.
    Board().RefillColumnAbove(Tile(3, 2));
    EXPECT_EQ(Board().mCells, before);
    EXPECT_EQ(Tile(3, 2)->mState, TILE_IDLE);
}

// ---------------------------------------------------------------------------------------
// Shuffle

TEST_F(BoardFlowTest, ShuffleMakesThreePassesOfEighteenTopToBottomSwapsThirtyUpdatesApart)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    // The swaps the generator will give: cell i with cell 18 + draw % 18.
    constexpr uint32_t kSeed = 777;
    // Drawing from the same seed replays the generator, so the partner list holds exactly what the
    // shuffle will draw after the seed is set again.
    Zest::SRand(kSeed);
    std::vector<int32_t> partners;
    // Worked example: a draw of 40 gives 18 + 40 % 18 = 22, a cell in the bottom half.
    for (int swap = 0; swap < 3 * 18; ++swap)
        partners.push_back(18 + Zest::Rand() % 18);
    // Reseeded so that the shuffle's draws start where the partner list did. Any other draw made
    // in between would shift every partner.
    Zest::SRand(kSeed);

    // A target frame of tiles already alike would be tried after the shuffle, selecting
    // and so restarting its tiles' timers.
    board.mFrameShape = GameBoard::kNoFrame;
    std::vector<BoardTile*> expected = board.mCells;
    const std::map<const BoardTile*, float> timers = TileTimers();
    board.SetPhase(PHASE_SHUFFLE_START);
    RunFrames(1);
    // One update turns the shuffle start into shuffling.
    EXPECT_EQ(board.mPhase, PHASE_SHUFFLING);
    for (int pass = 0; pass < 3; ++pass) {
        // After 29 updates of a pass nothing has moved yet. The 30th update performs all 18 swaps
        // of that pass.
        RunFrames(29);
        EXPECT_EQ(board.mCells, expected) << "no swap before update 30 of pass " << pass;
        EXPECT_EQ(board.mShufflePass, pass);
        RunFrames(1);
        // Top cells 0 to 17 swap in order, each with its own partner, applied the same way to the
        // expected copy.
        for (int32_t top = 0; top < 18; ++top)
            std::swap(expected[top], expected[partners[pass * 18 + top]]);
        EXPECT_EQ(board.mCells, expected) << "pass " << pass;
        for (int32_t index = 0; index < GameBoard::kCells; ++index) {
            // Swapped tiles are placed at their new cells' rest positions at once.
            EXPECT_EQ(board.mCells[index]->mX, CellX(index % 6)) << "pass " << pass << " cell " << index;
            EXPECT_EQ(board.mCells[index]->mY, CellY(index / 6)) << "pass " << pass << " cell " << index;
        }
    }
    // After three passes the board turns idle by itself.
    EXPECT_EQ(board.mShufflePass, 3);
    EXPECT_EQ(board.mPhase, PHASE_IDLE);
    EXPECT_EQ(TileTimers(), timers) << "the tiles stand still while the board shuffles";
}

TEST_F(BoardFlowTest, SwappingWithAnEmptyCellChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    // Cell 3 is emptied. Swapping it with cell 25 in either order must leave both cells, and tile
    // 25's position, unchanged.
    EmptyCell(3);
    const std::vector<BoardTile*> before = board.mCells;
    board.SwapTiles(3, 25);
    board.SwapTiles(25, 3);
    EXPECT_EQ(board.mCells, before);
    // Tile (1, 4) is cell 25.
    EXPECT_EQ(Tile(1, 4)->mX, CellX(1));
    EXPECT_EQ(Tile(1, 4)->mY, CellY(4));

    // A swap of two filled cells exchanges them and moves the tile now in cell 2 to row 0.
    board.SwapTiles(2, 25);
    EXPECT_EQ(board.mCells[2], before[25]);
    EXPECT_EQ(board.mCells[25], before[2]);
    EXPECT_EQ(board.mCells[2]->mY, CellY(0));
}

// ---------------------------------------------------------------------------------------
// Phases that wait and phases that freeze

TEST_F(BoardFlowTest, SettleWaitsForTheBoardToRestWhileClearOutWaitsOnlyForTheLeavingTiles)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    // A tile that falls on the spot for 400 updates keeps the board unsettled that long.
    BoardTile* const falling = Tile(0, 0);
    // The target is the tile's current position, so only mDropRemaining sets how long it keeps
    // falling, not where it lands.
    falling->mTargetY = falling->mY;
    falling->mDropRemaining = 400 * 8;
    falling->SetState(TILE_FALLING);

    board.SetPhase(PHASE_SETTLE);
    RunFrames(10);
    EXPECT_EQ(board.mPhase, PHASE_SETTLE);

    // The chain that clears a stage is only taken off; phase 6 then waits for it alone.
    board.mChain = {Tile(3, 3)};
    board.RemoveSelectedTiles();
    // The tile set falling above is still falling, so the board stays unsettled throughout the
    // clear-out.
    board.SetPhase(PHASE_CLEAR_OUT);
    int leftOn = -1;
    for (int update = 1; update <= 300 && leftOn < 0; ++update) {
        // The leaving tile's state and the board's settledness are captured before each update, so
        // the test can tell what ended the phase.
        const BoardTile* const leaving = board.mRemovedTiles.empty() ? nullptr : board.mRemovedTiles[0];
        const bool goneBefore = leaving == nullptr || leaving->mState == TILE_GONE;
        const bool settledBefore = board.IsSettled();
        RunFrames(1);
        if (board.mPhase != PHASE_CLEAR_OUT) {
            leftOn = update;
            EXPECT_TRUE(goneBefore) << "phase 6 ended while a tile was still leaving";
            // The board was still unsettled when the clear-out ended, so only the leaving tile
            // held the phase.
            EXPECT_FALSE(settledBefore);
        }
    }
    // More than one update: the leaving tile needs several updates to go.
    ASSERT_GT(leftOn, 1);
    // When the clear-out ends, the twirl starts running, the fade-in drops to 0 and every
    // remaining tile starts fading.
    EXPECT_EQ(board.mPhase, PHASE_TWIRL);
    EXPECT_TRUE(board.mRemovedTiles.empty());
    EXPECT_EQ(board.mTwirlEffect.mStatus, ANIM_RUNNING);
    EXPECT_EQ(board.mFadeIn, 0);
    for (const BoardTile* const tile : board.mCells) {
        if (tile != nullptr) {
            EXPECT_EQ(tile->mState, TILE_FADING);
        }
    }

    int frozenAfter = 0;
    // For at most 2000 updates, until the twirl gives way to the frozen phase.
    while (board.mPhase == PHASE_TWIRL && frozenAfter < 2000) {
        RunFrames(1);
        ++frozenAfter;
    }
    ASSERT_EQ(board.mPhase, PHASE_FROZEN) << "the twirl ends";
    const std::map<const BoardTile*, float> timers = TileTimers();
    RunFrames(50);
    EXPECT_EQ(board.mPhase, PHASE_FROZEN);
    EXPECT_EQ(TileTimers(), timers) << "frozen tiles are not updated";
}

TEST_F(BoardFlowTest, SettleTurnsIdleInTheUpdateTheLastTileLands)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    BoardTile* const falling = Tile(5, 1);
    falling->mTargetY = falling->mY;
    // Ten updates' worth of drop, short enough to land within the 20-update loop.
    falling->mDropRemaining = 10 * 8;
    falling->SetState(TILE_FALLING);
    board.SetPhase(PHASE_SETTLE);
    int landedOn = -1;
    int idleOn = -1;
    for (int update = 1; update <= 20 && idleOn < 0; ++update) {
        RunFrames(1);
        if (landedOn < 0 && falling->mState == TILE_IDLE)
            landedOn = update;
        if (board.mPhase == PHASE_IDLE)
            idleOn = update;
    }
    // The tiles move before the board looks whether they rest.
    ASSERT_GT(landedOn, 1);
    EXPECT_EQ(idleOn, landedOn);
}

TEST_F(BoardFlowTest, HunterJumpCagesItsTargetAfterFortyUpdatesAndReturns)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    BoardTile* const hunter = Tile(0, 0);
    BoardTile* const target = Tile(4, 2);
    const float originX = static_cast<float>(hunter->mX - board.mX);
    const float originY = static_cast<float>(hunter->mY - board.mY);
    // A jump set up by hand: one target, one shot starting at the hunter's board-relative origin
    // with zero step, and idle as the phase to return to.
    board.mHunterTile = hunter;
    board.mHunterTargets = {target};
    board.mHunterOriginX = originX;
    board.mHunterOriginY = originY;
    board.mHunterShots = {{originX, originY}};
    board.mHunterSteps = {{0.0f, 0.0f}};
    board.mHunterFrame = 0;
    board.mPhaseBeforeHunter = PHASE_IDLE;
    board.mPhase = PHASE_HUNTER_JUMP;

    RunFrames(20);
    // After 20 of its 40 updates the shot has covered half the way: the origin plus half the
    // distance to the target.
    const float halfX = originX + (static_cast<float>(target->mX - board.mX) - originX) / 2.0f;
    const float halfY = originY + (static_cast<float>(target->mY - board.mY) - originY) / 2.0f;
    ASSERT_EQ(board.mHunterShots.size(), 1u);
    EXPECT_FLOAT_EQ(board.mHunterShots[0].first, halfX);
    EXPECT_FLOAT_EQ(board.mHunterShots[0].second, halfY);
    // Midway through the jump, the target is not yet caged.
    EXPECT_EQ(target->mLock, LOCK_NONE);

    // Update 39 still jumps. Update 40 cages the target, clears the hunter's fields and returns to
    // the saved phase.
    RunFrames(19);
    EXPECT_EQ(board.mPhase, PHASE_HUNTER_JUMP);
    RunFrames(1);
    EXPECT_EQ(board.mPhase, PHASE_IDLE);
    EXPECT_EQ(target->mLock, LOCK_CAGE);
    EXPECT_EQ(board.mHunterTile, nullptr);
    EXPECT_TRUE(board.mHunterTargets.empty());
    EXPECT_TRUE(board.mHunterShots.empty());
}

// Two hunters landing in one update (a damaged saved board may hold two): the first jumps,
// the second stays put, and the board returns to the phase before the jump.
TEST_F(BoardFlowTest, ASecondHunterLandingDuringAJumpLeavesItAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    BoardTile* const first = Tile(0, 0);
    board.StartHunterJump(first);
    ASSERT_EQ(board.mPhase, PHASE_HUNTER_JUMP);
    const std::vector<BoardTile*> targets = board.mHunterTargets;
    // A second call while the jump runs is ignored: the hunter, the targets and the phase to
    // return to all stay those of the first.
    board.StartHunterJump(Tile(5, 0));
    EXPECT_EQ(board.mHunterTile, first);
    EXPECT_EQ(board.mHunterTargets, targets);
    EXPECT_EQ(board.mPhaseBeforeHunter, PHASE_IDLE);

    // 41 updates, one more than a jump lasts.
    RunFrames(41);
    EXPECT_EQ(board.mPhase, PHASE_IDLE);
    EXPECT_EQ(board.mHunterTile, nullptr);
}

// ---------------------------------------------------------------------------------------
// The saved board

TEST_F(BoardFlowTest, StoredBoardRestoresEqualWithItsFrameAndPlatesAndSkipsTheFramePick)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    // Sets every kind of stored field: the three locks, an overlay, a search mark, infection and a
    // flipped variant. It also adds an empty cell with a rescued mark, plates with cleared cells,
    // bonus flags, and a frame shape with anchor −1.
    Tile(0, 0)->SetLock(LOCK_SPIDER_WEB);
    Tile(1, 0)->SetLock(LOCK_BANANAS);
    Tile(2, 0)->SetLock(LOCK_CAGE);
    Tile(3, 1)->mOverlay = 5;
    Tile(4, 1)->mSearchMark = true;
    Tile(5, 1)->SetInfected(true);
    Tile(0, 2)->mVariant = 1 - Tile(0, 2)->mVariant;
    EmptyCell(9);
    board.mRescuedCells[9] = true;
    board.mRescuedCells[20] = true;
    board.mPlates = std::vector<int32_t>(36, 1);
    board.mPlates[4] = -2;
    board.mPlates[35] = -2;
    board.mPlateBonusFlags = {true, false, true};
    board.mFrameShape = 7;
    board.mFrameAnchor = -1;
    board.mFrameCells = {1, 14, 33};

    PlayerProfile& profile = *mApp->GetCurrentProfile();
    profile.StoreBoard(board);
    auto restored = std::make_unique<GameBoard>(*mApp, Session().mHabitat, 1);
    // Moved to the original board's corner before building, so that restored tiles take the same
    // screen positions checked below.
    restored->Move(board.mX, board.mY);
    restored->BuildBoard();

    for (int32_t index = 0; index < GameBoard::kCells; ++index) {
        const int32_t column = index % 6;
        const int32_t row = index / 6;
        SavedTile saved;
        SavedTile restoredSaved;
        // For each cell, the stored records must match, including whether the cell holds a tile.
        // Restored tiles wait hidden, at rest in their cells, for the deal.
        const bool hasTile = board.GetSavedTile(column, row, saved);
        ASSERT_EQ(restored->GetSavedTile(column, row, restoredSaved), hasTile) << "cell " << index;
        EXPECT_EQ(restoredSaved, saved) << "cell " << index;
        EXPECT_EQ(restored->IsCellMarked(index), board.IsCellMarked(index)) << "cell " << index;
        if (hasTile) {
            EXPECT_EQ(restored->TileAtIndex(index)->mCreature, board.TileAtIndex(index)->mCreature);
            EXPECT_EQ(restored->TileAtIndex(index)->mState, TILE_HIDDEN);
            EXPECT_EQ(restored->TileAtIndex(index)->mY, CellY(row));
        }
    }
    EXPECT_EQ(restored->mFrameShape, 7);
    EXPECT_EQ(restored->mFrameAnchor, -1);
    EXPECT_EQ(restored->mFrameCells, board.mFrameCells);
    EXPECT_EQ(restored->mPlates, board.mPlates);
    EXPECT_EQ(restored->mPlateBonusFlags, board.mPlateBonusFlags);

    // Dealt in, the restored board keeps the frame it was saved with.
    restored->SetPhase(PHASE_DEAL_IN);
    // Driven by calling UpdateSmooth(1.0f) directly, one update per call, for at most 1000
    // updates.
    for (int update = 0; update < 1000 && restored->mPhase == PHASE_DEAL_IN; ++update)
        restored->UpdateSmooth(1.0f);
    EXPECT_EQ(restored->mPhase, PHASE_IDLE);
    // The frame stored with the board survives the deal.
    EXPECT_EQ(restored->mFrameShape, 7);
    // Cell 9, emptied before saving, stays empty after the deal.
    EXPECT_EQ(restored->TileAtIndex(9), nullptr);
}

TEST_F(BoardFlowTest, DamagedSavedBoardDealsAPlayableBoard)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    PlayerProfile& profile = *mApp->GetCurrentProfile();
    profile.StoreBoard(Board());
    // A creature name the habitat does have, taken from cell 10's stored record, so that the cases
    // below damage only the marks.
    const std::string known = profile.mTiles[10].mCreatureName;

    struct Damage {
        int32_t cell;
        std::string name;
        int32_t overlay;
        int32_t lock;
        int32_t expectedOverlay;
        int32_t expectedLock;
    };
    // Cells 10, 11 and 13 show that an out-of-range overlay or lock resets to 0 and no lock. Cell
    // 12 keeps overlay 176 and its cage, so 176 is accepted and 177 is not.
    const std::vector<Damage> damages = {
        // A name the habitat no longer has: the fresh pick, with the record's marks.
        {0, "Dodo", 3, LOCK_BANANAS, 3, LOCK_BANANAS},
        {1, "", 4, LOCK_NONE, 4, LOCK_NONE},
        // Never stored: the fresh pick, plain.
        {2, "none", 5, LOCK_CAGE, 0, LOCK_NONE},
        // Values no tile shows; the level is always the creature's.
        {10, known, 177, 3, 0, LOCK_NONE},
        {11, known, -1, -2, 0, LOCK_NONE},
        {12, known, 176, LOCK_CAGE, 176, LOCK_CAGE},
        {13, known, 1000000, 1000000, 0, LOCK_NONE},
    };
    for (const Damage& damage : damages) {
        SavedTile& saved = profile.mTiles[damage.cell];
        saved.mCreatureName = damage.name;
        saved.mOverlay = damage.overlay;
        saved.mLock = damage.lock;
        // Level, variant, search mark and cell mark are damaged in every case as well.
        saved.mLevel = 99;
        saved.mVariant = 7;
        saved.mSearchMark = true;
        saved.mCellMarked = true;
    }

    GameBoard& board = Board();
    // With this flag set, Rebuild reads the tiles from the profile's records.
    board.mRestoreFromProfile = 1;
    board.Rebuild();
    board.SetPhase(PHASE_DEAL_IN);

    for (int32_t index = 0; index < GameBoard::kCells; ++index) {
        const BoardTile* const tile = board.TileAtIndex(index);
        ASSERT_NE(tile, nullptr) << "cell " << index;
        ASSERT_NE(tile->mCreature, nullptr) << "cell " << index;
        // Every tile, damaged or not, ends with a creature and that creature's level, never the
        // stored 99.
        EXPECT_EQ(tile->mLevel, tile->mCreature->mLevel) << "cell " << index;
    }
    for (const Damage& damage : damages) {
        const BoardTile* const tile = board.TileAtIndex(damage.cell);
        EXPECT_EQ(tile->mOverlay, damage.expectedOverlay) << "cell " << damage.cell;
        EXPECT_EQ(tile->mLock, damage.expectedLock) << "cell " << damage.cell;
        // The stored variant 7 does not carry over; each tile's variant is 0 or 1.
        EXPECT_TRUE(tile->mVariant == 0 || tile->mVariant == 1) << "cell " << damage.cell;
        // Only the never-stored record drops the search and cell marks; the damaged records keep
        // them.
        const bool plain = damage.name == "none";
        EXPECT_EQ(tile->mSearchMark, !plain) << "cell " << damage.cell;
        EXPECT_EQ(board.IsCellMarked(damage.cell), !plain) << "cell " << damage.cell;
    }
    EXPECT_EQ(board.TileAtIndex(10)->mCreature->GetName(), known);
    EXPECT_GE(RunUntilIdle(), 0);
}

// ---------------------------------------------------------------------------------------
// Releasing the tiles

TEST_F(BoardFlowTest, BoardLeavingTheManagerHandsEveryCellAndLeavingTileToTheDeletionOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    GameBoard& board = Board();
    // Two bottom-row tiles start to leave. Two frames later they are still in mRemovedTiles.
    const std::vector<BoardTile*> leaving = {Tile(0, 5), Tile(1, 5)};
    board.mChain = leaving;
    board.RemoveSelectedTiles();
    RunFrames(2);
    ASSERT_EQ(board.mRemovedTiles, leaving);
    // The cells plus the leaving tiles: every tile the board still owns.
    std::vector<BoardTile*> tiles = board.mCells;
    tiles.insert(tiles.end(), leaving.begin(), leaving.end());

    // Removing the session must queue each of these tiles exactly once, so the leaving tiles get
    // no second entry.
    mApp->RemoveGameSession();
    for (const BoardTile* const tile : tiles) {
        if (tile != nullptr) {
            EXPECT_EQ(QueuedForDeletion(tile), 1);
        }
    }
    RunFrames(1);
}

TEST_F(BoardFlowTest, DeletedBoardHandsEveryCellAndLeavingTileToTheDeletionOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartIdleBoard());
    // A second board for the same habitat, owned here so that its destructor can be run directly
    // with reset.
    auto board = std::make_unique<GameBoard>(*mApp, Session().mHabitat, 0);
    board->BuildBoard();
    const std::vector<BoardTile*> leaving = {board->GetTile(2, 5), board->GetTile(3, 5)};
    board->mChain = leaving;
    board->RemoveSelectedTiles();
    std::vector<BoardTile*> tiles = board->mCells;
    tiles.insert(tiles.end(), leaving.begin(), leaving.end());

    // Destroying the board must queue every cell and every leaving tile exactly once, as removal
    // from the manager does.
    board.reset();
    for (const BoardTile* const tile : tiles) {
        if (tile != nullptr) {
            EXPECT_EQ(QueuedForDeletion(tile), 1);
        }
    }
    RunFrames(1);
}

} // namespace
