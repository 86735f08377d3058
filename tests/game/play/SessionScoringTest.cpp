/*
 * Checks how a game session scores chains and shows their points, with the application and an idle
 * Amazon board under the play fixture. StartIdle must run first: it builds the board in the wanted
 * mode, forces play, clears the popups and puts a SoundLog in place of the menu services, so each
 * played sound is recorded. Table tests then run many cases on one board: NextCase settles it,
 * refills it through FillBoard and clears the popups and the sound log, so each case sees only its
 * own effects. Select writes a chain straight into the board, bypassing the mouse, and Process
 * runs ProcessSelection on it and returns the score's change. The last test but one exercises the
 * popup list alone, with no fixture.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/model/Creature.h"
#include "game/model/GameRandom.h"
#include "game/model/GameStats.h"
#include "game/model/Habitat.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/PlayRecorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tests::SoundLog;

// The Amazon's creatures by their place in its list.
constexpr size_t kJaguar = 1;
constexpr size_t kCapybara = 2;
constexpr size_t kTapir = 3;
constexpr size_t kGrass = 8;

// Cells are numbered row by row, so a cell's index is row * kColumns + column in every helper
// below.
constexpr int32_t kColumns = GameBoard::kColumns;
// Passed as the button to the board's MouseDown and MouseUp.
constexpr int kLeftClick = 1;

// Every cell of one column, from the top row down; for column 3 the second entry is 1 * kColumns +
// 3.
std::vector<int32_t> Column(const int32_t column)
{
    std::vector<int32_t> cells;
    for (int32_t row = 0; row < GameBoard::kRows; ++row)
        cells.push_back(row * kColumns + column);
    return cells;
}

// Cell i * kColumns + i moves one row down and one column right per step, starting at cell 0; one
// cell per row.
std::vector<int32_t> Diagonal()
{
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < GameBoard::kRows; ++i)
        cells.push_back(i * kColumns + i);
    return cells;
}

// Column 0 and then the rest of row 5: eleven tiles that fill a column and a row.
std::vector<int32_t> ColumnAndRow()
{
    // Column(0) already holds row 5's first cell, so the row is added from column 1 on, and no
    // cell is listed twice.
    std::vector<int32_t> cells = Column(0);
    for (int32_t column = 1; column < kColumns; ++column)
        cells.push_back(5 * kColumns + column);
    return cells;
}

// An idle Amazon board in play whose tiles a test rewrites, with the sounds recorded. The
// first chain's praise is kept out of the way: its tip counts as unseen.
class SessionScoringTest : public Tests::PlayFixture {
protected:
    // The mode and plate kind are written through the callback so that they hold when the board is
    // first built; -1 means a board without plates.
    void StartIdle(const int32_t mode, const int32_t plateKind = -1)
    {
        ASSERT_NO_FATAL_FAILURE(StartPlay(0, [mode, plateKind](GameSession& session) {
            session.mStage.mMode = mode;
            session.mMode = mode;
            session.mStage.mPlateKind = plateKind;
        }));
        // A negative count would mean the board never came to rest.
        ASSERT_GE(RunUntilIdle(), 0);
        // With no target frame, CheckFrame pays nothing unless a test sets a frame itself.
        Board().mFrameShape = GameBoard::kNoFrame;
        Session().mState = STATE_PLAY;
        mApp->GetCurrentProfile()->mTutorialSeen[0] = false;
        // Popups counts every live popup, so those left from the start would spoil the counts.
        Session().mFloatingImages.clear();
        // The log wraps the services that were in place, then replaces them for the rest of the
        // test.
        mSounds = std::make_unique<SoundLog>(GetMenuServices());
        SetMenuServices(mSounds.get());
    }

    // The log is removed from the menu services before the fixture tears down and the log is
    // destroyed with it.
    void TearDown() override
    {
        SetMenuServices(nullptr);
        PlayFixture::TearDown();
    }

    // The next case of a table on the same board: back in play, settled, without a target
    // frame (a board of one creature would fill every frame it picks), the cells refilled
    // (FillBoard), and no popup or sound left from the case before.
    void NextCase(const int32_t mode)
    {
        Session().mState = STATE_PLAY;
        // A survivor game left by an earlier case would change what the next chain triggers.
        Session().mSurvivorOn = false;
        Board().ClearSelection();
        Board().mFrameShape = GameBoard::kNoFrame;
        // The message names the state and phase that kept the board from settling.
        ASSERT_GE(RunUntilIdle(), 0) << "state " << Session().mState << ", phase " << Board().mPhase;
        SetMode(mode);
        FillBoard();
        Session().mFloatingImages.clear();
        // Played asks for exactly one sound of an id, so the log must start empty in each case.
        mSounds->mSounds.clear();
    }

    // Plain capybaras, male and female by column, and a food chain of jaguar, capybara and
    // grass in cells 33 to 35: a move is left in every mode after the chains the tests take,
    // so that the session never ends the game under them.
    void FillBoard()
    {
        // After this, cell 34 is still a capybara, so cells 33 to 35 read jaguar, capybara, grass.
        FillWith(Nth(kCapybara));
        // The variant alternates with the cell's parity.
        for (int32_t cell = 0; cell < GameBoard::kCells; ++cell)
            Board().TileAtIndex(cell)->mVariant = cell % 2;
        Put(33, Nth(kJaguar));
        Put(35, Nth(kGrass));
    }


    // The tile of the cell shows the creature, plain, idle and unselected.
    BoardTile* Put(const int32_t cell, Creature* const creature)
    {
        BoardTile* const tile = Board().TileAtIndex(cell);
        // EXPECT rather than ASSERT: gtest's fatal assertions may only be used in functions that
        // return void, and this one returns the tile.
        EXPECT_NE(tile, nullptr) << "cell " << cell;
        tile->mCreature = creature;
        // The tile's level follows the creature, so a level left from the earlier creature cannot
        // stay.
        tile->mLevel = creature->mLevel;
        tile->mLock = LOCK_NONE;
        tile->mSelected = false;
        // The search mark decides what counts in match search, so it is cleared here and set only
        // by the test that needs it.
        tile->mSearchMark = false;
        tile->SetState(TILE_IDLE);
        return tile;
    }

    void FillWith(Creature* const creature)
    {
        for (int32_t cell = 0; cell < GameBoard::kCells; ++cell)
            Put(cell, creature);
    }

    // The cells' tiles become the board's chain, in that order, as the board selects them.
    void Select(const std::vector<int32_t>& cells)
    {
        // The chain's order is the vector's order, which matters in food chain, where each
        // creature must eat the next.
        Board().ClearSelection();
        for (const int32_t cell : cells) {
            BoardTile* const tile = Board().TileAtIndex(cell);
            tile->SetSelected(true);
            Board().mChain.push_back(tile);
        }
    }

    // The points the chain of those cells earned.
    int32_t Process(const std::vector<int32_t>& cells, const bool countGoals, const bool byPlayer, const bool force)
    {
        Select(cells);
        // The result is the score's change alone, including every bonus the chain set off.
        const int32_t before = Session().mScore;
        Session().ProcessSelection(countGoals, byPlayer, force);
        return Session().mScore - before;
    }

    bool Played(const int soundId) const
    {
        // True only for exactly one play; a sound played twice in a case fails too.
        return std::count(mSounds->mSounds.begin(), mSounds->mSounds.end(), soundId) == 1;
    }

    // The live popups of that picture.
    std::vector<const FloatingImage*> Popups(const Zest::Image* const image) const
    {
        std::vector<const FloatingImage*> found;
        for (const auto& popup : mApp->mGameSession->mFloatingImages) {
            // Expired popups can leave null slots in the list, as the list's own test shows, so
            // those are skipped.
            if (popup != nullptr && popup->mImage == image)
                found.push_back(popup.get());
        }
        return found;
    }

    // Owned here and put in place as the menu services by StartIdle.
    std::unique_ptr<SoundLog> mSounds;
};

// ---------------------------------------------------------------------------------------
// Points of a chain

TEST_F(SessionScoringTest, ChainsScoreByModeLengthAndLineWithTheirFeatCounters)
{
    // Each case gives the mode, the cells of the chain, whether the player drew it, the points
    // expected, how many columns and rows it fills, and a sound, with 0 meaning no sound is
    // checked.
    const struct {
        const char* what;
        int32_t mode;
        std::vector<int32_t> cells;
        bool byPlayer;
        int32_t points;
        int32_t fullColumns;
        int32_t fullRows;
        int sound;
    } cases[] = {
        {"food chain of 3", MODE_FOOD_CHAIN, {0, 1, 2}, true, 150, 0, 0, SOUND_SURPRISE_COLLECT},
        {"food chain of 20", MODE_FOOD_CHAIN, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                               10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, true, 1000, 0, 0,
         SOUND_SURPRISE_COLLECT},
        {"match same of 3", MODE_MATCH_SAME, {0, 1, 2}, true, 150, 0, 0, SOUND_SURPRISE_COLLECT},
        {"match same of 6 on no line", MODE_MATCH_SAME, {0, 1, 2, 8, 9, 10}, true, 300, 0, 0,
         SOUND_SURPRISE_COLLECT},
        {"match same filling a column", MODE_MATCH_SAME, Column(3), true, 2000, 1, 0, SOUND_COMBO_COLLECTOR},
        {"match same filling a column and a row", MODE_MATCH_SAME, ColumnAndRow(), true, 4000, 1, 1,
         SOUND_COMBO_COLLECTOR},
        {"match same filling a diagonal", MODE_MATCH_SAME, Diagonal(), true, 4000, 0, 0, SOUND_COMBO_COLLECTOR},
        {"match pairs", MODE_MATCH_PAIRS, {0, 1}, true, 550, 0, 0, SOUND_COMBO_X3},
        {"match search", MODE_MATCH_SEARCH, {14}, true, 300, 0, 0, SOUND_COMBO_X3},
        // Frames the board filled by itself: the frame bonus, on top of 50 a tile in match same.
        {"frame of 2 in food chain", MODE_FOOD_CHAIN, {0, 1}, false, 2500, 0, 0, 0},
        {"frame of 3 in food chain", MODE_FOOD_CHAIN, {0, 1, 2}, false, 5000, 0, 0, 0},
        {"frame of 3 in match same", MODE_MATCH_SAME, {0, 1, 2}, false, 150 + 5000, 0, 0, SOUND_SURPRISE_COLLECT},
        {"frame of 4 in match same", MODE_MATCH_SAME, {0, 1, 6, 7}, false, 200 + 7500, 0, 0,
         SOUND_SURPRISE_COLLECT},
    };
    // One board for the whole table; NextCase sets the mode and refills it before each case.
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(NextCase(c.mode));
        // A copy of the counters, so that each check reads only this chain's change.
        const GameStats before = *Session().mStats;

        // Force is on, so every chain is taken whatever its length, and goals are not counted, so
        // the stage stays the same from case to case. A food chain of 20 gives 20 * 50 = 1000.
        EXPECT_EQ(Process(c.cells, false, c.byPlayer, true), c.points);
        EXPECT_EQ(Session().mStats->mFullColumns - before.mFullColumns, c.fullColumns);
        EXPECT_EQ(Session().mStats->mFullRows - before.mFullRows, c.fullRows);
        // Every tile is a capybara, so no case here is a master combo, which needs tapirs.
        EXPECT_EQ(Session().mStats->mCollectorCombos, before.mCollectorCombos);
        EXPECT_EQ(Session().mStats->mTilesTaken - before.mTilesTaken, static_cast<int32_t>(c.cells.size()));
        // The frames the board filled by itself in food chain check no sound.
        if (c.sound != 0) {
            EXPECT_TRUE(Played(c.sound));
        }
        // A taken chain leaves the chain empty and the board refilling.
        EXPECT_TRUE(Board().mChain.empty());
        EXPECT_EQ(Board().mPhase, PHASE_SETTLE);
    }
}

TEST_F(SessionScoringTest, ChainPointsShowAsASignAndDigitsCentredOnTheChain)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    FillBoard();
    Select({0, 1, 2});
    // The centre is read before processing, because processing takes the chain away.
    const auto [centreX, centreY] = Board().GetSelectionCenter();
    Session().ProcessSelection(false, true, false);

    // "+150": the sign half the number's width left of the centre, then 1, 5, 0.
    const std::vector<const FloatingImage*> plus = Popups(IMAGE_GAME_BIG_PLUS);
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_EQ(plus[0]->mKind, FLOAT_RISE);
    // The sign stands one and a half of its widths left of the centre; with a width of 21, 3 * 21
    // / 2 is 31 in integer division.
    EXPECT_FLOAT_EQ(plus[0]->mX, centreX - static_cast<float>(3 * IMAGE_GAME_BIG_PLUS->GetWidth() / 2));
    EXPECT_FLOAT_EQ(plus[0]->mY, centreY);
    const struct {
        Zest::Image* digit;
        int32_t place;
    } digits[] = {{IMAGE_GAME_BIG_1, 1}, {IMAGE_GAME_BIG_5, 2}, {IMAGE_GAME_BIG_0, 3}};
    for (const auto& d : digits) {
        const std::vector<const FloatingImage*> found = Popups(d.digit);
        ASSERT_EQ(found.size(), 1u) << "place " << d.place;
        const int32_t width = d.digit->GetWidth();
        // Digit n sits at centre + n * width - 3 * width / 2; with a width of 20, the 1, 5 and 0
        // sit at -10, +10 and +30.
        EXPECT_FLOAT_EQ(found[0]->mX, centreX + static_cast<float>(d.place * width - 3 * width / 2));
    }
    // The sign and three digits, and no other popup, such as a cheer.
    EXPECT_EQ(Session().mFloatingImages.size(), 4u);
}

TEST_F(SessionScoringTest, NumberPopupsShowFourDigitsOnlyFromAThousandAndSixOfAHugeValue)
{
    const struct {
        int32_t chainLength;
        size_t popups;
    } chains[] = {{19, 4}, {20, 5}};
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const auto& c : chains) {
        SCOPED_TRACE(c.chainLength);
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_FOOD_CHAIN));
        std::vector<int32_t> cells;
        for (int32_t cell = 0; cell < c.chainLength; ++cell)
            cells.push_back(cell);
        Process(cells, false, true, false);
        EXPECT_EQ(Session().mFloatingImages.size(), c.popups);
    }

    const struct {
        int32_t points;
        Zest::Image* sign;
        size_t digits;
    } values[] = {{9, IMAGE_GAME_BIG_PLUS, 1}, {99, IMAGE_GAME_BIG_PLUS, 2}, {-200000, IMAGE_GAME_BIG_MINUS, 6},
                  {12345678, IMAGE_GAME_BIG_PLUS, 6}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.points);
        // Only this value's popups are counted.
        Session().mFloatingImages.clear();
        const int32_t before = Session().mScore;
        // The popup is drawn around (400, 300), and the full value still reaches the score.
        Session().AddScoreWithPopup(400.0f, 300.0f, v.points);
        EXPECT_EQ(Session().mScore - before, v.points);
        EXPECT_EQ(Popups(v.sign).size(), 1u);
        EXPECT_EQ(Session().mFloatingImages.size(), v.digits + 1);
    }
    // The six lowest digits of 12345678.
    for (Zest::Image* const digit : {IMAGE_GAME_BIG_3, IMAGE_GAME_BIG_4, IMAGE_GAME_BIG_8})
        EXPECT_EQ(Popups(digit).size(), 1u);
    // The leading 1 is dropped together with the 2.
    EXPECT_TRUE(Popups(IMAGE_GAME_BIG_1).empty());

    // The score stops at the most the display shows instead of overflowing.
    Session().mScore = PlayerProfile::kMostScore - 5;
    Session().AddScoreWithPopup(400.0f, 300.0f, 12345678);
    EXPECT_EQ(Session().mScore, PlayerProfile::kMostScore);
}

TEST_F(SessionScoringTest, AMasterComboPaysTenThousandInsteadOfEveryOtherBonusAndStartsTheFlourish)
{
    const struct {
        const char* what;
        std::vector<int32_t> cells;
    } cases[] = {
        {"three tapirs", {0, 1, 2}},
        {"a column of tapirs", Column(2)},
    };
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The refill leaves capybaras around, so only the listed cells hold tapirs.
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_MATCH_SAME));
        for (const int32_t cell : c.cells)
            Put(cell, Nth(kTapir));
        const GameStats before = *Session().mStats;

        // A column of tapirs would otherwise earn the 2000 of a filled column; the master combo
        // pays 10000 alone.
        EXPECT_EQ(Process(c.cells, false, true, false), 10000);
        EXPECT_EQ(Session().mStats->mCollectorCombos, before.mCollectorCombos + 1);
        // The column is filled, yet the full-column counter stays as it was.
        EXPECT_EQ(Session().mStats->mFullColumns, before.mFullColumns);
        EXPECT_TRUE(Played(SOUND_COMBO_MASTER));
        EXPECT_EQ(Popups(IMAGE_GAME_MASTERCOMBO).size(), 1u);
        EXPECT_EQ(Popups(IMAGE_GAME_MASTERCOMBO)[0]->mKind, FLOAT_ZOOM);
        EXPECT_EQ(Session().mState, STATE_FLOURISH);
        EXPECT_FALSE(Session().mFlourishDone);
    }
}

TEST_F(SessionScoringTest, AFoodChainDrawnWithTheMouseAddsFiftyATileAndShowsPlusOneHundredFifty)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    FillBoard();
    // Jaguar, capybara, grass: each eats the next.
    Put(0, Nth(kJaguar));
    Put(1, Nth(kCapybara));
    Put(2, Nth(kGrass));
    const int32_t before = Session().mScore;
    const GameStats stats = *Session().mStats;
    // GetCenter gives screen coordinates, while the board's own mouse handlers take points
    // relative to the board's mX and mY, so the centre is moved by the board's origin.
    const auto centreOf = [this](const int32_t cell) {
        const auto [x, y] = Board().TileAtIndex(cell)->GetCenter();
        return std::pair<int, int>(static_cast<int>(x) - Board().mX, static_cast<int>(y) - Board().mY);
    };
    const auto [x0, y0] = centreOf(0);
    Board().MouseDown(x0, y0, kLeftClick);
    for (const int32_t cell : {1, 2}) {
        const auto [x, y] = centreOf(cell);
        // The widget manager's last mouse position is kept at the same screen point as each drag,
        // as in a real drag.
        mApp->mWidgetManager->mLastMouseX = Board().mX + x;
        mApp->mWidgetManager->mLastMouseY = Board().mY + y;
        Board().MouseDrag(x, y);
    }
    // The drag has to have added both later tiles before the button is released.
    ASSERT_EQ(Board().mChain.size(), 3u);
    const auto [x2, y2] = centreOf(2);
    Board().MouseUp(x2, y2, kLeftClick);

    // Three tiles at 50 each.
    EXPECT_EQ(Session().mScore - before, 150);
    EXPECT_EQ(Popups(IMAGE_GAME_BIG_PLUS).size(), 1u);
    EXPECT_EQ(Session().mStats->mChainsMade, stats.mChainsMade + 1);
    EXPECT_EQ(Session().mStats->mStageChains, stats.mStageChains + 1);
    EXPECT_EQ(Session().mStats->mStageMoves, stats.mStageMoves + 1);
    // Becomes 3 unless an earlier chain was already longer.
    EXPECT_EQ(Session().mStats->mLongestChain, std::max(stats.mLongestChain, 3));
}

// ---------------------------------------------------------------------------------------
// What counts as a move

TEST_F(SessionScoringTest, ShortChainsAndSingleCreaturesAreNoMoveUnlessTheModeOrForceTakesThem)
{
    const struct {
        const char* what;
        int32_t mode;
        std::vector<int32_t> cells;
        bool force;
        bool taken;
    } cases[] = {
        {"one creature in food chain", MODE_FOOD_CHAIN, {0}, true, false},
        {"one creature in match same", MODE_MATCH_SAME, {0}, true, false},
        {"one creature in match pairs", MODE_MATCH_PAIRS, {0}, true, false},
        {"one creature in match search", MODE_MATCH_SEARCH, {0}, false, true},
        {"two in food chain", MODE_FOOD_CHAIN, {0, 1}, false, false},
        {"two in food chain, forced", MODE_FOOD_CHAIN, {0, 1}, true, true},
        {"two in match same", MODE_MATCH_SAME, {0, 1}, false, false},
        {"two in match pairs", MODE_MATCH_PAIRS, {0, 1}, false, true},
        {"three in match same", MODE_MATCH_SAME, {0, 1, 2}, false, true},
    };
    // Force decides some of these cases: without it, two tiles in food chain are refused, with it
    // they are taken; a single creature is refused outside match search even when forced.
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(NextCase(c.mode));
        // A copy of the cell pointers: an equal copy afterwards shows that no tile was taken or
        // moved.
        const std::vector<BoardTile*> cells = Board().mCells;
        const GameStats before = *Session().mStats;
        Process(c.cells, false, true, c.force);

        EXPECT_TRUE(Board().mChain.empty());
        EXPECT_EQ(Session().mStats->mTilesTaken - before.mTilesTaken,
                  c.taken ? static_cast<int32_t>(c.cells.size()) : 0);
        EXPECT_EQ(Board().mCells == cells, !c.taken);
        // A refused chain leaves the board idle; a taken one leaves it refilling.
        EXPECT_EQ(Board().mPhase, c.taken ? PHASE_SETTLE : PHASE_IDLE);
    }
}

TEST_F(SessionScoringTest, ASingleItemTileLeavesTheBoardForItsItemPointsAndCountsAsAChain)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    FillBoard();
    // The item is found by its name in the habitat's creature list.
    Creature* const torch = Session().mHabitat->FindCreature("torch");
    ASSERT_NE(torch, nullptr);
    // Replaces the jaguar at 33, so the item stands among capybaras.
    BoardTile* const item = Put(33, torch);
    const GameStats before = *Session().mStats;

    // The chain itself scores nothing; the torch pays its 500.
    EXPECT_EQ(Process({33}, false, false, false), 500);
    EXPECT_TRUE(Played(SOUND_SURPRISE_2));
    // -1 means the tile is no longer on the board.
    EXPECT_EQ(Board().IndexOf(item), -1);
    EXPECT_EQ(Session().mStats->mChainsMade, before.mChainsMade + 1);
    EXPECT_EQ(Board().mPhase, PHASE_SETTLE);
}

TEST_F(SessionScoringTest, InMatchSearchOnlyAChainThatHitsAGoalCounts)
{
    const struct {
        const char* what;
        bool searchMark;
        int32_t counted;
    } cases[] = {
        {"a tile that is no target", false, 0},
        {"the target, a goal creature", true, 1},
    };
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SEARCH));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_MATCH_SEARCH));
        // Only one capybara is on the board, at cell 20.
        FillWith(Nth(kJaguar));
        // The Amazon's first stage wants capybaras.
        Put(20, Nth(kCapybara))->mSearchMark = c.searchMark;
        const GameStats before = *Session().mStats;

        // Goals are counted here; the chain pays 300 and takes its tile whether or not it is
        // marked.
        EXPECT_EQ(Process({20}, true, true, true), 300);
        EXPECT_EQ(Session().mStats->mChainsMade - before.mChainsMade, c.counted);
        EXPECT_EQ(Session().mStats->mStageChains - before.mStageChains, c.counted);
        EXPECT_EQ(Session().mStats->mTilesTaken - before.mTilesTaken, 1);
    }
}

// ---------------------------------------------------------------------------------------
// Stage end and the survivor game's threat

TEST_F(SessionScoringTest, TheLastGoalOfAStageStartsTheNextAndOfTheLastStageCompletesTheHabitat)
{
    const struct {
        const char* what;
        bool lastStage;
        int32_t state;
        int32_t phase;
    } cases[] = {
        // The habitat's end leaves the board refilling as after any chain, so it goes first.
        {"last stage", true, STATE_GOAL_COMPLETE, PHASE_SETTLE},
        {"first stage", false, STATE_STAGE_CLEARED, PHASE_CLEAR_OUT},
    };
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    Habitat& habitat = *Session().mHabitat;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first stage again, alone or with every later stage pending.
        habitat.ResetStages();
        ASSERT_TRUE(habitat.StartNextStage(Session().mStage));
        ASSERT_EQ(Session().mStage.mIndex, 0);
        if (c.lastStage) {
            // Every stage after the first is marked done, so the first is the last one left.
            for (int32_t stage = 1; stage < static_cast<int32_t>(habitat.mStages.size()); ++stage)
                habitat.MarkStageDone(stage);
        }
        // Cleared first, so the checks below show only what this chain set.
        Session().mRebuildBoard = false;
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_MATCH_SAME));
        // Only one capybara is still wanted.
        Stage& stage = Session().mStage;
        for (StageGoal& goal : stage.mGoals)
            goal.mCount = goal.mCreature == Nth(kCapybara) ? 1 : 0;

        // Two capybaras, forced and counted toward the goals, complete the stage.
        Process({0, 1}, true, false, true);
        EXPECT_EQ(Session().mState, c.state);
        EXPECT_EQ(Board().mPhase, c.phase);
        // In both cases the stage's chain count starts again from 0.
        EXPECT_EQ(Session().mStats->mStageChains, 0);
        EXPECT_TRUE(Played(SOUND_AWARD_SURVIVOR));
        // The cheer is shown once either way.
        EXPECT_EQ(Popups(IMAGE_GAME_CHEER_GOALCOMPLETE).size(), 1u);
        if (!c.lastStage) {
            EXPECT_EQ(Session().mStage.mIndex, 1);
            // The new stage's mode goes to the session, and the board is to be rebuilt for it.
            EXPECT_EQ(Session().mMode, habitat.mStages[1].mMode);
            EXPECT_TRUE(Session().mRebuildBoard);
        } else {
            EXPECT_FALSE(Session().mRebuildBoard);
        }
    }
}

TEST_F(SessionScoringTest, AStagePastSixtyPercentMayBreakIntoTheSurvivorGameByItsChance)
{
    const struct {
        const char* what;
        int32_t panicChance;
        int32_t percentLeft;
        bool survivorOn;
        int32_t state;
    } cases[] = {
        {"certain chance past 60 percent", 100, 25, false, STATE_SURVIVOR_INTRO},
        {"no chance", 0, 25, false, STATE_PLAY},
        {"certain chance at 50 percent", 100, 50, false, STATE_PLAY},
        {"certain chance while the survivor game runs", 100, 25, true, STATE_PLAY},
    };
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_MATCH_SAME));
        Stage& stage = Session().mStage;
        stage.mPanicChance = c.panicChance;
        // Every counted goal as far along as the case wants.
        for (size_t goal = 0; goal < stage.mGoals.size(); ++goal) {
            // Goals with no target are left alone. With a target of 8, 25 percent leaves 8 * 25 /
            // 100 = 2 to collect, which is 75 percent done.
            if (stage.mGoalTargets[goal] > 0)
                stage.mGoals[goal].mCount = stage.mGoalTargets[goal] * c.percentLeft / 100;
        }
        Session().mSurvivorOn = c.survivorOn;
        // A roll of 0 fails even a certain chance: a seed whose next roll is above it.
        GameRandom& random = Session().mHost.GetGameRandom();
        for (uint32_t seed = 1;; ++seed) {
            random.Seed(seed);
            // The roll is tried on a copy, so the session's generator still holds the same next
            // roll when Process uses it.
            GameRandom probe = random;
            if (probe.Next(99) > 0)
                break;
        }

        Process({0, 1, 2}, false, true, false);
        EXPECT_EQ(Session().mState, c.state);
        EXPECT_EQ(Played(SOUND_SPOOKY), c.state == STATE_SURVIVOR_INTRO);
        // Cleared so the survivor game of one case cannot carry into the next.
        Session().mSurvivorOn = false;
    }
}

// ---------------------------------------------------------------------------------------
// Frames, plates, locks and cages

TEST_F(SessionScoringTest, AFilledFrameIsScoredAndReplacedButNotInPairsSearchOrTheGoalCompleteState)
{
    const struct {
        const char* what;
        int32_t mode;
        int32_t state;
        int32_t points;
    } cases[] = {
        {"food chain", MODE_FOOD_CHAIN, STATE_PLAY, 2500},
        {"match same", MODE_MATCH_SAME, STATE_PLAY, 2500},
        {"match pairs", MODE_MATCH_PAIRS, STATE_PLAY, 0},
        {"match search", MODE_MATCH_SEARCH, STATE_PLAY, 0},
        {"goal complete", MODE_FOOD_CHAIN, STATE_GOAL_COMPLETE, 0},
    };
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(NextCase(c.mode));
        // A horizontal pair of capybaras at cells 7 and 8, among capybaras.
        Board().mFrameShape = 0;
        Board().mFrameAnchor = 7;
        // The tile's pointer is kept, so the check below can tell whether the framed tile was
        // replaced.
        const BoardTile* const framed = Board().TileAtIndex(7);
        Session().mState = c.state;
        const int32_t before = Session().mScore;

        Session().CheckFrame();
        EXPECT_EQ(Session().mScore - before, c.points);
        // A paid frame replaces the tile at its anchor; an unpaid one leaves it.
        EXPECT_EQ(Board().TileAtIndex(7) == framed, c.points == 0);
        EXPECT_EQ(Popups(IMAGE_GAME_CHEER_FANTASTIC).size(), c.points != 0 ? 1u : 0u);
    }
}

TEST_F(SessionScoringTest, ThePlateBonusOfAKindIsPaidOncePerBoard)
{
    const struct {
        int32_t kind;
        Zest::Image** picture;
        int32_t points;
    } kinds[] = {
        {0, &IMAGE_GAME_PLATE_COPPER_BONUS, 15000},
        {1, &IMAGE_GAME_PLATE_SILVER_BONUS, 25000},
        {2, &IMAGE_GAME_PLATE_GOLDEN_BONUS, 50000},
    };
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_FOOD_CHAIN));
        Session().mStage.mPlateKind = k.kind;
        // Every plate cleared but the three under the chain.
        Board().mPlates.assign(GameBoard::kCells, -2);
        for (const int32_t cell : {0, 1, 2})
            Board().mPlates[cell] = k.kind;
        // The 150 of the chain itself, plus the plate bonus of the kind.
        EXPECT_EQ(Process({0, 1, 2}, false, true, false), 150 + k.points);
        const std::vector<const FloatingImage*> popups = Popups(*k.picture);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->mKind, FLOAT_ZOOM);
        // The bonus zooms at the centre of the 800 by 600 screen.
        EXPECT_FLOAT_EQ(popups[0]->mX, 400.0f);
        EXPECT_FLOAT_EQ(popups[0]->mY, 300.0f);
        EXPECT_TRUE(Played(SOUND_COMBO_MASTER));
        // The kind's flag records that this board has paid its bonus.
        EXPECT_TRUE(Board().mPlateBonusFlags[k.kind]);

        // However often the plates are cleared again on this board.
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_FOOD_CHAIN));
        // The chain pays its own 150 but no second bonus.
        EXPECT_EQ(Process({3, 4, 5}, false, true, false), 150);
        Session().CheckPlatesCleared();
        EXPECT_TRUE(Popups(*k.picture).empty());
    }

    // Without plates, or with a kind a damaged file made up, nothing is paid.
    for (const int32_t kind : {-1, 3}) {
        SCOPED_TRACE(kind);
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_FOOD_CHAIN));
        Session().mStage.mPlateKind = kind;
        // All three flags are cleared, so only the kind itself can stop a payment.
        Board().mPlateBonusFlags.assign(3, false);
        Board().mPlates.assign(GameBoard::kCells, -2);
        const int32_t before = Session().mScore;
        Session().CheckPlatesCleared();
        EXPECT_EQ(Session().mScore, before);
        EXPECT_TRUE(Session().mFloatingImages.empty());
    }
}

TEST_F(SessionScoringTest, AFreedCageAndARemovedLockPayAtTheTilesCorner)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_MATCH_SAME));
    BoardTile* const tile = Board().TileAtIndex(14);
    const struct {
        // A session method that shows the bonus for a tile.
        void (GameSession::*show)(BoardTile*);
        Zest::Image* picture;
        int32_t points;
    } bonuses[] = {
        {&GameSession::ShowDiamondBonus, IMAGE_GAME_PNT_DIAMOND, 100},
        {&GameSession::ShowBonus750, IMAGE_GAME_PNT_750, 750},
    };
    for (const auto& b : bonuses) {
        const int32_t before = Session().mScore;
        (Session().*b.show)(tile);
        EXPECT_EQ(Session().mScore - before, b.points);
        const std::vector<const FloatingImage*> popups = Popups(b.picture);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->mKind, FLOAT_RISE);
        // The popup starts at the tile's corner (mX, mY), not at its centre.
        EXPECT_FLOAT_EQ(popups[0]->mX, static_cast<float>(tile->mX));
        EXPECT_FLOAT_EQ(popups[0]->mY, static_cast<float>(tile->mY));
    }
}

// ---------------------------------------------------------------------------------------
// Popups

TEST_F(SessionScoringTest, PopupsRiseAndFadeOneStepPerFrameWhateverTheFrameFraction)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    for (const float fraction : {1.0f, 1.667f}) {
        SCOPED_TRACE(fraction);
        ASSERT_NO_FATAL_FAILURE(NextCase(MODE_FOOD_CHAIN));
        // Rising from y 200 and zooming at y 300.
        Session().AddFloatingImage(IMAGE_GAME_PNT_300, FLOAT_RISE, 500.0f, 200.0f);
        Session().AddFloatingImage(IMAGE_GAME_CHEER_SHOOT, FLOAT_ZOOM, 400.0f, 300.0f);
        ASSERT_EQ(Session().mFloatingImages.size(), 2u);
        const FloatingImage& rising = *Session().mFloatingImages[0];
        const FloatingImage& zooming = *Session().mFloatingImages[1];

        // Full alpha for 51 frames, then 5 less a frame.
        RunFrames(51, fraction);
        EXPECT_EQ(rising.mAlpha, 255);
        // 51 frames from 200 give 149: one pixel up each frame.
        EXPECT_FLOAT_EQ(rising.mY, 149.0f);
        RunFrames(1, fraction);
        EXPECT_EQ(rising.mAlpha, 250);
        RunFrames(48, fraction);
        // 250 less 48 steps of 5 is 10.
        EXPECT_EQ(rising.mAlpha, 10);
        EXPECT_FLOAT_EQ(rising.mLife, 0.0f);
        // After 100 frames the rising popup has climbed 100 pixels and its life is used up.
        EXPECT_FLOAT_EQ(rising.mY, 100.0f);
        EXPECT_FLOAT_EQ(rising.mX, 500.0f);
        // A zooming popup stays where it was put.
        EXPECT_FLOAT_EQ(zooming.mY, 300.0f);
        EXPECT_EQ(zooming.mAlpha, 10);

        // Gone by the 101st frame: no popup of these two is left.
        RunFrames(1, fraction);
        EXPECT_TRUE(Popups(IMAGE_GAME_PNT_300).empty());
        EXPECT_TRUE(Popups(IMAGE_GAME_CHEER_SHOOT).empty());
    }
}

TEST(FloatingImageListTest, AnExpiredPopupLeavesANullSlotUntilEveryPopupHasExpired)
{
    FloatingImageList popups;
    // Two popups with lives of 3 and 1; a popup with a life of L is gone after L + 1 steps.
    for (const float life : {3.0f, 1.0f}) {
        auto popup = std::make_unique<FloatingImage>();
        popup->mLife = life;
        popups.push_back(std::move(popup));
    }
    StepFloatingImages(popups);
    // After two steps the second popup's life of 1 is spent and its slot is null, but the list
    // keeps its length.
    StepFloatingImages(popups);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_NE(popups[0], nullptr);
    EXPECT_EQ(popups[1], nullptr);
    StepFloatingImages(popups);
    // The null slot is kept while the first popup still lives.
    EXPECT_EQ(popups.size(), 2u);
    StepFloatingImages(popups);
    // The fourth step ends the first popup too; with every popup expired, the list empties.
    EXPECT_TRUE(popups.empty());
}

TEST_F(SessionScoringTest, PopupsAreDrawnTintedAndCentredOnTheirPointAtEverySize)
{
    ASSERT_NO_FATAL_FAILURE(StartIdle(MODE_FOOD_CHAIN));
    Zest::Image* const picture = IMAGE_GAME_PNT_300;
    const int32_t w = picture->GetWidth();
    const int32_t h = picture->GetHeight();
    const struct {
        const char* what;
        int32_t kind;
        float life;
        bool halfSize;
        // The expected top-left corner and the scale it is drawn at.
        float scale;
    } cases[] = {
        {"rising", FLOAT_RISE, 100.0f, false, 1.0f},
        {"rising at half size", FLOAT_RISE, 100.0f, true, 0.5f},
        {"zooming at creation", FLOAT_ZOOM, 100.0f, true, 1.0f},
        {"zooming at the end of its life", FLOAT_ZOOM, 0.0f, false, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session().mFloatingImages.clear();
        // Every case draws the same picture around the point (300, 200).
        Session().AddFloatingImage(picture, c.kind, 300.0f, 200.0f);
        Session().mFloatingImages[0]->mLife = c.life;
        Session().mFloatingImages[0]->mAlpha = 90;

        // The recording screen keeps every blit, so the popup's position, scale and colour can be
        // read back.
        Tests::RecordingScreen screen(800, 600);
        Zest::Graphics g(&screen);
        // The last argument asks for the half-size drawing; a zooming popup at creation is still
        // expected at scale 1.
        Session().DrawFloatingImages(&g, c.halfSize);
        const Tests::Blit* const blit = screen.Find(picture);
        ASSERT_NE(blit, nullptr);
        // The top-left corner is the point less half the scaled size: a width of 60 at scale 2
        // gives 300 - 60 = 240; the tolerance of 1 allows for rounding.
        EXPECT_NEAR(blit->mX, 300.0f - static_cast<float>(w) * c.scale / 2.0f, 1.0f);
        EXPECT_NEAR(blit->mY, 200.0f - static_cast<float>(h) * c.scale / 2.0f, 1.0f);
        // The tint keeps red at 255 and sets blue to 200, while the alpha is the popup's own 90.
        EXPECT_EQ(blit->mColor.mRed, 255);
        EXPECT_EQ(blit->mColor.mBlue, 200);
        EXPECT_EQ(blit->mColor.mAlpha, 90);
    }
}

} // namespace
