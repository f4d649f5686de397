// Values and calls under hostile shapes: tables nested 400,000 deep, sub-tables shared until a
// print would be astronomically long, keys chosen to collide, calls that never stop nesting.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"
#include "support/table_shapes.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Number keys that an unseeded 64-bit finaliser (x ^= x >> 33; x *= C; x ^= x >> 33) sends to one
// slot of every index up to 2^18 slots: each is the finaliser's inverse of a hash whose low 18 bits
// are zero, taken as a double that is not a whole number.
std::vector<double> keys_colliding_without_a_seed(std::size_t count) {
    constexpr std::uint64_t kMul = 0xff51afd7ed558ccdull;
    std::uint64_t inverse = kMul;  // Newton's iteration for the inverse modulo 2^64
    for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
    std::vector<double> keys;
    for (std::uint64_t k = 1; keys.size() < count; ++k) {
        std::uint64_t x = k << 18;
        x ^= x >> 33;
        x *= inverse;
        x ^= x >> 33;
        const double d = std::bit_cast<double>(x ^ 0x9e3779b97f4a7c15ull);
        if (std::isnan(d) || d == 0 || (std::fabs(d) < 9.2e18 && std::floor(d) == d)) continue;
        keys.push_back(d);
    }
    return keys;
}

}  // namespace

TEST(DeepTables, PrintingStopsAtTheNestingLimitAndFreeingNeverRecurses) {
    TableRef deep = chain(400000);
    EXPECT_FALSE(contains_itself(*deep));
    EXPECT_NE(error_of([&] { literal_text(Value(deep)); }).find("nested deeper than 200 tables"), std::string::npos);
    // The nesting the reader reads back still prints.
    EXPECT_EQ(literal_text(Value(chain(3))), "{[1] = {[1] = {}}}");
    EXPECT_NO_THROW(literal_text(Value(chain(kMaxNesting))));
    deep = TableRef();  // 400,000 nested frees on the machine stack would overflow it
    {
        Runtime rt;
        rt.set_global("ZZ", Value(chain(400000)));
    }  // the end of the runtime drops them
    // Dropping a chain that a collected cycle holds.
    TableRef ring = chain(300000);
    ring->set(Value("self"), Value(ring));
    ring = TableRef();
    collect_cycles();
}

TEST(DeepTables, SharedSubTablesAreLookedIntoOnceAndPrintsStopAtTheSizeLimit) {
    const TableRef t = shared_twice(61);
    EXPECT_FALSE(contains_itself(*t));
    EXPECT_NE(error_of([&] { literal_text(Value(t)); }).find("longer than"), std::string::npos);
    EXPECT_EQ(literal_text(Value(shared_twice(1))), "{[1] = {}, [2] = {}}");
}

TEST(HashFlooding, KeysChosenToCollideStaySpread) {
    // Without a seed every one of these keys takes the slot of the one before: reading them all back
    // looks at about n * n / 2 slots.
    const std::vector<double> keys = keys_colliding_without_a_seed(20000);
    TableRef t = Table::make();
    for (double k : keys) t->set(Value(k), Value(true));
    ASSERT_EQ(t->size(), keys.size());
    std::size_t probes = 0;
    for (double k : keys) probes += t->probes(Value(k));
    EXPECT_LT(probes, keys.size() * 4) << "probes per key: " << static_cast<double>(probes) / static_cast<double>(keys.size());
    for (double k : keys) ASSERT_TRUE(t->get(Value(k)).boolean());
    // Texts and whole numbers spread as well.
    TableRef u = Table::make();
    for (int i = 0; i < 20000; ++i) {
        u->set(Value(i * 65536), Value(i));
        u->set(Value("k" + std::to_string(i)), Value(i));
    }
    probes = 0;
    for (int i = 0; i < 20000; ++i) probes += u->probes(Value(i * 65536)) + u->probes(Value("k" + std::to_string(i)));
    EXPECT_LT(probes, 40000u * 4);
}

TEST(Literals, EveryControlByteIsEscapedAndReadsBack) {
    const std::string bytes("a\0b\rc\x01\x1f\x7f\t\n\xc3\xa9", 12);
    const std::string literal = literal_text(Value(bytes));
    EXPECT_EQ(literal, "\"a\\x00b\\rc\\x01\\x1F\\x7F\\t\\n\xc3\xa9\"");
    Runtime rt;
    run_module_text(rt, "v = " + literal, "t.tbl");
    EXPECT_EQ(rt.global("v").str(), bytes);
}

TEST(Calls, NestingDeeperThanTheLimitIsAnError) {
    Runtime rt;
    int calls = 0;
    define_function(rt, "again", [&calls](Runtime& r, const Values&) -> Values {
        ++calls;
        return r.call("again");
    });
    define_function(rt, "once", [](Runtime&, const Values&) -> Values { return {Value(1)}; });
    const std::string message = error_of([&] { rt.call("again"); });
    EXPECT_EQ(message, "call of \"again\": calls nested deeper than 200");
    EXPECT_EQ(calls, Runtime::kMaxCallDepth);
    // The count went back down with the error.
    EXPECT_EQ(rt.call("once").at(0).number(), 1);
    EXPECT_EQ(error_of([&] { rt.call("again"); }), message);
}

TEST(Calls, RunningOutOfMemoryIsAnErrorNamingTheCallOrThePlace) {
    Runtime rt;
    define_function(rt, "greedy", [](Runtime&, const Values&) -> Values { throw std::bad_alloc(); });
    EXPECT_EQ(error_of([&] { rt.call("greedy"); }), "call of \"greedy\": out of memory");
    rt.global_table("text");
    define_member(rt.global_table("text"), "text", "get", [](Runtime&, const Values&) -> Values { throw std::bad_alloc(); });
    EXPECT_EQ(error_of([&] { run_module_text(rt, "a = 1\nb = text.get(\"k\")\n", "t.tbl"); }), "t.tbl:2:1: out of memory");
    EXPECT_EQ(rt.global("a").number(), 1);
}
