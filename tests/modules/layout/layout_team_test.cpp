// The team list's table: its boards, the member list, the leader's mark, the operations menu and the
// button that leaves the team.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

class LayoutTeam : public ShippedSuite {};

TEST_F(LayoutTeam, HoldsTheValuesOfItsElements) {
    check_cases(*layer, "team",
                {
                    {"scaleSprite", "teamListTitleBoard", path("bg_09_zuocebiaotilan.png") + wh(190, 32)},
                    {"scaleSprite", "teamListBoard", path("bg_renwuxianshibeijing.png") + wh(190, 100)},
                    {"size", "teamList", wh(176, 84)},
                    {"size", "listScrollBar", wh(6, 84)},
                    {"scaleSprite", "listSel", path("bg_beixuanzhebeijing01.png") + wh(176, 30)},
                    {"label", "memberName", std::vector<Want>{is("text", "")} + arial(11) + rgb(255, 255, 0) + anchor(0, 0.5)},
                    {"str", "teamLeader", {text("", "layout_team_teamLeader")}},
                    {"menuItemImg", "exitTeam", images("btn_n3_tuichu02.png", "btn_n3_tuichu02_sel.png")},
                    // no color or int kind: their reads yield the defaults
                    {"color", "memberName", rgb(255, 255, 255)},
                    {"int", "teamList", {val(0)}},
                });
    EXPECT_TRUE(at(g("layout_team"), {"color"}).is_nil());
    EXPECT_TRUE(at(g("layout_team"), {"int"}).is_nil());
    EXPECT_TRUE(at(g("layout_team"), {"point", "teamOperateMenu"}).is_table());
}

TEST_F(LayoutTeam, LooksUpItsTextsUnderItsTextKeys) {
    check_text_keys("team", {{"str", "teamLeader", "", "layout_team_teamLeader"}}, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
