// The guide's states: the actions, the transition table and the handlers of tkguide.onTKEvent.
//
// A state answers only the events its rows name. The rows of one state and event are tried from the
// top and the first whose source and condition match runs its action; the action makes the next
// state current. An event no row matches changes nothing and reports nothing.
#include <cmath>
#include <string>

#include "modules/script/common_fun/rows.hpp"
#include "modules/script/guide_fun/guide.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::guide {

namespace {

using rows::is_number;
using rows::number_or_zero;

constexpr double kTaskHintQuest = 10;    // the quest whose NPC dialogue is pointed at
constexpr double kPointedEquip = 70002;  // the only equipment whose arrival is pointed at
// Matched against value 1 of the "ui_open" event in game_opened, where value 1 is the scene id.
constexpr double kAutoFightScene = 1035;

// A value of another kind does not match, so the number 0 that event_of puts in for a missing
// value fails a test for "Yes".
bool is_text(const Value& v, std::string_view s) { return v.is_text() && v.text() == s; }

// Store reads of the guide (through GDTK).
Value hero(Runtime& rt, const Guide& g, std::string_view key) { return g.get_data(rt, Value("hero"), Value(key)); }
double reborn_count(Runtime& rt, const Guide& g) { return number_or_zero(hero(rt, g, "prop_110")); }
double hero_level(Runtime& rt, const Guide& g) { return number_or_zero(hero(rt, g, "level")); }
// `list` picks the quest list to look in: "access_task_list" for a quest still on offer,
// "current_task_list" for one already taken. The state comes back as stored, for the caller to
// compare with a state_ constant.
Value quest_state(Runtime& rt, const Guide& g, std::string_view list, double quest) {
    return g.get_sub_data(rt, Value("task"), Value(list), Value(quest), Value("state"));
}
// 0 stands for no main quest, because main_line_quest returns 0 when it finds none. Callers
// therefore test for > 0 before they apply an upper bound.
double main_quest(Runtime& rt) { return number_or_zero(main_line_quest(rt)); }

// Raises "ui_open" with source and target first and `values` after them. With
// {"CopyNotifyTipPanel", 7} the dispatcher gets five arguments, the panel name fourth and the 7
// fifth.
void panel(Runtime& rt, std::string_view source, std::string_view target, Values values) {
    Values args{Value("ui_open"), Value(source), Value(target)};
    args.insert(args.end(), values.begin(), values.end());
    rt.call("g_dispatcherEvent", args);
}

// ---- actions

void show_task(Runtime& rt, Guide& g) { g.fixed_overlay(rt, "showTask"); }
void show_task_normal(Runtime& rt, Guide& g) { g.fixed_overlay(rt, "showTaskNormal"); }

// The quest state changes only the note field that is read. Area, arrow, type and next state come
// from the same overlay either way.
void show_npc_talk(Runtime& rt, Guide& g, QuestState state) {
    g.fixed_overlay(rt, "showNPCTalk", state == state_Finished ? "finished_note" : "note");
}

// The panel opens for every piece of equipment that gets here; the arrow has narrower conditions.
// Without the arrow the current state stays as it was, because fixed_overlay is what would change
// it.
void show_new_equip(Runtime& rt, Guide& g, const Value& id, const Value& instance) {
    // Written before the panel event, so the record holds the item when the panel is told to open.
    // fixed_overlay writes value_1 to value_3 again from its own data, so it has to come last.
    g.set_ex(rt, id, instance);
    panel(rt, "guide:showNewEquip", "GameUI", {Value("NewEquipPanel")});
    const double quest = main_quest(rt);
    // Item 70002 with main quest 20 at level 9 gets the arrow; quest 21, level 10 or no main quest
    // leaves the panel alone.
    if (is_number(id, kPointedEquip) && quest > 0 && quest <= 20 && hero_level(rt, g) < 10)
        g.fixed_overlay(rt, "showNewEquip");
}

// Whether the hero knows the book's skill at the book's level or higher: a known id with the same
// id without its last digit, not below the book's.
bool knows_skill(Runtime& rt, double skill) {
    const Value list = arg(rt.call("gdtolvik.get_data", {Value("hero"), Value("skill_list")}), 0);
    if (!list.is_table()) return false;
    bool known = false;
    list.table()->for_each([&](const Value& k, const Value&) {
        // For a book of skill 1234 the shared part is 123: a known 1234 or 1236 counts, 1233 is
        // too low, and 1244 belongs to another skill.
        if (k.is_number() && std::floor(k.number() / 10) == std::floor(skill / 10) && k.number() >= skill) known = true;
    });
    return known;
}

// Expects the caller to have checked level, reborn count and job; item_added does so. What remains
// here is to drop books whose skill is already known.
void show_new_skill(Runtime& rt, Guide& g, const Value& id, const Value& item) {
    if (knows_skill(rt, number_or_zero(rows::field_or(item, "datax", Value(0))))) return;
    g.set_ex(rt, id);
    panel(rt, "guide:showNewEquip", "GameUI", {Value("NewSkillPanel")});
    const double quest = main_quest(rt);
    if (quest > 0 && quest <= 50) g.fixed_overlay(rt, "showNewSkill");
}

// The order matters: hide_and_reset empties the record and sets the state to normal, so the name
// and funcPre have to follow it. The name in value_1 is what `strong` and `walkthrough` read when
// the panel reports onShowNext.
void show_new_func_pre(Runtime& rt, Guide& g, const Value& name) {
    g.hide_and_reset(rt);
    g.set_ex(rt, name);
    panel(rt, "guide:showNewFuncPre", "GameUI", {Value("NewFunctionPanel")});
    g.current = State::funcPre;
}

// The sign of the id is a switch: -5 opens the panel for gift 5 and adds the overlay, while 5
// opens the panel only.
void show_new_gift(Runtime& rt, Guide& g, double id) {
    g.set_ex(rt, Value(std::fabs(id)));
    panel(rt, "guide:showNewGift", "GameUI", {Value("NewGiftPanel")});
    if (id < 0) g.fixed_overlay(rt, "showNewGift");
}

// The dungeon notice of the level. Where several share it, the first in key order whose reborn
// requirement the hero meets, else the first.
void show_dungeon_note_if_need(Runtime& rt, double level, double reborn) {
    const Value notices = rt.global("gdCopyNotify");
    if (!notices.is_table()) return;
    Value chosen;
    // Sorted keys make the choice repeatable. With a reborn count of 0 and two rows for the level,
    // key 3 needing 1 and key 5 needing 0, key 3 is kept as the fallback, then key 5 is chosen and
    // ends the loop.
    for (const Value& key : notices.table()->sorted_keys()) {
        const Value row = notices.table()->get(key);
        if (!is_number(field(row, Value("notify_lvl")), level)) continue;
        const Value id = rows::field_or(row, "id", key);
        if (number_or_zero(field(row, Value("notify_reborn"))) <= reborn) {
            chosen = id;
            break;
        }
        // Set once, so later rows that also fail the requirement do not replace the first.
        if (chosen.is_nil()) chosen = id;
    }
    if (!chosen.is_nil())
        panel(rt, "guide:showDungeonNoteIfNeed", "GameUI", {Value("CopyNotifyTipPanel"), chosen});
}

// True when the name is in the data's strongGuide list. A name that is not text, such as an empty
// value_1, gives false, and the funcPre rows then go on to the plain walkthrough.
bool strong_guide(Runtime& rt, const Value& name) {
    const Value list = data(rt, "strongGuide");
    if (!list.is_table()) return false;
    const std::size_t n = list.table()->length();
    for (std::size_t i = 1; i <= n; ++i)
        if (name.is_text() && list.table()->get(static_cast<double>(i)) == name) return true;
    return false;
}

// The queued walkthrough starts and is forgotten.
void start_queued(Runtime& rt, Guide& g) {
    // continue_walkthrough clears the record before it writes the name, so nothing of the previous
    // walkthrough remains. The queue is emptied afterwards even if the name has no first step, so
    // the same name is not tried again.
    g.continue_walkthrough(rt, rt.global("nextGuideFunc"));
    rt.set_global("nextGuideFunc", Value());
}

// ---- handlers of several rows

// The game scene opened (value 1 the scene id).
void game_opened(Runtime& rt, Guide& g, const Event& e) {
    const Value pid = hero(rt, g, "pid");
    const Value flag = g.get_sub_data(rt, Value("userData"), Value("data_depend_pid"), pid, Value("already_enter_game"));
    const double reborn = reborn_count(rt, g);
    const double level = hero_level(rt, g);
    // A flag of 1 means this character has entered before: it may get a task hint, but no default
    // settings and no welcome.
    if (is_number(flag, 1)) {
        if (is_number(quest_state(rt, g, "access_task_list", kTaskHintQuest), state_Available))
            show_task(rt, g);
        else if (reborn == 0 && level <= 15 && main_quest(rt) > 0)
            show_task_normal(rt, g);
        // Runs after the task hint, so in this scene its overlay is the last one written and its
        // state is the one that stays current.
        if (to_number(e.values[0]).value_or(0) == kAutoFightScene) g.fixed_overlay(rt, "showAutoFight");
        return;
    }
    rt.call("g_init_default_setting", {pid});
    // Set after the defaults, which are copied over existing keys: a default under the same key
    // could otherwise overwrite the flag, and the next entry would count as a first one.
    g.set_sub_data(rt, Value("userData"), Value("data_depend_pid"), pid, Value("already_enter_game"), Value(1));
    if (reborn == 0 && level == 1) g.fixed_overlay(rt, "showWelcome");
}

// Value 2 is the item id and value 4 the instance passed on to the equipment panel. Category 1
// goes to the equipment hint, category 3 with type 4 to the skill hint, and other items end here
// without effect.
void item_added(Runtime& rt, Guide& g, const Event& e) {
    if (is_text(e.target, "pet") || is_text(e.target, "hunt")) return;
    const Value& id = e.values[1];
    const Value item = rows::item(rt, id);
    const double category = number_or_zero(rows::field_or(item, "cate", Value(0)));
    if (category == 1) {
        show_new_equip(rt, g, id, e.values[3]);
        return;
    }
    if (category != 3 || number_or_zero(rows::field_or(item, "type", Value(0))) != 4) return;
    const double reborn = reborn_count(rt, g);
    const double level = hero_level(rt, g);
    const double job = number_or_zero(hero(rt, g, "job"));
    const double need_reborn = number_or_zero(rows::field_or(item, "rebornlvl", Value(0)));
    const double need_level = number_or_zero(rows::field_or(item, "req_level", Value(0)));
    const double need_job = number_or_zero(rows::field_or(item, "class", Value(0)));
    // The reborn count outranks the level: a hero with 1 reborn at level 5 meets a need of 0
    // reborns and level 60, but with equal counts the level decides. The job has to be equal, so a
    // need of 0 does not mean any job.
    if ((reborn > need_reborn || (reborn == need_reborn && level >= need_level)) && job == need_job)
        show_new_skill(rt, g, id, item);
}

void level_changed(Runtime& rt, Guide& g, const Event& e) {
    const double reborn = reborn_count(rt, g);
    // Goes on only for a hero without a reborn and a value 2 above 0. An event that lacks value 2
    // carries 0 there and stops here.
    if (reborn > 0 || !(number_or_zero(e.values[1]) > 0)) return;
    const double level = hero_level(rt, g);
    const double quest = main_quest(rt);
    // The gift comes before the new function on purpose of order: show_new_func_pre resets the
    // guide, so when a level brings both, funcPre is the state that remains.
    if (quest > 40) {
        const Value gift = field(data(rt, "newGiftBag"), Value(level));
        if (gift.is_number()) show_new_gift(rt, g, gift.number());
    }
    const Value name = arg(rt.call("gdGame.getOpenFunctionName", {Value(level)}), 0);
    if (name.is_text() && !name.text().empty()) {
        show_new_func_pre(rt, g, name);
        // This level brings a second walkthrough, which waits in nextGuideFunc. It is picked up by
        // time_out, or by the rows guarded by queued_at_35 when a panel closes.
        if (name.text() == "hang_hui" && level == 35) rt.set_global("nextGuideFunc", Value("mei_ri_hu_song"));
    }
    show_dungeon_note_if_need(rt, level, reborn);
    if (level == 15) panel(rt, "FuncHandler", "GameUI", {Value("TopWelfarePanel"), Value(1), Value(0), Value(0), Value(1)});
}

// "msg_change": an item added or the hero's level changed.
void item_or_level(Runtime& rt, Guide& g, const Event& e) {
    if (is_text(e.source, "HandleMessageItemAddNotifyEx"))
        item_added(rt, g, e);
    else if (is_text(e.source, "HandleMessageUpdPlayerLvlExpNotify"))
        level_changed(rt, g, e);
}

// The reset leaves the guide in normal when nothing is queued; otherwise start_queued moves it
// straight on to the waiting walkthrough.
void time_out(Runtime& rt, Guide& g, const Event&) {
    g.hide_and_reset(rt);
    if (rt.global("nextGuideFunc").truthy()) start_queued(rt, g);
}

// ---- the transition table

using Condition = bool (*)(Runtime&, Guide&, const Event&);
using Action = void (*)(Runtime&, Guide&, const Event&);

// One line of the transition table. An action gets no state to go to: the overlay data,
// hide_and_reset or the action itself sets the next one.
struct Row {
    State state;
    std::string_view event;
    std::array<std::string_view, 2> sources;  // the sources the row answers; none: any
    Condition when;                           // none: always
    Action action;
};

bool yes(Runtime&, Guide&, const Event& e) { return is_text(e.values[0], "Yes"); }
// The row that uses this lists both the timeout and the touch as sources. A timeout passes as it
// is, while a touch has to carry "Yes".
bool time_out_or_yes(Runtime&, Guide&, const Event& e) {
    return is_text(e.source, "GuidePanel::onTimeOut") || is_text(e.values[0], "Yes");
}
bool npc_offers_quest(Runtime& rt, Guide& g, const Event& e) {
    return is_number(e.values[0], 107) && is_number(quest_state(rt, g, "access_task_list", kTaskHintQuest), state_Available);
}
bool npc_takes_quest(Runtime& rt, Guide& g, const Event& e) {
    return is_number(e.values[0], 110) && is_number(quest_state(rt, g, "current_task_list", kTaskHintQuest), state_Finished);
}
// A hero whose level is not in the store yet counts as level 1 and so passes the limit of 15.
bool task_hint_on_touch(Runtime& rt, Guide& g, const Event&) {
    const Value level = hero(rt, g, "level");
    return reborn_count(rt, g) == 0 && (level.is_nil() ? 1 : number_or_zero(level)) <= 15 && main_quest(rt) > 0;
}
bool task_hint_on_exit(Runtime& rt, Guide& g, const Event&) { return hero_level(rt, g) <= 15 && main_quest(rt) > 0; }
bool strong(Runtime& rt, Guide& g, const Event&) { return strong_guide(rt, g.get_guide(rt, "value_1")); }
bool queued_at_35(Runtime& rt, Guide& g, const Event&) {
    return rt.global("nextGuideFunc").truthy() && hero_level(rt, g) == 35;
}

void reset(Runtime& rt, Guide& g, const Event&) { g.hide_and_reset(rt); }
// Leaves the record and the current state alone, so in openMainMenu the later "ui_finish" still
// finds its row and the walkthrough name in value_1.
void hide_keeping(Runtime& rt, Guide& g, const Event&) { g.hide(rt, false); }
// Empties the record but keeps the current state. funcGuideEnd depends on that: it still has to
// answer when the main panel closes.
void hide_clearing(Runtime& rt, Guide& g, const Event&) { g.hide(rt, true); }
void to_npc(Runtime& rt, Guide& g, const Event&) { g.fixed_overlay(rt, "showToNPC"); }
void npc_talk_1(Runtime& rt, Guide& g, const Event&) { show_npc_talk(rt, g, state_Available); }
void npc_talk_2(Runtime& rt, Guide& g, const Event&) { show_npc_talk(rt, g, state_Finished); }
void exit_auto_attack(Runtime& rt, Guide& g, const Event&) { g.fixed_overlay(rt, "showExitAutoAttack"); }
void task_normal(Runtime& rt, Guide& g, const Event&) { show_task_normal(rt, g); }
void skill_function(Runtime& rt, Guide& g, const Event&) { show_new_func_pre(rt, g, Value("ji_neng")); }
void func_confirm(Runtime& rt, Guide& g, const Event&) { g.fixed_overlay(rt, "showNewFuncConfirm"); }
void open_main_menu(Runtime& rt, Guide& g, const Event&) { g.fixed_overlay(rt, "showOpenMainMenu"); }
// The name is read from the record when the event arrives, since neither the state nor the event
// carries it.
void walkthrough(Runtime& rt, Guide& g, const Event&) { g.start_walkthrough(rt, g.get_guide(rt, "value_1")); }
void next_step(Runtime& rt, Guide& g, const Event&) { g.next_step(rt); }
void queued(Runtime& rt, Guide& g, const Event&) { start_queued(rt, g); }

constexpr std::string_view kGame = "Game";
constexpr std::string_view kTouch = "GuidePanel::ccTouchBegan";
constexpr std::string_view kTimeOut = "GuidePanel::onTimeOut";
constexpr std::string_view kMainEnter = "MainPanel|onEnter";
constexpr std::string_view kMainExit = "MainPanel|onExit";
constexpr std::string_view kShowNext = "NewFunctionPanel::onShowNext";

using enum State;

// clang-format off
constexpr Row kRows[] = {
    {normal, "ui_open", {kGame}, nullptr, game_opened},
    {normal, "ui_open", {"NPCTalkPanel"}, npc_offers_quest, npc_talk_1},
    {normal, "ui_open", {"NPCTalkPanel"}, npc_takes_quest, npc_talk_2},
    {normal, "ui_open", {"GameRole::ExitAutoAttack"}, nullptr, exit_auto_attack},
    {normal, "ui_close", {kGame}, nullptr, reset},
    {normal, "ui_change", {"GameRole::touchScreenBegin"}, task_hint_on_touch, task_normal},
    {normal, "msg_change", {}, nullptr, item_or_level},

    {welcome, "lgc_guide", {kTouch}, nullptr, to_npc},
    {welcome, "ui_close", {kGame}, nullptr, reset},

    {task, "lgc_guide", {kTouch}, yes, reset},
    {task, "ui_open", {"NPCTalkPanel"}, nullptr, reset},
    {task, "ui_close", {kGame}, nullptr, reset},
    {task, "msg_change", {}, nullptr, item_or_level},

    {equip, "ui_close", {kGame}, nullptr, reset},
    {equip, "ui_close", {"NewEquipPanel::close"}, nullptr, task_normal},
    {equip, "msg_change", {}, nullptr, item_or_level},

    {skill, "ui_close", {kGame}, nullptr, reset},
    {skill, "ui_close", {"NewSkillPanel::close"}, nullptr, skill_function},
    {skill, "msg_change", {}, nullptr, item_or_level},

    {funcPre, "ui_open", {kShowNext}, strong, func_confirm},
    {funcPre, "ui_open", {kShowNext}, nullptr, walkthrough},
    {funcPre, "ui_close", {kGame}, nullptr, reset},

    {funcConfirm, "ui_close", {kGame}, nullptr, reset},
    {funcConfirm, "ui_close", {"NewFunctionPanel::close"}, nullptr, open_main_menu},

    {openMainMenu, "lgc_guide", {kTouch}, yes, hide_keeping},
    {openMainMenu, "ui_finish", {kMainEnter}, nullptr, walkthrough},
    {openMainMenu, "ui_close", {kGame}, nullptr, reset},

    {funcGuide, "lgc_guide", {kTouch}, yes, next_step},
    {funcGuide, "lgc_guide", {kTimeOut}, nullptr, time_out},
    {funcGuide, "ui_finish", {kMainExit, "GuildPanel::onExit"}, queued_at_35, queued},
    {funcGuide, "ui_close", {kGame}, nullptr, reset},
    {funcGuide, "msg_change", {}, nullptr, item_or_level},

    {funcGuideNext, "lgc_guide", {kTimeOut, kTouch}, time_out_or_yes, hide_keeping},
    {funcGuideNext, "ui_finish", {kMainExit, "GuildPanel::onExit"}, queued_at_35, queued},
    {funcGuideNext, "ui_close", {kGame}, nullptr, reset},
    {funcGuideNext, "msg_change", {}, nullptr, item_or_level},

    {funcGuideEnd, "lgc_guide", {kTouch}, yes, hide_clearing},
    {funcGuideEnd, "ui_finish", {kMainExit}, task_hint_on_exit, task_normal},
    {funcGuideEnd, "ui_finish", {kMainExit}, nullptr, reset},
    {funcGuideEnd, "ui_close", {kGame}, nullptr, reset},

    {gift, "lgc_guide", {kTouch}, yes, hide_clearing},
    {gift, "ui_close", {kGame}, nullptr, reset},
    {gift, "msg_change", {}, nullptr, item_or_level},
};
// clang-format on

bool answers(const Row& row, const Value& source) {
    // An empty first entry means any source, so a row with a single source has to hold it in the
    // first place.
    if (row.sources[0].empty()) return true;
    // The unused second place is skipped because event_of turns a missing source into "", which
    // would otherwise equal it and match the row.
    for (std::string_view s : row.sources)
        if (!s.empty() && is_text(source, s)) return true;
    return false;
}

// The handler of one state and event: its rows in order, the first that matches runs.
void handle(Runtime& rt, Guide& g, State state, std::string_view event, const Event& e) {
    for (const Row& row : kRows) {
        if (row.state != state || row.event != event || !answers(row, e.source)) continue;
        // A failed condition moves on to the next row. In funcPre, onShowNext tries `strong` first
        // and falls to the walkthrough row, so a guarded row has to stand above the unguarded one
        // for the same source.
        if (row.when && !row.when(rt, g, e)) continue;
        row.action(rt, g, e);
        // One event runs one action, even when that action has just made another state current.
        return;
    }
}

// Only nil is replaced; false, 0 and empty text pass through unchanged.
Value or_default(const Value& v, const Value& fallback) { return v.is_nil() ? fallback : v; }

// Reads by position: source, target, then the values. The arguments "Game", nil, 1035 give source
// "Game", target "", values[0] 1035 and 0 in the remaining values.
Event event_of(const Values& a) {
    Event e{or_default(arg(a, 0), Value("")), or_default(arg(a, 1), Value("")), {}};
    for (std::size_t i = 0; i < e.values.size(); ++i) e.values[i] = or_default(arg(a, i + 2), Value(0));
    return e;
}

}  // namespace

// Returns the recorded event as a flat list with the same defaults the handlers see. event_of goes
// by position, so kFields has to list source, target and values in that order.
Values read_event(Runtime& rt, const Value& name) {
    Values args;
    for (std::string_view key : event_record::kFields) args.push_back(event_record::get(rt, name, key));
    const Event e = event_of(args);
    Values out{e.source, e.target};
    out.insert(out.end(), e.values.begin(), e.values.end());
    return out;
}

// The list of taken quests is searched before the list of offered ones, so a main quest in
// progress wins. The result is the key of the first quest in key order whose line is 1, or 0 when
// neither list has one.
Value main_line_quest(Runtime& rt) {
    for (std::string_view list : {"current_task_list", "access_task_list"}) {
        const Value quests = arg(rt.call("gdtolvik.get_data", {Value("task"), Value(list)}), 0);
        if (!quests.is_table()) continue;
        for (const Value& id : quests.table()->sorted_keys())
            if (is_number(field(quests.table()->get(id), Value("line")), 1)) return id;
    }
    return Value(0);
}

// Builds a table for each state name and in it one function per event. Each function holds its own
// shared pointer, so the Guide lives as long as any handler does.
void fill_states(Table& states, const std::shared_ptr<Guide>& guide) {
    for (std::size_t i = 0; i < kStateNames.size(); ++i) {
        // The index doubles as the enum value, as in state_named, so kStateNames has to keep the
        // order of State.
        const State state = static_cast<State>(i);
        TableRef handlers = Table::make();
        for (const Row& row : kRows) {
            // Several rows can share a state and event, but `handle` goes through all of them
            // itself, so the first row met creates the function and the others add nothing.
            if (row.state != state || handlers->get(row.event).is_function()) continue;
            const std::string name = "tkguide.onTKEvent." + std::string(kStateNames[i]) + "." + std::string(row.event);
            // The closure keeps only a view. That holds because the text is a literal in the
            // constant table kRows, which outlives the handlers.
            const std::string_view event = row.event;
            handlers->set(Value(event), Value(make_function(name, [guide, state, event](Runtime& rt, const Values& a) -> Values {
                handle(rt, *guide, state, event, event_of(a));
                return {};
            })));
        }
        states.set(Value(kStateNames[i]), Value(handlers));
    }
}

}  // namespace gamelayer::native::guide
