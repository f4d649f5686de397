// The quest tracker's description of one quest in "script/common_fun": two lines raised through the
// line-builder protocol (line name, quest name and state; then where to take or hand in the quest,
// or the goal and its progress).
#include <string>

#include "modules/modules.hpp"
#include "modules/script/common_fun/line_builder.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kSource = "cb_build_task_desc";
constexpr double kFontSize = 10;
constexpr double kFlagSet = 1;  // isNewTask on a description's first start, isFinish on its last stop
constexpr double kRebornProp = 110;

// QuestState
constexpr double kAvailable = 1;
constexpr double kFinished = 2;

// The line names of QuestLine 1 to 5 (main, daily, honour, experience, money).
constexpr std::string_view kLineNames[] = {"common_fun_5", "common_fun_6", "common_fun_7", "common_fun_8",
                                           "common_fun_9"};

// The state texts of QuestState 1 to 3 (available, finished, not finished).
constexpr std::string_view kStateTexts[] = {"common_fun_10", "common_fun_11", "common_fun_12"};

// The text of the key at the 1-based position `at` of `keys`, or "" for any other value.
template <std::size_t N>
Value text_at(Runtime& rt, const std::string_view (&keys)[N], const Value& at) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows::is_number(at, static_cast<double>(i + 1))) return text(rt, keys[i]);
    return Value("");
}

Value hero(Runtime& rt, std::string_view key) {
    return arg(rt.call("gdtolvik.get_data", {Value("hero"), Value(key)}), 0);
}

// The state text of an available quest: the level it needs while the hero is below it and has never
// been reborn. Without a hero level in the store the quest shows as available.
Value available_text(Runtime& rt, const Value& quest) {
    const double reborn = rows::number_or_zero(hero(rt, "prop_" + number_text(kRebornProp)));
    const Value level = hero(rt, "level");
    const double required = rows::number_or_zero(rows::field_or(rows::quest(rt, quest), "req_lvl", Value(0)));
    if (reborn <= 0 && level.is_number() && level.number() < required)
        return Value("(" + number_text(required) + plain_text(text(rt, "common_fun_13")));
    return text(rt, kStateTexts[0]);
}

Value state_text(Runtime& rt, const Value& state, const Value& quest) {
    if (rows::is_number(state, kAvailable)) return available_text(rt, quest);
    return text_at(rt, kStateTexts, state);
}

Value quest_field(Runtime& rt, const Value& quest, std::string_view key, const Value& fallback) {
    return rows::field_or(rows::quest(rt, quest), key, fallback);
}

Value npc_name(Runtime& rt, const Value& npc) { return rows::field_or(rows::npc(rt, npc), "name", Value("")); }

void add(Runtime& rt, const Value& piece, int colour) { line_builder::add(rt, kSource, piece, kFontSize, colour); }

// The progress piece "(" + done + "/" + goal + ")"; a count not given is 0.
std::string progress(const Value& done, const Value& goal) {
    const std::string d = done.is_text() ? done.str() : number_text(rows::number_or_zero(done));
    return "(" + d + "/" + plain_text(goal) + ")";
}

// cb_build_task_desc(line id, quest id, state, datax, datay, dataz, index): datay is the player's
// goal count, index the tracker position echoed in the last stop; datax and dataz are not used.
Values cb_build_task_desc(Runtime& rt, const Values& a) {
    const Value& line = arg(a, 0);
    const Value& quest = arg(a, 1);
    const Value& state = arg(a, 2);
    const Value& done = arg(a, 4);
    const Value& index = arg(a, 6);
    const Value flag(kFlagSet);

    if (rows::is_number(quest, 0)) {
        line_builder::start(rt, kSource, flag);
        add(rt, text(rt, "common_fun_14"), line_builder::kWhite);
        line_builder::stop(rt, kSource, flag, index);
        return {};
    }

    line_builder::start(rt, kSource, flag);
    add(rt, text_at(rt, kLineNames, line), line_builder::kWhite);
    add(rt, quest_field(rt, quest, "name", Value("")), line_builder::kYellow);
    const bool finished = rows::is_number(state, kFinished);
    add(rt, state_text(rt, state, quest), finished ? line_builder::kGreen : line_builder::kYellow);
    line_builder::stop(rt, kSource);

    line_builder::start(rt, kSource);
    if (rows::is_number(state, kAvailable)) {
        add(rt, text(rt, "common_fun_15"), line_builder::kWhite);
        add(rt, npc_name(rt, quest_field(rt, quest, "npc_src", Value(0))), line_builder::kYellow);
    } else if (finished) {
        add(rt, text(rt, "common_fun_16"), line_builder::kWhite);
        add(rt, npc_name(rt, quest_field(rt, quest, "npc_tgt", Value(0))), line_builder::kYellow);
    } else {
        add(rt, quest_field(rt, quest, "target_content", Value("")), line_builder::kGreen);
        const Value goal = quest_field(rt, quest, "target_datay", Value(0));
        if (goal.is_number() && goal.number() > 0) add(rt, Value(progress(done, goal)), line_builder::kYellow);
    }
    line_builder::stop(rt, kSource, flag, index);
    return {};
}

constexpr FunctionRow kRows[] = {
    {"cb_build_task_desc", cb_build_task_desc},
};

}  // namespace

void common_fun_task_desc(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
