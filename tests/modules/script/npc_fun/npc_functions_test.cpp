// NPC dialogue and NPC functions: the dialogue and its lines, the extra text, the actions of the NPC
// keys (panels and first-rank statues), and the dialogue through the gamelayer executable.
#include <string>
#include <vector>

#include "npc_fun_fixture.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using Lines = std::vector<std::string>;

// The line expected from an action that sets only the panel's name. old2 to old5 are what prime()
// left in the event, so this matches only after a call of prime().
std::string panel(const char* name) {
    return std::string("event ui_open: source=npc_talk_handler target=GameUI value_1=") + name +
           " value_2=old2 value_3=old3 value_4=old4 value_5=old5";
}

bool has_placeholder(std::string_view s) {
    // Comparing i + 1 with the size keeps an empty text out of the loop, where size() - 1 would
    // wrap around. Any digit after X counts, so a leftover X0 is reported too.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == 'X' && s[i + 1] >= '0' && s[i + 1] <= '9') return true;
    return false;
}

struct NpcFunctionsTest : NpcFunTest {
    // A "ui_open" with every value set, so that the values an action leaves out show.
    void prime() {
        // The event keeps values that a later dispatch leaves unset. After the event's name come
        // the source, the target and value_1 to value_5.
        layer.call("g_dispatcherEvent", {"ui_open", "old", "old", "old1", "old2", "old3", "old4", "old5"});
        layer.host.clear();
    }
    // An NPC record of the test's own.
    TableRef npc(double id) {
        TableRef row = Table::make();
        // Puts an empty row in place of a shipped record. The row is shared with gdNPC, so fields
        // set through the returned reference reach the module.
        layer.get("gdNPC").table()->set(Value(id), Value(row));
        return row;
    }
    static TableRef runs(std::initializer_list<const char*> contents) {
        TableRef list = Table::make();
        for (const char* content : contents) {
            TableRef run = Table::make();
            run->set(Value("color"), Value("w"));
            run->set(Value("content"), Value(content));
            // Indices start at 1, so the first run goes to 0 + 1 and the list has no gap.
            list->set(Value(static_cast<double>(list->length() + 1)), Value(run));
        }
        return list;
    }
    // The world records of a statue's class: (player id, gender) of the first and the second.
    void statue_records(const char* first, const Value& id1, const Value& gender1, const char* second,
                        const Value& id2, const Value& gender2) {
        const Value a = layer.get(std::string("WorldProp.") + first), b = layer.get(std::string("WorldProp.") + second);
        // Index 0 of a world record holds the player id and index 3 the gender. Absent values are
        // written too, as empty ones, so nothing from an earlier call stays in these four places.
        world_int(a, 0, id1);
        world_int(a, 3, gender1);
        world_int(b, 0, id2);
        world_int(b, 3, gender2);
    }
};

TEST_F(NpcFunctionsTest, PanelActions) {
    // Key 192 depends on the data: the number 1 opens its panel, while 0, 2, the text "1" and no
    // data do not. The other panel keys open theirs regardless, as 107 without data and 117 with 5
    // show.
    const struct Case {
        Value key, data;
        Lines lines;
    } cases[] = {
        {53, 0, {panel("EmigratedPanel")}},
        {106, 0, {panel("NPCbagPanel")}},
        {107, {}, {panel("ConvoyBeautyPanel")}},
        {117, 5, {panel("NPCbagPanel")}},
        {164, 0, {panel("NPCbagPanel")}},
        {178, 0, {panel("SpiderPanel")}},
        {216, 0, {panel("NPCbagPanel")}},
        {1431, 0, {panel("WorshipPanel")}},
        {5301, 0, {panel("NPCbagPanel")}},
        {192, 1, {panel("EquipDecomposePanel")}},
        {192, 0, {}},
        {192, 2, {}},
        {192, "1", {}},
        {192, {}, {}},
        {999, 1, {}},
        {{}, 1, {}},
        {"53", 0, {}},
        {3271, 1, {}},
    };
    for (const Case& c : cases) {
        // Repeated for each case, because an action overwrites the source, the target and value_1
        // of the event.
        prime();
        EXPECT_EQ(lines_of("npc_talk_handler", {c.key, c.data}), c.lines) << plain_text(c.key) << " " << plain_text(c.data);
    }
    EXPECT_TRUE(layer.call("npc_talk_handler", {53, 0}).empty());
}

TEST_F(NpcFunctionsTest, FirstRankStatues) {
    // The first four arguments of the request stay empty; the player id is the fifth.
    const std::string none = "send MsgGetOtherPlayerDataRequest: nil nil nil nil ";
    // Keys 144 to 146 look for a male warrior, mage and Taoist, 186 to 188 for the female ones,
    // with gender 1 for male and 2 for female. The first record is tried before the second, and
    // one is taken only if its id is a number above 0 and its gender is the wanted number. If
    // neither fits, a note is shown, from npc_fun1 for 144 to npc_fun6 for 188.
    const struct Case {
        const char* what;
        double key;
        Value id1, gender1, id2, gender2;
        Lines lines;
    } cases[] = {
        {"female warrior in the second record", 186, 5, 1, 77, 2, {none + "77"}},
        {"male warrior in the first record", 144, 5, 1, 77, 2, {none + "5"}},
        {"both warrior records empty", 144, {}, {}, {}, {}, {"note 0: T:npc_fun1"}},
        {"first id 0, second a male mage", 145, 0, 1, 31, 1, {none + "31"}},
        {"negative id skipped", 146, -4, 1, 9, 1, {none + "9"}},
        {"gender absent skipped", 146, 4, {}, 9, 1, {none + "9"}},
        {"id held as a text skipped", 146, "4", 1, {}, {}, {"note 0: T:npc_fun3"}},
        {"gender held as a text skipped", 187, 4, "2", {}, {}, {"note 0: T:npc_fun5"}},
        {"no female mage", 187, 4, 1, 6, 1, {"note 0: T:npc_fun5"}},
        {"female Taoist first", 188, 4, 2, 6, 2, {none + "4"}},
        {"no female Taoist", 188, {}, {}, {}, {}, {"note 0: T:npc_fun6"}},
        {"no male mage", 145, {}, {}, {}, {}, {"note 0: T:npc_fun2"}},
        {"no female warrior", 186, 5, 1, {}, {}, {"note 0: T:npc_fun4"}},
    };
    const char* const records[][2] = {{"prop_first_zs_data", "prop_first_other_zs_data"},
                                      {"prop_first_fs_data", "prop_first_other_fs_data"},
                                      {"prop_first_ds_data", "prop_first_other_ds_data"}};
    for (const Case& c : cases) {
        reset();
        // Turns the key into a row of the records: 146 - 144 and 188 - 186 both give 2, the Taoist
        // pair. A key outside the two ranges would index past the array.
        const int cls = (static_cast<int>(c.key) - (c.key < 186 ? 144 : 186));
        statue_records(records[cls][0], c.id1, c.gender1, records[cls][1], c.id2, c.gender2);
        EXPECT_EQ(lines_of("npc_talk_handler", {c.key, 0}), c.lines) << c.what;
    }
}

TEST_F(NpcFunctionsTest, StatueReadsOnlyItsOwnClass) {
    // The first mage is male and would suit key 145, but 144 must look at the warrior records
    // alone, which are empty.
    statue_records("prop_first_fs_data", 8, 1, "prop_first_other_fs_data", 9, 2);
    EXPECT_EQ(lines_of("npc_talk_handler", {144, 0}), (Lines{"note 0: T:npc_fun1"}));
}

TEST_F(NpcFunctionsTest, Dialogue) {
    TableRef stored = runs({"Hôm nay X1 lần.\n", "Còn X2 lần, X1."});
    npc(53)->set(Value("text"), Value(stored));
    TableRef plain = runs({"Chào X1."});
    npc(108)->set(Value("text"), Value(plain));
    npc(133)->set(Value("text"), Value("Đã chuyển sinh X1 lần."));
    npc(184);  // no text at all

    // Without content values the stored list itself comes back, with no log line.
    EXPECT_EQ(lines_of("get_npc_talkcontent", {108}), Lines{});
    // This compares identity, so a copy with equal runs would fail. A caller that writes to the
    // result therefore changes the NPC record itself.
    EXPECT_TRUE(first("get_npc_talkcontent", {108}).same_bits(Value(plain)));

    // With content values: a new list of runs, each run's content filled; the stored runs stay.
    EXPECT_EQ(lines_of("get_npc_talkcontent", {53}), (Lines{"info: 2"}));
    const Value shown = first("get_npc_talkcontent", {53});
    EXPECT_EQ(literal_text(shown), "{[1] = {color = \"w\", content = \"Hôm nay 1 lần.\\n\"}, "
                                   "[2] = {color = \"w\", content = \"Còn 2 lần, 1.\"}}");
    // If the fill changed the stored runs, the next call would find no placeholders and show
    // outdated values.
    EXPECT_EQ(literal_text(Value(stored)), "{[1] = {color = \"w\", content = \"Hôm nay X1 lần.\\n\"}, "
                                           "[2] = {color = \"w\", content = \"Còn X2 lần, X1.\"}}");

    // A dialogue held as one text is filled as one text.
    hero_prop("attr_reborn", 3);
    EXPECT_EQ(first("get_npc_talkcontent", {133}), Value("Đã chuyển sinh 3 lần."));
    EXPECT_EQ(lines_of("get_npc_talkcontent", {184}), (Lines{"info: 3"}));
    // A record without a text gives one empty value, whereas a missing record gives "".
    EXPECT_EQ(layer.call("get_npc_talkcontent", {184}), (Values{Value()}));

    // No record: "", without a log line; a missing key counts as 0.
    for (const Value& key : {Value(999999), Value(), Value("53"), Value(53.5)}) {
        // Neither the text "53" nor 53.5 finds the record of 53: the key is not converted or
        // rounded.
        EXPECT_EQ(lines_of("get_npc_talkcontent", {key}), Lines{}) << plain_text(key);
        EXPECT_EQ(layer.call("get_npc_talkcontent", {key}), (Values{Value("")})) << plain_text(key);
    }
}

TEST_F(NpcFunctionsTest, DialogueOfTheShippedNpcs) {
    // Every shipped NPC whose key has content values gives a list of runs with no placeholder left.
    const Value npcs = layer.get("gdNPC");
    for (double key : {53.0, 133.0, 178.0, 184.0}) {
        const Value shown = first("get_npc_talkcontent", {key});
        // An assertion, because the lines after it read the value as a table.
        ASSERT_TRUE(shown.is_table()) << key;
        EXPECT_EQ(shown.table()->length(), at(npcs, {key, "text"}).table()->length()) << key;
        shown.table()->for_each([&](const Value&, const Value& run) {
            EXPECT_FALSE(has_placeholder(at(run, {"content"}).text())) << key;
        });
    }
    EXPECT_TRUE(layer.host.errors.empty());
}

// This call fills a text passed in by the caller, so it needs no NPC record. Missing content comes
// back as missing, even for a key that has values.
TEST_F(NpcFunctionsTest, DialogueLines) {
    const struct Case {
        Value key, content, shown;
    } cases[] = {
        {53, "X2 X1", "2 1"},
        {53, 12, "12"},  // a number is filled as its text
        {108, "X1", "X1"},
        {1262, "X1", "X1"},  // caption values do not fill dialogue lines
        {53, {}, {}},
        {{}, "X1", "X1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer.call("get_npc_talkcontent_sub", {c.key, c.content}), (Values{c.shown}))
            << plain_text(c.key) << " " << plain_text(c.content);
    // The loop does not clear the lines, so this one check covers all its cases.
    EXPECT_TRUE(layer.host.lines.empty());
}

TEST_F(NpcFunctionsTest, ExtraText) {
    npc(153)->set(Value("ext_text"), Value("Còn X1"));
    npc(154)->set(Value("ext_text"), Value(""));
    npc(155);
    npc(156)->set(Value("ext_text"), Value("X1 cố định"));
    // An end of 65 and a world time of 0 leave 0:1:5. The loop below must not call reset(), which
    // would clear both.
    hero_prop("attr_imprison_endtime", 65);
    data("activity", "world_time", 0);
    // The two log lines depend on there being a text, not on values to fill: 156 has no values and
    // still logs both. An empty text, a record without one and a missing NPC give "" without a log
    // line.
    const struct Case {
        Value key;
        Value shown;
        Lines lines;
    } cases[] = {
        {153, "Còn 0:1:5", {"info: NPC ext_text begin = Còn X1", "info: NPC ext_text finish = Còn 0:1:5"}},
        {156, "X1 cố định", {"info: NPC ext_text begin = X1 cố định", "info: NPC ext_text finish = X1 cố định"}},
        {154, "", {}},
        {155, "", {}},
        {999999, "", {}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of("get_npc_talk_ext_text", {c.key}), c.lines) << plain_text(c.key);
        // lines_of drops the result, so a second call fetches it.
        EXPECT_EQ(layer.call("get_npc_talk_ext_text", {c.key}), (Values{c.shown})) << plain_text(c.key);
    }
}

TEST(NpcFunTexts, EveryKeyTheModuleLooksUpHasAShippedText) {
    // The shipped layer is used because the NpcFunTest fixture puts its own texts over text_info,
    // which would hide a missing entry.
    const Value texts = shipped_layer().get("text_info");
    for (const char* key : {"npc_fun1", "npc_fun2", "npc_fun3", "npc_fun4", "npc_fun5", "npc_fun6", "npc_fun7",
                            "npc_fun8", "npc_fun_129_1", "npc_fun_129_2"}) {
        const Value text = at(texts, {key});
        EXPECT_TRUE(text.is_text() && !text.text().empty()) << key;
    }
}

TEST(NpcFunConsole, TalkContentPrintsTheDialogue) {
    // Both calls go to one run, so the output holds the two dialogues in this order, on which the
    // searches below rely.
    const auto [status, out] = run_executable({"run"}, "call get_npc_talkcontent 53\ncall get_npc_talkcontent 108\n");
    EXPECT_EQ(status, 0) << out;
    // NPC 53 logs its two content values and prints its filled runs; NPC 108 has none to fill.
    const std::size_t filled = out.find("info: 2\n=> {[1] = {color = ");
    ASSERT_NE(filled, std::string::npos) << out;
    // "info: 2\n" is 8 characters long, so the search starts at the result and finds the end of
    // its line, not that of the log line.
    const std::size_t end = out.find('\n', filled + 8);
    EXPECT_FALSE(has_placeholder(std::string_view(out).substr(filled, end - filled))) << out;
    // Starting at the newline that ends the first result lets the second dialogue follow directly
    // and keeps the first from being found again.
    EXPECT_NE(out.find("\n=> {[1] = {color = ", end), std::string::npos) << out;
}

}  // namespace
