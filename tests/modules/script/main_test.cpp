// The start-up module: the start-up and reload log sequences, errors during start-up, layouts and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "support/fake_host.hpp"
#include "gamelayer/modules.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The order is part of the test, since the log is compared line by line. These 42 names, the 22
// scripts and the 16 layouts make 80 modules.
const std::vector<std::string> kData = {
    "definition", "script_definition", "area_checker", "event_data", "item_data", "item_data_ex", "gene_data",
    "skill_data", "loot_data", "monster_data", "npc_data", "quest_data", "quest_data_ex", "maps_data", "shops_data",
    "pet_data", "tips_data", "attribute_data", "guild_data", "honor_data", "emigrated_data", "global_game_data",
    "sprider_data", "options_data", "bigcontent_data", "smallsecretary_data", "activitygift_data", "giftpacks_data",
    "monstermap_data", "effect_data", "random_tips", "rewardex_data", "rubish_data", "vip_data", "anim_order_data",
    "headtitile_data", "special_reborn_item", "copynotify_data", "mini_pkg_res_map", "combinedserver_data",
    "ActivityCfgVer", "text"};
// Logged with the suffix <functions>, after the data modules both at start-up and on a reload.
const std::vector<std::string> kScripts = {
    "name_data", "plist_loader", "common_fun", "parse_prop", "npc_fun", "notification", "tasktips", "layer_data",
    "pet_data_fun", "game_module_fun", "guide_fun", "event_listener", "layout_fun", "minimap", "activity_func",
    "chat_func", "sound_loader", "init_data", "filter_data", "func_data", "itemspecial_data", "__record"};
// Logged with the suffix <layout>. They come last at start-up but first on a reload.
const std::vector<std::string> kLayouts = {
    "layout", "layout_activity", "layout_chat", "layout_common", "layout_guide", "layout_guild", "layout_loading",
    "layout_login", "layout_main_ui", "layout_map", "layout_notification", "layout_social", "layout_task",
    "layout_team", "layout_vip", "layout_design"};

// The shipped layer started with the clock pinned, every seed it is given recorded.
struct SeededStart {
    // The seeds and the host are declared before the runtime, so they are destroyed after it and
    // its callbacks never outlive what they use.
    std::vector<std::uint64_t> seeds;
    FakeHost host;
    std::unique_ptr<Runtime> rt;
    explicit SeededStart(double clock) {
        RuntimeOptions o;
        o.modules = layer_modules();
        o.content_dir = shipped_content();
        o.clock = [clock] { return clock; };
        // The callback keeps a pointer to this object, so a SeededStart must stay where it was
        // built and not be moved.
        o.seed = [this](std::uint64_t s) { seeds.push_back(s); };
        rt = std::make_unique<Runtime>(o);
        // The host services have to be in place before start-up runs, because its log lines go
        // through them.
        install_fake_host(*rt, host);
        rt->start();
        rt->call("main_initialize");
    }
};

std::vector<std::string> info_texts(const FakeHost& host) {
    std::vector<std::string> out;
    for (const Values& v : host.infos) {
        // Each log call must carry exactly one value. EXPECT is used since ASSERT can't be used in
        // a function that returns a value.
        EXPECT_EQ(v.size(), 1u);
        out.push_back(plain_text(arg(v, 0)));
    }
    return out;
}

}  // namespace
TEST(StartUp, LogsEightyTwoLinesInOrder) {
    Layer layer;
    layer.start();
    // These two lines belong to the configuration modules, which are loaded first and not
    // reloaded. They are the difference between 82 lines here and 80 on a reload.
    std::vector<std::string> want = {"Success to load game config data", "Success to load anim images cnt data"};
    for (const auto& n : kData) want.push_back("Success to load " + n);
    for (const auto& n : kScripts) want.push_back("Success to load " + n + "<functions>");
    for (const auto& n : kLayouts) want.push_back("Success to load " + n + "<layout>");
    ASSERT_EQ(want.size(), 82u);
    // Compares the whole list, so a missing, extra or misplaced line fails.
    EXPECT_EQ(info_texts(layer.host), want);
    EXPECT_TRUE(layer.host.errors.empty());
    // The start-up module's globals.
    EXPECT_EQ(layer.get("gdServer"), Value(false));
    EXPECT_TRUE(layer.get("gdQuestLineBegin").is_table());
    ASSERT_TRUE(layer.get("data_list").is_table());
    EXPECT_EQ(layer.get("data_list").table()->length(), 42u);
    // Table positions start at 1, so 42 is the last entry, the same as the last name in kData.
    EXPECT_EQ(layer.get("data_list").table()->get(42).text(), "text");
    for (const char* path : {"data/text", "data-a/gameconf", "data-a/animframes_data", "data/ActivityCfgVer",
                             "script/__record", "layout/layout_design"})
        EXPECT_TRUE(layer.rt->loaded(path)) << path;
}

TEST(StartUp, ReloadLogsEightyLinesAndKeepsConfigurationAndSeed) {
    SeededStart started(1700000000.75);
    Runtime& rt = *started.rt;
    FakeHost& host = started.host;
    const std::vector<std::uint64_t>& seeds = started.seeds;
    // The clock's fraction is dropped: 1700000000.75 gives the seed 1700000000, and it is set
    // once.
    EXPECT_EQ(seeds, std::vector<std::uint64_t>{1700000000});
    // Keeps the tables from before the reload, so that the end of the test can check they are the
    // very same ones and not equal copies.
    const Value gameconf = rt.global("gameconf");
    const Value frames = rt.global("animframes");
    host.clear();
    rt.call("reload_client_data");
    std::vector<std::string> want;
    // The reload order differs from start-up: layouts first, then data, then scripts. The text
    // table is therefore rerun after the layouts that use it.
    for (const auto& n : kLayouts) want.push_back("Success to reload " + n + "<layout>");
    for (const auto& n : kData) want.push_back("Success to reload " + n);
    for (const auto& n : kScripts) want.push_back("Success to reload " + n + "<functions>");
    ASSERT_EQ(want.size(), 80u);
    EXPECT_EQ(info_texts(host), want);
    EXPECT_EQ(seeds.size(), 1u);  // not seeded again
    EXPECT_EQ(rt.global("gameconf").table(), gameconf.table());
    EXPECT_EQ(rt.global("animframes").table(), frames.table());
}

TEST(StartUp, AnErrorEndsStartUpAndKeepsEarlierModules) {
    TempContent copy;
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    copy.write("data/monster_data", "gdMonsters = init_table_safely(gdMonsters)\ngdMonsters[1] = {id = 1,\n");
    Layer layer(copy.dir);
    // The two steps of start-up are called apart, so that only main_initialize stands inside the
    // try.
    layer.rt->start();
    try {
        layer.rt->call("main_initialize");
        ADD_FAILURE() << "start-up should fail";
    } catch (const Error& e) {
        const std::string m = e.what();
        // Only the place and the start of the message are compared, which leaves the rest of its
        // wording free.
        EXPECT_NE(m.find("monster_data.tbl:3:1: expected "), std::string::npos) << m;
    }
    const std::vector<std::string> infos = info_texts(layer.host);
    ASSERT_FALSE(infos.empty());
    // loot_data comes right before monster_data in the load order and npc_data right after it.
    // Start-up therefore keeps what was loaded and doesn't go on past the error.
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
    // The test rewrites modules, so it works on a copy and leaves the shipped content as it is.
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    const auto texts = [&copy](const char* title) {
        copy.write("data/text", std::string("text = init_table_safely(text)\ntext_info = {layout_chat_title = \"") + title +
                                    "\", notification_1 = \"x\"}\n");
    };
    texts("old");
    // The title is fetched while the layout module runs and stored as a plain string, so it
    // changes only when the layout itself is run again.
    copy.write("layout/layout_chat", "require \"data/text\"\nlayout_chat = {str = {title = text.get(\"layout_chat_title\")}}\n");
    Layer layer(copy.dir);
    layer.start();
    const auto title = [&layer] { return layer.get("layout_chat.str.title").str(); };
    EXPECT_EQ(title(), "old");
    texts("new");
    // During this reload the layout is rebuilt while the text table still says "old", and only
    // then is the table rerun with "new".
    layer.call("reload_client_data");
    EXPECT_EQ(title(), "old");
    EXPECT_EQ(plain_text(layer.call("text.get", {Value("layout_chat_title")})[0]), "new");
    // Now the text table already holds "new" when the layout is rebuilt, so the title catches up
    // one reload later.
    layer.call("reload_client_data");
    EXPECT_EQ(title(), "new");
}

TEST(StartUp, AReloadStartedWhileOneRunsIsRefused) {
    Layer layer;
    layer.start();
    int nested = 0;
    std::string refused;
    // A host whose log service starts a reload of its own.
    place(*layer.rt, "log.info", [&](Runtime& rt, const Values&) -> Values {
        // Only the first log line tries to start something. Later ones just count, so nested ends
        // as the number of lines logged.
        if (nested++ > 0) return {};
        for (const char* entry : {"reload_client_data", "main_initialize"}) {
            // The refusal is caught inside the log service. If it escaped, it would reach the
            // outer reload, which has to run to its end.
            try {
                rt.call(entry);
            } catch (const Error& e) {
                refused += std::string(e.what()) + "\n";
            }
        }
        try {
            rt.call("reload_script_data", {Value("data/text")});
        } catch (const Error& e) {
            // No newline here, as this is the last of the three messages in the expected text.
            refused += e.what();
        }
        return {};
    });
    layer.call("reload_client_data");
    EXPECT_EQ(refused,
              "reload_client_data: refused, a start-up or reload is running\n"
              "main_initialize: refused, a start-up or reload is running\n"
              "reload_script_data: refused, a start-up or reload is running");
    EXPECT_EQ(nested, 80);  // the reload itself ran to its end
    // The refusal lasts only while the outer reload runs; once that has returned, a reload is
    // accepted again.
    EXPECT_NO_THROW(layer.call("reload_script_data", {Value("data/text")}));
}

TEST(StartUp, AnyClockValueGivesADefinedSeed) {
    // Converting a double outside the target's range is undefined in C++, so the value has to be
    // limited first. Negative values and NaN give 0, and anything from 2^64 up gives the maximum.
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so it arrives as 9007199254740992.
    // In range the fraction is cut, not rounded: 12.9 gives 12.
    const struct {
        double clock;
        std::uint64_t seed;
    } cases[] = {
        {-5.5, 0},
        {std::nan(""), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::infinity(), UINT64_MAX},
        {1e300, UINT64_MAX},
        {18446744073709551616.0, UINT64_MAX},
        {9007199254740993.0, 9007199254740992u},
        {12.9, 12},
    };
    // Every case runs a complete start-up, and the comparison also requires that exactly one seed
    // was set.
    for (const auto& c : cases) EXPECT_EQ(SeededStart(c.clock).seeds, std::vector<std::uint64_t>{c.seed}) << c.clock;
}
