/*
 * Checks a profile's saved stage and board against the bounds play relies on, and replaces a saved
 * game that fails with a fresh start of its stage. IsSavedGamePlayable joins two checks. The stage
 * check bounds list sizes, goal numbers, chances and mode. The board check bounds the frame places
 * and counts hunters, using the habitat registry. DropSavedGame then resets only the stage and
 * board fields. ProfileStore's record reader calls the check and, on failure, the drop.
 */
#include "game/model/SavedGameCheck.h"

#include "game/model/Creature.h"
#include "game/model/Habitat.h"
#include "game/model/HabitatRegistry.h"
#include "game/model/PlayerProfile.h"
#include "game/model/Stage.h"

#include <algorithm>
#include <vector>

namespace {

bool IsWithin(const int32_t value, const int32_t lowest, const int32_t highest)
{
    return value >= lowest && value <= highest;
}

bool IsGoalNumber(const int32_t value)
{
    return value == StageGoal::NOT_COUNTED || IsWithin(value, 0, Stage::kMostGoalCount);
}

bool IsChance(const int32_t percent) { return IsWithin(percent, 0, Stage::kCertainChance); }

bool IsBoardCell(const int32_t cell) { return IsWithin(cell, 0, PlayerProfile::kBoardCells - 1); }

bool IsFramePlace(const int32_t cell) { return cell == PlayerProfile::NO_FRAME || IsBoardCell(cell); }

bool IsSavedStagePlayable(const Stage& stage)
{
    const auto most = [](const int32_t bound) { return static_cast<size_t>(bound); };
    // List sizes are compared against the stage's bounds before any element is checked.
    if (stage.mGoals.size() > most(Stage::kMostGoals) || stage.mGoalTargets.size() > most(Stage::kMostGoals) ||
        stage.mEventKinds.size() > most(Stage::kMostEvents) || stage.mEventChances.size() > most(Stage::kMostEvents))
        return false;
    const bool countsKnown = std::all_of(stage.mGoals.begin(), stage.mGoals.end(),
                                         [](const StageGoal& goal) { return IsGoalNumber(goal.mCount); });
    // The mode test treats the modes as one inclusive run of values from MODE_FOOD_CHAIN to
    // MODE_MATCH_SEARCH.
    return countsKnown && std::all_of(stage.mGoalTargets.begin(), stage.mGoalTargets.end(), IsGoalNumber) &&
           std::all_of(stage.mEventChances.begin(), stage.mEventChances.end(), IsChance) &&
           IsChance(stage.mPanicChance) && IsWithin(stage.mMode, MODE_FOOD_CHAIN, MODE_MATCH_SEARCH);
}

bool IsSavedBoardPlayable(const PlayerProfile& profile, const HabitatRegistry& habitats)
{
    // The writer pads a short list of frame cells with NO_FRAME, which frames nothing.
    if (!IsFramePlace(profile.mFrameAnchor) ||
        !std::all_of(profile.mFrameCells.begin(), profile.mFrameCells.end(), IsFramePlace))
        return false;
    // A hunter's jump holds the board until it ends, and play never deals a second hunter
    // while one is on the board.
    const auto hunters = std::count_if(profile.mTiles.begin(), profile.mTiles.end(), [&](const SavedTile& tile) {
        // A tile whose creature name the habitat does not hold counts as no hunter, so unknown
        // names never fail this check.
        const Creature* const creature = habitats.FindCreature(profile.mHabitatName, tile.mCreatureName);
        return creature != nullptr && creature->mLevel == Creature::LEVEL_HUNTER;
    });
    return hunters <= 1;
}

} // namespace

bool IsSavedGamePlayable(const PlayerProfile& profile, const HabitatRegistry& habitats)
{
    return IsSavedStagePlayable(profile.mStage) && IsSavedBoardPlayable(profile, habitats);
}

void DropSavedGame(PlayerProfile& profile, const HabitatRegistry& habitats)
{
    const Habitat* const habitat = habitats.GetHabitat(profile.mHabitatName);
    // An unknown habitat gives 0 stages, so isStage rejects every index and the profile gets a
    // default Stage.
    const int32_t stageCount = habitat != nullptr ? static_cast<int32_t>(habitat->mStages.size()) : 0;
    const auto isStage = [stageCount](const int32_t index) { return index >= 0 && index < stageCount; };
    // The profile keeps the stage's index twice; either names the stage to start afresh.
    const int32_t index = isStage(profile.mStage.mIndex) ? profile.mStage.mIndex : profile.mStageIndex;
    if (isStage(index)) {
        profile.mStage = habitat->mStages[index];
        profile.mStage.mPending = true;
    } else {
        profile.mStage = Stage();
    }
    // Rewritten from the chosen stage, so both copies of the index agree afterwards.
    profile.mStageIndex = profile.mStage.mIndex;

    // The board of a new profile: every cell dealt afresh, no frame, the stage's own plates.
    profile.mTiles.fill(SavedTile());
    profile.mFrameShape = PlayerProfile::NO_FRAME;
    profile.mFrameAnchor = PlayerProfile::NO_FRAME;
    profile.mFrameCells.clear();
    // Filled from the chosen stage's plate kind, so this must come after the stage is chosen
    // above.
    profile.mPlates.fill(profile.mStage.mPlateKind);
    profile.mPlateBonusFlags.fill(false);
}
