// The guild, worship, shop and trading panels of the general layout table `layout`: the guild window
// with its information, member, guild list and siege tabs, the worship panel, the NPC shop and the
// mall, the trade window, the stall captions and book, the sale notice, the junk bag and the number
// keyboard. Their keys with kinds and values, the text keys of their display texts, where they stand
// in the module text, the places the panels tie together and the content records they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layout_widgets.hpp"
#include "support/fake_host.hpp"

namespace gamelayer::testing {
namespace {

// Pins the guild, worship, shop and trade entries of the shipped layout table to lists written by
// hand. Five functions return rows in a short notation, and parts() ties each function to the key
// prefixes it owns. The tests expand the rows into single keys and compare them with the loaded
// table in both directions, so an extra key fails as well as a lost one. Further tests hold what
// the rows leave open: relations between positions, the order of the module text and the content
// records named by ids. The row lists, the prefixes, families() and absent_keys() must change
// together when a key is added.
std::string n(int i) { return std::to_string(i); }

// Rows for properties whose kind the notation does not read from their words: a font name, a
// grey ".dis" image, a placeholder or day text.
void add_fonts(std::vector<Widget>& rows, const std::string& font, std::initializer_list<const char*> keys) {
    // Each key gets a row of its own with ".font" appended, so "npcshop.lbl.fix" is checked as
    // "npcshop.lbl.fix.font" with the plain text "Consolas". The label itself must still be listed
    // elsewhere, because this adds nothing but the font entry.
    for (const char* k : keys) rows.push_back({std::string(k) + ".font", "plain=" + font});
}

// ---- the guild window: frame, information and member tabs, chat and event pages ------------------

std::vector<Widget> guild_window() {
    // A row holds a key, its main value and its properties. "img=", "plain=" and "num=" give the
    // expected value, "text" marks a display text looked up by text key, and "-" means the bare
    // key has no entry of its own. A property with "=" is held to that value; one without, such as
    // ".x", has no number here, and its position matters only where the places test relates it to
    // another.
    std::vector<Widget> rows = {
        {"guild.bg", "-", ".x .y .w .h"},
        {"guild.menuback", "img=bg_gongneng_04.png"},
        {"guild.bigmenuback", "img=bg_gongneng_02.png"},
        {"guild.switch.button", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png"},
        {"guild.info.infoview", "-", ".x .y .w .h"},
        {"guild.info.myinfo", "-", ".x .y .w .h"},
        {"guild.info.rightbg", "-", ".x .y .w .h"},
        {"guild.info.placard", "-", ".x .y .w .h"},
        {"guild.info.activity", "-", ".x .y .w .h"},
        {"guild.label.guildinfo", "img=bg_01.png", ".text .x .y"},
        {"guild.label.myinfo", "img=bg_01.png", ".text .x .y"},
        {"guild.label.guildinfo.sprite.welfare", "-", ".x .y"},
        {"guild.info.myinfo.welfare.null", "text"},
        {"guild.info.button", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"guild.info.button.donate", "-", ".text .x .y"},
        {"guild.info.button.get", "-", ".text .x .y"},
        {"guild.info.button.leave", "-", ".text .x .y"},
        {"guild.info.button.placard", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png .text .x .y"},
        {"guild.info.button.publicnotice", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png .text .x .y"},
        {"guild.info.placard.button", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png"},
        {"guild.info.placard.button.dis", "img=btn_n1_03_huise.png"},
        {"guild.info.label.placard.inputframe", "img=bg_liaotiankuang.png", ".fontsize=20 .maxlength=100 .x .y .w .h"},
        {"guild.info.label.placard.inputframe.font", "plain=Arial"},
        {"guild.info.label.placard.inputframe.placeholder", "text"},
        {"guild.label.guildinfo.title.placardcount", "plain=0/200", ".x .y"},
        {"guild.info.label.nickname.input.maxlength", "num=12"},
        {"guild.info.activity.convoy.go", "img=btn_img_feitianxie_.png", ".sel=btn_img_feitianxie_sel.png .x .y"},
        {"guild.info.alert.title.donate", "text"},
        {"guild.info.alert.label.item", "text"},
        {"guild.info.alert.label.total", "text", ".x .y"},
        {"guild.info.alert.button.donateitem", "-", ".text .x .y .w .h"},
        {"guild.info.alert.button.donate50", "-", ".text .x .y .w .h"},
        {"guild.info.alert.button.donate500", "-", ".text .x .y .w .h"},
        {"guild.info.alert.donate.info", "plain=-19"},
        {"guild.member.nicknameview", "-", ".x .y .w .h"},
        {"guild.member.headerview", "-", ".x .y .w .h"},
        {"guild.member.tablebg", "-", ".x .y .w .h"},
        {"guild.member.rightbg", "-", ".x .y .w .h"},
        {"guild.member.title.filter.default", "text"},
        {"guild.member.title.nicknamesel", "text", ".x .y"},
        {"guild.member.button.nicknamebutton", "-", ".x .y"},
        {"guild.member.button.nicknamebutton.text", "plain=Loading"},
        {"guild.member.button.editnickname", "-", ".text .x .y"},
        {"guild.member.title.page", "plain=1/1", ".x .y"},
        {"guild.member.alert.title.name", "text", ".x .y"},
        {"guild.member.alert.title.master", "text", ".x .y"},
    };
    // The tabs share one button image, listed once under "guild.switch.button", so these rows
    // carry only a caption and a place. The places test reads the same four names from left to
    // right.
    for (const char* tab : {"info", "combat", "member", "browse"}) rows.push_back({std::string("guild.switch.") + tab, "text", ".x .y"});
    // Captions for both blocks of the information page, the guild's and the player's own. The
    // placard counter under the same prefix is not in this loop because its value is the plain
    // text "0/200" and not a looked-up caption.
    for (const char* c : {"name", "master", "rank", "num", "money", "job", "nickname", "welfare", "contribution"})
        rows.push_back({std::string("guild.label.guildinfo.title.") + c, "text", ".x .y"});
    // Pairs of key ending and image stem, because the file names do not follow from the keys.
    // {"chat", "hanghuiliaotian"} gives the key "guild.info.activity.chat" with
    // "btn_img_h_hanghuiliaotian_.png" and the selected image "btn_img_h_hanghuiliaotian_sel.png".
    // The "convoy.go" button has a row above since its image lacks the "btn_img_h_" start.
    const char* shortcuts[][2] = {{"chat", "hanghuiliaotian"}, {"event", "hanghuishijian"},
                                  {"building", "hanghuijianzhu"}, {"convoy", "hanghuihusong"},
                                  {"askforcombat", "shenqinggongchengzhan"}, {"querycombat", "chaxunjinrigongcheng"}};
    for (const auto& s : shortcuts)
        rows.push_back({std::string("guild.info.activity.") + s[0], std::string("img=btn_img_h_") + s[1] + "_.png",
                        std::string(".sel=btn_img_h_") + s[1] + "_sel.png .x .y"});
    // The position in this array is the number in the key, so item0 must carry sid 30033 and item3
    // must carry 30171; reordering the ids changes what is expected. IdsNameContentRecords checks
    // that the four ids exist in gdItems.
    const int donatable[] = {30033, 30034, 30062, 30171};
    // These sprites have a ".sid" but no ".cnt", unlike the reward icons of the siege tab.
    // absent_keys() holds both that and the end of the run at item3.
    for (int i = 0; i < 4; ++i) rows.push_back({"guild.info.alert.sprite.item" + n(i), "-", ".sid=" + n(donatable[i]) + " .x .y"});
    for (const char* t : {"name", "job", "level", "contribution", "nickname", "operate"})
        rows.push_back({std::string("guild.member.title.") + t, "text", ".x .y"});
    // Buttons with a caption and a place but no image of their own. "nicknamebutton" is kept out
    // of the loop because its ".text" is the plain word "Loading", which needs a separate row
    // instead of the ".text" property.
    for (const char* b : {"detail", "chat", "friend", "invite", "enemy", "call", "updatemaster", "pageup", "pagedown", "delete"})
        rows.push_back({std::string("guild.member.button.") + b, "-", ".text .x .y"});
    // Background areas of the chat page: only a rectangle, so each name yields four entries and no
    // entry for the bare key.
    for (const char* bg : {"headerbg", "outputbg", "inputbg", "placardbg", "tablebg"})
        rows.push_back({std::string("guild.chat.") + bg, "-", ".x .y .w .h"});
    for (const char* bg : {"bigbg", "eventtitlebg", "timebg", "timetitlebg"})
        rows.push_back({std::string("guild.event.") + bg, "-", ".x .y .w .h"});
    // Returned by value, so a caller gets a fresh list each time and may expand it without
    // touching another test's copy.
    return rows;
}

// ---- the guild list and siege tabs, the guild overview's font sizes -------------------------------

struct RightButton {
    // The last part of the key, after "guild.browse.button.".
    const char* name;
    // Two places for one button: x and y become the ".x" and ".y" keys, guild_x and guild_y become
    // ".hasguild.x" and ".hasguild.y". A negative guild_y lies below the bottom edge of the
    // screen, which the places test reads as hidden.
    int x, y, guild_x, guild_y;
};

// Kept apart from the rows because two readers need it: guild_list_siege() turns it into expected
// values, and the places test walks it to see which buttons leave the screen. "apply" and "filter"
// both stand at 647, 120 in the first pair and part in the second, where "filter" goes to y 80 and
// "apply" to -80.
const std::vector<RightButton>& right_buttons() {
    static const std::vector<RightButton> rows = {
        {"detail", 647, 315, 647, 299}, {"alliance", 647, 250, 647, 196}, {"combat", 647, 185, 647, 93},
        {"apply", 647, 120, 647, -80},  {"filter", 647, 120, 647, 80},    {"add", 647, 55, 647, -153},
    };
    return rows;
}

std::vector<Widget> guild_list_siege() {
    // The sublabels of the alert give colour and ".fontsize" but no place or font, and
    // absent_keys() names ".x" and ".font" of sublabel0 to hold that. The two "hanghuiyilan_"
    // sizes are joined with underscores and stand outside the sorted body of the module text, so
    // other tests treat them separately.
    std::vector<Widget> rows = {
        {"guild.browse.infoview", "-", ".x .y .w .h"},
        {"guild.browse.title.info", "text", ".x .y"},
        {"guild.browse.headerview", "-", ".x .y .w .h"},
        {"guild.browse.tablebg", "-", ".x .y .w .h"},
        {"guild.browse.rightbg", "-", ".x .y .w .h"},
        {"guild.browse.status.normal", "text"},
        {"guild.browse.button.homepage", "img=btn_n1_03_.png", ".sel=btn_n1_03_sel.png .text .x .y"},
        {"guild.browse.button.pageup", "-", ".text .x .y"},
        {"guild.browse.title.page", "plain=1/1", ".x .y"},
        {"guild.browse.button.pagedown", "-", ".text .x .y"},
        {"guild.browse.button.endpage", "-", ".text .x .y"},
        {"guild.browse.alert.itemsid", "num=40057"},
        {"guild.browse.alert.itemcount", "num=1"},
        {"guild.browse.alert.itemframe", "-", ".x .y"},
        {"guild.browse.alert.infolabel", "-", ".x .y .w .h"},
        {"guild.browse.alert.sublabel0", "-", ".text .fontsize=16 .r=255 .g=255 .b=255"},
        {"guild.browse.alert.sublabel1", "-", ".text .fontsize=16 .r=48 .g=255 .b=0"},
        {"guild.browse.alert.sublabel2", "-", ".text .fontsize=16 .r=255 .g=255 .b=255"},
        {"guild.browse.label.guildname.inputframe", "img=bg_liaotiankuang.png", ".fontsize=20 .maxlength=12 .x .y .w .h"},
        {"guild.browse.label.guildname.inputframe.font", "plain=Arial"},
        {"guild.browse.label.guildname.inputframe.placeholder", "text"},
        {"guild.combat.button.frame", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"guild.combat.button.preview", "-", ".text .x .y .w .h"},
        {"guild.combat.frame.item.preview", "img=bg_08.png", ".x .y .w .h"},
        {"guild.combat.label.iteminfo", "text", ".x .y"},
        {"guild.combat.label.masterguild", "text", ".x .y"},
        {"guild.combat.label.atkguild", "text", ".x .y"},
        {"guild.combat.label.defguild", "text", ".x .y"},
        {"guild.combat.label.combattime", "text", ".x .y"},
        {"guild.combat.label.rewardguild", "text", ".x .y"},
        {"guild.combat.label.rewardguild.day", "text"},
        {"guild.combat.label.rewardinfo", "text", ".x .y"},
        {"guild.combat.label.rewarditem", "text", ".x .y"},
        {"guild.combat.label.rewarditem.icon", "-", ".sid=60180 .cnt=1 .x .y"},
        {"guild.combat.sprite.item0", "-", ".sid=60180 .cnt=1 .x .y"},
        {"guild.combat.sprite.hasreward", "img=label_yifajiang.png", ".x .y"},
        {"guild.combat.alert.label.sign", "text", ".x .y"},
        {"guild.combat.alert.label.tomorrow", "text", ".x .y"},
        {"hanghuiyilan_label_fsize01", "num=15"},
        {"hanghuiyilan_label_fsize02", "num=16"},
    };
    // Column heads of the guild list. The places test walks these six names on one line in this
    // same order.
    for (const char* t : {"rank", "name", "master", "num", "level", "status"})
        rows.push_back({std::string("guild.browse.title.") + t, "text", ".x .y"});
    // Writes all four numbers into the properties, so these buttons are held to exact places. For
    // "apply" the string is ".text .x=647 .y=120 .hasguild.x=647 .hasguild.y=-80". The paging
    // buttons are not part of this list and have no ".hasguild" keys.
    for (const RightButton& b : right_buttons())
        rows.push_back({std::string("guild.browse.button.") + b.name, "-",
                        ".text .x=" + n(b.x) + " .y=" + n(b.y) + " .hasguild.x=" + n(b.guild_x) + " .hasguild.y=" + n(b.guild_y)});
    for (const char* l : {"name", "master", "count", "status", "placardtitle", "placard"})
        rows.push_back({std::string("guild.browse.alert.label.") + l, "text", ".x .y"});
    for (const char* b : {"combat", "friend", "apply"})
        rows.push_back({std::string("guild.browse.alert.button.") + b, "-", ".text .x .y"});
    // Each of the four areas has a frame with a bare rectangle and a title bar with an image, a
    // caption and its own rectangle, so a new area needs both rows.
    for (const char* f : {"clothes", "master", "reward", "info"}) {
        rows.push_back({std::string("guild.combat.frame.") + f, "-", ".x .y .w .h"});
        rows.push_back({std::string("guild.combat.label.") + f, "img=bg_01.png", ".text .x .y .w .h"});
    }
    // The five siege rows are numbered from 1, and each holds a name, a combo box and a reward
    // caption on one line. absent_keys() names numbers 0 and 6 of the three runs, so a change of
    // the bounds here must be matched there.
    for (int i = 1; i <= 5; ++i) {
        rows.push_back({"guild.combat.label.name" + n(i), "text", ".x .y"});
        rows.push_back({"guild.combat.label.combobox" + n(i), "-", ".x .y"});
        rows.push_back({"guild.combat.label.reward" + n(i), "text", ".x .y"});
    }
    for (const char* b : {"edit", "reward", "rule", "query"})
        rows.push_back({std::string("guild.combat.button.") + b, "-", ".text .x .y .w .h"});
    // This run starts at 0, unlike the siege rows above, and ends at 3. The four names share one
    // place, which the places test checks against name0.
    for (int i = 0; i <= 3; ++i) rows.push_back({"guild.combat.alert.label.name" + n(i), "text", ".x .y"});
    return rows;
}

// ---- the worship panel: captions gold, values green, double-worship notes red, multiples white ----

std::vector<Widget> worship_panel() {
    // In these strings "label" is shorthand for a label's usual properties, among them the ".x"
    // and ".y" that the places test reads. Colours and size follow it with fixed values.
    const std::string gold = "label .r=254 .g=213 .b=107 .size=18";
    const std::string green = "label .r=0 .g=255 .b=0 .size=18";
    const std::string white = "label .r=255 .g=255 .b=255 .size=18";
    // Two labels are written out property by property because the shorthand would ask for keys
    // they do not have: "nonedoubleworship" has no ".b" and "curmultiple" has no ".x" or ".y".
    // absent_keys() lists the same gaps, so replacing either row with a colour string above would
    // make the tests contradict each other.
    return {
        {"worship.point.experience_grid_begin", "-", ".x=22 .y=317"},
        {"worship.value.experience.spanw", "num=158"},
        {"worship.sprite.experienceborder", "img=rim_jinsebiankuang.png", ".anchor.x .anchor.y .x .y .w .h"},
        {"worship.lbl.experience", "text", "label .r=0 .g=255 .b=0 .size=14"},
        // the option's multiple: green, as its own line says (the colour rule names multiples white)
        {"worship.lbl.multiple", "plain=1", "label .r=0 .g=255 .b=0 .size=14 .y=34.5"},
        {"worship.lbl.reward", "text", gold},
        {"worship.lbl.rewardexperience", "text", green},
        {"worship.lbl.doubleworship", "text", "label .r=255 .g=0 .b=0 .size=18"},
        {"worship.lbl.nonedoubleworship", "text", ".anchor.x .anchor.y .r=255 .g=0 .size=18 .x .y"},
        {"worship.lbl.rewardmultiple", "text", gold},
        {"worship.lbl.rewardtimesvalue", "text", white},
        {"worship.lbl.curmultiple", "text", ".anchor.x .anchor.y .r=255 .g=255 .b=255 .size=18"},
        {"worship.lbl.refresh", "text", gold},
        {"worship.btn.select", "-", ".x .y"},
        {"worship.lbl.freerefreshtimes", "text", gold},
        {"worship.lbl.freetimesvalues", "plain=0/0", green},
        {"worship.lbl.worshiponce", "text", green},
        {"worship.lbl.contemptonce", "text", green},
        {"worship.lbl.refreshtarget", "text", "label .r=0 .g=255 .b=0 .size=16"},
        {"worship.lbl.worshipcontempttimes", "text", gold},
        {"worship.lbl.worshiptimesvalue", "plain=0", green},
        {"worship.lbl.worshipcontempttimesadd", "text", gold},
        {"worship.lbl.addtimesvalues", "plain=0", green},
        {"worship.label.times", "text"},
        {"worship.sprite.dividingline.up", "img=label_getiao4.png", ".anchor.x .anchor.y .x .y"},
        {"worship.sprite.dividingline.down", "img=label_getiao4.png", ".anchor.x .anchor.y .x .y"},
    };
}

// ---- the NPC shop and the mall: labels with a font use Consolas -----------------------------------

std::vector<Widget> shop_panels() {
    // Property strings shared by many rows. They are joined to other text with +, so the
    // separating space must come from one side: here the image part ends with it, as in
    // ".sel=btn_n1_02_sel.png " + anchored.
    const std::string anchored = ".anchor.x .anchor.y .x .y";
    const std::string white = "label .r=255 .g=255 .b=255";
    // Written out instead of using "label" because the item name labels have no ".size" and no
    // ".font"; absent_keys() checks that for both shops.
    const std::string yellow = ".anchor.x .anchor.y .r=255 .g=255 .b=0 .x .y";
    const std::string green12 = "label .r=0 .g=255 .b=0 .size=12";
    // The dim colour belongs to the original price and the green above it to the current price, so
    // a swapped pair of price labels fails on its colour values.
    const std::string dim12 = "label .r=100 .g=100 .b=0 .size=12";
    // Some rows look like slips but match the table. The present price of an item keeps its x
    // under "shop.item.present.price" and its y under "shop.item.persent.price", and the close
    // images end in "__sel.png" with two underscores. Correcting either spelling here would fail
    // against the shipped keys and values.
    std::vector<Widget> rows = {
        {"npcshop.common.bkg", "img=bg_gongneng_03dise.png", ".anchor.x .anchor.y .x .y .w=800 .h=480"},
        {"npcshop.common.titlebkg", "img=dialog_bar_01.png", ".anchor.x .anchor.y .x .y .w .h"},
        {"npcshop.common.close", "img=btn_n3_tuichu_.png",
         ".sel=btn_n3_tuichu__sel.png .anchor.x=1 .anchor.y=1 .x=800 .y=480"},
        {"npcshop.border", "img=bg_gongneng_02.png", ".anchor.x .anchor.y .x .y .w .h"},
        {"npcshop.top.btn", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png " + anchored},
        {"npcshop.top.btn2", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png " + anchored},
        {"npcshop.lbl.medicine", "text", white + " .size=20"},
        {"npcshop.lbl.repo", "text", white + " .size=20"},
        {"npcshop.lbl.repo.none", "text", white + " .size=20"},
        {"npcshop.view", "-", ".x .y .w .h"},
        {"npcshop.cell", "-", ".w=450 .h=86"},
        {"npcshop.item.span", "-", ".w=225 .h=86"},
        {"npcshop.item.bkg", "img=item_bg_dakuang02.png", ".sel=item_bg_dakuang02_sel.png " + anchored},
        {"npcshop.icon.bkg", "img=item_bg_kuang06.png", ".sel=item_bg_kuang06_sel.png " + anchored},
        {"npcshop.point.itemicon", "-", ".x .y"},
        {"npcshop.lbl.itemname", "text", yellow},
        {"npcshop.sprite.gold", "img=label_jinbi.png", ".x .y"},
        {"npcshop.lbl.current_price", "plain=0", green12},
        {"npcshop.point.keyboard", "-", ".x .y"},
        {"shop.background", "img=data-a/ui/unplist/bg_shangchengdiban.jpg", anchored},
        {"shop.close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu__sel.png .anchor.x=1 .anchor.y=1 .x=800 .y=480"},
        {"shop.top.view", "-", ".x .y .w=634 .h=44"},
        {"shop.top.view.cell", "-", ".w=70 .h=44"},
        {"shop.top.btn", "img=btn_n1_05.png",
         ".sel=btn_n1_05_sel.png " + anchored + " .sel.anchor.x .sel.anchor.y .sel.x .sel.y"},
        {"shop.cutline", "img=label_getiao3.png", anchored},
        {"shop.cutlinelarge", "img=label_getiao4.png"},
        {"shop.btn.curpage", "img=label_dian_huise.png", ".sel=label_dian_huangse.png"},
        {"shop.alert", "img=bg_xinxitishi.png", anchored},
        {"shop.item", "-", ".begin.x=5 .begin.y=233 .span.w=225 .span.h=105"},
        {"shop.item.bkg", "img=item_bg_dakuang.png", ".sel=item_bg_dakuang_sel.png " + anchored},
        {"shop.icon.bkg", "img=item_bg_kuang05.png", ".sel=item_bg_kuang05_sel.png " + anchored},
        {"shop.point.itemicon", "-", ".x .y"},
        {"shop.item.name", "-", ".x .y"},
        {"shop.lbl.itemname", "text", yellow},
        {"shop.lbl.item_original_price", "text", dim12},
        {"shop.lbl.original_price", "plain=0", dim12},
        {"shop.point.itemjadriori", "-", ".x .y"},
        {"shop.item.original.price", "-", ".x .y"},
        {"shop.lbl.item_current_price", "text", green12},
        {"shop.lbl.current_price", "plain=0", green12},
        {"shop.point.itemjadricur", "-", ".x .y"},
        {"shop.item.present.price", "-", ".x"},
        {"shop.item.persent.price", "-", ".y"},
        {"shop.frame.labelboard", "img=btn_n1_06_sel.png"},
        {"shop.sprite.jadri", "img=label_yuanbao.png"},
        {"shop.sprite.coupon", "img=label_lijuan.png"},
        {"shop.sprite.integration", "img=label_jifen.png"},
        {"shop.recharge", "img=btn_n2_chongzhi.png", ".sel=btn_n2_chongzhi_sel.png " + anchored},
        {"shop.consumealert.frame", "img=item_bg_kuang04.png", ".x .y"},
        {"shop.consumealert.tick", "img=label_gouxuan_.png", ".x .y"},
        {"shop.consumealert.text", "text", ".x .y"},
        {"shop.point.keyboard", "-", ".x .y"},
    };
    // Each tab is a button image and a caption label under separate keys. The spelling "equiped"
    // is that of the table; KeysThesePanelsLackAreAbsent rejects "equipped" anywhere in it.
    for (const char* tab : {"bag", "petbag", "equiped"}) {
        rows.push_back({std::string("npcshop.common.btn.") + tab, "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png " + anchored});
        rows.push_back({std::string("npcshop.common.lbl.") + tab, "text", white + " .size=16"});
    }
    // These captions have only a text: no place, colour or size is expected, and absent_keys()
    // samples that with "npcshop.lbl.weapon.x" and "npcshop.lbl.grocery.size".
    for (const char* kind : {"weapon", "armor", "book", "carry", "decorator", "grocery"})
        rows.push_back({std::string("npcshop.lbl.") + kind, "text"});
    for (const char* b : {"fix", "fixall", "sell"}) {
        rows.push_back({std::string("npcshop.") + b, "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png " + anchored});
        rows.push_back({std::string("npcshop.lbl.") + b, "text", white + " .size=14"});
    }
    // Nine captions, the number the places test relies on when it compares the tab strip with its
    // cells. A tenth tab would also need a wider strip: 634 holds nine cells of 70, which take
    // 630, but not ten, which take 700.
    for (const char* c : {"bestseller", "commonly.used", "coupon", "equip", "integration", "medicine",
                          "personalized.dress", "rare.treasures", "skill"})
        rows.push_back({std::string("shop.catalog.") + c, "text"});
    // The image stands once under "shop.frame.labelboard", and the numbered keys hold only the
    // places of its three uses, from 0 to 2.
    for (int i = 0; i <= 2; ++i) rows.push_back({"shop.frame.labelboard" + n(i), "-", ".x .y"});
    for (const char* p : {"bottomjadri", "bottomcoupon", "bottomintegration"})
        rows.push_back({std::string("shop.point.") + p, "-", ".x .y"});
    for (const char* b : {"yuanbao", "coupon", "integration"}) rows.push_back({std::string("shop.lbl.") + b, "text", green12});
    // Seventeen labels. With the nine of the keyboard they make the 26 Consolas entries that the
    // font test counts, so that number has to follow when this list grows or shrinks.
    add_fonts(rows, "Consolas",
              {"npcshop.common.lbl.bag", "npcshop.common.lbl.petbag", "npcshop.common.lbl.equiped", "npcshop.lbl.medicine",
               "npcshop.lbl.repo", "npcshop.lbl.repo.none", "npcshop.lbl.current_price", "npcshop.lbl.fix",
               "npcshop.lbl.fixall", "npcshop.lbl.sell", "shop.lbl.item_original_price", "shop.lbl.original_price",
               "shop.lbl.item_current_price", "shop.lbl.current_price", "shop.lbl.yuanbao", "shop.lbl.coupon",
               "shop.lbl.integration"});
    return rows;
}

// ---- trade, stall captions and book, sale notice, junk bag, number keyboard -----------------------

std::vector<Widget> trade_keyboard() {
    // The dotted property string is for the keyboard rows, whose keys use dots, while most of the
    // trade rows take their places from the underscore form below.
    const std::string anchored = ".anchor.x .anchor.y .x .y";
    const std::string white18 = "label .r=255 .g=255 .b=255 .size=18";
    const std::string white15 = "label .r=255 .g=255 .b=255 .size=15";
    // Properties joined with an underscore: "Trade_Cell1" with this string gives
    // "Trade_Cell1_pos.x" and "Trade_Cell1_pos.y". The x() and y() helpers of the fixture append
    // ".x" and ".y" only, so places of this form are read with the full key.
    const std::string pos = "_pos.x _pos.y";
    // The joining style changes from widget to widget and must be copied exactly: "Trade_titlebkg"
    // has "_size.w", while "sellnotify_tip" has ".w" next to "_pos.x". "Booth_text_myCangetyb"
    // takes Rule::Own because its text key is its own name, without the "layout_" that the other
    // display texts put in front.
    std::vector<Widget> rows = {
        {"Trade_titlebkg", "img=bg_gongneng_02.png", pos + " _size.w _size.h"},
        {"Trade_title", "img=btn_n1_02.png", ".sel=btn_n1_02_sel.png"},
        {"Trade_close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png " + pos},
        {"Trade_Cell", "img=bg_gongneng_04.png"},
        {"Trade_Cell1", "-", pos}, {"Trade_Cell2", "-", pos},
        {"Trade_CellUp", "-", "_size.w=472 _size.h=40"},
        {"Trade_CellDown", "-", "_size.w=472 _size.h=173"},
        {"Trade_name", "-", pos}, {"Trade_dgree", "-", pos},
        {"Trade_Flag", "img=label_jiaoyishou01.png", ".sel=label_jiaoyishou02.png"},
        {"Trade_lock", "img=btn_img_suoguang.png"},
        {"Trade_unlock", "img=btn_img_suokai.png"},
        {"Trade_button", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"Trade_button_lock", "img=btn_n1_01_huise.png"},
        {"Trade_button_text", "text"},
        {"Trade_button1", "-", pos}, {"Trade_button2", "-", pos},
        {"Trade_item", "img=item_bg_kuang03.png", pos},
        {"Trade_Money1", "img=label_jinbi.png", pos}, {"Trade_Text1", "-", pos},
        {"Trade_Money2", "img=label_yuanbao.png", pos}, {"Trade_Text2", "-", pos},
        {"Trade_numbertext", "img=btn_n1_06_.png", ".sel=btn_n1_06_sel.png"},
        {"Booth_text", "text"}, {"Booth_text_my", "text"},
        {"Booth_text_myCangetyb", "text", "", Rule::Own},
        {"boothsellbook.frame.bg", "img=rim_xiaobiankuang_.png"},
        {"boothsellbook.frame.bigbg", "-", ".x .y .w .h"},
        {"sellbook_title_label", "text", pos},
        {"boothsellbook_biaoti_back", "img=bg_02_sel.png"},
        {"boothsellbook_word_biaoti01", "img=word_jingyingxinxi.png"},
        {"boothsellbook_word_biaoti02", "img=word_liuyanxinxi.png"},
        {"boothsellbook_sell", "-", ".w .h"},
        {"boothsellbook_leavewords", "-", ".w .h"},
        {"boothsellbook_cell", "-", ".w=300 .h=22"},
        {"sellnotify_tip", "img=bg_08.png", ".w .h " + pos},
        {"sellnotify_confirm", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png"},
        {"rubbish_bag_bkg", "-", ".x .y .w .h"},
        {"rubbish_bag_text", "text", ".x .y"},
        {"rubbish_bag_close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png .x .y"},
        {"rubbish_oneKey_sell", "text"},
        {"keyboard.sprite.bkg", "img=bg_08.png", anchored + " .w=330 .h=405"},
        {"keyboard.btn.close", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu__sel.png " + anchored},
        {"keyboard.sprite.newbkg", "img=bg_08.png", anchored + " .w=330 .h=445"},
        {"keyboard.btn.newclose", "img=btn_n3_tuichu_.png", ".sel=btn_n3_tuichu_sel.png " + anchored},
        {"keyboard.point.numbegin", "-", ".x=11 .y=218"},
        {"keyboard.size.keyspan", "-", ".w=80 .h=77"},
        {"keyboard.sprite.numbkg", "img=btn_n5_sel.png", anchored + " .w .h"},
        {"keyboard.lbl.curnum", "plain=0", white18},
        {"keyboard.btn.decrease", "img=btn_jiantou.png", ".sel=btn_jiantou_sel.png " + anchored},
        {"keyboard.btn.increase", "img=btn_jiantou.png", ".sel=btn_jiantou_sel.png " + anchored},
        {"keyboard.lbl.line", "img=label_getiao3.png", ".x .y"},
        {"keyboard.btn.confirm", "img=btn_n1_01.png", ".sel=btn_n1_01_sel.png " + anchored},
        {"keyboard.lbl.confirm", "text", white18},
        {"keyboard.sprite.itemframe", "-", ".x .y"},
        {"keyboard.lbl.totalcost", "text", white15},
        {"keyboard.lbl.totalmoney", "plain=0", white15},
        {"keyboard.lbl.donatecount", "text", white15},
        {"keyboard.lbl.newtotalcost", "text", white15},
        {"keyboard.lbl.newtotalmoney", "plain=0", white15},
        {"keyboard.lbl.itemcost", "text", white15},
        {"keyboard.lbl.itemmoney", "plain=0", white15},
    };
    // Both runs start at 1 and end at 3. The trade titles have a text and a place, the sale notice
    // lines only a text; "Trade_title4", "sellnotify_label0" and "sellnotify_label4" must not
    // exist.
    for (int i = 1; i <= 3; ++i) {
        rows.push_back({"Trade_title" + n(i), "text", pos});
        rows.push_back({"sellnotify_label" + n(i), "text"});
    }
    // Four boxes, counted from 0. Their image stands under the unnumbered
    // "boothsellbook.frame.bg", which has no rectangle, so only the numbered keys carry places.
    for (int i = 0; i <= 3; ++i) rows.push_back({"boothsellbook.frame.bg" + n(i), "-", ".x .y .w .h"});
    // The nine keyboard labels with a font, the rest of the 26 Consolas entries.
    add_fonts(rows, "Consolas",
              {"keyboard.lbl.curnum", "keyboard.lbl.confirm", "keyboard.lbl.totalcost", "keyboard.lbl.totalmoney",
               "keyboard.lbl.donatecount", "keyboard.lbl.newtotalcost", "keyboard.lbl.newtotalmoney",
               "keyboard.lbl.itemcost", "keyboard.lbl.itemmoney"});
    return rows;
}

// ---- the groups and their families -----------------------------------------------------------------

struct Part {
    // Labels the part in failure messages and is also the key under which shipped entries are
    // counted, so two parts with one name would have their counts added together.
    const char* name;
    // A pointer to the function that builds the rows; each call builds the list anew.
    std::vector<Widget> (*widgets)();
    // The starts of the keys that belong to this part. They must cover each row the function
    // returns and must not reach into another part, or a shipped key would be counted twice.
    std::vector<const char*> prefixes;
};

// A prefix counts only at the start of a key, so "shop." does not claim "npcshop.cell" although
// the word is inside it. "boothsellbook" has no separator because its keys go on with a dot in
// some rows and an underscore in others.
const std::vector<Part>& parts() {
    static const std::vector<Part> rows = {
        {"guild window, information and member tabs", guild_window,
         {"guild.bg", "guild.menuback", "guild.bigmenuback", "guild.switch.", "guild.info.", "guild.label.",
          "guild.member.", "guild.chat.", "guild.event."}},
        {"guild list and siege tabs", guild_list_siege, {"guild.browse.", "guild.combat.", "hanghuiyilan_"}},
        {"worship panel", worship_panel, {"worship."}},
        {"NPC shop and mall", shop_panels, {"npcshop.", "shop."}},
        {"trade, stall book, junk bag and number keyboard", trade_keyboard,
         {"Trade_", "Booth_", "boothsellbook", "sellbook_", "sellnotify_", "rubbish_", "keyboard."}},
    };
    return rows;
}

// The first words that belong wholly to these panels. A table key whose family is in this set must
// be listed in a part, so the set decides how far the search for unexpected keys reaches; a prefix
// whose family is left out here would have its shipped keys skipped and its count stay at 0.
const std::set<std::string>& families() {
    static const std::set<std::string> f = {"guild",   "hanghuiyilan", "worship",  "npcshop",    "shop",    "Trade",
                                            "Booth",   "boothsellbook", "sellbook", "sellnotify", "keyboard", "rubbish"};
    return f;
}

// rfind with position 0 can match only at the very start, which makes it a prefix test. A key that
// equals the prefix, such as "guild.menuback", also belongs.
bool in_part(const Part& p, const std::string& key) {
    for (const char* prefix : p.prefixes)
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

// The entries of one part: every expanded key but the base keys of widgets with no main value.
std::vector<Expect> entries_of(const Part& p) {
    // A widget such as "npcshop.cell", with "-" and the properties ".w" and ".h", contributes two
    // entries and not three. The count test compares this list's size with the number of shipped
    // keys, so keeping the bare key would make it too large.
    std::vector<Expect> out;
    for (const Expect& e : expand(p.widgets()))
        if (e.kind != "-") out.push_back(e);
    return out;
}

// Keys these panels do not have: the other spelling of a misspelt word, forms a widget lacks, numbers
// past a run, the dotted form of the underscore keys.
const std::vector<const char*>& absent_keys() {
    // Chosen as near misses of listed keys. Bare keys of "-" widgets are here too, such as
    // "guild.info.button.donate", which exists only as its properties. If one of these keys is
    // ever added to the table, it has to leave this list and join a part's rows.
    static const std::vector<const char*> keys = {
        "guild.member.button.nicknamebutton", "guild.info.button.donate", "guild.info.alert.sprite.item4",
        "guild.info.alert.sprite.item0.cnt", "guild.info.placard.button.x", "guild.info.label.nickname.input",
        "guild.info.label.placard.inputframe.size", "guild.member.button.editnickname.maxlength",
        "guild.member.title.page.text", "guild.switch.button.x", "guild.browse.button.homepage.hasguild.x",
        "guild.browse.title.page.hasguild.y", "guild.browse.alert.sublabel3", "guild.browse.alert.sublabel0.x",
        "guild.browse.alert.sublabel0.font", "guild.browse.alert.itemsid.cnt", "guild.combat.label.name0",
        "guild.combat.label.name6", "guild.combat.label.combobox0", "guild.combat.label.combobox6",
        "guild.combat.label.reward6", "guild.combat.label.reward0", "guild.combat.alert.label.name4",
        "guild.combat.sprite.item1", "guild.combat.label.rewardguild.day.x", "hanghuiyilan.label.fsize01",
        "hanghuiyilan_label_fsize03", "hanghuiyilan_label_fsize1",
        "worship.lbl.nonedoubleworship.b", "worship.label.times.x", "worship.label.times.y", "worship.lbl.curmultiple.x",
        "worship.lbl.curmultiple.y", "worship.lbl.times", "worship.lbl.experience.font", "worship.lbl.reward.font",
        "worship.value.experience.spanh", "worship.point.experience_grid_begin.w",
        "shop.item.present.price.y", "shop.item.persent.price.x", "shop.item.present.price", "shop.item.persent.price",
        "npcshop.lbl.itemname.font", "npcshop.lbl.itemname.size", "shop.lbl.itemname.font", "shop.lbl.itemname.size",
        "npcshop.lbl.weapon.x", "npcshop.lbl.grocery.size", "npcshop.common.btn.equipped", "npcshop.common.lbl.equipped",
        "npcshop.common.close.sel.x", "shop.catalog.bestseller.x", "shop.cutlinelarge.x", "shop.frame.labelboard3",
        "shop.item.x", "shop.item.span.x", "shop.top.btn.sel.sel", "shop.btn.curpage.x",
        "Trade_degree", "Trade_degree_pos.x", "Trade_Cell3_pos.x", "Trade_title4", "Trade_title_pos.x",
        "Trade_item1_pos.x", "Trade_button3_pos.x", "Trade_button_lock.sel", "Trade_lock.sel",
        "layout_Booth_text_myCangetyb", "Booth_text.x", "boothsellbook.frame.bg4", "boothsellbook.frame.bg.x",
        "sellnotify_label4", "sellnotify_label0", "sellnotify_tip.x", "sellnotify_tip_size.w",
        "rubbish_bag_bkg_pos.x", "rubbish_oneKey_sell.x", "keyboard.btn.delete", "keyboard.lbl.delete",
        "keyboard.point.numbegin.w", "keyboard.size.keyspan.x", "keyboard.lbl.line.sel", "keyboard.btn.confirm.text",
        "keyboard.lbl.curnum.maxlength", "keyboard_btn_close",
    };
    // The static list is built at the first call and shared afterwards, so callers get a reference
    // and cannot change it.
    return keys;
}

class ShippedGuildShopLayout : public ShippedLayoutTable {
protected:
    // Shorthands for keys that end in ".x" and ".y". Trade places end in "_pos.x" and need num()
    // with the full key.
    static double x(const std::string& k) { return num(k + ".x"); }
    static double y(const std::string& k) { return num(k + ".y"); }
    // Compares both coordinates exactly, which suits places that are meant to be shared and not
    // merely close. EXPECT is used so that a mismatch in x does not hide one in y.
    static void same_place(const std::string& a, const std::string& b) {
        EXPECT_EQ(x(a), x(b)) << a << " and " << b;
        EXPECT_EQ(y(a), y(b)) << a << " and " << b;
    }
};

// ---- keys, kinds and values ------------------------------------------------------------------------

TEST_F(ShippedGuildShopLayout, EveryPanelKeyHasItsKindAndValue) {
    // Builds the rows of the five parts and hands them over with the display texts of text_info,
    // since a "text" row can be judged only against the text its key leads to.
    std::vector<WidgetPart> widgets;
    for (const Part& p : parts()) widgets.push_back({p.name, p.widgets()});
    check_parts(layout(), widgets, g("text_info"));
}

TEST_F(ShippedGuildShopLayout, EachPartHasItsEntriesAndNoOthers) {
    std::set<std::string> expected;
    for (const Part& p : parts())
        for (const Expect& e : entries_of(p)) {
            // The set refuses a key it already holds, so a row written twice, or listed by two
            // parts, shows up here instead of disturbing the counts below.
            EXPECT_TRUE(expected.insert(e.key).second) << "listed twice: " << e.key;
            // Guards the hand-kept prefixes: a row outside its part's prefixes would be expected
            // but never counted among the shipped keys of that part.
            EXPECT_TRUE(in_part(p, e.key)) << p.name << " lists " << e.key;
        }
    std::map<std::string, std::size_t> shipped;
    // Now the other direction, from the table to the lists. Keys of other families are passed over
    // because they belong to panels that are not listed here.
    layout().for_each([&](const Value& k, const Value&) {
        const std::string key = k.str();
        if (!families().count(family_of(key))) return;
        // Names the stray key, which the totals at the end could not do.
        EXPECT_TRUE(expected.count(key)) << "unexpected key " << key;
        for (const Part& p : parts())
            if (in_part(p, key)) ++shipped[p.name];
    });
    // With no duplicates and no strays, equal numbers mean that no listed key is lacking. A part
    // without any shipped key reads as 0 here, because indexing the map creates the entry.
    for (const Part& p : parts()) EXPECT_EQ(shipped[p.name], entries_of(p).size()) << p.name;
}

TEST_F(ShippedGuildShopLayout, KeysThesePanelsLackAreAbsent) {
    for (const char* key : absent_keys()) EXPECT_FALSE(has(key)) << key;
    // the level of a trader keeps its spelling "dgree" everywhere
    layout().for_each([](const Value& k, const Value&) {
        // This runs over the whole table and not just these families, so a corrected spelling in
        // an unrelated panel fails here too.
        EXPECT_EQ(k.str().find("degree"), std::string::npos) << k.str();
        EXPECT_EQ(k.str().find("equipped"), std::string::npos) << k.str();
    });
}

// Kinds that are easy to get wrong: texts that look like numbers, plain captions that are no lookup,
// the two spellings of one price label, the close images with two underscores.
TEST_F(ShippedGuildShopLayout, ValuesKeepTheirKindAndSpelling) {
    const Table& t = layout();
    // Compares with a text value, and the next check makes sure it is not stored as a number.
    // IdsNameContentRecords later turns the same text into the number -19 to find its page.
    EXPECT_EQ(t.get(Value("guild.info.alert.donate.info")), Value("-19"));
    EXPECT_FALSE(t.get(Value("guild.info.alert.donate.info")).is_number());
    EXPECT_EQ(t.get(Value("guild.member.button.nicknamebutton.text")), Value("Loading"));
    EXPECT_EQ(t.get(Value("guild.browse.title.page")), Value("1/1"));
    EXPECT_EQ(t.get(Value("guild.label.guildinfo.title.placardcount")), Value("0/200"));
    EXPECT_EQ(num("guild.info.label.placard.inputframe.maxlength"), 100);
    EXPECT_EQ(t.get(Value("worship.lbl.multiple")), Value("1"));
    // Exact comparison works for this fraction because 34.5 can be represented exactly in binary.
    EXPECT_EQ(num("worship.lbl.multiple.y"), 34.5);
    EXPECT_TRUE(t.get(Value("worship.lbl.nonedoubleworship.b")).is_nil());
    // One price label has its x under "present" and its y under "persent"; absent_keys() holds the
    // opposite two, so the pair can neither be merged nor completed unnoticed.
    EXPECT_TRUE(has("shop.item.present.price.x"));
    EXPECT_TRUE(has("shop.item.persent.price.y"));
    // The selected close image exists in two spellings. Inside the keyboard they even differ
    // between "close" and "newclose", so the value cannot be worked out from the widget's name.
    for (const char* close : {"npcshop.common.close.sel", "shop.close.sel", "keyboard.btn.close.sel"})
        EXPECT_EQ(t.get(Value(close)), Value("btn_n3_tuichu__sel.png")) << close;
    for (const char* close : {"keyboard.btn.newclose.sel", "Trade_close.sel", "rubbish_bag_close.sel"})
        EXPECT_EQ(t.get(Value(close)), Value("btn_n3_tuichu_sel.png")) << close;
    EXPECT_EQ(t.get(Value("shop.background")).str().rfind("data-a/ui/unplist/", 0), 0u);
    // the "%d" of the stall's daily ingot limit reaches the host unreplaced
    const std::string cangetyb = t.get(Value("Booth_text_myCangetyb")).str();
    // Looks for the placeholder itself, so a text that already had its number filled in would
    // fail. The next check then ties the whole value to the text_info entry of the same name,
    // without the "layout_" prefix.
    EXPECT_NE(cangetyb.find("%d"), std::string::npos) << cangetyb;
    EXPECT_EQ(t.get(Value("Booth_text_myCangetyb")), at(g("text_info"), {"Booth_text_myCangetyb"}));
}

// The font keys of these panels: every label with a font key in the shops and the keyboard is
// Consolas, the two input boxes of the guild window are Arial; the font sizes of the inputs and the
// guild list's information line are ".fontsize" keys.
TEST_F(ShippedGuildShopLayout, FontsAndFontSizesStandWhereThePanelsSay) {
    // Counts the fonts by name, so a font other than the two expected ones adds an entry to the
    // map and fails the comparison, even if the total number of fonts is unchanged.
    std::map<std::string, int> fonts;
    int fontsizes = 0, maxlengths = 0, placeholders = 0, counts = 0;
    layout().for_each([&](const Value& k, const Value& v) {
        const std::string key = k.str();
        // Tests for an ending and demands at least one character before it. The length comparison
        // comes first because size() is unsigned and the subtraction would otherwise wrap around
        // on short keys.
        auto ends = [&key](const std::string& s) { return key.size() > s.size() && key.compare(key.size() - s.size(), s.size(), s) == 0; };
        // Stands before the family filter on purpose: Consolas found in any other panel of the
        // table fails too, not just Consolas under a wrong ending.
        if (v.is_text() && v.str() == "Consolas") {
            EXPECT_TRUE(ends(".font")) << key;
            EXPECT_TRUE(families().count(family_of(key))) << key;
        }
        if (!families().count(family_of(key))) return;
        if (ends(".font")) ++fonts[v.str()];
        if (ends(".fontsize")) ++fontsizes;
        if (ends(".maxlength")) ++maxlengths;
        if (ends(".placeholder")) ++placeholders;
        if (ends(".cnt")) ++counts;
    });
    // Arial belongs to the placard input and the guild name input; the 26 Consolas labels are 17
    // from the shops and 9 from the keyboard.
    EXPECT_EQ(fonts, (std::map<std::string, int>{{"Arial", 2}, {"Consolas", 26}}));
    // Two input boxes and the three sublabels of the guild list's alert.
    EXPECT_EQ(fontsizes, 5);
    // The placard with 100, the nickname and the guild name with 12 each. The nickname limit has
    // no input frame beside it, so there is one more maximum length than there are placeholders.
    EXPECT_EQ(maxlengths, 3);
    EXPECT_EQ(placeholders, 2);
    // The reward icon and item0 of the siege tab. "guild.browse.alert.itemcount" is not counted
    // because its key does not end in ".cnt".
    EXPECT_EQ(counts, 2);
}

// ---- the module text -------------------------------------------------------------------------------

// The guild list's font sizes stand in the tail between the limits and the general font; the stall's
// ingot text stands in the version-12 block under its own text key; every other entry stands in the
// sorted body, its display texts under "layout_" + its key.
TEST_F(ShippedGuildShopLayout, EntriesStandInTheirBlocksOfTheModuleText) {
    // Reads the file as text because the loaded table says nothing about where in the file an
    // entry was written.
    const std::string text = read_file(shipped_content() / "layout" / "layout.tbl");
    const std::vector<std::string> keys = module_keys(text);
    // Gives the position of a key in the file and, inside this test, hides the at() helper used
    // elsewhere for nested values. An unknown key is reported and yields keys.size(), a position
    // past the end, so the test goes on and later comparisons with it may fail as well.
    auto at = [&keys](const std::string& k) {
        const auto it = std::find(keys.begin(), keys.end(), k);
        EXPECT_NE(it, keys.end()) << k;
        return static_cast<std::size_t>(it - keys.begin());
    };
    // Serves as the end mark of the sorted body: positions below it are in the body, positions
    // above it in the blocks that follow.
    const std::size_t body_end = at("zszb_contentid");
    const std::size_t fsize = at("hanghuiyilan_label_fsize01");
    // The four keys must be direct neighbours: the limit, size 01, size 02, then the general font.
    // With size 01 at position p they stand at p - 1, p, p + 1 and p + 2, so an entry put between
    // them fails.
    EXPECT_EQ(at("in_sec_limit_02") + 1, fsize);
    EXPECT_EQ(at("hanghuiyilan_label_fsize02"), fsize + 1);
    EXPECT_EQ(at("gloable_font_name"), fsize + 2);
    EXPECT_GT(at("Booth_text_myCangetyb"), at("str_code_ch_100"));

    for (const Part& p : parts())
        for (const Expect& e : entries_of(p)) {
            SCOPED_TRACE(e.key);
            // The three entries outside the sorted body: the stall's ingot text and the two font
            // sizes. An entry added to one of the later blocks has to be named here, or it is
            // expected in the body.
            const bool tail = e.key == "Booth_text_myCangetyb" || e.key.rfind("hanghuiyilan_", 0) == 0;
            // Compares two truth values, so both mistakes are caught: a body entry that slid into
            // the tail and a tail entry that was sorted into the body.
            EXPECT_EQ(at(e.key) < body_end, !tail) << "in the sorted body";
            check_written(text, e);
        }
}

// ---- places --------------------------------------------------------------------------------------

TEST_F(ShippedGuildShopLayout, PlacesKeepTheOrdersAndLinesGiven) {
    // Joins the base with each name and compares neighbours only, which is enough because order
    // along a line carries over. The first name has nothing to compare with and is just
    // remembered. The y values must be equal and x must rise strictly, so two buttons on one spot
    // fail.
    auto left_to_right = [&](const std::string& base, std::initializer_list<const char*> names) {
        std::string last;
        for (const char* name : names) {
            const std::string k = base + name;
            if (!last.empty()) {
                EXPECT_EQ(y(k), y(last)) << k << " on the line of " << last;
                EXPECT_GT(x(k), x(last)) << k << " right of " << last;
            }
            last = k;
        }
    };
    // Larger y is higher on the screen, so going down means a falling y. The x values are not
    // compared, so the columns may be indented.
    auto top_down = [&](const std::string& base, std::initializer_list<const char*> names) {
        std::string last;
        for (const char* name : names) {
            const std::string k = base + name;
            if (!last.empty()) {
                EXPECT_LT(y(k), y(last)) << k << " under " << last;
            }
            last = k;
        }
    };

    // guild window: tabs, captions, the buttons on their lines
    left_to_right("guild.switch.", {"info", "combat", "member", "browse"});
    // The guild's captions and the player's own form two runs; the check on "money" and "job"
    // below joins them, which places the whole first run above the second.
    top_down("guild.label.guildinfo.title.", {"name", "master", "rank", "num", "money"});
    top_down("guild.label.guildinfo.title.", {"job", "nickname", "welfare", "contribution"});
    EXPECT_GT(y("guild.label.guildinfo.title.money"), y("guild.label.guildinfo.title.job")) << "the guild's block is upper";
    // The buttons of this page have to follow their captions: donate beside the money, get and its
    // sprite beside the welfare, leave beside the job. Moving a caption alone breaks its pair.
    EXPECT_EQ(y("guild.info.button.donate"), y("guild.label.guildinfo.title.money"));
    EXPECT_EQ(y("guild.info.button.get"), y("guild.label.guildinfo.title.welfare"));
    EXPECT_EQ(y("guild.label.guildinfo.sprite.welfare"), y("guild.label.guildinfo.title.welfare"));
    EXPECT_EQ(y("guild.info.button.leave"), y("guild.label.guildinfo.title.job"));
    EXPECT_GT(num("guild.info.infoview.y"), num("guild.info.myinfo.y"));
    left_to_right("guild.info.activity.", {"chat", "event", "building"});
    left_to_right("guild.info.activity.", {"convoy", "askforcombat", "querycombat"});
    EXPECT_GT(y("guild.info.activity.chat"), y("guild.info.activity.convoy"));
    left_to_right("guild.info.alert.sprite.", {"item0", "item1", "item2", "item3"});
    left_to_right("guild.member.title.", {"name", "job", "level", "contribution", "nickname", "operate"});
    top_down("guild.member.button.", {"detail", "chat", "friend", "invite", "enemy", "call"});
    // The base stops at "guild.member." because the page number between the buttons is a title and
    // not a button, yet has to stand on the same line.
    left_to_right("guild.member.", {"button.updatemaster", "button.pageup", "title.page", "button.pagedown", "button.delete"});
    left_to_right("guild.member.alert.title.", {"name", "master"});

    // guild list and siege
    left_to_right("guild.browse.title.", {"rank", "name", "master", "num", "level", "status"});
    left_to_right("guild.browse.", {"button.homepage", "button.pageup", "title.page", "button.pagedown", "button.endpage"});
    same_place("guild.browse.button.apply", "guild.browse.button.filter");
    for (const RightButton& b : right_buttons()) {
        const std::string k = std::string("guild.browse.button.") + b.name;
        // Reads the sign of the y used with a guild and expects it to be negative for "apply" and
        // "add" alone. Comparing two truth values catches a button that should stay visible but
        // left the screen, and the reverse.
        const bool hidden = num(k + ".hasguild.y") < 0;
        EXPECT_EQ(hidden, std::string(b.name) == "apply" || std::string(b.name) == "add") << k;
    }
    // Three separate runs, since the alert has columns: name and master on the left, count and
    // status to their right, and the notice with its title as a pair. Only the two columns are
    // also compared in x.
    top_down("guild.browse.alert.label.", {"name", "master"});
    top_down("guild.browse.alert.label.", {"count", "status"});
    top_down("guild.browse.alert.label.", {"placardtitle", "placard"});
    EXPECT_LT(x("guild.browse.alert.label.name"), x("guild.browse.alert.label.count"));
    left_to_right("guild.browse.alert.button.", {"combat", "friend", "apply"});
    // The four frames form a two by two grid: clothes and master above, reward and info below,
    // with equal x down each column and equal y along each row.
    EXPECT_LT(num("guild.combat.frame.clothes.x"), num("guild.combat.frame.master.x"));
    EXPECT_EQ(num("guild.combat.frame.clothes.y"), num("guild.combat.frame.master.y"));
    EXPECT_EQ(num("guild.combat.frame.reward.x"), num("guild.combat.frame.clothes.x"));
    EXPECT_EQ(num("guild.combat.frame.info.x"), num("guild.combat.frame.master.x"));
    EXPECT_EQ(num("guild.combat.frame.reward.y"), num("guild.combat.frame.info.y"));
    EXPECT_LT(num("guild.combat.frame.reward.y"), num("guild.combat.frame.clothes.y"));
    for (int i = 1; i <= 5; ++i) {
        const std::string row = n(i);
        if (i > 1) {
            // The gap is taken from the row before, so it starts with the second row. The combo
            // box and the reward are then tied to the name of their own row, which spreads the
            // spacing of 30 to them as well.
            EXPECT_EQ(y("guild.combat.label.name" + n(i - 1)) - y("guild.combat.label.name" + row), 30) << i;
        }
        EXPECT_EQ(y("guild.combat.label.combobox" + row), y("guild.combat.label.name" + row)) << i;
        EXPECT_EQ(y("guild.combat.label.reward" + row), y("guild.combat.label.name" + row)) << i;
    }
    EXPECT_GT(y("guild.combat.label.masterguild"), y("guild.combat.label.name1"));
    // Two captions on one spot: both keys must move together.
    same_place("guild.combat.label.atkguild", "guild.combat.label.defguild");
    for (int i = 1; i <= 3; ++i) same_place("guild.combat.alert.label.name0", "guild.combat.alert.label.name" + n(i));

    // worship: the shared places of the multiple line and of the two double-worship notes
    for (const char* k : {"worship.lbl.worshiponce", "worship.lbl.contemptonce", "worship.lbl.refreshtarget"})
        same_place("worship.lbl.freetimesvalues", k);
    same_place("worship.lbl.doubleworship", "worship.lbl.nonedoubleworship");
    // Together these three lines fix one order from top to bottom: upper dividing line, reward,
    // reward multiple, lower dividing line.
    EXPECT_GT(y("worship.sprite.dividingline.up"), y("worship.lbl.reward"));
    EXPECT_GT(y("worship.lbl.reward"), y("worship.lbl.rewardmultiple"));
    EXPECT_GT(y("worship.lbl.rewardmultiple"), y("worship.sprite.dividingline.down"));

    // shops: the tabs and buttons from left to right, the corner of the close buttons
    left_to_right("npcshop.common.btn.", {"bag", "petbag", "equiped"});
    left_to_right("npcshop.", {"top.btn", "top.btn2"});
    left_to_right("npcshop.", {"fix", "fixall", "sell"});
    left_to_right("shop.frame.", {"labelboard0", "labelboard1", "labelboard2"});
    left_to_right("shop.point.", {"bottomjadri", "bottomcoupon", "bottomintegration"});
    same_place("shop.consumealert.frame", "shop.consumealert.tick");
    // The cell is 450 wide and an item 225, so exactly two fit and no gap is left; their heights
    // are equal, so a cell holds one row of items.
    EXPECT_EQ(num("npcshop.cell.w"), 2 * num("npcshop.item.span.w")) << "two items to a row";
    EXPECT_EQ(num("npcshop.cell.h"), num("npcshop.item.span.h"));
    // The two bounds together say that nine tabs fit and a tenth does not: 9 * 70 = 630 is within
    // 634, and 10 * 70 = 700 is beyond it.
    EXPECT_GE(num("shop.top.view.w"), 9 * num("shop.top.view.cell.w")) << "nine catalog tabs";
    EXPECT_LT(num("shop.top.view.w"), 10 * num("shop.top.view.cell.w"));

    // trade and stall book
    EXPECT_LT(num("Trade_title1_pos.x"), num("Trade_title2_pos.x"));
    EXPECT_LT(num("Trade_title2_pos.x"), num("Trade_title3_pos.x"));
    EXPECT_EQ(num("Trade_title2_pos.y"), num("Trade_title3_pos.y"));
    // The middle of the title bar is its x plus half its width, so the second title may start at
    // the middle or right of it; the third follows through the order checked above.
    EXPECT_GE(num("Trade_title2_pos.x"), num("Trade_titlebkg_pos.x") + num("Trade_titlebkg_size.w") / 2) << "right half";
    EXPECT_GT(num("Trade_Cell1_pos.y"), num("Trade_Cell2_pos.y")) << "Trade_Cell1 is the upper cell";
    EXPECT_EQ(num("Trade_button1_pos.y"), num("Trade_button2_pos.y"));
    EXPECT_LT(num("Trade_button1_pos.x"), num("Trade_button2_pos.x"));
    // The y of a box is its lower edge, so y plus height is its upper edge. That has to meet the
    // lower edge of the box before it exactly, which leaves neither gap nor overlap between the
    // four boxes.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(num("boothsellbook.frame.bg" + n(i) + ".y") + num("boothsellbook.frame.bg" + n(i) + ".h"),
                  num("boothsellbook.frame.bg" + n(i - 1) + ".y"))
            << "box " << i << " right under box " << i - 1;

    // the keyboard: the new frame and its close button 40 higher; the shared places of the cost lines
    EXPECT_EQ(num("keyboard.sprite.newbkg.h") - num("keyboard.sprite.bkg.h"), 40);
    EXPECT_EQ(y("keyboard.btn.newclose") - y("keyboard.btn.close"), 40);
    EXPECT_EQ(y("keyboard.btn.close"), 342);
    EXPECT_EQ(y("keyboard.btn.newclose"), 382);
    // The donation count takes the place of the total cost, and the new cost lines keep the same
    // height. The cost of a single item is the extra line, which must lie above them.
    same_place("keyboard.lbl.totalcost", "keyboard.lbl.donatecount");
    EXPECT_EQ(y("keyboard.lbl.newtotalcost"), y("keyboard.lbl.totalcost"));
    EXPECT_EQ(y("keyboard.lbl.totalmoney"), y("keyboard.lbl.totalcost"));
    EXPECT_EQ(y("keyboard.lbl.newtotalmoney"), y("keyboard.lbl.newtotalcost"));
    EXPECT_EQ(y("keyboard.lbl.itemmoney"), y("keyboard.lbl.itemcost"));
    EXPECT_GT(y("keyboard.lbl.itemcost"), y("keyboard.lbl.newtotalcost")) << "the extra line is above the total";
    EXPECT_EQ(x("keyboard.btn.decrease") < x("keyboard.lbl.curnum"), true);
    EXPECT_EQ(x("keyboard.btn.increase") > x("keyboard.lbl.curnum"), true);
}

// ---- the content records the panels name -----------------------------------------------------------

TEST_F(ShippedGuildShopLayout, IdsNameContentRecords) {
    const Value items = g("gdItems");
    for (const char* key : {"guild.info.alert.sprite.item0.sid", "guild.info.alert.sprite.item1.sid",
                            "guild.info.alert.sprite.item2.sid", "guild.info.alert.sprite.item3.sid",
                            "guild.browse.alert.itemsid", "guild.combat.label.rewarditem.icon.sid",
                            "guild.combat.sprite.item0.sid"}) {
        const Value id = layout().get(Value(key));
        // ASSERT and not EXPECT, because the next line reads the id as a number; a text or an
        // absent key ends the test here.
        ASSERT_TRUE(id.is_number()) << key;
        EXPECT_TRUE(at(items, {id}).is_table()) << key << " = " << number_text(id.number());
    }
    // the guild-name input takes as many characters as the rules allow a guild name
    const Value max_len = at(g("gdGame"), {"guildNameMaxLen"});
    ASSERT_TRUE(max_len.is_number());
    // Fixes the rule at 12 before comparing the input with it, so raising both numbers together
    // still fails and has to be confirmed here.
    EXPECT_EQ(max_len, Value(12));
    EXPECT_EQ(layout().get(Value("guild.browse.label.guildname.inputframe.maxlength")), max_len);
    // the donation page: the text names a description page by its negative id
    const std::string page_text = layout().get(Value("guild.info.alert.donate.info")).str();
    char* end = nullptr;
    // strtod moves end to the first character it could not use, so "-19" gives -19 with end at the
    // closing zero, while "-19a" would leave end at the letter.
    const Value page(std::strtod(page_text.c_str(), &end));
    // The emptiness check is needed beside the end check: for an empty text nothing is converted,
    // end stays on the closing zero and the result would pass as page 0.
    ASSERT_TRUE(!page_text.empty() && *end == '\0') << page_text;
    EXPECT_LT(page.number(), 0);
    // The page is looked up by the number and not by the text, because the conversion above is
    // what makes the stored "-19" match a numeric key. The record must repeat its own id and have
    // a name and a text that is not empty.
    const Value content = at(g("gdBigContent"), {page});
    ASSERT_TRUE(content.is_table()) << "no description page " << page_text;
    EXPECT_EQ(at(content, {"id"}), page);
    EXPECT_TRUE(at(content, {"name"}).is_text());
    EXPECT_GT(length(at(content, {"text"})), 0u);
}

}  // namespace
}  // namespace gamelayer::testing
