/*
 * Tests ProfileStore loading and saving a profiles file in a temporary folder, and its list
 * operations. Load reports Missing, Loaded, Refused or AlreadyRead. A refused file is moved
 * unchanged to the set-aside name and the store stays empty. Save writes only a list that was
 * loaded or had a profile added. The fixture clears the message before each Load, and every store
 * loads at most once. Further tests check that numbers play adds to are read into their ranges,
 * and that a saved game play cannot use is dropped while the rest of the profile is kept.
 */
#include "game/model/ProfileStore.h"

#include "tests/game/model/ProfileTestSupport.h"
#include "tests/game/model/SaveFileSamples.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tests::FullProfileRecord;
using Tests::kTwoProfilesFile;
using Tests::Long;
using Tests::NewProfileRecord;
using Tests::Repeat;
using Tests::Str;
using LoadResult = ProfileStore::LoadResult;

class ProfileStoreTest : public ::testing::Test {
protected:
    // Load and Save take the folder as a string ending in a separator.
    std::string Folder() const { return mFolder.Path().string() + "/"; }
    fs::path FilePath() const { return mFolder.Path() / ProfileStore::kFileName; }
    fs::path AsidePath(const std::string& suffix = "") const
    {
        return mFolder.Path() / (std::string(ProfileStore::kSetAsideFileName) + suffix);
    }

    void WriteFile(const std::string& bytes) const { Tests::WriteBytes(FilePath(), bytes); }
    std::string ReadFile() const { return Tests::ReadBytes(FilePath()); }

    // Clears the message first, so each check sees only what this call reported.
    LoadResult Load(ProfileStore* store)
    {
        mMessage.clear();
        return store->Load(Folder(), mHabitats.mRegistry, &mMessage);
    }

    // A fresh store refuses the file in place, holds no profile, and the file lies
    // byte-identical under the set-aside name, with nothing left under its own.
    void ExpectRefusedAndSetAside(const std::string& bytes, const std::string& what)
    {
        // Removes any earlier set-aside file, so the byte check below sees the copy made by this
        // load and not one left by a previous case.
        fs::remove(AsidePath());
        WriteFile(bytes);
        ProfileStore store;
        ASSERT_EQ(Load(&store), LoadResult::Refused) << what;
        // rfind with a start position of 0 returns 0 only when the message begins with this
        // prefix.
        EXPECT_EQ(mMessage.rfind("Could not read contents of profiles.dat", 0), 0u) << what << ": " << mMessage;
        EXPECT_EQ(store.GetProfileCount(), 0) << what;
        EXPECT_EQ(store.GetCurrentIndex(), -1) << what;
        EXPECT_EQ(store.GetCurrentProfile(), nullptr) << what;
        EXPECT_FALSE(fs::exists(FilePath())) << what;
        EXPECT_EQ(Tests::ReadBytes(AsidePath()), bytes) << what;
    }

    Tests::TemporaryFolder mFolder;
    Tests::ProfileHabitats mHabitats;
    std::string mMessage;
};

TEST_F(ProfileStoreTest, ANewProfileWritesTheFieldsOfANewProfileByteForByte)
{
    // An empty folder loads as Missing with no message, and a profile added afterwards is written
    // by Save.
    ProfileStore store;
    ASSERT_EQ(Load(&store), LoadResult::Missing);
    EXPECT_TRUE(mMessage.empty());
    store.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    ASSERT_TRUE(store.Save(Folder()));

    const std::string bytes = ReadFile();
    // The size is fixed so that any field added to or dropped from a new profile's record fails
    // here, even before the byte comparison.
    EXPECT_EQ(bytes.size(), 1227u);
    EXPECT_EQ(bytes, Long(1) + Long(0) + NewProfileRecord("Ann"));
}

TEST_F(ProfileStoreTest, EveryFieldIsWrittenInFileOrderAndReadBack)
{
    ProfileStore written;
    written.AddProfile(Tests::MakeFullProfile(mHabitats));
    written.AddProfile(std::make_unique<PlayerProfile>("Ann"));
    // AddProfile makes the newest profile current, so the index is set back to the full profile to
    // give a current index of 0.
    written.SetCurrentIndex(0);
    ASSERT_TRUE(written.Save(Folder()));
    ASSERT_EQ(ReadFile(), kTwoProfilesFile);

    ProfileStore read;
    ASSERT_EQ(Load(&read), LoadResult::Loaded) << mMessage;
    ASSERT_EQ(read.GetProfileCount(), 2);
    EXPECT_EQ(read.GetCurrentIndex(), 0);
    Tests::ExpectSameStoredProfile(*read.GetProfile(0), *Tests::MakeFullProfile(mHabitats));
    Tests::ExpectSameStoredProfile(*read.GetProfile(1), PlayerProfile("Ann"));
    // A goal's creature is looked up again on load and must be the very Creature object in the
    // registry.
    EXPECT_EQ(read.GetProfile(0)->mStage.GetGoal(0).mCreature, mHabitats.Find("Amazon", "Jaguar"));

    // Saving the store that was read into a removed file must reproduce the original bytes, which
    // shows the read lost nothing.
    fs::remove(FilePath());
    ASSERT_TRUE(read.Save(Folder()));
    EXPECT_EQ(ReadFile(), kTwoProfilesFile);
}

TEST_F(ProfileStoreTest, ASavedCreatureTheHabitatNoLongerHasComesBackAsAGoalWithoutCreature)
{
    // The full profile's stage, saved under a habitat that has only a moose.
    std::string record = FullProfileRecord();
    const std::string amazon = Str("Amazon");
    // Replaces the first encoded "Amazon" with "Alaska". Every goal is then looked up in Alaska
    // and none of the full profile's creatures is found there.
    record.replace(record.find(amazon), amazon.size(), Str("Alaska"));
    WriteFile(Long(1) + Long(0) + record);

    ProfileStore store;
    ASSERT_EQ(Load(&store), LoadResult::Loaded) << mMessage;
    const Stage& stage = store.GetCurrentProfile()->mStage;
    ASSERT_EQ(stage.GetGoalCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(stage.GetGoal(i).mCreature, nullptr) << "goal " << i;
    // Only the creature is lost: goal counts and targets {5, -1, 4} come back as written.
    EXPECT_EQ(stage.GetGoal(0).mCount, 3);
    EXPECT_EQ(stage.mGoalTargets, (std::vector<int32_t>{5, -1, 4}));
}

TEST_F(ProfileStoreTest, DamageTheFormatCannotHoldIsRefused)
{
    const std::string ann = NewProfileRecord("Ann");
    // Each case is a file the format cannot hold, such as a record count that does not match the
    // records or a length beyond the file. Each must be refused and set aside without change.
    const struct {
        std::string bytes;
        const char* what;
    } cases[] = {
        {kTwoProfilesFile + "x", "a byte after the last record"},
        {Long(3) + Long(0) + FullProfileRecord() + ann, "a count above the records"},
        {Long(1) + Long(0) + FullProfileRecord() + ann, "a count below the records"},
        {Long(-1) + Long(-1), "a negative count"},
        {Long(INT32_MAX) + Long(0) + ann, "the largest count"},
        {Long(1) + Long(0) + "\xFF\xFF" + ann.substr(5), "a negative name length"},
        {Long(1) + Long(0) + "\xFF\x7F" + ann.substr(5), "a name longer than the file"},
        {Long(1) + Long(0) + ann.substr(0, 45) + Long(-5) + ann.substr(49), "a negative goal count"},
        {Long(1) + Long(0) + ann.substr(0, 45) + Long(INT32_MAX) + ann.substr(49), "the largest goal count"},
    };
    for (const auto& [bytes, what] : cases)
        ExpectRefusedAndSetAside(bytes, what);
}

// A file damaged on disk or edited may carry any number where play adds to one: each is
// read into the range play can add to without overflow, and the rest of the profile,
// its saved game too, is kept.
TEST_F(ProfileStoreTest, NumbersPlayAddsToAreReadIntoTheirRanges)
{
    // Exactly one of field and counter is set in each row, choosing a profile number or a stats
    // counter. For example, a stored INT32_MAX score reads as kMostScore, -1 reads as 0, and
    // kMostItemStock itself is kept.
    const struct {
        const char* what;
        int32_t PlayerProfile::*field;
        int32_t GameStats::*counter;
        int32_t stored;
        int32_t expected;
    } cases[] = {
        {"score at the limit", &PlayerProfile::mScore, nullptr, INT32_MAX, PlayerProfile::kMostScore},
        {"negative score", &PlayerProfile::mScore, nullptr, -1, 0},
        {"habitats started at the limit", &PlayerProfile::mHabitatsStarted, nullptr, INT32_MAX,
         PlayerProfile::kMostHabitatsStarted},
        {"habitat progress at the limit", &PlayerProfile::mHabitatProgress, nullptr, INT32_MAX,
         PlayerProfile::kMostHabitatProgress},
        {"negative habitat progress", &PlayerProfile::mHabitatProgress, nullptr, INT32_MIN, 0},
        {"torches at the limit", &PlayerProfile::mTorches, nullptr, INT32_MAX, PlayerProfile::kMostItemStock},
        {"negative torches", &PlayerProfile::mTorches, nullptr, -3, 0},
        {"negative water", &PlayerProfile::mWater, nullptr, INT32_MIN, 0},
        {"shuffles at the limit", &PlayerProfile::mShuffles, nullptr, INT32_MAX - 2, PlayerProfile::kMostItemStock},
        {"a counter at the limit", nullptr, &GameStats::mChainsMade, INT32_MAX, GameStats::kMostStoredCount},
        {"a negative counter", nullptr, &GameStats::mFaultlessMiniGames, INT32_MIN, 0},
        {"the highest item stock kept", &PlayerProfile::mWater, nullptr, PlayerProfile::kMostItemStock,
         PlayerProfile::kMostItemStock},
    };
    for (const auto& [what, field, counter, stored, expected] : cases) {
        SCOPED_TRACE(what);
        std::unique_ptr<PlayerProfile> written = Tests::MakeFullProfile(mHabitats);
        // Binds the one number the row is about, so the same code writes a PlayerProfile field or
        // a GameStats counter.
        int32_t& writtenValue = field != nullptr ? (*written).*field : written->mStats.*counter;
        writtenValue = stored;
        ProfileStore writer;
        writer.AddProfile(std::move(written));
        ASSERT_TRUE(writer.Save(Folder()));

        ProfileStore store;
        ASSERT_EQ(Load(&store), LoadResult::Loaded) << mMessage;
        // The expected profile is the full profile with only that number changed, so the
        // comparison also shows that the saved game and every other field were kept.
        std::unique_ptr<PlayerProfile> wanted = Tests::MakeFullProfile(mHabitats);
        (field != nullptr ? (*wanted).*field : wanted->mStats.*counter) = expected;
        Tests::ExpectSameStoredProfile(*store.GetCurrentProfile(), *wanted);
    }
}

// The profiles of the tests of saved games play cannot use: Amazon has five stages, the
// last with plates, and a hunter.
class UnplayableSavedGameTest : public ProfileStoreTest {
protected:
    // Gives Amazon five stages, each with one Jaguar goal of count i + 1 in match-same mode. Only
    // the last stage gets plate kind 2 and the others get -1. A Hunter creature is added as well.
    UnplayableSavedGameTest()
    {
        Habitat& amazon = *mHabitats.mRegistry.GetHabitat("Amazon");
        for (int32_t i = 0; i < kStages; ++i) {
            Stage stage;
            stage.AddGoal(mHabitats.Find("Amazon", "Jaguar"), i + 1);
            stage.mMode = MODE_MATCH_SAME;
            stage.mPlateKind = i == kStages - 1 ? 2 : -1;
            amazon.AddStage(stage);
        }
        amazon.AddCreature(std::make_unique<Creature>("Hunter", Creature::LEVEL_HUNTER, nullptr, nullptr));
    }

    // The full profile as it is after its saved game was dropped: the stage at the index
    // from its start and a board dealt afresh, everything else kept.
    std::unique_ptr<PlayerProfile> WithSavedGameDropped(const int32_t stageIndex)
    {
        std::unique_ptr<PlayerProfile> profile = Tests::MakeFullProfile(mHabitats);
        const Habitat& amazon = *mHabitats.mRegistry.GetHabitat("Amazon");
        // A stage index of -1 means no stage from the habitat, so a default Stage is used.
        profile->mStage = stageIndex >= 0 ? amazon.mStages[stageIndex] : Stage();
        profile->mStageIndex = stageIndex;
        profile->mTiles.fill(SavedTile());
        profile->mFrameShape = PlayerProfile::NO_FRAME;
        profile->mFrameAnchor = PlayerProfile::NO_FRAME;
        profile->mFrameCells.clear();
        // The board's plates are all reset to the stage's plate kind: 2 for stage 4, and -1 for
        // stage 2.
        profile->mPlates.fill(profile->mStage.mPlateKind);
        profile->mPlateBonusFlags.fill(false);
        return profile;
    }

    static constexpr int32_t kStages = 5;
};

TEST_F(UnplayableSavedGameTest, ASavedGamePlayCannotUseIsDroppedAndTheProfileKept)
{
    // The full profile's saved stage is Amazon's stage 4.
    constexpr int32_t kSavedStage = 4;
    const struct {
        const char* what;
        std::function<void(PlayerProfile&)> damage;
        // The stage expected to start afresh. It is normally the saved stage, 4. If the stage's
        // own index is bad but the profile's index of 2 is inside the habitat, that index is used.
        // If both are out of range (-7, and 5, one past the last stage), no stage is used and the
        // expected index is -1.
        int32_t stageStartedAfresh;
    } cases[] = {
        {"more goals than a stage has",
         [](PlayerProfile& p) {
             // Adds goals until there are kMostGoals + 1, each with a target, so the goal and
             // target lists keep the same length.
             for (int32_t i = p.mStage.GetGoalCount(); i <= Stage::kMostGoals; ++i) {
                 p.mStage.AddGoal(nullptr, 1);
                 p.mStage.mGoalTargets.push_back(1);
             }
         },
         kSavedStage},
        {"a goal count of millions", [](PlayerProfile& p) { p.mStage.mGoals[0].mCount = 5'000'000; }, kSavedStage},
        {"a goal count at the lower limit", [](PlayerProfile& p) { p.mStage.mGoals[2].mCount = INT32_MIN; },
         kSavedStage},
        {"a target at the limit", [](PlayerProfile& p) { p.mStage.mGoalTargets[0] = INT32_MAX; }, kSavedStage},
        {"a negative target", [](PlayerProfile& p) { p.mStage.mGoalTargets[2] = -2; }, kSavedStage},
        {"an event chance above certain", [](PlayerProfile& p) { p.mStage.mEventChances[1] = 101; }, kSavedStage},
        {"an event chance at the lower limit", [](PlayerProfile& p) { p.mStage.mEventChances[0] = INT32_MIN; },
         kSavedStage},
        {"more events than a stage has",
         [](PlayerProfile& p) {
             // Adds kMostEvents more events on top of those already there, so the total is above
             // the limit.
             for (int32_t i = 0; i < Stage::kMostEvents; ++i)
                 p.mStage.AddEvent(EVENT_BANANAS, 10);
         },
         kSavedStage},
        {"a panic chance at the lower limit", [](PlayerProfile& p) { p.mStage.mPanicChance = INT32_MIN; },
         kSavedStage},
        {"an unknown mode", [](PlayerProfile& p) { p.mStage.mMode = MODE_MATCH_SEARCH + 1; }, kSavedStage},
        {"a frame anchor below the board", [](PlayerProfile& p) { p.mFrameAnchor = PlayerProfile::kBoardCells; },
         kSavedStage},
        {"a frame anchor at the lower limit", [](PlayerProfile& p) { p.mFrameAnchor = INT32_MIN; }, kSavedStage},
        {"a frame cell far off the board", [](PlayerProfile& p) { p.mFrameCells[1] = 1'000'000; }, kSavedStage},
        {"two hunters",
         [](PlayerProfile& p) {
             // Two tiles carry the Hunter name. A single one is accepted, as the next test shows.
             p.mTiles[7].mCreatureName = "Hunter";
             p.mTiles[30].mCreatureName = "Hunter";
         },
         kSavedStage},
        {"a damaged stage index as well, the profile's index kept",
         [](PlayerProfile& p) {
             // The panic chance of -1 alone makes the saved game unusable. The indexes then decide
             // which stage starts afresh.
             p.mStage.mPanicChance = -1;
             p.mStage.mIndex = 99;
             p.mStageIndex = 2;
         },
         2},
        {"both stage indexes damaged as well",
         [](PlayerProfile& p) {
             p.mStage.mPanicChance = -1;
             p.mStage.mIndex = -7;
             p.mStageIndex = kStages;
         },
         -1},
    };
    for (const auto& [what, damage, stageStartedAfresh] : cases) {
        SCOPED_TRACE(what);
        std::unique_ptr<PlayerProfile> written = Tests::MakeFullProfile(mHabitats);
        damage(*written);
        ProfileStore writer;
        writer.AddProfile(std::move(written));
        ASSERT_TRUE(writer.Save(Folder()));

        ProfileStore store;
        ASSERT_EQ(Load(&store), LoadResult::Loaded) << mMessage;
        Tests::ExpectSameStoredProfile(*store.GetCurrentProfile(), *WithSavedGameDropped(stageStartedAfresh));
    }
}

// What the game itself saves stays as it was: one hunter, frame cells padded with NO_FRAME,
// a goal only dealt, the largest counts and chances a stage may have.
TEST_F(UnplayableSavedGameTest, ASavedGameAtTheEdgesOfWhatPlayUsesIsKept)
{
    std::unique_ptr<PlayerProfile> written = Tests::MakeFullProfile(mHabitats);
    written->mTiles[7].mCreatureName = "Hunter";
    // A frame cell of NO_FRAME is treated as padding and kept, unlike a cell far off the board.
    written->mFrameCells[2] = PlayerProfile::NO_FRAME;
    written->mFrameAnchor = PlayerProfile::kBoardCells - 1;
    written->mStage.mGoals[0].mCount = Stage::kMostGoalCount;
    written->mStage.mGoalTargets[0] = Stage::kMostGoalCount;
    written->mStage.mEventChances = {0, Stage::kCertainChance};
    written->mStage.mPanicChance = Stage::kCertainChance;
    // The copy is taken before the profile is moved into the writer.
    const PlayerProfile expected = *written;
    ProfileStore writer;
    writer.AddProfile(std::move(written));
    ASSERT_TRUE(writer.Save(Folder()));

    ProfileStore store;
    ASSERT_EQ(Load(&store), LoadResult::Loaded) << mMessage;
    Tests::ExpectSameStoredProfile(*store.GetCurrentProfile(), expected);
}

// The valid file with a few bytes changed never crashes the reader: each is either loaded
// whole and left in place, or refused and set aside unchanged.
TEST_F(ProfileStoreTest, AlteredFilesAreLoadedWholeOrSetAsideUnchanged)
{
    constexpr int kTrials = 1000;
    // A fixed seed makes every run try the same 1000 altered files, so a failing trial can be
    // repeated by its number.
    std::mt19937 random(16105);
    int loaded = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        std::string bytes = kTwoProfilesFile;
        // Changes 1 to 4 bytes at random positions. The same position may be hit twice and a byte
        // may get its old value back.
        for (int change = 1 + random() % 4; change > 0; --change)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        // Removes the set-aside file from earlier trials, so the existence checks below describe
        // only this one.
        fs::remove(AsidePath());
        WriteFile(bytes);

        ProfileStore store;
        const LoadResult result = Load(&store);
        const std::string what = "trial " + std::to_string(trial);
        // A loaded file must stay in place unchanged, with nothing set aside and a current
        // profile. Any other result must be Refused, with the file moved aside byte for byte and
        // the store empty.
        if (result == LoadResult::Loaded) {
            ++loaded;
            EXPECT_EQ(ReadFile(), bytes) << what;
            EXPECT_FALSE(fs::exists(AsidePath())) << what;
            EXPECT_NE(store.GetCurrentProfile(), nullptr) << what;
        } else {
            ASSERT_EQ(result, LoadResult::Refused) << what;
            EXPECT_FALSE(fs::exists(FilePath())) << what;
            EXPECT_EQ(Tests::ReadBytes(AsidePath()), bytes) << what;
            EXPECT_EQ(store.GetProfileCount(), 0) << what;
        }
    }
    // Changed numbers and flags still make a sound file; the test needs both outcomes.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, kTrials);
}

// After a refused file the run goes on as after a missing one: a quit writes nothing, a new
// profile is written beside the set-aside file.
TEST_F(ProfileStoreTest, AfterARefusedFileOnlyANewProfileIsWritten)
{
    // The valid file cut off after 2000 bytes, which makes it a file to be refused.
    const std::string damaged = kTwoProfilesFile.substr(0, 2000);
    for (const bool created : {false, true}) {
        SCOPED_TRACE(created ? "a profile created" : "nothing created");
        fs::remove(AsidePath());
        WriteFile(damaged);
        ProfileStore store;
        ASSERT_EQ(Load(&store), LoadResult::Refused);
        // Save must write only the profile added after the refusal. The set-aside file must stay
        // unchanged in both cases.
        if (created)
            store.AddProfile(std::make_unique<PlayerProfile>("Ann"));
        ASSERT_TRUE(store.Save(Folder()));

        EXPECT_EQ(fs::exists(FilePath()), created);
        if (created) {
            EXPECT_EQ(ReadFile(), Long(1) + Long(0) + NewProfileRecord("Ann"));
        }
        EXPECT_EQ(Tests::ReadBytes(AsidePath()), damaged);
    }
}

TEST_F(ProfileStoreTest, TheFileIsReadOnlyOncePerRun)
{
    // A second Load on the same store returns AlreadyRead and does not add the profiles again: the
    // count stays 2.
    WriteFile(kTwoProfilesFile);
    ProfileStore store;
    ASSERT_EQ(Load(&store), LoadResult::Loaded);
    EXPECT_EQ(Load(&store), LoadResult::AlreadyRead);
    EXPECT_EQ(store.GetProfileCount(), 2);
}

// Quitting before the list was read (during the title) or with no profile ever made must
// not replace or create the file.
TEST_F(ProfileStoreTest, NothingIsWrittenUnlessTheListWasLoadedOrCreated)
{
    // A store that never loaded reports success from Save but creates no file, and it leaves an
    // existing file untouched.
    ProfileStore unread;
    EXPECT_TRUE(unread.Save(Folder()));
    EXPECT_FALSE(fs::exists(FilePath()));

    WriteFile(kTwoProfilesFile);
    EXPECT_TRUE(unread.Save(Folder()));
    EXPECT_EQ(ReadFile(), kTwoProfilesFile);

    fs::remove(FilePath());
    // A Missing load with no profile added also writes nothing.
    ProfileStore missing;
    ASSERT_EQ(Load(&missing), LoadResult::Missing);
    EXPECT_TRUE(missing.Save(Folder()));
    EXPECT_FALSE(fs::exists(FilePath()));
}

TEST_F(ProfileStoreTest, TheCurrentIndexReadIsKeptInsideTheList)
{
    // A stored index inside the list is kept. Any other index becomes 0 when there are profiles,
    // and -1 when the list is empty, as for 5, -1 and 0 with no profiles.
    const struct {
        int32_t count;
        int32_t stored;
        int32_t expected;
    } cases[] = {
        {2, 1, 1}, {2, 0, 0}, {2, 2, 0}, {2, -1, 0}, {2, INT32_MIN, 0}, {0, 5, -1}, {0, -1, -1}, {0, 0, -1},
    };
    for (const auto& [count, stored, expected] : cases) {
        WriteFile(Long(count) + Long(stored) + Repeat(NewProfileRecord("Ann"), count));
        ProfileStore store;
        const std::string what = std::to_string(count) + " profiles, index " + std::to_string(stored);
        ASSERT_EQ(Load(&store), LoadResult::Loaded) << what << ": " << mMessage;
        EXPECT_EQ(store.GetCurrentIndex(), expected) << what;
        EXPECT_EQ(store.GetCurrentProfile() != nullptr, count > 0) << what;
    }
}

TEST_F(ProfileStoreTest, AnEmptyListIsSavedWithIndexMinusOne)
{
    WriteFile(Long(1) + Long(0) + NewProfileRecord("Ann"));
    ProfileStore store;
    ASSERT_EQ(Load(&store), LoadResult::Loaded);
    // Deleting the only profile of a loaded list still saves the list: a count of 0 and index -1,
    // unlike a store that never loaded.
    store.DeleteProfile(0);
    ASSERT_TRUE(store.Save(Folder()));
    EXPECT_EQ(ReadFile(), Long(0) + Long(-1));
}

TEST_F(ProfileStoreTest, ANameTooLongForTheFileLeavesTheOldFileWhole)
{
    WriteFile(kTwoProfilesFile);
    ProfileStore store;
    ASSERT_EQ(Load(&store), LoadResult::Loaded);
    // A name of 40000 characters cannot be written, so Save returns false and the old file must
    // remain byte for byte.
    store.AddProfile(std::make_unique<PlayerProfile>(std::string(40000, 'x')));
    EXPECT_FALSE(store.Save(Folder()));
    EXPECT_EQ(ReadFile(), kTwoProfilesFile);
}

TEST(ProfileListTest, DeletingKeepsTheOrderAndACurrentProfileWhileAnyIsLeft)
{
    // The cases expect order to be kept and the current index to become the deleted position when
    // a profile now sits there, 0 otherwise, and -1 when none is left. Deleting index 3 or -1
    // changes nothing.
    const struct {
        std::vector<std::string> names;
        int32_t current;
        int32_t deleted;
        std::vector<std::string> expectedNames;
        int32_t expectedCurrent;
    } cases[] = {
        {{"A"}, 0, 0, {}, -1},
        {{"A", "B", "C"}, 2, 2, {"A", "B"}, 0},
        {{"A", "B", "C"}, 0, 1, {"A", "C"}, 1},
        {{"A", "B", "C"}, 2, 0, {"B", "C"}, 0},
        {{"A", "B", "C"}, 1, 3, {"A", "B", "C"}, 1},
        {{"A", "B", "C"}, 1, -1, {"A", "B", "C"}, 1},
    };
    for (const auto& [names, current, deleted, expectedNames, expectedCurrent] : cases) {
        ProfileStore store;
        for (const std::string& name : names)
            store.AddProfile(std::make_unique<PlayerProfile>(name));
        store.SetCurrentIndex(current);
        store.DeleteProfile(deleted);

        const std::string what = std::to_string(names.size()) + " profiles, current " + std::to_string(current) +
                                 ", deleting " + std::to_string(deleted);
        std::vector<std::string> left;
        for (int32_t i = 0; i < store.GetProfileCount(); ++i)
            left.push_back(store.GetProfile(i)->mName);
        EXPECT_EQ(left, expectedNames) << what;
        EXPECT_EQ(store.GetCurrentIndex(), expectedCurrent) << what;
    }
}

TEST(ProfileListTest, AnAddedProfileBecomesCurrentAndIndexesOutsideTheListChangeNothing)
{
    ProfileStore store;
    // An empty store has no current profile, and setting index 0 is ignored because it is outside
    // the list.
    EXPECT_EQ(store.GetCurrentProfile(), nullptr);
    store.SetCurrentIndex(0);
    EXPECT_EQ(store.GetCurrentIndex(), -1);

    // Each added profile becomes current, so after adding A and B the index is 1.
    store.AddProfile(std::make_unique<PlayerProfile>("A"));
    store.AddProfile(std::make_unique<PlayerProfile>("B"));
    EXPECT_EQ(store.GetCurrentIndex(), 1);
    EXPECT_EQ(store.GetCurrentProfile()->mName, "B");
    for (const int32_t outside : {-1, 2})
        store.SetCurrentIndex(outside);
    EXPECT_EQ(store.GetCurrentIndex(), 1);
    // GetProfile outside the list returns null.
    EXPECT_EQ(store.GetProfile(2), nullptr);
}

} // namespace
