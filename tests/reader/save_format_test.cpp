// The save format under shapes that must not be written: deeper than the reader reads, too long to
// build, entries that hold their own table, keys that the dot rule makes one.
#include <gtest/gtest.h>

#include "reader/module_text.hpp"
#include "reader/save_format.hpp"
#include "support/fake_host.hpp"
#include "support/table_shapes.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The depth of nesting of a table read back: 1 for a table without tables.
int nesting(const Table& t) {
    int depth = 1;
    for (const Table* at = &t; (at = at->get(1).table()) != nullptr;) ++depth;
    return depth;
}

std::string written(const Table& t, int depth = 0) {
    std::string out = "before\n";
    try {
        write_table_body(out, "saved", t, depth);
    } catch (const Error& e) {
        EXPECT_EQ(out, "before\n") << "a refused table leaves the text as it was";
        return std::string("error: ") + e.what();
    }
    return out.substr(7);
}

}  // namespace

TEST(SaveFormat, EveryTableWrittenReadsBackAndDeeperOnesAreRefused) {
    // Number keys and names, as deep as the reader reads.
    TableRef deepest = chain(kMaxNesting);
    deepest->set(Value("name"), Value(Table::make()));  // also at the deepest level
    const std::string text = written(*deepest);
    ASSERT_EQ(text.rfind("saved = {\n", 0), 0u) << text.substr(0, 200);
    Runtime rt;
    run_module_text(rt, text, "saved.tbl");
    ASSERT_TRUE(rt.global("saved").is_table());
    EXPECT_EQ(nesting(*rt.global("saved").table()), kMaxNesting);
    EXPECT_EQ(written(*chain(kMaxNesting + 1)), "error: the table would be saved 201 tables deep, deeper than the 200 that read back");
    EXPECT_EQ(written(*chain(kMaxNesting - 4), 5).rfind("error: ", 0), 0u);
    EXPECT_EQ(written(*chain(kMaxNesting - 4), 4).rfind("\t\t\t\tsaved = {\n", 0), 0u);
    EXPECT_EQ(written(*chain(400000)).rfind("error: ", 0), 0u);
}

TEST(SaveFormat, SharedSubTablesStopAtTheSizeLimit) {
    EXPECT_EQ(written(*shared_twice(61)), "error: the saved table would be longer than 33554432 bytes");
    EXPECT_EQ(written(*shared_twice(1)), "saved = {\n\t[1] = {\n\t},\n\t[2] = {\n\t},\n}\n");
}

TEST(SaveFormat, AnEntryHoldingItsOwnTableIsLeftOutWithAComment) {
    TableRef t = Table::make();
    TableRef inner = Table::make();
    t->set(Value("a"), Value(1));
    t->set(Value("inner"), Value(inner));
    inner->set(Value("up"), Value(t));
    inner->set(Value("me"), Value(inner));
    EXPECT_EQ(written(*t),
              "saved = {\n"
              "\ta = 1,\n"
              "\tinner = {\n"
              "\t\t-- me is left out: it holds a table it is inside\n"
              "\t\t-- up is left out: it holds a table it is inside\n"
              "\t},\n"
              "}\n");
    t = TableRef();
    inner = TableRef();
    collect_cycles();  // the two tables hold each other
}

TEST(SaveFormat, KeysTheDotRuleMakesOneAreTold) {
    TableRef t = Table::make();
    t->set(Value("a.b"), Value(1));
    t->set(Value("a_b"), Value(2));
    t->set(Value("c"), Value(3));
    TableRef sub = Table::make();
    sub->set(Value("x.y.z"), Value(1));
    sub->set(Value("x_y.z"), Value(2));
    t->set(Value("sub"), Value(sub));
    std::string out;
    MergedKeys merged;
    write_table_body(out, "saved", *t, 0, &merged);
    ASSERT_EQ(merged.pairs.size(), 2u);
    EXPECT_EQ(merged.pairs[0], (std::pair<Value, Value>(Value("a.b"), Value("a_b"))));
    EXPECT_EQ(merged.pairs[1], (std::pair<Value, Value>(Value("x.y.z"), Value("x_y.z"))));
    out.clear();
    TableRef plain = Table::make();
    plain->set(Value("a.b"), Value(1));
    write_table_body(out, "saved", *plain, 0, &merged);
    EXPECT_EQ(merged.pairs.size(), 2u);
}
