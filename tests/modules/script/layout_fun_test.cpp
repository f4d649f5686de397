// The typed getters of the screen layout tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

namespace gamelayer::testing {
namespace {

// Results as module-text literals, so 0 and "0", 1 and true, and the result count all show.
std::vector<std::string> literals(const Values& vs) {
    // Comparing texts also keeps a mismatch readable, as the failure prints both lists.
    std::vector<std::string> out;
    for (const Value& v : vs) out.push_back(literal_text(v));
    return out;
}

// A getter looks up the screen table, then the kind, the element and the field. layout_fixture has
// one partly filled element for each kind, layout_bare has no kinds, and layout_odd has wrong
// values at the kind and element levels. The plain layout table is there to show that an empty
// screen name doesn't reach it.
constexpr const char* kFixture = R"(
layout_fixture = {
	int = { n = 7, t = "seven", f = false },
	float = { v = 0.25 },
	str = { s = "Xin chào", z = 0, no = false },
	point = { p = { y = -12 }, bad = 5 },
	size = { s = { w = 0 } },
	color = { c = { g = 0, b = false } },
	rect = { r = { x = 3, h = 9 } },
	sprite = { s = { path = "bg_05.png", x = 40 } },
	menuItemImg = { m = { sel = "sel.png", fy = 1, ay = 0 } },
	menuItemFont = { m = { text = "Go", size = 18, b = 0 } },
	label = { l = { align = 0, w = 300, h = 60, r = 10, y = 5 } },
	scaleSprite = { s = { path = "frame.png", h = 44, ax = 0 } },
	editBox = { e = { lenmax = 20, font = "Arial", g = 128, x = -5 } },
	menuItemLabelImg = { m = { dis = "dis.png", text = "OK", w = 90, ay = 1 } },
	checkBox = { c = { flag = "tick.png", size = 12, r = 1, x = 2 } },
	comboBox = { c = { norm = "n.png", flag = "mark.png", font = "f", ax = 1, y = 7 } },
}
layout_bare = {}
layout_odd = { point = "not a table", color = { c = "not a record" }, size = false, sprite = { off = false } }
layout = { int = { n = 5 } }
)";

// Loads just the fixture screen and the getters, without running the whole start-up. The content
// is declared before the layer, so it is destroyed after it.
struct LayoutFixture : ::testing::Test {
    TempContent content;
    std::unique_ptr<Layer> layer;
    void SetUp() override {
        // The screen must be written before the load below can find it.
        content.write("layout/layout_fixture", kFixture);
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->load("layout/layout_fixture");
        layer->rt->load("script/layout_fun");
    }
    // Returns all results of the call, so a getter that gives one value too many or too few fails
    // the comparison.
    std::vector<std::string> get(const std::string& getter, const Values& args) {
        return literals(layer->call(getter, args));
    }
};

struct GetterCase {
    const char* getter;
    const char* key;        // the element of layout_fixture that gives some fields
    Values defaults;        // every field's default, in getter order
    Values partial;         // what the getter returns for that element
};

// The lists fix the order of the results, which callers rely on by position. For the rect, x = 3
// and h = 9 land first and last, giving 3, 0, 0, 9. For the label, align = 0 replaces a default of
// 1, which shows that a stored zero counts as given. The size element stores w = 0, which equals
// its default, so there both lists are the same.
const std::vector<GetterCase>& getter_cases() {
    static const std::vector<GetterCase> cases = {
        {"get_layout_int", "n", {0}, {7}},
        {"get_layout_float", "v", {0}, {0.25}},
        {"get_layout_string", "s", {""}, {"Xin chào"}},
        {"get_layout_point", "p", {0, 0}, {0, -12}},
        {"get_layout_size", "s", {0, 0}, {0, 0}},
        {"get_layout_color", "c", {255, 255, 255}, {255, 0, 255}},
        {"get_layout_rect", "r", {0, 0, 0, 0}, {3, 0, 0, 9}},
        {"get_layout_sprite", "s", {"", 0, 0, 0.5, 0.5, 0, 0}, {"bg_05.png", 0, 0, 0.5, 0.5, 40, 0}},
        {"get_layout_menu_item_img", "m",
         {"", "", "", 0, 0, 0.5, 0.5, 0, 0},
         {"", "sel.png", "", 0, 1, 0.5, 0, 0, 0}},
        {"get_layout_menu_item_font", "m",
         {"", "", 0, 255, 255, 255, 0.5, 0.5, 0, 0},
         {"Go", "", 18, 255, 255, 0, 0.5, 0.5, 0, 0}},
        {"get_layout_label", "l",
         {"", "", 0, 1, 0, 0, 255, 255, 255, 0.5, 0.5, 0, 0},
         {"", "", 0, 0, 300, 60, 10, 255, 255, 0.5, 0.5, 0, 5}},
        {"get_layout_scale_sprite", "s",
         {"", 0, 0, 0.5, 0.5, 0, 0},
         {"frame.png", 0, 44, 0, 0.5, 0, 0}},
        {"get_layout_edit_box", "e",
         {"", 0, "", "", 0, 255, 255, 255, 0, 0, 0.5, 0.5, 0, 0},
         {"", 20, "", "Arial", 0, 255, 128, 255, 0, 0, 0.5, 0.5, -5, 0}},
        {"get_layout_menu_item_label_image", "m",
         {"", "", "", "", "", 0, 255, 255, 255, 0, 0, 0.5, 0.5, 0, 0},
         {"", "", "dis.png", "OK", "", 0, 255, 255, 255, 90, 0, 0.5, 1, 0, 0}},
        {"get_layout_check_box", "c",
         {"", "", "", "", "", "", 0, 255, 255, 255, 0.5, 0.5, 0, 0},
         {"", "", "", "tick.png", "", "", 12, 1, 255, 255, 0.5, 0.5, 2, 0}},
        {"get_layout_combo_box", "c",
         {"", "", "", "", 0, 255, 255, 255, 0.5, 0.5, 0, 0},
         {"n.png", "", "mark.png", "f", 0, 255, 255, 255, 1, 0.5, 0, 7}},
    };
    return cases;
}

// Every getter on an absent screen, a screen without the kind, an absent element and a record that
// gives only some fields: the count and every value of the results.
TEST_F(LayoutFixture, EveryGetterGivesItsFieldsInOrderWithTheirDefaults) {
    // One case for each of the 16 kinds in the fixture, so dropping a case is noticed.
    ASSERT_EQ(getter_cases().size(), 16u);
    for (const GetterCase& c : getter_cases()) {
        // Adds the getter's name to failures in the loop, which would otherwise look alike for all
        // cases.
        SCOPED_TRACE(c.getter);
        const std::vector<std::string> defaults = literals(c.defaults);
        // The first three calls each stop one level deeper: no such screen table, no such kind in
        // it, no such element in the kind. All must give the same complete set of defaults.
        EXPECT_EQ(get(c.getter, {"nowhere", c.key}), defaults) << "absent screen";
        EXPECT_EQ(get(c.getter, {"bare", c.key}), defaults) << "screen without the kind";
        EXPECT_EQ(get(c.getter, {"fixture", "missing"}), defaults) << "absent element";
        EXPECT_EQ(get(c.getter, {"fixture", c.key}), literals(c.partial)) << "partial record";
    }
    EXPECT_TRUE(layer->host.errors.empty());
    EXPECT_TRUE(layer->host.console.empty());
}

// Values come back as stored, whatever their type; only a stored false takes the default, like a
// missing one, and a false kind or element cannot be walked through, so its fields take theirs.
TEST_F(LayoutFixture, ValuesComeBackAsStoredAndAFalseOneTakesItsDefault) {
    // The type in a getter's name picks the kind and the default but is not enforced: the int
    // getter hands out a text here, and the string getter below a number.
    EXPECT_EQ(get("get_layout_int", {"fixture", "t"}), literals({"seven"}));
    EXPECT_EQ(get("get_layout_int", {"fixture", "f"}), literals({0}));
    EXPECT_EQ(get("get_layout_string", {"fixture", "z"}), literals({0}));
    EXPECT_EQ(get("get_layout_string", {"fixture", "no"}), literals({""}));
    // The element stores g = 0 and b = false. Zero is kept and false falls back to 255, so a test
    // for "zero or missing" would be wrong.
    EXPECT_EQ(get("get_layout_color", {"fixture", "c"}), literals({255, 0, 255}));
    EXPECT_EQ(get("get_layout_sprite", {"odd", "off"}), literals({"", 0, 0, 0.5, 0.5, 0, 0}));
    // Here the kind itself is false, one level above the false element in the line before.
    EXPECT_EQ(get("get_layout_size", {"odd", "s"}), literals({0, 0}));
}

// Arguments and tables that cannot lead to a field give the defaults and report nothing.
TEST_F(LayoutFixture, UnreachableFieldsGiveTheDefaults) {
    struct Case {
        const char* what;
        const char* getter;
        Values args;
        Values expected;
    };
    // Each case breaks the path at a different point: a missing or unusable argument, or a number,
    // text or table where the walk expects something else. The last case asks for n, which the
    // general table holds as 5, so the result 0 proves that an empty screen name doesn't lead
    // there.
    const std::vector<Case> cases = {
        {"nothing as key", "get_layout_int", {"fixture", Value()}, {0}},
        {"no arguments", "get_layout_point", {}, {0, 0}},
        {"nothing as screen", "get_layout_point", {Value(), "p"}, {0, 0}},
        {"a table as screen", "get_layout_point", {Value(Table::make()), "p"}, {0, 0}},
        {"NaN as key", "get_layout_int", {"fixture", std::nan("")}, {0}},
        {"element not a record", "get_layout_point", {"fixture", "bad"}, {0, 0}},
        {"kind not a table", "get_layout_point", {"odd", "p"}, {0, 0}},
        {"record a text", "get_layout_color", {"odd", "c"}, {255, 255, 255}},
        {"general table unreachable", "get_layout_int", {"", "n"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(get(c.getter, c.args), literals(c.expected));
    }
    EXPECT_TRUE(layer->host.errors.empty());
}

TEST_F(LayoutFixture, ANumberScreenNameNamesItsTable) {
    // The number 5 is joined to the prefix and names layout_5, set here to the same table as the
    // fixture, so the expected 7 is its int n.
    layer->rt->set_global("layout_5", layer->rt->global("layout_fixture"));
    EXPECT_EQ(get("get_layout_int", {5, "n"}), literals({7}));
}

TEST_F(LayoutFixture, AReloadedScreenTableIsSeenByTheNextCall) {
    // Reads once before the change, so that a getter which kept the first table would be caught
    // afterwards.
    EXPECT_EQ(get("get_layout_sprite", {"fixture", "s"}), literals({"bg_05.png", 0, 0, 0.5, 0.5, 40, 0}));
    // The new file replaces the screen whole. The sprite gets fx = 1 in second place, its x falls
    // back from 40 to 0, and the int kind is gone, so n gives its default.
    content.write("layout/layout_fixture", R"(layout_fixture = { sprite = { s = { path = "new.png", fx = 1 } } })");
    layer->rt->reload("layout/layout_fixture");
    EXPECT_EQ(get("get_layout_sprite", {"fixture", "s"}), literals({"new.png", 1, 0, 0.5, 0.5, 0, 0}));
    EXPECT_EQ(get("get_layout_int", {"fixture", "n"}), literals({0}));
}

}  // namespace
}  // namespace gamelayer::testing
