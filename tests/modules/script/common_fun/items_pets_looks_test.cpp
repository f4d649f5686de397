// Item, pet and player-look queries of script/common_fun.
#include <gtest/gtest.h>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Checks item, pet and player-look queries by replacing the script's data tables with small ones
// and comparing results and log lines call by call. Most cases run against this one set of rows,
// in which an id is either fully filled, empty or absent, so that stored values, defaults and
// misses can be told apart. The later tests swap in other tables to show which lookup a miss comes
// from and that rows are not remembered between calls. Item 2 is the gold item, and rows 9 to 11
// hold the icons of its three heap sizes.
constexpr std::string_view kRows = R"(
text_info = {common_fun_3 = " R]"}
gdItems = {
	[2] = {icon = "gold.png", name = "Gold"},
	[5] = {anim = "w_5", cate = 3, class = 2, datas = "5|6", datax = 1011, datay = 4, exweapon = 60001, gender = 2,
		icon = "i5.png", name = "Sword", rebornlvl = 1, req_level = 40, skillid = 1001, type = 7},
	[6] = {},
	[9] = {icon = "heap_s.png"}, [10] = {icon = "heap_m.png"}, [11] = {icon = "heap_l.png"},
	["5"] = {name = "under a text key"},
}
gdPets = {
	[7] = {anim = {n = "p_n", s = "p_s"}},
	[8] = {},
	[9] = {anim = {n = "only_n"}},
}
)";

// Shared by every query that goes through the item getter: the line names cb_get_item_data even
// when another function was called.
const std::string kNoItem = "cb_get_item_data, unknown sid:\t";
const Values kWhite = {255, 255, 255};

// Puts the tag ahead of the three colour parts, matching the four results of the reborn query.
Values with_tag(const char* tag, int r, int g, int b) { return {tag, r, g, b}; }

using ItemPetLookQueries = QueryTest;

// Text ids are misses even where a text key exists: the rows hold one under "5", yet asking for
// "5" gives nil and a line. Gold takes row 9 below 100, row 10 from 100 and row 11 from 1000, so
// 999.5 is still the middle heap; an amount that is missing or text gives the small one. A pet
// uses its s sheet for any number above 0, hence 0.5 picks "p_s" and -1 picks "p_n".
TEST_F(ItemPetLookQueries, EveryQueryGivesItsResultsDefaultsAndLines) {
    use_rows(kRows);
    // Fractions matter in several queries. The guild item query takes 1 and below, or no argument,
    // as the first item and 4 and above as the last, but 1.5 matches no step and gives 0. The
    // reborn tag is put together from "[", the number and the text " R]" from text_info, so 1.5
    // still gets "[1.5 R]" but stays white, while 0, negatives and text get no tag. The dog
    // colours likewise fall back to white for 2.5.
    std::vector<QueryCase> cases = {
        // Record getters: the row itself; a miss logs the message and the id as received.
        {"cb_get_item_data", {5}, {row("gdItems", 5)}, {}},
        {"cb_get_item_data", {999}, {Value()}, {kNoItem + "999"}},
        {"cb_get_item_data", {"5"}, {Value()}, {kNoItem + "5"}},
        {"cb_get_item_data", {5.5}, {Value()}, {kNoItem + "5.5"}},
        {"cb_get_item_data", {}, {Value()}, {kNoItem + "nil"}},
        {"cb_get_pet_data", {7}, {row("gdPets", 7)}, {}},
        {"cb_get_pet_data", {70}, {Value()}, {"cb_get_pet_data, unknown petid:\t70"}},
        {"cb_get_pet_data", {"7"}, {Value()}, {"cb_get_pet_data, unknown petid:\t7"}},

        // Gold shows the heap its amount makes; every other item its own icon.
        {"cb_get_item_icon_with_count", {2, 99}, {"heap_s.png"}, {}},
        {"cb_get_item_icon_with_count", {2, 100}, {"heap_m.png"}, {}},
        {"cb_get_item_icon_with_count", {2, 999}, {"heap_m.png"}, {}},
        {"cb_get_item_icon_with_count", {2, 999.5}, {"heap_m.png"}, {}},
        {"cb_get_item_icon_with_count", {2, 1000}, {"heap_l.png"}, {}},
        {"cb_get_item_icon_with_count", {2, -5}, {"heap_s.png"}, {}},
        {"cb_get_item_icon_with_count", {2}, {"heap_s.png"}, {}},
        {"cb_get_item_icon_with_count", {2, "5000"}, {"heap_s.png"}, {}},
        {"cb_get_item_icon_with_count", {5, 5000}, {"i5.png"}, {}},
        {"cb_get_item_icon_with_count", {6, 1}, {""}, {}},
        {"cb_get_item_icon_with_count", {999, 1}, {""}, {kNoItem + "999"}},
        {"cb_get_item_icon_with_count", {"2", 500}, {""}, {kNoItem + "2"}},

        {"g_get_item_mining_flag", {70166}, {0}, {}},
        {"g_get_item_mining_flag", {70167}, {1}, {}},
        {"g_get_item_mining_flag", {70170}, {1}, {}},
        {"g_get_item_mining_flag", {70174}, {1}, {}},
        {"g_get_item_mining_flag", {70175}, {0}, {}},
        {"g_get_item_mining_flag", {"70167"}, {0}, {}},
        {"g_get_item_mining_flag", {}, {0}, {}},

        {"g_get_pet_anim_name", {7, 0}, {"p_n"}, {}},
        {"g_get_pet_anim_name", {7, 1}, {"p_s"}, {}},
        {"g_get_pet_anim_name", {7, 0.5}, {"p_s"}, {}},
        {"g_get_pet_anim_name", {7, -1}, {"p_n"}, {}},
        {"g_get_pet_anim_name", {7}, {"p_n"}, {}},
        {"g_get_pet_anim_name", {7, "1"}, {"p_n"}, {}},
        {"g_get_pet_anim_name", {8, 1}, {""}, {}},
        {"g_get_pet_anim_name", {9, 1}, {""}, {}},
        {"g_get_pet_anim_name", {70, 0}, {""}, {"cb_get_pet_data, unknown petid:\t70"}},

        // Player looks: constants by gender; anything but the named gender takes the other look.
        {"g_get_guan_gong_cloth", {2}, {81167}, {}},
        {"g_get_guan_gong_cloth", {1}, {81156}, {}},
        {"g_get_guan_gong_cloth", {0}, {81156}, {}},
        {"g_get_guan_gong_cloth", {"2"}, {81156}, {}},
        {"g_get_guan_gong_cloth", {}, {81156}, {}},
        {"g_get_city_master_cloth_item_id", {1}, {81178}, {}},
        {"g_get_city_master_cloth_item_id", {2}, {81189}, {}},
        {"g_get_city_master_cloth_item_id", {0}, {81189}, {}},
        {"g_get_default_equip", {30, 2}, {60183, 60180, 80003}, {}},
        {"g_get_default_equip", {30, 1}, {60182, 60180, 80003}, {}},
        {"g_get_default_equip", {2}, {60182, 60180, 80003}, {}},
        {"g_get_default_equip", {}, {60182, 60180, 80003}, {}},
        {"g_get_cheng_ba_tian_xia_equip", {2}, {81076, 0, 0}, {}},
        {"g_get_cheng_ba_tian_xia_equip", {1}, {81066, 0, 0}, {}},
        {"g_get_cheng_ba_tian_xia_equip", {}, {81066, 0, 0}, {}},

        {"g_get_guild_fu_li_item", {}, {40081}, {}},
        {"g_get_guild_fu_li_item", {0}, {40081}, {}},
        {"g_get_guild_fu_li_item", {-3}, {40081}, {}},
        {"g_get_guild_fu_li_item", {1}, {40081}, {}},
        {"g_get_guild_fu_li_item", {2}, {30046}, {}},
        {"g_get_guild_fu_li_item", {3}, {30003}, {}},
        {"g_get_guild_fu_li_item", {4}, {30042}, {}},
        {"g_get_guild_fu_li_item", {9}, {30042}, {}},
        {"g_get_guild_fu_li_item", {1.5}, {0}, {}},
        {"g_get_guild_fu_li_item", {"2"}, {0}, {}},

        {"g_get_reborn_str_and_color", {0}, with_tag("", 255, 255, 255), {}},
        {"g_get_reborn_str_and_color", {}, with_tag("", 255, 255, 255), {}},
        {"g_get_reborn_str_and_color", {-2}, with_tag("", 255, 255, 255), {}},
        {"g_get_reborn_str_and_color", {"3"}, with_tag("", 255, 255, 255), {}},
        {"g_get_reborn_str_and_color", {1}, with_tag("[1 R]", 0, 255, 0), {}},
        {"g_get_reborn_str_and_color", {2}, with_tag("[2 R]", 0, 128, 255), {}},
        {"g_get_reborn_str_and_color", {9}, with_tag("[9 R]", 255, 204, 0), {}},
        {"g_get_reborn_str_and_color", {15}, with_tag("[15 R]", 255, 204, 0), {}},
        {"g_get_reborn_str_and_color", {1.5}, with_tag("[1.5 R]", 255, 255, 255), {}},

        {"g_get_dog_name_color", {1}, {0, 255, 255}, {}},
        {"g_get_dog_name_color", {3}, {138, 215, 245}, {}},
        {"g_get_dog_name_color", {7}, {20, 70, 220}, {}},
        {"g_get_dog_name_color", {0}, kWhite, {}},
        {"g_get_dog_name_color", {8}, kWhite, {}},
        {"g_get_dog_name_color", {2.5}, kWhite, {}},
        {"g_get_dog_name_color", {"1"}, kWhite, {}},
        {"g_get_dog_name_color", {}, kWhite, {}},
    };
    // Ids 5, 6 and 999 are the filled, empty and absent rows. Two getters return a pair, so their
    // defaults are pairs too: the required level gives rebornlvl before req_level, 1 and 40, and
    // the extra data gives datax before datay. Only 999 is expected to log.
    add_field_cases(cases,
                    {
                        {"cb_get_item_icon", {"i5.png"}, {""}},
                        {"g_get_item_name", {"Sword"}, {""}},
                        {"g_get_item_cate", {3}, {0}},
                        {"g_get_item_type", {7}, {0}},
                        {"g_get_item_skill_id", {1001}, {0}},
                        {"g_get_item_suit_weapon_id", {60001}, {0}},
                        {"g_get_item_require_level", {1, 40}, {0, 0}},
                        {"g_get_item_require_job", {2}, {0}},
                        {"g_get_item_require_gender", {2}, {0}},
                        {"g_get_item_data_ex", {1011, 4}, {0, 0}},
                        {"g_get_item_data_str", {"5|6"}, {""}},
                        {"get_item_anim", {"w_5"}, {""}},
                    },
                    5, 6, 999, kNoItem + "999");
    run(cases);
}

// An amount of 500 needs row 10, which the first table lacks, so the line names 10 and not 2. The
// amount 5 needs only row 9 and passes without a line, so the other heaps are not looked up.
TEST_F(ItemPetLookQueries, GoldLogsItsOwnMissAndThatOfTheHeap) {
    use_rows(R"(gdItems = {[2] = {icon = "gold.png"}, [9] = {icon = "heap_s.png"}, [11] = {icon = "heap_l.png"}})");
    run({
        {"cb_get_item_icon_with_count", {2, 500}, {""}, {kNoItem + "10"}},
        {"cb_get_item_icon_with_count", {2, 5}, {"heap_s.png"}, {}},
    });
    // Now the heap row exists but gold's own row does not: the result is empty and the one line
    // names 2, so gold's row is needed even though its icon is not the one shown.
    use_rows(R"(gdItems = {[10] = {icon = "heap_m.png"}})");
    run({{"cb_get_item_icon_with_count", {2, 500}, {""}, {kNoItem + "2"}}});
}

// Unlike the animation paths, these queries keep no cache: a replaced table takes effect at the
// next call without a reload.
TEST_F(ItemPetLookQueries, RowsAreReadAtEveryCall) {
    use_rows(R"(gdItems = {[5] = {name = "Old"}})");
    run({{"g_get_item_name", {5}, {"Old"}, {}}});
    use_rows(R"(gdItems = {[5] = {name = "New"}})");
    run({{"g_get_item_name", {5}, {"New"}, {}}});
    // A table variable that holds text behaves like a table without the row: the default and the
    // usual line, no script error.
    use_rows(R"(gdItems = "not a table")");
    run({{"g_get_item_name", {5}, {""}, {kNoItem + "5"}}});
}

}  // namespace
