// Monster, skill, gene, NPC and quest queries of script/common_fun.
#include <gtest/gtest.h>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Monster 4 comes before monster 3 in the table, so the boss walk shows that it goes by key.
constexpr std::string_view kRows = R"(
text_info = {common_fun_4 = "Portal"}
gdMonsters = {
	[1] = {aselectfail = 1, id = 1, isBoss = 1, isplant = 1, lvl = 5, name = "Boar", rewardid = 19, scale = 1.5},
	[2] = {},
	[4] = {id = 4, lvl = 40, name = "Twin"},
	[3] = {id = 3, lvl = 30, name = "Twin"},
	[5] = {id = 5, name = "No level"},
	[6] = {id = 1, lvl = 99, name = "Alias"},
	[7] = {id = 70, lvl = 7, name = "Lost"},
}
gdSkills = {
	[101] = {cooldown = 3000, mana = 12, name = "Slash", sound = "hit"},
	[102] = {sound = 0},
	[103] = {sound = "a"},
	[104] = {sound = 55},
	[105] = {},
}
gdGenes = {[1] = {icon = "buff_1.png"}, [2] = {icon = 0}, [3] = {}}
gdNPC = {
	[101] = {hideInWorldMap = 1, name = "Portal", nFunction = {{caption = "Go"}, {caption = "Stay"}}},
	[102] = {name = "Smith", nFunction = {}},
	[103] = {nFunction = {{}}},
	[104] = {name = "Odd", nFunction = "none"},
}
gdQuests = {
	[10] = {des = "Do it", name = "First", npc_src = 101, npc_tgt = 102, req_lvl = 5, target_content = "Kill 3",
		target_datay = 3},
	[20] = {},
}
)";

// The line names the record getter even when a field getter such as g_get_monster_name was called,
// so one prefix serves the whole family.
const std::string kNoMonster = "cb_get_monster_data, unknown mid:\t";
// The number 6020 is the exception in this family: it has no row, yet it must log nothing, through
// g_get_skill_sound as well. The text "6020" and the neighbouring id 6021 do log.
const std::string kNoSkill = "cb_get_skill_data, unknown skillID:\t";
// The record getter of this family starts with g_, unlike the other four, and the expected line is
// compared as a whole, tab included.
const std::string kNoGene = "g_get_gene_data, unknown geneID:\t";
// A call without an id ends this line in nil.
const std::string kNoNpc = "cb_get_npc_data, unknown nid:\t";
const std::string kNoQuest = "cb_get_quest_data, unknown qid:\t";

using MonsterSkillNpcQuestQueries = QueryTest;

// Every query goes into one list: special cases are written out first, then add_field_cases
// appends the regular ones, and a single run at the end makes all the calls. An empty error list
// is a check too, since it demands that nothing was logged.
TEST_F(MonsterSkillNpcQuestQueries, EveryQueryGivesItsResultsDefaultsAndLines) {
    use_rows(kRows);
    // g_get_bosslvl_byname returns this code when the name is absent or false. An empty text
    // counts as a name that matches nobody and gives an empty value instead. The code is read from
    // the layer, so its number is not fixed here.
    const Value success = layer.get("Error.Success");
    ASSERT_TRUE(success.is_number());
    // For "Twin", key 3 comes before key 4, so the level is 30, not 40. "Alias" sits at key 6 with
    // id 1, so the level is read from row 1 and is 5, not 99. "Lost" points to id 70, which has no
    // row, and gives nothing without a line. The cloth ids are 143 plus the first argument, or 185
    // plus it when the second is 2: {3, 2} gives 188. Arguments outside the known pairs give 144.
    // The job query goes the other way: 187 gives {2, 2}.
    std::vector<QueryCase> cases = {
        // Record getters: the row itself, or nothing after the family's line.
        {"cb_get_monster_data", {1}, {row("gdMonsters", 1)}, {}},
        {"cb_get_monster_data", {99}, {Value()}, {kNoMonster + "99"}},
        {"cb_get_monster_data", {"1"}, {Value()}, {kNoMonster + "1"}},
        {"cb_get_skill_data", {101}, {row("gdSkills", 101)}, {}},
        {"cb_get_skill_data", {6021}, {Value()}, {kNoSkill + "6021"}},
        {"cb_get_skill_data", {6020}, {Value()}, {}},
        {"cb_get_skill_data", {"6020"}, {Value()}, {kNoSkill + "6020"}},
        {"cb_get_skill_data", {101.5}, {Value()}, {kNoSkill + "101.5"}},
        {"g_get_gene_data", {1}, {row("gdGenes", 1)}, {}},
        {"g_get_gene_data", {99}, {Value()}, {kNoGene + "99"}},
        {"cb_get_npc_data", {101}, {row("gdNPC", 101)}, {}},
        {"cb_get_npc_data", {}, {Value()}, {kNoNpc + "nil"}},
        {"cb_get_quest_data", {10}, {row("gdQuests", 10)}, {}},
        {"cb_get_quest_data", {99}, {Value()}, {kNoQuest + "99"}},

        // Values as stored: a gene whose icon is 0 gives the number 0.
        {"g_get_gene_icon", {2}, {0}, {}},

        {"g_get_skill_sound", {101}, {"data-a/sound/hit.mp3"}, {}},
        {"g_get_skill_sound", {102}, {""}, {}},
        {"g_get_skill_sound", {103}, {""}, {}},
        {"g_get_skill_sound", {104}, {"data-a/sound/55.mp3"}, {}},
        {"g_get_skill_sound", {105}, {""}, {}},
        {"g_get_skill_sound", {999}, {""}, {kNoSkill + "999"}},
        {"g_get_skill_sound", {6020}, {""}, {}},
        {"g_get_sai_ma_chang_first_skill", {}, {2031}, {}},

        {"g_get_npc_function_count", {101}, {2}, {}},
        {"g_get_npc_function_count", {102}, {0}, {}},
        {"g_get_npc_function_count", {104}, {0}, {}},
        {"g_get_npc_function_count", {999}, {0}, {kNoNpc + "999"}},
        {"g_get_npc_function_caption", {101, 1}, {"Go"}, {}},
        {"g_get_npc_function_caption", {101, 2}, {"Stay"}, {}},
        {"g_get_npc_function_caption", {101, 3}, {""}, {}},
        {"g_get_npc_function_caption", {101, 1.5}, {""}, {}},
        {"g_get_npc_function_caption", {101, "1"}, {""}, {}},
        {"g_get_npc_function_caption", {101}, {""}, {}},
        {"g_get_npc_function_caption", {103, 1}, {""}, {}},
        {"g_get_npc_function_caption", {104, 1}, {""}, {}},
        {"g_get_npc_function_caption", {999, 1}, {""}, {kNoNpc + "999"}},
        {"g_get_portal_npc_flag", {101}, {1}, {}},
        {"g_get_portal_npc_flag", {102}, {0}, {}},
        {"g_get_portal_npc_flag", {103}, {0}, {}},
        {"g_get_portal_npc_flag", {999}, {0}, {kNoNpc + "999"}},

        // Statue, city-master and convoy NPCs: constants.
        {"g_get_first_rank_job_test", {144}, {1, 1}, {}},
        {"g_get_first_rank_job_test", {146}, {3, 1}, {}},
        {"g_get_first_rank_job_test", {187}, {2, 2}, {}},
        {"g_get_first_rank_job_test", {143}, {0, 0}, {}},
        {"g_get_first_rank_job_test", {"187"}, {0, 0}, {}},
        {"g_get_first_rank_job_test", {}, {0, 0}, {}},
        {"g_get_city_master_cloth", {1, 1}, {144}, {}},
        {"g_get_city_master_cloth", {2, 1}, {145}, {}},
        {"g_get_city_master_cloth", {1, 2}, {186}, {}},
        {"g_get_city_master_cloth", {3, 2}, {188}, {}},
        {"g_get_city_master_cloth", {4, 1}, {144}, {}},
        {"g_get_city_master_cloth", {1, 0}, {144}, {}},
        {"g_get_city_master_cloth", {"3", 2}, {144}, {}},
        {"g_get_city_master_cloth", {}, {144}, {}},
        {"g_get_city_master_flag", {143}, {1}, {}},
        {"g_get_city_master_flag", {144}, {0}, {}},
        {"g_get_city_master_flag", {"143"}, {0}, {}},
        {"g_get_guild_convoy_npc", {}, {177}, {}},

        // Boss level by name: the lowest key that bears the name, its level read under its id.
        {"g_get_bosslvl_byname", {"Boar"}, {5}, {}},
        {"g_get_bosslvl_byname", {"Twin"}, {30}, {}},
        {"g_get_bosslvl_byname", {"Alias"}, {5}, {}},
        {"g_get_bosslvl_byname", {"Lost"}, {Value()}, {}},
        {"g_get_bosslvl_byname", {"No level"}, {Value()}, {}},
        {"g_get_bosslvl_byname", {"boar"}, {Value()}, {}},
        {"g_get_bosslvl_byname", {"zz"}, {Value()}, {}},
        {"g_get_bosslvl_byname", {""}, {Value()}, {}},
        {"g_get_bosslvl_byname", {}, {success}, {}},
        {"g_get_bosslvl_byname", {false}, {success}, {}},
    };
    // Seven getters add 21 cases. The scale falls back to 1 while the other numbers fall back to
    // 0, so a default shared by all of them would fail here.
    add_field_cases(cases,
                    {
                        {"g_get_monster_name", {"Boar"}, {""}},
                        {"g_get_monster_level", {5}, {0}},
                        {"g_get_monster_scale", {1.5}, {1}},
                        {"g_get_monster_reward_id", {19}, {0}},
                        {"g_get_monster_plant_flag", {1}, {0}},
                        {"g_get_monster_boss_flag", {1}, {0}},
                        {"g_get_monster_sel_flag", {1}, {0}},
                    },
                    1, 2, 99, kNoMonster + "99");
    // The missing id must be one that logs, because add_field_cases expects the miss line for it;
    // 6020 would not do, as it stays silent.
    add_field_cases(cases,
                    {
                        {"g_get_skill_name", {"Slash"}, {""}},
                        {"g_get_skill_need_mana", {12}, {0}},
                        {"g_get_skill_cd", {3000}, {0}},
                    },
                    101, 105, 999, kNoSkill + "999");
    // Row 3 serves as the empty row because row 2 does hold an icon, the number 0, which is
    // returned as stored and not replaced by "".
    add_field_cases(cases, {{"g_get_gene_icon", {"buff_1.png"}, {""}}}, 1, 3, 99, kNoGene + "99");
    // Row 103 is not empty, but it has neither of the two fields asked for here, which is all that
    // the fallback case needs. Rows 102 and 104 have names and would break it.
    add_field_cases(cases,
                    {
                        {"cb_get_npc_name", {"Portal"}, {""}},
                        {"g_get_npc_hide_in_world_map_flag", {1}, {0}},
                    },
                    101, 103, 999, kNoNpc + "999");
    // The values in row 10 all differ, so a getter that read a neighbouring field would fail: the
    // source NPC is 101 and the target 102, the level 5 and the data value 3.
    add_field_cases(cases,
                    {
                        {"cb_get_quest_name", {"First"}, {""}},
                        {"cb_get_quest_desc", {"Do it"}, {""}},
                        {"cb_get_quest_tgt_desc", {"Kill 3"}, {""}},
                        {"cb_get_quest_src_npc", {101}, {0}},
                        {"cb_get_quest_tgt_npc", {102}, {0}},
                        {"cb_get_quest_tgt_data_y", {3}, {0}},
                        {"g_get_quest_require_level", {5}, {0}},
                    },
                    10, 20, 99, kNoQuest + "99");
    // The recorded lines are cleared before each case, so a miss line from one call cannot satisfy
    // or spoil the next.
    run(cases);
}

// With the portal name empty, an NPC without a record (whose name reads as "") counts as a portal.
TEST_F(MonsterSkillNpcQuestQueries, EmptyPortalNameMatchesAMissingNpc) {
    // Assigning gdNPC replaces the whole table, so NPC 1 is the only one left and id 999 is sure
    // to have no row.
    use_rows(R"(text_info = {common_fun_4 = ""}  gdNPC = {[1] = {name = "Smith"}})");
    // Id 999 gave 0 in the test above, where "" was compared with "Portal"; here both sides are ""
    // and the flag is 1, with the miss line still logged. "Smith" differs from "", so NPC 1 stays
    // 0.
    run({
        {"g_get_portal_npc_flag", {999}, {1}, {kNoNpc + "999"}},
        {"g_get_portal_npc_flag", {1}, {0}, {}},
    });
}

}  // namespace
