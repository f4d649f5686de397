// The recharge and VIP panels' screen table: the recharge amounts and their counts per distribution
// channel, the App Store amounts and product ids, the two panels' elements and the texts they look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// The static helpers use the suite's shared layer, so the tests of this suite work on one loaded
// state and read from it without changing it.
class LayoutVip : public ShippedSuite {
protected:
    // Fixes the screen to "vip", so a test names just a kind and a key. The qualified
    // screens::read is needed because this member hides the namespace function of the same name.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "vip", kind, key); }
    // Takes the first value read under "int". It returns a Value and not a double because the
    // product ids stored under int are texts, and a key without an entry comes back as 0.
    static Value number(const std::string& key) { return read("int", key)[0]; }
};

// The position is part of the key: kAmounts[3] is 500 and is compared with "rechargeValue3".
// Changing the order here changes which key is checked.
const std::vector<double> kAmounts = {10, 50, 100, 500, 1000, 2000, 3000, 5000, 10000};
// The position also fixes the product id. The amount 6 at index 0 belongs to "YB1", and 648 at
// index 8 belongs to "YB9".
const std::vector<double> kAppStoreAmounts = {6, 12, 30, 50, 108, 208, 308, 388, 648};

// Builds the expected rows as kind, key and wanted values. Single elements stand in the list, and
// numbered families are appended by the loops after it. Most places are left out here, since the
// grid test further down checks how they relate to one another.
std::vector<Case> vip_cases() {
    // One colour serves the amount of gold, the buttons for the ways of paying and the names of
    // those ways, so a change here moves all three expectations.
    const std::vector<Want> gold = rgb(246, 255, 0);
    const std::vector<Want> none = {is("text", "")};
    std::vector<Case> cases = {
        {"int", "rechargeValueCnt", {val(9)}},
        {"int", "goldPerYuan", {val(10)}},
        {"int", "rechargeFirstLine", {val(5)}},
        {"int", "appstore_rechargeValueCnt", {val(9)}},
        // the recharge panel
        {"sprite", "rechargeTitle", path("word_chongzhi.png")},
        {"scaleSprite", "rechargeLeftBoard", path("bg_gongneng_04.png") + wh(172, 430)},
        {"scaleSprite", "rechargeRightBoard", path("bg_gongneng_04.png") + wh(608, 430)},
        {"scaleSprite", "rechargeRightSubBoard", path("bg_tips_01_2.png") + wh(560, 252)},
        {"size", "rechargeList", wh(170, 420)},
        {"label", "rechargeTypeHead", caption("layout_vip_text10") + arial(11)},
        {"label", "rechargeChoose", caption("layout_vip_text5") + arial(11)},
        {"label", "rechargeChoose_mox", caption("layout_vip_text2") + arial(11)},
        {"size", "normalRechargeList", wh(550, 72)},
        {"size", "normalRechargeListItem", wh(110, 36)},
        {"label", "rechargeValue", none + arial(11)},
        {"sprite", "rechargeValueCheckedBoard", path("item_bg_kyuan.png")},
        {"sprite", "rechargeValueCheckedFlag", path("label_gouxuan_.png") + anchor(0, 0.5)},
        {"label", "exarechargeChoose", caption("layout_vip_text6") + arial(11)},
        // the input names neither a longest input nor a text nor a font: they read as defaults
        {"editBox", "extraGold",
         path("bg_liaotiankuang.png") + wh(200, 50) + std::vector<Want>{is("lenmax", 0), is("text", ""), is("font", "")}},
        {"label", "rechargeGetGold", caption("layout_vip_text14") + arial(11)},
        {"sprite", "rechargeGold", path("label_yuanbao.png")},
        {"label", "rechargeGetGoldNum", none + arial(11) + gold},
        {"str", "yuan", {text("", "layout_vip_yuan")}},
        {"str", "yuan_mox", {text("", "layout_vip_yuan_mox")}},
        {"menuItemImg", "recharge", images("btn_n2_chongzhi.png", "btn_n2_chongzhi_sel.png")},
        // the VIP panel
        {"label", "vipPanelTitleLabel", caption("layout_vip_text15") + arial(11)},
        {"scaleSprite", "vipPanelBoard0", path("bg_gongneng_04.png") + wh(706, 104)},
        {"scaleSprite", "vipPanelBoard1", path("bg_gongneng_04.png") + wh(706, 326)},
        {"int", "vipPanelBoardCnt", {val(2)}},
        {"sprite", "vipPanelVipLogo", path("bg_viptubiao.png")},
        {"label", "vipPanelTopLabel0", caption("layout_vip_text3") + arial(11)},
        {"label", "vipPanelTopLabel1", caption("layout_vip_text4") + arial(11)},
        // a third label beside the count 2
        {"label", "vipPanelTopLabel2", caption("layout_vip_text8") + arial(11)},
        {"int", "vipPanelTopLabelCnt", {val(2)}},
        {"sprite", "vipPanelBarImg", path("bg_vipjindutiaoduse.png") + anchor(0, 0.5)},
        {"sprite", "vipPanelChangeBarImg", path("bg_vipjindutiao.png")},
        {"float", "vipPanelFullPercent", {val(100)}},
        {"label", "vipPanelNumLabel", none + arial(11)},
        {"float", "vipPanelScaleNum", {val(0.5)}},
        {"label", "vipPanelVipService", caption("layout_vip_text13") + arial(11) + rgb(219, 162, 0)},
        {"size", "vipPanelList", wh(500, 255)},
        {"int", "vipPanelFontSize", {val(14)}},
        {"int", "vipPanelTextWidth", {val(500)}},
        {"size", "vipPanelItemScroll", wh(10, 254)},
        {"scaleSprite", "vipPanelLineImg", path("bg_01.png") + wh(640, 35) + anchor(0, 0.5)},
        // "VIP" is a literal, not a lookup
        {"label", "vipPanelWordInLine0", std::vector<Want>{is("text", "VIP"), is("x", 292)} + arial(11)},
        {"label", "vipPanelLevelInLine", std::vector<Want>{is("text", ""), is("x", 322)} + arial(11)},
        {"label", "vipPanelWordInLine1", caption("layout_vip_text7") + std::vector<Want>{is("x", 342)} + arial(11)},
        {"int", "vipPanelBottomCnt", {val(10)}},
        {"menuItemImg", "vipPanelBottomLeftBtn", {is("norm", "btn_jiantou.png"), is("fx", 1)}},
        {"menuItemImg", "vipPanelBottomRightBtn", {is("norm", "btn_jiantou.png"), is("fx", 0)}},
        {"label", "vipPanelPageLabel", none + arial(11)},
        {"int", "vipPanelCompareMaxLevel", {val(10)}},
        {"menuItemImg", "vipPanelRechargeBtn", {is("norm", "btn_n2_vipchongzhi.png")}},
    };
    // the ways of paying, as buttons and as the name of the chosen way
    const std::vector<int> buttons = {20, 16, 19, 18, 17};
    // These are text suffixes and not numbers like the buttons above, because way 1 looks up
    // "layout_vip_text" with no number at the end.
    const std::vector<std::string> names = {"text9", "text", "text11", "text1", "text12"};
    // The index ties a button to its name. For i = 1 the button "recharge1" looks up
    // layout_vip_text16 and the label "rechargeType1" looks up layout_vip_text. The bound 5 must
    // stay equal to the length of both lists.
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        cases.push_back({"menuItemLabelImg", "recharge" + n,
                         caption("layout_vip_text" + std::to_string(buttons[i])) +
                             images("bg_02.png", "bg_02_sel.png") + arial(11) + gold});
        cases.push_back({"label", "rechargeType" + n, caption("layout_vip_" + names[i]) + arial(11) + gold});
    }
    // The badges count from 1, while the ways of paying count from 0. Level 10 gives
    // "vipPanelBottomImg10" with "bg_vip_10.png", which agrees with the expected vipPanelBottomCnt
    // of 10.
    for (int level = 1; level <= 10; ++level)
        cases.push_back({"sprite", "vipPanelBottomImg" + std::to_string(level),
                         path("bg_vip_" + std::to_string(level) + ".png")});
    return cases;
}

// The rows hold the plain counts but not the single amounts, the product ids or the counts per
// channel. The tests below read those through number.
TEST_F(LayoutVip, HoldsTheValuesOfItsElements) { check_cases(*layer, "vip", vip_cases()); }

// The amounts offered and the App Store amounts are two separate lists of nine, each in list order.
TEST_F(LayoutVip, HoldsTheTwoListsOfAmounts) {
    // The bound is written out, so both lists need at least nine entries; a shorter one would be
    // indexed past its end.
    for (std::size_t i = 0; i < 9; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(number("rechargeValue" + n), Value(kAmounts[i])) << n;
        EXPECT_EQ(number("appstore_rechargeValue" + n), Value(kAppStoreAmounts[i])) << n;
    }
    // Index 9 is the first past the end and must read 0. A tenth amount added to the table fails
    // here even when its count key was left at 9.
    for (const char* key : {"rechargeValue9", "appstore_rechargeValue9"}) EXPECT_EQ(number(key), Value(0)) << key;
    // The counts are stored under keys of their own and do not follow from the amounts, so they
    // are compared with the sizes of the lists above.
    EXPECT_EQ(number("rechargeValueCnt"), Value(static_cast<double>(kAmounts.size())));
    EXPECT_EQ(number("appstore_rechargeValueCnt"), Value(static_cast<double>(kAppStoreAmounts.size())));
}

// Each App Store amount has its product id, a text stored under int that the getter hands back as it
// stands; an amount without an entry reads the getter's default.
TEST_F(LayoutVip, GivesTheAppStoreProductIdOfEachAmountAsAText) {
    for (std::size_t i = 0; i < kAppStoreAmounts.size(); ++i) {
        // The amount is read back from the table and not taken from the list, so the id key is
        // built from the stored value. For i = 2 the amount 30 leads to "appstore_rechargeid30",
        // which must hold "YB3".
        const Value amount = number("appstore_rechargeValue" + std::to_string(i));
        const Value id = number("appstore_rechargeid" + number_text(amount.number()));
        // The ids count from 1 while the amount keys count from 0, hence the i + 1.
        EXPECT_EQ(id, Value("YB" + std::to_string(i + 1))) << number_text(amount.number());
    }
    // Spells one key out in full, so that the form of the key is pinned without going through
    // number_text.
    EXPECT_EQ(number("appstore_rechargeid648"), Value("YB9"));
    // 100 and 10 are amounts of the other list and must have no id here. The bare prefix must not
    // read as an entry either.
    for (const char* key : {"appstore_rechargeid100", "appstore_rechargeid10", "appstore_rechargeid"})
        EXPECT_EQ(number(key), Value(0)) << key;
}

// The count of amounts shown per distribution channel: exactly the channels given, beside the plain key.
TEST_F(LayoutVip, CountsTheAmountsShownPerChannel) {
    // The channel is kept as text because it is appended to the key. Channel 51 is the one with 8
    // amounts; the others have 9.
    const std::vector<std::pair<std::string, double>> channels = {
        {"4", 9}, {"6", 9}, {"7", 9}, {"8", 9}, {"9", 9}, {"11", 9}, {"27", 9}, {"28", 9}, {"35", 9}, {"51", 8},
        {"9999", 9}};
    for (const auto& [channel, count] : channels) EXPECT_EQ(number("rechargeValueCnt_" + channel), Value(count)) << channel;
    EXPECT_EQ(number("rechargeValueCnt"), Value(9)) << "the plain key";
    // a channel without its own entry reads 0
    for (const char* key : {"rechargeValueCnt_5", "rechargeValueCnt_52", "rechargeValueCnt_0", "rechargeValueCnt_",
                            "rechargeValueCnt51"})
        EXPECT_EQ(number(key), Value(0)) << key;
    // The reads above cannot reveal a channel that is missing from the list. Walking the raw "int"
    // table collects the suffixes that really exist, so an additional channel fails the comparison
    // at the end.
    std::vector<std::string> keys;
    const std::string base = "rechargeValueCnt_";
    // The type is tested before str() is called, so a key that is not a text is skipped. The base
    // ends in an underscore, which keeps the plain key "rechargeValueCnt" out of the result.
    for (const Value& k : at(g("layout_vip"), {"int"}).table()->keys())
        if (k.is_text() && k.str().rfind(base, 0) == 0) keys.push_back(k.str().substr(base.size()));
    std::vector<std::string> expected;
    for (const auto& c : channels) expected.push_back(c.first);
    // Sorting both sides makes the comparison independent of the order in which the table gives
    // its keys. The order is that of texts, so "11" comes before "4", which does no harm as both
    // sides are sorted alike.
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected) << "the channels with a count of their own";
}

// Places the Part relates: the amount list holds two lines of five entries; ways 1 to 4 share a place
// and way 0 has another; the channel store's caption, and the third top label, stand where the
// captions they replace stand; the badges lie between the two ends of their row, left to right.
TEST_F(LayoutVip, KeepsItsSharedPlacesAndGrids) {
    const Values list = read("size", "normalRechargeList"), item = read("size", "normalRechargeListItem");
    // An item is 110 wide and a line holds 5 of them, which gives the list width of 550. Two lines
    // of height 36 give its height of 72.
    EXPECT_EQ(list[0].number(), item[0].number() * number("rechargeFirstLine").number());
    EXPECT_EQ(list[1].number(), item[1].number() * 2);
    // The nine amounts have to fit into the two lines of five, that is into ten cells.
    EXPECT_LE(number("rechargeValueCnt").number(), 2 * number("rechargeFirstLine").number());
    // Takes two neighbouring values starting at index x, so the list must reach at least to x + 1.
    // Labels are read from index 11.
    const auto place = [](const Values& v, std::size_t x) { return std::make_pair(v[x].number(), v[x + 1].number()); };
    const auto type = [&](int n) { return place(read("label", "rechargeType" + std::to_string(n)), 11); };
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(type(n), type(1)) << n;
    EXPECT_NE(type(0), type(1));
    EXPECT_EQ(place(read("label", "rechargeChoose_mox"), 11), place(read("label", "rechargeChoose"), 11));
    EXPECT_EQ(place(read("label", "vipPanelTopLabel2"), 11), place(read("label", "vipPanelTopLabel0"), 11));
    const double left = read("point", "vipPanelBottomLeftPoint")[0].number();
    const double right = read("point", "vipPanelBottomRightPoint")[0].number();
    // Starting from the left end makes the first badge subject to the same test as the others.
    // After the loop this holds the place of badge 10, which must lie before the right end.
    double before = left;
    for (int level = 1; level <= 10; ++level) {
        // The index of the horizontal place depends on the kind: 5 for a sprite, 7 for a
        // menuItemImg, 0 for a point.
        const double x = read("sprite", "vipPanelBottomImg" + std::to_string(level))[5].number();
        EXPECT_GT(x, before) << level;
        before = x;
    }
    EXPECT_LT(before, right);
    // The two arrow buttons stand outside the row: the left one before its left end and the right
    // one beyond its right end.
    EXPECT_LT(read("menuItemImg", "vipPanelBottomLeftBtn")[7].number(), left);
    EXPECT_GT(read("menuItemImg", "vipPanelBottomRightBtn")[7].number(), right);
}

// Lists kind, key, property and text key for the panels' lookups and hands them to check_text_keys
// with the layer. The "str" entries have an empty property because they are a text themselves.
TEST_F(LayoutVip, LooksUpItsTextsUnderItsTextKeys) {
    std::vector<TextKey> inventory = {{"str", "yuan", "", "layout_vip_yuan"}, {"str", "yuan_mox", "", "layout_vip_yuan_mox"}};
    const std::vector<std::pair<const char*, int>> buttons = {
        {"recharge0", 20}, {"recharge1", 16}, {"recharge2", 19}, {"recharge3", 18}, {"recharge4", 17}};
    for (const auto& [key, n] : buttons)
        inventory.push_back({"menuItemLabelImg", key, "text", "layout_vip_text" + std::to_string(n)});
    // The literal "VIP" of vipPanelWordInLine0 and the labels with an empty text are left out,
    // since they look nothing up.
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"rechargeTypeHead", "text10"}, {"rechargeType0", "text9"},       {"rechargeType1", "text"},
        {"rechargeType2", "text11"},    {"rechargeType3", "text1"},       {"rechargeType4", "text12"},
        {"rechargeChoose", "text5"},    {"rechargeChoose_mox", "text2"},  {"exarechargeChoose", "text6"},
        {"rechargeGetGold", "text14"},  {"vipPanelTitleLabel", "text15"}, {"vipPanelTopLabel0", "text3"},
        {"vipPanelTopLabel1", "text4"}, {"vipPanelTopLabel2", "text8"},   {"vipPanelVipService", "text13"},
        {"vipPanelWordInLine1", "text7"}};
    for (const auto& [key, t] : labels) inventory.push_back({"label", key, "text", std::string("layout_vip_") + t});
    check_text_keys("vip", inventory, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
