// The rich-text splitter of script/common_fun: segments of a split, fetching them, the shared buffer,
// and the two calls through the gamelayer executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// One segment as g_get_rich_string_data gives it: text, r, g, b.
Values white(std::string_view s) { return {Value(s), 255, 255, 255}; }
Values red(std::string_view s) { return {Value(s), 255, 0, 0}; }
Values green(std::string_view s) { return {Value(s), 0, 255, 0}; }
Values blue(std::string_view s) { return {Value(s), 0, 138, 232}; }
Values orange_red(std::string_view s) { return {Value(s), 253, 168, 35}; }
Values yellow(std::string_view s) { return {Value(s), 246, 255, 0}; }
Values orange(std::string_view s) { return {Value(s), 255, 127, 0}; }

struct SplitCase {
    std::string text;
    std::string open;
    std::string close;
    std::vector<Values> segments;
};

struct RichText : ::testing::Test {
    Layer layer;
    void SetUp() override { layer.start(); }
    std::vector<Values> split(const Values& args) {
        const Values count = layer.call("g_init_rich_string_count", args);
        EXPECT_EQ(count.size(), 1u);
        std::vector<Values> out;
        if (count.empty() || !count[0].is_number()) return out;
        for (int i = 1; i <= static_cast<int>(count[0].number()); ++i)
            out.push_back(layer.call("g_get_rich_string_data", {i}));
        return out;
    }
};

TEST_F(RichText, SplitsTaggedRunsIntoColouredSegments) {
    const std::vector<SplitCase> cases = {
        {"Kill [r10] wolves", "[", "]", {white("Kill "), red("10"), white(" wolves")}},
        // No white segment in front of a tag at the first byte; an empty one behind a final tag.
        {"[gGo]", "[", "]", {green("Go"), white("")}},
        {"a[yb]", "[", "]", {white("a"), yellow("b"), white("")}},
        // Adjacent tags: an empty white segment stands between them.
        {"[ga][yb]", "[", "]", {green("a"), white(""), yellow("b"), white("")}},
        {"[r][g]", "[", "]", {red(""), white(""), green(""), white("")}},
        // Every colour letter; any other letter, upper case included, is white.
        {"[bB][jJ][oO][wW]", "[", "]", {blue("B"), white(""), orange_red("J"), white(""), orange("O"), white(""),
                                        white("W"), white("")}},
        {"[xabc]", "[", "]", {white("abc"), white("")}},
        {"[Rup]", "[", "]", {white("up"), white("")}},
        // No letter after the mark, or no closing mark: no tag.
        {"[1abc]", "[", "]", {white("[1abc]")}},
        {"[ abc]", "[", "]", {white("[ abc]")}},
        {"[gab", "[", "]", {white("[gab")}},
        {"no marks", "[", "]", {white("no marks")}},
        {"", "[", "]", {white("")}},
        {"end[", "[", "]", {white("end[")}},
        // A UTF-8 byte after the mark is no letter.
        {"[\xC3\xA1n]", "[", "]", {white("[\xC3\xA1n]")}},
        // A run holds any bytes up to the first closing mark.
        {"[ra[gb]c]", "[", "]", {red("a[gb"), white("c]")}},
        {"[y\xE1\xBB\x87t] x", "[", "]", {yellow("\xE1\xBB\x87t"), white(" x")}},
        {"[r]]", "[", "]", {red(""), white("]")}},
        // A mark that starts no tag does not hide a tag that begins inside it.
        {"[[gx]", "[", "]", {white("["), green("x"), white("")}},
        // Marks are matched byte for byte, whatever their length.
        {"x{{gHi}}y", "{{", "}}", {white("x"), green("Hi"), white("y")}},
        {"{{{gHi}}", "{{", "}}", {white("{"), green("Hi"), white("")}},
        {"Kill {r10} [gx]", "{", "}", {white("Kill "), red("10"), white(" [gx]")}},
        {"a*gb*c", "*", "*", {white("a"), green("b"), white("c")}},
        {"a.rb.c", ".", ".", {white("a"), red("b"), white("c")}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text + " " + c.open + " " + c.close);
        EXPECT_EQ(split({Value(c.text), Value(c.open), Value(c.close)}), c.segments);
    }
}

TEST_F(RichText, LongInputs) {
    std::string runs;
    for (int i = 0; i < 20000; ++i) runs += "[ga]";
    const std::vector<Values> segments = split({Value(runs), "[", "]"});
    ASSERT_EQ(segments.size(), 40000u);
    EXPECT_EQ(segments.front(), green("a"));
    EXPECT_EQ(segments[1], white(""));
    EXPECT_EQ(segments.back(), white(""));

    // Many opening marks and no closing one: the whole text stays one segment.
    const std::string unclosed(200000, '[');
    EXPECT_EQ(split({Value(unclosed + "g"), "[", "]"}), (std::vector<Values>{white(unclosed + "g")}));
    std::string letters;
    for (int i = 0; i < 100000; ++i) letters += "[g";
    EXPECT_EQ(split({Value(letters), "[", "]"}), (std::vector<Values>{white(letters)}));
}

TEST_F(RichText, SegmentsStayUntilTheNextSplitAndOtherIndexesGiveWhite) {
    EXPECT_EQ(layer.call("g_get_rich_string_data", {1}), white(""));
    EXPECT_EQ(layer.call("g_init_rich_string_count", {"Kill [r10] wolves", "[", "]"}), (Values{3}));
    for (const Value& index : {Value(0), Value(4), Value(1.5), Value("2"), Value(), Value(-1)})
        EXPECT_EQ(layer.call("g_get_rich_string_data", {index}), white("")) << literal_text(index);
    EXPECT_EQ(layer.call("g_get_rich_string_data", {2}), red("10"));
    EXPECT_EQ(layer.call("g_get_rich_string_data", {2}), red("10"));

    // A later split replaces the segments; a number is split as its decimal text.
    EXPECT_EQ(layer.call("g_init_rich_string_count", {12, "[", "]"}), (Values{1}));
    EXPECT_EQ(layer.call("g_get_rich_string_data", {1}), white("12"));
    EXPECT_EQ(layer.call("g_get_rich_string_data", {2}), white(""));
    EXPECT_EQ(layer.call("g_init_rich_string_count", {}), (Values{1}));
    EXPECT_EQ(layer.call("g_get_rich_string_data", {1}), white(""));

    // A reload of the logic modules starts the buffer empty.
    layer.call("g_init_rich_string_count", {"[rx]", "[", "]"});
    layer.call("reload_client_data");
    EXPECT_EQ(layer.call("g_get_rich_string_data", {1}), white(""));
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST(RichTextRun, SplitAndFetchThroughTheRunCommand) {
    const auto [status, out] = run_executable({"--content", shipped_content().string(), "run"},
                                              "call g_init_rich_string_count \"Kill [r10] wolves\" \"[\" \"]\"\n"
                                              "call g_get_rich_string_data 2\n");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("=> 3\n=> \"10\"\t255\t0\t0\n"), std::string::npos) << out;
}

}  // namespace
