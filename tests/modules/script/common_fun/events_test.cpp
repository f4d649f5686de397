// The event bridge: the listener's fan-out, g_dispatcherEvent and g_sendMessage.
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Drives the event bridge from the script side and checks what comes out at its three ends:
// receiver functions planted in the script tables, the events the fake host records, and the
// messages it records. Each test starts with its own layer and an empty arrival list, so nothing
// carries over between tests. Listener tests plant receivers and then dispatch by name. The raise
// and send tests call the script function and read the host's record of it, or the event store.
struct EventsTest : ::testing::Test {
    Layer layer;
    std::vector<std::string> received;  // "receiver:event" in order of arrival
    // The runtime is started before anything is loaded, and game_module_fun goes in ahead of
    // event_listener; the rerun test below repeats that order when it reloads the two.
    void SetUp() override {
        layer.rt->start();
        layer.rt->load("script/game_module_fun");
        layer.rt->load("script/event_listener");
        layer.rt->load("script/common_fun");
    }
    // Plants a native on_tk_event in the named script table, which notes its first argument, the
    // event name. The callback keeps its own copy of the table name but a bare pointer to the
    // fixture, so it must not be called once the fixture is gone.
    void place_receiver(const std::string& table) {
        place(*layer.rt, table + ".on_tk_event", [this, table](Runtime&, const Values& a) -> Values {
            received.push_back(table + ":" + plain_text(arg(a, 0)));
            return {};
        });
    }
    // Reads the event store by name, so it also works for a name that was never raised; an empty
    // result list counts as nil.
    Value field(const Value& event, std::string_view key) {
        const Values r = layer.call("gdtolvik.get_sub_data", {"event", event, 1, Value(key)});
        return r.empty() ? Value() : r[0];
    }
    // Reads by position in the host's list instead: at() throws for an event that never arrived,
    // and an event without a record gives nil for every key.
    Value recorded(std::size_t i, std::string_view key) {
        const TableRef& rec = layer.host.events.at(i).record;
        return rec ? rec->get(key) : Value();
    }
};

TEST_F(EventsTest, ListenerPassesEveryEventToTheNotificationBridgeThenTheGuide) {
    // Neither receiver present: nothing happens.
    layer.call("gdtolvik.dispatcher_event", {"msg_finish"});
    // The guide is placed first on purpose: the notification bridge still comes first in the
    // expected list, so the order is the listener's and not that of placement.
    place_receiver("tkguide");
    layer.call("gdtolvik.dispatcher_event", {"ui_open"});
    place_receiver("tknotification");
    for (const char* name : {"msg_finish", "lgc_timer", "no_such_event"}) layer.call("gdtolvik.dispatcher_event", {name});
    EXPECT_EQ(received, (std::vector<std::string>{"tkguide:ui_open", "tknotification:msg_finish", "tkguide:msg_finish",
                                                  "tknotification:lgc_timer", "tkguide:lgc_timer",
                                                  "tknotification:no_such_event", "tkguide:no_such_event"}));
    // Dispatching with one or both receivers absent must not be reported as an error either.
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST_F(EventsTest, AnErrorInTheNotificationBridgeEndsTheDispatch) {
    // The guide is present and working, so its empty list shows that the throw stopped the
    // dispatch before its turn, while the error itself reached the caller.
    place_receiver("tkguide");
    place(*layer.rt, "tknotification.on_tk_event", [](Runtime&, const Values&) -> Values { throw Error("bridge failed"); });
    EXPECT_THROW(layer.call("gdtolvik.dispatcher_event", {"msg_finish"}), Error);
    EXPECT_TRUE(received.empty());
}

TEST_F(EventsTest, ListenerIsTheSameTableAfterARerun) {
    place_receiver("tknotification");
    // Taken before the reloads, to be compared with both names under which the listener is
    // reachable afterwards.
    const Value listener = layer.get("gdeventlistener");
    layer.rt->reload("script/game_module_fun");
    layer.rt->reload("script/event_listener");
    EXPECT_EQ(layer.get("gdeventlistener"), listener);
    EXPECT_EQ(layer.get("gdtolvik.event_listener_in_lua"), listener);
    // Exactly one arrival is expected: running the scripts twice must not deliver an event twice.
    layer.call("gdtolvik.dispatcher_event", {"ui_close"});
    EXPECT_EQ(received, (std::vector<std::string>{"tknotification:ui_close"}));
}

// After the event name come source, target and then value_1 to value_5, so the third text
// argument, "BagPanel", lands in value_1 and the number 4 in value_5.
TEST_F(EventsTest, RaiseWritesTheGivenFieldsAndTheHostReadsThemDuringTheCall) {
    EXPECT_TRUE(layer.call("g_dispatcherEvent", {"ui_open", "FuncHandler", "GameUI", "BagPanel", 1, 2, 3, 4}).empty());
    ASSERT_EQ(layer.host.events.size(), 1u);
    EXPECT_EQ(layer.host.events[0].name, "ui_open");
    const struct {
        const char* key;
        Value value;
    } fields[] = {{"source", "FuncHandler"}, {"target", "GameUI"}, {"value_1", "BagPanel"}, {"value_2", 1},
                  {"value_3", 2},            {"value_4", 3},        {"value_5", 4}};
    for (const auto& f : fields) EXPECT_EQ(recorded(0, f.key), f.value) << f.key;
    EXPECT_EQ(layer.host.lines_with("event "),
              (std::vector<std::string>{
                  "ui_open: source=FuncHandler target=GameUI value_1=BagPanel value_2=1 value_3=2 value_4=3 value_5=4"}));
}

// A record is kept per event name and reused, and nil or false skips the write. The second raise
// replaces source and value_1 but leaves target "t", value_2 7 and value_3 "three" from the first;
// value_4 was never given and stays nil.
TEST_F(EventsTest, OmittedOrFalseValuesKeepThePreviousEventsValues) {
    layer.call("g_dispatcherEvent", {"lua_change", "first", "t", 9, 7, "three"});
    layer.call("g_dispatcherEvent", {"lua_change", "second", Value(), 5});
    EXPECT_EQ(recorded(1, "source"), Value("second"));
    EXPECT_EQ(recorded(1, "target"), Value("t"));
    EXPECT_EQ(recorded(1, "value_1"), Value(5));
    EXPECT_EQ(recorded(1, "value_2"), Value(7));
    EXPECT_EQ(recorded(1, "value_3"), Value("three"));
    EXPECT_TRUE(recorded(1, "value_4").is_nil());

    layer.call("g_dispatcherEvent", {"lua_change", false, false, false, false, false});
    EXPECT_EQ(recorded(2, "source"), Value("second"));
    EXPECT_EQ(recorded(2, "value_1"), Value(5));
    // Empty text and 0 are true in Lua, so they do overwrite: value_2 goes from 7 to "", while the
    // omitted value_3 is still "three".
    layer.call("g_dispatcherEvent", {"lua_change", "", "", 0, ""});
    EXPECT_EQ(recorded(3, "source"), Value(""));
    EXPECT_EQ(recorded(3, "target"), Value(""));
    EXPECT_EQ(recorded(3, "value_1"), Value(0));
    EXPECT_EQ(recorded(3, "value_2"), Value(""));
    EXPECT_EQ(recorded(3, "value_3"), Value("three"));
    // Records of other names are their own.
    EXPECT_TRUE(field("ui_open", "source").is_nil());
}

TEST_F(EventsTest, RaiseWithoutANameUsesEvent) {
    for (const Value& name : {Value(), Value(false)}) layer.call("g_dispatcherEvent", {name, "src"});
    ASSERT_EQ(layer.host.events.size(), 2u);
    EXPECT_EQ(layer.host.events[0].name, "event");
    EXPECT_EQ(layer.host.events[1].name, "event");
    EXPECT_EQ(field("event", "source"), Value("src"));
    // A dotted name is dispatched as given; its record follows the store's dot rule.
    layer.call("g_dispatcherEvent", {"ui.open", "src"});
    EXPECT_EQ(layer.host.events[2].name, "ui.open");
    // The host saw "ui.open", but the fields are found under "ui_open".
    EXPECT_EQ(field("ui_open", "source"), Value("src"));
}

// A message has six slots whatever was passed: five values and the name. Omitted trailing values
// therefore become leading nils, and a false stays false instead of being dropped as in
// g_dispatcherEvent. A call with no arguments still sends one message, of six nils.
TEST_F(EventsTest, SendPassesTheValuesReversedAndTheNameLast) {
    const struct {
        Values args;
        Values sent;
    } cases[] = {
        {{"MsgGetOtherPlayerDataRequest", 12345}, {Value(), Value(), Value(), Value(), 12345, "MsgGetOtherPlayerDataRequest"}},
        {{"m", 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, "m"}},
        {{"m", Value(), false, 0}, {Value(), Value(), 0, false, Value(), "m"}},
        {{}, {Value(), Value(), Value(), Value(), Value(), Value()}},
    };
    for (const auto& c : cases) {
        // Cleared per case so that message 0 is the one just sent.
        layer.host.clear();
        EXPECT_TRUE(layer.call("g_sendMessage", c.args).empty());
        ASSERT_EQ(layer.host.messages.size(), 1u);
        EXPECT_EQ(layer.host.messages[0], c.sent);
    }
}

}  // namespace
