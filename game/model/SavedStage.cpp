/*
 * Writes and reads the saved form of a Stage in the field order that SavedStage.h lays out.
 * ReadStage must read the fields WriteStage writes in the same order, or every field after the
 * first mismatch is misread. Goals are stored by creature name and found again through the habitat
 * registry on reading. Damage is left to the SaveFileReader's flag, which the caller checks after
 * the whole record.
 */
#include "game/model/SavedStage.h"

#include "framework/app/common/Buffer.h"
#include "game/model/Creature.h"
#include "game/model/HabitatRegistry.h"
#include "game/model/SaveFileReader.h"
#include "game/model/Stage.h"

#include <algorithm>

namespace {

const char* const kNoCreatureName = "unknown";

} // namespace

void WriteStage(Zest::Buffer& buffer, const Stage& stage)
{
    buffer.WriteLong(stage.GetGoalCount());
    for (int32_t i = 0; i < stage.GetGoalCount(); ++i) {
        const StageGoal goal = stage.GetGoal(i);
        // A null creature is written as kNoCreatureName, which ReadStage maps back to a null
        // creature.
        buffer.WriteString(goal.mCreature != nullptr ? goal.mCreature->GetName() : kNoCreatureName);
        buffer.WriteLong(goal.mCount);
        // GetGoalTarget gives NOT_COUNTED for a goal past the end of the targets list, so every
        // written goal carries a target.
        buffer.WriteLong(stage.GetGoalTarget(i));
    }
    buffer.WriteLong(stage.mIndex);
    buffer.WriteLong(stage.mExtraB);
    buffer.WriteLong(stage.mExtraA);
    buffer.WriteBoolean(stage.mPending);
    buffer.WriteLong(stage.mMode);
    buffer.WriteLong(stage.mPlateKind);
    buffer.WriteLong(stage.mPanicChance);
    buffer.WriteLong(stage.mMaxFrameShape);
    buffer.WriteLong(stage.mPowerItems);
    // The event block is written only when power items are on. ReadStage branches on the same
    // value, so the two stay aligned.
    if (stage.mPowerItems == Stage::POWER_ITEMS_OFF)
        return;
    // The two lists grow together; the count covers what both hold, so the file always
    // carries as many chances as kinds.
    const size_t eventCount = std::min(stage.mEventKinds.size(), stage.mEventChances.size());
    buffer.WriteLong(static_cast<int32_t>(eventCount));
    for (size_t i = 0; i < eventCount; ++i)
        buffer.WriteLong(stage.mEventKinds[i]);
    for (size_t i = 0; i < eventCount; ++i)
        buffer.WriteLong(stage.mEventChances[i]);
}

Stage ReadStage(SaveFileReader& reader, const std::string& habitatName, const HabitatRegistry& habitats)
{
    Stage stage;
    const int32_t goalCount = reader.ReadCount();
    // Testing IsDamaged stops a huge count from an edited file from looping through empty reads.
    for (int32_t i = 0; i < goalCount && !reader.IsDamaged(); ++i) {
        const std::string name = reader.ReadString();
        const int32_t count = reader.ReadLong();
        const int32_t target = reader.ReadLong();
        // A name the habitat no longer holds gives a null creature through FindCreature, the same
        // as "unknown".
        Creature* const creature = name == kNoCreatureName ? nullptr : habitats.FindCreature(habitatName, name);
        stage.AddGoal(creature, count);
        stage.mGoalTargets.push_back(target);
    }
    stage.mIndex = reader.ReadLong();
    stage.mExtraB = reader.ReadLong();
    stage.mExtraA = reader.ReadLong();
    stage.mPending = reader.ReadBoolean();
    stage.mMode = reader.ReadLong();
    stage.mPlateKind = reader.ReadLong();
    stage.mPanicChance = reader.ReadLong();
    stage.mMaxFrameShape = reader.ReadLong();
    stage.mPowerItems = reader.ReadLong();
    if (stage.mPowerItems == Stage::POWER_ITEMS_OFF)
        return stage;
    // A count of 0 or less has no entries after it.
    const int32_t eventCount = reader.ReadLong();
    for (int32_t i = 0; i < eventCount && !reader.IsDamaged(); ++i)
        stage.mEventKinds.push_back(reader.ReadLong());
    for (int32_t i = 0; i < eventCount && !reader.IsDamaged(); ++i)
        stage.mEventChances.push_back(reader.ReadLong());
    return stage;
}
