// What the screen layout tables share: the number of elements per kind of each shipped table, the
// generated module texts, what an absent screen, kind or element reads, start-up and reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using screens::kind_counts;

// Pins down the contents of the shipped screen tables and the way they load. One group of tests
// reads the started layer of the shared fixture: it counts elements per kind, walks every record
// of twelve screens against the field list of its kind's getter, and calls getters for things that
// do not exist. Other tests read the module files as text, or build a layer of their own to load a
// single module or to reload after changing tables. The last one goes through the executable and
// compares printed answers. Kind names and field order come from the getter rows in the screens
// helpers.
class ScreenTables : public ShippedSuite {};

// Elements per kind of each table; an empty kind table counts 0, a kind the table lacks is absent.
TEST_F(ScreenTables, EachTableHoldsItsElementsPerKind) {
    using Counts = std::map<std::string, std::size_t>;
    // The zero rows under "design" are part of the expectation: they say that the kind table
    // exists and is empty. "team" has no "int" row, so an int table there, even an empty one,
    // would be a difference.
    const std::vector<std::pair<std::string, Counts>> tables = {
        // the module text gives 42 point entries: "PanLongEquipList" stands twice
        {"activity", {{"int", 58}, {"float", 1}, {"str", 46}, {"point", 41}, {"size", 6}, {"color", 11},
                      {"sprite", 2}, {"scaleSprite", 5}, {"menuItemImg", 20}, {"menuItemLabelImg", 25},
                      {"menuItemFont", 1}, {"label", 142}, {"checkBox", 2}}},
        {"chat", {{"int", 5}, {"float", 1}, {"str", 25}, {"point", 8}, {"size", 7}, {"color", 18}, {"sprite", 33},
                  {"scaleSprite", 5}, {"menuItemLabelImg", 14}, {"editBox", 1}}},
        {"common", {{"int", 5}, {"float", 3}, {"str", 48}, {"point", 3}, {"size", 5}, {"color", 7}, {"sprite", 37},
                    {"scaleSprite", 7}, {"menuItemImg", 6}, {"menuItemLabelImg", 2}, {"label", 12}, {"editBox", 1},
                    {"comboBox", 1}}},
        {"design", {{"color", 1}, {"scaleSprite", 4}, {"menuItemImg", 1}, {"int", 0}, {"float", 0}, {"str", 0},
                    {"point", 0}, {"size", 0}, {"sprite", 0}, {"editBox", 0}, {"label", 0}, {"menuItemLabelImg", 0}}},
        {"loading", {{"int", 2}, {"str", 6}, {"point", 1}, {"sprite", 5}, {"label", 1}}},
        {"login", {{"int", 59}, {"float", 3}, {"str", 51}, {"point", 23}, {"size", 9}, {"color", 1}, {"sprite", 46},
                   {"scaleSprite", 6}, {"menuItemImg", 24}, {"menuItemLabelImg", 4}, {"label", 37}, {"editBox", 8}}},
        {"main_ui", {{"int", 10}, {"float", 1}, {"str", 9}, {"point", 16}, {"size", 8}, {"sprite", 31},
                     {"scaleSprite", 6}, {"menuItemImg", 19}, {"menuItemLabelImg", 9}, {"menuItemFont", 1},
                     {"label", 11}, {"comboBox", 1}}},
        {"map", {{"float", 2}, {"str", 3}, {"point", 4}, {"size", 6}, {"sprite", 9}, {"scaleSprite", 2},
                 {"menuItemImg", 8}, {"menuItemLabelImg", 2}, {"label", 6}}},
        {"notification", {{"int", 3}, {"float", 1}, {"str", 3}, {"point", 7}, {"size", 3}, {"scaleSprite", 1},
                          {"label", 4}}},
        {"task", {{"int", 1}, {"point", 3}, {"size", 4}, {"color", 3}, {"sprite", 3}, {"scaleSprite", 3},
                  {"menuItemImg", 3}, {"label", 1}}},
        {"team", {{"str", 1}, {"point", 2}, {"size", 2}, {"scaleSprite", 3}, {"menuItemImg", 1}, {"label", 1}}},
        {"vip", {{"int", 48}, {"float", 2}, {"str", 2}, {"point", 7}, {"size", 5}, {"sprite", 17}, {"scaleSprite", 6},
                 {"menuItemImg", 4}, {"menuItemLabelImg", 5}, {"label", 22}, {"editBox", 1}}},
        {"guild", {{"int", 27}, {"str", 8}, {"point", 17}, {"size", 15}, {"sprite", 18}, {"scaleSprite", 27},
                   {"menuItemImg", 11}, {"menuItemLabelImg", 32}, {"label", 66}}},
        {"social", {{"int", 8}, {"str", 31}, {"point", 11}, {"size", 7}, {"sprite", 1}, {"scaleSprite", 22},
                    {"menuItemImg", 2}, {"menuItemLabelImg", 12}, {"label", 32}, {"editBox", 1}}},
        {"guide", {{"int", 3}, {"str", 35}, {"point", 11}, {"size", 4}, {"sprite", 48}, {"scaleSprite", 2},
                   {"menuItemImg", 1}, {"menuItemLabelImg", 7}, {"label", 1}}},
    };
    for (const auto& [screen, counts] : tables) {
        SCOPED_TRACE(screen);
        // The maps are compared whole, so an extra kind fails just as a wrong number does. If the
        // screen's global is not a table, the counts come back as an empty map, which differs from
        // every row here.
        EXPECT_EQ(kind_counts(*layer, screen), counts);
    }
}

// Every element of these tables is a single value of its kind's type, or a record whose fields are
// those of its kind's getter (the wear button of the design table also gives its w and h). Fonts
// are "Arial" but for the few names that stand beside it.
TEST_F(ScreenTables, ElementsHoldTheirKindsValuesAndFields) {
    // Keyed by screen and element key without the kind, so elements of different kinds that share
    // a key on one screen would share the exception.
    const std::map<std::pair<std::string, std::string>, Value> other_fonts = {
        {{"guild", "bdGongDianTitle"}, Value("Arila")},
        {{"guild", "cancelApply"}, Value("")},
        {{"social", "delRelationType4"}, Value("微软雅黑")}};
    // "activity", "login" and "main_ui" are counted in the test above but are not walked here.
    for (const char* screen : {"chat", "common", "design", "loading", "map", "notification", "task", "team", "vip",
                               "guild", "social", "guide"}) {
        const Value root = g(std::string("layout_") + screen);
        // An assertion rather than an expectation because the table is dereferenced next; a
        // failure ends the whole test, leaving later screens unchecked.
        ASSERT_TRUE(root.is_table()) << screen;
        for (const Value& kind : root.table()->keys()) {
            const Value elements = root.table()->get(kind);
            ASSERT_TRUE(elements.is_table()) << screen << " " << kind.str();
            // For an unknown kind this records a failure and returns the first row, "int", so the
            // walk goes on and treats the elements as single values.
            const screens::KindGetter& getter = screens::getter_of(kind.str());
            for (const Value& key : elements.table()->keys()) {
                SCOPED_TRACE(std::string(screen) + " " + kind.str() + " " + literal_text(key));
                EXPECT_TRUE(key.is_text());
                const Value e = elements.table()->get(key);
                // A field list holding just "" marks the single-value kinds int, float and str;
                // their elements are bare values with no fields to walk.
                if (getter.fields == std::vector<std::string>{""}) {
                    // the VIP table's App Store product ids are texts under int
                    const bool product_id = std::string(screen) == "vip" && kind.str() == "int" &&
                                            key.str().rfind("appstore_rechargeid", 0) == 0;
                    EXPECT_EQ(e.is_text(), kind.str() == "str" || product_id) << literal_text(e);
                    // Both checks are needed: a boolean under int would pass the text check, being
                    // no text, and fail only here.
                    EXPECT_EQ(e.is_number(), kind.str() != "str" && !product_id) << literal_text(e);
                    continue;
                }
                ASSERT_TRUE(e.is_table());
                // Only the fields a record sets are visited. A field left out is no failure, since
                // the getters supply defaults.
                for (const Value& field : e.table()->keys()) {
                    const bool named = std::find(getter.fields.begin(), getter.fields.end(), field.str()) !=
                                       getter.fields.end();
                    const bool wear_size = std::string(screen) == "design" && key.str() == "peidaibtn" &&
                                           (field.str() == "w" || field.str() == "h");
                    EXPECT_TRUE(named || wear_size) << "field " << field.str();
                    const Value v = e.table()->get(field);
                    const std::string f = field.str();
                    if (f == "ax" || f == "ay") {
                        EXPECT_TRUE(v == Value(0) || v == Value(0.5) || v == Value(1));
                    } else if (f == "fx") {
                        // A record either sets fx to 1 or leaves it out, in which case the getter
                        // answers 0.
                        EXPECT_EQ(v, Value(1));
                    } else if (f == "r" || f == "g" || f == "b") {
                        EXPECT_TRUE(v.is_number() && v.number() >= 0 && v.number() <= 255);
                    } else if (f == "font") {
                        const auto other = other_fonts.find({screen, key.str()});
                        // A listed element must hold exactly its listed name, so "Arial" would
                        // fail there too.
                        EXPECT_EQ(v, other == other_fonts.end() ? Value("Arial") : other->second);
                    }
                }
                // Needed apart from the field check above, because fy belongs to the sprite and
                // menuItemImg getters and would pass as a named field.
                EXPECT_TRUE(e.table()->get(Value("fy")).is_nil()) << "no record sets fy";
            }
        }
    }
}

// Part of the form: what a missing screen, kind or element and an empty kind read.
TEST_F(ScreenTables, AbsentScreensKindsAndElementsReadAsDefaults) {
    // In the sprite getter's order: path, fx, fy, ax, ay, x, y. An absent sprite is thus anchored
    // at its centre, 0.5 and 0.5, at position 0, 0.
    const std::vector<std::string> sprite_defaults = {"\"\"", "0", "0", "0.5", "0.5", "0", "0"};
    // Turns each returned value into its literal, so one comparison covers the number of values,
    // their order and their types: a text keeps its quotes, a number has none.
    auto literals = [](const Values& vs) {
        std::vector<std::string> out;
        for (const Value& v : vs) out.push_back(literal_text(v));
        return out;
    };
    // The three calls miss at different depths: the element in an existing kind, the whole screen,
    // then the kind in an existing screen.
    EXPECT_EQ(literals(layer->call("get_layout_sprite", {"chat", "noSuchSprite"})), sprite_defaults);
    EXPECT_EQ(literals(layer->call("get_layout_sprite", {"noSuchScreen", "logo"})), sprite_defaults);
    EXPECT_EQ(literals(layer->call("get_layout_sprite", {"team", "memberName"})), sprite_defaults) << "no sprite kind";
    // the design table's empty kinds read like missing kinds
    EXPECT_TRUE(at(g("layout_design"), {"label"}).is_table());
    // The thirteen label fields in order: text and font empty, size 0, align 1, w and h 0, colour
    // 255 255 255, anchor 0.5 0.5, position 0 0.
    EXPECT_EQ(literals(layer->call("get_layout_label", {"design", "norm"})),
              (std::vector<std::string>{"\"\"", "\"\"", "0", "1", "0", "0", "255", "255", "255", "0.5", "0.5", "0", "0"}));
    EXPECT_EQ(literals(layer->call("get_layout_string", {"design", "dark"})), std::vector<std::string>{"\"\""});
    EXPECT_EQ(literals(layer->call("get_layout_int", {"design", "norm"})), std::vector<std::string>{"0"});
}

TEST_F(ScreenTables, StartUpFindsEveryTextOfTheseTables) {
    for (const std::string& line : layer->host.lines) {
        if (line.find("Can't find k:") == std::string::npos) continue;
        // The screen name is matched with its trailing underscore, so a missing key such as
        // "layout_chat_text3" counts against "chat". Missing texts of screens outside this list do
        // not fail the test.
        for (const char* screen : {"chat", "common", "loading", "map", "notification", "task", "team", "vip", "guild",
                                   "social", "guide"})
            EXPECT_EQ(line.find(std::string("layout_") + screen + "_"), std::string::npos) << line;
    }
}

TEST(ScreenModuleText, TheDesignModuleKeepsItsGuardAndLoadsNoTexts) {
    const std::string design = read_file(shipped_content() / "layout" / "layout_design.tbl");
    EXPECT_EQ(design.find("require"), std::string::npos);
    EXPECT_EQ(design.find("text.get"), std::string::npos);
    // The guard must run before the assignment of the new table. A missing guard gives npos, the
    // largest position, and fails the comparison as well.
    EXPECT_LT(design.find("layout_design = init_table_safely(layout_design)\n"), design.find("layout_design = {"));
    for (const char* screen : {"chat", "common", "loading", "map", "notification", "task", "team", "vip", "guild",
                               "social", "guide"}) {
        const std::string text = read_file(shipped_content() / "layout" / (std::string("layout_") + screen + ".tbl"));
        // The newlines on both sides make this match a whole line, not a mention inside another
        // statement.
        const std::size_t req = text.find("\nrequire \"data/text\"\n");
        EXPECT_NE(req, std::string::npos) << screen;
        // The text lookups run while the table is being built, so the text table has to be loaded
        // before that statement.
        EXPECT_LT(req, text.find(std::string("\nlayout_") + screen + " = {")) << screen;
        EXPECT_EQ(text.find("init_table_safely"), std::string::npos) << screen;
    }

    // the design module runs without the text table
    TempContent content;
    // The folder is made first because copy_file does not create missing parent directories. The
    // design module is the only one copied into it.
    std::filesystem::create_directories(content.dir / "layout");
    std::filesystem::copy_file(shipped_content() / "layout" / "layout_design.tbl",
                               content.dir / "layout" / "layout_design.tbl");
    Layer layer(content.dir);
    layer.rt->load("layout/layout_design");
    EXPECT_FALSE(layer.rt->loaded("data/text"));
    // Reading a known value shows that the module ran through to its table, not merely that
    // loading it did not pull in the texts.
    EXPECT_EQ(at(layer.rt->global("layout_design"), {"color", "dark", "r"}), Value(80));
}

TEST(ScreenModuleText, IsTheOutputOfItsGenerator) {
    // A shell lookup returns non-zero when the interpreter is absent; the test is then skipped,
    // not failed.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed: the generated screen modules cannot be compared with "
                        "tools/screens/generate.py (scripts/install-deps.sh installs it)";
    const auto [status, out] = run_in_repository("python3 tools/screens/generate.py --check");
    EXPECT_EQ(status, 0) << out;
}

// A reload builds every table anew with the same content; the design table keeps none of what was
// added to it, although it passes the old table through its guard first.
TEST(ScreenReload, GivesNewTablesWithTheSameContent) {
    Layer layer;
    layer.start();
    // Holding the old tables across the reload keeps them available for comparison with the new
    // ones.
    const Value chat = layer.rt->global("layout_chat");
    const Value design = layer.rt->global("layout_design");
    design.table()->set(Value("added"), Value(1));
    // One mark goes on the top level and one inside the color kind, so a reload that made a new
    // outer table but reused the old kind tables would be noticed.
    at(design, {"color"}).table()->set(Value("extra"), Value(Table::make()));
    layer.call("reload_client_data");
    const Value chat2 = layer.rt->global("layout_chat");
    const Value design2 = layer.rt->global("layout_design");
    // This compares identity, not content: the new table must be a different one although its
    // literal text, checked below, is the same.
    EXPECT_NE(chat2, chat);
    EXPECT_NE(design2, design);
    EXPECT_EQ(literal_text(chat2), literal_text(chat));
    EXPECT_TRUE(at(design2, {"added"}).is_nil());
    EXPECT_TRUE(at(design2, {"color", "extra"}).is_nil());
    // Had "extra" survived, the color kind would count 2.
    EXPECT_EQ(screens::kind_counts(layer, "design").at("color"), 1u);
    // The first value is r, so the getter reads 80 from the table that the reload put in place.
    EXPECT_EQ(literal_text(layer.call("get_layout_color", {"design", "dark"})[0]), "80");
}

}  // namespace
}  // namespace gamelayer::testing

namespace gamelayer::testing {
namespace {

// The getters answer through the console host; the chat table has no label kind, so a label read
// under "chat" prints every default.
TEST(ScreenConsole, RunPrintsTheFieldsOfAnElement) {
    // The second argument is the console input, one call per line; each is expected to give one
    // answer line.
    const auto [status, out] = run_executable(
        {"run"}, "call get_layout_label \"chat\" \"input\"\ncall get_layout_edit_box \"chat\" \"input\"\n"
                 "call get_layout_string \"chat\" \"chatFontName\"\n");
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> answers;
    for (const std::string& line : split_lines(out))
        if (line.rfind("=> ", 0) == 0) answers.push_back(line);
    // The answers are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(answers.size(), 3u) << out;
    EXPECT_EQ(answers[0], "=> \"\"\t\"\"\t0\t1\t0\t0\t255\t255\t255\t0.5\t0.5\t0\t0");
    // The edit box starts with path, lenmax and text. The prefix ends at the opening quote of the
    // text, so its wording is left open.
    EXPECT_EQ(answers[1].rfind("=> \"bg_liaotiankuang.png\"\t30\t\"", 0), 0u) << answers[1];
    // Fourteen fields are separated by thirteen tabs.
    EXPECT_EQ(std::count(answers[1].begin(), answers[1].end(), '\t'), 13);
    EXPECT_EQ(answers[2], "=> \"Arial\"");
}

}  // namespace
}  // namespace gamelayer::testing
