// The plates under the cells, the target frame over them and the line tests on the chain,
// on an idle board of the first habitat whose tiles the tests rewrite.

#include "framework/app/common/RuntimeRandom.h"
#include "game/model/Creature.h"
#include "game/model/GameRandom.h"
#include "game/model/Habitat.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The Amazon's creatures by their place in its list.
constexpr size_t kJaguar = 1;
constexpr size_t kCapybara = 2;

// Each frame test draws this many frames, one per seed, so that the check on the set of shapes
// seen can expect every shape a limit allows to have turned up.
constexpr uint32_t kSeeds = 1000;
constexpr int32_t kColumns = GameBoard::kColumns;
// Stage plate kind for a stage without plates; every entry of mPlates then holds this value and
// still counts as a plate left.
constexpr int32_t kNoPlateKind = -1;
// A plate kind; once all its plates are cleared, the test expects entry 1 of the three bonus flags
// to be set.
constexpr int32_t kSilver = 1;

class BoardPlatesTest : public Tests::PlayFixture {
protected:
    // StartPlay's hook sets the stage's mode, the session's mode and the plate kind before play
    // starts, and the board then runs until idle; a negative RunUntilIdle result fails the test.
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE because a failed ASSERT here returns only from
    // the helper.
    void StartIdle(const int32_t mode, const int32_t plateKind = kNoPlateKind)
    {
        ASSERT_NO_FATAL_FAILURE(StartPlay(0, [mode, plateKind](GameSession& session) {
            session.mStage.mMode = mode;
            session.mMode = mode;
            session.mStage.mPlateKind = plateKind;
        }));
        ASSERT_GE(RunUntilIdle(), 0);
    }


    // The tile of the cell shows the creature, plain, idle and unselected.
    BoardTile* Put(const int32_t index, Creature* const creature)
    {
        BoardTile* const tile = Board().TileAtIndex(index);
        EXPECT_NE(tile, nullptr) << "cell " << index;
        tile->mCreature = creature;
        // The tile's level is copied from the creature so that the level and the creature on the
        // tile agree.
        tile->mLevel = creature->mLevel;
        tile->mLock = LOCK_NONE;
        tile->mSelected = false;
        tile->mState = TILE_IDLE;
        return tile;
    }

    void FillWith(Creature* const creature)
    {
        // Rewrites all kCells cells by index, which also clears any lock or selection a previous
        // case left.
        for (int32_t index = 0; index < GameBoard::kCells; ++index)
            Put(index, creature);
    }

    // The tiles of the cells, in that order.
    std::vector<BoardTile*> Tiles(const std::vector<int32_t>& cells)
    {
        std::vector<BoardTile*> tiles;
        for (const int32_t cell : cells)
            tiles.push_back(Board().TileAtIndex(cell));
        return tiles;
    }

    // Takes the cells' tiles off the grid until RestoreCells, as webs keep cells empty.
    void EmptyCells(const std::vector<int32_t>& cells)
    {
        for (const int32_t cell : cells) {
            // The tile object is kept with its cell so RestoreCells can put the very same tile
            // back.
            mTakenTiles.emplace_back(cell, Board().mCells[cell]);
            Board().mCells[cell] = nullptr;
        }
    }
    void RestoreCells()
    {
        for (const auto& [cell, tile] : mTakenTiles)
            Board().mCells[cell] = tile;
        // Cleared so that TearDown finds nothing left to restore.
        mTakenTiles.clear();
    }
    // A test that stopped early still gives the board its tiles back to release.
    void TearDown() override
    {
        // Runs before the base TearDown, so the board has its tiles back before the fixture
        // finishes.
        if (!mTakenTiles.empty())
            RestoreCells();
        PlayFixture::TearDown();
    }

    // The chain's tiles leave as after an accepted chain and the board settles again.
    void RemoveChain(const std::vector<int32_t>& cells)
    {
        // The chain is set directly, without TryAddToSelection, so any cells can be removed
        // whatever creatures they show. Fall distances, removal and gravity then run in that order
        // before the settle phase is run to idle.
        Board().mChain = Tiles(cells);
        Board().ComputeFallDistances();
        Board().RemoveSelectedTiles();
        Board().ApplyGravity();
        Board().SetPhase(PHASE_SETTLE);
        ASSERT_GE(RunUntilIdle(), 0);
    }

    void SeedBoth(const uint32_t seed)
    {
        // Both sources get the same seed so that a frame picked for a given seed is repeated,
        // whichever source PickFrame draws from.
        Zest::SRand(seed);
        mApp->GetGameRandom().Seed(seed);
    }

    // Each tile taken off the grid, paired with its cell index; while it is not empty the board is
    // missing these tiles.
    std::vector<std::pair<int32_t, BoardTile*>> mTakenTiles;
};

// Both ends are included: Range(0, 29) gives the 30 cells of rows 0 to 4.
std::vector<int32_t> Range(const int32_t first, const int32_t last)
{
    std::vector<int32_t> cells;
    for (int32_t cell = first; cell <= last; ++cell)
        cells.push_back(cell);
    return cells;
}

// The cells of an anchored frame shape, from the anchor.
std::vector<int32_t> AnchoredCells(const int32_t shape, const int32_t anchor)
{
    // The offsets assume rows of six cells: +1 is the cell to the right and +6 the cell below.
    // Shapes 0 to 5 are a pair across, a pair down, three across, three down, a 2x2 square, and a
    // cell with the one below and the one below right; for example, shape 5 at anchor 14 gives
    // {14, 20, 21}.
    switch (shape) {
    case 0: return {anchor, anchor + 1};
    case 1: return {anchor, anchor + 6};
    case 2: return {anchor, anchor + 1, anchor + 2};
    case 3: return {anchor, anchor + 6, anchor + 12};
    case 4: return {anchor, anchor + 1, anchor + 6, anchor + 7};
    default: return {anchor, anchor + 6, anchor + 7};
    }
}

// Every cell of the figure on the board and in one connected piece: no cell may wrap round
// the end of a row or fall off the bottom.
void ExpectFigureOnBoard(const int32_t shape, const int32_t anchor)
{
    // A cell that wrapped to the next row lands left of the anchor's column. For example, shape 2
    // at anchor 10 (column 4) would give 12, which is in column 0 and fails the second check.
    const int32_t column = anchor % kColumns;
    const int32_t row = anchor / kColumns;
    for (const int32_t cell : AnchoredCells(shape, anchor)) {
        EXPECT_LT(cell, GameBoard::kCells) << "shape " << shape << " anchor " << anchor;
        EXPECT_LE(std::abs(cell % kColumns - column), 2) << "shape " << shape << " anchor " << anchor;
        EXPECT_GE(cell % kColumns, column) << "shape " << shape << " anchor " << anchor;
        EXPECT_GE(cell / kColumns, row) << "shape " << shape << " anchor " << anchor;
    }
}

// Columns 0 and 1 lose their tiles in rows 1 to 5. Each case pairs a limit with the exact set of
// shapes expected. Shapes below 6 are anchored figures, and 6 to 8 are scattered cells. Limits of
// -3 and 12 are expected to behave as 0 and 8.
TEST_F(BoardPlatesTest, PickedFramesKeepToTheStagesShapesAndLieOnTiles)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    // Columns 0 and 1 empty below row 0, as under webs: anchors must find the tiles.
    std::vector<int32_t> emptied;
    for (int32_t row = 1; row < GameBoard::kRows; ++row)
        emptied.insert(emptied.end(), {row * kColumns, row * kColumns + 1});
    EmptyCells(emptied);

    const struct {
        int32_t maxShape;
        std::set<int32_t> shapes;
    } cases[] = {
        {0, {0}}, {1, {0, 1}}, {5, {0, 1, 2, 3, 4, 5}}, {6, {6}}, {8, {6, 7, 8}},
        // Limits no shape exists for, as a damaged saved stage may hold.
        {-3, {0}}, {12, {6, 7, 8}},
    };
    GameBoard& board = Board();
    for (const auto& [maxShape, shapes] : cases) {
        Session().mStage.mMaxFrameShape = maxShape;
        std::set<int32_t> seen;
        bool diagonalNeighbours = false;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            SeedBoth(seed);
            board.PickFrame(false);
            const int32_t shape = board.mFrameShape;
            seen.insert(shape);
            // An ASSERT inside the loop stops the test at the first seed that gives a shape
            // outside the set.
            ASSERT_TRUE(shapes.count(shape)) << "max " << maxShape << " seed " << seed << " shape " << shape;
            if (shape < 6) {
                const int32_t anchor = board.mFrameAnchor;
                ASSERT_GE(anchor, kColumns) << "the anchor is never in row 0; seed " << seed;
                EXPECT_NE(board.TileAtIndex(anchor), nullptr) << "seed " << seed << " anchor " << anchor;
                ExpectFigureOnBoard(shape, anchor);
                continue;
            }
            EXPECT_EQ(board.mFrameAnchor, GameBoard::kNoFrame);
            const std::vector<int32_t>& cells = board.mFrameCells;
            // A scattered shape has shape - 4 cells; for example, shape 7 gives three cells.
            ASSERT_EQ(cells.size(), static_cast<size_t>(shape - 4)) << "seed " << seed;
            for (size_t a = 0; a < cells.size(); ++a) {
                EXPECT_TRUE(cells[a] >= 0 && cells[a] < GameBoard::kCells) << cells[a];
                for (size_t b = a + 1; b < cells.size(); ++b) {
                    const int32_t apart = std::abs(cells[a] - cells[b]);
                    // No two scattered cells may be the same cell, side by side or one directly
                    // above the other.
                    EXPECT_TRUE(apart != 0 && apart != 1 && apart != kColumns)
                        << "seed " << seed << ": cells " << cells[a] << " and " << cells[b];
                    // A difference of kColumns - 1 or kColumns + 1 (5 or 7) is counted as a
                    // diagonal touch.
                    diagonalNeighbours |= apart == kColumns - 1 || apart == kColumns + 1;
                }
            }
        }
        EXPECT_EQ(seen, shapes) << "max " << maxShape;
        // The diagonal check applies only to the limits that give scattered shapes.
        if (maxShape >= 6) {
            EXPECT_TRUE(diagonalNeighbours) << "scattered cells may touch diagonally";
        }
    }
}

TEST_F(BoardPlatesTest, NoFrameIsPickedWhenNoCellCanAnchorTheFigure)
{
    // With every tile below row 0 taken away, no anchor has a tile under it.
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    // Every anchor lies in rows 1 to 4; only row 0 keeps its tiles.
    EmptyCells(Range(kColumns, GameBoard::kCells - 1));
    GameBoard& board = Board();
    for (int32_t maxShape = 0; maxShape < 6; ++maxShape) {
        Session().mStage.mMaxFrameShape = maxShape;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            SeedBoth(seed);
            // A square at 14 is set before each pick, so the test shows that PickFrame(true)
            // clears an old frame to kNoFrame rather than keeping it.
            board.mFrameShape = 4;
            board.mFrameAnchor = 14;
            board.PickFrame(true);
            ASSERT_EQ(board.mFrameShape, GameBoard::kNoFrame) << "max " << maxShape << " seed " << seed;
            ASSERT_EQ(board.mFrameAnchor, GameBoard::kNoFrame) << "max " << maxShape << " seed " << seed;
        }
    }
    // Scattered cells need no tiles.
    Session().mStage.mMaxFrameShape = 8;
    // The tiles are still missing here; the restore happens in TearDown.
    board.PickFrame(false);
    EXPECT_GE(board.mFrameShape, 6);
}

TEST_F(BoardPlatesTest, MatchPairsAndMatchSearchKeepTheFrameTheyHave)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    GameBoard& board = Board();
    for (const int32_t mode : {MODE_MATCH_PAIRS, MODE_MATCH_SEARCH}) {
        // Only the stage's mode is changed here; the session's mode stays match same.
        Session().mStage.mMode = mode;
        board.mFrameShape = 2;
        board.mFrameAnchor = 20;
        board.PickFrame(true);
        EXPECT_EQ(board.mFrameShape, 2) << "mode " << mode;
        EXPECT_EQ(board.mFrameAnchor, 20) << "mode " << mode;
    }
}

TEST_F(BoardPlatesTest, AFrameCountsOnlyWhenEveryCellShowsOneUnlockedCreature)
{
    // In food chain two tiles of one creature never form a chain: the frame is tested as
    // match same whatever the stage's mode.
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    GameBoard& board = Board();
    constexpr int32_t kSquare = 4;
    constexpr int32_t kScatteredThree = 7;
    // The same three cells serve both scattered cases; the square at anchor 14 covers 14, 15, 20
    // and 21.
    const std::vector<int32_t> scattered = {0, 14, 35};
    const struct {
        const char* what;
        int32_t shape;
        // odd is the one cell a case alters, or -1 for none. It is caged, webbed, given the jaguar
        // or emptied, according to the flags that follow.
        int32_t odd;
        int32_t oddLock;
        bool oddCreature;
        bool emptyOdd;
        bool counts;
    } cases[] = {
        {"a square of one creature", kSquare, -1, LOCK_NONE, false, false, true},
        {"scattered cells of one creature", kScatteredThree, -1, LOCK_NONE, false, false, true},
        {"a caged cell", kSquare, 21, LOCK_CAGE, false, false, false},
        {"a webbed first cell", kSquare, 14, LOCK_SPIDER_WEB, false, false, false},
        {"another creature", kScatteredThree, 35, LOCK_NONE, true, false, false},
        {"an empty cell", kScatteredThree, 14, LOCK_NONE, false, true, false},
    };
    for (const auto& [what, shape, odd, oddLock, oddCreature, emptyOdd, counts] : cases) {
        // Refilling each case undoes the lock or creature the previous case put on its odd cell.
        FillWith(Nth(kCapybara));
        board.ClearSelection();
        board.mFrameShape = shape;
        board.mFrameAnchor = shape == kSquare ? 14 : GameBoard::kNoFrame;
        board.mFrameCells = shape == kSquare ? std::vector<int32_t>{} : scattered;
        if (odd >= 0) {
            // For "another creature", the lock set here is then reset by Put, which leaves an
            // unlocked jaguar.
            board.TileAtIndex(odd)->mLock = oddLock;
            if (oddCreature)
                Put(odd, Nth(kJaguar));
            if (emptyOdd)
                EmptyCells({odd});
        }

        // A check with false must give only its verdict: no chain is left and no tile is selected.
        EXPECT_EQ(board.CheckFrame(false), counts) << what;
        EXPECT_TRUE(board.mChain.empty()) << what;
        for (const BoardTile* const tile : board.mCells)
            EXPECT_TRUE(tile == nullptr || !tile->mSelected) << what;
        // Gives back the cell the empty-cell case took; for the other cases mTakenTiles is empty
        // and this does nothing.
        RestoreCells();
    }
    FillWith(Nth(kCapybara));
    board.mFrameShape = kSquare;
    board.mFrameAnchor = 14;
    EXPECT_TRUE(board.CheckFrame(true)) << "handed to the session as a chain";
}

TEST_F(BoardPlatesTest, AFrameIsNotTestedWhileThePlayerBuildsAChainOrWithoutAKnownShape)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    GameBoard& board = Board();
    FillWith(Nth(kCapybara));
    board.mFrameShape = 0;
    board.mFrameAnchor = 30;
    BoardTile* const pressed = board.TileAtIndex(3);
    // Pressing tile 3 starts a chain. The frame is cells 30 and 31, both capybaras, so only the
    // chain in progress keeps it from counting.
    ASSERT_TRUE(board.TryAddToSelection(pressed, MODE_MATCH_SAME));

    EXPECT_FALSE(board.CheckFrame(true));
    // The refused check leaves the player's chain and its selection as they were.
    EXPECT_EQ(board.mChain, std::vector<BoardTile*>{pressed});
    EXPECT_TRUE(pressed->mSelected);

    board.ClearSelection();
    // kNoFrame and shape 42 have no figure, so neither frame can count.
    for (const int32_t shape : {GameBoard::kNoFrame, 42}) {
        board.mFrameShape = shape;
        EXPECT_FALSE(board.CheckFrame(true)) << "shape " << shape;
    }
}

TEST_F(BoardPlatesTest, ChainsClearThePlatesUnderThemAndTheLastOneSetsTheKindsFlagOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME, kSilver));
    GameBoard& board = Board();
    // A silver stage lays a silver plate under all 36 cells.
    EXPECT_EQ(board.mPlates, std::vector<int32_t>(GameBoard::kCells, kSilver));
    EXPECT_EQ(board.CountPlatesLeft(), GameBoard::kCells);
    const std::vector<bool> noFlags = {false, false, false};
    EXPECT_EQ(board.mPlateBonusFlags, noFlags);

    ASSERT_NO_FATAL_FAILURE(RemoveChain(Range(0, 29)));
    // Clearing rows 0 to 4 leaves only the six plates of row 5.
    EXPECT_EQ(board.CountPlatesLeft(), kColumns);
    for (int32_t cell = 0; cell < 30; ++cell)
        EXPECT_EQ(board.mPlates[cell], -2) << "new tiles bring no plate back: cell " << cell;
    // The flag stays unset while any plate remains.
    EXPECT_EQ(board.mPlateBonusFlags, noFlags);

    ASSERT_NO_FATAL_FAILURE(RemoveChain(Range(30, 35)));
    EXPECT_EQ(board.CountPlatesLeft(), 0);
    const std::vector<bool> silverGiven = {false, true, false};
    // Clearing the last plates sets only the flag at the silver kind's place.
    EXPECT_EQ(board.mPlateBonusFlags, silverGiven);

    // A restarted stage keeps its plates and what was given; a new stage lays them again.
    const std::vector<int32_t> cleared = board.mPlates;
    // With mKeepPlates set, a rebuild and a new deal keep both the cleared plates and the given
    // flag.
    board.mKeepPlates = true;
    board.Rebuild();
    board.SetPhase(PHASE_DEAL_IN);
    ASSERT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(board.mPlates, cleared);
    EXPECT_EQ(board.mPlateBonusFlags, silverGiven);
    // Clearing a cell whose plate is already gone does not set the flag again.
    ASSERT_NO_FATAL_FAILURE(RemoveChain({7}));
    EXPECT_EQ(board.mPlateBonusFlags, silverGiven);

    board.mKeepPlates = false;
    board.Rebuild();
    board.SetPhase(PHASE_DEAL_IN);
    ASSERT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(board.mPlates, std::vector<int32_t>(GameBoard::kCells, kSilver));
    EXPECT_EQ(board.mPlateBonusFlags, noFlags);
}

TEST_F(BoardPlatesTest, AStageWithoutPlatesKeepsThemAllLeftAndSetsNoFlag)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME, kNoPlateKind));
    GameBoard& board = Board();
    EXPECT_EQ(board.mPlates, std::vector<int32_t>(GameBoard::kCells, kNoPlateKind));
    ASSERT_NO_FATAL_FAILURE(RemoveChain(Range(0, GameBoard::kCells - 1)));
    // Cells holding -1 still count as left after every tile has gone, so the count stays at 36.
    EXPECT_EQ(board.CountPlatesLeft(), GameBoard::kCells);
    EXPECT_EQ(board.mPlateBonusFlags, std::vector<bool>(3, false));
}

TEST_F(BoardPlatesTest, LineTestsFindTheColumnRowOrDiagonalAChainFills)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    const struct {
        const char* what;
        std::vector<int32_t> cells;
        bool column;
        bool row;
        bool diagonal;
    } cases[] = {
        {"column 2", {2, 8, 14, 20, 26, 32}, true, false, false},
        {"row 4 and one above", {23, 24, 25, 26, 27, 28, 29}, false, true, false},
        {"from top left to bottom right", {0, 7, 14, 21, 28, 35}, false, false, true},
        {"from bottom left to top right", {30, 25, 20, 15, 10, 5}, false, false, true},
        {"five of column 2 and one beside", {2, 8, 14, 20, 26, 33}, false, false, false},
        {"five of row 4 over two rows", {24, 25, 26, 27, 28, 35}, false, false, false},
        {"half of each diagonal", {0, 7, 14, 15, 10, 5}, false, false, false},
    };
    for (const auto& [what, cells, column, row, diagonal] : cases) {
        Board().mChain = Tiles(cells);
        EXPECT_EQ(Board().IsFullColumn(), column) << what;
        EXPECT_EQ(Board().IsFullRow(), row) << what;
        EXPECT_EQ(Board().IsFullDiagonal(), diagonal) << what;
    }
    // Empties the chain this test set by hand.
    Board().mChain.clear();
}

TEST_F(BoardPlatesTest, TheFramedCellsAreTheFiguresCellsOrTheScatteredOnesAndNoneWithoutAFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    GameBoard& board = Board();
    constexpr int32_t kAnchor = 14;
    for (int32_t shape = 0; shape <= 5; ++shape) {
        board.mFrameShape = shape;
        board.mFrameAnchor = kAnchor;
        // Each anchored shape must give exactly the cells AnchoredCells computes, in the same
        // order.
        EXPECT_EQ(board.GetFramedCells(), AnchoredCells(shape, kAnchor)) << "shape " << shape;
    }
    board.mFrameShape = 7;
    board.mFrameAnchor = GameBoard::kNoFrame;
    board.mFrameCells = {0, 14, 35};
    // A scattered shape returns mFrameCells as stored, in their order.
    EXPECT_EQ(board.GetFramedCells(), (std::vector<int32_t>{0, 14, 35}));
    // No frame, and a shape a damaged saved game may name.
    for (const int32_t shape : {GameBoard::kNoFrame, 9}) {
        board.mFrameShape = shape;
        EXPECT_TRUE(board.GetFramedCells().empty()) << "shape " << shape;
    }
}

} // namespace
