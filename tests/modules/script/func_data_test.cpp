// The function handler: function events becoming panels, notes and store flags; the item-use actions;
// the tip icons, mail texts and memory classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// An event as the host saw it during the dispatch: its name and the record's seven fields.
struct Seen {
    std::string name;
    Values fields;  // source, target, value_1 .. value_5
    // The defaulted comparison lets EXPECT_EQ match a whole vector of Seen at once, so the number
    // and order of events count along with their fields.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a Seen in a failure
// message, with its seven fields in their fixed order.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.name << ":";
    for (const Value& v : s.fields) *os << " " << literal_text(v);
}

// The values the priming "ui_open" leaves in every field.
const Value P2("old2"), P3("old3"), P4("old4"), P5("old5");

// Puts the source and target of a handler's "ui_open" before the given values. Callers pass
// exactly five values, because seen() always yields seven fields and a shorter list could never
// compare equal.
Seen panel(Values values) {
    values.insert(values.begin(), {Value("FuncHandler"), Value("GameUI")});
    return {"ui_open", values};
}

// GoogleTest builds a new fixture for each test, so store contents and handlers changed by one
// test do not reach the next.
struct FuncDataTest : ::testing::Test {
    Layer layer;
    void SetUp() override {
        layer.start();
        // The message is evaluated only when the assertion fails, so errors[0][0] is not touched
        // while the list is empty.
        ASSERT_TRUE(layer.host.errors.empty()) << plain_text(layer.host.errors[0][0]);
        TableRef texts = Table::make();
        // Each text is its own key with "T:" in front, so a note in a test shows which key the
        // handler looked up: "T:func_data_2" can only come from func_data_2.
        for (const char* key : {"func_data_1", "func_data_2", "func_data_3", "func_data_4"})
            texts->set(Value(key), Value(std::string("T:") + key));
        layer.rt->set_global("text_info", Value(texts));
        prime();
    }
    // A "ui_open" with every field set, so the fields a handler leaves out show.
    void prime() {
        // The arguments after the event name are source, target and value_1 to value_5, so value_2
        // becomes "old2" and value_5 "old5". A later "ui_open" that leaves a field out still shows
        // the old value.
        layer.call("g_dispatcherEvent", {"ui_open", "old_source", "old_target", "old1", P2, P3, P4, P5});
        // Drops the priming event from the host's record, so a test counts only what its own call
        // raises.
        layer.host.clear();
    }
    // Looks the function id up by name in FuncProp, which keeps the tests independent of the
    // numbers behind the names.
    Value id(const char* name) { return layer.get(std::string("FuncProp.") + name); }
    // Turns the recorded events into plain values that can be compared. An event recorded without
    // a record gives seven nil fields instead of failing.
    std::vector<Seen> seen() const {
        std::vector<Seen> out;
        for (const RecordedEvent& e : layer.host.events) {
            Values fields;
            for (const char* k : {"source", "target", "value_1", "value_2", "value_3", "value_4", "value_5"})
                fields.push_back(e.record ? e.record->get(k) : Value());
            out.push_back({e.name, fields});
        }
        return out;
    }
    // A nil value writes nothing in the store, so passing one here leaves the key absent rather
    // than set.
    void hero(const char* key, const Value& v) { layer.call("gdtolvik.set_data", {"hero", key, v}); }
    // The flag sits under activity, then the sub-module, then the gift id, at key "data". Nil
    // means that no flag is set.
    Value gift_flag(const Value& sub, const Value& gift) {
        return arg(layer.call("gdtolvik.get_sub_data", {"activity", sub, gift, "data"}), 0);
    }
};

TEST_F(FuncDataTest, HandlersRaiseTheirPanelEvents) {
    // Expected values written as P2 to P5 mark fields the handler did not set. For player_relive
    // with x alone, only value_5 is given, as 1, and value_2 to value_4 stay "old2" to "old4".
    const struct Case {
        const char* what;
        const char* function;
        Values data;  // x, y, z, s
        std::vector<Seen> events;
    } cases[] = {
        {"team call passes its own id", "team_call", {9, 9, 9, 9}, {panel({"FloatPanel", 37, 1, 0, 0})}},
        {"relive takes s, y, z, x", "player_relive", {1, 2, 3, 4}, {panel({"ReliveAlertPanel", 4, 2, 3, 1})}},
        {"relive with x alone", "player_relive", {1}, {panel({"ReliveAlertPanel", P2, P3, P4, 1})}},
        {"kicked from the guild", "kick_from_guild", {1, 2, 3, 4}, {panel({"FloatPanel", 38, P3, P4, P5})}},
        {"login reward when y is 1", "NSLogin", {5, 1, 3, 4}, {panel({"LoginRewardPanel", P2, P3, P4, P5})}},
        {"no login reward when y is 0", "NSLogin", {5, 0}, {}},
        {"no login reward when y is the text 1", "NSLogin", {5, "1"}, {}},
        {"guild call passes s", "guild_call", {1, 2, 3, 77}, {panel({"FloatPanel", 48, 77, P4, P5})}},
        {"guild call without s", "guild_call", {}, {panel({"FloatPanel", 48, P3, P4, P5})}},
        {"arena fight passes x and y", "CaiShenLanLu", {5, 6, 7, 8}, {panel({"ArenaFightPanel", 5, 6, P4, P5})}},
        {"an item without an action", "item_use", {30143, 1, 2, 3}, {}},
        {"an item id given as text", "item_use", {"30150"}, {}},
        {"the recharge flag raises nothing", "recharge_once", {1, 5, 2}, {}},
        {"a function without a handler", "gift_reward", {1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        // Primes again for each case, since the panel event of the case before has overwritten
        // some of the old values.
        prime();
        // The function id goes first and the data follows as x, y, z, s. A short data list leaves
        // the trailing arguments out altogether, which is how the cases with absent values are
        // made.
        Values args{id(c.function)};
        args.insert(args.end(), c.data.begin(), c.data.end());
        EXPECT_TRUE(layer.call("FuncHandler", args).empty()) << c.what;
        EXPECT_EQ(seen(), c.events) << c.what;
        EXPECT_TRUE(layer.host.notes.empty()) << c.what;
        EXPECT_TRUE(layer.host.errors.empty()) << c.what;
    }
    // Ids that no handler has, an id as text and no id at all: passed over.
    layer.host.clear();
    // The text "1" must not match a numeric function id, and nil or true must be passed over
    // without an error line.
    for (const Value& fid : {Value(2), Value(99), Value("1"), Value(), Value(true)}) {
        layer.call("FuncHandler", {fid, 1, 2, 3, 4});
        EXPECT_TRUE(layer.host.lines.empty()) << literal_text(fid);
    }
}

// Every item of the item-use actions, with the event or note it gives.
TEST_F(FuncDataTest, EveryItemUseAction) {
    struct Row {
        std::vector<double> items;
        Values values;  // the panel's value_1 .. value_5; empty for the rows below that are not panels
        // A null note marks a panel row; otherwise the row expects this text with note_type and no
        // event at all.
        const char* note = nullptr;
        int note_type = 0;
    };
    // Both ends are included, so 30144 to 30156 gives 13 ids. Whole numbers of this size are exact
    // as doubles, so the loop reaches its end value.
    const auto range = [](double from, double to) {
        std::vector<double> ids;
        for (double i = from; i <= to; ++i) ids.push_back(i);
        return ids;
    };
    // Items in one row must give identical results. 40125, 40126 and 40127 need a row each because
    // the item id itself is passed on as value_5.
    const std::vector<Row> rows = {
        {{40000, 40001, 40002, 40003, 40004}, {"MainPanel", 4, 50, 0, 0}},
        {{40005, 40006}, {"MainPanel", 4, 53, 1, 0}},
        {{40007}, {"MainPanel", 4, 54, 2, 0}},
        {{40013}, {"MainPanel", 4, 53, 2, 0}},
        {{40008, 40009, 40010, 40011, 40012}, {"MainPanel", 3, 1, 1, 0}},
        {{40077}, {"MainPanel", 3, 1, 14, 0}},
        {{40125}, {"MainPanel", 3, 1, 11, 40125}},
        {{40126}, {"MainPanel", 3, 1, 11, 40126}},
        {{40127}, {"MainPanel", 3, 1, 11, 40127}},
        {{40041, 40042, 40060}, {"MainPanel", 3, 2, 0, 0}},
        {{40014, 40015}, {"MainPanel", 3, 3, 0, 0}},
        {{40044}, {"MainPanel", 3, 4, 0, 0}},
        {{40043}, {"MainPanel", 3, 4, 7, 0}},
        {{40022}, {"MainPanel", 3, 4, 10, 0}},
        {{40016}, {"MainPanel", 3, 5, 16, 0}},
        {{40148}, {"MainPanel", 3, 6, 18, 0}},
        {{40149, 40150}, {"MainPanel", 3, 6, 19, 0}},
        {{40040, 40053, 40140, 40141}, {"MainPanel", 0, 12, 0, 0}},
        {{40045}, {"MainPanel", 1, 0, 0, 0}},
        {{40068}, {"BagUnlock", P2, P3, P4, P5}},
        {{40116}, {"TreasureHuntPanel", P2, P3, P4, P5}},
        {{40143}, {"PanLongEquipPanel", P2, P3, P4, P5}},
        {{40147}, {"ItemBindListPanel", P2, P3, P4, P5}},
        {{40132}, {"SocialPanel", 0, 4, P4, P5}},
        {{40138}, {"ChatPanel", 7, P3, P4, P5}},
        {{40133}, {"TKTips", "RenamePanel", P3, P4, P5}},
        {{40144}, {}, "T:func_data_2", 1},
        {{40146}, {}, "T:func_data_3", 1},
        // With nothing in the store: a hero who is no Taoist, and in no guild.
        {{40113}, {}, "T:func_data_1", 0},
        {{40134}, {}, "T:func_data_4", 1},
    };
    std::size_t count = 0;
    for (const Row& row : rows) {
        for (double item : row.items) {
            ++count;
            prime();
            // The item id is x, while 7, 8 and 9 fill y, z and s; the expected rows are the same
            // whatever these three hold.
            layer.call("FuncHandler", {id("item_use"), item, 7, 8, 9});
            if (row.note) {
                EXPECT_TRUE(layer.host.events.empty()) << item;
                // Stops the test here if there is no note, because the next line reads notes[0].
                ASSERT_EQ(layer.host.notes.size(), 1u) << item;
                EXPECT_EQ(layer.host.notes[0], std::make_pair(Value(row.note), Value(row.note_type))) << item;
            } else {
                EXPECT_EQ(seen(), std::vector<Seen>{panel(row.values)}) << item;
                EXPECT_TRUE(layer.host.notes.empty()) << item;
            }
        }
    }
    // These items raise "ui_notify" instead of a panel, with 0 in value_1 and the item id in
    // value_2. The priming went to "ui_open", so the unset fields are nil here and not the old
    // values.
    for (double item : range(30144, 30156)) {
        ++count;
        prime();
        layer.call("FuncHandler", {id("item_use"), item, 7, 8, 9});
        EXPECT_EQ(seen(), (std::vector<Seen>{{"ui_notify", {"useFireworks", "GameUI", 0, item, Value(), Value(), Value()}}}))
            << item;
    }
    // The table holds these items and no others.
    EXPECT_EQ(count, 59u);
    // The rows hold 46 items and the range 13, which makes 59. Since each of them was seen to
    // work, an equal table size leaves no room for an untested entry; a new item action needs a
    // row above and a new total here.
    EXPECT_EQ(layer.get("itemSwitch").table()->size(), 59u);
    EXPECT_TRUE(layer.host.errors.empty());
}

// The panel needs the number 3 as job and a prop_291 above 0. The text "3", another job, or either
// value missing gives the note instead.
TEST_F(FuncDataTest, BeastSummonNeedsATaoistWithASummonedBeast) {
    const struct {
        Value job, beasts;
        bool panel;
    } cases[] = {
        {3, 1, true}, {3, 4, true}, {3, 0, false}, {3, Value(), false}, {1, 1, false},
        {2, 1, false}, {Value(), 1, false}, {"3", 1, false},
    };
    for (const auto& c : cases) {
        prime();
        // For the case without a job this writes nothing, so the handler meets an absent key and
        // not a stored nil.
        hero("job", c.job);
        hero("prop_291", c.beasts);
        layer.call("FuncHandler", {id("item_use"), 40113});
        const std::string what = literal_text(c.job) + " " + literal_text(c.beasts);
        if (c.panel) {
            // value_3 is expected as the text "3", not the number.
            EXPECT_EQ(seen(), std::vector<Seen>{panel({"FloatPanel", 12, "3", 0, 0})}) << what;
            EXPECT_TRUE(layer.host.notes.empty()) << what;
        } else {
            EXPECT_TRUE(layer.host.events.empty()) << what;
            EXPECT_EQ(layer.host.notes, (std::vector<std::pair<Value, Value>>{{"T:func_data_1", 0}})) << what;
        }
        // Without this, the case with no job would still find the job 2 of the case before it and
        // test something else.
        layer.call("gdtolvik.clear_module", {"hero"});
    }
}

// Three things must hold together: a guild id other than 0, a known hero id, and a master id equal
// to it in type as well as value. So 100 against the text "100" is refused.
TEST_F(FuncDataTest, GuildRenameNeedsTheGuildMaster) {
    const struct {
        Value guild, pid, master;
        bool panel;
    } cases[] = {
        {5, 100, 100, true},
        {5, "a1", "a1", true},
        {5, 100, 101, false},
        {0, 100, 100, false},
        {Value(), 100, 100, false},
        {5, 100, "100", false},
        {5, 100, Value(), false},
        // the hero's own id unknown: nobody's master, even with no master id known either
        {5, Value(), Value(), false},
    };
    // The hero's guild and id go to the module "hero", the master's id to "guild"; the handler has
    // to combine both.
    for (const auto& c : cases) {
        prime();
        hero("prop_10", c.guild);
        hero("pid", c.pid);
        layer.call("gdtolvik.set_data", {"guild", "guild_masterid", c.master});
        layer.call("FuncHandler", {id("item_use"), 40134});
        const std::string what = literal_text(c.guild) + " " + literal_text(c.pid) + " " + literal_text(c.master);
        if (c.panel) {
            // value_3 is 1 here, whereas the rename item 40133 in the item table leaves value_3 at
            // its primed value.
            EXPECT_EQ(seen(), std::vector<Seen>{panel({"TKTips", "RenamePanel", 1, P4, P5})}) << what;
            EXPECT_TRUE(layer.host.notes.empty()) << what;
        } else {
            EXPECT_TRUE(layer.host.events.empty()) << what;
            EXPECT_EQ(layer.host.notes, (std::vector<std::pair<Value, Value>>{{"T:func_data_4", 1}})) << what;
        }
        layer.call("gdtolvik.clear_module", {"hero"});
        // The guild module is cleared as well, or the case with no master id would still see the
        // text "100" of the case before.
        layer.call("gdtolvik.clear_module", {"guild"});
    }
}

TEST_F(FuncDataTest, RechargeOnceSetsAndClearsTheGiftFlag) {
    const Value recharge = id("recharge_once");
    // x is the switch, y the gift id and z the index: 1, 5, 2 sets the flag of gift 5 in
    // single_recharge_reward_2.
    layer.call("FuncHandler", {recharge, 1, 5, 2});
    EXPECT_EQ(gift_flag("single_recharge_reward_2", 5), Value(1));
    layer.call("FuncHandler", {recharge, 1, 6, 2});
    // Gift 6 was set in the same sub-module just before, so this also shows that clearing gift 5
    // leaves the other gift's flag alone.
    layer.call("FuncHandler", {recharge, 0, 5, 2});
    EXPECT_TRUE(gift_flag("single_recharge_reward_2", 5).is_nil());
    EXPECT_EQ(gift_flag("single_recharge_reward_2", 6), Value(1));

    // Gift id and index default to 0; an x that is not 0, absent included, sets the flag.
    layer.call("FuncHandler", {recharge, Value(), Value(), Value()});
    EXPECT_EQ(gift_flag("single_recharge_reward_0", 0), Value(1));
    // With y and z left out, both fall back to 0, so this clears the very flag the call before it
    // set.
    layer.call("FuncHandler", {recharge, 0});
    EXPECT_TRUE(gift_flag("single_recharge_reward_0", 0).is_nil());
    // A text index joins the sub-module's name as it is.
    layer.call("FuncHandler", {recharge, 3, 9, "x"});
    // x was 3, yet the flag reads 1: x only decides between setting and clearing and is not stored
    // itself.
    EXPECT_EQ(gift_flag("single_recharge_reward_x", 9), Value(1));
    EXPECT_TRUE(layer.host.errors.empty());

    // An index that is neither number nor text names no sub-module: logged, nothing written.
    const Value before = layer.get("gdtolvik.activity");
    // Kept as text because the table is changed in place: comparing the table with itself would
    // pass even after a write.
    const std::string saved = literal_text(before);
    layer.call("FuncHandler", {recharge, 1, 5, Value(Table::make())});
    EXPECT_EQ(literal_text(layer.get("gdtolvik.activity")), saved);
    ASSERT_EQ(layer.host.errors.size(), 1u);
    EXPECT_EQ(plain_text(layer.host.errors[0][0]), "FuncHandler, recharge_once, invalid index:");
    EXPECT_TRUE(layer.host.events.empty());
}

// Covers the two tables' different treatment on reload: gdFuncData is kept with what the host
// added, itemSwitch is built anew.
TEST_F(FuncDataTest, AReloadKeepsHostHandlersAndRebuildsTheItemActions) {
    const Value handlers = layer.get("gdFuncData");
    Values got;
    // The handler stores its arguments in the local got, so the test can see exactly what
    // FuncHandler forwards.
    handlers.table()->set(Value(50), Value(make_function("host", [&got](Runtime&, const Values& a) {
                              got = a;
                              return Values{};
                          })));
    // A marker entry under an id that is no item; it disappears only if the reload really replaces
    // the table's contents.
    layer.get("itemSwitch").table()->set(Value(1), Value(Table::make()));

    layer.rt->reload("script/func_data");
    // The handler table must be the same object as before, or the host's entry at 50 would be lost
    // with the old one.
    EXPECT_EQ(layer.get("gdFuncData"), handlers);
    EXPECT_TRUE(layer.get("itemSwitch.1").is_nil());
    layer.call("FuncHandler", {50, "x", "y", "z", "s", "extra"});
    // FuncHandler forwards x, y, z and s and drops the function id and anything after s, so
    // "extra" does not arrive.
    EXPECT_EQ(got, (Values{"x", "y", "z", "s"}));
    // The module's own handlers are placed again.
    layer.call("FuncHandler", {id("kick_from_guild")});
    EXPECT_EQ(seen(), std::vector<Seen>{panel({"FloatPanel", 38, P3, P4, P5})});
}

// Only the ids of gift_reward and maildata give icon 1. Other ids, text, nil and 0 give 0, so the
// caller gets a number in each of these cases.
TEST_F(FuncDataTest, TipIconsForGiftsAndMail) {
    const struct {
        Value id;
        int icon;
    } cases[] = {{id("gift_reward"), 1}, {id("maildata"), 1}, {id("team_call"), 0}, {"17", 0}, {Value(), 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(layer.call("showIconTips", {c.id}), Values{c.icon}) << literal_text(c.id);
}

// The title runs from "@title:" to "@issue:", the issue from "@issue:" to "@gift:", and the gift
// from "@gift:" to the end. A part whose start or end marker is missing is empty:
// "@title:Hi@gift:Item" loses its title because no "@issue:" closes it.
TEST_F(FuncDataTest, MailTextSplitsAtItsMarkers) {
    const struct {
        Value mail;
        const char *title, *issue, *gift;
    } cases[] = {
        {"@title:Hi@issue:Text@gift:Item", "Hi", "Text", "Item"},
        {"no markers at all", "", "", ""},
        {"@gift:Item", "", "", "Item"},
        {"head @title:Thư @issue:Nội dung\n@gift:", "Thư ", "Nội dung\n", ""},
        {"@title:Hi@issue:Text", "Hi", "", ""},
        {"@title:Hi@gift:Item", "", "", "Item"},
        // an end marker before its start marker
        {"@issue:Text@title:Hi@gift:Item", "", "Text@title:Hi", "Item"},
        {"@gift:Item@issue:Text@title:Hi", "", "", "Item@issue:Text@title:Hi"},
        // the first of each marker counts
        {"@title:A@title:B@issue:C@gift:D@gift:E", "A@title:B", "C", "D@gift:E"},
        {"@title:@issue:@gift:", "", "", ""},
        {12, "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer.call("translateMail", {c.mail}), (Values{c.title, c.issue, c.gift})) << literal_text(c.mail);
    // The number 12 was among the cases, so a number counts as text without markers and is not an
    // error.
    EXPECT_TRUE(layer.host.errors.empty());
    for (const Value& bad : {Value(), Value(true), Value(Table::make())})
        EXPECT_EQ(layer.call("translateMail", {bad}), (Values{"", "", ""}));
    // Nil, true and a table each log one error line, yet the caller still gets three empty texts.
    EXPECT_EQ(layer.host.errors.size(), 3u);
}

// Up to 200 MB gives 2, above that up to 400 MB gives 1, and more gives 0. GB amounts are
// multiplied by 1024, so 0.1953125 GB is exactly 200 MB and still class 2.
TEST_F(FuncDataTest, MemoryClassBandsAndBadFacts) {
    const std::string no_gb = "error,not found memory GB", no_mb = "error,not found memory MB";
    const struct {
        Value info;
        int level;
        // The console lines tell which units were tried in vain. 0.3907 GB is about 400.08 MB, so
        // the search goes on to the MB form, finds none and prints only the MB line.
        std::vector<std::string> console;
        std::size_t errors = 0;
    } cases[] = {
        {"model=x*availmemory=0.15GB*os=9", 2, {}},
        {"availmemory=0.1953125GB", 2, {}},  // 200 MB
        {"availmemory=0.1953126GB", 1, {}},
        {"availmemory=0.390625GB", 1, {}},  // 400 MB
        {"availmemory=0.3907GB", 0, {no_mb}},
        {"availmemory=0.5GB", 0, {no_mb}},
        {"availmemory=3GB*x=1", 0, {no_mb}},
        {"availmemory=200MB", 2, {no_gb}},
        {"availmemory=200.5MB", 1, {no_gb}},
        {"availmemory=400MB", 1, {no_gb}},
        {"availmemory=401MB", 0, {no_gb}},
        {"availmemory=512MB", 0, {no_gb}},
        {"availmemory=300MB", 1, {no_gb}},
        // the first fact in the unit counts; a GB amount above 400 MB goes on to the MB form
        {"availmemory=300MB*availmemory=0.1GB", 2, {}},
        {"availmemory=1GB*availmemory=300MB", 1, {}},
        {"availmemory=100MB*availmemory=300MB", 2, {no_gb}},
        // the run ends at the next "*": a unit beyond it belongs to another fact
        {"availmemory=100*MB", 0, {no_gb, no_mb}},
        {"memory=100MB", 0, {no_gb, no_mb}},
        {"", 0, {no_gb, no_mb}},
        {1024, 0, {no_gb, no_mb}},
        // amounts that are no numbers, and no phone facts at all
        {"availmemory=manyGB", 0, {}, 1},
        {"availmemory=xMB", 0, {no_gb}, 1},
        {Value(), 0, {}, 1},
        {true, 0, {}, 1},
    };
    for (const auto& c : cases) {
        layer.host.clear();
        // For the nil row this writes nothing, so phone_info is absent when getNowMemory reads it.
        layer.call("gdtolvik.set_data", {"platform", "phone_info", c.info});
        EXPECT_EQ(layer.call("getNowMemory"), Values{c.level}) << literal_text(c.info);
        EXPECT_EQ(layer.host.console, c.console) << literal_text(c.info);
        EXPECT_EQ(layer.host.errors.size(), c.errors) << literal_text(c.info);
        // Removes the facts of this row; otherwise the nil row would read the text of the row
        // before it.
        layer.call("gdtolvik.clear_module", {"platform"});
    }
}

// Runs the built program with two console calls. The second gives no values, so value_3 to value_5
// still show the 1, 0, 0 of the first event: the event record carries over from one call to the
// next.
TEST(FuncDataConsole, FuncHandlerPrintsThePanelEvent) {
    const auto [status, out] = run_executable({"run"}, "call FuncHandler 1 0 0 0 0\ncall FuncHandler 5\n");
    EXPECT_EQ(status, 0) << out;
    // The expected text is one unbroken piece, which also checks that the result line "=>" comes
    // between the two events.
    EXPECT_NE(out.find("event ui_open: source=FuncHandler target=GameUI value_1=FloatPanel value_2=37 value_3=1 "
                       "value_4=0 value_5=0\n=>\n"
                       "event ui_open: source=FuncHandler target=GameUI value_1=FloatPanel value_2=38 value_3=1 "
                       "value_4=0 value_5=0\n"),
              std::string::npos)
        << out;
}

}  // namespace
