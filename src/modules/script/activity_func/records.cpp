// The history lines and single-recharge prizes of "script/activity_func": one entry of the arena
// history and of the treasure-hunt finds as colour-markup texts (the colour letters of the rich-text
// splitter, which the host applies when it draws them), and the prizes of gdSingalRecharge by position.
#include <string>

#include "modules/modules.hpp"
#include "modules/script/activity_func/captions.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using activity_captions::caption_text;

// activity_get_arena_record(isNew, name, challengerFlag, winFlag): who fought whom and how it ended;
// a new entry is marked in front.
Values activity_get_arena_record(Runtime& rt, const Values& a) {
    const std::string name = "[g" + text_or_empty(arg(a, 1)) + "]";
    std::string line;
    if (!rows::is_number(arg(a, 0), 0)) line += caption_text(rt, 39);
    if (rows::is_number(arg(a, 2), 0))
        line += name + caption_text(rt, 40);
    else
        line += caption_text(rt, 41) + name;
    line += caption_text(rt, rows::is_number(arg(a, 3), 0) ? 42 : 43);
    return {Value(line)};
}

// activity_get_treasure_record(name, sid, strong, reborn): who found which item. The reborn count
// opens a red run that the text of caption 45 closes.
Values activity_get_treasure_record(Runtime& rt, const Values& a) {
    const Value& strong = arg(a, 2);
    const Value& reborn = arg(a, 3);
    std::string line = "[b" + text_or_empty(arg(a, 0)) + "]" + caption_text(rt, 44);
    if (rows::number_or_zero(reborn) > 0) line += "[r" + text_or_empty(reborn) + caption_text(rt, 45);
    line += "[y" + text_or_empty(arg(rt.call("g_get_item_name", {arg(a, 1)}), 0));
    if (rows::number_or_zero(strong) > 0) line += " +" + text_or_empty(strong);
    line += "]";
    return {Value(line)};
}

// The prize at a position of gdSingalRecharge, with the miss line of each getter.
constexpr std::string_view kPrizes = "gdSingalRecharge";

Value article_prize(Runtime& rt, const Value& at) {
    return rows::find_logged(rt, kPrizes, at, "get_single_recharge_article_id,unknown indexID:");
}
Value label_data_prize(Runtime& rt, const Value& at) {
    return rows::find_logged(rt, kPrizes, at, "get_single_recharge_label_data,unknown wingID:");
}
Value label_desc_prize(Runtime& rt, const Value& at) {
    return rows::find_logged(rt, kPrizes, at, "get_single_recharge_label_desc,unknown wingID:");
}
Value label_property_prize(Runtime& rt, const Value& at) {
    return rows::find_logged(rt, kPrizes, at, "get_single_recharge_label_property,unknown wingID:");
}

Values get_single_recharge_table_length(Runtime& rt, const Values&) {
    const Value prizes = rt.global(kPrizes);
    return {Value(prizes.is_table() ? static_cast<double>(prizes.table()->length()) : 0.0)};
}

constexpr FunctionRow kRows[] = {
    {"activity_get_arena_record", activity_get_arena_record},
    {"activity_get_treasure_record", activity_get_treasure_record},
    {"get_single_recharge_table_length", get_single_recharge_table_length},
    {"get_single_recharge_article_id", rows::number_field<article_prize, "sid">},
    {"get_single_recharge_label_data", rows::text_field<label_data_prize, "obtain">},
    {"get_single_recharge_label_desc", rows::text_field<label_desc_prize, "desc">},
    {"get_single_recharge_label_property", rows::text_field<label_property_prize, "property">},
};

}  // namespace

void activity_func_records(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
