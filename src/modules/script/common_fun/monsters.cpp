// Monster queries of "script/common_fun": the monster record, its fields and a boss's level by name.
#include <vector>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using rows::number_field;
using rows::text_field;

// g_get_bosslvl_byname(boss name): the level of the first monster whose name equals the given one
// byte for byte, read from the row under that monster's `id`. The monsters are walked in ascending
// key order, so when several bear the name the lowest id wins on every run. Nothing when no monster
// bears the name or the row has no level; the success code of Error when no name is given. Logs
// nothing.
Values g_get_bosslvl_byname(Runtime& rt, const Values& a) {
    const Value& name = arg(a, 0);
    if (!name.truthy()) return {field(rt.global("Error"), Value("Success"))};
    const Value monsters = rt.global("gdMonsters");
    if (!monsters.is_table()) return {Value()};
    const Table& rows = *monsters.table();
    for (const Value& key : rows.sorted_keys()) {
        const Value row = rows.get(key);
        if (!(field(row, Value("name")) == name)) continue;
        return {field(field(monsters, field(row, Value("id"))), Value("lvl"))};
    }
    return {Value()};
}

constexpr FunctionRow kRows[] = {
    {"cb_get_monster_data", rows::record_query<rows::monster>},
    {"g_get_monster_name", text_field<rows::monster, "name">},
    {"g_get_monster_level", number_field<rows::monster, "lvl">},
    {"g_get_monster_scale", number_field<rows::monster, "scale", 1>},
    {"g_get_monster_reward_id", number_field<rows::monster, "rewardid">},
    {"g_get_monster_plant_flag", number_field<rows::monster, "isplant">},
    {"g_get_monster_boss_flag", number_field<rows::monster, "isBoss">},
    {"g_get_monster_sel_flag", number_field<rows::monster, "aselectfail">},
    {"g_get_bosslvl_byname", g_get_bosslvl_byname},
};

}  // namespace

void common_fun_monsters(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
