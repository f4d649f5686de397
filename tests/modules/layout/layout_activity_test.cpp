// The activity panels' screen table: the elements per kind, the values of the list, status, arena,
// escort, lucky wheel, rebate, recharge, competition, treasure bowl, wish box, binding, gift, worship,
// shop and contact elements, the count keys and their families, the item ids, the texts it looks up,
// the element that stands twice, and the escort targets the status builder reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Fixture for the tests that read the shipped table. The helpers are static and reach the layer
// through the suite, so tests share it and must leave its state alone; those that change content
// or reload build a Layer of their own.
class LayoutActivity : public ShippedSuite {
protected:
    // Goes through the getter of the kind, so a missing key gives that getter's defaults. Tests
    // that must tell an absent entry from a default look into the raw table with
    // at(g("layout_activity"), ...) instead.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "activity", kind, key); }
    // The field is a position in the getter's result, counted from 0. Plain kinds such as int and
    // str have their value at 0; for a label the tests below use 11 for the horizontal and 12 for
    // the vertical place.
    static Value one(const char* kind, const std::string& key, std::size_t field) { return read(kind, key)[field]; }
};

// Numbered keys are the stem plus a plain decimal index: n("arenaItem", 3) is "arenaItem3". There
// is no zero padding, so a key like "circleDescWords02" has to be written out.
std::string n(const std::string& stem, int i) { return stem + std::to_string(i); }
// Text key for a caption number: t(69) is "layout_activity_text69".
std::string t(int number) { return "layout_activity_text" + std::to_string(number); }

const std::vector<Want> kGreen = rgb(0, 255, 0);
const std::vector<Want> kYellow = rgb(255, 255, 0);
const std::vector<Want> kRed = rgb(255, 0, 0);
const std::vector<Want> kWhite = rgb(255, 255, 255);
const std::vector<Want> kHeader = rgb(255, 200, 100);
// Buttons of this look must report an empty disabled image, which the "dis" entry checks
// explicitly; kCanBeDisabled has the same two images but expects a file name there.
const std::vector<Want> kTextButton = images("btn_n1_01.png", "btn_n1_01_sel.png") + std::vector<Want>{is("dis", "")};
const std::vector<Want> kCanBeDisabled = images("btn_n1_01.png", "btn_n1_01_sel.png") +
                                         std::vector<Want>{is("dis", "btn_n1_01_huise.png")};
// The font name is spelt "Arail" in the table's records, and the getters pass it on unchanged.
// Correcting the spelling here would make the rows using it fail; arial() is the helper for the
// other records.
std::vector<Want> arail() { return {is("font", "Arail"), is("size", 11)}; }
// For captions that stand in the record as they are, such as "0/3" or "00:00:00". caption() is
// used for those that come from a text key.
std::vector<Want> literal(const char* text) { return {is("text", text)}; }
// Expects an empty caption, as on labels whose text the table leaves blank.
std::vector<Want> no_text() { return {is("text", "")}; }

// The kinds the table's panels are given in, with their numbers of elements; the module text gives
// 42 point entries, one element twice.
TEST_F(LayoutActivity, HoldsItsElementsPerKind) {
    const std::map<std::string, std::size_t> given = {
        {"int", 58},         {"float", 1},    {"str", 46},      {"point", 41},       {"color", 11},
        {"menuItemImg", 20}, {"menuItemLabelImg", 25},          {"menuItemFont", 1}, {"label", 142},
        {"checkBox", 2}};
    // Counts come from the loaded table, where a key given twice is one element, hence 41 points
    // from 42 entries.
    const std::map<std::string, std::size_t> counts = kind_counts(*layer, "activity");
    for (const auto& [kind, count] : given) {
        // Checked before the lookup because at() on a std::map throws for a missing kind, which
        // would hide which kind was absent.
        ASSERT_TRUE(counts.count(kind)) << kind;
        EXPECT_EQ(counts.at(kind), count) << kind;
    }
    // These kinds must have no entry at all, not merely a count of zero.
    for (const char* kind : {"rect", "editBox", "comboBox"}) EXPECT_FALSE(counts.count(kind)) << kind;
}

// Fixed rows come first, and the numbered title families are appended by the loops below. A row
// names the kind, the key and the fields to compare, so fields left out of a row are not pinned by
// it.
std::vector<Case> list_and_status_cases() {
    std::vector<Case> cases = {
        {"label", "switch", arial(11) + kWhite + no_text()},
        {"label", "listTitle", arial(11) + kHeader + no_text()},
        {"label", "activityNPC", caption(t(69)) + arial(11) + kGreen},
        {"label", "activityBossMap", caption(t(12)) + arial(11) + kGreen},
        {"menuItemFont", "npcName", std::vector<Want>{is("text", "")} + arial(11) + kYellow},
        {"menuItemImg", "teleport", images("btn_img_feitianxie_.png", "btn_img_feitianxie_sel.png")},
        {"label", "descTitle", caption(t(40)) + arial(11)},
        {"int", "activityDescFontSize", {val(11)}},
        {"int", "activityDescWidth", {val(214)}},
        {"label", "rewardTitle", caption(t(94))},
        {"int", "rewardPerLine", {val(3)}},
        {"menuItemLabelImg", "done",
         caption(t(120)) + images("btn_n1_03_.png", "btn_n1_03_sel.png") + rgb(255, 255, 200) + arial(11)},
        {"label", "statePanelTitle", caption(t(51))},
        {"label", "statePanelTime", literal("00:00:00") + arail() + kGreen},
        {"menuItemImg", "statePanelExit", images("btn_n3_tuichu02.png", "btn_n3_tuichu02_sel.png")},
        {"color", "statePanelDesc0", rgb(255, 255, 255)},
        {"color", "statePanelDesc1", rgb(0, 255, 0)},
        {"color", "statePanelDesc2", rgb(255, 255, 0)},
    };
    // Text numbers by index, since the numbering does not follow the titles: timeActivityTitle0
    // takes text 2, timeActivityTitle4 takes 73, and worldBossTitle3 takes 11.
    const std::vector<int> timed = {2, 4, 103, 97, 73}, dungeon = {105, 43, 39, 36}, boss = {30, 19, 52, 11, 35};
    // The timed and the boss titles both have five entries and share this loop, but not the font:
    // the timed ones are "Arail" and the boss ones "Arial".
    for (int i = 0; i < 5; ++i) {
        cases.push_back({"label", n("timeActivityTitle", i), caption(t(timed[i])) + arail() + kHeader});
        cases.push_back({"label", n("worldBossTitle", i), caption(t(boss[i])) + arial(11) + kHeader});
    }
    // There are four dungeon titles, so they need a loop of their own; index 4 would read past the
    // end of the vector.
    for (int i = 0; i < 4; ++i)
        cases.push_back({"label", n("dailyDungeonTitle", i), caption(t(dungeon[i])) + arail() + kHeader});
    return cases;
}

// The same key may stand under several kinds, or be the stem of a family in another: the label
// "arenaBuff" here has nothing to do with the str entries arenaBuff0 and up. A row is therefore
// identified by kind and key together.
std::vector<Case> arena_cases() {
    std::vector<Case> cases = {
        {"label", "arenaMyRank", literal("0")},
        {"label", "arenaMyWin", literal("0") + kGreen},
        {"label", "arenaMyReward", caption(t(32))},
        {"label", "arenaRewardTime", no_text() + kRed},
        {"label", "arenaPlayCnt", literal("0/1") + kGreen},
        {"label", "arenaCD", no_text() + kRed},
        {"label", "arenaFight", literal("5")},
        {"label", "arenaFightAdd", caption(t(7)) + kGreen + xy(0, 0)},
        {"menuItemImg", "arenaAddCount", images("btn_n3_jia.png", "btn_n3_jia_sel.png")},
        {"menuItemImg", "arenaCleanCD", images("btn_n3_jiasu.png", "btn_n3_jiasu_sel.png")},
        {"menuItemImg", "arenaChallenge", images("btn_img_tiaozhan.png", "btn_img_tiaozhan_sel.png")},
        {"menuItemImg", "arenaRank", images("btn_n2_yingxiongbang.png", "btn_n2_yingxiongbang_sel.png")},
        {"menuItemImg", "arenaRecord", images("btn_n2_chakanzhanbao.png", "btn_n2_chakanzhanbao_sel.png")},
        {"int", "arenaListPerLine", {val(2)}},
        {"label", "arenaPlayerName", no_text() + kWhite},
        {"label", "arenaPlayerLevel", no_text() + kWhite},
        {"label", "arenaPlayerRank", caption(t(102)) + std::vector<Want>{is("ax", 1)}},
        {"float", "arenaAnimScale", {val(1.7)}},
        {"label", "arenaBuff", no_text() + kWhite},
        {"label", "arenaRankTitle", caption(t(41))},
        {"label", "arenaRankPage", no_text()},
        {"menuItemLabelImg", "arenaRankPrePage", caption(t(121)) + kCanBeDisabled},
        {"menuItemLabelImg", "arenaRankNextPage", caption(t(108)) + kCanBeDisabled},
        {"label", "arenaRecordTitle", caption(t(60))},
        {"int", "arenaRecordFontSize", {val(11)}},
        {"label", "arenaRewardTitle", caption(t(22))},
        {"label", "arenaRewardRank", caption(t(45))},
        {"label", "arenaRewardRankPlayer", no_text() + std::vector<Want>{is("x", 0)}},
        {"label", "arenaRewardReward", caption(t(49))},
        {"label", "arenaRewardItem1", no_text()},
        {"label", "arenaRewardItem2", no_text()},
        {"label", "arenaRewardDesc1", caption(t(61))},
        {"label", "arenaRewardDesc2", caption(t(34)) + kGreen + std::vector<Want>{is("align", 0)}},
        {"color", "arenaRank1", rgb(255, 255, 0)},
        {"color", "arenaRank2", rgb(255, 0, 255)},
        {"color", "arenaRank3", rgb(50, 50, 255)},
        {"point", "arenaFightMyStart", xy(100, 240)},
        {"point", "arenaFightMyStop", xy(350, 240)},
        {"point", "arenaFightOtherStart", xy(700, 240)},
        {"point", "arenaFightOtherStop", xy(450, 240)},
        {"point", "arenaFightCountDown", xy(400, 260)},
        {"int", "arenaFightDamageY", {val(350)}},
        {"int", "arenaFightDamageOy", {val(70)}},
        {"menuItemLabelImg", "arenaFightClose", caption(t(129)) + kTextButton + wh(95, 40)},
    };
    // The captions of the seven arena values, by index: arenaItem0 takes text 88 and arenaItem6
    // takes 101. KeepsItsSharedPlacesAndRelations checks that the values stand on the same lines.
    const std::vector<int> items = {88, 77, 8, 62, 46, 100, 101};
    for (int i = 0; i < 7; ++i) cases.push_back({"label", n("arenaItem", i), caption(t(items[i])) + arial(11)});
    // Two button families of three that share their images but not their size: refresh buttons are
    // 95 by 40, reward buttons 80 by 34.
    const std::vector<int> refresh = {125, 119, 112}, rewards = {115, 124, 130};
    for (int i = 0; i < 3; ++i) {
        cases.push_back({"menuItemLabelImg", n("arenaBuffRefresh", i), caption(t(refresh[i])) + kTextButton + wh(95, 40)});
        cases.push_back({"menuItemLabelImg", n("arenaRankReward", i), caption(t(rewards[i])) + kTextButton + wh(80, 34)});
    }
    // Header captions from left to right, in the order in which the columns are listed below.
    const std::vector<int> heads = {79, 106, 96, 95};
    for (int i = 0; i < 4; ++i) cases.push_back({"label", n("arenaRankItemTitle", i), caption(t(heads[i]))});
    // The rank columns have y 0 because they are placed relative to the list. Their x is not
    // pinned here but through its relation to the headers in KeepsItsSharedPlacesAndRelations.
    for (const char* column : {"arenaRankItemRank", "arenaRankItemName", "arenaRankItemJob", "arenaRankItemFightPoint"})
        cases.push_back({"label", column, no_text() + std::vector<Want>{is("y", 0)}});
    return cases;
}

// The five escort targets have a color and a str entry under the same key: the color rows are
// checked here, the names in HoldsTheTargetsAndTheContactDetailsPerChannel.
std::vector<Case> escort_and_wheel_cases() {
    std::vector<Case> cases = {
        {"color", "convoyBeautyTarget0", rgb(255, 255, 255)},
        {"color", "convoyBeautyTarget1", rgb(50, 255, 50)},
        {"color", "convoyBeautyTarget2", rgb(0, 200, 255)},
        {"color", "convoyBeautyTarget3", rgb(255, 50, 255)},
        {"color", "convoyBeautyTarget4", rgb(255, 255, 0)},
        {"int", "convoyBeautyItemWidth", {val(155)}},
        {"label", "convoyBeautyCnt", literal("0/3") + arail() + kGreen + std::vector<Want>{is("ax", 1)}},
        {"label", "conveyBeautyTarget", caption(t(29)) + arail() + rgb(0, 255, 255)},
        {"label", "convoyBeautyRefreshCnt", literal("0/3") + arail() + kGreen + std::vector<Want>{is("ax", 1)}},
        {"label", "convoyBeautyReward", caption(t(48)) + kGreen},
        {"label", "convoyBeautyVIP", literal(" (VIP)") + rgb(100, 100, 100) + xy(0, 0)},
        {"label", "convoyBeautyDesc", caption(t(9)) + std::vector<Want>{is("align", 0), is("w", 310)} + xy(0, 0)},
        {"checkBox", "convoyBeauty",
         std::vector<Want>{is("text", "Nhận"), is("flag", "label_gouxuan_.png"), is("dis", "")} +
             images("item_bg_kuang04.png", "item_bg_kuang04.png") + kYellow},
        {"menuItemLabelImg", "convoyBeautyStart", caption(t(114)) + kTextButton + wh(100, 40)},
        {"menuItemLabelImg", "convoyBeautyRefresh", caption(t(128)) + kTextButton + wh(100, 40)},
        // a label with button fields: the label getter returns no image
        {"label", "yuanbaoBeautyRefresh", caption("yuanbaoBeautyRefresh") + arial(18) + wh(100, 40) + kWhite},
        {"menuItemImg", "luckycircleStart", images("btn_kaishi.png", "btn_kaishi_sel.png")},
        {"menuItemImg", "luckycirclePay", images("btn_n2_chongzhi.png", "btn_n2_chongzhi_sel.png")},
        {"menuItemImg", "luckycircleTuichu", images("btn_n3_tuichu_.png", "btn_n3_tuichu_sel.png")},
        {"label", "circleDescTitle", caption(t(55))},
        {"str", "circleDescWords02", {val("")}},
        {"int", "treasureRecordFontSize", {val(11)}},
    };
    // Captions of the four escort labels; the first three share a line with the values next to
    // them, which a later test compares.
    const std::vector<int> captions = {17, 31, 104, 21};
    for (int i = 0; i < 4; ++i) cases.push_back({"label", n("convoyBeautyItem", i), caption(t(captions[i])) + arail()});
    return cases;
}

// The rows for rechargeButton and the three reward buttons state no font, because those records
// name none; NamesItsFontsAsGiven lists them.
std::vector<Case> board_cases() {
    std::vector<Case> cases = {
        {"label", "activityTimeLabel", caption(t(58))},
        {"label", "activityRemainTimeLabel", caption(t(37))},
        {"label", "activityFeedBackTimeLabel", caption(t(64)) + kGreen},
        {"label", "activityFeedBackTextLabel", no_text() + std::vector<Want>{is("align", 0)}},
        {"label", "feedBackDescLab", no_text() + kGreen + xy(0, 0)},
        {"menuItemImg", "feedBackBtn", images("btn_n2_lingqujiangli.png", "btn_n2_lingqujiangli_sel.png")},
        {"int", "feedBackBoardCnt", {val(2)}},
        {"int", "yuanbiaoFeedBackBoardCnt", {val(2)}},
        {"int", "rechargeFeedBackBottonsCnt", {val(4)}},
        {"label", "dailyFeedBackYuanBao", caption(t(67)) + xy(390, 333)},
        {"label", "totalFeedBackYuanBao", caption(t(66)) + xy(390, 333)},
        {"label", "dailySearchBaoTimes", caption(t(65)) + xy(390, 333)},
        {"label", "activityShopHaveGold", caption(t(68)) + xy(390, 333)},
        {"label", "activityShopHaveDuiHuanQuan", caption(t(10)) + xy(390, 333)},
        {"menuItemLabelImg", "rechargeButton", caption(t(123)) + kTextButton + wh(100, 40) + xy(120, -165)},
        {"menuItemLabelImg", "rewardButton", caption(t(117)) + wh(100, 40) + xy(120, -210)},
        {"menuItemLabelImg", "rewardButton0", caption(t(109)) + wh(100, 42) + xy(0, 0)},
        {"menuItemLabelImg", "rewardButton1", caption(t(118)) + wh(100, 40) + xy(120, -185)},
        {"menuItemImg", "qianWangChongzhi", images("btn_n2_qianwanchongzhi.png", "btn_n2_qianwanchongzhi_sel.png")},
        {"int", "bottomCnt", {val(3)}},
        {"menuItemImg", "bottomItemImg", images("item_bg_kuang01.png", "item_bg_kuang01.png")},
        {"point", "bottomItemImgPoint", xy(-230, -185)},
        {"label", "bottomStateData", no_text() + kYellow},
        {"int", "singleRechargePerLine", {val(4)}},
        {"int", "singleRechargePanelBoardCnt", {val(3)}},
        {"menuItemImg", "singleRechargePanelImgBtn", {is("norm", "item_bg_kuang06.png")}},
        {"label", "singleRechargePanelImgLabel", no_text() + rgb(219, 162, 0)},
        {"label", "singleRechargePanelLeftLineLabel", caption(t(99))},
        {"label", "singleRechargePanelLeftDescLabel", no_text() + std::vector<Want>{is("w", 370)}},
        {"label", "singleRechargePanelRightLineLabel", caption(t(14))},
        {"label", "singleRechargePanelRightDescLabel1", no_text() + std::vector<Want>{is("w", 180)}},
        {"label", "singleRechargePanelRightDescLabel2", no_text() + rgb(219, 162, 0)},
        {"label", "singleRechargePanelExplainLabel", caption(t(93)) + rgb(219, 162, 0)},
        {"menuItemLabelImg", "singleRechargePanelBtn", caption(t(116)) + kCanBeDisabled + wh(136, 47)},
        {"int", "variousCompetitionBoardCnt", {val(3)}},
        {"int", "variousCompetitionLiQuanCnt", {val(3)}},
        {"label", "fcExplainLabel", caption(t(78)) + kYellow},
        {"label", "gcExplainLabel", caption(t(82)) + kYellow},
        {"label", "rcExplainLabel", caption(t(63)) + kYellow},
        {"label", "levelSportsTitle", caption(t(50)) + kYellow},
        {"label", "mountSportsTitle", caption(t(26)) + kYellow},
        {"label", "stoneSportsTitle", caption(t(90)) + kYellow},
        {"label", "fightingDescLabel0", caption(t(54))},
        {"label", "fightingDescLabel1", caption(t(57))},
        {"label", "gradeDescLabel0", caption(t(16))},
        {"label", "gradeDescLabel1", caption(t(24))},
        {"label", "rechargeDescLabel0", caption(t(38))},
        {"label", "rechargeDescLabel1", caption(t(18)) + kGreen},
        {"label", "rechargeDescLabel2", caption(t(75))},
    };
    // Three text numbers per stem, in index order: {"gradeInfoLabel", {5, 81, 42}} makes
    // gradeInfoLabel0 expect text 5, gradeInfoLabel1 text 81 and gradeInfoLabel2 text 42.
    const std::vector<std::pair<const char*, std::vector<int>>> lines = {
        {"fightingNameLabel", {72, 71, 70}}, {"gradeNameLabel", {80, 98, 53}}, {"rechargeNameLabel", {87, 83, 44}},
        {"fightingInfoLabel", {76, 6, 89}},  {"gradeInfoLabel", {5, 81, 42}},  {"rechargeInfoLabel", {84, 86, 85}}};
    for (const auto& [stem, numbers] : lines)
        for (int i = 0; i < 3; ++i) {
            // The kind of line is read off the stem: those containing "Info" are yellow, and for
            // the "Name" lines no color is compared. A new stem with "Info" in it would be held to
            // yellow as well.
            const bool info = std::string(stem).find("Info") != std::string::npos;
            cases.push_back({"label", n(stem, i),
                             caption(t(numbers[static_cast<std::size_t>(i)])) + (info ? kYellow : std::vector<Want>{})});
        }
    return cases;
}

// Key lookup is exact in case: "ItemBIndCnt" gives 13, while "ItemBindCnt" reads as 0, the same
// value the int getter gives for a key it does not find. The two juBaoPenItem numbers are item
// ids, checked against gdItems in ItsItemIdsAreItems.
std::vector<Case> item_panel_cases() {
    return {
        {"label", "juBaoPenTitle", caption(t(28))},
        {"label", "juBaoPenDesc", caption(t(59)) + wh(400, 100)},
        {"label", "juBaoPenXiao", caption(t(25)) + kGreen + wh(120, 100)},
        {"label", "juBaoPenDa", caption(t(1)) + kGreen + wh(120, 100)},
        {"label", "juBaoPenNotVip", caption(t(27))},
        {"int", "juBaoPenItemCnt", {val(2)}},
        {"int", "juBaoPenItem0", {val(30304)}},
        {"int", "juBaoPenItem1", {val(30305)}},
        {"menuItemImg", "juBaoPenBox", {is("norm", "item_bg_kuang06.png")}},
        {"menuItemLabelImg", "juBaoPenBuy", caption(t(113)) + kCanBeDisabled + wh(100, 47)},
        {"menuItemLabelImg", "juBaoPenRecharge", caption(t(110)) + kTextButton + wh(100, 47)},
        {"label", "PanLongEquipTitle", caption(t(74))},
        {"label", "PanLongEquipDesc", caption(t(56)) + wh(400, 100)},
        {"menuItemLabelImg", "PanLongEquipBuy", caption(t(122)) + kCanBeDisabled + wh(100, 47)},
        {"int", "PanLongItemCnt", {val(9)}},
        {"label", "ItemBindListTitle", caption("layout_activity_ItemBindListTitletext") + arial(20) + kYellow},
        {"label", "ItemBindListDesc", caption("layout_activity_ItemBindListDesctext") + arial(16) + wh(400, 100)},
        {"int", "ItemBIndCnt", {val(13)}},
        {"int", "ItemBindCnt", {val(0)}},
        {"menuItemLabelImg", "ItemBindListConfirm",
         caption("layout_activity_ItemBindListConfirmtext") + arial(22) + kCanBeDisabled + wh(100, 47)},
        {"label", "giftConversionInputTitle", caption("layout_activity_text")},
        {"label", "giftConversionInputNote", caption(t(13))},
        {"label", "giftConversionNote", caption(t(15)) + kGreen},
        {"label", "giftConversionDesc1", caption(t(23))},
        {"label", "giftConversionDesc2", caption(t(92))},
        {"menuItemLabelImg", "giftConversionGet", caption(t(107)) + kTextButton + wh(100, 42)},
        {"menuItemImg", "giftConversionGiftItem", images("item_bg_kuang01.png", "item_bg_kuang01.png")},
        {"int", "giftConversionPerLine", {val(4)}},
        {"menuItemLabelImg", "worshipGood", caption(t(126)) + kTextButton + wh(95, 40)},
        {"menuItemLabelImg", "worshipBad", caption(t(127)) + kTextButton + wh(95, 40)},
        {"menuItemLabelImg", "worshipRefresh", caption(t(111)) + kTextButton + wh(95, 40)},
        {"menuItemImg", "worshipAddTimes", images("btn_n3_jia.png", "btn_n3_jia_sel.png")},
        {"checkBox", "worship",
         std::vector<Want>{is("text", "Nhận"), is("flag", "label_gouxuan_.png")} +
             images("item_bg_kuang04.png", "item_bg_kuang04.png") + kYellow},
        {"int", "worshipOx", {val(158)}},
        {"int", "activityShopPerLine", {val(2)}},
        {"int", "activityShopBoardCnt", {val(2)}},
        {"int", "exchangeShopPerLine", {val(4)}},
        {"menuItemImg", "qianggouBtn", images("btn_n2_qianggou.png", "btn_n2_qianggou_sel.png")},
        {"menuItemImg", "fengkuangBtn", images("btn_n2_fengkuang.png", "btn_n2_fengkuang_sel.png")},
        {"menuItemImg", "contactusTuichu", images("btn_n3_tuichu_.png", "btn_n3_tuichu_sel.png")},
        {"label", "curActivity", caption(t(33)) + arial(11) + std::vector<Want>{is("ax", 1)}},
        {"label", "notFinish", caption(t(20)) + std::vector<Want>{is("font", ""), is("ax", 1)}},
        {"label", "totalReward", caption(t(47)) + std::vector<Want>{is("font", ""), is("ax", 1)}},
        {"label", "canDone", caption(t(91))},
        {"label", "canNotDone", caption(t(3))},
        {"point", "prizeTips", xy(20, 0)},
        {"int", "listTextOx", {val(-13)}},
        {"int", "gapBetweenItem", {val(120)}},
        {"int", "subBoardCnt", {val(6)}},
        {"int", "findOutLineExpListItemCnt", {val(4)}},
        {"label", "boothCanGetyb", no_text() + arial(20) + kWhite},
        {"label", "combinedTime", no_text() + arial(18) + kRed},
    };
}

// The groups are split by panel for reading only; all of them run against the same table through
// the same check.
TEST_F(LayoutActivity, HoldsTheValuesOfItsElements) {
    for (const auto& cases :
         {list_and_status_cases(), arena_cases(), escort_and_wheel_cases(), board_cases(), item_panel_cases()})
        check_cases(*layer, "activity", cases);
}

// Keys the table lacks, or spells otherwise, read as the getters' defaults.
TEST_F(LayoutActivity, KeysItLacksReadAsDefaults) {
    // Most keys here are near misses of real ones. Index 5 is the first past convoyBeautyTarget0
    // to 4, index 9 the first past PanLongItemNan0 to 8, and "circleDescWords2" lacks the zero of
    // "circleDescWords02". The defaults are an empty text, 0 for int and white for color; the
    // comboBox row covers a kind with no elements at all.
    check_cases(*layer, "activity",
                {
                    {"str", "convoyBeautyTarget5", {val("")}},
                    {"str", "convoyBeautyTarget", {val("")}},
                    {"color", "convoyBeautyTarget5", rgb(255, 255, 255)},
                    // the label is spelt "convey"
                    {"label", "convoyBeautyTarget", no_text() + std::vector<Want>{is("font", ""), is("size", 0)}},
                    {"str", "circleDescWords00", {val("")}},
                    {"str", "circleDescWords05", {val("")}},
                    {"str", "circleDescWords2", {val("")}},
                    {"str", "contact_us_words_detail_1", {val("")}},
                    {"str", "contact_us_words_detail_", {val("")}},
                    {"int", "PanLongItemNan9", {val(0)}},
                    {"int", "PanLongItemNv9", {val(0)}},
                    {"comboBox", "convoyBeautyComboBox", {is("norm", ""), is("font", "")}},
                });
    // Looks at the raw table, since a getter would answer with defaults and could not show that
    // the kind is absent.
    EXPECT_TRUE(at(g("layout_activity"), {"rect"}).is_nil());
}

// Fonts the records name as given: "Arail" on seventeen labels, none on four text buttons and two
// labels, "Arial" everywhere else.
TEST_F(LayoutActivity, NamesItsFontsAsGiven) {
    // Four labels by name plus families of five, four and four make the seventeen.
    std::vector<std::string> arail_labels = {"statePanelTime", "convoyBeautyCnt", "conveyBeautyTarget",
                                             "convoyBeautyRefreshCnt"};
    for (int i = 0; i < 5; ++i) arail_labels.push_back(n("timeActivityTitle", i));
    for (int i = 0; i < 4; ++i) arail_labels.push_back(n("dailyDungeonTitle", i));
    for (int i = 0; i < 4; ++i) arail_labels.push_back(n("convoyBeautyItem", i));
    // Kept with their kind, as these are spread over buttons and labels; the "Arail" list needs
    // keys alone because the loop below requires those to be labels.
    const std::vector<std::pair<std::string, std::string>> unnamed = {
        {"menuItemLabelImg", "rechargeButton"}, {"menuItemLabelImg", "rewardButton"},
        {"menuItemLabelImg", "rewardButton0"},  {"menuItemLabelImg", "rewardButton1"},
        {"label", "notFinish"},                 {"label", "totalReward"}};
    // Both lists are filled from the table itself, so the comparison at the end works in both
    // directions: a font that disappears and a new oddly named one both fail.
    std::vector<std::string> found_arail;
    std::vector<std::pair<std::string, std::string>> found_unnamed;
    const Value root = g("layout_activity");
    for (const Value& kind : root.table()->sorted_keys()) {
        const screens::KindGetter& getter = getter_of(kind.str());
        // Kinds whose getter has no font field, such as points and plain numbers, are passed over;
        // asking their elements for a font would prove nothing.
        if (std::find(getter.fields.begin(), getter.fields.end(), "font") == getter.fields.end()) continue;
        const Value elements = root.table()->get(kind);
        for (const Value& key : elements.table()->sorted_keys()) {
            // Read from the record and not through the getter, which turns a missing font into an
            // empty text and so could not tell "not given" from "given empty".
            const Value font = at(elements, {key, "font"});
            if (font.is_nil()) {
                found_unnamed.emplace_back(kind.str(), key.str());
            } else if (font == Value("Arail")) {
                // The key is stored without its kind, so this check is what makes the comparison
                // with the label list complete.
                EXPECT_EQ(kind.str(), "label") << key.str();
                found_arail.push_back(key.str());
            } else {
                EXPECT_EQ(font, Value("Arial")) << key.str();
            }
        }
    }
    // The table is walked in order of kind and key, while the expected lists are written by
    // family; sorting both sides removes that difference. The list of unnamed ones is const, hence
    // the copy that gets sorted.
    std::sort(arail_labels.begin(), arail_labels.end());
    std::sort(found_arail.begin(), found_arail.end());
    std::vector<std::pair<std::string, std::string>> want_unnamed = unnamed;
    std::sort(want_unnamed.begin(), want_unnamed.end());
    std::sort(found_unnamed.begin(), found_unnamed.end());
    EXPECT_EQ(found_arail, arail_labels);
    EXPECT_EQ(found_unnamed, want_unnamed);
}

// Fields beyond the getters: the size of three image buttons and the images of a label; no record
// sets fy, the dis of an image button or check box, or an anchor of a check box.
TEST_F(LayoutActivity, RecordsGiveTheirKindsFields) {
    using Extra = std::pair<std::string, std::string>;
    // Collects each field that the getter of its kind does not return, as "kind key" with the
    // field and its value. Such a field has no effect on what the getter hands out, so a misspelt
    // field name would show up here.
    std::vector<std::pair<std::string, Extra>> extras;
    const Value root = g("layout_activity");
    for (const Value& kind : root.table()->sorted_keys()) {
        const screens::KindGetter& getter = getter_of(kind.str());
        const Value elements = root.table()->get(kind);
        for (const Value& key : elements.table()->sorted_keys()) {
            const Value e = elements.table()->get(key);
            // A getter whose field list is one empty name stands for a kind whose elements are
            // bare values and not records. Of these kinds str must hold text and the others must
            // not; there are no fields to walk, so the loop goes on.
            if (getter.fields == std::vector<std::string>{""}) {
                EXPECT_EQ(e.is_text(), kind.str() == "str") << key.str();
                continue;
            }
            // An element of any other kind must be a record, since the loop below walks its
            // fields.
            ASSERT_TRUE(e.is_table()) << key.str();
            for (const Value& field : e.table()->sorted_keys()) {
                const std::string f = field.str();
                if (std::find(getter.fields.begin(), getter.fields.end(), f) == getter.fields.end())
                    extras.push_back({kind.str() + " " + key.str(), {f, literal_text(e.table()->get(field))}});
                const Value v = e.table()->get(field);
                // Anchors are limited to the two edges and the middle: 0, 0.5 or 1.
                if (f == "ax" || f == "ay") {
                    EXPECT_TRUE(v == Value(0) || v == Value(0.5) || v == Value(1)) << key.str();
                }
                // Color parts must lie in 0 to 255, whatever kind of element carries them.
                if (f == "r" || f == "g" || f == "b") {
                    EXPECT_TRUE(v.number() >= 0 && v.number() <= 255) << key.str();
                }
            }
            EXPECT_TRUE(at(e, {"fy"}).is_nil()) << key.str();
            // These two kinds never give "dis" in this table, so an image expected there could
            // only come from a default.
            if (kind.str() == "menuItemImg" || kind.str() == "checkBox") {
                EXPECT_TRUE(at(e, {"dis"}).is_nil()) << key.str();
            }
            if (kind.str() == "checkBox") {
                EXPECT_TRUE(at(e, {"ax"}).is_nil() && at(e, {"ay"}).is_nil()) << key.str();
            }
        }
    }
    // The order is that of the walk, by kind, then key, then field, which is why "h" stands before
    // "w" and the label before the image buttons. Nothing is sorted before the comparison, so a
    // new row has to go in its sorted place. Values are in literal form: texts keep their quotes,
    // numbers have none.
    const std::vector<std::pair<std::string, Extra>> want = {
        {"label yuanbaoBeautyRefresh", {"norm", "\"btn_n1_01.png\""}},
        {"label yuanbaoBeautyRefresh", {"sel", "\"btn_n1_01_sel.png\""}},
        {"menuItemImg feedBackBtn", {"h", "45"}},     {"menuItemImg feedBackBtn", {"w", "104"}},
        {"menuItemImg fengkuangBtn", {"h", "45"}},    {"menuItemImg fengkuangBtn", {"w", "104"}},
        {"menuItemImg qianggouBtn", {"h", "45"}},     {"menuItemImg qianggouBtn", {"w", "104"}},
    };
    EXPECT_EQ(extras, want);
}

// Each count key states how many numbered keys of its family the table holds, numbered from 0.
TEST_F(LayoutActivity, CountKeysMatchTheirFamilies) {
    // The count is an int key, while kind and stem name the family it counts, which may be of
    // another kind.
    struct Family {
        const char* count;
        const char* kind;
        const char* stem;
    };
    // PanLongItemCnt stands twice because one number covers two parallel lists; both must have
    // exactly that many entries, so adding an item to one alone breaks the test.
    const std::vector<Family> families = {
        {"timeActivityTitleCnt", "label", "timeActivityTitle"},
        {"dailyDungeonTitleCnt", "label", "dailyDungeonTitle"},
        {"switchCnt", "str", "switch"},
        {"arenaLabelItemCnt", "label", "arenaItem"},
        {"arenaBuffItemCnt", "str", "arenaBuff"},
        {"arenaBuffRefreshCnt", "menuItemLabelImg", "arenaBuffRefresh"},
        {"arenaRankItemTitleCnt", "label", "arenaRankItemTitle"},
        {"arenaRankRewardCnt", "menuItemLabelImg", "arenaRankReward"},
        {"convoyBeautyItemCnt", "label", "convoyBeautyItem"},
        {"juBaoPenItemCnt", "int", "juBaoPenItem"},
        {"PanLongItemCnt", "int", "PanLongItemNan"},
        {"PanLongItemCnt", "int", "PanLongItemNv"},
    };
    const Value root = g("layout_activity");
    for (const Family& f : families) {
        SCOPED_TRACE(f.stem);
        // Taken from the raw table: through the getter a missing count would read as 0, and the
        // loop below would then check nothing.
        const Value count = at(root, {"int", f.count});
        ASSERT_TRUE(count.is_number());
        const int cnt = static_cast<int>(count.number());
        // Every index below the count must exist and the one at the count must not. With
        // PanLongItemCnt at 9, PanLongItemNan0 to 8 are required and PanLongItemNan9 has to be
        // absent.
        for (int i = 0; i < cnt; ++i) EXPECT_FALSE(at(root, {f.kind, n(f.stem, i)}).is_nil()) << i;
        EXPECT_TRUE(at(root, {f.kind, n(f.stem, cnt)}).is_nil());
    }
    // the world-boss headers have no count key
    EXPECT_TRUE(at(root, {"int", "worldBossTitleCnt"}).is_nil());
    // With no count to go by, the last header and the missing one after it fix the number at five.
    EXPECT_FALSE(at(root, {"label", "worldBossTitle4"}).is_nil());
    EXPECT_TRUE(at(root, {"label", "worldBossTitle5"}).is_nil());
}

// The two wish-box lists differ at index 2 only; every item id is a record of gdItems.
TEST_F(LayoutActivity, ItsItemIdsAreItems) {
    // The ids run from 60180 to 60189 without 60183, which is the one the second list has at index
    // 2 in place of 60182.
    const std::vector<double> male = {60180, 60181, 60182, 60184, 60185, 60186, 60187, 60188, 60189};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // The int getter returns a single value, at position 0.
        const Value nan = one("int", n("PanLongItemNan", i), 0), nv = one("int", n("PanLongItemNv", i), 0);
        EXPECT_EQ(nan, Value(male[static_cast<std::size_t>(i)]));
        EXPECT_EQ(nv, i == 2 ? Value(60183) : nan);
        // Both ids are looked up even though they mostly agree, so that the differing one is
        // covered too. A missing id would come back as nil and fail the table check.
        EXPECT_TRUE(at(g("gdItems"), {nan}).is_table());
        EXPECT_TRUE(at(g("gdItems"), {nv}).is_table());
    }
    for (const char* key : {"juBaoPenItem0", "juBaoPenItem1"})
        EXPECT_TRUE(at(g("gdItems"), {one("int", key, 0)}).is_table()) << key;
}

// The places the panels share or relate: values on their captions' lines, one place for the boss's
// map and the NPC, the rank headers over their columns, the wheel's cover, the escort's five entries
// and the worship entries inside the design space, the competition lines at one place in each board.
TEST_F(LayoutActivity, KeepsItsSharedPlacesAndRelations) {
    // The order pairs each value with the caption of the same index: arenaMyRank with arenaItem0,
    // up to arenaFight with arenaItem6. Moving one of a pair without the other fails here.
    const std::vector<const char*> arena_values = {"arenaMyRank", "arenaMyWin", "arenaMyReward", "arenaRewardTime",
                                                   "arenaPlayCnt", "arenaCD",   "arenaFight"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(one("label", arena_values[static_cast<std::size_t>(i)], 12), one("label", n("arenaItem", i), 12)) << i;
    // Three values for the first three captions; convoyBeautyItem3 is left out of the comparison.
    const std::vector<const char*> escort_values = {"convoyBeautyCnt", "conveyBeautyTarget", "convoyBeautyRefreshCnt"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(one("label", escort_values[static_cast<std::size_t>(i)], 12), one("label", n("convoyBeautyItem", i), 12)) << i;
    EXPECT_EQ(one("label", "arenaRewardRankPlayer", 12), one("label", "arenaRewardRank", 12));
    // Here both coordinates must agree, so the two labels occupy one spot.
    for (std::size_t f : {11u, 12u}) EXPECT_EQ(one("label", "activityBossMap", f), one("label", "activityNPC", f));

    // The columns are placed relative to the list, the headers are not, so a header's x has to
    // equal the list's x plus the column's x. If the list is moved, the four headers must move by
    // the same amount.
    const Values list = read("point", "arenaRankList");
    const std::vector<const char*> columns = {"arenaRankItemRank", "arenaRankItemName", "arenaRankItemJob",
                                              "arenaRankItemFightPoint"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(one("label", n("arenaRankItemTitle", i), 11).number(),
                  list[0].number() + one("label", columns[static_cast<std::size_t>(i)], 11).number()) << i;
    // Starts at 1 because each column is compared with the one to its left; equal places fail as
    // well.
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(one("label", columns[static_cast<std::size_t>(i - 1)], 11).number(),
                  one("label", columns[static_cast<std::size_t>(i)], 11).number()) << "left to right";

    // The cover's place is held twice, as a point and inside the sprite's fields 5 and 6, and both
    // must be changed together.
    const Values cover = read("point", "luckycircleCoverpos"), sprite = read("sprite", "luckycircleCover");
    EXPECT_EQ(sprite[5], cover[0]);
    EXPECT_EQ(sprite[6], cover[1]);

    // The entries are taken as centred, one width apart. With a width of 155 the first reaches
    // 77.5 to the left of its place and the fifth ends at first + 620 + 77.5, so the first place
    // must lie between 77.5 and 102.5 to stay within 0 and 800.
    const double first = one("point", "convoyBeautyFirstBeauty", 0).number();
    const double width = one("int", "convoyBeautyItemWidth", 0).number();
    EXPECT_GE(first - width / 2, 0);
    EXPECT_LE(first + 4 * width + width / 2, 800);
    // Tests the place of the fourth entry, three steps on: with a step of 158 the first may be at
    // 326 at most. Its width is not part of the sum.
    EXPECT_LE(one("point", "worshipFirst", 0).number() + 3 * one("int", "worshipOx", 0).number(), 800);

    for (const char* stem : {"fightingNameLabel", "fightingInfoLabel", "gradeNameLabel", "gradeInfoLabel",
                             "rechargeNameLabel", "rechargeInfoLabel"})
        for (int i = 1; i < 3; ++i)
            for (std::size_t f : {11u, 12u}) EXPECT_EQ(one("label", n(stem, i), f), one("label", n(stem, 0), f)) << stem << i;
}

// "PanLongEquipList" stands twice in the module text; the later entry is the one the table keeps.
TEST_F(LayoutActivity, ThePointGivenTwiceKeepsTheLaterEntry) {
    const std::string text = read_file(shipped_content() / "layout" / "layout_activity.tbl");
    // Must match the module text byte for byte, tabs and line end included; reformatting that line
    // in the table makes the first search fail.
    const std::string entry = "\t\tPanLongEquipList = { x = 60, y = 200 },\n";
    const std::size_t at_first = text.find(entry);
    ASSERT_NE(at_first, std::string::npos);
    // Searching from the end of the first match and finding the next at that very position shows
    // that the two entries are adjacent and identical.
    EXPECT_EQ(text.find(entry, at_first + entry.size()), at_first + entry.size()) << "the same entry right after";
    EXPECT_EQ(read("point", "PanLongEquipList")[0], Value(60));

    // with the earlier entry moved elsewhere, the later one still decides
    std::string moved = text;
    // Only the first occurrence is replaced, so the two entries now differ and the value read back
    // tells which one was kept: 60 and 200 for the later, 1 and 2 for the earlier.
    moved.replace(at_first, entry.size(), "\t\tPanLongEquipList = { x = 1, y = 2 },\n");
    TempContent content;
    content.write("layout/layout_activity", moved);
    // An empty text table is enough: lookups made while the layout loads then answer with their
    // keys, and this test reads a point, which holds no text.
    content.write("data/text", "text = init_table_safely(text)\ntext_info = {}\n");
    Layer own(content.dir);
    // The screen getters' script is loaded ahead of the table that is read through them.
    own.rt->load("script/layout_fun");
    own.rt->load("layout/layout_activity");
    const Values got = screens::read(own, "activity", "point", "PanLongEquipList");
    EXPECT_EQ(got[0], Value(60));
    EXPECT_EQ(got[1], Value(200));
}

TEST_F(LayoutActivity, LooksUpItsTextsUnderItsTextKeys) {
    std::vector<TextKey> inventory;
    // The str entries follow one scheme, "layout_activity_" plus their own key, so they are
    // generated from the table. circleDescWords02 is left out because its value is a plain empty
    // text and not a lookup. The field is empty since a str element is a bare value.
    for (const Value& key : at(g("layout_activity"), {"str"}).table()->sorted_keys())
        if (key.str() != "circleDescWords02") inventory.push_back({"str", key.str(), "", "layout_activity_" + key.str()});
    // every label and button caption that is a lookup, by its text number (0: the key without a number)
    const std::vector<std::pair<const char*, int>> labels = {
        {"juBaoPenDa", 1},           {"timeActivityTitle0", 2},   {"canNotDone", 3},          {"timeActivityTitle1", 4},
        {"gradeInfoLabel0", 5},      {"fightingInfoLabel1", 6},   {"arenaFightAdd", 7},       {"arenaItem2", 8},
        {"convoyBeautyDesc", 9},     {"activityShopHaveDuiHuanQuan", 10}, {"worldBossTitle3", 11},
        {"activityBossMap", 12},     {"giftConversionInputNote", 13}, {"singleRechargePanelRightLineLabel", 14},
        {"giftConversionNote", 15},  {"gradeDescLabel0", 16},     {"convoyBeautyItem0", 17},  {"rechargeDescLabel1", 18},
        {"worldBossTitle1", 19},     {"notFinish", 20},           {"convoyBeautyItem3", 21},  {"arenaRewardTitle", 22},
        {"giftConversionDesc1", 23}, {"gradeDescLabel1", 24},     {"juBaoPenXiao", 25},       {"mountSportsTitle", 26},
        {"juBaoPenNotVip", 27},      {"juBaoPenTitle", 28},       {"conveyBeautyTarget", 29}, {"worldBossTitle0", 30},
        {"convoyBeautyItem1", 31},   {"arenaMyReward", 32},       {"curActivity", 33},        {"arenaRewardDesc2", 34},
        {"worldBossTitle4", 35},     {"dailyDungeonTitle3", 36},  {"activityRemainTimeLabel", 37},
        {"rechargeDescLabel0", 38},  {"dailyDungeonTitle2", 39},  {"descTitle", 40},          {"arenaRankTitle", 41},
        {"gradeInfoLabel2", 42},     {"dailyDungeonTitle1", 43},  {"rechargeNameLabel2", 44}, {"arenaRewardRank", 45},
        {"arenaItem4", 46},          {"totalReward", 47},         {"convoyBeautyReward", 48}, {"arenaRewardReward", 49},
        {"levelSportsTitle", 50},    {"statePanelTitle", 51},     {"worldBossTitle2", 52},    {"gradeNameLabel2", 53},
        {"fightingDescLabel0", 54},  {"circleDescTitle", 55},     {"PanLongEquipDesc", 56},   {"fightingDescLabel1", 57},
        {"activityTimeLabel", 58},   {"juBaoPenDesc", 59},        {"arenaRecordTitle", 60},   {"arenaRewardDesc1", 61},
        {"arenaItem3", 62},          {"rcExplainLabel", 63},      {"activityFeedBackTimeLabel", 64},
        {"dailySearchBaoTimes", 65}, {"totalFeedBackYuanBao", 66}, {"dailyFeedBackYuanBao", 67},
        {"activityShopHaveGold", 68}, {"activityNPC", 69},        {"fightingNameLabel2", 70}, {"fightingNameLabel1", 71},
        {"fightingNameLabel0", 72},  {"timeActivityTitle4", 73},  {"PanLongEquipTitle", 74},  {"rechargeDescLabel2", 75},
        {"fightingInfoLabel0", 76},  {"arenaItem1", 77},          {"fcExplainLabel", 78},     {"arenaRankItemTitle0", 79},
        {"gradeNameLabel0", 80},     {"gradeInfoLabel1", 81},     {"gcExplainLabel", 82},     {"rechargeNameLabel1", 83},
        {"rechargeInfoLabel0", 84},  {"rechargeInfoLabel2", 85},  {"rechargeInfoLabel1", 86}, {"rechargeNameLabel0", 87},
        {"arenaItem0", 88},          {"fightingInfoLabel2", 89},  {"stoneSportsTitle", 90},   {"canDone", 91},
        {"giftConversionDesc2", 92}, {"singleRechargePanelExplainLabel", 93}, {"rewardTitle", 94},
        {"arenaRankItemTitle3", 95}, {"arenaRankItemTitle2", 96}, {"timeActivityTitle3", 97}, {"gradeNameLabel1", 98},
        {"singleRechargePanelLeftLineLabel", 99}, {"arenaItem5", 100}, {"arenaItem6", 101}, {"arenaPlayerRank", 102},
        {"timeActivityTitle2", 103}, {"convoyBeautyItem2", 104},  {"dailyDungeonTitle0", 105},
        {"arenaRankItemTitle1", 106}, {"giftConversionInputTitle", 0}};
    // 0 marks the one caption whose key ends in "text" without a number: giftConversionInputTitle
    // gives "layout_activity_text", whereas juBaoPenDa with 1 gives "layout_activity_text1".
    for (const auto& [key, number] : labels)
        inventory.push_back({"label", key, "text", number ? t(number) : "layout_activity_text"});
    // The numbering runs on from the labels: those use 1 to 106, the buttons 107 to 130.
    const std::vector<std::pair<const char*, int>> buttons = {
        {"giftConversionGet", 107},  {"arenaRankNextPage", 108},  {"rewardButton0", 109},     {"juBaoPenRecharge", 110},
        {"worshipRefresh", 111},     {"arenaBuffRefresh2", 112},  {"juBaoPenBuy", 113},       {"convoyBeautyStart", 114},
        {"arenaRankReward0", 115},   {"singleRechargePanelBtn", 116}, {"rewardButton", 117},  {"rewardButton1", 118},
        {"arenaBuffRefresh1", 119},  {"done", 120},               {"arenaRankPrePage", 121},  {"PanLongEquipBuy", 122},
        {"rechargeButton", 123},     {"arenaRankReward1", 124},   {"arenaBuffRefresh0", 125}, {"worshipGood", 126},
        {"worshipBad", 127},         {"convoyBeautyRefresh", 128}, {"arenaFightClose", 129},  {"arenaRankReward2", 130}};
    for (const auto& [key, number] : buttons) inventory.push_back({"menuItemLabelImg", key, "text", t(number)});
    // the keys outside the scheme
    inventory.push_back({"label", "yuanbaoBeautyRefresh", "text", "yuanbaoBeautyRefresh"});
    // The ItemBindList keys are built from the element's own name with "text" at the end, so no
    // number can stand for them.
    inventory.push_back({"label", "ItemBindListTitle", "text", "layout_activity_ItemBindListTitletext"});
    inventory.push_back({"label", "ItemBindListDesc", "text", "layout_activity_ItemBindListDesctext"});
    inventory.push_back({"menuItemLabelImg", "ItemBindListConfirm", "text", "layout_activity_ItemBindListConfirmtext"});
    // Guards the lists themselves: 45 is the 46 str entries less the one left out, 107 the
    // numbered labels plus the one without a number, 24 the buttons and 4 the keys outside the
    // scheme, 180 in all. A new caption means changing the list and this sum together.
    EXPECT_EQ(inventory.size(), 45u + 107u + 24u + 4u);
    check_text_keys("activity", inventory, *layer);
}

// The str entries the Part names, each a text of its own: the five escort targets and the contact
// details of each channel that has them.
TEST_F(LayoutActivity, HoldsTheTargetsAndTheContactDetailsPerChannel) {
    // Only presence is checked here, as the wording belongs to the text table. A target with no
    // entry would read as an empty text and fail.
    for (int id = 0; id < 5; ++id) {
        const Value v = one("str", n("convoyBeautyTarget", id), 0);
        EXPECT_TRUE(v.is_text() && !v.text().empty()) << id;
    }
    // Channel numbers have gaps, so they are listed and not counted through.
    for (int channel : {0, 3, 21, 24, 26, 29, 31, 32}) {
        const Value v = one("str", n("contact_us_words_detail_", channel), 0);
        EXPECT_TRUE(v.is_text() && !v.text().empty()) << channel;
    }
    std::size_t details = 0;
    // rfind with position 0 can match only at the start, so this counts the keys with that prefix,
    // each true adding 1. Together with the eight channels found above, a total of 8 rules out an
    // entry for any other channel.
    for (const Value& key : at(g("layout_activity"), {"str"}).table()->sorted_keys())
        details += key.str().rfind("contact_us_words_detail_", 0) == 0;
    EXPECT_EQ(details, 8u);
}

// Start-up finds every text of the table, and a reload builds it anew with the texts as they stood
// before the text table itself is reloaded.
TEST(LayoutActivityLoad, StartUpFindsItsTextsAndAReloadTakesTheTextsBeforeIt) {
    // Uses a layer of its own because the test edits the live text table and reloads, which would
    // spoil the shared one for other tests.
    Layer layer;
    layer.start();
    // Looks only at lines about missing texts and, among them, only for this table's keys; other
    // lines of the start-up do not matter here. "yuanbaoBeautyRefresh" is searched separately as
    // it lacks the common prefix.
    for (const std::string& line : layer.host.lines)
        if (line.find("Can't find k:") != std::string::npos) {
            EXPECT_EQ(line.find("layout_activity_"), std::string::npos) << line;
            EXPECT_EQ(line.find("yuanbaoBeautyRefresh"), std::string::npos) << line;
        }
    // Kept to show after the reload that the global holds a newly built table and not the old one
    // refilled.
    const Value before = layer.rt->global("layout_activity");
    // Changes the text in memory alone, as a marker: whether "changed" turns up later tells which
    // state of the texts the layout was built from.
    layer.rt->global("text_info").table()->set(Value("layout_activity_convoyBeautyTarget1"), Value("changed"));
    layer.call("reload_client_data");
    EXPECT_NE(layer.rt->global("layout_activity"), before);
    // The marker arrives in the rebuilt layout, so its lookups ran while the edited text table was
    // still in place.
    EXPECT_EQ(layer.call("get_layout_string", {"activity", "convoyBeautyTarget1"})[0], Value("changed"));
    // The marker is gone from the texts, so they were reloaded after the layout. An edit to a text
    // therefore reaches this table one reload later than the text table itself.
    EXPECT_NE(at(layer.rt->global("text_info"), {"layout_activity_convoyBeautyTarget1"}), Value("changed"));
}

}  // namespace
}  // namespace gamelayer::testing
