// The main-screen and shared panels of the general layout table `layout`: the control pad, the top
// icon lists, the tip icons, the function menu and the role selection; the pet and mount pages; the
// bags, the stall's selling dialog, the decomposition panel and the soul stones; the pop-up dialogs
// and the operation menu; the settings panel; the character window and its titles; the revive
// dialog, the help assistant and the small panels. Their keys with kinds and values, the text keys of
// their display texts, the lists with their templates and counts, and the places they tie together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layout_widgets.hpp"
#include "support/fake_host.hpp"

namespace gamelayer::testing {
namespace {

// Holds a written copy of what these panels must have in the layout table and compares the two
// from both sides. The builders give compact Widget rows, one builder for each panel group;
// panel_parts collects them once, and all_panel_entries turns them into single Expect entries
// through expand. The first tests use these for kinds, values and surplus keys, the later ones
// read the table for counts, templates and distances. The last three tests do without the suite:
// they build the table with other texts or read the module as plain text.
std::string n(int i) { return std::to_string(i); }

// The normal image goes into a row's second part and the pressed one into its third, so the two
// strings are used as a pair. Fields in the third part are separated by blanks, which is why rows
// append to kCloseSel and kButtonSel with a leading blank.
const std::string kClose = "img=btn_n3_tuichu_.png", kCloseSel = ".sel=btn_n3_tuichu_sel.png";
const std::string kButton = "img=btn_n1_01.png", kButtonSel = ".sel=btn_n1_01_sel.png";

// ---- main interface, top icons and function menu -------------------------------------------------

std::vector<Widget> main_interface() {
    // A row is the key, what the key itself holds, and then its dotted fields. A dash in the
    // second part means that the key itself is absent and only its fields exist: main_ui.level is
    // no key, main_ui.level.x is one. A field with a number fixes that number, while a bare .x
    // only names the field. "tmpl=" marks a text with %d from which numbered keys are made.
    std::vector<Widget> rows = {
        {"main_ui.control_bkg", "img=control_bkg.png", ".x .y"},
        {"main_ui.control_button", "img=control_btn.png"},
        {"main_ui.control_circle", "img=control_circle.png"},
        {"main_ui.experience_bkg", "img=bg_jingyanzuidiceng.png", ".anchor.x=0 .anchor.y=0 .x=0 .y=0"},
        {"main_ui.experience_bar", "img=bg_jingyantiao.png", ".anchor.x=0 .anchor.y=0 .x=0 .y=0"},
        {"main_ui.experience_grid", "img=bg_jingyanfengetiao.png", ".anchor.x=0 .anchor.y=0 .x=0 .y=0"},
        {"main_ui.level", "-", ".x .y"}, {"main_ui.role_name", "-", ".x .y"}, {"main_ui.work", "-", ".x .y"},
        {"main_ui.mode.position", "-", ".x .y"},
        {"main_ui.skill.attack", "img=easy_attack.png", ".sel=easy_attack_sel.png .x=740 .y=60"},
        {"main_ui.skill.uparrow", "-", ".anchor.x=0 .anchor.y=0 .x .y"},
        {"main_ui.skill.downarrow", "-", ".anchor.x=1 .anchor.y=1 .x .y"},
        {"main_ui.skill_bkg", "img=bg_skill.png"},
        {"main_ui.skill_bkg_beginpos", "-", ".x=760 .y=370"},
        {"mian_leftmenu_pos", "-", ".x .y"}, {"mian_rightmenu_pos", "-", ".x .y"},
        {"left_arrow", "img=left_arrow.png", ".sel=left_arrow_sel.png .x .y"},
        {"right_arrow", "img=right_arrow.png", ".sel=right_arrow_sel.png .x .y"},
        {"top_bangzhu_", "tmpl=top_bangzhu_%d"},
        {"top_bangzhu_android", "tmpl=top_bangzhu_%d_android"},
        {"top_bangzhu_ios", "tmpl=top_bangzhu_%d_ios"},
        {"top_bangzhu_1", "plain=topicon_kuaisubaitan"}, {"top_bangzhu_2", "plain=topicon_suishenshangdian"},
        {"top_bangzhu_3", "plain=topicon_xiaozhushou"}, {"top_bangzhu_4", "plain=topicon_xitongshezhi"},
        {"top_bangzhu_5_android", "plain=topicon_lianxigm"}, {"top_bangzhu_6_android", "plain=topicon_youxiluntan"},
        {"top_bangzhu_5_ios", "plain=topicon_lianxiwomen"}, {"top_bangzhu_6_ios", "plain=topicon_lianxiwomen"},
        {"top_bangzhu_size", "num=6"}, {"top_bangzhu_size_android", "num=6"},
        {"top_bangzhu_size_ios", "num=5"}, {"top_bangzhu_size_local", "num=5"},
        {"top_fuli_", "tmpl=top_fuli_%d"},
        {"top_fuli_9", "plain"}, {"top_fuli_size", "num"},
        {"icon_tips", "tmpl=icon_tips%d"}, {"icon_tips_pos", "tmpl=icon_tips_pos%d"},
        {"icon_forgetreward", "img=btn_xitongjiangli.png"},
        {"ui_func.anniu", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png .h=44"},
        {"ui_func.arrowup.pos", "-", ".x=42 .y=471"}, {"ui_func.arrowdown.pos", "-", ".x=42 .y=9"},
        {"ui_func.bkg.size", "-", ".w=75 .h=431"}, {"ui_func.button.pos", "-", ".x=41 .y=435"},
        {"ui_func.funcsize", "-", ".w=715 .h=480"}, {"ui_func.leftmenu.pos", "-", ".x=0 .y=0"},
        {"ui_func.rightmenu.pos", "-", ".x=85 .y=0"}, {"ui_func.topbkg.pos", "-", ".x=85 .y=440"},
        {"ui_func.topbkg.size", "-", ".w=715 .h=40"}, {"ui_func.biaotilanmu", "img=bg_gongneng_03.png"},
        {"ui_func.gongnengdibang", "img=bg_gongneng_01.png"}, {"ui_func.zuidiceng", "img=bg_gongneng_03dise.png"},
        {"ui_func.tuichu", kClose, kCloseSel + " .pos.x=775 .pos.y=460"},
        {"ui_gameui_leftmenu_pos", "-", ".x=6 .y=360"}, {"ui_gameui_leftmenu_size", "-", ".w=166 .h=45"},
        {"ui_gameui_leftbutton_pos", "-", ".x=173 .y=360"}, {"ui_gameui_leftbutton_size", "-", ".w=25 .h=45"},
        {"ui_gameui_line_pos", "-", ".x .y"}, {"ui_gameui_tipsbutton_pos", "-", ".x .y"},
        {"select.bg", "img=bg.jpg", ".x=0.5 .y=0.5"},
        {"selectRolePanel_pos", "-", ".x=31 .y=23"}, {"selectRolePanel_size", "-", ".w=735 .h=431"},
        {"selectRolePanel_left_pos", "-", ".x=65 .y=23"}, {"selectRolePanel_right_pos", "-", ".x=455 .y=23"},
        {"selectRolePanel_left_btn", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png"},
        {"selectRolePanel_left_text1", "text", ".x .y"}, {"selectRolePanel_left_text2", "text", ".x .y"},
        {"selectRolePanel_close", kClose, kCloseSel + " .x .y"},
        {"login_choseserver", "text"},
        {"login_startgame", "img=btn_img_kaishiyouxi01.png", ".sel=btn_img_kaishiyouxi02.png"},
        {"login_checkVersion", "text"},
        {"ui.button", kButton, kButtonSel},
        {"ui.button.unable", "img=btn_n1_01_huise.png"},
        {"ui.common.bloodonhead", "img=blood_onhead.png"}, {"ui.common.bloodslot", "img=blood_slot.png"},
        {"ui.ghost.shadow", "img=label_shadow.png"}, {"ui.turn_jiantou", "img=label_common_up_arrow.png"},
        {"ui.liftunit.pos", "-", ".x=8 .y=8"},
        {"ui_item_lock", "img=btn_img_suoguang.png"},
        {"ui_item_number", "img=data-a/ui/common/word_wupinshuliang.png"},
        {"ui_panel_accountinfo", "img=bg_tips_02.png"},
        {"html.charactor.chinese", "text"}, {"html.charactor.enlish", "plain=A"},
    };
    // Each name gives two texts, one under open and one under close, so the loop adds six keys
    // such as main_ui.skill.openbanyue.
    for (const char* skill : {"banyue", "cisha", "lieyan"}) {
        rows.push_back({std::string("main_ui.skill.open") + skill, "text"});
        rows.push_back({std::string("main_ui.skill.close") + skill, "text"});
    }
    // The place in this array is the icon's number minus 1. The null pointer keeps place 9 and
    // gets no row in the loop; its key and top_fuli_size stand above without a value and are
    // checked by WelfareListRunsFromOneToFifteenWithoutGaps. Without the null pointer
    // danbichongzhi would slip from 10 to 9, and the names after it would slip too.
    const char* welfare[] = {"shouchonglibao", "meirishouchong", "leijichongzhi", "nyuelibao", "xianshidalibao",
                             "zaixianjiangli", "meirigongzi", "xiaofeichoujiang", nullptr, "danbichongzhi",
                             "shangxianguanzhu", "hefuhuikui", "xingyundazhuanpan", "facebookfriend",
                             "gototongbaoURL"};
    for (int i = 1; i <= 15; ++i)
        if (welfare[i - 1]) rows.push_back({"top_fuli_" + n(i), std::string("plain=topicon_") + welfare[i - 1]});
    // Here the place in the array is the number itself, since the tip icons count from 0. A name
    // may occur more than once: miao stands at 8, 10, 11 and 13. zhuangbeinaijiu at 5 and
    // zhuangbeinaijiu0 at 14 are two different images.
    const char* tips[] = {"jiahaoyou", "beiyaoqingjinruhanghui", "meiyoulingqudejiangli", "baishi", "shoutu",
                          "zhuangbeinaijiu", "yaopingbuzu", "wakuang", "miao", "kemiaohuodng", "miao", "miao",
                          "beibaoman", "miao", "zhuangbeinaijiu0", "zhuansheng", "meiyoulingqudejiangli",
                          "beibaoman", "yuanbaoshouru", "youjian"};
    for (int i = 0; i < 20; ++i) {
        // Number 3 becomes icon_tips3 with btn_tishi_baishi.png, and btn_tishi_baishi_sel.png as
        // its pressed image.
        const std::string image = std::string("btn_tishi_") + tips[i];
        rows.push_back({"icon_tips" + n(i), "img=" + image + ".png", ".sel=" + image + "_sel.png"});
    }
    // The places count from 1, unlike the icons, so the first entry is icon_tips_pos1. Three
    // places form the column at x 777 and three the column at 726; in both, y falls by 46 from one
    // row to the next.
    const int tip_places[6][2] = {{777, 358}, {777, 312}, {777, 266}, {726, 358}, {726, 312}, {726, 266}};
    for (int i = 0; i < 6; ++i)
        rows.push_back({"icon_tips_pos" + n(i + 1), "-", ".x=" + n(tip_places[i][0]) + " .y=" + n(tip_places[i][1])});
    // The name stands in both key and image: ui_func.juese shows btn_gongneng_juese.png. An entry
    // whose image is named differently needs a row of its own above.
    for (const char* f : {"juese", "hanghui", "hecheng", "huodong", "qianghua", "renwu", "rongyu", "shangcheng",
                          "shejiao", "shezhi", "vip", "designation"}) {
        const std::string image = std::string("btn_gongneng_") + f;
        rows.push_back({std::string("ui_func.") + f, "img=" + image + ".png", ".sel=" + image + "_sel.png"});
    }
    return rows;
}

// ---- pet and mount pages -------------------------------------------------------------------------

std::vector<Widget> pet_page() {
    // The texts here follow the default rule, by which the text key is "layout_" plus the widget's
    // key: ui_pet_hp looks up layout_ui_pet_hp. Places shared with the mount page, such as the
    // stage at 217, 260, are written out in both builders, and PetAndMountPagesShareTheirFrames
    // ties the stored values together, so they have to change together.
    std::vector<Widget> rows = {
        {"ui_pet_main", "img=bg_gongneng_02.png"}, {"ui_pet_main_pos", "-", ".x=9 .y=8"},
        {"ui_pet_main_size", "-", ".w=388 .h=430"},
        {"ui_pet_bkg", "img=bg_yuanpang.png", ".w=242 .h=112"}, {"ui_pet_bkg_pos", "-", ".x=217 .y=260"},
        {"ui_pet_title", "img=bg_01.png"}, {"ui_pet_title_pos", "-", ".x=218 .y=100"},
        {"ui_pet_name_pos", "-", ".x .y"},
        {"ui_pet_expboard", "img=bg_chongwujinyantiao_02.png"}, {"ui_pet_exppoint", "img=bg_chongwujinyantiao_01.png"},
        {"ui_pet_exp_pos", "-", ".x=92 .y=210"},
        {"ui_pet_fengetiao", "img=label_getiao1.png"}, {"ui_pet_fengetiao_pos", "-", ".x .y"},
        {"ui_pet_fengetiao_size", "-", ".w=400 .h=2"},
        {"ui_pet_hp", "text"}, {"ui_pet_hp_pos", "-", ".x .y"}, {"ui_pet_speed", "text"},
        {"ui_pet_speed_pos", "-", ".x .y"},
        {"ui_pet_huodeshuxing", "tmpl=ui_pet_huodeshuxing_%d"},
        {"ui_pet_jichu", "img=word_jichu.png"}, {"ui_pet_jinjie", "img=word_jinjie.png"},
        {"ui_pet_jipin", "img=word_jiping.png"}, {"ui_pet_jiantou", "img=label_tishijiantou.png"},
        {"ui_pet_button1", "img=btn_img_chongwu_shiqujinqian.png", ".sel=btn_img_chongwu_shiqujinqian_sel.png"},
        {"ui_pet_button2", "img=btn_img_chongwu_shiquwuping.png", ".sel=btn_img_chongwu_shiquwuping_sel.png"},
        {"ui_pet_button3", "img=btn_img_chongwu_baitang_.png", ".sel=btn_img_chongwu_baitang_sel.png"},
        {"ui_pet_button4", "img=btn_img_chongwu_gaojibaitang.png", ".sel=btn_img_chongwu_gaojibaitang_sel.png"},
        {"ui_pet_button1_pos", "-", ".x=59 .y=44"}, {"ui_pet_button2_pos", "-", ".x=163 .y=44"},
        {"ui_pet_button3_pos", "-", ".x=259 .y=44"}, {"ui_pet_button4_pos", "-", ".x=347 .y=44"},
        {"ui_pet_left_pos", "-", ".x=44 .y=310"}, {"ui_pet_right_pos", "-", ".x=372 .y=310"},
        {"ui_pet_leftbutton1_pos", "-", ".x .y"}, {"ui_pet_rightbutton1_pos", "-", ".x .y"},
        {"ui_pet_rightbutton3_pos", "-", ".x=55 .y"},
        {"ui_pet_onekeyshengji_pos", "-", ".x .y"}, {"ui_pet_zhuansheng_pos", "-", ".x .y"},
        {"ui_pet_btnzhuansheng_pos", "-", ".x .y"}, {"ui_pet_notice_pos", "-", ".x .y"},
        {"ui_pet_topbutton1", "img=btn_n1_001_.png", ".sel=btn_n1_001_sel.png"},
        {"ui_pet_topbutton2", kButton, kButtonSel + " .w=95 .h=48"},
        {"ui_pet_rongyu", "img=label_rongyu.png"}, {"ui_pet_rongyu_pos", "-", ".x .y"},
        {"ui_pet_rongyupeiyang", "text"}, {"ui_pet_rongyupeiyang_pos", "-", ".x .y"},
        {"ui_pet_yuanbao", "img=label_yuanbao.png"}, {"ui_pet_yuanbao_pos", "-", ".x .y"},
        {"ui_pet_yuanbaopeiyang", "text"}, {"ui_pet_yuanbaopeiyang_pos", "-", ".x .y"},
        {"ui_pet_xiangquan", "text"}, {"ui_pet_xiangquan_id", "num=40053"}, {"ui_pet_xiangquan_pos", "-", ".x .y"},
        {"ui_petadvance_bkg", "img=bg_tips_02.png"},
        {"ui_petadvance_border", "img=bg_tips_01_2.png", ".w=553 .h=260 .x=5 .y=75"},
        {"ui_petadvance_title", "text"}, {"ui_petadvance_text", "text"},
        {"ui_petadvance_text1", "text", ".x=150 .y=290"}, {"ui_petadvance_text2", "text", ".x=400 .y=290"},
        {"ui_petadvance_cancel", "text"},
        {"ui_petspeattr_title", "text"}, {"ui_petspeattr_text", "text"}, {"ui_petspeattr_curjpsx", "text"},
        {"ui_petreborn_title", "text"}, {"ui.bagself.petskillname", "text"},
    };
    // The template ui_pet_huodeshuxing_%d counts from 0 and has five texts;
    // KeysThesePanelsLackAreAbsent asks that number 5 is missing.
    for (int i = 0; i <= 4; ++i) rows.push_back({"ui_pet_huodeshuxing_" + n(i), "text"});
    for (int i = 1; i <= 4; ++i) rows.push_back({"ui_pet_pButton" + n(i) + "_pos", "-", ".x .y"});
    // Texts 1 and 2 stand in the list above because they also have places. Numbers 3 to 6 are
    // texts alone and can come from a loop.
    for (int i = 3; i <= 6; ++i) rows.push_back({"ui_petadvance_text" + n(i), "text"});
    for (const char* c : {"chuzhan", "xiuxi", "fengyin", "shoutan", "CWJN", "petyijianshengji", "petzhuansheng",
                          "petkszhuansheng", "status_words_01", "status_words_02", "status_words_03"})
        rows.push_back({std::string("ui_pet_") + c, "text"});
    return rows;
}

std::vector<Widget> mount_page() {
    // Rule::Own marks a text that is looked up under the widget's own key, without "layout_"
    // before it: ui_horse_lbl_sj looks up ui_horse_lbl_sj. ui_horse_lbl_addexp10 is a literal in
    // the table and therefore a plain row, as TheTenFeedCaptionIsNotLookedUp shows.
    std::vector<Widget> rows = {
        {"ui_horse_panel", "img=bg_gongneng_02.png", ".w=388 .h=430"}, {"ui_horse_panel_pos", "-", ".x=9 .y=8"},
        {"ui_horse_stage", "img=bg_yuanpang.png", ".w=242 .h=112"}, {"ui_horse_stage_pos", "-", ".x=217 .y=260"},
        {"ui_horse_model_pos", "-", ".x .y"}, {"ui_horse_name_pos", "-", ".x .y"},
        {"ui_horse_star", "img=label_xingxing.png"}, {"ui_horse_star_dis", "img=label_xingxing_00.png"},
        {"ui_horse_star_pos", "-", ".x .y"},
        {"ui_horse_expboard", "img=bg_chongwujinyantiao_02.png", ".w=223 .y=8"},
        {"ui_horse_exppoint", "img=bg_chongwujinyantiao_01.png"}, {"ui_horse_exp_pos", "-", ".x=92 .y=210"},
        {"ui_horse_mabian", "text", "", Rule::Own}, {"ui_horse_mabian_pos", "-", ".x .y"},
        {"ui_horse_mabian_cnt_pos", "-", ".x .y"},
        {"ui_horse_yuanbao", "img=label_yuanbao.png"}, {"ui_horse_yuanbao_pos", "-", ".x .y"},
        {"ui_horse_yuanbao_cnt_pos", "-", ".x .y"},
        {"ui_horse_rongyu", "img=label_rongyu.png"}, {"ui_horse_rongyu_pos", "-", ".x=25 .y=700"},
        {"ui_horse_rongyu_cnt_pos", "-", ".x=60 .y=700"},
        {"ui_horse_btn", kButton, kButtonSel + " .w=95 .h=48"},
        {"ui_horse_btn_addexp1_pos", "-", ".x=100 .y=175"}, {"ui_horse_btn_addexp10_pos", "-", ".x=200 .y=175"},
        {"ui_horse_btn_addexp50_pos", "-", ".x=300 .y=175"}, {"ui_horse_btn_sj_pos", "-", ".x=340 .y=245"},
        {"ui_horse_btn_sm_pos", "-", ".x=150 .y=400"}, {"ui_horse_btn_xuanma_pos", "-", ".x=259 .y=400"},
        {"ui_horse_lbl_addexp10", "plain=Nuôi X10"},
        {"ui_horse_float_btn_sm", "img=label_jiaqiang.png"}, {"ui_horse_float_btn_xm", "img=label_jianruo.png"},
        {"ui_horse_float_btn_pos", "-", ".x=-380 .y=-210"},
        {"ui_horse_head_list_pos", "-", ".x=10 .y=-16"}, {"ui_horse_head_list_size", "-", ".w=385 .h=100"},
        {"ui_horse_head_size", "-", ".w=70 .h=100"}, {"ui_horse_base", "img=item_bg_kuang03.png"},
        {"ui_horse_base_null", "plain= ", ".w=60 .h=60"}, {"ui_horse_base_null.sel", "plain= "},
        {"ui_horse_lock", "img=label_horsesuotou_.png"},
        {"ui_horse_zb_cnt", "num=4"}, {"ui_horse_zb1_pos", "-", ".x=20 .y=360"},
        {"ui_horse_zb2_pos", "-", ".x=20 .y=290"}, {"ui_horse_zb3_pos", "-", ".x=325 .y=360"},
        {"ui_horse_zb4_pos", "-", ".x=325 .y=290"},
        {"ui_horse_attr_1_contentsize", "-", ".w=290 .h=200"}, {"ui_horse_attr_2_contentsize", "-", ".w=290 .h=200"},
        {"ui_horse_attr_1_anouncement", "text", "", Rule::Own},
        {"ui_horse_attr_1_anouncement_pos", "-", ".x=21 .y=-160"},
        {"ui_horse_jineng", "img=label_zuoqijineng.png"}, {"ui_horse_attr_skill_count", "num=6"},
        {"ui_horse_yulan", "img=label_zuoqiyulan.png"}, {"ui_horse_yl_title", "img=bg_01.png"},
        {"ui_horse_yl_title_pos", "-", ".x=218 .y=100"},
        {"ui_horse_label_yl", "text", "", Rule::Own}, {"ui_horse_str_yulan", "text", "", Rule::Own},
        {"ui.bagself.horseskillname", "text", "", Rule::Own},
        // the mount equipment dialog
        {"ui_horse_equip_bkg", "img=bg_tips_02.png", ".x .y"},
        {"ui_horse_equip_border", "img=bg_tips_01_2.png", ".w=553 .h=260 .x=5 .y=75"},
        {"ui_horse_equip_title", "text", "", Rule::Own}, {"ui_horse_equip_equip_pos", "-", ".x .y"},
        {"ui_horse_equip_name", "text", "", Rule::Own}, {"ui_horse_equip_name_pos", "-", ".x .y"},
        {"ui_horse_equip_prop_pos", "-", ".x .y"}, {"ui_horse_equip_star", "img=label_xingxing.png"},
        {"ui_horse_equip_star_pos", "-", ".x .y"}, {"ui_horse_equip_moon", "img=label_yueliang.png"},
        {"ui_horse_equip_expboard", "img=bg_chongwujinyantiao_02.png", ".w=223 .y=8"},
        {"ui_horse_equip_exppoint", "img=bg_chongwujinyantiao_01.png"}, {"ui_horse_equip_exp_pos", "-", ".x .y"},
        {"ui_horse_equip_label_pgsp", "text", ".x .y", Rule::Own}, {"ui_horse_equip_label_pgsp_cnt", "-", ".x .y"},
        {"ui_horse_equip_label_kty", "text", ".x .y", Rule::Own}, {"ui_horse_equip_label_kty_cnt", "-", ".x .y"},
        {"ui_horse_equip_yuanbao", "img=label_yuanbao.png"}, {"ui_horse_equip_yuanbao_pos", "-", ".x .y"},
        {"ui_horse_equip_yuanbao_cnt_pos", "-", ".x .y"},
        {"ui_horse_equip_btn_lbl_addexp", "text", "", Rule::Own},
        {"ui_horse_equip_btn_lbl_addexp_pos", "-", ".x=105 .y=40"},
        {"ui_horse_equip_btn_lbl_lvlup", "text", "", Rule::Own},
        {"ui_horse_equip_btn_lbl_lvlup_pos", "-", ".x=205 .y=40"},
        {"ui_horse_equip_btn_lbl_cancel", "text", "", Rule::Own},
        {"ui_horse_equip_btn_lbl_cancel_pos", "-", ".x=435 .y=40"},
    };
    // addexp10 is not in this list because its caption is the literal above. The caption's key is
    // spelled xuanama, while the button's place is under ui_horse_btn_xuanma_pos; the two crossed
    // spellings are among the keys that must be absent.
    for (const char* c : {"addexp1", "addexp50", "sj", "sm", "xiama", "xuanama"})
        rows.push_back({std::string("ui_horse_lbl_") + c, "text", "", Rule::Own});
    // Six places in two rows of three: i % 3 picks the column and i < 3 the upper row, so place 4
    // has x 110 and y -185. The numbers start at 0 and stop below ui_horse_attr_skill_count, which
    // is 6.
    const int skill_x[] = {40, 110, 180};
    for (int i = 0; i < 6; ++i)
        rows.push_back({"ui_horse_attr_skill" + n(i) + "_pos", "-",
                        ".x=" + n(skill_x[i % 3]) + " .y=" + (i < 3 ? "-105" : "-185")});
    return rows;
}

// ---- bags, stall selling, decomposition and soul stones ------------------------------------------

std::vector<Widget> bags() {
    // The texts of the decomposition panel have Rule::Own, whereas those of the bags, the stall,
    // the selling dialog and the soul stones are looked up with "layout_" before the key. A new
    // text needs the rule that its line in the table uses, or its lookup is checked under the
    // wrong key.
    std::vector<Widget> rows = {
        {"ui.bag.slot.unlock", "img=item_bg_kuang03.png"}, {"ui.bag.slot.lock", "img=label_wupingsuotou_.png"},
        {"ui.bag.slot.equipitem", "img=item_bg_kuang01.png"}, {"ui.bag.small_bkg", "img=bg_gongneng_02.png"},
        {"wx.bag.jadri", "img=label_yuanbao.png", ".x=28 .y=75"}, {"wx.bag.gold", "img=label_jinbi.png", ".x=123 .y=75"},
        {"wx.bag.coupon", "img=label_lijuan.png", ".x=221 .y=75"},
        {"wx.bag.sort", "text", ".x=720 .y=10"}, {"wx.bag.split", "text", ".x=410 .y=10"},
        {"wx.bag.takeout", "text", ".x=410 .y=10"}, {"ui.bagself.sort", "text", ".x=705 .y=45"},
        {"ui.btn.sellitem", "img=btn_mai.png", ".sel=btn_mai_sel.png"},
        {"ui.btn.splititem", "img=btn_mchai.png", ".sel=btn_mchai_sel.png"},
        {"ui.btn.shoplabel", "img=shopjadri_label.png", ".sel=shopjadri_label_sel.png"},
        {"bag_button1_pos", "-", ".x=450 .y=35"}, {"bag_button2_pos", "-", ".x=655 .y=35"},
        {"ui_housebag_button1_pos", "-", ".x=84 .y=36"}, {"ui_housebag_button2_pos", "-", ".x=316 .y=36"},
        {"ui_NPCbag_bkg", "img=bg_tips_02.png"}, {"ui_NPCbag_left_pos", "-", ".x=8 .y=8"},
        {"ui_NPCbag_right_pos", "-", ".x=487 .y=8"},
        {"ui_NPCbag_title", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png"},
        {"ui_NPCbag_title1", "text"}, {"ui_NPCbag_title1_pos", "-", ".x=8 .y=480"},
        {"ui_NPCbag_title2", "text"}, {"ui_NPCbag_title2_pos", "-", ".x=486 .y=480"},
        {"ui_NPCbag_title3", "text"}, {"ui_NPCbag_title3_pos", "-", ".x=536 .y=480"},
        {"ui_NPCbag_left_text", "text"}, {"ui_NPCbag_right_text1", "text"}, {"ui_NPCbag_right_text2", "text"},
        {"ui_NPCbag_notEnough_vip_text", "text"},
        {"ui_NPCbag_close", kClose, kCloseSel}, {"ui_NPCbag_close_pos", "-", ".x=775 .y=459"},
        {"ui_booth_title", "img=bg_01.png", ".x=205 .y=418"}, {"ui_booth_text", "img=bg_gongneng_04.png"},
        {"ui_booth_text_pos", "-", ".x=20 .y=61"}, {"ui_booth_text_size", "-", ".w=365 .h=112"},
        {"ui_booth_label1_text", "text"}, {"ui_booth_label2_text", "text"},
        {"ui_booth_label_text_pos", "-", ".x=205 .y=183"},
        {"ui_booth_button", kButton, kButtonSel},
        {"ui_booth_button1_pos", "-", ".x=205 .y=32"}, {"ui_booth_button2_pos", "-", ".x=72 .y=32"},
        {"ui_booth_button3_pos", "-", ".x=314 .y=32"}, {"ui_booth_button5_pos", "-", ".x=193 .y=32"},
        {"btn_boothbook_queding", kButton, kButtonSel},
        {"ui_sellpanel_border", "img=bg_tips_03.png"}, {"ui_sellpanel_pos", "-", ".x=77 .y=65"},
        {"ui_sellpanel_close", kClose, kCloseSel}, {"ui_sellpanel_close_pos", "-", ".x=410 .y=283"},
        {"ui_sellpanel_item", "img=item_bg_kuang03.png"}, {"ui_sellpanel_item_pos", "-", ".x=143 .y=215"},
        {"ui_sellpanel_itemname_pos", "-", ".x=190 .y=185"},
        {"ui_sellpanel_text", "img=btn_n1_06_sel.png"}, {"ui_sellpanel_text_size", "-", ".w=114 .h=37"},
        {"ui_sellpanel_text1_pos", "-", ".x=232 .y=160"}, {"ui_sellpanel_text2_pos", "-", ".x=232 .y=125"},
        {"ui_sellpanel_block", "img=item_bg_kuang04.png"}, {"ui_sellpanel_isblock", "img=label_gouxuan_.png"},
        {"ui_sellpanel_leftblock_pos", "-", ".x=71 .y=85"}, {"ui_sellpanel_rightblock_pos", "-", ".x=260 .y=85"},
        {"ui_sellpanel_button", kButton, kButtonSel}, {"ui_sellpanel_button_pos", "-", ".x=228 .y=38"},
        {"ui_decompose_bkg_left", "img=bg_08.png", ".w=394 .h=417 .x=60 .y=11"},
        {"ui_decompose_titlebkg", "img=bg_01.png", ".w=389 .h=39 .x=59 .y=385"},
        {"ui_decompose_titlelabel", "text", "", Rule::Own},
        {"ui_decompose_close", kClose, kCloseSel + " .x=427 .y=405"},
        {"ui_decompose_bkg_left_slot_begin", "-", ".x=46 .y=325"},
        {"ui_decompose_bkg_left_btn", "img=btn_n1_001_.png",
         ".sel=btn_n1_001_sel.png .dis=btn_n1_01_huise.png .w=93 .h=39 .x=196 .y=60"},
        {"ui_decompose_bkg_left_btn_text", "text", "", Rule::Own},
        {"ui_decompose_bkg_left_SXJB", "text", ".x=26 .y=26", Rule::Own},
        {"ui_decompose_bkg_left_DQJB", "text", ".x=196 .y=26", Rule::Own},
        {"ui_decompose_bkg_left_single_money", "num=1000"},
        {"ui_soulstone_select", "img=rim_xuanzewaikuang_zhuangbei.png"}, {"ui_soulstone_label", "text"},
        {"ui_soulstone_label_pos", "-", ".x=93 .y=407"},
        {"ui.HSbutton", kButton, kButtonSel + " .w=95 .h=48"},
    };
    // There are five captions but places only for the buttons 1, 2, 3 and 5, and
    // ui_booth_button4_pos.x must be absent. That is why the places are single rows above and only
    // the captions come from a loop.
    for (int i = 1; i <= 5; ++i) rows.push_back({"ui_booth_button" + n(i) + "_text", "text"});
    // The capitals belong to the key and to the text key: QD gives ui_sellpanel_QD, which looks up
    // layout_ui_sellpanel_QD.
    for (const char* t : {"SJ", "SL", "JB", "YB", "YJBCS", "YYBCS", "QD"})
        rows.push_back({std::string("ui_sellpanel_") + t, "text"});
    // The six places follow no fixed step, as the last one at x 255 shows, so they are written
    // out. The first entry is ui_soulstone_button1_pos.
    const int slots[6][2] = {{140, 354}, {230, 303}, {140, 266}, {230, 216}, {140, 175}, {255, 120}};
    for (int i = 0; i < 6; ++i)
        rows.push_back({"ui_soulstone_button" + n(i + 1) + "_pos", "-", ".x=" + n(slots[i][0]) + " .y=" + n(slots[i][1])});
    return rows;
}

// ---- pop-up dialogs and the operation menu -------------------------------------------------------

std::vector<Widget> dialogs() {
    // "plain=" with nothing after it expects an empty text, which is not the same as a dash, where
    // the key itself is absent. popalert.normal.button.confirm and its cancel partner have no
    // value of their own, only fields, .text among them. Their places are offsets from the middle
    // of the dialog, so negative numbers are normal here.
    std::vector<Widget> rows = {
        {"popalert.normal", "-", ".x=322 .y=222 .w=400 .h=250"},
        {"popalert.normal.bigbg", "img=rim_tips_waikuang.png", ".w=400 .h=250 .x=0 .y=0"},
        {"popalert.normal.titlebg", "img=dialog_bar_01.png", ".w=400 .h=40 .x=0 .y=110"},
        {"popalert.normal.label.title", "plain=", ".w=400 .h=40 .x=0 .y=110"},
        {"popalert.normal.label.alert", "plain=", ".w=380 .h=150 .x=0 .y=0"},
        {"popalert.normal.sprite.line", "img=label_getiao2.png", ".w=475 .h=3 .x=5 .y=80"},
        {"popalert.normal.button.confirm", "-", ".text .w=100 .h=45 .x=-100 .y=-80"},
        {"popalert.normal.button.cancel", "-", ".text .w=100 .h=45 .x=100 .y=-80"},
        {"popalert.normal.button.close", kClose, kCloseSel + " .x=180 .y=110"},
        {"popalert.normal.yes", "text"}, {"popalert.normal.no", "text"},
        {"popalert.info.bigcontent.rule", "num=-17"}, {"popalert.info.bigcontent.rewardinfo", "num=-18"},
        {"popalert.changenickname", "-", ".x=322 .y=222 .w=600 .h=400"},
        {"popalert.changenickname.title", "text"}, {"popalert.changenickname.left", "text"},
        {"popalert.changenickname.right", "text"},
        {"poppulldown.normal.button", "-", ".w=140 .h=35 .x=150 .y=410"},
        {"poppulldown.normal.button.frame", "img=bg_forging_protect.png", ".sel=bg_forging_protect.png"},
        {"poppulldown.normal.arrow", "img=label_common_up_arrow.png", ".x=0 .y=0"},
        {"poppulldown.normal.text", "plain=Loading"},
        {"poppulldown.popboard.frame", "img=tips_waikuang.png", ".w=645 .h=360 .x=645 .y=360"},
        {"option.normal.bkg", "img=bg_02.png", ".sel=bg_02_sel.png"}, {"option.normal.label.text", "plain="},
        {"confirmdlg", "img=confirmdlg.png", ".x=400 .y=240"},
        {"confirm", "text", ".x=330 .y=204"}, {"cancel", "text", ".x=458 .y=204"},
        {"panel_QueDing_label", "text"}, {"panel_QuXiao_label", "text"}, {"panel_shengjiac_label", "text"},
        {"common.label.moneynotenough", "text"}, {"common.label.recharge", "text"},
        {"friendly_warning.title", "text", "", Rule::Own}, {"friendly_warning.text", "text", "", Rule::Own},
        {"friendly_warning.font.name", "plain=Arial"}, {"friendly_warning.title.font.size", "num=28"},
        {"friendly_warning.text.font.size", "num=18"}, {"friendly_warning.line.space", "num=20"},
        {"ui_float_menu_border", "img=bg_tips_03.png"}, {"ui_float_menu_size", "-", ".w=343 .h=273"},
        {"ui_float_menu_title", "img=dialog_bar_01.png"}, {"ui_float_menu_close", kClose, kCloseSel},
        {"ui_float_menu_close_pos", "-", ".x=325 .y=255"}, {"ui_float_menu_block", "img=item_bg_kuang04.png"},
        {"ui_float_menu_isblock", "img=label_gouxuan_.png"}, {"ui_float_block_pos", "-", ".x=150 .y=100"},
        {"ui_float_block1_pos", "-", ".x=100 .y=100"}, {"ui_float_button", kButton, kButtonSel},
        {"operate.border", "img=bg_08.png"}, {"operate.btn", kButton, kButtonSel + " .w=100 .h=37"},
    };
    // These keys hold a text and nothing else, so the endings are enough. Dots stay in the text
    // key: popalert.info.leave.alert looks up layout_popalert.info.leave.alert.
    for (const char* k : {"applist.title", "browse.detail.title", "button.askforcombat", "info.askforcombat.alert",
                          "info.askforcombat.notice", "info.askforcombat.yes", "info.askforcombat.no",
                          "info.leave.alert", "info.mastername.null", "info.rule.title", "member.application.yes",
                          "member.application.no", "member.delete.alert", "member.updatemaster.alert"})
        rows.push_back({std::string("popalert.") + k, "text"});
    for (const char* k : {"check", "privatechat", "addfriend", "addenemy", "inviteteam", "appointleader", "kickout",
                          "inviteguild", "trade", "apprentice", "shoutu", "tips.apply", "tips.acceptinvite",
                          "tips.agree", "tips.refuse", "tips.yes", "tips.cancel", "tips.alreadyhasteam"})
        rows.push_back({std::string("operate.") + k, "text"});
    return rows;
}

// ---- settings panel ------------------------------------------------------------------------------

// A switch list: its template, labels 1 to `labels` and its count.
void add_list(std::vector<Widget>& rows, const std::string& key, int labels, int count) {
    // The template is the list's own key with %d behind it, so the labels are found by putting a
    // number from 1 into it. labels and count are separate parameters because they can differ:
    // ui_setting_take_right2_label has two labels but a count of 1.
    rows.push_back({key, "tmpl=" + key + "%d"});
    for (int i = 1; i <= labels; ++i) rows.push_back({key + n(i), "text"});
    rows.push_back({key + "_size", "num=" + n(count)});
}

// The item lists of the protection rows, in order.
const std::map<std::string, std::vector<int>>& protection_items() {
    // The row name becomes part of the key, and the place in the vector decides the number: slowhp
    // gives item1 39003 and item2 39002, so the order matters. Both settings and the test of the
    // setting lists read this map, which keeps the two from disagreeing about an id.
    static const std::map<std::string, std::vector<int>> items = {
        {"fasthp", {39009, 39040, 39029, 39013, 39014, 39041}}, {"fastmp", {39009, 39040, 39029, 39013, 39014, 39041}},
        {"slowhp", {39003, 39002}}, {"slowmp", {39007, 39006}}, {"lushi", {30021, 30024}}, {"endure", {30017}}};
    return items;
}

// The keys share the prefix in s; apart from the three buttons at the top, the name of a tab
// follows it: base, fast, protect or take. Frames, captions and starting places are literal rows,
// switch lists come from add_list and item lists from protection_items. Capitals count:
// ui_setting_Btn exists, and ui_setting_btn must not.
std::vector<Widget> settings() {
    const std::string s = "ui_setting_";
    std::vector<Widget> rows = {
        {s + "Btn", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png"},
        {s + "isSelectBtn", "img=label_gouxuan_.png"}, {s + "unSelectBtn", "img=item_bg_kuang04.png"},
        {s + "base_border", "img=bg_gongneng_04.png"}, {s + "base_border1", "-", ".w=345 .h=34"},
        {s + "base_border2", "-", ".w=345 .h=390"},
        {s + "base_left_text", "text", ".x=8 .y=8"}, {s + "base_left_select", "-", ".x=30 .y=360"},
        {s + "base_right_text", "text", ".x=361 .y=8"}, {s + "base_right_select", "-", ".x=390 .y=360"},
        {s + "fast_border1", "-", ".w=345 .h=60"}, {s + "fast_border2", "-", ".w=345 .h=364"},
        {s + "fast_itembkg", "img=bg_skill.png"}, {s + "fast_left_text", "text", ".x=8 .y=8"},
        {s + "fast_btn", kButton, kButtonSel + " .dis=btn_n1_01_huise.png"},
        {s + "fast_btn1", "-", ".x=444 .y=406"}, {s + "fast_btn2", "-", ".x=620 .y=406"},
        {s + "fast_btn_text1", "text"}, {s + "fast_btn_text2", "text"},
        {s + "protect_up_text", "text"}, {s + "protect_up_select", "-", ".x=29 .y=368"},
        {s + "protect_down_text", "text"}, {s + "protect_down_select", "-", ".x=29 .y=250"},
        {s + "protect_item", "img=bg_gongneng_04.png", ".sel=bg_gongneng_04.png .w=57 .h=28"},
        {s + "take_left_text", "text"}, {s + "take_left_select", "-", ".x=30 .y=360"},
        {s + "take_right_text1", "text"}, {s + "take_right1_select", "-", ".x=390 .y=362"},
        {s + "take_right_text2", "text"}, {s + "take_right2_select", "-", ".x=390 .y=145"},
    };
    for (const char* tab : {"base", "fast", "protect", "take"}) rows.push_back({s + tab, "text"});
    add_list(rows, s + "base_left_label", 10, 10);
    add_list(rows, s + "base_right_label", 8, 8);
    add_list(rows, s + "protect_up_zs", 4, 4);
    add_list(rows, s + "protect_up_fs", 3, 3);
    add_list(rows, s + "protect_up_ds", 2, 2);
    add_list(rows, s + "take_left_label", 9, 9);
    add_list(rows, s + "take_right1_label", 2, 2);
    // The one list whose two numbers differ: label 2 is stored but lies beyond the count of 1, so
    // a loop up to the count does not reach it.
    add_list(rows, s + "take_right2_label", 2, 1);
    // Four frames for each of the two tabs, numbered from 1, so frame i takes the height at i - 1:
    // ui_setting_protect_border2 is 281 high and ui_setting_take_border2 180. The width is fixed
    // within a tab, 700 for protect and 345 for take.
    const int protect_h[] = {34, 281, 34, 81}, take_h[] = {32, 180, 32, 180};
    for (int i = 1; i <= 4; ++i) {
        rows.push_back({s + "protect_border" + n(i), "-", ".w=700 .h=" + n(protect_h[i - 1])});
        rows.push_back({s + "take_border" + n(i), "-", ".w=345 .h=" + n(take_h[i - 1])});
    }
    for (const char* w : {"hp_text", "mp_text", "zidongbuxue", "zhuangbeinaijiu", "shiyong", "shiyonghuifushu",
                          "jiange", "miao"})
        rows.push_back({s + "protect_" + w, "text"});
    // For lushi this gives the template ui_setting_protect_lushi_item%d, then item1 = 30021 and
    // item2 = 30024, and the count ui_setting_protect_lushi_item_size = 2. The count is taken from
    // the vector's length and so follows the ids listed.
    for (const auto& [row, ids] : protection_items()) {
        const std::string key = s + "protect_" + row + "_item";
        rows.push_back({key, "tmpl=" + key + "%d"});
        // n takes an int, so the index is cast first; adding 1 turns the index from 0 into the
        // key's number from 1.
        for (std::size_t i = 0; i < ids.size(); ++i) rows.push_back({key + n(static_cast<int>(i) + 1), "num=" + n(ids[i])});
        rows.push_back({key + "_size", "num=" + n(static_cast<int>(ids.size()))});
    }
    return rows;
}

// ---- character window, role page and titles -----------------------------------------------------

// The ten tab captions in their order from left to right, with their x.
const std::vector<std::pair<const char*, int>>& captions() {
    // The step is 66 but for two places, 374 to 442 with 68 and 442 to 509 with 67, so the x
    // values are listed and not computed. CharacterWindowCaptionsSortedByPlaceGiveTheTabOrder
    // compares against the order of these rows, so a new caption belongs at its place from the
    // left and not simply at the end.
    static const std::vector<std::pair<const char*, int>> rows = {
        {"ui.rolename", 44}, {"ui.jewelname", 110}, {"ui.designation", 176}, {"ui.petname", 242},
        {"ui.bagself.petbagname", 308}, {"ui.horsename", 374}, {"ui.bagself.attributename", 442},
        {"ui.bagself.bagname", 509}, {"ui.bagself.skillname", 575}, {"ui.treasurename", 641}};
    return rows;
}

// The title buttons keep their pressed image under a key of its own: ui_btn_chenghaolist_sel
// exists and ui_btn_chenghaolist.sel must not. The buttons made with kButtonSel have it in the
// field .sel instead.
std::vector<Widget> character_window() {
    std::vector<Widget> rows = {
        {"ui.bagself.leftmenu", "-", ".x=5 .y=480"}, {"ui.bagself.rightmenu", "-", ".x=400 .y=480"},
        {"ui.bagself.rightmenu1", "-", ".x=360 .y=480"},
        {"ui.rolepanel.role_bkg", "img=bg_yuanpang.png"}, {"ui.rolepanel.long", "img=bg_long.png"},
        {"ui_character_label1", "text", ".x .y=85"}, {"ui_character_label2", "text", ".x .y=85"},
        {"ui.attribute_panel.base_button", kButton, kButtonSel}, {"ui.attribute_panel.ex_button", kButton, kButtonSel},
        {"wx.property.base1", "text"}, {"wx.property.ex1", "text"}, {"wx.property.fight", "text"},
        {"ui.attribute_panel.num", "img=data-a/ui/common/num.png"},
        {"ui_btn_rim_chenghaolist", "img=rim_chenghaokuang.png", ".w=170 .h=100"},
        {"ui_btn_chenghaolist", "img=btn_n1_03_.png"}, {"ui_btn_chenghaolist_sel", "img=btn_n1_03_sel.png"},
        {"ui_btn_chenghaopeidai", "img=btn_n1_01.png"}, {"ui_btn_chenghaopeidai_sel", "img=btn_n1_01_sel.png"},
        {"ui_btn_label_peidai", "text"}, {"ui_btn_label_peidai_cancel", "text"},
        {"ui_chenghao_huode", "text"}, {"ui_chenghao_label", "text"},
    };
    // Nine of the ten captions look up their text with "layout_" before the key and ui.horsename
    // looks up its own key, so the rule is chosen row by row. key is a const char*, and == on two
    // of those would compare addresses; going through std::string compares the characters.
    for (const auto& [key, x] : captions())
        rows.push_back({key, "text", ".x=" + n(x) + " .y=462",
                        std::string(key) == "ui.horsename" ? Rule::Own : Rule::Layout});
    // The fifteen slots have only a name here, with no image and no place.
    for (const char* slot : {"weapon", "clothes", "helmet", "necklace", "bracelet", "ring", "belt", "shoes", "foot",
                             "jewel", "medal", "wing", "fashion", "huanwu", "stuff"})
        rows.push_back({std::string("ui.rolepanel.equipname.") + slot, "text"});
    for (const char* job : {"zs", "fs", "ds"}) rows.push_back({std::string("ui.rolepanel.job.") + job, "text"});
    return rows;
}

// ---- revive dialog, help assistant and small panels ----------------------------------------------

std::vector<Widget> small_panels() {
    // The fields that the labels reason, relivebygold and relivesafe share: anchored at the left
    // edge and half height, white, size 18. The rows append their range and place with a leading
    // blank. Title and notice have other colours and write their fields in full.
    const std::string white_left = ".anchor.x=0 .anchor.y=0.5 .r=255 .g=255 .b=255 .size=18";
    // help_Btn and help_btn are two keys with the same images, but only the first has a size and a
    // place; help_btn.x and help_btn.w must be absent. juBaoPenBox is split in another way: its
    // pressed image is the field .sel, its normal image is under .norm, and the bare key does not
    // exist.
    std::vector<Widget> rows = {
        {"relive.frame.bigbg", "-", ".x=400 .y=240"},
        {"relive.label.title", "text", ".anchor.x=0.5 .anchor.y=0.5 .r=246 .g=255 .b=0 .size=22 .x=170 .y=250"},
        {"relive.label.reason", "plain=xxxxxxxxxxxxxxxxx", white_left + " .range.w=280 .range.h=25 .x=20 .y=200"},
        {"relive.label.reason1", "text"}, {"relive.label.reason2", "plain=xxxxxxxx"}, {"relive.label.reason3", "text"},
        {"relive.label.relivebygold", "plain=xxxxxxxxxxxxxxxxx", white_left + " .range.w=180 .range.h=50 .x=20 .y=150"},
        {"relive.label.relivebygold1", "text"}, {"relive.label.relivebygold2", "text"},
        {"relive.label.relivebygold3", "text"}, {"relive.label.relivebygold4", "plain=10"},
        {"relive.label.relivebygold5", "text"},
        {"relive.button.relivebygold.pos", "-", ".x=260 .y=150"},
        {"relive.label.notusegold.pos", "-", ".x=20 .y=135"}, {"relive.button.notusegold.pos", "-", ".x=260 .y=135"},
        {"relive.label.relivesafe", "text", white_left + " .x=20 .y=95"},
        {"relive.label.relivesafe.min", "text"}, {"relive.label.relivesafe.sec", "text"},
        {"relive.button.relivesafe.pos", "-", ".x=260 .y=95"},
        {"relive.label.notice", "text", ".anchor.x=0 .anchor.y=0.5 .r=255 .g=132 .b=0 .size=18 .x=20 .y=40"},
        {"help_title", "img=word_youxixiaomishu.png", ".x=400 .y=458"}, {"help_MM", "img=bg_meiz2i.png"},
        {"help_borderbkg", "img=bg_gongneng_02.png", ".w=787 .h=430"},
        {"help_border", "img=bg_gongneng_04.png", ".x=127 .y=12"},
        {"help_border1", "-", ".w=173 .h=418"}, {"help_border2", "-", ".w=487 .h=418"},
        {"help_smalltitle", "tmpl=help_smalltitle%d", ".x=215 .y=406"}, {"help_smalltitle_size", "num=5"},
        {"help_tableview", "-", ".w=482 .h=413 .x=304 .y=15"}, {"help_tableviewcell", "-", ".w=482 .h=62"},
        {"help_subtitle", "-", ".x=24 .y=36"}, {"help_star", "img=label_xingxing.png", ".x=62 .y=18"},
        {"help_line", "img=label_getiao3.png"},
        {"help_Btn", kButton, kButtonSel + " .dis=btn_n1_01_huise.png .w=90 .h=41 .x=326 .y=30"},
        {"help_btn", kButton, kButtonSel + " .dis=btn_n1_01_huise.png"},
        {"help_btn_text1", "text"}, {"help_btn_text2", "text"}, {"help_btn_text3", "text"},
        {"help_Shoes", "img=btn_img_feitianxie_.png", ".sel=btn_img_feitianxie_sel.png .x=430 .y=30"},
        {"boss_tipspanel", "-", ".x=630 .y=225"}, {"boss_tips", "img=bg_08.png", ".w=161 .h=159"},
        {"boss_titlebkg", "img=bg_02_sel.png"}, {"boss_dipan", "img=bg_yuanpang.png"},
        {"boss_shoes", "img=btn_img_feitianxie_.png", ".sel=btn_img_feitianxie_sel.png"},
        {"boss_close", kClose, kCloseSel},
        {"group.teamflag", "img=label_zuduiqizhi.png", ".sel=label_zuduiqizhi.png .x=400 .y=240"},
        {"btn_findExp", kButton, kButtonSel}, {"btn_findExpLabel", "text"},
        {"outline_findExp_num", "tmpl=outline_findExp_num%d"},
        {"juBaoPenBox", "-", ".sel=item_bg_kuang06_sel.png"}, {"juBaoPenBox.norm", "img=item_bg_kuang06.png"},
        {"hf_chongzhishacheng_frame_bg", "img=bg_gongneng_04.png"},
    };
    // The titles count from 1, so shengji is help_smalltitle1 with
    // label_btn_xiaomishu_shengji.png. help_smalltitle_size is 5, one for each name.
    const char* topics[] = {"shengji", "bianqiang", "zhuangbei", "zhuanqian", "wuliao"};
    for (int i = 0; i < 5; ++i) {
        const std::string image = std::string("label_btn_xiaomishu_") + topics[i];
        rows.push_back({"help_smalltitle" + n(i + 1), "img=" + image + ".png", ".sel=" + image + "_sel.png"});
    }
    for (int i = 1; i <= 4; ++i) rows.push_back({"outline_findExp_num" + n(i), "text"});
    // The frames are numbered from the top down. Frame 0 starts at y 360 and is 60 high, so it
    // ends at 420; the others are 90 high, and each starts 90 below the one before, down to frame
    // 4 at 0.
    const int frame_y[] = {360, 270, 180, 90, 0};
    for (int i = 0; i < 5; ++i)
        rows.push_back({"hf_chongzhishacheng_frame_bg" + n(i), "-",
                        ".w=594 .h=" + n(i == 0 ? 60 : 90) + " .x .y=" + n(frame_y[i])});
    return rows;
}

// ---- the checks ----------------------------------------------------------------------------------

const std::vector<WidgetPart>& panel_parts() {
    // Built on the first call from a test and then shared, by which time kClose and the other
    // strings the builders use are ready. Rows reach the checks only through this list, so a new
    // builder without a line here would go untested.
    static const std::vector<WidgetPart> parts = {
        {"main interface", main_interface()}, {"pet page", pet_page()}, {"mount page", mount_page()},
        {"bags", bags()}, {"dialogs", dialogs()}, {"settings", settings()},
        {"character window", character_window()}, {"small panels", small_panels()}};
    return parts;
}

std::vector<Expect> all_panel_entries() {
    std::vector<Expect> all;
    for (const WidgetPart& part : panel_parts()) {
        const std::vector<Expect> e = expand(part.widgets);
        all.insert(all.end(), e.begin(), e.end());
    }
    return all;
}

// A family is the leading part of a key, and the table's keys in these families must be exactly
// those the builders name. main and mian are both here because both beginnings occur, as in
// main_ui.level and mian_leftmenu_pos. A row from a new family needs its name added, or the counts
// in NoOtherKeysInTheFamiliesOfThesePanels no longer agree.
const std::set<std::string>& panel_families() {
    static const std::set<std::string> families = {
        "ui", "top", "icon", "main", "mian", "left", "right", "login", "select", "selectRolePanel", "html", "bag",
        "wx", "popalert", "poppulldown", "operate", "option", "confirm", "confirmdlg", "cancel", "common", "panel",
        "friendly", "relive", "help", "hf", "outline", "boss", "btn", "group", "juBaoPenBox"};
    return families;
}

// Gives the tests the shipped text table beside the layout table. str reads an entry that is
// needed as a std::string, such as a template or an image name; the tests use num for numbers and
// has where only presence matters.
class ShippedMainUiLayout : public ShippedLayoutTable {
protected:
    static Value texts() { return g("text_info"); }
    static std::string str(const std::string& key) { return layout().get(Value(key)).str(); }
};

// Starts from the written rows, so it finds missing or changed entries but no surplus ones; the
// next test looks from the table's side. The display texts are checked against the shipped
// text_info.
TEST_F(ShippedMainUiLayout, EveryPanelKeyHasItsKindAndValue) {
    check_parts(layout(), panel_parts(), texts());
}

TEST_F(ShippedMainUiLayout, NoOtherKeysInTheFamiliesOfThesePanels) {
    const std::vector<Expect> expected = all_panel_entries();
    expect_no_other_keys(layout(), panel_families(), expected);
    std::set<std::string> present;
    // Entries of the kind "-" stand for keys that are not in the table, so they may not be
    // counted. The set also counts a key once if two rows should name it.
    for (const Expect& e : expected)
        if (e.kind != "-") present.insert(e.key);
    std::size_t count = 0;
    // count on a set gives 0 or 1, so the sum is the number of table keys whose family is listed.
    layout().for_each([&](const Value& k, const Value&) { count += panel_families().count(family_of(k.str())); });
    EXPECT_EQ(count, present.size());
    // The fixed total, 1305, notices a key that disappears from the table and from the builders
    // together, which the comparison with present cannot show. It has to be changed by hand when a
    // key is added or removed.
    EXPECT_EQ(count, 1303u + 2u) << "the keys of these panels and the welfare icon 9 with its count";
}

TEST_F(ShippedMainUiLayout, KeysThesePanelsLackAreAbsent) {
    // These are near misses of real keys: one number past the end of a list (icon_tips20), an
    // ending that belongs to other entries (top_bangzhu_1_android), names with fields but no value
    // of their own (juBaoPenBox), and other spellings (main_leftmenu_pos.x beside
    // mian_leftmenu_pos.x). Code that builds a key has to hit the stored form exactly.
    for (const char* key :
         {"top_bangzhu_5", "top_bangzhu_6", "top_bangzhu_1_android", "top_bangzhu_4_ios", "top_bangzhu_7_android",
          "icon_tips20", "icon_tips_pos0", "icon_tips_pos7", "main_leftmenu_pos.x", "main_rightmenu_pos.x",
          "ui.button.dis", "ui_pet_huodeshuxing_5", "ui_pet_rightbutton2_pos.x", "ui_pet_leftbutton2_pos.x",
          "ui_horse_attr_skill6_pos.x", "ui_horse_zb5_pos.x", "ui_horse_lbl_xuanma", "ui_horse_btn_xuanama_pos.x",
          "ui_booth_button4_pos.x", "juBaoPenBox", "ui_btn_chenghaolist.sel", "ui_btn_chenghaopeidai.sel",
          "help_btn.x", "help_btn.w", "outline_findExp_num_size", "outline_findExp_num5",
          "ui_setting_take_right2_label3", "ui_setting_protect_endure_item2", "ui_setting_btn",
          "popalert.normal.button.confirm", "html.charactor.english", "ui_setting_protect_up_zs5",
          "ui_setting_base_left_label11", "ui_setting_base_right_label9", "mian_ui.level.x"})
        EXPECT_FALSE(has(key)) << key;
}

// One list is spread over three templates, so a single template does not reach all of its entries:
// top_bangzhu_5 does not exist, while top_bangzhu_5_android and top_bangzhu_5_ios do.
TEST_F(ShippedMainUiLayout, PlatformHelpListsFollowTheirCounts) {
    // entries 1 to 4 stand without an ending, 5 and 6 only with a platform ending
    const std::string plain = str("top_bangzhu_"), android = str("top_bangzhu_android"), ios = str("top_bangzhu_ios");
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Comparing with i <= 4 checks both sides at once, presence up to 4 and absence from 5 on.
        // The two platform forms are the exact opposite, so for a number from 1 to 6 either the
        // plain form exists or both platform forms do.
        EXPECT_EQ(has(format_key(plain, {i})), i <= 4);
        EXPECT_EQ(has(format_key(android, {i})), i >= 5);
        EXPECT_EQ(has(format_key(ios, {i})), i >= 5);
    }
    EXPECT_EQ(num("top_bangzhu_size"), 6);
    EXPECT_EQ(num("top_bangzhu_size_android"), 6);
    EXPECT_EQ(num("top_bangzhu_size_local"), 5);
    // the iOS count leaves the sixth entry unread
    const int ios_count = static_cast<int>(num("top_bangzhu_size_ios"));
    EXPECT_EQ(ios_count, 5);
    // Walks the iOS form as far as its count goes. Numbers 1 to 4 have no _ios key and are passed
    // over, 5 is found, and 6 is not asked for, so one entry remains.
    std::vector<std::string> read;
    for (int i = 1; i <= ios_count; ++i)
        if (has(format_key(ios, {i}))) read.push_back(format_key(ios, {i}));
    EXPECT_EQ(read, std::vector<std::string>{"top_bangzhu_5_ios"});
    EXPECT_TRUE(has("top_bangzhu_6_ios"));
}

TEST_F(ShippedMainUiLayout, WelfareListRunsFromOneToFifteenWithoutGaps) {
    const std::string welfare = str("top_fuli_");
    for (int i = 1; i <= 15; ++i) {
        const Value v = layout().get(Value(format_key(welfare, {i})));
        // ASSERT ends the test if the value is no text, because the next line reads it as one. For
        // icon 9 this and the prefix are the whole check, since its row in main_interface gives no
        // value.
        ASSERT_TRUE(v.is_text()) << i;
        EXPECT_EQ(v.str().rfind("topicon_", 0), 0u) << v.str();
    }
    // With 1 to 15 present and 16 absent, the list ends exactly at its count, and a loop up to
    // top_fuli_size meets no hole.
    EXPECT_FALSE(has(format_key(welfare, {16})));
    EXPECT_EQ(num("top_fuli_size"), 15);
}

TEST_F(ShippedMainUiLayout, TipIconsCountFromZeroAndTheirPlacesFromOne) {
    const std::string icon = str("icon_tips"), place = str("icon_tips_pos");
    for (int i = 0; i < 20; ++i) {
        const std::string image = str(format_key(icon, {i}));
        const std::string pressed = str(format_key(icon, {i}) + ".sel");
        // Cuts the four characters of .png off the image name and adds _sel.png:
        // btn_tishi_baishi.png must come with btn_tishi_baishi_sel.png.
        EXPECT_EQ(pressed, image.substr(0, image.size() - 4) + "_sel.png") << i;
    }
    EXPECT_FALSE(has(format_key(icon, {20})));
    // Groups of tips that show one picture; each member is compared with the first of its group.
    // To give one of them a picture of its own, take its number out of the group here and change
    // its name in main_interface.
    for (const auto& same : std::vector<std::vector<int>>{{2, 16}, {12, 17}, {8, 10, 11, 13}})
        for (int i : same) EXPECT_EQ(str(format_key(icon, {i})), str(format_key(icon, {same[0]}))) << i;
    // two columns of three rows: the right column at 777, the left at 726
    for (int i = 1; i <= 3; ++i) {
        // Place i and place i + 3 are neighbours in one row: 1 and 4 at y 358, 2 and 5 at 312, 3
        // and 6 at 266.
        EXPECT_EQ(num(format_key(place, {i}) + ".x"), 777);
        EXPECT_EQ(num(format_key(place, {i + 3}) + ".x"), 726);
        EXPECT_EQ(num(format_key(place, {i}) + ".y"), num(format_key(place, {i + 3}) + ".y"));
    }
    // y grows upwards, so a falling y means that the rows are numbered from the top down.
    EXPECT_GT(num("icon_tips_pos1.y"), num("icon_tips_pos2.y"));
    EXPECT_GT(num("icon_tips_pos2.y"), num("icon_tips_pos3.y"));
}

TEST_F(ShippedMainUiLayout, FunctionMenuAndLeftMenuFillTheirAreas) {
    // 85 + 715 = 800, so the area that begins at the right menu reaches the right edge of the
    // page.
    EXPECT_EQ(num("ui_func.rightmenu.pos.x") + num("ui_func.funcsize.w"), 800);
    EXPECT_EQ(num("ui_func.topbkg.pos.x"), num("ui_func.rightmenu.pos.x"));
    // 440 + 40 = 480, the upper edge of the page. With the x and the width also tied to the menu
    // area, the bar spans that area exactly.
    EXPECT_EQ(num("ui_func.topbkg.pos.y") + num("ui_func.topbkg.size.h"), 480);
    EXPECT_EQ(num("ui_func.topbkg.size.w"), num("ui_func.funcsize.w"));
    // 6 + 166 + 1 = 173, which leaves a gap of one between the menu and its button. If the menu is
    // moved or widened, the button's x has to follow.
    EXPECT_EQ(num("ui_gameui_leftbutton_pos.x"), num("ui_gameui_leftmenu_pos.x") + num("ui_gameui_leftmenu_size.w") + 1);
    EXPECT_EQ(num("ui_gameui_leftbutton_pos.y"), num("ui_gameui_leftmenu_pos.y"));
}

TEST_F(ShippedMainUiLayout, PetAndMountPagesShareTheirFrames) {
    // Both keys of a pair must hold the same number, so a frame is moved on both pages or on
    // neither. The names are not parallel: the pet page has its size under ui_pet_main_size, the
    // mount page in ui_horse_panel itself. The last two pairs tie a button of each page to
    // ui.HSbutton, one by its width and one by its height.
    const std::pair<const char*, const char*> same[] = {
        {"ui_pet_main_pos.x", "ui_horse_panel_pos.x"}, {"ui_pet_main_pos.y", "ui_horse_panel_pos.y"},
        {"ui_pet_main_size.w", "ui_horse_panel.w"}, {"ui_pet_main_size.h", "ui_horse_panel.h"},
        {"ui_pet_bkg.w", "ui_horse_stage.w"}, {"ui_pet_bkg.h", "ui_horse_stage.h"},
        {"ui_pet_bkg_pos.x", "ui_horse_stage_pos.x"}, {"ui_pet_bkg_pos.y", "ui_horse_stage_pos.y"},
        {"ui_pet_title_pos.x", "ui_horse_yl_title_pos.x"}, {"ui_pet_title_pos.y", "ui_horse_yl_title_pos.y"},
        {"ui_pet_exp_pos.x", "ui_horse_exp_pos.x"}, {"ui_pet_exp_pos.y", "ui_horse_exp_pos.y"},
        {"ui_petadvance_border.w", "ui_horse_equip_border.w"}, {"ui_petadvance_border.h", "ui_horse_equip_border.h"},
        {"ui_petadvance_border.x", "ui_horse_equip_border.x"}, {"ui_petadvance_border.y", "ui_horse_equip_border.y"},
        {"ui_pet_topbutton2.w", "ui.HSbutton.w"}, {"ui_horse_btn.h", "ui.HSbutton.h"}};
    for (const auto& [pet, mount] : same) EXPECT_EQ(num(pet), num(mount)) << pet << " / " << mount;
    // the three feeding buttons on one row, 100 apart; five head cells fit the list's width
    EXPECT_EQ(num("ui_horse_btn_addexp10_pos.x") - num("ui_horse_btn_addexp1_pos.x"), 100);
    EXPECT_EQ(num("ui_horse_btn_addexp50_pos.x") - num("ui_horse_btn_addexp10_pos.x"), 100);
    // 385 / 70 is 5.5, and the cast cuts it to 5 whole cells.
    EXPECT_EQ(static_cast<int>(num("ui_horse_head_list_size.w") / num("ui_horse_head_size.w")), 5);
    // the skill places follow the count, numbered from 0
    const int skills = static_cast<int>(num("ui_horse_attr_skill_count"));
    // The bound comes from the table, so loop and end check follow the count if places are added.
    // With a count of 6, the places 0 to 5 must exist and 6 must not.
    for (int i = 0; i < skills; ++i) EXPECT_TRUE(has("ui_horse_attr_skill" + n(i) + "_pos.x")) << i;
    EXPECT_FALSE(has("ui_horse_attr_skill" + n(skills) + "_pos.x"));
    // The equipment places count from 1, unlike the skills, so the bound is included.
    for (int i = 1; i <= num("ui_horse_zb_cnt"); ++i) EXPECT_TRUE(has("ui_horse_zb" + n(i) + "_pos.x")) << i;
    // the honour count stands above the visible page
    EXPECT_GT(num("ui_horse_rongyu_pos.y"), 480);
}

TEST_F(ShippedMainUiLayout, SettingListsFollowTheirCountsAndTheTablesGiveEveryLabel) {
    // The same numbers as in the add_list calls of settings, so a list that grows has to be
    // changed in both places.
    const struct {
        const char* key;
        int labels;
        int count;
    } lists[] = {{"ui_setting_base_left_label", 10, 10}, {"ui_setting_base_right_label", 8, 8},
                 {"ui_setting_protect_up_zs", 4, 4},     {"ui_setting_protect_up_fs", 3, 3},
                 {"ui_setting_protect_up_ds", 2, 2},     {"ui_setting_take_left_label", 9, 9},
                 {"ui_setting_take_right1_label", 2, 2}, {"ui_setting_take_right2_label", 2, 1}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.key);
        // The list's key holds the template: ui_setting_protect_up_ds gives
        // ui_setting_protect_up_ds%d, and with i = 2 the key ui_setting_protect_up_ds2.
        const std::string pattern = str(list.key);
        EXPECT_EQ(num(std::string(list.key) + "_size"), list.count);
        for (int i = 1; i <= list.labels; ++i) EXPECT_TRUE(layout().get(Value(format_key(pattern, {i}))).is_text()) << i;
        // Asks for labels + 1 and not count + 1: ui_setting_take_right2_label has a count of 1 but
        // a stored label 2, so only number 3 must be absent.
        EXPECT_FALSE(has(format_key(pattern, {list.labels + 1})));
    }
    // the protection rows: their items in order; the fast rows offer the same items
    const Table& items = *g("gdItems").table();
    for (const auto& [row, ids] : protection_items()) {
        const std::string key = "ui_setting_protect_" + row + "_item";
        const std::string pattern = str(key);
        // ASSERT ends the test if the size is off, so the loop below runs only when table and map
        // have the same length.
        ASSERT_EQ(num(key + "_size"), static_cast<double>(ids.size())) << row;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Value id = layout().get(Value(format_key(pattern, {static_cast<int>(i) + 1})));
            EXPECT_EQ(id, Value(ids[i])) << row << i;
            // The line above would also accept an id that means nothing elsewhere; this one
            // requires a row for it in gdItems.
            EXPECT_TRUE(items.get(id).is_table()) << "item " << ids[i];
        }
    }
    // The endure row has the single item 30017, and the layout table keeps the same id under
    // zhanshenyou, so the two entries have to change together.
    EXPECT_EQ(layout().get(Value("ui_setting_protect_endure_item1")), layout().get(Value("zhanshenyou")));
}

TEST_F(ShippedMainUiLayout, CharacterWindowCaptionsSortedByPlaceGiveTheTabOrder) {
    // Pairs sort by their first member, so the x read from the table decides the order. The x
    // values all differ, so the key is never needed to break a tie.
    std::vector<std::pair<double, std::string>> row;
    for (const auto& [key, x] : captions()) {
        EXPECT_EQ(num(std::string(key) + ".y"), 462) << key;
        row.push_back({num(std::string(key) + ".x"), key});
    }
    std::sort(row.begin(), row.end());
    // After sorting, the place in the row must equal the place in captions. This checks the order
    // alone and would hold with other distances between the tabs.
    for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i].second, captions()[i].first);
}

TEST_F(ShippedMainUiLayout, DialogPlacesKeepTheRelationsGiven) {
    // the revive lines and their buttons share their rows; gold and without gold stand 15 apart
    for (const char* row : {"relivebygold", "notusegold", "relivesafe"})
        EXPECT_EQ(num(std::string("relive.button.") + row + ".pos.x"), 260) << row;
    // This label has its place directly in .y and the button in .pos.y, so the two keys are formed
    // differently although both hold 150.
    EXPECT_EQ(num("relive.button.relivebygold.pos.y"), num("relive.label.relivebygold.y"));
    EXPECT_EQ(num("relive.button.relivebygold.pos.y") - num("relive.button.notusegold.pos.y"), 15);
    EXPECT_EQ(num("relive.button.relivesafe.pos.y"), num("relive.label.relivesafe.y"));
    // the standard alert's buttons lie symmetric below the centre; the nickname dialog shares its place
    EXPECT_EQ(num("popalert.normal.button.confirm.x"), -num("popalert.normal.button.cancel.x"));
    EXPECT_EQ(num("popalert.changenickname.x"), num("popalert.normal.x"));
    EXPECT_EQ(num("popalert.changenickname.y"), num("popalert.normal.y"));
    // the confirm caption stands left of the cancel caption on one row
    EXPECT_LT(num("confirm.x"), num("cancel.x"));
    EXPECT_EQ(num("confirm.y"), num("cancel.y"));
    // the hf frames fill one column from y 0 to 420
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(num("hf_chongzhishacheng_frame_bg" + n(i) + ".y") + num("hf_chongzhishacheng_frame_bg" + n(i) + ".h"),
                  num("hf_chongzhishacheng_frame_bg" + n(i - 1) + ".y")) << i;
    EXPECT_EQ(num("hf_chongzhishacheng_frame_bg0.y") + num("hf_chongzhishacheng_frame_bg0.h"), 420);
    // six whole help entries show at a time; the stall's buttons 1 and 5 stand 12 apart
    EXPECT_EQ(static_cast<int>(num("help_tableview.h") / num("help_tableviewcell.h")), 6);
    EXPECT_EQ(num("ui_booth_button1_pos.x") - num("ui_booth_button5_pos.x"), 12);
}

TEST_F(ShippedMainUiLayout, PlacesAndSizesLieInTheDesignSpace) {
    // negative places are offsets inside a panel; the mount's honour count lies above the page on purpose
    for (const Expect& e : all_panel_entries()) {
        // Only numbers can be places. Anchor keys also end in .x and .y, but they hold fractions
        // of an element and not places.
        if (e.kind != "num" || e.key.find("anchor.") != std::string::npos) continue;
        const std::string& k = e.key;
        // The length is tested first because k.size() - 2 wraps around for a key shorter than two
        // characters, and compare throws when its start lies beyond the end. The line for y needs
        // the same guard.
        const bool x = k.size() > 2 && k.compare(k.size() - 2, 2, ".x") == 0;
        const bool y = k.size() > 2 && k.compare(k.size() - 2, 2, ".y") == 0;
        if (!x && !y) continue;
        const double v = num(k);
        // Leaves out ui_horse_rongyu_pos and ui_horse_rongyu_cnt_pos, whose y of 700 would break
        // the limit. The prefix skips their x as well.
        if (k.rfind("ui_horse_rongyu", 0) == 0) continue;
        // Only the upper limits are tested, and they are included: the two menus of the character
        // window stand at y 480. Negative offsets pass, and widths and heights do not reach this
        // line.
        EXPECT_LE(v, x ? 800 : 480) << k;
    }
}

// A text table with rows under the feeding captions' keys: the ten-feed caption is a literal.
TEST(MainUiLayoutTexts, TheTenFeedCaptionIsNotLookedUp) {
    // A content folder of its own, whose text table has rows for all three captions. The row for
    // the ten-feed caption matters most: only because it exists can the test show that the layout
    // does not use it.
    TempContent content;
    content.write("data/text", "text = init_table_safely(text)\ntext_info = { ui_horse_lbl_addexp1 = \"Một\", "
                               "ui_horse_lbl_addexp10 = \"Mười\", ui_horse_lbl_addexp50 = \"Năm mươi\" }\n");
    content.write("settings", "gamelayer_settings = { news_page_url = \"https://news.example/page\" }\n");
    // copy_file creates no folders, so layout must exist before the copy. The copied file is the
    // shipped table itself, so the test follows its changes.
    std::filesystem::create_directories(content.dir / "layout");
    std::filesystem::copy_file(shipped_content() / "layout" / "layout.tbl", content.dir / "layout" / "layout.tbl");
    Layer layer(content.dir);
    // Loads the layout module from the temporary folder, so the table below is built with the
    // three texts written above and not with the shipped ones.
    layer.rt->load("layout/layout");
    const Value layout = layer.rt->global("layout");
    ASSERT_TRUE(layout.is_table());
    // "Mười" from the text table must not appear here. The two captions below do take their texts
    // from that table, which proves that it was loaded and consulted.
    EXPECT_EQ(layout.table()->get(Value("ui_horse_lbl_addexp10")), Value("Nuôi X10"));
    EXPECT_EQ(layout.table()->get(Value("ui_horse_lbl_addexp1")), Value("Một"));
    EXPECT_EQ(layout.table()->get(Value("ui_horse_lbl_addexp50")), Value("Năm mươi"));
}

// With no rows in the text table each display text holds the key it looked up.
TEST(MainUiLayoutTexts, EachDisplayTextLooksUpTheKeyOfItsBlock) {
    const LayoutWithoutTexts built;
    const Table& layout = *built.layout.table();
    for (const Expect& e : all_panel_entries()) {
        // The empty Value stands where the text table is passed elsewhere, so a text entry is
        // checked without any translations to compare it with.
        check_entry(layout, e, Value());
        if (e.kind == "text") {
            // The value alone could also be a literal that happens to equal the key; looked_up
            // confirms that the key was really asked for.
            EXPECT_TRUE(built.looked_up.count(text_key(e))) << e.key;
        }
    }
    // Written out by hand and not made with text_key, so a wrong rule in that helper cannot
    // confirm itself. The pairs cover both rules, with "layout_" before the key and without it.
    const std::pair<const char*, const char*> keys[] = {
        {"ui_horse_lbl_sj", "ui_horse_lbl_sj"}, {"ui_pet_hp", "layout_ui_pet_hp"},
        {"ui.horsename", "ui.horsename"}, {"ui.petname", "layout_ui.petname"},
        {"friendly_warning.text", "friendly_warning.text"}, {"popalert.info.leave.alert", "layout_popalert.info.leave.alert"},
        {"ui_decompose_bkg_left_btn_text", "ui_decompose_bkg_left_btn_text"}, {"ui_sellpanel_QD", "layout_ui_sellpanel_QD"},
        {"login_checkVersion", "layout_login_checkVersion"}, {"panel_shengjiac_label", "layout_panel_shengjiac_label"}};
    for (const auto& [key, looked_up] : keys) EXPECT_EQ(layout.get(Value(key)), Value(looked_up)) << key;
}

TEST(MainUiModuleText, EachKeyStandsInItsBlock) {
    // Works on the module as text, because the order and the exact spelling of its lines cannot be
    // seen in the loaded table.
    const std::string text = read_file(shipped_content() / "layout" / "layout.tbl");
    const std::vector<std::string> keys = module_keys(text);
    // Gives the position of a key in the file. A missing key fails the check and returns
    // keys.size(), so the test goes on; that position lies behind every real one and can make a
    // later comparison fail as well.
    auto at = [&keys](const std::string& k) {
        const auto it = std::find(keys.begin(), keys.end(), k);
        EXPECT_NE(it, keys.end()) << k;
        return it - keys.begin();
    };
    // These keys are landmarks between blocks. v12 is the position right after str_code_ch_100,
    // hence the + 1 here and the GE below, whereas v10 and facebook are the landmarks' own
    // positions and are compared strictly.
    const auto v10 = at("ItemTips_FMSX"), facebook = at("Facebook_is_need_show"), v12 = at("str_code_ch_100") + 1;
    for (const char* k : {"top_bangzhu_6_ios", "login_checkVersion", "panel_shengjiac_label", "ui_panel_accountinfo"}) {
        EXPECT_GT(at(k), v10) << k;
        EXPECT_LT(at(k), facebook) << k;
    }
    // Keys of one panel can lie in different blocks: ui_func.designation must stand in this one,
    // while ui_func.vip must come before zszb_contentid. A new key is therefore not necessarily
    // placed beside its neighbours on the screen.
    for (const char* k : {"ui_horse_panel", "ui_horse_equip_title", "ui.horsename", "ui.bagself.horseskillname",
                          "ui_decompose_bkg_left", "friendly_warning.title", "juBaoPenBox.norm", "ui_func.designation"})
        EXPECT_GE(at(k), v12) << k;
    for (const char* k : {"ui_func.vip", "ui_pet_main", "ui.petname", "popalert.normal.yes", "top_bangzhu_5_ios"})
        EXPECT_LT(at(k), at("zszb_contentid")) << k;
    // Entries with a dash have no line in the file. ui_horse_equip_title is left out because its
    // line ends in a semicolon; the search below looks for that whole line, with its tab and line
    // end.
    for (const Expect& e : all_panel_entries())
        if (e.kind != "-" && e.key != "ui_horse_equip_title") check_written(text, e);
    // the one entry that ends in a semicolon
    EXPECT_NE(text.find("\t[\"ui_horse_equip_title\"] = text.get(\"ui_horse_equip_title\");\n"), std::string::npos);
}

}  // namespace
}  // namespace gamelayer::testing
