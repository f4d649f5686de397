// The activity panel queries of script/activity_func over rows of the test's own: the activity, slot
// and boss getters, every view query with its result count and its lines, the positions of an
// activity in a view, and the reward items of a row with the loot walk.
#include <gtest/gtest.h>

#include "../common_fun/query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Runs the panel queries against a small set of tables and compares results and error lines for
// hits, gaps and misses. A view number picks the list to read: 0 gdEventTime, 1 gdEventInstance, 2
// gdEventAllDay, 3 gdWorldBoss, 4 gdMapBoss, 5 gdEventWeek; its entries lead on to gdEventData or
// gdWorldMonEvent. The rows have deliberate holes: activity 9 and boss 8 are listed without a
// record, weekly slot 2 is a bare number, and loot tables 10, 11 and 12 refer back to themselves.
// Slot states and boss monsters come from the gdtolvik store, and the reward count fills a list
// that the icon query reads later.
constexpr std::string_view kRows = R"rows(
gdEventData = {
	[1] = {name = "Hunt", reborn = 1, requirelvl = 60, datax = 3, summary = "Hunt desc", npc = 101,
		mainreward = "Items", loot = 1},
	[2] = {name = "Bare"},
	[3] = {name = "Lost npc", npc = 102},
	[4] = {name = "Cycle", npc = -1, loot = 10},
	[5] = {name = "Both", loot = 3},
}
gdEventTime = {
	{id = 1, starttime = "10:00", stoptime = "10:30"},
	{id = 2, visable = 0},
	{id = 3, visable = 1},
	{id = 2, visable = false},
	{id = 9, visable = "no"},
}
gdEventInstance = {1, 5, 9}
gdEventAllDay = {5, 2}
gdWorldBoss = {7, 8}
gdMapBoss = {9}
gdEventWeek = {{eid = 4, starttime = "T7 20:00", stoptime = "T7 21:00"}, 6, {eid = 1}}
gdWorldMonEvent = {
	[7] = {name = "Dragon", refresh = {id = 30, x = 11, y = 12}, boss = {min = 500, exp = 9000}},
	[9] = {},
}
gdEventAbbr = {jtbg = 8}
gdMaps = {[30] = {name = "Valley"}}
gdNPC = {[101] = {name = "Elder"}}
gdMonsters = {[500] = {rewardid = 2}, [501] = {}}
gdLoots = {
	[1] = {elems = {{type = 0, sid = 5}, {type = 1, sid = 2}, {type = 0, sid = 5}}},
	[2] = {elems = {{type = 0, sid = 7}, {type = 0, sid = 5}}},
	[3] = {elems = {{type = 1, sid = 2}, {type = 1, sid = 2}, {type = 0, sid = 9}}},
	[10] = {elems = {{type = 0, sid = 1}, {type = 1, sid = 11}, {type = 0, sid = 4}}},
	[11] = {elems = {{type = 1, sid = 10}, {type = 0, sid = 2}, {type = 1, sid = 10}, {type = 1, sid = 12}}},
	[12] = {elems = {{type = 1, sid = 12}, {type = 0, sid = 3}, {type = 1, sid = 99}, {sid = 6}, "x", {type = 0}}},
}
)rows";

// The view is passed as it appears in the line, so the number 1 and the text "1" look the same and
// an absent view reads nil.
std::string unknown_view(std::string_view query, std::string_view view) {
    return std::string(query) + ", unknown viewType:\t" + std::string(view);
}

// The slot number can be fixed, since the second entry of gdEventWeek is the only one in these
// rows that is not a table.
std::string weekly_slot(std::string_view query) { return std::string(query) + ", weekly slot is not a table:\t2"; }

// Reached through view 1, position 3, whose entry 9 has no row in gdEventData.
const std::string kNoActivity9 = "get_activity_data, unknown activityID:\t9";
// Reached through view 3, position 2. Boss 9 is different: its row exists but is empty, so reading
// it logs nothing.
const std::string kNoBoss8 = "get_world_boss_data, unknown bossID:\t8";

struct ActivityPanel : QueryTest {
    void SetUp() override {
        QueryTest::SetUp();
        use_rows(kRows);
    }
    // Writes to the "activity" part of the store, the part that the position test empties between
    // its cases.
    void set_store(std::string_view key, const Value& v) { layer.call("gdtolvik.set_data", {"activity", key, v}); }
};

// Each case gives the function, its arguments, the expected results and the expected error lines.
// A missing row gives the default and one line, while a field missing from an existing row gives
// the default silently. So boss 9, which has no refresh entry, yields 0, 0, 0 without a line, and
// boss 99 yields the same with one. The visable field hides a slot when it holds anything but 0 or
// false: slots 1, 2 and 4 are visible, hence the count of 3.
TEST_F(ActivityPanel, SlotActivityAndBossGetters) {
    const std::string kNoSlot = "get_time_activity_data, unknown index:\t99";
    const std::string kNoActivity = "get_activity_data, unknown activityID:\t99";
    const std::string kNoBoss = "get_world_boss_data, unknown bossID:\t99";
    run({
        {"get_time_activity_data", {1}, {row("gdEventTime", 1)}, {}},
        {"get_time_activity_data", {99}, {Value()}, {kNoSlot}},
        // visable absent, 0, 1, false, any other value; a missing slot
        {"get_time_activity_visible", {1}, {1}, {}},
        {"get_time_activity_visible", {2}, {1}, {}},
        {"get_time_activity_visible", {3}, {0}, {}},
        {"get_time_activity_visible", {4}, {1}, {}},
        {"get_time_activity_visible", {5}, {0}, {}},
        {"get_time_activity_visible", {99}, {0}, {kNoSlot}},
        {"get_time_activity_visible_cnt", {}, {3}, {}},
        {"get_activity_id_by_id_name", {"jtbg"}, {8}, {}},
        {"get_activity_id_by_id_name", {"nope"}, {0}, {}},
        {"get_activity_id_by_id_name", {}, {0}, {}},
        {"get_activity_data", {1}, {row("gdEventData", 1)}, {}},
        {"get_activity_data", {1, "name"}, {"Hunt"}, {}},
        {"get_activity_data", {1, "dates"}, {Value()}, {}},
        {"get_activity_data", {99}, {Value()}, {kNoActivity}},
        {"get_activity_data", {99, "name"}, {Value()}, {kNoActivity}},
        {"get_activity_name", {1}, {"Hunt"}, {}},
        {"get_activity_name", {99}, {""}, {kNoActivity}},
        {"get_activity_require_level", {1}, {1, 60}, {}},
        {"get_activity_require_level", {2}, {0, 0}, {}},
        {"get_activity_require_level", {99}, {0, 0}, {kNoActivity}},
        {"get_activity_data_x", {1}, {3}, {}},
        {"get_activity_data_x", {2}, {0}, {}},
        {"get_activity_desc", {1}, {"Hunt desc"}, {}},
        {"get_activity_desc", {2}, {""}, {}},
        {"get_activity_npc_id", {1}, {101}, {}},
        {"get_activity_npc_id", {99}, {0}, {kNoActivity}},
        {"get_activity_reward_desc", {1}, {"Items"}, {}},
        {"get_activity_reward_desc", {2}, {""}, {}},
        {"get_activity_reward_id", {1}, {1}, {}},
        {"get_activity_reward_id", {2}, {0}, {}},
        {"get_world_boss_data", {7}, {row("gdWorldMonEvent", 7)}, {}},
        {"get_world_boss_data", {99}, {Value()}, {kNoBoss}},
        {"activity_get_boss_pos", {7}, {30, 11, 12}, {}},
        {"activity_get_boss_pos", {9}, {0, 0, 0}, {}},
        {"activity_get_boss_pos", {99}, {0, 0, 0}, {kNoBoss}},
    });
}

// A view must be a number from 0 to 5: 1.5, the text "1" and an absent view all log and give 0. A
// position outside the list is quiet and gives the default. For names, view 3 builds its default
// from the position: position 2 holds boss 8, which has no record, so it gives "Boss2" and a line,
// while position 4 is past the end and gives "Boss4" alone. View 4, position 1 finds the empty row
// of boss 9 and gives an empty name.
TEST_F(ActivityPanel, RowCountsIdsAndNames) {
    run({
        {"activity_get_activity_cnt", {0}, {5}, {}},
        {"activity_get_activity_cnt", {1}, {3}, {}},
        {"activity_get_activity_cnt", {2}, {2}, {}},
        {"activity_get_activity_cnt", {3}, {2}, {}},
        {"activity_get_activity_cnt", {4}, {1}, {}},
        {"activity_get_activity_cnt", {5}, {3}, {}},
        {"activity_get_activity_cnt", {9}, {0}, {unknown_view("activity_get_activity_cnt", "9")}},
        {"activity_get_activity_cnt", {-1}, {0}, {unknown_view("activity_get_activity_cnt", "-1")}},
        {"activity_get_activity_cnt", {1.5}, {0}, {unknown_view("activity_get_activity_cnt", "1.5")}},
        {"activity_get_activity_cnt", {"1"}, {0}, {unknown_view("activity_get_activity_cnt", "1")}},
        {"activity_get_activity_cnt", {}, {0}, {unknown_view("activity_get_activity_cnt", "nil")}},

        {"activity_get_activity_id", {0, 1}, {1}, {}},
        {"activity_get_activity_id", {0, 5}, {9}, {}},
        {"activity_get_activity_id", {1, 2}, {5}, {}},
        {"activity_get_activity_id", {3, 1}, {7}, {}},
        {"activity_get_activity_id", {5, 1}, {4}, {}},
        {"activity_get_activity_id", {5, 2}, {0}, {weekly_slot("activity_get_activity_id")}},
        {"activity_get_activity_id", {5, 9}, {0}, {}},
        {"activity_get_activity_id", {0, 99}, {0}, {}},
        {"activity_get_activity_id", {0, "1"}, {0}, {}},
        {"activity_get_activity_id", {6, 1}, {0}, {unknown_view("activity_get_activity_id", "6")}},

        {"activity_get_activity_name", {0, 1}, {"Hunt"}, {}},
        {"activity_get_activity_name", {1, 3}, {""}, {kNoActivity9}},
        {"activity_get_activity_name", {2, 2}, {"Bare"}, {}},
        {"activity_get_activity_name", {5, 1}, {"Cycle"}, {}},
        {"activity_get_activity_name", {0, 99}, {""}, {}},
        {"activity_get_activity_name", {3, 1}, {"Dragon"}, {}},
        {"activity_get_activity_name", {4, 1}, {""}, {}},
        {"activity_get_activity_name", {3, 2}, {"Boss2"}, {kNoBoss8}},
        {"activity_get_activity_name", {3, 4}, {"Boss4"}, {}},
        {"activity_get_activity_name", {7, 1}, {""}, {unknown_view("activity_get_activity_name", "7")}},
    });
}

// Each query accepts its own set of views, and a view that is valid elsewhere can be unknown here:
// 2 has no times, 0 has no entry limit. Missing times come back as two zeros, not empty texts. An
// npc of -1 counts as none and is not looked up, while 102 is kept as the id although its lookup
// fails and leaves the name empty. The map name tells two gaps apart: "scene" when there is no
// boss record, empty when the record has no map.
TEST_F(ActivityPanel, RowDetailsByView) {
    run({
        {"activity_get_activity_time", {0, 1}, {"10:00", "10:30"}, {}},
        {"activity_get_activity_time", {0, 2}, {0, 0}, {}},
        {"activity_get_activity_time", {5, 1}, {"T7 20:00", "T7 21:00"}, {}},
        {"activity_get_activity_time", {5, 3}, {0, 0}, {}},
        {"activity_get_activity_time", {5, 2}, {0, 0}, {weekly_slot("activity_get_activity_time")}},
        {"activity_get_activity_time", {5, 4}, {0, 0}, {}},
        {"activity_get_activity_time", {2, 1}, {0, 0}, {unknown_view("activity_get_activity_time", "2")}},

        {"activity_get_activity_reward", {0, 1}, {"Items"}, {}},
        {"activity_get_activity_reward", {2, 2}, {""}, {}},
        {"activity_get_activity_reward", {1, 99}, {""}, {}},
        {"activity_get_activity_reward", {3, 1}, {""}, {unknown_view("activity_get_activity_reward", "3")}},

        {"activity_get_activity_level", {1, 1}, {1, 60}, {}},
        {"activity_get_activity_level", {1, 99}, {0, 0}, {}},
        {"activity_get_activity_level", {2, 2}, {0, 0}, {}},
        {"activity_get_activity_level", {4, 1}, {0, 0}, {unknown_view("activity_get_activity_level", "4")}},

        {"activity_get_activity_enter_max", {1, 1}, {3}, {}},
        {"activity_get_activity_enter_max", {1, 2}, {0}, {}},
        {"activity_get_activity_enter_max", {0, 1}, {0}, {unknown_view("activity_get_activity_enter_max", "0")}},

        {"activity_get_boss_id", {3, 1}, {500}, {}},
        {"activity_get_boss_id", {4, 1}, {0}, {}},
        {"activity_get_boss_id", {3, 2}, {0}, {kNoBoss8}},
        {"activity_get_boss_id", {0, 1}, {0}, {unknown_view("activity_get_boss_id", "0")}},
        {"activity_get_boss_max_exp", {3, 1}, {9000}, {}},
        {"activity_get_boss_max_exp", {4, 3}, {0}, {}},
        {"activity_get_boss_max_exp", {5, 1}, {0}, {unknown_view("activity_get_boss_max_exp", "5")}},

        {"activity_get_activity_npc", {0, 1}, {101, "Elder"}, {}},
        {"activity_get_activity_npc", {2, 2}, {0, ""}, {}},
        {"activity_get_activity_npc", {5, 1}, {0, ""}, {}},
        {"activity_get_activity_npc", {0, 3}, {102, ""}, {"cb_get_npc_data, unknown nid:\t102"}},
        {"activity_get_activity_npc", {1, 3}, {0, ""}, {kNoActivity9}},
        {"activity_get_activity_npc", {3, 1}, {0, ""}, {unknown_view("activity_get_activity_npc", "3")}},

        {"activity_get_boss_map_id", {3, 1}, {30, "Valley", 11, 12}, {}},
        {"activity_get_boss_map_id", {4, 1}, {0, "", 0, 0}, {"cb_get_map_data, unknown mapID:\t0"}},
        {"activity_get_boss_map_id", {3, 2}, {0, "scene", 0, 0}, {kNoBoss8}},
        {"activity_get_boss_map_id", {3, 5}, {0, "scene", 0, 0}, {}},
        {"activity_get_boss_map_id", {1, 1}, {0, "", 0, 0}, {unknown_view("activity_get_boss_map_id", "1")}},

        {"activity_get_activity_desc", {0, 1}, {"Hunt desc"}, {}},
        {"activity_get_activity_desc", {2, 2}, {""}, {}},
        {"activity_get_activity_desc", {3, 1}, {""}, {}},
        {"activity_get_activity_desc", {4, 1}, {""}, {}},
        {"activity_get_activity_desc", {8, 1}, {""}, {unknown_view("activity_get_activity_desc", "8")}},
    });
}

// Views 1 to 5: the first entry that gives the activity, or no result at all; the type is the first
// view that lists it.
TEST_F(ActivityPanel, PositionsAndTypeOfAnActivity) {
    // Positions returned here count from 0, while the row arguments of the other queries count
    // from 1: activity 5 is the second entry of view 1 and gives 1. In view 5 the search for
    // activity 1 passes the bad slot 2, logs it and goes on to give 2, whereas activity 4 is found
    // in slot 1 before the bad slot is reached. The type search for 99 gets as far as that slot
    // too, hence its line. A type of 0 can mean either view 0 or no view at all.
    run({
        {"activity_get_activity_index", {1, 1}, {0}, {}},
        {"activity_get_activity_index", {1, 5}, {1}, {}},
        {"activity_get_activity_index", {2, 2}, {1}, {}},
        {"activity_get_activity_index", {2, 7}, {}, {}},
        {"activity_get_activity_index", {2, "2"}, {}, {}},
        {"activity_get_activity_index", {2}, {}, {}},
        {"activity_get_activity_index", {3, 8}, {1}, {}},
        {"activity_get_activity_index", {4, 9}, {0}, {}},
        {"activity_get_activity_index", {5, 4}, {0}, {}},
        {"activity_get_activity_index", {5, 1}, {2}, {weekly_slot("activity_get_activity_index")}},
        {"activity_get_activity_index", {9, 1}, {0}, {unknown_view("activity_get_activity_index", "9")}},
        // 5 is both a daily dungeon and an all-day activity
        {"activity_get_activity_type", {5}, {1}, {}},
        {"activity_get_activity_type", {1}, {0}, {}},
        {"activity_get_activity_type", {7}, {3}, {}},
        {"activity_get_activity_type", {4}, {5}, {}},
        {"activity_get_activity_type", {99}, {0}, {weekly_slot("activity_get_activity_type")}},
        {"activity_get_activity_type", {}, {0}, {}},
    });
}

// View 0: a slot below the first not-started slot has started (running while its "state_" is 1, ended
// otherwise); the last running slot wins, then the last not started, then the last ended.
TEST_F(ActivityPanel, PositionOfATimedActivityByItsSlotStates) {
    // Activity 2 fills slots 2 and 4, and activity 1 fills slots 1 and 5, so each can have two
    // slots in different states.
    use_rows("gdEventTime = {{id = 1}, {id = 2}, {id = 3}, {id = 2}, {id = 1}, {id = 4}}");
    struct Case {
        std::string name;
        Value activity;
        Value unstart;
        // Pairs of a slot number, counted from 1, and the value stored under "state_" plus that
        // number. Slots left out have no state and count as not running.
        std::vector<std::pair<int, Value>> states;
        Values position;
    };
    // Expected positions count from 0. In the second case the first not-started slot is 3, so slot
    // 2 has started and its state 0 makes it ended; slot 4 has not started and wins, giving 3. In
    // "none started" slot 1 has state 1, but it is not below the first not-started slot 1, so the
    // state is ignored and the last slot, 5, gives 4. Unlike views 1 to 5, this view answers 0
    // when the activity is in no slot.
    const std::vector<Case> cases = {
        {"slot 1 running, slot 5 not started", 1, 2, {{1, 1}}, {0}},
        {"slot 2 ended, slot 4 not started", 2, 3, {{2, 0}}, {3}},
        {"slot 2 running, slot 4 ended", 2, 5, {{2, 1}}, {1}},
        {"both running: the last", 2, 5, {{2, 1}, {4, 1}}, {3}},
        {"both ended: the last", 2, 5, {}, {3}},
        {"none started: the last", 1, 1, {{1, 1}}, {4}},
        {"a not-started slot wins over an ended one", 1, 3, {}, {4}},
        {"the slot at the first not-started index has not started", 3, 3, {{3, 1}}, {2}},
        {"a state held as a text is not running", 2, 5, {{2, "1"}}, {3}},
        {"without a first not-started slot every slot has started", 1, Value(), {{1, 1}}, {0}},
        {"and with none running the last ended", 1, Value(), {}, {4}},
        {"a first not-started slot held as a text counts as none", 1, "1", {{5, 1}}, {4}},
        {"an activity in no slot", 7, 3, {}, {0}},
        {"no activity given", Value(), 3, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot states of the previous case would otherwise stay in the store and make its slots
        // look as if they were running.
        layer.call("gdtolvik.clear_module", {"activity"});
        set_store("unstart_id", c.unstart);
        for (const auto& [slot, state] : c.states) set_store("state_" + std::to_string(slot), state);
        // Drops whatever the store calls wrote, so the error check covers the query alone.
        layer.host.clear();
        EXPECT_EQ(layer.call("activity_get_activity_index", {0, c.activity}), c.position);
        EXPECT_TRUE(layer.host.errors.empty());
    }
}

// The count lists the row's items once each, in the order first met, nested tables expanded in place;
// the icons read that list until the next count.
TEST_F(ActivityPanel, RewardItemsOfARow) {
    // The monster of a boss comes from the store, not from gdWorldMonEvent. Boss 7 leads to
    // monster 500 and its loot table 2, boss 9 has an entry that names no monster, and boss 8
    // names monster 501, which has no rewardid. Boss 8 also lacks an event record, yet its case
    // expects no error line.
    layer.call("gdtolvik.set_sub_data", {"activity", "world_boss_list", 7, "world_boss_sid", 500});
    layer.call("gdtolvik.set_sub_data", {"activity", "world_boss_list", 9, "other", 1});
    layer.call("gdtolvik.set_sub_data", {"activity", "world_boss_list", 8, "world_boss_sid", 501});
    const std::string kLoopBack = "activity_get_reward_list, nested loot table leads back into the walk, lootID:\t";
    struct Case {
        std::string name;
        Values row;
        Values items;
        std::vector<std::string> errors;
    };
    // Position {1, 1} is activity 1 with loot 1: item 5, then table 2 adds 7 and repeats 5, then 5
    // once more, leaving 5 and 7. Position {5, 1} walks table 10: item 1, then table 11, where the
    // way back to 10 is logged once although it occurs twice, item 2, then table 12 with its own
    // loop, item 3, the unknown table 99 passed over quietly and item 6, and at last item 4 back
    // in table 10.
    const std::vector<Case> cases = {
        {"item 5, table B (7 and 5), item 5", {1, 1}, {5, 7}, {}},
        {"a nested table reached twice adds nothing the second time", {1, 2}, {7, 5, 9}, {}},
        // 11 leads back to 10 twice and 12 to itself; an element without a type is an item, one
        // without an item id, or not a table, adds nothing
        {"a nested table leading back is logged once and not followed",
         {5, 1},
         {1, 2, 3, 6, 4},
         {kLoopBack + "10", kLoopBack + "12"}},
        {"a world boss: the reward loot of the monster the store names", {3, 1}, {7, 5}, {}},
        {"a boss whose monster has no reward loot", {3, 2}, {}, {}},
        {"a boss without a monster in the store", {4, 1}, {}, {}},
        {"an activity without loot", {2, 2}, {}, {}},
        {"an activity without a record", {1, 3}, {}, {kNoActivity9}},
        {"no row", {0, 99}, {}, {}},
        {"a weekly slot that is not a table", {5, 2}, {}, {weekly_slot("activity_get_activity_reward_cnt")}},
        {"an unknown view", {9, 1}, {}, {unknown_view("activity_get_activity_reward_cnt", "9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list of an earlier row is there to be replaced.
        layer.call("activity_get_activity_reward_cnt", {1, 2});
        // Removes the lines of the priming count, so only those of the case's own row are
        // compared.
        layer.host.clear();
        EXPECT_EQ(layer.call("activity_get_activity_reward_cnt", c.row), Values{Value(c.items.size())});
        EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
        Values icons;
        // The view and row arguments are 0 here on purpose: the icon query uses only the position,
        // counted from 1, in the list left by the last count.
        for (std::size_t i = 1; i <= c.items.size(); ++i)
            icons.push_back(arg(layer.call("activity_get_activity_reward_icon", {0, 0, i}), 0));
        EXPECT_EQ(icons, c.items);
        // Just past the end, zero, a text and no position at all each give 0, even when the row
        // arguments name a real row.
        for (const Value& beyond : {Value(c.items.size() + 1), Value(0), Value("1"), Value()})
            EXPECT_EQ(layer.call("activity_get_activity_reward_icon", {c.row[0], c.row[1], beyond}), Values{Value(0)});
    }
}

// Before any count the list is empty, and each run of the module starts it empty again.
TEST_F(ActivityPanel, RewardListStartsEmptyAndAReloadEmptiesIt) {
    // Row {1, 1} has rewards, but the icon query does not collect them itself; without a count it
    // finds nothing.
    EXPECT_EQ(layer.call("activity_get_activity_reward_icon", {1, 1, 1}), Values{Value(0)});
    EXPECT_EQ(layer.call("activity_get_activity_reward_cnt", {1, 1}), Values{Value(2)});
    EXPECT_EQ(layer.call("activity_get_activity_reward_icon", {1, 1, 2}), Values{Value(7)});
    layer.call("reload_script_data", {"script/activity_func"});
    EXPECT_EQ(layer.call("activity_get_activity_reward_icon", {1, 1, 1}), Values{Value(0)});
    // The rows outlive the reload, so counting again brings the same two items back.
    EXPECT_EQ(layer.call("activity_get_activity_reward_cnt", {1, 1}), Values{Value(2)});
}

// The loot walk as the host may call it: into its own result, leaving out the items of its filter.
TEST_F(ActivityPanel, LootWalkIntoTheCallersTables) {
    // The result already holds an entry, which shows that the walk appends after it and does not
    // start over at 1.
    const TableRef result = Table::make();
    result->set(Value(1), Value(100));
    const TableRef filter = Table::make();
    filter->set(Value(7), Value(true));
    // Only a true value leaves an item out. Loot table 2 holds 7 and 5: 7 is skipped, while 5,
    // marked false, is added at index 2.
    filter->set(Value(5), Value(false));
    EXPECT_TRUE(layer.call("activity_get_reward_list", {2, Value(result), Value(filter)}).empty());
    EXPECT_EQ(literal_text(Value(result)), "{[1] = 100, [2] = 5}");
    // The walk marks each item it adds in the caller's own filter, which is how repeats are kept
    // out. A filter used for a second walk would therefore also leave out the items of the first.
    EXPECT_EQ(filter->get(Value(5)), Value(true));
    // No tables to fill, an unknown loot id, no arguments at all, and a text id with numbers in
    // place of tables: each must return nothing and log nothing.
    const struct {
        Values args;
    } quiet[] = {{{1}}, {{99}}, {{}}, {{"1", 5, 6}}};
    for (const auto& c : quiet) EXPECT_TRUE(layer.call("activity_get_reward_list", c.args).empty());
    EXPECT_TRUE(layer.host.errors.empty());
}

}  // namespace
