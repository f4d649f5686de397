// The notification screen's table: note areas and styles, the top scrolling note, the peace-area
// messages, the touch effect and the missing-archive message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

// Checks what the notification screen answers through the suite's layer, in three ways. A table of
// expected elements is compared in one call, the top area and the missing-archive message are read
// back and tested by where they lie, and the three display texts are tied to the text keys behind
// them.
class LayoutNotification : public ShippedSuite {};

// A row need not cover an element's whole answer: NoZipResAndExitGame states its caption, font and
// colour here, and its position is left to the next test.
TEST_F(LayoutNotification, HoldsTheValuesOfItsElements) {
    check_cases(*layer, "notification",
                {
                    {"size", "noteBaseAreaTop", wh(545, 10)},
                    {"size", "noteAreaMidRight", wh(300, 125)},
                    {"size", "noteAreaLowerRight", wh(200, 75)},
                    {"point", "start", xy(0, 0)},
                    {"point", "offset", xy(0, -25)},
                    {"label", "normalNote", arial(15) + rgb(0, 228, 255)},
                    {"label", "trivialNote", arial(15) + rgb(48, 255, 0)},
                    {"label", "rightCornerNote", arial(15) + rgb(0, 255, 0) + anchor(1, 0) + xy(800, 0)},
                    {"scaleSprite", "topNoteBoard", {is("path", "bg_tishi_001.png")}},
                    {"int", "topNoteFontSize", {val(15)}},
                    // spelt "With"; the spelling "Width" names nothing
                    {"int", "topNoteMaxWith", {val(420)}},
                    {"int", "topNoteMaxWidth", {val(0)}},
                    {"int", "topNoteOx", {val(50)}},
                    {"float", "topNoteMovePerTime", {val(0.01)}},
                    {"label", "NoZipResAndExitGame",
                     caption("layout_notification_NoZipResAndExitGame") + arial(25) +
                         rgb(255, 0, 0)},
                    {"str", "intoPeaceArea", {text("", "layout_notification_intoPeaceArea")}},
                    {"str", "outPeaceArea", {text("", "layout_notification_outPeaceArea")}},
                    {"str", "touchAnim", {val("data-a/animation/effect/anim_click")}},
                });
}

// The top area sits at the top centre with its two animations on either side; the missing-archive
// message in the upper centre.
TEST_F(LayoutNotification, PlacesTheTopAreaAndTheMessage) {
    // A point comes back as a flat list, x at 0 and y at 1. The x is pinned to 400, half of 800,
    // while the y only has to be above 240.
    const Values top = read(*layer, "notification", "point", "noteAreaTop");
    EXPECT_EQ(top[0], Value(400));
    EXPECT_GT(top[1].number(), 240);
    // Both animations are measured against the area's own x, so they may move as long as they stay
    // on their sides.
    EXPECT_LT(read(*layer, "notification", "point", "noteAreaTopAnimL")[0].number(), top[0].number());
    EXPECT_GT(read(*layer, "notification", "point", "noteAreaTopAnimR")[0].number(), top[0].number());
    // In a label's answer the position stands at 11 and 12; a value put in before them would shift
    // what is tested here.
    const Values message = read(*layer, "notification", "label", "NoZipResAndExitGame");
    EXPECT_EQ(message[11], Value(400));
    EXPECT_GT(message[12].number(), 240);
}

// A label's caption sits in its field "text"; a str element is a single value, so its field name
// is empty.
TEST_F(LayoutNotification, LooksUpItsTextsUnderItsTextKeys) {
    check_text_keys("notification",
                    {{"label", "NoZipResAndExitGame", "text", "layout_notification_NoZipResAndExitGame"},
                     {"str", "intoPeaceArea", "", "layout_notification_intoPeaceArea"},
                     {"str", "outPeaceArea", "", "layout_notification_outPeaceArea"}},
                    *layer);
}

}  // namespace
}  // namespace gamelayer::testing
