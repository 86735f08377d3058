/*
 * Tests the habitat registry over the four habitats that BuildAllHabitats registers, with each
 * text key returned unchanged as its text. The fixture builds them into a registry that shares the
 * fixture's fake resources. The tests check lookups by name and index, creature lookups through a
 * habitat, replacement of a registered name, and resource groups loaded and deleted through the
 * fake. A separate table-driven test writes the registry's build index by hand before each name
 * registration to check which index counts as the first.
 */
#include "game/model/HabitatBuilder.h"
#include "game/model/HabitatRegistry.h"

#include "tests/game/model/FakeResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The four habitats built with each string key as its own text.
class HabitatRegistryTest : public ::testing::Test {
protected:
    // The identity lambda makes every text equal to its key, which is why creature lookups below
    // use keys such as NAME_JAGUAR.
    HabitatRegistryTest() { BuildAllHabitats(mRegistry, [](const std::string& key) { return key; }, mResources); }

    Tests::FakeResources mResources;
    // Declared after mResources, so the registry is given an already constructed fake; members are
    // initialized in declaration order.
    HabitatRegistry mRegistry{mResources};
};

TEST_F(HabitatRegistryTest, NamesAndIndexesFollowTheBuildOrder)
{
    const std::vector<std::string> names = {"Amazon", "Grand Canyon", "Alaska", "Arctic"};
    ASSERT_EQ(mRegistry.GetHabitatCount(), 4);
    // After four builds the build index reads 4, one past the last index handed out.
    EXPECT_EQ(mRegistry.mBuildIndex, 4);
    for (int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(mRegistry.GetHabitatNameByIndex(index), names[index]);
        EXPECT_EQ(mRegistry.GetHabitatIndexByName(names[index]), index);
        const Habitat* const habitat = mRegistry.GetHabitat(names[index]);
        ASSERT_NE(habitat, nullptr) << names[index];
        EXPECT_EQ(habitat->mIndex, index);
    }
    EXPECT_EQ(mRegistry.GetFirstHabitatIndex(), 0);
}

TEST_F(HabitatRegistryTest, UnknownNamesAndIndexesFindNothing)
{
    // Indexes past the end, negative or far out of range all give the text "empty" rather than
    // failing.
    for (const int32_t index : {4, -1, 10})
        EXPECT_EQ(mRegistry.GetHabitatNameByIndex(index), "empty") << index;
    // Name lookups are exact: a difference in case, the empty name and the "empty" text returned
    // for bad indexes all find nothing.
    for (const char* const name : {"Europe", "alaska", "Grand canyon", "", "empty"}) {
        EXPECT_EQ(mRegistry.GetHabitatIndexByName(name), -1) << name;
        EXPECT_EQ(mRegistry.GetHabitat(name), nullptr) << name;
    }
}

TEST_F(HabitatRegistryTest, CreaturesAreFoundThroughTheirHabitat)
{
    const Creature* const jaguar = mRegistry.FindCreature("Amazon", "NAME_JAGUAR");
    ASSERT_NE(jaguar, nullptr);
    EXPECT_EQ(jaguar->mIndex, 1);
    EXPECT_NE(mRegistry.FindCreature("Arctic", "hunter"), nullptr);
    // A creature is looked up only inside the named habitat, so a key that exists in another
    // habitat still gives null.
    EXPECT_EQ(mRegistry.FindCreature("Amazon", "NAME_MOOSE"), nullptr) << "a creature of another habitat";
    EXPECT_EQ(mRegistry.FindCreature("Atlantis", "NAME_JAGUAR"), nullptr) << "a habitat that does not exist";
    EXPECT_EQ(mRegistry.FindCreature("Amazon", "unknown"), nullptr);
}

TEST_F(HabitatRegistryTest, ASecondRegistrationUnderANameReplacesAndFinalizesIt)
{
    // The replacement holds one creature with one goal of 9; registering it must finalize it,
    // setting its goal total to 9, and must drop the jaguar of the built Amazon.
    auto replacement = std::make_unique<Habitat>("Amazon");
    auto creature = std::make_unique<Creature>("Sloth", 2, nullptr, nullptr);
    Creature* const sloth = creature.get();
    replacement->AddCreature(std::move(creature));
    Stage stage;
    stage.AddGoal(sloth, 9);
    replacement->AddStage(stage);
    Habitat* const added = replacement.get();

    mRegistry.RegisterHabitat("Amazon", std::move(replacement));
    EXPECT_EQ(mRegistry.GetHabitat("Amazon"), added);
    EXPECT_EQ(added->mTotalGoals, 9);
    EXPECT_EQ(mRegistry.FindCreature("Amazon", "NAME_JAGUAR"), nullptr);
}

TEST_F(HabitatRegistryTest, HabitatResourcesAreLoadedAndReleasedByName)
{
    mRegistry.LoadHabitatResources("Grand Canyon");
    // Loading by the name Grand Canyon loads the habitat's group Habitat_GrandCanyon and fills its
    // back picture.
    EXPECT_EQ(mResources.mLoadedGroups, (std::vector<std::string>{"Habitat_GrandCanyon"}));
    EXPECT_EQ(Tests::IdOf(mRegistry.GetHabitat("Grand Canyon")->mBackImage), "IMAGE_HABITAT_GRANDCANYON_BACK");
    mRegistry.UnloadHabitatResources("Grand Canyon");
    EXPECT_EQ(mResources.mDeletedGroups, (std::vector<std::string>{"Habitat_GrandCanyon"}));

    // Both calls ignore an unknown name: no group is loaded or deleted and no fatal report is
    // made.
    mRegistry.LoadHabitatResources("Atlantis");
    mRegistry.UnloadHabitatResources("Atlantis");
    EXPECT_EQ(mResources.mLoadedGroups.size(), 1u) << "an unknown name loads nothing";
    EXPECT_EQ(mResources.mDeletedGroups.size(), 1u);
    EXPECT_EQ(mResources.mFatalReports, 0);
}

struct FirstIndexCase {
    std::vector<int32_t> mRegistered;
    int32_t mFirst;
};

TEST(HabitatRegistryIndexTest, TheFirstIndexIsTheSmallestRegisteredUpToTen)
{
    // Each case lists the indexes registered in order and the expected first index: the smallest
    // registered index of 10 or less, or -1 when none qualifies, as with 11 alone.
    const FirstIndexCase cases[] = {
        {{}, -1},
        {{3}, 3},
        {{5, 2}, 2},
        {{10}, 10},
        {{11}, -1},
        {{11, 7}, 7},
    };
    for (const FirstIndexCase& c : cases) {
        Tests::FakeResources resources;
        HabitatRegistry registry(resources);
        for (const int32_t index : c.mRegistered) {
            // Writing mBuildIndex before each RegisterHabitatName makes that name register under
            // the chosen index without building a habitat.
            registry.mBuildIndex = index;
            registry.RegisterHabitatName("Habitat " + std::to_string(index));
        }
        EXPECT_EQ(registry.GetFirstHabitatIndex(), c.mFirst) << ::testing::PrintToString(c.mRegistered);
    }
}

} // namespace
