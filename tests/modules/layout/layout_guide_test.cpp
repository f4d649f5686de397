// The guide and function-unlock overlays' screen table: the elements of each guided function, keyed
// by its function-open name, the welcome screen, arrow, prompts, tracking lines, pets and mail; the
// texts it looks up; and the function elements checked against the function-open table of gdGame and
// the tutorial guide that opens the new-function panel with those names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

class LayoutGuide : public ShippedSuite {
protected:
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "guide", kind, key); }
};

// A guided function: its function-open name, picture and icon (files under "data-a/ui/unplist/";
// "" for none) and whether it has a text.
struct Function {
    std::string name;
    std::string picture;
    std::string icon;
    bool has_text;
};

// The guided functions in the order in which they open, then the one that opens after a rebirth.
const std::vector<Function>& functions() {
    static const std::vector<Function> rows = {
        {"ji_neng", "", "btn_img_gnyd_jineng.png", false},
        {"chong_wu", "bg_xin_chongwu.jpg", "btn_img_gnyd_chongwu.png", true},
        {"zhuang_bei_qiang_hua", "bg_xin_zhuangbeiqianghua.jpg", "btn_img_gnyd_qianghua.png", true},
        {"rong_yv", "bg_xin_rongyv.jpg", "btn_img_gnyd_rongyu.png", true},
        {"gong_ji_mo_shi", "bg_xin_gongjimoshi.jpg", "btn_img_gnyd_gongjimoshi.png", true},
        {"zhuang_bei_jian_ding", "bg_xin_zhuangbeijianding.jpg", "btn_img_gnyd_jianding.png", true},
        {"shi_tu", "bg_xin_shitu.jpg", "btn_img_gnyd_shitu.png", true},
        {"hang_hui", "bg_xin_hanghui.jpg", "btn_img_gnyd_hanghui.png", true},
        {"ban_lv", "bg_xin_banlv.jpg", "btn_img_gnyd_qinglv.png", true},
        {"zhuang_bei_sheng_ji", "bg_xin_zhuangbeishengji.jpg", "btn_img_gnyd_zhuangbeishengji.png", true},
        {"hun_shi", "bg_xin_hunshi.jpg", "btn_img_gnyd_hunshi.png", true},
        {"huan_wu_qi_ling", "bg_xin_zhuangbeiqiling.jpg", "btn_img_huanwuqiling.png", true},
        {"he_cheng", "bg_xin_hecheng.jpg", "btn_img_gnyd_hecheng.png", true},
        {"shu_xing_zhuan_yi", "bg_xin_jipinzhuanyi.jpg", "btn_img_gnyd_shuxingzhuanyi.png", true},
        {"zhuan_sheng", "bg_xin_zhuansheng.jpg", "btn_img_gnyd_zhuansheng.png", true},
        {"zhuan_sheng_duan_zao", "", "", true},
    };
    return rows;
}

const std::string kFolder = "data-a/ui/unplist/";

std::string selected(const std::string& icon) { return icon.substr(0, icon.size() - 4) + "_sel.png"; }

// The str elements that are not a function's text, each under "layout_guide_" + key.
const std::vector<std::string> kStrings = {
    "nextFunctionTitle", "nextFunctionDesc", "newEquipTitle", "newEquipDesc", "newSkillTitle", "newSkillDesc",
    "newItemUseTitle",   "newItemUseDesc",   "newGiftTitle",  "newGiftDesc",  "hollowTitle",   "hollowDesc",
    "trackTitle",        "trackTitle0",      "trackTitle1",   "trackTitle2",  "trackTitle3",   "pet_has_no",
    "pet_reborn_notice", "mailTitle"};
// The sprites that are not a function's picture or icon.
const std::vector<std::string> kSprites = {"welcome", "logo", "arrow", "newFunction"};

// The prompts' buttons and their text keys after "layout_guide_".
const std::vector<std::pair<const char*, const char*>> kButtons = {
    {"confirm", "text4"}, {"equipNow", "text"}, {"get", "text5"}, {"leanNow", "text1"}, {"ok", "text2"}, {"use", "text3"}};

TEST_F(LayoutGuide, HoldsTheValuesOfItsElements) {
    std::vector<Case> cases = {
        {"sprite", "welcome", path("data-a/ui/unplist/bg_huanyinglaidao.png")},
        {"sprite", "logo", path("label_logo2.png")},
        {"menuItemImg", "welcome", images("btn_n3_kaishilvchen.png", "btn_n3_kaishilvchen_sel.png")},
        {"sprite", "arrow", path("bg_yindao_jiantou.png") + anchor(0.5, 0) + xy(0, -6)},
        {"scaleSprite", "arrowBoard", path("bg_yindao_fangkuang.png") + wh(65, 52)},
        {"label", "note", std::vector<Want>{is("text", "")} + arial(11) + rgb(255, 255, 255)},
        // the skip button's text key stands outside the "layout_guide_" scheme
        {"menuItemLabelImg", "skip",
         caption("label_guild_tiaoguo") + images("btn_n1_01.png", "btn_n1_01_sel.png") + arial(16) + wh(90, 37)},
        {"sprite", "newFunction", path("bg_xingongnengkaiqi.png")},
        {"scaleSprite", "newFunctionBorder", path("rim_jinsebiankuang.png") + wh(312, 142)},
        {"size", "nextFunctionDetail", wh(400, 90)},
        {"int", "nextFunctionDetailFontSize", {val(11)}},
        {"size", "beiXuanPetList", wh(330, 100)},
        {"size", "beiXuanPetListItem", wh(110, 100)},
        {"int", "PetHeadItemCnt", {val(3)}},
        // the mail list answers under three kinds
        {"size", "maillist", wh(400, 180)},
        {"int", "maillist", {val(400)}},
    };
    for (const auto& [key, t] : kButtons)
        cases.push_back({"menuItemLabelImg", key,
                         caption(std::string("layout_guide_") + t) + images("btn_n1_01.png", "btn_n1_01_sel.png") +
                             arial(11) + wh(112, 40)});
    for (const std::string& k : kStrings) cases.push_back({"str", k, {text("", "layout_guide_" + k)}});
    for (const Function& f : functions()) {
        cases.push_back({"sprite", f.name, path(f.picture.empty() ? "" : kFolder + f.picture)});
        cases.push_back({"sprite", "icon_" + f.name, path(f.icon.empty() ? "" : kFolder + f.icon)});
        cases.push_back({"sprite", "icon_sel_" + f.name, path(f.icon.empty() ? "" : kFolder + selected(f.icon))});
        cases.push_back({"str", f.name, {f.has_text ? text("", "layout_guide_" + f.name) : val("")}});
    }
    check_cases(*layer, "guide", cases);
}

// The places the Part relates: the four tracking lines in one column, 40 apart downward; the pet
// list holds its three heads side by side; the mail list's int is its width; the skip button sits
// in the top right corner of the screen.
TEST_F(LayoutGuide, KeepsItsSharedPlaces) {
    for (int i = 1; i < 4; ++i) {
        const Values above = read("point", "tracklabel" + std::to_string(i - 1));
        const Values below = read("point", "tracklabel" + std::to_string(i));
        EXPECT_EQ(below[0], above[0]) << i;
        EXPECT_EQ(above[1].number() - below[1].number(), 40) << i;
    }
    EXPECT_EQ(read("size", "beiXuanPetList")[0].number(),
              read("size", "beiXuanPetListItem")[0].number() * read("int", "PetHeadItemCnt")[0].number());
    EXPECT_EQ(read("int", "maillist")[0], read("size", "maillist")[0]);
    const Values skip = read("menuItemLabelImg", "skip");
    const double right = skip[13].number() + (1 - skip[11].number()) * skip[9].number();
    const double top = skip[14].number() + (1 - skip[12].number()) * skip[10].number();
    EXPECT_GT(right, 760);
    EXPECT_LE(right, 800);
    EXPECT_GT(top, 440);
    EXPECT_LE(top, 480);
}

TEST_F(LayoutGuide, LooksUpItsTextsUnderItsTextKeys) {
    std::vector<TextKey> inventory = {{"menuItemLabelImg", "skip", "text", "label_guild_tiaoguo"}};
    for (const auto& [key, t] : kButtons)
        inventory.push_back({"menuItemLabelImg", key, "text", std::string("layout_guide_") + t});
    for (const std::string& k : kStrings) inventory.push_back({"str", k, "", "layout_guide_" + k});
    for (const Function& f : functions())
        if (f.has_text) inventory.push_back({"str", f.name, "", "layout_guide_" + f.name});
    EXPECT_EQ(inventory.size(), 42u) << "35 str elements, six buttons and skip";
    check_text_keys("guide", inventory, *layer);
}

// ---- the function elements against the function-open table and the tutorial guide

// Whether gdGame knows a function-open name: it has a need or a next function (the first guided
// function needs nothing but names the next).
bool is_function_open_name(Layer& layer, const std::string& name) {
    const Values need = layer.call("gdGame.getFunctionOpenNeed", {Value(name)});
    for (const Value& v : need)
        if (v != Value(0)) return true;
    return arg(layer.call("gdGame.getNextOpenFunction", {Value(name)}), 0) != Value("");
}

// The function-open names the guide does not walk through: they open by level or rebirth too.
const std::vector<std::string> kUnguided = {
    "cai_shen_chuang_guan", "wu_yi_zhan_chang", "zhan_shen_shi_ce", "zhan_shen_zheng_ba", "zhan_li_jing_ji",
    "yong_shi_jiao_dou_chang", "xun_bao", "hang_hui_zheng_duo_zhan", "mei_ri_gong_zi", "pai_hang_bang", "zuo_qi"};

// The guided functions of the table are the chain of the function-open table, in its order, from the
// first guided function to the last; the rebirth function stands outside the chain.
TEST_F(LayoutGuide, TheGuidedFunctionsAreTheFunctionOpenChain) {
    std::vector<std::string> chain;
    for (std::string name = functions().front().name; !name.empty() && chain.size() < 100;
         name = arg(layer->call("gdGame.getNextOpenFunction", {Value(name)}), 0).str())
        chain.push_back(name);
    std::vector<std::string> guided;
    for (const Function& f : functions())
        if (!f.icon.empty()) guided.push_back(f.name);
    EXPECT_EQ(chain, guided);
    for (const std::string& name : chain) {
        EXPECT_NE(read("sprite", "icon_" + name)[0], Value("")) << name;
        EXPECT_NE(read("sprite", "icon_sel_" + name)[0], Value("")) << name;
    }
    const Values rebirth = layer->call("gdGame.getFunctionOpenNeed", {Value("zhuan_sheng_duan_zao")});
    ASSERT_FALSE(rebirth.empty());
    EXPECT_EQ(rebirth[0], Value(1)) << "opens after a rebirth";
    EXPECT_NE(read("str", "zhuan_sheng_duan_zao")[0], Value(""));
}

// Every element that is not one of the fixed overlays' is keyed by a name the function-open table
// knows; the function-open names the guide does not walk through have no element.
TEST_F(LayoutGuide, EveryFunctionElementIsKeyedByAFunctionOpenName) {
    const std::set<std::string> fixed_sprites(kSprites.begin(), kSprites.end());
    const std::set<std::string> fixed_strings(kStrings.begin(), kStrings.end());
    std::set<std::string> names;
    for (const Value& k : at(g("layout_guide"), {"sprite"}).table()->keys()) {
        std::string key = k.str();
        if (fixed_sprites.count(key)) continue;
        for (const std::string_view prefix : {"icon_sel_", "icon_"})
            if (key.rfind(prefix, 0) == 0) {
                key = key.substr(prefix.size());
                break;
            }
        names.insert(key);
    }
    for (const Value& k : at(g("layout_guide"), {"str"}).table()->keys())
        if (!fixed_strings.count(k.str())) names.insert(k.str());
    EXPECT_EQ(names.size(), functions().size());
    for (const std::string& name : names) EXPECT_TRUE(is_function_open_name(*layer, name)) << name;

    for (const std::string& name : kUnguided) {
        EXPECT_TRUE(is_function_open_name(*layer, name)) << name;
        for (const std::string& key : {name, "icon_" + name, "icon_sel_" + name})
            EXPECT_EQ(read("sprite", key)[0], Value("")) << key;
        EXPECT_EQ(read("str", name)[0], Value("")) << name;
    }
}

// A level that opens a function makes the tutorial guide open "NewFunctionPanel" with the function's
// name in value 1 of its record: each such name has its picture, icons and text in the table.
TEST_F(LayoutGuide, TheGuideOpensTheNewFunctionPanelWithNamesThatHaveElements) {
    std::vector<std::string> opened;
    for (int level = 1; level <= 100; ++level) {
        const Value name = arg(layer->call("gdGame.getOpenFunctionName", {Value(level)}), 0);
        if (!name.is_text() || name.text().empty()) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        Layer fresh;
        fresh.start();
        fresh.call("gdtolvik.set_data", {"hero", "level", static_cast<double>(level)});
        fresh.host.events.clear();
        fresh.call("gdtolvik.clear_sub_data", {"event", "msg_change", 1});
        fresh.call("gdtolvik.set_sub_data", {"event", "msg_change", 1, "source", "HandleMessageUpdPlayerLvlExpNotify"});
        fresh.call("gdtolvik.set_sub_data", {"event", "msg_change", 1, "value_1", 0});
        fresh.call("gdtolvik.set_sub_data", {"event", "msg_change", 1, "value_2", 1});
        fresh.call("gdtolvik.dispatcher_event", {"msg_change"});
        Value passed;
        for (const RecordedEvent& e : fresh.host.events)
            if (e.name == "ui_open" && e.record && e.record->get(Value("value_1")) == Value("NewFunctionPanel"))
                passed = e.guide ? e.guide->get(Value("value_1")) : Value();
        ASSERT_TRUE(passed.is_text()) << "no new-function panel opened";
        EXPECT_EQ(passed, name);
        const std::string k = passed.str();
        for (const std::string& key : {k, "icon_" + k, "icon_sel_" + k})
            EXPECT_NE(read("sprite", key)[0], Value("")) << key;
        EXPECT_NE(read("str", k)[0], Value("")) << k;
        opened.push_back(k);
    }
    // every guided function but the first, which the first skill book opens, in the order they open
    std::vector<std::string> expected;
    for (const Function& f : functions())
        if (!f.picture.empty()) expected.push_back(f.name);
    EXPECT_EQ(opened, expected);
}

// The guide's walkthroughs and strong walkthroughs are named by guided functions with elements here;
// the one walkthrough the guide queues itself ("mei_ri_hu_song", after the guild) is no function-open
// name and has none.
TEST_F(LayoutGuide, TheGuidesWalkthroughsAreNamedByGuidedFunctions) {
    std::set<std::string> walkthroughs;
    for (const Value& k : at(g("tkguide"), {"showNewFuncGuide"}).table()->keys()) walkthroughs.insert(k.str());
    const Value strong = at(g("tkguide"), {"strongGuide"});
    for (double i = 1; at(strong, {Value(i)}).is_text(); ++i) walkthroughs.insert(at(strong, {Value(i)}).str());
    ASSERT_FALSE(walkthroughs.empty());
    std::set<std::string> unnamed;
    for (const std::string& w : walkthroughs) {
        if (!is_function_open_name(*layer, w)) {
            unnamed.insert(w);
            EXPECT_EQ(read("sprite", "icon_" + w)[0], Value("")) << w;
            continue;
        }
        EXPECT_NE(read("sprite", "icon_" + w)[0], Value("")) << w;
        EXPECT_NE(read("sprite", "icon_sel_" + w)[0], Value("")) << w;
    }
    EXPECT_EQ(unnamed, std::set<std::string>{"mei_ri_hu_song"});
}

}  // namespace
}  // namespace gamelayer::testing
