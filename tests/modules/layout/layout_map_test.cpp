// The map screen's table: the mini map with its marks and names, and the big map panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the "map" layout table, which serves both the small map in the screen corner and the full
// map panel. The first test compares expected fields record by record. The second looks at
// relations between records and at one value missing from the raw table, and the third ties the
// two list tabs to their text keys. The tests share the suite's layer and don't depend on one
// another's order.
class LayoutMap : public ShippedSuite {};

TEST_F(LayoutMap, HoldsTheValuesOfItsElements) {
    // Shared by the mini map's name and its coordinates, so the two lines of text are held to one
    // colour.
    const std::vector<Want> name_colour = rgb(246, 255, 0);
    // Kind and key together pick a record, which is why "worldMap" can appear both as a sprite and
    // as a menuItemImg. The frame and its open and close buttons share anchor (1, 1) at (800,
    // 480), so their top-right corners coincide. The str cases pin the odd spelling:
    // "mimiMapPathHead" has a value, while "miniMapPathHead" must read as empty. For "listItem"
    // and the two list tabs the normal and pressed images are the same, so a press doesn't change
    // their picture.
    check_cases(*layer, "map",
                {
                    // the mini map
                    {"size", "miniMap", wh(126, 90)},
                    {"sprite", "miniMapBorder",
                     path("rim_xiaoditukuang.png") + anchor(1, 1) + xy(800, 480)},
                    {"menuItemImg", "openMiniMap",
                     images("btn_xiaoditu_zhangkaixiaoditu.png", "btn_xiaoditu_zhangkaixiaoditu_sel.png") +
                         anchor(1, 1) + xy(800, 480)},
                    {"menuItemImg", "closeMiniMap",
                     images("btn_xiaoditu_shouhuixiaoditu.png", "btn_xiaoditu_shouhuixiaoditu_sel.png") +
                         anchor(1, 1) + xy(800, 480)},
                    {"label", "miniMapName", arial(11) + name_colour},
                    {"label", "miniMapCoordinate", arial(11) + name_colour},
                    // the path keys exist only with "mimi"
                    {"str", "mimiMapPathHead", {val("data-a/minimap/mini_")}},
                    {"str", "mimiMapPathDefault", {val("data-a/minimap/mini_v103.jpg")}},
                    {"str", "miniMapPathHead", {val("")}},
                    {"str", "miniMapPathDefault", {val("")}},
                    // marks
                    {"sprite", "redSign", {is("path", "label_xianshi_guaiwudian.png")}},
                    {"sprite", "blueSign", {is("path", "label_xianshi_lanse.png")}},
                    {"sprite", "purpleSign", {is("path", "label_xianshi_zise.png")}},
                    {"sprite", "yellowSign", {is("path", "label_xianshi_huang.png")}},
                    {"sprite", "bossSign", {is("path", "bg_bosstubiao.png")}},
                    {"sprite", "portalSign", {is("path", "bg_chuansongmen.png")}},
                    {"float", "blinkDT", {val(0.5)}},
                    {"float", "myAnimScale", {val(0.7)}},
                    // names, each anchored at its bottom centre; the portal's name gives no colour
                    {"label", "bossName", arial(11) + rgb(255, 255, 0) + anchor(0.5, 0)},
                    {"label", "portalName", arial(11) + rgb(255, 255, 255) + anchor(0.5, 0)},
                    {"label", "portalBigName", arial(11) + rgb(255, 255, 255) + anchor(0.5, 0)},
                    {"str", "portalAnim", {val("cloth/npc_040")}},
                    // the big map panel
                    {"sprite", "title", path("word_ditu.png") + anchor(0.5, 1)},
                    {"scaleSprite", "leftBoard", path("bg_gongneng_04.png") + wh(598, 424)},
                    {"scaleSprite", "rightBoard", path("bg_gongneng_04.png") + wh(180, 424)},
                    {"size", "mapShow", wh(596, 378)},
                    {"sprite", "worldMap", {is("path", "data-a/minimap/worldmap.jpg")}},
                    {"menuItemImg", "worldMap", images("btn_ditu_shijie_.png", "btn_ditu_shijie_sel.png")},
                    {"menuItemImg", "currentMap", images("btn_ditu_dangqian_.png", "btn_ditu_dangqian_sel.png")},
                    {"size", "mapSwitch", wh(150, 42)},
                    {"size", "list", wh(176, 370)},
                    {"size", "listScrollBar", wh(6, 370)},
                    {"menuItemImg", "listItem", images("bg_02.png", "bg_02.png")},
                    {"label", "listItemName", arial(11) + rgb(255, 255, 255)},
                    {"menuItemLabelImg", "mapList",
                     caption("layout_map_text1") + images("btn_n1_03_.png", "btn_n1_03_.png") +
                         wh(150, 38) + arial(11)},
                    {"menuItemLabelImg", "npcList",
                     caption("layout_map_text") + images("btn_n1_03_.png", "btn_n1_03_.png") +
                         wh(150, 38) + arial(11)},
                    {"size", "npcSubMenu", wh(160, 61)},
                    {"menuItemImg", "npcMoveTo", images("btn_img_fzoulu.png", "btn_img_fzoulu_sel.png")},
                    {"menuItemImg", "npcTeleport", images("btn_img_feitianxie_.png", "btn_img_feitianxie_sel.png")},
                    {"menuItemImg", "mapTeleport", images("btn_img_feitianxie_.png", "btn_img_feitianxie_sel.png")},
                });
}

// The portal's name has no colour in its record; the two list tabs stand at one place; the mini map
// window sits under its frame in the top-right corner; "worldMap" is a picture and a button.
TEST_F(LayoutMap, KeepsItsSharedPlacesAndTwoSidedKeys) {
    // Goes to the raw table, where the red part is absent, whereas the value test reads 255 for
    // the same label. The white therefore comes from a default filled in on reading; writing a
    // colour into the record would fail here even if it were white.
    EXPECT_TRUE(at(g("layout_map"), {"label", "portalName", "r"}).is_nil());
    const Values maps = read(*layer, "map", "menuItemLabelImg", "mapList");
    const Values npcs = read(*layer, "map", "menuItemLabelImg", "npcList");
    // Positions 13 and 14 are x and y for a menuItemLabelImg. The tabs overlap on purpose of this
    // check, so moving one means moving the other.
    EXPECT_EQ(maps[13], npcs[13]);
    EXPECT_EQ(maps[14], npcs[14]);
    // The same key "miniMap" gives the window's position as a point and its extent as a size, and
    // the bounds below need both.
    const Values window = read(*layer, "map", "point", "miniMap");
    const Values size = read(*layer, "map", "size", "miniMap");
    // The window is 126 by 90, so on the 800 by 480 screen its x may be at most 674 and its y at
    // most 390. The limits are inclusive: touching the edge passes.
    EXPECT_LE(window[0].number() + size[0].number(), 800);
    EXPECT_LE(window[1].number() + size[1].number(), 480);
    // Without a lower bound a window at the far left would pass too; this keeps its x in the right
    // half of the screen.
    EXPECT_GT(window[0].number(), 400);
    // Position 0 is the path for a sprite and the normal image for a menuItemImg. Reading both
    // shows that neither record hides the other under their common key.
    EXPECT_EQ(read(*layer, "map", "sprite", "worldMap")[0], Value("data-a/minimap/worldmap.jpg"));
    EXPECT_EQ(read(*layer, "map", "menuItemImg", "worldMap")[0], Value("btn_ditu_shijie_.png"));
}

TEST_F(LayoutMap, LooksUpItsTextsUnderItsTextKeys) {
    // The two text keys differ just by the final "1", and the one without a number belongs to the
    // NPC tab. Swapping them would exchange the captions of the tabs.
    check_text_keys("map",
                    {{"menuItemLabelImg", "mapList", "text", "layout_map_text1"},
                     {"menuItemLabelImg", "npcList", "text", "layout_map_text"}},
                    *layer);
}

}  // namespace
}  // namespace gamelayer::testing
