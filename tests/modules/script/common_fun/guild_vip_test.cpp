// Guild and VIP queries of script/common_fun.
#include <gtest/gtest.h>

#include <string>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Two aura rows only: the aura count stays 6.
constexpr std::string_view kRows = R"(
gdGuilddata = {[1] = {praycnt = 20}, [2] = {}}
gdGuildPrayExp = {
	[40] = {moneyexp = 1, honorexp = 2, goldexp = 3},
	[50] = {},
	[70] = {moneyexp = 71, honorexp = 72, goldexp = 73},
}
gdGuildBuild = {
	[17] = {name = "Hall", openlvl = 1, maxlvl = 20, lvlup = {{upmoney = 100, uptime = 36}, {upmoney = 200}}},
	[18] = {},
}
gdGuildTanxian = {count = {6, 6, 7}}
gdGuildGuanghuan = {{buffdesc = "B1", time = 10, cost = 100, name = "N1"}, {time = 5}}
gdVIP = {{money = 100}, [3] = {money = 2000}}
gdVIPDesc = {"d1", [3] = "d3"}
)";

// The line ends with the id after the tab, so a case appends the id as text.
const std::string kNoBuilding = "g_get_guild_building_data, unknown buildingID:\t";
const std::string kNoVip = "g_get_vip_data, unknown vipLevel:\t";
// Stands for a result that is present but nil, which differs from a result missing from the list.
const Value nil;

using GuildVipQueries = QueryTest;

// Each case gives the function, its arguments, the full result list and the log lines expected.
// Ids given as text do not match numeric keys: "1" finds no pray count, VIP record or description
// although row 1 exists. Absent rows and rows without the field give the same default, as pray
// experience does for levels 29 and 50. Building 17 has two upgrade steps, so level 3 gives 0, 0
// without a line, and step 2 lacks uptime, which alone falls back to 0.
TEST_F(GuildVipQueries, EveryQueryGivesItsResultsDefaultsAndLines) {
    use_rows(kRows);
    // The aura queries differ in their defaults. Row 2 holds only a time, so the first query
    // passes the absent buffdesc and cost through as nil and puts "errordesc" for the name, while
    // the float panel query puts 0 for the name. With no row at all, both give "" for the name.
    // Keep these differences when editing the cases: the expected lists pin them down position by
    // position.
    std::vector<QueryCase> cases = {
        {"g_get_guild_pray_count", {1}, {20}, {}},
        {"g_get_guild_pray_count", {2}, {0}, {}},
        {"g_get_guild_pray_count", {3}, {0}, {}},
        {"g_get_guild_pray_count", {"1"}, {0}, {}},

        // Levels above 70 count as 70; type 0 money, 1 honour, anything else gold.
        {"g_get_guild_pray_exp", {85, 0}, {71}, {}},
        {"g_get_guild_pray_exp", {70, 1}, {72}, {}},
        {"g_get_guild_pray_exp", {40, 0}, {1}, {}},
        {"g_get_guild_pray_exp", {40, 1}, {2}, {}},
        {"g_get_guild_pray_exp", {40, 7}, {3}, {}},
        {"g_get_guild_pray_exp", {40, "0"}, {3}, {}},
        {"g_get_guild_pray_exp", {40}, {3}, {}},
        {"g_get_guild_pray_exp", {29, 1}, {0}, {}},
        {"g_get_guild_pray_exp", {50, 0}, {0}, {}},
        {"g_get_guild_pray_exp", {}, {0}, {}},

        {"g_get_guild_building_data", {17}, {row("gdGuildBuild", 17)}, {}},
        {"g_get_guild_building_data", {99}, {nil}, {kNoBuilding + "99"}},
        {"g_get_guild_building_level_up_data", {17, 1}, {100, 36}, {}},
        {"g_get_guild_building_level_up_data", {17, 2}, {200, 0}, {}},
        {"g_get_guild_building_level_up_data", {17, 3}, {0, 0}, {}},
        {"g_get_guild_building_level_up_data", {18, 1}, {0, 0}, {}},
        {"g_get_guild_building_level_up_data", {99, 1}, {0, 0}, {kNoBuilding + "99"}},

        {"g_guild_building_tan_xian_count", {3}, {7}, {}},
        {"g_guild_building_tan_xian_count", {4}, {0}, {}},
        {"g_guild_building_tan_xian_count", {"3"}, {0}, {}},

        // Auras: the fields as stored, then the fixed padding; a missing row logs and keeps the count.
        {"g_get_guild_building_guang_huan", {1}, {"B1", 10, 100, "N1", 0, 0, "errorname"}, {}},
        {"g_get_guild_building_guang_huan", {2}, {nil, 5, nil, "errordesc", 0, 0, "errorname"}, {}},
        {"g_get_guild_building_guang_huan",
         {7},
         {"", 0, 0, "", 0, 0, "errorname"},
         {"g_get_guild_building_guang_huan,unknown IndexID::\t7"}},
        {"g_get_guild_building_guang_huan_float_panel", {1}, {10, 100, "N1", 0, "errorname"}, {}},
        {"g_get_guild_building_guang_huan_float_panel", {2}, {5, nil, 0, 0, "errorname"}, {}},
        {"g_get_guild_building_guang_huan_float_panel",
         {},
         {0, 0, "", 0, "errorname"},
         {"g_get_guild_building_guang_huan_float_panel,unknown IndexID::\tnil"}},
        {"g_get_guild_building_guang_huan_item_count", {}, {6}, {}},
        {"g_get_guild_building_shen_shou", {}, {3000, 40, 1, 230, 1, 500000}, {}},

        // VIP: a level without a record logs on every call; a key the record lacks gives 0 quietly.
        {"g_get_vip_data", {3, "money"}, {2000}, {}},
        {"g_get_vip_data", {3, "shoescnt"}, {0}, {}},
        {"g_get_vip_data", {3}, {0}, {}},
        {"g_get_vip_data", {0, "money"}, {0}, {kNoVip + "0"}},
        {"g_get_vip_data", {0, "money"}, {0}, {kNoVip + "0"}},
        {"g_get_vip_data", {2, "money"}, {0}, {kNoVip + "2"}},
        {"g_get_vip_data", {"1", "money"}, {0}, {kNoVip + "1"}},
        {"g_get_vip_desc", {1}, {"d1"}, {}},
        {"g_get_vip_desc", {2}, {""}, {}},
        {"g_get_vip_desc", {3}, {"d3"}, {}},
        {"g_get_vip_desc", {"1"}, {""}, {}},
    };
    // Single-field getters share one pattern over three ids: 17 has the fields, 18 is an empty
    // row, 99 has no row. The building name, for example, is "Hall" for 17, "" for 18, and "" with
    // the unknown-building line for 99. The first list holds the stored values, the second the
    // defaults.
    add_field_cases(cases,
                    {
                        {"g_get_guild_building_name", {"Hall"}, {""}},
                        {"g_get_guild_building_open_level", {1}, {0}},
                        {"g_get_guild_building_max_level", {20}, {0}},
                    },
                    17, 18, 99, kNoBuilding + "99");
    run(cases);
}

// Here the whole table is absent, empty or of the wrong type, and the queries must neither raise
// an error nor log a line.
TEST_F(GuildVipQueries, TablesThatAreNotThereGiveDefaults) {
    // The pray experience table is a plain number, so indexing it unchecked would fail in Lua.
    // Setting the aura table to nil turns the count from 6 into 0: the 6 depends on the table
    // being there, though not on how many rows it has.
    use_rows(R"(gdGuilddata = nil gdGuildPrayExp = 1 gdGuildTanxian = {} gdGuildGuanghuan = nil gdVIPDesc = nil)");
    run({
        {"g_get_guild_pray_count", {1}, {0}, {}},
        {"g_get_guild_pray_exp", {40, 0}, {0}, {}},
        {"g_guild_building_tan_xian_count", {1}, {0}, {}},
        {"g_get_guild_building_guang_huan_item_count", {}, {0}, {}},
        {"g_get_vip_desc", {1}, {""}, {}},
    });
}

}  // namespace
