// The activity panel of "script/activity_func". The host builds six views (timed activities of the
// day, daily dungeons, all-day activities, world bosses, scene bosses, weekly activities) row by row:
// it asks how many rows a view has, then each row's activity or boss, its name, time, level, NPC,
// description and reward items. Everything is read at call time from the event tables, the loot
// tables and the host's values in store module "activity"; only the reward items of the row asked
// for last are kept, in a list that each run of the module starts empty.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "modules/modules.hpp"
#include "modules/script/activity_func/captions.hpp"
#include "modules/script/common_fun/rows.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

using rows::field_or;

// The views, as the host numbers them, and the list that each one reads.
enum View : int { kTimeActivity, kDailyDungeon, kDayActivity, kWorldBoss, kSceneBoss, kWeekActivity, kViewCount };

constexpr std::string_view kViewLists[kViewCount] = {"gdEventTime", "gdEventInstance", "gdEventAllDay",
                                                     "gdWorldBoss", "gdMapBoss",       "gdEventWeek"};

// A set of views, one bit each.
using Views = unsigned;

constexpr Views views(std::initializer_list<int> list) {
    Views set = 0;
    for (int v : list) set |= 1u << v;
    return set;
}

constexpr Views kAllViews = views({0, 1, 2, 3, 4, 5});
constexpr Views kActivityViews = views({kTimeActivity, kDailyDungeon, kDayActivity, kWeekActivity});
constexpr Views kSlotViews = views({kTimeActivity, kWeekActivity});
constexpr Views kBossViews = views({kWorldBoss, kSceneBoss});

bool is_boss_view(int view) { return view == kWorldBoss || view == kSceneBoss; }

// The records, each with its miss line.
Value activity_row(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdEventData", id, "get_activity_data, unknown activityID:");
}

Value time_slot(Runtime& rt, const Value& index) {
    return rows::find_logged(rt, "gdEventTime", index, "get_time_activity_data, unknown index:");
}

Value world_boss(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdWorldMonEvent", id, "get_world_boss_data, unknown bossID:");
}

Value activity_store(Runtime& rt, const Value& key) {
    return arg(rt.call("gdtolvik.get_data", {Value("activity"), key}), 0);
}

// What a list entry of a view gives: a slot its activity (view 0 `id`, view 5 `eid`), any other entry
// is itself the id (an activity id; a boss event id in views 3 and 4).
Value entry_id(int view, const Value& entry) {
    if (view == kTimeActivity) return field(entry, Value("id"));
    if (view == kWeekActivity) return field(entry, Value("eid"));
    return entry;
}

// A weekly slot that is not a table holds no activity: it is left out with a line that names it.
bool usable_entry(Runtime& rt, std::string_view query, int view, const Value& entry, const Value& position) {
    if (view != kWeekActivity || entry.is_table()) return true;
    rt.log_error({Value(std::string(query) + ", weekly slot is not a table:"), position});
    return false;
}

// The view of a query's first argument when the query serves that view; otherwise the query's line
// and nothing.
std::optional<int> served_view(Runtime& rt, std::string_view query, const Value& view, Views served) {
    if (view.is_integer() && view.number() >= 0 && view.number() < static_cast<double>(kViewCount)) {
        const int v = static_cast<int>(view.number());
        if (served & (1u << v)) return v;
    }
    rt.log_error({Value(std::string(query) + ", unknown viewType:"), view});
    return std::nullopt;
}

// The row (viewType, index) that a view query asks for.
struct Row {
    bool served = false;  // the query serves the view
    int view = 0;
    Value entry;          // the list entry at the index, nothing when there is none
    Value id;             // what the entry gives: an activity id or a boss event id
    bool found() const { return !entry.is_nil(); }
};

Row view_row(Runtime& rt, std::string_view query, const Values& a, Views served) {
    Row row;
    const std::optional<int> view = served_view(rt, query, arg(a, 0), served);
    if (!view) return row;
    row.served = true;
    row.view = *view;
    Value entry = rows::find(rt, kViewLists[*view], arg(a, 1));
    if (entry.is_nil() || !usable_entry(rt, query, *view, entry, arg(a, 1))) return row;
    row.entry = entry;
    row.id = entry_id(*view, entry);
    return row;
}

// The activity record of a row (a missing record logs once), or nothing without a row.
Value row_activity(Runtime& rt, const Row& row) { return row.found() ? activity_row(rt, row.id) : Value(); }

// The boss record of a row of views 3 and 4, the same way.
Value row_boss(Runtime& rt, const Row& row) { return row.found() ? world_boss(rt, row.id) : Value(); }

// The 1-based position of the first entry of a view that gives `id`.
std::optional<std::size_t> first_position(Runtime& rt, std::string_view query, int view, const Value& id) {
    const Value list = rt.global(kViewLists[view]);
    if (!list.is_table() || id.is_nil()) return std::nullopt;
    const std::size_t n = list.table()->length();
    for (std::size_t k = 1; k <= n; ++k) {
        const Value position(static_cast<double>(k));
        const Value entry = list.table()->get(position);
        if (usable_entry(rt, query, view, entry, position) && entry_id(view, entry) == id) return k;
    }
    return std::nullopt;
}

// The 0-based position of an activity among the time slots of the day. The slots below the host's
// first not-started slot ("unstart_id") have started: a started slot runs while its "state_" value is
// 1 and has ended otherwise. The last slot of the activity that runs wins, else the last not started,
// else the last ended. Without a first not-started slot in the store every slot has started.
Value time_position(Runtime& rt, const Value& id) {
    const Value list = rt.global(kViewLists[kTimeActivity]);
    if (!list.is_table() || id.is_nil()) return Value(0);
    const Value unstart = activity_store(rt, Value("unstart_id"));
    const double first_waiting = unstart.is_number() ? unstart.number() : std::numeric_limits<double>::infinity();
    std::optional<std::size_t> running, waiting, ended;
    const std::size_t n = list.table()->length();
    for (std::size_t k = 1; k <= n; ++k) {
        const double position = static_cast<double>(k);
        if (field(list.table()->get(position), Value("id")) != id) continue;
        if (!(position < first_waiting)) {
            waiting = k;
        } else if (rows::is_number(activity_store(rt, Value("state_" + number_text(position))), 1)) {
            running = k;
        } else {
            ended = k;
        }
    }
    const std::optional<std::size_t> slot = running ? running : waiting ? waiting : ended;
    return Value(slot ? static_cast<double>(*slot - 1) : 0.0);
}

// Walks loot table `loot_id` of gdLoots into `result`: each item once, in the order first met, with
// nested tables (elements of type 1) expanded in place, depth first. `filter` holds the items listed
// so far. The walk keeps the tables it is inside: a nested table that leads back into one of them is
// not followed, and logged once per walk.
void walk_loot(Runtime& rt, const Value& loot_id, Table& result, Table& filter) {
    struct Frame {
        Value loot;
        Value elems;
        std::size_t next;
        std::size_t count;
    };
    std::vector<Frame> stack;
    std::unordered_set<const Table*> inside, reported;
    const auto enter = [&](const Value& id) {
        const Value loot = rows::find(rt, "gdLoots", id);
        const Value elems = field(loot, Value("elems"));
        if (!elems.is_table()) return;
        if (inside.count(loot.table())) {
            if (reported.insert(loot.table()).second)
                rt.log_error({Value("activity_get_reward_list, nested loot table leads back into the walk, lootID:"), id});
            return;
        }
        inside.insert(loot.table());
        stack.push_back({loot, elems, 1, elems.table()->length()});
    };
    enter(loot_id);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next > frame.count) {
            inside.erase(frame.loot.table());
            stack.pop_back();
            continue;
        }
        const Value elem = frame.elems.table()->get(static_cast<double>(frame.next++));
        const Value sid = field(elem, Value("sid"));
        if (rows::is_number(field(elem, Value("type")), 1)) {
            enter(sid);
            continue;
        }
        // An element without an item id adds nothing.
        if (sid.is_nil() || (sid.is_number() && std::isnan(sid.number())) || filter.get(sid).truthy()) continue;
        result.set(Value(static_cast<double>(result.length() + 1)), sid);
        filter.set(sid, Value(true));
    }
}

// Per-slot and per-activity getters.

Values get_time_activity_data(Runtime& rt, const Values& a) { return {time_slot(rt, arg(a, 0))}; }

// A slot is shown unless its `visable` is a value other than false or 0.
bool visible(const Value& slot) {
    const Value v = field(slot, Value("visable"));
    return !v.truthy() || rows::is_number(v, 0);
}

Values get_time_activity_visible(Runtime& rt, const Values& a) {
    const Value slot = time_slot(rt, arg(a, 0));
    return {Value(!slot.is_nil() && visible(slot) ? 1 : 0)};
}

Values get_time_activity_visible_cnt(Runtime& rt, const Values&) {
    const Value list = rt.global(kViewLists[kTimeActivity]);
    double count = 0;
    if (list.is_table()) {
        const std::size_t n = list.table()->length();
        for (std::size_t k = 1; k <= n; ++k)
            if (visible(list.table()->get(static_cast<double>(k)))) ++count;
    }
    return {Value(count)};
}

Values get_activity_id_by_id_name(Runtime& rt, const Values& a) {
    const Value id = field(rt.global("gdEventAbbr"), arg(a, 0));
    return {id.is_nil() ? Value(0) : id};
}

// get_activity_data(activityID, key): the record, or its field `key` when a key is given.
Values get_activity_data(Runtime& rt, const Values& a) {
    const Value row = activity_row(rt, arg(a, 0));
    const Value& key = arg(a, 1);
    return {key.is_nil() ? row : field(row, key)};
}

// activity_get_boss_pos(eventid): where the boss of a boss event appears: map id, x, y.
Values activity_get_boss_pos(Runtime& rt, const Values& a) {
    const Value refresh = field(world_boss(rt, arg(a, 0)), Value("refresh"));
    return {field_or(refresh, "id", Value(0)), field_or(refresh, "x", Value(0)), field_or(refresh, "y", Value(0))};
}

// View queries.

Values activity_get_activity_cnt(Runtime& rt, const Values& a) {
    const std::optional<int> view = served_view(rt, "activity_get_activity_cnt", arg(a, 0), kAllViews);
    if (!view) return {Value(0)};
    const Value list = rt.global(kViewLists[*view]);
    return {Value(list.is_table() ? static_cast<double>(list.table()->length()) : 0.0)};
}

Values activity_get_activity_id(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_id", a, kAllViews);
    return {row.id.is_nil() ? Value(0) : row.id};
}

// The 0-based position of an activity in a view: none at all in views 1 to 5 when no entry gives it,
// 0 in view 0 and for a view the query does not know.
Values activity_get_activity_index(Runtime& rt, const Values& a) {
    constexpr std::string_view query = "activity_get_activity_index";
    const std::optional<int> view = served_view(rt, query, arg(a, 0), kAllViews);
    if (!view) return {Value(0)};
    if (*view == kTimeActivity) return {time_position(rt, arg(a, 1))};
    const std::optional<std::size_t> k = first_position(rt, query, *view, arg(a, 1));
    if (!k) return {};
    return {Value(static_cast<double>(*k - 1))};
}

// The first view, 0 to 5, whose list holds the activity; 0 when none does.
Values activity_get_activity_type(Runtime& rt, const Values& a) {
    for (int view = 0; view < kViewCount; ++view)
        if (first_position(rt, "activity_get_activity_type", view, arg(a, 0))) return {Value(view)};
    return {Value(0)};
}

// A boss row without its record is named "Boss" and the index.
Values activity_get_activity_name(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_name", a, kAllViews);
    if (!row.served) return {Value("")};
    if (is_boss_view(row.view)) {
        const Value boss = row_boss(rt, row);
        if (boss.is_nil()) return {Value("Boss" + text_or_empty(arg(a, 1)))};
        return {field_or(boss, "name", Value(""))};
    }
    return {field_or(row_activity(rt, row), "name", Value(""))};
}

Values activity_get_activity_time(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_time", a, kSlotViews);
    return {field_or(row.entry, "starttime", Value(0)), field_or(row.entry, "stoptime", Value(0))};
}

Values activity_get_activity_reward(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_reward", a, kActivityViews);
    return {field_or(row_activity(rt, row), "mainreward", Value(""))};
}

// Reborn count and level that the row's activity asks for.
Values activity_get_activity_level(Runtime& rt, const Values& a) {
    const Value activity = row_activity(rt, view_row(rt, "activity_get_activity_level", a, kActivityViews));
    return {field_or(activity, "reborn", Value(0)), field_or(activity, "requirelvl", Value(0))};
}

Values activity_get_activity_enter_max(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_enter_max", a, views({kDailyDungeon}));
    return {field_or(row_activity(rt, row), "datax", Value(0))};
}

Values activity_get_boss_id(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_boss_id", a, kBossViews);
    return {field_or(field(row_boss(rt, row), Value("boss")), "min", Value(0))};
}

Values activity_get_boss_max_exp(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_boss_max_exp", a, kBossViews);
    return {field_or(field(row_boss(rt, row), Value("boss")), "exp", Value(0))};
}

// The NPC of the row's activity and its name; 0 and "" when the activity has none.
Values activity_get_activity_npc(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_npc", a, kActivityViews);
    const Value npc = field_or(row_activity(rt, row), "npc", Value(0));
    if (!npc.is_number() || !(npc.number() > 0)) return {Value(0), Value("")};
    return {npc, arg(rt.call("cb_get_npc_name", {npc}), 0)};
}

// The map where the row's boss appears, the scene name of that map, and the spawn point.
Values activity_get_boss_map_id(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_boss_map_id", a, kBossViews);
    if (!row.served) return {Value(0), Value(""), Value(0), Value(0)};
    const Value boss = row_boss(rt, row);
    if (boss.is_nil()) return {Value(0), Value("scene"), Value(0), Value(0)};
    const Value refresh = field(boss, Value("refresh"));
    const Value map = field_or(refresh, "id", Value(0));
    return {map, arg(rt.call("cb_get_scene_name", {map}), 0), field_or(refresh, "x", Value(0)),
            field_or(refresh, "y", Value(0))};
}

// Boss rows have no description (and write no line for it).
Values activity_get_activity_desc(Runtime& rt, const Values& a) {
    const Row row = view_row(rt, "activity_get_activity_desc", a, kAllViews);
    if (!row.served || is_boss_view(row.view)) return {Value("")};
    return {field_or(row_activity(rt, row), "summary", Value(""))};
}

// activity_get_reward_list(lootID, result, filter): walks the loot table into `result`, leaving out
// the items in `filter`; each is a new empty table when not given. Returns nothing.
Values activity_get_reward_list(Runtime& rt, const Values& a) {
    const Value result = arg(a, 1).is_table() ? arg(a, 1) : Value(Table::make());
    const Value filter = arg(a, 2).is_table() ? arg(a, 2) : Value(Table::make());
    walk_loot(rt, arg(a, 0), *result.table(), *filter.table());
    return {};
}

// The reward items of the row asked for last (currentRewardList).
struct RewardList {
    TableRef items = Table::make();
};

// The loot table of a row: the activity's loot, or for a boss row the reward loot of the monster that
// the host keeps for the boss event now; nothing when the store holds no monster for it.
Value row_loot(Runtime& rt, const Row& row) {
    if (!is_boss_view(row.view)) return field_or(row_activity(rt, row), "loot", Value(0));
    const Value monster = arg(rt.call("gdtolvik.get_sub_data", {Value("activity"), Value("world_boss_list"), row.id,
                                                               Value("world_boss_sid")}),
                              0);
    if (monster.is_nil()) return Value();
    return arg(rt.call("g_get_monster_reward_id", {monster}), 0);
}

// activity_get_activity_reward_cnt(viewType, index): lists the row's reward items and gives their count.
Values reward_cnt(Runtime& rt, const Values& a, RewardList& list) {
    list.items = Table::make();
    const Row row = view_row(rt, "activity_get_activity_reward_cnt", a, kAllViews);
    if (!row.found()) return {Value(0)};
    const Value loot = row_loot(rt, row);
    if (loot.is_nil()) return {Value(0)};
    const TableRef filter = Table::make();
    walk_loot(rt, loot, *list.items, *filter);
    return {Value(static_cast<double>(list.items->length()))};
}

// activity_get_activity_reward_icon(viewType, index, rewardIndex): an item of the last count's row.
Values reward_icon(Runtime&, const Values& a, RewardList& list) {
    const Value& at = arg(a, 2);
    const Value item = at.is_number() && !std::isnan(at.number()) ? list.items->get(at) : Value();
    return {item.is_nil() ? Value(0) : item};
}

constexpr FunctionRow kRows[] = {
    {"get_time_activity_data", get_time_activity_data},
    {"get_time_activity_visible", get_time_activity_visible},
    {"get_time_activity_visible_cnt", get_time_activity_visible_cnt},
    {"get_activity_id_by_id_name", get_activity_id_by_id_name},
    {"get_activity_data", get_activity_data},
    {"get_activity_name", rows::text_field<activity_row, "name">},
    {"get_activity_require_level", rows::number_fields<activity_row, "reborn", "requirelvl">},
    {"get_activity_data_x", rows::number_field<activity_row, "datax">},
    {"get_activity_desc", rows::text_field<activity_row, "summary">},
    {"get_activity_npc_id", rows::number_field<activity_row, "npc">},
    {"get_activity_reward_desc", rows::text_field<activity_row, "mainreward">},
    {"get_activity_reward_id", rows::number_field<activity_row, "loot">},
    {"get_world_boss_data", rows::record_query<world_boss>},
    {"activity_get_activity_cnt", activity_get_activity_cnt},
    {"activity_get_activity_id", activity_get_activity_id},
    {"activity_get_activity_index", activity_get_activity_index},
    {"activity_get_activity_name", activity_get_activity_name},
    {"activity_get_activity_time", activity_get_activity_time},
    {"activity_get_activity_reward", activity_get_activity_reward},
    {"activity_get_activity_level", activity_get_activity_level},
    {"activity_get_activity_enter_max", activity_get_activity_enter_max},
    {"activity_get_boss_id", activity_get_boss_id},
    {"activity_get_boss_max_exp", activity_get_boss_max_exp},
    {"activity_get_activity_npc", activity_get_activity_npc},
    {"activity_get_boss_map_id", activity_get_boss_map_id},
    {"activity_get_activity_desc", activity_get_activity_desc},
    {"activity_get_reward_list", activity_get_reward_list},
    {"activity_get_activity_type", activity_get_activity_type},
    {"activity_get_boss_pos", activity_get_boss_pos},
};

// The functions over the reward list of this run of the module.
struct RewardRow {
    std::string_view name;
    Values (*fn)(Runtime&, const Values&, RewardList&);
};

constexpr RewardRow kRewardRows[] = {
    {"activity_get_activity_reward_cnt", reward_cnt},
    {"activity_get_activity_reward_icon", reward_icon},
};

}  // namespace

void activity_func_panel(Runtime& rt) {
    register_globals(rt, kRows);
    auto list = std::make_shared<RewardList>();
    for (const RewardRow& row : kRewardRows)
        define_function(rt, row.name, [list, row](Runtime& r, const Values& a) { return row.fn(r, a, *list); });
}

}  // namespace gamelayer::native
