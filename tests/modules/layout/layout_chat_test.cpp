// The chat panel's screen table: channels and message colours, the two message areas, the input row,
// the emoticon board, the filters and the operations menu, the texts it looks up, and the entries the
// chat line builders read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks the "chat" table in two ways: element by element against a list of wanted fields, and
// through single fields where their relation to each other is what counts. chat_cases builds that
// list and check_cases compares it with the table, while the tests on places and on line-builder
// entries go through read and index the returned fields by position. The last test pairs elements
// with the text keys behind their display texts and hands the pairs to check_text_keys. The tests
// share one layer, and none needs a value left behind by another.
class LayoutChat : public ShippedSuite {
protected:
    // Fixes the table name to "chat" and hides screens::read inside the fixture, so an element of
    // another table has to be read with the qualified call, as the VIP badge checks do.
    static Values read(const char* kind, const std::string& key) { return screens::read(*layer, "chat", kind, key); }
};

// A key is unique only within its kind: "emoticons" is both a button and a size, and "channel1" is
// both a colour and a string. Field groups are joined with +, so a case names just the fields it
// wants. The frames' positions are left out here because the test on shared places compares them
// with their areas.
std::vector<Case> chat_cases() {
    std::vector<Case> cases = {
        // channel colours
        {"color", "channel1", rgb(255, 255, 0)},
        {"color", "channel2", rgb(0, 138, 232)},
        {"color", "channel3", rgb(255, 255, 255)},
        {"color", "channel4", rgb(38, 230, 29)},
        {"color", "channel5", rgb(221, 123, 0)},
        {"color", "channel6", rgb(255, 0, 200)},
        {"color", "channel7", rgb(243, 255, 46)},
        {"color", "channel8", rgb(255, 0, 200)},
        // the other parts of a message
        {"color", "normal", rgb(255, 204, 0)},
        {"color", "player", rgb(0, 203, 255)},
        {"color", "item", rgb(255, 255, 0)},
        {"color", "npc", rgb(255, 255, 0)},
        {"color", "activity", rgb(255, 255, 0)},
        {"color", "scene", rgb(0, 255, 255)},
        {"color", "monster", rgb(0, 255, 0)},
        {"color", "position", rgb(255, 255, 255)},
        {"color", "team", rgb(50, 255, 50)},
        {"color", "gm", rgb(255, 255, 0)},
        // the panel and its areas
        {"sprite", "title", {is("path", "word_title_liaotian.png")}},
        {"scaleSprite", "board", path("bg_gongneng_02.png") + wh(792, 430)},
        {"size", "normChat", wh(636, 242)},
        {"size", "normScroll", wh(6, 242)},
        {"scaleSprite", "midBorder", path("bg_gongneng_04.png") + wh(645, 250)},
        {"int", "normRecord", {val(30)}},
        {"size", "hornChat", wh(636, 72)},
        {"size", "hornScroll", wh(6, 72)},
        {"scaleSprite", "topBorder", path("bg_gongneng_04.png") + wh(645, 78)},
        {"int", "hornRecord", {val(10)}},
        {"str", "chatFontName", {val("Arial")}},
        {"int", "chatFontSize", {val(11)}},
        {"float", "vipIconScale", {val(0.4)}},
        {"str", "boy", {text("", "layout_chat_boy")}},
        {"str", "girl", {text("", "layout_chat_girl")}},
        // the input row
        {"editBox", "input",
         std::vector<Want>{is("path", "bg_liaotiankuang.png"), is("lenmax", 30), text("text", "layout_chat_text14")} +
             arial(11) + wh(390, 60)},
        {"menuItemLabelImg", "send",
         caption("layout_chat_text2") + images("btn_n1_03_.png", "btn_n1_03_sel.png") +
             arial(11) + wh(80, 60)},
        {"menuItemLabelImg", "emoticons",
         caption("layout_chat_text4") + images("btn_n1_03_.png", "btn_n1_03_sel.png") +
             arial(11) + wh(80, 28)},
        {"menuItemLabelImg", "show",
         caption("layout_chat_text1") + images("btn_n1_03_.png", "btn_n1_03_sel.png") +
             arial(11) + wh(80, 28)},
        // the emoticon board
        {"scaleSprite", "emoticonsBoard",
         path("bg_zhujiemianliaotianxianshidibang.png") + wh(310, 260)},
        {"point", "emoticonsAnchor", xy(0.9, 0.14)},
        {"size", "emoticons", wh(50, 50)},
        {"int", "emoticonsCnt", {val(30)}},
        {"int", "emoticonsPerLine", {val(6)}},
        {"sprite", "logo", {is("path", "bg_gm.png")}},
        // the filters
        {"size", "filter", wh(80, 324)},
        {"size", "filterItem", wh(80, 54)},
        {"sprite", "filterFlag", {is("path", "btn_n1_01.png")}},
        // the operations menu
        {"point", "operation", xy(0, 100)},
        {"scaleSprite", "operationBoard",
         path("bg_zhujiemianliaotianxianshidibang.png") + wh(108, 250)},
    };
    // The names run over the same numbers 1 to 8 as the channel colours above, and n goes into
    // both the element key and the text key: channel3 wants the text under layout_chat_channel3.
    for (int n = 1; n <= 8; ++n)
        cases.push_back({"str", "channel" + std::to_string(n), {text("", "layout_chat_channel" + std::to_string(n))}});
    // The upper bound matches the emoticonsCnt value of 30 above, so the two change together.
    // Numbers are not padded: n = 7 gives the key emoticons7 and the image bg_biaoqing_7.png.
    for (int n = 1; n <= 30; ++n)
        cases.push_back({"sprite", "emoticons" + std::to_string(n),
                         {is("path", "bg_biaoqing_" + std::to_string(n) + ".png"), is("fx", 0)}});
    // The position in this list is the filter's number, and the text keys follow no numeric order:
    // filter0 uses text6 and filter4 uses the unnumbered "text". The text key test below repeats
    // the same pairing, so a change here needs one there.
    const std::vector<const char*> filter_texts = {"text6", "text3", "text12", "text8", "text", "text10"};
    // Each button is wanted 48 high while a filter item is 54, which leaves 6 between neighbours
    // once they are spaced one item apart.
    for (std::size_t i = 0; i < filter_texts.size(); ++i)
        cases.push_back({"menuItemLabelImg", "filter" + std::to_string(i),
                         std::vector<Want>{text("text", std::string("layout_chat_") + filter_texts[i]),
                                           is("dis", "")} +
                             images("btn_n1_01_huise.png", "btn_n1_01.png") + arial(11) + wh(80, 48)});
    // The order matters as well as the pairs, because the loop below derives each button's y from
    // its index.
    const std::vector<std::pair<const char*, int>> ops = {
        {"opLook", 9}, {"opFriend", 13}, {"opTeam", 5}, {"opGuild", 11}, {"opPrivate", 7}};
    // The buttons step down by 50 from 225, giving opLook 225, opFriend 175, opTeam 125, opGuild
    // 75 and opPrivate 25. Five steps of 50 fill the operation board's height of 250, and a button
    // height of 46 leaves 4 between two of them.
    for (std::size_t i = 0; i < ops.size(); ++i)
        cases.push_back({"menuItemLabelImg", ops[i].first,
                         std::vector<Want>{text("text", "layout_chat_text" + std::to_string(ops[i].second)),
                                           is("y", 225.0 - 50.0 * static_cast<double>(i))} +
                             arial(11) + wh(100, 46)});
    return cases;
}

TEST_F(LayoutChat, HoldsTheValuesOfItsElements) { check_cases(*layer, "chat", chat_cases()); }

// The places the table states as relations: each frame at its area's place, the horn area above the
// normal one, the show button below the emoticon button, five lines of six emoticons, and six
// filters filling their column one below the other.
TEST_F(LayoutChat, KeepsItsSharedPlacesAndSpacings) {
    // A point holds x and y at 0 and 1, while a scaleSprite holds its position at 5 and 6. These
    // indexes depend on the field order of each kind, so a field inserted ahead of them would make
    // the checks below compare the wrong values.
    const Values norm = read("point", "normChat"), horn = read("point", "hornChat");
    EXPECT_EQ(literal_text(read("scaleSprite", "midBorder")[5]), literal_text(norm[0]));
    EXPECT_EQ(literal_text(read("scaleSprite", "midBorder")[6]), literal_text(norm[1]));
    EXPECT_EQ(literal_text(read("scaleSprite", "topBorder")[5]), literal_text(horn[0]));
    EXPECT_EQ(literal_text(read("scaleSprite", "topBorder")[6]), literal_text(horn[1]));
    // A larger y is higher on the screen, and the comparison is strict, so areas at the same
    // height fail too.
    EXPECT_GT(horn[1].number(), norm[1].number());
    // Index 14 is the y of a menuItemLabelImg, which comes after its image, text and size fields.
    EXPECT_LT(read("menuItemLabelImg", "show")[14].number(), read("menuItemLabelImg", "emoticons")[14].number());
    // With the values in the case list this is 30 / 6 = 5 lines.
    EXPECT_EQ(read("int", "emoticonsCnt")[0].number() / read("int", "emoticonsPerLine")[0].number(), 5);
    // The six items have to fill the column exactly: 54 * 6 = 324.
    EXPECT_EQ(read("size", "filterItem")[1].number() * 6, read("size", "filter")[1].number());
    // Starts at 1 because each filter is measured against the one before it, which makes five
    // comparisons for six filters. The earlier y minus the later one is positive since the column
    // runs downwards, and it must equal the item height of 54 with no tolerance.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(read("menuItemLabelImg", "filter" + std::to_string(i - 1))[14].number() -
                      read("menuItemLabelImg", "filter" + std::to_string(i))[14].number(),
                  read("size", "filterItem")[1].number())
            << "filter" << i << " one filter item below the one before";
}

// Every element the chat line builders read or name exists, and the keys they build for anything
// else read as the getters' defaults.
TEST_F(LayoutChat, HoldsTheEntriesTheLineBuildersRead) {
    for (const char* key : {"channelHead", "channelTail", "boy", "girl"}) {
        // The value is copied out of the temporary list that read returns, so it can still be used
        // on the next line. There is_text comes first, so text() is called just on a value that
        // holds text.
        const Value v = read("str", key)[0];
        EXPECT_TRUE(v.is_text() && !v.text().empty()) << key;
    }
    for (int type = 1; type <= 8; ++type) {
        const Value v = read("str", "channel" + std::to_string(type))[0];
        EXPECT_TRUE(v.is_text() && !v.text().empty()) << type;
    }
    // a type without a name entry reads ""
    for (const char* key : {"channel0", "channel9", "channel"}) EXPECT_EQ(read("str", key)[0], Value("")) << key;
    // an emoticon number written with a leading zero or above 30 names no sprite
    for (const char* key : {"emoticons07", "emoticons31", "emoticons0"}) EXPECT_EQ(read("sprite", key)[0], Value("")) << key;
    // The counterpart to emoticons07 above: the same number without the zero does find its sprite,
    // so that miss comes from the spelling of the key.
    EXPECT_EQ(read("sprite", "emoticons7")[0], Value("bg_biaoqing_7.png"));
    // the VIP badges of the common table, levels 1 to 10; no badge for 0 and above 10
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(screens::read(*layer, "common", "sprite", "vip" + std::to_string(level))[0],
                  Value("bg_vip_" + std::to_string(level) + ".png"));
    // These are the nearest keys outside the 1 to 10 range. Taking [0] from them relies on a
    // missing sprite still reading as a list with a first field.
    for (const char* key : {"vip0", "vip11"})
        EXPECT_EQ(screens::read(*layer, "common", "sprite", key)[0], Value("")) << key;
    // channels 6 and 8 share a colour
    const Values six = read("color", "channel6"), eight = read("color", "channel8");
    // Compares red, green and blue one at a time, so a failure shows the component that differs.
    // Both colours are 255, 0, 200 in the case list.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(six[i], eight[i]);
}

// An inventory entry holds the kind, the element key, the field and the text key. The field is
// empty for a "str" element, whose whole value is the text, and "text" for buttons and the input
// box.
TEST_F(LayoutChat, LooksUpItsTextsUnderItsTextKeys) {
    std::vector<TextKey> inventory;
    // For these the text key is the prefix plus the element key, so lvlNotEnough uses
    // layout_chat_lvlNotEnough. The input notes are not in chat_cases, so a new one has to be
    // added here.
    for (const char* key : {"channelHead", "channelTail", "boy", "girl", "inputNote", "inputNoteWorld",
                            "inputNoteNearBy", "inputNoteGuild", "inputNoteGroup", "inputNoteHorn",
                            "inputNoteWithPartner", "inputNoteWithNoPartner", "inputNoteNoGroup", "inputNoteNoGuild",
                            "noPartner", "lvlNotEnough"})
        inventory.push_back({"str", key, "", std::string("layout_chat_") + key});
    for (int n = 1; n <= 8; ++n)
        inventory.push_back({"str", "channel" + std::to_string(n), "", "layout_chat_channel" + std::to_string(n)});
    // The buttons' text keys cannot be derived from their element keys, so they are paired by
    // hand, sorted by text number with the unnumbered one last.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"show", "text1"},    {"send", "text2"},     {"filter1", "text3"},  {"emoticons", "text4"},
        {"opTeam", "text5"},  {"filter0", "text6"},  {"opPrivate", "text7"}, {"filter3", "text8"},
        {"opLook", "text9"},  {"filter5", "text10"}, {"opGuild", "text11"}, {"filter2", "text12"},
        {"opFriend", "text13"}, {"filter4", "text"}};
    for (const auto& [key, t] : texts)
        inventory.push_back({"menuItemLabelImg", key, "text", std::string("layout_chat_") + t});
    // Added on its own because the loop above fixes the kind to menuItemLabelImg, and the input
    // row is an editBox.
    inventory.push_back({"editBox", "input", "text", "layout_chat_text14"});
    check_text_keys("chat", inventory, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
