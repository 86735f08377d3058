/*
 * Holds one player's progress and saved board, and serializes the board part of the profile.
 * ResetProgress sets the adventure fields. StoreBoard copies a StorableBoard's 6 by 6 cells,
 * frame, plates and plate-bonus flags into the profile, and ClearBoard empties them. Write and
 * Read must visit the same fields in the same order with the same counts. The number of frame
 * cells is not stored in the file but derived from the frame shape on both sides through
 * GetFrameCellCount.
 */
#include "game/model/PlayerProfile.h"

#include "framework/app/common/Assert.h"
#include "framework/app/common/Buffer.h"
#include "game/model/SaveFileReader.h"
#include "game/model/StorableBoard.h"

#include <algorithm>

namespace {

// The saved board's cells are stored row by row.
constexpr int32_t kBoardColumns = 6;
constexpr int32_t kBoardRows = 6;
// The row and column counts must multiply to kBoardCells, so that StoreBoard's loops cover mTiles
// exactly.
static_assert(kBoardColumns * kBoardRows == PlayerProfile::kBoardCells);

} // namespace

PlayerProfile::PlayerProfile(const std::string& name) : mName(name)
{
    // A new profile takes the full reset, which also clears the lifetime counters and the awards.
    ResetProgress(true);
}

void PlayerProfile::ResetProgress(const bool full)
{
    if (full)
        mStats = GameStats();
    else
        mStats.ClearGameCounters();

    mHabitatName = kFirstHabitat;
    mScore = 0;
    mStageIndex = -1;
    mNextLevel = -1;
    mHabitatsStarted = 0;
    mHabitatProgress = 0;
    mTorches = 0;
    mWater = 0;
    mShuffles = 0;

    mTutorialSeen.fill(false);
    if (full)
        mAwards.fill(false);
    mPlateBonusFlags.fill(false);
    mPlates.fill(NO_PLATE);
}

void PlayerProfile::StoreStats(const GameStats& stats) { mStats.CopyStoredCounters(stats); }

void PlayerProfile::ClearBoard()
{
    // Each cell gets the default SavedTile record, whose name is "none" and whose numbers are all
    // -1.
    mTiles.fill(SavedTile());
    mFrameShape = NO_FRAME;
    mFrameAnchor = NO_FRAME;
    mFrameCells.clear();
    // Here the plates become 0, whereas ResetProgress sets them to NO_PLATE.
    mPlates.fill(0);
    mPlateBonusFlags.fill(false);
}

void PlayerProfile::StoreBoard(const StorableBoard& board)
{
    for (int32_t row = 0; row < kBoardRows; ++row) {
        for (int32_t column = 0; column < kBoardColumns; ++column) {
            // For example, row 2 and column 3 give cell 15.
            const int32_t cell = row * kBoardColumns + column;
            SavedTile& saved = mTiles[cell];
            // An empty cell keeps the rest of the record it had: only its name says it is empty.
            if (!board.GetSavedTile(column, row, saved))
                saved.mCreatureName = SavedTile::kEmptyCell;
            saved.mCellMarked = board.IsCellMarked(cell);
        }
    }

    mFrameShape = board.GetFrameShape();
    // Other shapes keep no cells, so the old list is neither written nor read.
    if (GetFrameCellCount(mFrameShape) > 0)
        mFrameCells = board.GetFrameCells();

    const std::vector<int32_t> plates = board.GetPlates();
    ZEST_ASSERT(plates.size() == mPlates.size());
    // Copying the shorter length means that, if the sizes ever differ, the extra plates keep their
    // old values rather than being overrun.
    std::copy_n(plates.begin(), std::min(plates.size(), mPlates.size()), mPlates.begin());
    const std::vector<bool> bonusFlags = board.GetPlateBonusFlags();
    ZEST_ASSERT(bonusFlags.size() == mPlateBonusFlags.size());
    std::copy_n(bonusFlags.begin(), std::min(bonusFlags.size(), mPlateBonusFlags.size()), mPlateBonusFlags.begin());
    mFrameAnchor = board.GetFrameAnchor();
}

void PlayerProfile::SetTutorialSeen(const int32_t tip)
{
    // Negative tips and tips of kTutorialTipCount or more change nothing.
    if (tip >= 0 && tip < kTutorialTipCount)
        mTutorialSeen[tip] = true;
}

void PlayerProfile::ClearTutorialSeen() { mTutorialSeen.fill(false); }

int32_t PlayerProfile::GetFrameCellCount(const int32_t frameShape)
{
    // Shape 6 gives 2 cells, 7 gives 3 and 8 gives 4; every other shape, NO_FRAME included, gives
    // 0.
    return frameShape >= 6 && frameShape <= 8 ? frameShape - 4 : 0;
}

void PlayerProfile::Write(Zest::Buffer& buffer) const
{
    for (const SavedTile& tile : mTiles) {
        buffer.WriteString(tile.mCreatureName);
        buffer.WriteLong(tile.mOverlay);
        buffer.WriteLong(tile.mVariant);
        buffer.WriteLong(tile.mLevel);
        buffer.WriteLong(tile.mLock);
        buffer.WriteBoolean(tile.mCellMarked);
        buffer.WriteBoolean(tile.mInfected);
        buffer.WriteBoolean(tile.mSearchMark);
    }
    buffer.WriteLong(mFrameShape);
    // The reader takes exactly as many cells as the shape keeps, with no count in the file:
    // a list of any other length is padded or cut so that every later field stays in place.
    const int32_t frameCells = GetFrameCellCount(mFrameShape);
    for (int32_t i = 0; i < frameCells; ++i)
        buffer.WriteLong(i < static_cast<int32_t>(mFrameCells.size()) ? mFrameCells[i] : NO_FRAME);
    for (const int32_t plate : mPlates)
        buffer.WriteLong(plate);
    for (const bool flag : mPlateBonusFlags)
        buffer.WriteBoolean(flag);
    buffer.WriteLong(mFrameAnchor);
    for (const bool seen : mTutorialSeen)
        buffer.WriteBoolean(seen);
    for (const bool owned : mAwards)
        buffer.WriteBoolean(owned);
}

void PlayerProfile::Read(SaveFileReader& reader)
{
    // Read takes the fields in exactly Write's order, so a field added to one must be added at the
    // same place in the other.
    for (SavedTile& tile : mTiles) {
        tile.mCreatureName = reader.ReadString();
        tile.mOverlay = reader.ReadLong();
        tile.mVariant = reader.ReadLong();
        tile.mLevel = reader.ReadLong();
        tile.mLock = reader.ReadLong();
        tile.mCellMarked = reader.ReadBoolean();
        tile.mInfected = reader.ReadBoolean();
        tile.mSearchMark = reader.ReadBoolean();
    }
    mFrameShape = reader.ReadLong();
    const int32_t frameCells = GetFrameCellCount(mFrameShape);
    // When the shape read keeps no cells, mFrameCells keeps whatever it held before.
    if (frameCells > 0) {
        mFrameCells.clear();
        for (int32_t i = 0; i < frameCells; ++i)
            mFrameCells.push_back(reader.ReadLong());
    }
    for (int32_t& plate : mPlates)
        plate = reader.ReadLong();
    for (bool& flag : mPlateBonusFlags)
        flag = reader.ReadBoolean();
    mFrameAnchor = reader.ReadLong();
    for (bool& seen : mTutorialSeen)
        seen = reader.ReadBoolean();
    // The awards come last, so they are the final bytes of the profile's body.
    for (bool& owned : mAwards)
        owned = reader.ReadBoolean();
}
