/*
 * Builds the four habitats with a lookup that returns each key as its text, and with the fake
 * resource source. Every creature name, description and picture can then be compared directly with
 * the keys and ids in the content tables. ForEachHabitat pairs each table with the habitat
 * registered under its name and runs one rule for all four. The rules cover field-by-field
 * building, goals and links inside their habitat, predator levels and lists, and saved stages that
 * stay playable. Fixed per-habitat totals and the mini-game table are checked too.
 */
#include "game/model/HabitatBuilder.h"
#include "game/model/HabitatContent.h"
#include "game/model/HabitatRegistry.h"
#include "game/model/MiniGameEntry.h"
#include "game/model/PlayerProfile.h"
#include "game/model/SavedGameCheck.h"

#include "tests/game/model/FakeResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The four habitats built with each string key as its own text, so that a creature's name
// and description are its keys, and every picture is named by its id. Each rule below is
// checked for every habitat, against the table the habitat was built from.
class HabitatContentTest : public ::testing::Test {
protected:
    // The identity lookup makes a creature's name equal to its name key, which the field checks
    // below rely on.
    HabitatContentTest() { BuildAllHabitats(mRegistry, [](const std::string& key) { return key; }, mResources); }

    // Calls check(table, habitat) for each habitat with the table it was built from.
    template <typename Check>
    void ForEachHabitat(const Check& check) const
    {
        // The tables are listed in build order, which the check of habitat indexes 0 to 3 depends
        // on.
        for (const HabitatContent* const table :
             {&AmazonContent(), &GrandCanyonContent(), &AlaskaContent(), &ArcticContent()}) {
            SCOPED_TRACE(table->mName);
            const Habitat* const habitat = mRegistry.GetHabitat(table->mName);
            // An ASSERT here returns from ForEachHabitat, so the remaining habitats go unchecked
            // after a missing one.
            ASSERT_NE(habitat, nullptr);
            check(*table, *habitat);
        }
    }

    Tests::FakeResources mResources;
    HabitatRegistry mRegistry{mResources};
};

bool IsCreatureOf(const Habitat& habitat, const Creature* const creature)
{
    // Compares pointers, not names: a creature of another habitat that bears the same name does
    // not count.
    return std::any_of(habitat.mCreatures.begin(), habitat.mCreatures.end(),
                       [creature](const std::unique_ptr<Creature>& own) { return own.get() == creature; });
}

// Every field a builder sets comes from its row of the table, in the table's order.
TEST_F(HabitatContentTest, EachHabitatIsBuiltFromItsTable)
{
    int32_t buildIndex = 0;
    ForEachHabitat([&buildIndex](const HabitatContent& table, const Habitat& habitat) {
        EXPECT_EQ(habitat.mIndex, buildIndex++);
        EXPECT_EQ(habitat.mNumber, table.mNumber);
        EXPECT_EQ(habitat.mMusicFile, table.mMusicFile);
        EXPECT_EQ(habitat.mResourceGroup, table.mResourceGroup);
        EXPECT_EQ(Tests::IdOf(habitat.mLabelImage), table.mLabelImage);
        EXPECT_EQ(habitat.mCollectedGoals, 0);

        // Animals come first in mCreatures and items after them, so item rows are offset by the
        // number of animal rows.
        ASSERT_EQ(habitat.mCreatures.size(), table.mCreatures.size() + table.mItems.size());
        for (size_t i = 0; i < table.mCreatures.size(); ++i) {
            const CreatureRow& row = table.mCreatures[i];
            const Creature& creature = *habitat.mCreatures[i];
            SCOPED_TRACE(row.mNameKey);
            EXPECT_EQ(creature.mIndex, static_cast<int32_t>(i));
            EXPECT_EQ(creature.mName, row.mNameKey);
            EXPECT_EQ(creature.mDescription, row.mDescriptionKey);
            EXPECT_EQ(creature.mLevel, row.mLevel);
            EXPECT_FALSE(creature.IsItem());
            EXPECT_EQ(Tests::IdOf(creature.mTileImage), row.mTileImage);
            EXPECT_EQ(Tests::IdOf(creature.mLabelImage), row.mLabelImage);
            // Animals carry no spawn chance; only items take one from their row.
            EXPECT_EQ(creature.mSpawnChance, 0);
        }
        for (size_t i = 0; i < table.mItems.size(); ++i) {
            const ItemRow& row = table.mItems[i];
            const Creature& item = *habitat.mCreatures[table.mCreatures.size() + i];
            SCOPED_TRACE(row.mKind->mName);
            EXPECT_EQ(item.mIndex, static_cast<int32_t>(table.mCreatures.size() + i));
            EXPECT_EQ(item.mName, row.mKind->mName);
            // Items take name, level and tile from their kind, with no description and no label
            // picture.
            EXPECT_EQ(item.mDescription, "");
            EXPECT_EQ(item.mLevel, row.mKind->mLevel);
            EXPECT_TRUE(item.IsItem());
            EXPECT_EQ(Tests::IdOf(item.mTileImage), row.mKind->mTileImage);
            EXPECT_EQ(item.mLabelImage, nullptr);
            EXPECT_EQ(item.mSpawnChance, row.mSpawnChance);
        }

        ASSERT_EQ(habitat.mFoodLinks.size(), table.mFoodLinks.size());
        for (size_t i = 0; i < table.mFoodLinks.size(); ++i) {
            EXPECT_EQ(habitat.mFoodLinks[i].mPredator->mName, table.mFoodLinks[i].mPredator) << "link " << i;
            EXPECT_EQ(habitat.mFoodLinks[i].mPrey->mName, table.mFoodLinks[i].mPrey) << "link " << i;
        }

        ASSERT_EQ(habitat.mStages.size(), table.mStages.size());
        for (size_t i = 0; i < table.mStages.size(); ++i) {
            const StageRow& row = table.mStages[i];
            const Stage& stage = habitat.mStages[i];
            SCOPED_TRACE("stage " + std::to_string(i));
            EXPECT_EQ(stage.mIndex, static_cast<int32_t>(i));
            EXPECT_EQ(stage.mMode, row.mMode);
            EXPECT_EQ(stage.mPowerItems, row.mPowerItems);
            EXPECT_EQ(stage.mMaxFrameShape, row.mMaxFrameShape);
            EXPECT_EQ(stage.mPanicChance, row.mPanicChance);
            // A freshly built stage is pending and has no plate kind, shown as -1.
            EXPECT_TRUE(stage.mPending);
            EXPECT_EQ(stage.mPlateKind, -1);
            ASSERT_EQ(stage.mGoals.size(), row.mGoals.size());
            ASSERT_EQ(stage.mGoalTargets.size(), row.mGoals.size());
            for (size_t g = 0; g < row.mGoals.size(); ++g) {
                ASSERT_NE(stage.mGoals[g].mCreature, nullptr) << "goal " << g;
                EXPECT_EQ(stage.mGoals[g].mCreature->mName, row.mGoals[g].mCreature) << "goal " << g;
                EXPECT_EQ(stage.mGoals[g].mCount, row.mGoals[g].mCount) << "goal " << g;
                // Each goal's target starts at the goal's count.
                EXPECT_EQ(stage.mGoalTargets[g], row.mGoals[g].mCount) << "goal " << g;
            }
            ASSERT_EQ(stage.mEventKinds.size(), row.mEvents.size());
            ASSERT_EQ(stage.mEventChances.size(), row.mEvents.size());
            for (size_t e = 0; e < row.mEvents.size(); ++e) {
                EXPECT_EQ(stage.mEventKinds[e], row.mEvents[e].mKind) << "event " << e;
                EXPECT_EQ(stage.mEventChances[e], row.mEvents[e].mChance) << "event " << e;
            }
        }
    });
}

TEST_F(HabitatContentTest, EveryGoalNamesACreatureOfItsHabitat)
{
    ForEachHabitat([](const HabitatContent&, const Habitat& habitat) {
        for (const Stage& stage : habitat.mStages) {
            for (const StageGoal& goal : stage.mGoals)
                EXPECT_TRUE(IsCreatureOf(habitat, goal.mCreature)) << "stage " << stage.mIndex;
        }
    });
}

// A game saved in any stage of the game is kept when it is read back: no stage holds more
// than a saved stage may.
TEST_F(HabitatContentTest, AGameSavedInAnyStageIsOnePlayCanContinue)
{
    ForEachHabitat([this](const HabitatContent& table, const Habitat& habitat) {
        for (const Stage& stage : habitat.mStages) {
            PlayerProfile profile("Ann");
            profile.mHabitatName = table.mName;
            // The profile holds a copy of the stage as built, with all of its goals still to be
            // collected.
            profile.mStage = stage;
            EXPECT_TRUE(IsSavedGamePlayable(profile, mRegistry)) << "stage " << stage.mIndex;
        }
    });
}

// A link joins two animals of the habitat, never an item, and no two creatures are linked
// twice, in either direction.
TEST_F(HabitatContentTest, EveryLinkJoinsTwoAnimalsOfItsHabitat)
{
    ForEachHabitat([](const HabitatContent&, const Habitat& habitat) {
        for (size_t i = 0; i < habitat.mFoodLinks.size(); ++i) {
            const FoodLink& link = habitat.mFoodLinks[i];
            SCOPED_TRACE("link " + std::to_string(i));
            ASSERT_TRUE(IsCreatureOf(habitat, link.mPredator));
            ASSERT_TRUE(IsCreatureOf(habitat, link.mPrey));
            EXPECT_FALSE(link.mPredator->IsItem()) << link.mPredator->mName;
            EXPECT_FALSE(link.mPrey->IsItem()) << link.mPrey->mName;
            // A creature may not be linked to itself.
            EXPECT_NE(link.mPredator, link.mPrey) << link.mPrey->mName;
            // Each link is compared with every earlier one, both as given and reversed.
            for (size_t j = 0; j < i; ++j) {
                const FoodLink& earlier = habitat.mFoodLinks[j];
                EXPECT_FALSE((earlier.mPredator == link.mPredator && earlier.mPrey == link.mPrey) ||
                             (earlier.mPredator == link.mPrey && earlier.mPrey == link.mPredator))
                    << link.mPredator->mName << " and " << link.mPrey->mName << " are linked already";
            }
        }
    });
}

// Levels rise along the food web: a predator's level is strictly above its prey's.
TEST_F(HabitatContentTest, EveryPredatorStandsAboveItsPrey)
{
    ForEachHabitat([](const HabitatContent&, const Habitat& habitat) {
        for (const FoodLink& link : habitat.mFoodLinks) {
            // Strictly greater: prey and predator on the same level fail.
            EXPECT_GT(link.mPredator->mLevel, link.mPrey->mLevel)
                << link.mPredator->mName << " eats " << link.mPrey->mName;
        }
    });
}

// A creature's predators are exactly those linked as eating it, in link order, and its
// "eaten by" text names them so; items and top predators have none.
TEST_F(HabitatContentTest, PredatorListsFollowTheLinks)
{
    ForEachHabitat([](const HabitatContent&, const Habitat& habitat) {
        for (const std::unique_ptr<Creature>& creature : habitat.mCreatures) {
            std::vector<const Creature*> predators;
            std::string eatenBy;
            for (const FoodLink& link : habitat.mFoodLinks) {
                if (link.mPrey != creature.get())
                    continue;
                // Names are joined with ", " in link order; for two links with the same prey, from
                // A and then B, the text is "A, B".
                eatenBy += (predators.empty() ? "" : ", ") + link.mPredator->mName;
                predators.push_back(link.mPredator);
            }
            // The predator list is copied into a vector so it can be compared element by element,
            // in order, with the links.
            EXPECT_EQ(std::vector<const Creature*>(creature->mPredators.begin(), creature->mPredators.end()),
                      predators)
                << creature->mName;
            EXPECT_EQ(creature->mEatenByText, eatenBy) << creature->mName;
        }
    });
}

// One look at each table's size, so that a habitat cut short or built twice shows.
TEST_F(HabitatContentTest, CountsAndGoalTotalsAreThoseOfTheContent)
{
    // Creature counts include items; mTotalGoals is the habitat's own total.
    const struct {
        const char* mName;
        size_t mCreatures;
        size_t mFoodLinks;
        size_t mStages;
        int32_t mTotalGoals;
    } totals[] = {
        {"Amazon", 13, 18, 7, 75},
        {"Grand Canyon", 13, 16, 5, 68},
        {"Alaska", 12, 14, 6, 71},
        {"Arctic", 10, 4, 9, 149},
    };
    for (const auto& expected : totals) {
        SCOPED_TRACE(expected.mName);
        const Habitat* const habitat = mRegistry.GetHabitat(expected.mName);
        ASSERT_NE(habitat, nullptr);
        EXPECT_EQ(habitat->mCreatures.size(), expected.mCreatures);
        EXPECT_EQ(habitat->mFoodLinks.size(), expected.mFoodLinks);
        EXPECT_EQ(habitat->mStages.size(), expected.mStages);
        EXPECT_EQ(habitat->mTotalGoals, expected.mTotalGoals);
    }
}

TEST_F(HabitatContentTest, EachHabitatHasItsMiniGame)
{
    const std::vector<MiniGameEntry> table = BuildMiniGameTable();
    // One mini-game entry per habitat, matched to habitats by position.
    ASSERT_EQ(static_cast<int32_t>(table.size()), mRegistry.GetHabitatCount());
    // Entries 0 and 1 are spider games and entries 2 and 3 bear games.
    const int32_t kinds[] = {MiniGameEntry::KIND_SPIDERS, MiniGameEntry::KIND_SPIDERS, MiniGameEntry::KIND_BEARS,
                             MiniGameEntry::KIND_BEARS};
    const int32_t waves[] = {3, 4, 3, 3};
    for (size_t index = 0; index < table.size(); ++index) {
        EXPECT_EQ(table[index].mKind, kinds[index]) << index;
        EXPECT_EQ(table[index].mWaves, waves[index]) << index;
        // Spider games have 8 per wave and bear games 0.
        EXPECT_EQ(table[index].mPerWave, table[index].mKind == MiniGameEntry::KIND_SPIDERS ? 8 : 0) << index;
    }
}

} // namespace
