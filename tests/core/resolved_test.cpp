// Resolved handles: a function resolved once by its dotted name, called as call(name) would call it
// while the registry changes under it.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_host.hpp"
#include "gamelayer/runtime.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// A function that answers with its own mark.
FunctionRef marked(const std::string& name, double mark) {
    return make_function(name, [mark](Runtime&, const Values&) -> Values { return {Value(mark)}; });
}

double first(const Values& r) { return r.empty() ? -1 : r[0].number(); }

struct ResolvedHandle : ::testing::Test {
    Runtime rt;
    TableRef game = Table::make();
    void SetUp() override {
        game->set(Value("getTeamRewardExp"), Value(marked("gdGame.getTeamRewardExp", 1)));
        rt.set_global("gdGame", Value(game));
    }
};

}  // namespace

TEST_F(ResolvedHandle, CallsWhatCallByNameCallsAsTheRegistryChanges) {
    const std::uint32_t holders = game->refs;
    Runtime::Resolved h = rt.resolve("gdGame.getTeamRewardExp");
    EXPECT_TRUE(h.found());
    EXPECT_TRUE(rt.current(h));
    EXPECT_EQ(first(rt.call(h)), 1);
    EXPECT_EQ(first(rt.call("gdGame.getTeamRewardExp")), 1);
    EXPECT_EQ(game->refs, holders) << "neither the handle nor the names called last hold the tables on the way";

    // The function replaced in its table.
    game->set(Value("getTeamRewardExp"), Value(marked("gdGame.getTeamRewardExp", 2)));
    EXPECT_FALSE(rt.current(h));
    EXPECT_EQ(first(rt.call(h)), 2);
    EXPECT_TRUE(rt.current(h));

    // The table replaced under its global name (the old one is freed: the handle does not hold it).
    TableRef fresh = Table::make();
    fresh->set(Value("getTeamRewardExp"), Value(marked("gdGame.getTeamRewardExp", 3)));
    rt.set_global("gdGame", Value(fresh));
    game = TableRef();
    EXPECT_FALSE(rt.current(h));
    EXPECT_EQ(first(rt.call(h)), 3);

    // Entries moved: many keys added (the table gets an index), then removed (the table is compacted).
    for (int i = 0; i < 200; ++i) fresh->set(Value("k" + std::to_string(i)), Value(i));
    EXPECT_EQ(first(rt.call(h)), 3);
    for (int i = 0; i < 200; ++i) {
        fresh->set(Value("k" + std::to_string(i)), Value());
        EXPECT_EQ(first(rt.call(h)), 3);
    }
    EXPECT_EQ(first(rt.call("gdGame.getTeamRewardExp")), first(rt.call(h)));
}

TEST_F(ResolvedHandle, AMissingFunctionIsTheErrorOfCallByName) {
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    Runtime::Resolved missing = rt.resolve("gdGame.nothing");
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(message([&] { rt.call(missing); }), message([&] { rt.call("gdGame.nothing"); }));
    Runtime::Resolved not_function = rt.resolve("gdGame");
    EXPECT_EQ(message([&] { rt.call(not_function); }), "call of \"gdGame\": not a function (table)");

    // Defined later: the next call finds it.
    game->set(Value("nothing"), Value(marked("gdGame.nothing", 7)));
    EXPECT_EQ(first(rt.call(missing)), 7);

    // Removed again: the same error as by name.
    game->set(Value("nothing"), Value());
    EXPECT_EQ(message([&] { rt.call(missing); }), message([&] { rt.call("gdGame.nothing"); }));
}

TEST_F(ResolvedHandle, UsedWithAnotherRuntimeItResolvesThere) {
    Runtime::Resolved h = rt.resolve("gdGame.getTeamRewardExp");
    Runtime other;
    TableRef t = Table::make();
    t->set(Value("getTeamRewardExp"), Value(marked("gdGame.getTeamRewardExp", 9)));
    other.set_global("gdGame", Value(t));
    EXPECT_FALSE(other.current(h));
    EXPECT_EQ(first(other.call(h)), 9);
    EXPECT_FALSE(rt.current(h));
    EXPECT_EQ(first(rt.call(h)), 1);
}

// Over the shipped content: the handle keeps calling the reloaded function with the same answers.
TEST(ResolvedShipped, StaysValidAcrossReloads) {
    const std::unique_ptr<Layer> layer = start_shipped_layer();
    Runtime& rt = *layer->rt;
    Runtime::Resolved h = rt.resolve("gdGame.getTeamRewardExp");
    ASSERT_TRUE(h.found());
    for (int reload = 0; reload < 3; ++reload) {
        for (double members : {1.0, 2.0, 5.0}) {
            const Values args{Value(members), Value(1000)};
            EXPECT_EQ(first(rt.call(h, args)), first(rt.call("gdGame.getTeamRewardExp", args)));
        }
        rt.call("reload_client_data");
    }
    EXPECT_EQ(first(rt.call(h, {Value(2), Value(1000)})), 550);
    EXPECT_TRUE(rt.current(h));
}
