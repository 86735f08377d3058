/*
 * Tests of Stage's goal counting on a fixture of three goals: fox (3), hare (2) and grass, which
 * is not counted. The owl is never a goal, so it stands for a creature outside the stage. Each
 * test counts or clears creatures, then checks the per-goal counts, AllGoalsDone, the completion
 * percent and the collected total. Those last two are measured against the targets that
 * ResetTargets copies from the starting counts.
 */
#include "game/model/Creature.h"
#include "game/model/Stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t NC = StageGoal::NOT_COUNTED;

// Three creatures and a stage that counts foxes and hares and deals grass.
class StageTest : public ::testing::Test {
protected:
    StageTest()
    {
        mStage.AddGoal(&mFox, 3);
        mStage.AddGoal(&mHare, 2);
        mStage.AddGoal(&mGrass, NC);
        // The targets are taken from the counts as they stand, so this must follow the last
        // AddGoal. The test that adds a fourth goal calls it again for that reason.
        mStage.ResetTargets();
    }

    std::vector<int32_t> Counts() const
    {
        std::vector<int32_t> counts;
        // Reads mGoals directly, so the vector follows AddGoal order: fox, hare, grass, then any
        // goal a test adds.
        for (const StageGoal& goal : mStage.mGoals)
            counts.push_back(goal.mCount);
        return counts;
    }

    Creature mFox{"Red Fox", 4, nullptr, nullptr};
    Creature mHare{"Arctic Hare", 2, nullptr, nullptr};
    Creature mGrass{"Grass", 1, nullptr, nullptr};
    Creature mOwl{"Snowy Owl", 3, nullptr, nullptr};
    Stage mStage;
};

TEST_F(StageTest, CountingTakesCollectedCreaturesOffTheirGoalUntilItIsMet)
{
    EXPECT_TRUE(mStage.CountCreature(&mFox));
    EXPECT_TRUE(mStage.CountCreature(&mFox));
    EXPECT_TRUE(mStage.CountCreature(&mFox));
    EXPECT_FALSE(mStage.CountCreature(&mFox)) << "a met goal does not count";
    EXPECT_FALSE(mStage.CountCreature(&mGrass)) << "an uncounted goal is skipped";
    EXPECT_FALSE(mStage.CountCreature(&mOwl)) << "no goal of that creature";
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 2, NC}));
    EXPECT_FALSE(mStage.AllGoalsDone());

    EXPECT_TRUE(mStage.CountCreature(&mHare));
    EXPECT_TRUE(mStage.CountCreature(&mHare));
    EXPECT_TRUE(mStage.AllGoalsDone()) << "the uncounted grass does not hold the stage open";
}

// Only the first goal of a creature is ever counted, even once it is met.
TEST_F(StageTest, ASecondGoalOfTheSameCreatureIsNeverReached)
{
    mStage.AddGoal(&mFox, 2);
    mStage.ResetTargets();
    // The first three counts bring the first fox goal to 0. The last two find it met and are
    // refused, so the added fox goal keeps its 2.
    for (int i = 0; i < 5; ++i)
        mStage.CountCreature(&mFox);
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 2, NC, 2}));
}

TEST_F(StageTest, ClearedCountsCompleteTheStageWhileTargetsKeepUncountedGoalsOut)
{
    mStage.ClearGoalCounts();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(mStage.AllGoalsDone());
    EXPECT_EQ(mStage.GetCompletionPercent(), 100);
    EXPECT_EQ(mStage.GetCollectedTotal(), 5) << "the grass's target is -1 and stays out";
}

struct CompletionCase {
    int32_t mFoxesCollected;
    int32_t mHaresCollected;
    int32_t mPercent;
    int32_t mTotal;
};

TEST_F(StageTest, CompletionIsTheTruncatedMeanOfEachCountedGoalsShare)
{
    // The percent averages collected over target for the fox (target 3) and the hare (target 2),
    // leaving the grass out. For example, {2, 1} gives 66.67 and 50, whose mean 58.33 truncates to
    // 58. The total adds up what was collected: 2 + 1 = 3.
    const CompletionCase cases[] = {
        {0, 0, 0, 0},
        {1, 0, 16, 1},  // 33.33 / 2
        {1, 1, 41, 2},  // (33.33 + 50) / 2
        {2, 1, 58, 3},  // (66.67 + 50) / 2
        {3, 1, 75, 4},
        {3, 2, 100, 5},
    };
    for (const CompletionCase& c : cases) {
        // A copy, so every row starts from the fixture's untouched counts.
        Stage stage = mStage;
        for (int i = 0; i < c.mFoxesCollected; ++i)
            stage.CountCreature(&mFox);
        for (int i = 0; i < c.mHaresCollected; ++i)
            stage.CountCreature(&mHare);
        EXPECT_EQ(stage.GetCompletionPercent(), c.mPercent)
            << c.mFoxesCollected << " foxes, " << c.mHaresCollected << " hares";
        EXPECT_EQ(stage.GetCollectedTotal(), c.mTotal);
    }
}

TEST_F(StageTest, ActivatingLetsEveryGoalCreatureBeDealt)
{
    mStage.ActivateCreatures();
    EXPECT_TRUE(mFox.mActive);
    EXPECT_TRUE(mHare.mActive);
    EXPECT_TRUE(mGrass.mActive) << "uncounted goals are dealt too";
    EXPECT_FALSE(mOwl.mActive);
}

// A saved game may name a creature that the habitat no longer has: its goal holds null.
TEST_F(StageTest, AGoalWithoutItsCreatureIsPassedOver)
{
    Stage stage;
    stage.AddGoal(nullptr, 4);
    stage.AddGoal(&mFox, 1);
    stage.ResetTargets();

    stage.ActivateCreatures();
    EXPECT_TRUE(mFox.mActive);
    EXPECT_FALSE(stage.CountCreature(nullptr));
    EXPECT_EQ(stage.mGoals[0].mCount, 4);
    EXPECT_EQ(stage.GetCompletionPercent(), 0);

    EXPECT_TRUE(stage.CountCreature(&mFox));
    EXPECT_TRUE(stage.AllGoalsDone()) << "a goal nobody can collect must not hold the stage open";
    EXPECT_EQ(stage.GetCompletionPercent(), 100);
    EXPECT_EQ(stage.GetCollectedTotal(), 1);
}

// Targets come back from saved games as they were written.
TEST_F(StageTest, DamagedTargetsNeitherDivideByZeroNorReadPastTheGoals)
{
    Stage stage;
    stage.AddGoal(&mFox, 0);
    stage.AddGoal(&mHare, 2);
    // One target for two goals. The hare has no target entry and reads as NC, and the fox's zero
    // target must not be divided by. That leaves 100 percent and a total of 0.
    stage.mGoalTargets = {0};
    EXPECT_EQ(stage.GetGoalTarget(1), NC);
    EXPECT_EQ(stage.GetCompletionPercent(), 100);
    EXPECT_EQ(stage.GetCollectedTotal(), 0);
}

} // namespace
