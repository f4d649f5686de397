// The loader: what each fill kind keeps across a reload, the guard, init_table_safely, errors while loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "support/fake_host.hpp"
#include "gamelayer/modules.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Pairs a temporary content directory with a layer that reads modules from it. `content` is
// declared first, so the layer is destroyed before the directory object it was built on.
struct FixtureLayer : ::testing::Test {
    TempContent content;
    std::unique_ptr<Layer> layer;
    // Kept apart from construction so that a test can write module files before the runtime
    // starts. `layer` is null until this has run.
    void make() {
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->start();
    }
};

}  // namespace

TEST_F(FixtureLayer, FillKindsAcrossAReload) {
    // One module fills its globals in different ways: row by row into the kept table, by a
    // constructor assigned over it, by an empty constructor, by init_table_safely alone, and
    // through a second name for one table.
    const char* first =
        "gdEntry = init_table_safely(gdEntry)\n"
        "gdEntry[1] = {id = 1, name = \"old\", extra = 5}\n"
        "gdEntry[2] = {id = 2}\n"
        "gdWhole = init_table_safely(gdWhole)\n"
        "gdWhole = {[1] = {id = 1}, [2] = {id = 2}}\n"
        "ItemID = init_table_safely(ItemID)\n"
        "ItemID = {}\n"
        "gdKept = init_table_safely(gdKept)\n"
        "gdAbbr = {zq = 1}\n"
        "EID = gdAbbr\n";
    content.write("data/fixture", first);
    make();
    Runtime& rt = *layer->rt;
    rt.load("data/fixture");
    // These values hold the tables of the first load, so the checks after the reload can compare
    // identity and still read the old gdWhole once its global points elsewhere.
    const Value entry = rt.global("gdEntry"), whole = rt.global("gdWhole"), kept = rt.global("gdKept");
    // Rows the host adds at run time.
    entry.table()->set(Value(99), Value("host row"));
    whole.table()->set(Value(99), Value("host row"));
    // Without a row here, the check for emptiness after the reload would pass even if nothing had
    // been reset.
    rt.global("ItemID").table()->set(Value(1), Value(1));
    kept.table()->set(Value("addNote"), Value(true));
    // The new text lacks row 2 and the field `extra`.
    content.write("data/fixture",
                  "gdEntry = init_table_safely(gdEntry)\n"
                  "gdEntry[1] = {id = 1, name = \"new\"}\n"
                  "gdWhole = init_table_safely(gdWhole)\n"
                  "gdWhole = {[1] = {id = 1}}\n"
                  "ItemID = init_table_safely(ItemID)\n"
                  "ItemID = {}\n"
                  "gdKept = init_table_safely(gdKept)\n"
                  "gdAbbr = {zq = 2}\n"
                  "EID = gdAbbr\n");
    rt.call("reload_script_data", {Value("data/fixture")});
    // Entry fill: same table, row 1 replaced whole, row 2 and the host's row survive.
    EXPECT_EQ(rt.global("gdEntry").table(), entry.table());
    // literal_text writes keys in sorted order, so the string does not depend on the order of the
    // fills. `extra` is gone because assigning gdEntry[1] replaces the row and does not merge into
    // it.
    EXPECT_EQ(literal_text(rt.global("gdEntry")), "{[1] = {id = 1, name = \"new\"}, [2] = {id = 2}, [99] = \"host row\"}");
    // Whole fill: a new table; the old holder keeps the old rows.
    EXPECT_NE(rt.global("gdWhole").table(), whole.table());
    EXPECT_EQ(literal_text(rt.global("gdWhole")), "{[1] = {id = 1}}");
    // Rows 1 and 2 of the first text plus the host's 99: the reload wrote nothing into the old
    // table.
    EXPECT_EQ(whole.table()->size(), 3u);
    // Reset: emptied.
    EXPECT_TRUE(rt.global("ItemID").table()->empty());
    // Kept through init_table_safely, with what the host placed in it.
    EXPECT_EQ(rt.global("gdKept").table(), kept.table());
    EXPECT_EQ(kept.table()->get("addNote"), Value(true));
    // Alias re-pointed to the new table.
    EXPECT_EQ(rt.global("EID").table(), rt.global("gdAbbr").table());
    // Both names would also agree if the reload had done nothing; the 2 shows that they share the
    // new table.
    EXPECT_EQ(rt.global("EID").table()->get("zq").number(), 2);
}

TEST_F(FixtureLayer, GuardRefusesAbsentKeysOnly) {
    content.write("data/guarded", "SceneProp = init_table_safely(SceneProp)\nSceneProp.scene_id = 1\nSceneProp[12] = 2\n");
    make();
    Runtime& rt = *layer->rt;
    rt.load("data/guarded");
    rt.call("disableTableNewIndexing", {rt.global("SceneProp")});
    rt.call("disableTableNewIndexing", {rt.global("SceneProp")});  // installing again changes nothing
    FakeHost& host = layer->host;
    // Drops what was recorded so far, since the console lines and the count below are compared
    // exactly.
    host.clear();
    content.write("data/reader",
                  "seen = SceneProp.scene_id\nmissing = SceneProp.nope\nmissing_number = SceneProp[13]\n"
                  "SceneProp.new_key = 5\nSceneProp.scene_id = 7\n");
    rt.load("data/reader");
    EXPECT_EQ(rt.global("seen").number(), 1);
    EXPECT_TRUE(rt.global("missing").is_nil());
    EXPECT_TRUE(rt.global("missing_number").is_nil());
    // Key 13 is absent while 12 is present, so number keys are guarded like names. An absent read
    // is reported and gives nil, and the module runs on.
    EXPECT_EQ(host.console, (std::vector<std::string>{"###try to access index: \tnope", "###try to access index: \t13",
                                                      "###try to add new index: \tnew_key"}));
    // Two absent reads and one absent write; the accesses to scene_id do not count. A second guard
    // stacked on the first could report each of them twice.
    EXPECT_EQ(host.forbidden, 3);
    EXPECT_FALSE(rt.global("SceneProp").table()->has(Value("new_key")));
    // This assignment comes after the refused one in the text, so the 7 also shows that a refusal
    // does not end the module.
    EXPECT_EQ(rt.global("SceneProp").table()->get("scene_id").number(), 7);
    // A reload of the module may change present keys but adds none.
    content.write("data/guarded", "SceneProp = init_table_safely(SceneProp)\nSceneProp.scene_id = 3\nSceneProp.added = 4\n");
    host.clear();
    // init_table_safely hands back the same table, so the guard is still on it when the module
    // runs again.
    rt.reload("data/guarded");
    EXPECT_EQ(rt.global("SceneProp").table()->get("scene_id").number(), 3);
    EXPECT_FALSE(rt.global("SceneProp").table()->has(Value("added")));
    EXPECT_EQ(host.console, std::vector<std::string>{"###try to add new index: \tadded"});
}

TEST_F(FixtureLayer, InitTableSafely) {
    make();
    Runtime& rt = *layer->rt;
    for (const Value& v : {Value(), Value(false), Value(3), Value("t")}) {
        const Values r = rt.call("init_table_safely", {v});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].is_table());
        EXPECT_TRUE(r[0].table()->empty());
    }
    const Value t(Table::make());
    // The same table must come back, not a copy: this is what lets a module go on filling its
    // global across reloads.
    EXPECT_EQ(rt.call("init_table_safely", {t})[0].table(), t.table());
    EXPECT_TRUE(rt.call("init_table_safely", {})[0].is_table());
}

// A module file is opened once, without waiting: a directory or a FIFO in its place counts as no file.
TEST_F(FixtureLayer, AModuleFileThatIsNotARegularFileIsNotFound) {
    make();
    std::filesystem::create_directories(content.dir / "data/dir.tbl");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a loader
    // that waited would hang the test.
    ASSERT_EQ(::mkfifo((content.dir / "data/fifo.tbl").c_str(), 0600), 0);
    for (const char* name : {"data/dir", "data/fifo", "data/none"}) {
        try {
            layer->rt->load(name);
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "module \"" + std::string(name) + "\" not found: no file " +
                                                 (content.dir / (std::string(name) + ".tbl")).string() + " and no native part");
        }
        // A failed load must not leave the name marked as loaded.
        EXPECT_FALSE(layer->rt->loaded(name));
    }
}

TEST_F(FixtureLayer, ModuleErrors) {
    content.write("data/a", "require \"data/b\"\na_done = true\n");
    content.write("data/b", "require \"data/a\"\n");
    content.write("data/uses_missing", "require \"data/nowhere\"\n");
    make();
    Runtime& rt = *layer->rt;
    // The inner handler looks at the error and throws it on, so EXPECT_THROW still fails if load
    // raises nothing.
    EXPECT_THROW(
        {
            try {
                rt.load("data/a");
            } catch (const Error& e) {
                ASSERT_TRUE(e.position());
                // The place is that of the require that closes the circle, in data/b, not the one
                // in data/a that led there.
                EXPECT_EQ(e.position()->file, (content.dir / "data/b.tbl").string());
                EXPECT_EQ(e.position()->line, 1u);
                EXPECT_EQ(e.position()->column, 1u);
                // message() leaves out the place, while what(), compared further down, begins with
                // it.
                EXPECT_EQ(e.message(), "require \"data/a\": module \"data/a\" requires itself");
                throw;
            }
        },
        Error);
    EXPECT_FALSE(rt.loaded("data/a"));
    EXPECT_FALSE(rt.loaded("data/b"));
    try {
        rt.load("data/uses_missing");
        ADD_FAILURE();
    } catch (const Error& e) {
        // The requiring file and place, then the missing module.
        const std::string head = (content.dir / "data/uses_missing.tbl").string() + ":1:1: require \"data/nowhere\": ";
        // rfind from position 0 can match only at the start, so this is a prefix test; the text
        // after it names a path and is not compared.
        EXPECT_EQ(std::string(e.what()).rfind(head + "module \"data/nowhere\" not found", 0), 0u) << e.what();
    }
    // Names that climb out of the content directory, start at the root, have an empty part or
    // carry the file ending are errors, both through the script function and through load.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "data/../x", "data//x", "data/x.tbl", "", "data/"}) {
        EXPECT_THROW(rt.call("reload_script_data", {Value(bad)}), Error) << bad;
        EXPECT_THROW(rt.load(bad), Error) << bad;
    }
    // A path that is not a text is ignored.
    EXPECT_TRUE(rt.call("reload_script_data", {Value(5)}).empty());
    EXPECT_TRUE(rt.call("reload_script_data", {}).empty());
}
