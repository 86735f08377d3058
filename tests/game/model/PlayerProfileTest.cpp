/*
 * Tests PlayerProfile, the saved-stage writer and reader, and how a profile takes a running board,
 * by comparing fields or exact bytes. The small helpers turn buffers into strings and back and
 * turn counters and flags into text, so that written bytes can be checked against strings built
 * with Long, Str, Bool and Repeat, and each field can be checked in one EXPECT_EQ. Most tests
 * start from Tests::MakeFullProfile, so every field holds a known non-default value. The reader
 * tests check that the reader is not damaged and is at its end, which proves the byte layout has
 * exactly the expected length.
 */
#include "game/model/PlayerProfile.h"
#include "game/model/SaveFileReader.h"
#include "game/model/SavedStage.h"
#include "game/model/StorableBoard.h"

#include "framework/app/common/Buffer.h"
#include "tests/game/model/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Tests::Bool;
using Tests::Long;
using Tests::Repeat;
using Tests::Str;

// Copies GetDataLen bytes from GetDataPtr into a string, so a written buffer can be compared with
// hand-built expected bytes and failures print as text.
std::string BytesOf(const Zest::Buffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()), static_cast<size_t>(buffer.GetDataLen()));
}

// The reverse of BytesOf: hand-built bytes go into a Buffer so SaveFileReader can read them. The
// size is cast to int32_t, which fits the short inputs used here.
Zest::Buffer BufferOf(const std::string& bytes)
{
    Zest::Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return buffer;
}

// Lists all fourteen GameStats counters in a fixed order, so a counter's position in this list is
// the number (0 to 13) that the test names and comments use.
std::vector<int32_t> Counters(const GameStats& stats)
{
    return {stats.mMiniGameScore,   stats.mTilesTaken,  stats.mReserved2,   stats.mChainsMade,
            stats.mLongestChain,    stats.mPairsMatched, stats.mStageChains, stats.mStageMoves,
            stats.mCollectorCombos, stats.mFullColumns, stats.mFullRows,    stats.mWebsBurnt,
            stats.mBananasCleared,  stats.mFaultlessMiniGames};
}

// Returns the number of set flags as a string, so flag arrays fit the string-returning Field
// lambdas and the string comparisons below.
template <size_t N>
std::string CountTrue(const std::array<bool, N>& flags)
{
    return std::to_string(std::count(flags.begin(), flags.end(), true));
}

// Joins with single spaces and no leading space: {7, 9} gives "7 9", and an empty list gives an
// empty string.
std::string Join(const std::vector<int32_t>& numbers)
{
    std::string joined;
    for (const int32_t number : numbers)
        joined += (joined.empty() ? "" : " ") + std::to_string(number);
    return joined;
}

// What a reset does to each field of a profile whose every field was set.
TEST(PlayerProfileTest, ResettingStartsTheAdventureOverAndAFullResetAlsoTheLifetimeRecord)
{
    using Field = std::function<std::string(const PlayerProfile&)>;
    // One row per field: value reads it as text, afterReset is the expected text after
    // ResetProgress(false), and afterFullReset after ResetProgress(true). For example, the counter
    // row expects a plain reset to zero counters 0 to 7 and keep 208 to 213, while a full reset
    // zeroes all fourteen; awards stay at 10 after a reset and drop to 0 after a full one.
    const struct {
        const char* field;
        Field value;
        std::string afterReset;
        std::string afterFullReset;
    } rows[] = {
        {"counters 0 to 13", [](const PlayerProfile& p) { return Join(Counters(p.mStats)); },
         "0 0 0 0 0 0 0 0 208 209 210 211 212 213", "0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {"habitat", [](const PlayerProfile& p) { return p.mHabitatName; }, "Amazon", "Amazon"},
        {"score", [](const PlayerProfile& p) { return std::to_string(p.mScore); }, "0", "0"},
        {"stage index", [](const PlayerProfile& p) { return std::to_string(p.mStageIndex); }, "-1", "-1"},
        {"next level", [](const PlayerProfile& p) { return std::to_string(p.mNextLevel); }, "-1", "-1"},
        {"habitats started", [](const PlayerProfile& p) { return std::to_string(p.mHabitatsStarted); }, "0", "0"},
        {"habitat progress", [](const PlayerProfile& p) { return std::to_string(p.mHabitatProgress); }, "0", "0"},
        {"torches, water, shuffles", [](const PlayerProfile& p) { return Join({p.mTorches, p.mWater, p.mShuffles}); },
         "0 0 0", "0 0 0"},
        {"tutorial tips seen", [](const PlayerProfile& p) { return CountTrue(p.mTutorialSeen); }, "0", "0"},
        {"awards owned", [](const PlayerProfile& p) { return CountTrue(p.mAwards); }, "10", "0"},
        {"plate-bonus flags set", [](const PlayerProfile& p) { return CountTrue(p.mPlateBonusFlags); }, "0", "0"},
        {"plates", [](const PlayerProfile& p) { return Join({p.mPlates.begin(), p.mPlates.end()}); },
         Join(std::vector<int32_t>(36, -1)), Join(std::vector<int32_t>(36, -1))},
        {"frame shape, anchor and cells",
         [](const PlayerProfile& p) { return Join({p.mFrameShape, p.mFrameAnchor}) + ": " + Join(p.mFrameCells); },
         "7 9: 3 9 15", "7 9: 3 9 15"},
        {"saved stage's goals and index",
         [](const PlayerProfile& p) { return Join({p.mStage.GetGoalCount(), p.mStage.mIndex}); }, "3 4", "3 4"},
    };

    // Only one registry is needed, since each pass builds its own profile from it.
    const Tests::ProfileHabitats habitats;
    // Each pass makes a fresh full profile, so what the plain reset leaves behind cannot hide what
    // the full reset does.
    for (const bool full : {false, true}) {
        const std::unique_ptr<PlayerProfile> profile = Tests::MakeFullProfile(habitats);
        // Because the name is moved away from the expected value first, the "Amazon" expected in
        // both columns shows that the reset writes the habitat name and does not just keep it.
        profile->mHabitatName = "Alaska";
        profile->ResetProgress(full);
        const char* const reset = full ? " after a full reset" : " after a reset";
        for (const auto& row : rows)
            EXPECT_EQ(row.value(*profile), full ? row.afterFullReset : row.afterReset) << row.field << reset;
        // Neither reset touches the saved board. Every cell must still match the tile that
        // MakeFullProfile put there.
        for (int32_t k = 0; k < PlayerProfile::kBoardCells; ++k)
            EXPECT_EQ(profile->mTiles[k], Tests::FullProfileTile(k)) << "saved cell " << k << reset;
    }
}

// A continued game gets every stored counter back; a habitat started anew only the
// lifetime ones; the profile stores all but 0, 6 and 7.
TEST(PlayerProfileTest, CountersPassBetweenSessionAndProfileByKind)
{
    const Tests::ProfileHabitats habitats;
    const std::unique_ptr<PlayerProfile> source = Tests::MakeFullProfile(habitats);

    // A continued game (false) gets counters 1 to 5 and 8 to 13 back. Counters 0, 6 and 7 stay 0
    // because the profile does not store them.
    GameStats continued;
    continued.CopyFromProfile(*source, false);
    EXPECT_EQ(Counters(continued),
              (std::vector<int32_t>{0, 201, 202, 203, 204, 205, 0, 0, 208, 209, 210, 211, 212, 213}));

    // A new habitat (true) gets only counter 3 and counters 8 to 13, the ones the expected vector
    // treats as lifetime counts. Counters 1, 2, 4 and 5 start at 0.
    GameStats newHabitat;
    newHabitat.CopyFromProfile(*source, true);
    EXPECT_EQ(Counters(newHabitat), (std::vector<int32_t>{0, 0, 0, 203, 0, 0, 0, 0, 208, 209, 210, 211, 212, 213}));

    // StoreStats is expected to copy the same set a continued game reads back: every counter
    // except 0, 6 and 7.
    PlayerProfile stored("Ann");
    stored.StoreStats(source->mStats);
    EXPECT_EQ(Counters(stored.mStats),
              (std::vector<int32_t>{0, 201, 202, 203, 204, 205, 0, 0, 208, 209, 210, 211, 212, 213}));
}

// Tips -1, 18 and 1000 must be ignored while 0 and 17 are set, so 0 and 17 bound the accepted
// range. Writing out of range must not touch any other flag.
TEST(PlayerProfileTest, TutorialTipsOutsideTheListAreIgnored)
{
    PlayerProfile profile("Ann");
    for (const int32_t tip : {-1, 0, 17, 18, 1000})
        profile.SetTutorialSeen(tip);
    std::array<bool, PlayerProfile::kTutorialTipCount> expected{};
    expected[0] = expected[17] = true;
    EXPECT_EQ(profile.mTutorialSeen, expected);
    // ClearTutorialSeen drops every flag, including the ones set just above.
    profile.ClearTutorialSeen();
    EXPECT_EQ(CountTrue(profile.mTutorialSeen), "0");
}

// The file holds exactly (shape - 4) frame cells for the shapes 6 to 8 and none otherwise,
// with no count: a list of another length is cut or padded so the fields after it stay put.
TEST(PlayerProfileTest, TheBodyHoldsAsManyFrameCellsAsTheShapeKeeps)
{
    // The bytes a new profile writes before its frame shape: 36 tile records, each made of the
    // name "none", four -1 numbers and three false flags.
    const std::string newCells = Repeat(Str("none") + Repeat(Long(-1), 4) + Repeat(Bool(false), 3), 36);
    // The bytes a new profile writes after its frame cells: 36 plates of -1, three false
    // plate-bonus flags, one -1 number and then 38 false flags.
    const std::string newBodyAfterFrame =
        Repeat(Long(-1), 36) + Repeat(Bool(false), 3) + Long(-1) + Repeat(Bool(false), 18 + 20);
    // writtenCells is the exact cell bytes expected between the shape and the rest. Shape 6 with
    // five cells is cut to two (6 - 4), shape 8 with one cell is padded to four with -1, and
    // shapes -1, 5 and 9 write nothing.
    const struct {
        int32_t shape;
        std::vector<int32_t> cells;
        std::string writtenCells;
    } cases[] = {
        {-1, {11, 12, 13, 14, 15}, ""},
        {5, {11, 12, 13, 14, 15}, ""},
        {6, {11, 12, 13, 14, 15}, Long(11) + Long(12)},
        {7, {11, 12, 13, 14, 15}, Long(11) + Long(12) + Long(13)},
        {8, {11, 12, 13, 14, 15}, Long(11) + Long(12) + Long(13) + Long(14)},
        {8, {11}, Long(11) + Long(-1) + Long(-1) + Long(-1)},
        {9, {11, 12, 13, 14, 15}, ""},
    };
    for (const auto& [shape, cells, writtenCells] : cases) {
        const std::string what = "shape " + std::to_string(shape) + ", " + std::to_string(cells.size()) + " cells";
        PlayerProfile written("Ann");
        written.mFrameShape = shape;
        written.mFrameCells = cells;
        Zest::Buffer buffer;
        written.Write(buffer);
        // No cell count is written, only the cells. A reader finds the list length from the shape
        // alone, which is why the length must be exactly shape - 4.
        const std::string expected = newCells + Long(shape) + writtenCells + newBodyAfterFrame;
        EXPECT_EQ(BytesOf(buffer), expected) << what;

        // Reading replaces the frame cells only when the shape keeps some.
        PlayerProfile read("Bob");
        // The marker value 99 shows whether Read replaced the list: for shapes that keep no cells
        // it must still be {99}.
        read.mFrameCells = {99};
        SaveFileReader reader(buffer);
        read.Read(reader);
        // Not damaged and at the end together show that Read used the same cell count as Write.
        // One cell too many or too few would shift every later field.
        EXPECT_FALSE(reader.IsDamaged()) << what;
        EXPECT_TRUE(reader.IsAtEnd()) << what;
        EXPECT_EQ(read.mFrameShape, shape) << what;
        // Builds the expected list the way the file holds it: kept entries of -1 filled from the
        // written cells. For shape 8 with {11} this gives {11, -1, -1, -1}.
        const int32_t kept = PlayerProfile::GetFrameCellCount(shape);
        std::vector<int32_t> expectedCells = {99};
        if (kept > 0) {
            expectedCells.assign(kept, -1);
            std::copy_n(cells.begin(), std::min<size_t>(kept, cells.size()), expectedCells.begin());
        }
        EXPECT_EQ(read.mFrameCells, expectedCells) << what;
    }
}

// A running board: the tiles it holds by (column, row), its marked cells and its frame.
class FakeStorableBoard : public StorableBoard {
public:
    // Returns false for a cell with no tile. For a tile it copies the stored record but puts back
    // the caller's mCellMarked, so the mark in the result comes from whoever filled it in, not
    // from mTiles.
    bool GetSavedTile(const int32_t column, const int32_t row, SavedTile& tile) const override
    {
        const auto found = mTiles.find({column, row});
        if (found == mTiles.end())
            return false;
        const bool cellMarked = tile.mCellMarked;
        tile = found->second;
        tile.mCellMarked = cellMarked;
        return true;
    }
    bool IsCellMarked(const int32_t index) const override { return mMarkedCells.count(index) > 0; }
    int32_t GetFrameShape() const override { return mFrameShape; }
    // The anchor, cells, plates and bonus flags are fixed, so the tests can see each one arrive in
    // the profile. Only the shape varies, through mFrameShape.
    int32_t GetFrameAnchor() const override { return 14; }
    std::vector<int32_t> GetFrameCells() const override { return {20, 21, 26, 27}; }
    std::vector<int32_t> GetPlates() const override
    {
        std::vector<int32_t> plates(36, -1);
        plates[35] = 3;
        return plates;
    }
    std::vector<bool> GetPlateBonusFlags() const override { return {false, true, false}; }

    std::map<std::pair<int32_t, int32_t>, SavedTile> mTiles;
    std::set<int32_t> mMarkedCells;
    // The default of -1 is one of the shapes that keep no frame cells.
    int32_t mFrameShape = -1;
};

// Cells are numbered row * 6 + column: the jaguar at column 4, row 1 lands in cell 10. The marked
// cells are 10 and 15 (column 3, row 2).
TEST(PlayerProfileTest, StoringTheBoardKeepsItsTilesRowByRowAndOnlyNamesEmptyCells)
{
    // Level 3, overlay 7, variant 1, caged, infected and a search target.
    const SavedTile jaguar{"Jaguar", 3, 7, 1, 2, false, true, true};
    const SavedTile oldRecord{"Tapir", 2, 4, 0, -1, false, false, true};
    FakeStorableBoard board;
    board.mTiles[{4, 1}] = jaguar;
    board.mMarkedCells = {1 * 6 + 4, 2 * 6 + 3};

    PlayerProfile profile("Ann");
    // Every cell starts with a recognisable old record, so the test can see which fields
    // StoreBoard writes for a cell the board leaves empty.
    profile.mTiles.fill(oldRecord);
    profile.StoreBoard(board);

    // Cell 10 holds the jaguar and is marked, so the stored tile is the jaguar's record with the
    // mark set.
    SavedTile stored = jaguar;
    stored.mCellMarked = true;
    EXPECT_EQ(profile.mTiles[1 * 6 + 4], stored) << "the tile at column 4, row 1";
    SavedTile emptyMarked = oldRecord;
    emptyMarked.mCreatureName = "null";
    emptyMarked.mCellMarked = true;
    EXPECT_EQ(profile.mTiles[2 * 6 + 3], emptyMarked) << "an empty cell keeps its old record but for its name and mark";
    // Cell 25 (column 1, row 4) is empty and unmarked: the old record, with the name set to "null"
    // and no mark.
    SavedTile empty = emptyMarked;
    empty.mCellMarked = false;
    EXPECT_EQ(profile.mTiles[4 * 6 + 1], empty);
    // The anchor, plates and bonus flags are copied from the board as they are.
    EXPECT_EQ(profile.mFrameAnchor, 14);
    EXPECT_EQ(profile.mPlates[35], 3);
    EXPECT_EQ(profile.mPlates[0], -1);
    EXPECT_EQ(profile.mPlateBonusFlags, (std::array<bool, 3>{false, true, false}));
}

// StoreBoard always copies the shape but takes the board's cells only for shapes 6 to 8. For -1, 5
// and 9 the profile keeps its old {99}.
TEST(PlayerProfileTest, StoringTheBoardTakesFrameCellsOnlyForTheShapesThatKeepThem)
{
    const std::vector<int32_t> oldCells = {99};
    const std::vector<int32_t> boardCells = {20, 21, 26, 27};
    const struct {
        int32_t shape;
        std::vector<int32_t> cells;
    } cases[] = {{-1, oldCells}, {5, oldCells}, {6, boardCells}, {7, boardCells}, {8, boardCells}, {9, oldCells}};
    for (const auto& [shape, cells] : cases) {
        FakeStorableBoard board;
        board.mFrameShape = shape;
        PlayerProfile profile("Ann");
        profile.mFrameCells = oldCells;
        profile.StoreBoard(board);
        EXPECT_EQ(profile.mFrameShape, shape);
        EXPECT_EQ(profile.mFrameCells, cells) << "shape " << shape;
    }
}

class SavedStageTest : public ::testing::Test {
protected:
    // Builds a stage with one Toucan goal of count 2 and target 6, index 1, the given power-item
    // setting, and one bananas event with chance 30.
    Stage MakeStage(const int32_t powerItems) const
    {
        Stage stage;
        stage.AddGoal(mHabitats.Find("Amazon", "Toucan"), 2);
        stage.mGoalTargets = {6};
        stage.mIndex = 1;
        stage.mPowerItems = powerItems;
        stage.AddEvent(EVENT_BANANAS, 30);
        return stage;
    }

    Tests::ProfileHabitats mHabitats;
};

TEST_F(SavedStageTest, EventsAreSavedOnlyWhilePowerItemsAreOn)
{
    // The expected bytes up to the power-item field: a goal count of 1, the goal's name, count and
    // target, and then the fixed stage fields in file order.
    const std::string goalsAndFields = Long(1) + Str("Toucan") + Long(2) + Long(6) + Long(1) + Long(0) + Long(-1) +
                                       Bool(false) + Long(0) + Long(-1) + Long(0) + Long(1);
    // With power items off, only the one number follows and no event list. With any other value, 0
    // included, the event count and each event's kind and chance follow.
    const struct {
        int32_t powerItems;
        std::string expected;
    } cases[] = {
        {Stage::POWER_ITEMS_OFF, goalsAndFields + Long(-1)},
        {Stage::POWER_ITEMS_ON, goalsAndFields + Long(400) + Long(1) + Long(EVENT_BANANAS) + Long(30)},
        {0, goalsAndFields + Long(0) + Long(1) + Long(EVENT_BANANAS) + Long(30)},
    };
    for (const auto& [powerItems, expected] : cases) {
        Zest::Buffer buffer;
        WriteStage(buffer, MakeStage(powerItems));
        EXPECT_EQ(BytesOf(buffer), expected) << "power items " << powerItems;

        SaveFileReader reader(buffer);
        const Stage read = ReadStage(reader, "Amazon", mHabitats.mRegistry);
        EXPECT_FALSE(reader.IsDamaged());
        EXPECT_TRUE(reader.IsAtEnd());
        Stage stored = MakeStage(powerItems);
        // When power items are off no events were written, so the stage read back has empty event
        // lists.
        if (powerItems == Stage::POWER_ITEMS_OFF) {
            stored.mEventKinds.clear();
            stored.mEventChances.clear();
        }
        Tests::ExpectSameStage(read, stored);
    }
}

TEST_F(SavedStageTest, GoalCreaturesAreFoundInTheNamedHabitatOrAreNull)
{
    // Four goals named "Jaguar", "unknown", "Moose" and "jaguar", with targets 1 to 4, followed by
    // zeroed stage fields and an event count of -1.
    const std::string bytes = Long(4) + Str("Jaguar") + Long(1) + Long(1) + Str("unknown") + Long(2) + Long(2) +
                              Str("Moose") + Long(3) + Long(3) + Str("jaguar") + Long(4) + Long(4) +
                              Repeat(Long(0), 3) + Bool(true) + Repeat(Long(0), 4) + Long(-1);
    for (const char* const habitat : {"Amazon", "Atlantis"}) {
        Zest::Buffer buffer = BufferOf(bytes);
        SaveFileReader reader(buffer);
        const Stage stage = ReadStage(reader, habitat, mHabitats.mRegistry);
        ASSERT_FALSE(reader.IsDamaged());
        ASSERT_EQ(stage.GetGoalCount(), 4);
        // Only an exact name found in the named habitat gives a creature: "Jaguar" in Amazon. A
        // different case, an unknown name, a creature of another habitat, or a habitat with no
        // match all read as null, while counts and targets are still read.
        const bool amazon = std::string(habitat) == "Amazon";
        EXPECT_EQ(stage.GetGoal(0).mCreature, amazon ? mHabitats.Find("Amazon", "Jaguar") : nullptr) << habitat;
        for (int32_t i = 1; i < 4; ++i)
            EXPECT_EQ(stage.GetGoal(i).mCreature, nullptr) << habitat << ", goal " << i;
        EXPECT_EQ(stage.mGoalTargets, (std::vector<int32_t>{1, 2, 3, 4}));
    }
}

TEST_F(SavedStageTest, AnEventCountBelowOneHasNoEntries)
{
    // A stage with no goals whose power-item field holds the value the ON case writes, so an event
    // count is read next.
    const std::string fields = Long(0) + Repeat(Long(0), 3) + Bool(false) + Repeat(Long(0), 4) + Long(400);
    // A count of zero or below, INT32_MIN included, must read as no entries without damaging the
    // reader. It must not be used as a length.
    for (const int32_t count : {0, -3, INT32_MIN}) {
        Zest::Buffer buffer = BufferOf(fields + Long(count));
        SaveFileReader reader(buffer);
        const Stage stage = ReadStage(reader, "Amazon", mHabitats.mRegistry);
        EXPECT_FALSE(reader.IsDamaged()) << count;
        EXPECT_TRUE(reader.IsAtEnd()) << count;
        EXPECT_TRUE(stage.mEventKinds.empty()) << count;
    }
}

} // namespace
