// The soak host's choice of chains on an idle match-same board of the first habitat whose
// tiles the tests rewrite: the chain whose fall fills the target frame with a wanted
// creature, and none on a board without three alike.

#include "game/model/Creature.h"
#include "tests/game/play/PlayFixture.h"
#include "tools/ChainPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The Amazon's creatures by their place in its list; the first stage wants capybaras,
// tapirs and macaws.
constexpr size_t kAnaconda = 0;
constexpr size_t kJaguar = 1;
constexpr size_t kCapybara = 2;
constexpr size_t kSpiderMonkey = 4;
constexpr size_t kLeaves = 6;
constexpr size_t kFruits = 7;
constexpr size_t kGrass = 8;
constexpr int32_t kColumns = GameBoard::kColumns;
constexpr int32_t kVerticalPair = 1;

constexpr int32_t Cell(const int32_t column, const int32_t row) { return row * kColumns + column; }

class ChainPlannerTest : public Tests::PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartIdleFirstLevel());
        ASSERT_EQ(Session().mMode, MODE_MATCH_SAME);
        // Four creatures the stage does not want, in 2 x 2 blocks: none neighbours its kind.
        const size_t background[] = {kAnaconda, kJaguar, kSpiderMonkey, kLeaves};
        for (int32_t cell = 0; cell < GameBoard::kCells; ++cell)
            Put(cell, background[cell % kColumns % 2 + 2 * (cell / kColumns % 2)]);
    }

    void Put(const int32_t cell, const size_t creature)
    {
        BoardTile* const tile = Board().TileAtIndex(cell);
        ASSERT_NE(tile, nullptr) << "cell " << cell;
        tile->mCreature = Nth(creature);
        tile->mLevel = Nth(creature)->mLevel;
        tile->mLock = LOCK_NONE;
        tile->mState = TILE_IDLE;
    }

    std::vector<int32_t> SortedChoice()
    {
        std::vector<int32_t> chain = ChooseMatchSameChain(Board(), Session().mStage);
        std::sort(chain.begin(), chain.end());
        return chain;
    }
};

TEST_F(ChainPlannerTest, TheChainWhoseFallFillsTheFrameWithAWantedCreatureIsChosen)
{
    // The frame covers (0, 3) and (0, 4); a capybara stands in (0, 4) and one above the
    // frame in (0, 2). Taking the fruits of (0, 3), (1, 3) and (1, 4) lets the upper capybara
    // fall into the frame; the grass in the far corner is a chain that fills nothing.
    Board().mFrameShape = kVerticalPair;
    Board().mFrameAnchor = Cell(0, 3);
    ASSERT_NO_FATAL_FAILURE(Put(Cell(0, 4), kCapybara));
    ASSERT_NO_FATAL_FAILURE(Put(Cell(0, 2), kCapybara));
    for (const int32_t cell : {Cell(0, 3), Cell(1, 3), Cell(1, 4)})
        ASSERT_NO_FATAL_FAILURE(Put(cell, kFruits));
    for (const int32_t cell : {Cell(4, 0), Cell(5, 0), Cell(5, 1)})
        ASSERT_NO_FATAL_FAILURE(Put(cell, kGrass));

    EXPECT_EQ(SortedChoice(), (std::vector<int32_t>{Cell(0, 3), Cell(1, 3), Cell(1, 4)}));

    // The chain is drawn tile by tile: each next to the one before.
    const std::vector<int32_t> chain = ChooseMatchSameChain(Board(), Session().mStage);
    for (size_t index = 1; index < chain.size(); ++index) {
        EXPECT_LE(std::abs(chain[index] % kColumns - chain[index - 1] % kColumns), 1);
        EXPECT_LE(std::abs(chain[index] / kColumns - chain[index - 1] / kColumns), 1);
    }
}

TEST_F(ChainPlannerTest, ABoardWithoutThreeAlikeOffersNoChain)
{
    // Two fruits side by side are no chain in match same.
    ASSERT_NO_FATAL_FAILURE(Put(Cell(2, 2), kFruits));
    ASSERT_NO_FATAL_FAILURE(Put(Cell(3, 2), kFruits));
    EXPECT_TRUE(ChooseMatchSameChain(Board(), Session().mStage).empty());
}

} // namespace
