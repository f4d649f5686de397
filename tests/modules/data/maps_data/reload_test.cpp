// What a reload does to each table of the maps, monster, NPC, loot and presentation modules, on a copy
// of the shipped files: rows dropped from the new text and rows the host added at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Removes the text from `first` up to and including the next `last`; only `first` when `last` is empty.
std::string drop(const std::string& text, const std::string& first, const std::string& last) {
    const std::size_t from = text.find(first);
    if (from == std::string::npos) throw std::runtime_error("no row starts with " + first);
    if (last.empty()) return text.substr(0, from) + text.substr(from + first.size());
    const std::size_t to = text.find(last, from);
    if (to == std::string::npos) throw std::runtime_error("no end of the row starting with " + first);
    return text.substr(0, from) + text.substr(to + last.size());
}

enum class Fill { whole, entry };

struct Case {
    const char* module;
    const char* table;
    Value dropped;       // the key whose row the new text lacks
    const char* first;   // where that row begins in the module text
    const char* last;    // where it ends
    Fill fill;
};

}  // namespace

TEST(MapsReload, EachFillKindOnTheShippedFiles) {
    TempContent content;
    std::filesystem::copy(shipped_content(), content.dir, std::filesystem::copy_options::recursive);
    const Case cases[] = {
        {"maps_data", "gdMaps", Value(9999), "\t[9999] = {", "\n\t},\n", Fill::whole},
        {"maps_data", "MapID", Value("fbcsdt"), "\tfbcsdt = ", "\n", Fill::whole},
        {"maps_data", "gdWorldMap", Value(180), "\t[180] = {btn", "\n", Fill::whole},
        {"maps_data", "gdAreaToMap", Value(9), "\t[9] = {defaultx = 10", "\n", Fill::whole},
        {"monster_data", "gdMonsters", Value(5315), "gdMonsters[5315] = ", "\n", Fill::entry},
        {"monstermap_data", "gdMonsterWithMap", Value(198), "gdMonsterWithMap[198] = ", "\n", Fill::entry},
        {"npc_data", "gdNPC", Value(39), "\t[39] = {", "\n", Fill::whole},
        {"loot_data", "gdLoots", Value(636), "\t[636] = {", "\n", Fill::whole},
        {"loot_data", "gdTreasureHuntData", Value(70), "\t[70] = {minlvl", "\n", Fill::whole},
        {"loot_data", "gdBroadcastLootID", Value(39), ", [39] = true", "", Fill::whole},
        {"loot_data", "gdBroadcastItemID", Value(60329), ", [60329] = true", "", Fill::whole},
        {"loot_data", "gdLootnametoID", Value("药品"), "gdLootnametoID[\"药品\"] = ", "\n", Fill::entry},
        {"tips_data", "gdTips", Value(69), "gdTips[69] = ", "\n", Fill::entry},
        {"effect_data", "gdEffect", Value(22), "gdEffect[22] = ", "\n", Fill::entry},
        {"random_tips", "gdRandomTips", Value(13), "\t\"Thú cưng đạt cấp", "\n", Fill::whole},
        {"anim_order_data", "gdAnimOrder", Value(7), "\n\t[7] = {", "\n\t},\n", Fill::whole},
        {"copynotify_data", "gdCopyNotify", Value(1030), "gdCopyNotify[1030] = ", "\n", Fill::entry},
        {"mini_pkg_res_map", "gdMiniPkgResMap", Value("wings"), "\twings = {", "\n\t},\n", Fill::whole},
    };
    Layer layer(content.dir);
    layer.start();
    Runtime& rt = *layer.rt;
    std::vector<Value> before;
    for (const Case& c : cases) {
        const Value t = rt.global(c.table);
        ASSERT_TRUE(t.is_table()) << c.table;
        ASSERT_FALSE(t.table()->get(c.dropped).is_nil()) << c.table << " " << literal_text(c.dropped);
        t.table()->set(Value("host row"), Value(true));
        before.push_back(t);
    }
    const Value checker = rt.global("AreaChecker");
    const Value checker_fn = checker.table()->get("isinArea");
    const Value declared = rt.global("gdMonstersReward");
    declared.table()->set(Value(1), Value("host row"));
    // The new module texts lack one row of each table.
    std::map<std::string, std::string> texts;
    for (const Case& c : cases) {
        const std::filesystem::path file = content.dir / "data" / (std::string(c.module) + ".tbl");
        if (!texts.count(c.module)) texts[c.module] = read_file(file);
        texts[c.module] = drop(texts[c.module], c.first, c.last);
    }
    for (const auto& [module, text] : texts) content.write("data/" + module, text);

    layer.host.clear();
    rt.call("reload_client_data");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Value t = rt.global(c.table);
        ASSERT_TRUE(t.is_table()) << c.table;
        if (c.fill == Fill::entry) {
            EXPECT_EQ(t.table(), before[i].table()) << c.table << " keeps its table";
            EXPECT_FALSE(t.table()->get(c.dropped).is_nil()) << c.table << " keeps the dropped row";
            EXPECT_EQ(t.table()->get("host row"), Value(true)) << c.table << " keeps the host's row";
        } else {
            EXPECT_NE(t.table(), before[i].table()) << c.table << " is a new table";
            EXPECT_TRUE(t.table()->get(c.dropped).is_nil()) << c.table << " lost the dropped row";
            EXPECT_TRUE(t.table()->get("host row").is_nil()) << c.table << " lost the host's row";
            // Whoever kept the old table keeps the old rows.
            EXPECT_FALSE(before[i].table()->get(c.dropped).is_nil()) << c.table;
        }
    }
    // The area checker keeps its table and gets new functions that serve the new areas.
    EXPECT_EQ(rt.global("AreaChecker").table(), checker.table());
    EXPECT_NE(checker.table()->get("isinArea"), checker_fn);
    EXPECT_EQ(rt.call("AreaChecker.getAreaCnt"), Values{Value(8)});
    EXPECT_EQ(rt.call("AreaChecker.isinArea", {Value(9), Value(20), Value(20)}), Values{Value(false)});
    // The declared table survives with what it holds.
    EXPECT_EQ(rt.global("gdMonstersReward").table(), declared.table());
    EXPECT_EQ(declared.table()->get(1), Value("host row"));
    // A dropped list entry shortens the list; the others are as before.
    EXPECT_EQ(rt.global("gdRandomTips").table()->length(), 12u);
    EXPECT_EQ(rt.global("gdLoots").table()->length(), 635u);
}

TEST(MapsReload, AGlobalThatIsNotATableBecomesOne) {
    // Before the modules first run, some globals hold other values; the guards replace them.
    TempContent content;
    std::filesystem::copy(shipped_content(), content.dir, std::filesystem::copy_options::recursive);
    Layer layer(content.dir);
    layer.rt->start();
    const char* names[] = {"gdMaps", "MapID", "gdMonsters", "gdMonsterWithMap", "gdNPC", "gdLoots", "gdLootnametoID",
                           "gdTips", "gdEffect", "gdCopyNotify", "gdMonstersReward", "AreaChecker"};
    for (const char* n : names) layer.rt->set_global(n, Value(5));
    layer.rt->call("main_initialize");
    for (const char* n : names) EXPECT_TRUE(layer.rt->global(n).is_table()) << n;
    EXPECT_EQ(layer.call("AreaChecker.getAreaCnt"), Values{Value(9)});
    EXPECT_TRUE(layer.get("gdMonsters").table()->get(1).is_table());
    EXPECT_TRUE(layer.get("gdMonstersReward").table()->empty());
}
