// The main interface's table: head panels, buffs, boss bar, left menu, top buttons, PK mode, mini chat,
// skill buttons, portal stones, level up, status words, stall, rename panel, system settings, account
// information and the per-channel switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the stored values of the "main_ui" layout table through the shared helpers. One test
// feeds a long list of expected fields to check_cases. The others cover what such a list can't
// state: which channel switches exist, how the positions of several elements relate, that one font
// is used throughout, and which text key each caption comes from. The tests read from the suite's
// shared layer, and kSettingTexts gives the value cases and the text-key inventory the same
// numbering for the settings buttons.
class LayoutMainUi : public ShippedSuite {
protected:
    // Fixes the layer and table name, so a test gives just kind and key. The fields come back as a
    // list addressed by position, and the positions depend on the kind.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "main_ui", kind, key); }
};

// The normal image ends in an underscore while the pressed one does not, so twin_button can't
// build this pair: the stem "btn_n3_tuichu" would give "btn_n3_tuichu.png" as the normal image.
const char* const kClose = "btn_n3_tuichu_.png";
const char* const kCloseSel = "btn_n3_tuichu_sel.png";
// The numbers of the text keys of settings buttons 0 to 6.
const int kSettingTexts[] = {5, 7, 9, 4, 6, 10, 3};

// An image button whose pressed image is its normal image with "_sel" before ".png".
Case twin_button(const std::string& key, const std::string& stem) {
    // For example, the stem "btn_zudui02" expects "btn_zudui02.png" as norm and
    // "btn_zudui02_sel.png" as sel.
    return {"menuItemImg", key, {is("norm", stem + ".png"), is("sel", stem + "_sel.png")}};
}

// Starts from a literal list and then appends the numbered families in loops. Kind and key
// together name a record, so one key may appear under several kinds: "lvlUpNum" is an image path
// as str and 34 by 70 as size. A case states just the fields it cares about; "headPanel" gives x
// and no y.
std::vector<Case> main_ui_cases() {
    const std::vector<Want> white = rgb(255, 255, 255), yellow = rgb(255, 255, 0);
    // The part shared by the settings buttons and "skillPanelToSetting"; each case adds its own
    // caption, size and colour. The braces need the std::vector<Want> in front because a bare
    // braced list can't be an operand of +.
    const std::vector<Want> setting = images("btn_n1_01.png", "btn_n1_01_sel.png") + std::vector<Want>{is("font", "Arial")};
    // The PK mode frames probe both ends of their range: 0 to 4 name an image, while 5 and -1 must
    // read as an empty string.
    std::vector<Case> cases = {
        // head panels
        {"point", "headPanel", {is("x", -3)}},
        {"sprite", "headPanelBoard", path("bg_touxiangkuang2.png") + anchor(0, 0) + xy(0, 0)},
        {"size", "headPic", wh(78, 83)},
        {"sprite", "jobIcon1", path("word_zhiye_zhan.png")},
        {"sprite", "jobIcon2", path("word_zhiye_fa.png")},
        {"sprite", "jobIcon3", path("word_zhiye_dao.png")},
        {"int", "headPanelNameFontSize", {val(11)}},
        // start texts until the host writes the player's values
        {"label", "headPanelLevel", {is("text", "0")}},
        {"label", "headPanelHP", {is("text", "0/1")}},
        {"label", "headPanelMP", {is("text", "0/1")}},
        {"sprite", "hpBar", path("bg_xuetiao2.png")},
        {"sprite", "mpBar", path("bg_lantiao2.png")},
        {"menuItemImg", "headPanelClose", images(kClose, kCloseSel)},
        {"int", "buffOx", {val(22)}},
        // boss life bar
        {"sprite", "bossLifeBar", path("bg_bossxuetiao.png")},
        {"sprite", "bossLifeBarBoard", path("bg_bossxuetiaodise.png") + anchor(0, 0)},
        {"label", "bossLife", arial(11) + white},
        // left menu
        {"size", "leftMenu", wh(162, 47)},
        {"point", "leftMenuPanel", xy(-7, -10)},
        {"point", "leftMenuShow", xy(22, 380)},
        {"point", "leftMenuHide", xy(22, 380)},
        {"scaleSprite", "leftMenuBoardNorm", path("btn_n4.png") + wh(54, 47)},
        {"scaleSprite", "leftMenuBoardSel", path("btn_n4_sel.png") + wh(54, 47)},
        {"scaleSprite", "leftMenuArrowBoardNorm", path("btn_n4.png") + wh(30, 47)},
        {"scaleSprite", "leftMenuArrowBoardSel", path("btn_n4_sel.png") + wh(30, 47)},
        {"sprite", "leftMenuArrowNorm", path("btn_jiantou4.png")},
        {"sprite", "leftMenuArrowSel", path("btn_jiantou4_sel.png")},
        twin_button("leftTips0", "btn_zhuangtai_renwu02"),
        twin_button("leftTips1", "btn_zudui02"),
        twin_button("leftTips2", "btn_zhuangtai_huodong"),
        {"int", "topActivityMenuOx", {val(100)}},
        // PK mode
        {"comboBox", "pkMode", images("btn_n4.png", "btn_n4_sel.png")},
        {"str", "pkModeFrame0", {val("word_moshi_he.png")}},
        {"str", "pkModeFrame1", {val("word_moshi_dui.png")}},
        {"str", "pkModeFrame2", {val("word_moshi_hang.png")}},
        {"str", "pkModeFrame3", {val("word_moshi_shang.png")}},
        {"str", "pkModeFrame4", {val("word_moshi_quan.png")}},
        {"str", "pkModeFrame5", {val("")}},
        {"str", "pkModeFrame-1", {val("")}},
        // mini chat
        {"scaleSprite", "chatBoard", path("bg_zhujiemianliaotianxianshidibang.png") + wh(340, 66)},
        {"size", "miniChat", wh(340, 66)},
        {"size", "miniChatScroll", wh(6, 66)},
        {"int", "miniChatRecordMax", {val(3)}},
        {"float", "miniChatDelayTime", {val(180)}},
        {"menuItemImg", "openChat", images("btn_liaotian.png", "btn_liaotian_sel.png")},
        // the Taoist's dog and the horse race
        twin_button("dogSkillUpdate", "btn_img_daoshi_shengji"),
        twin_button("dogSkillCall", "btn_img_daoshi_zhaohuan"),
        twin_button("dogSkillAttack", "btn_img_daoshi_gongji"),
        twin_button("dogSkillStop", "btn_img_daoshi_tingzhi"),
        {"int", "saiMaChangSkillCnt", {val(3)}},
        twin_button("saiMaChangSkill0", "btn_img_saima_jiasu"),
        twin_button("saiMaChangSkill1", "btn_img_saima_shitarenjiansu"),
        twin_button("saiMaChangSkill2", "btn_img_saima_yinshen"),
        // portal stones
        {"size", "portalStone", wh(510, 150)},
        {"size", "portalStoneScroll", wh(6, 150)},
        {"size", "portalStoneItem", wh(170, 40)},
        {"int", "portalStonePerLine", {val(3)}},
        {"menuItemFont", "portalStoneName", std::vector<Want>{is("text", "0")} + arial(11) + yellow},
        // level up: one key, three kinds
        {"sprite", "lvlUpBoard", path("bg_shengji.png")},
        {"str", "lvlUpNum", {val("data-a/ui/common/word_shuzi_shengjishuzi.png")}},
        {"size", "lvlUpNum", wh(34, 70)},
        // status words
        {"sprite", "autoFight", path("word_zidongzhandouzhong.png")},
        {"sprite", "autoMove", path("word_zidongxunlu.png")},
        {"sprite", "combatImmunity", path("word_zt_mianyi.png")},
        {"sprite", "combatMiss", path("word_zt_shanbi.png")},
        {"sprite", "dangerous", path("data-a/ui/unplist/bg_beigongji.png") + xy(400, 240)},
        // stall
        {"sprite", "market", path("label_tanwei.png")},
        {"scaleSprite", "marketPosterBoard", path("bg_baitangxinxi.png") + wh(130, 45) + anchor(0.5, 0)},
        {"label", "marketPost",
         caption("layout_main_ui_text") + std::vector<Want>{is("align", 0)} + wh(120, 40) + rgb(100, 150, 255)},
        // skill bar arrows: one image, the down arrow mirrored
        {"sprite", "skillArrowUp", path("label_jineng_xia_kehuadong.png") + std::vector<Want>{is("fx", 0)}},
        {"sprite", "skillArrowDown", path("label_jineng_xia_kehuadong.png") + std::vector<Want>{is("fx", 1)}},
        // rename panel
        {"label", "renamePanelTitle", caption("layout_main_ui_text2") + yellow},
        {"label", "renamePanelNote", caption("layout_main_ui_text1")},
        // system settings
        {"str", "systemSettingTitle", {text("", "layout_main_ui_systemSettingTitle")}},
        {"menuItemLabelImg", "systemSetting7",
         setting + caption("layout_main_ui_accountinfo_shuoming") + wh(136, 42) + std::vector<Want>{is("size", 20)} +
             rgb(255, 0, 0)},
        {"menuItemLabelImg", "skillPanelToSetting",
         setting + caption("layout_main_ui_text8") + wh(126, 42) + std::vector<Want>{is("size", 16)} + white},
        // account information
        {"label", "accountinfo_shuoming", std::vector<Want>{is("size", 22), is("font", "Arial")}},
        {"label", "accountinfo_dangqian", std::vector<Want>{is("size", 22), is("font", "Arial")}},
        {"label", "accountinfo_shiwanzh", std::vector<Want>{is("size", 18), is("font", "Arial")}},
        {"label", "accountinfo_shiwanmm", std::vector<Want>{is("size", 18), is("font", "Arial")}},
        {"menuItemImg", "contactusTuichu", images(kClose, kCloseSel)},
    };
    // the portrait: "headPic" + job + gender; a job or gender outside the codes names nothing
    const char* const jobs[] = {"zhanshi", "fashi", "daoshi"};
    // The job is the first digit of the key and the gender the second, and jobs is indexed from
    // zero. Job 2 with gender 1 gives "headPic21" and "bg_touxiang_fashi_nan.png".
    for (int job = 1; job <= 3; ++job) {
        const std::string key = "headPic" + std::to_string(job);
        const std::string image = std::string("bg_touxiang_") + jobs[job - 1];
        cases.push_back({"sprite", key + "1", path(image + "_nan.png")});
        cases.push_back({"sprite", key + "2", path(image + "_nv.png")});
        // Gender 3 is the first code past the two valid ones, so the path must be empty whatever
        // the job.
        cases.push_back({"sprite", key + "3", path("")});
    }
    // Jobs 4 and 0 lie just outside the valid range on either side. They are written out by hand
    // because the loop would index jobs out of bounds for them.
    cases.push_back({"sprite", "headPic41", path("")});
    cases.push_back({"sprite", "headPic01", path("")});
    const char* const tabs[] = {"renwu", "zudui", "huodong"};
    // Here the normal and selected pictures are two sprites with keys of their own, not two fields
    // of one button, so twin_button doesn't fit. Tab 0 gives "leftMenuNorm0" and "leftMenuSel0".
    for (int n = 0; n < 3; ++n) {
        const std::string word = std::string("word_zhujiemian_") + tabs[n];
        cases.push_back({"sprite", "leftMenuNorm" + std::to_string(n), path(word + ".png")});
        cases.push_back({"sprite", "leftMenuSel" + std::to_string(n), path(word + "_sel.png")});
    }
    // The index is the number in the button's key, not its place on screen; button 4 stands
    // leftmost in the row.
    const char* const tops[] = {"jingji", "huodong", "fuli", "bangzhu", "shangcheng", "kuafupaihangbang"};
    for (int n = 0; n < 6; ++n)
        cases.push_back(twin_button("topButton" + std::to_string(n), std::string("btn_img_zhujiemian_") + tops[n]));
    // settings buttons 0 to 6 and their text keys
    for (int n = 0; n < 7; ++n)
        cases.push_back({"menuItemLabelImg", "systemSetting" + std::to_string(n),
                         setting + caption("layout_main_ui_text" + std::to_string(kSettingTexts[n])) + wh(136, 42) +
                             std::vector<Want>{is("size", 11)} + white});
    return cases;
}

TEST_F(LayoutMainUi, HoldsTheValuesOfItsElements) { check_cases(*layer, "main_ui", main_ui_cases()); }

// Per-channel switches: the base key with the channel id appended, no separator; 1 shows the button,
// every other channel reads 0.
TEST_F(LayoutMainUi, ReadsTheChannelSwitchesUnderTheBaseKeyAndTheChannelId) {
    // Adding a channel means adding its id here, since both the reads and the final comparison of
    // key names are driven by this list.
    const std::vector<std::pair<std::string, std::vector<int>>> switches = {
        {"showAccountManagementBtn", {23, 31, 35}}, {"showBBSBtn", {12}}};
    std::vector<std::string> expected;
    for (const auto& [base, shown] : switches) {
        // The ids mix shown channels with near misses: 22 and 24 around 23, 36 after 35, and each
        // switch's list against the other's. With no separator in the key, 1 also matters beside
        // 12: "showBBSBtn1" must read 0 although "showBBSBtn12" reads 1.
        for (int id : {0, 1, 12, 22, 23, 24, 31, 35, 36, 51}) {
            const bool on = std::find(shown.begin(), shown.end(), id) != shown.end();
            EXPECT_EQ(read("int", base + std::to_string(id))[0], Value(on ? 1 : 0)) << base << id;
        }
        for (int id : shown) {
            // Looks in the Lua-side table itself rather than through read, so the 1 is shown to be
            // a stored record and not something the reading step supplied.
            EXPECT_EQ(at(g("layout_main_ui"), {"int", Value(base + std::to_string(id))}), Value(1)) << base << id;
            expected.push_back(base + std::to_string(id));
        }
        EXPECT_EQ(read("int", base)[0], Value(0)) << "no plain " << base;
        // Guards the key format: "showBBSBtn_12" must read 0, just as the base key without an id
        // does.
        EXPECT_EQ(read("int", base + "_" + std::to_string(shown.front()))[0], Value(0)) << base;
    }
    std::vector<std::string> got;
    // Searching backwards from position 0 can match only at the start of the string, so this keeps
    // the int keys that begin with "show".
    for (const Value& k : at(g("layout_main_ui"), {"int"}).table()->keys())
        if (k.str().rfind("show", 0) == 0) got.push_back(k.str());
    // Sorting both lists removes any dependence on the table's key order. The comparison then
    // fails for a surplus switch as well as a missing one, so a new int key beginning with "show"
    // has to be entered in the list above.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

// The spacings and shared places the screen keeps.
TEST_F(LayoutMainUi, KeepsItsSpacingsAndSharedPlaces) {
    // top buttons 4, 0, 1, 2, 3 left to right in one row, 64 apart; 5 below 3
    const int order[] = {4, 0, 1, 2, 3};
    // Stopping at i + 1 < 5 compares the four neighbouring pairs 4-0, 0-1, 1-2 and 2-3, which puts
    // button 3 a total of 192 to the right of button 0.
    for (int i = 0; i + 1 < 5; ++i) {
        const Values a = read("menuItemImg", "topButton" + std::to_string(order[i]));
        const Values b = read("menuItemImg", "topButton" + std::to_string(order[i + 1]));
        // Positions 7 and 8 hold x and y for a menuItemImg. Other kinds keep them elsewhere: 11
        // and 12 for a label, 13 and 14 for a menuItemLabelImg, 5 and 6 for a sprite, 0 and 1 for
        // a point. Changing the kind in a read means changing these indexes too.
        EXPECT_EQ(b[7].number() - a[7].number(), 64) << order[i];
        EXPECT_EQ(b[8], a[8]) << order[i];
    }
    const Values three = read("menuItemImg", "topButton3"), five = read("menuItemImg", "topButton5");
    EXPECT_EQ(five[7], three[7]);
    // Y grows upwards, so the lower button has the smaller value. The size of the gap is left
    // open.
    EXPECT_LT(five[8].number(), three[8].number());
    // each bar label stands at its bar's place
    for (const char* bar : {"HP", "MP"}) {
        const Values label = read("label", std::string("headPanel") + bar);
        // The label "headPanelHP" is paired with the point "headPanelHPBar"; moving one without
        // the other breaks the match.
        const Values place = read("point", std::string("headPanel") + bar + "Bar");
        EXPECT_EQ(label[11], place[0]) << bar;
        EXPECT_EQ(label[12], place[1]) << bar;
    }
    // the dog's buttons in a row at y -140, attack and stop at one place
    for (const char* dog : {"dogSkillUpdate", "dogSkillCall", "dogSkillAttack", "dogSkillStop"})
        EXPECT_EQ(read("menuItemImg", dog)[8], Value(-140)) << dog;
    // The loop above already fixed y for both buttons, so equal x is enough to prove that they
    // share one place.
    EXPECT_EQ(read("menuItemImg", "dogSkillAttack")[7], read("menuItemImg", "dogSkillStop")[7]);
    EXPECT_NE(read("menuItemImg", "dogSkillUpdate")[7], read("menuItemImg", "dogSkillCall")[7]);
    // the horse race's skills in one row, 56 apart
    for (int n = 0; n < 2; ++n) {
        const Values a = read("menuItemImg", "saiMaChangSkill" + std::to_string(n));
        const Values b = read("menuItemImg", "saiMaChangSkill" + std::to_string(n + 1));
        EXPECT_EQ(b[7].number() - a[7].number(), 56) << n;
        EXPECT_EQ(b[8], a[8]) << n;
    }
    // the settings: 0 and 1 the left column, 2 and 3 the right, rows 60 apart; 4 to 7 at one place in
    // a third row on the left
    auto place = [&](int n) {
        // Returns x and y as plain numbers, so that the checks below can subtract them as well as
        // compare them.
        const Values v = read("menuItemLabelImg", "systemSetting" + std::to_string(n));
        return std::pair{v[13].number(), v[14].number()};
    };
    EXPECT_EQ(place(0).first, place(1).first);
    EXPECT_EQ(place(2).first, place(3).first);
    EXPECT_LT(place(0).first, place(2).first);
    // With button 0 at height y, button 1 stands at y - 60 and buttons 4 to 7 at y - 120.
    // Comparing 2 with 0 and 3 with 1 then ties the right column to the same rows.
    EXPECT_EQ(place(0).second - place(1).second, 60);
    EXPECT_EQ(place(0).second, place(2).second);
    EXPECT_EQ(place(1).second, place(3).second);
    for (int n = 4; n <= 7; ++n) {
        EXPECT_EQ(place(n), place(4)) << n;
    }
    EXPECT_EQ(place(4).first, place(0).first);
    EXPECT_EQ(place(1).second - place(4).second, 60);
    // the trial-play account and its password side by side
    EXPECT_EQ(read("label", "accountinfo_shiwanzh")[12], read("label", "accountinfo_shiwanmm")[12]);
    // Only the order from left to right is required, so the distance between the two labels may
    // change freely.
    EXPECT_LT(read("label", "accountinfo_shiwanzh")[11].number(), read("label", "accountinfo_shiwanmm")[11].number());
    // the auto words at one place
    EXPECT_EQ(read("sprite", "autoFight")[5], read("sprite", "autoMove")[5]);
    EXPECT_EQ(read("sprite", "autoFight")[6], read("sprite", "autoMove")[6]);
}

// Every font is "Arial"; no record sets the fields the tables leave to their defaults.
TEST_F(LayoutMainUi, NamesOneFont) {
    // Walks the fields that the records set themselves and skips those not named "font". The
    // expectation is non-fatal, so one run reports each differing font with its kind and key.
    for (const SetField& f : set_fields(*layer, "main_ui")) {
        if (f.field == "font") {
            EXPECT_EQ(f.value, Value("Arial")) << f.kind << " " << f.key;
        }
    }
    check_unset_fields(*layer, "main_ui");
}

// The account labels take "layout_main_ui_" + their key; settings button 7 the explanation's text.
TEST_F(LayoutMainUi, LooksUpItsTextsUnderItsTextKeys) {
    // Each entry holds kind, key, field and text key. The str entries leave the field empty
    // because such a record is a single value without named fields.
    std::vector<TextKey> inventory = {
        {"label", "marketPost", "text", "layout_main_ui_text"},
        {"label", "renamePanelNote", "text", "layout_main_ui_text1"},
        {"label", "renamePanelTitle", "text", "layout_main_ui_text2"},
        {"menuItemLabelImg", "skillPanelToSetting", "text", "layout_main_ui_text8"},
        {"menuItemLabelImg", "systemSetting7", "text", "layout_main_ui_accountinfo_shuoming"},
        {"str", "systemSettingTitle", "", "layout_main_ui_systemSettingTitle"},
        {"str", "accountinfo_01", "", "layout_main_ui_accountinfo_01"},
        {"str", "accountinfo_02", "", "layout_main_ui_accountinfo_02"},
    };
    for (const char* key : {"accountinfo_shuoming", "accountinfo_dangqian", "accountinfo_shiwanzh", "accountinfo_shiwanmm"})
        inventory.push_back({"label", key, "text", std::string("layout_main_ui_") + key});
    // Button 5, for instance, takes "layout_main_ui_text10". The numbers don't follow the button
    // order, hence the lookup in the array.
    for (int n = 0; n < 7; ++n)
        inventory.push_back({"menuItemLabelImg", "systemSetting" + std::to_string(n), "text",
                             "layout_main_ui_text" + std::to_string(kSettingTexts[n])});
    check_text_keys("main_ui", inventory, *layer);
    // The text is at position 3 in a menuItemLabelImg and at 0 in a label. Both records use the
    // same text key, so the resolved strings must be equal.
    EXPECT_EQ(read("menuItemLabelImg", "systemSetting7")[3], read("label", "accountinfo_shuoming")[0]);
    // Runs last so that messages written during the checks above are included. A line with this
    // prefix means that a text key of this screen had no entry.
    for (const std::string& line : layer->host.lines)
        EXPECT_EQ(line.find("Can't find k:layout_main_ui_"), std::string::npos) << line;
}

}  // namespace
}  // namespace gamelayer::testing
