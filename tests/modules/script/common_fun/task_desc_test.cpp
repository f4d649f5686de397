// The quest tracker's task description of script/common_fun, as the line-builder events that the
// host receives: each event's record during the dispatch, stale slots included.
#include <gtest/gtest.h>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Checks the "lua_change" events that cb_build_task_desc dispatches while it builds a quest
// description piece by piece. Small tables of texts, quests and NPCs feed the first two tests;
// each case stores a hero, makes one call and compares what the host recorded. The events share
// one set of value slots, so a slot that an event does not write still shows what an earlier event
// left there, and the expected lines spell this out. The last test makes the same call over the
// shipped content and looks only for texts that cannot be found.
constexpr std::string_view kRows = R"rows(
text_info = {
	common_fun_5 = "Main", common_fun_6 = "Daily", common_fun_7 = "Honor", common_fun_8 = "Exp",
	common_fun_9 = "Money", common_fun_10 = "Open", common_fun_11 = "Done", common_fun_12 = "Doing",
	common_fun_13 = " lvl)", common_fun_14 = "No quest", common_fun_15 = "Take at ", common_fun_16 = "Hand in at ",
}
gdQuests = {
	[10] = {name = "Wolves", npc_src = 101, npc_tgt = 102, req_lvl = 30, target_content = "Kill wolves",
		target_datay = 5},
	[20] = {name = "Chat", target_content = "Talk", target_datay = 0},
}
gdNPC = {[101] = {name = "Elder"}, [102] = {name = "Smith"}}
)rows";

// The event line of the console host for the record of each "lua_change" of the description.
std::string ev(std::string_view fields) {
    // The source is the called function and the target stays empty, so the expected lines differ
    // only in their value fields.
    return std::string("lua_change: source=cb_build_task_desc target= ") + std::string(fields);
}

// One call, the hero it is made for, and the events and error lines expected in order. In an
// event, value_1 is the step: 1 starts a line, 2 adds a piece, 3 stops. For an added piece value_2
// is the text and value_4 its colour, 1 for green and 2 for yellow.
struct DescCase {
    std::string name;
    Values args;      // line id, quest id, state, datax, datay, dataz, index
    Value level;      // the hero's level in the store (nothing: none stored)
    Value reborn;     // the hero's reborn count (prop_110)
    std::vector<std::string> events;
    std::vector<std::string> errors;
};

// Brings the hero, the event slots and the recorded output into a known state before each case, so
// that no case depends on the one before it.
struct TaskDesc : QueryTest {
    void run_case(const DescCase& c) {
        SCOPED_TRACE(c.name);
        // Without this, a level or reborn count from the previous case could show up in a case
        // that expects none stored.
        layer.call("gdtolvik.clear_module", {"hero"});
        layer.call("gdtolvik.set_data", {"hero", "level", c.level});
        layer.call("gdtolvik.set_data", {"hero", "prop_110", c.reborn});
        // A previous event with every slot set shows which slots each op leaves alone.
        layer.call("g_dispatcherEvent", {"lua_change", "before", "x", 9, 9, 9, 9, 9});
        // Drops the output recorded so far, including the event just sent, but leaves the slots as
        // that event set them. That is why the first expected line of each case still has 9 in the
        // slots 3 to 5.
        layer.host.clear();
        // The description comes back as events, so the call itself must return no values.
        EXPECT_TRUE(layer.call("cb_build_task_desc", c.args).empty());
        // The expected texts begin at the event name and at the error message, so the lines are
        // compared without their "event " and "error: " prefixes.
        EXPECT_EQ(layer.host.lines_with("event "), c.events);
        EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
        for (const RecordedEvent& e : layer.host.events) EXPECT_EQ(e.name, "lua_change");
    }
};

// A real quest id gives two started lines: title, quest name and state first, then the goal with
// its progress or the NPC to visit. Quest id 0 gives a single line. The title of line id n is
// common_fun_(n + 4), so 3 gives "Honor", and the text of state n is common_fun_(n + 9), so 2
// gives "Done". Line id 6 must still be empty, although common_fun_10 exists.
TEST_F(TaskDesc, LinesOfEachQuestStateAsTheHostReceivesThem) {
    use_rows(kRows);
    // Quest 99 has no record. Its case expects this message three times, while the events go on
    // with empty pieces instead of breaking off.
    const std::string kNoQuest = "cb_get_quest_data, unknown qid:\t99";
    // In the finished case, the first start writes slots 1 and 2, and each add writes slots 1 to
    // 4. The middle stop and start write only slot 1, so "Done" stays in value_2. The closing stop
    // puts the index 3 over the 10 in value_3 and leaves value_4 at the 2 of "Smith". Progress
    // sets datay against target_datay: 2 of 5 reads "(2/5)".
    const std::vector<DescCase> cases = {
        {"no quest: start, one add, stop with the index",
         {1, 0, 3, 0, 0, 0, 7},
         Value(),
         Value(),
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=No quest value_3=10 value_4=0 value_5=9"),
          ev("value_1=3 value_2=1 value_3=7 value_4=0 value_5=9")},
         {}},
        {"not finished: goal in green, progress in yellow; the first stop and second start carry no values",
         {1, 10, 3, 0, 2, 0, 4},
         40,
         0,
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=Main value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Wolves value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=1 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Kill wolves value_3=10 value_4=1 value_5=9"),
          ev("value_1=2 value_2=(2/5) value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=1 value_3=4 value_4=2 value_5=9")},
         {}},
        {"not finished without datay: progress from 0",
         {2, 10, 3, 0, Value(), 0, 1},
         Value(),
         Value(),
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=Daily value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Wolves value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=1 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Kill wolves value_3=10 value_4=1 value_5=9"),
          ev("value_1=2 value_2=(0/5) value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=1 value_3=1 value_4=2 value_5=9")},
         {}},
        {"a goal count of 0 leaves the progress out",
         {5, 20, 3, 0, 3, 0, 2},
         Value(),
         Value(),
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=Money value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Chat value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=1 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Talk value_3=10 value_4=1 value_5=9"),
          ev("value_1=3 value_2=1 value_3=2 value_4=1 value_5=9")},
         {}},
        {"finished: state in green, then where to hand it in",
         {3, 10, 2, 0, 5, 0, 3},
         10,
         0,
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=Honor value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Wolves value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Done value_3=10 value_4=1 value_5=9"),
          ev("value_1=3 value_2=Done value_3=10 value_4=1 value_5=9"),
          ev("value_1=1 value_2=Done value_3=10 value_4=1 value_5=9"),
          ev("value_1=2 value_2=Hand in at  value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Smith value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=1 value_3=3 value_4=2 value_5=9")},
         {}},
        {"available below the required level: the level it needs, then where to take it",
         {4, 10, 1, 0, 0, 0, 6},
         10,
         0,
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=Exp value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Wolves value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=(30 lvl) value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=(30 lvl) value_3=10 value_4=2 value_5=9"),
          ev("value_1=1 value_2=(30 lvl) value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Take at  value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Elder value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=1 value_3=6 value_4=2 value_5=9")},
         {}},
        {"a line id outside the table and state 0 give empty pieces",
         {6, 20, 0, 0, 0, 0, 8},
         Value(),
         Value(),
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2= value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2=Chat value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2= value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2= value_3=10 value_4=2 value_5=9"),
          ev("value_1=1 value_2= value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Talk value_3=10 value_4=1 value_5=9"),
          ev("value_1=3 value_2=1 value_3=8 value_4=1 value_5=9")},
         {}},
        {"a quest without a record: empty pieces and one line per lookup",
         {1, 99, 3, 0, 0, 0, 5},
         Value(),
         Value(),
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=Main value_3=10 value_4=0 value_5=9"),
          ev("value_1=2 value_2= value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=3 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=1 value_2=Doing value_3=10 value_4=2 value_5=9"),
          ev("value_1=2 value_2= value_3=10 value_4=1 value_5=9"),
          ev("value_1=3 value_2=1 value_3=5 value_4=1 value_5=9")},
         {kNoQuest, kNoQuest, kNoQuest}},
        {"no index given: the last stop keeps the earlier value 3",
         {1, 0, 0},
         Value(),
         Value(),
         {ev("value_1=1 value_2=1 value_3=9 value_4=9 value_5=9"),
          ev("value_1=2 value_2=No quest value_3=10 value_4=0 value_5=9"),
          ev("value_1=3 value_2=1 value_3=10 value_4=0 value_5=9")},
         {}},
    };
    // The checks in run_case are EXPECTs, so a failing case is reported under its name and the
    // others still run.
    for (const DescCase& c : cases) run_case(c);
}

// The state text of an available quest: the level requirement only for a hero below it who has never
// been reborn; without a level in the store the quest shows as available.
TEST_F(TaskDesc, AvailableStateTextByLevelAndRebirth) {
    use_rows(kRows);
    // Quest 10 requires level 30. Level 29 is below it and 30 already meets it; a reborn count of
    // 1 lifts the requirement, while 0, -1 or none keeps it. A level stored as the text "10" is
    // not compared and shows "Open".
    const struct {
        Value level;
        Value reborn;
        const char* state_text;
    } cases[] = {
        {10, 0, "(30 lvl)"}, {10, Value(), "(30 lvl)"}, {29, -1, "(30 lvl)"}, {30, 0, "Open"},
        {40, 0, "Open"},     {10, 1, "Open"},           {Value(), 0, "Open"},   {"10", 0, "Open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(literal_text(c.level) + " " + literal_text(c.reborn));
        layer.call("gdtolvik.clear_module", {"hero"});
        layer.call("gdtolvik.set_data", {"hero", "level", c.level});
        layer.call("gdtolvik.set_data", {"hero", "prop_110", c.reborn});
        // The events must be counted from this call alone, because the checks below pick one by
        // its position.
        layer.host.clear();
        layer.call("cb_build_task_desc", {1, 10, 1, 0, 0, 0, 1});
        // Stops the test before an index past the end of the recorded events.
        ASSERT_GE(layer.host.events.size(), 4u);
        // The state is the fourth event, after the start, the title and the quest name. Its record
        // is kept as it stood at the dispatch, so later events have not changed it.
        EXPECT_EQ(layer.host.events[3].record->get("value_2"), Value(c.state_text));
        // Both texts of an available quest are yellow; only a finished quest has its state in
        // green.
        EXPECT_EQ(layer.host.events[3].record->get("value_4"), Value(2));
    }
}

// Every text the description looks up is in the shipped text table.
TEST(TaskDescShipped, EveryTextIsShipped) {
    Layer layer;
    layer.start();
    const Value quests = layer.get("gdQuests");
    ASSERT_TRUE(quests.is_table());
    // One quest is enough, since the texts looked up vary with line id, state and level; its names
    // come from its own record.
    const Value quest = quests.table()->sorted_keys().front();
    // The two levels lie far apart, to reach the text for a hero below the required level as well
    // as the one for a hero who meets it.
    for (double level : {0, 10000}) {
        layer.call("gdtolvik.set_data", {"hero", "level", level});
        for (double state = 0; state <= 3; ++state) {
            // Line ids 1 to 5 have titles; 0 and 6 try the values just outside them.
            for (double line = 0; line <= 6; ++line) {
                layer.call("cb_build_task_desc", {line, quest, state, 0, 0, 0, 1});
                layer.call("cb_build_task_desc", {line, 0, state, 0, 0, 0, 1});
            }
        }
    }
    // Without any event the search below could pass with nothing having been built.
    EXPECT_FALSE(layer.host.events.empty());
    // Nothing clears the host during the loops, so this covers the lines of all the calls at once.
    for (const std::string& line : layer.host.lines) EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
}

}  // namespace
