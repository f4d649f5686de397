// The design screen table: the large three-state button, the head-title list frame, the wear button
// and the dark colour; its empty kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/layout/screen_support.hpp"

namespace gamelayer::testing {
namespace {

using namespace screens;

class LayoutDesign : public ShippedSuite {};

TEST_F(LayoutDesign, HoldsTheValuesOfItsElements) {
    check_cases(*layer, "design",
                {
                    {"scaleSprite", "norm", path("btn_n1_03_.png") + wh(149, 43)},
                    {"scaleSprite", "sel", path("btn_n1_03_sel.png") + wh(149, 43)},
                    {"scaleSprite", "huise", path("btn_n1_03_huise.png") + wh(149, 43)},
                    {"scaleSprite", "rim_chenghaolist", path("rim_chenghaokuang.png") + wh(153, 43)},
                    {"menuItemImg", "peidaibtn", images("btn_n1_01_.png", "btn_n1_01_sel.png")},
                    {"color", "dark", rgb(80, 80, 80)},
                });
    // the wear button's size stands in its record; the getter does not return it
    EXPECT_EQ(at(g("layout_design"), {"menuItemImg", "peidaibtn", "w"}), Value(100));
    EXPECT_EQ(at(g("layout_design"), {"menuItemImg", "peidaibtn", "h"}), Value(30));
}

// Its empty kinds read as defaults for every key.
TEST_F(LayoutDesign, EmptyKindsReadAsDefaults) {
    for (const char* kind : {"int", "float", "str", "point", "size", "sprite", "editBox", "label", "menuItemLabelImg"}) {
        SCOPED_TRACE(kind);
        const Value elements = at(g("layout_design"), {Value(kind)});
        ASSERT_TRUE(elements.is_table());
        EXPECT_EQ(elements.table()->size(), 0u);
        for (const char* key : {"norm", "dark", "peidaibtn"}) {
            const Values got = read(*layer, "design", kind, key);
            const Values none = read(*layer, "nowhere", kind, key);
            ASSERT_EQ(got.size(), none.size());
            for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(literal_text(got[i]), literal_text(none[i]));
        }
    }
}

}  // namespace
}  // namespace gamelayer::testing
