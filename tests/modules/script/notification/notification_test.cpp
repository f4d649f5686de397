// The notification bridge: result codes and operations of host events becoming notes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modules/script/notification/notes.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
namespace notes = gamelayer::native::notes;

namespace {

// Texts of the tests' own, so the cases do not depend on the shipped wording.
const std::pair<const char*, const char*> kTexts[] = {
    {"notification_errorcode_12", "E12"},
    {"notification_errorcode_-1000", "E-1000"},
    {"notification_errorcode_-10007", "E-10007"},
    {"notification_errorcode_0", "E0"},
    {"notification_errorcode_95", "E95"},
    {"notification_errorcode_284", "E284"},
    {"notification_errorcode_280_1", "has:"},
    {"notification_errorcode_281_1", "short:"},
    {"notification_errorcode_280_2", "no item"},
    {"notification_errorcode_V10_18", "V18"},
    {"notification_bottom_51", "unknown:"},
};

// Operation 7 uses this to show numbers and texts alike, so the number 3 and the text "two" can
// stand in one line.
std::string text_of(const Value& v) { return v.is_number() ? number_text(v.number()) : plain_text(v); }

// Operations of the tests' own: one per kind of note a handler can give.
const notes::OperationTable kOperations = {
    {0, [](Runtime&, const Value&, const Value&, const std::array<Value, 4>&) { return notes::note(Value(""), notes::NORMAL); }},
    {7, [](Runtime&, const Value& source, const Value& target, const std::array<Value, 4>& d) {
         // The handler echoes what it was given. Source "S", target "T" and the values 1, "two", 3
         // and -4 come out as "S|T|1|two|3|-4", which shows both their order and the defaults put
         // in for missing fields.
         std::string s = text_of(source) + "|" + text_of(target);
         for (const Value& v : d) s += "|" + text_of(v);
         return notes::note(Value(s), notes::TRIVIAL);
     }},
    {8, [](Runtime&, const Value&, const Value&, const std::array<Value, 4>&) { return notes::note(Value("hidden"), notes::DEBUG); }},
    {9, [](Runtime&, const Value&, const Value&, const std::array<Value, 4>&) { return notes::untyped(Value("hidden")); }},
    {10, [](Runtime&, const Value&, const Value&, const std::array<Value, 4>&) { return notes::Note{}; }},
    {11, [](Runtime&, const Value&, const Value&, const std::array<Value, 4>&) { return notes::Note{Value("x"), Value("1")}; }},
};

// This is the error expected in place of a note when the handler's type cannot be shown: the DEBUG
// type, no type, an empty note, or a type given as the text "1" instead of a number.
std::string invalid_type(const std::string& code) {
    return "tknotification.on_tk_event, msg_change, invalid noteType. opcode = " + code;
}

// Each test gets a layer of its own, so the globals it replaces need no restoring.
struct NotificationTest : ::testing::Test {
    Layer layer;
    void SetUp() override {
        layer.start();
        // The message is evaluated only when the check fails, and then the list has a first error
        // to print.
        ASSERT_TRUE(layer.host.errors.empty()) << plain_text(layer.host.errors[0][0]);
        // Whatever the start logged is dropped, so the tests count their own output alone.
        layer.host.clear();
    }
    // The global is replaced whole, not merged with the shipped texts, so a key left out of the
    // list above, such as "notification_errorcode_13", really is missing.
    void use_fixture_texts() {
        TableRef texts = Table::make();
        for (const auto& [key, text] : kTexts) texts->set(Value(key), Value(text));
        layer.rt->set_global("text_info", Value(texts));
    }
    // Three situations come from these rows: 501 has a name, 502 exists without one, and any other
    // id, such as 777, has no row.
    void use_fixture_items() {
        TableRef items = Table::make();
        TableRef sword = Table::make();
        sword->set(Value("name"), Value("Kiếm Gỗ"));
        items->set(Value(501), Value(sword));
        items->set(Value(502), Value(Table::make()));  // a row without a name
        layer.rt->set_global("gdItems", Value(items));
    }
    void set_field(const char* event, const char* key, const Value& v) {
        // The bridge reads its input from record 1 of the event's entry in the store. A field
        // therefore has to be written before the event is handed over, because the call itself
        // carries just the event name.
        layer.call("gdtolvik.set_sub_data", {"event", event, 1, key, v});
    }
};

// One case: an event name, the fields of its record, the scene flag, and what the host sees.
struct Case {
    // Shown through SCOPED_TRACE, so a failure in the shared loop names its case.
    const char* what;
    const char* event;
    std::vector<std::pair<const char*, Value>> record;
    std::optional<Value> in_scene;  // "has_enter_scene" of store module "scene"; absent: not written
    // A silent note still reaches the host with an empty text and is listed as "1: ". An empty
    // list means that no note was sent at all.
    std::vector<std::string> notes;   // "type: text" as the console host prints them
    std::vector<std::string> errors;
};

TEST_F(NotificationTest, EventRecordAndStoreGiveTheirNotes) {
    use_fixture_texts();
    use_fixture_items();
    // The bridge is rebuilt from the real result table and the tests' own operations. The result
    // cases thus run the real handlers, while the operation cases meet just the few codes defined
    // above.
    define_member(layer.rt->global_table("tknotification"), "tknotification", "on_tk_event",
                  notes::make_on_tk_event(notes::result_table(), kOperations));
    // A missing key has two effects: this error is logged, and the key itself is shown as the
    // note's text.
    const std::string unknown13 = "Can't find k:notification_errorcode_13   in table text!";
    // A result code must be a number that matches exactly: -10007 has a handler, while -1007 and
    // the text "12" fall back to the "unknown:" text followed by the code. An item id in the
    // target is more lenient and may be a number or a text that reads as one. For example " 0x1F5
    // " is 256 + 240 + 5 = 501, which finds "Kiếm Gỗ" and gives "short:Kiếm Gỗ".
    const std::vector<Case> cases = {
        // Result path: "msg_finish" and "ui_notify".
        {"no value 1", "msg_finish", {{"source", "S"}}, {}, {}, {}},
        {"code with its key", "msg_finish", {{"value_1", 12}, {"source", "any"}, {"target", "x"}}, {}, {"1: E12"}, {}},
        {"ui_notify alike", "ui_notify", {{"value_1", 12}}, {}, {"1: E12"}, {}},
        {"negative code", "msg_finish", {{"value_1", -1000}}, {}, {"1: E-1000"}, {}},
        {"five-digit negative code", "msg_finish", {{"value_1", -10007}}, {}, {"1: E-10007"}, {}},
        {"its four-digit neighbour has no handler", "msg_finish", {{"value_1", -1007}}, {}, {"1: unknown:-1007"}, {}},
        {"unknown code", "msg_finish", {{"value_1", 9}}, {}, {"1: unknown:9"}, {}},
        {"unknown code with a minus sign", "msg_finish", {{"value_1", -7}}, {}, {"1: unknown:-7"}, {}},
        {"code given as text never matches", "msg_finish", {{"value_1", "12"}}, {}, {"1: unknown:12"}, {}},
        {"code that is not whole", "msg_finish", {{"value_1", 12.5}}, {}, {"1: unknown:12.5"}, {}},
        {"key missing from the texts", "msg_finish", {{"value_1", 13}}, {}, {"1: notification_errorcode_13"}, {unknown13}},
        {"success from the login answer", "ui_notify", {{"value_1", 0}, {"source", "HandleMessageLoginResponse"}}, {},
         {"1: E0"}, {}},
        {"success from another source is silent", "ui_notify", {{"value_1", 0}, {"source", "Other"}}, {}, {"1: "}, {}},
        {"success without a source is silent", "msg_finish", {{"value_1", 0}}, {}, {"1: "}, {}},
        {"red note", "msg_finish", {{"value_1", 95}}, {}, {"3: E95"}, {}},
        {"handler without a type shows as NORMAL", "msg_finish", {{"value_1", 284}}, {}, {"1: E284"}, {}},
        {"silent code", "msg_finish", {{"value_1", 229}}, {}, {"1: "}, {}},
        {"fixed text", "msg_finish", {{"value_1", -6011}}, {}, {"1: SỰ KIỆN CHƯA DIỄN RA !"}, {}},
        {"keyed code", "msg_finish", {{"value_1", -90007}}, {}, {"1: V18"}, {}},
        {"item by text id", "msg_finish", {{"value_1", 280}, {"target", "501"}}, {}, {"1: has:Kiếm Gỗ"}, {}},
        {"item by number id", "msg_finish", {{"value_1", 280}, {"target", 501}}, {}, {"1: has:Kiếm Gỗ"}, {}},
        {"item id in hexadecimal with blanks", "msg_finish", {{"value_1", 281}, {"target", " 0x1F5 "}}, {},
         {"1: short:Kiếm Gỗ"}, {}},
        {"no target", "msg_finish", {{"value_1", 280}}, {}, {"1: no item"}, {}},
        {"target not a number", "msg_finish", {{"value_1", 280}, {"target", "abc"}}, {}, {"1: no item"}, {}},
        {"unknown item", "msg_finish", {{"value_1", 281}, {"target", "777"}}, {}, {"1: no item"}, {}},
        {"item row without a name", "msg_finish", {{"value_1", 280}, {"target", "502"}}, {}, {"1: no item"}, {}},
        // Operation path: "msg_change", only while the player is in a scene.
        {"scene flag missing", "msg_change", {{"value_1", 0}}, {}, {}, {}},
        {"scene flag 0", "msg_change", {{"value_1", 0}}, Value(0), {}, {}},
        {"scene flag given as text", "msg_change", {{"value_1", 0}}, Value("1"), {}, {}},
        {"no operation code", "msg_change", {{"source", "S"}}, Value(1), {}, {}},
        {"operation without a handler", "msg_change", {{"value_1", 99}}, Value(1), {}, {}},
        {"operation code given as text", "msg_change", {{"value_1", "7"}}, Value(1), {}, {}},
        {"silent operation note", "msg_change", {{"value_1", 0}}, Value(1), {"1: "}, {}},
        {"missing fields become empty texts and zeros", "msg_change", {{"value_1", 7}}, Value(1), {"2: ||0|0|0|0"}, {}},
        {"fields handed to the handler", "msg_change",
         {{"value_1", 7}, {"source", "S"}, {"target", "T"}, {"value_2", 1}, {"value_3", "two"}, {"value_4", 3}, {"value_5", -4}},
         Value(1), {"2: S|T|1|two|3|-4"}, {}},
        {"DEBUG type", "msg_change", {{"value_1", 8}}, Value(1), {}, {invalid_type("8")}},
        {"no type", "msg_change", {{"value_1", 9}}, Value(1), {}, {invalid_type("9")}},
        {"no note at all", "msg_change", {{"value_1", 10}}, Value(1), {}, {invalid_type("10")}},
        {"type given as text", "msg_change", {{"value_1", 11}}, Value(1), {}, {invalid_type("11")}},
        // Other event names are not the bridge's.
        {"ui_open", "ui_open", {{"value_1", 12}}, Value(1), {}, {}},
        {"lgc_guide", "lgc_guide", {{"value_1", 0}}, Value(1), {}, {}},
        {"lua_change", "lua_change", {{"value_1", 7}}, Value(1), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store lives through the whole loop. Without clearing both modules, fields or a scene
        // flag from an earlier case would leak into this one, and the cases would depend on their
        // order.
        layer.call("gdtolvik.clear_module", {"event"});
        layer.call("gdtolvik.clear_module", {"scene"});
        for (const auto& [key, value] : c.record) set_field(c.event, key, value);
        // An empty optional leaves the flag unwritten, which is a different case from writing 0.
        // Only the number 1 opens the operation path in these cases; the text "1" does not.
        if (c.in_scene) layer.call("gdtolvik.set_data", {"scene", "has_enter_scene", *c.in_scene});
        // Cleared after the store writes and directly before the event, so the lines compared
        // below come from the bridge alone.
        layer.host.clear();
        EXPECT_TRUE(layer.call("tknotification.on_tk_event", {c.event}).empty());
        // Both lists are compared whole, so an extra note or error fails a case just as a missing
        // one does.
        EXPECT_EQ(layer.host.lines_with("note "), c.notes);
        EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
        // The kinds of the values are checked on the host's side as well, because the comparison
        // above works on printed lines.
        for (const auto& [text, type] : layer.host.notes) EXPECT_TRUE(type.is_number() && text.is_text());
    }
}

TEST_F(NotificationTest, HostEventReachesTheNoteThroughTheListener) {
    // The expected text is read from the shipped texts, so this test survives a change of wording.
    const Value text = layer.call("text.get", {"notification_errorcode_12"})[0];
    // The record has to be in the store before the event is dispatched, since the dispatcher is
    // given nothing but the event's name.
    set_field("msg_finish", "value_1", 12);
    // Unlike the table of cases, this goes through the dispatcher and the shipped handler, so it
    // also proves that the bridge is registered as a listener.
    layer.call("gdtolvik.dispatcher_event", {"msg_finish"});
    // A fatal check, because the next lines read the first note.
    ASSERT_EQ(layer.host.notes.size(), 1u);
    EXPECT_EQ(layer.host.notes[0].first, text);
    EXPECT_EQ(layer.host.notes[0].second, Value(1));
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST_F(NotificationTest, ReloadKeepsTheHostsAddNote) {
    const Value bridge = layer.get("tknotification");
    const Value add_note = layer.get("tknotification.addNote");
    // Without this check the comparison after the reload could pass on two nil values.
    ASSERT_TRUE(add_note.is_function());
    layer.call("reload_client_data");
    // The host put addNote into this table, so a reload has to keep the table and that function
    // while on_tk_event is there again for the listener.
    EXPECT_EQ(layer.get("tknotification"), bridge);
    EXPECT_EQ(layer.get("tknotification.addNote"), add_note);
    EXPECT_TRUE(layer.get("tknotification.on_tk_event").is_function());
    layer.host.clear();
    // Code 9 has no handler, so the note is the fallback text with "9" added.
    set_field("ui_notify", "value_1", 9);
    layer.call("gdtolvik.dispatcher_event", {"ui_notify"});
    // Exactly one line is expected, so a reload that left a second listener behind would fail
    // here.
    EXPECT_EQ(layer.host.lines_with("note "),
              (std::vector<std::string>{"1: " + layer.call("text.get", {"notification_bottom_51"})[0].str() + "9"}));
}

TEST_F(NotificationTest, AttributeNamesFollowTheTextsOfEachRun) {
    const Value before = layer.get("attr_type_to_name");
    ASSERT_TRUE(before.is_table());
    EXPECT_EQ(before.table()->size(), 33u);
    // Id 29 is not used, which is why ids and text keys drift apart: id 28 has key 28, but id 30
    // has key 29.
    EXPECT_TRUE(before.table()->get(29).is_nil());
    // The pairs sit where the numbering jumps: around the gap at 29 and at the ids from 700 and
    // 800 on, whose keys simply go on counting.
    const struct {
        int id;
        const char* key;
    } ids[] = {{1, "notification_1"}, {28, "notification_28"}, {30, "notification_29"},
               {31, "notification_30"}, {700, "notification_31"}, {701, "notification_32"}, {800, "notification_33"}};
    for (const auto& e : ids) EXPECT_EQ(before.table()->get(e.id), layer.call("text.get", {e.key})[0]) << e.id;
    // One text is changed and just the notification module is reloaded, so the new name can come
    // only from building the table again.
    layer.rt->global_table("text_info").set(Value("notification_29"), Value("HP %"));
    layer.rt->reload("script/notification");
    const Value after = layer.get("attr_type_to_name");
    // The earlier value still refers to the old table. If the reload had refilled that table in
    // place, the two would be equal.
    EXPECT_NE(after, before);
    EXPECT_EQ(after.table()->get(30), Value("HP %"));
}

TEST_F(NotificationTest, EveryResultCodeHasItsShippedText) {
    // The size is pinned, so adding or removing a result code means changing this number too.
    EXPECT_EQ(notes::result_table().size(), 380u);
    for (const auto& [code, handler] : notes::result_table()) {
        // The source is the login answer because code 0 gives its text for that source and is
        // silent for others.
        const notes::Note n = handler(*layer.rt, Value("HandleMessageLoginResponse"), Value(""));
        EXPECT_TRUE(n.text.is_text()) << code;
    }
    // A handler whose key is missing still returns a text, namely the key, so the check in the
    // loop cannot notice it. The logged error does, and this is the line that proves the shipped
    // texts are complete.
    EXPECT_TRUE(layer.host.errors.empty()) << plain_text(layer.host.errors.empty() ? Value() : layer.host.errors[0][0]);
}

// The "note " lines of a run's output.
std::vector<std::string> note_lines(const std::string& out) {
    // The run prints other lines too; keeping those that begin with "note " lets the tests compare
    // notes without depending on the rest.
    std::vector<std::string> lines;
    for (const std::string& line : split_lines(out))
        if (line.rfind("note ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(NotificationRun, MsgFinishPrintsTheCodesNote) {
    // This layer only supplies the expected text; the event itself is handled by the separate run
    // of the executable.
    Layer layer;
    layer.start();
    const std::string text = layer.call("text.get", {"notification_errorcode_12"})[0].str();
    // The value has to arrive as a number, because a code given as text matches no handler. The
    // expected note therefore also shows how the run reads "value_1=12".
    const auto [status, out] = run_executable({"--content", shipped_content().string(), "run"}, "event msg_finish value_1=12\n");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(note_lines(out), (std::vector<std::string>{"note 1: " + text}));
}

// In a scene, an operation's note: an item picked up goes to the loot area.
TEST(NotificationRun, MsgChangePrintsTheOperationsNote) {
    Layer layer;
    layer.start();
    const std::string gained = layer.call("text.get", {"notification_bottom_1"})[0].str();
    const std::string name = plain_text(at(layer.get("gdItems"), {10007, "name"}));
    // An empty name would make the expected line end after the count, and the test would no longer
    // show that the item was found.
    ASSERT_FALSE(name.empty());
    // The scene flag is set before the event because "msg_change" gives no note without it. The
    // values that follow are operation 107, item 10007, a count of 5 and the loot reason, which
    // turns the note's type from 1 into 2.
    const std::string script = "call gdtolvik.set_data \"scene\" \"has_enter_scene\" 1\n"
                               "event msg_change source=\"x\" value_1=107 value_2=10007 value_3=5 value_4=" +
                               std::to_string(kOpLoot) + "\n";
    const auto [status, out] = run_executable({"--content", shipped_content().string(), "run"}, script);
    EXPECT_EQ(status, 0) << out;
    // The text is joined without blanks: the gain text, then the count, then the item's name.
    EXPECT_EQ(note_lines(out), (std::vector<std::string>{"note 2: " + gained + "5" + name}));
}

}  // namespace
