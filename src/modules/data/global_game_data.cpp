// The rule formulas of gdGame ("data/global_game_data").
//
// The data file fills gdGame key by key; this part adds the operations beside the values. Every
// operation reads the tables it needs (gdGame itself, gdArenaTimeReward, gdItems, gdItemRepair, Error)
// by their global names when it runs, so the first call after a reload sees the new rows. Arguments
// that are not numbers count as 0.
//
// The function-open table belongs to this module alone: it is reachable only through
// getFunctionOpenNeed, getNextOpenFunction and getOpenFunctionName.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// A row of the function-open table. A field the row lacks is 0 (or "" for next_function); no row of
// this content sets hide or open_days.
struct FunctionOpen {
    std::string_view name;
    bool need_guide;
    double need_level;
    double need_quest;
    double need_reborn;
    std::string_view next_function;
    double hide = 0;
    double open_days = 0;
};

// The guided rows form one chain through next_function, in rising need_level, no two at one level.
constexpr std::array<FunctionOpen, 27> kFunctionOpen = {{
    {"ji_neng", true, 0, 0, 0, "chong_wu"},
    {"chong_wu", true, 11, 0, 0, "zhuang_bei_qiang_hua"},
    {"zhuang_bei_qiang_hua", true, 21, 0, 0, "rong_yv"},
    {"rong_yv", true, 27, 0, 0, "gong_ji_mo_shi"},
    {"gong_ji_mo_shi", true, 30, 0, 0, "zhuang_bei_jian_ding"},
    {"zhuang_bei_jian_ding", true, 31, 0, 0, "shi_tu"},
    {"shi_tu", true, 34, 0, 0, "hang_hui"},
    {"hang_hui", true, 35, 0, 0, "ban_lv"},
    {"ban_lv", true, 36, 0, 0, "zhuang_bei_sheng_ji"},
    {"zhuang_bei_sheng_ji", true, 40, 0, 0, "hun_shi"},
    {"hun_shi", true, 42, 0, 0, "huan_wu_qi_ling"},
    {"huan_wu_qi_ling", true, 44, 0, 0, "he_cheng"},
    {"he_cheng", true, 45, 0, 0, "shu_xing_zhuan_yi"},
    {"shu_xing_zhuan_yi", true, 47, 0, 0, "zhuan_sheng"},
    {"zhuan_sheng", true, 70, 0, 0, ""},
    {"zhuan_sheng_duan_zao", false, 0, 0, 1, ""},
    {"cai_shen_chuang_guan", false, 50, 0, 0, ""},
    {"wu_yi_zhan_chang", false, 40, 0, 0, ""},
    {"zhan_shen_shi_ce", false, 45, 0, 0, ""},
    {"zhan_shen_zheng_ba", false, 30, 0, 0, ""},
    {"zhan_li_jing_ji", false, 30, 0, 0, ""},
    {"yong_shi_jiao_dou_chang", false, 30, 0, 0, ""},
    {"xun_bao", false, 40, 0, 0, ""},
    {"hang_hui_zheng_duo_zhan", false, 35, 0, 0, ""},
    {"mei_ri_gong_zi", false, 20, 0, 0, ""},
    {"pai_hang_bang", false, 40, 0, 0, ""},
    {"zuo_qi", false, 40, 0, 0, ""},
}};

const FunctionOpen* find_function(const Value& name) {
    if (!name.is_text()) return nullptr;
    for (const FunctionOpen& row : kFunctionOpen)
        if (row.name == name.text()) return &row;
    return nullptr;
}

// Level gifts of levels 10 to 55, which may not be thrown away.
constexpr std::array<double, 8> kNotAbandonable = {30006, 30007, 30008, 30009, 30010, 30011, 30012, 30013};

constexpr double kGirlBaseExp = 55858;
constexpr double kArenaBaseExp = 55858;

double num(const Value& v) { return v.number(); }

// The value under `key` (or the field `name`) of `t` when `t` is a table, else nothing.
Value entry(const Value& t, const Value& key) { return t.is_table() ? t.table()->get(key) : Value(); }
Value field(const Value& t, std::string_view name) { return t.is_table() ? t.table()->get(name) : Value(); }

// The number under `key` of `t`, 0 when absent or not a number.
double number_field(const Value& t, std::string_view key) { return field(t, key).number(); }

Values get_value_by_key(Runtime& rt, const Values& args) { return {entry(rt.global("gdGame"), arg(args, 0))}; }

Values is_can_abandon(Runtime& rt, const Values& args) {
    const Value& sid = arg(args, 0);
    const Value codes = rt.global("Error");
    if (sid.is_number())
        for (double id : kNotAbandonable)
            if (sid.number() == id) return {field(codes, "Item_CanNotAbandon")};
    return {field(codes, "Success")};
}

Values get_team_reward_exp(Runtime&, const Values& args) {
    const double members = num(arg(args, 0));
    const double exp = num(arg(args, 1));
    double factor = 0.3;
    if (members == 1)
        factor = 1;
    else if (members == 2)
        factor = 0.55;
    else if (members == 3)
        factor = 0.4;
    else if (members == 4)
        factor = 0.35;
    return {Value(exp * factor)};
}

Values get_girl_exp(Runtime& rt, const Values& args) {
    const Value& idx = arg(args, 0);
    const double level = num(arg(args, 1));
    double exp = kGirlBaseExp;
    if (level > 35) exp += 5714 * std::pow(level - 35, 2);
    static constexpr std::array<double, 5> kFactor = {1, 1.2, 1.5, 2, 3};
    const double i = num(idx);
    if (idx.is_number() && i >= 0 && i <= 4 && i == std::floor(i)) return {Value(exp * kFactor[static_cast<std::size_t>(i)])};
    rt.log_error({Value("Unknow idx For Girl Exp ! idx = " + plain_text(idx))});
    return {Value(exp)};
}

Values get_function_open_need(Runtime&, const Values& args) {
    const FunctionOpen* row = find_function(arg(args, 0));
    if (!row) return {Value(0), Value(0), Value(0), Value(0), Value(0)};
    return {Value(row->need_reborn), Value(row->need_level), Value(row->need_quest), Value(row->hide),
            Value(row->open_days)};
}

Values get_next_open_function(Runtime&, const Values& args) {
    const FunctionOpen* row = find_function(arg(args, 0));
    return {Value(row ? row->next_function : std::string_view())};
}

Values get_open_function_name(Runtime&, const Values& args) {
    const Value& level = arg(args, 0);
    if (level.is_number() && level.number() > 0)
        for (const FunctionOpen& row : kFunctionOpen)
            if (row.need_guide && row.need_level == level.number()) return {Value(row.name)};
    return {Value(std::string_view())};
}

Values get_challenge_buff(Runtime& rt, const Values& args) {
    const Value buff = entry(field(rt.global("gdGame"), "challengebuff"), arg(args, 0));
    return {buff.is_nil() ? Value(1) : buff};
}

// The row key of a rank: the smallest key of gdArenaTimeReward not below the rank among the keys
// under 1000; 1000 when there is none.
double arena_reward_key(const Table& rewards, double rank) {
    double key = 1000;
    rewards.for_each([&](const Value& k, const Value&) {
        if (k.is_number() && rank <= k.number() && k.number() < key) key = k.number();
    });
    return key;
}

Values arena_rank_reward(Runtime& rt, const Values& args) {
    double level = num(arg(args, 0));
    const double rank = num(arg(args, 1));
    if (level <= 35) return {Value(0), Value(0)};
    if (level > 70) level = 70;
    const Value rewards = rt.global("gdArenaTimeReward");
    if (!rewards.is_table()) return {Value(0), Value(0)};
    const Value row = rewards.table()->get(arena_reward_key(*rewards.table(), rank));
    if (!row.is_table()) return {Value(0), Value(0)};
    const double exp = (kArenaBaseExp + 100 * std::pow(level - 35, 4)) * number_field(row, "expper");
    return {Value(exp), Value(number_field(row, "honor"))};
}

Values get_item_repair_money(Runtime& rt, const Values& args) {
    const Value item = entry(rt.global("gdItems"), arg(args, 0));
    if (!item.is_table()) return {Value(0)};
    const Value repair = entry(rt.global("gdItemRepair"), item.table()->get("req_level"));
    if (!repair.is_table()) return {Value(0)};
    return {Value(number_field(repair, "money") * num(arg(args, 1)))};
}

Values get_weekflee_data(Runtime& rt, const Values& args) {
    const Value& days_arg = arg(args, 0);
    const double days = num(days_arg);
    if (days <= 0) return {Value(0), Value(0), Value(1)};
    const Value bands = field(rt.global("gdGame"), "weekflee");
    if (bands.is_table()) {
        const Table& list = *bands.table();
        const std::size_t n = list.length();
        for (std::size_t i = 1; i <= n; ++i) {
            const Value band = list.get(static_cast<double>(i));
            const Value opentime = field(band, "opentime");
            if (opentime.is_number() && opentime.number() >= days)
                return {Value(number_field(band, "coupon")), Value(number_field(band, "honor")),
                        Value(static_cast<double>(i))};
        }
        const Value last = list.get(3);
        if (last.truthy())
            return {Value(number_field(last, "coupon")), Value(number_field(last, "honor")), Value(3)};
    }
    rt.log_error({Value("GD.getWeekfleeData, unknown openDays: " + plain_text(days_arg))});
    return {Value(0), Value(0), Value(1)};
}

constexpr FunctionRow kFunctions[] = {
    {"getValueByKey", get_value_by_key},
    {"isCanAbandon", is_can_abandon},
    {"getTeamRewardExp", get_team_reward_exp},
    {"getGirlExp", get_girl_exp},
    {"getFunctionOpenNeed", get_function_open_need},
    {"getNextOpenFunction", get_next_open_function},
    {"getOpenFunctionName", get_open_function_name},
    {"getChallengeBuff", get_challenge_buff},
    {"arenaRankReward", arena_rank_reward},
    {"getItemRepairMoney", get_item_repair_money},
    {"getWeekfleeData", get_weekflee_data},
};

}  // namespace

void global_game_data(Runtime& rt) {
    register_members(rt, "gdGame", kFunctions);
}

}  // namespace gamelayer::native
