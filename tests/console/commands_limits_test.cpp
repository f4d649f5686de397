// The host commands on values that would break a console line or never end: control bytes, tables
// that hold themselves, tables too deep or too large to print.
#include <gtest/gtest.h>

#include "console/commands.hpp"
#include "support/fake_host.hpp"
#include "support/table_shapes.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Runs host commands inside the test process and compares the lines they print. The callback given
// to run_command copies each view into a string, so the collected lines do not depend on the
// buffer behind the view. Tests set globals straight on layer.rt and read them back through
// commands, since both work on the same runtime. content stands before layer because layer is
// built over its folder.
struct Console : ::testing::Test {
    TempContent content;
    Layer layer{content.dir};
    std::vector<std::string> lines(std::string_view command) {
        std::vector<std::string> out;
        run_command(*layer.rt, command, [&out](std::string_view l) { out.emplace_back(l); });
        return out;
    }
};

}  // namespace

TEST_F(Console, GetAndCallResultsEscapeEveryControlByte) {
    // The length 7 is given because the text holds a zero byte, where a plain C string would end.
    const std::string bytes("x\0y\rz\x1b\n", 7);
    layer.rt->set_global("v", Value(bytes));
    define_function(*layer.rt, "f", [bytes](Runtime&, const Values&) -> Values { return {Value(bytes), Value(1)}; });
    EXPECT_EQ(lines("get v"), (std::vector<std::string>{"=> \"x\\x00y\\rz\\x1B\\n\""}));
    // Two results of one call share a line, parted by a raw TAB.
    EXPECT_EQ(lines("call f"), (std::vector<std::string>{"=> \"x\\x00y\\rz\\x1B\\n\"\t1"}));
    // The printed form is a literal the command reader reads back.
    EXPECT_EQ(lines("set w \"x\\x00y\\rz\\x1B\\n\""), std::vector<std::string>{});
    EXPECT_EQ(layer.rt->global("w").str(), bytes);
}

TEST_F(Console, DumpSaysWhatItLeavesOut) {
    TableRef t = Table::make();
    t->set(Value("n"), Value(1));
    t->set(Value("self"), Value(t));
    layer.rt->set_global("T", Value(t));
    EXPECT_EQ(lines("dump T"), (std::vector<std::string>{"T = {", "\tn = 1,", "\t-- self is left out: it holds a table it is inside", "}"}));
    // get marks the cycle in place with {...}, where dump puts a comment line instead of the
    // entry.
    EXPECT_EQ(lines("get T"), (std::vector<std::string>{"=> {n = 1, self = {...}}"}));
}

TEST_F(Console, TablesTooDeepOrTooLargeFailWithOneLine) {
    layer.rt->set_global("deep", Value(chain(100000)));
    layer.rt->set_global("wide", Value(shared_twice(61)));
    // Each failure must be the sole line: no part of the table may be printed before the limit is
    // met.
    EXPECT_EQ(lines("get deep"), (std::vector<std::string>{"fail: the table is nested deeper than 200 tables and is not printed"}));
    EXPECT_EQ(lines("dump deep"), (std::vector<std::string>{"fail: the table would be saved 201 tables deep, deeper than the 200 that read back"}));
    EXPECT_EQ(lines("get wide"), (std::vector<std::string>{"fail: the printed table would be longer than 33554432 bytes and is not printed"}));
    EXPECT_EQ(lines("dump wide"), (std::vector<std::string>{"fail: the saved table would be longer than 33554432 bytes"}));
}

TEST_F(Console, AHostThatMakesALookupLogItselfGetsAnErrorNotAStackOverflow) {
    layer.rt->start();
    layer.rt->load("data/text");
    // From here a missing key makes text.get log an error, and logging calls text.get again with
    // no end of its own; the limit of 200 nested calls stops it.
    EXPECT_EQ(lines("set log.error text.get"), std::vector<std::string>{});
    EXPECT_EQ(lines("call text.get \"no_such_key\""),
              (std::vector<std::string>{"fail: call of \"text.get\": calls nested deeper than 200"}));
}
