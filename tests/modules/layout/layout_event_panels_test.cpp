// The event and welfare panels of the general layout table `layout`: the dice board, the spider
// panel, daily activeness and daily salary, the recharge and online gifts, the investment plan, the
// server-opening carnival, the spending draw, the rebate rows and the notices. Their keys with kinds
// and values, the text keys of their display texts, their lists and counts, the places the panels
// tie together, and the content records they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layout_widgets.hpp"
#include "support/fake_host.hpp"

namespace gamelayer::testing {
namespace {

// Turns an index into plain decimal text with no padding, so keys are built by joining:
// "activity_emigrated_case" + n(10) gives activity_emigrated_case10. The builders and the tests
// both make their numbered keys this way.
std::string n(int i) { return std::to_string(i); }

// ---- the dice board and the spider panel -------------------------------------------------------

std::vector<Widget> dice_spider_panels() {
    // Each row holds a key, its main value and its suffixes. A suffix is joined straight to the
    // key, so ".x=-9" on activity_emigrated_mapstart is the entry activity_emigrated_mapstart.x
    // that the path test reads. A "-" means the bare key has no entry of its own, and
    // event_expected drops it. Odd spellings such as Toptitile and conertext are the shipped ones;
    // event_absent_keys demands that the regular spellings be missing.
    std::vector<Widget> rows = {
        {"activity.button.frame", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"activity.shop.point.keyboard", "-", ".x .y"},
        {"activity.sprite.girl", "-", ".x .y"},
        {"activity.sprite.girl1", "img=bg_libaomeizi.png"}, {"activity.sprite.girl2", "img=bg_libaomeizi02.png"},
        {"activity.sprite.item.frame", "img=item_bg_kuang01.png"},
        {"activity_emigrated_mainbkg", "img=bg_gongneng_03dise.png", "_size.w=800 _size.h=480"},
        {"activity_emigrated_Topbkg", "-", "_pos.x=0 _pos.y=440 _size.w=800 _size.h=40"},
        {"activity_emigrated_Toptitile", "img=word_huodong_caishenchuangguan.png", ".x .y"},
        {"activity_emigrated_border", "img=bg_gongneng_04.png"},
        {"activity_emigrated_border1", "-", "_pos.x _pos.y _size.w=593 _size.h=31"},
        {"activity_emigrated_border2", "-", "_pos.x _pos.y _size.w=593 _size.h=403"},
        {"activity_emigrated_border3", "-", "_pos.x _pos.y _size.w=191 _size.h"},
        {"activity_emigrated_border4", "-", "_pos.x _pos.y _size.w=191 _size.h=191"},
        {"activity_emigrated_border5", "-", "_pos.x _pos.y _size.w=191 _size.h"},
        {"activity_emigrated_border6", "-", "_pos.x _pos.y _size.w=191 _size.h=181"},
        {"activity_emigrated_smallbkg", "img=bg_02.png"},
        {"activity_emigrated_name", "tmpl=activity_emigrated_name%d"},
        {"activity_emigrated_namebkg", "img=bg_01.png"},
        {"activity_emigrated_close", "img=btn_n6_sel.png", ".sel=btn_n6_x.png .x .y _pos.x _pos.y"},
        {"activity_emigrated_mapbkg", "plain=data-a/ui/unplist/bg_baozang.jpg"},
        {"activity_emigrated_mapstart", "-", ".x=-9 .y=213"},
        {"activity_emigrated_mapstep", "num=5"},
        {"activity_emigrated_mapcount", "tmpl=activity_emigrated_mapcount%d"},
        {"activity_emigrated_mapdirection", "tmpl=activity_emigrated_mapdirection%d"},
        {"activity_emigrated_bluefloor", "img=bg_geizi003.png"},
        {"activity_emigrated_greenfloor", "img=bg_geizi01.png"},
        {"activity_emigrated_redfloor", "img=bg_geizi02.png"},
        {"activity_emigrated_starttext", "img=word_qidian.png"},
        {"activity_emigrated_endtext", "img=word_zhongdian.png"},
        {"activity_emigrated_direct", "img=btn_jiantou02_.png"},
        {"activity_emigrated_wenhao", "img=label_wenhao.png"},
        {"activity_emigrated_case", "tmpl=activity_emigrated_case%d"},
        {"activity_emigrated_roll", "tmpl=activity_emigrated_roll%d", "_pos.x _pos.y"},
        {"activity_emigrated_roll_mianpos", "-", ".x .y"},
        {"activity_emigrated_rollpanel", "-", "_size.w=630 _size.h=250"},
        {"activity_emigrated_rolltitle", "-", "_pos.x _pos.y _size.w _size.h"},
        {"activity_emigrated_rollborder", "img=bg_08.png"},
        {"activity_emigrated_rollbutton", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .w .h"},
        {"activity_emigrated_rollbutton1", "-", "_pos.x _pos.y"},
        {"activity_emigrated_rollbutton2", "-", "_pos.x _pos.y"},
        {"activity_emigrated_rollbuttonborder", "img=rim_hongsexuanzhekuang.png"},
        {"activity_emigrated_content", "img=bg_08.png", "_pos.x _pos.y _size.w _size.h"},
        {"activity_emigrated_contenttitle", "-", "_pos.x _pos.y"},
        {"activity_emigrated_contentsub", "-", "_pos.x _pos.y"},
        {"activity_emigrated_contentclose", "-", "_pos.x _pos.y"},
        {"activity_emigrated_contentfengetiao", "img=label_getiao1.png", "_pos.x _pos.y"},
        {"activity_emigrated_Righttext1", "text"}, {"activity_emigrated_Righttext2", "text"},
        {"activity_emigrated_Righttext_TaskMammon", "text"},
        {"activity_emigrated_button", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"activity_emigrated_button1", "img=btn_n3_jia.png", ".sel=btn_n3_jia_sel.png _pos.x _pos.y"},
        {"activity_emigrated_button1_text", "text"},
        {"activity_emigrated_button2", "img=btn_n3_jiasu.png", ".sel=btn_n3_jiasu_sel.png _pos.x _pos.y"},
        {"activity_emigrated_button2_text", "text"},
        {"activity_emigrated_yaokongNeedyuanbao", "text"},
        {"activity_spider_bkg", "img=bg_08.png"},
        {"activity_spider_bkg_left", "-", ".x .y .w .h"}, {"activity_spider_bkg_right", "-", ".x .y .w .h"},
        {"activity_spider_titlebkg", "img=bg_01.png", ".x .y .w .h"}, {"activity_spider_titlelabel", "text"},
        {"activity_spider_button", "img=btn_n1_001_.png", ".sel=btn_n1_001_sel.png .w .h"},
        {"activity_spider_button_left", "-", ".x .y"}, {"activity_spider_button_left_text", "text"},
        {"activity_spider_button_right", "-", ".x .y"}, {"activity_spider_button_right_text", "text"},
        {"activity_spider_button_CLSYYB", "text", ".x .y"},
        {"activity_spider_close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png .x .y"},
        {"activity_spider_conertext", "text", ".x .y"},
        {"activity_spider_rightmenu_text", "text", ".x .y"},
        {"activity_spider_selectbtn", "img=item_bg_kuang04.png", ".x .y"}, {"activity_spider_selecttext", "text"},
        {"activity_spider_textlabel1", "text", ".x .y"}, {"activity_spider_textlabel2", "text", ".x .y"},
    };
    // These rows fill the run behind the template activity_emigrated_name%d.
    // TemplatesNameTheirRuns repeats the bounds 1 and 3 and needs numbers 0 and 4 to be absent, so
    // a longer run must be changed there too.
    for (int i = 1; i <= 3; ++i) rows.push_back({"activity_emigrated_name" + n(i), "text"});
    // Cell counts and directions are parallel arrays: segment i is cells[i - 1] steps towards
    // directions[i - 1]. The five counts add up to 36, the total
    // ThePathRunsItsSegmentsFromTheStartPoint expects, so a changed entry changes that test's
    // sums.
    const int cells[] = {3, 6, 9, 11, 7};
    const char* directions[] = {"right", "down", "right", "up", "left"};
    // Keys count from 1 and the arrays from 0, hence i - 1. Segment 2 becomes
    // activity_emigrated_mapcount2 with the number 6 and activity_emigrated_mapdirection2 with the
    // plain word down.
    for (int i = 1; i <= 5; ++i) {
        rows.push_back({"activity_emigrated_mapcount" + n(i), "num=" + n(cells[i - 1])});
        rows.push_back({"activity_emigrated_mapdirection" + n(i), std::string("plain=") + directions[i - 1]});
    }
    // the cell kinds: normal and pressed picture
    const char* kinds[][2] = {
        {"btn_img_caishenrenwu_.png", "btn_img_caishenrenwu_sel.png"},
        {"btn_img_caishenjiangling_.png", "btn_img_caishenjiangling_sel.png"},
        {"btn_img_caishenzhufu_.png", "btn_img_caishenzhufu_sel.png"},
        {"btn_img_caishenkuizeng_.png", "btn_img_caishenkuizeng_sel.png"},
        {"btn_img_caishenlanlu_.png", "btn_img_caishenlanlu_sel.png"},
        {"btn_img_caishenfudai_.png", "btn_img_caishenfudai_sel.png"},
        {"btn_img_caishenjingdouyun.png", "btn_img_caishenjingdouyun_sel.png"},
        {"btn_img_caishendadaohuifu_.png", "btn_img_caishendadaohuifu_sel.png"},
        {"btn_img_caishenfangtianfudi.png", "btn_img_caishenfangtianfudi_sel.png"},
        {"btn_img_ceishenzhongdian_.png", "btn_img_ceishenzhongdian_sel.png"},
    };
    // The bound has to equal the number of rows in kinds, as kinds[i - 1] is read without a check.
    // The order of the rows fixes the key numbers: case 1 takes the first pair and case 10 the
    // last, the end point.
    for (int i = 1; i <= 10; ++i)
        rows.push_back({"activity_emigrated_case" + n(i), std::string("img=") + kinds[i - 1][0],
                        std::string(".sel=") + kinds[i - 1][1]});
    // The picture carries the same number as its key, after a hyphen: activity_emigrated_roll4
    // shows label_saizi-4.png. The faces have no places here; the one place belongs to the
    // unnumbered key activity_emigrated_roll.
    for (int i = 1; i <= 6; ++i) rows.push_back({"activity_emigrated_roll" + n(i), "img=label_saizi-" + n(i) + ".png"});
    // Unlike the runs above, these three texts each have a place of their own and no template key
    // names them.
    for (int i = 1; i <= 3; ++i) rows.push_back({"activity_emigrated_buttontext" + n(i), "text", "_pos.x _pos.y"});
    return rows;
}

// ---- daily activeness and daily salary ---------------------------------------------------------

std::vector<Widget> salary_activeness_panels() {
    // Letter case separates keys here: everydayactive, everyday_ and everydayActive are three
    // different beginnings. The fifteen named ids leave 20007, 20015 and 20016 out of the range
    // 20001 to 20018, which is why everydayActive_id_size is 15 and not 18.
    std::vector<Widget> rows = {
        {"everydayactive.frame.bigbg", "-", ".x .y .w=790 .h=430"},
        {"everydayactive.frame.bg0", "-", ".x .y .w=335 .h=42"},
        {"everydayactive.frame.bg1", "-", ".x .y .w=335 .h=378"},
        {"everydayactive.frame.bg2", "-", ".x .y .w=435 .h=60"},
        {"everydayactive.frame.bg3", "-", ".x .y .w=435 .h=82"},
        {"everydayactive.frame.bg4", "-", ".x .y .w=435 .h=285"},
        {"everydayactive_frame_left", "-", ".w=335 .h=30"},
        {"everydayactive.label.signed", "text", "label"}, {"everydayactive.label.signed.day", "text"},
        {"everydayactive.button.signed", "-", ".x .y .label"},
        {"everydayactive.button", "img=btn_jiantou02_.png"},
        {"everydayactive.label.active", "text", "label"},
        {"everydayactive.sprite.happinessbkg", "img=bg_chongwujinyantiao_02.png",
         ".anchor.x=0 .anchor.y=0.5 .x .y .w=425 .h=14"},
        {"everydayactive.sprite.happinessbar", "img=bg_chongwujinyantiao_03.png",
         ".anchor.x=0 .anchor.y=0.5 .x .y .w=10 .h=14"},
        {"everydayactive.sprite.cutline1", "img=bg_xunbaojingyangetiao.png", ".anchor.x .anchor.y"},
        {"everydayactive.label.done", "text"}, {"everydayactive.label.willdo", "text"},
        {"everydayactive.cell.button", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png"},
        {"everydayactive.cell.button.get", "-", ".x .y"},
        {"everydayactive.cell.button.miao", "img=btn_n3_miao.png", ".sel=btn_n3_miao_sel.png .x .y"},
        {"everydayactive.cell.label.money", "text", "label"},
        {"everydayactive.label.money", "-", "label"},
        {"everyday_Reward_cell", "-", ".w=435 .h=72"},
        {"everyday_Reward_Item", "img=bg_gongneng_04.png", ".x .y .w=60 .h=60"},
        {"everyday_Reward_Number", "tmpl=everyday_Reward_Number%d"},
        {"everyday_reward_border", "img=bg_tips_01_1.png"},
        {"everyday_activity_getiao", "img=label_getiao3.png"},
        {"everydayactive_size", "num=4"},
        {"everydayActive_id_Begin", "num=20001"}, {"everydayActive_id_End", "num=20018"},
        {"everydayActive_id_size", "num=15"},
        {"everydayActive_id_mrdlyx", "num=20001"}, {"everydayActive_id_mrmrqd", "num=20002"},
        {"everydayActive_id_mrmrvip", "num=20003"}, {"everydayActive_id_mrmrfb", "num=20004"},
        {"everydayActive_id_mrmrzm", "num=20005"}, {"everydayActive_id_mrmrhh", "num=20006"},
        {"everydayActive_id_mrmrzs", "num=20008"}, {"everydayActive_id_mrmrjdc", "num=20009"},
        {"everydayActive_id_mrmrmls", "num=20010"}, {"everydayActive_id_mrmrjj", "num=20011"},
        {"everydayActive_id_mrmrwk", "num=20012"}, {"everydayActive_id_mrmrjd", "num=20013"},
        {"everydayActive_id_mrmrqf", "num=20014"}, {"everydayActive_id_mrmrgz", "num=20017"},
        {"everydayActive_id_mrmrsc", "num=20018"},
        {"everydaysalary.frame.calendar", "-", ".x .y .w=475 .h"},
        {"everydaysalary.frame.reward", "-", ".x .y .w=475 .h"},
        {"everydaysalary.frame.info", "-", ".x .y .w=310 .h"},
        {"everydaysalary.frame.account", "-", ".x .y .w=310 .h"},
        {"everydaysalary.sprite.meiriline1", "img=label_getiao3.png", ".x .y .w=310 .h=3"},
        {"everydaysalary.sprite.meiriline2", "img=label_getiao3.png", ".x .y .w=310 .h=3"},
        {"everydaysalary.sprite.rewardline", "img=label_getiao3.png", ".x .y .w=475 .h=3"},
        {"everydaysalary.label.curmonth", "text", "label"},
        {"everydaysalary.button.calendar", "img=item_bg_rili.png", ".sel=item_bg_rili.png .x .y"},
        {"everydaysalary.button.signreward", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png .x .y .label"},
        {"everydaysalary.label.addupsign", "text", "label"}, {"everydaysalary.label.patchsign", "text", "label"},
        {"everydaysalary.sprite.honggou", "img=label_honggou.png", ".x .y"},
        {"everydaysalary.sprite.jiuyuelaiyuechun", "img=word_fuli_jiuyuelaoyuechun.png", ".x .y"},
        {"everydaysalary.label.opendays", "text", "label"}, {"everydaysalary.label.opendays.day", "text"},
        {"everydaysalary.sprite.meirigongzi", "img=word_fuli_meirigongzi.png", ".x .y"},
        {"everydaysalary.label.online", "text", "label"},
        {"everydaysalary.label.adduponline", "text", "label"},
        {"everydaysalary.label.adduponline.hour", "text"}, {"everydaysalary.label.adduponline.min", "text"},
        {"everydaysalary.button.getreward", "img=btn_n2_lingqujiangli.png", ".sel=btn_n2_lingqujiangli_sel.png .x .y"},
        {"everydaysalary.sprite.ewailingqu", "img=word_fuli_zhizhunvipewailingqu.png", ".x .y"},
    };
    // The run behind everyday_Reward_Number%d. Its length is tied to everydayactive_size and to
    // the four stages of gift record 17, both compared in later tests.
    for (int i = 1; i <= 4; ++i) rows.push_back({"everyday_Reward_Number" + n(i), "text"});
    // The seven weekday buttons have exact x values, 80 for number 0 up to 440 for number 6.
    // PlacesKeepTheRelationsGiven repeats the start 80 and the step 60.
    for (int i = 0; i <= 6; ++i)
        rows.push_back({"everydaysalary.sprite.weekday" + n(i), "img=btn_n1_03_.png", ".x=" + n(80 + 60 * i) + " .y .label"});
    // Five buttons from x = 60 to x = 420 in steps of 90. Their number must match the stages of
    // gift record 7, which PanelsAgreeWithTheContentTheyShow counts.
    for (int i = 0; i <= 4; ++i)
        rows.push_back({"everydaysalary.button.sign" + n(i), "img=btn_n1_03_.png",
                        ".sel=btn_n1_03_sel.png .x=" + n(60 + 90 * i) + " .y .label"});
    // The numbers in these keys are days, not a running index: each is the first day of a band in
    // gdGame.weekflee. If the bands move, the key names move with them.
    for (const char* day : {"1", "22", "43"}) {
        // Each tier needs two texts, the placed line and its .reward part, which has no place of
        // its own.
        rows.push_back({std::string("everydaysalary.label.open") + day, "text", "label"});
        rows.push_back({std::string("everydaysalary.label.open") + day + ".reward", "text"});
    }
    // Two weeks with three lines each make six labels. Only the colour differs between the weeks,
    // so it is worked out once for each week and shared by its three lines.
    for (const char* week : {"cur", "last"}) {
        // The current week is written in green (48, 255, 0) and the last week in white. The ending
        // after "label" lists the colour parts whose values are fixed.
        const std::string colour = std::string(week) == "cur" ? "label .r=48 .g=255 .b=0" : "label .r=255 .g=255 .b=255";
        for (const char* what : {"weekreward", "ticket", "honor"})
            rows.push_back({std::string("everydaysalary.label.") + week + what, "text", colour});
    }
    // Slots 0 to 5 have exact x values, 20 to 395 in steps of 75. Slots 6 and 7 start a second row
    // and leave x open here; the places test ties them to slots 4 and 5 instead, that is to x =
    // 320 and 395.
    for (int i = 0; i <= 7; ++i)
        rows.push_back({"everydaysalary.sprite.item" + n(i), "-", i <= 5 ? ".x=" + n(20 + 75 * i) + " .y" : ".x .y"});
    // The rows may come in any order, as the tests compare keys through sets and lookups.
    return rows;
}

// ---- the recharge and online gifts -------------------------------------------------------------

const char* const kGiftFamilies[] = {"firstcharge", "everydayfirstcharge", "addupcharge",
                                     "monthgift", "timelimitgift", "onlinegift"};

// The pieces the gift panels share: a piece's suffix, main value and properties, and which of the
// six families (in the order above) have it with this value ("-" where a family lacks it).
struct Piece {
    // Begins with a dot and is appended to a family name. The same suffix may stand in several
    // rows when families give the piece different values, as .button.getreward does.
    const char* suffix;
    // Written in the same form as the main value of a widget row, since gift_panels copies it
    // there unchanged.
    const char* main;
    // The suffixes of the piece, also copied unchanged; for a label they can fix a font size as
    // well, as in "label .size=18".
    const char* props;
    // Exactly six characters, read by position against kGiftFamilies: "----11" means timelimitgift
    // and onlinegift. Loops read indexes 0 to 5 without a length check, so a shorter string must
    // not be entered.
    const char* families;
};

// Built on the first call and then shared by reference. Rows with the same suffix must not mark
// the same family twice, or the key is listed twice and EachGroupHasItsNumberOfEntriesAndNoOthers
// reports it. The two .button.getreward rows show the split: "1111--" and "----11" never overlap.
const std::vector<Piece>& gift_pieces() {
    static const std::vector<Piece> rows = {
        {".button.getreward", "img=btn_n2_tiqujiangli.png", ".sel=btn_n2_tiqujiangli_sel.png .x .y", "1111--"},
        {".button.getreward", "img=btn_n2_lingqujiangli.png", ".sel=btn_n2_lingqujiangli_sel.png .x .y", "----11"},
        {".button.gorecharge", "img=btn_n2_qianwanchongzhi.png", ".sel=btn_n2_qianwanchongzhi_sel.png .x .y", "1111--"},
        {".frame.reward", "-", ".x .y .w=475 .h=217", "11-1--"},
        {".frame.reward", "-", ".x .y .w=475 .h=151", "--1---"},
        {".label.qinaidewanjia", "text", "label .size=18", "11111-"},
        {".label.jike", "text", "label .size=18", "111111"},
        {".label.huode", "text", "label .size=18", "1-1111"},
        {".label.bingqie", "text", "label .size=18", "1-1---"},
        {".sprite.qingsongchongzhi", "img=word_qingsongchongzhi.png", ".x .y", "111---"},
        {".sprite.qingsongchongzhi", "img=word_meiyuechongzhijiangliduoduoo.png", ".x .y", "---1--"},
        {".sprite.renyijine", "img=word_renyijine.png", ".x .y", "111---"},
        {".sprite.jine", "img=word_100yuanbao.png", ".x .y", "---1--"},
        {".sprite.jine", "img=word_68yuanbao.png", ".x .y", "----1-"},
        {".sprite.1888yuanbaochongzhidalibao", "img=word_1888yuanbaochongzhidalibao.png", ".x .y", "1-1---"},
        {".sprite.mianfei", "img=word_mianfei.png", ".x .y", "1-1---"},
        {".sprite.shengyiji", "img=label_shengyiji.png", ".x .y", "1-1---"},
        {".sprite.dalibao", "img=word_Nyuedalibaoo.png", ".x .y", "---1--"},
        {".sprite.dalibao", "img=word_libaojingshen642yuanbao.png", ".x .y", "----1-"},
        {".sprite.titlebg", "img=bg_01.png", ".x .y", "-1-1--"},
    };
    return rows;
}

// The number of reward slots of each family, ".sprite.item0" onward.
const std::map<std::string, int>& gift_slots() {
    // Each count equals the sum of that family's rows in PlacesKeepTheRelationsGiven, for example
    // 1 + 3 + 4 = 8 for firstcharge and 6 + 6 = 12 for onlinegift. A slot added here needs a place
    // there, and the group's entry count grows by two, for x and y.
    static const std::map<std::string, int> slots = {{"firstcharge", 8},   {"everydayfirstcharge", 5},
                                                     {"addupcharge", 9},   {"monthgift", 8},
                                                     {"timelimitgift", 5}, {"onlinegift", 12}};
    return slots;
}

// Joins three sources: rows that belong to one family alone, the shared pieces spread over the
// families that mark them, and the numbered reward slots. A key must come from just one of the
// three.
std::vector<Widget> gift_panels() {
    // Only keys that a single family has stand here. A piece shared by several families belongs in
    // gift_pieces, where a dash also makes the test check that the other families lack it.
    std::vector<Widget> rows = {
        {"firstcharge.sprite.1888dalibao", "img=word_1888dalibao.png", ".x .y"},
        {"everydayfirstcharge.sprite.meiri", "img=word_meirishouchongdalibao.png", ".x .y"},
        {"everydayfirstcharge.sprite.meirishouchongdalibao", "img=word_meirishouchongdalibao02.png", ".x .y"},
        {"monthgift.sprite.nmonth", "img=word_Nyuedalibao.png", ".x .y"},
        {"timelimitgift.label.timelimit", "text", "label"},
        {"onlinegift.label.time", "text", "label"},
        {"addupcharge.label.hasrecharge", "text", "label .size=14"},
        {"addupcharge.label.hasrecharge.yuanbao", "text"},
        {"addupcharge.sprite.goldenough", "-", ".x .y"}, {"addupcharge.sprite.phase", "-", ".x .y"},
        {"addupcharge.sprite.phasegift", "img=word_leijishuzi_jieduandalibao.png", ".x .y"},
        {"addupcharge.sprite.jieduanchongzhi", "img=word_jieduanchongzhidalibao.png", ".x .y"},
        {"addupcharge.label.notice", "text", "label .size=16 .x=-180 .y=-35"},
        {"addupcharge.label.panlongbaoxiang", "text", "label .size=16"},
        {"addupcharge.label.panlongbaoxiang.need", "text", "label .size=16"},
        {"addupcharge.point.panlongbaoxiang.box", "-", ".x .y"},
        {"addupcharge.value.panlongbaoxiang.sid", "num=30306"},
        {"addupcharge.value.panlongbaoxiang.gold", "num=500"},
    };
    // The parts of the countdown are texts alone, without place or style; only the timelimit label
    // itself carries those.
    for (const char* unit : {".day", ".hour", ".min", ".sec"})
        rows.push_back({std::string("timelimitgift.label.timelimit") + unit, "text"});
    // The online gift's time label has the words done and finish beside its units, and no day
    // part, unlike the countdown above.
    for (const char* word : {".done", ".finish", ".hour", ".min", ".sec"})
        rows.push_back({std::string("onlinegift.label.time") + word, "text"});
    for (const Piece& p : gift_pieces())
        for (int f = 0; f < 6; ++f)
            if (p.families[f] == '1') rows.push_back({std::string(kGiftFamilies[f]) + p.suffix, p.main, p.props});
    // Slots are numbered from 0, so a count of 8 gives item0 to item7. Each has only an x and a y,
    // and the first number past the run is checked to be absent.
    for (const auto& [family, count] : gift_slots())
        for (int i = 0; i < count; ++i) rows.push_back({family + ".sprite.item" + n(i), "-", ".x .y"});
    return rows;
}

// ---- investment plan, carnival, spending draw and notices --------------------------------------

std::vector<Widget> invest_carnival_notice_panels() {
    // The page labels of the two lists are the plain value 1/1, while
    // openactivity.alert.label.page is a display text. The tag of investplan.label.info is fixed
    // at -6, the id of its page in gdBigContent; the two consumedraw tags are open here and are
    // followed into gdBigContent by the last test.
    std::vector<Widget> rows = {
        {"investplan.sprite.lingfengxian", "img=word_huodong_linfengxian.png", ".x .y"},
        {"investplan.button.open", "img=word_huodong_999yuanbaokaiqi.png",
         ".sel=word_huodong_999yuanbaokaiqi_sel.png .x .y"},
        {"investplan.label.info", "-", ".x .y .tag=-6"},
        {"investplan.label.time", "text", "label"},
        {"investplan.frame.table", "-", ".x .y .w=588 .h=200 .begin.x=3 .begin.y=20"},
        {"investplan.frame.span", "-", ".w=195 .h=200"},
        {"investplan.label.page", "plain=1/1", "label"},
        {"investplan.button.up", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png .x .y"},
        {"investplan.button.down", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png .x .y"},
        {"investplan.cell.frame.background", "img=bg_liquan.png", ".x .y"},
        {"investplan.cell.label.money", "text", "label"},
        {"investplan.cell.label.money.gold", "text"}, {"investplan.cell.label.money.ticket", "text"},
        {"investplan.cell.sprite.reward0", "-", ".x .y"}, {"investplan.cell.sprite.reward1", "-", ".x .y"},
        {"investplan.cell.button", "img=btn_jiantou02_.png"},
        {"investplan.cell.button.get", "-", ".x .y .label"},
        {"openactivity.sprite.shitianjianianhua", "img=word_huodong_shitianjianianghua.png", ".x .y"},
        {"openactivity.frame.bigbg", "-", ".x .y .w=790 .h=430"},
        {"openactivity.frame.table", "-", ".x .y .w=770 .h=380"},
        {"openactivity.frame.span", "-", ".w=154 .h=370"},
        {"openactivity.label.page", "plain=1/1", "label"},
        {"openactivity.button.up", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png .x .y"},
        {"openactivity.button.down", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png .x .y"},
        {"openactivity.cell.frame", "img=word_huodong_shitianjianianghua.png"},
        {"openactivity.cell.frame0", "-", ".x .y .w=145 .h=240"},
        {"openactivity.cell.frame1", "-", ".x .y .w=145 .h=120"},
        {"openactivity.cell.label.activityname", "text", "label"},
        {"openactivity.cell.sprite.specialreward", "-", ".x .y"},
        {"openactivity.cell.button", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png"},
        {"openactivity.cell.button.detail", "-", ".x .y .label"},
        {"openactivity.cell.label.listtitle", "text", "label"},
        {"openactivity.cell.label.zhanshi", "text", "label .r=255 .g=0 .b=0"},
        {"openactivity.cell.label.fashi", "text", "label .r=0 .g=186 .b=255"},
        {"openactivity.cell.label.daoshi", "text", "label .r=48 .g=255 .b=0"},
        {"openactivity.cell.label.reward", "text", "label"},
        {"openactivity.cell.sprite.reward", "-", ".x .y"},
        {"openactivity.cell.label.condition", "text", "label"},
        {"openactivity.cell.label.listtitlereward", "text"}, {"openactivity.cell.label.rewardnobody", "text"},
        {"openactivity.alert.frame.background", "img=bg_tips_02.png", ".x .y"},
        {"openactivity.alert.frame.scalebg", "img=bg_tips_01_2.png", ".x .y .w=540 .h=260"},
        {"openactivity.alert.label.content", "-", ".x .y .w=500 .h=200"},
        {"openactivity.alert.label.page", "text", "label"},
        {"openactivity.alert.button", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png"},
        {"openactivity.alert.button.ok", "-", ".x .y .label"},
        {"openactivity.alert.button.close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_.png .x .y"},
        {"consumedraw.sprite.activityname", "img=word_huodong_jintianxiaofei.png", ".x .y"},
        {"consumedraw.sprite.reward.frame", "img=bg_liquan02.png"},
        {"consumedraw.sprite.reward.doubt", "img=bg_wenhao.png"},
        {"consumedraw.label.reward.date", "text", "label"},
        {"consumedraw.label.reward.date.month", "text"}, {"consumedraw.label.reward.date.day", "text"},
        {"consumedraw.label.rewardinfo", "text", "label"},
        {"consumedraw.button.lookdetail", "-", ".x .y .label"},
        {"consumedraw.detail.label.title", "text", "label"},
        {"consumedraw.detail.label.rule", "-", ".x .y .w=580 .h=220 .tag"},
        {"consumedraw.detail.label.multiplying", "-", ".x .y .w=580 .h=80 .tag"},
        {"consumedraw.detail.button.ok", "-", ".x .y .label"},
        {"feedBack.frame.bg", "-", ".w=540 .h=285"},
        {"feedback_cell", "-", ".w=373 .h=95"},
        {"feedback_Item", "img=bg_gongneng_04.png", ".x .y .w=60 .h=60"},
        {"feedback_size", "num=3"},
        {"duihuanquan", "text"}, {"duihuanquan_id", "num=2000"},
        {"copynotify_tip", "img=bg_08.png", ".w .h"}, {"copynotify_title", "img=bg_02_sel.png", ".w .h"},
        {"copynotify_tip_title", "text"},
        {"copynotify_tip_label1", "text"}, {"copynotify_tip_label2", "text"}, {"copynotify_tip_label3", "text"},
        {"copynotify_confirm", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"copynotify_close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png"},
        {"singal_leaveword_countOfwords", "num=33"}, {"singal_leaveword_height", "num=60"},
    };
    // Eight slots, 0 to 7, placed as two rows of four by the places test;
    // consumedraw.sprite.reward8 is among the absent keys.
    for (int i = 0; i <= 7; ++i) rows.push_back({"consumedraw.sprite.reward" + n(i), "-", ".x .y"});
    return rows;
}

// ---- key groups and their counts ---------------------------------------------------------------

// A group of keys by their beginnings, and the number of entries it has.
struct Group {
    // Shown in failure messages and used as the key under which shipped entries are counted, so
    // two groups with one name would mix their counts.
    const char* name;
    // A key belongs to the group when it starts with at least one of these. It is counted once for
    // the group, however many of them match.
    std::vector<std::string> prefixes;
    // Counts table entries, not widgets: a frame with .x, .y, .w and .h but no value of its own
    // adds four.
    std::size_t entries;
};

// Groups may overlap, so the numbers do not add up to a total: the 14 reward rows and the 18 id
// entries are also part of the 126 of daily activeness. The 18 are fifteen named ids plus Begin,
// End and size. The closing dot in "activity." matters, as it keeps the activity_emigrated_ and
// activity_spider_ keys out of the first group.
const std::vector<Group>& groups() {
    static const std::vector<Group> rows = {
        {"shared activity settings", {"activity."}, 9},
        {"dice board", {"activity_emigrated_"}, 157},
        {"spider panel", {"activity_spider_"}, 48},
        {"daily activeness", {"everydayactive", "everyday_", "everydayActive"}, 126},
        {"daily activeness reward rows", {"everyday_"}, 14},
        {"daily task ids", {"everydayActive"}, 18},
        {"daily salary", {"everydaysalary"}, 266},
        {"first recharge", {"firstcharge."}, 82},
        {"daily first recharge", {"everydayfirstcharge."}, 55},
        {"added-up recharge", {"addupcharge."}, 132},
        {"monthly gift", {"monthgift."}, 70},
        {"time-limited gift", {"timelimitgift."}, 60},
        {"online reward", {"onlinegift."}, 60},
        {"investment plan", {"investplan."}, 66},
        {"server-opening carnival", {"openactivity."}, 143},
        {"spending draw", {"consumedraw."}, 66},
        {"rebate rows", {"feedback", "feedBack"}, 10},
        {"exchange voucher", {"duihuanquan"}, 2},
        {"dungeon notice", {"copynotify"}, 14},
        {"left message", {"singal"}, 2},
    };
    return rows;
}

// Tests for a beginning and not for a part: "firstcharge." takes firstcharge.label.jike but not
// everydayfirstcharge.label.jike, although the second contains the same word. The comparison heeds
// letter case.
bool in_group(const Group& g, const std::string& key) {
    // rfind with start position 0 can only match at the front of the key, so it does not search
    // the rest of the string.
    for (const std::string& p : g.prefixes)
        if (key.rfind(p, 0) == 0) return true;
    // Reached when no beginning fits, and also for a group with an empty prefix list, which
    // therefore counts nothing.
    return false;
}

// Families of these panels: every shipped key of these families is one of the keys above.
const std::set<std::string>& event_families() {
    // Names are compared whole, so spellings that differ only in case, such as feedback and
    // feedBack, each need an entry. A family left out here makes the count test skip its shipped
    // keys, and its group would then be counted as 0.
    static const std::set<std::string> f = {
        "activity", "everydayactive", "everyday", "everydayActive", "everydaysalary", "firstcharge",
        "everydayfirstcharge", "addupcharge", "monthgift", "timelimitgift", "onlinegift", "investplan",
        "openactivity", "consumedraw", "feedback", "feedBack", "duihuanquan", "copynotify", "singal",
    };
    return f;
}

// Gives the flat list of entries that the four builders describe, which the count test and the
// text test share. The list is built anew on each call, and duplicates are kept so that the count
// test can report them.
std::vector<Expect> event_expected() {
    // Keeps the order of the builders and of their rows; nothing is merged or sorted here.
    std::vector<Expect> all;
    // Expanding splits a row into its separate entries. Those of kind "-" are dropped because the
    // bare key does not exist in the table; without this filter activity_emigrated_mapstart would
    // be expected beside its .x and .y.
    for (const auto& part : {dice_spider_panels(), salary_activeness_panels(), gift_panels(),
                             invest_carnival_notice_panels()})
        for (const Expect& e : expand(part))
            if (e.kind != "-") all.push_back(e);
    // The result is returned by value, so a caller can loop over it directly in a range-for.
    return all;
}

// Keys these panels do not have: the same words spelt right, other cases, numbers past a run, forms
// a widget does not have.
const std::vector<const char*>& event_absent_keys() {
    // Several entries sit right beside a real key: case0 and case11 around the run 1 to 10, open21
    // and open42 just before the tiers 22 and 43, item8 after item7. Others change only the case,
    // such as everydayactive_id_Begin, or ask for a part the widget lacks, such as
    // investplan.cell.button.sel.
    static const std::vector<const char*> keys = {
        "activity_emigrated_Toptitle", "activity_emigrated_Toptitle.x", "activity_spider_cornertext",
        "activity_spider_cornertext.x", "activity_emigrated_case0", "activity_emigrated_case11",
        "activity_emigrated_mapcount0", "activity_emigrated_mapcount6", "activity_emigrated_mapdirection6",
        "activity_emigrated_roll0", "activity_emigrated_roll7", "activity_emigrated_name4",
        "activity_emigrated_border7", "activity_emigrated_mapcount_size", "activity_emigrated_roll.x",
        "activity_emigrated_mapstart_pos.x", "activity_emigrated_case1_sel",
        "everydayactive_id_Begin", "everydayActive_id_begin", "everydayActive_id_end", "everydayactive_id_size",
        "everyday_Reward_Number0", "everyday_Reward_Number5", "everyday_Reward_Number_size",
        "everydayActive_size", "everydayactive.frame.bg5", "everydayactive.sprite.cutline1.x",
        "everydayactive.sprite.cutline2", "everydayactive.button.sel", "everydayactive.label.money.text",
        "everydaysalary.label.open2", "everydaysalary.label.open21", "everydaysalary.label.open42",
        "everydaysalary.label.open44", "everydaysalary.sprite.weekday7", "everydaysalary.button.sign5",
        "everydaysalary.sprite.item8", "everydaysalary.sprite.jiuyuelaoyuechun",
        "everydayfirstcharge.sprite.jine", "addupcharge.sprite.titlebg", "onlinegift.frame.reward.w",
        "investplan.sprite.linfengxian", "investplan.cell.button.sel", "investplan.cell.sprite.reward2",
        "investplan.label.info.text", "openactivity.sprite.shitianjianianghua", "openactivity.cell.frame2",
        "openactivity.frame.table.begin.x", "consumedraw.sprite.reward8", "consumedraw.button.lookdetail.sel",
        "feedback.frame.bg.w", "feedBack_size", "feedBack_cell.w", "duihuanquan.id",
        "copynotify_tip_label0", "copynotify_tip_label4", "copynotify_tip.x", "copynotify_confirm.x",
        "copynotify_close.x", "singal_leaveword_countofwords", "signal_leaveword_height",
    };
    return keys;
}

// Adds nothing to its base; it gives the tests of these panels their own suite name.
class ShippedEventLayout : public ShippedLayoutTable {};

// ---- keys, kinds and values --------------------------------------------------------------------

TEST_F(ShippedEventLayout, EveryPanelKeyHasItsKindAndValue) {
    // The parts are the same four builders that event_expected joins. A new builder has to be
    // added in both places: left out here its values go unchecked, left out there its shipped keys
    // count as unexpected.
    check_parts(layout(),
                {{"dice board and spider panel", dice_spider_panels()},
                 {"daily activeness and salary", salary_activeness_panels()},
                 {"recharge and online gifts", gift_panels()},
                 {"investment plan, carnival, spending draw and notices", invest_carnival_notice_panels()}},
                g("text_info"));
}

// Compares three things: the list built from the widgets, the shipped table and the fixed numbers
// in groups(). A missing, extra or doubled key shows up in at least one of them, and checking both
// sides against the same number tells which side moved.
TEST_F(ShippedEventLayout, EachGroupHasItsNumberOfEntriesAndNoOthers) {
    // A set, because membership is asked for each shipped key and the insert itself reveals
    // repeats.
    std::set<std::string> expected;
    // insert gives false in second when the key is already there. That happens when two builders,
    // or two gift_pieces rows, produce the same entry.
    for (const Expect& e : event_expected()) EXPECT_TRUE(expected.insert(e.key).second) << "listed twice: " << e.key;
    std::map<std::string, std::size_t> shipped;
    // Walks the whole layout table, which also holds keys of other panels, so the first step is to
    // sort those out.
    layout().for_each([&](const Value& k, const Value&) {
        const std::string key = k.str();
        // Keys of other families are passed over without a check. Only within these families is an
        // unlisted key a failure.
        if (!event_families().count(family_of(key))) return;
        // An EXPECT and not an ASSERT, so that one run names every unexpected key.
        EXPECT_TRUE(expected.count(key)) << "unexpected key " << key;
        // The loop does not stop at the first match, because groups overlap:
        // everydayActive_id_size counts for daily activeness and for the daily task ids.
        for (const Group& g : groups())
            if (in_group(g, key)) ++shipped[g.name];
    });
    // Runs once the table has been walked in full, as the shipped counts are complete only then.
    for (const Group& g : groups()) {
        std::size_t listed = 0;
        // Counted with in_group as well, so both sides use the same rule for what belongs to a
        // group.
        for (const std::string& key : expected) listed += in_group(g, key) ? 1 : 0;
        // Indexing the map creates a 0 for a group that no shipped key matched, so a vanished
        // group fails with 0 against its number.
        EXPECT_EQ(shipped[g.name], g.entries) << g.name;
        // If only this line fails, the rows above are off; if only the line before fails, the
        // shipped table is.
        EXPECT_EQ(listed, g.entries) << g.name;
    }
}

// Covers the absent keys listed by hand, the dashes of gift_pieces, the first number past each
// slot run and the missing places of the dungeon notice. This catches keys that a mere lookup of
// the expected ones would not notice.
TEST_F(ShippedEventLayout, KeysThesePanelsLackAreAbsent) {
    // Every name is tried exactly as written, so each entry must be a full key with its suffix.
    for (const char* key : event_absent_keys()) EXPECT_FALSE(has(key)) << key;
    // a dash of the gift panels' table: the family lacks the piece under any value
    for (const Piece& p : gift_pieces())
        for (int f = 0; f < 6; ++f) {
            // A dash in one row is not enough to call the piece absent, since another row with the
            // same suffix may grant it to the family.
            bool any = false;
            // Looks through all rows with this suffix. For .button.getreward and timelimitgift the
            // first row has a dash but the second a 1, so any becomes true and nothing is claimed
            // absent.
            for (const Piece& q : gift_pieces()) any = any || (std::string(q.suffix) == p.suffix && q.families[f] == '1');
            // Only families that no row marks get here, for example everydayfirstcharge with
            // .label.bingqie.
            if (!any) {
                EXPECT_FALSE(has(std::string(kGiftFamilies[f]) + p.suffix)) << kGiftFamilies[f] << p.suffix;
            }
        }
    // This and the next key are dashes of gift_pieces too. Named directly, they stay checked even
    // if a row of that table is edited.
    EXPECT_FALSE(has("everydayfirstcharge.label.huode"));
    EXPECT_FALSE(has("onlinegift.label.qinaidewanjia"));
    // Slots start at 0, so the count itself is the first free number: firstcharge has item0 to
    // item7 and must not have item8.
    for (const auto& [family, count] : gift_slots()) EXPECT_FALSE(has(family + ".sprite.item" + n(count))) << family;
    // no key of the dungeon notice holds a place
    layout().for_each([](const Value& k, const Value&) {
        // Keys that do not begin with copynotify leave the lambda at the next step; the return
        // ends only this visit, not the walk.
        const std::string key = k.str();
        if (key.rfind("copynotify", 0) != 0) return;
        // The length test comes first because size() - 2 would wrap around for a shorter key and
        // compare would throw. The last two characters are compared, so .x and .y are caught after
        // any name.
        EXPECT_TRUE(key.size() < 2 || (key.compare(key.size() - 2, 2, ".x") != 0 && key.compare(key.size() - 2, 2, ".y") != 0))
            << key;
    });
}

// Every display text of these panels is a text.get call with "layout_" + its key, and every entry
// stands in the sorted body of the module text.
TEST_F(ShippedEventLayout, DisplayTextsFollowTheBodyRuleOfTheModuleText) {
    // The file is read as text because the order of its entries, which the rule is about, is a
    // matter of the written module and not of the loaded table.
    const std::string text = read_file(shipped_content() / "layout" / "layout.tbl");
    const std::vector<std::string> keys = module_keys(text);
    // The body ends with the key zszb_contentid, which is searched for by name so that entries
    // written after the body do not shift the end.
    const auto body_end = std::find(keys.begin(), keys.end(), "zszb_contentid");
    // Must stop the test on failure, as the next step goes one past this position, which is not
    // allowed from end().
    ASSERT_NE(body_end, keys.end());
    // The first key of the module is left out, and the + 1 at the end takes in zszb_contentid
    // itself, since the range excludes its last position.
    const std::set<std::string> body(keys.begin() + 1, body_end + 1);
    for (const Expect& e : event_expected()) {
        SCOPED_TRACE(e.key);
        // This asks only for membership between the two borders; the order inside the body is not
        // compared here.
        EXPECT_TRUE(body.count(e.key)) << "not in the sorted body";
        check_written(text, e);
    }
    // The page labels of the investment and carnival lists are literal values and do not come from
    // a text lookup.
    EXPECT_EQ(layout().get(Value("investplan.label.page")), Value("1/1"));
    EXPECT_EQ(layout().get(Value("openactivity.label.page")), Value("1/1"));
    // The alert's page label is a display text. Its loaded value must differ from its own text
    // key, so a lookup that merely handed the key back would fail here.
    EXPECT_NE(layout().get(Value("openactivity.alert.label.page")), Value("layout_openactivity.alert.label.page"));
}

// ---- lists, counts and places ------------------------------------------------------------------

TEST_F(ShippedEventLayout, ThePathRunsItsSegmentsFromTheStartPoint) {
    // Numbers in the table are read as doubles, so the count is cast before it serves as a loop
    // bound.
    const int steps = static_cast<int>(num("activity_emigrated_mapstep"));
    // Stops here if the count is different, because the sums below hold only for these five
    // segments.
    ASSERT_EQ(steps, 5);
    // The key patterns are taken from the shipped table and not written out, so the test follows
    // the templates as a user of the table would.
    const std::string count = layout().get(Value("activity_emigrated_mapcount")).str();
    const std::string direction = layout().get(Value("activity_emigrated_mapdirection")).str();
    // Traced by hand: right 3, down 6, right 9, up 11, left 7. That gives 36 cells, dx = 3 + 9 - 7
    // = 5 and dy = -6 + 11 = 5.
    int cells = 0, dx = 0, dy = 0;
    for (int i = 1; i <= steps; ++i) {
        // Segment numbers start at 1: for i = 4 the count key is activity_emigrated_mapcount4 and
        // its value 11.
        const int c = static_cast<int>(num(format_key(count, {i})));
        const std::string d = layout().get(Value(format_key(direction, {i}))).str();
        cells += c;
        // The four words must match exactly. Any other word is reported as a failure and moves
        // neither dx nor dy, while its cells are still counted.
        if (d == "right") dx += c;
        else if (d == "left") dx -= c;
        else if (d == "up") dy += c;
        else if (d == "down") dy -= c;
        else ADD_FAILURE() << "direction " << d;
    }
    // The total alone would not notice two swapped directions, so the net shift in x and y is
    // checked as well.
    EXPECT_EQ(cells, 36);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 5) << "up is a growing y";
    // The run must end where the step count says. A sixth segment would otherwise go unused
    // without any sign of it.
    EXPECT_FALSE(has(format_key(count, {steps + 1})));
    EXPECT_FALSE(has(format_key(direction, {steps + 1})));
    // The start lies left of zero, so the minus sign is part of the value. The sums above are in
    // cells and are not added to this point.
    EXPECT_EQ(num("activity_emigrated_mapstart.x"), -9);
    EXPECT_EQ(num("activity_emigrated_mapstart.y"), 213);
}

// Checks that a template key holds its own name followed by %d, that each number of its run exists
// with the right type, and that the run has no neighbour at either end.
TEST_F(ShippedEventLayout, TemplatesNameTheirRuns) {
    // The kind only decides between number and text below; img, text and plain are all expected to
    // be strings.
    const struct {
        const char* templ;
        int first, last;
        const char* kind;
    } runs[] = {{"activity_emigrated_case", 1, 10, "img"},
                {"activity_emigrated_roll", 1, 6, "img"},
                {"activity_emigrated_name", 1, 3, "text"},
                {"activity_emigrated_mapcount", 1, 5, "num"},
                {"activity_emigrated_mapdirection", 1, 5, "plain"},
                {"everyday_Reward_Number", 1, 4, "text"}};
    // The trace names the template, since the messages inside the loop print only the number.
    for (const auto& run : runs) {
        SCOPED_TRACE(run.templ);
        // From here on the keys are built from this shipped pattern, so a wrong template also
        // makes the number checks fail.
        const std::string pattern = layout().get(Value(run.templ)).str();
        EXPECT_EQ(pattern, std::string(run.templ) + "%d");
        for (int i = run.first; i <= run.last; ++i) {
            const Value v = layout().get(Value(format_key(pattern, {i})));
            // Only activity_emigrated_mapcount has numbers. Its neighbour
            // activity_emigrated_mapdirection holds words and so takes the text branch.
            EXPECT_TRUE(std::string(run.kind) == "num" ? v.is_number() : v.is_text()) << i;
        }
        // All six runs start at 1, so this asks for number 0, which would exist if a run were
        // counted from zero.
        EXPECT_FALSE(has(format_key(pattern, {run.first - 1})));
        EXPECT_FALSE(has(format_key(pattern, {run.last + 1})));
    }
    // Number 10 proves that the pattern works with two digits; its picture is spelled ceishen,
    // unlike the other nine with caishen.
    EXPECT_EQ(layout().get(Value(format_key("activity_emigrated_case%d", {10}))), Value("btn_img_ceishenzhongdian_.png"));
    EXPECT_EQ(layout().get(Value(format_key("activity_emigrated_case%d", {1}))), Value("btn_img_caishenrenwu_.png"));
    // The place hangs on the unnumbered name, so all six faces share it.
    // activity_emigrated_roll.x, without _pos, is listed as absent.
    EXPECT_TRUE(layout().get(Value("activity_emigrated_roll_pos.x")).is_number());
    EXPECT_TRUE(layout().get(Value("activity_emigrated_roll_pos.y")).is_number());
    // the count of the reward rows is the panel's own key
    EXPECT_EQ(num("everydayactive_size"), 4);
}

// Ties each stored count or size to the thing it describes: ids to their range, rows to the frame
// that holds them, and cells to the table they are laid out in.
TEST_F(ShippedEventLayout, CountsStandBesideTheRunsTheyCount) {
    // the daily-task ids: 15 named ids in a range of 18
    const double begin = num("everydayActive_id_Begin"), end = num("everydayActive_id_End");
    // Both ends belong to the range, hence the + 1: 20018 - 20001 + 1 = 18.
    EXPECT_EQ(end - begin + 1, 18);
    std::set<double> named;
    // Collects the ids from the shipped table and not from the rows above, so an id added to the
    // table is seen here at once.
    layout().for_each([&](const Value& k, const Value& v) {
        const std::string key = k.str();
        // Begin, End and size share the prefix but are not task ids. Left in, Begin and End would
        // repeat 20001 and 20018, and size would fall outside the range.
        if (key.rfind("everydayActive_id_", 0) != 0 || key == "everydayActive_id_Begin" ||
            key == "everydayActive_id_End" || key == "everydayActive_id_size")
            return;
        // The ASSERT leaves only the lambda, so a wrong entry is skipped and the walk goes on with
        // the next one.
        ASSERT_TRUE(v.is_number()) << key;
        EXPECT_TRUE(v.number() >= begin && v.number() <= end) << key;
        // insert returns false for an id already seen, which would mean that two names share one
        // task.
        EXPECT_TRUE(named.insert(v.number()).second) << key << " repeats an id";
    });
    // Compared with the stored size and then with the fixed 15, so a change made to the table and
    // its size together is noticed too.
    EXPECT_EQ(static_cast<double>(named.size()), num("everydayActive_id_size"));
    EXPECT_EQ(named.size(), 15u);
    // The set is sorted, so its first and last elements are the smallest and largest id. Both ends
    // of the range must be named ids, while gaps inside it are allowed.
    EXPECT_EQ(*named.begin(), begin);
    EXPECT_EQ(*named.rbegin(), end);
    // the rebate rows: a frame of three rows
    EXPECT_EQ(num("feedback_size") * num("feedback_cell.h"), num("feedBack.frame.bg.h"));
    // cells to a page: as many whole spans as the table's width holds
    EXPECT_EQ(std::floor(num("investplan.frame.table.w") / num("investplan.frame.span.w")), 3);
    // 770 / 154 is exactly 5, so a table even one unit narrower would hold only 4. The investment
    // table has a little room, with 588 against 3 * 195 = 585.
    EXPECT_EQ(std::floor(num("openactivity.frame.table.w") / num("openactivity.frame.span.w")), 5);
    // Holds for the investment plan alone, 200 against 200; the carnival's table is 380 high and
    // its span 370.
    EXPECT_EQ(num("investplan.frame.span.h"), num("investplan.frame.table.h")) << "one row of cells";
}

// Places given relative to each other: rows, spacings, shared places and stacked frames.
TEST_F(ShippedEventLayout, PlacesKeepTheRelationsGiven) {
    // The helpers x and y read a coordinate by adding its suffix to the base name. They suit
    // widgets with .x and .y, not those whose place is under _pos.
    auto x = [](const std::string& k) { return num(k + ".x"); };
    auto y = [](const std::string& k) { return num(k + ".y"); };
    // a row of slots: one y, x growing by the step when a step is given
    auto row = [&](const std::string& base, int first, int last, double step) {
        // The trace shows the first slot of the row, because the messages inside give only the
        // index.
        SCOPED_TRACE(base + n(first));
        // Starts at the second slot and compares backwards, so a row of one slot, such as the
        // first row of firstcharge, passes without any check.
        for (int i = first + 1; i <= last; ++i) {
            EXPECT_EQ(y(base + n(i)), y(base + n(first))) << i;
            // A step of 0 means that no even spacing is claimed; then x only has to grow from slot
            // to slot.
            if (step > 0) {
                // The difference between neighbours is checked, not the absolute x, so a row moved
                // as a whole still passes. Where the start matters, it is checked apart.
                EXPECT_EQ(x(base + n(i)) - x(base + n(i - 1)), step) << i;
            } else {
                // Strictly greater, so two slots at the same place fail even where the spacing is
                // free.
                EXPECT_GT(x(base + n(i)), x(base + n(i - 1))) << i;
            }
        }
    };
    // A larger y is higher on the screen, so the upper widget must have the greater value. Only
    // the order is checked, not the distance.
    auto below = [&](const std::string& upper, const std::string& lower) {
        EXPECT_GT(y(upper), y(lower)) << upper << " over " << lower;
    };
    // Both coordinates must be equal; sizes and anchors are not compared.
    auto same_place = [&](const std::string& a, const std::string& b) {
        EXPECT_EQ(x(a), x(b)) << a << " and " << b;
        EXPECT_EQ(y(a), y(b)) << a << " and " << b;
    };

    // daily salary
    row("everydaysalary.sprite.weekday", 0, 6, 60);
    // Fixes the start of the row, which the step check leaves open; together they place the
    // weekdays at 80, 140 and so on up to 440.
    EXPECT_EQ(x("everydaysalary.sprite.weekday0"), 80);
    // With the start below, the five sign buttons stand at 60, 150, 240, 330 and 420.
    row("everydaysalary.button.sign", 0, 4, 90);
    EXPECT_EQ(x("everydaysalary.button.sign0"), 60);
    row("everydaysalary.sprite.item", 0, 5, 75);
    // Together with the step of 75 this puts slot 4 at x = 320 and slot 5 at 395, the columns that
    // the second row reuses.
    EXPECT_EQ(x("everydaysalary.sprite.item0"), 20);
    // The second row is a separate call, because its y differs from that of slots 0 to 5.
    row("everydaysalary.sprite.item", 6, 7, 0);
    // The second row has only two slots, under the last two of the first: 6 under 4 and 7 under 5,
    // hence i - 2.
    for (int i : {6, 7}) {
        EXPECT_EQ(x("everydaysalary.sprite.item" + n(i)), x("everydaysalary.sprite.item" + n(i - 2)));
        below("everydaysalary.sprite.item" + n(i - 2), "everydaysalary.sprite.item" + n(i));
    }
    // The word picture stands on the second row's side, left of slot 6 and lower than the first
    // row.
    EXPECT_LT(x("everydaysalary.sprite.ewailingqu"), x("everydaysalary.sprite.item6"));
    below("everydaysalary.sprite.item0", "everydaysalary.sprite.ewailingqu");
    // Together with the next check this orders the three tiers by day from top to bottom.
    below("everydaysalary.label.open1", "everydaysalary.label.open22");
    below("everydaysalary.label.open22", "everydaysalary.label.open43");

    // daily activeness: the bar's two sprites at one point; the plain money style is the cell's
    same_place("everydayactive.sprite.happinessbkg", "everydayactive.sprite.happinessbar");
    for (const char* s : {".anchor.x", ".anchor.y", ".r", ".g", ".b", ".size", ".x", ".y"})
        EXPECT_EQ(num(std::string("everydayactive.label.money") + s), num(std::string("everydayactive.cell.label.money") + s)) << s;
    // The left header strip has to be as wide as the frame it goes with, 335 for both.
    EXPECT_EQ(num("everydayactive_frame_left.w"), num("everydayactive.frame.bg1.w"));
    // A reward row fills the whole width of its frame, 435. Widening one without the other breaks
    // this.
    EXPECT_EQ(num("everyday_Reward_cell.w"), num("everydayactive.frame.bg4.w"));

    // stacked frames: each one's top is the bottom of the one above
    auto stacked = [&](const std::vector<std::string>& top_down, const char* pos, const char* size) {
        // y is the lower edge of a frame, so y plus height is its top. With heights 42 and 378,
        // bg1's y + 378 must equal bg0's y; the upper frame's own height plays no part.
        for (std::size_t i = 1; i < top_down.size(); ++i)
            EXPECT_EQ(num(top_down[i] + pos + ".y") + num(top_down[i] + size + ".h"), num(top_down[i - 1] + pos + ".y"))
                << top_down[i] << " under " << top_down[i - 1];
    };
    // Empty strings for pos and size give the plain keys .y and .h.
    stacked({"everydayactive.frame.bg0", "everydayactive.frame.bg1"}, "", "");
    stacked({"everydayactive.frame.bg2", "everydayactive.frame.bg3", "everydayactive.frame.bg4"}, "", "");
    // The dice board keeps places and sizes under other names, so these arguments build
    // activity_emigrated_border2_pos.y and activity_emigrated_border2_size.h.
    stacked({"activity_emigrated_border1", "activity_emigrated_border2"}, "_pos", "_size");
    // The rows leave the heights of border3 and border5 open; this chain is what ties the height
    // of border5 to the frames around it.
    stacked({"activity_emigrated_border3", "activity_emigrated_border4", "activity_emigrated_border5",
             "activity_emigrated_border6"}, "_pos", "_size");

    // the gift panels' reward slots, top row first
    const struct {
        // Also the start of the key, to which ".sprite.item" and the number are added.
        const char* family;
        // The slots in each row. Their sum should be the family's number in gift_slots, since
        // slots past the sum would not be looked at here.
        std::vector<int> rows;
        // Spacing passed on to the row check, where 0 means only that x must grow.
        double step;
        // Only valid when a lower row is no longer than the row above it, as each slot looks back
        // by the length of that upper row. addupcharge has 4 over 5 and so leaves it false.
        bool columns;  // each slot of a lower row under the slot of the row above
    } gifts[] = {{"firstcharge", {1, 3, 4}, 0, false},   {"everydayfirstcharge", {2, 3}, 0, false},
                 {"addupcharge", {4, 5}, 85, false},     {"monthgift", {4, 4}, 0, true},
                 {"timelimitgift", {5}, 0, false},       {"onlinegift", {6, 6}, 100, true}};
    for (const auto& gift : gifts) {
        SCOPED_TRACE(gift.family);
        const std::string base = std::string(gift.family) + ".sprite.item";
        // Numbering runs on through the rows, so first carries the start of the next row from one
        // pass to the next.
        int first = 0;
        for (std::size_t r = 0; r < gift.rows.size(); ++r) {
            // For monthgift with rows of 4 and 4, the first pass covers slots 0 to 3 and the
            // second 4 to 7.
            const int last = first + gift.rows[r] - 1;
            // Has to pass for both rows before the single comparison below can speak for whole
            // rows.
            row(base, first, last, gift.step);
            if (r > 0) {
                // One pair is enough: the last slot of the upper row against the first of this
                // one, as all slots within a row share one y.
                below(base + n(first - 1), base + n(first));
            }
            if (r > 0 && gift.columns) {
                // Going back by the length of the upper row finds the slot above: in onlinegift
                // slot 6 is compared with slot 0 and slot 11 with slot 5.
                for (int i = first; i <= last; ++i) EXPECT_EQ(x(base + n(i)), x(base + n(i - gift.rows[r - 1]))) << i;
            }
            first = last + 1;
        }
    }
    // The title word lies on its background strip, so both must be moved together. The same holds
    // for the monthly gift in the next check.
    same_place("everydayfirstcharge.sprite.meiri", "everydayfirstcharge.sprite.titlebg");
    same_place("monthgift.sprite.nmonth", "monthgift.sprite.titlebg");

    // the spending draw: two rows of four, and the confirm button where the detail button was
    row("consumedraw.sprite.reward", 0, 3, 0);
    // Slots 4 to 7 are checked as their own row, because their y is not that of slots 0 to 3.
    row("consumedraw.sprite.reward", 4, 7, 0);
    for (int i = 4; i <= 7; ++i) {
        // Fixes the columns: slot 4 stands under 0 and slot 7 under 3, while the spacing between
        // columns stays free.
        EXPECT_EQ(x("consumedraw.sprite.reward" + n(i)), x("consumedraw.sprite.reward" + n(i - 4)));
        below("consumedraw.sprite.reward" + n(i - 4), "consumedraw.sprite.reward" + n(i));
    }
    // The button that opens the details and the one that confirms them share a place, though they
    // belong to different parts of the panel.
    same_place("consumedraw.detail.button.ok", "consumedraw.button.lookdetail");

    // the carnival cell: the three jobs downwards, the upper part over the lower
    below("openactivity.cell.label.zhanshi", "openactivity.cell.label.fashi");
    // With the line before, this gives the order zhanshi, fashi, daoshi from top to bottom.
    below("openactivity.cell.label.fashi", "openactivity.cell.label.daoshi");
    // Only the lower edges are compared, so this does not demand that the two frames touch.
    below("openactivity.cell.frame0", "openactivity.cell.frame1");
}

// ---- the content records the panels stand for --------------------------------------------------

TEST_F(ShippedEventLayout, PanelsAgreeWithTheContentTheyShow) {
    // Each block below takes one content table and compares it with the keys that show it. The
    // traces name the pair, because many of the checks look alike.
    const Table& t = layout();
    // Counts how many numbered keys follow each other from first on and stops at the first gap.
    // For everydaysalary.button.sign%d from 0 it finds 0 to 4 and returns 5; a key beyond a gap is
    // not seen.
    auto count_of = [&](const std::string& pattern, int first) {
        int i = first;
        while (has(format_key(pattern, {i}))) ++i;
        // Subtracting first makes the result a count, whether a run starts at 0 or at 1.
        return i - first;
    };
    // The reward list of one gdActivityGift record, one entry for each stage.
    auto stages = [&](int record) { return at(g("gdActivityGift"), {record, "rewards"}); };
    // Collects the datax of each stage in list order, so the comparison below covers the number of
    // stages, their values and their order at once.
    auto thresholds = [&](int record) {
        std::vector<double> out;
        const Value list = stages(record);
        // Table lists count from 1, hence the start at 1 and the <= in the condition. The index is
        // made a double because the table's keys are numbers of that type.
        for (std::size_t i = 1; i <= length(list); ++i) out.push_back(at(list, {static_cast<double>(i), "datax"}).number());
        return out;
    };

    {
        SCOPED_TRACE("the dice board and gdEmigrated");
        const Value events = g("gdEmigrated");
        // These patterns are literals; TemplatesNameTheirRuns has already tied them to the shipped
        // template keys.
        const int kinds = count_of("activity_emigrated_case%d", 1);
        const int stage_names = count_of("activity_emigrated_name%d", 1);
        // Both counts set the range of the loop below, so a wrong one ends the test here and does
        // not lead to misleading failures.
        ASSERT_EQ(kinds, 10) << "nine event kinds and the end point";
        ASSERT_EQ(stage_names, 3);
        // The end point has no event record, so one kind is taken off and the three stage names
        // are added: 10 - 1 + 3 = 12 records.
        for (int k = 1; k <= kinds - 1 + stage_names; ++k) {
            SCOPED_TRACE(k);
            const Value e = at(events, {k});
            // Must stop on a missing record, as the fields read next would have nothing to come
            // from.
            ASSERT_TRUE(e.is_table()) << "event record " << k;
            EXPECT_TRUE(at(e, {"name"}).is_text());
            EXPECT_TRUE(at(e, {"content"}).is_text());
            // Adds up the probability of the record's numbered entries, which must be exactly 100
            // in every one of the twelve records.
            double sum = 0;
            for (std::size_t i = 1; i <= length(e); ++i) sum += at(e, {static_cast<double>(i), "probability"}).number();
            EXPECT_EQ(sum, 100);
        }
        // 10 + 3 = 13 is the first number past the records, so it must be nil.
        EXPECT_TRUE(at(events, {kinds + stage_names}).is_nil()) << "records 1 to 12 only";
        EXPECT_EQ(at(g("gdGame"), {"emigrateAddCountCost"}), Value(5));
    }
    {
        SCOPED_TRACE("the gift panels and gdActivityGift");
        const struct {
            // Used only in the trace; the link to the panel's keys is made by the separate checks
            // after the loop.
            const char* panel;
            // The position in gdActivityGift, which must also be the record's own id. It jumps
            // from 7 to 17 for daily activeness.
            int record;
            // The expected datax of each stage from first to last; the number of values is also
            // the expected number of stages.
            std::vector<double> thresholds;
        } gifts[] = {{"firstcharge", 1, {1}},
                     {"everydayfirstcharge", 2, {1}},
                     {"addupcharge", 3, {500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 300000, 500000, 1000000,
                                         2000000, 5000000}},
                     {"monthgift", 4, {100}},
                     {"timelimitgift", 5, {68}},
                     {"onlinegift", 6, {1, 3, 6, 15, 30}},
                     {"everydaysalary", 7, {2, 5, 10, 17, 26}},
                     {"everydayactive", 17, {10, 40, 70, 100}}};
        for (const auto& gift : gifts) {
            SCOPED_TRACE(gift.panel);
            // Index and id must agree, so a record can be found by either.
            EXPECT_EQ(at(g("gdActivityGift"), {gift.record, "id"}), Value(gift.record));
            // Compares whole vectors, so an extra stage fails just as a changed value does.
            EXPECT_EQ(thresholds(gift.record), gift.thresholds);
            // Each stage names an item by iid, and that item must have a record in gdItems.
            for (std::size_t i = 1; i <= length(stages(gift.record)); ++i)
                EXPECT_TRUE(at(g("gdItems"), {at(stages(gift.record), {static_cast<double>(i), "iid"})}).is_table()) << i;
        }
        // the word pictures give the amounts of the monthly and the time-limited gift
        EXPECT_EQ(t.get(Value("monthgift.sprite.jine")), Value("word_" + number_text(thresholds(4)[0]) + "yuanbao.png"));
        // The picture's name is built from the first threshold: 68 gives word_68yuanbao.png.
        // Changing the amount in the content without a new picture fails here, as it does for the
        // monthly gift's 100.
        EXPECT_EQ(t.get(Value("timelimitgift.sprite.jine")), Value("word_" + number_text(thresholds(5)[0]) + "yuanbao.png"));
        EXPECT_EQ(at(stages(5), {1, "datay"}), Value(24));
        // one sign button a weekly-salary stage, one reward row a daily-activeness stage
        EXPECT_EQ(static_cast<std::size_t>(count_of("everydaysalary.button.sign%d", 0)), length(stages(7)));
        // This run starts at 1 and the sign buttons at 0, so the first number passed to count_of
        // differs. Here the pattern comes from the table itself.
        EXPECT_EQ(static_cast<std::size_t>(count_of(t.get(Value("everyday_Reward_Number")).str(), 1)), length(stages(17)));
        // The stored size must follow the stages as well, so a fifth stage needs a new number text
        // and a new size.
        EXPECT_EQ(num("everydayactive_size"), static_cast<double>(length(stages(17))));
        // The item id is passed on as it is stored in the table, without a conversion.
        EXPECT_TRUE(at(g("gdItems"), {t.get(Value("addupcharge.value.panlongbaoxiang.sid"))}).is_table());
    }
    // Worked out once outside the blocks, since each of the next two needs one of these numbers
    // for its pages.
    const double invest_per_page = std::floor(num("investplan.frame.table.w") / num("investplan.frame.span.w"));
    const double days_per_page = std::floor(num("openactivity.frame.table.w") / num("openactivity.frame.span.w"));
    {
        SCOPED_TRACE("the investment plan and gdInvestPlan");
        const Value plan = g("gdInvestPlan");
        // Stops here on another length, because the page count is meant for 15 records.
        ASSERT_EQ(length(plan), 15u);
        // Rounded up so that a partly filled last page would count too: 15 / 3 = 5 pages, all
        // full.
        EXPECT_EQ(std::ceil(static_cast<double>(length(plan)) / invest_per_page), 5) << "pages";
        // The pattern ends in .x because the two reward sprites have no value under their bare
        // keys; without it the count would be 0.
        EXPECT_EQ(count_of("investplan.cell.sprite.reward%d.x", 0), 2) << "two rewards a return";
        for (std::size_t i = 1; i <= length(plan); ++i) {
            SCOPED_TRACE(i);
            const Value r = at(plan, {static_cast<double>(i)});
            // Ids follow the position without gaps, from 1 to 15.
            EXPECT_EQ(at(r, {"id"}), Value(static_cast<double>(i)));
            for (const char* f : {"item1", "count1", "item2", "count2"}) EXPECT_TRUE(at(r, {f}).is_number()) << f;
            for (const char* f : {"itemname1", "itemname2"}) EXPECT_TRUE(at(r, {f}).is_text()) << f;
            // A third item would have no sprite to show it, as the cell has only reward0 and
            // reward1.
            EXPECT_TRUE(at(r, {"item3"}).is_nil());
        }
    }
    {
        SCOPED_TRACE("the carnival and gdOpenActivitys");
        const Value days = g("gdOpenActivitys");
        // Ten days at five to a page give the two pages checked next.
        ASSERT_EQ(length(days), 10u);
        EXPECT_EQ(std::ceil(static_cast<double>(length(days)) / days_per_page), 2) << "pages";
        for (std::size_t d = 1; d <= length(days); ++d) {
            SCOPED_TRACE(d);
            const Value day = at(days, {static_cast<double>(d)});
            // The day number is both the position and the id.
            EXPECT_EQ(at(day, {"id"}), Value(static_cast<double>(d)));
            EXPECT_TRUE(at(day, {"title"}).is_text());
            EXPECT_TRUE(at(day, {"rewardinfo"}).is_text());
            EXPECT_TRUE(at(day, {"normalreward"}).is_table());
            EXPECT_TRUE(at(day, {"specialreward"}).is_table());
            const Value page = at(day, {"activityinfo"});
            // The page ids run downwards from the day: day 1 has -7 and day 10 has -16. The id -6
            // before them belongs to the investment plan.
            EXPECT_EQ(page, Value(-6.0 - static_cast<double>(d)));
            // Looks the page up by its negative id and expects it to state that same id, so a
            // reference to a missing page fails.
            EXPECT_EQ(at(g("gdBigContent"), {page, "id"}), page) << "description page";
        }
    }
    {
        SCOPED_TRACE("description pages and gdBigContent");
        for (const char* key : {"investplan.label.info.tag", "consumedraw.detail.label.rule.tag",
                                "consumedraw.detail.label.multiplying.tag"}) {
            // Taken as a table value and not through num, because the same value serves as the
            // lookup key below.
            const Value page = t.get(Value(key));
            // The next line reads the number out of the value, so another type must end the test
            // first.
            ASSERT_TRUE(page.is_number()) << key;
            // The description pages that these panels use have ids below zero.
            EXPECT_LT(page.number(), 0) << key;
            EXPECT_EQ(at(g("gdBigContent"), {page, "id"}), page) << key;
            // Also requires the page to have some text, which the id check alone would not show.
            EXPECT_GT(length(at(g("gdBigContent"), {page, "text"})), 0u) << key;
        }
        EXPECT_EQ(num("investplan.label.info.tag"), -6);
        EXPECT_EQ(num("consumedraw.detail.label.rule.tag"), -7);
        // The rule text of the spending draw and the first carnival day use the same page, -7, so
        // editing that page changes both panels.
        EXPECT_EQ(at(g("gdOpenActivitys"), {1, "activityinfo"}), t.get(Value("consumedraw.detail.label.rule.tag")));
    }
    {
        SCOPED_TRACE("the salary tiers and gdGame.weekflee");
        // Gathers the days from the keys that exist. As the loop counts upwards the list is
        // sorted, and an extra tier up to day 100 makes it longer than the bands.
        std::vector<int> tiers;
        for (int day = 0; day <= 100; ++day)
            if (has("everydaysalary.label.open" + n(day))) tiers.push_back(day);
        const Value bands = at(g("gdGame"), {"weekflee"});
        // Tiers and bands are matched by position below, so the numbers must be equal before going
        // on.
        ASSERT_EQ(tiers.size(), length(bands));
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            SCOPED_TRACE(tiers[i]);
            // Each tier must have its reward text beside the label, the pair that
            // salary_activeness_panels lists.
            EXPECT_TRUE(has("everydaysalary.label.open" + n(tiers[i]) + ".reward"));
            // tiers counts from 0 and the bands from 1, so index i reads the band before the
            // current one. That band's opentime is its last day: tier 22 needs an opentime of 21
            // in band 1. The first band has none before it and starts at day 1.
            const double start = i == 0 ? 1 : at(bands, {static_cast<double>(i), "opentime"}).number() + 1;
            EXPECT_EQ(tiers[i], start) << "the first day of band " << i + 1;
            // Asks the game's own function for the first day of the band. It returns the coupon,
            // the honor and the band's number, in that order.
            const Values band = layer->rt->call("gdGame.getWeekfleeData", {Value(tiers[i])});
            // The three results are read by index next, so their number has to be right first.
            ASSERT_EQ(band.size(), 3u);
            // The band number counts from 1, so tier index 0 must give 1.
            EXPECT_EQ(band[2], Value(static_cast<double>(i + 1)));
            EXPECT_EQ(band[0], at(bands, {static_cast<double>(i + 1), "coupon"}));
            EXPECT_EQ(band[1], at(bands, {static_cast<double>(i + 1), "honor"}));
            // The day before the first tier would be day 0, which belongs to no band, so only
            // later tiers are checked.
            if (i > 0) {
                // Checks the other side of each border: day 21 must still be in band 1 and day 42
                // in band 2. With the check of the first day, this fixes the change to that exact
                // day.
                EXPECT_EQ(layer->rt->call("gdGame.getWeekfleeData", {Value(tiers[i] - 1)})[2], Value(static_cast<double>(i)));
            }
        }
    }
    {
        SCOPED_TRACE("the dungeon notice and gdCopyNotify");
        // the box shows one record: its name, recommended level and battle power on the three lines
        ASSERT_EQ(count_of("copynotify_tip_label%d", 1), 3);
        // Counted so that an empty table cannot pass, since the checks inside would then not run
        // at all.
        std::size_t records = 0;
        // The records are visited through their own keys because the ids start at 1000 or above
        // and do not form a list from 1.
        g("gdCopyNotify").table()->for_each([&](const Value& id, const Value& r) {
            SCOPED_TRACE(literal_text(id));
            ++records;
            // Leaves the lambda if the key is no number, as the next line reads it as one. The
            // record has been counted by then.
            ASSERT_TRUE(id.is_number());
            EXPECT_GE(id.number(), 1000);
            // The key of a record and its id field must be the same number.
            EXPECT_EQ(at(r, {"id"}), id);
            EXPECT_TRUE(at(r, {"copyName"}).is_text());
            EXPECT_TRUE(at(r, {"desc"}).is_text());
            // Three levels and values must be numbers; the name and description above must be
            // texts.
            for (const char* f : {"notify_lvl", "recommend_lvl", "recommendbattle"}) EXPECT_TRUE(at(r, {f}).is_number()) << f;
            // flygoal is an id in gdNPC, so each notice must lead to an NPC record that exists.
            EXPECT_TRUE(at(g("gdNPC"), {at(r, {"flygoal"})}).is_table()) << "flygoal";
        });
        // Asks only for at least one record; the number of notices may grow without a change here.
        EXPECT_GT(records, 0u);
    }
}

}  // namespace
}  // namespace gamelayer::testing
