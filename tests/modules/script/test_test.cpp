// The in-client animation test "script/test": loaded by hand, it points the four items at the animations
// under test in a debug build and changes nothing in a release build or when a record is missing; a
// reload of the item module puts the records back; the two switched-off steps when switched on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "modules/modules.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The order matters: kShippedAnims and kUnderTest are matched to these ids by index, so 70002 goes
// with "w_003" before the load and "w_001" after it.
const double kItems[] = {70000, 70001, 70002, 80000};

// A shipped layer whose host answers IsDebug as told.
struct TestLayer {
    std::unique_ptr<Layer> layer = start_shipped_layer();
    explicit TestLayer(bool debug) {
        // Replaces the host's answer before a test loads the script. The flag is captured by value
        // because the function outlives the constructor call.
        place(*layer->rt, "IsDebug", [debug](Runtime&, const Values&) -> Values { return {Value(debug)}; });
        // Drops what start-up recorded, so later checks of error lines, events and console see
        // only what the test itself caused.
        layer->host.clear();
    }
    // Asks through the layer's own lookup instead of reading gdItems. An empty result becomes nil,
    // since indexing it would read past its end.
    Value item_anim(double id) const {
        const Values v = layer->call("get_item_anim", {id});
        return v.empty() ? Value() : v[0];
    }
    std::vector<Value> anims() const {
        std::vector<Value> out;
        for (double id : kItems) out.push_back(item_anim(id));
        return out;
    }
    std::string items_text() const { return literal_text(layer->rt->global("gdItems")); }
    void load_test() const { layer->call("reload_script_data", {Value("script/test")}); }
    // Call only after load_test: until then the global is nil and there is no table to refer to.
    // Writes through the reference are seen by the next direct call of native::animation_test.
    Table& settings() const { return *layer->rt->global("gdAnimationTest").table(); }
};

// A set, so that two snapshots compare equal whatever order the globals are walked in.
std::set<std::string> global_names(Runtime& rt) {
    std::set<std::string> names;
    rt.globals().for_each([&names](const Value& k, const Value&) { names.insert(plain_text(k)); });
    return names;
}

std::vector<std::string> error_texts(const FakeHost& host) { return host.lines_with("error: "); }

const std::vector<Value> kShippedAnims = {Value("m_003"), Value("f_003"), Value("w_003"), Value("c_001")};
const std::vector<Value> kUnderTest = {Value("m_001"), Value("m_001"), Value("w_001"), Value("c_000")};

}  // namespace

TEST(AnimationTest, NotLoadedAtStartUp) {
    TestLayer t(true);
    EXPECT_FALSE(t.layer->rt->loaded("script/test"));
    EXPECT_TRUE(t.layer->rt->global("gdAnimationTest").is_nil());
    EXPECT_EQ(t.anims(), kShippedAnims);
    // A reload of the whole content does not load it either.
    t.layer->call("reload_client_data");
    EXPECT_FALSE(t.layer->rt->loaded("script/test"));
    EXPECT_EQ(t.anims(), kShippedAnims);
}

TEST(AnimationTest, DebugBuildChangesTheFourAnimationsAndNothingElse) {
    TestLayer t(true);
    const std::string before = t.items_text();
    const std::set<std::string> globals = global_names(*t.layer->rt);
    const Value other = t.item_anim(70003);
    t.load_test();
    EXPECT_EQ(t.anims(), kUnderTest);
    EXPECT_EQ(t.item_anim(70003), other);
    EXPECT_TRUE(error_texts(t.layer->host).empty());
    EXPECT_TRUE(t.layer->host.events.empty());
    EXPECT_TRUE(t.layer->host.console.empty());
    // With the four names put back, the item table reads as before; the only new global is the
    // module's own data.
    for (std::size_t i = 0; i < std::size(kItems); ++i)
        t.layer->rt->global("gdItems").table()->get(kItems[i]).table()->set(Value("anim"), kShippedAnims[i]);
    EXPECT_EQ(t.items_text(), before);
    std::set<std::string> now = global_names(*t.layer->rt);
    now.erase("gdAnimationTest");
    EXPECT_EQ(now, globals);
}

TEST(AnimationTest, AReloadOfTheItemModulePutsTheRecordsBackAndLoadingAgainAppliesThem) {
    TestLayer t(true);
    t.load_test();
    ASSERT_EQ(t.anims(), kUnderTest);
    t.layer->call("reload_script_data", {Value("data/item_data")});
    EXPECT_EQ(t.anims(), kShippedAnims);
    // The second load has to run the script again although it is already loaded, or the shipped
    // names would stay.
    t.load_test();
    EXPECT_EQ(t.anims(), kUnderTest);
    // Here the script has been loaded before, and the full reload still does not run it again: the
    // shipped names stay in place.
    t.layer->call("reload_client_data");
    EXPECT_EQ(t.anims(), kShippedAnims);
}

TEST(AnimationTest, ReleaseBuildLogsOneLineAndChangesNothing) {
    // The fake host, like the console host, answers IsDebug with false.
    auto layer = start_shipped_layer();
    layer->host.clear();
    // Kept as text, not as a Value: a Value would name the same table, and a change made in place
    // would then show on both sides of the comparison.
    const std::string before = literal_text(layer->rt->global("gdItems"));
    layer->call("reload_script_data", {Value("script/test")});
    EXPECT_EQ(literal_text(layer->rt->global("gdItems")), before);
    EXPECT_EQ(error_texts(layer->host),
              std::vector<std::string>{"script/test: not a debug build, no item animation changed"});
    EXPECT_TRUE(layer->host.events.empty());
}

TEST(AnimationTest, AMissingRecordOrNameChangesNoItem) {
    // Whatever order the script takes the items in, one of the four rounds removes the record it
    // reaches last. That round passes only if all records are checked before the first is changed.
    // Each round has a fresh layer, so just one record is missing at a time.
    for (double missing : kItems) {
        SCOPED_TRACE(missing);
        TestLayer t(true);
        t.layer->rt->global("gdItems").table()->set(Value(missing), Value());
        t.load_test();
        for (std::size_t i = 0; i < std::size(kItems); ++i) {
            if (kItems[i] == missing) continue;
            EXPECT_EQ(t.item_anim(kItems[i]), kShippedAnims[i]);
        }
        EXPECT_EQ(error_texts(t.layer->host),
                  std::vector<std::string>{"script/test: no item record, no item animation changed:\t" +
                                           number_text(missing)});
    }
    // The missing name needs settings to remove it from, so the script is loaded first and the
    // item reload then undoes its effect. The direct call below runs on the edited settings
    // without loading the module again.
    TestLayer t(true);
    t.load_test();
    t.layer->call("reload_script_data", {Value("data/item_data")});
    t.settings().set(Value("wings"), Value());
    t.layer->host.clear();
    native::animation_test(*t.layer->rt);
    EXPECT_EQ(t.anims(), kShippedAnims);
    EXPECT_EQ(error_texts(t.layer->host),
              std::vector<std::string>{"script/test: no animation name, no item animation changed:\twings"});
}

TEST(AnimationTest, CommandStepSendsFiveEventsToTheConsolePanel) {
    TestLayer t(true);
    t.load_test();
    EXPECT_TRUE(t.layer->host.events.empty());  // switched off
    // An earlier "lua_change" left values 2 and 5: the commands do not give them, so they stay.
    t.layer->call("g_dispatcherEvent", {Value("lua_change"), Value("x"), Value("y"), Value("z"), Value("old 2"),
                                        Value(), Value(), Value("old 5")});
    // Drops the event just sent, so that the list holds only what the step sends.
    t.layer->host.clear();
    t.settings().set(Value("step_send_cmd"), Value(true));
    native::animation_test(*t.layer->rt);
    // One "al 30", then "ai" with each id in the order of kItems; the events must come in this
    // order.
    const char* const commands[] = {"al 30", "ai 70000", "ai 70001", "ai 70002", "ai 80000"};
    const auto& events = t.layer->host.events;
    // Has to stop the test on a mismatch: the loop runs over the events and indexes commands with
    // the same number, so a sixth event would read past the array.
    ASSERT_EQ(events.size(), std::size(commands));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].name, "lua_change");
        ASSERT_TRUE(events[i].record);
        const Table& r = *events[i].record;
        EXPECT_EQ(r.get("source"), Value("send_cmd"));
        EXPECT_EQ(r.get("target"), Value("CommandPanel"));
        EXPECT_EQ(r.get("value_1"), Value(commands[i]));
        // In the earlier event "old 2" was the fifth argument and "old 5" the eighth. The command
        // overwrites "x", "y" and "z" with its source, target and first value, and leaves these
        // two alone.
        EXPECT_EQ(r.get("value_2"), Value("old 2"));
        EXPECT_EQ(r.get("value_5"), Value("old 5"));
    }
    // A command list that is not a list sends nothing.
    t.layer->host.clear();
    // The step is still switched on, so the silence comes from the text standing where a list
    // belongs. The animation part runs all the same, as the last check shows.
    t.settings().set(Value("cmdTable"), Value("al 30"));
    native::animation_test(*t.layer->rt);
    EXPECT_TRUE(t.layer->host.events.empty());
    EXPECT_EQ(t.anims(), kUnderTest);
}

TEST(AnimationTest, LayoutStepRebuildsTheGeneralLayoutTable) {
    TestLayer t(true);
    t.load_test();
    // The old table is held through the rebuild, so that its identity and its contents can be
    // compared with the new one's.
    const Value layout = t.layer->rt->global("layout");
    ASSERT_TRUE(layout.is_table());
    EXPECT_EQ(t.layer->rt->global("layout").table(), layout.table());  // switched off
    t.settings().set(Value("step_reload_layout"), Value(true));
    t.layer->host.clear();
    native::animation_test(*t.layer->rt);
    const Value rebuilt = t.layer->rt->global("layout");
    ASSERT_TRUE(rebuilt.is_table());
    // A new table with equal contents, not the old one refilled: code that kept the old table has
    // to fetch the global again to see the rebuilt one.
    EXPECT_NE(rebuilt.table(), layout.table());
    EXPECT_EQ(literal_text(rebuilt), literal_text(layout));
    EXPECT_TRUE(error_texts(t.layer->host).empty());
}
