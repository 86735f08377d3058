/*
 * Turns one habitat's content tables into a Habitat and hands it to the registry. BuildAllHabitats
 * does this for the four habitats in a fixed order, numbering them through registry.mBuildIndex.
 * Creatures and items are added first, and each is recorded in a local map under its name key or
 * item name. Food links and stage goals are then resolved through that map, so they must be built
 * after every creature. Registering finalizes the habitat and pairs its name with the running
 * build index.
 */
#include "game/model/HabitatBuilder.h"

#include "game/model/HabitatContent.h"
#include "game/model/HabitatRegistry.h"
#include "game/resources/ResourceGroupSource.h"

#include "framework/app/common/Assert.h"

#include <map>
#include <memory>

namespace {

// Creatures by name key and items by name, as the links and goals of the tables name them.
using CreatureKeys = std::map<std::string, Creature*>;

// Looks up a name key or item name from a link or goal. A key missing from the map trips the
// assert and otherwise gives null, which is passed on unchanged to AddFoodLink or AddGoal.
Creature* Resolve(const CreatureKeys& creatures, const char* const key)
{
    const auto found = creatures.find(key);
    ZEST_ASSERT(found != creatures.end());
    return found != creatures.end() ? found->second : nullptr;
}

void AddCreatures(Habitat& habitat, const HabitatContent& content, const TextLookup& getString,
                  ResourceGroupSource& resources, CreatureKeys& keys)
{
    for (const CreatureRow& row : content.mCreatures) {
        auto creature = std::make_unique<Creature>(getString(row.mNameKey), row.mLevel,
                                                   resources.GetImage(row.mLabelImage),
                                                   resources.GetImage(row.mTileImage));
        creature->mDescription = getString(row.mDescriptionKey);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        keys[row.mNameKey] = creature.get();
        habitat.AddCreature(std::move(creature));
    }
    // Items become Creature objects too, with no label image. They are keyed by the item's plain
    // name, so an item name equal to a creature's name key replaces that creature's map entry,
    // though both are still added to the habitat.
    for (const ItemRow& row : content.mItems) {
        auto item = std::make_unique<Creature>(row.mKind->mName, row.mKind->mLevel, nullptr,
                                               resources.GetImage(row.mKind->mTileImage));
        item->mSpawnChance = row.mSpawnChance;
        keys[row.mKind->mName] = item.get();
        habitat.AddCreature(std::move(item));
    }
}

void AddStages(Habitat& habitat, const HabitatContent& content, const CreatureKeys& keys)
{
    for (const StageRow& row : content.mStages) {
        Stage stage;
        for (const GoalRow& goal : row.mGoals)
            stage.AddGoal(Resolve(keys, goal.mCreature), goal.mCount);
        stage.mMode = row.mMode;
        stage.mPowerItems = row.mPowerItems;
        stage.mMaxFrameShape = row.mMaxFrameShape;
        stage.mPanicChance = row.mPanicChance;
        for (const EventRow& event : row.mEvents)
            stage.AddEvent(event.mKind, event.mChance);
        habitat.AddStage(stage);
    }
}

} // namespace

void BuildHabitat(const HabitatContent& content, HabitatRegistry& registry, const TextLookup& getString,
                  ResourceGroupSource& resources)
{
    auto habitat = std::make_unique<Habitat>(content.mName);
    // The index comes from the registry, so a direct BuildHabitat call uses whatever build index
    // the registry holds at that moment.
    habitat->mIndex = registry.mBuildIndex;
    habitat->mMusicFile = content.mMusicFile;
    habitat->mNumber = content.mNumber;
    habitat->mResourceGroup = content.mResourceGroup;
    habitat->mLabelImage = resources.GetImage(content.mLabelImage);

    CreatureKeys keys;
    AddCreatures(*habitat, content, getString, resources, keys);
    for (const FoodLinkRow& link : content.mFoodLinks)
        habitat->AddFoodLink(Resolve(keys, link.mPredator), Resolve(keys, link.mPrey));
    AddStages(*habitat, content, keys);

    // This replaces any habitat already registered under the same name, and RegisterHabitatName
    // then overwrites the name kept at the current build index.
    registry.RegisterHabitat(content.mName, std::move(habitat));
    registry.RegisterHabitatName(content.mName);
}

void BuildAllHabitats(HabitatRegistry& registry, const TextLookup& getString, ResourceGroupSource& resources)
{
    // Starting from 0 gives the four habitats indexes 0 to 3, even when they are built a second
    // time.
    registry.mBuildIndex = 0;
    for (const HabitatContent* const content :
         {&AmazonContent(), &GrandCanyonContent(), &AlaskaContent(), &ArcticContent()}) {
        BuildHabitat(*content, registry, getString, resources);
        // The index is counted up only after the build, so a habitat's mIndex and its name slot
        // share one value.
        ++registry.mBuildIndex;
    }
}
