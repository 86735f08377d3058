/*
 * Builds Alaska's fixed habitat content: eight creatures with their levels and their text and
 * picture keys, four power items each paired with a number, fourteen food links and six stages.
 * Every list names creatures by their NAME_ keys, so a key has to be spelled the same way in the
 * creature table, the food links and the goals to match. In every food pair the higher-level
 * creature comes first, predator before prey, which is FoodLink's order.
 */
#include "game/model/HabitatContent.h"
#include "game/model/Stage.h"

namespace {

// Local aliases that keep the stage rows short; because they sit in an anonymous namespace, each
// content file defines its own.
constexpr int32_t NC = StageGoal::NOT_COUNTED;
constexpr int32_t ON = Stage::POWER_ITEMS_ON;
constexpr int32_t OFF = Stage::POWER_ITEMS_OFF;

} // namespace

// FindFoodChains chains the red fox downwards because it is level 4. Each of its three preys eats
// something, which gives fox-squirrel-insects, fox-hare-insects and fox-owl-hare. FirstPrey takes
// the first pair in which a prey eats, so reordering these pairs can change the chains offered.
const HabitatContent& AlaskaContent()
{
    // Built on the first call and kept for the whole run, so every caller shares this one object.
    // Every stage but the last has item goals (water, torch, shuffle), power items ON and at least
    // one event. The last, MATCH_PAIRS, has none of these.
    static const HabitatContent content{
        "Alaska",
        3,
        "music/alaska.ogg",
        "Habitat_Alaska",
        "IMAGE_GAME_ALASKA_LABEL",
        {
            {"NAME_BLACKBEAR", "DESC_BLACKBEAR", 5, "IMAGE_TILE_BLACKBEAR", "IMAGE_TILE_BLACKBEAR_LABEL"},
            {"NAME_REDFOX", "DESC_REDFOX", 4, "IMAGE_TILE_REDFOX", "IMAGE_TILE_REDFOX_LABEL"},
            {"NAME_SNOWYOWL", "DESC_SNOWYOWL", 3, "IMAGE_TILE_SNOWYOWL", "IMAGE_TILE_SNOWYOWL_LABEL"},
            {"NAME_GROUNDSQUIRREL", "DESC_GROUNDSQUIRREL", 2, "IMAGE_TILE_GROUNDSQUIRREL",
             "IMAGE_TILE_GROUNDSQUIRREL_LABEL"},
            {"NAME_ARCTICHARE", "DESC_ARCTICHARE", 2, "IMAGE_TILE_ARCTICHARE", "IMAGE_TILE_ARCTICHARE_LABEL"},
            {"NAME_MOOSE", "DESC_MOOSE", 2, "IMAGE_TILE_MOOSE", "IMAGE_TILE_MOOSE_LABEL"},
            {"NAME_INSECTS", "DESC_INSECTS", 1, "IMAGE_TILE_INSECTS", "IMAGE_TILE_INSECTS_LABEL"},
            {"NAME_GRASS", "DESC_GRASS", 1, "IMAGE_TILE_GRASS", "IMAGE_TILE_GRASS_LABEL"},
        },
        {
            {&ITEM_TORCH, 76},
            {&ITEM_WATER, 73},
            {&ITEM_SHUFFLE, 40},
            {&ITEM_HUNTER, 60},
        },
        {
            {"NAME_BLACKBEAR", "NAME_MOOSE"},
            {"NAME_BLACKBEAR", "NAME_REDFOX"},
            {"NAME_BLACKBEAR", "NAME_GRASS"},
            {"NAME_BLACKBEAR", "NAME_INSECTS"},
            {"NAME_REDFOX", "NAME_GROUNDSQUIRREL"},
            {"NAME_REDFOX", "NAME_ARCTICHARE"},
            {"NAME_REDFOX", "NAME_SNOWYOWL"},
            {"NAME_GROUNDSQUIRREL", "NAME_INSECTS"},
            {"NAME_SNOWYOWL", "NAME_ARCTICHARE"},
            {"NAME_SNOWYOWL", "NAME_GROUNDSQUIRREL"},
            {"NAME_SNOWYOWL", "NAME_INSECTS"},
            {"NAME_ARCTICHARE", "NAME_INSECTS"},
            {"NAME_ARCTICHARE", "NAME_GRASS"},
            {"NAME_MOOSE", "NAME_GRASS"},
        },
        {
            // mode, goals, events, power items, highest frame shape, survivor chance
            {MODE_FOOD_CHAIN,
             {{"NAME_ARCTICHARE", 6}, {"NAME_REDFOX", 6}, {"NAME_INSECTS", NC}, {"water", NC}},
             {{EVENT_BANANAS, 9}},
             ON,
             1,
             80},
            {MODE_MATCH_SAME,
             {{"NAME_MOOSE", 6}, {"NAME_ARCTICHARE", 4}, {"NAME_GROUNDSQUIRREL", 6}, {"water", NC}, {"shuffle", NC}},
             {{EVENT_BANANAS, 12}},
             ON,
             6,
             80},
            {MODE_FOOD_CHAIN,
             {{"NAME_BLACKBEAR", 4}, {"NAME_REDFOX", 3}, {"NAME_ARCTICHARE", NC}, {"torch", NC}},
             {{EVENT_SPIDER_WEB, 7}},
             ON,
             2,
             80},
            {MODE_MATCH_SAME,
             {{"NAME_BLACKBEAR", 8}, {"NAME_REDFOX", 7}, {"NAME_SNOWYOWL", 7}, {"torch", NC}, {"water", NC}},
             {{EVENT_SPIDER_WEB, 18}, {EVENT_BANANAS, 17}},
             ON,
             6,
             80},
            {MODE_FOOD_CHAIN,
             {{"NAME_SNOWYOWL", 4}, {"NAME_GROUNDSQUIRREL", 4}, {"NAME_INSECTS", NC}, {"water", NC}},
             {{EVENT_BANANAS, 14}},
             ON,
             6,
             70},
            {MODE_MATCH_PAIRS, {{"NAME_BLACKBEAR", 3}, {"NAME_MOOSE", 3}}, {}, OFF, 1, 0},
        },
    };
    return content;
}
