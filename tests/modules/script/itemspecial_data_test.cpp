// The item rule sets: the fixed id lists, the wing merges, junk, pet eggs and suit pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using ItemRules = ShippedSuite;

// Expands runs of ids into a flat list, both ends included: {30000, 30005} gives six ids, and a
// run with equal ends, such as {30158, 30158}, gives one.
std::vector<double> ids(std::initializer_list<std::pair<double, double>> runs) {
    std::vector<double> out;
    for (const auto& [from, to] : runs)
        for (double id = from; id <= to; ++id) out.push_back(id);
    return out;
}

// Every listed id is in; the ids beside each one that the list lacks, and every id given as text, are out.
TEST_F(ItemRules, EveryListedIdInAndJustOut) {
    const std::vector<double> batched =
        ids({{30000, 30005}, {30054, 30061}, {30070, 30071}, {30158, 30158}, {30160, 30166}, {30189, 30192},
             {30206, 30210}, {30299, 30299}, {30091, 30091}, {30094, 30094}, {30250, 30257}});
    // Guards the hand-written runs: a mistyped end would change the total of 44 before any id is
    // checked.
    ASSERT_EQ(batched.size(), 44u);
    const struct {
        const char* check;
        std::vector<double> in;
    } lists[] = {
        {"ItemCheckCanFastUse", {30021, 30023, 30022, 30025, 30024, 30046, 30020}},
        {"ItemCheckSpecialReborn", ids({{60276, 60284}})},
        {"ItemCheckSpecialUpgrade", ids({{60180, 60189}})},
        {"ItemCheckSpecialBatchedUsing", batched},
        {"ItemCheckSpecialMerge", {80012, 80013, 80000}},
    };
    for (const auto& list : lists) {
        // Tells whether a neighbouring id is itself listed, so that only true outsiders are
        // expected to fail.
        const auto in = [&](double id) { return std::find(list.in.begin(), list.in.end(), id) != list.in.end(); };
        for (double id : list.in) {
            EXPECT_EQ(layer->call(list.check, {id}), Values{true}) << list.check << " " << id;
            EXPECT_EQ(layer->call(list.check, {number_text(id)}), Values{false}) << list.check << " text " << id;
            // For 80012 only 80011 is asked, since 80013 is listed too. For 30046 both 30045 and
            // 30047 are asked. This finds a list that was written as too wide a range.
            for (double beside : {id - 1, id + 1})
                if (!in(beside)) {
                    EXPECT_EQ(layer->call(list.check, {beside}), Values{false}) << list.check << " " << beside;
                }
        }
        // Wrong types are simply not listed and raise no error. Adding 0.5 to the first id shows
        // that a fraction is not rounded to a listed number.
        for (const Value& odd : {Value(), Value(true), Value(list.in[0] + 0.5), Value(Table::make())})
            EXPECT_EQ(layer->call(list.check, {odd}), Values{false}) << list.check << " " << literal_text(odd);
    }
}

TEST_F(ItemRules, WingMergesAreAGlobalListInOrder) {
    // The literal shows keys and values together, so a changed order fails as well as a missing
    // id.
    EXPECT_EQ(literal_text(g("itemSpecialMerged")), "{[1] = 80012, [2] = 80013, [3] = 80000}");
    EXPECT_EQ(layer->call("getitemspecialMergeLength"), Values{3});
}

// The two checks form a chain: an item id gives a negative code, and that code gives the sid. So
// 38000 leads to -1 and then 10000, and 38003 to -3 and then 10003. Anything else gives 0 at
// either step, including 38002, which lies between listed ids, and numbers given as text.
TEST_F(ItemRules, PetEggs) {
    const struct {
        const char* check;
        Value id;
        Value result;
    } cases[] = {
        {"ItemCheckPetDesc", 38000, -1},    {"ItemCheckPetDesc", 38001, -2},   {"ItemCheckPetDesc", 38003, -3},
        {"ItemCheckPetDesc", 38002, 0},     {"ItemCheckPetDesc", "38000", 0},  {"ItemCheckPetDesc", Value(), 0},
        {"ItemCheckPetSid", -1, 10000},     {"ItemCheckPetSid", -2, 10001},    {"ItemCheckPetSid", -3, 10003},
        {"ItemCheckPetSid", 0, 0},          {"ItemCheckPetSid", -4, 0},        {"ItemCheckPetSid", "-2", 0},
        {"ItemCheckPetSid", 10001, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer->call(c.check, {c.id}), Values{c.result}) << c.check << " " << literal_text(c.id);
}

TEST_F(ItemRules, JunkIsTheJunkListsResIds) {
    EXPECT_EQ(layer->call("ItemCheckRubish", {70002}), Values{true});
    EXPECT_EQ(layer->call("ItemCheckRubish", {70167}), Values{false});
    EXPECT_EQ(layer->call("ItemCheckRubish", {"70002"}), Values{false});
    // A call without arguments is a plain no, not an error.
    EXPECT_EQ(layer->call("ItemCheckRubish", {}), Values{false});
}

// A layer of its own, whose item and junk tables the tests replace.
struct ItemRulesFixture : ::testing::Test {
    Layer layer;
    void SetUp() override { layer.start(); }
    // Builds a new table from the given text keys, so rows never share a record.
    static Value row(std::initializer_list<std::pair<const char*, Value>> fields) {
        TableRef t = Table::make();
        for (const auto& [k, v] : fields) t->set(Value(k), v);
        return Value(t);
    }
};

// The rows separate key from resId: 555 is stored under key 1, so only 555 is junk. The row
// without a resId and the entry that is no table must be passed over without stopping the search.
TEST_F(ItemRulesFixture, JunkMatchesTheResIdNotTheKey) {
    TableRef junk = Table::make();
    junk->set(Value(1), row({{"resId", 555}}));
    junk->set(Value(2), row({{"resName", "x"}}));
    junk->set(Value(3), Value("not a record"));
    layer.rt->set_global("gdRubishEquipResList", Value(junk));
    EXPECT_EQ(layer.call("ItemCheckRubish", {555}), Values{true});
    EXPECT_EQ(layer.call("ItemCheckRubish", {1}), Values{false});
    // 70002 is junk in the shipped list but not in this one, so the answer comes from the current
    // global and not from a copy made at load.
    EXPECT_EQ(layer.call("ItemCheckRubish", {70002}), Values{false});
    // With no junk table at all, every id is answered with false.
    layer.rt->set_global("gdRubishEquipResList", Value());
    EXPECT_EQ(layer.call("ItemCheckRubish", {555}), Values{false});
}

TEST_F(ItemRulesFixture, SuitPiecesComeFromTheItemTableAtTheCall) {
    TableRef items = Table::make();
    // Several rows exist only to be refused. The suits 99, 100, 0 and -1 lie outside the accepted
    // range, whose ends 1 and 98 are tested as well. The pair 7 and 0 has a type that doesn't
    // count, and two rows hold a number as text.
    const struct {
        Value suit, type;
    } rows[] = {{5, 2}, {99, 1}, {7, 0}, {0, 3}, {98, 4}, {1, 1}, {-1, 6}, {"8", 2}, {9, "2"}, {100, 9}};
    double key = 1;
    for (const auto& r : rows) items->set(Value(key++), row({{"suite_id", r.suit}, {"type", r.type}}));
    items->set(Value(key++), Value(7));  // not a record
    layer.rt->set_global("gdItems", Value(items));
    // A piece needs one row that matches both suit and type: 5 with 2 is found, while 5 with 3 and
    // 6 with 2 are not. Text never matches a number, whether it stands in the row or in the
    // argument, and the pair "8" and 2 is refused even though the row holds that same text.
    const struct {
        Value suit, type;
        bool piece;
    } cases[] = {
        {5, 2, true},   {98, 4, true},       {1, 1, true},      {5, 3, false},  {6, 2, false},
        {99, 1, false}, {100, 9, false},     {7, 0, false},     {0, 3, false},  {-1, 6, false},
        {"8", 2, false}, {8, 2, false},      {9, 2, false},     {"5", 2, false}, {5, "2", false},
        {5, Value(), false}, {Value(), 2, false}, {Value(), Value(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer.call("checkBaiDa", {c.suit, c.type}), Values{c.piece})
            << literal_text(c.suit) << " " << literal_text(c.type);

    // A new item table answers at once.
    TableRef other = Table::make();
    // Suit 5 is gone and suit 6 is new, so an index built from the earlier table would give both
    // answers below wrong.
    other->set(Value(1), row({{"suite_id", 6}, {"type", 2}}));
    layer.rt->set_global("gdItems", Value(other));
    EXPECT_EQ(layer.call("checkBaiDa", {5, 2}), Values{false});
    EXPECT_EQ(layer.call("checkBaiDa", {6, 2}), Values{true});
    // The odd rows and arguments above were all handled without a report.
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST_F(ItemRulesFixture, TheWingMergeListIsReadAtTheCall) {
    // Both functions read the global when called: without it nothing is listed and the length is
    // 0. Rerunning the module assigns the list again.
    layer.rt->set_global("itemSpecialMerged", Value());
    EXPECT_EQ(layer.call("ItemCheckSpecialMerge", {80000}), Values{false});
    EXPECT_EQ(layer.call("getitemspecialMergeLength"), Values{0});
    layer.rt->reload("script/itemspecial_data");
    EXPECT_EQ(layer.call("ItemCheckSpecialMerge", {80000}), Values{true});
    EXPECT_EQ(layer.call("getitemspecialMergeLength"), Values{3});
}

}  // namespace
