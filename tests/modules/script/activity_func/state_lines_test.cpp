// The status lines of script/activity_func, as the line-builder events that the host receives: each
// activity's lines with their pieces (a figure as the number it is, pieces built from two parts as
// texts), colours and time-line flags, over captions, abbreviations and store values of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../common_fun/query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Captions "c1" to "c45", the fourteen activities under ids 101 to 114, the escort's texts and NPC.
std::string fixture() {
    // The table opened here is filled by the loop and closed by the first character of the raw
    // text below, so the three parts parse only when joined.
    std::string rows = "text_info = {\n";
    // A caption's text repeats its number, so an expectation such as "c13" tells which text_info
    // entry was read: n = 13 gives activity_func_13 = "c13".
    for (int n = 1; n <= 45; ++n) rows += "\tactivity_func_" + std::to_string(n) + " = \"c" + std::to_string(n) + "\",\n";
    // EID is the same table as gdEventAbbr, not a second one. Only targets 0 and 2 have a text
    // here, which leaves target 4 for the case without one, and girlSubmitNPC must stay a key of
    // gdNPC for "Keeper" to appear.
    rows += R"rows(}
gdEventAbbr = {jtbg = 101, mnhs = 102, hhzdz = 103, cyxg = 104, wyzc = 105, tdbk = 106, zssd = 107, ysjdc = 108,
	zszb = 109, mls = 110, mlsd = 111, lhg = 112, slhd = 113, wxly = 114}
EID = gdEventAbbr
layout_activity = {str = {convoyBeautyTarget0 = "Mai", convoyBeautyTarget2 = "Lan"}}
gdGame.girlSubmitNPC = 154
gdNPC = {[154] = {name = "Keeper"}}
)rows";
    return rows;
}

using Props = std::vector<std::pair<std::string, Value>>;

// One call of activity_build_activity_state with the properties that are set before it and
// everything it must send and log. Arguments, scene and hero values may be left empty, which tests
// the defaults.
struct StateCase {
    std::string name;
    Values args;  // activityID, dataX, dataY, dataZ
    Props scene;  // by SceneProp name ("0" for property 0)
    Props hero;   // by EntityProp name
    std::vector<std::vector<std::string>> lines;
    // Left out, this still checks something: the call must then log no error line at all.
    std::vector<std::string> errors = {};
};

// A piece as the host receives it: text or number, font size, colour id.
std::string w(const Value& piece) { return "+ " + literal_text(piece) + " 14 0"; }
// Colour 1 marks hints and the words between the lhg figures. w, g and y differ only in the last
// number, so a piece in the wrong colour fails the comparison.
std::string g(const Value& piece) { return "+ " + literal_text(piece) + " 14 1"; }
// Colour 2 marks the values. y(55) expects a number, while y("5/10") expects one text joined from
// two figures.
std::string y(const Value& piece) { return "+ " + literal_text(piece) + " 14 2"; }

// The one expected line that ends in flag 1; the other expected lines end in "stop 0".
const std::vector<std::string> kTimeLine = {"start", w("c2"), "stop 1"};

struct StateLines : QueryTest {
    void SetUp() override {
        // The base set-up comes first, then the test's own rows are laid over it.
        QueryTest::SetUp();
        use_rows(fixture());
    }
    // Stores a value the way the module looks it up: the name is turned into its number through
    // the enumeration, and the number becomes the key "prop_<number>" in the "scene" or "hero"
    // module.
    void set_prop(std::string_view module, std::string_view enumeration, const std::string& name, const Value& v) {
        // Property 0 is addressed directly, with the key "prop_0", because the cases give it no
        // enumeration name.
        const Value id = name == "0" ? Value(0) : layer.get(std::string(enumeration) + "." + name);
        // A name missing from the enumeration ends only this helper, not the test; the case then
        // runs on without the property, and the failure message gives the name.
        ASSERT_TRUE(id.is_number()) << name;
        layer.call("gdtolvik.set_data", {module, "prop_" + number_text(id.number()), v});
    }
    // Each event as one step: "start", "+ piece size colour" or "stop flag".
    std::vector<std::vector<std::string>> received_lines() {
        // Folds the flat event stream back into lines. value_1 is the operation: 1 opens a line, 2
        // adds a piece and anything else counts as the stop. The events (1), (2, "c1", 14, 0), (3,
        // 0) become {"start", w("c1"), "stop 0"}.
        std::vector<std::vector<std::string>> lines;
        for (const RecordedEvent& e : layer.host.events) {
            EXPECT_EQ(e.name, "lua_change");
            EXPECT_EQ(e.record->get("source"), Value("activity_build_activity_state"));
            EXPECT_EQ(e.record->get("target"), Value(""));
            const Value op = e.record->get("value_1");
            // A start reads no further values, since its record may still hold those of an earlier
            // event.
            if (op == Value(1)) {
                lines.push_back({"start"});
                continue;
            }
            // A piece or stop that arrives before any start gets a line without "start", so back()
            // stays valid and the mismatch shows in the comparison.
            if (lines.empty()) lines.emplace_back();
            // For a piece, value_2 to value_4 are its content, font size and colour, in the order
            // that w, g and y spell them.
            if (op == Value(2))
                lines.back().push_back("+ " + literal_text(e.record->get("value_2")) + " " +
                                       literal_text(e.record->get("value_3")) + " " +
                                       literal_text(e.record->get("value_4")));
            else
                lines.back().push_back("stop " + literal_text(e.record->get("value_2")));
        }
        return lines;
    }
    void run_case(const StateCase& c) {
        SCOPED_TRACE(c.name);
        // Properties would otherwise carry over: "mnhs without a target" runs right after a case
        // with target 2 and would show "Lan" instead of "Mai".
        layer.call("gdtolvik.clear_module", {"scene"});
        layer.call("gdtolvik.clear_module", {"hero"});
        for (const auto& [name, v] : c.scene) set_prop("scene", "SceneProp", name, v);
        for (const auto& [name, v] : c.hero) set_prop("hero", "EntityProp", name, v);
        // Cleared after the properties are set, so that the events and error lines compared below
        // come from the call alone.
        layer.host.clear();
        EXPECT_TRUE(layer.call("activity_build_activity_state", c.args).empty());
        EXPECT_EQ(received_lines(), c.lines);
        EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
    }
};

// The time line, then the activity's own lines.
std::vector<std::vector<std::string>> after_time(std::initializer_list<std::vector<std::string>> own) {
    // Starts with the time line as the single first line; after_time({hint(9)}) therefore expects
    // two lines.
    std::vector<std::vector<std::string>> lines = {kTimeLine};
    lines.insert(lines.end(), own);
    return lines;
}

// A hint is caption 8 in colour 0 followed by caption n in colour 1, so hint(9) expects w("c8"),
// g("c9").
std::vector<std::string> hint(int n) { return {"start", w("c8"), g("c" + std::to_string(n)), "stop 0"}; }

// Without a positive numeric id, the caption 1 line replaces the time line. An unknown number such
// as 999 still gets the time line, while the text "101" is not converted to the id of jtbg.
TEST_F(StateLines, NoActivityAndActivitiesWithoutLinesOfTheirOwn) {
    const std::vector<std::vector<std::string>> kNone = {{"start", w("c1"), "stop 0"}};
    for (const StateCase& c : std::vector<StateCase>{
             {"activity 0", {0}, {}, {}, kNone},
             {"a negative activity", {-3}, {}, {}, kNone},
             {"no activity given", {}, {}, {}, kNone},
             {"an activity without lines of its own", {999}, {}, {}, {kTimeLine}},
             {"an activity held as a text", {"101"}, {}, {}, kNone},
         })
        run_case(c);
}

// The values each op leaves alone keep what the previous "lua_change" wrote.
TEST_F(StateLines, EventRecordsOfTheNotInAnyActivityLine) {
    // Fills all five values with 9, so a value that a later event does not write can be
    // recognised.
    layer.call("g_dispatcherEvent", {"lua_change", "before", "x", 9, 9, 9, 9, 9});
    // Forgets the recorded event but not the values in the record, which is what the expectations
    // rely on.
    layer.host.clear();
    layer.call("activity_build_activity_state", {0, 5, 6, 7});
    const std::string head = "lua_change: source=activity_build_activity_state target= ";
    // The start writes value_1 only. The piece writes value_1 to value_4, and the stop writes
    // value_1 and value_2, so 14 and 0 remain from the piece. value_5 is 9 throughout.
    EXPECT_EQ(layer.host.lines_with("event "),
              (std::vector<std::string>{head + "value_1=1 value_2=9 value_3=9 value_4=9 value_5=9",
                                        head + "value_1=2 value_2=c1 value_3=14 value_4=0 value_5=9",
                                        head + "value_1=3 value_2=0 value_3=14 value_4=0 value_5=9"}));
}

TEST_F(StateLines, LinesOfEachActivity) {
    // Figures that are not set count as 0, giving "0/0" for jtbg and, since zssd counts its wave
    // from 1, 0 + 1 = 1 there; a stored 2 shows as 3, with "/6" as a piece of its own. For wyzc,
    // camp 2 selects c12 and score b (200), while camp 1 or none selects c11 and score a. The
    // second argument, 55 or 80, is a figure passed in by the caller and not read from a property.
    // The guild line of hhzdz needs a non-empty text in property 0.
    const std::vector<StateCase> cases = {
        {"jtbg: monsters now and at most, as one text",
         {101},
         {{"now_monster", 5}, {"max_monster", 10}},
         {},
         after_time({{"start", w("c3"), y("5/10"), "stop 0"}})},
        {"jtbg without figures", {101}, {}, {}, after_time({{"start", w("c3"), y("0/0"), "stop 0"}})},
        {"mnhs: the escort target's text, the NPC who takes her in, the hint",
         {102},
         {},
         {{"attr_meinvhusong_mid", 2}},
         after_time({{"start", w("c4"), y("Lan"), "stop 0"},
                     {"start", w("c5"), y("Keeper"), "stop 0"},
                     {"start", g("c6"), "stop 0"}})},
        {"mnhs without a target: target 0",
         {102},
         {},
         {},
         after_time({{"start", w("c4"), y("Mai"), "stop 0"},
                     {"start", w("c5"), y("Keeper"), "stop 0"},
                     {"start", g("c6"), "stop 0"}})},
        {"mnhs with a target the screen has no text for",
         {102},
         {},
         {{"attr_meinvhusong_mid", 4}},
         after_time({{"start", w("c4"), y(""), "stop 0"},
                     {"start", w("c5"), y("Keeper"), "stop 0"},
                     {"start", g("c6"), "stop 0"}})},
        {"hhzdz with the guild's name in scene property 0",
         {103},
         {{"0", "Dragons"}},
         {},
         after_time({{"start", w("c7"), y("Dragons"), "stop 0"}, hint(9)})},
        {"hhzdz with property 0 an empty text", {103}, {{"0", ""}}, {}, after_time({hint(9)})},
        {"hhzdz with property 0 the number 0", {103}, {{"0", 0}}, {}, after_time({hint(9)})},
        {"hhzdz with property 0 a number", {103}, {{"0", 12}}, {}, after_time({hint(9)})},
        {"cyxg", {104}, {}, {}, after_time({hint(10)})},
        {"wyzc in camp 2: the Ma camp and score b",
         {105, 55},
         {{"wyzc_score_a", 100}, {"wyzc_score_b", 200}},
         {{"attr_faction_id", 2}},
         after_time({{"start", w("c13"), y("c12"), "stop 0"},
                     {"start", w("c14"), y(55), "stop 0"},
                     {"start", w("c15"), y(200), "stop 0"}})},
        {"wyzc in camp 1: the Người camp and score a",
         {105, 55},
         {{"wyzc_score_a", 100}, {"wyzc_score_b", 200}},
         {{"attr_faction_id", 1}},
         after_time({{"start", w("c13"), y("c11"), "stop 0"},
                     {"start", w("c14"), y(55), "stop 0"},
                     {"start", w("c15"), y(100), "stop 0"}})},
        {"wyzc without a camp and without dataX",
         {105},
         {{"wyzc_score_a", 100}},
         {},
         after_time({{"start", w("c13"), y("c11"), "stop 0"},
                     {"start", w("c14"), y(0), "stop 0"},
                     {"start", w("c15"), y(100), "stop 0"}})},
        {"tdbk: the buff as a text with a percent sign",
         {106},
         {{"tdbk_boss_idx", 2}, {"tdbk_kill_count", 7}, {"tdbk_buff_data", 30}},
         {},
         after_time({{"start", w("c16"), y(2), "stop 0"},
                     {"start", w("c17"), y(7), "stop 0"},
                     {"start", w("c18"), y("30%"), "stop 0"},
                     hint(19)})},
        {"zssd: the wave counted from 1, of 6",
         {107},
         {{"zssd_monster_wave", 2}, {"zssd_kill_count", 15}},
         {},
         after_time({{"start", w("c16"), y(3), y("/6"), "stop 0"}, {"start", w("c20"), y(15), "stop 0"}, hint(21)})},
        {"zssd before the first wave",
         {107},
         {},
         {},
         after_time({{"start", w("c16"), y(1), y("/6"), "stop 0"}, {"start", w("c20"), y(0), "stop 0"}, hint(21)})},
        {"ysjdc: the host's score", {108, 80}, {}, {}, after_time({{"start", w("c22"), y(80), "stop 0"}, hint(23)})},
        {"zszb",
         {109},
         {{"zszb_player_cnt", 12}},
         {},
         after_time({{"start", w("c24"), y(12), "stop 0"}, hint(25)})},
        {"mls waiting", {110}, {{"mls_begin_state", 0}}, {}, after_time({{"start", w("c26"), "stop 0"}})},
        {"mls without a state", {110}, {}, {}, after_time({{"start", w("c26"), "stop 0"}})},
        {"mls started", {110}, {{"mls_begin_state", 1}}, {}, after_time({{"start", w("c27"), "stop 0"}})},
        {"mlsd",
         {111},
         {{"mlsd_defencer_count", 4}, {"mlsd_monster_wave", 6}},
         {},
         after_time({{"start", w("c28"), y(4), "stop 0"}, {"start", w("c29"), y(6), "stop 0"}})},
        {"lhg: the layer, then what the next one costs",
         {112},
         {{"lhg_layer", 3},
          {"lhg_liehuolin_to_next_layer", 1},
          {"lhg_gold_to_next_layer", 500},
          {"lhg_diamond_to_next_layer", 20},
          {"lhg_honor_to_next_layer", 90}},
         {},
         after_time({{"start", w("c30"), y(3), "stop 0"},
                     {"start", w("c8"), g("c31"), y(1), g("c32"), y(500), g("c33"), y(20), g("c34"), y(90), g("c35"),
                      "stop 0"}})},
        {"slhd: the hero's score",
         {113},
         {},
         {{"attr_slhd_score", 42}},
         after_time({{"start", w("c36"), y(42), "stop 0"}})},
        {"wxly",
         {114},
         {{"wxly_boss_kill_cnt", 2}},
         {},
         after_time({{"start", w("c37"), y(2), "stop 0"}, hint(38)})},
    };
    for (const StateCase& c : cases) run_case(c);
}

// An abbreviation missing from EID has no activity: one line names it, and the others still work.
TEST_F(StateLines, AbbreviationMissingFromEID) {
    // Runs over the rows from the set-up, so captions and the other twelve ids stay in place.
    use_rows("EID.mls = nil\nEID.lhg = nil");
    // The order matters, as the logged lines are compared one by one: mls comes before lhg.
    const std::vector<std::string> kMissing = {
        "activity_build_activity_state, unknown activity abbreviation:\tmls",
        "activity_build_activity_state, unknown activity abbreviation:\tlhg"};
    // Both names are logged even for activity 104, which needs neither, so a call with a positive
    // id looks up every abbreviation. Id 110 now matches nothing and gets the time line alone.
    for (const StateCase& c : std::vector<StateCase>{
             {"another activity", {104}, {}, {}, after_time({hint(10)}), kMissing},
             {"the activity that mls named", {110}, {}, {}, {kTimeLine}, kMissing},
             {"no activity: no lookup", {0}, {}, {}, {{"start", w("c1"), "stop 0"}}},
         })
        run_case(c);
    // With the whole table gone, all fourteen abbreviations are reported, in the order of the list
    // below.
    use_rows("EID = nil");
    std::vector<std::string> all_missing;
    for (const char* abbreviation : {"jtbg", "mnhs", "hhzdz", "cyxg", "wyzc", "tdbk", "zssd", "ysjdc", "zszb", "mls",
                                     "mlsd", "lhg", "slhd", "wxly"})
        all_missing.push_back(std::string("activity_build_activity_state, unknown activity abbreviation:\t") +
                              abbreviation);
    // Id 104 was cyxg; without EID it is treated like an unknown activity.
    run_case({"without EID", {104}, {}, {}, {kTimeLine}, all_missing});
}

// Every caption of the shipped activities is in the shipped text table, every property in its enumeration.
TEST(StateLinesShipped, EveryCaptionIsShipped) {
    // A layer of its own instead of the fixture, so the shipped tables are read and not the "c1"
    // captions.
    Layer layer;
    layer.start();
    const Value eid = layer.get("EID");
    ASSERT_TRUE(eid.is_table());
    const Value camp = layer.get("EntityProp.attr_faction_id");
    ASSERT_TRUE(camp.is_number());
    // Activity 0 is in no table, so its caption is reached by a call of its own.
    layer.call("activity_build_activity_state", {0});
    // Going through the table's keys means an activity added to EID is covered without a change
    // here.
    for (const Value& abbreviation : eid.table()->sorted_keys()) {
        layer.call("activity_build_activity_state", {eid.table()->get(abbreviation), 1});
        // A text in property 0 brings in the guild line and camp 2 the second camp's caption and
        // score. Both values stay set for the abbreviations that follow.
        layer.call("gdtolvik.set_data", {"scene", "prop_0", "Guild"});
        layer.call("gdtolvik.set_data", {"hero", "prop_" + number_text(camp.number()), 2});
        layer.call("activity_build_activity_state", {eid.table()->get(abbreviation), 1});
    }
    // Guards the empty lists below: they would also hold if the loop had sent nothing.
    EXPECT_GT(layer.host.events.size(), 100u);
    EXPECT_EQ(layer.host.lines_with("error: "), std::vector<std::string>{});
    // Every property the lines read is held by its enumeration.
    EXPECT_EQ(layer.host.console, std::vector<std::string>{});
    EXPECT_EQ(layer.host.forbidden, 0);
}

// The escort line names the target through the activity screen's texts: each of targets 0 to 4 shows
// its own text from the text table, and a target the screen has no text for shows "".
TEST(StateLinesShipped, TheEscortLineShowsTheTargetsText) {
    Layer layer;
    layer.start();
    const Value escort = layer.get("EID.mnhs");
    const Value target = layer.get("EntityProp.attr_meinvhusong_mid");
    ASSERT_TRUE(escort.is_number());
    ASSERT_TRUE(target.is_number());
    std::vector<Value> names;
    // Ids 0 to 4 must each have a text; 5 is the first one past them and covers the target without
    // one.
    for (int id = 0; id <= 5; ++id) {
        SCOPED_TRACE(id);
        layer.call("gdtolvik.set_data", {"hero", "prop_" + number_text(target.number()), id});
        // Drops the events of the previous target, or the search below would find the old name
        // first.
        layer.host.clear();
        layer.call("activity_build_activity_state", {escort});
        // the first yellow piece: the target's name after caption 4
        Value name;
        // Captions are sent in colour 0, so the first piece in colour 2 is the name and not the
        // caption before it.
        for (const RecordedEvent& e : layer.host.events)
            if (e.record->get("value_1") == Value(2) && e.record->get("value_4") == Value(2)) {
                name = e.record->get("value_2");
                break;
            }
        if (id == 5) {
            EXPECT_EQ(name, Value(""));
            continue;
        }
        // For id 2 the key is "layout_activity_convoyBeautyTarget2".
        const std::string key = "layout_activity_convoyBeautyTarget" + std::to_string(id);
        const Value text = layer.get("text_info." + key);
        ASSERT_TRUE(text.is_text());
        // A text equal to its own key would mean that the table holds no real wording for this
        // target.
        EXPECT_NE(text, Value(key));
        EXPECT_EQ(name, text);
        // Compared with the earlier targets only; the name is added afterwards, or it would count
        // itself. Two targets with the same text fail here, since the line could then not tell
        // them apart.
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << "a text of its own";
        names.push_back(name);
        EXPECT_EQ(layer.host.lines_with("error: "), std::vector<std::string>{});
    }
}

}  // namespace
