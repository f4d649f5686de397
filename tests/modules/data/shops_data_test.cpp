// The shop and VIP tables: their given rows, their integrity and what a reload does to them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Loads the shop and VIP modules into a fresh runtime for each test and checks their rows
// directly, without the rest of the start-up. Tests reach a global through a helper that records a
// failure and hands back an empty table when the global is missing, so later lookups find nothing.
// Several checks tie tables to each other: shops to their names, goods to item rows, VIP
// descriptions and privilege keys to the level records. A row changed in one of them usually needs
// its partner changed as well.
class ShopsAndVip : public ::testing::Test {
protected:
    // The runtime must be started before modules are loaded into it. The item module is left to
    // the one test that needs it.
    void SetUp() override {
        layer.rt->start();
        layer.rt->load("data/shops_data");
        layer.rt->load("data/vip_data");
    }
    // The reference points into the table that the global holds, not into the local value. It
    // stays good only while the global keeps that table, so the reload test holds values instead.
    const Table& table(std::string_view name) {
        const Value v = layer.rt->global(name);
        // A fatal assertion cannot be used in a function that returns a value, hence the recorded
        // failure and the fallback below.
        EXPECT_TRUE(v.is_table()) << name;
        // Static, so the returned reference outlives the call.
        static const TableRef empty = Table::make();
        return v.is_table() ? *v.table() : *empty;
    }
    Layer layer;
};

// Each goods record of every shop, with its shop id.
std::vector<std::pair<double, Value>> all_goods(const Table& shops) {
    // Two shops with two goods and one would give (1, a), (1, b), (2, c): shop order first, then
    // the order within the shop.
    std::vector<std::pair<double, Value>> out;
    for (std::size_t id = 1; id <= shops.length(); ++id) {
        const Value items = shops.get(static_cast<double>(id)).table()->get("items");
        // A shop without a goods list is passed over here; the test of the shop names is the one
        // that reports it.
        if (!items.is_table()) continue;
        for (std::size_t i = 1; i <= items.table()->length(); ++i)
            out.emplace_back(static_cast<double>(id), items.table()->get(static_cast<double>(i)));
    }
    return out;
}

}  // namespace

TEST_F(ShopsAndVip, ShopsMatchTheirNames) {
    const Table& shops = table("gdShops");
    const Table& names = table("gdShopname");
    const char* expected[] = {"热销商品", "装备商城", "技能商城", "药类道具", "常用道具", "奇珍异宝", "个性装扮",
                              "礼券商城", "积分商城", "药品商店", "杂货商店", "武器商店", "饰品商店", "防具商店",
                              "书店",     "随身商店", "行会商店", "回馈商店", "兑换商店"};
    ASSERT_EQ(shops.length(), 19u);
    EXPECT_EQ(shops.size(), 19u);
    // With 19 entries in all and each expected name found below, no extra or outdated name can
    // remain in the table.
    EXPECT_EQ(names.size(), 19u);
    for (std::size_t id = 1; id <= 19; ++id) {
        const Value shop = shops.get(static_cast<double>(id));
        ASSERT_TRUE(shop.is_table()) << id;
        const Table& s = *shop.table();
        EXPECT_EQ(s.get("id"), Value(static_cast<double>(id)));
        // Ids start at 1 and the array at 0, so shop 17 is compared with expected[16], 行会商店.
        EXPECT_EQ(s.get("desc").text(), expected[id - 1]) << id;
        EXPECT_EQ(names.get(expected[id - 1]), Value(static_cast<double>(id))) << expected[id - 1];
        EXPECT_TRUE(s.get("type").is_integer()) << id;
        const Value items = s.get("items");
        ASSERT_TRUE(items.is_table()) << id;
        EXPECT_GT(items.table()->length(), 0u) << id;
        // Equal counts mean that no goods sit under a key outside the list, where a walk by
        // position would miss them.
        EXPECT_EQ(items.table()->size(), items.table()->length()) << id;
        // The count is stored beside the list, so adding or removing goods means changing itemcnt
        // too.
        EXPECT_EQ(s.get("itemcnt"), Value(static_cast<double>(items.table()->length()))) << id;
    }
    EXPECT_EQ(names.get("行会商店"), Value(17));
}

TEST_F(ShopsAndVip, BestSellers) {
    const Table& best = *table("gdShops").get(1).table();
    EXPECT_EQ(best.get("type"), Value(1));
    EXPECT_EQ(best.get("itemcnt"), Value(33));
    const Table& items = *best.get("items").table();
    ASSERT_EQ(items.length(), 33u);
    // Maps each item to its new and old price, filled while the list is walked and used for the
    // samples below.
    std::map<double, std::pair<double, double>> prices;
    for (std::size_t i = 1; i <= 33; ++i) {
        const Table& g = *items.get(static_cast<double>(i)).table();
        EXPECT_EQ(g.get("buytype"), Value(3)) << i;
        EXPECT_EQ(g.get("cnt"), Value(1)) << i;
        const Table& price = *g.get("price").table();
        // A second entry for the same item is not inserted, and the false result fails the check.
        EXPECT_TRUE(prices.emplace(g.get("sid").number(), std::make_pair(price.get("new").number(),
                                                                          price.get("old").number())).second)
            << "item sold twice: " << plain_text(g.get("sid"));
    }
    const struct {
        double sid, now, before;
    } given[] = {{40151, 10, 15}, {40154, 1000, 1999}, {30071, 400, 3564}};
    for (const auto& g : given) {
        // Must come before the lookup, since the brackets would add a missing item with prices of
        // zero and hide the real cause.
        ASSERT_TRUE(prices.count(g.sid)) << g.sid;
        EXPECT_EQ(prices[g.sid], std::make_pair(g.now, g.before)) << g.sid;
    }
}

TEST_F(ShopsAndVip, GoodsAreWellFormed) {
    // A price query walks every shop and takes the first match of item and payment kind, so goods sold
    // in several shops under one payment kind must cost the same everywhere.
    std::map<std::pair<double, double>, double> price_of;
    // The list is built once and lives until the loop ends, and each entry carries its shop id for
    // the messages and the level rule.
    for (const auto& [shop, goods] : all_goods(table("gdShops"))) {
        ASSERT_TRUE(goods.is_table()) << shop;
        const Table& g = *goods.table();
        const Value sid = g.get("sid"), buytype = g.get("buytype"), price = g.get("price");
        EXPECT_TRUE(sid.is_integer() && sid.number() > 0) << shop;
        EXPECT_TRUE(buytype.is_integer()) << shop << " " << plain_text(sid);
        EXPECT_EQ(g.get("cnt"), Value(1)) << shop << " " << plain_text(sid);
        ASSERT_TRUE(price.is_table()) << shop << " " << plain_text(sid);
        const Value now = price.table()->get("new"), before = price.table()->get("old");
        EXPECT_TRUE(now.is_integer() && now.number() > 0) << shop << " " << plain_text(sid);
        // The old price must be strictly higher: 10 against 15 passes, equal prices do not.
        EXPECT_TRUE(before.is_integer() && before.number() > now.number()) << shop << " " << plain_text(sid);
        const Value level = g.get("level");
        // Only shop 17 sets a level on its goods, at least 1. In the other shops the field must be
        // absent, not zero.
        if (shop == 17) {
            EXPECT_TRUE(level.is_integer() && level.number() >= 1) << plain_text(sid);
        } else {
            EXPECT_TRUE(level.is_nil()) << shop << " " << plain_text(sid);
        }
        // The first price seen for an item and payment kind is kept and later ones are compared
        // with it. If item 40151 costs 10 under kind 3, another shop may ask a different price
        // only under another kind.
        const auto [at, fresh] = price_of.emplace(std::make_pair(sid.number(), buytype.number()), now.number());
        if (!fresh) {
            EXPECT_EQ(at->second, now.number()) << plain_text(sid) << " by " << plain_text(buytype);
        }
    }
}

TEST_F(ShopsAndVip, GoodsNameItemsOfTheItemTable) {
    layer.rt->load("data/item_data");
    const Table& items = table("gdItems");
    // Without this, an item table with no rows would report each of the goods as missing.
    if (items.empty()) GTEST_SKIP() << "the item table has no rows yet";
    // Collecting the ids first gives one message with the whole list, sorted and without repeats
    // for items sold in several shops.
    std::set<double> missing;
    for (const auto& [shop, goods] : all_goods(table("gdShops"))) {
        const Value sid = goods.table()->get("sid");
        if (!items.get(sid).is_table()) missing.insert(sid.number());
    }
    std::string list;
    for (double id : missing) list += number_text(id) + " ";
    EXPECT_TRUE(missing.empty()) << "goods without an item row: " << list;
}

TEST_F(ShopsAndVip, VipLevels) {
    const Table& vip = table("gdVIP");
    const struct {
        const char* key;
        // One value per level, level 1 first, so level 7 of shoescnt is v[6], which is -1.
        double v[10];
    } rows[] = {
        {"lvl", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"money", {100, 500, 2000, 5000, 10000, 30000, 50000, 100000, 300000, 1000000}},
        {"buffid", {50001, 50002, 50003, 50004, 50005, 50006, 50007, 50008, 50009, 50010}},
        {"attradd", {0.5, 1, 1.5, 2, 3, 5, 7, 10, 13, 16}},
        {"killmonster", {1, 3, 6, 10, 15, 20, 25, 30, 40, 50}},
        {"praycnt", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
        {"shoescnt", {10, 20, 30, 60, 100, -1, -1, -1, -1, -1}},
        {"sportscd", {0, 5, 10, 15, 25, 40, 60, -1, -1, -1}},
        {"registerexcnt", {0, 1, 2, 3, 4, 5, 5, 6, 7, 8}},
        {"registeex", {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"autoregiste", {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"godwelfareexcnt", {0, 0, 0, 0, 0, 1, 2, 3, 3, 5}},
        {"moneyquest", {0, 0, 0, 0, 1, 1, 2, 2, 3, 4}},
        {"honorquest", {0, 0, 0, 0, 1, 1, 2, 2, 3, 4}},
        {"expquest", {0, 0, 0, 0, 1, 1, 2, 2, 3, 4}},
        {"escortbelle", {0, 0, 0, 1, 1, 1, 2, 2, 3, 4}},
        {"onkeypetlvlup", {0, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"warehouseadd", {0, 0, 0, 0, 0, 0, 1, 1, 2, 3}},
        {"clearredname", {0, 0, 0, 0, 0, 0, 0, 1, 1, 2}},
    };
    ASSERT_EQ(vip.length(), 10u);
    EXPECT_EQ(vip.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        const Value rec = vip.get(level);
        ASSERT_TRUE(rec.is_table()) << level;
        // The 19 fields are exactly the rows above. A new field needs a row there and a new count
        // here.
        EXPECT_EQ(rec.table()->size(), 19u) << level;
        for (const auto& r : rows) {
            const Value v = rec.table()->get(r.key);
            // Keeps an absent field from being mistaken for one of the many zeros in the table.
            EXPECT_TRUE(v.is_number()) << level << " " << r.key;
            EXPECT_EQ(v.number(), r.v[level - 1]) << level << " " << r.key;
        }
    }
    // Attradd is the one row with fractions; 0.5 and 1.5 are exact in binary, so comparing for
    // equality is sound.
    EXPECT_EQ(vip.get(1).table()->get("attradd"), Value(0.5));
    EXPECT_TRUE(vip.get(11).is_nil());
    EXPECT_TRUE(vip.get(0).is_nil());
}

TEST_F(ShopsAndVip, VipDescriptions) {
    const Table& vip = table("gdVIP");
    const Table& desc = table("gdVIPDesc");
    ASSERT_EQ(desc.length(), 10u);
    EXPECT_EQ(desc.size(), 10u);
    EXPECT_TRUE(desc.get(0).is_nil());
    EXPECT_TRUE(desc.get(11).is_nil());
    for (int level = 1; level <= 10; ++level) {
        const Value text = desc.get(level);
        ASSERT_TRUE(text.is_text()) << level;
        // A heading that names the level's recharge in KNB, then the privileges numbered from 1.
        std::vector<std::string> lines;
        // The view borrows the bytes of the description, which the value above keeps alive for the
        // whole pass.
        std::string_view rest = text.text();
        for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
            lines.emplace_back(rest.substr(0, nl));
        // The piece after the last line break is added even when it is empty, so a description
        // that ends in a break fails the numbering check.
        lines.emplace_back(rest);
        // At least one privilege must follow the heading.
        ASSERT_GE(lines.size(), 2u) << level;
        const std::string money = number_text(vip.get(level).table()->get("money").number());
        // Level 3 has a recharge of 2000, so its heading must contain 2000 KNB. Changing the money
        // of a level means changing this text as well.
        EXPECT_NE(lines[0].find(money + " KNB"), std::string::npos) << lines[0];
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string number = number_text(static_cast<double>(i)) + ", ";
            EXPECT_EQ(lines[i].compare(0, number.size(), number), 0) << level << ": " << lines[i];
            // Rejects a line that has its number but no text after it.
            EXPECT_GT(lines[i].size(), number.size()) << level << ": " << lines[i];
        }
    }
}

TEST_F(ShopsAndVip, VipPrivilegeKeys) {
    const Table& keys = table("gdVIPEnum");
    const std::vector<std::string> expected = {
        "attradd",    "registerexcnt", "godwelfareexcnt", "autoregiste", "registeex",     "killmonster",
        "shoescnt",   "warehouseadd",  "sportscd",        "moneyquest",  "honorquest",    "expquest",
        "escortbelle", "onkeypetlvlup", "praycnt",        "clearredname"};
    ASSERT_EQ(keys.length(), 16u);
    EXPECT_EQ(keys.size(), 16u);
    std::set<std::string> listed;
    for (std::size_t i = 1; i <= 16; ++i) {
        // The order is part of the check here, while the comparison of sets at the end ignores it.
        EXPECT_EQ(keys.get(static_cast<double>(i)).text(), expected[i - 1]) << i;
        listed.insert(keys.get(static_cast<double>(i)).str());
    }
    // The privileges are every field of a level record except the level, its recharge and its buff.
    std::set<std::string> fields;
    // One record is enough, because the test of the levels requires the same 19 fields in all ten.
    table("gdVIP").get(1).table()->for_each([&](const Value& k, const Value&) { fields.insert(k.str()); });
    // Erase returns 1 only if the field was there, so this also proves that the three exist. That
    // leaves 19 - 3 = 16 names to match the list.
    for (const char* not_a_privilege : {"lvl", "money", "buffid"}) EXPECT_EQ(fields.erase(not_a_privilege), 1u);
    EXPECT_EQ(fields, listed);
}

TEST_F(ShopsAndVip, ReloadReplacesWholeTablesAndKeepsShopNames) {
    // Holding the old tables keeps them alive, so a new table cannot turn up at an old address and
    // look unchanged.
    const Value shops = layer.rt->global("gdShops");
    const Value vip = layer.rt->global("gdVIP");
    const Value names = layer.rt->global("gdShopname");
    // Shop 20 follows the 19 shipped ones, and it disappears only if the reload swaps the whole
    // table.
    shops.table()->set(Value(20), Value(Table::make()));
    names.table()->set(Value("旧商店"), Value(20));
    // A shipped name with a wrong id, to tell whether the reload writes its own names again.
    names.table()->set(Value("书店"), Value(99));
    layer.rt->reload("data/shops_data");
    layer.rt->reload("data/vip_data");

    EXPECT_NE(layer.rt->global("gdShops"), shops);
    EXPECT_TRUE(layer.rt->global("gdShops").table()->get(20).is_nil());
    // Nothing was changed in the VIP table, so the difference can only come from its being a new
    // table.
    EXPECT_NE(layer.rt->global("gdVIP"), vip);
    EXPECT_EQ(layer.rt->global("gdShopname"), names);
    // Names are written one by one into the kept table: the added name stays with 20, while 书店
    // goes from 99 back to its shipped 15.
    EXPECT_EQ(names.table()->get("旧商店"), Value(20));
    EXPECT_EQ(names.table()->get("书店"), Value(15));
    EXPECT_EQ(layer.rt->global("gdVIPEnum").table()->length(), 16u);
}
