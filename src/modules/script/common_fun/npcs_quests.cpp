// NPC and quest queries of "script/common_fun": the NPC record, its name, flags and function captions,
// the portal, statue, city-master and convoy NPCs, the quest record and its fields.
#include <array>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using rows::number_field;
using rows::text_field;

// The first-rank statue NPCs, one for each job (1 warrior, 2 mage, 3 Taoist) and gender (1 male,
// 2 female).
struct Statue {
    int npc;
    int job;
    int gender;
};
constexpr std::array<Statue, 6> kStatues = {{
    {144, 1, 1},
    {145, 2, 1},
    {146, 3, 1},
    {186, 1, 2},
    {187, 2, 2},
    {188, 3, 2},
}};

constexpr int kDefaultStatue = 144;
constexpr int kCityMasterNpc = 143;
constexpr int kGuildConvoyNpc = 177;

Value functions_of(Runtime& rt, const Value& npc) { return field(rows::npc(rt, npc), Value("nFunction")); }

// g_get_npc_function_count(NPC id): the length of the NPC's function list, 0 without one.
Values g_get_npc_function_count(Runtime& rt, const Values& a) {
    const Value list = functions_of(rt, arg(a, 0));
    return {Value(list.is_table() ? static_cast<double>(list.table()->length()) : 0.0)};
}

// g_get_npc_function_caption(NPC id, index): the caption of that entry of the function list, or "".
Values g_get_npc_function_caption(Runtime& rt, const Values& a) {
    const Value entry = field(functions_of(rt, arg(a, 0)), arg(a, 1));
    return {rows::field_or(entry, "caption", Value(""))};
}

// g_get_portal_npc_flag(NPC id): 1 when the NPC bears the name that marks a portal NPC (the text of
// common_fun_4), else 0.
Values g_get_portal_npc_flag(Runtime& rt, const Values& a) {
    const Value name = rows::field_or(rows::npc(rt, arg(a, 0)), "name", Value(""));
    return {Value(name == text(rt, "common_fun_4") ? 1 : 0)};
}

// g_get_first_rank_job_test(NPC id): job and gender of a first-rank statue NPC, or 0, 0.
Values g_get_first_rank_job_test(Runtime&, const Values& a) {
    for (const Statue& s : kStatues)
        if (rows::is_number(arg(a, 0), s.npc)) return {Value(s.job), Value(s.gender)};
    return {Value(0), Value(0)};
}

// g_get_city_master_cloth(job, gender): the statue NPC of that job and gender, or 144.
Values g_get_city_master_cloth(Runtime&, const Values& a) {
    for (const Statue& s : kStatues)
        if (rows::is_number(arg(a, 0), s.job) && rows::is_number(arg(a, 1), s.gender)) return {Value(s.npc)};
    return {Value(kDefaultStatue)};
}

Values g_get_city_master_flag(Runtime&, const Values& a) {
    return {Value(rows::is_number(arg(a, 0), kCityMasterNpc) ? 1 : 0)};
}

Values g_get_guild_convoy_npc(Runtime&, const Values&) { return {Value(kGuildConvoyNpc)}; }

constexpr FunctionRow kRows[] = {
    {"cb_get_npc_data", rows::record_query<rows::npc>},
    {"cb_get_npc_name", text_field<rows::npc, "name">},
    {"g_get_npc_hide_in_world_map_flag", number_field<rows::npc, "hideInWorldMap">},
    {"g_get_npc_function_count", g_get_npc_function_count},
    {"g_get_npc_function_caption", g_get_npc_function_caption},
    {"g_get_portal_npc_flag", g_get_portal_npc_flag},
    {"g_get_first_rank_job_test", g_get_first_rank_job_test},
    {"g_get_city_master_cloth", g_get_city_master_cloth},
    {"g_get_city_master_flag", g_get_city_master_flag},
    {"g_get_guild_convoy_npc", g_get_guild_convoy_npc},
    {"cb_get_quest_data", rows::record_query<rows::quest>},
    {"cb_get_quest_name", text_field<rows::quest, "name">},
    {"cb_get_quest_desc", text_field<rows::quest, "des">},
    {"cb_get_quest_tgt_desc", text_field<rows::quest, "target_content">},
    {"cb_get_quest_src_npc", number_field<rows::quest, "npc_src">},
    {"cb_get_quest_tgt_npc", number_field<rows::quest, "npc_tgt">},
    {"cb_get_quest_tgt_data_y", number_field<rows::quest, "target_datay">},
    {"g_get_quest_require_level", number_field<rows::quest, "req_lvl">},
};

}  // namespace

void common_fun_npcs_quests(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
