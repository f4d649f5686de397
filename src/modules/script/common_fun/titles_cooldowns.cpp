// Head-title, cool-down and constant queries of "script/common_fun": the head-title record and its
// fields by job and gender, the gold cost of clearing a cool-down, a rule constant by name and the
// sizes of the head-title and enhancement tables.
//
// gdCoolDownData belongs to the host; while it is absent or not a table it holds no cool-downs.
#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

// The head-title record, or 0 after the miss line.
Value head_title(Runtime& rt, const Value& id) {
    const Value row = rows::find_logged(rt, "gdHeadTitle", id, "g_get_head_names_data, unknown id:");
    return row.is_nil() ? Value(0) : row;
}

Values g_get_head_names_data(Runtime& rt, const Values& a) { return {head_title(rt, arg(a, 0))}; }

Value or_default(const Value& v, const Value& fallback) { return v.is_nil() ? fallback : v; }

// g_get_head_names_int_data(id, key) and g_get_head_names_str_data(id, key): the value under the key,
// 0 or "" when the record or the value is missing.
Values g_get_head_names_int_data(Runtime& rt, const Values& a) {
    return {or_default(field(head_title(rt, arg(a, 0)), arg(a, 1)), Value(0))};
}

Values g_get_head_names_str_data(Runtime& rt, const Values& a) {
    return {or_default(field(head_title(rt, arg(a, 0)), arg(a, 1)), Value(""))};
}

// The slot of a job-and-gender list for job 1..3 and gender 1..2: 2 x (job - 1) + gender. A job or
// gender that is not a number selects nothing.
Value job_gender_slot(const Value& list, const Value& job, const Value& gender) {
    if (!job.is_number() || !gender.is_number()) return Value();
    return field(list, Value(2 * (job.number() - 1) + gender.number()));
}

// g_get_head_names_title, _show_title and _geneid (id, job, gender): that slot of the list under Key,
// "" (a text list) or 0 (the genes) when missing.
template <rows::FieldName Key, bool Text>
Values job_gender_field(Runtime& rt, const Values& a) {
    const Value list = field(head_title(rt, arg(a, 0)), Value(Key.view()));
    return {or_default(job_gender_slot(list, arg(a, 1), arg(a, 2)), Text ? Value("") : Value(0))};
}

Value bonus_lines(Runtime& rt, const Value& id) { return field(head_title(rt, id), Value("attrstring")); }

// g_get_head_names_attrstring(id, position): that bonus line of the title, "" when missing.
Values g_get_head_names_attrstring(Runtime& rt, const Values& a) {
    return {or_default(field(bonus_lines(rt, arg(a, 0)), arg(a, 1)), Value(""))};
}

Value length_of(const Value& list) {
    return Value(list.is_table() ? static_cast<double>(list.table()->length()) : 0.0);
}

// g_get_head_names_add_prop_count(id): the number of bonus lines of the title.
Values g_get_head_names_add_prop_count(Runtime& rt, const Values& a) { return {length_of(bonus_lines(rt, arg(a, 0)))}; }

Values g_get_head_names_count(Runtime& rt, const Values&) { return {length_of(rt.global("gdHeadTitle"))}; }

Values g_get_enhance_attribute_size(Runtime& rt, const Values&) { return {length_of(rt.global("gdEnhanceAttribute"))}; }

// g_get_clear_cd_cost(cool-down id): the gold that clearing the cool-down costs, 0 when unknown.
Values g_get_clear_cd_cost(Runtime& rt, const Values& a) {
    return {rows::field_or(rows::find(rt, "gdCoolDownData", arg(a, 0)), "cleangold", Value(0))};
}

// g_get_global_game_data(key): the rule constant of gdGame under the key, 0 when missing.
Values g_get_global_game_data(Runtime& rt, const Values& a) {
    return {or_default(field(rt.global("gdGame"), arg(a, 0)), Value(0))};
}

constexpr FunctionRow kRows[] = {
    {"g_get_head_names_data", g_get_head_names_data},
    {"g_get_head_names_int_data", g_get_head_names_int_data},
    {"g_get_head_names_str_data", g_get_head_names_str_data},
    {"g_get_head_names_title", job_gender_field<"title", true>},
    {"g_get_head_names_show_title", job_gender_field<"showtitle", true>},
    {"g_get_head_names_geneid", job_gender_field<"geneid", false>},
    {"g_get_head_names_attrstring", g_get_head_names_attrstring},
    {"g_get_head_names_add_prop_count", g_get_head_names_add_prop_count},
    {"g_get_head_names_count", g_get_head_names_count},
    {"g_get_enhance_attribute_size", g_get_enhance_attribute_size},
    {"g_get_clear_cd_cost", g_get_clear_cd_cost},
    {"g_get_global_game_data", g_get_global_game_data},
};

}  // namespace

void common_fun_titles_cooldowns(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
