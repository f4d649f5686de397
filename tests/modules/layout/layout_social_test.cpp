// The social panel's screen table: tabs, relation lists, right-hand buttons, adding a friend, the
// relation dialogs, the proposal and list dialogs, the texts and the font names it looks up.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the social panel against lists of expected rows that serve two purposes. labels(),
// buttons() and strings() hold the keys; social_cases() turns them into expected values, and the
// text-key test turns the same rows into an inventory of lookups, so a changed key is edited in
// one place. The other tests cover what such rows do not show: counts that differ from the
// captions beside them, and labels whose font name comes from the text table, for which a
// KeysLayer stands in for the suite's layer.
class LayoutSocial : public ShippedSuite {
protected:
    // Fixes the layer and the screen, leaving kind and key. Inside the fixture it hides the free
    // function of the same name, so a test that reads another layer has to write screens::read in
    // full.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "social", kind, key); }
};

// A label, its text key and its font key after "layout_social_" (text "" for a label without one).
struct Label {
    const char* key;
    // Must not be null: the users test its first character, so a label without a text needs ""
    // here.
    const char* text;
    const char* font;
};

// Holds the labels whose font goes through the text table. delRelationType4 is not among them,
// because its font is inline; it is added by hand where it is needed. Of the 31 rows, switch,
// rightBtn and addFriendError have no text, which leaves 28 texts and 31 fonts.
const std::vector<Label>& labels() {
    // The numbers in the suffixes do not follow the order of the elements, so they cannot be
    // computed from the key; listDialogHeadLabel2 even uses the bare suffixes "text" and "font".
    static const std::vector<Label> rows = {
        {"switch", "", "font11"},
        {"listHeadLabel0", "text22", "font25"},
        {"listHeadLabel1", "text3", "font4"},
        {"listHeadLabel2", "text13", "font16"},
        {"listHeadLabel3", "text8", "font10"},
        {"rightBtn", "", "font5"},
        {"addFriendInput", "text5", "font7"},
        {"addFriendError", "", "font3"},
        {"addFriendConfirm", "text11", "font14"},
        {"addApprenticeConfirm", "text4", "font6"},
        {"addMasterConfirm", "text27", "font30"},
        {"addCoupleConfirm0", "text15", "font18"},
        {"addCoupleConfirm1", "text6", "font8"},
        {"agreeAddFriendNotify", "text12", "font15"},
        {"agreeAddApprenticeNotify", "text10", "font13"},
        {"agreeAddMasterNotify", "text26", "font29"},
        {"agreeAddCoupleNotify", "text25", "font28"},
        {"refuseAddFriendNotify", "text21", "font24"},
        {"refuseAddApprenticeNotify", "text20", "font23"},
        {"refuseAddMasterNotify", "text7", "font9"},
        {"refuseAddCoupleNotify", "text24", "font27"},
        {"delRelationType0", "text2", "font2"},
        {"delRelationType1", "text14", "font17"},
        {"delRelationType2", "text19", "font22"},
        {"delRelationType3", "text1", "font1"},
        {"proposalRequestDes1", "text17", "font20"},
        {"proposalRequestDes2", "text18", "font21"},
        {"listDialogHeadLabel0", "text16", "font19"},
        {"listDialogHeadLabel1", "text9", "font12"},
        {"listDialogHeadLabel2", "text", "font"},
        {"listDialogHeadLabel3", "text23", "font26"},
    };
    return rows;
}

// Pairs a button with its text suffix. There is no font suffix, since the buttons name their font
// themselves. The twelve rows use text28 to text39, which continue the numbers of the labels.
const std::vector<std::pair<const char*, const char*>>& buttons() {
    static const std::vector<std::pair<const char*, const char*>> rows = {
        {"agree", "text32"},          {"refuse", "text36"},         {"confirm", "text38"},
        {"confirmP", "text39"},       {"cancel", "text28"},         {"confirmClose", "text31"},
        {"agreeProposal", "text37"},  {"refuseProposal", "text35"}, {"listDialogConfirm0", "text34"},
        {"listDialogConfirm1", "text33"}, {"listDialogCancel0", "text29"}, {"listDialogCancel1", "text30"}};
    return rows;
}

// The str elements under "layout_social_" + key; "rightBtnEnemy1" looks up a key outside that scheme.
std::vector<std::string> strings() {
    // The error captions are keyed by code, 1201 to 1203; the codes on either side of that run are
    // expected to read "" in a test below.
    std::vector<std::string> keys = {"class1", "class2", "class3", "gender1", "gender2", "rightBtnEnemy0",
                                     "addFriendError1201", "addFriendError1202", "addFriendError1203"};
    for (int i = 0; i < 4; ++i) keys.push_back("switch" + std::to_string(i));
    for (int i = 0; i < 4; ++i) keys.push_back("rightBtnFriends" + std::to_string(i));
    for (int i = 0; i < 3; ++i) keys.push_back("rightBtnCouple" + std::to_string(i));
    // The numbers are spelt out because 9 has no caption. These ten bring the list to 30 keys: 9 +
    // 4 + 4 + 3 + 10.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) keys.push_back("rightBtnMentorship" + std::to_string(i));
    return keys;
}

// One element may have several rows, each with a part of its values: addFriendError gets its text,
// font and size from the loop over labels() and its colour from a row further down.
std::vector<Case> social_cases() {
    const std::vector<Want> white = rgb(255, 255, 255);
    std::vector<Case> cases;
    // A label without a text must answer "" itself; joining the prefix to nothing would ask for
    // the key "layout_social_" instead. So rightBtn wants text "", the font found under
    // layout_social_font5 and size 11.
    for (const Label& l : labels())
        cases.push_back({"label", l.key,
                         std::vector<Want>{*l.text ? text("text", std::string("layout_social_") + l.text) : is("text", ""),
                                           text("font", std::string("layout_social_") + l.font), is("size", 11)}});
    for (const auto& [key, t] : buttons())
        cases.push_back({"menuItemLabelImg", key,
                         caption(std::string("layout_social_") + t) + images("btn_n1_01.png", "btn_n1_01_sel.png") +
                             arial(11) + white + wh(0, 0)});
    for (const std::string& k : strings()) cases.push_back({"str", k, {text("", "layout_social_" + k)}});
    // This element's text key is its own name without the prefix, so it cannot go through
    // strings(), whose loop puts the prefix in front.
    cases.push_back({"str", "rightBtnEnemy1", {text("", "rightBtnEnemy1")}});

    // These numbers are stated, not derived from the captions, because the two differ: the
    // mentorship count is 4 beside ten captions, and the enemy count is 1 beside two.
    const std::vector<std::pair<const char*, double>> counts = {
        {"switchCnt", 4},         {"listHeadLabelCnt", 4},      {"rightBtnFriendsCnt", 4}, {"rightBtnEnemyCnt", 1},
        {"rightBtnCoupleCnt", 3}, {"rightBtnMentorshipCnt", 4}, {"subBoardCnt", 2},        {"listSubBoardCnt", 2}};
    for (const auto& [k, v] : counts) cases.push_back({"int", k, {val(v)}});

    // The order is key, image, width, height. Width and height have one type, so a swapped pair
    // would compile and show only as a failed comparison.
    const std::vector<std::tuple<const char*, const char*, double, double>> boards = {
        {"bkg", "data-a/ui/common/common_bkg.png", 800, 480},
        {"switchNorm", "btn_n1_03_huise.png", 87, 42},
        {"switchSel", "btn_n1_03_sel.png", 87, 42},
        {"listSel", "bg_beixuanzhebeijing01.png", 554, 46},
        {"subBoard10", "bg_gongneng_04.png", 554, 31},
        {"subBoard11", "bg_gongneng_04.png", 554, 380},
        {"subBoard20", "rim_xiaobiankuang_.png", 118, 382},
        {"subBoard21", "rim_xiaobiankuang_.png", 554, 31},
        {"subBoard22", "rim_xiaobiankuang_.png", 554, 352},
        {"subBoard23", "rim_xiaobiankuang_.png", 118, 382},
        {"rightBtnNorm", "btn_n1_01.png", 90, 40},
        {"rightBtnSel", "btn_n1_01_sel.png", 90, 40},
        {"rightBtnNorm2", "btn_n1_01.png", 78, 36},
        {"rightBtnSel2", "btn_n1_01_sel.png", 78, 36},
        {"dialogBkg", "bg_tips_03.png", 438, 310},
        {"dialogTopbar", "dialog_bar_01.png", 423, 40},
        {"dialogLingBkg", "bg_gongneng_02.png", 791, 432},
        {"proposalDialogBkg", "bg_huakuang.png", 491, 417},
        {"listDialogBkg", "rim_tips_waikuang.png", 554, 400},
        {"listDialogTopbar", "dialog_bar_01.png", 554, 40},
        {"listSubBoard10", "rim_xiaobiankuang_.png", 554, 31},
        {"listSubBoard11", "rim_xiaobiankuang_.png", 554, 301}};
    for (const auto& [k, p, w, h] : boards) cases.push_back({"scaleSprite", k, path(p) + wh(w, h)});

    const std::vector<std::pair<const char*, std::pair<double, double>>> sizes = {
        {"switch", {87, 390}},       {"friendList", {549, 380}},     {"enemyList", {551, 400}}, {"coupleList", {551, 351}},
        {"mentorshipList", {551, 351}}, {"rightBtn", {92, 360}}, {"mentorshipDialogList", {551, 300}}};
    for (const auto& [k, s] : sizes) cases.push_back({"size", k, wh(s.first, s.second)});

    cases.push_back({"sprite", "title", path("word_shejiao.png")});
    for (const char* k : {"close", "listDialogClose"})
        cases.push_back({"menuItemImg", k, images("btn_n3_tuichu_.png", "btn_n3_tuichu_sel.png")});
    cases.push_back({"editBox", "addFriendInput",
                     path("bg_liaotiankuang.png") + std::vector<Want>{is("lenmax", 30), is("text", "")} + arial(11) +
                         wh(388, 38)});
    // the relation of type 4 names its font inline and its text key is outside the scheme
    cases.push_back({"label", "delRelationType4",
                     std::vector<Want>{text("text", "delRelationType4"), is("font", "微软雅黑"), is("size", 22)}});
    // colours, boxes and alignments the Part gives
    cases.push_back({"label", "addFriendError", rgb(255, 0, 0)});
    // Adds to a row that the loop over labels() has already made: that one states text, font and
    // size, this one colour, box and alignment.
    cases.push_back({"label", "proposalRequestDes1", rgb(255, 255, 0) + wh(416, 58) + std::vector<Want>{is("align", 0)}});
    cases.push_back({"label", "proposalRequestDes2", rgb(255, 0, 0) + wh(416, 58) + std::vector<Want>{is("align", 0)}});
    cases.push_back({"label", "addCoupleConfirm0", wh(312, 100) + std::vector<Want>{is("align", 0)}});
    // A sample of the white labels, among them delRelationType4, which the loop over labels() does
    // not reach.
    for (const char* k : {"addFriendConfirm", "agreeAddCoupleNotify", "refuseAddMasterNotify", "delRelationType0",
                          "delRelationType4", "listDialogHeadLabel2", "switch"})
        cases.push_back({"label", k, white});
    return cases;
}

TEST_F(LayoutSocial, HoldsTheValuesOfItsElements) { check_cases(*layer, "social", social_cases()); }

// Counts stand as given beside the captions they count; a caption or message that does not exist
// reads "".
TEST_F(LayoutSocial, KeepsItsCountsBesideTheirCaptions) {
    // Uses the fixture's two-argument read, which is static, so the lambda needs no capture.
    const auto str = [](const std::string& key) { return read("str", key)[0]; };
    EXPECT_EQ(read("int", "rightBtnEnemyCnt")[0], Value(1));
    EXPECT_NE(str("rightBtnEnemy1"), Value("")) << "a second enemy caption beside the count 1";
    EXPECT_EQ(read("int", "rightBtnMentorshipCnt")[0], Value(4));
    EXPECT_EQ(str("rightBtnMentorship9"), Value("")) << "the run skips 9";
    EXPECT_NE(str("rightBtnMentorship10"), Value(""));
    // 1200 and 1204 lie just outside the run of codes. The empty code gives the bare key
    // addFriendError, which is a label and must not answer as a str.
    for (const char* code : {"1200", "1204", "0", ""})
        EXPECT_EQ(str(std::string("addFriendError") + code), Value("")) << code;
    // the input box and the label of one key answer their own getters
    EXPECT_EQ(read("editBox", "addFriendInput")[1], Value(30));
    // Compared with the text table's own entry, so a new wording does not break the test.
    EXPECT_EQ(read("label", "addFriendInput")[0], at(g("text_info"), {"layout_social_text5"}));
    // a caption for each of the four tabs counted
    for (int i = 0; i < 4; ++i) EXPECT_NE(str("switch" + std::to_string(i)), Value("")) << i;
    EXPECT_EQ(str("switch4"), Value(""));
}

// The label getter hands back the font name the text table holds under the label's font key; a key
// that the text table lacks leaves the key itself as the font name.
TEST_F(LayoutSocial, ReadsTheLabelFontsFromTheTextTable) {
    // The shipped text table would turn a font key into a font name and hide which key was used;
    // in this layer the key itself comes back.
    KeysLayer keys("social");
    EXPECT_EQ(screens::read(*keys.layer, "social", "label", "addFriendError")[1], Value("layout_social_font3"));
    EXPECT_EQ(screens::read(*keys.layer, "social", "label", "delRelationType4")[1], Value("微软雅黑"));
    EXPECT_EQ(screens::read(*keys.layer, "social", "label", "delRelationType4")[2], Value(22));
    for (int type = 0; type < 4; ++type) {
        const Values v = screens::read(*keys.layer, "social", "label", "delRelationType" + std::to_string(type));
        // rfind with position 0 looks only at the start of the text, so a result of 0 means that
        // the font name begins with the prefix.
        EXPECT_EQ(v[1].text().rfind("layout_social_font", 0), 0u) << type;
        EXPECT_EQ(v[2], Value(11)) << type;
    }
    // the buttons and the input box name the font themselves
    EXPECT_EQ(screens::read(*keys.layer, "social", "menuItemLabelImg", "agree")[4], Value("Arial"));
    // The font's place depends on the kind: 1 in a label, 4 in a button, 3 in an input box.
    EXPECT_EQ(screens::read(*keys.layer, "social", "editBox", "addFriendInput")[3], Value("Arial"));
}

TEST_F(LayoutSocial, LooksUpItsTextsAndFontsUnderTheirKeys) {
    // A label can give two entries, one for its text and one for its font, as both are looked up
    // in the text table.
    std::vector<TextKey> inventory;
    for (const Label& l : labels()) {
        if (*l.text) inventory.push_back({"label", l.key, "text", std::string("layout_social_") + l.text});
        inventory.push_back({"label", l.key, "font", std::string("layout_social_") + l.font});
    }
    for (const auto& [key, t] : buttons())
        inventory.push_back({"menuItemLabelImg", key, "text", std::string("layout_social_") + t});
    for (const std::string& k : strings()) inventory.push_back({"str", k, "", "layout_social_" + k});
    inventory.push_back({"str", "rightBtnEnemy1", "", "rightBtnEnemy1"});
    inventory.push_back({"label", "delRelationType4", "text", "delRelationType4"});
    // The 40 texts are 28 labels and 12 buttons; the 31 fonts are one for each label; the 31 str
    // elements are the 30 of strings() and rightBtnEnemy1. A row added to one of the lists changes
    // the sum, so this line has to change with it.
    EXPECT_EQ(inventory.size(), 40u + 31u + 31u + 1u) << "texts, fonts, str elements and the relation of type 4";
    check_text_keys("social", inventory, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
