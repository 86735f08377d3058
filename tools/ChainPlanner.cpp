#include "tools/ChainPlanner.h"

#include "framework/app/common/Assert.h"
#include "game/model/Stage.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_set>

namespace {

constexpr int32_t kColumns = GameBoard::kColumns;
constexpr int32_t kRows = GameBoard::kRows;
constexpr int32_t kCells = GameBoard::kCells;
static_assert(kCells <= 64, "a chain's cells are kept as bits of one word");
constexpr size_t kShortestChain = 3;
// The chains tried now, and those tried as the move after: enough alternatives to find a
// frame filler on a crowded board, few enough to stay cheap in a sanitized build.
constexpr size_t kLongestChain = 5;
constexpr size_t kMostChainsTried = 2000;
constexpr size_t kLongestNextChain = 3;
constexpr size_t kMostNextChainsTried = 200;
// Ratings: a frame filled with a wanted creature now, or by the move after; below them the
// number of frame cells that show one wanted creature.
constexpr int32_t kFilledNow = 1000;
constexpr int32_t kFilledNext = 500;

// What each cell shows: a creature, or null for an empty cell and one refilled by a chain.
using Grid = std::array<const Creature*, kCells>;
using Chain = std::vector<int32_t>;

bool AreNeighbours(const int32_t a, const int32_t b)
{
    return a != b && std::abs(a % kColumns - b % kColumns) <= 1 && std::abs(a / kColumns - b / kColumns) <= 1;
}

uint64_t CellBits(const Chain& chain)
{
    uint64_t bits = 0;
    for (const int32_t cell : chain)
        bits |= uint64_t{1} << cell;
    return bits;
}

// The chains of three to `longest` alike drawable cells, each set of cells once, at most
// `limit` of them.
class ChainSearch {
public:
    ChainSearch(const Grid& grid, const uint64_t drawable, const size_t longest, const size_t limit)
        : mGrid(grid), mDrawable(drawable), mLongest(longest), mLimit(limit)
    {
        for (int32_t cell = 0; cell < kCells && mChains.size() < mLimit; ++cell) {
            if ((mDrawable >> cell & 1) == 0)
                continue;
            Chain chain{cell};
            Extend(chain);
        }
    }

    const std::vector<Chain>& Chains() const { return mChains; }

private:
    void Extend(Chain& chain)
    {
        const uint64_t bits = CellBits(chain);
        if (chain.size() >= kShortestChain && mSeen.insert(bits).second)
            mChains.push_back(chain);
        if (chain.size() == mLongest)
            return;
        const Creature* const creature = mGrid[static_cast<size_t>(chain.front())];
        for (int32_t next = 0; next < kCells && mChains.size() < mLimit; ++next) {
            const bool free = (mDrawable >> next & 1) != 0 && (bits >> next & 1) == 0;
            if (!free || mGrid[static_cast<size_t>(next)] != creature || !AreNeighbours(chain.back(), next))
                continue;
            chain.push_back(next);
            Extend(chain);
            chain.pop_back();
        }
    }

    const Grid& mGrid;
    const uint64_t mDrawable;
    const size_t mLongest;
    const size_t mLimit;
    std::unordered_set<uint64_t> mSeen;
    std::vector<Chain> mChains;
};

// The grid after the chain: its cells emptied, what lies above falls, the top refills
// unknown.
Grid AfterChain(const Grid& grid, const Chain& chain)
{
    const uint64_t taken = CellBits(chain);
    Grid after{};
    for (int32_t column = 0; column < kColumns; ++column) {
        int32_t landing = kRows - 1;
        for (int32_t row = kRows - 1; row >= 0; --row) {
            const int32_t cell = row * kColumns + column;
            if ((taken >> cell & 1) != 0)
                continue;
            after[static_cast<size_t>(landing * kColumns + column)] = grid[static_cast<size_t>(cell)];
            --landing;
        }
    }
    return after;
}

// The cells whose creature is known: after a chain every tile comes to rest and may be drawn.
uint64_t KnownCells(const Grid& grid)
{
    uint64_t known = 0;
    for (int32_t cell = 0; cell < kCells; ++cell)
        known |= grid[static_cast<size_t>(cell)] != nullptr ? uint64_t{1} << cell : 0;
    return known;
}

bool IsWanted(const Stage& stage, const Creature* const creature)
{
    return creature != nullptr &&
           std::any_of(stage.mGoals.begin(), stage.mGoals.end(),
                       [creature](const StageGoal& goal) { return goal.mCreature == creature && goal.mCount > 0; });
}

// kFilledNow for a frame whose cells all show one wanted creature, else the most frame cells
// that show one wanted creature.
int32_t RateGrid(const Grid& grid, const std::vector<int32_t>& frame, const Stage& stage)
{
    int32_t best = 0;
    for (const int32_t each : frame) {
        const Creature* const creature = grid[static_cast<size_t>(each)];
        if (!IsWanted(stage, creature))
            continue;
        const auto shows = [&grid, creature](const int32_t cell) { return grid[static_cast<size_t>(cell)] == creature; };
        const auto showing = static_cast<int32_t>(std::count_if(frame.begin(), frame.end(), shows));
        best = std::max(best, showing == static_cast<int32_t>(frame.size()) ? kFilledNow : showing);
    }
    return best;
}

// The grid after a chain, rated with one move more: a frame one cell short of a wanted
// creature is tried with every short chain that could follow.
int32_t RateWithNextMove(const Grid& grid, const std::vector<int32_t>& frame, const Stage& stage)
{
    const int32_t now = RateGrid(grid, frame, stage);
    if (now == kFilledNow || now == 0)
        return now;
    const ChainSearch next(grid, KnownCells(grid), kLongestNextChain, kMostNextChainsTried);
    for (const Chain& chain : next.Chains()) {
        if (RateGrid(AfterChain(grid, chain), frame, stage) == kFilledNow)
            return kFilledNext;
    }
    return now;
}

} // namespace

std::vector<int32_t> ChooseMatchSameChain(const GameBoard& board, const Stage& stage)
{
    ZEST_ASSERT(stage.mMode == MODE_MATCH_SAME);
    Grid grid{};
    uint64_t drawable = 0;
    for (int32_t cell = 0; cell < kCells; ++cell) {
        const BoardTile* const tile = board.TileAtIndex(cell);
        grid[static_cast<size_t>(cell)] = tile != nullptr ? tile->mCreature : nullptr;
        if (tile != nullptr && tile->IsPlain() && tile->mState == TILE_IDLE)
            drawable |= uint64_t{1} << cell;
    }
    const ChainSearch search(grid, drawable, kLongestChain, kMostChainsTried);
    const std::vector<int32_t> frame = board.GetFramedCells();
    // Among equal ratings the chain that changes more frame cells wins, then the longer
    // one: when no fill is in reach, fresh tiles in the frame are the best hope.
    const Chain* chosen = nullptr;
    std::array<int32_t, 3> chosenRating{-1, -1, -1};
    for (const Chain& chain : search.Chains()) {
        const Grid after = AfterChain(grid, chain);
        const auto changed = static_cast<int32_t>(std::count_if(frame.begin(), frame.end(), [&](const int32_t cell) {
            return after[static_cast<size_t>(cell)] != grid[static_cast<size_t>(cell)];
        }));
        const std::array<int32_t, 3> rating{RateWithNextMove(after, frame, stage), changed,
                                            static_cast<int32_t>(chain.size())};
        if (rating > chosenRating) {
            chosen = &chain;
            chosenRating = rating;
        }
    }
    return chosen != nullptr ? *chosen : Chain{};
}
