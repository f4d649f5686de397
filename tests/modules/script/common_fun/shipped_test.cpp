// The queries of script/common_fun over the shipped content and through the gamelayer executable.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using ShippedQueries = ShippedSuite;

TEST_F(ShippedQueries, PetAnimationsBeforeAndAfterRebirth) {
    EXPECT_EQ(layer->call("g_get_pet_anim_name", {10000, 0}), (Values{"p_001"}));
    EXPECT_EQ(layer->call("g_get_pet_anim_name", {10000, 1}), (Values{"p_006"}));
}

// The shipped portal name is the name the shipped portal NPCs bear.
TEST_F(ShippedQueries, ThePortalNameMarksThePortalNpcs) {
    for (int npc : {101, 114}) EXPECT_EQ(layer->call("g_get_portal_npc_flag", {npc}), (Values{1})) << npc;
    EXPECT_EQ(layer->call("g_get_portal_npc_flag", {102}), (Values{0}));
}

// Every text the queries look up is in the shipped text table, before and after a reload.
TEST_F(ShippedQueries, TextsLookedUpAreShipped) {
    for (int pass = 0; pass < 2; ++pass) {
        layer->host.clear();
        const Values tag = layer->call("g_get_reborn_str_and_color", {1});
        ASSERT_EQ(tag.size(), 4u);
        EXPECT_EQ(tag[0].text().substr(0, 2), "[1");
        EXPECT_GT(tag[0].text().size(), 2u);
        layer->call("g_get_portal_npc_flag", {101});
        EXPECT_TRUE(layer->host.errors.empty());
        for (const std::string& line : layer->host.lines)
            EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
        layer->call("reload_client_data");
    }
}

TEST(CommonFunRun, CallPrintsTheItemName) {
    Layer layer;
    layer.start();
    const Value name = at(layer.get("gdItems"), {10007, "name"});
    ASSERT_TRUE(name.is_text());
    const auto [status, out] =
        run_executable({"--content", shipped_content().string(), "run"}, "call g_get_item_name 10007\n");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("=> " + literal_text(name) + "\n"), std::string::npos) << out;
}

}  // namespace
