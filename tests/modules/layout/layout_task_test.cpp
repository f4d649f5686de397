// The task tracker's table: the two tabs, the description list, the teleport button and its note, and
// the quest marks over NPCs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

class LayoutTask : public ShippedSuite {};

TEST_F(LayoutTask, HoldsTheValuesOfItsElements) {
    check_cases(*layer, "task",
                {
                    {"size", "switch", wh(194, 33)},
                    {"menuItemImg", "currentTask", images("btn_renwui_yijierenwu.png", "btn_renwui_yijierenwu_sel.png")},
                    {"menuItemImg", "accessTask", images("btn_renwui_kejierenwu.png", "btn_renwui_kejierenwu_sel.png")},
                    {"scaleSprite", "titleBoard", path("bg_09_zuocebiaotilan.png") + wh(190, 34)},
                    {"size", "descList", wh(190, 124)},
                    {"size", "descItem", wh(190, 62)},
                    {"point", "descListFirst", xy(6, 12)},
                    {"size", "scrollBar", wh(6, 124)},
                    // the entry backgrounds give their images only
                    {"scaleSprite", "descItemBoardNorm", path("btn_n5.png") + wh(0, 0) + xy(0, 0)},
                    {"scaleSprite", "descItemBoardSel", path("btn_n5_sel.png") + wh(0, 0) + xy(0, 0)},
                    // the colour ids of the task description builder; an id above 2 reads white
                    {"color", "desc0", rgb(255, 255, 255)},
                    {"color", "desc1", rgb(0, 255, 0)},
                    {"color", "desc2", rgb(255, 255, 0)},
                    {"color", "desc3", rgb(255, 255, 255)},
                    {"menuItemImg", "teleport", images("btn_img_feitianxie_.png", "btn_img_feitianxie_sel.png")},
                    {"label", "teleportNote", caption("layout_task_text") + arial(11) + anchor(0.5, 1)},
                    {"int", "teleportNoteLevel", {val(35)}},
                    {"sprite", "questAvailable", path("bg_npc_gantanhao.png") + xy(0, 120)},
                    {"sprite", "questDoing", path("bg_npc_wenhao02.png") + xy(0, 120)},
                    {"sprite", "questDone", path("bg_npc_wenhao.png") + xy(0, 120)},
                    // no str kind: a string read yields ""
                    {"str", "switch", {val("")}},
                });
    EXPECT_TRUE(at(g("layout_task"), {"str"}).is_nil());
}

// The list shows two entries at a time.
TEST_F(LayoutTask, TheListShowsTwoEntries) {
    EXPECT_EQ(read(*layer, "task", "size", "descList")[1].number(), 2 * read(*layer, "task", "size", "descItem")[1].number());
}

TEST_F(LayoutTask, LooksUpItsTextsUnderItsTextKeys) {
    check_text_keys("task", {{"label", "teleportNote", "text", "layout_task_text"}}, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
