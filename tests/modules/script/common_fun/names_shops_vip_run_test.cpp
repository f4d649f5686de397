// The name, word, shop and VIP queries over the shipped content and through the gamelayer executable.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The texts of an empty name list are shipped, so the fallback name is no pair of text keys.
TEST(ShippedNameQueries, TheFallbackNameTextsAreShipped) {
    Layer layer;
    layer.start();
    layer.rt->set_global("gdNames", Value(Table::make()));
    layer.host.clear();
    const Values name = layer.call("cb_get_random_name", {1});
    ASSERT_EQ(name.size(), 1u);
    EXPECT_TRUE(layer.host.lines.empty());  // no "Can't find k:" line
    EXPECT_EQ(name[0], Value(plain_text(layer.call("text.get", {"common_fun_1"}).at(0)) +
                             plain_text(layer.call("text.get", {"common_fun_2"}).at(0))));
}

TEST(NameShopVipRun, CallsPrintTheirResults) {
    Layer layer;
    layer.start();
    const Value vip3_money = at(layer.get("gdVIP"), {3, "money"});
    ASSERT_TRUE(vip3_money.is_number());
    const auto [status, out] = run_executable({"--content", shipped_content().string(), "run"},
                                              "call g_check_username \"hero.01@mail\"\n"
                                              "call g_check_username \"Trần Long\"\n"
                                              "call g_get_string_permit \"[GM] xin chào\"\n"
                                              "call g_get_string_permit \"xin chào\"\n"
                                              "call g_get_shop_item_price_by_sid 40081 6\n"
                                              "call g_get_vip_data 3 \"money\"\n"
                                              "call g_get_vip_data 0 \"money\"\n");
    EXPECT_EQ(status, 0) << out;
    const std::string expected = "=> 1\n"
                                 "=> 0\n"
                                 "=> \"[GM] xin chào\"\tfalse\n"
                                 "=> \"xin chào\"\ttrue\n"
                                 "=> 100\n"  // the guild shop's first entry
                                 "=> " + number_text(vip3_money.number()) + "\n"
                                 "error: g_get_vip_data, unknown vipLevel:\t0\n"
                                 "=> 0\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

}  // namespace
