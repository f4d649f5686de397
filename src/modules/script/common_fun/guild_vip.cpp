// Guild and VIP queries of "script/common_fun": prayer counts and experience, the guild buildings and
// their upgrades, the expedition counts, the guild auras, the guardian beast's constants, and the VIP
// privileges and descriptions.
#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using rows::number_field;
using rows::text_field;

constexpr double kTopPrayLevel = 70;  // prayer experience stops growing here
constexpr int kAuraCount = 6;         // the aura panel always shows six auras

Value zero_or(const Value& row, std::string_view key) { return rows::field_or(row, key, Value(0)); }

Value building(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdGuildBuild", id, "g_get_guild_building_data, unknown buildingID:");
}

// g_get_guild_pray_count(guild hall level): praycnt of the hall level, 0 when missing.
Values g_get_guild_pray_count(Runtime& rt, const Values& a) {
    return {zero_or(rows::find(rt, "gdGuilddata", arg(a, 0)), "praycnt")};
}

// g_get_guild_pray_exp(player level, pray type): the experience of a prayer with money (type 0),
// honour (type 1) or gold (any other type) at the level, levels above 70 counting as 70; 0 when the
// level has no row (the table starts at level 30) or the row lacks the value.
Values g_get_guild_pray_exp(Runtime& rt, const Values& a) {
    Value level = arg(a, 0);
    if (level.is_number() && level.number() > kTopPrayLevel) level = Value(kTopPrayLevel);
    const Value row = rows::find(rt, "gdGuildPrayExp", level);
    if (row.is_nil()) return {Value(0)};
    const Value& type = arg(a, 1);
    const char* key = rows::is_number(type, 0) ? "moneyexp" : rows::is_number(type, 1) ? "honorexp" : "goldexp";
    return {zero_or(row, key)};
}

// g_get_guild_building_level_up_data(building id, level): upmoney and uptime of that level's upgrade,
// each 0 when missing.
Values g_get_guild_building_level_up_data(Runtime& rt, const Values& a) {
    const Value step = field(field(building(rt, arg(a, 0)), Value("lvlup")), arg(a, 1));
    return {zero_or(step, "upmoney"), zero_or(step, "uptime")};
}

// g_guild_building_tan_xian_count(building level): the expedition count of the level, 0 when missing.
Values g_guild_building_tan_xian_count(Runtime& rt, const Values& a) {
    const Value count = field(field(rt.global("gdGuildTanxian"), Value("count")), arg(a, 0));
    return {count.is_nil() ? Value(0) : count};
}

Value aura(Runtime& rt, const Value& index, std::string_view miss_line) {
    return rows::find_logged(rt, "gdGuildGuanghuan", index, miss_line);
}

// g_get_guild_building_guang_huan(aura index): seven results: buffdesc, time and cost of the aura as
// stored (nothing when missing), its name or "errordesc", then 0, 0 and "errorname". An index without
// a row logs and gives "", 0, 0, "" before the same three.
Values g_get_guild_building_guang_huan(Runtime& rt, const Values& a) {
    const Value row = aura(rt, arg(a, 0), "g_get_guild_building_guang_huan,unknown IndexID::");
    if (row.is_nil()) return {Value(""), Value(0), Value(0), Value(""), Value(0), Value(0), Value("errorname")};
    return {field(row, Value("buffdesc")), field(row, Value("time")), field(row, Value("cost")),
            rows::field_or(row, "name", Value("errordesc")), Value(0), Value(0), Value("errorname")};
}

// g_get_guild_building_guang_huan_float_panel(aura index): five results: time and cost as stored, the
// name or 0, then 0 and "errorname". An index without a row logs and gives 0, 0, "" before the same two.
Values g_get_guild_building_guang_huan_float_panel(Runtime& rt, const Values& a) {
    const Value row = aura(rt, arg(a, 0), "g_get_guild_building_guang_huan_float_panel,unknown IndexID::");
    if (row.is_nil()) return {Value(0), Value(0), Value(""), Value(0), Value("errorname")};
    return {field(row, Value("time")), field(row, Value("cost")), zero_or(row, "name"), Value(0),
            Value("errorname")};
}

// g_get_guild_building_guang_huan_item_count(): 6 while the aura table exists, whatever its rows.
Values g_get_guild_building_guang_huan_item_count(Runtime& rt, const Values&) {
    return {Value(rt.global("gdGuildGuanghuan").is_table() ? kAuraCount : 0)};
}

// g_get_guild_building_shen_shou(): the six constants of the guardian-beast building, which the host
// interprets.
Values g_get_guild_building_shen_shou(Runtime&, const Values&) {
    return {Value(3000), Value(40), Value(1), Value(230), Value(1), Value(500000)};
}

// g_get_vip_data(VIP level, key): the privilege under the key, 0 when the record lacks it. A level
// without a record logs (on every call) and gives 0.
Values g_get_vip_data(Runtime& rt, const Values& a) {
    const Value row = rows::find_logged(rt, "gdVIP", arg(a, 0), "g_get_vip_data, unknown vipLevel:");
    const Value value = field(row, arg(a, 1));
    return {value.is_nil() ? Value(0) : value};
}

// g_get_vip_desc(VIP level): the description of the level, "" when missing.
Values g_get_vip_desc(Runtime& rt, const Values& a) {
    const Value desc = rows::find(rt, "gdVIPDesc", arg(a, 0));
    return {desc.is_nil() ? Value("") : desc};
}

constexpr FunctionRow kRows[] = {
    {"g_get_guild_pray_count", g_get_guild_pray_count},
    {"g_get_guild_pray_exp", g_get_guild_pray_exp},
    {"g_get_guild_building_data", rows::record_query<building>},
    {"g_get_guild_building_name", text_field<building, "name">},
    {"g_get_guild_building_open_level", number_field<building, "openlvl">},
    {"g_get_guild_building_max_level", number_field<building, "maxlvl">},
    {"g_get_guild_building_level_up_data", g_get_guild_building_level_up_data},
    {"g_guild_building_tan_xian_count", g_guild_building_tan_xian_count},
    {"g_get_guild_building_guang_huan", g_get_guild_building_guang_huan},
    {"g_get_guild_building_guang_huan_float_panel", g_get_guild_building_guang_huan_float_panel},
    {"g_get_guild_building_guang_huan_item_count", g_get_guild_building_guang_huan_item_count},
    {"g_get_guild_building_shen_shou", g_get_guild_building_shen_shou},
    {"g_get_vip_data", g_get_vip_data},
    {"g_get_vip_desc", g_get_vip_desc},
};

}  // namespace

void common_fun_guild_vip(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
