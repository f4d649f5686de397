// The readers of the host command language: paths, argument lists and KEY=VALUE lists.
#include <gtest/gtest.h>

#include "console/command_reader.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

// Runs three readers on small texts: one for a path, which reports how far it came, one for a list
// of values, and one for KEY=VALUE pairs, which throws on a word without "=".
TEST(CommandReader, PathsValuesAndAssignments) {
    Runtime rt;
    std::size_t consumed = 0;
    const PathExpr p = read_path(rt, "gdItems[10007].name rest", "cmd", consumed);
    EXPECT_EQ(p.root, "gdItems");
    ASSERT_EQ(p.steps.size(), 2u);
    EXPECT_EQ(p.steps[0], Value(10007));
    EXPECT_EQ(p.steps[1], Value("name"));
    // The count takes in the blank after the path, so the remainder starts right at the next word.
    EXPECT_EQ(std::string_view("gdItems[10007].name rest").substr(consumed), "rest");
    const Values v = read_values(rt, "1 \"two\" {3} nil", "cmd");
    ASSERT_EQ(v.size(), 4u);
    // A list item is printed with its position as an explicit key.
    EXPECT_EQ(literal_text(v[2]), "{[1] = 3}");
    EXPECT_TRUE(v[3].is_nil());
    const auto kv = read_assignments(rt, "value_1=5 source=\"a b\"", "cmd");
    ASSERT_EQ(kv.size(), 2u);
    EXPECT_EQ(kv[1].first, "source");
    EXPECT_EQ(kv[1].second.text(), "a b");
    EXPECT_THROW(read_assignments(rt, "value_1", "cmd"), Error);
}
