// The login road's table: start screen, account login, the channel's own account panel, server list,
// announcements, prompts, role selection and role creation, channel logos and channel numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the shipped "login" layout table against values written out by hand. Two tests hand the
// lists from the case builders to check_cases, while the channel, spacing and font tests read the
// table directly, because they compare elements with one another or with the table's own keys.
// read returns the fields of an element by position, and the position depends on the kind: x and y
// are 11 and 12 for a label, 7 and 8 for a menuItemImg, 0 and 1 for a point. The tests go through
// the static layer that the suite provides.
class LayoutLogin : public ShippedSuite {
protected:
    // An element the table lacks does not fail here: the tests below expect an empty text or 0 for
    // it. A test that must tell a missing element from an empty one has to look at the table's own
    // keys.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "login", kind, key); }
};

// The str elements that hold display texts, each under "layout_login_" + its key.
const std::vector<std::string>& str_texts() {
    // Built on the first call and kept, so the returned reference stays valid. latelyLogin,
    // deepRecommend and announcementTitle also name labels in numbered_texts; the kind keeps them
    // apart, with layout_login_latelyLogin for the str and layout_login_text7 for the label.
    static const std::vector<std::string> keys = {
        "svnVersionLatest", "loginNote", "latelyLogin", "deepRecommend", "section", "playerCnt", "playerNone",
        "currentChoseserver", "enterServerNote", "waitInQueueStr", "announcementTitle", "optionalUpdateTitle",
        "optionalUpdateContent", "strongUpdateTitle", "strongUpdateContent", "scriptUpdateTitle",
        "scriptUpdateContent", "exitGameTitle", "exitGameContent", "MiniGotoUnknownMap", "UnknownMapInMini",
        "MiniUpgrade40ToStrongUpdate", "delRoleNote", "createRoleNote"};
    return keys;
}

// The numbered text keys: kind, element key, field, number ("" for the plain key).
const std::vector<TextKey>& numbered_texts() {
    // The numbers run from 1 to 27 without a gap or a repeat, plus the one plain key of
    // enterServer, so the 28 rows use 28 different text keys. They do not follow the order on
    // screen: statusLabel1 to statusLabel5 have 18, 24, 15, 25 and 6, so a number cannot be worked
    // out from its neighbour.
    static const std::vector<TextKey> keys = {
        {"label", "clickLogin", "text", "layout_login_text2"},
        {"label", "clickEnter", "text", "layout_login_text13"},
        {"menuItemLabelImg", "checkVersion", "text", "layout_login_text27"},
        {"label", "account", "text", "layout_login_text8"},
        {"label", "password", "text", "layout_login_text22"},
        {"label", "login", "text", "layout_login_text11"},
        {"label", "loginPrompt", "text", "layout_login_text12"},
        {"label", "latelyLogin", "text", "layout_login_text7"},
        {"label", "deepRecommend", "text", "layout_login_text1"},
        {"label", "statusLabel1", "text", "layout_login_text18"},
        {"label", "statusLabel2", "text", "layout_login_text24"},
        {"label", "statusLabel3", "text", "layout_login_text15"},
        {"label", "statusLabel4", "text", "layout_login_text25"},
        {"label", "statusLabel5", "text", "layout_login_text6"},
        {"label", "enterServer", "text", "layout_login_text"},
        {"label", "waitInQueue", "text", "layout_login_text14"},
        {"label", "backToLogin", "text", "layout_login_text16"},
        {"label", "announcementTitle", "text", "layout_login_text3"},
        {"label", "announcementContent", "text", "layout_login_text5"},
        {"label", "enterGame", "text", "layout_login_text10"},
        {"label", "backToServer", "text", "layout_login_text17"},
        {"label", "jobDesc1", "text", "layout_login_text21"},
        {"label", "jobDesc2", "text", "layout_login_text20"},
        {"label", "jobDesc3", "text", "layout_login_text19"},
        {"editBox", "userName", "text", "layout_login_text26"},
        {"label", "roleCreate", "text", "layout_login_text4"},
        {"label", "createAndEnter", "text", "layout_login_text23"},
        {"label", "backToRole", "text", "layout_login_text9"},
    };
    return keys;
}

// Spelled with the capital that the element key needs; login_road_cases lowers the same word for
// the image name. A title added here gets its sprite case without further work.
const std::vector<std::string>& edition_titles() {
    static const std::vector<std::string> titles = {"Wendimar", "Dalmirth",  "Esquarel",   "Fennodor",
                                                    "Galvoreth", "Halquinne", "Istravel",   "Jorvanthe",
                                                    "Kestramor", "Lunderquay", "Mirrowen",  "Nopparine"};
    return titles;
}

// Each helper gives a list of wanted fields and + joins two lists, so path(...) + wh(...) asks for
// the image and the size together. A row says nothing about fields it does not list; places that
// matter only in relation to others are left to KeepsItsSpacingsAndSharedPlaces. Numbered or
// otherwise regular elements are appended by loops after the literal rows.
std::vector<Case> login_road_cases() {
    const char* const server = "btn_fuwuqibg.png";
    const char* const server_sel = "btn_fuwuqibg_sel.png";
    // Held as a list and not as a single Want, so that it can be joined to other fields with +.
    const std::vector<Want> no_text = {is("text", "")};
    std::vector<Case> cases = {
        // start screen and logos
        {"sprite", "bkg", path("data-a/ui/unplist/bkg.jpg") + xy(400, 240)},
        {"sprite", "bkgHalquinne", path("data-a/ui/unplist/bkg_halquinne.jpg")},
        {"sprite", "bkg_sword", path("bkg_sword.png") + anchor(0, 1)},
        {"sprite", "bkg_sword_cover", path("bkg_sword_cover.png") + anchor(0, 1)},
        {"sprite", "welcome", path("label_logo2.png") + xy(400, 240)},
        {"sprite", "loginLogo", path("label_logo2.png")},
        {"sprite", "logologoOrlathy", path("data-a/ui/unplist/label_logo_orlathy.png")},
        {"sprite", "logologoPellisande", path("data-a/ui/unplist/label_logo_pellisande.png")},
        {"sprite", "logoOrlathy", path("")},
        {"sprite", "logoPellisande", path("")},
        {"sprite", "logo_yuenan", path("yuenan.png")},
        {"sprite", "logo_oskavel", path("oskavel.png")},
        {"sprite", "logo_tolvik", path("tolvik.png")},
        {"sprite", "splash_quorlogo", path("data-a/ui/unplist/splash_quorlogo.png")},
        {"str", "light", {val("data-a/animation/effect/sd")}},
        {"str", "particle", {val("data-a/particle/starx.plist")}},
        {"label", "version", no_text + anchor(1, 0) + xy(800, 0)},
        {"menuItemLabelImg", "checkVersion",
         images("btn_n1_01.png", "btn_n1_01_sel.png") + wh(100, 42) + anchor(1, 0) + xy(800, 20)},
        // account login
        {"editBox", "account", path("bg_shurukuang_.png") + wh(200, 50) + std::vector<Want>{is("lenmax", 0)}},
        {"editBox", "password", path("bg_shurukuang_.png") + wh(200, 50) + std::vector<Want>{is("lenmax", 0)}},
        {"menuItemImg", "login", images("btn_n1_01.png", "btn_n1_01_sel.png")},
        // the login caption gives no colour and no position
        {"label", "login", rgb(255, 255, 255) + xy(0, 0) + anchor(0.5, 0.5)},
        {"menuItemImg", "plimphonebtn", images("plim_btn.png", "plim_btn_sel.png")},
        {"menuItemImg", "sorratbtn", images("sorrat_btn.png", "sorrat_btn_sel.png")},
        {"menuItemImg", "plimphonebtn_appstore", images("plim_btn.png", "plim_btn_sel.png")},
        {"menuItemImg", "sorratbtn_appstore", images("sorrat_btn.png", "sorrat_btn_sel.png")},
        {"int", "ac_register", {val(1)}},
        {"int", "ac_loginPlatform", {val(4)}},
        {"int", "ac_loginGame", {val(5)}},
        // the channel's own account panel
        {"sprite", "ios_wexa_dengluboard", path("ios_wexa_board_denglu.png")},
        {"sprite", "ios_wexa_zhuceboard", path("ios_wexa_board_zhuce.png")},
        {"menuItemImg", "ios_wexa_dlzh", images("ios_wexa_btn_denglu.png", "ios_wexa_btn_denglu_sel.png")},
        {"menuItemImg", "ios_wexa_qxdl", images("ios_wexa_btn_qxdenglu.png", "ios_wexa_btn_qxdenglu_sel.png")},
        {"menuItemImg", "ios_wexa_zczh", images("ios_wexa_btn_zhuce01.png", "ios_wexa_btn_zhuce01_sel.png")},
        {"menuItemImg", "ios_wexa_zczh01", images("ios_wexa_btn_zhuce.png", "ios_wexa_btn_zhuce_sel.png")},
        {"menuItemImg", "ios_wexa_kssw", images("ios_wexa_btn_zhuce2.png", "ios_wexa_btn_zhuce2_sel.png")},
        {"menuItemImg", "ios_wexa_qxzc", images("ios_wexa_btn_qxzhuce.png", "ios_wexa_btn_qxzhuce_sel.png")},
        // server list
        {"sprite", "serverListBoard", path("bg_fuwuqi_beijing.png")},
        {"size", "serverList", wh(566, 217)},
        {"size", "serverScroll", wh(6, 217)},
        {"size", "serverItem", wh(189, 72)},
        {"menuItemLabelImg", "server", images(server, server_sel) + wh(95, 40) + no_text},
        {"scaleSprite", "norm", path(server) + wh(139, 46)},
        {"scaleSprite", "sel", path(server_sel) + wh(139, 46)},
        {"label", "serverName", no_text + arial(11) + rgb(255, 255, 255) + xy(0, 0)},
        {"size", "switchMenu", wh(110, 310)},
        {"size", "switchItem", wh(102, 56)},
        {"menuItemImg", "switch", images("btn_n1_09.png", "btn_n1_08_sel.png")},
        {"menuItemLabelImg", "latelyLogin", images(server, server_sel) + wh(95, 40) + no_text},
        {"menuItemLabelImg", "deepRecommend", images(server, server_sel) + wh(95, 40) + no_text},
        // the English captions, inline, with no font size
        {"label", "lastlogin", {is("text", "last login server"), is("size", 0)}},
        {"label", "hotnewserver", {is("text", "hot new server"), is("size", 0)}},
        {"sprite", "yuanFlag", path("bg_fuwuqi_yuan.png") + std::vector<Want>{is("x", 50)}},
        {"label", "playerCnt", no_text + arial(11)},
        {"scaleSprite", "start", path("btn_img_kaishiyouxi01.png") + wh(270, 207)},
        {"scaleSprite", "start_sel", path("btn_img_kaishiyouxi02.png") + wh(270, 207)},
        {"scaleSprite", "wordsbg", path("btn_jiemianheidi_sel.png") + wh(450, 52)},
        {"scaleSprite", "wordsbg_sel", path("btn_jiemianheidi_sel.png") + wh(400, 52)},
        // navigation: the back arrow is the forward arrow mirrored
        {"menuItemImg", "enterInto", images("btn_jiantou3.png", "btn_jiantou3_sel.png") + std::vector<Want>{is("fx", 0)}},
        {"menuItemImg", "returnBack", images("btn_jiantou3.png", "btn_jiantou3_sel.png") + std::vector<Want>{is("fx", 1)}},
        // announcements
        {"sprite", "announcementBoard", path("bg_chuangjianjuese.png")},
        {"size", "announcement", wh(180, 250)},
        {"size", "announcementScroll", wh(6, 250)},
        {"label", "announcementContent", std::vector<Want>{is("align", 0)} + wh(180, 0)},
    };
    for (int n = 1; n <= 4; ++n)
        cases.push_back({"label", "gameannouncement" + std::to_string(n), no_text + rgb(182, 94, 0)});
    // The five image names follow no pattern, so the pairs are written out. The loop below adds
    // the x they share, 50, which is also the x of yuanFlag.
    const std::vector<std::pair<const char*, const char*>> flags = {
        {"statusFlag1", "bg_tuijian.png"}, {"statusFlag2", "bg_zhengchang.png"}, {"statusFlag3", "bg_yongji.png"},
        {"statusFlag4", "bg_baoman.png"},  {"statusFlag5", "bg_weihu.png"}};
    for (const auto& [key, image] : flags) cases.push_back({"sprite", key, path(image) + std::vector<Want>{is("x", 50)}});
    // One title makes both key and file name: Halquinne gives the sprite logoHalquinne with
    // data-a/ui/unplist/label_logo_halquinne.png. The key keeps its capital, so the lowering works
    // on a copy.
    for (const std::string& t : edition_titles()) {
        std::string lower = t;
        // std::tolower has undefined behaviour for negative values other than EOF, and plain char
        // may be signed, so the lambda takes the character as unsigned char.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        cases.push_back({"sprite", "logo" + t, path("data-a/ui/unplist/label_logo_" + lower + ".png")});
    }
    return cases;
}

// Same form as login_road_cases, for role selection and role creation. Single elements are literal
// rows; job descriptions, figure animations and creation cards follow in loops, because their keys
// are made from numbers.
std::vector<Case> role_screen_cases() {
    std::vector<Case> cases = {
        {"int", "selRoleCnt", {val(3)}},
        {"float", "roleItem0", {val(0.7)}},
        {"float", "roleItem1", {val(1)}},
        {"float", "roleItem2", {val(0.7)}},
        {"size", "roleItem", wh(260, 350)},
        {"sprite", "roleStandStone", path("bg_05.png")},
        {"str", "roleSelAnim", {val("data-a/animation/effect/anim_sel_role")}},
        {"int", "selRoleNameFontSize", {val(11)}},
        {"sprite", "jobWordZS", path("word_xuanzhe_zhan.png")},
        {"sprite", "jobWordFS", path("word_xuanzhe_fa.png")},
        {"sprite", "jobWordDS", path("word_xuanzhe_dao.png")},
        {"sprite", "createNorm", path("word_xuanzhe_chuangjianjuese.png")},
        {"sprite", "createSel", path("word_xuanzhe_chuangjianjuese_sel.png")},
        {"menuItemImg", "prePage", images("btn_jiantou.png", "btn_jiantou_sel.png") + std::vector<Want>{is("fx", 1)}},
        {"menuItemImg", "nextPage", images("btn_jiantou.png", "btn_jiantou_sel.png") + std::vector<Want>{is("fx", 0)}},
        {"label", "selRolePage", {is("text", "")}},
        // the pressed image has ".png" twice
        {"menuItemImg", "delRole", images("btn_shanchu.png", "btn_shanchu.png_sel.png")},
        {"color", "dark", rgb(80, 80, 80)},
        {"int", "createRoleCnt", {val(6)}},
        {"int", "createRolePer", {val(3)}},
        {"size", "createList", wh(201, 322)},
        {"sprite", "createRoleStandStone", path("bg_05.png")},
        {"sprite", "jobIcon1", path("label_create_zhanshi_icon.png")},
        {"sprite", "jobIcon2", path("label_create_fashi_icon.png")},
        {"sprite", "jobIcon3", path("label_create_daoshi_icon.png")},
        {"sprite", "jobBoard", path("bg_jueseming.png")},
        {"sprite", "jobDescBoard", path("bg_chuangjianjuese.png")},
        // no lenmax: the getter gives 0
        {"editBox", "userName",
         path("bg_shuru.png") + wh(200, 50) + arial(11) + rgb(255, 200, 100) + std::vector<Want>{is("lenmax", 0)}},
        {"menuItemImg", "randomName", images("btn_create_random.png", "btn_create_random_sel.png")},
        {"label", "roleCreate", {is("size", 10)}},
        {"label", "backToRole", {is("font", "Arail")}},
        {"label", "createAndEnter", {is("font", "Arial")}},
        {"label", "enterGame", {is("font", "Arial")}},
    };
    // The three descriptions share alignment and size. Their texts are not checked here but
    // through numbered_texts, under the numbers 21, 20 and 19.
    for (int n = 1; n <= 3; ++n)
        cases.push_back({"label", "jobDesc" + std::to_string(n), std::vector<Want>{is("align", 0)} + wh(156, 230)});
    // a figure's animation is "roleAnim" + job + gender; job 4 or gender 3 names nothing
    const char* const heads[] = {"zs", "fs", "ds"};
    // For job 2, heads[1] is fs, so roleAnim21 must be data-a/animation/effect/anim_fs_nan and
    // roleAnim22 the same path with _nv. Jobs count from 1 and the array from 0, hence job - 1.
    for (int job = 1; job <= 3; ++job) {
        const std::string base = "data-a/animation/effect/anim_" + std::string(heads[job - 1]);
        const std::string key = "roleAnim" + std::to_string(job);
        cases.push_back({"str", key + "1", {val(base + "_nan")}});
        cases.push_back({"str", key + "2", {val(base + "_nv")}});
        // A gender past the last must read as an empty text and not as an error. roleAnim41 below
        // asks the same for a job past the last.
        cases.push_back({"str", key + "3", {val("")}});
    }
    cases.push_back({"str", "roleAnim41", {val("")}});
    // card n: job (n mod 3) + 1, gender (n div 3) + 1
    const char* const jobs[] = {"zhanshi", "fashi", "daoshi"};
    // Card 4 gives 4 mod 3 = 1, fashi, and since 4 is not below 3 the ending nv, so its images are
    // btn_img_chuang_fashinv.png and btn_img_chuang_fashinv_sel.png. No underscore stands between
    // job and gender.
    for (int n = 0; n < 6; ++n) {
        const std::string image = std::string("btn_img_chuang_") + jobs[n % 3] + (n < 3 ? "nan" : "nv");
        cases.push_back({"menuItemImg", "roleList_" + std::to_string(n), images((image + ".png").c_str(),
                                                                                 (image + "_sel.png").c_str())});
    }
    // createRoleCnt is 6 and the cards count from 0, so roleList_5 is the last one. The next
    // number must read as a button with empty images.
    cases.push_back({"menuItemImg", "roleList_6", images("", "")});
    return cases;
}

TEST_F(LayoutLogin, HoldsTheValuesOfTheLoginRoad) { check_cases(*layer, "login", login_road_cases()); }

TEST_F(LayoutLogin, HoldsTheValuesOfTheRoleScreens) { check_cases(*layer, "login", role_screen_cases()); }

// Channel logos: "channelLogo" + id with no separator; three pairs of channels share a logo.
TEST_F(LayoutLogin, ReadsAChannelLogoUnderTheBaseKeyAndTheChannelId) {
    // The pairs that share an image are 9 and 39, 12 and 44, 24 and 29. The list serves twice: for
    // the value under each key and, through expected, as the complete set of channelLogo keys.
    const std::vector<std::pair<int, const char*>> logos = {
        {4, "channel_vantro.png"},       {8, "channel_quessel.png"},     {9, "channel_marrowby.png"},
        {39, "channel_marrowby.png"},    {11, "channel_grunnel.png"},    {12, "channel_ombrevane.png"},
        {44, "channel_ombrevane.png"},   {20, "channel_ferwick.jpg"},    {21, "channel_glenmarch.png"},
        {23, "channel_skorrel.png"},     {24, "channel_fernlow.png"},    {29, "channel_fernlow.png"},
        {31, "channel_plaskett.png"},    {36, "channel_wintrell.png"},   {51, "channel_ios_brellow.png"},
        {102, "channel_corrabee.png"},   {111, "channel_dravenholt.png"}, {113, "channel_lisquet.png"}};
    std::vector<std::string> expected;
    for (const auto& [id, image] : logos) {
        EXPECT_EQ(read("str", "channelLogo" + std::to_string(id))[0], Value(image)) << id;
        expected.push_back("channelLogo" + std::to_string(id));
    }
    // Two ids without a logo, the base alone, and id 4 written with an underscore or a leading
    // zero. That these read as empty shows that the id is joined on as a plain decimal number.
    for (const char* missing : {"channelLogo1", "channelLogo61", "channelLogo", "channelLogo_4", "channelLogo04"})
        EXPECT_EQ(read("str", missing)[0], Value("")) << missing;
    std::vector<std::string> got;
    // read can only be asked about keys that are already known, so a logo missing from the list
    // above would go unnoticed. Walking the keys of the str elements finds it; rfind with start 0
    // matches only at the beginning of the key.
    for (const Value& k : at(g("layout_login"), {"str"}).table()->keys())
        if (k.str().rfind("channelLogo", 0) == 0) got.push_back(k.str());
    // Both lists are sorted, so the comparison depends on which keys exist and not on the order in
    // which they are written or handed out.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << "no other channel has a logo";
}

// Channel numbers: base + "_" + id for the channels 51 to 60 and 62 to 64, numbers all.
TEST_F(LayoutLogin, ReadsTheChannelNumbersUnderTheBaseKeyAndTheChannelId) {
    // Only uaid_ and uwid_ have a member, because uadid_ and usite_ are 0 for every channel listed
    // and are compared with a constant.
    struct Channel {
        int id, uaid, uwid;
    };
    // Thirteen channels with four bases each make 52 expected keys. Channels 57, 59, 62 and 63
    // share the uaid_ value 86 and differ only in uwid_.
    const std::vector<Channel> channels = {{51, 6, 17},   {52, 16, 43},  {53, 5, 13},   {54, 8, 18},  {55, 13, 36},
                                           {56, 105, 262}, {57, 86, 264}, {58, 12, 28},  {59, 86, 233}, {60, 118, 286},
                                           {62, 86, 295},  {63, 86, 298}, {64, 132, 308}};
    const std::vector<std::string> bases = {"uaid_", "uwid_", "uadid_", "usite_"};
    std::vector<std::string> expected;
    for (const Channel& c : channels) {
        const std::string id = std::to_string(c.id);
        // Asks the table of int elements directly. read gives 0 for an element that does not
        // exist, as the ids 61 and 50 show below, so it could not tell a stored 0 of uadid_ or
        // usite_ from a missing key.
        const Value elements = at(g("layout_login"), {"int"});
        EXPECT_EQ(elements.table()->get(Value("uaid_" + id)), Value(c.uaid)) << id;
        EXPECT_EQ(elements.table()->get(Value("uwid_" + id)), Value(c.uwid)) << id;
        EXPECT_EQ(elements.table()->get(Value("uadid_" + id)), Value(0)) << id;
        EXPECT_EQ(elements.table()->get(Value("usite_" + id)), Value(0)) << id;
        for (const std::string& b : bases) expected.push_back(b + id);
    }
    for (const char* id : {"61", "50", "65", "1"})
        for (const std::string& b : bases) EXPECT_EQ(read("int", b + id)[0], Value(0)) << b << id;
    EXPECT_EQ(read("int", "uaid51")[0], Value(0)) << "the separator belongs to the key";
    std::vector<std::string> got;
    // No base is the beginning of another, so a key is added at most once although all four are
    // tried.
    for (const Value& k : at(g("layout_login"), {"int"}).table()->keys())
        for (const std::string& b : bases)
            if (k.str().rfind(b, 0) == 0) got.push_back(k.str());
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

// The spacings and shared places: the legend 90 apart, the account panel's buttons that share a
// place, the female figures 10 above the male ones, the centre slot between the side slots.
TEST_F(LayoutLogin, KeepsItsSpacingsAndSharedPlaces) {
    // Compares each label with the next one, so n stops at 4 for five labels. Only the step of 90
    // and the common y are fixed here; the legend can move as a whole if it still agrees with the
    // status point below.
    for (int n = 1; n < 5; ++n) {
        const Values a = read("label", "statusLabel" + std::to_string(n));
        const Values b = read("label", "statusLabel" + std::to_string(n + 1));
        EXPECT_EQ(b[11].number() - a[11].number(), 90) << n;
        EXPECT_EQ(b[12], a[12]) << n;
    }
    // The first label must have the y of this point and may start at its x or further right. With
    // the steps checked above, the same follows for the other four labels.
    const Values legend = read("point", "status");
    EXPECT_EQ(read("label", "statusLabel1")[12], legend[1]);
    EXPECT_GE(read("label", "statusLabel1")[11].number(), legend[0].number());
    // Positions 7 and 8 are x and y of a menuItemImg. Both buttons of a pair must stand on exactly
    // the same point, so moving one means moving the other.
    for (const auto& [a, b] : {std::pair{"ios_wexa_dlzh", "ios_wexa_zczh01"}, std::pair{"ios_wexa_zczh", "ios_wexa_qxzc"}}) {
        const Values one = read("menuItemImg", a), two = read("menuItemImg", b);
        EXPECT_EQ(one[7], two[7]) << a;
        EXPECT_EQ(one[8], two[8]) << a;
    }
    // The relation is required for role selection and for role creation. y grows upwards, so the
    // larger y of the female figure puts it higher.
    for (const auto& [male, female] :
         {std::pair{"roleAnimMale", "roleAnimFemale"}, std::pair{"createRoleAnimMale", "createRoleAnimFemale"}}) {
        const Values m = read("point", male), f = read("point", female);
        EXPECT_EQ(f[0], m[0]) << male;
        EXPECT_EQ(f[1].number(), m[1].number() + 10) << male;
    }
    // Only the order from left to right is required, not the distances between the slots.
    const double left = read("point", "roleItem0")[0].number(), centre = read("point", "roleItem1")[0].number(),
                 right = read("point", "roleItem2")[0].number();
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
    // the forward arrow on the right, the back arrow on the left, each caption below its arrow
    const Values forward = read("menuItemImg", "enterInto"), back = read("menuItemImg", "returnBack");
    // 400 is the middle of a screen 800 wide, the x at which bkg is centred.
    EXPECT_GT(forward[7].number(), 400);
    EXPECT_LT(back[7].number(), 400);
    // A caption is a label and the arrow a menuItemImg, so x is compared as position 11 against 7
    // and y as 12 against 8. The three captions belong to the one arrow enterInto, so if it moves,
    // all three have to follow; the next loop asks the same for returnBack.
    for (const char* caption : {"enterServer", "enterGame", "createAndEnter"}) {
        EXPECT_EQ(read("label", caption)[11], forward[7]) << caption;
        EXPECT_LT(read("label", caption)[12].number(), forward[8].number()) << caption;
    }
    for (const char* caption : {"backToLogin", "backToServer", "backToRole"}) {
        EXPECT_EQ(read("label", caption)[11], back[7]) << caption;
        EXPECT_LT(read("label", caption)[12].number(), back[8].number()) << caption;
    }
}

// Every font is "Arial" but the role-creation back caption's "Arail"; no record sets the fields the
// tables leave to their defaults.
TEST_F(LayoutLogin, NamesItsFontsAsWritten) {
    // Goes over the fields the records give and not over a list of keys, so a new element with
    // another font name fails here without a new case.
    for (const SetField& f : set_fields(*layer, "login")) {
        if (f.field != "font") continue;
        // The exception is bound to kind and key, so an element of another kind called backToRole
        // would still need "Arial". role_screen_cases expects the same spelling for this label.
        const bool arail = f.kind == "label" && f.key == "backToRole";
        EXPECT_EQ(f.value, Value(arail ? "Arail" : "Arial")) << f.kind << " " << f.key;
    }
    check_unset_fields(*layer, "login");
}

// Joins both lists into one inventory. A str element has no named field, hence the empty third
// entry, and its text key is made from its own key: delRoleNote looks up layout_login_delRoleNote.
TEST_F(LayoutLogin, LooksUpItsTextsUnderItsTextKeys) {
    std::vector<TextKey> inventory = numbered_texts();
    for (const std::string& k : str_texts()) inventory.push_back({"str", k, "", "layout_login_" + k});
    check_text_keys("login", inventory, *layer);
    // The searched message includes the login prefix, so a failed lookup of another table's text
    // does not fail this test.
    for (const std::string& line : layer->host.lines)
        EXPECT_EQ(line.find("Can't find k:layout_login_"), std::string::npos) << line;
}

}  // namespace
}  // namespace gamelayer::testing
