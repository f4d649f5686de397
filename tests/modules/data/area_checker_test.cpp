// AreaChecker over the shipped areas: counts, vertices, types, the crossing test with its edge rules,
// unknown ids, and what a reload of the area module and of the maps module does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

struct AreaChecker : ShippedSuite {
    void SetUp() override { layer->host.clear(); }
    static Values call(const char* fn, const Values& args = {}) {
        return layer->call(std::string("AreaChecker.") + fn, args);
    }
};

}  // namespace

TEST_F(AreaChecker, CountsVerticesAndTypes) {
    EXPECT_EQ(call("getAreaCnt"), Values{Value(9)});
    EXPECT_EQ(call("getPointCnt", {Value(1)}), Values{Value(4)});
    EXPECT_EQ(call("getPoint", {Value(3), Value(2)}), (Values{Value(0), Value(0)}));
    EXPECT_EQ(call("getPoint", {Value(5), Value(4)}), (Values{Value(346), Value(140)}));
    EXPECT_EQ(call("getType", {Value(7)}), Values{Value(1)});
    EXPECT_EQ(call("getType", {Value(5)}), Values{Value(2)});
    EXPECT_TRUE(layer->host.console.empty());
}

TEST_F(AreaChecker, MissingAreasAndVertices) {
    // Only the vertex count of an unknown area writes a line.
    EXPECT_EQ(call("getPointCnt", {Value(10)}), Values{Value(0)});
    EXPECT_EQ(call("getPointCnt", {}), Values{Value(0)});
    EXPECT_EQ(layer->host.console,
              (std::vector<std::string>{"Area Checker Unknow id = 10", "Area Checker Unknow id = nil"}));
    layer->host.clear();
    for (const Values& args : {Values{Value(3), Value(5)}, Values{Value(3), Value(0)}, Values{Value(3), Value(1.5)},
                               Values{Value(3)}, Values{Value(10), Value(1)}, Values{}})
        EXPECT_TRUE(call("getPoint", args).empty()) << literal_text(arg(args, 0)) << " " << literal_text(arg(args, 1));
    EXPECT_TRUE(call("getType", {Value(10)}).empty());
    EXPECT_TRUE(call("getType", {Value("1")}).empty());
    EXPECT_EQ(call("isinArea", {Value(10), Value(0), Value(0)}), Values{Value(false)});
    EXPECT_EQ(call("isinArea", {Value(9), Value(20)}), Values{Value(false)});
    EXPECT_EQ(call("isinArea", {}), Values{Value(false)});
    EXPECT_TRUE(layer->host.console.empty());
}

TEST_F(AreaChecker, CrossingTest) {
    struct Case {
        int area;
        double x, y;
        bool inside;
        const char* what;
    };
    const Case cases[] = {
        // Area 9, the square from (0, 0) to (43, 43).
        {9, 20, 20, true, "middle"},
        {9, 43, 20, true, "right side"},
        {9, 20, 43, true, "top side"},
        {9, 0, 20, false, "left side"},
        {9, 20, 0, false, "bottom side"},
        {9, 0, 0, true, "vertex"},
        {9, 43, 0, true, "vertex"},
        {9, 0, 43, true, "vertex"},
        {9, 43, 43, true, "vertex"},
        {9, 44, 20, false, "right of the square"},
        {9, -1, 20, false, "left of the square"},
        {9, 20, 44, false, "above the square"},
        {9, 20.5, 42.5, true, "a position need not be whole"},
        // Area 4, a square listed in the other direction.
        {4, 87, 80, true, "right side"},
        {4, 70, 80, false, "left side"},
        {4, 80, 91, true, "top side"},
        {4, 80, 70, false, "bottom side"},
        {4, 70, 70, true, "vertex"},
        // Area 1, with slanting sides only.
        {1, 68, 37, true, "vertex"},
        {1, 34, 65, true, "vertex"},
        {1, 70, 92, true, "vertex"},
        {1, 106, 66, true, "vertex"},
        {1, 70, 60, true, "inside"},
        {1, 81, 70, true, "the map's default position"},
        {1, 48, 39, false, "a spawn group outside the safe zone"},
        {1, 42, 71, false, "on the upper left side"},
        {1, 51, 51, false, "on the lower left side"},
        // Exactly on the upper right side: with exact fractions the point would count as inside, but the
        // edge's x worked out in doubles in the fixed form lands just below 88.
        {1, 88, 79, false, "on the upper right side"},
        {1, 106.5, 66, false, "right of the rightmost vertex"},
        // Area 5, the castle zone of map 3.
        {5, 290, 145, true, "inside"},
        {5, 80, 80, false, "its default position lies outside"},
    };
    for (const Case& c : cases) {
        const Values r = call("isinArea", {Value(c.area), Value(c.x), Value(c.y)});
        EXPECT_EQ(r, Values{Value(c.inside)}) << "area " << c.area << " (" << number_text(c.x) << ", "
                                               << number_text(c.y) << "): " << c.what;
    }
    EXPECT_TRUE(layer->host.console.empty());
}

namespace {

const char* kChecker = "AreaChecker = init_table_safely(AreaChecker)\n";
const char* kTriangle =
    "gdAreaToMap = init_table_safely(gdAreaToMap)\n"
    "gdAreaToMap = {{id = 1, map = 1, type = 0, point = {{x = 0, y = 0}, {x = 10, y = 0}, {x = 0, y = 10}}}}\n";
const char* kTwoAreas =
    "gdAreaToMap = init_table_safely(gdAreaToMap)\n"
    "gdAreaToMap = {{id = 1, map = 1, type = 2, point = {{x = 0, y = 0}, {x = 30, y = 0}, {x = 30, y = 30}, {x = 0, y = 30}}},\n"
    "  {id = 2, map = 1, type = 1, point = {}}}\n";

}  // namespace

TEST(AreaCheckerReload, KeepsTheTableWithNewFunctionsAndReadsTheAreasAtCallTime) {
    TempContent content;
    content.write("data/area_checker", kChecker);
    content.write("data/areas", kTriangle);
    Layer layer(content.dir);
    layer.rt->start();
    Runtime& rt = *layer.rt;
    rt.load("data/areas");
    rt.load("data/area_checker");
    const Value checker = rt.global("AreaChecker");
    ASSERT_TRUE(checker.is_table());
    const Value old_fn = checker.table()->get("isinArea");
    checker.table()->set(Value("hostField"), Value(7));
    EXPECT_EQ(rt.call("AreaChecker.isinArea", {Value(1), Value(20), Value(5)}), Values{Value(false)});
    EXPECT_EQ(rt.call("AreaChecker.getType", {Value(1)}), Values{Value(0)});

    // A new areas text: the next call sees it without the checker being run again.
    content.write("data/areas", kTwoAreas);
    rt.reload("data/areas");
    EXPECT_EQ(rt.call("AreaChecker.getAreaCnt"), Values{Value(2)});
    EXPECT_EQ(rt.call("AreaChecker.isinArea", {Value(1), Value(20), Value(5)}), Values{Value(true)});
    EXPECT_EQ(rt.call("AreaChecker.getType", {Value(1)}), Values{Value(2)});
    // An area without vertices has none and contains nothing.
    EXPECT_EQ(rt.call("AreaChecker.getPointCnt", {Value(2)}), Values{Value(0)});
    EXPECT_EQ(rt.call("AreaChecker.isinArea", {Value(2), Value(0), Value(0)}), Values{Value(false)});
    EXPECT_TRUE(layer.host.console.empty());

    // Reloading the checker keeps its table and what the host put in it, with functions made anew.
    rt.reload("data/area_checker");
    EXPECT_EQ(rt.global("AreaChecker").table(), checker.table());
    EXPECT_EQ(checker.table()->get("hostField"), Value(7));
    EXPECT_TRUE(checker.table()->get("isinArea").is_function());
    EXPECT_NE(checker.table()->get("isinArea"), old_fn);
    EXPECT_EQ(rt.call("AreaChecker.isinArea", {Value(1), Value(30), Value(30)}), Values{Value(true)});
}

TEST(AreaCheckerReload, WithoutAreasTable) {
    TempContent content;
    content.write("data/area_checker", kChecker);
    Layer layer(content.dir);
    layer.rt->start();
    layer.rt->load("data/area_checker");
    EXPECT_EQ(layer.call("AreaChecker.getAreaCnt"), Values{Value(0)});
    EXPECT_EQ(layer.call("AreaChecker.getPointCnt", {Value(1)}), Values{Value(0)});
    EXPECT_EQ(layer.call("AreaChecker.isinArea", {Value(1), Value(0), Value(0)}), Values{Value(false)});
    EXPECT_EQ(layer.host.console, std::vector<std::string>{"Area Checker Unknow id = 1"});
}
