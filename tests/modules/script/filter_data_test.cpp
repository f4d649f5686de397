// The banned-word list of script/filter_data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "list_module.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using ShippedFilter = ShippedSuite;

std::set<std::string> shipped_entries(const Value& list) {
    std::set<std::string> out;
    for (std::size_t i = 1; i <= length(list); ++i) {
        const Value entry = list.table()->get(static_cast<double>(i));
        EXPECT_TRUE(entry.is_text() && !entry.text().empty()) << i;
        out.insert(entry.str());
    }
    return out;
}

// A banned phrase of two words in lower case, written apart, is also banned written together and split
// by each of the other six signs.
TEST_F(ShippedFilter, PhrasesAreSpelledWithEverySeparator) {
    const Value list = g("gdFilter");
    const std::set<std::string> banned = shipped_entries(list);
    int phrases = 0;
    for (const std::string& entry : banned) {
        const std::size_t blank = entry.find(' ');
        if (blank == std::string::npos || entry.find(' ', blank + 1) != std::string::npos) continue;
        const std::string first = entry.substr(0, blank);
        const std::string second = entry.substr(blank + 1);
        const bool lower = (first[0] >= 'a' && first[0] <= 'z') || first.rfind("\xC4\x91", 0) == 0;  // or "đ"
        if (!lower) continue;  // the title and upper case spellings are written apart and together only
        ++phrases;
        for (const char* sign : {"", "-", "_", "*", ",", ".", "~"})
            EXPECT_EQ(banned.count(first + sign + second), 1u) << first << sign << second;
    }
    EXPECT_GE(phrases, 10);
}

// What the shipped list refuses: every rule of the filter at work.
TEST_F(ShippedFilter, RefusesItsWordsInTheirSpellings) {
    const struct {
        const char* text;
        bool permitted;
    } cases[] = {
        {"", true},
        {"Chào mừng các bạn đến với bang hội", true},
        {"quản lý kho đồ", true},
        {"gmail", true},
        {"GM", false},
        {"[GM]NguyễnLong", false},
        {"toilaAdminday", false},
        {"quản trị", false},
        {"Quản Trị", false},
        {"QUẢN TRỊ", false},
        {"quan tri", false},
        {"quantri", false},
        {"quan.tri", false},
        {"quan*tri", false},
        {"quan~tri", false},
        {"Hệ Thống thông báo", false},
        {"kiem_thu", false},
        {"TESTER01", false},
        {"đéo", false},
        {"dit,me", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer->call("g_get_string_permit", {c.text}), (Values{c.text, c.permitted})) << c.text;
}

TEST(FilterData, AReloadAssignsTheListWhole) { expect_reload_replaces_whole("script/filter_data", "gdFilter"); }

}  // namespace
