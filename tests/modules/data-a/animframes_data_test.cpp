// The frame counts of "data-a/animframes_data": the frame counter form and the redirections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

// Checks the frame counts twice: first as raw file text, one tab-indented "name=count," row per
// line in ascending name order, then through a started layer whose "animframes" table must hold
// the same rows. The rows parsed from the text are the expected values for the table, so a broken
// format ends the test before the comparison. The second test builds a set of mount names and
// expects AsyncFileRedirection to send each "_1" sheet to its "_2" sheet and to hold no other
// entry.
TEST(FrameCounts, FileInTheFrameCounterForm) {
    const std::string text = read_file(shipped_content() / "data-a/animframes_data.tbl");
    const std::vector<std::string> lines = split_lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "animframes = {");
    std::vector<std::pair<std::string, int>> rows;
    std::size_t n = 1;
    for (; n < lines.size() && lines[n] != "}"; ++n) {
        const std::string& line = lines[n];
        ASSERT_TRUE(line.size() > 3 && line[0] == '\t' && line.back() == ',') << line;
        const std::size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        // For "\ta_000_0=20," eq is 8 and the size 12, so two characters are taken from position
        // 9: "20", without the comma.
        const std::string count = line.substr(eq + 1, line.size() - eq - 2);
        ASSERT_FALSE(count.empty()) << line;
        // std::stoi would accept a leading blank or sign and ignore trailing text, so digits are
        // checked first.
        for (char ch : count) ASSERT_TRUE(ch >= '0' && ch <= '9') << line;
        rows.emplace_back(line.substr(1, eq - 1), std::stoi(count));
    }
    ASSERT_LT(n, lines.size());
    EXPECT_EQ(lines[n], "}");
    ASSERT_FALSE(rows.empty());
    // Strictly ascending order also rules out a repeated name, which the table could not hold
    // twice.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].first, rows[i].first) << rows[i].first;

    Layer layer;
    layer.start();
    const Value frames = layer.get("animframes");
    ASSERT_TRUE(frames.is_table());
    EXPECT_EQ(frames.table()->size(), rows.size());
    for (const auto& [name, count] : rows) {
        EXPECT_EQ(frames.table()->get(std::string_view(name)), Value(count)) << name;
        // Figure sheets: letter, "_", three digits, "_", action digit; idle and die 20 images, the rest 30.
        if (name.size() == 7 && name[1] == '_' && name[5] == '_') {
            const char action = name[6];
            EXPECT_EQ(count, action == '0' || action == '7' ? 20 : 30) << name;
        }
    }
    const std::vector<std::pair<const char*, int>> named = {
        {"a_000_0", 20},    {"c_016_7", 20},    {"anim_click", 7},  {"anim_sel_role", 8}, {"anim_ds_nan", 8},
        {"anim_ds_nv", 8},  {"anim_fs_nan", 8}, {"anim_fs_nv", 8},  {"anim_zs_nan", 8},   {"anim_zs_nv", 8}};
    for (const auto& [name, count] : named) EXPECT_EQ(frames.table()->get(name), Value(count)) << name;
}

TEST(FrameCounts, MountWalkSheetsRedirectToRunSheets) {
    Layer layer;
    layer.start();
    const Value redirect = layer.get("AsyncFileRedirection");
    ASSERT_TRUE(redirect.is_table());
    std::set<std::string> mounts;
    // Two kinds times eleven numbers give 22 names; the two single mounts below make 24.
    for (const char* kind : {"zb_", "zh_"})
        for (const char* n : {"003", "004", "005", "008", "009", "011", "012", "013", "014", "015", "016"})
            mounts.insert(std::string(kind) + n);
    mounts.insert("zf_001");
    mounts.insert("zm_002");
    ASSERT_EQ(mounts.size(), 24u);
    EXPECT_EQ(redirect.table()->size(), 24u);
    for (const std::string& m : mounts)
        EXPECT_EQ(redirect.table()->get(std::string_view("data-a/animation/horse/" + m + "_1")), Value("data-a/animation/horse/" + m + "_2"))
            << m;
}
