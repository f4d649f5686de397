// The common styles' screen table: palette, reference points, the float dialog, note panels, close
// buttons, backgrounds, label styles, number fonts, effects, VIP badges, edition logos and words.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the "common" table, whose elements are styles, images and words rather than the layout of
// one screen. common_cases joins a hand-written list with generated cases for the VIP badges,
// edition logos and words, and check_cases compares the result with the table. The word list also
// feeds the text key test, so a word added once is covered by both. The remaining tests read
// fields by position to check how elements stand to each other and what a missing badge reads as.
class LayoutCommon : public ShippedSuite {
protected:
    // Fixes the table name to "common" for the tests in this fixture. It returns all fields of the
    // element in the order of its kind, so callers have to know the index they want.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "common", kind, key); }
};

// This pair is wanted by floatClose, notePanelClose, close and midClose alike, so changing it here
// changes the expectation for all four.
const char* const kClose = "btn_n3_tuichu_.png";
const char* const kCloseSel = "btn_n3_tuichu_sel.png";

// The words, each a display text under "layout_common_" + its key.
const std::vector<std::string>& words() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and both users walk the same list. A key added here needs a "str" element of that name
    // and a text under the prefixed key.
    static const std::vector<std::string> keys = {
        "year",  "month", "day",    "hour",  "minute", "second", "date", "level", "exp", "gold", "money", "honor",
        "reborn", "pet",  "market", "job1",  "job2",   "job3",   "num1", "num2",  "num3", "num4", "num5", "num6",
        "num7",  "num8",  "num9",   "dog",   "dog2",   "noMiningTools", "changeMiningTools", "hasChangedMiningTools",
        "findNoAim", "netConnect"};
    return keys;
}

// The capital letter matters: the logo's element key uses the title as written, while its file
// name uses the lower-case form made in common_cases.
const std::vector<std::string>& edition_titles() {
    static const std::vector<std::string> titles = {
        "Wendimar", "Dalmirth", "Esquarel", "Fennodor",   "Galvoreth", "Halquinne", "Istravel",
        "Jorvanthe", "Kestramor", "Lunderquay", "Mirrowen", "Nopparine", "Orlathy",  "Pellisande"};
    return titles;
}

// The same key may appear under several kinds, each a separate element: "combatNumber" is a font
// image path as a "str" and a digit cell of 24 by 27 as a "size", and "normal" is both a label and
// a comboBox.
std::vector<Case> common_cases() {
    // Shorthand for the label and button cases, each a group of colour fields that can be appended
    // with +. The palette cases spell out their own numbers, so editing a colour here does not
    // change what the palette is expected to hold.
    const std::vector<Want> white = rgb(255, 255, 255), yellow = rgb(255, 255, 0), green = rgb(0, 255, 0);
    // The full-screen cases assume an area of 800 by 480 with y growing upwards. The background is
    // centred at 400, 240, and the close button is anchored by its top-right corner at 800, 480.
    // The title board hangs from its top-left corner at 0, 480, so with a height of 40 it covers y
    // from 440 to 480. A change of screen size has to touch these cases together with the
    // reference points.
    std::vector<Case> cases = {
        // palette
        {"color", "brown", rgb(115, 67, 19)},
        {"color", "gold", rgb(255, 200, 100)},
        {"color", "gray", rgb(150, 150, 150)},
        {"color", "green", rgb(0, 255, 0)},
        {"color", "red", rgb(255, 0, 0)},
        {"color", "white", rgb(255, 255, 255)},
        {"color", "yellow", rgb(255, 255, 0)},
        // reference points
        {"point", "center", xy(400, 240)},
        {"point", "leftTop", xy(0, 480)},
        {"point", "rightTop", xy(800, 480)},
        // the float dialog
        {"sprite", "floatBoard", path("bg_tips_03.png") + anchor(0, 0)},
        {"label", "floatTitle", std::vector<Want>{is("text", "")} + arial(11) + yellow},
        {"label", "floatContent", std::vector<Want>{is("text", ""), is("align", 0)} + arial(11) + white + wh(320, 80)},
        {"editBox", "floatInput",
         std::vector<Want>{is("path", "bg_liaotiankuang.png"), is("lenmax", 20)} + arial(11) + wh(388, 40)},
        {"menuItemLabelImg", "floatConfirm",
         std::vector<Want>{text("text", "layout_common_text1"), is("dis", "")} +
             images("btn_n1_01.png", "btn_n1_01_sel.png") + wh(95, 40) + arial(11) + white},
        {"menuItemLabelImg", "floatCancel",
         std::vector<Want>{text("text", "layout_common_text"), is("dis", "btn_n1_01_huise.png")} +
             images("btn_n1_01.png", "btn_n1_01_sel.png") + wh(95, 40) + arial(11) + white},
        {"menuItemImg", "floatClose", images(kClose, kCloseSel) + anchor(1, 1)},
        // note panels
        {"sprite", "notePanelBoard", {is("path", "bg_tips_03.png")}},
        {"label", "notePanelTitle", yellow},
        {"label", "notePanelDesc", green},
        {"menuItemImg", "notePanelClose", images(kClose, kCloseSel)},
        {"sprite", "noteBigPanelBoard", {is("path", "bg_tips_02.png")}},
        {"scaleSprite", "noteBigPanelBoardIn", path("bg_tips_01_2.png") + wh(546, 256)},
        {"label", "noteBigPanelTitle", yellow},
        {"label", "noteBigPanelDesc", green},
        // close buttons
        {"menuItemImg", "close", images(kClose, kCloseSel) + anchor(1, 1) + xy(800, 480)},
        {"menuItemImg", "midClose", images(kClose, kCloseSel) + anchor(1, 1)},
        // backgrounds and decorations
        {"scaleSprite", "bkg", path("bg_gongneng_03dise.png") + wh(800, 480) + xy(400, 240)},
        {"scaleSprite", "midBkg", path("bg_08.png") + wh(710, 407)},
        {"scaleSprite", "titleBoard",
         path("bg_gongneng_03.png") + wh(800, 40) + anchor(0, 1) + xy(0, 480)},
        {"sprite", "titleBoardDecorationL", {is("path", "bg_gongneng_huawen.png"), is("fx", 1)}},
        {"sprite", "titleBoardDecorationR", {is("path", "bg_gongneng_huawen.png"), is("fx", 0)}},
        {"sprite", "titleDecorationL", {is("path", "label_liangdian.png"), is("fx", 0)}},
        {"sprite", "titleDecorationR", {is("path", "label_liangdian.png"), is("fx", 1)}},
        {"sprite", "midTitleBoard", {is("path", "bg_01.png")}},
        {"sprite", "midTitleBoardDecorationL", {is("path", "bg_gongneng_huawen.png"), is("fx", 1)}},
        {"sprite", "midTitleBoardDecorationR", {is("path", "bg_gongneng_huawen.png"), is("fx", 0)}},
        {"scaleSprite", "norm", path("btn_n1_01.png") + wh(66, 30)},
        {"scaleSprite", "sel", path("btn_n1_01_sel.png") + wh(66, 30)},
        {"scaleSprite", "scrollbar", path("bg_latiao.png") + wh(9, 9)},
        {"menuItemImg", "bagGrid", images("item_bg_kuang03.png", "item_bg_kuang03.png")},
        {"menuItemImg", "bagGrid1", images("item_bg_kuang01.png", "item_bg_kuang01.png")},
        {"sprite", "shadow", {is("path", "label_shadow.png")}},
        {"sprite", "wait", path("label_wait.png") + xy(400, 240)},
        {"label", "waitNote", green + anchor(0.5, 0) + xy(400, 5)},
        {"str", "waitIconFrameName", {val("label_wait.png")}},
        // label styles, with no text
        {"label", "normal", std::vector<Want>{is("text", "")} + arial(11) + white},
        {"label", "headNames", std::vector<Want>{is("text", "")} + arial(11) + rgb(242, 108, 79)},
        {"label", "guildName", std::vector<Want>{is("text", "")} + arial(11) + white + anchor(0.5, 1)},
        {"label", "aliveGhostName", std::vector<Want>{is("text", "")} + arial(11) + white},
        {"label", "itemName", std::vector<Want>{is("text", "")} + arial(11) + white + anchor(0.5, 0)},
        // the drop-down selector
        {"comboBox", "normal",
         std::vector<Want>{is("flag", "rim_01.png")} + images("btn_n1_06_.png", "btn_n1_06_sel.png") + arial(11) +
             yellow},
        // figure offsets, sizes and tunables
        {"int", "ghostNameOy", {val(10)}},
        {"int", "ghostLifeBarOy", {val(0)}},
        {"int", "myRoleOy", {val(-40)}},
        {"int", "firstRankJobNameY", {val(100)}},
        {"int", "itemNameFontSize", {val(11)}},
        {"float", "itemIconScale", {val(0.5)}},
        {"float", "dangerousPercent", {val(1)}},
        {"float", "skillYeManChongZhuangSpeed", {val(0.2)}},
        {"str", "lifeBarBoardFrameName", {val("bg_06.png")}},
        {"str", "lifeBarFrameName", {val("bg_007.png")}},
        // bitmap number fonts
        {"str", "combatNumber", {val("data-a/ui/common/word_shuzi_ xueliangshuzi.png")}},
        {"size", "combatNumber", wh(24, 27)},
        {"str", "itemCountNumber", {val("data-a/ui/common/word_wupinshuliang.png")}},
        {"size", "itemCountNumber", wh(10, 11)},
        {"str", "vipNumber", {val("data-a/ui/common/word_vip_shuzi.png")}},
        {"size", "vipNumber", wh(12, 17)},
        {"str", "wordNumber", {val("data-a/ui/common/word_daxieshuzi1-10.png")}},
        {"size", "wordNumber", wh(26, 19)},
        {"size", "portalName", wh(174, 124)},
        // effects and icons
        {"str", "effectAnimPath", {val("data-a/animation/effect/")}},
        {"str", "levelupAnim", {val("effect/e_003")}},
        {"str", "monsterDieAnim", {val("effect/e_128")}},
        {"str", "reliveAnim", {val("effect/e_155")}},
        {"str", "itemIconPath", {val("data-a/icon/")}},
        {"str", "defaultPic", {val("data-a/icon/default.png")}},
        {"str", "defaultIcon", {val("default.png")}},
        // VIP badges
        {"sprite", "vipLabel", {is("path", "word_vip.png")}},
    };
    // The unpadded number goes into both key and file name, so vip10 wants bg_vip_10.png. The
    // levels just outside this range are covered by the last test.
    for (int n = 1; n <= 10; ++n)
        cases.push_back({"sprite", "vip" + std::to_string(n), {is("path", "bg_vip_" + std::to_string(n) + ".png")}});
    for (const std::string& t : edition_titles()) {
        // Works on a copy because the title itself is still needed unchanged for the element key.
        std::string lower = t;
        // std::tolower takes an int that must be EOF or fit an unsigned char, so a negative char
        // passed directly would be undefined behaviour. The result is an int and is cast back to
        // char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The logos are wanted with a full path under data-a/ui/unplist/, whereas the other
        // sprites in this list are named by bare file name.
        cases.push_back({"sprite", "logo" + t, {is("path", "data-a/ui/unplist/label_logo_" + lower + ".png")}});
    }
    // The field name is empty because a "str" element has a single value, which is the text
    // itself. The word year, for example, wants the text under layout_common_year.
    for (const std::string& w : words()) cases.push_back({"str", w, {text("", "layout_common_" + w)}});
    return cases;
}

TEST_F(LayoutCommon, HoldsTheValuesOfItsElements) { check_cases(*layer, "common", common_cases()); }

TEST_F(LayoutCommon, LooksUpItsTextsUnderItsTextKeys) {
    // The two dialog buttons are listed by hand because their text keys do not contain their
    // element keys, and the text sits in the "text" field of a larger element.
    std::vector<TextKey> inventory = {{"menuItemLabelImg", "floatConfirm", "text", "layout_common_text1"},
                                      {"menuItemLabelImg", "floatCancel", "text", "layout_common_text"}};
    // Here the text key does follow from the element key, so the list of words is enough to build
    // both.
    for (const std::string& w : words()) inventory.push_back({"str", w, "", "layout_common_" + w});
    check_text_keys("common", inventory, *layer);
}

// The float dialog's confirm button stands left of its cancel button; the mid-size close button
// sits on the mid-size background's top-right corner.
TEST_F(LayoutCommon, KeepsItsSharedPlaces) {
    // Index 13 is the x of a menuItemLabelImg, one before the y. The comparison is strict, so
    // buttons placed on the same x fail.
    EXPECT_LT(read("menuItemLabelImg", "floatConfirm")[13].number(), read("menuItemLabelImg", "floatCancel")[13].number());
    // A scaleSprite has width and height at 1 and 2, its anchor at 3 and 4 and its position at 5
    // and 6. A menuItemImg has its position at 7 and 8, because its image and anchor fields come
    // first.
    const Values bkg = read("scaleSprite", "midBkg"), close = read("menuItemImg", "midClose");
    // The right edge lies at x plus the part of the width beyond the anchor. For a width of 710,
    // an anchor of 0.5 puts it 355 to the right of x, and an anchor of 1 puts it at x itself. The
    // close button is anchored at 1, 1, so its own position is its top-right corner and can be
    // compared directly.
    EXPECT_NEAR(close[7].number(), bkg[5].number() + bkg[1].number() * (1 - bkg[3].number()), 1);
    // The same sum for the top edge. The tolerance of 1 leaves room for rounded positions: half of
    // the height 407 is 203.5, which a whole-number y cannot match exactly.
    EXPECT_NEAR(close[8].number(), bkg[6].number() + bkg[2].number() * (1 - bkg[4].number()), 1);
}

// A label style reads an empty text; a badge for level 0 or above 10 reads the empty image name.
TEST_F(LayoutCommon, StylesHaveNoTextAndMissingBadgesNoImage) {
    // Index 0 of a label is its text. The style name is added to the message because a failed
    // comparison inside the loop would not show which style it was.
    for (const char* style : {"normal", "headNames", "guildName", "aliveGhostName", "itemName"})
        EXPECT_EQ(read("label", style)[0], Value("")) << style;
    // Besides the levels on either side of 1 to 10, this tries the prefix with no number at all. A
    // missing sprite must still read as a list whose first field is the empty name, since [0] is
    // taken without checking the size.
    for (const char* key : {"vip0", "vip11", "vip"}) EXPECT_EQ(read("sprite", key)[0], Value("")) << key;
}

}  // namespace
}  // namespace gamelayer::testing
