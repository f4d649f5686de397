// The guild base's screen table: the building map and the building panels (main hall, welfare hall,
// Guan Gong's shrine, auras, shop, guardian beast, exploration), the siege reward and applications,
// their grids, and the texts they look up.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the "guild" table of the layout layer element by element, then checks that related
// elements agree with each other. The rows in labels(), buttons() and kStrings are the shared
// source: guild_cases() turns them into expected values, and the last test turns the same rows
// into a list of text keys. The fixture's two helpers read an element by kind and key from the
// shared layer, and the relation tests use them to compare sizes, counts and places. The tests
// only read, so they need no order among themselves.
class LayoutGuild : public ShippedSuite {
protected:
    // Hides the four-argument screens::read inside the fixture, so the call has to be qualified:
    // unqualified, the name would find this two-argument member. Being static, it can use only a
    // static layer, the one the suite shares.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "guild", kind, key); }
    // Reads one numeric field by its position in the element's value list. What a position means
    // depends on the kind: width and height are fields 0 and 1 of a size, but 1 and 2 of a
    // scaleSprite, whose field 0 is the path.
    static double number(const char* kind, const std::string& key, std::size_t field = 0) {
        return read(kind, key)[field].number();
    }
};

// A label and its text key after "layout_guild_" ("" for a label without a text).
struct Label {
    // Must match the table's spelling exactly, odd spellings included, because a wrong key reads
    // as defaults instead of failing.
    const char* key;
    // Must not be null: the loops look at its first character to tell a label with a text from one
    // without. The value "text" is a real key too, giving "layout_guild_text".
    const char* text;
};

// A row added here gets a text, font and size check in guild_cases(), and if it has a text it also
// joins the inventory of the last test, whose expected total then has to grow by one.
const std::vector<Label>& labels() {
    static const std::vector<Label> rows = {
        {"buildingMoney", "text25"}, {"buildingNote", "text"},
        // main hall
        {"bdGongDianBuildingName", ""}, {"bdGongDianBuildingLevel", ""}, {"bdGongDianBuildingMaxLevel", ""},
        {"bdGongDianBuildingUpgradeCost", ""}, {"bdGongDianBuildingUpgradeTime", ""},
        {"bdGongDianLabel0", "text37"}, {"bdGongDianLabel1", "text27"}, {"bdGongDianLabel2", "text33"},
        {"bdGongDianLabel3", "text51"}, {"bdGongDianLabel4", "text32"}, {"bdGongDianLabel5", "text38"},
        {"bdGongDianLabel6", "text30"}, {"bdGongDianLabel7", "text9"}, {"bdGongDianGuildMoney", ""},
        {"bdGongDianCDTime", ""}, {"bdGongDianTitle", "text19"},
        // welfare hall
        {"bdFuLiTitle", "text13"}, {"bdFuLiNote", "text45"}, {"bdFuLiItemName", "text5"},
        {"bdFuLiItemState", "text44"}, {"bdFuLiItemNote", "text16"}, {"bdFuLiItemCost0", "text4"},
        {"bdFuLiItemCost1", "text17"}, {"bdFuLiItemCost2", "text23"}, {"bdFuLiItemCost3", "text21"},
        // shrine
        {"bdGuanGongTitle", "text1"}, {"bdGuanGongClothNote", "text42"}, {"bdGuanGongPilgrimageCost", "text11"},
        {"bdGuanGongPilgrimageRewardExp", "text41"}, {"bdGuanGongPilgrimageRewardContribution", "text46"},
        {"bdGuanGongPilgrimageNote", "text47"}, {"bdGuanGongPilgrimageCnt", "text35"},
        {"bdGuanGongPilgrimagePoint", "text3"}, {"bdGuanGongPilgrimagePointValue", ""},
        // auras
        {"bdGuangHuanTitle", "text52"}, {"bdGuangHuanLabelHurt", "text20"}, {"bdGuangHuanLabelTime", "text31"},
        {"bdGuangHuanLabelMoney", "text15"}, {"bdGuangHuanLabelHorse", ""}, {"bdGuangHuanFloatPanelLabel", "text36"},
        {"bdGuangHuanPage", ""}, {"bdGuanHuanGuildMoney", "text2"},
        // shop
        {"bdShangDianTitle", "text43"}, {"bdShangDianItemName", ""}, {"bdShangDianCost", "text29"},
        {"bdShangDianLevelNote", "text40"}, {"bdShangDianState", "text39"}, {"bdShangDianPage", ""},
        // guardian beast
        {"bdShenShouTitle", "text50"}, {"bdShenShouNameLabel", "text12"}, {"bdShenShouArticleLabel", "text10"},
        {"bdShenShouLevelLabel", "text49"}, {"bdShenShouRecommendLabel", "text18"},
        {"bdShenShouChallengeLabel", "text14"}, {"bdShenShouConsumeLabel", "text8"},
        {"bdShenShouChallengesLabel", "text26"}, {"bdShenShouGuildMoneyLabel", "text48"},
        {"bdShenShouNumberLabel", ""},
        // exploration
        {"bdTanXianTitle", "text22"}, {"bdTanXianExploreLabel", "text6"}, {"bdTanXianCiShuLabel", "text28"},
        {"bdTanXianXiaoHaoLabel", "text7"}, {"bdTanXianDangQianLabel", "text34"},
        // siege
        {"bdGczOccupyRewardGainer", "text24"},
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return rows;
}

// A captioned button: its text key after "layout_guild_", images and size.
struct Button {
    // The menuItemLabelImg element's key. The same word may also name an element of another kind,
    // as bdGuanGongPilgrimage does with a size.
    const char* key;
    // Has to be filled in for each button: unlike for labels, the loops append it without testing
    // for an empty string.
    const char* text;
    const char* norm;
    const char* sel;
    // An empty string is itself an expected value: the case then demands that the element has no
    // disabled image, it doesn't skip the check.
    const char* dis;
    // Expected width and height, passed to wh() in that order.
    double w, h;
};

// File names shared by many rows, so a changed image is edited once. The underscore before the
// extension in kN3 belongs to the name. Only refuseAllApplication has a disabled image in the kN3
// style, so that name is written in its row.
const char* const kN1 = "btn_n1_01.png";
const char* const kN1Sel = "btn_n1_01_sel.png";
const char* const kN1Grey = "btn_n1_01_huise.png";
const char* const kN3 = "btn_n1_03_.png";
const char* const kN3Sel = "btn_n1_03_sel.png";

// The 32 rows use text53 to text84, following on from the labels, which use the bare "text" and
// text1 to text52. A new button therefore also changes the total of 85 in the last test.
const std::vector<Button>& buttons() {
    static const std::vector<Button> rows = {
        {"building0", "text74", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"building1", "text66", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"building2", "text83", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"building3", "text61", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"building4", "text62", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"building5", "text68", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"building6", "text65", "bg_02.png", "bg_02_sel.png", "", 178, 34},
        {"bdGongDianUpgrade", "text69", kN1, kN1Sel, kN1Grey, 100, 42},
        {"bdGongDianOpen", "text84", kN1, kN1Sel, kN1Grey, 100, 42},
        {"bdGongDianFinish", "text82", kN1, kN1Sel, kN1Grey, 100, 42},
        {"bdFuLiOpen", "text78", kN3, kN3Sel, "", 86, 32},
        {"bdFuLiReward", "text76", kN1, kN1Sel, "", 90, 34},
        {"bdGuanGongPilgrimage", "text77", kN3, kN3Sel, "", 80, 40},
        {"bdGuanGongAdd", "text59", kN1, kN1Sel, kN1Grey, 100, 40},
        {"bdGuanGongReward", "text54", kN1, kN1Sel, "", 100, 40},
        {"bdGuanGongVIP", "text81", kN1, kN1Sel, "", 100, 40},
        {"bdGuangHuanOpen", "text72", kN3, kN3Sel, "", 86, 32},
        {"bdGuangHuanFirstPage", "text55", kN1, kN1Sel, kN1Grey, 60, 40},
        {"bdGuangHuanPrePage", "text57", kN1, kN1Sel, kN1Grey, 80, 40},
        {"bdGuangHuanNextPage", "text64", kN1, kN1Sel, kN1Grey, 80, 40},
        {"bdGuangHuanLastPage", "text58", kN1, kN1Sel, kN1Grey, 60, 40},
        {"bdShangDianFirstPage", "text63", kN1, kN1Sel, kN1Grey, 60, 40},
        {"bdShangDianPrePage", "text67", kN1, kN1Sel, kN1Grey, 80, 40},
        {"bdShangDianNextPage", "text71", kN1, kN1Sel, kN1Grey, 80, 40},
        {"bdShangDianLastPage", "text70", kN1, kN1Sel, kN1Grey, 60, 40},
        {"bdShenShouChallengeBtn", "text56", kN1, kN1Sel, "", 90, 40},
        {"bdShenShouChallengesBtn", "text73", kN1, kN1Sel, "", 90, 40},
        {"bdShenShouEnterChallengeBtn", "text80", kN1, kN1Sel, "", 90, 40},
        {"bdTanXianBtn", "text75", kN1, kN1Sel, "", 80, 40},
        {"getGczOccupyReward", "text53", kN1, kN1Sel, kN1Grey, 100, 35},
        {"cancelApply", "text60", kN1, kN1Sel, kN1Grey, 100, 45},
        {"refuseAllApplication", "text79", kN3, kN3Sel, "btn_n1_03_huise.png", 100, 45},
    };
    return rows;
}

// Keys of the str elements. Each one serves twice, as the element's key and as the end of its text
// key: "vipText" is looked up under "layout_guild_vipText".
const std::vector<std::string> kStrings = {"FuLiStatusOpenStr", "vipText",   "guildTanXianText", "gczNotOpen",
                                           "gczTime",           "hasApply",  "notApply",         "strText"};

// Collects the expectations for the whole table. An element may appear in several cases, each
// naming just the fields it checks: bdGongDianTitle gets its text, font and size from the first
// loop and its colour from a later one. Fields that no case names are left unchecked here.
std::vector<Case> guild_cases() {
    std::vector<Case> cases;
    for (const Label& l : labels()) {
        // A label without a text is still checked: its text field must be empty. For buildingMoney
        // the expected key is "layout_guild_text25".
        std::vector<Want> want = {*l.text ? text("text", std::string("layout_guild_") + l.text) : is("text", "")};
        // One title is expected with the font name spelt "Arila", the other labels with "Arial".
        // The comparison is with the value as stored, so correcting the spelling here alone would
        // fail the test.
        const bool arila = std::string(l.key) == "bdGongDianTitle";
        // The type is written out because a bare braced list can't be an operand of +.
        cases.push_back({"label", l.key, want + std::vector<Want>{is("font", arila ? "Arila" : "Arial"), is("size", 11)}});
    }
    // Joins caption, images, disabled image, font and size into one case for each button, so a row
    // of the table is checked as a whole.
    for (const Button& b : buttons()) {
        // cancelApply is the one exception among the buttons: it is expected with an empty font
        // name and size 18 instead of Arial 11.
        const bool plain = std::string(b.key) == "cancelApply";
        cases.push_back({"menuItemLabelImg", b.key,
                         caption(std::string("layout_guild_") + b.text) + images(b.norm, b.sel) +
                             std::vector<Want>{is("dis", b.dis), is("font", plain ? "" : "Arial"),
                                               is("size", plain ? 18 : 11)} +
                             wh(b.w, b.h)});
    }
    // A str element has a single unnamed value, hence the empty field name.
    for (const std::string& k : kStrings) cases.push_back({"str", k, {text("", "layout_guild_" + k)}});
    // colours: the seven page titles yellow, four labels red, the goods' name light green
    for (const char* k : {"bdGongDianTitle", "bdFuLiTitle", "bdGuanGongTitle", "bdGuangHuanTitle", "bdShangDianTitle",
                          "bdShenShouTitle", "bdTanXianTitle"})
        cases.push_back({"label", k, rgb(255, 255, 0)});
    // These cases add a colour to labels that already have a case above, so a new label needs its
    // row in labels() as well.
    for (const char* k : {"bdGongDianCDTime", "bdGuangHuanFloatPanelLabel", "bdShangDianLevelNote", "bdShenShouConsumeLabel"})
        cases.push_back({"label", k, rgb(255, 0, 0)});
    cases.push_back({"label", "bdShangDianItemName", rgb(70, 255, 70)});

    // Not only counts: intervals, a font size and widths are here too. Several are factors in the
    // grid test, so changing one means changing a size with it: bdShangDianPerPage 9 over
    // bdShangDianPerLine 3 gives the three lines behind the list height of 276.
    const std::vector<std::pair<const char*, double>> counts = {
        {"bdFuLiCnt", 4}, {"bdFuLiPerLine", 2}, {"bdGongDianBoardCnt", 5}, {"bdGongDianLabelCnt", 8},
        {"bdGuanGongBoardCnt", 4}, {"bdGuanGongPilgrimageCnt", 3}, {"bdGuangHuanBoardCnt", 2},
        {"bdGuangHuanPerLine", 2}, {"bdGuangHuanPerPage", 6}, {"bdShangDianPerLine", 3}, {"bdShangDianPerPage", 9},
        {"bdShenShouBianKuangInterval", 85}, {"bdShenShouBoardCnt", 3}, {"bdShenShouImgLineCnt", 2},
        {"bdShenShouImgLineInterval", 47}, {"bdShenShouLeftBianKuangCnt", 3}, {"bdShenShouPerLine", 4},
        {"bdShenShouRightBianKuangCnt", 8}, {"bdTanXianBoardCnt", 3}, {"bdTanXianFontSize", 11},
        {"bdTanXianImgCnt", 10}, {"bdTanXianIncrease", 70}, {"bdTanXianLineCnt", 2}, {"bdTanXianLineReduce", 200},
        {"bdTanXianNorm", 5}, {"bdTanXianReduces", 217}, {"bdTanXianTextWidth", 280}};
    // The counts are doubles because number() returns doubles and the expected values are compared
    // as such.
    for (const auto& [k, v] : counts) cases.push_back({"int", k, {val(v)}});

    // Only buildingImg is stored with a directory; the others are bare file names and have to stay
    // so to match.
    const std::vector<std::pair<const char*, const char*>> sprites = {
        {"buildingImg", "data-a/ui/unplist/bg_hanghuijianzhuditu.jpg"}, {"buildingTitle", "word_hanghuijianzhu.png"},
        {"bdGuanGong", "bg_hanghuiguangong.png"}, {"bdGuanGongPilgrimageIcon0", "bg_hanghui_shangxiang1.png"},
        {"bdGuanGongPilgrimageIcon1", "bg_hanghui_shangxiang2.png"},
        {"bdGuanGongPilgrimageIcon2", "bg_hanghui_shangxiang3.png"},
        {"bdGuangHuanItemImg0", "bg_hanghui_shixueguanghuan.png"}, {"bdGuangHuanItemImg1", "bg_hanghui_shengdunguanghuan.png"},
        {"bdGuangHuanItemImg2", "bg_hanghui_shenciguanghuan.png"}, {"bdGuangHuanItemImg3", "bg_hanghui_yonghengguanghuan.png"},
        {"bdGuangHuanItemImg4", "bg_hanghui_mifaguanghuan.png"}, {"bdGuangHuanItemImg5", "bg_hanghui_xianzuguanghuan.png"},
        {"bdShenShou", "item_bg_kuang01.png"}, {"combatHuanWu", "bg_hanghui_shachengwuqi.jpg"},
        {"combatShiZhuang", "bg_hanghui_shachengshizhuang.jpg"}};
    for (const auto& [k, p] : sprites) cases.push_back({"sprite", k, path(p)});
    // Kept out of the list above because it also fixes an anchor, as the two line images after it
    // do.
    cases.push_back({"sprite", "bdGuanGongPilgrimageIconBoard", path("item_bg_kuang01.png") + anchor(0, 1)});
    for (const char* k : {"bdShenShouHengXianImg", "bdTanXianHengXianImg"})
        cases.push_back({"sprite", k, path("label_getiao3.png") + anchor(0, 0.5)});

    // From here on the boards: most use bg_gongneng_04.png, while the outer building board and
    // board 0 of two pages use bg_gongneng_02.png.
    cases.push_back({"scaleSprite", "buildingBoard", path("bg_gongneng_02.png")});
    for (const char* k : {"buildingTopSubBoard", "buildingBottomSubBoard", "bdFuLiTopBoard", "bdFuLiItemBoard",
                          "bdShangDianBoard", "bdGuangHuanBoard1"})
        cases.push_back({"scaleSprite", k, path("bg_gongneng_04.png")});
    // Board 0 of these two pages differs in its image from the boards that follow it, which is why
    // the numbered loops and lists treat it apart.
    for (const char* k : {"bdGongDianBoard0", "bdGuangHuanBoard0"}) cases.push_back({"scaleSprite", k, path("bg_gongneng_02.png")});
    // Starts at 1 because board 0 is covered by the line above; together they make the five of
    // bdGongDianBoardCnt.
    for (int i = 1; i <= 4; ++i) cases.push_back({"scaleSprite", "bdGongDianBoard" + std::to_string(i), path("bg_gongneng_04.png")});
    // Starts at 0, since all four boards of this page share one image.
    for (int i = 0; i < 4; ++i) cases.push_back({"scaleSprite", "bdGuanGongBoard" + std::to_string(i), path("bg_gongneng_04.png")});
    // One loop serves two pages because both have three boards, as bdShenShouBoardCnt and
    // bdTanXianBoardCnt say. If one count changes, the loop has to be split.
    for (int i = 0; i < 3; ++i) {
        cases.push_back({"scaleSprite", "bdShenShouBoard" + std::to_string(i), path("bg_gongneng_04.png")});
        cases.push_back({"scaleSprite", "bdTanXianBoard" + std::to_string(i), path("bg_gongneng_04.png")});
    }
    // Shares its image with bdGongDianItemSel below, but only that one has its size checked.
    cases.push_back({"scaleSprite", "listSelFlag", path("btn_n1_06_sel.png")});
    // The height of 42 is the row height from which the grid test derives the main hall list: 7
    // rows of 42 make 294.
    cases.push_back({"scaleSprite", "bdGongDianItemSel", path("btn_n1_06_sel.png") + wh(608, 42)});
    // At 362 by 108 the board is smaller than the 393 by 117 cell given for bdGuangHuanItemImage.
    cases.push_back({"scaleSprite", "bdGuangHuanItem", path("bg_gongneng_04.png") + wh(362, 108)});
    cases.push_back({"scaleSprite", "bdGuangHuanItemBoard", path("item_bg_kuang01.png") + wh(65, 65)});

    // The first four rows expect the same file for the normal and the selected state, so selecting
    // those items changes no picture; the later rows name a separate _sel file.
    const std::vector<std::pair<const char*, std::vector<Want>>> menu_images = {
        {"bdFuLiItem", images("item_bg_kuang01.png", "item_bg_kuang01.png")},
        {"bdGuanGongItem", images("item_bg_kuang01.png", "item_bg_kuang01.png")},
        {"bdTanXianItem", images("item_bg_kuang01.png", "item_bg_kuang01.png")},
        {"bdGuangHuanItemIcon", images("item_bg_kuang06.png", "item_bg_kuang06.png")},
        {"bdShangDianItem", images("item_bg_dakuang02.png", "item_bg_dakuang02_sel.png")},
        {"bdShangDianItemIcon", images("item_bg_kuang06.png", "item_bg_kuang06_sel.png")},
        {"bdShenShouAddBtn", images("btn_n3_jia.png", "btn_n3_jia_sel.png")},
        // the left arrows mirror the right ones' images
        {"bdShenShouLeftBtn", images("btn_jiantou4.png", "btn_jiantou4_sel.png") + std::vector<Want>{is("fx", 1)}},
        {"bdShenShouRightBtn", images("btn_jiantou4.png", "btn_jiantou4_sel.png") + std::vector<Want>{is("fx", 0)}},
        {"bdShenShouDoubleLeftBtn", images("btn_jiantou3.png", "btn_jiantou3_sel.png") + std::vector<Want>{is("fx", 1)}},
        {"bdShenShouDoubleRightBtn", images("btn_jiantou3.png", "btn_jiantou3_sel.png") + std::vector<Want>{is("fx", 0)}}};
    // Each entry already holds a complete list of expectations, so images and the mirror flag are
    // checked in one case.
    for (const auto& [k, want] : menu_images) cases.push_back({"menuItemImg", k, want});

    // Pairs of width and height. Lists and their cells stand here as independent numbers; the grid
    // test multiplies them out, so a cell and its list have to change together.
    const std::vector<std::pair<const char*, std::pair<double, double>>> sizes = {
        {"bdGongDianList", {608, 294}}, {"bdFuLiList", {680, 290}}, {"bdFuLiItem", {340, 145}},
        {"bdGuanGongNote", {332, 66}}, {"bdGuanGongNoteBar", {6, 66}}, {"bdGuanGongPilgrimage", {312, 219}},
        {"bdGuanGongPilgrimageItem", {312, 73}}, {"bdGuangHuanList", {756, 351}}, {"bdGuangHuanItemImage", {393, 117}},
        {"bdShangDianList", {681, 276}}, {"bdShangDianItem", {227, 92}}, {"bdShenShouList", {237, 68}},
        {"bdShenShouRightBianKuangInterval", {85, 70}}, {"bdTanXianList", {280, 190}}, {"bdTanXianItemScroll", {10, 188}}};
    for (const auto& [k, s] : sizes) cases.push_back({"size", k, wh(s.first, s.second)});

    // boxes and anchors the Part gives
    cases.push_back({"label", "bdGongDianLabel7", std::vector<Want>{is("align", 0)} + wh(154, 240)});
    // Checks the width alone, which equals the 332 of the bdGuanGongNote size; the height is left
    // open.
    cases.push_back({"label", "bdGuanGongPilgrimageNote", {is("align", 0), is("w", 332)}});
    cases.push_back({"label", "bdFuLiNote", wh(520, 40)});
    cases.push_back({"label", "bdGuanGongClothNote", wh(220, 40)});
    cases.push_back({"label", "bdShangDianState", anchor(1, 0)});
    // The only place checked for a button in this table; the other buttons are checked by caption,
    // images, font and size.
    cases.push_back({"menuItemLabelImg", "refuseAllApplication", xy(0, -80)});
    cases.push_back({"point", "bdTanXianSelectPoint", xy(-149, -10)});
    return cases;
}

TEST_F(LayoutGuild, HoldsTheValuesOfItsElements) { check_cases(*layer, "guild", guild_cases()); }

// One key under two kinds answers each getter with its own element; a misspelt key is read as written.
TEST_F(LayoutGuild, AnswersEachKindOfAKeyAndTheKeysAsSpelt) {
    // The key bdGuanGongPilgrimageCnt names both an int and a label, so a lookup has to go by kind
    // and key together. Were the kinds merged, one of the two would hide the other.
    EXPECT_EQ(number("int", "bdGuanGongPilgrimageCnt"), 3);
    check_cases(*layer, "guild", {{"label", "bdGuanGongPilgrimageCnt", caption("layout_guild_text35")},
                                  {"menuItemLabelImg", "bdGuanGongPilgrimage", caption("layout_guild_text77")},
                                  {"size", "bdGuanGongPilgrimage", wh(312, 219)},
                                  {"menuItemImg", "bdFuLiItem", {is("norm", "item_bg_kuang01.png")}},
                                  {"size", "bdFuLiItem", wh(340, 145)}});
    // the aura page's money label is spelt with Guan; spelt with Guang it reads as all defaults
    EXPECT_NE(read("label", "bdGuanHuanGuildMoney")[0], Value(""));
    // Reading an unknown key is no error: it gives empty strings and zeros. The grid test relies
    // on this when it takes an empty first field as the sign that an element doesn't exist.
    const Values guang = read("label", "bdGuangHuanGuildMoney");
    EXPECT_EQ(guang[0], Value(""));
    EXPECT_EQ(guang[1], Value(""));
    EXPECT_EQ(guang[2], Value(0));
    EXPECT_EQ(guang[11], Value(0));
}

// The grids agree with their sizes, the counts with the numbered elements beside them, and the
// places the Part relates stand together.
TEST_F(LayoutGuild, KeepsItsGridsCountsAndSharedPlaces) {
    // welfare: two entries to a line, two lines
    EXPECT_EQ(number("size", "bdFuLiList"), number("size", "bdFuLiItem") * number("int", "bdFuLiPerLine"));
    // Lines are entries divided by entries per line: 4 / 2 = 2 lines of 145 give 290. The
    // comparisons are exact, which works for doubles here because the values are whole numbers and
    // divide evenly.
    EXPECT_EQ(number("size", "bdFuLiList", 1),
              number("size", "bdFuLiItem", 1) * number("int", "bdFuLiCnt") / number("int", "bdFuLiPerLine"));
    // shop: three cells to a line, three lines to a page
    EXPECT_EQ(number("size", "bdShangDianList"), number("size", "bdShangDianItem") * number("int", "bdShangDianPerLine"));
    // 92 * 9 / 3 = 276. For the auras below, 117 * 6 / 2 = 351 and only the height is compared,
    // since two cells of 393 make 786 and not the list's width of 756.
    EXPECT_EQ(number("size", "bdShangDianList", 1), number("size", "bdShangDianItem", 1) *
                                                         number("int", "bdShangDianPerPage") /
                                                         number("int", "bdShangDianPerLine"));
    // auras: three lines of a cell's height to a page
    EXPECT_EQ(number("size", "bdGuangHuanList", 1), number("size", "bdGuangHuanItemImage", 1) *
                                                         number("int", "bdGuangHuanPerPage") /
                                                         number("int", "bdGuangHuanPerLine"));
    // the main hall: seven rows of the selected row's height, as wide as the row
    EXPECT_EQ(number("size", "bdGongDianList", 1), 7 * number("scaleSprite", "bdGongDianItemSel", 2));
    // Width is field 1 of the scaleSprite but field 0 of the size; both must be 608.
    EXPECT_EQ(number("size", "bdGongDianList"), number("scaleSprite", "bdGongDianItemSel", 1));
    // the shrine: one row per offering
    EXPECT_EQ(number("size", "bdGuanGongPilgrimage", 1),
              number("size", "bdGuanGongPilgrimageItem", 1) * number("int", "bdGuanGongPilgrimageCnt"));
    // The bar beside the note has to be as tall as the note itself, 66 in both.
    EXPECT_EQ(number("size", "bdGuanGongNoteBar", 1), number("size", "bdGuanGongNote", 1));
    // the exploration text is as wide as its list; the right frames' spacing across is the frames' one
    EXPECT_EQ(number("int", "bdTanXianTextWidth"), number("size", "bdTanXianList"));
    // Compares only the spacing across, 85; the spacing down, 70, has no int to match.
    EXPECT_EQ(number("size", "bdShenShouRightBianKuangInterval"), number("int", "bdShenShouBianKuangInterval"));

    // each count of numbered elements names exactly the elements that exist
    const std::vector<std::tuple<const char*, const char*, const char*, int>> runs = {
        {"bdGongDianBoardCnt", "scaleSprite", "bdGongDianBoard", 0},
        {"bdGongDianLabelCnt", "label", "bdGongDianLabel", 0},
        {"bdGuanGongBoardCnt", "scaleSprite", "bdGuanGongBoard", 0},
        {"bdGuanGongPilgrimageCnt", "sprite", "bdGuanGongPilgrimageIcon", 0},
        {"bdGuangHuanBoardCnt", "scaleSprite", "bdGuangHuanBoard", 0},
        {"bdShenShouBoardCnt", "scaleSprite", "bdShenShouBoard", 0},
        {"bdTanXianBoardCnt", "scaleSprite", "bdTanXianBoard", 0},
        {"bdFuLiCnt", "label", "bdFuLiItemCost", 0},
        {"bdGuangHuanPerPage", "sprite", "bdGuangHuanItemImg", 0}};
    // Each row ties a count to a kind and a base name. The check reads field 0, the path or the
    // text, so it suits only runs whose elements all have one; a label with an empty text would
    // look absent.
    for (const auto& [count, kind, base, first] : runs) {
        // number() returns a double, while the loop and the element names need a whole number.
        const int n = static_cast<int>(number("int", count));
        // With bdGuangHuanPerPage at 6, elements 0 to 5 must have a first field that isn't empty.
        // The key is a std::string because to_string() gives one, even though base is a plain
        // pointer.
        for (int i = first; i < first + n; ++i) EXPECT_NE(read(kind, base + std::to_string(i))[0], Value("")) << base << i;
        // The element just past the end must be absent, so the test fails when someone adds an
        // element without raising the count, not only when one is missing. In the message the sum
        // is formed before the shift, so it prints the full index.
        EXPECT_EQ(read(kind, base + std::to_string(first + n))[0], Value("")) << base << first + n;
    }

    // the level note stands at the place of the price
    EXPECT_EQ(number("label", "bdShangDianLevelNote", 11), number("label", "bdShangDianCost", 11));
    // Fields 11 and 12 of a label hold its place. The two labels are compared with each other and
    // not with fixed numbers, so they may move as long as they move together.
    EXPECT_EQ(number("label", "bdShangDianLevelNote", 12), number("label", "bdShangDianCost", 12));
}

// Builds its list from the same rows as the value cases, so the two tests can't drift apart on
// which element uses which text.
TEST_F(LayoutGuild, LooksUpItsTextsUnderItsTextKeys) {
    // Each entry gives kind, element key, field name and full text key. Labels without a text are
    // left out, as they look nothing up.
    std::vector<TextKey> inventory;
    for (const Label& l : labels())
        if (*l.text) inventory.push_back({"label", l.key, "text", std::string("layout_guild_") + l.text});
    for (const Button& b : buttons())
        inventory.push_back({"menuItemLabelImg", b.key, "text", std::string("layout_guild_") + b.text});
    // The field name is empty because a str element consists of one unnamed value.
    for (const std::string& k : kStrings) inventory.push_back({"str", k, "", "layout_guild_" + k});
    // 53 labels with a text and 32 buttons make 85, and the str elements add 8, so 93 entries are
    // expected. This guards the rows above against a lost or doubled line. A mismatch is reported
    // without stopping the test, so the keys are still checked afterwards.
    EXPECT_EQ(inventory.size(), 85u + 8u) << "\"layout_guild_text\" and text1 .. text84, and eight str elements";
    check_text_keys("guild", inventory, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
