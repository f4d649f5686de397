// Start-up and reload: the log sequences, what each fill kind keeps, the guard, errors while loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fake_host.hpp"
#include "gamelayer/modules.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

const std::vector<std::string> kData = {
    "definition", "script_definition", "area_checker", "event_data", "item_data", "item_data_ex", "gene_data",
    "skill_data", "loot_data", "monster_data", "npc_data", "quest_data", "quest_data_ex", "maps_data", "shops_data",
    "pet_data", "tips_data", "attribute_data", "guild_data", "honor_data", "emigrated_data", "global_game_data",
    "sprider_data", "options_data", "bigcontent_data", "smallsecretary_data", "activitygift_data", "giftpacks_data",
    "monstermap_data", "effect_data", "random_tips", "rewardex_data", "rubish_data", "vip_data", "anim_order_data",
    "headtitile_data", "special_reborn_item", "copynotify_data", "mini_pkg_res_map", "combinedserver_data",
    "ActivityCfgVer", "text"};
const std::vector<std::string> kScripts = {
    "name_data", "plist_loader", "common_fun", "parse_prop", "npc_fun", "notification", "tasktips", "layer_data",
    "pet_data_fun", "game_module_fun", "guide_fun", "event_listener", "layout_fun", "minimap", "activity_func",
    "chat_func", "sound_loader", "init_data", "filter_data", "func_data", "itemspecial_data", "__record"};
const std::vector<std::string> kLayouts = {
    "layout", "layout_activity", "layout_chat", "layout_common", "layout_guide", "layout_guild", "layout_loading",
    "layout_login", "layout_main_ui", "layout_map", "layout_notification", "layout_social", "layout_task",
    "layout_team", "layout_vip", "layout_design"};

std::vector<std::string> info_texts(const FakeHost& host) {
    std::vector<std::string> out;
    for (const Values& v : host.infos) {
        EXPECT_EQ(v.size(), 1u);
        out.push_back(plain_text(arg(v, 0)));
    }
    return out;
}

}  // namespace

TEST(StartUp, LogsEightyTwoLinesInOrder) {
    Layer layer;
    layer.start();
    std::vector<std::string> want = {"Success to load game config data", "Success to load anim images cnt data"};
    for (const auto& n : kData) want.push_back("Success to load " + n);
    for (const auto& n : kScripts) want.push_back("Success to load " + n + "<functions>");
    for (const auto& n : kLayouts) want.push_back("Success to load " + n + "<layout>");
    ASSERT_EQ(want.size(), 82u);
    EXPECT_EQ(info_texts(layer.host), want);
    EXPECT_TRUE(layer.host.errors.empty());
    // The start-up module's globals.
    EXPECT_EQ(layer.get("gdServer"), Value(false));
    EXPECT_TRUE(layer.get("gdQuestLineBegin").is_table());
    ASSERT_TRUE(layer.get("data_list").is_table());
    EXPECT_EQ(layer.get("data_list").table()->length(), 42u);
    EXPECT_EQ(layer.get("data_list").table()->get(42).text(), "text");
    for (const char* path : {"data/text", "data-a/gameconf", "data-a/animframes_data", "data/ActivityCfgVer",
                             "script/__record", "layout/layout_design"})
        EXPECT_TRUE(layer.rt->loaded(path)) << path;
}

TEST(StartUp, ReloadLogsEightyLinesAndKeepsConfigurationAndSeed) {
    std::vector<std::uint64_t> seeds;
    RuntimeOptions o;
    o.modules = layer_modules();
    o.content_dir = shipped_content();
    o.clock = [] { return 1700000000.75; };
    o.seed = [&seeds](std::uint64_t s) { seeds.push_back(s); };
    Runtime rt(o);
    FakeHost host;
    install_fake_host(rt, host);
    rt.start();
    rt.call("main_initialize");
    EXPECT_EQ(seeds, std::vector<std::uint64_t>{1700000000});
    const Value gameconf = rt.global("gameconf");
    const Value frames = rt.global("animframes");
    host.clear();
    rt.call("reload_client_data");
    std::vector<std::string> want;
    for (const auto& n : kLayouts) want.push_back("Success to reload " + n + "<layout>");
    for (const auto& n : kData) want.push_back("Success to reload " + n);
    for (const auto& n : kScripts) want.push_back("Success to reload " + n + "<functions>");
    ASSERT_EQ(want.size(), 80u);
    EXPECT_EQ(info_texts(host), want);
    EXPECT_EQ(seeds.size(), 1u);  // not seeded again
    EXPECT_EQ(rt.global("gameconf").table(), gameconf.table());
    EXPECT_EQ(rt.global("animframes").table(), frames.table());
}

namespace {

struct FixtureLayer : ::testing::Test {
    TempContent content;
    std::unique_ptr<Layer> layer;
    void make() {
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->start();
    }
};

}  // namespace

TEST_F(FixtureLayer, FillKindsAcrossAReload) {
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
    const Value entry = rt.global("gdEntry"), whole = rt.global("gdWhole"), kept = rt.global("gdKept");
    // Rows the host adds at run time.
    entry.table()->set(Value(99), Value("host row"));
    whole.table()->set(Value(99), Value("host row"));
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
    EXPECT_EQ(literal_text(rt.global("gdEntry")), "{[1] = {id = 1, name = \"new\"}, [2] = {id = 2}, [99] = \"host row\"}");
    // Whole fill: a new table; the old holder keeps the old rows.
    EXPECT_NE(rt.global("gdWhole").table(), whole.table());
    EXPECT_EQ(literal_text(rt.global("gdWhole")), "{[1] = {id = 1}}");
    EXPECT_EQ(whole.table()->size(), 3u);
    // Reset: emptied.
    EXPECT_TRUE(rt.global("ItemID").table()->empty());
    // Kept through init_table_safely, with what the host placed in it.
    EXPECT_EQ(rt.global("gdKept").table(), kept.table());
    EXPECT_EQ(kept.table()->get("addNote"), Value(true));
    // Alias re-pointed to the new table.
    EXPECT_EQ(rt.global("EID").table(), rt.global("gdAbbr").table());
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
    host.clear();
    content.write("data/reader",
                  "seen = SceneProp.scene_id\nmissing = SceneProp.nope\nmissing_number = SceneProp[13]\n"
                  "SceneProp.new_key = 5\nSceneProp.scene_id = 7\n");
    rt.load("data/reader");
    EXPECT_EQ(rt.global("seen").number(), 1);
    EXPECT_TRUE(rt.global("missing").is_nil());
    EXPECT_TRUE(rt.global("missing_number").is_nil());
    EXPECT_EQ(host.console, (std::vector<std::string>{"###try to access index: \tnope", "###try to access index: \t13",
                                                      "###try to add new index: \tnew_key"}));
    EXPECT_EQ(host.forbidden, 3);
    EXPECT_FALSE(rt.global("SceneProp").table()->has(Value("new_key")));
    EXPECT_EQ(rt.global("SceneProp").table()->get("scene_id").number(), 7);
    // A reload of the module may change present keys but adds none.
    content.write("data/guarded", "SceneProp = init_table_safely(SceneProp)\nSceneProp.scene_id = 3\nSceneProp.added = 4\n");
    host.clear();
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
    EXPECT_EQ(rt.call("init_table_safely", {t})[0].table(), t.table());
    EXPECT_TRUE(rt.call("init_table_safely", {})[0].is_table());
}

TEST_F(FixtureLayer, ModuleErrors) {
    content.write("data/a", "require \"data/b\"\na_done = true\n");
    content.write("data/b", "require \"data/a\"\n");
    content.write("data/uses_missing", "require \"data/nowhere\"\n");
    make();
    Runtime& rt = *layer->rt;
    EXPECT_THROW(
        {
            try {
                rt.load("data/a");
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "module \"data/a\" requires itself");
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
        EXPECT_EQ(std::string(e.what()).rfind("module \"data/nowhere\" not found", 0), 0u) << e.what();
    }
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "data/../x", "data//x", "data/x.tbl", "", "data/"}) {
        EXPECT_THROW(rt.call("reload_script_data", {Value(bad)}), Error) << bad;
        EXPECT_THROW(rt.load(bad), Error) << bad;
    }
    // A path that is not a text is ignored.
    EXPECT_TRUE(rt.call("reload_script_data", {Value(5)}).empty());
    EXPECT_TRUE(rt.call("reload_script_data", {}).empty());
}

TEST(StartUp, AnErrorEndsStartUpAndKeepsEarlierModules) {
    TempContent copy;
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    copy.write("data/monster_data", "gdMonsters = init_table_safely(gdMonsters)\ngdMonsters[1] = {id = 1,\n");
    Layer layer(copy.dir);
    layer.rt->start();
    try {
        layer.rt->call("main_initialize");
        ADD_FAILURE() << "start-up should fail";
    } catch (const Error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("monster_data.tbl:3:1: expected "), std::string::npos) << m;
    }
    const std::vector<std::string> infos = info_texts(layer.host);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), "Success to load loot_data");
    EXPECT_TRUE(layer.rt->loaded("data/loot_data"));
    EXPECT_FALSE(layer.rt->loaded("data/monster_data"));
    EXPECT_FALSE(layer.rt->loaded("data/npc_data"));
    EXPECT_TRUE(layer.get("gdMonsters").is_nil());  // a syntax error changes nothing: not even the guard ran
}

TEST(StartUp, LayoutsTakeTheTextsOfBeforeTheReload) {
    // Layouts are rebuilt before the text table on a reload, so they show the earlier texts until
    // the next reload, while lookups at call time show the new ones.
    TempContent copy;
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    const auto texts = [&copy](const char* title) {
        copy.write("data/text", std::string("text = init_table_safely(text)\ntext_info = {layout_chat_title = \"") + title +
                                    "\", notification_1 = \"x\"}\n");
    };
    texts("old");
    copy.write("layout/layout_chat", "require \"data/text\"\nlayout_chat = {str = {title = text.get(\"layout_chat_title\")}}\n");
    Layer layer(copy.dir);
    layer.start();
    const auto title = [&layer] { return layer.get("layout_chat.str.title").str(); };
    EXPECT_EQ(title(), "old");
    texts("new");
    layer.call("reload_client_data");
    EXPECT_EQ(title(), "old");
    EXPECT_EQ(plain_text(layer.call("text.get", {Value("layout_chat_title")})[0]), "new");
    layer.call("reload_client_data");
    EXPECT_EQ(title(), "new");
}

TEST(HostBoundary, MissingServiceIsAClearError) {
    RuntimeOptions o;
    o.modules = layer_modules();
    Runtime rt(o);
    install(rt, HostServices{});
    rt.start();
    for (const char* name : {"log.info", "log.error", "tknotification.addNote", "TKEvtDispatcher.dispatcher",
                             "TKMsgHandler.send", "index_forbidden"}) {
        try {
            rt.call(name, {Value("x")});
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "host service " + std::string(name) + " is not provided");
        }
    }
    EXPECT_THROW(rt.console("line"), Error);
    EXPECT_THROW(rt.call("main_initialize"), Error);  // the first log line has nowhere to go
}

TEST(HostBoundary, ExtraServicesArePlacedByDottedName) {
    Runtime rt;
    HostServices s;
    int calls = 0;
    s.extra.emplace_back("parse_prop.setId", [&calls](Runtime&, const Values&) -> Values { ++calls; return {}; });
    install(rt, s);
    rt.call("parse_prop.setId");
    EXPECT_EQ(calls, 1);
}
