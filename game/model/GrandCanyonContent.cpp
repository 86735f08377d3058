/*
 * Builds the content description of the Grand Canyon habitat, in the order name, number 2, music,
 * resource group, label picture, creatures, power items, food pairs and stages. It does so once
 * and hands back the same object on every call.
 */
#include "game/model/HabitatContent.h"
#include "game/model/Stage.h"

namespace {

// Short aliases keep each stage row readable.
constexpr int32_t NC = StageGoal::NOT_COUNTED;
constexpr int32_t ON = Stage::POWER_ITEMS_ON;

} // namespace

// Every name used in the food pairs and in the creature goals is one of the nine creature keys
// listed; the rabbit's key is NAME_RABBIT_GC. The goals "hunter" and "torch" are not creature
// keys.
const HabitatContent& GrandCanyonContent()
{
    // A function-local static is built on the first call, and C++ makes that initialization happen
    // once even across threads. Counting only the numbered goals, the five stages ask for 12, 11,
    // 13, 8 and 24, which makes 68 in all.
    static const HabitatContent content{
        "Grand Canyon",
        2,
        "music/grandcanyon.ogg",
        "Habitat_GrandCanyon",
        "IMAGE_GAME_GRANDCANYON_LABEL",
        {
            {"NAME_EAGLE", "DESC_BALDEAGLE", 5, "IMAGE_TILE_EAGLE", "IMAGE_TILE_EAGLE_LABEL"},
            {"NAME_RATTLESNAKE", "DESC_RATTLESNAKE", 3, "IMAGE_TILE_SNAKE", "IMAGE_TILE_SNAKE_LABEL"},
            {"NAME_COUGAR", "DESC_COUGAR", 5, "IMAGE_TILE_COUGAR", "IMAGE_TILE_COUGAR_LABEL"},
            {"NAME_COYOTE", "DESC_COYOTE", 4, "IMAGE_TILE_COYOTE", "IMAGE_TILE_COYOTE_LABEL"},
            {"NAME_INSECTS", "DESC_INSECTS", 1, "IMAGE_TILE_INSECTS", "IMAGE_TILE_INSECTS_LABEL"},
            {"NAME_RABBIT_GC", "DESC_RABBIT", 2, "IMAGE_TILE_RABBIT", "IMAGE_TILE_RABBIT_LABEL"},
            {"NAME_RACCOON", "DESC_RACCOON", 2, "IMAGE_TILE_RACCOON", "IMAGE_TILE_RACCOON_LABEL"},
            {"NAME_ELK", "DESC_ELK", 2, "IMAGE_TILE_DEER", "IMAGE_TILE_DEER_LABEL"},
            {"NAME_GRASS", "DESC_GRASS", 1, "IMAGE_TILE_GRASS", "IMAGE_TILE_GRASS_LABEL"},
        },
        {
            {&ITEM_TORCH, 80},
            {&ITEM_WATER, 70},
            {&ITEM_SHUFFLE, 85},
            {&ITEM_HUNTER, 40},
        },
        {
            {"NAME_EAGLE", "NAME_RATTLESNAKE"},
            {"NAME_EAGLE", "NAME_RABBIT_GC"},
            {"NAME_COYOTE", "NAME_ELK"},
            {"NAME_COYOTE", "NAME_RABBIT_GC"},
            {"NAME_COYOTE", "NAME_RATTLESNAKE"},
            {"NAME_COYOTE", "NAME_RACCOON"},
            {"NAME_COYOTE", "NAME_INSECTS"},
            {"NAME_COYOTE", "NAME_GRASS"},
            {"NAME_COUGAR", "NAME_COYOTE"},
            {"NAME_COUGAR", "NAME_RABBIT_GC"},
            {"NAME_COUGAR", "NAME_ELK"},
            {"NAME_COUGAR", "NAME_RACCOON"},
            {"NAME_RACCOON", "NAME_INSECTS"},
            {"NAME_RABBIT_GC", "NAME_GRASS"},
            {"NAME_RATTLESNAKE", "NAME_RABBIT_GC"},
            {"NAME_ELK", "NAME_GRASS"},
        },
        {
            // mode, goals, events, power items, highest frame shape, survivor chance
            {MODE_FOOD_CHAIN, {{"NAME_EAGLE", 6}, {"NAME_RABBIT_GC", 6}, {"NAME_GRASS", NC}}, {}, ON, 1, 0},
            {MODE_MATCH_SAME,
             {{"NAME_COYOTE", 3}, {"NAME_EAGLE", 5}, {"NAME_RATTLESNAKE", 3}, {"hunter", NC}},
             {},
             ON,
             6,
             0},
            {MODE_MATCH_SAME,
             {{"NAME_ELK", 4}, {"NAME_RACCOON", 4}, {"NAME_EAGLE", 5}, {"torch", NC}},
             {{EVENT_SPIDER_WEB, 12}},
             ON,
             6,
             0},
            {MODE_FOOD_CHAIN, {{"NAME_COUGAR", 4}, {"NAME_ELK", 4}, {"NAME_GRASS", NC}}, {}, ON, 6, 0},
            {MODE_MATCH_SAME,
             {{"NAME_RACCOON", 10}, {"NAME_EAGLE", 8}, {"NAME_RABBIT_GC", 6}, {"torch", NC}},
             {{EVENT_SPIDER_WEB, 14}},
             ON,
             1,
             2},
        },
    };
    // The reference stays valid until the program exits.
    return content;
}
