// The chat line builder of script/chat_func: the element matcher with the commands each text gives,
// long texts, whole chat lines (with a recording dispatcher and as the "lua_change" events of the
// default one), the item check against the host's items and the top-note runs, over texts and chat
// screen strings of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common_fun/query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

constexpr std::string_view kFixture =
    R"rows(text_info = {chat_func_1 = "Join", chat_func_2 = "To ", chat_func_3 = " (sent)",
	chat_func_4 = " says"}
layout_chat = {str = {channelHead = "<", channel0 = "Zero", channel1 = "Sys", channel2 = "World", channel6 = "Whisper",
	channel8 = "GM", channelTail = ">", boy = "M", girl = "F"}}
)rows";

using Commands = std::vector<Values>;

const Value nil;

struct ChatFunc : QueryTest {
    Commands received;
    Value recorder;
    void SetUp() override {
        QueryTest::SetUp();
        use_rows(kFixture);
        recorder = Value(make_function("recorder", [this](Runtime&, const Values& a) -> Values {
            received.push_back(a);
            return {};
        }));
    }
    // The commands that gdChatBuilderHelper.sendChatText hands a dispatcher for `text` on channel 0.
    Commands parse(const Value& text) {
        received.clear();
        EXPECT_TRUE(layer.call("gdChatBuilderHelper.sendChatText", {recorder, 0, text}).empty());
        return received;
    }
    // The commands of one chat line, with the recording dispatcher.
    Commands line(const Values& args) {
        received.clear();
        Values a = args;
        a.resize(6);
        a.push_back(recorder);
        EXPECT_TRUE(layer.call("cb_build_chat_msg", a).empty());
        return received;
    }
};

struct ParseCase {
    std::string text;
    Commands commands;
};

// The entries a row of cases runs: the parse (gdChatBuilderHelper.sendChatText on channel 0), a chat
// line (cb_build_chat_msg), the item check and the top note.
enum class Entry { Parse, Line, ItemCheck, TopNote };

struct EdgeRow {
    Entry entry;
    Values args;                         // the text; for a line chatType, pid, playerName, gender, vipLevel, chatText
    Commands want;                       // the commands sent; for the item check and the top note, the one result
    std::map<double, double> held = {};  // the player's items for the item check: instance id -> static id
};

TEST_F(ChatFunc, EdgeCaseRows) {
    using enum Entry;
    const std::vector<EdgeRow> rows = {
        {Parse, {"[item:100,2,5]"}, {{7, 0, 100, 2, 5}}},
        {Parse, {"[ item : 100 , 2 , 5 ]"}, {{7, 0, 100, 2, 5}}},
        {Parse, {"[Item:1]"}, {}},
        {Parse, {"[item:abc]"}, {{3, 0, "[item:abc]"}}},
        {Parse, {"[player:12 Bob ]"}, {{5, 0, "Bob", 12}}},
        {Parse, {"[player:12]"}, {{5, 0, "", 12}}},
        {Parse, {"[player:12 7up]"}, {{5, 0, "up", 12}}},
        {Parse, {"[player: Bob]"}, {{5, 0, "Bob", nil}}},
        {Parse, {"[item: abc]"}, {{7, 0, nil, nil, nil}}},
        {Parse, {"[emoticons:5]"}, {{4, 0, "emoticons5", "chat"}}},
        {Parse, {"[emoticons:5 ]"}, {{4, 0, "emoticons5 ", "chat"}}},
        {Parse, {"abc[emoticons:5]def"}, {{3, 0, "abc"}, {4, 0, "emoticons5", "chat"}, {3, 0, "def"}}},
        {Parse, {"[emoticons:1][emoticons:2]"}, {{4, 0, "emoticons1", "chat"}, {4, 0, "emoticons2", "chat"}}},
        {Parse, {"[item:1 [emoticons:2]"}, {{7, 0, 1, nil, nil}}},
        {Parse, {"[item:1 abc"}, {{3, 0, "[item:1 abc"}}},
        {Parse, {"[foo:1] x"}, {{3, 0, " x"}}},
        {Line, {1, 5, "Bob", 1, 3, "hi"}, {{1}, {3, 1, "<Sys>"}, {3, 1, ": hi"}, {2, 1}}},
        {Line,
         {2, 5, "Bob", 2, 0, "hi"},
         {{1}, {3, 2, "<World>"}, {5, 2, "Bob", 5}, {6, 2, "F"}, {3, 2, ": hi"}, {2, 2}}},
        {Line,
         {8, -1, "GM", 1, 0, "hi"},
         {{1},
          {3, 8, "<GM>"},
          {3, 8, "To "},
          {4, 8, "logo", "chat"},
          {20, 8, "GM", -1},
          {3, 8, " (sent)"},
          {3, 8, ": hi"},
          {2, 8}}},
        {ItemCheck, {"[item:100,0,7]"}, {{0}}, {{7, 100}}},
        {ItemCheck, {"[item:100,0,7]"}, {{1}}, {{7, 101}}},
        {ItemCheck, {"[item:100,0,7]"}, {{1}}, {}},
        {TopNote, {"Hello [position:10,20,3]"}, {{"{yHello }{w(10,20)}"}}},
    };
    for (const EdgeRow& row : rows) {
        std::string call;
        for (const Value& a : row.args) call += " " + literal_text(a);
        SCOPED_TRACE(call);
        switch (row.entry) {
            case Parse: EXPECT_EQ(parse(row.args[0]), row.want); break;
            case Line: EXPECT_EQ(line(row.args), row.want); break;
            case ItemCheck:
                layer.host.item_sids = row.held;
                EXPECT_EQ(layer.call("cb_test_chat_send_item", row.args), row.want[0]);
                break;
            case TopNote: EXPECT_EQ(layer.call("cb_convert_top_note_msg", row.args), row.want[0]); break;
        }
    }
    EXPECT_TRUE(layer.host.lines_with("error: ").empty());
}

// Further texts: white space of every kind, numbers parts, keys and brackets in odd places.
TEST_F(ChatFunc, ElementsAndLabelsOfAText) {
    const std::vector<ParseCase> cases = {
        {"[\n\titem\r\n:\v\f7]", {{7, 0, 7, nil, nil}}},
        {"[item:1,2,3,4]", {{7, 0, 1, 2, 3}}},
        {"[item:,]", {{7, 0, nil, nil, nil}}},
        {"[item:007]", {{7, 0, 7, nil, nil}}},
        {"[item:\tabc]", {{3, 0, "[item:\tabc]"}}},
        {"[\xc3\xadtem:1]", {{3, 0, "[\xc3\xadtem:1]"}}},
        {"[item 1]", {{3, 0, "[item 1]"}}},
        {"[:1]", {{3, 0, "[:1]"}}},
        {"[player:12 Bo\nb\t\n]", {{5, 0, "Bo\nb", 12}}},
        {"[player:1 a [b]", {{5, 0, "a [b", 1}}},
        {"[player:1 a]b]", {{5, 0, "a", 1}, {3, 0, "b]"}}},
        // Before a name, the last blank after the colon is the numbers part; white space behind it
        // stays in the name.
        {"[player:\t Bob]", {{5, 0, "Bob", nil}}},
        {"[player: \tBob]", {{5, 0, "\tBob", nil}}},
        {"[scene:1,2,3][npc:4][monster:5,6][activity:7][position:8,9,10]",
         {{8, 0, 1, 2, 3}, {9, 0, 4, nil, nil}, {10, 0, 5, 6, nil}, {11, 0, 7, nil, nil}, {12, 0, 8, 9, 10}}},
        {"[team:42 anything]", {{13, 0, "Join", 42}}},
        // The white space after the colon takes the blanks before a digit or a comma.
        {"[emoticons: 1, 2]", {{4, 0, "emoticons1, 2", "chat"}}},
        {"[emoticons:\n , 1]", {{4, 0, "emoticons, 1", "chat"}}},
        {"[[item:1]", {{3, 0, "["}, {7, 0, 1, nil, nil}}},
        {"a[foo:1]b", {{3, 0, "a"}, {3, 0, "b"}}},
        {"", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(literal_text(Value(c.text)));
        EXPECT_EQ(parse(Value(c.text)), c.commands);
    }
    // A missing text is empty; a number is its decimal text.
    EXPECT_EQ(parse(nil), Commands{});
    EXPECT_EQ(parse(Value(12)), (Commands{{3, 0, "12"}}));
    EXPECT_TRUE(layer.host.lines_with("error: ").empty());
}

// Long texts take one pass: brackets that never close, heads that wait for a "]" that never comes,
// one "]" at the very end, and many elements in a row.
TEST_F(ChatFunc, LongTexts) {
    const std::string brackets(100000, '[');
    EXPECT_EQ(parse(Value(brackets)), (Commands{{3, 0, brackets}}));

    std::string heads;
    while (heads.size() < 100000) heads += "[item:1 ";
    EXPECT_EQ(parse(Value(heads)), (Commands{{3, 0, heads}}));
    EXPECT_EQ(parse(Value(heads + "]")), (Commands{{7, 0, 1, nil, nil}}));
    EXPECT_EQ(parse(Value(brackets + "[item:2]")), (Commands{{3, 0, brackets}, {7, 0, 2, nil, nil}}));

    std::string spaced = "[" + std::string(100000, ' ') + "item:" + std::string(100000, ' ') + "3]";
    EXPECT_EQ(parse(Value(spaced)), (Commands{{7, 0, 3, nil, nil}}));

    std::string elements;
    for (int i = 0; i < 10000; ++i) elements += "[emoticons:1]";
    const Commands images = parse(Value(elements));
    ASSERT_EQ(images.size(), 10000u);
    EXPECT_EQ(images.back(), (Values{4, 0, "emoticons1", "chat"}));
}

struct LineCase {
    std::string name;
    Values args;  // chatType, pid, playerName, gender, vipLevel, chatText
    Commands commands;
};

TEST_F(ChatFunc, ChatLines) {
    const std::vector<LineCase> cases = {
        {"a male sender with VIP",
         {2, 5, "Bob", 1, 3, "hi"},
         {{1}, {3, 2, "<World>"}, {5, 2, "Bob", 5}, {6, 2, "M"}, {4, 2, "vip3", "common"}, {3, 2, ": hi"}, {2, 2}}},
        {"a whisper received",
         {6, 7, "Ann", 2, 1, "[emoticons:3]"},
         {{1},
          {3, 6, "<Whisper>"},
          {5, 6, "Ann", 7},
          {6, 6, "F"},
          {4, 6, "vip1", "common"},
          {3, 6, " says"},
          {3, 6, ": "},
          {4, 6, "emoticons3", "chat"},
          {2, 6}}},
        {"no name: no sender parts", {2, 5, "", 1, 3, "hi"}, {{1}, {3, 2, "<World>"}, {3, 2, ": hi"}, {2, 2}}},
        {"a channel without a name still sends its label",
         {3, 5, "", 1, 0, "hi"},
         {{1}, {3, 3, "<>"}, {3, 3, ": hi"}, {2, 3}}},
        {"nothing given: channel 0 and an empty text", {}, {{1}, {3, 0, "<Zero>"}, {3, 0, ": "}, {2, 0}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(c.args), c.commands);
    }
    EXPECT_TRUE(layer.host.lines_with("error: ").empty());
}

// The default dispatchers raise one "lua_change" per command; a value a command does not give keeps
// what the previous event wrote.
TEST_F(ChatFunc, DefaultDispatchersRaiseEvents) {
    for (const std::string source : {"cb_build_chat_msg", "cb_build_mini_chat_msg"}) {
        SCOPED_TRACE(source);
        layer.call("g_dispatcherEvent", {"lua_change", "before", "x", 9, 9, 9, 9, 9});
        layer.host.clear();
        EXPECT_TRUE(layer.call(source, {2, 5, "Bob", 2, 0, "hi"}).empty());
        Commands values;
        for (const RecordedEvent& e : layer.host.events) {
            EXPECT_EQ(e.name, "lua_change");
            EXPECT_EQ(e.record->get("source"), Value(source));
            EXPECT_EQ(e.record->get("target"), Value(""));
            Values v;
            for (const char* key : {"value_1", "value_2", "value_3", "value_4", "value_5"})
                v.push_back(e.record->get(key));
            values.push_back(v);
        }
        const Commands want = {{1, 9, 9, 9, 9},   {3, 2, "<World>", 9, 9}, {5, 2, "Bob", 5, 9},
                               {6, 2, "F", 5, 9}, {3, 2, ": hi", 5, 9},    {2, 2, ": hi", 5, 9}};
        EXPECT_EQ(values, want);
    }
    // A dispatcher that is not a function is logged and the default one takes its place.
    layer.host.clear();
    EXPECT_TRUE(layer.call("cb_build_chat_msg", {1, 5, "Bob", 1, 0, "hi", 7}).empty());
    EXPECT_EQ(layer.host.events.size(), 4u);
    EXPECT_EQ(layer.host.lines_with("error: "),
              std::vector<std::string>{"cb_build_chat_msg, dispatcher is not a function:\t7"});
}

TEST_F(ChatFunc, BuilderHelperOperations) {
    received.clear();
    layer.call("gdChatBuilderHelper.start", {recorder});
    layer.call("gdChatBuilderHelper.sendLabel", {recorder, 4, "x"});
    layer.call("gdChatBuilderHelper.sendLabel", {recorder, 4, ""});
    layer.call("gdChatBuilderHelper.stop", {recorder, 4});
    EXPECT_EQ(received, (Commands{{1}, {3, 4, "x"}, {2, 4}}));
    EXPECT_TRUE(layer.host.lines_with("error: ").empty());

    // Without a dispatcher an operation sends nothing and says so.
    for (const char* op : {"start", "stop", "sendLabel", "sendChatText"}) {
        layer.host.clear();
        EXPECT_TRUE(layer.call(std::string("gdChatBuilderHelper.") + op, {"f", 0, "[item:1]"}).empty());
        EXPECT_EQ(layer.host.lines_with("error: "), std::vector<std::string>{"gdChatBuilderHelper." + std::string(op) +
                                                                             ", dispatcher is not a function:\tf"});
        EXPECT_TRUE(layer.host.events.empty());
    }
}

struct ItemCheckCase {
    std::string name;
    std::string text;
    std::map<double, double> held;  // instance id -> static id
    Value result;
    std::vector<std::string> asked;  // the host's lookups, as the console host prints them
};

TEST_F(ChatFunc, ItemCheck) {
    const std::vector<ItemCheckCase> cases = {
        {"a static id of 0", "[item:0,0,7]", {{7, 0}}, 1, {"7"}},
        {"one of two links fails", "[item:100,0,7] and [item:200,0,8]", {{7, 100}, {8, 100}}, 1, {"7", "8"}},
        {"both links hold", "x[item:100,0,7][item:200,0,8]", {{7, 100}, {8, 200}}, 0, {"7", "8"}},
        {"a link without an instance is not asked about", "[item:100]", {{7, 100}}, 1, {}},
        {"no item link", "[player:7 Bob] [emoticons:1] hi", {{7, 100}}, 0, {}},
        {"a text without elements", "hi", {}, 0, {}},
    };
    for (const ItemCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer.host.clear();
        layer.host.item_sids = c.held;
        EXPECT_EQ(layer.call("cb_test_chat_send_item", {c.text}), Values{c.result});
        EXPECT_EQ(layer.host.lines_with("Items.getItemSID: "), c.asked);
    }
    EXPECT_EQ(layer.call("cb_test_chat_send_item", {}), Values{0});

    // A host without the lookup: a clear error once an item link needs it.
    layer.rt->set_global("Items", nil);
    EXPECT_EQ(layer.call("cb_test_chat_send_item", {"hi"}), Values{0});
    try {
        layer.call("cb_test_chat_send_item", {"[item:100,0,7]"});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "host service Items.getItemSID is not provided");
    }
}

TEST_F(ChatFunc, TopNotes) {
    // Name queries of the test's own, each answering the kind and the id it was asked for.
    for (const char* query :
         {"g_get_item_name", "cb_get_scene_name", "cb_get_npc_name", "g_get_monster_name", "get_activity_name"}) {
        place(*layer.rt, query, [q = std::string(query)](Runtime&, const Values& a) -> Values {
            return {Value(q + "(" + literal_text(arg(a, 0)) + ")")};
        });
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[player:12 Bob]", "{bBob}"},
        {"[item:100,2,5]", "{y[g_get_item_name(100)]}"},
        {"[scene:3,4][npc:5][monster:6][activity:7]",
         "{bcb_get_scene_name(3)}{ycb_get_npc_name(5)}{gg_get_monster_name(6)}{yget_activity_name(7)}"},
        {"a[emoticons:1]b[team:9]c", "{ya}{yb}{yc}"},
        {"[position:10]", ""},
        {"[item: x]", "{y[g_get_item_name(nil)]}"},
        {"", ""},
    };
    for (const auto& [text, note] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(layer.call("cb_convert_top_note_msg", {text}), Values{note});
    }
    EXPECT_EQ(layer.call("cb_convert_top_note_msg", {}), Values{""});
}

// Through the console host: a chat line with a player link and an item link prints its commands.
TEST(ChatFuncExecutable, ChatLineWithLinks) {
    const auto [status, out] =
        run_executable({"run"},
                       "call cb_build_chat_msg 2 5 \"Bob\" 1 0 \"[player:12 Ann] has [item:100,0,7]\"\n"
                       "call cb_test_chat_send_item \"[item:100,0,7]\"\n");
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> lines;
    for (const std::string& l : split_lines(out))
        if (l.rfind("event ", 0) == 0 || l.rfind("=> ", 0) == 0 || l.rfind("Items.", 0) == 0) lines.push_back(l);
    const std::string from = "event lua_change: source=cb_build_chat_msg target= ";
    ASSERT_GE(lines.size(), 2u) << out;
    const std::vector<std::string> want = {
        from + "value_1=1",
        from + "value_1=3 value_2=2 value_3=[Thế giới]",
        from + "value_1=5 value_2=2 value_3=Bob value_4=5",
        from + "value_1=6 value_2=2 value_3=Nam value_4=5",
        from + "value_1=3 value_2=2 value_3=:  value_4=5",
        from + "value_1=5 value_2=2 value_3=Ann value_4=12",
        from + "value_1=3 value_2=2 value_3= has  value_4=12",
        from + "value_1=7 value_2=2 value_3=100 value_4=0 value_5=7",
        from + "value_1=2 value_2=2 value_3=100 value_4=0 value_5=7",
        "Items.getItemSID: 7",
        "=> 1",
    };
    EXPECT_EQ(lines, want) << out;
}

}  // namespace
