// What a reload does to the shipped item modules: entry-filled tables keep their rows (also rows that the
// new text lacks and rows the host added), whole-filled tables are replaced, declared tables stay, and
// `ItemID` is emptied by every load; and the same through the gamelayer executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Removes the statement that assigns `target` (it runs from "target = {" to the first line that is "}").
std::string without_row(const std::string& text, const std::string& target) {
    const std::size_t at = text.find("\n" + target + " = {");
    EXPECT_NE(at, std::string::npos) << target;
    if (at == std::string::npos) return text;
    std::size_t end = text.find('\n', at + 1);
    if (text.compare(end - 1, 1, "}") != 0) end = text.find("\n}\n", at) + 2;
    return text.substr(0, at) + text.substr(end);
}

// A copy of the shipped content in a folder of its own, so that a test may change module texts.
class ItemReload : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(shipped_content(), tmp.dir,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        layer = std::make_unique<Layer>(tmp.dir);
        layer->start();
    }
    Value global(std::string_view name) const { return layer->rt->global(name); }
    std::filesystem::path module_file(std::string_view path) const { return tmp.dir / (std::string(path) + ".tbl"); }
    TempContent tmp;
    std::unique_ptr<Layer> layer;
};

struct EntryTable {
    const char* module;
    const char* table;
    Value text_key;       // a row of the shipped text
    const char* target;   // how the text assigns it
};

const EntryTable kEntryTables[] = {
    {"data/item_data", "gdItems", Value(10007), "gdItems[10007]"},
    {"data/rewardex_data", "gdRewardEx", Value("技能书1"), "gdRewardEx[\"技能书1\"]"},
    {"data/rubish_data", "gdRubishEquipResList", Value(70002), "gdRubishEquipResList[70002]"},
    {"data/special_reborn_item", "gdSpecialRebornItem", Value(60276), "gdSpecialRebornItem[60276]"},
    {"data/item_data_ex", "gdEquipUpgrade", Value(60001), "gdEquipUpgrade[60001]"},
    {"data/item_data_ex", "gdItemRepair", Value(60), "gdItemRepair[60]"},
    {"data/item_data_ex", "gdItemMerge", Value(80001), "gdItemMerge[80001]"},
    {"data/attribute_data", "gdEnhanceAttribute", Value(3), "gdEnhanceAttribute[3]"},
    {"data/attribute_data", "gdSuitAttribute", Value(45), "gdSuitAttribute[45]"},
};

}  // namespace

TEST_F(ItemReload, EntryTablesKeepTheirRows) {
    for (const EntryTable& e : kEntryTables) {
        SCOPED_TRACE(e.table);
        const Value before = global(e.table);
        ASSERT_TRUE(before.is_table());
        const Value old_row = before.table()->get(e.text_key);
        ASSERT_TRUE(old_row.is_table());
        // a row the host adds, and a shipped row changed at run time
        before.table()->set(Value("host row"), Value(1));
        old_row.table()->set(Value("host field"), Value(1));
        // the new text lacks the row
        write_file(module_file(e.module), without_row(read_file(module_file(e.module)), e.target));
        layer->call("reload_client_data");
        const Value after = global(e.table);
        ASSERT_TRUE(after.is_table());
        EXPECT_TRUE(after.same_bits(before));
        EXPECT_EQ(after.table()->get("host row"), Value(1));
        EXPECT_TRUE(after.table()->get(e.text_key).same_bits(old_row));
        // the text's other rows are written anew, whole
        write_file(module_file(e.module), read_file(shipped_content() / (std::string(e.module) + ".tbl")));
        layer->call("reload_client_data");
        const Value fresh = global(e.table).table()->get(e.text_key);
        ASSERT_TRUE(fresh.is_table());
        EXPECT_FALSE(fresh.same_bits(old_row));
        EXPECT_TRUE(fresh.table()->get("host field").is_nil());
    }
}

TEST_F(ItemReload, WholeTablesAreReplaced) {
    for (const char* name : {"gdAttrName", "gdAttrIsPercent", "gdMeterialAfterSplit"}) {
        SCOPED_TRACE(name);
        const Value before = global(name);
        ASSERT_TRUE(before.is_table());
        before.table()->set(Value(999), Value("host row"));
        layer->call("reload_script_data", {Value("data/item_data_ex")});
        const Value after = global(name);
        ASSERT_TRUE(after.is_table());
        EXPECT_FALSE(after.same_bits(before));
        EXPECT_TRUE(after.table()->get(999).is_nil());
        EXPECT_EQ(after.table()->size(), before.table()->size() - 1);
        // whoever kept the old table keeps the old rows
        EXPECT_EQ(before.table()->get(999), Value("host row"));
    }
}

TEST_F(ItemReload, DeclaredTablesStayAndItemIdIsEmptied) {
    const char* declared[] = {"gdItemAttr", "gdItemUpgrade", "gdItemSuite", "gdEquipEnhance", "gdSplitableEquip",
                              "gdStoneAttribute", "gdEvolutionAttribute", "gdEvolutionCondition"};
    std::vector<Value> before;
    for (const char* name : declared) {
        before.push_back(global(name));
        ASSERT_TRUE(before.back().is_table()) << name;
        before.back().table()->set(Value(1), Value("host row"));
    }
    for (int load = 0; load < 2; ++load) {
        const Value ids = global("ItemID");
        ASSERT_TRUE(ids.is_table());
        EXPECT_EQ(ids.table()->size(), 0u);
        ids.table()->set(Value(70002), Value(1));
        if (load == 0) layer->call("reload_client_data");
        else layer->call("reload_script_data", {Value("data/item_data")});
        EXPECT_FALSE(global("ItemID").same_bits(ids));
        EXPECT_EQ(global("ItemID").table()->size(), 0u);
    }
    for (std::size_t i = 0; i < std::size(declared); ++i) {
        EXPECT_TRUE(global(declared[i]).same_bits(before[i])) << declared[i];
        EXPECT_EQ(global(declared[i]).table()->get(1), Value("host row")) << declared[i];
    }
}

TEST_F(ItemReload, ARowGoneFromTheTextStillAnswersQueries) {
    write_file(module_file("data/item_data"), without_row(read_file(module_file("data/item_data")), "gdItems[70002]"));
    write_file(module_file("data/rubish_data"),
               without_row(read_file(module_file("data/rubish_data")), "gdRubishEquipResList[70002]"));
    layer->call("reload_client_data");
    const Value row = layer->get("gdItems").table()->get(70002);
    ASSERT_TRUE(row.is_table());
    EXPECT_EQ(row.table()->get("name"), Value("Kiếm Gỗ"));
    EXPECT_TRUE(layer->get("gdRubishEquipResList").table()->get(70002).is_table());
    // and a fresh start over that text has no such row
    Layer fresh(tmp.dir);
    fresh.start();
    EXPECT_TRUE(fresh.get("gdItems").table()->get(70002).is_nil());
    EXPECT_TRUE(fresh.get("gdRubishEquipResList").table()->get(70002).is_nil());
}

TEST(ItemExecutable, ReloadKeepsRowsAndEmptiesItemId) {
    const auto [status, out] = run_executable({"run"}, R"(set ItemID.x 1
set gdItems[990001] {id = 990001, name = "host"}
set gdRubishEquipResList[990001] {resId = 990001}
set gdAttrName[990] "host"
get ItemID.x
reload
get ItemID.x
get gdItems[990001].name
get gdRubishEquipResList[990001].resId
get gdAttrName[990]
get gdRubishEquipResList[70002].resId
get gdRubishEquipResList[70167]
get gdItems[70167].name
)");
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> results;
    for (const std::string& line : split_lines(out))
        if (line.rfind("=> ", 0) == 0 || line.rfind("fail: ", 0) == 0) results.push_back(line);
    const std::vector<std::string> want = {"=> 1",   "=> nil",   "=> \"host\"", "=> 990001",
                                           "=> nil", "=> 70002", "=> nil",      "=> \"Cuốc Chim Gỗ\""};
    EXPECT_EQ(results, want) << out;
}
