// The task tip styles, members of the module table tasktips.
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using TaskTips = ShippedSuite;

TEST_F(TaskTips, ColourAndFontSizeByStyle) {
    // Styles 0 to 3 each have a colour and size of their own. The rest, 4, -1, 1.5, a text and
    // nil, all get white at 50; the text "1" is among them, so it is not taken for the number 1,
    // which gives blue at 14.
    const struct {
        Value style;
        Values color;
        int font_size;
    } cases[] = {
        {0, {255, 0, 0}, 14},     {1, {0, 0, 255}, 14},        {2, {0, 255, 0}, 12},
        {3, {255, 255, 255}, 12}, {4, {255, 255, 255}, 50},    {-1, {255, 255, 255}, 50},
        {1.5, {255, 255, 255}, 50}, {"1", {255, 255, 255}, 50}, {Value(), {255, 255, 255}, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layer->call("tasktips.get_tasktips_color", {c.style}), c.color) << literal_text(c.style);
        EXPECT_EQ(layer->call("tasktips.get_tasktips_fontsize", {c.style}), Values{c.font_size}) << literal_text(c.style);
    }
    // The functions live in the module table only.
    EXPECT_TRUE(g("get_tasktips_color").is_nil());
    EXPECT_TRUE(g("get_tasktips_fontsize").is_nil());
}

TEST(TaskTipsReload, TheModuleTableKeepsWhatTheHostPlacedInIt) {
    Layer layer;
    layer.start();
    const Value table = layer.get("tasktips");
    // Placed before the reload on purpose: a reload that put a fresh table under the name would
    // lose this function.
    place(*layer.rt, "tasktips.host_setter", [](Runtime&, const Values&) { return Values{Value("host")}; });
    layer.rt->reload("script/tasktips");
    EXPECT_EQ(layer.get("tasktips"), table);
    EXPECT_EQ(layer.call("tasktips.host_setter"), Values{"host"});
    // The module's own functions must work beside the host's after the reload.
    EXPECT_EQ(layer.call("tasktips.get_tasktips_fontsize", {2}), Values{12});
}

}  // namespace
