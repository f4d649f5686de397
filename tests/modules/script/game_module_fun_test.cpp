// The shared data store gdtolvik: modules, sub-modules, the dot and write rules, the sorted walk,
// the id text, the save format and load_module.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"
#include "support/table_shapes.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// A runtime with the start-up module, the store and the event listener loaded, nothing else.
struct StoreTest : ::testing::Test {
    Layer layer;
    TempContent files;
    void SetUp() override {
        layer.rt->start();
        // The store has to exist before the listener module runs, because that module places its
        // listener in gdtolvik.
        layer.rt->load("script/game_module_fun");
        layer.rt->load("script/event_listener");
    }
    // Calls a store operation through the global gdtolvik, looked up by name on each call, so it
    // follows the store when a test replaces it.
    Values op(std::string_view name, const Values& args = {}) { return layer.call("gdtolvik." + std::string(name), args); }
    // For operations that return exactly one value. A wrong count fails the test but does not end
    // it; an empty result is then read as nil.
    Value one(std::string_view name, const Values& args = {}) {
        const Values r = op(name, args);
        EXPECT_EQ(r.size(), 1u) << name;
        return r.empty() ? Value() : r[0];
    }
    // Gives direct access to the table, past the store's own checks, which tests use to plant
    // damaged contents. It must not be used between clear_all and the next load, when the global
    // is nil.
    Table& store() { return *layer.rt->global("gdtolvik").table(); }
    std::string path(std::string_view name) { return (files.dir / name).string(); }
};

// A dot in a text key, sub-module name or id becomes an underscore on writing and on reading, so
// both spellings reach the same entry.
TEST_F(StoreTest, DotRuleOnKeysSubModulesAndIdsButNotModulesOrNumbers) {
    op("set_data", {"m", "a.b", 1});
    EXPECT_EQ(one("get_data", {"m", "a.b"}), Value(1));
    EXPECT_EQ(one("get_data", {"m", "a_b"}), Value(1));
    // Reads the table directly to show that the key is stored as "a_b"; the two reads above would
    // also pass if both spellings were kept.
    EXPECT_TRUE(store().get("m").table()->get("a_b").is_number());

    op("set_sub_data", {"m", "s.t", "x.y", "k.v", 2});
    // Mixes the two spellings across the three names, since the rule applies to each name
    // separately.
    const struct {
        const char *sub, *id, *key;
    } reads[] = {{"s.t", "x.y", "k.v"}, {"s_t", "x_y", "k_v"}, {"s.t", "x_y", "k.v"}, {"s_t", "x.y", "k_v"}};
    for (const auto& r : reads) EXPECT_EQ(one("get_sub_data", {"m", r.sub, r.id, r.key}), Value(2)) << r.sub << r.id << r.key;
    // The size is 1 because "x.y" and "x_y" are one record, not two.
    EXPECT_EQ(one("get_sub_size", {"m", "s.t"}), Value(1));
    EXPECT_EQ(one("get_sub_id_vector", {"m", "s.t"}), Value("x_y|"));

    // Cleared with dots and read back with underscores: the clears must follow the same rule as
    // the writes, or records would stay behind.
    op("clear_sub_data", {"m", "s.t", "x.y"});
    EXPECT_TRUE(one("get_sub_data", {"m", "s_t", "x_y", "k_v"}).is_nil());
    EXPECT_EQ(one("get_sub_size", {"m", "s_t"}), Value(0));
    op("set_sub_data", {"m", "s.t", "x.y", "k.v", 2});
    op("clear_sub_all", {"m", "s.t"});
    EXPECT_TRUE(store().get("m").table()->get("s_t").is_nil());

    // Module names are used unchanged.
    op("set_data", {"hero.x", "k", 3});
    EXPECT_TRUE(store().get("hero.x").is_table());
    EXPECT_TRUE(store().get("hero_x").is_nil());
    EXPECT_TRUE(one("get_data", {"hero_x", "k"}).is_nil());
    // Clearing "hero_x" must leave "hero.x" alone, because module names are not converted and
    // these are two different modules.
    op("clear_module", {"hero_x"});
    EXPECT_TRUE(store().get("hero.x").is_table());
    op("clear_module", {"hero.x"});
    EXPECT_TRUE(store().get("hero.x").is_nil());

    // Numbers never change, and never match texts.
    op("set_sub_data", {"n", 1.5, 2.5, 3.5, "v"});
    // The number 1.5 is stored as a number, so neither the text "1.5" nor "1_5" finds it.
    EXPECT_EQ(one("get_sub_data", {"n", 1.5, 2.5, 3.5}), Value("v"));
    EXPECT_TRUE(one("get_sub_data", {"n", "1_5", "2_5", "3_5"}).is_nil());
    EXPECT_TRUE(one("get_sub_data", {"n", "1.5", "2.5", "3.5"}).is_nil());
}

TEST_F(StoreTest, WriteWithAMissingOrFalsePartWritesNothing) {
    const Value absent, no(false);
    const Values full_data{"m", "k", 7};
    const Values full_sub{"m", "s", 1, "k", 7};
    // Replaces one part at a time with nil and then with false, on a fresh copy of a valid call,
    // so a failure points to the part that was let through.
    for (std::size_t i = 0; i < full_data.size(); ++i)
        for (const Value& bad : {absent, no}) {
            Values a = full_data;
            a[i] = bad;
            op("set_data", a);
            // Checks the module and not just the key: a refused write must not leave an empty
            // module table behind either.
            EXPECT_TRUE(store().get("m").is_nil()) << "set_data part " << i;
        }
    for (std::size_t i = 0; i < full_sub.size(); ++i)
        for (const Value& bad : {absent, no}) {
            Values a = full_sub;
            a[i] = bad;
            // The sub-module form has five parts, and a gap in any of them must stop the write
            // before the module or the sub-module is created.
            op("set_sub_data", a);
            EXPECT_TRUE(store().get("m").is_nil()) << "set_sub_data part " << i;
        }
    op("set_data", {"m"});  // too few arguments
    op("set_sub_data", {"m", "s", 1, "k"});
    EXPECT_TRUE(store().get("m").is_nil());

    // False never overwrites; 0 and "" are values like any other.
    op("set_data", {"m", "k", 5});
    // Because false is refused, a stored value cannot be switched off this way; the 5 stays.
    op("set_data", {"m", "k", false});
    EXPECT_EQ(one("get_data", {"m", "k"}), Value(5));
    op("set_data", {"m", "k", 0});
    EXPECT_EQ(one("get_data", {"m", "k"}), Value(0));
    op("set_data", {"m", "k", ""});
    EXPECT_EQ(one("get_data", {"m", "k"}), Value(""));
    op("set_sub_data", {"m", "s", 1, "k", 0});
    op("set_sub_data", {"m", "s", 1, "k", false});
    EXPECT_EQ(one("get_sub_data", {"m", "s", 1, "k"}), Value(0));
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST_F(StoreTest, MembersThatAreNotTablesAreReplacedOnTheNextWrite) {
    // Plants a number where the store expects a module table. Reads treat it as an empty module,
    // and the next write puts a table in its place.
    store().set(Value("m"), Value(5));
    EXPECT_TRUE(one("get_data", {"m", "k"}).is_nil());
    EXPECT_EQ(one("get_size", {"m"}), Value(0));
    op("set_data", {"m", "k", 1});
    EXPECT_EQ(one("get_data", {"m", "k"}), Value(1));

    // "s" is an ordinary key of the module here, so the sub-module operations find text under that
    // name. They count it as empty until set_sub_data replaces it.
    op("set_data", {"m", "s", "not a table"});
    EXPECT_EQ(one("get_sub_size", {"m", "s"}), Value(0));
    EXPECT_EQ(one("get_sub_id_vector", {"m", "s"}), Value(""));
    op("set_sub_data", {"m", "s", 4, "k", "v"});
    EXPECT_EQ(one("get_sub_data", {"m", "s", 4, "k"}), Value("v"));

    op("set_sub_data", {"m", "s", 5, "k", "v"});
    // Damages a single record from outside, so the repair on the next write can be checked one
    // level further down.
    store().get("m").table()->get("s").table()->set(Value(5), Value("a record that is no table"));
    EXPECT_TRUE(one("get_sub_data", {"m", "s", 5, "k"}).is_nil());
    op("set_sub_data", {"m", "s", 5, "k2", "w"});
    EXPECT_EQ(one("get_sub_data", {"m", "s", 5, "k2"}), Value("w"));
    EXPECT_EQ(one("get_sub_data", {"m", "s", 4, "k"}), Value("v"));  // the other record is untouched
}

TEST_F(StoreTest, ReadsOfAbsentPartsGiveNothingAndCountsGiveZero) {
    op("set_sub_data", {"m", "s", 1, "k", "v"});
    op("set_data", {"m", "x", 1});
    // Each list breaks a different step of the path: module, sub-module, id or key. "x" holds the
    // number 1 where a sub-module is expected, and the short lists leave out trailing arguments.
    const Values reads[] = {{"nope", "s", 1, "k"}, {"m", "nope", 1, "k"}, {"m", "s", 2, "k"}, {"m", "s", 1, "nope"},
                            {"m", "x", 1, "k"},    {},                    {"m", "s", 1},      {"m", "s", Value(), "k"}};
    for (const Values& r : reads) EXPECT_TRUE(one("get_sub_data", r).is_nil());
    EXPECT_TRUE(one("get_data", {"nope", "k"}).is_nil());
    EXPECT_TRUE(one("get_data", {"m"}).is_nil());
    // Counts the module's direct entries, the sub-module "s" and the key "x"; the records inside
    // "s" are not added.
    EXPECT_EQ(one("get_size", {"m"}), Value(2));
    EXPECT_EQ(one("get_size", {"nope"}), Value(0));
    EXPECT_EQ(one("get_size", {}), Value(0));
    EXPECT_EQ(one("get_sub_size", {"m", "nope"}), Value(0));
    EXPECT_EQ(one("get_sub_id_vector", {"nope", "s"}), Value(""));
    // Clears of absent parts do nothing.
    op("clear_sub_data", {"nope", "s", 1});
    op("clear_sub_data", {"m", "nope", 1});
    op("clear_sub_all", {"nope", "s"});
    op("clear_module", {"nope"});
    op("clear_sub_data", {"m", "x", 1});  // "x" is no table
    EXPECT_EQ(one("get_sub_data", {"m", "s", 1, "k"}), Value("v"));
    EXPECT_TRUE(layer.host.errors.empty());
}

// pairs_by_keys returns a function that gives the next key and value on each call and nothing once
// the keys are used up.
TEST_F(StoreTest, SortedWalkAndIdText) {
    TableRef t = Table::make();
    for (const Value& k : {Value("a"), Value(10), Value("_x"), Value(2), Value("B"), Value(-3), Value(1.5), Value("")})
        t->set(k, Value(true));
    const Value walk = one("pairs_by_keys", {Value(t)});
    ASSERT_TRUE(walk.is_function());
    std::vector<Value> keys;
    for (;;) {
        const Values r = walk.function()->call(*layer.rt, {});
        // The end is an empty result, not a nil value, because a removed key may still be yielded
        // with nil.
        if (r.empty()) break;
        ASSERT_EQ(r.size(), 2u);
        keys.push_back(r[0]);
    }
    // Numbers come first in rising order, then texts by their bytes: the empty text, "B" (66), "_"
    // (95), "a" (97). Upper case therefore sorts before lower case.
    EXPECT_EQ(keys, (std::vector<Value>{-3, 1.5, 2, 10, "", "B", "_x", "a"}));
    EXPECT_TRUE(walk.function()->call(*layer.rt, {}).empty());  // stays at the end

    const struct {
        std::vector<Value> ids;
        const char* text;
    } cases[] = {
        {{10, 1, 2}, "1|2|10|"},
        {{"a.b", 2}, "2|a_b|"},
        {{"b", "a", 0.5, -1}, "-1|0.5|a|b|"},
        {{100000000000000.0}, "1e+14|"},
    };
    for (const auto& c : cases) {
        // Without this, the ids of the case before would appear in the next text.
        op("clear_module", {"ids"});
        for (const Value& id : c.ids) op("set_sub_data", {"ids", "s", id, "k", 1});
        // The ids follow the sorted walk and each one, the last included, is followed by "|": 10,
        // 1, 2 gives "1|2|10|". The id "a.b" shows its stored form "a_b".
        EXPECT_EQ(one("get_sub_id_vector", {"ids", "s"}), Value(c.text));
        EXPECT_EQ(one("get_sub_size", {"ids", "s"}), Value(static_cast<double>(c.ids.size())));
    }
}

TEST_F(StoreTest, WalkerTakesKeysAtTheStartAndValuesAtEachStep) {
    TableRef t = Table::make();
    t->set(Value(1), Value("one"));
    t->set(Value(2), Value("two"));
    t->set(Value(3), Value("three"));
    // The key list is taken here, before the changes below. A caller may therefore change the
    // table while walking it without upsetting the walk.
    const Value walk = one("pairs_by_keys", {Value(t)});
    t->set(Value(0), Value("added"));  // not yielded
    EXPECT_EQ(walk.function()->call(*layer.rt, {}), (Values{1, "one"}));
    t->set(Value(2), Value());           // removed: still yielded, with nothing
    t->set(Value(3), Value("changed"));  // the value at the time it is yielded
    // Key 2 was in the list at the start, so it is still yielded although its value is gone; loops
    // over the walker have to expect nil values.
    EXPECT_EQ(walk.function()->call(*layer.rt, {}), (Values{2, Value()}));
    EXPECT_EQ(walk.function()->call(*layer.rt, {}), (Values{3, "changed"}));
    EXPECT_TRUE(walk.function()->call(*layer.rt, {}).empty());

    // Something that is not a table still gives a callable walker, one that ends at once, so
    // callers need no check of their own.
    const Value empty_walk = one("pairs_by_keys", {"not a table"});
    EXPECT_TRUE(empty_walk.function()->call(*layer.rt, {}).empty());
}

TEST_F(StoreTest, SpaceString) {
    // The count is cut to a whole number, so 2.7 gives two tabs. Nil, text, NaN and negative
    // counts give an empty text without an error; only 1e308 and infinity are logged.
    const struct {
        Value n;
        const char* text;
    } cases[] = {{Value(), ""}, {0, ""}, {1, "\t"}, {3, "\t\t\t"}, {2.7, "\t\t"}, {-2, ""}, {"x", ""},
                 {1e308, ""}, {std::numeric_limits<double>::infinity(), ""}, {std::nan(""), ""}};
    for (const auto& c : cases) EXPECT_EQ(one("get_space_string", {c.n}), Value(c.text)) << plain_text(c.n);
    // A count no indent can have is refused with one error line instead of a huge allocation.
    EXPECT_EQ(layer.host.lines_with("error: get_space_string, count too large:").size(), 2u);
}

TEST_F(StoreTest, SavedModuleBytes) {
    op("set_data", {"userData", "name", "Lý \"Tiểu\" Long"});
    op("set_data", {"userData", "level", 12});
    op("set_data", {"userData", "rate", 0.5});
    op("set_data", {"userData", "on", true});
    op("set_sub_data", {"userData", "data_depend_pid", 20001, "music.volume", 80});
    op("set_sub_data", {"userData", "data_depend_pid", 20001, "already_enter_game", 1});
    // The value holds a backslash and a line break; both have to be escaped so that the saved text
    // stays on one line and reads back unchanged.
    op("set_sub_data", {"userData", "data_depend_pid", 3, "x", "a\\b\nc"});
    op("set_data", {"userData", 2, "second"});
    op("save_module", {"userData", path("userData.tbl")});
    // Entries follow the sorted walk at every depth: number keys in brackets come before names,
    // and 3 comes before 20001 although it was written later. "music.volume" appears as
    // music_volume, quotes are escaped, and the non-ASCII letters are written as they are.
    EXPECT_EQ(read_file(path("userData.tbl")),
              "userData = init_table_safely(userData)\n"
              "userData = {\n"
              "\t[2] = \"second\",\n"
              "\tdata_depend_pid = {\n"
              "\t\t[3] = {\n"
              "\t\t\tx = \"a\\\\b\\nc\",\n"
              "\t\t},\n"
              "\t\t[20001] = {\n"
              "\t\t\talready_enter_game = 1,\n"
              "\t\t\tmusic_volume = 80,\n"
              "\t\t},\n"
              "\t},\n"
              "\tlevel = 12,\n"
              "\tname = \"Lý \\\"Tiểu\\\" Long\",\n"
              "\ton = true,\n"
              "\trate = 0.5,\n"
              "}\n");
    EXPECT_TRUE(layer.host.errors.empty());

    // A second save replaces the file; an absent module writes the head line alone.
    op("save_module", {"nothing", path("userData.tbl")});
    // Nothing of the longer first save may remain after the head line, so the file is replaced and
    // not overwritten in place.
    EXPECT_EQ(read_file(path("userData.tbl")), "nothing = init_table_safely(nothing)\n");
}

TEST_F(StoreTest, SavedModuleReadsBackAsSaved) {
    // Values that a short decimal form would change: 1/3 needs 17 digits, 9007199254740993 lies
    // just above 2^53 and is already rounded in the source, and 5e-324 is the smallest positive
    // double.
    const double numbers[] = {0.1, 1.0 / 3, 123456789012345678.0, 1e300, -2.5e-300, 9007199254740993.0, 5e-324,
                              std::numeric_limits<double>::infinity()};
    const Value texts[] = {"quote \" here", "back\\slash", "line\nbreak", "tab\tand\rreturn", "", "\\n literal"};
    // None of these can stand as a bare name: spaces, a dash, a reserved word, a leading digit.
    // The last two would close the key or start a new statement if they were written without
    // quoting.
    const Value keys[] = {"a b", "x-y", "end", "1abc", "tab\tkey", "名字", "\"]=1 os.exit() --", "k\nx = 1"};
    for (std::size_t i = 0; i < std::size(numbers); ++i) op("set_sub_data", {"saved", "numbers", i + 1, "v", numbers[i]});
    for (std::size_t i = 0; i < std::size(texts); ++i) op("set_sub_data", {"saved", "texts", i + 1, "v", texts[i]});
    for (std::size_t i = 0; i < std::size(keys); ++i) op("set_sub_data", {"saved", "keys", keys[i], keys[i], i});
    op("set_sub_data", {"saved", "numbers", 99, 0.25, 123456.789});  // a number key holding a fraction
    // Holds on to the table itself, so its contents can still be compared after clear_module has
    // taken it out of the store.
    const TableRef saved = store().get("saved").table_ref();

    op("save_module", {"saved", path("saved.tbl")});
    EXPECT_TRUE(layer.host.errors.empty());
    // Takes the module out of the store before the file is read, so what the checks below find can
    // only come from the saved text.
    op("clear_module", {"saved"});
    run_module_text(*layer.rt, read_file(path("saved.tbl")), "saved.tbl");
    // Running the saved text only sets the global table "saved"; load_module is the step that puts
    // it into the store.
    op("load_module", {"saved"});
    const Value back = store().get("saved");
    ASSERT_TRUE(back.is_table());
    EXPECT_EQ(back.table(), layer.rt->global("saved").table());  // the very global table, not a copy
    // The two are different tables, so the comparison goes by their written contents.
    EXPECT_EQ(literal_text(back), literal_text(Value(saved)));
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(one("get_sub_data", {"saved", "numbers", i + 1, "v"}).number(), numbers[i]) << i;
    EXPECT_EQ(one("get_sub_data", {"saved", "numbers", 99, 0.25}), Value(123456.789));
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(one("get_sub_data", {"saved", "texts", i + 1, "v"}), texts[i]) << i;
    for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(one("get_sub_data", {"saved", "keys", keys[i], keys[i]}), Value(i)) << i;
    // Nothing else came into being while the saved file ran.
    EXPECT_TRUE(layer.rt->global("os").is_nil());
    // The keys "\"]=1 os.exit() --" and "k\nx = 1" would have created these globals if the file
    // had read them as code.
    EXPECT_TRUE(layer.rt->global("x").is_nil());
}

TEST_F(StoreTest, SavingAnAbsentModuleRunsAsAnEmptyOrKeptTable) {
    op("save_module", {"absent", path("absent.tbl")});
    const std::string text = read_file(path("absent.tbl"));
    // The head line alone must leave a usable table: init_table_safely gives an empty one when the
    // global is missing.
    run_module_text(*layer.rt, text, "absent.tbl");
    ASSERT_TRUE(layer.rt->global("absent").is_table());
    EXPECT_TRUE(layer.rt->global("absent").table()->empty());
    layer.rt->global("absent").table()->set(Value("kept"), Value(1));
    // Run a second time with the table present, the same line keeps it and its contents instead of
    // starting afresh.
    run_module_text(*layer.rt, text, "absent.tbl");
    EXPECT_EQ(layer.rt->lookup("absent.kept"), Value(1));
}

TEST_F(StoreTest, SaveFaultsAreReportedAndWriteNothing) {
    // A table that holds itself.
    op("set_sub_data", {"loop", "s", 1, "k", 1});
    Table& record = *store().get("loop").table()->get("s").table()->get(1).table();
    // Closes a circle from the module through "s" and record 1 back to the module, which a plain
    // recursive save would follow without end.
    record.set(Value("back"), store().get("loop"));
    op("save_module", {"loop", path("loop.tbl")});
    ASSERT_EQ(layer.host.errors.size(), 1u);
    EXPECT_EQ(plain_text(layer.host.errors[0][1]), "loop");
    // The fault is found before a file is created, so not even an empty one is left.
    EXPECT_FALSE(std::filesystem::exists(path("loop.tbl")));
    // Opens the circle again, so the faults that follow come from the path alone.
    record.set(Value("back"), Value());

    // A path that cannot be opened: one line naming it.
    layer.host.clear();
    const std::string bad = path("no/such/folder/x.tbl");
    op("save_module", {"loop", bad});
    ASSERT_EQ(layer.host.errors.size(), 1u);
    EXPECT_EQ(layer.host.errors[0][1], Value(bad));
    layer.host.clear();
    op("write_table", {"loop", store().get("loop"), Value()});
    // A file name given to the system ends at its first NUL byte, so this path would otherwise
    // create a file called "nul". The last check of this block looks for exactly that file.
    std::string with_nul = path("nul");
    with_nul += '\0';
    with_nul += ".tbl";
    // Together with the nil path before it, this makes the two expected errors.
    op("write_table", {"loop", store().get("loop"), Value(with_nul)});
    EXPECT_EQ(layer.host.errors.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(path("nul")));

    // A name that cannot start a statement of the saved file.
    layer.host.clear();
    // The name becomes the start of a statement in the saved file, so a dash, a line break, a
    // reserved word and a number are each refused with one error line.
    for (const Value& name : {Value("my-mod"), Value("a\nos = 1"), Value("end"), Value(7)}) {
        TableRef t = Table::make();
        t->set(Value("k"), Value(1));
        op("write_table", {name, Value(t), path("named.tbl")});
    }
    EXPECT_EQ(layer.host.errors.size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(path("named.tbl")));
}

TEST_F(StoreTest, FunctionValuesAreLeftOut) {
    TableRef t = Table::make();
    // A function has no saved form, so its entry is skipped while the rest of the table is still
    // written.
    t->set(Value("f"), layer.rt->lookup("gdtolvik.get_data"));
    t->set(Value("k"), Value(1));
    // A nil name falls back to gdTable, in the head line as well as the body.
    op("write_table", {Value(), Value(t), path("f.tbl")});
    EXPECT_EQ(read_file(path("f.tbl")), "gdTable = init_table_safely(gdTable)\ngdTable = {\n\tk = 1,\n}\n");
}

// Keys of every kind the store can hold: those with a module-text form read back, tables and functions
// as keys are left out, and the rest of the module still loads.
TEST_F(StoreTest, KeysOfEveryKindSaveToAFileThatLoads) {
    const double inf = std::numeric_limits<double>::infinity();
    const Value keyed_by_fn = layer.rt->lookup("gdtolvik.get_data");
    op("set_data", {"kinds", inf, "big"});
    op("set_data", {"kinds", -inf, "small"});
    op("set_data", {"kinds", true, "yes"});
    op("set_data", {"kinds", Value(Table::make()), "by table"});
    op("set_data", {"kinds", keyed_by_fn, "by function"});
    op("set_data", {"kinds", "k", 1});
    op("set_sub_data", {"kinds", "s", inf, "v", 2});
    op("save_module", {"kinds", path("kinds.tbl")});
    // Infinity is written as 1e9999, which is too large for a double and so reads back as
    // infinity. true sorts after numbers and texts, and the entries keyed by a table or a function
    // are missing.
    EXPECT_EQ(read_file(path("kinds.tbl")),
              "kinds = init_table_safely(kinds)\n"
              "kinds = {\n"
              "\t[-1e9999] = \"small\",\n"
              "\t[1e9999] = \"big\",\n"
              "\tk = 1,\n"
              "\ts = {\n"
              "\t\t[1e9999] = {\n"
              "\t\t\tv = 2,\n"
              "\t\t},\n"
              "\t},\n"
              "\t[true] = \"yes\",\n"
              "}\n");
    run_module_text(*layer.rt, read_file(path("kinds.tbl")), "kinds.tbl");
    const Value back = layer.rt->global("kinds");
    ASSERT_TRUE(back.is_table());
    EXPECT_EQ(back.table()->get(Value(inf)), Value("big"));
    EXPECT_EQ(back.table()->get(Value(-inf)), Value("small"));
    EXPECT_EQ(back.table()->get(Value(true)), Value("yes"));
    EXPECT_EQ(back.table()->get("k"), Value(1));
    // Seven entries went in, counting the sub-module "s"; the two with a table or function as key
    // are left out, which leaves five.
    EXPECT_EQ(back.table()->size(), 5u);
    op("clear_module", {"kinds"});
    op("load_module", {"kinds"});
    EXPECT_EQ(one("get_sub_data", {"kinds", "s", inf, "v"}), Value(2));
}

TEST_F(StoreTest, HeadAndBodyWriteToAnOpenFile) {
    std::string written;
    TableRef file = Table::make();
    // Stands in for an open file: a table whose "write" receives the table itself first and the
    // text second. The function captures a plain pointer, so the table does not come to own itself
    // through its own entry.
    file->set(Value("write"), Value(make_function("file.write", [&written, file_ptr = file.get()](Runtime&, const Values& a) -> Values {
                  EXPECT_EQ(arg(a, 0).table(), file_ptr);
                  written += arg(a, 1).str();
                  return {};
              })));
    TableRef t = Table::make();
    t->set(Value("a.b"), Value(1));
    // Head and body take the same default name gdTable, so the two parts still fit together when
    // no name is given.
    op("write_table_head", {Value(), Value(file)});
    op("write_table_body", {Value(), Value(t), Value(file)});
    // The depth 2 indents the name and the closing brace by two tabs and the entries by three, and
    // ends the table with a comma because it sits inside another one.
    op("write_table_body", {"[3]", Value(t), Value(file), 2});
    op("write_table_head", {"x"});            // no file: nothing
    op("write_table_body", {"x", Value(t)});  // no file: nothing
    op("write_table_body", {"x", Value(), Value(file)});  // no table: nothing
    EXPECT_EQ(written,
              "gdTable = init_table_safely(gdTable)\n"
              "gdTable = {\n\ta_b = 1,\n}\n"
              "\t\t[3] = {\n\t\t\ta_b = 1,\n\t\t},\n");
}

// The store's operations and its listener live in the same table as the modules, so a module with
// one of their names would overwrite them. The operations that change the store refuse such names.
TEST_F(StoreTest, ModuleNamesOfTheStoreItselfAreRefused) {
    const char* const names[] = {"set_data", "get_data", "set_sub_data", "dispatcher_event", "clear_all",
                                 "pairs_by_keys", "event_listener_in_lua"};
    const Value listener = store().get("event_listener_in_lua");
    for (const char* name : names) {
        const Value before = store().get(name);
        const struct {
            const char* op;
            Values args;
        } writes[] = {{"set_data", {name, "k", 1}},
                      {"set_sub_data", {name, "s", 1, "k", 1}},
                      {"clear_module", {name}},
                      {"clear_sub_all", {name, "on_tk_event"}},
                      {"load_module", {name}}};
        // Gives load_module something it could take over; without it the call would change nothing
        // anyway and the refusal would not be tested.
        layer.rt->set_global(name, Value(Table::make()));  // a global table load_module would adopt
        for (const auto& w : writes) {
            layer.host.clear();
            op(w.op, w.args);
            // Exactly one line for each refused call, so a refusal is reported without repeating
            // itself.
            EXPECT_EQ(layer.host.errors.size(), 1u) << w.op << " " << name;
            EXPECT_EQ(store().get(name), before) << w.op << " " << name;
        }
        // Takes the planted global away again before the next name is tried.
        layer.rt->set_global(name, Value());
    }
    EXPECT_EQ(store().get("event_listener_in_lua"), listener);
    EXPECT_TRUE(listener.table()->get("on_tk_event").is_function());
    op("set_data", {"m", "k", 1});
    // set_data and get_data were among the names tried, so a working write and read show that both
    // are still in place.
    EXPECT_EQ(one("get_data", {"m", "k"}), Value(1));
}

TEST_F(StoreTest, LoadModuleAdoptsAGlobalTableByItsPlainName) {
    TableRef hero = Table::make();
    hero->set(Value("level"), Value(30));
    layer.rt->set_global("hero", Value(hero));
    op("load_module", {"hero"});
    // Compares addresses: load_module takes the global table itself, so the store and the global
    // name share it from then on.
    EXPECT_EQ(store().get("hero").table(), hero.get());
    EXPECT_EQ(one("get_data", {"hero", "level"}), Value(30));
    op("set_data", {"hero", "job", 2});
    EXPECT_EQ(hero->get("job"), Value(2));  // not a copy

    TableRef a = Table::make();
    a->set(Value("b"), Value(Table::make()));
    layer.rt->set_global("a", Value(a));
    // The table a really has an entry "b", so nothing being loaded shows that the dot is taken as
    // part of the name.
    op("load_module", {"a.b"});  // a plain name: no path is followed
    EXPECT_TRUE(store().get("a.b").is_nil());
    layer.rt->set_global("n", Value(5));
    // A global that is no table and a global that is missing are both passed over, and the store
    // gains no entry for either.
    op("load_module", {"n"});  // not a table: nothing changes
    op("load_module", {"missing"});
    EXPECT_TRUE(store().get("n").is_nil());
    EXPECT_TRUE(store().get("missing").is_nil());
}

TEST_F(StoreTest, ClearAllRemovesTheStoreUntilTheModuleRunsAgain) {
    op("set_data", {"m", "k", 1});
    // Keeps the old table alive, so its address cannot be given to the new store and the
    // comparison of addresses below means something.
    const TableRef old = layer.rt->global("gdtolvik").table_ref();
    op("clear_all");
    // clear_all removes the whole global, operations included, so no gdtolvik call can work until
    // the module has run again.
    EXPECT_TRUE(layer.rt->global("gdtolvik").is_nil());
    layer.rt->reload("script/game_module_fun");
    const Value fresh = layer.rt->global("gdtolvik");
    ASSERT_TRUE(fresh.is_table());
    EXPECT_NE(fresh.table(), old.get());
    EXPECT_TRUE(one("get_data", {"m", "k"}).is_nil());
    // The new store starts with an empty listener table; the real listener is connected only when
    // its own module runs again.
    EXPECT_TRUE(fresh.table()->get("event_listener_in_lua").table()->empty());
    layer.rt->reload("script/event_listener");
    EXPECT_EQ(fresh.table()->get("event_listener_in_lua"), layer.rt->global("gdeventlistener"));
}

TEST_F(StoreTest, DispatcherEventCallsTheListenerOnlyWhenItHasAFunction) {
    std::vector<Value> seen;
    const auto recorder = [&seen](Runtime& rt, const Values& a) -> Values {
        seen.push_back(arg(a, 0));
        // The listener may use the store during the call.
        rt.call("gdtolvik.set_data", {"seen", arg(a, 0), true});
        return {};
    };
    TableRef listener = Table::make();
    // Replaces the loaded listener with an empty one that the test fills step by step.
    store().set(Value("event_listener_in_lua"), Value(listener));
    op("dispatcher_event", {"msg_finish"});  // no on_tk_event
    // An on_tk_event that is no function counts as none: the event is dropped without an error.
    listener->set(Value("on_tk_event"), Value("not a function"));
    op("dispatcher_event", {"msg_finish"});
    store().set(Value("event_listener_in_lua"), Value());
    op("dispatcher_event", {"msg_finish"});  // no listener
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(layer.host.errors.empty());

    // From here on a real function is in place, and it writes to the store while dispatcher_event
    // is still running.
    listener->set(Value("on_tk_event"), Value(make_function("on_tk_event", recorder)));
    store().set(Value("event_listener_in_lua"), Value(listener));
    EXPECT_TRUE(op("dispatcher_event", {"ui_open"}).empty());
    EXPECT_EQ(seen, (std::vector<Value>{"ui_open"}));
    // The write made inside the listener is kept, so the store may be changed from within a
    // dispatch.
    EXPECT_EQ(one("get_data", {"seen", "ui_open"}), Value(true));
}

// Over the whole layer: a reload keeps the store, its modules, records and the listener.
TEST(StoreReload, KeepsModulesRecordsAndTheListener) {
    Layer layer;
    layer.start();
    const Value store = layer.get("gdtolvik");
    const Value listener = layer.get("gdeventlistener");
    ASSERT_TRUE(store.is_table());
    ASSERT_EQ(store.table()->get("event_listener_in_lua"), listener);
    // Kept to prove that the reload really ran: the store table stays the same object, but its
    // functions must be new ones.
    const Value get_before = store.table()->get("get_data");
    // One plain value and two kinds of records, so the reload is checked at each depth of the
    // store.
    layer.call("gdtolvik.set_data", {"hero", "level", 30});
    layer.call("gdtolvik.set_sub_data", {"event", "msg_finish", 1, "value_1", 280});
    layer.call("gdtolvik.set_sub_data", {"userData", "data_depend_pid", 20001, "already_enter_game", 1});

    layer.call("reload_client_data");
    EXPECT_EQ(layer.get("gdtolvik"), store);
    EXPECT_EQ(layer.get("gdeventlistener"), listener);
    EXPECT_EQ(store.table()->get("event_listener_in_lua"), listener);
    EXPECT_NE(store.table()->get("get_data"), get_before);  // the operations are defined anew
    EXPECT_EQ(layer.call("gdtolvik.get_data", {"hero", "level"}), (Values{30}));
    EXPECT_EQ(layer.call("gdtolvik.get_sub_data", {"event", "msg_finish", 1, "value_1"}), (Values{280}));
    EXPECT_EQ(layer.call("gdtolvik.get_sub_data", {"userData", "data_depend_pid", 20001, "already_enter_game"}), (Values{1}));
    EXPECT_EQ(layer.call("gdtolvik.get_sub_id_vector", {"userData", "data_depend_pid"}), (Values{"20001|"}));
}

}  // namespace

TEST_F(StoreTest, SavesRefuseWhatIsNotARegularFileWithoutBlocking) {
    op("set_data", {"m", "k", 1});
    const std::string fifo = path("pipe.tbl");
    // With no process at the reading end, a plain open for writing would hang the test here
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder.tbl"));
    op("save_module", {"m", fifo});  // opening a FIFO for writing waits for a reader that never comes
    op("save_module", {"m", path("folder.tbl")});
    ASSERT_EQ(layer.host.errors.size(), 2u);
    // The message names the reason, while the path follows as a separate value in the same error
    // entry.
    EXPECT_EQ(layer.host.errors[0][0], Value("gdtolvik.write_table, cannot open the file (not a regular file):"));
    EXPECT_EQ(layer.host.errors[1][1], Value(path("folder.tbl")));
    // A link to a regular file saves to that file and keeps the link.
    std::ofstream(path("target.tbl")) << "old\n";
    std::filesystem::create_symlink(path("target.tbl"), path("link.tbl"));
    op("save_module", {"m", path("link.tbl")});
    // Still the two errors from before: saving through the link added none.
    EXPECT_EQ(layer.host.errors.size(), 2u);
    // A save that put a new file at the given path would replace the link; the link has to remain
    // and its target has to change.
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.tbl")));
    EXPECT_EQ(read_file(path("target.tbl")), "m = init_table_safely(m)\nm = {\n\tk = 1,\n}\n");
}

TEST_F(StoreTest, ASaveThatFailsPartWayKeepsThePreviousFile) {
    op("set_data", {"m", "k", 1});
    op("save_module", {"m", path("m.tbl")});
    const std::string good = read_file(path("m.tbl"));
    // 65536 characters, far beyond the limit of 4096 bytes set below, so the save is sure to be
    // cut off.
    op("set_data", {"m", "long", std::string(1 << 16, 'x')});
    // A file size limit of 4 KB: the write stops part-way, as on a full disk.
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the save can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, since a process without
    // privileges could not raise it again.
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    op("save_module", {"m", path("m.tbl")});
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are put back before the assertions, because a failing ASSERT leaves the
    // function at once and later tests would run with the small limit.
    std::signal(SIGXFSZ, old_handler);
    ASSERT_EQ(layer.host.errors.size(), 1u);
    // rfind with position 0 tests for a beginning; the reason in parentheses is left open.
    EXPECT_EQ(layer.host.errors[0][0].str().rfind("gdtolvik.write_table, cannot write the file (", 0), 0u) << plain_text(layer.host.errors[0][0]);
    // The previous file must be whole, so the new text cannot have been written over it directly.
    EXPECT_EQ(read_file(path("m.tbl")), good);
    // Nothing is left beside it.
    std::size_t files_count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(files.dir)) ++files_count;
    // Only m.tbl may be in the folder; a half-written helper file would make the count 2.
    EXPECT_EQ(files_count, 1u);
    // With the limit lifted, the same save succeeds, which ties the earlier failure to the limit
    // and not to the data.
    op("save_module", {"m", path("m.tbl")});
    EXPECT_NE(read_file(path("m.tbl")), good);
}

TEST_F(StoreTest, OperationsWriteThroughTheGuardOfAGuardedModule) {
    TableRef hero = Table::make();
    hero->set(Value("level"), Value(30));
    layer.rt->set_global("hero", Value(hero));
    // After this, new keys on the table are refused while existing ones can still be changed.
    layer.call("disableTableNewIndexing", {Value(hero)});
    op("load_module", {"hero"});
    op("set_data", {"hero", "level", 31});  // present: written
    op("set_data", {"hero", "job", 2});     // absent: refused by the guard
    // The sub-module "skills" would be a new key of the guarded table, so the write stops there
    // and no record is created.
    op("set_sub_data", {"hero", "skills", 1, "k", 1});
    EXPECT_EQ(hero->get("level"), Value(31));
    EXPECT_TRUE(hero->get("job").is_nil());
    EXPECT_TRUE(hero->get("skills").is_nil());
    // One refusal for "job" and one for "skills"; changing "level" does not count.
    EXPECT_EQ(layer.host.forbidden, 2);
    EXPECT_EQ(layer.host.console, (std::vector<std::string>{"###try to add new index: \tjob", "###try to add new index: \tskills"}));
    // Although "level" holds a number and no sub-module, it is removed: the guard blocks adding
    // keys, not taking them away.
    op("clear_sub_all", {"hero", "level"});  // present: removed
    EXPECT_TRUE(hero->get("level").is_nil());
}

TEST_F(StoreTest, BodyNamesBelowDepthZeroAreWrittenKeysOnly) {
    std::string written;
    TableRef file = Table::make();
    file->set(Value("write"), Value(make_function("file.write", [&written](Runtime&, const Values& a) -> Values {
                  written += arg(a, 1).str();
                  return {};
              })));
    TableRef t = Table::make();
    t->set(Value("k"), Value(1));
    // Below depth zero the name is placed inside another table, so it has to be a single key. The
    // first two would add statements or entries of their own; "a b", "[]" and "end" are no valid
    // keys.
    for (const char* name : {"x = 1 }\nos = {", "[1] = 2, [3]", "a b", "[]", "end"})
        op("write_table_body", {name, Value(t), Value(file), 1});
    EXPECT_EQ(written, "");
    EXPECT_EQ(layer.host.errors.size(), 5u);
    // A number in brackets and a plain name are the two accepted forms, shown here at depth 1 with
    // one tab.
    op("write_table_body", {"[-2.5]", Value(t), Value(file), 1});
    op("write_table_body", {"sub", Value(t), Value(file), 1});
    EXPECT_EQ(written, "\t[-2.5] = {\n\t\tk = 1,\n\t},\n\tsub = {\n\t\tk = 1,\n\t},\n");
}

TEST_F(StoreTest, SavesDeeperThanTheReaderReadsOrTooLargeAreRefused) {
    op("set_data", {"m", "k", 1});
    op("save_module", {"m", path("m.tbl")});
    const std::string good = read_file(path("m.tbl"));
    // The module itself is one table and the chain adds 200, which makes 201, one more than the
    // reader accepts. Such a file could be written but never loaded.
    store().get("m").table()->set(Value("deep"), Value(chain(kMaxNesting)));
    op("save_module", {"m", path("m.tbl")});
    // A depth of about 61 is well within the limit, so here it is the length of the text that
    // stops the save: 33554432 bytes are 32 MB.
    store().get("m").table()->set(Value("deep"), Value(shared_twice(61)));
    op("save_module", {"m", path("m.tbl")});
    ASSERT_EQ(layer.host.errors.size(), 2u);
    EXPECT_EQ(layer.host.errors[0][0],
              Value("gdtolvik.write_table, the table is not written: the table would be saved 201 tables deep, deeper than "
                    "the 200 that read back:"));
    EXPECT_EQ(layer.host.errors[1][0],
              Value("gdtolvik.write_table, the table is not written: the saved table would be longer than 33554432 bytes:"));
    // Both refusals come before the file is touched, so the first save is still there unchanged.
    EXPECT_EQ(read_file(path("m.tbl")), good);
    // One level less reads back.
    store().get("m").table()->set(Value("deep"), Value(chain(kMaxNesting - 1)));
    // The module and a chain of 199 make exactly 200 tables, the deepest that is still accepted.
    op("save_module", {"m", path("m.tbl")});
    EXPECT_EQ(layer.host.errors.size(), 2u);
    // Clears the global first, so the table found afterwards can only come from the file.
    layer.rt->set_global("m", Value());
    run_module_file(*layer.rt, path("m.tbl"), "m.tbl");
    EXPECT_TRUE(layer.rt->global("m").is_table());
}

TEST_F(StoreTest, KeysTheDotRuleMakesOneAreNamedInOneLine) {
    TableRef t = Table::make();
    // "a.b" and "a_b" are separate keys in a table built by hand, but the dot rule gives both the
    // saved name a_b.
    t->set(Value("a.b"), Value(1));
    t->set(Value("a_b"), Value(2));
    t->set(Value("c"), Value(3));
    op("write_table", {"t", Value(t), path("t.tbl")});
    ASSERT_EQ(layer.host.errors.size(), 1u);
    // The error names both keys as they stand in the table, so the clash can be traced back to its
    // source.
    EXPECT_EQ(layer.host.errors[0],
              (Values{Value("gdtolvik.write_table, keys that the saved file holds as one key (the last value is kept):"),
                      Value("a.b"), Value("a_b")}));
    // Both lines are written in sorted order, "a.b" before "a_b" since "." has the smaller byte,
    // so on reading the 2 replaces the 1.
    EXPECT_EQ(read_file(path("t.tbl")), "t = init_table_safely(t)\nt = {\n\ta_b = 1,\n\ta_b = 2,\n\tc = 3,\n}\n");
}
