/*
 * Tests Habitat on a small tundra food web of four creatures and one item spread over three
 * stages, then on the same tundra with two more items and a hunter. The fixture adds creatures,
 * food links and stages, then calls Finalize before any test runs. Stage play is checked through
 * StartNextStage, which copies the next pending stage into the caller's Stage and deals only that
 * stage's creatures, and then through MarkStageDone, ResumeAtStage and AddStageProgress. The pick
 * tests seed GameRandom and Zest::SRand with the same seed so every draw repeats, and they use a
 * fake board that reports tile counts per creature and per level.
 */
#include "game/model/Habitat.h"

#include "framework/app/common/RuntimeRandom.h"
#include "game/model/GameRandom.h"
#include "game/model/TileCounts.h"
#include "tests/game/model/FakeResources.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Goals with this count are listed in a stage but left out of mTotalGoals; the fixture uses it for
// the grass and the water.
constexpr int32_t NC = StageGoal::NOT_COUNTED;

// A small tundra: the fox eats the owl and the hare, the owl eats the hare, the hare eats
// grass; three stages.
class HabitatTest : public ::testing::Test {
protected:
    HabitatTest() : mHabitat("Tundra")
    {
        mFox = Add("Red Fox", 4);
        mOwl = Add("Snowy Owl", 3);
        mHare = Add("Arctic Hare", 2);
        mGrass = Add("Grass", 1);
        // The water is an item rather than a level of the food web; it appears only as a not
        // counted goal of stage 3.
        mWater = Add("water", Creature::LEVEL_ITEM);
        // Links are added predator first, and their order fixes each prey's mPredators order, so
        // the hare lists the fox before the owl.
        mHabitat.AddFoodLink(mFox, mHare);
        mHabitat.AddFoodLink(mOwl, mHare);
        mHabitat.AddFoodLink(mFox, mOwl);
        mHabitat.AddFoodLink(mHare, mGrass);
        mHabitat.AddStage(MakeStage({{mFox, 2}, {mHare, 3}}));
        mHabitat.AddStage(MakeStage({{mOwl, 1}, {mGrass, NC}}));
        mHabitat.AddStage(MakeStage({{mHare, 4}, {mWater, NC}}));
        // Finalize runs last, once every creature, link and stage is in place.
        mHabitat.Finalize();
    }

    // Creates a creature with both pointer arguments null, moves ownership into the habitat and
    // returns the raw pointer the tests keep.
    Creature* Add(const std::string& name, const int32_t level)
    {
        auto creature = std::make_unique<Creature>(name, level, nullptr, nullptr);
        Creature* const added = creature.get();
        mHabitat.AddCreature(std::move(creature));
        return added;
    }

    // StageGoal serves here only as a creature and count pair; the stage itself is built through
    // AddGoal.
    static Stage MakeStage(const std::vector<StageGoal>& goals)
    {
        Stage stage;
        for (const StageGoal& goal : goals)
            stage.AddGoal(goal.mCreature, goal.mCount);
        return stage;
    }

    // Names of the active creatures in habitat order, which is the order added, not the order of
    // the stage's goals.
    std::vector<std::string> ActiveNames() const
    {
        std::vector<std::string> names;
        for (const auto& creature : mHabitat.mCreatures) {
            if (creature->mActive)
                names.push_back(creature->mName);
        }
        return names;
    }

    std::vector<bool> Pending() const
    {
        std::vector<bool> pending;
        for (const Stage& stage : mHabitat.mStages)
            pending.push_back(stage.mPending);
        return pending;
    }

    Habitat mHabitat;
    Creature* mFox;
    Creature* mOwl;
    Creature* mHare;
    Creature* mGrass;
    Creature* mWater;
};

TEST_F(HabitatTest, CreaturesAndStagesArePlacedInTheOrderAdded)
{
    for (size_t i = 0; i < mHabitat.mCreatures.size(); ++i)
        EXPECT_EQ(mHabitat.mCreatures[i]->mIndex, static_cast<int32_t>(i));
    for (size_t i = 0; i < mHabitat.mStages.size(); ++i) {
        const Stage& stage = mHabitat.mStages[i];
        EXPECT_EQ(stage.mIndex, static_cast<int32_t>(i));
        EXPECT_TRUE(stage.mPending);
        // Every goal has a matching target equal to its count at build time, not counted goals
        // included.
        ASSERT_EQ(stage.mGoalTargets.size(), stage.mGoals.size());
        for (size_t goal = 0; goal < stage.mGoals.size(); ++goal)
            EXPECT_EQ(stage.mGoalTargets[goal], stage.mGoals[goal].mCount);
    }
}

TEST_F(HabitatTest, CreaturesAreFoundByTheirExactName)
{
    EXPECT_EQ(mHabitat.FindCreature("Snowy Owl"), mOwl);
    EXPECT_EQ(mHabitat.FindCreature("water"), mWater);
    EXPECT_EQ(mHabitat.FindCreature("snowy owl"), nullptr);
    EXPECT_EQ(mHabitat.FindCreature("Snowy"), nullptr);
    EXPECT_EQ(mHabitat.FindCreature("unknown"), nullptr);
}

TEST_F(HabitatTest, FoodLinksHoldInEitherDirection)
{
    EXPECT_TRUE(mHabitat.IsFoodLink(mFox, mHare));
    EXPECT_TRUE(mHabitat.IsFoodLink(mHare, mFox));
    EXPECT_TRUE(mHabitat.IsFoodLink(mGrass, mHare));
    EXPECT_FALSE(mHabitat.IsFoodLink(mFox, mGrass));
    // A creature is not linked to itself, and the fox and grass, linked only by way of the hare,
    // are not linked.
    EXPECT_FALSE(mHabitat.IsFoodLink(mOwl, mOwl));
}

TEST_F(HabitatTest, PredatorsAreListedInLinkOrder)
{
    ASSERT_EQ(mHare->mPredators, (std::vector<Creature*>{mFox, mOwl}));
    // mEatenByText joins predator names with a comma and a space in mPredators order, and is empty
    // for a creature nothing eats.
    EXPECT_EQ(mHare->mEatenByText, "Red Fox, Snowy Owl");
    EXPECT_EQ(mOwl->mPredators, (std::vector<Creature*>{mFox}));
    EXPECT_EQ(mOwl->mEatenByText, "Red Fox");
    EXPECT_TRUE(mFox->mPredators.empty());
    EXPECT_EQ(mFox->mEatenByText, "");
}

TEST_F(HabitatTest, TheGoalTotalCountsOnlyCountedGoals)
{
    // 2 and 3 from stage one, 1 from stage two and 4 from stage three; the two not counted goals
    // add nothing.
    EXPECT_EQ(mHabitat.mTotalGoals, 2 + 3 + 1 + 4);
}

TEST_F(HabitatTest, StagesArePlayedInOrderOnACopyThatDealsOnlyTheirCreatures)
{
    // ResetStages puts every stage back to pending before play starts.
    mHabitat.ResetStages();
    Stage played;
    ASSERT_TRUE(mHabitat.StartNextStage(played));
    EXPECT_EQ(played.mIndex, 0);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Red Fox", "Arctic Hare"}));
    // The copy is independent: counting the fox on it leaves the stored stage's goal of 2
    // unchanged.
    played.CountCreature(mFox);
    EXPECT_EQ(mHabitat.mStages[0].mGoals[0].mCount, 2) << "counting goes against the copy";

    // With stage 0 done, StartNextStage moves on to stage 1 and deals only its owl and grass.
    mHabitat.MarkStageDone(played.mIndex);
    ASSERT_TRUE(mHabitat.StartNextStage(played));
    EXPECT_EQ(played.mIndex, 1);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Snowy Owl", "Grass"}));

    mHabitat.MarkStageDone(1);
    mHabitat.MarkStageDone(2);
    // With every stage done, StartNextStage returns false and leaves the target as it was, still
    // at index 1.
    EXPECT_FALSE(mHabitat.StartNextStage(played));
    EXPECT_EQ(played.mIndex, 1) << "the target is left alone when no stage is pending";
}

TEST_F(HabitatTest, ResumingMarksEarlierStagesDoneAndDealsTheCreaturesUpToTheStage)
{
    // A non-zero collected count shows that resuming clears it.
    mHabitat.mCollectedGoals = 7;
    // Resuming at stage 1 marks stage 0 done, keeps stages 1 and 2 pending, deals the creatures of
    // stages 0 and 1, and leaves the goal total at 10.
    mHabitat.ResumeAtStage(1);
    EXPECT_EQ(Pending(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"Red Fox", "Snowy Owl", "Arctic Hare", "Grass"}));
    EXPECT_EQ(mHabitat.mCollectedGoals, 0);
    EXPECT_EQ(mHabitat.mTotalGoals, 10);

    mHabitat.ResetStages();
    EXPECT_EQ(Pending(), (std::vector<bool>{true, true, true}));
}

TEST_F(HabitatTest, ProgressCountsTheGoalsAStageLeftOpenAsCollected)
{
    mHabitat.ResetStages();
    Stage played;
    mHabitat.StartNextStage(played);
    // One hare is counted, leaving 2 of its 3 open beside the fox's 2; with the 1 added by hand,
    // AddStageProgress brings the collected count to 1 + 4 = 5 of 10, a progress of 0.5.
    played.CountCreature(mHare);
    mHabitat.mCollectedGoals += 1;
    mHabitat.AddStageProgress(played);
    EXPECT_EQ(mHabitat.mCollectedGoals, 5);
    EXPECT_FLOAT_EQ(mHabitat.GetProgress(), 0.5f);

    Habitat empty("Empty");
    // A habitat with no goals reports 0 rather than dividing by a zero total.
    EXPECT_EQ(empty.GetProgress(), 0.0f) << "no goals: no division by zero";
}

// A board for the picks: how many tiles show each creature.
class FakeTileCounts : public TileCounts {
public:
    // A creature with no entry counts as having no tiles.
    int32_t CountTilesOf(const Creature& creature) const override
    {
        const auto found = mTiles.find(&creature);
        return found == mTiles.end() ? 0 : found->second;
    }
    // Sums the tiles of every creature at the given level, so items sharing one level are counted
    // together.
    int32_t CountTilesOfLevel(const int32_t level) const override
    {
        int32_t count = 0;
        for (const auto& [creature, tiles] : mTiles) {
            if (creature->mLevel == level)
                count += tiles;
        }
        return count;
    }
    // Any tile of a creature at LEVEL_HUNTER counts as a hunter tile.
    bool HasHunterTile() const override { return CountTilesOfLevel(Creature::LEVEL_HUNTER) > 0; }

    std::map<const Creature*, int32_t> mTiles;
};

// The tundra with all four items, each accepted whenever it is drawn and may be dealt.
class HabitatPickTest : public HabitatTest {
protected:
    // Each pick test repeats over this many seeds so that the rarer branches are reached.
    static constexpr uint32_t kSeeds = 400;

    HabitatPickTest()
    {
        mTorch = Add("torch", Creature::LEVEL_ITEM);
        mShuffle = Add("shuffle", Creature::LEVEL_ITEM);
        mHunter = Add("hunter", Creature::LEVEL_HUNTER);
        // Every creature, the items and hunter included, starts active with a spawn chance of 100,
        // so nothing drawn is turned down for its chance.
        for (const auto& creature : mHabitat.mCreatures) {
            creature->mActive = true;
            creature->mSpawnChance = 100;
        }
    }

    Creature* mTorch;
    Creature* mShuffle;
    Creature* mHunter;
    FakeTileCounts mBoard;
};

TEST_F(HabitatPickTest, TheRarestDealtCreatureComesOnADrawOf30OrLessAndTheEarlierOfEqualsWins)
{
    // Grass and the water are rarer still, but grass is not dealt in the stage and the
    // water is an item.
    mGrass->mActive = false;
    // The owl and the hare both have one tile; the owl was added first, so it wins the tie as the
    // rarest dealt creature.
    mBoard.mTiles = {{mFox, 2}, {mOwl, 1}, {mHare, 1}};
    int32_t rarestPicks = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        GameRandom probe(seed);
        // The probe replays the first draw of PickCreatureForCell: 30 or less on Next(99) takes
        // the rarest creature; otherwise the probe, having used that draw, goes on through
        // PickRandomCreature just as the real pick does.
        const bool takesRarest = probe.Next(99) <= 30;
        // Reseeding Zest::SRand before each call makes any draws from the runtime random repeat
        // between the expected pick and the real one.
        Zest::SRand(seed);
        const Creature* const expected = takesRarest ? mOwl : mHabitat.PickRandomCreature(probe, 2, &mBoard, false);
        rarestPicks += takesRarest ? 1 : 0;

        GameRandom random(seed);
        Zest::SRand(seed);
        EXPECT_EQ(mHabitat.PickCreatureForCell(random, 2, &mBoard, false), expected) << "seed " << seed;
    }
    // Confirms that the seed range took the rarest branch at least once.
    EXPECT_GT(rarestPicks, 0);
    GameRandom random(1);
    // With no board the pick returns null.
    EXPECT_EQ(mHabitat.PickCreatureForCell(random, 2, nullptr, false), nullptr);
}

TEST_F(HabitatPickTest, AStageThatDealsNoCreatureStillGetsATile)
{
    // Only an item may be dealt: the pick falls through to the random pick, which gives
    // the item or, as its last resort, the first creature of the list.
    mHabitat.ClearActiveCreatures();
    mWater->mActive = true;
    std::set<const Creature*> picked;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        GameRandom random(seed);
        Zest::SRand(seed);
        picked.insert(mHabitat.PickCreatureForCell(random, 0, &mBoard, false));
    }
    // Over the seeds both outcomes appear: the water when it is drawn, otherwise the fox, first in
    // the list.
    EXPECT_EQ(picked, (std::set<const Creature*>{mFox, mWater}));

    mWater->mActive = false;
    // With nothing active at all, every seed falls back to the fox.
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        GameRandom random(seed);
        ASSERT_EQ(mHabitat.PickCreatureForCell(random, 0, &mBoard, false), mFox) << "seed " << seed;
    }
}

TEST_F(HabitatPickTest, ItemsAreDealtOnlyUnderTheirCapsAndNeverIntoANewBoardsBottomRow)
{
    const std::set<const Creature*> allItems = {mWater, mTorch, mShuffle, mHunter};
    // The cases show the caps: fewer than three item tiles let every item come; three item tiles,
    // of one item or several, leave only the hunter; any hunter tile stops every item; on a new
    // board row 5 takes no items, while row 4, and row 5 on a refill, take all of them.
    const struct {
        const char* what;
        std::map<const Creature*, int32_t> tiles;
        int32_t row;
        bool initialFill;
        const Creature* inactive;
        std::set<const Creature*> dealtItems;
    } cases[] = {
        {"an empty board", {}, 0, false, nullptr, allItems},
        {"two level -1 items", {{mTorch, 1}, {mWater, 1}}, 0, false, nullptr, allItems},
        {"three level -1 items together", {{mTorch, 1}, {mWater, 1}, {mShuffle, 1}}, 0, false, nullptr, {mHunter}},
        {"three tiles of one item", {{mTorch, 3}}, 0, false, nullptr, {mHunter}},
        {"a hunter on the board", {{mHunter, 1}}, 0, false, nullptr, {}},
        {"a new board's bottom row", {}, 5, true, nullptr, {}},
        {"a new board's other rows", {}, 4, true, nullptr, allItems},
        {"a refill of the bottom row", {}, 5, false, nullptr, allItems},
        {"an item the stage does not deal", {}, 0, false, mWater, {mTorch, mShuffle, mHunter}},
    };
    for (const auto& [what, tiles, row, initialFill, inactive, dealtItems] : cases) {
        mBoard.mTiles = tiles;
        for (const auto& creature : mHabitat.mCreatures)
            creature->mActive = creature.get() != inactive && creature.get() != mGrass;
        std::set<const Creature*> dealt;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            GameRandom random(seed);
            Zest::SRand(seed);
            const Creature* const picked = mHabitat.PickRandomCreature(random, row, &mBoard, initialFill);
            ASSERT_NE(picked, nullptr) << what;
            // Items that come out are gathered for comparison; every other pick must be active and
            // of a level above 0.
            if (picked->IsItem())
                dealt.insert(picked);
            else
                EXPECT_TRUE(picked->mActive && picked->mLevel > 0) << what << ": " << picked->mName;
        }
        EXPECT_EQ(dealt, dealtItems) << what;
    }
}

TEST(HabitatResourcesTest, LoadingAHabitatGroupTakesItsBackAndTopPictures)
{
    Tests::FakeResources resources;
    Habitat habitat("Alaska");
    habitat.mResourceGroup = "Habitat_Alaska";

    // Loading the group also requests the back and top pictures of this habitat.
    EXPECT_TRUE(habitat.LoadResources(resources));
    EXPECT_EQ(resources.mLoadedGroups, (std::vector<std::string>{"Habitat_Alaska"}));
    EXPECT_EQ(Tests::IdOf(habitat.mBackImage), "IMAGE_HABITAT_ALASKA_BACK");
    EXPECT_EQ(Tests::IdOf(habitat.mTopImage), "IMAGE_HABITAT_ALASKA_TOP");
    EXPECT_EQ(resources.mFatalReports, 0);

    // Unloading deletes the group by the same name.
    habitat.UnloadResources(resources);
    EXPECT_EQ(resources.mDeletedGroups, (std::vector<std::string>{"Habitat_Alaska"}));
}

struct LoadFailureCase {
    const char* mWhat;
    const char* mFailingGroup;
    const char* mMissingImage;
};

TEST(HabitatResourcesTest, AGroupThatFailsOrLacksAPictureIsFatal)
{
    // Each case breaks one thing: the group load itself or one of three requested pictures, the
    // mini-game picture among them.
    const LoadFailureCase cases[] = {
        {"group fails", "Habitat_Arctic", ""},
        {"back missing", "", "IMAGE_HABITAT_ARCTIC_BACK"},
        {"top missing", "", "IMAGE_HABITAT_ARCTIC_TOP"},
        {"mini-game picture missing", "", "IMAGE_MINI_GAME_ARCTIC"},
    };
    for (const LoadFailureCase& c : cases) {
        Tests::FakeResources resources;
        resources.mFailingGroups.insert(c.mFailingGroup);
        resources.mMissingImages.insert(c.mMissingImage);
        Habitat habitat("Arctic");
        habitat.mResourceGroup = "Habitat_Arctic";
        // Any one failure makes LoadResources return false, report exactly one fatal error and
        // leave both picture fields null.
        EXPECT_FALSE(habitat.LoadResources(resources)) << c.mWhat;
        EXPECT_EQ(resources.mFatalReports, 1) << c.mWhat;
        EXPECT_EQ(habitat.mBackImage, nullptr) << c.mWhat;
        EXPECT_EQ(habitat.mTopImage, nullptr) << c.mWhat;
    }
}

TEST(HabitatResourcesTest, AnotherGroupIsLoadedWithoutPictures)
{
    Tests::FakeResources resources;
    Habitat habitat("Europe");
    habitat.mResourceGroup = "Habitat_Europe";
    EXPECT_TRUE(habitat.LoadResources(resources));
    EXPECT_EQ(resources.mLoadedGroups, (std::vector<std::string>{"Habitat_Europe"}));
    // This group loads, but no picture is requested for it and the back picture stays null.
    EXPECT_TRUE(resources.mRequestedImages.empty());
    EXPECT_EQ(habitat.mBackImage, nullptr);
}

} // namespace
