// Tables that refer to each other in cycles nobody holds are freed by the collector; everything
// held from outside stays as it was.
#include <gtest/gtest.h>

#include <memory>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// A function whose life can be watched: the token expires when the function is freed.
Value watched(std::weak_ptr<int>& token) {
    auto alive = std::make_shared<int>(0);
    token = alive;
    return Value(make_function("watched", [alive](Runtime&, const Values&) -> Values { return {}; }));
}

}  // namespace

TEST(Cycles, UnheldCyclesAreFreed) {
    std::weak_ptr<int> self_token, pair_token, key_token;
    {
        TableRef t = Table::make();
        t->set(Value("self"), Value(t));
        t->set(Value("f"), watched(self_token));
    }
    {
        TableRef a = Table::make(), b = Table::make();
        a->set(Value("b"), Value(b));
        b->set(Value("a"), Value(a));
        b->set(Value("f"), watched(pair_token));
    }
    {
        TableRef t = Table::make();
        t->set(Value(t), Value(true));  // through a key
        t->set(Value("f"), watched(key_token));
    }
    EXPECT_FALSE(self_token.expired());
    collect_cycles();
    EXPECT_TRUE(self_token.expired());
    EXPECT_TRUE(pair_token.expired());
    EXPECT_TRUE(key_token.expired());
}

// A table let go of while it held no table is not listed then; a cycle made through it afterwards
// is listed when it is left to itself, whichever of its tables goes last.
TEST(Cycles, CyclesMadeAfterACountDroppedAreFreed) {
    for (const bool drop_first : {true, false}) {
        std::weak_ptr<int> token;
        {
            TableRef a = Table::make();
            TableRef other = a;  // the count drops back while `a` holds nothing
            other = TableRef();
            TableRef b = Table::make();
            a->set(Value("b"), Value(b));
            b->set(Value("a"), Value(a));
            b->set(Value("f"), watched(token));
            if (drop_first)
                a = TableRef();
            else
                b = TableRef();
        }
        EXPECT_FALSE(token.expired()) << drop_first;
        collect_cycles();
        EXPECT_TRUE(token.expired()) << drop_first;
    }
}

TEST(Cycles, HeldTablesSurviveWithTheirContents) {
    std::weak_ptr<int> token, inner_token;
    Value held;
    {
        TableRef a = Table::make(), b = Table::make(), inner = Table::make();
        a->set(Value("b"), Value(b));
        b->set(Value("a"), Value(a));
        b->set(Value("f"), watched(token));
        inner->set(Value("f"), watched(inner_token));
        a->set(Value("inner"), Value(inner));
        held = Value(b);
    }
    collect_cycles();
    ASSERT_FALSE(token.expired());
    ASSERT_TRUE(held.table()->get("a").is_table());
    EXPECT_EQ(held.table()->get("a").table()->get("b").table(), held.table());
    EXPECT_FALSE(inner_token.expired());
    // Collecting again changes nothing; dropping the last outside reference frees all of it.
    collect_cycles();
    EXPECT_FALSE(token.expired());
    held = Value();
    collect_cycles();
    EXPECT_TRUE(token.expired());
    EXPECT_TRUE(inner_token.expired());
}

TEST(Cycles, AGarbageCycleLeavesTheTablesItPointsToIntact) {
    std::weak_ptr<int> live_token;
    Value live(Table::make());
    live.table()->set(Value("f"), watched(live_token));
    {
        TableRef a = Table::make(), b = Table::make();
        a->set(Value("b"), Value(b));
        b->set(Value("a"), Value(a));
        a->set(Value("live"), live);
        b->set(Value("live too"), live);
    }
    collect_cycles();
    EXPECT_FALSE(live_token.expired());
    EXPECT_EQ(live.table()->size(), 1u);
    live = Value();  // its count is right again: the last reference frees it
    EXPECT_TRUE(live_token.expired());
}

TEST(Cycles, LongChainsNeedNoDeepRecursion) {
    std::weak_ptr<int> token;
    {
        TableRef first = Table::make();
        TableRef at = first;
        for (int i = 0; i < 200000; ++i) {
            TableRef next = Table::make();
            at->set(Value("next"), Value(next));
            at = next;
        }
        at->set(Value("next"), Value(first));
        at->set(Value("f"), watched(token));
    }
    collect_cycles();
    EXPECT_TRUE(token.expired());
}

TEST(Cycles, AModuleTextThatDropsItsOwnCycle) {
    // The table E holds itself and then loses its global: nothing holds it any more. Under the
    // sanitizer build, a cycle left unfreed here is reported as a leak when the program ends.
    Layer layer(TempContent().dir);
    layer.rt->start();
    run_module_text(*layer.rt, "E = init_table_safely()\nE.e = init_table_safely(E)\nE.list = {E, {E}}\nE = 0\n", "t.tbl");
    collect_cycles();
    EXPECT_EQ(layer.get("E").number(), 0);
}

TEST(Cycles, CyclesThroughTablesReadFromConstructorsAreFreed) {
    // A table read from a constructor knows whether it holds tables; one that gets a table later,
    // from the text or from the host, must still be looked through.
    const struct {
        const char* text;
        bool close_through_key;  // the host makes the table that is a key of A hold A
    } cases[] = {
        {"A = {x = 1, y = \"two\"}\nA.me = A", false},              // fields without tables, then one
        {"A = {x = 1, inner = {z = 1}}\nA.inner.up = A", false},     // through a row in a row
        {"A = {list = {{1}, {2}, {3}}}\nA.list[3].up = A", false},   // deeper, at the last place
        {"A = {x = {}, [2] = text_less}\nA[2] = A", false},          // a place first left nothing
        {"A = {[{}] = 1}", true},                                    // through a key
        {"B = {n = 1}\nA = {b = B}\nB.a = A\nB = nil", false},       // a row read in its own statement
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Layer layer(TempContent().dir);
        layer.rt->start();
        run_module_text(*layer.rt, c.text, "t.tbl");
        std::weak_ptr<int> token;
        {
            const Value a = layer.rt->global("A");
            ASSERT_TRUE(a.is_table());
            if (c.close_through_key) {
                const Value key = a.table()->keys().at(0);
                ASSERT_TRUE(key.is_table());
                key.table()->set(Value("a"), a);
            }
            a.table()->set(Value("f"), watched(token));
        }
        layer.rt->set_global("A", Value());
        EXPECT_FALSE(token.expired());  // the cycle holds it
        collect_cycles();
        EXPECT_TRUE(token.expired());
    }
}

// A table that shares its keys with others (rows read from a module text) and holds tables is looked
// through: a cycle through it is freed, and a row of the same keys that is held keeps its values.
TEST(Cycles, CyclesThroughTablesThatShareTheirKeysAreFreed) {
    const Table::Entry keys[] = {{Value("up"), Value()}, {Value("f"), Value()}};
    const TableShape shape(keys, 2);
    std::weak_ptr<int> token, kept_token;
    TableRef inner = Table::make();
    Table::Entry values[] = {{Value(), Value(inner)}, {Value(), watched(token)}};
    TableRef row = Table::make_shaped(shape, values);
    inner->set(Value("row"), Value(row));  // row -> inner -> row
    TableRef other = Table::make();
    Table::Entry kept_values[] = {{Value(), Value(other)}, {Value(), watched(kept_token)}};
    const TableRef kept = Table::make_shaped(shape, kept_values);
    row = TableRef();
    inner = TableRef();
    EXPECT_FALSE(token.expired());  // the cycle holds it
    collect_cycles();
    EXPECT_TRUE(token.expired());
    EXPECT_FALSE(kept_token.expired());
    EXPECT_EQ(kept->get("up").table(), other.get());
}
