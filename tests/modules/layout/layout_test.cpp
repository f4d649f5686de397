// The general layout table `layout`: the shipped module's form and order, the keys of the content
// values and of the character, task, skill, login-reward and mining panels with their kinds and
// values, the text key behind each display text, the lists with their templates and counts, and what
// a reload does to the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layout_widgets.hpp"
#include "support/fake_host.hpp"
#include "modules/layout/layout_widgets.hpp"

namespace gamelayer::testing {
namespace {

// ---- the tables of the panels ------------------------------------------------------------------

// Values that are not layout (the host texts are checked on their own).
const std::vector<Widget>& content_values() {
    // A row gives a key, the form of its value and the suffixes of further keys, which are joined
    // straight to the key. "num=310" wants that number and "tmpl=" a pattern with places for
    // numbers; "-" states no value for the bare key, only for the suffixed ones, so the row of
    // ItembatchedUsing speaks of ItembatchedUsing.tag with the value 200. Rule::Own marks a text
    // that is looked up under the key itself instead of under "layout_" and the key.
    static const std::vector<Widget> rows = {
        {"appstore_rechargeVerifyURL", "plain= ", "", Rule::Own},
        {"appstore_paying", "text"},
        {"Facebook_is_need_show", "num=1"},
        {"gloable_font_name", "plain=Times New Roman"},
        {"in_sec_limit_01", "num=30"}, {"in_sec_limit_02", "num=30"},
        {"[1]", "num=310"},
        {"VIP7", "num=7"}, {"VIP9", "num=9"}, {"VIP10", "num=10"},
        {"tag_merried_tmp", "num=11"},
        {"ItembatchedUsing", "-", ".tag=200"},
        {"Luckycircle_timespan", "num=6"},
        {"circlespendGold", "num=50"}, {"circleEctraspendGold", "num=500"},
        {"leaveword_timespan", "num=30"}, {"leavewords_text", "text"},
        {"jubaopen_day", "num=1300"}, {"meiridenglu_day", "num=10"},
        {"booksell_cnt", "num=10"}, {"NPC_bag_count", "num=120"},
        {"durationgene", "plain=durationgene"},
        {"jiaoyidengji", "num=50"}, {"交易等级", "num=50"},
        {"caishenchuangguanjinbijiangli", "num=38888"}, {"财神闯关金币奖励数量", "num=38888"},
        {"pet_jipinshuxinggenggai", "num=100"}, {"宠物极品属性更改消耗元宝", "num=100"},
        {"pet_jinjieyuanbao", "num=100"}, {"宠物进阶消耗元宝", "num=100"},
        {"baixulaoren", "num=133"}, {"白须老人", "num=133"},
        {"PlayerBagSlotNum", "num=40"}, {"MaxPlayerBagSlot", "num=80"},
        {"PetBagSlotNum", "num=15"}, {"MaxPetBagSlot", "num=75"},
        {"HouseBagSlotNum", "num=360"}, {"MaxHouseBagSlot", "num=360"},
        {"zszb_contentid", "num=-1"}, {"hhzdz_contentid", "num=-2"},
        {"ysjdc_contentid", "num=-3"}, {"wyzc_contentid", "num=-4"},
        {"MR_feedback_id_begin", "num=1000"}, {"MR_feedback_cellsize", "num=5"},
        {"QH_feedback_id_begin", "num=2000"}, {"QH_feedback_cellsize", "num=8"},
        {"CW_feedback_id_begin", "num=3000"}, {"CW_feedback_cellsize", "num=20"},
        {"HS_feedback_id_begin", "num=4000"}, {"HS_feedback_cellsize", "num=7"},
        {"CB_feedback_id_begin", "num=5000"}, {"CB_feedback_cellsize", "num=7"},
        {"XB_feedback_id_begin", "num=6000"}, {"XB_feedback_cellsize", "num=5"},
        {"SZ_feedback_id_begin", "num=7000"}, {"SZ_feedback_cellsize", "num=5"},
        {"HW_feedback_id_begin", "num=8000"}, {"HW_feedback_cellsize", "num=5"},
        {"YB_feedback_id_begin", "num=9000"}, {"YB_feedback_cellsize", "num=5"},
        {"LJ_feedback_id_begin", "num=10000"}, {"LJ_feedback_cellsize", "num=9"},
        {"SC_feedback_id_begin", "num=11000"}, {"SC_feedback_cellsize", "num=1"},
        {"CF_feedback_id_begin", "num=12000"}, {"CF_feedback_cellsize", "num=1"},
        {"DB_feedback_id_begin", "num=13000"}, {"DB_feedback_cellsize", "num=5"},
        {"QG_feedback_id_begin", "num=14000"}, {"FK_feedback_id_begin", "num=15000"},
        {"MS_feedback_id_begin", "num=16000"},
        {"CF_NeedGold_WordID", "num=20414"},
        {"ozu_inviteFriend_gf1", "num=40045"}, {"ozu_inviteFriend_gf2", "num=40053"},
        {"ozu_inviteFriend_gf3", "num=30214"},
        {"lixiandan_sid_1", "num=0"}, {"lixiandan_sid_2", "num=40065"},
        {"lixiandan_sid_3", "num=40066"}, {"lixiandan_sid_4", "num=40067"},
        {"zhuizongling_sid", "num=40132"},
        {"fumojuan_id", "num=40148"}, {"fumoqianghuafu_id", "num=40149"}, {"jipinfumofu_id", "num=40150"},
        {"mabian_id", "num=40151"}, {"horsejinjie_id", "num=40152"}, {"pangusuipian_id", "num=40153"},
        {"kaitianyu_id", "num=40154"},
        {"Jade_", "tmpl=Jade_%d"},
        {"Jade_30036", "num=2000000"}, {"Jade_30037", "num=400000"}, {"Jade_30050", "num=4000000"},
        {"Jade_30066", "num=10000000"}, {"Jade_30067", "num=6000000"}, {"Jade_30068", "num=3000000"},
        {"Buy_ItemName_", "tmpl=Buy_ItemName_%d"}, {"Buy_Jadri_", "tmpl=Buy_Jadri_%d"},
        {"Buy_ItemName_30270", "text"}, {"Buy_ItemName_30271", "text"}, {"Buy_ItemName_30272", "text"},
        {"Buy_ItemName_30273", "text"}, {"Buy_ItemName_30274", "text"}, {"Buy_ItemName_30278", "text"},
        {"Buy_ItemName_30279", "text"},
        {"Buy_Jadri_30270", "text"}, {"Buy_Jadri_30271", "text"}, {"Buy_Jadri_30272", "text"},
        {"Buy_Jadri_30273", "text"}, {"Buy_Jadri_30274", "text"}, {"Buy_Jadri_30278", "text"},
        {"Buy_Jadri_30279", "text"},
    };
    return rows;
}

// Each pinyin key and its Chinese twin: the same value under both.
const std::vector<std::pair<const char*, const char*>>& twins() {
    // The first 20 of the 25 pairs hold item ids, which twin_item_ids() lists under the pinyin
    // key. The last five, from jiaoyidengji on, hold other numbers, and their rows stand in
    // content_values().
    static const std::vector<std::pair<const char*, const char*>> rows = {
        {"5ji_wanmeiqianghuafu", "5级完美强化符"}, {"8ji_wanmeiqianghuafu", "8级完美强化符"},
        {"10ji_wanmeiqianghuafu", "10级完美强化符"}, {"renwuwanchengfu", "任务完成符"},
        {"pet_jipinfu", "宠物极品符"}, {"pet_jinjiefu", "宠物进阶符"}, {"pet_xiangquan", "宠物项圈"},
        {"zhanshenyou", "战神油"}, {"zhanshenjiejing", "战神结晶"}, {"banlanshi", "斑斓石"},
        {"jipinshuxingqingxi", "极品属性清洗符"}, {"jipinshuxingzhuanyi", "极品属性转移符"},
        {"qingxisha", "清洗砂"}, {"panlongxuyuanhe", "磐龙许愿盒"}, {"beibaokuozhanfu", "背包扩展符"},
        {"zhuanyishenfu", "转移神符"}, {"jiandingtujian", "鉴定图鉴"}, {"jiandingsuo", "鉴定锁"},
        {"feishoes", "飞鞋"}, {"item_bined_fu", "装备绑定符"}, {"jiaoyidengji", "交易等级"},
        {"caishenchuangguanjinbijiangli", "财神闯关金币奖励数量"},
        {"pet_jipinshuxinggenggai", "宠物极品属性更改消耗元宝"}, {"pet_jinjieyuanbao", "宠物进阶消耗元宝"},
        {"baixulaoren", "白须老人"},
    };
    return rows;
}

// The number that each pinyin key must hold. The Chinese key needs no entry, because a test
// compares it with its twin. An id may occur under other keys too: 40045 is also
// ozu_inviteFriend_gf1 and 40053 is also ozu_inviteFriend_gf2.
const std::map<std::string, double>& twin_item_ids() {
    static const std::map<std::string, double> ids = {
        {"5ji_wanmeiqianghuafu", 40125}, {"8ji_wanmeiqianghuafu", 40126}, {"10ji_wanmeiqianghuafu", 40127},
        {"renwuwanchengfu", 40045}, {"pet_jipinfu", 40141}, {"pet_jinjiefu", 40140}, {"pet_xiangquan", 40053},
        {"zhanshenyou", 30017}, {"zhanshenjiejing", 40015}, {"banlanshi", 40052}, {"jipinshuxingqingxi", 40022},
        {"jipinshuxingzhuanyi", 40044}, {"qingxisha", 40041}, {"panlongxuyuanhe", 40143},
        {"beibaokuozhanfu", 40068}, {"zhuanyishenfu", 40043}, {"jiandingtujian", 40060}, {"jiandingsuo", 40042},
        {"feishoes", 40046}, {"item_bined_fu", 40147},
    };
    return ids;
}

// The spelling is that of the shipped keys, odd as it may look: Base_1_mofagongj,
// Base_2_shenminghuifu and attribute_Addition_chonwujiacheng are right as they stand, and their
// regular spellings are listed in absent_keys(). Tidying a name here would ask for a key that
// another test requires to be missing.
const std::vector<Widget>& character_panels() {
    // The runs of Tips rows are uneven. Tips_label goes from 5 to 8 while Tips_e_label has every
    // number up to 9, and Tips_button3 lacks the second position that Tips_button1 and
    // Tips_button2 have. absent_keys() holds these gaps, so a row added to fill one has to be
    // taken out there.
    static const std::vector<Widget> rows = {
        {"attribute", "-", "_pos.x _pos.y"}, {"attribute_mainmenu", "-", "_pos.x _pos.y"},
        {"attribute_titleback", "img"},
        {"attribute_Base_Content", "-", ".w .h"}, {"attribute_Addition_Content", "-", ".w .h"},
        {"attribute_PetBase_Content", "-", ".w .h"},
        {"attribute_Base_jichushuxing", "text"}, {"attribute_Base_fujiashuxing", "text"},
        {"attribute_Base_qitashuxing", "text"}, {"attribute_Base_xiangxishuxing", "text"},
        {"attribute_Base_null", "text"},
        {"attribute_Addition_chonwujiacheng", "text"}, {"attribute_Addition_hunshixiaoguojiacheng", "text"},
        {"attribute_Addition_qianghuaxiaoguojiacheng", "text"},
        {"attribute_Addition_zhuanshengxiaoguojiacheng", "text"},
        {"Base_1", "-", "_contentsize.w _contentsize.h"},
        {"Base_1_shengming", "text"}, {"Base_1_mofa", "text"}, {"Base_1_wuligongji", "text"},
        {"Base_1_mofagongj", "text"}, {"Base_1_daoshugongji", "text"}, {"Base_1_wulifangyu", "text"},
        {"Base_1_mofafangyu", "text"}, {"Base_1_zhunque", "text"}, {"Base_1_minjie", "text"},
        {"Base_1_mingyun", "text"}, {"Base_1_zuzhou", "text"},
        {"Base_2", "-", "_contentsize.w _contentsize.h"},
        {"Base_2_shenminghuifu", "text"}, {"Base_2_mofahuifu", "text"}, {"Base_2_duwuhuifu", "text"},
        {"Base_2_siwanghuifu", "text"}, {"Base_2_duwushanbi", "text"}, {"Base_2_mofashanbi", "text"},
        {"Base_2_mofamingzhong", "text"}, {"Base_2_mabijilv", "text"}, {"Base_2_shensheng", "text"},
        {"Base_2_mofazhichexiaoshanghai", "text"},
        {"Base_3", "-", "_contentsize.w _contentsize.h"},
        {"Base_3_ExpCur", "text"}, {"Base_3_PKzhi", "text"}, {"Base_3_lingpozhuansheng", "text"},
        {"Base_3_rongyu", "text"},
        {"Add_1", "-", "_contentsize.w _contentsize.h"}, {"Add_2", "-", "_contentsize.w _contentsize.h"},
        {"Add_3", "-", "_contentsize.w _contentsize.h"}, {"Add_4", "-", "_contentsize.w _contentsize.h"},
        // the bonus texts "Add_" + block + "_" + word are built from their table below
        {"PetBase_1", "-", "_contentsize.w _contentsize.h"}, {"PetBase_2", "-", "_contentsize.w _contentsize.h"},
        {"PetBase_3", "-", "_contentsize.w _contentsize.h"}, {"PetBase_4", "-", "_contentsize.w _contentsize.h"},
        {"pet_shengming", "text"}, {"pet_mofa", "text"}, {"pet_wuligongji", "text"}, {"pet_mofagongji", "text"},
        {"pet_daoshugongji", "text"}, {"pet_wulifangyu", "text"}, {"pet_mofafangyu", "text"},
        {"pet_zhunque", "text"}, {"pet_minjie", "text"}, {"pet_shengminghuifu", "text"}, {"pet_zhanli", "text"},
        {"pet_chongwutexing", "text"},
        {"NoPet_text", "text"}, {"PetEgg_Name", "text"}, {"role.string.whosepet", "text"},
        {"str_pet_de", "text"}, {"str_pet_de_1", "text"},
        {"Honor_bigborder", "-", "_size.w _size.h"}, {"Honor_smallborder", "img", "_size.w _size.h"},
        {"Honor_border", "img", "_size.w _size.h"},
        {"Honor_border1", "-", "_pos.x _pos.y"}, {"Honor_border2", "-", "_pos.x _pos.y"},
        {"Honor_buttonborder", "img=rim_xuanzewaikuang_zhuangbei.png"},
        {"Honor_title", "img=word_rongyu.png"}, {"Honor_titlebkg", "img"}, {"Honor_bigtitle", "-", "_pos.x _pos.y"},
        {"Honor_flower", "img"}, {"Honor_flower1", "-", ".x .y"}, {"Honor_flower2", "-", ".x .y"},
        {"Honor_fengetiao", "img", "_pos.x _pos.y"},
        {"Honor_tabelview", "-", "_pos.x _pos.y _size.w _size.h"}, {"Honor_titlebutton", "-", "_size.w _size.h"},
        {"Honor_jiantou", "img"}, {"Honor_zuojiantou", "-", "_pos.x _pos.y"},
        {"Honor_youjiantou", "-", "_pos.x _pos.y"},
        {"Honor_title1", "-", "_pos.x _pos.y"}, {"Honor_title2", "-", "_pos.x _pos.y"},
        {"Honor_title_text1", "text"}, {"Honor_title_text2", "text"}, {"Honor_title_text3", "text"},
        {"Honor_text1_left", "-", "_pos.x _pos.y"}, {"Honor_text2_left", "-", "_pos.x _pos.y"},
        {"Honor_text3_left", "-", "_pos.x _pos.y"}, {"Honor_text1_right", "-", "_pos.x _pos.y"},
        {"Honor_text2_right", "-", "_pos.x _pos.y"}, {"Honor_text3_right", "-", "_pos.x _pos.y"},
        {"Honor_bordertext_leftpos", "-", ".x .y"}, {"Honor_bordertext_rightpos", "-", ".x .y"},
        {"Honor_text", "text"}, {"Honor_text1", "text"}, {"Honor_text1_", "text"}, {"Honor_text2", "text"},
        {"Honor_text3", "text"}, {"Honor_text3_", "text"}, {"Honor_text4", "text"},
        {"Honor_content_text1", "text"}, {"Honor_content_text2", "text"}, {"Honor_content_text3", "text"},
        {"Honor_content_text4", "text"}, {"Honor_content_text5", "text"}, {"Honor_content_text6", "text"},
        {"Honor_content_text7", "text"}, {"Honor_content_text8", "text"},
        {"Honor_button_text1", "text"}, {"Honor_button_text2", "text"},
        {"Honor_text5", "text"}, {"Honor_text_gold", "text"}, {"Honor_button_text3", "text"},
        {"Honor_button_text4", "text"},
        {"Honor_text_MaxLevel", "text", "", Rule::Own},
        {"Honor_button1", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png _huise=btn_n1_01_huise.png _pos.x _pos.y"},
        {"Honor_button2", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png _huise=btn_n1_03_huise.png _pos.x _pos.y"},
        {"head_tianxiadiyi", "text"}, {"head_diyizhanshi", "text"}, {"head_diyifashi", "text"},
        {"head_diyidaoshi", "text"}, {"head_zhanshiderongyao", "text"}, {"head_fashiderongyao", "text"},
        {"head_daoshiderongyao", "text"},
        {"buffpanel_border", "-", ".w"}, {"buffpanel_desc", "-", ".w .h=0"},
        {"buffpanel_buffName", "text"}, {"buffpanel_buffDesc", "text"}, {"buffpanel_text", "text"},
        {"Tips", "-", "_size.w _size.h _size_e.w _size_e.h"},
        {"Tips_skill", "-", "_pos.x _pos.y _size.w _size.h"}, {"Tips_tabelview_skill", "-", "_size.w _size.h"},
        {"Tips_skillwaikuang", "img"},
        {"Tips_tabelview", "-", "_size.w _size.h _size_e.w _size_e.h"},
        {"Tips_waikuang", "img"}, {"Tips_waikuang1", "img"}, {"Tips_xinxigetiao", "img"},
        {"Tips_line", "-", "_pos.x _pos.y _pos_e.x _pos_e.y"},
        {"Tips_icon", "-", "_pos.x _pos.y _pos_e.x _pos_e.y"}, {"Tips_info", "-", "_pos.x _pos.y _pos_e.x _pos_e.y"},
        {"Tips_close", "-", "_pos.x _pos.y _pos_e.x _pos_e.y"},
        {"Tips_button1", "-", "_pos.x _pos.y _pos_e.x _pos_e.y"},
        {"Tips_button2", "-", "_pos.x _pos.y _pos_e.x _pos_e.y"}, {"Tips_button3", "-", "_pos.x _pos.y"},
        {"Tips_label1", "-", "_pos.x _pos.y"}, {"Tips_label2", "-", "_pos.x _pos.y"},
        {"Tips_label3", "-", "_pos.x _pos.y"}, {"Tips_label4", "-", "_pos.x _pos.y"},
        {"Tips_label5", "-", "_pos.x _pos.y"}, {"Tips_label8", "-", "_pos.x _pos.y"},
        {"Tips_label9", "-", "_pos.x _pos.y"},
        {"Tips_e_label1", "-", "_pos.x _pos.y"}, {"Tips_e_label2", "-", "_pos.x _pos.y"},
        {"Tips_e_label3", "-", "_pos.x _pos.y"}, {"Tips_e_label4", "-", "_pos.x _pos.y"},
        {"Tips_e_label5", "-", "_pos.x _pos.y"}, {"Tips_e_label6", "-", "_pos.x _pos.y"},
        {"Tips_e_label7", "-", "_pos.x _pos.y"}, {"Tips_e_label8", "-", "_pos.x _pos.y"},
        {"Tips_e_label9", "-", "_pos.x _pos.y"}, {"Tips_e_label4_flag", "-", "_pos.x _pos.y"},
        {"Tips_star", "img=label_xingxing.png"}, {"Tips_moon", "img=label_yueliang.png"},
        {"Tips_sun", "img=label_taiyang.png"}, {"Tips_diamond", "img=label_zhuanshi.png"},
        {"Tips_diamond1", "img=label_zhuanshi1.png"}, {"Tips_diamond2", "img=label_zhuanshi2.png"},
        {"Tips_diamond3", "img=label_zhuanshi3.png"}, {"Tips_diamond4", "img=label_zhuanshi4.png"},
        {"Tips_zengqiang", "img=label_jiaqiang.png"}, {"Tips_jianruo", "img=label_jianruo.png"},
        {"Tips_yibangding", "img=label_yizhuangbei.png", ".x .y"},
        {"ItemTips_JCSX", "text"}, {"ItemTips_JDSX", "text"}, {"ItemTips_JPSX", "text"}, {"ItemTips_TZSX", "text"},
        {"ItemTips_QH", "text"}, {"ItemTips_QL", "text"}, {"ItemTips_WJD", "text"}, {"ItemTips_WPMS", "text"},
        {"ItemTips_FMSX", "text"},
        {"BagCell_text1", "text"}, {"BagCell_text2", "text"}, {"BagCell_text3", "text"},
        {"Label1", "text"}, {"Label2", "text"}, {"Label3", "text"}, {"Label4", "text"},
        {"NoRank_text", "text"}, {"Setting_Skill_Text", "text"}, {"Emigrated_ReadMe", "text"},
        {"Find_HollowItem", "text"}, {"yaokongNeedyuanbao", "-", "_pos.x _pos.y"},
    };
    return rows;
}

// The bonus texts: each word with the blocks that have it; block 4 has none.
const std::vector<std::pair<const char*, std::vector<int>>>& bonus_words() {
    // Four words occur in blocks 1 to 3, three in 1 and 2, and three in 1 and 3. That makes 12 + 6
    // + 6 = 24 texts.
    static const std::vector<std::pair<const char*, std::vector<int>>> rows = {
        {"dangqianxiaoguo", {1, 2, 3}}, {"xiajixiaoguo", {1, 2, 3}}, {"shengmingzhishangxian", {1, 2, 3}},
        {"mofazhishangxian", {1, 2, 3}}, {"zuidawuligongji", {1, 2}}, {"zuidamofagongji", {1, 2}},
        {"zuidadaoshugongji", {1, 2}}, {"hunshizuidagongji", {1, 3}}, {"hunshizuidawulifangyu", {1, 3}},
        {"hunshizuidamofafangyu", {1, 3}},
    };
    return rows;
}

// Adds the keys that follow a scheme to the rows written by hand: the 24 bonus texts and
// Add_equip_1 to Add_equip_12. It works in two passes, first building the key strings and then
// making rows that refer to them.
std::vector<Widget> character_widgets() {
    std::vector<Widget> rows = character_panels();
    static std::vector<std::string> keys;  // keeps the built keys alive for the rows
    // The strings are built on the first call and left alone afterwards. All of them have to be in
    // place before the first c_str() is taken, since a later push_back could move the strings and
    // leave earlier rows with dangling pointers.
    if (keys.empty()) {
        // Makes a key for all four blocks, also where the word has no text, so that a key's place
        // follows from word and block alone: ten words by four blocks fill places 0 to 39, and the
        // twelve Add_equip keys follow at 40 to 51.
        for (const auto& [word, blocks] : bonus_words())
            for (int b = 1; b <= 4; ++b) keys.push_back("Add_" + std::to_string(b) + "_" + word);
        for (int i = 1; i <= 12; ++i) keys.push_back("Add_equip_" + std::to_string(i));
    }
    std::size_t k = 0;
    // Runs through words and blocks in the order in which the keys were built. k has to advance
    // for a block that is left out as well, or later rows would get the wrong key: for the first
    // word, place 3 is Add_4_dangqianxiaoguo, which is passed over, and the next word starts at 4.
    for (const auto& [word, blocks] : bonus_words())
        for (int b = 1; b <= 4; ++b, ++k)
            if (std::find(blocks.begin(), blocks.end(), b) != blocks.end()) rows.push_back({keys[k].c_str(), "text"});
    // k stands at 40 here, so what is left are the twelve Add_equip keys.
    for (; k < keys.size(); ++k) rows.push_back({keys[k].c_str(), "text"});
    return rows;
}

// Capitals matter in these keys: NPCTalk_bkg and NPCTalk_tasktitle have their position under _Pos,
// the other NPCTalk rows under _pos, and npctalk.sprite.bkg begins in small letters. The forms
// with the other letter case are in absent_keys().
const std::vector<Widget>& task_panels() {
    // Dots are part of the key and do not lead into nested tables: skillpanel.view with the suffix
    // .size.w means the single key "skillpanel.view.size.w". A suffix can also state its value, as
    // the cell heights do with 450 for zhanshi and 600 for fashi and daoshi.
    static const std::vector<Widget> rows = {
        {"NPCTalk_bkg", "-", "_Pos.x _Pos.y"}, {"npctalk.sprite.bkg", "img", ".x .y"},
        {"NPCTalk_talkbkg", "img", ".w .h _pos.x _pos.y"}, {"NPCTalk_talkbkg1", "-", ".w .h _pos.x _pos.y"},
        {"NPCTalk_fengetiao", "-", "_pos.x _pos.y"}, {"NPCTalk_select", "img"},
        {"NPCTalk_tasktitle", "-", "_Pos.x _Pos.y"},
        {"NPCTalk_rwmb", "img=word_renwumubiao.png", "_pos.x _pos.y"},
        {"NPCTalk_rwjl", "img=word_renwujiangli.png", "_pos.x _pos.y"},
        {"NPCTalk_button", "img", ".sel _pos.x _pos.y"}, {"NPCTalk_back", "img", ".sel _pos.x _pos.y"},
        {"NPCTalk_close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png _pos.x _pos.y"},
        {"NPCTask_button", "-", "_pos.x _pos.y"},
        {"NPCTalk_zhuxian", "text"}, {"NPCTalk_meiri", "text"}, {"NPCTalk_caishen", "text"},
        {"NPCTalk_weijieshou", "text"}, {"NPCTalk_jinxingzhong", "text"}, {"NPCTalk_yiwancheng", "text"},
        {"NPCTalk_jieshourenwu", "text"}, {"NPCTalk_jsrw", "text"}, {"NPCTalk_wanchengrenwu", "text"},
        {"NPCTalk_wcrw", "text"}, {"NPCTalk_fqrw", "text"}, {"NPCTalk_fanhui", "text"}, {"NPCTalk_fh", "text"},
        {"NPCTalk_jinbi", "text"}, {"NPCTalk_jingyan", "text"}, {"NPCTalk_rongyu", "text"},
        {"taskcontent_bigborder", "img", ".x .y .w .h"}, {"taskcontent_menuback", "img"},
        {"taskcontent_leftmenu", "-", "_pos.x _pos.y _size.w _size.h"},
        {"taskcontent_rightmenu", "-", "_pos.x _pos.y _size.w _size.h"},
        {"taskcontent_rightmenusub", "-", "_pos.x _pos.y _size.w _size.h"},
        {"taskcontent_rightmenu1", "-", "_pos.x _pos.y"}, {"taskcontent_rightmenu2", "-", "_pos.x _pos.y"},
        {"taskcontent_rightmenu3", "-", "_pos.x _pos.y"}, {"taskcontent_rightmenu4", "-", "_pos.x _pos.y"},
        {"taskcontent_rightmenu_title1", "-", "_pos.x _pos.y"}, {"taskcontent_rightmenu_title2", "-", "_pos.x _pos.y"},
        {"taskcontent_righttitleback", "img"}, {"taskcontent_titlebkgduan", "img"},
        {"taskcontent_sbkg", "img", ".w .h"}, {"taskcontent_gundongtiao2", "-", "_pos.x _pos.y _size.w _size.h"},
        {"taskcontent_currentquest", "text", ".x .y"}, {"taskcontent_accessquest", "text", ".x .y"},
        {"taskcontent_quickfinishquest", "text"}, {"taskcontent_rightbutton1", "text"},
        {"taskcontent_rightbutton2", "text"}, {"taskcontent_rightbutton3", "text"},
        {"taskcontent_rightbutton", "-", ".x .y"}, {"taskcontent_warm1", "text"}, {"taskcontent_warm2", "text"},
        {"taskcontent_basebutton", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .w .h"},
        {"taskcontent_button", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png"},
        {"taskcontent_up", "img=label_common_up_arrow.png"}, {"taskcontent_down", "img=label_common_up_arrow.png"},
        {"taskcontent_reward", "-", "_pos.x _pos.y _size.w _size.h"}, {"taskcontent_rightreward", "-", "_pos.x _pos.y"},
        {"taskcontent_reward_border", "img=item_bg_kuang03.png"}, {"taskcontent_reward_item", "-", ".x .y"},
        {"taskcontent_reward_text", "-", ".x .y"}, {"taskreward", "-", "_pos.x _pos.y"},
        {"taskcontent_Exp", "img=label_jinyan.png"}, {"taskcontent_Honor", "img=label_rongyu.png"},
        {"taskcontent_Money", "img=label_jinbi.png"}, {"taskcontent_gold", "img=label_jinbi.png"},
        {"taskcontent_Jadri", "img=label_yuanbao.png"},
        {"task_zhuxian", "text"}, {"task_meiri", "text"}, {"task_caishen", "text"}, {"task_renwuneirong", "text"},
        {"task_renwujiangli", "text"}, {"task_jinbi", "text"}, {"task_jingyan", "text"}, {"task_rongyu", "text"},
        {"Task_Label1", "text"}, {"Task_Label2", "text"}, {"Task_Type", "-", "_pos.x _pos.y"},
        {"Task_Name", "-", "_pos.x _pos.y"}, {"Task_Other", "-", "_pos.x _pos.y"},
        {"tasktips_title", "-", "_size.w _size.h"}, {"tasktips_LeftButton", "-", ".x .y"},
        {"tasktips_RightButton", "-", ".x .y"},
        {"tasktips_shoes", "img=btn_img_feitianxie_.png", ".sel=btn_img_feitianxie_sel.png .x .y"},
        {"tasktips_shoes_text", "text", ".x .y"},
        {"skillpanel.view", "-", ".x .y .size.w .size.h"},
        {"skillpanel.zhanshi.cell", "-", ".size.w .size.h=450"}, {"skillpanel.fashi.cell", "-", ".size.w .size.h=600"},
        {"skillpanel.daoshi.cell", "-", ".size.w .size.h=600"},
        {"skillpanel.initiative", "-", ".label"}, {"skillpanel.passive", "-", ".label"}, {"skillpanel.reborn", "text"},
        {"skillpanel.initiative.title", "img=rim_xiaobiankuang_.png", ".x .y"},
        {"skillpanel.passive.title", "img=rim_xiaobiankuang_.png", ".x .y"},
        {"skillpanel.reborn.title", "img=rim_xiaobiankuang_.png", ".x .y"},
        {"skillpanel.item.bkg", "img", ".anchor.x .anchor.y .x .y"}, {"skillpanel.iconbkg", "img=bg_skill.png", ".x .y"},
        {"skillpanel.icon", "-", ".pos.x .pos.y"}, {"skillpanel.name", "-", ".pos.x .pos.y"},
        {"skillpanel.level", "text", ".pos.x .pos.y"}, {"skillpanel.magiccost", "text", ".pos.x .pos.y"},
        {"skillpanel.description", "text", ".size.w .size.h"}, {"skillpanel.nextlevel", "text"},
        {"skillpanel.reqlvl", "text", ".x"},
        {"skillpanel.experience", "img=bg_chongwujinyantiao_01.png", ".anchor.x .anchor.y .x .y"},
        {"skillpanel.experience.bkg", "img=bg_chongwujinyantiao_02.png", ".anchor.x .anchor.y .x .y"},
        {"skillpanel.experience.desc", "text"},
        {"skillpanel.skill.btn", "img", ".sel .w .h .x .y"}, {"skillpanel.skill.btn.name", "text"},
        {"skillpanel.skillerror.notarget.desc", "text"},
    };
    return rows;
}

// The selected image of Facebook_OpenAppRequests, Facebook_GetReward and FacebookFriendClose is
// under _sel, while the other buttons here use .sel. The dotted forms of these three keys must not
// exist.
const std::vector<Widget>& login_mining_panels() {
    // The mine panel's lists take three kinds of row: a heading, the number of its items under
    // _size, and one item id under each _sub number. The size has to agree with the _sub rows, 5,
    // 4 and 3 here. A new item therefore needs its own row, a higher size and an entry in the list
    // test further down.
    static const std::vector<Widget> rows = {
        {"Login_Reward", "text"}, {"Login_Reward_TitleTime", "text"}, {"Login_Reward_Time", "text"},
        {"Login_Reward_LvL", "text"}, {"Login_Reward_LQ", "text"},
        {"Login_Reward_Number", "tmpl=Login_Reward_Number%d"}, {"Login_Reward_Number_size", "num=10"},
        {"Login_Reward_cell", "-", ".w .h"}, {"Login_Reward_Item", "img", ".x .y .w .h"},
        {"Login_Reward_hasget", "img=label_yilingqu.png"},
        {"Login_Reward_bkg", "img"}, {"Login_Reward_border", "img", ".w .h"}, {"Login_Reward_titlebkg", "img"},
        {"Login_Reward_Button", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .x .y"},
        {"Login_Reward_Close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png"},
        {"FacebookFriendBkg", "img=bkg_dialog.png"},
        {"Facebook_Rewarditem1", "img=btn_dialog_1.png"}, {"Facebook_Rewarditem2", "img=btn_dialog_1.png"},
        {"Facebook_Rewarditem3", "img=btn_dialog_1.png"},
        {"Facebook_OpenAppRequests", "img=btn_moiban.png", "_sel=btn_moiban_sel.png"},
        {"Facebook_GetReward", "img=btn_nhanthuong.png", "_sel=btn_nhanthuong_sel.png"},
        {"FacebookFriendClose", "img=btn_dialog_close.png", "_sel=btn_dialog_close_sel.png"},
        {"LoginGift_bkg", "img=bkg_Dialog_nhanthuong.jpg"}, {"LoginGift_Rewarditem", "img=btn_thanbithaidan.png"},
        {"Launched_focus", "text"}, {"Launched_focus_biaotisprite", "img=bg_02_sel.png"},
        {"Launched_focus_bkg", "img"}, {"Launched_focus_border", "img", ".w .h"},
        {"Launched_focus_text1", "text"}, {"Launched_focus_text2", "text"}, {"Launched_focus_text3", "text"},
        {"Launched_focus_text4", "text"}, {"Launched_focus_text5", "text"}, {"Launched_focus_outlineExp", "text"},
        {"mining", "-", ".x .y .w .h"},
        {"mining.bigbg", "img=rim_tips_waikuang.png", ".x .y .w .h"},
        {"mining.mainbg", "img=rim_tips_waikuang.png", ".x .y .w .h"},
        {"mining.title", "text", ".x .y .w .h"}, {"mining.titlebg", "img=dialog_bar_01.png", ".x .y .w .h"},
        {"mining.sprite.separate", "img=label_getiao3.png", ".x .y .w .h"},
        {"mining.label.money", "text", ".x .y"}, {"mining.label.material", "text", ".x .y"},
        {"mining.label.rare", "text", ".x .y"}, {"mining.label.time", "text", ".x .y"},
        {"mining.label.predicttime", "text", ".x .y"}, {"mining.label.bagsurplus", "text", ".x .y"},
        {"mining.label.bagcount", "plain=0/0", ".x .y"},
        {"mining.button.backtocity", "text", ".x .y .w .h"}, {"mining.button.backtomine", "text", ".x .y .w .h"},
        {"mining.button.backtocity.go", "img=btn_img_fzoulu.png", ".sel=btn_img_fzoulu_sel.png .x .y"},
        {"mining.button.backtomine.go", "img=btn_img_fzoulu.png", ".sel=btn_img_fzoulu_sel.png .x .y"},
        {"mining.button.strengthen", "text", ".x .y .w .h"},
        {"mining.button.close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png .x .y"},
        {"Mine_panel_bkg", "img"}, {"Mine_panel_smallborder", "img", ".w .h"}, {"Mine_panel_titletext", "text"},
        {"Mine_panel_downtext", "text"}, {"Mine_panel_line", "img=label_getiao3.png", ".x .y"},
        {"Mine_panel_btn", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .w .h"},
        {"Mine_panel_leftbtn", "-", ".x .y"}, {"Mine_panel_rightbtn", "-", ".x .y"},
        {"Mine_panel_leftbtn_text", "text"}, {"Mine_panel_rightbtn_text", "text"},
        {"Mine_panel_hide", "img=btn_jiantou02_.png", ".sel=btn_jiantou02_sel.png"},
        {"Mine_panel_text1", "text"}, {"Mine_panel_text2", "text"}, {"Mine_panel_text3", "text"},
        {"Mine_panel_text_", "tmpl=Mine_panel_text%d"}, {"Mine_panel_text_size_", "tmpl=Mine_panel_text%d_size"},
        {"Mine_panel_text_sub_", "tmpl=Mine_panel_text%d_sub%d"},
        {"Mine_panel_text1_size", "num=5"}, {"Mine_panel_text2_size", "num=4"}, {"Mine_panel_text3_size", "num=3"},
        {"Mine_panel_text1_sub1", "num=40018"}, {"Mine_panel_text1_sub2", "num=40017"},
        {"Mine_panel_text1_sub3", "num=40019"}, {"Mine_panel_text1_sub4", "num=40020"},
        {"Mine_panel_text1_sub5", "num=40021"},
        {"Mine_panel_text2_sub1", "num=40008"}, {"Mine_panel_text2_sub2", "num=40009"},
        {"Mine_panel_text2_sub3", "num=40010"}, {"Mine_panel_text2_sub4", "num=40011"},
        {"Mine_panel_text3_sub1", "num=30033"}, {"Mine_panel_text3_sub2", "num=30034"},
        {"Mine_panel_text3_sub3", "num=30062"},
    };
    return rows;
}

// Adds the texts of the ten days, Login_Reward_Number1 to Login_Reward_Number10. Their number is
// the one that the row Login_Reward_Number_size states.
std::vector<Widget> login_mining_widgets() {
    std::vector<Widget> rows = login_mining_panels();
    // Static for the reason given in character_widgets(): the rows returned refer to these strings
    // and are used after the call has ended.
    static std::vector<std::string> days;
    if (days.empty())
        for (int i = 1; i <= 10; ++i) days.push_back("Login_Reward_Number" + std::to_string(i));
    // The loop variable is a reference, so c_str() points into the static list; a copy would be
    // gone at the end of its turn and take the characters with it.
    for (const std::string& d : days) rows.push_back({d.c_str(), "text"});
    return rows;
}

// Keys that these panels do not have: misspelt twins of real keys, forms that the panels do not use,
// numbers past the end of a run.
const std::vector<const char*>& absent_keys() {
    // Examples of what the entries stand for: Add_4_dangqianxiaoguo names a block without bonus
    // texts, Add_equip_13 and Login_Reward_Number11 are one past their runs, Buy_ItemName_30275
    // falls into a gap between ids, and NPCTalk_bkg is the bare name of a row that has only
    // suffixed keys. A key that becomes real has to leave this list and get a row above.
    static const std::vector<const char*> keys = {
        "Base_1_mofagongji", "Base_2_shengminghuifu", "attribute_Addition_chongwujiacheng",
        "Add_4_dangqianxiaoguo", "Add_2_hunshizuidagongji", "Add_3_zuidawuligongji", "Add_equip_13",
        "Tips_button3_pos_e.x", "Tips_button3_pos_e.y", "Tips_label6_pos.x", "Tips_label7_pos.x",
        "Tips_e_label10_pos.x", "NPCTalk_bkg_pos.x", "NPCTalk_bkg_pos.y", "NPCTalk_tasktitle_pos.x",
        "NPCTalk_tasktitle_pos.y", "NPCTalk_talkbkg_Pos.x", "skillpanel.reqlvl.y",
        "Facebook_OpenAppRequests.sel", "Facebook_GetReward.sel", "FacebookFriendClose.sel",
        "Login_Reward_Number0", "Login_Reward_Number11", "Mine_panel_text4", "Mine_panel_text4_size",
        "Mine_panel_text1_sub6", "Mine_panel_text2_sub5", "Mine_panel_text3_sub4", "Mine_panel_text_size",
        "QG_feedback_cellsize", "FK_feedback_cellsize", "MS_feedback_cellsize",
        "Jade_30038", "Buy_ItemName_30275", "Buy_ItemName_30276", "Buy_ItemName_30277", "Buy_Jadri_30275",
        "str_code_ch_1", "str_code_ch_101", "str_code_ch_00", "global_font_name", "appstore_rechargeverifyurl",
        "Honor_button3", "buffpanel_border.h", "NPCTalk_bkg", "mining.button.close.text",
    };
    return keys;
}

// Families of these Parts: every shipped key of these families is one of the keys above.
const std::set<std::string>& families() {
    // Families are told apart by letter case, so NPCTalk and npctalk, or Task and task, need an
    // entry each. Names such as Label1 and VIP7 are whole keys. A content value like booksell_cnt
    // has no family here, so further keys of its sort are not looked for; a new panel has to be
    // entered to come under that test.
    static const std::set<std::string> f = {
        "Add", "Base", "attribute", "Honor", "head", "PetBase", "Tips", "ItemTips", "BagCell", "buffpanel",
        "Label1", "Label2", "Label3", "Label4", "NoPet", "PetEgg", "NoRank", "Setting", "Emigrated", "Find",
        "yaokongNeedyuanbao", "NPCTalk", "NPCTask", "npctalk", "Task", "task", "taskcontent", "tasktips",
        "taskreward", "skillpanel", "Login", "LoginGift", "Launched", "Facebook", "FacebookFriendBkg",
        "FacebookFriendClose", "mining", "Mine", "Jade", "Buy", "MR", "QH", "CW", "HS", "CB", "XB", "SZ", "HW",
        "YB", "LJ", "SC", "CF", "DB", "QG", "FK", "MS", "lixiandan", "ozu", "VIP7", "VIP9", "VIP10",
    };
    return f;
}

// Pads to at least two digits: 7 gives str_code_ch_07 and 42 gives str_code_ch_42. Two is a
// minimum and not a limit, so 100 would keep its three digits. The prefix takes 12 of the 32
// characters, which leaves room for any int.
std::string host_text_key(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "str_code_ch_%02d", n);
    return buf;
}

// Gathers what the four groups of rows expect into one list, which serves both the search for
// unlisted keys and the check of the text keys. Some keys come in twice, because five of the twin
// pairs also have rows in content_values().
std::vector<Expect> all_expected() {
    std::vector<Expect> all;
    for (const auto& part : {content_values(), character_widgets(), task_panels(), login_mining_widgets()})
        for (Expect& e : expand(part)) all.push_back(e);
    // Twins are entered only as numbers, with no value: the test of the twins checks the number
    // itself. Both names are needed, since pinyin keys such as pet_jipinfu have no row in the
    // panel lists.
    for (const auto& [pinyin, chinese] : twins()) {
        all.push_back({pinyin, "num", "", false, Rule::Layout});
        all.push_back({chinese, "num", "", false, Rule::Layout});
    }
    return all;
}

// ---- the shipped table ---------------------------------------------------------------------------

class ShippedLayout : public ShippedSuite {
protected:
    // Takes it for granted that the global is a table. The first test asserts this before it calls
    // layout().
    static const Table& layout() { return *g("layout").table(); }
    static Value texts() { return g("text_info"); }
};

// Goes through every entry of the table. A nested table, a boolean or an entry with a number as
// key would fail, which is what lets the other tests treat each dotted or bracketed name as one
// plain text key.
TEST_F(ShippedLayout, IsOneFlatTableOfNumbersAndTexts) {
    ASSERT_TRUE(g("layout").is_table());
    layout().for_each([](const Value& k, const Value& v) {
        EXPECT_TRUE(k.is_text()) << literal_text(k);
        EXPECT_TRUE(v.is_number() || v.is_text()) << literal_text(k) << " holds " << literal_text(v);
    });
}

// The name in each pair tells the four groups apart. The text table goes along for the rows of
// kind "text", which give no wording themselves.
TEST_F(ShippedLayout, EveryPanelKeyHasItsKindAndValue) {
    check_parts(layout(),
                {{"content values", content_values()},
                 {"character panels", character_widgets()},
                 {"task and skill panels", task_panels()},
                 {"login reward and mining panels", login_mining_widgets()}},
                texts());
}

TEST_F(ShippedLayout, PinyinKeysAndTheirChineseTwinsHoldOneValue) {
    for (const auto& [pinyin, chinese] : twins()) {
        SCOPED_TRACE(pinyin);
        const Value a = layout().get(Value(pinyin));
        // Has to come before the comparison: if both keys were missing, both reads would give nil
        // and the twins would pass as equal.
        ASSERT_TRUE(a.is_number());
        EXPECT_EQ(a, layout().get(Value(chinese)));
        const auto id = twin_item_ids().find(pinyin);
        // Five pairs have no entry in the map and are checked only for equality here; their
        // numbers are stated in content_values().
        if (id != twin_item_ids().end()) {
            EXPECT_EQ(a.number(), id->second);
        }
    }
}

TEST_F(ShippedLayout, HostTextsAreNumberedWithTwoDigitsUpTo99ThenHundred) {
    const Value info = texts();
    for (int n = 1; n <= 100; ++n) {
        const std::string key = n == 100 ? "str_code_ch_100" : host_text_key(n);
        // Taken from the finished key and not from n, so that the leading zero stays:
        // str_code_ch_07 gives "07" and leads to the text row str_ch_to_ozu_07.
        const std::string number = key.substr(std::string("str_code_ch_").size());
        const Value v = layout().get(Value(key));
        // Stops at the first key that is missing. Without this, a key absent from the layout and
        // from the text table alike would compare as nil with nil.
        ASSERT_TRUE(v.is_text()) << key;
        EXPECT_EQ(v, info.table()->get(Value("str_ch_to_ozu_" + number))) << key;
    }
}

TEST_F(ShippedLayout, KeysThesePanelsLackAreAbsent) {
    // Some of these keys belong to no entry of families(), for instance global_font_name and
    // appstore_rechargeverifyurl, so the search for unlisted keys does not cover them and this
    // loop does.
    for (const char* key : absent_keys()) EXPECT_TRUE(layout().get(Value(key)).is_nil()) << key;
    EXPECT_TRUE(layout().get(Value(1)).is_nil()) << "the number 1 is not the key \"[1]\"";
    EXPECT_EQ(layout().get(Value("[1]")), Value(310));
}

TEST_F(ShippedLayout, NoOtherKeysInTheFamiliesOfThesePanels) {
    // Works in the opposite direction to the value checks: it starts from the shipped keys and
    // wants each one in the listed families to be expected. A key added to such a panel needs a
    // row in the lists above before this passes.
    expect_no_other_keys(layout(), families(), all_expected());
}

TEST_F(ShippedLayout, ListsFollowTheirTemplatesAndCounts) {
    const Table& t = layout();
    // the days of the login reward
    const std::string days = t.get(Value("Login_Reward_Number")).str();
    // The number of days is read from the table and not written as 10. It must also equal
    // meiridenglu_day, a separate entry with the same count, so the two have to be changed
    // together.
    const int count = static_cast<int>(t.get(Value("Login_Reward_Number_size")).number());
    EXPECT_EQ(count, t.get(Value("meiridenglu_day")).number());
    for (int i = 1; i <= count; ++i) EXPECT_TRUE(t.get(Value(format_key(days, {i}))).is_text()) << i;
    // With a count of 10 this asks for Login_Reward_Number11: the run must end where the count
    // says.
    EXPECT_TRUE(t.get(Value(format_key(days, {count + 1}))).is_nil());

    // the three headings of the mine panel and their item ids, in list order
    const std::vector<std::vector<double>> items = {
        {40018, 40017, 40019, 40020, 40021}, {40008, 40009, 40010, 40011}, {30033, 30034, 30062}};
    // The patterns come from the table as well, and format_key puts the numbers into their places
    // in order. For the second heading they give Mine_panel_text2, then Mine_panel_text2_size with
    // the value 4, then Mine_panel_text2_sub3 with the item 40010.
    const std::string heading = t.get(Value("Mine_panel_text_")).str();
    const std::string size = t.get(Value("Mine_panel_text_size_")).str();
    const std::string sub = t.get(Value("Mine_panel_text_sub_")).str();
    for (int h = 1; h <= 3; ++h) {
        SCOPED_TRACE(h);
        EXPECT_TRUE(t.get(Value(format_key(heading, {h}))).is_text());
        const Value n = t.get(Value(format_key(size, {h})));
        ASSERT_TRUE(n.is_number());
        // An assertion and not an expectation, because the loop below runs to the shipped count
        // and uses it to index items. A larger count would read past the end of the inner list.
        // Headings and items count from 1, the vectors from 0, hence the "- 1".
        ASSERT_EQ(n.number(), static_cast<double>(items[h - 1].size()));
        for (int m = 1; m <= static_cast<int>(n.number()); ++m)
            EXPECT_EQ(t.get(Value(format_key(sub, {h, m}))), Value(items[h - 1][m - 1])) << m;
        EXPECT_TRUE(t.get(Value(format_key(sub, {h, static_cast<int>(n.number()) + 1}))).is_nil());
    }
    // Worked keys in plain text, which pin down the result of format_key itself. The second
    // heading has a fourth item, 40011; the third has three, so {3, 4} must find nothing.
    EXPECT_EQ(format_key(sub, {2, 4}), "Mine_panel_text2_sub4");
    EXPECT_EQ(t.get(Value(format_key(sub, {2, 4}))), Value(40011));
    EXPECT_TRUE(t.get(Value(format_key(sub, {3, 4}))).is_nil());
    EXPECT_TRUE(t.get(Value(format_key(heading, {4}))).is_nil()) << "there are three headings";

    // lists keyed by item id
    const struct {
        // The text is both the key of the pattern and the start of each key in the list: "Jade_"
        // holds "Jade_%d". These lists have no count entry and their ids have gaps, so the ids are
        // written out.
        const char* templ;
        std::vector<int> ids;
        const char* kind;
    } keyed[] = {{"Jade_", {30036, 30037, 30050, 30066, 30067, 30068}, "num"},
                 {"Buy_ItemName_", {30270, 30271, 30272, 30273, 30274, 30278, 30279}, "text"},
                 {"Buy_Jadri_", {30270, 30271, 30272, 30273, 30274, 30278, 30279}, "text"}};
    for (const auto& list : keyed) {
        const std::string pattern = t.get(Value(list.templ)).str();
        EXPECT_EQ(pattern, std::string(list.templ) + "%d");
        for (int id : list.ids) {
            const Value v = t.get(Value(format_key(pattern, {id})));
            EXPECT_TRUE(std::string(list.kind) == "num" ? v.is_number() : v.is_text()) << list.templ << id;
        }
        // 30275 to 30277 lie in the gap between 30274 and 30278, 30038 comes right after one of
        // the Jade_ ids, and 0 lies outside every list. All five are tried with each pattern.
        for (int id : {30275, 30276, 30277, 30038, 0})
            EXPECT_TRUE(t.get(Value(format_key(pattern, {id}))).is_nil()) << list.templ << id;
    }
}

// The ids these panels hold name records of the content tables.
TEST_F(ShippedLayout, IdsNameContentRecords) {
    const Table& t = layout();
    // The items are keyed by number, so an id read from the layout serves as the key without being
    // converted.
    const Table& items = *g("gdItems").table();
    // lixiandan_sid_1 is not in this list; it holds 0, while the other three hold item ids.
    std::vector<std::string> item_keys = {"ozu_inviteFriend_gf1", "ozu_inviteFriend_gf2", "ozu_inviteFriend_gf3",
                                          "lixiandan_sid_2", "lixiandan_sid_3", "lixiandan_sid_4", "zhuizongling_sid",
                                          "fumojuan_id", "fumoqianghuafu_id", "jipinfumofu_id", "mabian_id",
                                          "horsejinjie_id", "pangusuipian_id", "kaitianyu_id"};
    // Brings in the 20 twins that hold item ids. baixulaoren is a twin too but names an NPC, so it
    // is looked up in another table below.
    for (const auto& [pinyin, id] : twin_item_ids()) item_keys.push_back(pinyin);
    // Follows the shipped sizes and adds 5 + 4 + 3 = 12 keys.
    for (int h = 1; h <= 3; ++h)
        for (int m = 1; m <= t.get(format_key("Mine_panel_text%d_size", {h})).number(); ++m)
            item_keys.push_back(format_key("Mine_panel_text%d_sub%d", {h, m}));
    for (const std::string& key : item_keys) {
        const Value id = t.get(key);
        EXPECT_TRUE(items.get(id).is_table()) << key << " = " << literal_text(id);
    }
    for (const char* list : {"Jade_", "Buy_ItemName_"})
        t.for_each([&](const Value& k, const Value&) {
            const std::string key = k.str();
            // In these two lists the item id is the rest of the key and not the value: Jade_30036
            // holds 2000000, and the item is 30036. The size test leaves out the pattern's own key
            // "Jade_", for which std::stod would get an empty text and throw.
            if (key.rfind(list, 0) == 0 && key.size() > std::string(list).size()) {
                EXPECT_TRUE(items.get(std::stod(key.substr(std::string(list).size()))).is_table()) << key;
            }
        });
    EXPECT_TRUE(at(g("gdNPC"), {t.get("baixulaoren")}).is_table());
    // The pages have negative ids. zszb_contentid is -1, for example, and the record under -1 must
    // have "zszb" as its smallname.
    for (const char* page : {"zszb", "hhzdz", "ysjdc", "wyzc"})
        EXPECT_EQ(at(g("gdBigContent"), {t.get(std::string(page) + "_contentid"), "smallname"}), Value(page)) << page;
}

TEST_F(ShippedLayout, StartUpFindsEveryText) {
    // A missing text cannot be seen from the kind of the entry, because the key is stored in its
    // place and is a text as well. The lines collected by the host show it.
    for (const std::string& line : layer->host.lines) EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
}

// ---- the module text -----------------------------------------------------------------------------

TEST(LayoutModuleText, StatesItsEntriesInTheirOrder) {
    // Reads the module as a file, since the order of the entries can be seen only in the source
    // and not in the loaded table.
    const std::string text = read_file(shipped_content() / "layout" / "layout.tbl");
    EXPECT_NE(text.find("\nrequire \"data/text\"\n"), std::string::npos);
    // The entries call text.get while the table is being built, so the text module has to be
    // loaded before the table begins.
    EXPECT_LT(text.find("require \"data/text\""), text.find("layout = {"));
    const std::vector<std::string> keys = module_keys(text);
    ASSERT_GT(keys.size(), 900u);
    // Gives a key's place in the file. A missing key is reported and yields keys.size(). Within
    // this test the name hides the at() that other tests use to reach into tables.
    auto at = [&keys](const std::string& k) {
        const auto it = std::find(keys.begin(), keys.end(), k);
        EXPECT_NE(it, keys.end()) << k;
        return static_cast<std::size_t>(it - keys.begin());
    };
    // tongbao_url stands in front of the sorted part, so the sorting check begins at keys[1].
    EXPECT_EQ(keys[0], "tongbao_url");
    EXPECT_EQ(keys[1], "Add_1_contentsize.h");
    // The last key of the sorted part; the places in the tail are counted from here.
    const std::size_t body_end = at("zszb_contentid");

    // the sorted body, with its group of twelve right after the title background of the login reward
    const std::vector<std::string> group = {
        "FacebookFriendBkg", "Facebook_Rewarditem1", "Facebook_Rewarditem2", "Facebook_Rewarditem3",
        "Facebook_OpenAppRequests", "Facebook_OpenAppRequests_sel", "Facebook_GetReward", "Facebook_GetReward_sel",
        "FacebookFriendClose", "FacebookFriendClose_sel", "LoginGift_bkg", "LoginGift_Rewarditem"};
    // The group's first place. With the title background at i, the twelve keys take i + 1 to i +
    // 12, and the assertion below keeps that range inside the sorted part before iterators are
    // formed from it.
    const std::size_t g = at("Login_Reward_titlebkg") + 1;
    ASSERT_LT(g + group.size(), body_end);
    EXPECT_EQ(std::vector<std::string>(keys.begin() + g, keys.begin() + g + group.size()), group);
    // Joins what lies before the group to what lies after it, since the group itself is out of
    // order. The "+ 1" at the end takes zszb_contentid in, as the end of an iterator range is
    // exclusive.
    std::vector<std::string> body(keys.begin() + 1, keys.begin() + g);
    body.insert(body.end(), keys.begin() + g + group.size(), keys.begin() + body_end + 1);
    // Strings compare byte by byte, so capitals sort before small letters. The comparison is
    // strict, which also rules out a key that is listed twice.
    for (std::size_t i = 1; i < body.size(); ++i) EXPECT_LT(body[i - 1], body[i]) << "byte order at " << body[i];

    // the tail
    EXPECT_EQ(keys[body_end + 1], "[1]");
    // The tail runs as follows: "[1]" at + 1, the three ozu_inviteFriend keys at + 2 to + 4, the
    // 25 pinyin twins at + 5 to + 29 and the two limits at + 30 and + 31. An entry put in between
    // moves all the later offsets.
    EXPECT_EQ(keys[body_end + 2], "ozu_inviteFriend_gf1");
    EXPECT_EQ(keys[body_end + 4], "ozu_inviteFriend_gf3");
    EXPECT_EQ(keys[body_end + 5], "jiaoyidengji");
    EXPECT_EQ(keys[body_end + 30], "in_sec_limit_01");
    EXPECT_EQ(keys[body_end + 31], "in_sec_limit_02");
    // Covers the 25 places of the pinyin twins without fixing their order beyond the first. Twenty
    // are found in twin_item_ids(); the remaining terms admit the five that hold other numbers,
    // two of which begin with "pet_".
    for (std::size_t i = body_end + 5; i < body_end + 30; ++i) EXPECT_TRUE(twin_item_ids().count(keys[i]) ||
                                                                           keys[i] == "jiaoyidengji" ||
                                                                           keys[i] == "caishenchuangguanjinbijiangli" ||
                                                                           keys[i].rfind("pet_", 0) == 0 ||
                                                                           keys[i] == "baixulaoren") << keys[i];
    // These two keys enclose the next block: each key listed below has to lie after the first and
    // before the second.
    const std::size_t font = at("gloable_font_name"), facebook = at("Facebook_is_need_show");
    EXPECT_LT(body_end + 31, font);
    for (const char* v10 : {"ItemTips_FMSX", "Tips_moon", "Tips_sun", "Honor_text5", "Honor_text_gold",
                            "Honor_button_text3", "Honor_button_text4", "appstore_paying"}) {
        EXPECT_GT(at(v10), font) << v10;
        EXPECT_LT(at(v10), facebook) << v10;
    }
    // The hundred host texts follow Facebook_is_need_show without a gap, so str_code_ch_07 is at
    // facebook + 7 and the last one at facebook + 100. The keys of the next loop must come after
    // that place.
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(keys[facebook + static_cast<std::size_t>(n)], n == 100 ? "str_code_ch_100" : host_text_key(n));
    for (const char* v12 : {"飞鞋", "白须老人", "kaitianyu_id", "QG_feedback_id_begin", "MS_feedback_id_begin",
                            "Honor_text_MaxLevel", "appstore_rechargeVerifyURL"})
        EXPECT_GT(at(v12), facebook + 100) << v12;

    // display texts are text.get calls with one text key
    EXPECT_NE(text.find("[\"NPCTalk_zhuxian\"] = text.get(\"layout_NPCTalk_zhuxian\"),"), std::string::npos);
    // Two exceptions to the usual form, in which "layout_" stands before the key:
    // Honor_text_MaxLevel is looked up under its own name, and a str_code_ch_ key under
    // str_ch_to_ozu_ with the same number.
    EXPECT_NE(text.find("[\"Honor_text_MaxLevel\"] = text.get(\"Honor_text_MaxLevel\"),"), std::string::npos);
    EXPECT_NE(text.find("[\"str_code_ch_07\"] = text.get(\"str_ch_to_ozu_07\"),"), std::string::npos);
}

TEST(LayoutModuleText, IsTheOutputOfItsGenerator) {
    // The shell's result is not 0 when it finds no python3. GTEST_SKIP leaves the test at once, so
    // the generator is not started in that case.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed: the generated layout module cannot be compared with "
                        "tools/layout/generate.py (scripts/install-deps.sh installs it)";
    const std::filesystem::path root = shipped_content().parent_path();
    // The script's path is relative, so the command first changes to the directory above the
    // content. popen reads standard output only; "2>&1" sends error messages the same way, and the
    // quotes keep a path with spaces in one piece.
    const std::string cmd = "cd '" + root.string() + "' && python3 tools/layout/generate.py --check 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // Waits for the generator and gives its exit status. The output has been read to its end
    // before this, so the generator is not held up by a full pipe, and a failure can show all it
    // printed.
    const int status = pclose(p);
    EXPECT_EQ(status, 0) << out;
}

// ---- text keys, reload and the console -----------------------------------------------------------

// A layer whose text table has no rows: every display text holds the text key it looked up.
TEST(LayoutTextKeys, EachDisplayTextHoldsItsTextKeyWhenTheTextIsMissing) {
    const LayoutWithoutTexts built;
    const Value& layout = built.layout;
    ASSERT_TRUE(layout.is_table());
    // The text keys that were asked for while the layout was built.
    const std::set<std::string>& missing = built.looked_up;
    // Checks two things for a text: that the entry holds its text key, and that this key was
    // really looked up. The first alone would also pass for an entry with the key written in as a
    // fixed text. The empty Value() stands where the shipped test passes its text table.
    for (const Expect& e : all_expected()) {
        check_entry(*layout.table(), e, Value());
        if (e.kind == "text") {
            EXPECT_TRUE(missing.count(text_key(e))) << "no lookup of " << text_key(e);
        }
    }
    for (int n = 1; n <= 100; ++n) {
        const std::string key = n == 100 ? "str_code_ch_100" : host_text_key(n);
        // Drops the 12 characters of "str_code_ch_" and keeps the number with its leading zero.
        EXPECT_EQ(layout.table()->get(Value(key)), Value("str_ch_to_ozu_" + key.substr(12))) << key;
    }
    // Worked cases of the three naming rules, written out without the helpers: the str_ch_to_ozu_
    // form, "layout_" before the key for two of them, and the key itself for Honor_text_MaxLevel.
    EXPECT_EQ(layout.table()->get(Value("str_code_ch_07")), Value("str_ch_to_ozu_07"));
    EXPECT_EQ(layout.table()->get(Value("Add_1_dangqianxiaoguo")), Value("layout_Add_1_dangqianxiaoguo"));
    EXPECT_EQ(layout.table()->get(Value("Honor_text5")), Value("layout_Honor_text5"));
    EXPECT_EQ(layout.table()->get(Value("Honor_text_MaxLevel")), Value("Honor_text_MaxLevel"));
    // This entry is no display text, so it keeps its value when the text table has no rows.
    EXPECT_EQ(layout.table()->get(Value("tongbao_url")), Value("https://news.example/page"));
}

// A copy of the shipped content whose text table a test may change.
struct ContentCopy {
    TempContent tmp;
    // Copies the whole tree, since the files used here lie in the directory itself and in folders
    // below it. With overwrite_existing, a file that is already there gives way; without it the
    // copy would throw.
    ContentCopy() {
        std::filesystem::copy(shipped_content(), tmp.dir,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // Changes one row of the text file on disk, not this object, which is why it can be const. A
    // layer that is running sees the change only after a reload. The wording is put between quotes
    // as it is, so it must not contain a quote, a backslash or a line break.
    void set_text(const std::string& key, const std::string& wording) const {
        const std::filesystem::path file = tmp.dir / "data" / "text.tbl";
        std::string text = read_file(file);
        // The tab in front ties the search to the start of the name, so a longer key that merely
        // ends in this one is not taken for it.
        const std::string head = "\t" + key + " = ";
        const std::size_t at = text.find(head);
        // A failed assertion leaves only this function, and the calling test goes on. It also
        // needs the function to return void.
        ASSERT_NE(at, std::string::npos) << key;
        // Replaces the row up to its line break, which stays; the comma is part of what is cut and
        // so is written again.
        text.replace(at, text.find('\n', at) - at, head + "\"" + wording + "\",");
        // Binary mode keeps the line ends and the UTF-8 bytes as they are. The unnamed stream
        // closes at the end of the statement, so the file is complete before a reload reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST(LayoutReload, TakesTheTextsAsTheyStoodBeforeTheReload) {
    ContentCopy copy;
    Layer layer(copy.tmp.dir);
    layer.start();
    const Value before = layer.rt->global("layout");
    const Value old_text = before.table()->get(Value("NPCTalk_zhuxian"));
    ASSERT_TRUE(old_text.is_text());
    // A mark that is in no file. If it is missing after the reload, the table was built anew and
    // not filled in again.
    before.table()->set(Value("host_note"), Value(1));

    copy.set_text("layout_NPCTalk_zhuxian", "Mới");
    copy.set_text("str_ch_to_ozu_100", "Mới 100");
    // The reload takes effect in two steps: the layout is built with the texts held until now, and
    // the new texts are in text_info afterwards. So the layout still has the old wording here
    // while text_info already answers with the new one.
    layer.call("reload_client_data");
    const Value first = layer.rt->global("layout");
    EXPECT_FALSE(first.same_bits(before)) << "a reload assigns a new table";
    EXPECT_TRUE(first.table()->get(Value("host_note")).is_nil()) << "what the host stored is gone";
    EXPECT_EQ(first.table()->get(Value("NPCTalk_zhuxian")), old_text);
    EXPECT_EQ(layer.rt->lookup("text_info.layout_NPCTalk_zhuxian"), Value("Mới"));

    // No file has changed since the first reload. The new wording reaches the layout now because
    // the first reload has put it into the text table.
    layer.call("reload_client_data");
    const Value second = layer.rt->global("layout");
    EXPECT_EQ(second.table()->get(Value("NPCTalk_zhuxian")), Value("Mới"));
    EXPECT_EQ(second.table()->get(Value("str_code_ch_100")), Value("Mới 100"));
    for (const std::string& line : layer.host.lines) EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
}

TEST(LayoutConsole, RunAnswersTheLiteralKeyAndTheNewsAddress) {
    ContentCopy copy;
    // Added at the end, so that it comes after whatever settings.tbl assigns before it. The copy
    // is changed and the shipped content stays as it is; the stream closes with the statement,
    // before the program starts.
    std::ofstream(copy.tmp.dir / "settings.tbl", std::ios::app)
        << "gamelayer_settings.news_page_url = \"https://news.example/tongbao\"\n";
    // The second argument is the console's input, one command a line. The first and third differ
    // only in the key, the text "[1]" against the number 1.
    const auto [status, out] = run_executable({"--content", copy.tmp.dir.string(), "run"},
                                              "get layout[\"[1]\"]\nget layout.tongbao_url\nget layout[1]\n");
    EXPECT_EQ(status, 0) << out;
    // The three answers have to follow each other directly and in the order of the commands.
    // Searching for them, and not comparing the whole output, allows other lines before and after.
    EXPECT_NE(out.find("=> 310\n=> \"https://news.example/tongbao\"\n=> nil\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace gamelayer::testing
