// The default player settings: gdgameinit_data and g_init_default_setting.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The named defaults (the function groups are checked apart).
const std::pair<const char*, double> kNamed[] = {
    {"already_enter_game", 1},    {"hide_wing", 0},
    {"show_monstername", 1},      {"show_itemname", 1},
    {"show_bagwarm", 1},          {"hide_pet", 0},
    {"hide_dog", 0},              {"show_my_guild_player", 0},
    {"show_my_social_player", 0}, {"use_default_equip", 0},
    {"auto_attack_on", 1},        {"auto_fs_zidongkaidun", 1},
    {"auto_ds_zidongzhaohuanbaobao", 1}, {"pickitem_1_35_on", 1},
    {"pickitem_35_40_on", 1},     {"pickitem_40_45_on", 1},
    {"pickitem_45_50_on", 1},     {"pickitem_50_55_on", 1},
    {"pickitem_55__on", 1},       {"pickitem_cailiao_on", 1},
    {"pickitem_shiyong_on", 1},   {"pickitem_chixuyao_on", 1},
    {"pickitem_shunhuiyao_on", 1}, {"pickitem_autopick_on", 1},
    {"pickitem_tips_on", 1},      {"pickitem_pickmoney_on", 1},
};

// Each row expands to four keys, update_functor_<group>_1 to update_functor_<group>_4, so group
// 101 gives update_functor_101_4 = 39003. Eight groups make 32 keys, and with the 26 named
// defaults above they add up to the 58 that the tests count.
const std::pair<int, std::array<double, 4>> kGroups[] = {
    {0, {0, 0, 0, 0}},       {101, {1, 17, 70, 39003}}, {102, {1, 1, 60, 39009}}, {103, {0, 1, 20, 30021}},
    {121, {1, 24, 70, 39007}}, {122, {1, 1, 60, 39009}}, {140, {1, 1, 10, 30017}}, {201, {1, 10, 70, 301}},
};

using InitDataShipped = ShippedSuite;

TEST_F(InitDataShipped, DefaultsHoldTheirFiftyEightKeys) {
    const Value defaults = g("gdgameinit_data");
    ASSERT_TRUE(defaults.is_table());
    // The exact size makes a surplus key fail. The two loops below only prove that the expected
    // keys are present with their values.
    EXPECT_EQ(defaults.table()->size(), 58u);
    for (const auto& [key, value] : kNamed) EXPECT_EQ(at(defaults, {key}), Value(value)) << key;
    for (const auto& [group, values] : kGroups)
        for (std::size_t n = 0; n < 4; ++n) {
            // The array index starts at 0 and the key suffix at 1, hence n + 1.
            const std::string key = "update_functor_" + std::to_string(group) + "_" + std::to_string(n + 1);
            EXPECT_EQ(at(defaults, {key}), Value(values[n])) << key;
        }
}

// These tests write into the layer's user data, so each one works on a Layer of its own. A record
// left by one test can't be seen by the next.
struct InitDataTest : ::testing::Test {
    Layer layer;
    void SetUp() override {
        layer.start();
        // Drops what start-up logged, so that a test counts only the messages of its own calls.
        layer.host.clear();
    }
    // Reads the stored table directly instead of through gdtolvik.get_sub_data, so a check doesn't
    // depend on the store's getter.
    Value record(const Value& pid) { return at(layer.get("gdtolvik.userData.data_depend_pid"), {pid}); }
    // Writes through the store's own setter, which also works while gdtolvik.userData is still
    // nil: the levels above the key are created on the way.
    void set(const Value& pid, std::string_view key, const Value& v) {
        layer.call("gdtolvik.set_sub_data", {"userData", "data_depend_pid", pid, key, v});
    }
};

TEST_F(InitDataTest, CopiesEveryDefaultIntoANewRecord) {
    // Nothing has been stored yet, so the call under test has to create userData and
    // data_depend_pid as well as the record.
    ASSERT_TRUE(layer.get("gdtolvik.userData").is_nil());
    EXPECT_EQ(layer.call("g_init_default_setting", {7}), Values{});
    const Value r = record(7);
    ASSERT_TRUE(r.is_table());
    EXPECT_EQ(r.table()->size(), 58u);
    EXPECT_EQ(at(r, {"update_functor_101_4"}), Value(39003));
    EXPECT_EQ(at(r, {"already_enter_game"}), Value(1));
}

TEST_F(InitDataTest, PutsTheDefaultsBackAndKeepsTheRest) {
    set(7, "auto_attack_on", 0);
    set(7, "host_key", "kept");
    set(8, "auto_attack_on", 0);
    // Record 7 holds one changed default and one foreign key before this call. The default goes
    // back to 1 and the foreign key stays, giving 58 + 1 = 59 keys, while record 8 keeps its
    // single changed key.
    layer.call("g_init_default_setting", {7});
    EXPECT_EQ(at(record(7), {"auto_attack_on"}), Value(1));
    EXPECT_EQ(at(record(7), {"host_key"}), Value("kept"));
    EXPECT_EQ(record(7).table()->size(), 59u);
    EXPECT_EQ(at(record(8), {"auto_attack_on"}), Value(0)) << "another character's record";
    EXPECT_EQ(record(8).table()->size(), 1u);
}

TEST_F(InitDataTest, ReplacesWhatIsNotATable) {
    // Puts a number where the table of all records belongs. The call must replace it before it can
    // add record 7.
    layer.call("gdtolvik.set_data", {"userData", "data_depend_pid", 5});
    layer.call("g_init_default_setting", {7});
    EXPECT_EQ(record(7).table()->size(), 58u);
    // Spoils one level further down by writing straight into the live table: the container is fine
    // now, but the entry for pid 9 is a text.
    layer.get("gdtolvik.userData.data_depend_pid").table()->set(Value(9), Value("not a record"));
    layer.call("g_init_default_setting", {9});
    EXPECT_EQ(record(9).table()->size(), 58u);
}

TEST_F(InitDataTest, WithoutAPidNothingIsWritten) {
    // Both nil and false count as no pid.
    for (const Value& pid : {Value(), Value(false)}) {
        // Clearing in each round keeps the error count at one per pid instead of adding up over
        // the loop.
        layer.host.clear();
        layer.call("g_init_default_setting", {pid});
        EXPECT_TRUE(layer.get("gdtolvik.userData").is_nil());
        ASSERT_EQ(layer.host.errors.size(), 1u);
        // The rejected pid is logged as a second value of its own, not joined into the message
        // text.
        EXPECT_EQ(layer.host.errors[0], (Values{"g_init_default_setting, invalid pid:", pid}));
    }
}

TEST_F(InitDataTest, ATextPidIsTheRecordTheStoreReads) {
    layer.call("g_init_default_setting", {"12.5"});
    // Reads back through the store's getter, because the point is that both sides agree on the
    // record for a text that looks like a number. Reading the table directly would not show that.
    EXPECT_EQ(layer.call("gdtolvik.get_sub_data", {"userData", "data_depend_pid", "12.5", "auto_attack_on"}), Values{1});
}

TEST_F(InitDataTest, AReloadRestoresExactlyTheDefaults) {
    const Value defaults = layer.get("gdgameinit_data");
    // One default is changed and one key added to the live table, which brings it to 59 keys. A
    // reload that merely wrote the defaults over it would leave the extra key behind.
    defaults.table()->set(Value("auto_attack_on"), Value(0));
    defaults.table()->set(Value("extra"), Value(1));
    layer.call("reload_script_data", {"script/init_data"});
    const Value again = layer.get("gdgameinit_data");
    // The reload assigns a new table. The handle taken before it still refers to the spoiled one.
    EXPECT_FALSE(again.same_bits(defaults));
    EXPECT_EQ(again.table()->size(), 58u);
    EXPECT_EQ(at(again, {"auto_attack_on"}), Value(1));
}

}  // namespace
