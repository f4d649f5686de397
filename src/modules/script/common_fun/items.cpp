// Item queries of "script/common_fun": the item record, its fields, the gold icon by amount and the
// mining flag.
#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using rows::number_field;
using rows::number_fields;
using rows::text_field;

constexpr double kGold = 2;

// cb_get_item_icon_with_count(item id, count): the item's icon; for gold the icon of the heap that
// the count makes (item 9 below 100, item 10 for 100 to 999, item 11 from 1000). A count that is
// missing or not a number counts as 0.
Values cb_get_item_icon_with_count(Runtime& rt, const Values& a) {
    const Value& id = arg(a, 0);
    const Value row = rows::item(rt, id);
    if (row.is_nil()) return {Value("")};
    if (!rows::is_number(id, kGold)) return {rows::field_or(row, "icon", Value(""))};
    const double count = rows::number_or_zero(arg(a, 1));
    const double heap = count >= 1000 ? 11 : count >= 100 ? 10 : 9;
    return {rows::field_or(rows::item(rt, Value(heap)), "icon", Value(""))};
}

// g_get_item_mining_flag(item id): 1 for the mining items 70167 to 70174, else 0. Reads no table.
Values g_get_item_mining_flag(Runtime&, const Values& a) {
    const Value& id = arg(a, 0);
    const bool mining = id.is_number() && id.number() >= 70167 && id.number() <= 70174;
    return {Value(mining ? 1 : 0)};
}

constexpr FunctionRow kRows[] = {
    {"cb_get_item_data", rows::record_query<rows::item>},
    {"cb_get_item_icon", text_field<rows::item, "icon">},
    {"g_get_item_name", text_field<rows::item, "name">},
    {"g_get_item_cate", number_field<rows::item, "cate">},
    {"g_get_item_type", number_field<rows::item, "type">},
    {"g_get_item_skill_id", number_field<rows::item, "skillid">},
    {"g_get_item_suit_weapon_id", number_field<rows::item, "exweapon">},
    {"g_get_item_require_level", number_fields<rows::item, "rebornlvl", "req_level">},
    {"g_get_item_require_job", number_field<rows::item, "class">},
    {"g_get_item_require_gender", number_field<rows::item, "gender">},
    {"g_get_item_data_ex", number_fields<rows::item, "datax", "datay">},
    {"g_get_item_data_str", text_field<rows::item, "datas">},
    {"get_item_anim", text_field<rows::item, "anim">},
    {"cb_get_item_icon_with_count", cb_get_item_icon_with_count},
    {"g_get_item_mining_flag", g_get_item_mining_flag},
};

}  // namespace

void common_fun_items(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
