/*
 * Stores the name, level and both pictures; every other field keeps its in-class default.
 */
#include "game/model/Creature.h"

Creature::Creature(const std::string& name, const int32_t level, Zest::Image* const labelImage,
                   Zest::Image* const tileImage)
    : mLevel(level), mTileImage(tileImage), mLabelImage(labelImage), mName(name)
{
}
