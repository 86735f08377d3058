/*
 * Maps a resource group's name to the variables of that habitat's back and top pictures by a
 * case-sensitive linear search over the four habitat groups. The table holds the variables'
 * addresses, so the pictures are read through them only once extraction has filled them.
 */
#include "game/model/HabitatGroups.h"

#include "game/resources/Res.h"

namespace {

constexpr HabitatGroupIds kHabitatGroups[] = {
    {"Habitat_Amazon", &IMAGE_HABITAT_AMAZON_BACK, &IMAGE_HABITAT_AMAZON_TOP},
    {"Habitat_GrandCanyon", &IMAGE_HABITAT_GRANDCANYON_BACK, &IMAGE_HABITAT_GRANDCANYON_TOP},
    {"Habitat_Alaska", &IMAGE_HABITAT_ALASKA_BACK, &IMAGE_HABITAT_ALASKA_TOP},
    {"Habitat_Arctic", &IMAGE_HABITAT_ARCTIC_BACK, &IMAGE_HABITAT_ARCTIC_TOP},
};

} // namespace

const HabitatGroupIds* FindHabitatGroupIds(const std::string& group)
{
    for (const HabitatGroupIds& ids : kHabitatGroups) {
        if (group == ids.mGroup)
            return &ids;
    }
    return nullptr;
}
