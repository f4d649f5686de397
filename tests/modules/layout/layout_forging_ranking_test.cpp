// The general layout table `layout`: the forging page with its enhance, upgrade, identify and enchant
// panels, the soul-stone, phantom-weapon, merge, transfer and reborn-forge panels, the open-server
// competition page, the ranking and merged-server ranking panels, the treasure hunt panel (with the
// stretch of keys from the welfare icon 9 up to its depot) and the mount animation offsets: keys,
// kinds, values, text keys, blocks of the module text, lists, and the content they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fake_host.hpp"
#include "modules/layout/layout_widgets.hpp"

namespace gamelayer::testing {
namespace {


// Keeps a built key alive for the rows that point at it.
const char* keep(std::string s) {
    // A deque, not a vector: push_back leaves the strings already stored where they are, so
    // pointers handed out earlier stay valid. A growing vector would move its strings, and the
    // c_str() of a short one, held inside the string object, would dangle. Static storage keeps
    // the text alive until the program ends.
    static std::deque<std::string> kept;
    kept.push_back(std::move(s));
    // The pointer holds while its element is neither changed nor removed, and nothing here does
    // either. Equal strings are stored afresh on each call, so compare kept keys by content and
    // not by pointer.
    return kept.back().c_str();
}

// ---- the tables of the panels ------------------------------------------------------------------

const std::vector<Widget>& forging_panels() {
    // A row gives a key, its kind, the endings joined onto the key and, where needed, a text rule.
    // "forging_top_btn" with "_size.w=90 _size.h=42" stands for the keys forging_top_btn_size.w
    // and forging_top_btn_size.h with those values; an ending without "=" fixes no value. Kind "-"
    // means that the bare key has no entry to look for, as with forging_Close, which absent_keys()
    // also lists.
    static const std::vector<Widget> rows = {
        // frame of the forging page
        {"forging_ZBQH", "text"}, {"forging_ZBSJ", "text"}, {"forging_ZBJD", "text"}, {"forging_ZBFM", "text"},
        {"forging_SXZY", "text"}, {"forging_HSHC", "text"}, {"forging_HWQL", "text"}, {"forging_WPHC", "text"},
        {"forging_CBHC", "text"}, {"forging_ZSDZ", "text"},
        {"forging_ZBFM_ZBFM", "text"}, {"forging_ZBFM_FMQH", "text"},
        {"forging_BBWP", "text"}, {"forging_SSZB", "text"}, {"forging_CWWP", "text"}, {"forging_HCLB", "text"},
        {"forging_top", "-", "_pos.x _pos.y"},
        {"forging_top_btn", "-", "_size.w=90 _size.h=42"}, {"forging_top_btn_size.w\t", "num=90"},
        {"forging_top_btn_interval", "num=5"},
        {"forging_mainpanel", "-", "_pos.x _pos.y _size.w _size.h"},
        {"forging_bottompanel", "-", "_pos.x _pos.y _size.w _size.h"},
        {"forging_bottommenu", "-", "_pos.x _pos.y _size.w _size.h"},
        {"forging_ZBFM_mainpanel", "-", "_pos.x _pos.y _size.w _size.h"},
        {"forging_ZBFM_bottompanel", "-", "_pos.x _pos.y _size.w _size.h"},
        {"forging_ZBFM_bottomlabel", "-", "_pos.x _pos.y _size.w _size.h"},
        {"forging_ZBFM_mainbtn", "-", "_pos.x _pos.y"},
        {"forging_leftlist", "-", "_pos.x _pos.y"}, {"forging_list", "-", "_pos.x _pos.y"},
        {"forging_rightmenu", "-", "_pos.x _pos.y"}, {"forging_rightmenu_button", "-", "_pos.x _pos.y"},
        {"forging_rightmenu_line", "-", "_pos.x _pos.y"}, {"forging_rightmenu_page", "-", "_pos.x _pos.y"},
        {"forging_rightItem", "-", "_pos.x _pos.y"}, {"forging_rightItem_left", "-", "_pos.x _pos.y"},
        {"forging_rightItem_right", "-", "_pos.x _pos.y"},
        {"forging_Close", "-", "_pos.x _pos.y"},
        {"forging_close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png"},
        {"forging_bag_button", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .w=84 .h=40"},
        {"forging_bag_size", "-", ".x=304 .y=430"},
        {"forging_button3", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .w=93 .h=40"},
        {"forging_unselect", "img=btn_n1_01_huise.png", ".sel=btn_n1_01_huise.png .w=93 .h=40"},
        {"forging_select", "img=btn_n1_02.png"}, {"forging_is_selected", "img=btn_n1_02_sel.png"},
        {"forging_lock", "img=btn_suo_he.png"}, {"forging_unlock", "img=btn_suo_kai.png"},
        {"forging_gouxuan", "img=label_gouxuan_.png"}, {"forging_up", "img=label_common_up_arrow.png", ".x .y"},
        {"forging_protect", "img=bg_forging_protect.png"}, {"forging_result", "img=item_bg_kuang01.png"},
        {"forging_base", "img=item_bg_kuang03.png"}, {"forging_xiaokuang", "img=item_bg_kuang04.png"},
        {"forging_smallbkg", "img=rim_tips_waikuang.png"}, {"forging_border", "img=bg_gongneng_04.png"},
        {"forging_gundongtiao", "-", "_size.w _size.h"},
        // equipment enhance
        {"ZBQH_PTQH", "text"}, {"ZBQH_WMQH", "text"}, {"ZBQH_CBYH", "text"}, {"ZBQH_QHDM", "text"},
        {"ZBQH_mainbtn", "-", "_pos.x _pos.y"}, {"ZBQH_QFRXYSJDZB", "text"},
        {"ZBQH_SJCL", "text"}, {"ZBQH_SJXGYL", "text"}, {"ZBQH_CGL", "text"}, {"ZBQH_BHCL", "text"},
        {"ZBQH_XYBHF", "text"}, {"ZBQH_SYQHBHF", "text", "_pos.x _pos.y"}, {"ZBQH_BHborder", "-", "_pos.x _pos.y"},
        {"ZBQH_XYYHDCB", "text"}, {"ZBQH_ZBSJSMXX", "text"}, {"ZBQH_upLevel", "text"},
        {"ZBQH_label1", "-", "_pos.x _pos.y"}, {"ZBQH_label2", "-", "_pos.x _pos.y"},
        {"ZBQH_label3", "-", "_pos.x _pos.y"}, {"ZBQH_label4", "-", "_pos.x _pos.y"},
        {"ZBQH_label5", "-", "_pos.x _pos.y"}, {"ZBQH_label6", "-", "_pos.x _pos.y"},
        {"ZBQH_WMQH_button1", "-", "_pos.x _pos.y"}, {"ZBQH_WMQH_button2", "-", "_pos.x _pos.y"},
        {"ZBQH_WMQH_button3", "-", "_pos.x _pos.y"},
        {"ZBQH_WMQH_text1", "text"}, {"ZBQH_WMQH_text2", "text"}, {"ZBQH_WMQH_text3", "text"},
        {"ZBQH_CBYH_CL1", "text"}, {"ZBQH_CBYH_CL2", "text"},
        {"ZBQH_CBYH_button1", "-", "_pos.x _pos.y"}, {"ZBQH_CBYH_button2", "-", "_pos.x _pos.y"},
        {"ZBQH_CBYH_button3", "-", "_pos.x _pos.y"}, {"ZBQH_CBYH_upLevel", "text"},
        {"ZBQH_QHDM_btn", "-", "_pos.x _pos.y"}, {"ZBQH_QHDM_button1", "-", "_pos.x _pos.y"},
        {"ZBQH_QHDM_button2", "-", "_pos.x _pos.y"}, {"ZBQH_QHDM_button3", "-", "_pos.x _pos.y"},
        {"ZBQH_QHDM_jindutiao", "img=bg_chongwujinyantiao_01.png"},
        {"ZBQH_QHDM_jindutiao_bkg", "img=bg_chongwujinyantiao_02.png", ".x .y .w=160 .h=20"},
        {"ZBQH_QHDM_smallborder", "-", "_pos.x _pos.y _size.w _size.h"},
        {"ZBQH_QHDM_text", "text"}, {"ZBQH_QHDM_upLevel", "text"},
        // equipment upgrade
        {"ZBSJ_QFRXYSJDZB", "text"}, {"ZBSJ_SJCL", "text"}, {"ZBSJ_SJXGYL", "text"}, {"ZBSJ_XYDJ", "text"},
        {"ZBSJ_XYJB", "text"}, {"ZBSJ_CLJB", "text"}, {"ZBSJ_CLBZYBDT", "text"}, {"ZBSJ_ZBSJSMXX", "text"},
        {"ZBSJ_ZZJJ", "text"}, {"ZBSJ_upLevel", "text"}, {"ZBSJ_BDCG", "text", "", Rule::Own},
        {"ZBSJ_button1", "-", "_pos.x _pos.y"}, {"ZBSJ_button2", "-", "_pos.x _pos.y"},
        {"ZBSJ_button3", "-", "_pos.x _pos.y"}, {"ZBSJ_button4", "-", "_pos.x _pos.y"},
        {"ZBSJ_button5", "-", "_pos.x _pos.y"},
        {"ZBSJ_label1", "-", "_pos.x _pos.y"}, {"ZBSJ_label2", "-", "_pos.x _pos.y"},
        {"ZBSJ_label3", "-", "_pos.x _pos.y _enable=0"}, {"ZBSJ_label4", "-", "_pos.x _pos.y"},
        {"ZBSJ_gundongtiao", "-", "_pos.x _pos.y"}, {"ZBSJ_smallborder", "-", "_pos.x _pos.y _size.w _size.h"},
        // equipment identify
        {"ZBJD_JD", "text"}, {"ZBJD_QX", "text"}, {"ZBJD_QFRXYJDXZB", "text"}, {"ZBJD_QFRXYSQXZB", "text"},
        {"ZBJD_SD", "text", "_pos.x _pos.y"}, {"ZBJD_JDS", "-", "_pos.x _pos.y"},
        {"ZBJD_XYJDS", "text"}, {"ZBJD_YYJDS", "text"}, {"ZBJD_CLQX", "text"}, {"ZBJD_JDQK", "text"},
        {"ZBJD_NDJDJF", "text"}, {"ZBJD_ZBJDJF", "text", "", Rule::Own}, {"ZBJD_ZBJDSMXX", "text"},
        {"ZBJD_button1", "-", "_pos.x _pos.y"}, {"ZBJD_button2", "-", "_pos.x _pos.y"},
        {"ZBJD_button3", "-", "_pos.x _pos.y"}, {"ZBJD_smallborder", "-", "_pos.x _pos.y _size.w _size.h"},
        {"ZBJD_title", "-", "_pos.x _pos.y"},
    };
    return rows;
}

// The two enchant pages: the keys of both, then those of the enchant enhance page alone.
std::vector<Widget> enchant_panels() {
    // Rows are made per call and returned by value; parts() stores the result once. The key
    // strings outlive this vector because keep() owns them.
    std::vector<Widget> rows;
    // Both prefixes get the same fifteen rows: eight places, one switch and six texts. A key added
    // inside this loop is therefore expected on both pages; one that stands on a single page
    // belongs in `own` below.
    for (const char* page : {"ZBFM_ZBFM_", "ZBFM_FMQH_"}) {
        // A std::string is needed for the joins below, since two character pointers can't be
        // added. It dies at the end of each pass, so every joined key goes through keep().
        const std::string p = page;
        for (const char* slot : {"equip", "material", "smallborder", "check_ybdt", "label_xyjb", "label_jb",
                                 "label_xyyb", "label_yb"})
            rows.push_back({keep(p + slot), "-",
                            std::string(slot) == "smallborder" ? "_pos.x _pos.y _size.w _size.h" : "_pos.x _pos.y"});
        // The switch key is spelled with "_enable" and must be 0 on both pages. These two keys are
        // also named in version_12_keys(), although the rest of their pages is expected in the
        // version-10 block.
        rows.push_back({keep(p + "check_ybdt_enable"), "num=0"});
        // These texts use the default rule, so their lookup key is "layout_" plus the whole key,
        // page prefix included. The two pages thus look up separate texts, even for the same
        // ending.
        for (const char* text : {"STR_FM", "CLBZYBDT", "CLSXYB", "XYDJ", "XYJB", "ZBFMSMXX"})
            rows.push_back({keep(p + text), "text"});
    }
    // Keys that exist under one of the two prefixes alone. ZBFM_FMQH_jpfmf_pos.x is expected, for
    // instance, while absent_keys() demands that ZBFM_ZBFM_jpfmf_pos.x be missing. The strings are
    // literals with static storage, so they need no keep().
    const std::vector<Widget> own = {
        {"ZBFM_ZBFM_btn_fumo", "-", "_pos.x _pos.y"},
        {"ZBFM_ZBFM_STR_QFRXYFMDZB", "text"}, {"ZBFM_ZBFM_STR_SXCL", "text"}, {"ZBFM_ZBFM_SYJPFMF", "text"},
        {"ZBFM_ZBFM_label_qfrxyfmdzb", "-", "_pos.x _pos.y"}, {"ZBFM_ZBFM_label_sxcl", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_btn_fmqh", "-", "_pos.x _pos.y"}, {"ZBFM_FMQH_jpfmf", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_check_jpfm", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_STR_QFRXYQHDZB", "text"}, {"ZBFM_FMQH_STR_FMCL", "text"}, {"ZBFM_FMQH_STR_JPFM", "text"},
        {"ZBFM_FMQH_XYJPFMFSL", "text"}, {"ZBFM_FMQH_QHXGYL", "text"}, {"ZBFM_FMQH_FMDS", "text"},
        {"ZBFM_FMQH_label_qfrxyqhdzb", "-", "_pos.x _pos.y"}, {"ZBFM_FMQH_label_fmcl", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_label_jpfm", "-", "_pos.x _pos.y"}, {"ZBFM_FMQH_label_qhxgyl", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_label_fmds", "-", "_pos.x _pos.y"}, {"ZBFM_FMQH_label_xyfmf", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_label_fmf", "-", "_pos.x _pos.y"},
        {"ZBFM_FMQH_jindutiao", "img=bg_chongwujinyantiao_01.png", ".x .y .w=160 .h=20"},
        {"ZBFM_FMQH_jindutiao_bkg", "img=bg_chongwujinyantiao_02.png"},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

const std::vector<Widget>& soulstone_merge_panels() {
    // Look at the endings before copying a row: panels with like names differ in what they define.
    // HSHC_ZH_smallborder has a size and no place, ZSDZ_smallborder a place and no size, and
    // HWQL_smallborder has both. The missing halves of the first two are listed in absent_keys().
    static const std::vector<Widget> rows = {
        // soul stones
        {"HSHC", "-", "_pos.x _pos.y"}, {"HSHC_list", "-", "_pos.x _pos.y"},
        {"HSHC_leftbutton", "-", "_pos.x _pos.y"}, {"HSHC_rightbutton", "-", "_pos.x _pos.y"},
        {"HSHC_backbutton", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC", "text", "_pos.x _pos.y _size.w _size.h"}, {"HSHC_HSZH", "text", "_pos.x _pos.y"},
        {"HSHC_HSXQ", "text"}, {"HSHC_HSHC_HC", "text"}, {"HSHC_HSHC_FRXYHCDHS", "text"},
        {"HSHC_HSHC_XZZHLX", "text"}, {"HSHC_HSHC_2J", "text"},
        {"HSHC_HSHC_Center", "-", "_pos.x _pos.y"}, {"HSHC_HSHC_Down", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC_Downbutton", "-", "_pos.x _pos.y"}, {"HSHC_HSHC_HCbutton", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC_button", "-", "_pos.x _pos.y"}, {"HSHC_HSHC_center_Item", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC_center_button", "-", "_pos.x _pos.y"}, {"HSHC_HSHC_center_title", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC_title", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC_label1", "-", "_pos.x _pos.y"}, {"HSHC_HSHC_label2", "-", "_pos.x _pos.y"},
        {"HSHC_HSHC_label3", "-", "_pos.x _pos.y"},
        {"HSHC_HSZH_FRXYZHDHS", "text"}, {"HSHC_HSZH_XZZHZHDHS", "text"}, {"HSHC_HSZH_WGHS", "text"},
        {"HSHC_HSZH_MGHS", "text"}, {"HSHC_HSZH_ZHSL", "text"}, {"HSHC_HSZH_HSZHSMXX", "text"},
        {"HSHC_HSZH_Center", "-", "_pos.x _pos.y"}, {"HSHC_HSZH_Down", "-", "_pos.x _pos.y"},
        {"HSHC_HSZH_ZHbutton", "-", "_pos.x _pos.y"}, {"HSHC_HSZH_button", "-", "_pos.x _pos.y"},
        {"HSHC_HSZH_center_title", "-", "_pos.x _pos.y"}, {"HSHC_HSZH_title", "-", "_pos.x _pos.y"},
        {"HSHC_HSZH_center_Item1", "-", "_pos.x _pos.y"}, {"HSHC_HSZH_center_Item2", "-", "_pos.x _pos.y"},
        {"HSHC_ZH_smallborder", "-", "_size.w _size.h"},
        // phantom weapon
        {"HWTH_HW", "text", "_pos.x _pos.y"}, {"HWTH_QL", "text", "_pos.x _pos.y"},
        {"HWTH_TH", "text"}, {"HWTH_TH_TH", "text"}, {"HWTH_ZJTH", "text"}, {"HWTH_ZJSJ", "text"},
        {"HWTH_XZHW", "text"}, {"HWTH_QFRXYHXTHDHW", "text"}, {"HWTH_QFRXYTHDZJ", "text"},
        {"HWTH_YSHW", "text"}, {"HWTH_YSZJ", "text"}, {"HWTH_CLHW", "text"}, {"HWTH_CLZJ", "text"},
        {"HWTH_QLXGYL", "text"}, {"HWTH_reqCoin", "num=10000"},
        {"HWTH_HWbutton", "-", "_pos.x _pos.y"}, {"HWTH_button", "-", "_pos.x _pos.y"},
        {"HWTH_left", "-", "_pos.x _pos.y"}, {"HWTH_right", "-", "_pos.x _pos.y"},
        {"HWTH_title", "-", "_pos.x _pos.y"}, {"HWTH_YBTH_label3", "-", "_pos.x _pos.y"},
        {"HWQL_QL_QL", "text"}, {"HWQL_QLCL", "text"}, {"HWQL_QLDS_text", "text"},
        {"HWQL_QFRXYQLDHW", "text"}, {"HWQL_QFRXYSJDZJ", "text"}, {"HWQL_SJCL", "text"},
        {"HWQL_QLDS_jindutiao_bkg", "-", ".x .y"},
        {"HWQL_CLSXYB", "-", "_pos.x _pos.y"}, {"HWQL_SJXGYL", "-", "_pos.x _pos.y"},
        {"HWQL_YBTH_label3", "-", "_pos.x _pos.y"},
        {"HWQL_button", "-", "_pos.x _pos.y"}, {"HWQL_label1", "-", "_pos.x _pos.y"},
        {"HWQL_label5", "-", "_pos.x _pos.y"}, {"HWQL_left", "-", "_pos.x _pos.y"},
        {"HWQL_right", "-", "_pos.x _pos.y"}, {"HWQL_title", "-", "_pos.x _pos.y"},
        {"HWQL_smallborder", "-", "_pos.x _pos.y _size.w _size.h"},
        {"ZJSJ_SJ_SJ", "text"}, {"ZJSJ_SJDS_text", "text"}, {"ZJSJ_SJXGYL", "text"},
        // item merge and wing merge
        {"WPHC", "-", "_pos.x _pos.y"},
        {"WPHC_WPHC", "text"}, {"WPHC_ZBHC", "text"}, {"WPHC_CBHC", "text"}, {"WPHC_LZHC", "text"},
        {"WPHC_BSMJHC", "text"}, {"WPHC_MJS", "text"}, {"WPHC_ZSJNS", "text"},
        {"WPHC_HC", "text"}, {"WPHC_HCCGL", "text"}, {"WPHC_HCXGYL", "text"}, {"WPHC_CLXQ", "text"},
        {"WPHC_WPHCSMXX", "text"},
        {"WPHC_list", "-", "_pos.x _pos.y"}, {"WPHC_title", "-", "_pos.x _pos.y"},
        {"WPHC_Item", "-", "_pos.x _pos.y"}, {"WPHC_Center", "-", "_pos.x _pos.y"},
        {"WPHC_HCButton", "-", "_pos.x _pos.y"}, {"WPHC_CGLLabel", "-", "_pos.x _pos.y"},
        {"WPHC_smallborder", "-", "_size.w _size.h"},
        {"CBHC_HC", "text"}, {"CBHC_HCCBSXCL", "text"}, {"CBHC_XZYHCDCBDC", "text"}, {"CBHC_XGYL", "text"},
        {"CBHC_KTZY1D", "text"}, {"CBHC_SC", "text"}, {"CBHC_ZBHCXX", "text"},
        {"CBHC_Center", "-", "_pos.x _pos.y"}, {"CBHC_Listbutton", "-", "_pos.x _pos.y"},
        {"CBHC_title", "-", "_pos.x _pos.y"},
        {"CBHC_button1", "-", "_pos.x _pos.y"}, {"CBHC_button2", "-", "_pos.x _pos.y"},
        {"CBHC_button3", "-", "_pos.x _pos.y"}, {"CBHC_button4", "-", "_pos.x _pos.y"},
        // merge page
        {"Merge_ZB", "text"}, {"Merge_WP", "text"}, {"Merge_HS", "text"}, {"Merge_CB", "text"},
        {"Merge_ZSJNS", "text"}, {"Merge_LZ", "text"}, {"Merge_BSMJ", "text"}, {"Merge_MJS", "text"},
        {"merging_rightmenu_button", "-", "_pos.x _pos.y"},
        // attribute transfer
        {"SXZY_JPZY", "text"}, {"SXZY_JPQX", "text"}, {"SXZY_QHZY", "text"}, {"SXZY_JDZY", "text"},
        {"SXZY_btn_image", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .w=90 .h=37 .x .y"},
        {"JPZY_ZY", "text"}, {"JPZY_ZYCL", "text"}, {"JPZY_XZCL", "text"}, {"JPZY_CLZB", "text"},
        {"JPZY_MBZB", "text"}, {"JPZY_CLZBZZYHHXS", "text"}, {"JPZY_SXZYSMXX", "text"},
        {"JPZY_left", "-", "_pos.x _pos.y"}, {"JPZY_right", "-", "_pos.x _pos.y"},
        {"JPZY_center", "-", "_pos.x _pos.y"}, {"JPZY_title", "-", "_pos.x _pos.y"},
        {"JPZY_button1", "-", "_pos.x _pos.y"}, {"JPZY_button2", "-", "_pos.x _pos.y"},
        {"JPZY_button3", "-", "_pos.x _pos.y"},
        {"JPQX_QX", "text"}, {"JPQX_up", "-", "_pos.x _pos.y"}, {"JPQX_down", "-", "_pos.x _pos.y"},
        // reborn forging
        {"ZSDZ_DZ", "text"}, {"ZSDZ_DZDZB", "text"}, {"ZSDZ_DZXGYL", "text"}, {"ZSDZ_ZSCL", "text"},
        {"ZSDZ_XYEWJB", "text"}, {"ZSDZ_FZB", "text", "_pos.x _pos.y"}, {"ZSDZ_ZBZSDZXX", "text"},
        {"ZSDZ_EWJB_label", "-", "_pos.x _pos.y"}, {"ZSDZ_YBDT_label", "-", "_pos.x _pos.y"},
        {"ZSDZ_button1", "-", "_pos.x _pos.y"}, {"ZSDZ_button2", "-", "_pos.x _pos.y"},
        {"ZSDZ_button3", "-", "_pos.x _pos.y"}, {"ZSDZ_smallborder", "-", "_pos.x _pos.y"},
    };
    return rows;
}

// One open-server contest, built from the level rush by its family word; the values that differ
// between the three contests stand in `contests()`.
struct Contest {
    // Stands before the first dot of each key, as in "levelsports.sprite.activityname". It must
    // also equal what family_of() returns for those keys, because the contest comparison finds its
    // group by this word.
    const char* family;
    // Bare file name; contest_widgets() puts "img=" before it, and the contest comparison expects
    // exactly this value under sprite.activityname.
    const char* name_image;
    int lower;                      // how much lower than the level rush its band stands
    bool inline_tiers;              // tier names written as inline texts
};

const std::vector<Contest>& contests() {
    // The level rush is the base and has to keep 0 as its shift. The shifts of 140 and 280 match
    // the page's dividers at y 280 and 140: a place at 340 in the first band becomes 200 in the
    // second and 60 in the third.
    static const std::vector<Contest> rows = {
        {"levelsports", "word_huodong_chongjidajingsai.png", 0, false},
        {"mountsports", "word_huodong_zuojidajingcai.png", 140, false},
        {"stonesports", "word_huodong_hunshidajingsai.png", 280, true},
    };
    return rows;
}

// Ordered by tier: entry 0 colours label3 and entry 4 colours label7. All three contests share
// these colours, also where the tier name is an inline text.
const char* const tier_colours[] = {".r=246 .g=255 .b=0", ".r=48 .g=255 .b=0", ".r=0 .g=228 .b=255",
                                    ".r=0 .g=186 .b=255", ".r=255 .g=255 .b=255"};
// Tier names of the stone contest, highest first, in the same order as the colours. They are
// compared as text, so "500" and the number 500 are not the same here.
const char* const stone_tiers[] = {"15000", "7000", "3000", "1200", "500"};

// Builds the complete key set of one contest, which expands to 185 keys: 57 from the nine fixed
// rows, 24 from the frames, 27 from the first three labels, 45 from the tier names, 10 from the
// counters and 22 from the icons. Adding or dropping an ending changes that sum, and
// ContestsAreBuiltFromTheLevelRush asserts 185 for every contest.
std::vector<Widget> contest_widgets(const Contest& c) {
    const std::string f = std::string(c.family) + ".";
    // Turns a y of the level rush into the y of this contest. With `lower` 280, 390 becomes 110
    // and 290 becomes 10. It is applied to the five band entries alone; the rows of the detail
    // view carry no fixed y here and must be equal in all contests.
    auto y = [&c](int level_y) { return ".y=" + std::to_string(level_y - c.lower); };
    // Ends with a space because the y ending is appended directly. Without it ".x" and ".y=" would
    // run together into one ending.
    const std::string label = ".anchor.x .anchor.y .r .g .b .size=15 .x ";
    std::vector<Widget> rows = {
        {keep(f + "sprite.activityname"), keep(std::string("img=") + c.name_image), keep(".x " + y(340))},
        {keep(f + "label.activitytime"), "text", keep(label + y(390))},
        {keep(f + "label.rewardinfo"), "text", keep(label + y(310))},
        {keep(f + "label.rewardnotice"), "text", keep(".anchor.x .anchor.y .r=48 .g=255 .b=0 .size=15 .x " + y(290))},
        {keep(f + "button.lookdetail"), "-", keep(".label .x " + y(365))},
        {keep(f + "frame.bigbg"), "-", ".x .y .w=790 .h=430"},
        {keep(f + "label.remain"), "plain=0/0", ".anchor.x .anchor.y .r=255 .g=255 .b=255 .size=18"},
        {keep(f + "sprite.trapezoid"), "img=data-a/ui/unplist/bg_touzijihua.png", ".x .y"},
        {keep(f + "label.yourlevel"), "text", ".anchor.x .anchor.y .r=48 .g=255 .b=0 .size=15 .x .y .suffix"},
    };
    // Both ends are included, so there are six frames, bg0 to bg5. The band test uses bg1 to bg5
    // as the five tier rows and leaves bg0 out.
    for (int i = 0; i <= 5; ++i) rows.push_back({keep(f + "frame.bg" + std::to_string(i)), "-", ".x .y .w .h"});
    for (int i = 0; i <= 2; ++i)
        rows.push_back({keep(f + "label.label" + std::to_string(i)), "text",
                        ".anchor.x .anchor.y .r=251 .g=162 .b=0 .size=15 .x .y"});
    // Tier names follow the three captions in the same numbering, hence i + 3: tier 0 is label3
    // and tier 4 is label7. With inline tiers the kind becomes "plain=15000" and so on, which
    // expects that very text and no lookup in the text table.
    for (int i = 0; i < 5; ++i)
        rows.push_back({keep(f + "label.label" + std::to_string(i + 3)),
                        c.inline_tiers ? keep(std::string("plain=") + stone_tiers[i]) : "text",
                        keep(std::string(".anchor.x .anchor.y ") + tier_colours[i] + " .size=15 .x .y")});
    // Counters start at 0 while the tier frames start at 1, so remain0 belongs to bg1 and remain4
    // to bg5.
    for (int i = 0; i < 5; ++i) rows.push_back({keep(f + "label.remain" + std::to_string(i)), "-", ".x .y"});
    // Eleven icons, item0 to item10, numbered straight through the rows: 4 + 3 + 2 + 1 + 1. The
    // band test walks them in that order and needs the same total.
    for (int i = 0; i <= 10; ++i) rows.push_back({keep(f + "sprite.item" + std::to_string(i)), "-", ".x .y"});
    return rows;
}

const std::vector<Widget>& competition_page() {
    // The y of line0 and line1 is written out because the band test takes its limits from these
    // two keys. Keep them in step with the `lower` values in contests(). The key sports_coner_text
    // is spelled as the table has it; absent_keys() lists sports_corner_text.
    static const std::vector<Widget> rows = {
        {"opensports.sprite.line", "img=label_getiao3.png", ".w=595 .h=3"},
        {"opensports.sprite.line0", "-", ".x .y=280"}, {"opensports.sprite.line1", "-", ".x .y=140"},
        {"sports_bigtitle", "-", "_pos.x _pos.y"}, {"sports_title_text", "-", "_pos.x _pos.y"},
        {"sports_righttext", "-", "_pos.x _pos.y"}, {"sports_coner_text", "text", "_pos.x _pos.y"},
        {"sports_npcname_text", "-", "_pos.x _pos.y"}, {"sports_shoes", "-", "_pos.x _pos.y"},
    };
    return rows;
}

// The sub-entry counts of the six ranking categories.
const int category_sizes[] = {4, 4, 1, 1, 2, 1};

std::vector<Widget> ranking_panels() {
    // Rows marked Rule::Own look up their text under the key itself, the others under "layout_"
    // plus the key. The mark has to agree with version_12_keys(), which takes in every key that
    // begins with "combinedrank_"; EachDisplayTextLooksUpTheKeyOfItsBlock compares the two.
    std::vector<Widget> rows = {
        {"rank_TitleCenter", "text", ".x .y"}, {"rank_border", "img=bg_gongneng_02.png", ".w .h"},
        {"rank_smallborder", "img=bg_gongneng_04.png"},
        {"rank_leftborder", "-", ".x .y .w .h"}, {"rank_rightborder", "-", ".x .y .w .h"},
        {"rank_leftbtn", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png .dis=btn_n1_03_huise.png .w .h"},
        {"rank_btn", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png .dis=btn_n1_01_huise.png"},
        {"rank_sTitle", "-", ".x .y"},
        {"rank_singleline", "img=btn_n1_06_.png", ".sel=btn_n1_06_sel.png .w=640 .h=36"},
        {"rank_shouye", "text", ".x .y"}, {"rank_shangyiye", "text", ".x .y"}, {"rank_xiayiye", "text", ".x .y"},
        {"rank_moye", "text", ".x .y"},
        {"rank_downtitle1", "text", ".x .y"}, {"rank_downtitle2", "text", ".x .y"}, {"rank_downtitle3", "text"},
        {"combinedrank_uptitle", "text", ".x .y", Rule::Own}, {"combinedrank_downtitle", "text", ".x .y", Rule::Own},
        {"combinedrank_chongzhi", "text", ".x .y", Rule::Own}, {"combinedrank_xiaofei", "text", ".x .y", Rule::Own},
        {"combinedrank_leijichongzhi", "text", ".x .y", Rule::Own},
        {"combinedrank_zhizunlibao", "text", "", Rule::Own}, {"combinedrank_libaoid", "num=30368"},
        {"combinedrank_huodongjieshu", "text", "", Rule::Own},
        {"combinedrank_singleline", "img=btn_n1_06_.png", ".sel=btn_n1_06_sel.png .w=680 .h=44"},
    };
    // Each category has a heading, a template, a count and its sub-entries. For category 5 that
    // gives rank_lTitle5, rank_lTitle5_ holding "rank_lTitle5_%d", rank_lTitle5_size holding 2,
    // then rank_lTitle5_1 and rank_lTitle5_2.
    for (int c = 1; c <= 6; ++c) {
        const std::string key = "rank_lTitle" + std::to_string(c);
        rows.push_back({keep(key), "text"});
        // The trailing underscore makes this a key apart from the heading. "tmpl=" and not "text",
        // because the value is a pattern for building keys, which must not be looked up as display
        // text.
        rows.push_back({keep(key + "_"), keep("tmpl=" + key + "_%d")});
        // Categories count from 1 and the array from 0, hence c - 1. A category added to the loop
        // without an entry in category_sizes would read past the array's end.
        rows.push_back({keep(key + "_size"), keep("num=" + std::to_string(category_sizes[c - 1]))});
        for (int s = 1; s <= category_sizes[c - 1]; ++s) rows.push_back({keep(key + "_" + std::to_string(s)), "text"});
    }
    // The rule changes at 16: rank_sTitle15 looks up "layout_rank_sTitle15", rank_sTitle16 looks
    // up "rank_sTitle16". Titles 16 to 19 are also named one by one in version_12_keys(), so
    // moving the limit means editing both places.
    for (int t = 1; t <= 19; ++t)
        rows.push_back({keep("rank_sTitle" + std::to_string(t)), "text", "", t >= 16 ? Rule::Own : Rule::Layout});
    return rows;
}

// Kept as text because the values are pasted into the row strings; "315.5" goes in exactly as
// written, with no number formatting on the way.
const char* const grade_x[] = {"109", "146", "204", "315.5", "450.5"};
// Must follow the lucky-loot thresholds of the treasure-hunt records in rising order.
// IdsGradesAndOffsetsMatchTheContent compares them by position, so a changed threshold in the
// content has to be carried over here.
const char* const grade_values[] = {"25", "50", "150", "300", "500"};

std::vector<Widget> treasure_hunt_panel() {
    // Ends in "size=" so that each row can append its own number: style + "18" closes the list
    // with ".size=18". Nothing may follow that number without a space before it.
    const std::string style = ".anchor.x .anchor.y .r .g .b .x .y .size=";
    std::vector<Widget> rows = {
        {"treasurehunt.xbonetime", "text", "_pos.x _pos.y", Rule::Own},
        {"treasurehunt.xbtentimes", "text", "_pos.x _pos.y", Rule::Own},
        {"treasurehunt.xbfivetentimes", "text", "_pos.x _pos.y", Rule::Own},
        {"treasurehunt.hunttips", "text"},
        {"treasurehunt.sprite.yuanbao", "img=label_yuanbao.png", ".anchor.x .anchor.y .x .y"},
        {"treasurehunt.lblgold", "plain=:", keep(style + "18")},
        {"treasurehunt.sprite.title", "img=word_huodong_xunbao.png", ".anchor.x .x .y"},
        {"treasurehunt.lbldepot", "text", ".r .g .b .size=18"},
        {"treasurehunt.depotcapacity", "text", keep(style + "18")},
        {"treasurehunt.lblcapacity", "plain=:", keep(style + "18")},
        {"treasurehunt.gridbegin", "-", ".x=19 .y=360"}, {"treasurehunt.gridspan", "-", ".w=72 .h=72"},
        {"treasurehunt.happiness", "text", keep(style + "16")},
        {"treasurehunt.sprite.happinessbkg", "img=bg_chongwujinyantiao_02.png",
         ".anchor.x=0 .anchor.y .w=358 .h=14 .x .y"},
        {"treasurehunt.sprite.happinessbar", "img=bg_chongwujinyantiao_03.png",
         ".anchor.x=0 .anchor.y .w=10 .h=14 .x .y"},
        {"treasurehunt.personallog", "text", keep(style + "18")},
        {"treasurehunt.serverlog", "text", keep(style + "18")},
        {"treasurehunt.sprite.strip1", "img=bg_01.png", ".anchor.x .anchor.y .x .y"},
        {"treasurehunt.sprite.strip2", "img=bg_01.png", ".anchor.x .anchor.y .x .y"},
        {"treasurehunt.selflog", "-", ".x .y .w .h"},
        {"treasurehunt.lbl0", "text", ".r=0 .g=255 .b=0 .size=11 .x .y"},
        {"treasurehunt.lbl1", "text", ".r=255 .g=0 .b=0 .size=11 .x .y"},
        {"treasurehunt.lbl2", "text", ".anchor.x=0 .anchor.y .r=0 .g=255 .b=0 .size=12 .x .y"},
        {"treasurehunt.lbl3", "text", ".anchor.x=0 .anchor.y .r=0 .g=255 .b=0 .size=12 .x .y"},
        {"treasurehunt.lbl4", "plain= ", ".anchor.x .anchor.y .r=255 .g=0 .b=0 .size=15 .x .y"},
        // the implementer's stretch from the welfare icon 9 to the depot
        {"top_fuli_9", "plain=topicon_touzijihua"}, {"top_fuli_size", "num=15"},
        {"treasurehunt.border", "img", ".anchor.x .anchor.y .x .y .w .h"},
        {"treasurehunt.bkg.left", "-", ".x .y .w .h"}, {"treasurehunt.bkg.right", "-", ".x .y .w .h"},
        {"treasurehunt.button.depot", "img", ".sel .x .y"}, {"treasurehunt.button.tips", "img", ".sel .x .y"},
        {"treasurehunt.button.search1", "img", ".sel .x .y"}, {"treasurehunt.button.search10", "img", ".sel .x .y"},
        {"treasurehunt.button.search50", "img", ".sel .x .y"},
        {"treasurehunt.cell", "img", ".w .h"}, {"treasurehunt.cellPerLine", "num"}, {"treasurehunt.cellrows", "num"},
        {"treasurehunt.depot.bg", "img", ".anchor.x .anchor.y .x .y .w .h"},
        {"treasurehunt.depot.gridbegin", "-", ".x .y"}, {"treasurehunt.depot.gridspan", "-", ".w .h"},
        {"treasurehunt.depot.cellPerLine", "num"}, {"treasurehunt.depot.cellrows", "num"},
        {"treasurehunt.depot.button.takeall", "img", ".sel .x .y .text"},
        {"treasurehunt.depot.button.close", "img", ".sel .x .y"},
    };
    // The suffix is the number of hunts and not an index, so the keys end in 1, 10 and 50. The
    // lblsearch rows list no place; absent_keys() asks for several such keys, like lblsearch1.x,
    // to be missing.
    for (const char* n : {"1", "10", "50"}) {
        rows.push_back({keep(std::string("treasurehunt.lblsearch") + n), "text", ".r .g .b .size=18"});
        rows.push_back({keep(std::string("treasurehunt.lblcost") + n), "text", keep(style + "16")});
    }
    // Grades are numbered from 1 in the keys and from 0 in the arrays, so i = 2 gives
    // happinessgrade3 at x 204 with happinessvalue3 holding "150".
    for (int i = 0; i < 5; ++i) {
        // The fifth cut line stands at 450 while its two labels stand at 450.5; for the other four
        // grades line and labels share one x. The panel test makes the same exception for grade 5.
        const std::string n = std::to_string(i + 1), x = std::string(".x=") + (i == 4 ? "450" : grade_x[i]);
        const std::string grade_style = std::string(".anchor.x .anchor.y .r .g .b .y .size=16 .x=") + grade_x[i];
        rows.push_back({keep("treasurehunt.happinessgrade" + n), "text", keep(grade_style)});
        // The value is expected as inline text, so "25" must be a string in the table and has no
        // text key.
        rows.push_back({keep("treasurehunt.happinessvalue" + n), keep(std::string("plain=") + grade_values[i]),
                        keep(grade_style)});
        rows.push_back({keep("treasurehunt.sprite.cutline" + n), "img=bg_xunbaojingyangetiao.png",
                        keep(".anchor.x .anchor.y .y " + x)});
    }
    return rows;
}

const std::vector<std::pair<const char*, double>>& mount_offsets() {
    // The numbers keep their leading zeros, since they become part of the key: "003" gives zb_003,
    // and absent_keys() lists zb_3.x. The gaps are meant too: zb_006.x, zb_007.x and zb_010.x are
    // expected to be missing.
    static const std::vector<std::pair<const char*, double>> rows = {
        {"003", 0}, {"004", -10}, {"005", -12}, {"008", -12}, {"009", -12}, {"011", -2},
        {"012", -14}, {"013", 0}, {"014", 0}, {"015", -12}, {"016", -20},
    };
    return rows;
}

std::vector<Widget> mount_widgets() {
    std::vector<Widget> rows;
    // Each mount gives two keys, as zb_004.x = 0 and zb_004.y = -10, so the eleven rows make 22
    // keys. A y of 0 is written out as well and must be present in the table, not left away.
    for (const auto& [number, y] : mount_offsets())
        rows.push_back({keep(std::string("zb_") + number), "-", keep(".x=0 .y=" + number_text(y))});
    return rows;
}

struct Part {
    // Used as the trace label in EveryPanelKeyHasItsKindAndValue, so that a failure tells which
    // panel its key belongs to.
    const char* name;
    std::vector<Widget> widgets;
};

const std::vector<Part>& parts() {
    // The lambda runs once, on the first call, and builds every row list there; later calls return
    // the same vector. Every panel function has to be named in it, as all_expected() and the tests
    // built on it see no rows but these.
    static const std::vector<Part> all = [] {
        std::vector<Part> out = {{"forging page", forging_panels()},
                                 {"enchant pages", enchant_panels()},
                                 {"soul-stone, phantom-weapon, merge, transfer and reborn panels", soulstone_merge_panels()},
                                 {"competition page", competition_page()},
                                 {"ranking panels", ranking_panels()},
                                 {"treasure hunt", treasure_hunt_panel()},
                                 {"mount offsets", mount_widgets()}};
        // The contests come last, one part each, under their family word. The order of the parts
        // has no bearing on the results, since keys are checked one at a time or gathered into
        // sets and counts.
        for (const Contest& c : contests()) out.push_back({c.family, contest_widgets(c)});
        return out;
    }();
    return all;
}

// Flattens all parts into one list with an entry for each single key. The list is built anew on
// every call, so callers that test membership turn it into a set first.
std::vector<Expect> all_expected() {
    std::vector<Expect> all;
    for (const Part& p : parts())
        for (Expect& e : expand(p.widgets)) all.push_back(e);
    return all;
}

// Families of these panels: every shipped key of these families is one of the keys above.
const std::set<std::string>& families() {
    // Matched by exact, case-sensitive word, so "Merge" and "merging" are two families, and
    // "sports" does not cover "opensports" or "levelsports". A panel with a new first word must be
    // added, or its unexpected keys go unnoticed. "top" is left out although top_fuli_9 and
    // top_fuli_size are expected, so other keys of that family are no concern here.
    static const std::set<std::string> f = {
        "forging", "ZBQH", "ZBSJ", "ZBJD", "ZBFM", "HSHC", "HWTH", "HWQL", "ZJSJ", "WPHC", "CBHC", "Merge",
        "merging", "SXZY", "JPZY", "JPQX", "ZSDZ", "levelsports", "mountsports", "stonesports", "sports",
        "opensports", "rank", "combinedrank", "treasurehunt", "zb",
    };
    return f;
}

// Keys that these panels do not have.
const std::vector<const char*>& absent_keys() {
    // Near misses of the real keys: one past the end of a numbered run (rank_lTitle1_5,
    // rank_sTitle20), a place or size that the widget lacks, a second tab, other letter case, or
    // "layout_" before a text that is looked up under its own key. When a panel gains one of these
    // keys, move it from here to the panel's rows.
    static const std::vector<const char*> keys = {
        "forging_top_btn_size.w\t\t", "forging_top_btn_interval\t", "forging_top_btn_size.h\t",
        "forging_close_pos.x", "forging_close_pos.y", "forging_Close", "forging_Close.sel", "forging_bag_size",
        "ZBQH_QHDM_jindutiao.x", "ZBQH_QHDM_jindutiao.w", "ZBFM_FMQH_jindutiao_bkg.x", "ZBFM_FMQH_jindutiao_bkg.w",
        "ZBFM_ZBFM_jpfmf_pos.x", "ZBFM_ZBFM_check_jpfm_pos.x", "ZBFM_ZBFM_label_xyfmf_pos.x", "ZBFM_ZBFM_jindutiao",
        "ZBSJ_label1_enable", "ZBQH_label7_pos.x", "ZBSJ_button6_pos.x", "layout_ZBSJ_BDCG",
        "HSHC_ZH_smallborder_pos.x", "HSHC_ZH_smallborder_pos.y", "ZSDZ_smallborder_size.w",
        "ZSDZ_smallborder_size.h", "WPHC_smallborder_pos.x", "HWQL_CLSXYB", "HWQL_SJXGYL", "ZJSJ_SJXGYL_pos.x",
        "levelsports.button.lookdetail", "levelsports.label.remain.x", "levelsports.label.remain.y",
        "levelsports.label.remain5.x", "levelsports.sprite.item11.x", "levelsports.frame.bg6.x",
        "levelsports.label.label8", "levelsports.sprite.activityname.anchor.x", "opensports.sprite.line.x",
        "sports_coner", "sports_corner_text", "sports_corner_text_pos.x",
        "rank_downtitle3.x", "rank_downtitle3.y", "rank_lTitle7", "rank_lTitle0", "rank_lTitle1_0",
        "rank_lTitle1_5", "rank_lTitle2_5", "rank_lTitle3_2", "rank_lTitle4_2", "rank_lTitle5_3", "rank_lTitle6_2",
        "rank_lTitle7_", "rank_lTitle7_size", "rank_sTitle0", "rank_sTitle20", "rank_leftbtn_huise",
        "combinedrank_libaoid.x", "combinedrank_zhizunlibao.x", "combinedrank_huodongjieshu.x",
        "treasurehunt.sprite.title.anchor.y", "treasurehunt.lbldepot.x", "treasurehunt.lbldepot.anchor.x",
        "treasurehunt.lblsearch1.x", "treasurehunt.lblsearch10.y", "treasurehunt.lblsearch50.x",
        "treasurehunt.hunttips.x", "treasurehunt.hunttips.size", "treasurehunt.lbl0.anchor.x",
        "treasurehunt.happinessgrade0", "treasurehunt.happinessgrade6", "treasurehunt.happinessvalue6",
        "treasurehunt.sprite.cutline6", "treasurehunt.xbonetime.x", "treasurehunt.lbl5",
        "zb_001.x", "zb_002.x", "zb_006.x", "zb_006.y", "zb_007.x", "zb_010.x", "zb_010.y", "zb_017.x", "zb_003",
        "zh_003.x", "zb_3.x",
    };
    return keys;
}

// Reads a value that a test needs as a number. It uses EXPECT and returns 0 on any other kind,
// since the fatal ASSERT macros work in void functions alone. The test is then already marked as
// failed and goes on, so comparisons that follow may report the same missing key once more.
double num(const Table& t, const std::string& key) {
    const Value v = t.get(Value(key));
    EXPECT_TRUE(v.is_number()) << key << " = " << literal_text(v);
    return v.is_number() ? v.number() : 0;
}

// ---- the shipped table ---------------------------------------------------------------------------

class ShippedForgingRankingLayout : public ShippedSuite {
protected:
    // The global `layout` must hold a table: the pointer is dereferenced without a check, so this
    // accessor isn't the place to find out whether the layout was loaded.
    static const Table& layout() { return *g("layout").table(); }
};

TEST_F(ShippedForgingRankingLayout, EveryPanelKeyHasItsKindAndValue) {
    for (const Part& part : parts()) {
        SCOPED_TRACE(part.name);
        // The shipped text table is passed along so that display texts can be judged against the
        // real content. EachDisplayTextLooksUpTheKeyOfItsBlock repeats the walk with an empty
        // Value in its place.
        for (const Expect& e : expand(part.widgets)) check_entry(layout(), e, g("text_info"));
    }
}

TEST_F(ShippedForgingRankingLayout, KeysThesePanelsLackAreAbsent) {
    // A missing key reads as nil. EXPECT rather than ASSERT, so one run reports every key that has
    // turned up.
    for (const char* key : absent_keys()) EXPECT_TRUE(layout().get(Value(key)).is_nil()) << key;
}

TEST_F(ShippedForgingRankingLayout, NoOtherKeysInTheFamiliesOfThesePanels) {
    // Works in the direction opposite to the first test: that one goes from the rows to the table,
    // this one from the table to the rows. Together they mean that a key added to one of these
    // families in the layout needs a row above.
    expect_no_other_keys(layout(), families(), all_expected());
}

// The stretch of keys between the welfare icon 8 and the treasure depot holds only the welfare icon 9,
// the welfare count and treasure-hunt keys.
TEST_F(ShippedForgingRankingLayout, TheStretchBeforeTheTreasureDepotHoldsTheseKeysOnly) {
    const std::set<std::string> expected = keys_of(all_expected());
    std::vector<std::string> stretch;
    layout().for_each([&stretch](const Value& k, const Value&) {
        const std::string key = k.str();
        // Plain byte order of strings with both ends left out. "top_fuli_10" sorts before
        // "top_fuli_8" and stays outside, "top_fuli_9" and "top_fuli_size" fall inside, and so
        // does "treasurehunt.depot.bg", because '.' sorts before the 'c' of "depotcapacity". Keys
        // such as treasurehunt.gridbegin come later and are covered by the family check.
        if (std::string("top_fuli_8") < key && key < std::string("treasurehunt.depotcapacity")) stretch.push_back(key);
    });
    // More than the two welfare keys must be found, so that the loop below can't pass on a stretch
    // without treasure-hunt keys.
    EXPECT_GT(stretch.size(), 2u);
    for (const std::string& key : stretch) {
        // Two separate demands: the key must have a row in the tables above, and it must belong to
        // one of the two groups. A row added for some other group would satisfy the first and
        // still fail the second.
        EXPECT_TRUE(expected.count(key)) << key;
        EXPECT_TRUE(key.rfind("top_fuli_", 0) == 0 || key.rfind("treasurehunt.", 0) == 0) << key;
    }
    EXPECT_NE(std::find(stretch.begin(), stretch.end(), "top_fuli_9"), stretch.end());
}

TEST_F(ShippedForgingRankingLayout, ForgingFrameKeysThatLookAlike) {
    const Table& t = layout();
    // The pair differs by a trailing tab, which is part of the second key. Both hold 90, and a
    // tidy-up that trims keys would merge them. They also stand in different blocks: the plain one
    // is a version-12 key, the one with the tab a version-10 key.
    EXPECT_EQ(t.get(Value("forging_top_btn_size.w")), Value(90));
    EXPECT_EQ(t.get(Value("forging_top_btn_size.w\t")), Value(90));
    // Capital and small letter name two things: forging_Close carries the place, forging_close the
    // images. No place is expected under the small letter, nor an image under the capital.
    EXPECT_TRUE(t.get(Value("forging_Close_pos.x")).is_number());
    EXPECT_EQ(t.get(Value("forging_close")), Value("btn_n3_tuichu_.png"));
    // the enchant pages' panels stand where the general ones do
    for (const char* form : {"_pos.x", "_pos.y", "_size.w", "_size.h"}) {
        // Compares the two panels with each other and not with fixed numbers, so both may be
        // moved, provided they move together.
        EXPECT_EQ(num(t, std::string("forging_ZBFM_mainpanel") + form), num(t, std::string("forging_mainpanel") + form))
            << form;
        EXPECT_EQ(num(t, std::string("forging_ZBFM_bottompanel") + form),
                  num(t, std::string("forging_bottompanel") + form)) << form;
    }
    // the charm captions of the enchant enhance page share the places of the ingot captions
    for (const char* form : {"_pos.x", "_pos.y"}) {
        EXPECT_EQ(num(t, std::string("ZBFM_FMQH_label_xyfmf") + form), num(t, std::string("ZBFM_FMQH_label_xyyb") + form));
        EXPECT_EQ(num(t, std::string("ZBFM_FMQH_label_fmf") + form), num(t, std::string("ZBFM_FMQH_label_yb") + form));
    }
    // One differing coordinate is enough, hence the "or". The test fails if both coordinates are
    // the same in the two menus.
    EXPECT_TRUE(num(t, "merging_rightmenu_button_pos.x") != num(t, "forging_rightmenu_button_pos.x") ||
                num(t, "merging_rightmenu_button_pos.y") != num(t, "forging_rightmenu_button_pos.y"));
    // the guarantee notice keeps its "%d" for the host
    EXPECT_NE(t.get(Value("ZBSJ_BDCG")).str().find("%d"), std::string::npos);
}

// The mount and soul-stone contests are the level rush with the family word replaced: the same keys
// and values but for the name image, the inline tier names and the band's y, 140 and 280 lower.
TEST_F(ShippedForgingRankingLayout, ContestsAreBuiltFromTheLevelRush) {
    const Table& t = layout();
    // Endings are written without the family word and its dot, to match the inner keys of
    // by_family. Just these five are shifted; every other number has to be the same in all three
    // contests.
    const std::set<std::string> band = {"sprite.activityname.y", "label.activitytime.y", "label.rewardinfo.y",
                                        "label.rewardnotice.y", "button.lookdetail.y"};
    std::map<std::string, std::map<std::string, Value>> by_family;
    t.for_each([&by_family](const Value& k, const Value& v) {
        const std::string key = k.str(), family = family_of(key);
        // Sorts each contest entry under its family and cuts the family word plus one separator:
        // "mountsports.label.remain" is stored under "mountsports" as "label.remain". This makes
        // the keys of the three contests directly comparable.
        if (family == "levelsports" || family == "mountsports" || family == "stonesports")
            by_family[family][key.substr(family.size() + 1)] = v;
    });
    // Looking up a missing family creates an empty group, which the size check below then reports.
    // The reference stays valid while the loop looks up further families, because inserting into a
    // std::map does not move existing entries.
    const auto& level = by_family["levelsports"];
    ASSERT_EQ(level.size(), 185u);
    for (const Contest& c : contests()) {
        SCOPED_TRACE(c.family);
        const auto& mine = by_family[c.family];
        // Equal sizes and the search below together prove equal key sets: when each of the 185
        // level keys is found among 185 keys, none is left over. The level rush is also compared
        // with itself, with a shift of 0.
        ASSERT_EQ(mine.size(), 185u);
        for (const auto& [rest, v] : level) {
            const auto it = mine.find(rest);
            // Has to be fatal, since the lines below read through the iterator.
            ASSERT_NE(it, mine.end()) << rest;
            // The order of the cases matters. Shifted numbers and the name image are picked out
            // first; otherwise they would reach the last case, which demands equal values, and
            // fail for the mount and stone contests.
            if (band.count(rest)) {
                EXPECT_EQ(it->second.number(), v.number() - c.lower) << rest;
            } else if (rest == "sprite.activityname") {
                EXPECT_EQ(it->second, Value(c.name_image));
            } else if (v.is_text() && !is_image_name(v) && v.str() != "0/0") {
                // Wording may differ between contests, so just the kind is checked. The counter
                // text "0/0" and image names are kept out of this case by the condition and must
                // be equal.
                EXPECT_TRUE(it->second.is_text()) << rest;  // a text of its own contest (or an inline tier)
            } else {
                EXPECT_EQ(it->second, v) << rest;
            }
        }
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.get(Value("stonesports.label.label" + std::to_string(i + 3))), Value(stone_tiers[i]));
}

// The page's dividers part the three bands; the detail view's rows hold their tier names, counters
// and reward icons, which stand right-aligned, 70 apart, four, three, two, one and one to a row.
TEST_F(ShippedForgingRankingLayout, ContestBandsAndTierRowsStandInPlace) {
    const Table& t = layout();
    // With the page's values these are 280 and 140. The bands are then 280 to 480 for the level
    // rush, 140 to 280 for the mounts and 0 to 140 for the stones; y grows upwards.
    const double upper = num(t, "opensports.sprite.line0.y"), lower = num(t, "opensports.sprite.line1.y");
    for (const Contest& c : contests())
        for (const char* part : {"sprite.activityname", "label.activitytime", "label.rewardinfo", "label.rewardnotice",
                                 "button.lookdetail"}) {
            const double y = num(t, std::string(c.family) + "." + part + ".y");
            // The band is chosen by the shift, so 0 and 140 are named here and any other value
            // falls into the lowest band. A changed or added contest needs this choice and the
            // next one revised. The limits themselves are excluded: a part on a divider fails.
            const double top = c.lower == 0 ? 480 : c.lower == 140 ? upper : lower;
            const double bottom = c.lower == 0 ? upper : c.lower == 140 ? lower : 0;
            EXPECT_TRUE(y > bottom && y < top) << c.family << "." << part << " " << y;
        }
    // Icons per tier row, from the top tier down. The sum has to equal the number of icons that
    // contest_widgets() creates, 11.
    const int per_row[] = {4, 3, 2, 1, 1};
    for (const Contest& c : contests()) {
        const std::string f = std::string(c.family) + ".";
        // Runs on through the rows and is not reset: the first row takes item0 to item3, the
        // second item4 to item6, the third item7 and item8, then item9 and item10.
        int item = 0;
        std::vector<double> last_x;
        for (int row = 1; row <= 5; ++row) {
            SCOPED_TRACE(f + "frame.bg" + std::to_string(row));
            // The frame's y is taken as its lower edge and the height is added upwards, which
            // gives the open range in which the row's parts must stand.
            const double bottom = num(t, f + "frame.bg" + std::to_string(row) + ".y");
            const double top = bottom + num(t, f + "frame.bg" + std::to_string(row) + ".h");
            // Captures this row's limits by reference, so it has to be made inside the loop. It
            // checks the height of a part, not its x.
            auto inside = [&](const std::string& key) {
                const double y = num(t, key + ".y");
                EXPECT_TRUE(y > bottom && y < top) << key;
            };
            // Three numberings meet in one row: for row 1 they are frame bg1, label3 and remain0,
            // for row 5 bg5, label7 and remain4.
            inside(f + "label.label" + std::to_string(row + 2));
            inside(f + "label.remain" + std::to_string(row - 1));
            for (int k = 0; k < per_row[row - 1]; ++k, ++item) {
                const std::string key = f + "sprite.item" + std::to_string(item);
                inside(key);
                if (k > 0) {
                    // Neighbours within a row are exactly 70 apart, the higher number further
                    // right. The first icon of a row is skipped, since the icon before it belongs
                    // to the row above.
                    EXPECT_EQ(num(t, key + ".x") - num(t, f + "sprite.item" + std::to_string(item - 1) + ".x"), 70);
                }
                // Remembers the x of each row's last icon. If that is X, the first row has its
                // icons at X-210, X-140, X-70 and X, and a row with a single icon has it at X.
                if (k + 1 == per_row[row - 1]) last_x.push_back(num(t, key + ".x"));
            }
        }
        EXPECT_EQ(item, 11);
        // All five row ends must equal the first one. Calling front() is valid because every entry
        // of per_row is at least 1, so last_x has five elements here.
        EXPECT_EQ(std::count(last_x.begin(), last_x.end(), last_x.front()), 5) << "the rows end at one x";
    }
}

TEST_F(ShippedForgingRankingLayout, RankingCategoriesListTheirSubEntries) {
    const Table& t = layout();
    for (int c = 1; c <= 6; ++c) {
        const std::string category = "rank_lTitle" + std::to_string(c);
        SCOPED_TRACE(category);
        EXPECT_TRUE(t.get(Value(category)).is_text());
        const Value pattern = t.get(Value(category + "_"));
        // Fatal, because the pattern is read as a string right below.
        ASSERT_TRUE(pattern.is_text());
        EXPECT_NE(pattern, t.get(Value(category))) << "the category's text and its template are two keys";
        // The count comes from the table and is then compared with the expected one, so the loop
        // goes over what the layout itself claims to have.
        const int count = static_cast<int>(num(t, category + "_size"));
        EXPECT_EQ(count, category_sizes[c - 1]);
        // Builds the keys from the stored pattern instead of spelling them here. For category 1,
        // "rank_lTitle1_%d" with 4 gives rank_lTitle1_4, which must be a text, and with 5 gives
        // rank_lTitle1_5, which must be nil. The count thus can't be too high or too low.
        for (int i = 1; i <= count; ++i) EXPECT_TRUE(t.get(Value(format_key(pattern.str(), {i}))).is_text()) << i;
        EXPECT_TRUE(t.get(Value(format_key(pattern.str(), {count + 1}))).is_nil());
    }
    EXPECT_EQ(format_key(t.get(Value("rank_lTitle5_")).str(), {2}), "rank_lTitle5_2");
    // the page buttons from left to right: first, previous, next, last
    double x = 0;
    // Each button must stand further right than the one before. As x starts at 0, the first button
    // has to have a positive x as well.
    for (const char* page : {"rank_shouye", "rank_shangyiye", "rank_xiayiye", "rank_moye"}) {
        EXPECT_GT(num(t, std::string(page) + ".x"), x) << page;
        x = num(t, std::string(page) + ".x");
    }
    // a list row fits in the list area
    EXPECT_LE(num(t, "rank_singleline.w"), num(t, "rank_rightborder.w"));
}

TEST_F(ShippedForgingRankingLayout, TreasureHuntMeterGradesAndLogsShareTheirPlaces) {
    const Table& t = layout();
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE(n);
        const double x = num(t, "treasurehunt.happinessgrade" + n + ".x");
        EXPECT_EQ(num(t, "treasurehunt.happinessvalue" + n + ".x"), x);
        // The label x is 450.5 for the fifth grade and its line stands at 450, as set up in
        // treasure_hunt_panel(). For the others the line must match the label exactly.
        EXPECT_EQ(num(t, "treasurehunt.sprite.cutline" + n + ".x"), i == 5 ? 450 : x);
        // The grade name stands above the meter and the value below it, both measured against the
        // y of the meter's background.
        EXPECT_GT(num(t, "treasurehunt.happinessgrade" + n + ".y"), num(t, "treasurehunt.sprite.happinessbkg.y"));
        EXPECT_LT(num(t, "treasurehunt.happinessvalue" + n + ".y"), num(t, "treasurehunt.sprite.happinessbkg.y"));
    }
    EXPECT_EQ(t.get(Value("treasurehunt.happinessvalue3")), Value("150"));
    // fill and background start at one left end; the marks lie on the meter
    for (const char* form : {".x", ".y", ".anchor.x", ".anchor.y"})
        EXPECT_EQ(num(t, std::string("treasurehunt.sprite.happinessbar") + form),
                  num(t, std::string("treasurehunt.sprite.happinessbkg") + form)) << form;
    // The background's anchor.x is 0, so its x is its left end and the width can be added directly
    // to get the right end.
    const double left = num(t, "treasurehunt.sprite.happinessbkg.x");
    for (int i = 1; i <= 5; ++i) {
        const double x = num(t, "treasurehunt.sprite.cutline" + std::to_string(i) + ".x");
        // With a width of 358, the outer marks at 109 and 450 leave the left end a range from 92
        // up to, but not including, 109. A mark may stand on the right end but not on the left
        // one.
        EXPECT_TRUE(x > left && x <= left + num(t, "treasurehunt.sprite.happinessbkg.w")) << i;
    }
    for (const auto& [strip, title] : {std::pair{"treasurehunt.sprite.strip1", "treasurehunt.personallog"},
                                       std::pair{"treasurehunt.sprite.strip2", "treasurehunt.serverlog"}})
        for (const char* form : {".x", ".y"})
            EXPECT_EQ(num(t, std::string(strip) + form), num(t, std::string(title) + form)) << strip << form;
    // the red figure stands on the second notice line, right of it
    EXPECT_EQ(num(t, "treasurehunt.lbl4.y"), num(t, "treasurehunt.lbl3.y"));
    EXPECT_GT(num(t, "treasurehunt.lbl4.x"), num(t, "treasurehunt.lbl3.x"));
    // the panel's grid and the depot's grid fit the design space
    for (const std::string grid : {"treasurehunt.", "treasurehunt.depot."}) {
        // The right edge of the last column: the first cell's x, one step less than there are
        // cells, then the width of a cell. In the main grid, four steps of 72 from x 19 put the
        // fifth cell at 307. Both grids use the same cell width, as the depot has no cell key of
        // its own.
        const double right = num(t, grid + "gridbegin.x") + (num(t, grid + "cellPerLine") - 1) * num(t, grid + "gridspan.w") +
                             num(t, "treasurehunt.cell.w");
        EXPECT_LE(right, 800) << grid;
        // Rows go downwards from gridbegin.y. Starting at 360 with steps of 72, a sixth row stands
        // at 0 and a seventh would be at -72 and fail.
        EXPECT_GE(num(t, grid + "gridbegin.y") - (num(t, grid + "cellrows") - 1) * num(t, grid + "gridspan.h"), 0) << grid;
    }
}

// Places and sizes lie in the 800 by 480 design space (the mount offsets are shifts, not places).
TEST_F(ShippedForgingRankingLayout, PlacesAndSizesLieInTheDesignSpace) {
    auto ends = [](const std::string& k, std::string_view s) {
        // The length is compared first because the subtraction is unsigned and would wrap round
        // for a key shorter than the ending.
        return k.size() >= s.size() && k.compare(k.size() - s.size(), s.size(), s) == 0;
    };
    for (const Expect& e : all_expected()) {
        // Mount shifts such as -10 would fail the lower limit. Anchors end in ".x" and ".y" too,
        // but they are no places in the design space.
        if (e.key.rfind("zb_", 0) == 0 || e.key.find("anchor.") != std::string::npos) continue;
        const Value v = layout().get(Value(e.key));
        // Texts, images and keys that are not in the table are passed over here; presence and kind
        // are the business of EveryPanelKeyHasItsKindAndValue.
        if (!v.is_number()) continue;
        // Matches by the last two characters, so "forging_top_pos.x" and "rank_btn.w" style keys
        // are both covered. The limits are included, and each value is judged alone: x plus width
        // may still exceed 800 without failing here.
        if (ends(e.key, ".x") || ends(e.key, ".w")) {
            EXPECT_TRUE(v.number() >= 0 && v.number() <= 800) << e.key << " = " << v.number();
        } else if (ends(e.key, ".y") || ends(e.key, ".h")) {
            EXPECT_TRUE(v.number() >= 0 && v.number() <= 480) << e.key << " = " << v.number();
        }
    }
}

// ---- the content these panels name -------------------------------------------------------------

TEST_F(ShippedForgingRankingLayout, IdsGradesAndOffsetsMatchTheContent) {
    const Table& t = layout();
    // the merged-server gift pack is an item
    EXPECT_TRUE(at(g("gdItems"), {t.get(Value("combinedrank_libaoid"))}).is_table());

    // the luck grades are the thresholds of every treasure-hunt record's lucky loot, 0 aside
    const Value hunt = g("gdTreasureHuntData");
    ASSERT_TRUE(hunt.is_table());
    int records = 0;
    hunt.table()->for_each([&](const Value& level, const Value& record) {
        // Counted before any check, so a record that fails early still counts. A fatal assertion
        // inside this lambda ends the lambda for that record alone, and the walk goes on with the
        // next.
        ++records;
        SCOPED_TRACE(literal_text(level));
        const Value loot = at(record, {"luckyloot"});
        ASSERT_TRUE(loot.is_table());
        std::vector<double> thresholds;
        // The keys are needed in rising order, because they are matched to the grades by position.
        // Key 0 is set aside here and checked separately at the end of the record.
        for (const Value& k : loot.table()->sorted_keys())
            if (k.number() != 0) thresholds.push_back(k.number());
        // Fatal, since the loop below reads five elements by index.
        ASSERT_EQ(thresholds.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(t.get(Value("treasurehunt.happinessvalue" + std::to_string(i + 1))), Value(number_text(thresholds[i])));
        // The entry for 0 must exist and be a number, although no grade label shows it.
        EXPECT_TRUE(loot.table()->get(Value(0)).is_number());
    });
    // Also keeps the test from passing on an empty table, for which the walk above would make no
    // comparison at all.
    EXPECT_EQ(records, 5);

    // the offsets are those of the "zb_" mount sheets that the frame-count module redirects
    const Value redirect = g("AsyncFileRedirection");
    ASSERT_TRUE(redirect.is_table());
    std::set<std::string> sheets;
    redirect.table()->for_each([&sheets](const Value& k, const Value&) {
        const std::string path = k.str(), folder = "data-a/animation/horse/";
        // Takes paths that begin with the folder and "zb_" and end in "_1", and cuts both ends
        // away: "data-a/animation/horse/zb_003_1" has 31 characters, minus 23 for the folder and 2
        // for the ending leaves "zb_003". Other paths are ignored.
        if (path.rfind(folder + "zb_", 0) == 0 && path.size() > 2 && path.compare(path.size() - 2, 2, "_1") == 0)
            sheets.insert(path.substr(folder.size(), path.size() - folder.size() - 2));
    });
    std::set<std::string> offsets;
    t.for_each([&offsets](const Value& k, const Value&) {
        const std::string key = k.str();
        // The .x and .y keys of a mount shorten to the same name, and the set keeps it once, so 22
        // keys give eleven names.
        if (family_of(key) == "zb") offsets.insert(key.substr(0, key.find('.')));
    });
    // Works both ways: a sheet without an offset fails, and so does an offset without a sheet. The
    // fixed count after it catches the case in which both sides lose or gain the same mount.
    EXPECT_EQ(offsets, sheets);
    EXPECT_EQ(offsets.size(), 11u);
    // Needed because the set holds a name as soon as one of its two keys exists.
    for (const std::string& sheet : sheets)
        EXPECT_TRUE(t.get(Value(sheet + ".x")).is_number() && t.get(Value(sheet + ".y")).is_number()) << sheet;
}

// ---- the module text -----------------------------------------------------------------------------

// Keys of these panels in the version-12 block; those of the version-10 block are the enchant panel's
// and the tab row's.
const std::set<std::string>& version_12_keys() {
    // Built once on first use with the help of all_expected(). That function must not come to call
    // this one, since entering the initialisation of a static again while it runs is undefined
    // behaviour.
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {"ZBFM_FMQH_check_ybdt_enable", "ZBFM_ZBFM_check_ybdt_enable", "ZBSJ_label3_enable",
                                   "forging_ZBFM_bottomlabel_pos.x", "forging_ZBFM_bottomlabel_pos.y",
                                   "forging_ZBFM_bottomlabel_size.w", "forging_ZBFM_bottomlabel_size.h",
                                   "forging_top_btn_size.w", "ZBQH_label6_pos.x", "ZBQH_label6_pos.y", "ZBJD_ZBJDJF",
                                   "ZBSJ_BDCG", "rank_sTitle16", "rank_sTitle17", "rank_sTitle18", "rank_sTitle19"};
        // Adds whole groups by prefix: the combinedrank_ keys, which with the four titles above
        // make 26, the nine keys each of lbl4 and the three xb texts, and the 22 mount keys. A new
        // row under one of these prefixes counts as version 12 without further edits, but the sum
        // in the block test must then be raised.
        for (const Expect& e : all_expected())
            if (e.key.rfind("combinedrank_", 0) == 0 || e.key.rfind("zb_", 0) == 0 ||
                e.key.rfind("treasurehunt.lbl4", 0) == 0 || e.key.rfind("treasurehunt.xb", 0) == 0)
                k.insert(e.key);
        return k;
    }();
    return keys;
}

bool in_version_10(const std::string& key) {
    // Must come first: ZBFM_FMQH_check_ybdt_enable and forging_top_btn_size.w fit the prefixes
    // below and would otherwise be taken for version-10 keys.
    if (version_12_keys().count(key)) return false;
    // "forging_ZBFM" has no closing underscore, so that the tab text forging_ZBFM itself is
    // included along with the keys that extend it.
    for (const char* prefix : {"ZBFM_FMQH_", "ZBFM_ZBFM_", "forging_ZBFM", "forging_top_btn_"})
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(ForgingRankingModuleText, EachKeyStandsInItsBlock) {
    // Reads the keys from the module's source text and not from the loaded table, because the test
    // is about the order in which they are written, and that is what the positions below stand
    // for.
    const std::vector<std::string> keys = module_keys(read_file(shipped_content() / "layout" / "layout.tbl"));
    std::map<std::string, std::size_t> at;
    // A key that is written twice keeps its last position, so a repeat in a later block would be
    // judged by that block.
    for (std::size_t i = 0; i < keys.size(); ++i) at[keys[i]] = i;
    // Landmark keys that bound the blocks. The body lies before "[1]", the version-10 block
    // between the font name and the Facebook key, and the version-12 block after str_code_ch_100.
    // at() throws when a landmark is gone, which fails the test at once instead of comparing with
    // position 0.
    const std::size_t tail = at.at("[1]"), font = at.at("gloable_font_name"), facebook = at.at("Facebook_is_need_show"),
                      host_end = at.at("str_code_ch_100");
    std::size_t v10 = 0, v12 = 0;
    for (const Expect& e : all_expected()) {
        // Rows of kind "-" have no key of their own in the text; their endings are separate
        // entries and do get checked.
        if (e.kind == "-") continue;
        SCOPED_TRACE(e.key);
        // Fatal on purpose: the lookup on the next line would insert a missing key at position 0,
        // and that would pass as lying in the body.
        ASSERT_TRUE(at.count(e.key));
        const std::size_t i = at[e.key];
        // The version-12 case is asked first, and in_version_10() excludes those keys as well, so
        // each key lands in exactly one block. What fits neither must stand in the body.
        if (version_12_keys().count(e.key)) {
            EXPECT_GT(i, host_end);
            ++v12;
        } else if (in_version_10(e.key)) {
            EXPECT_TRUE(i > font && i < facebook);
            ++v10;
        } else {
            EXPECT_LT(i, tail);
        }
    }
    // the version-12 additions of these panels: 26 of the merged-server ranking, 18 of the treasure hunt,
    // 22 offsets and 12 of the forging panels
    EXPECT_EQ(v12, 26u + 18u + 22u + 12u);
    // 89 keys of the two enchant pages, 13 that begin with forging_ZBFM (three texts, two panels
    // of four, one button of two), and three of the tab row: its height, the width with the tab
    // and the interval. The switches, the bottom label and the plain width are version-12 keys and
    // not in this sum.
    EXPECT_EQ(v10, 105u);
}

// Built over a text table without rows, each display text holds the key it looked up: "layout_" + key
// in the body and the version-10 block, the key itself in the version-12 block.
TEST(ForgingRankingTextKeys, EachDisplayTextLooksUpTheKeyOfItsBlock) {
    const LayoutWithoutTexts built;
    // Fatal, because the table pointer is dereferenced on every pass below.
    ASSERT_TRUE(built.layout.is_table());
    for (const Expect& e : all_expected()) {
        // Same walk as for the shipped table, but with an empty Value as the text table, as this
        // layout was built without text rows.
        check_entry(*built.layout.table(), e, Value());
        if (e.kind == "text") {
            // Checks that the lookup really took place. A table that held the right string as an
            // inline text would have the correct value and still fail here.
            EXPECT_TRUE(built.looked_up.count(text_key(e))) << "no lookup of " << text_key(e);
            // Ties the rule in the rows to the block list, in both directions: a version-12 text
            // must be marked Own, and an Own text must be a version-12 key. Moving a text between
            // blocks therefore means changing both.
            EXPECT_EQ(e.rule == Rule::Own, version_12_keys().count(e.key) == 1) << e.key;
        }
    }
    const Table& t = *built.layout.table();
    EXPECT_EQ(t.get(Value("ZBSJ_BDCG")), Value("ZBSJ_BDCG"));
    EXPECT_EQ(t.get(Value("ZBJD_ZBJDJF")), Value("ZBJD_ZBJDJF"));
    EXPECT_EQ(t.get(Value("forging_ZBFM")), Value("layout_forging_ZBFM"));
    EXPECT_EQ(t.get(Value("treasurehunt.xbtentimes")), Value("treasurehunt.xbtentimes"));
    EXPECT_EQ(t.get(Value("treasurehunt.lblsearch10")), Value("layout_treasurehunt.lblsearch10"));
    // The two sides of the limit set in ranking_panels(): 15 still gets the "layout_" prefix, 16
    // does not.
    EXPECT_EQ(t.get(Value("rank_sTitle15")), Value("layout_rank_sTitle15"));
    EXPECT_EQ(t.get(Value("rank_sTitle16")), Value("rank_sTitle16"));
    // An inline tier name stays as it is even without text rows, while the level rush's label3
    // below comes back as its lookup key.
    EXPECT_EQ(t.get(Value("stonesports.label.label3")), Value("15000"));
    EXPECT_EQ(t.get(Value("levelsports.label.label3")), Value("layout_levelsports.label.label3"));
    // An ending can be a display text too; its lookup key is then the full key with the ending
    // included.
    EXPECT_EQ(t.get(Value("levelsports.label.yourlevel.suffix")), Value("layout_levelsports.label.yourlevel.suffix"));
    // An inline text of a single space, not an empty string. It is a version-12 entry, yet it is
    // neither looked up nor replaced by its key.
    EXPECT_EQ(t.get(Value("treasurehunt.lbl4")), Value(" "));
}

}  // namespace
}  // namespace gamelayer::testing
