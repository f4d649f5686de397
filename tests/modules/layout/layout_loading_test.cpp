// The loading screen's table: backgrounds, progress bars, the percentage, the tip line and the texts of
// the update states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

class LayoutLoading : public ShippedSuite {};

const std::vector<std::string>& state_texts() {
    static const std::vector<std::string> keys = {"patchNewPackage", "updatePatch", "updatePatchFailed",
                                                  "updateScript", "downloadZipRes"};
    return keys;
}

TEST_F(LayoutLoading, HoldsTheValuesOfItsElements) {
    std::vector<Case> cases = {
        {"sprite", "bkg", path("bg_loading.jpg") + xy(400, 240)},
        {"sprite", "bkgHalquinne", path("data-a/ui/unplist/bg_loading_halquinne.jpg") + xy(400, 240)},
        {"sprite", "progressBoard", {is("path", "rim_jiazaikuang_.png")}},
        {"sprite", "progressUnpackZipBoard", {is("path", "rim_jiazaikuang_.png")}},
        {"sprite", "progressBar", {is("path", "bg_jiazaitiao_.png")}},
        // the percentage starts as "0%" until the host writes the progress
        {"label", "percentNote", std::vector<Want>{is("text", "0%")} + arial(11) + rgb(0, 255, 0)},
        {"int", "animStartX", {val(50)}},
        {"point", "tipsNote", xy(400, 35)},
        {"int", "tipsNoteFontSize", {val(11)}},
        // the element has a capital U, its text key a lower-case u
        {"str", "UnpackZipRes", {text("", "layout_loading_unpackZipRes")}},
        {"str", "unpackZipRes", {val("")}},
    };
    for (const std::string& k : state_texts()) cases.push_back({"str", k, {text("", "layout_loading_" + k)}});
    check_cases(*layer, "loading", cases);
}

// The second bar stands 40 above the first, low in the screen.
TEST_F(LayoutLoading, TheUnpackBarStandsAboveTheFirst) {
    const Values first = read(*layer, "loading", "sprite", "progressBoard");
    const Values second = read(*layer, "loading", "sprite", "progressUnpackZipBoard");
    EXPECT_EQ(second[5], first[5]);
    EXPECT_EQ(second[6].number(), first[6].number() + 40);
    EXPECT_LT(first[6].number(), 240);
}

TEST_F(LayoutLoading, LooksUpItsTextsUnderItsTextKeys) {
    std::vector<TextKey> inventory = {{"str", "UnpackZipRes", "", "layout_loading_unpackZipRes"}};
    for (const std::string& k : state_texts()) inventory.push_back({"str", k, "", "layout_loading_" + k});
    check_text_keys("loading", inventory, *layer);
}

}  // namespace
}  // namespace gamelayer::testing
