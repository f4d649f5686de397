// The dynamic NPC texts: the placeholder fill, the live values of each NPC key, the world-data
// requests, the old-client NPC, the close rule and the repair cost.
#include <functional>
#include <string>
#include <vector>

#include "npc_fun_fixture.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using Prepare = std::function<void(NpcFunTest&)>;

// A gdEventData record of its own for an activity, holding only its daily base.
void base_entries(NpcFunTest& t, const char* abbreviation, const Value& datax) {
    // The new record replaces whatever gdEventData held under the activity's id.
    // NpcFunTest::reset() does not bring the old one back, since it clears only the activity and
    // hero modules, so a test that removes the record has to call this again.
    TableRef record = Table::make();
    record->set(Value("datax"), datax);
    t.layer.get("gdEventData").table()->set(t.layer.get(std::string("EID.") + abbreviation), Value(record));
}

// Stores the two counts an entry caption reads from the activity's instance_list row. The first is
// shown before the slash and the second raises the limit after it: with a base of 3, made 1 and
// added 2 show as 1/5.
void entries(NpcFunTest& t, const char* abbreviation, const Value& made, const Value& added) {
    const Value id = t.layer.get(std::string("EID.") + abbreviation);
    t.sub_data("activity", "instance_list", id, "instance_enter_count", made);
    t.sub_data("activity", "instance_list", id, "instance_enter_allcount", added);
}

// Both numbers go to one ex_data_list row, and the NPC key decides which of them count: 178 shows
// x alone, 153 shows y minus x.
void ex_data(NpcFunTest& t, const Value& activity, const Value& x, const Value& y) {
    t.sub_data("activity", "ex_data_list", activity, "ex_data_x", x);
    t.sub_data("activity", "ex_data_list", activity, "ex_data_y", y);
}

// The fill makes one pass for X1 and then one for X2, each a plain substring search. "X12" with 4
// and 5 becomes "42" in the first pass, and the second finds no X2 left. Numbers print with up to
// 14 significant digits, so 99999999999999 stays plain while 100000000000000 turns into 1e+14.
TEST_F(NpcFunTest, FillRunsOnePassPerValueInOrder) {
    // Key 133 fills X1 with the reborn count and X2 with the reborn item count.
    const struct Case {
        const char* what;
        Value first, second;
        const char* text;
        const char* filled;
    } cases[] = {
        {"every occurrence of each", 3, 7, "X1/X2, X1", "3/7, 3"},
        {"X1 is found inside X12", 4, 5, "X12", "42"},
        {"X1 is found inside X10 and X11", 4, 5, "X10 X11 X2", "40 41 5"},
        {"whole numbers have no fraction", 2.0, 0.25, "X1 X2", "2 0.25"},
        {"large whole numbers stay plain", 99999999999999.0, 100000000000000.0, "X1 X2", "99999999999999 1e+14"},
        {"values are inserted literally", "100%", "%1 \\1", "X1 X2", "100% %1 \\1"},
        {"texts without placeholders", 1, 2, "X xX X0 x1", "X xX X0 x1"},
        {"X3 has no value", 1, 2, "X3", "X3"},
        {"the empty text", 1, 2, "", ""},
    };
    for (const Case& c : cases) {
        // Both properties are written in each round, so the cases need no reset between them.
        hero_prop("attr_reborn", c.first);
        hero_prop("attr_rebornrqeitem", c.second);
        EXPECT_EQ(first("get_npc_talkcontent_sub", {133, c.text}), Value(c.filled)) << c.what;
    }
}

TEST_F(NpcFunTest, LaterPassesScanWhatEarlierPassesInserted) {
    // Key 1431: X3 the city master's name, X4 the guild's name.
    world_text(1001, "A X4");
    // The X3 pass turns "X3 / X4" into "A X4 / X4", and the X4 pass then fills both places,
    // including the one that came in with the city master's name. The percent sign has to survive
    // as it is and not act as a pattern escape.
    world_text(1000, "100%");
    EXPECT_EQ(first("get_npc_talkcontent_sub", {1431, "X3 / X4"}), Value("A 100% / 100%"));
    // The reverse order: a value brought in by the last pass stays as it is.
    world_text(1001, "B");
    // X4 is the last pass of this key, so no later pass looks at the X3 it inserts.
    world_text(1000, "X3");
    EXPECT_EQ(first("get_npc_talkcontent_sub", {1431, "X4"}), Value("X3"));
}

// The text carries four placeholders, so a case shows the values of a key and also where its list
// ends: a placeholder beyond the list stays as written. Numbers that were not stored fall back to
// 0, names and titles to a text_info entry, which the fixture makes visible as T:npc_fun7 or
// T:npc_fun8.
TEST_F(NpcFunTest, ContentValuesOfEachKey) {
    const struct Case {
        const char* what;
        double key;
        // An empty function means that the case stores nothing; the loop tests it before the call.
        Prepare setup;
        // For 1332 the costs are those of the next reborn: with 2 stored they are 3 * 1000 and 3 *
        // 1000000.
        const char* filled;  // of "X1|X2|X3|X4"
    } cases[] = {
        {"fixed values", 53, {}, "1|2|X3|X4"},
        {"fixed values", 5303, {}, "1|2|X3|X4"},
        {"fixed values", 14301, {}, "1|2|X3|X4"},
        {"reborn and its items, nothing stored", 133, {}, "0|0|X3|X4"},
        {"reborn and its items", 133,
         [](NpcFunTest& t) {
             t.hero_prop("attr_reborn", 2);
             t.hero_prop("attr_rebornrqeitem", "5");
         },
         "2|5|X3|X4"},
        {"next reborn costs, nothing stored", 1332, {}, "1000|1000000|X3|X4"},
        {"next reborn costs", 1332, [](NpcFunTest& t) { t.hero_prop("attr_reborn", 2); }, "3000|3000000|X3|X4"},
        {"city master, nothing stored", 1431, {}, "0|0|T:npc_fun7|T:npc_fun7"},
        {"city master", 1431,
         [](NpcFunTest& t) {
             t.world_int(1011, 0, 12);
             t.world_int(1011, 1, 3);
             t.world_text(1001, "Ai");
             t.world_text(1000, "Bang");
         },
         "12|3|Ai|Bang"},
        {"a stored empty name is a name", 1431, [](NpcFunTest& t) { t.world_text(1001, ""); }, "0|0||T:npc_fun7"},
        {"worship counts alone", 1433,
         [](NpcFunTest& t) {
             t.world_int(1011, 0, 12);
             // The name is stored, yet X3 stays unfilled, because 1433 has only the two counts.
             t.world_text(1001, "Ai");
         },
         "12|0|X3|X4"},
        {"worship money, nothing stored", 1434, {}, "0|X2|X3|X4"},
        {"worship money", 1434, [](NpcFunTest& t) { t.world_int(1012, 0, 5000); }, "5000|X2|X3|X4"},
        {"demon array, nothing stored", 178, {}, "0|T:npc_fun8|0|X4"},
        {"demon array", 178,
         [](NpcFunTest& t) {
             t.data("activity", "zhu_mo_jie_zhen_0", 4);
             t.data("activity", "zhu_mo_jie_zhen_1", "Tứ Tượng");
             // The y of 9 appears nowhere in the result; the third value is x alone.
             ex_data(t, 22, 6, 9);
         },
         "4|Tứ Tượng|6|X4"},
        {"guild siege data", 1793, [](NpcFunTest& t) { ex_data(t, t.layer.get("EID.qfxzqfz"), 8, 1); }, "8|X2|X3|X4"},
        {"guild siege data, nothing stored", 1793, {}, "0|X2|X3|X4"},
        {"arena rank, nothing stored", 13111, {}, "T:npc_fun7|X2|X3|X4"},
        {"arena rank", 13111, [](NpcFunTest& t) { t.world_text(1020, "Hạng 1"); }, "Hạng 1|X2|X3|X4"},
        {"siege rank", 1794, [](NpcFunTest& t) { t.world_text(1030, "Q"); }, "Q|X2|X3|X4"},
        {"war god", 1313, [](NpcFunTest& t) { t.world_text(1040, "Z"); }, "Z|X2|X3|X4"},
        {"blessing tree, nothing stored", 184, {}, "0|0|0|X4"},
        {"blessing tree", 184,
         [](NpcFunTest& t) {
             t.data("activity", "qi_fu_shu_0", 1);
             // The middle part is left out, so its 0 stands between two stored numbers and shows
             // that a gap does not shift the later values.
             t.data("activity", "qi_fu_shu_2", 3);
         },
         "1|0|3|X4"},
        {"a caption key has no content values", 1262, {}, "X1|X2|X3|X4"},
        {"an unknown key", 999, {}, "X1|X2|X3|X4"},
    };
    for (const Case& c : cases) {
        // Without this, the rows with nothing stored would show what an earlier case left behind.
        reset();
        if (c.setup) c.setup(*this);
        // The setup goes through the layer as well, so the host's lines are dropped here and the
        // last check sees those of the fill alone.
        layer.host.clear();
        EXPECT_EQ(first("get_npc_talkcontent_sub", {c.key, "X1|X2|X3|X4"}), Value(c.filled))
            << c.what << " (key " << c.key << ")";
        EXPECT_TRUE(layer.host.lines.empty()) << c.what;
    }
}

// The caption shows the entries made, a slash, and the gdEventData base plus the added entries.
// Counts held as texts are added as numbers, so a base of 3 and an added "2" give 5 and not a
// joined text.
TEST_F(NpcFunTest, DungeonEntryCaptions) {
    const struct Case {
        const char* what;
        Prepare setup;
        const char* filled;
    } cases[] = {
        {"made over base plus added", [](NpcFunTest& t) { entries(t, "gzlm", 1, 2); }, "1/5"},
        {"nothing stored", {}, "0/3"},
        {"counts held as texts", [](NpcFunTest& t) { entries(t, "gzlm", "1", "2"); }, "1/5"},
        {"no gdEventData record counts a base of 0",
         [](NpcFunTest& t) {
             // An empty Value removes the record, which leaves 0 + 2 after the slash.
             t.layer.get("gdEventData").table()->set(t.layer.get("EID.gzlm"), Value());
             entries(t, "gzlm", 1, 2);
         },
         "1/2"},
        {"another activity's counts", [](NpcFunTest& t) { entries(t, "jwxg", 1, 2); }, "0/3"},
    };
    for (const Case& c : cases) {
        reset();
        // Rebuilt in each round, because one case removes the record and reset() leaves
        // gdEventData alone.
        base_entries(*this, "gzlm", 3);
        if (c.setup) c.setup(*this);
        EXPECT_EQ(first("get_npc_talkfuncname_sub", {1262, "Lăng Mộ (X1)"}), Value(std::string("Lăng Mộ (") + c.filled + ")"))
            << c.what;
    }
}

TEST_F(NpcFunTest, EachDungeonCaptionKeyCountsItsOwnActivity) {
    const struct {
        double key;
        const char* abbreviation;
    } keys[] = {{1261, "jwxg"}, {1262, "gzlm"}, {1263, "mymy"}, {1264, "ygkd"}, {1265, "hscbd"},
                {1271, "embhs"}, {1272, "ymsm"}, {1273, "hjhd"}, {1274, "mjfy"}, {1275, "syjj"},
                {1291, "bwlb"}, {1292, "tdxm"}, {1293, "sdmy"}, {1294, "mhsd"}};
    double made = 1;
    // All activities get their counts before a caption is read, each with a different number made,
    // from 1 for jwxg to 14 for mhsd. A key tied to the wrong activity would therefore show a
    // wrong number: 1262 must give 2/10.
    for (const auto& k : keys) {
        base_entries(*this, k.abbreviation, 10);
        entries(*this, k.abbreviation, made, 0);
        made += 1;
    }
    // Starts again at 1, so that the second walk over the keys expects the numbers the first one
    // stored.
    made = 1;
    for (const auto& k : keys) {
        EXPECT_EQ(first("get_npc_talkfuncname_sub", {k.key, "X1"}), Value(number_text(made) + "/10")) << k.key;
        made += 1;
    }
}

// Below a PK value of 100 nothing is charged. From there X1 rises by 10000 a point, while X2 rises
// by one for each two points: 100 and 101 give 1, 102 gives 2. X3 is y minus x of the
// freeclearredname row and is not held at zero, so an x of 2 without a y shows -2.
TEST_F(NpcFunTest, RedNameCostsAndFreeClears) {
    const Value clears = layer.get("EID.freeclearredname");
    const struct Case {
        Value pk;
        Value free_x, free_y;
        const char* filled;  // of "X1 X2 X3"
    } cases[] = {
        {99, {}, {}, "0 0 0"},
        {100, {}, {}, "10000 1 0"},
        {101, {}, {}, "20000 1 0"},
        {102, {}, {}, "30000 2 0"},
        {{}, {}, {}, "0 0 0"},
        {0, 1, 3, "0 0 2"},
        {0, {}, 3, "0 0 3"},
        {0, 2, {}, "0 0 -2"},
    };
    for (const Case& c : cases) {
        reset();
        hero_prop("attr_pkvalue", c.pk);
        ex_data(*this, clears, c.free_x, c.free_y);
        EXPECT_EQ(first("get_npc_talkfuncname_sub", {153, "X1 X2 X3"}), Value(c.filled)) << plain_text(c.pk);
    }
}

// The expected fares follow 500 * (level + 80 * reborn): level 60 with one reborn gives 500 * 140
// = 70000, and level 1 with two gives 500 * 161 = 80500. A missing reborn count or level counts as
// 0, and the four keys share the rule.
TEST_F(NpcFunTest, CarterFares) {
    const struct Case {
        double key;
        Value reborn, level;
        const char* filled;
    } cases[] = {
        {101, 1, 60, "70000"}, {162, 1, 60, "70000"}, {215, 0, 35, "17500"},
        {114, 2, 1, "80500"},  {101, {}, {}, "0"},    {215, {}, 60, "30000"},
    };
    for (const Case& c : cases) {
        reset();
        hero_prop("attr_reborn", c.reborn);
        data("hero", "level", c.level);
        EXPECT_EQ(first("get_npc_talkfuncname_sub", {c.key, "(X1)"}), Value(std::string("(") + c.filled + ")")) << c.key;
    }
}

// Key 114 logs while it builds its values, whether or not the caption has a placeholder to fill.
// Key 101 fills its fare without a log line.
TEST_F(NpcFunTest, RoyalCarterLogsTheRebornCountOnEachBuild) {
    hero_prop("attr_reborn", 2);
    EXPECT_EQ(lines_of("get_npc_talkfuncname_sub", {114, "X1"}), (std::vector<std::string>{"info: reborn=\t2"}));
    EXPECT_EQ(lines_of("get_npc_talkfuncname_sub", {101, "X1"}), std::vector<std::string>{});
    EXPECT_EQ(lines_of("get_npc_talkfuncname_sub", {114, "no placeholder"}), (std::vector<std::string>{"info: reborn=\t2"}));
}

TEST_F(NpcFunTest, JailTimeLeft) {
    // reset() does not touch gdNPC, so this one record serves all the cases. The "J:" before the
    // placeholder shows that the rest of the text is kept.
    TableRef jailer = Table::make();
    jailer->set(Value("ext_text"), Value("J:X1"));
    layer.get("gdNPC").table()->set(Value(153), Value(jailer));
    // The time left is end minus now in seconds, split into hours, minutes and seconds without
    // leading zeros: 10000 is 2 hours (7200), 46 minutes (2760) and 40 seconds. An end already
    // past gives 0:0:0, and the hours run on beyond a day, as 100:0:0 shows.
    const struct Case {
        Value end, now;
        const char* left;
    } cases[] = {
        {20000, 10000, "2:46:40"},
        {10000, 20000, "0:0:0"},
        {1065, 1000, "0:1:5"},
        {3600, 0, "1:0:0"},
        {{}, {}, "0:0:0"},
        {360000, {}, "100:0:0"},
    };
    for (const Case& c : cases) {
        reset();
        hero_prop("attr_imprison_endtime", c.end);
        data("activity", "world_time", c.now);
        EXPECT_EQ(first("get_npc_talk_ext_text", {153}), Value(std::string("J:") + c.left)) << c.left;
    }
}

TEST_F(NpcFunTest, WorldDataRequests) {
    // value_1 is the world record asked for. value_2 is 0 for the records the fixture writes with
    // world_int and 1 for those it writes with world_text.
    const std::string asks = "event npc_requestdata: source=getdynamictabel target=server value_1=";
    const std::string instances = "event npc_requestinstancedata: source=getdynamictabel target=server";
    // The lines are compared in order, with the log of the key first. Keys without world data, a
    // key held as a text and a missing key neither log nor send.
    const struct Case {
        Value key;
        std::vector<std::string> lines;
    } cases[] = {
        {1431, {"info: 1431", asks + "1011 value_2=0", asks + "1000 value_2=1", asks + "1001 value_2=1"}},
        {1433, {"info: 1433", asks + "1011 value_2=0"}},
        {1434, {"info: 1434", asks + "1012 value_2=0"}},
        {13111, {"info: 13111", asks + "1020 value_2=1"}},
        {1794, {"info: 1794", asks + "1030 value_2=1"}},
        {1313, {"info: 1313", asks + "1040 value_2=1"}},
        {126, {"info: 126", instances}},
        {127, {"info: 127", instances}},
        {129, {"info: 129", instances}},
        {53, {}},
        {3271, {}},
        {999, {}},
        {"1431", {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of("get_npc_requestwiddata", {c.key}), c.lines) << plain_text(c.key);
    // The call gives no result at all, which differs from giving one empty value.
    EXPECT_TRUE(layer.call("get_npc_requestwiddata", {1431}).empty());
    // The loop has requested 129 too, so this shows that the version a started layer has by
    // default adds no NPC 1294.
    EXPECT_FALSE(layer.get("gdNPC").table()->has(Value(1294)));
}

TEST_F(NpcFunTest, OldClientsGetNpc1294FromTheRebornDungeonRequest) {
    // The stale record has a field that the new one lacks, so the comparison below proves that it
    // is replaced as a whole and not merged.
    TableRef stale = Table::make();
    stale->set(Value("name"), Value("old"));
    stale->set(Value("extra"), Value(1));
    layer.get("gdNPC").table()->set(Value(1294), Value(stale));
    game_version(8);
    EXPECT_EQ(lines_of("get_npc_requestwiddata", {129}),
              (std::vector<std::string>{"info: 129", "event npc_requestinstancedata: source=getdynamictabel target=server"}));
    EXPECT_EQ(literal_text(layer.get("gdNPC").table()->get(1294)),
              "{anim = 0, hideInWorldMap = 1, id = 1294, lvl = 20, nFunction = {[4] = {nfunc = \"129\", ntype = 7, "
              "numid = 4, show = 1}}, name = \"T:npc_fun_129_1\", text = {[1] = {color = \"w\", content = "
              "\"T:npc_fun_129_2\"}}}");
    // 1294 has no content values, so its dialogue comes back just as the added record holds it.
    EXPECT_EQ(literal_text(first("get_npc_talkcontent", {1294})), "{[1] = {color = \"w\", content = \"T:npc_fun_129_2\"}}");
}

TEST_F(NpcFunTest, NoNpc1294ForNewClientsOrWithoutAConfiguration) {
    // Only a number below 9 makes an old client: the test above covers 8, and 9 already gets no
    // record. A version that is missing or held as a text counts as new.
    const struct {
        const char* what;
        Prepare setup;
    } cases[] = {
        {"version 9", [](NpcFunTest& t) { t.game_version(9); }},
        {"version 12", [](NpcFunTest& t) { t.game_version(12); }},
        {"no version", [](NpcFunTest& t) { t.layer.get("gameconf").table()->set(Value("gameVersion"), Value()); }},
        {"a version held as a text", [](NpcFunTest& t) {
             t.layer.get("gameconf").table()->set(Value("gameVersion"), Value("8"));
         }},
        {"no gameconf (last: the others change it)", [](NpcFunTest& t) { t.layer.rt->set_global("gameconf", Value()); }},
    };
    for (const auto& c : cases) {
        // This restores neither gameconf nor gdNPC: each case sets its own version, and a record
        // added by one case would still be found in the next.
        reset();
        c.setup(*this);
        // The log line and the instance request go out whatever the version is.
        EXPECT_EQ(lines_of("get_npc_requestwiddata", {129}).size(), 2u) << c.what;
        EXPECT_FALSE(layer.get("gdNPC").table()->has(Value(1294))) << c.what;
    }
}

TEST_F(NpcFunTest, Npc1294CaptionsOnOldAndNewClients) {
    base_entries(*this, "mhsd", 2);
    const struct Case {
        // On version 8 the caption "0" turns into an empty text and X1 stays unfilled. On 9 and 12
        // "0" is shown as it is, and on 12 X1 becomes 0/2: no entries made, and the base of 2 set
        // above.
        double version;
        const char* caption;
        Value shown;
    } cases[] = {
        {8, "0", ""}, {8, "X1", "X1"}, {8, "", ""}, {12, "0", "0"}, {12, "X1", "0/2"}, {9, "0", "0"},
    };
    for (const Case& c : cases) {
        game_version(c.version);
        EXPECT_EQ(first("get_npc_talkfuncname_sub", {1294, c.caption}), c.shown) << c.version << " " << c.caption;
    }
    // The caption 0 as a number is not the caption "0".
    game_version(8);
    EXPECT_EQ(first("get_npc_talkfuncname_sub", {1294, 0}), Value(0));
}

// Key 3271 with the number 1 or 2 keeps the panel open. The comparison does not convert, so the
// text "1" closes it, as do a missing choice and the other keys tried here.
TEST_F(NpcFunTest, PanelCloseRule) {
    const struct Case {
        Value key, choice;
        bool closes;
    } cases[] = {
        {3271, 1, false}, {3271, 2, false}, {3271, 3, true}, {3271, 0, true}, {3271, "1", true},
        {3271, {}, true}, {53, 1, true},     {999, 2, true},  {{}, {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first("get_npc_panelcolse", {c.key, c.choice}), Value(c.closes))
            << plain_text(c.key) << " " << plain_text(c.choice);
    EXPECT_EQ(lines_of("get_npc_panelcolse", {3271, 2}), (std::vector<std::string>{"info: 3271\t2"}));
}

TEST_F(NpcFunTest, RepairCostFollowsTheRuleFormula) {
    // The lookup goes through two tables: the item's req_level picks the row of gdItemRepair,
    // whose money is multiplied by the second argument. Level 40, 6 money and 5 points give 30.
    // The other item has level -7, for which there is no row, and costs 0.
    TableRef item = Table::make();
    item->set(Value("req_level"), Value(40));
    TableRef orphan = Table::make();
    orphan->set(Value("req_level"), Value(-7));
    TableRef repair = Table::make();
    repair->set(Value("money"), Value(6));
    layer.get("gdItems").table()->set(Value(990001), Value(item));
    layer.get("gdItems").table()->set(Value(990002), Value(orphan));
    layer.get("gdItemRepair").table()->set(Value(40), Value(repair));
    const struct Case {
        const char* what;
        Values args;
        double cost;
    } cases[] = {
        {"money per point", {990001, 5}, 30},
        {"no durability", {990001, 0}, 0},
        {"no repair row", {990002, 5}, 0},
        {"no item", {990999, 5}, 0},
        {"an id held as a text", {"990001", 5}, 0},
        {"no arguments", {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer.call("itemdurablemoney", c.args), (Values{Value(c.cost)})) << c.what;
        // The two names must agree where a lookup fails as well as where a cost is due, so a
        // change to the result of one needs the same change in the other.
        EXPECT_EQ(layer.call("itemdurablemoney", c.args), layer.call("gdGame.getItemRepairMoney", c.args)) << c.what;
    }
}

}  // namespace
