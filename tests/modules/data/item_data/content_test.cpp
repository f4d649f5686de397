// The shipped item, item-list, equipment-progression and attribute tables: their given rows and their
// integrity (every item id that the game names has its row, every id field repeats its key, every
// reference between these tables resolves), and a full start-up that looks up no missing text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

std::vector<double> ids(std::initializer_list<double> singles) { return std::vector<double>(singles); }
// Both ends are included, so span(10007, 10011) gives five ids. A first id above the last gives an
// empty list.
std::vector<double> span(double first, double last) {
    std::vector<double> out;
    for (double id = first; id <= last; ++id) out.push_back(id);
    return out;
}
// The left list is taken by value and appended to, so neither operand changes. Order and
// duplicates are kept, which matters where the size of a joined list is checked.
std::vector<double> operator+(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The junk list: low-level skill books, small and medium potions, ores and low-level equipment.
const std::vector<double> kJunk =
    ids({30099, 30101, 30104, 30106, 30110, 30112, 30114, 30116, 30118, 30120, 30123, 30125, 30127, 30130, 30132,
         30134, 30136, 30138, 39000, 39001, 39004, 39005}) +
    span(40017, 40021) + span(70000, 70054) + ids({70175, 70176}) + span(70179, 70182) + span(70187, 70189) +
    span(70191, 70193);

// The label goes into the failure message to tell which user of an id lost its row. An id may
// stand in several groups, as 40053 does. The list below copies kJunk, so kJunk has to stay
// defined above it: globals of one file are initialised in the order of their definitions.
struct NamedIds {
    const char* who;
    std::vector<double> ids;
};

// Every item id that the game's tables, rules and panels name, by who names it.
const std::vector<NamedIds> kNamed = {
    {"currencies and the gold icons", ids({1, 2, 3, 4, 5, 6, 9, 10, 11})},
    {"level-1 soul stones", span(10007, 10011)},
    {"junk list", kJunk},
    {"special rebirth items", span(60276, 60284)},
    {"equipment upgrade line and its materials",
     ids({60001, 60011, 60021, 60031, 60041, 60051, 40014}) + span(40000, 40004)},
    {"decomposition outcomes", ids({40015, 40150, 80003, 80004, 40136, 40044, 80005})},
    {"loot tables 1 to 3", ids({39003, 39007, 70000, 70001, 70002, 70003, 70004, 70005, 70026, 70027})},
    {"broadcast items", ids({30192, 30206, 30207, 30209, 30299, 30328, 30329, 40002, 40003, 40004, 60329})},
    {"pet eggs", ids({38000, 38001, 38002, 38003})},
    {"quest reward bands", ids({30027})},
    {"activity gifts", span(50000, 50041) + span(50044, 50047)},
    {"investment plan and login rewards", ids({30094, 40008, 30196, 40046, 40053, 40060, 30051})},
    {"single recharge prizes", ids({80001}) + span(80003, 80008)},
    {"lucky wheel", ids({40011, 40015, 40053, 40143, 80001, 40004, 30311, 30162})},
    {"spending rebate", span(40000, 40003) + span(30189, 30192) + ids({40053, 40143})},
    {"gift packs", ids({60060, 60120, 60000, 30295, 30297, 60231, 60239, 60223})},
    {"spider rewards",
     ids({40060, 30017, 70078, 70084, 70090, 70093, 70094, 70095, 70110, 70111, 70112, 70115, 70116, 70117, 70140,
          70149, 70158, 70096, 70097, 70098, 70099, 70104, 70105, 70106, 70107, 70120, 70121, 70122, 70123, 70141,
          70150, 70159, 70142, 70151, 70160, 70143, 70152, 70161})},
    {"rule table", ids({40053, 40040, 38002, 40046}) + span(30006, 30014)},
    {"guild tables",
     ids({40048, 40053, 30208, 30064, 30017, 30018, 30033, 30034, 39017, 39018, 39024, 39026, 30046, 39029, 30052,
          30053, 30002, 30003, 30005, 40081, 30042})},
    {"best-selling shop", ids({40151, 40154, 30071})},
    {"mining tools", span(70167, 70174)},
    {"costumes and the default look",
     ids({81167, 81156, 81178, 81189, 81076, 81066, 60183, 60180, 80003, 60182})},
    {"tutorial guide and default settings", ids({70002, 38000, 39003, 39009, 30021, 39007, 30017})},
    {"item-use actions",
     span(30144, 30156) + span(40000, 40016) +
         ids({40077, 40125, 40126, 40127, 40041, 40042, 40060, 40044, 40043, 40022, 40148, 40149, 40150, 40040,
              40053, 40140, 40141, 40045, 40068, 40116, 40143, 40147, 40132, 40138, 40133, 40134, 40113, 40144,
              40146})},
    {"item rule sets",
     ids({30021, 30023, 30022, 30025, 30024, 30046, 30020, 80012, 80013, 80000}) + span(60180, 60189) +
         span(30000, 30005) + span(30054, 30061) + ids({30070, 30071, 30158}) + span(30160, 30166) +
         span(30189, 30192) + span(30206, 30210) + ids({30299, 30091, 30094}) + span(30250, 30257)},
    {"layout panels",
     ids({80000, 30033, 30034, 30062, 30171, 40057, 60180, 39009, 39040, 39029, 39013, 39014, 39041, 39003, 39002,
          39007, 39006, 30021, 30024, 30017, 40053, 30278, 30279, 30036, 30037, 30050, 30066, 30067, 30068, 40045,
          30214, 40132, 40125, 40126, 40127, 40141, 40140, 40015, 40052, 40022, 40044, 40041, 40143, 40068, 40043,
          40060, 40042, 40046, 40147, 40018, 40017, 40019, 40020, 40021, 40008, 40009, 40010, 40011, 30368, 30306,
          30304, 30305, 40138}) +
         span(30270, 30274) + span(40065, 40067) + span(40148, 40154)},
};

class ShippedItems : public ShippedSuite {
protected:
    // A global that is not a table is reported as a failure, and the caller then gets an empty
    // table, so its walk simply finds no rows. The empty table is static because a reference to it
    // leaves the function.
    static const Table& table(std::string_view name) {
        const Value v = layer->rt->global(name);
        EXPECT_TRUE(v.is_table()) << name;
        static const TableRef empty = Table::make();
        return v.is_table() ? *v.table() : *empty;
    }
    // An id without a row gives a value that is not a table, so tests that cannot count on the row
    // assert is_table() before they dereference it.
    static Value item(double id) { return table("gdItems").get(id); }
};

// The number test comes first, so a missing or text field gives false and the integer question is
// put to numbers alone.
bool whole(const Value& v) { return v.is_number() && v.is_integer(); }

std::string item_label(double id) { return "item " + number_text(id); }

}  // namespace

TEST_F(ShippedItems, EveryNamedItemHasARow) {
    for (const NamedIds& group : kNamed) {
        for (double id : group.ids) {
            const Value row = item(id);
            // ASSERT ends the whole test at the first id without a row, since the next line
            // dereferences it. The field checks below use EXPECT where they can, so that one run
            // reports several faults of an item.
            ASSERT_TRUE(row.is_table()) << group.who << ": " << item_label(id);
            const Table& r = *row.table();
            EXPECT_EQ(r.get("id"), Value(id)) << item_label(id);
            EXPECT_TRUE(r.get("name").is_text() && !r.get("name").text().empty()) << item_label(id);
            EXPECT_TRUE(r.get("keyname").is_text() && !r.get("keyname").text().empty()) << item_label(id);
            const Value icon = r.get("icon");
            ASSERT_TRUE(icon.is_text()) << item_label(id);
            // The length test guards the subtraction: size() is unsigned, and a text shorter than
            // four characters would wrap around. Asking for more than 4 also rejects a bare ".png"
            // with no name before it.
            EXPECT_TRUE(icon.text().size() > 4 && icon.text().substr(icon.text().size() - 4) == ".png") << icon.str();
            EXPECT_TRUE(whole(r.get("cate")) && whole(r.get("type"))) << item_label(id);
        }
    }
}

TEST_F(ShippedItems, EveryRowHasTheFieldsItsReadersExpect) {
    // An ASSERT inside this lambda leaves only the lambda, so a broken row is reported and the
    // walk goes on with the next one. The key is checked first because the label below is built
    // from its number.
    table("gdItems").for_each([](const Value& key, const Value& row) {
        ASSERT_TRUE(whole(key)) << literal_text(key);
        ASSERT_TRUE(row.is_table()) << literal_text(key);
        const Table& r = *row.table();
        const std::string at = item_label(key.number());
        EXPECT_EQ(r.get("id"), key) << at;
        for (const char* f : {"cate", "type", "level", "req_level", "bind_type", "max_stack", "price", "shopprice",
                              "weight", "suite_id"})
            EXPECT_TRUE(whole(r.get(f))) << at << " " << f;
        for (const char* f : {"name", "keyname", "desc", "icon"}) EXPECT_TRUE(r.get(f).is_text()) << at << " " << f;
        EXPECT_TRUE(r.get("attr").is_table()) << at;
        const double cate = r.get("cate").number();
        EXPECT_TRUE(cate >= 1 && cate <= 4) << at;
        // These three fields may be absent. Present ones must be whole numbers, and the checks
        // below let nil through before they ask for a number, so the ranges 0 to 3 and 0 to 2
        // apply to rows that state a class or gender.
        for (const char* f : {"class", "gender", "rebornlvl"}) {
            const Value v = r.get(f);
            EXPECT_TRUE(v.is_nil() || whole(v)) << at << " " << f;
        }
        const Value job = r.get("class");
        EXPECT_TRUE(job.is_nil() || (job.number() >= 0 && job.number() <= 3)) << at;
        const Value gender = r.get("gender");
        EXPECT_TRUE(gender.is_nil() || (gender.number() >= 0 && gender.number() <= 2)) << at;
    });
}

TEST_F(ShippedItems, SoulStonesAsGiven) {
    // kind, then the attribute bonus of the level-1 stone
    struct Stone {
        double id, kind;
        double attr_type;
        bool isstone;
    };
    // The first two stones raise attributes 30 and 31, which belong to the ordinary attribute
    // vocabulary. The other three use 41, 43 and 35, which have no entry in gdAttrName, and they
    // carry the isstone mark. The remaining fields are the same for all five stones.
    for (const Stone& s : {Stone{10007, 1, 30, false}, Stone{10008, 2, 31, false}, Stone{10009, 3, 41, true},
                           Stone{10010, 4, 43, true}, Stone{10011, 5, 35, true}}) {
        const Table& r = *item(s.id).table();
        const std::string at = item_label(s.id);
        EXPECT_EQ(r.get("cate"), Value(2)) << at;
        EXPECT_EQ(r.get("type"), Value(s.kind)) << at;
        EXPECT_EQ(r.get("level"), Value(1)) << at;
        EXPECT_EQ(r.get("bind_type"), Value(1)) << at;
        EXPECT_EQ(r.get("max_stack"), Value(100)) << at;
        EXPECT_EQ(r.get("price"), Value(1000)) << at;
        EXPECT_EQ(r.get("shopprice"), Value(3)) << at;
        EXPECT_EQ(r.get("weight"), Value(1)) << at;
        const Table& attr = *r.get("attr").table();
        EXPECT_EQ(attr.get("type"), Value(s.attr_type)) << at;
        EXPECT_EQ(attr.get("data"), Value(10)) << at;
        EXPECT_EQ(attr.get("isstone").truthy(), s.isstone) << at;
        // the description ends with a line break and a green run stating the bonus
        const std::string desc = r.get("desc").str();
        // The search runs from the end, so coloured runs earlier in the description do not matter.
        // The ASSERT after it is needed because the position found is the starting point of the
        // search for the closing bracket.
        const std::size_t nl = desc.rfind("\n[g");
        ASSERT_NE(nl, std::string::npos) << at;
        EXPECT_EQ(desc.back(), ']') << at;
        // The first bracket after the run opens must be the last character, so the run is not
        // closed early and no text follows it. In "text\n[g+10]" the run begins at 4, the bracket
        // is at 10 and the size is 11.
        EXPECT_EQ(desc.find(']', nl), desc.size() - 1) << at;
    }
}

TEST_F(ShippedItems, JunkListHoldsTheNinetyFourItems) {
    const Table& junk = table("gdRubishEquipResList");
    // The expected list is counted first: 22 single ids, then spans and pairs of 5, 55, 2, 4, 3
    // and 3, make 94. With the table the same size and each of these distinct ids found in it, no
    // other id can be on the list.
    ASSERT_EQ(kJunk.size(), 94u);
    EXPECT_EQ(junk.size(), 94u);
    for (double id : kJunk) {
        const Value row = junk.get(id);
        ASSERT_TRUE(row.is_table()) << item_label(id);
        EXPECT_EQ(row.table()->get("resId"), Value(id));
        // the design name is the item's own
        EXPECT_EQ(row.table()->get("resName"), item(id).table()->get("keyname")) << item_label(id);
    }
    EXPECT_TRUE(junk.get(70002).is_table());
    // 70167 is a mining tool whose id lies between the listed spans, after 70054 and before 70175.
    // It shows that the gap is kept.
    EXPECT_TRUE(junk.get(70167).is_nil());
    // the skill books on the list are skill books
    for (double id : {30099.0, 30138.0}) {
        // Category 3 with type 4 is the same pair by which SkillBooksTeachASkillOfTheirJob picks
        // out its rows. The two ids are the lowest and highest books on the list.
        EXPECT_EQ(item(id).table()->get("cate"), Value(3));
        EXPECT_EQ(item(id).table()->get("type"), Value(4));
    }
}

TEST_F(ShippedItems, SpecialRebornItemsMatchTheRuleList) {
    const Table& special = table("gdSpecialRebornItem");
    std::vector<double> keys;
    // Keys are gathered as the walk meets them and sorted afterwards, so the comparison with the
    // span does not depend on the order of the walk.
    special.for_each([&](const Value& k, const Value& row) {
        keys.push_back(k.number());
        ASSERT_TRUE(row.is_table());
        EXPECT_EQ(row.table()->get("Id"), k);
    });
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, span(60276, 60284));
    // The item rule set keeps the same nine ids in a list of its own.
    for (double id : keys) EXPECT_EQ(layer->call("ItemCheckSpecialReborn", {Value(id)}), Values{Value(true)}) << id;
    // The neighbours on either side of the span catch a rule that reaches one id too far. A call
    // returns a list of values, so comparing with a one-element list also checks that there is
    // exactly one result.
    for (double id : {60275.0, 60285.0})
        EXPECT_EQ(layer->call("ItemCheckSpecialReborn", {Value(id)}), Values{Value(false)}) << id;
}

TEST_F(ShippedItems, SkillBooksTeachASkillOfTheirJob) {
    const Table& skills = table("gdSkills");
    int books = 0;
    // The walk follows each book to its skill through datax and compares the two rows. Job and
    // required level are stored on both sides, under req_level in the item and reqlvl in the
    // skill, so a change to one has to be made in the other.
    table("gdItems").for_each([&](const Value& key, const Value& row) {
        const Table& r = *row.table();
        // This return leaves the lambda for one row and works like continue. It stands before the
        // counter, so books counts skill books alone.
        if (r.get("cate") != Value(3) || r.get("type") != Value(4)) return;
        ++books;
        const std::string at = item_label(key.number());
        const Value skill = skills.get(r.get("datax"));
        ASSERT_TRUE(skill.is_table()) << at;
        EXPECT_EQ(r.get("class"), skill.table()->get("class")) << at;
        EXPECT_EQ(r.get("req_level"), skill.table()->get("reqlvl")) << at;
        EXPECT_EQ(r.get("skillid"), r.get("datax")) << at;
    });
    // The exact count keeps the test from passing when the filter matches nothing, and it has to
    // be raised when a book is added.
    EXPECT_EQ(books, 40);
}

TEST_F(ShippedItems, PetEggsHoldTheirPets) {
    const Table& pets = table("gdPets");
    // The reference is followed both ways: the egg names a pet through datax, and that pet must
    // name the same egg in eggid. Two eggs that lead to one pet would therefore fail for one of
    // them.
    for (double egg : {38000.0, 38001.0, 38003.0}) {
        const Value pet = pets.get(item(egg).table()->get("datax"));
        ASSERT_TRUE(pet.is_table()) << item_label(egg);
        EXPECT_EQ(pet.table()->get("eggid"), Value(egg));
    }
}

TEST_F(ShippedItems, WornItemsNameTheirAnimations) {
    // clothes "m_"/"f_", weapons "w_", wings "c_", costumes "d_", each with three digits
    auto form = [](const Value& anim, std::string_view prefixes) {
        // The type and length are tested before the characters are read, so the index and the
        // substr below stay within the text. With the prefixes "mf", a name such as "m_001"
        // passes, "w_001" fails on its first letter and "m_01" on its length.
        if (!anim.is_text() || anim.text().size() != 5 || anim.text()[1] != '_') return false;
        if (prefixes.find(anim.text()[0]) == std::string_view::npos) return false;
        for (char c : anim.text().substr(2))
            if (c < '0' || c > '9') return false;
        return true;
    };
    struct Kind {
        double type;
        const char* prefixes;
    };
    // Each item type has its own set of permitted first letters. Clothes, type 2, may begin with
    // either of two letters, and the fixed ids after the loop show one of each.
    for (const Kind& k : {Kind{1, "w"}, Kind{2, "mf"}, Kind{10, "c"}, Kind{11, "d"}}) {
        int seen = 0;
        table("gdItems").for_each([&](const Value& key, const Value& row) {
            const Table& r = *row.table();
            if (r.get("cate") != Value(1) || r.get("type") != Value(k.type)) return;
            ++seen;
            EXPECT_TRUE(form(r.get("anim"), k.prefixes)) << item_label(key.number()) << " " << plain_text(r.get("anim"));
        });
        // Without this, a type with no items would pass unnoticed, as the walk would have checked
        // nothing.
        EXPECT_GT(seen, 0) << k.prefixes;
    }
    EXPECT_EQ(item(70000).table()->get("anim").text().substr(0, 2), "m_");
    EXPECT_EQ(item(70001).table()->get("anim").text().substr(0, 2), "f_");
    EXPECT_EQ(item(70002).table()->get("anim").text().substr(0, 2), "w_");
    EXPECT_EQ(item(80000).table()->get("anim").text().substr(0, 2), "c_");
    // the mining tools are worn as weapons
    for (double id = 70167; id <= 70174; ++id) EXPECT_EQ(item(id).table()->get("type"), Value(1));
}

TEST_F(ShippedItems, AttributeVocabulary) {
    const Table& names = table("gdAttrName");
    const Table& percent = table("gdAttrIsPercent");
    // The list is ascending because it is compared with sorted keys. Number 29 is a gap. Both
    // tables must have exactly these 36 keys, so a new attribute needs a name, a percent flag and
    // an entry here.
    std::vector<double> want = span(1, 28) + ids({30, 31, 700, 701, 705, 710, 730, 800});
    std::vector<double> name_keys, percent_keys;
    for (const Value& k : names.sorted_keys()) name_keys.push_back(k.number());
    for (const Value& k : percent.sorted_keys()) percent_keys.push_back(k.number());
    EXPECT_EQ(name_keys, want);
    EXPECT_EQ(percent_keys, want);
    EXPECT_TRUE(names.get(29).is_nil());
    EXPECT_TRUE(percent.get(29).is_nil());
    for (double id : want) {
        EXPECT_TRUE(names.get(id).is_text() && !names.get(id).text().empty()) << id;
        EXPECT_TRUE(percent.get(id).is_bool()) << id;
    }
    // The 16 ids that are shown as percentages. The loop below checks both directions: an id in
    // the set must be flagged true, and each of the other 20 must be flagged false.
    const std::set<double> percents = {15, 16, 17, 19, 20, 21, 22, 24, 28, 30, 31, 700, 701, 705, 730, 800};
    for (double id : want) EXPECT_EQ(percent.get(id).boolean(), percents.count(id) == 1) << id;
}

TEST_F(ShippedItems, EquipmentUpgradeLine) {
    const Table& up = table("gdEquipUpgrade");
    const double eh[] = {0, 4, 5, 6, 8};
    const double cnt[] = {16, 18, 20, 22, 24};
    // The five steps form a chain in which the product of one is the source of the next, from
    // 60001 up to 60051. Step 2, for example, turns 60021 into 60031 for 18 of item 40002, 30000
    // gold, enhancement level 5 and 20 of item 40014.
    for (int step = 0; step < 5; ++step) {
        const double src = 60001 + 10 * step;
        const Value row = up.get(src);
        ASSERT_TRUE(row.is_table()) << src;
        const Table& r = *row.table();
        EXPECT_EQ(r.get("dstEquipId"), Value(src + 10));
        EXPECT_EQ(r.get("reqItemId"), Value(40000 + step));
        EXPECT_EQ(r.get("reqItemCnt"), Value(18));
        EXPECT_EQ(r.get("reqGold"), Value(10000.0 * (step + 1)));
        EXPECT_EQ(r.get("reqEhLevel"), Value(eh[step]));
        EXPECT_EQ(r.get("rebornreq"), Value(40014));
        EXPECT_EQ(r.get("reborncnt"), Value(cnt[step]));
        // Rows of this table are known by their key alone and do not repeat it in an id field,
        // unlike the rows of most tables checked here.
        EXPECT_TRUE(r.get("id").is_nil());
    }
    // The last product has no row of its own, which ends the chain.
    EXPECT_TRUE(up.get(60051).is_nil());
    // every upgrade leads from an item to an item of the same kind, job and gender
    up.for_each([&](const Value& key, const Value& row) {
        const Value from = item(key.number());
        const Value to = item(row.table()->get("dstEquipId").number());
        ASSERT_TRUE(from.is_table() && to.is_table()) << literal_text(key);
        for (const char* f : {"cate", "type", "class", "gender"})
            EXPECT_EQ(from.table()->get(f), to.table()->get(f)) << literal_text(key) << " " << f;
        // The two material fields must name real items, for each upgrade in the table and not just
        // for the line traced above.
        for (const char* f : {"reqItemId", "rebornreq"})
            EXPECT_TRUE(item(row.table()->get(f).number()).is_table()) << literal_text(key) << " " << f;
    });
}

TEST_F(ShippedItems, DecompositionOutcomes) {
    const Table& split = table("gdMeterialAfterSplit");
    ASSERT_EQ(split.length(), 8u);
    EXPECT_EQ(split.size(), 8u);
    struct Outcome {
        double id, count, share;
    };
    // The share is the width of an outcome's slice out of 10000. Item 40015 appears twice with
    // different counts, so rows are matched by position and not by id.
    const Outcome want[] = {{40015, 1, 7500}, {40015, 2, 300}, {40150, 1, 800}, {80003, 1, 300},
                            {80004, 1, 200},  {40136, 1, 300}, {40044, 1, 500}, {80005, 1, 100}};
    double before = 0;
    for (int i = 0; i < 8; ++i) {
        const Table& r = *split.get(i + 1).table();
        EXPECT_EQ(r.get("MeterialId"), Value(want[i].id)) << i + 1;
        EXPECT_EQ(r.get("MeterialNumber"), Value(want[i].count)) << i + 1;
        EXPECT_EQ(r.get("MeterialName"), item(want[i].id).table()->get("keyname")) << i + 1;
        const double threshold = r.get("MeterialProbability").number();
        // The table stores running totals, so the share is the difference from the row before:
        // 7500, 7800, 8600, 8900, 9100, 9400, 9900, 10000. Changing one share therefore moves each
        // threshold after it, and reordering rows changes what their thresholds mean.
        EXPECT_EQ(threshold - before, want[i].share) << i + 1;
        before = threshold;
    }
    // The last threshold equals the sum of the shares, which shows that the slices fill 10000 with
    // nothing left over.
    EXPECT_EQ(before, 10000);
}

TEST_F(ShippedItems, EnhancementTiers) {
    const Table& tiers = table("gdEnhanceAttribute");
    ASSERT_EQ(tiers.length(), 3u);
    EXPECT_EQ(tiers.size(), 3u);
    // Each array is indexed by tier, and the data list inside the loop spreads these values over
    // the eight bonuses. Tier 2 expects 25 three times, 300 twice and 100 three times.
    const double reqlvl[] = {4, 5, 6}, attack[] = {15, 25, 40}, hp[] = {100, 300, 500}, stone[] = {100, 100, 200};
    for (int t = 0; t < 3; ++t) {
        const Table& r = *tiers.get(t + 1).table();
        EXPECT_EQ(r.get("id"), Value(t + 1));
        EXPECT_EQ(r.get("reqlvl"), Value(reqlvl[t]));
        // All three tiers share one name, so a tier has to be told apart by its id or required
        // level.
        EXPECT_EQ(r.get("name"), tiers.get(1).table()->get("name"));
        const Table& attr = *r.get("attr").table();
        ASSERT_EQ(attr.length(), 8u) << t + 1;
        // maximum physical, magic and Taoist attack; maximum HP and MP percent; soul-stone attacks and defences
        const double type[] = {6, 8, 10, 30, 31, 0, 41, 43};
        const double data[] = {attack[t], attack[t], attack[t], hp[t], hp[t], stone[t], stone[t], stone[t]};
        for (int i = 0; i < 8; ++i) {
            const Table& e = *attr.get(i + 1).table();
            EXPECT_EQ(e.get("data"), Value(data[i])) << t + 1 << "/" << i + 1;
            EXPECT_TRUE(e.get("name").is_text()) << t + 1 << "/" << i + 1;
            EXPECT_EQ(e.get("isstone").truthy(), i >= 5) << t + 1 << "/" << i + 1;
            // The sixth bonus applies to several types at once and holds them in a typetable in
            // place of a single type. The 0 at that position in the type array is just a filler
            // that is not compared.
            if (i == 5) {
                const Table& tt = *e.get("typetable").table();
                EXPECT_EQ(tt.length(), 3u);
                EXPECT_EQ(tt.get(1), Value(35));
                EXPECT_EQ(tt.get(2), Value(39));
                EXPECT_EQ(tt.get(3), Value(37));
            } else {
                EXPECT_EQ(e.get("type"), Value(type[i])) << t + 1 << "/" << i + 1;
            }
        }
    }
}

TEST_F(ShippedItems, SuitFortyFive) {
    // A suit row is a record and a list in one: id, name and suitcnt are named fields, while the
    // numbered entries are its tiers. A tier is built the same way, with cnt beside its numbered
    // bonuses, so length() counts tiers here and bonuses further down.
    const Table& suit = *table("gdSuitAttribute").get(45).table();
    EXPECT_EQ(suit.get("id"), Value(45));
    EXPECT_EQ(suit.get("suitcnt"), Value(10));
    EXPECT_TRUE(suit.get("name").is_text());
    ASSERT_EQ(suit.length(), 3u);
    // One value for each tier. The last piece count, 10, is also the suitcnt of the whole suit.
    const double cnt[] = {3, 6, 10}, hp[] = {2000, 4000, 8000}, attack[] = {50, 80, 115}, stone[] = {800, 1500, 2000};
    for (int t = 0; t < 3; ++t) {
        const Table& tier = *suit.get(t + 1).table();
        EXPECT_EQ(tier.get("cnt"), Value(cnt[t]));
        ASSERT_EQ(tier.length(), 4u);
        const Table& b1 = *tier.get(1).table()->get("attr").table();
        const Table& b2 = *tier.get(2).table()->get("attr").table();
        const Table& b3 = *tier.get(3).table()->get("attr").table();
        const Table& b4 = *tier.get(4).table()->get("attr").table();
        EXPECT_EQ(b1.get("type"), Value(1));
        EXPECT_EQ(b1.get("data"), Value(hp[t]));
        EXPECT_EQ(b2.get("type"), Value(2));
        EXPECT_EQ(b2.get("data"), Value(hp[t]));
        EXPECT_EQ(b3.get("data"), Value(attack[t]));
        // The order within the list is 6, 10, 8, not ascending, and the checks go by position, so
        // sorting the list in the table would fail here.
        EXPECT_EQ(b3.get("typetable").table()->get(1), Value(6));
        EXPECT_EQ(b3.get("typetable").table()->get(2), Value(10));
        EXPECT_EQ(b3.get("typetable").table()->get(3), Value(8));
        EXPECT_EQ(b4.get("data"), Value(stone[t]));
        EXPECT_EQ(b4.get("isstone"), Value(true));
        EXPECT_EQ(b4.get("typetable").table()->get(1), Value(35));
        for (int b = 1; b <= 4; ++b) EXPECT_TRUE(tier.get(b).table()->get("attrstring").is_text());
    }
    // five pieces worn unlock the three-piece tier only
    int unlocked = 0;
    for (int t = 1; t <= 3; ++t)
        if (suit.get(t).table()->get("cnt").number() <= 5) ++unlocked;
    EXPECT_EQ(unlocked, 1);
}

TEST_F(ShippedItems, SuitsOfThePiecesExist) {
    const Table& suits = table("gdSuitAttribute");
    // The first walk fills this set with the suits that items refer to, and the second walk reads
    // it. The two together prove the link in both directions: no piece names a missing suit, and
    // no suit is without a piece.
    std::set<double> used;
    table("gdItems").for_each([&](const Value& key, const Value& row) {
        const Table& r = *row.table();
        const double suit = r.get("suite_id").number();
        // A suite_id of 0 marks an item that belongs to no suit, so it needs no row in the suit
        // table.
        if (suit == 0) return;
        used.insert(suit);
        EXPECT_TRUE(suits.get(suit).is_table()) << item_label(key.number());
        EXPECT_EQ(r.get("cate"), Value(1)) << item_label(key.number());
        // a suit piece names the suit's weapon, itself a piece of the same suit
        const Value weapon = r.get("exweapon");
        // The weapon is optional. When given, it must be an item of type 1 with the same suite_id,
        // so moving a weapon to another suit breaks the pieces that still name it.
        if (!weapon.is_nil()) {
            ASSERT_TRUE(item(weapon.number()).is_table()) << item_label(key.number());
            EXPECT_EQ(item(weapon.number()).table()->get("suite_id"), Value(suit)) << item_label(key.number());
            EXPECT_EQ(item(weapon.number()).table()->get("type"), Value(1)) << item_label(key.number());
        }
    });
    EXPECT_EQ(used.count(45), 1u);
    suits.for_each([&](const Value& key, const Value& row) {
        const Table& s = *row.table();
        EXPECT_EQ(s.get("id"), key);
        EXPECT_EQ(used.count(key.number()), 1u) << "suit " << literal_text(key) << " has no piece";
        // Starting from 0 makes the first tier need at least some pieces, and each later tier must
        // need more than the one before. The last count has to equal suitcnt; for suit 45 the
        // chain is 0, 3, 6, 10.
        double before = 0;
        for (std::size_t t = 1; t <= s.length(); ++t) {
            const double c = s.get(static_cast<double>(t)).table()->get("cnt").number();
            EXPECT_GT(c, before) << literal_text(key);
            before = c;
        }
        EXPECT_EQ(before, s.get("suitcnt").number()) << literal_text(key);
    });
}

TEST_F(ShippedItems, RewardListsGiveOneItemPerJob) {
    const Table& lists = table("gdRewardEx");
    int count = 0;
    lists.for_each([&](const Value& key, const Value& row) {
        ++count;
        const Table& r = *row.table();
        EXPECT_EQ(r.get("name"), key);
        EXPECT_TRUE(whole(r.get("id")));
        const Table& reward = *r.get("reward").table();
        ASSERT_EQ(reward.length(), 6u) << key.str();
        for (int slot = 1; slot <= 6; ++slot) {
            const Table& e = *reward.get(slot).table();
            // Integer division maps the six slots to three jobs: slots 1 and 2 give 1, slots 3 and
            // 4 give 2, slots 5 and 6 give 3. It is done on ints before the result becomes a
            // double; with doubles, slot 2 would give 1.5.
            const double job = (slot + 1) / 2;
            // Slot job * 2 is the second of a job's pair, so slot 1 is compared with slot 2 and
            // slot 3 with slot 4. Both slots of a job thus hold the same item.
            EXPECT_EQ(e.get("type"), reward.get(job * 2).table()->get("type")) << key.str() << " slot " << slot;
            EXPECT_EQ(e.get("count"), Value(1));
            const Value it = item(e.get("type").number());
            ASSERT_TRUE(it.is_table()) << key.str() << " slot " << slot;
            EXPECT_EQ(it.table()->get("class"), Value(job)) << key.str() << " slot " << slot;
            EXPECT_EQ(e.get("name"), it.table()->get("name")) << key.str() << " slot " << slot;
        }
    });
    // Seven skill book lists and one ring list, which are looked up by name below. Since the total
    // is 8, finding those eight names shows that there are no others.
    EXPECT_EQ(count, 8);
    for (int n = 1; n <= 7; ++n) {
        const Value row = lists.get("技能书" + std::to_string(n));
        ASSERT_TRUE(row.is_table()) << n;
        EXPECT_EQ(row.table()->get("id"), Value(n));
        const Value book = item(row.table()->get("reward").table()->get(1).table()->get("type").number());
        EXPECT_EQ(book.table()->get("type"), Value(4)) << n;
    }
    // The ring list has its own number, 31, outside the run of 1 to 7. Slot 5 is the first of the
    // pair for job 3.
    const Value rings = lists.get("戒指1");
    ASSERT_TRUE(rings.is_table());
    EXPECT_EQ(rings.table()->get("id"), Value(31));
    EXPECT_EQ(item(rings.table()->get("reward").table()->get(5).table()->get("type").number()).table()->get("type"),
              Value(6));
}

TEST_F(ShippedItems, RepairCostsExistForEveryEquipmentLevel) {
    const Table& repair = table("gdItemRepair");
    repair.for_each([](const Value& key, const Value& row) { EXPECT_EQ(row.table()->get("id"), key); });
    table("gdItems").for_each([&](const Value& key, const Value& row) {
        const Table& r = *row.table();
        // Category 1 is the equipment. Other categories need no repair cost, so their required
        // levels may lack a row in the repair table.
        if (r.get("cate") != Value(1)) return;
        const Value cost = repair.get(r.get("req_level"));
        ASSERT_TRUE(cost.is_table()) << item_label(key.number());
        // A cost of zero would pass the look-up but make repair free, so the amount must be above
        // zero.
        EXPECT_GT(cost.table()->get("money").number(), 0) << item_label(key.number());
    });
    // the repair rule finds the row under the item's required level
    for (double id : {70002.0, 60041.0, 80000.0, 70167.0}) {
        const double money = repair.get(item(id).table()->get("req_level")).table()->get("money").number();
        // The rule is expected to multiply the row's money by its second argument: a row with 100
        // and an argument of 7 would give 700. The ids cover two weapons, a piece of the upgrade
        // line and a pair of wings.
        EXPECT_EQ(layer->call("gdGame.getItemRepairMoney", {Value(id), Value(7)}), Values{Value(money * 7)})
            << item_label(id);
    }
}

TEST_F(ShippedItems, MergeTablesNameItems) {
    const Table& recipes = table("gdItemMerge");
    EXPECT_GT(recipes.size(), 0u);
    // The key of a recipe is the item it makes, and its value is the list of ingredients. Both
    // ends must exist as items, and an empty ingredient list fails.
    recipes.for_each([&](const Value& product, const Value& list) {
        EXPECT_TRUE(item(product.number()).is_table()) << literal_text(product);
        const Table& l = *list.table();
        EXPECT_GT(l.length(), 0u);
        for (std::size_t i = 1; i <= l.length(); ++i) {
            const Value id = l.get(static_cast<double>(i)).table()->get("id");
            // An ingredient id of 0 is accepted as a slot that names no item; any other id must
            // have a row.
            EXPECT_TRUE(id == Value(0) || item(id.number()).is_table()) << literal_text(product) << " " << i;
        }
    });
    // Both tables have the same shape, a kind leading to a list of entries with an item id in sid,
    // so one loop serves them.
    for (const char* kinds : {"gdtgtItemMergeType", "gdsrcItemMergeType"}) {
        table(kinds).for_each([&](const Value& kind, const Value& list) {
            const Table& l = *list.table();
            EXPECT_GT(l.length(), 0u) << kinds;
            for (std::size_t i = 1; i <= l.length(); ++i) {
                const Value sid = l.get(static_cast<double>(i)).table()->get("sid");
                EXPECT_TRUE(item(sid.number()).is_table()) << kinds << " " << literal_text(kind) << " " << i;
                // Only the target list needs a recipe for each of its items. The name is wrapped
                // in a string_view because comparing two plain character pointers would compare
                // addresses and not text.
                if (std::string_view(kinds) == "gdtgtItemMergeType") {
                    EXPECT_TRUE(recipes.get(sid).is_table()) << literal_text(sid);
                }
            }
        });
    }
}

TEST_F(ShippedItems, DeclaredTablesExist) {
    // For these tables the test asks no more than that the global is a table, so a reader can
    // index it without first checking for nil. Their contents are not examined here.
    for (const char* name :
         {"gdItemAttr", "gdItemUpgrade", "gdItemSuite", "ItemID", "gdItemRepair", "gdEquipEnhance", "gdEquipEvaluate",
          "gdBestEvaluate", "gdItemMerge", "gdtgtItemMergeType", "gdsrcItemMergeType", "gdItemStoneTransform",
          "gdItemReBorn", "gddescription", "gdWingEnhance", "gdOpenMagicWeapon", "gdFootUp", "gdFuMo",
          "gdFuMoEnhance", "gdHorseBaseStats", "gdHorsePeiYang", "gdHorseJinJie", "gdHorseEquipBaseStats",
          "gdHorseEquipQiangHua", "gdHorseEquipJinJie", "gdHorseBaseStatsOld", "gdHorseEquipBaseStatsOld",
          "gdHorseEquipQiangHuaOld", "gdSplitableEquip", "gdStoneAttribute", "gdEvolutionAttribute",
          "gdEvolutionCondition"})
        EXPECT_TRUE(layer->rt->global(name).is_table()) << name;
    // This one is expected to exist and hold nothing, so adding an entry to it fails the test.
    EXPECT_EQ(table("ItemID").size(), 0u);
}

TEST(ShippedStartUp, LooksUpNoMissingText) {
    // The test makes its own layer and does not use the shared suite, so the output searched below
    // comes from this one start-up and reload.
    Layer layer;
    layer.start();
    // The reload comes before the output is searched, so texts looked up while reloading are
    // covered too.
    layer.rt->call("reload_client_data");
    // A missing text is recognised by this message alone, so the wording must stay in step with
    // the message that the look-up prints. Lines and console are kept apart by the host, and both
    // have to be searched.
    for (const std::string& line : layer.host.lines) EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
    for (const std::string& line : layer.host.console) EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
}
