// Random names and tips, the word filter and the account-name check of script/common_fun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pinned_layer.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

constexpr std::string_view kRows = R"(
text_info = {common_fun_1 = "Fam", common_fun_2 = "Giv"}
gdNames = {nameA = {"Lý", "Trần"}, nameB = {"Long", "Phong", "Hùng"}, nameC = {"Lan"}}
gdRandomTips = {"[gOne] tip", "two", "three"}
gdFilter = {"GM", "", "quản trị", "ad*min", "g.m", 5, "đéo"}
)";

using NameAndWordQueries = PinnedQueryTest;

struct DrawCase {
    std::string rows;  // module text run over kRows first ("" for none)
    std::string function;
    Values args;
    std::vector<double> draws;  // every draw the call must take, in order
    Values results;
};

TEST_F(NameAndWordQueries, NamesAndTipsTakeTheScriptedDraws) {
    const std::vector<DrawCase> cases = {
        // Family name first, then the given name: of nameB for gender 1, of nameC for any other.
        {"", "cb_get_random_name", {1}, {pick(2, 2), pick(3, 3)}, {"TrầnHùng"}},
        {"", "cb_get_random_name", {1}, {0.0, 0.0}, {"LýLong"}},
        {"", "cb_get_random_name", {1}, {0.999999, 0.999999}, {"TrầnHùng"}},
        {"", "cb_get_random_name", {2}, {pick(1, 2), pick(1, 1)}, {"LýLan"}},
        {"", "cb_get_random_name", {0}, {pick(2, 2), pick(1, 1)}, {"TrầnLan"}},
        {"", "cb_get_random_name", {"1"}, {pick(2, 2), pick(1, 1)}, {"TrầnLan"}},
        {"", "cb_get_random_name", {}, {pick(1, 2), pick(1, 1)}, {"LýLan"}},
        // An empty list draws nothing and gives the text of its part.
        {R"(gdNames.nameB = {})", "cb_get_random_name", {1}, {pick(1, 2)}, {"LýGiv"}},
        {R"(gdNames.nameA = {})", "cb_get_random_name", {2}, {pick(1, 1)}, {"FamLan"}},
        {R"(gdNames.nameC = nil)", "cb_get_random_name", {2}, {pick(2, 2)}, {"TrầnGiv"}},
        {R"(gdNames = "none")", "cb_get_random_name", {1}, {}, {"FamGiv"}},
        {R"(gdNames.nameA = {"Mạc"})", "cb_get_random_name", {1}, {0.7, pick(2, 3)}, {"MạcPhong"}},
        {R"(gdNames.nameA = {[2] = "Lý"})", "cb_get_random_name", {2}, {pick(1, 1)}, {"FamLan"}},

        // Tips come with their colour markup; an empty list gives "".
        {"", "g_get_random_tips", {}, {pick(1, 3)}, {"[gOne] tip"}},
        {"", "g_get_random_tips", {}, {pick(3, 3)}, {"three"}},
        {R"(gdRandomTips = {})", "g_get_random_tips", {}, {}, {""}},
        {R"(gdRandomTips = nil)", "g_get_random_tips", {}, {}, {""}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.rows + " | " + c.function + " " + (c.args.empty() ? "" : literal_text(c.args[0])));
        use_rows(kRows);
        if (!c.rows.empty()) use_rows(c.rows);
        script(c.draws);
        EXPECT_EQ(layer.call(c.function, c.args), c.results);
        EXPECT_EQ(drawn, c.draws.size());
        EXPECT_TRUE(layer.host.lines.empty());
    }
}

TEST_F(NameAndWordQueries, FilterMatchesBytesAsTheyStand) {
    use_rows(kRows);
    const std::string decomposed = "qua\xCC\x89n tri\xCC\xA3";  // "quản trị" with combining marks
    std::vector<QueryCase> cases;
    const auto permit = [&](const Value& text, bool permitted) {
        cases.push_back({"g_get_string_permit", {text}, {text, permitted}, {}});
    };
    permit("", true);
    permit("xin chào", true);
    permit("GM", false);
    permit("toiGMday", false);             // inside a longer word
    permit("gm", true);                    // another letter case, which the list lacks
    permit("Gm", true);
    permit("quản trị viên", false);
    permit("QUẢN TRỊ", true);
    permit("quan tri", true);              // without diacritics, which the list lacks
    permit(decomposed, true);              // no normalisation
    permit("ad*min", false);               // the asterisk stands for itself
    permit("xad*miny", false);
    permit("admin", true);
    permit("ad-min", true);
    permit("g.m", false);                  // so does the full stop
    permit("gxm", true);
    permit("a5b", true);                   // an entry that is not a text is passed over
    permit("abc", true);                   // and so is the empty entry
    permit("GM và đéo", false);
    permit("đéo", false);
    permit("ĐÉO", true);
    cases.push_back({"g_get_string_permit", {}, {Value(), true}, {}});
    cases.push_back({"g_get_string_permit", {12}, {12, true}, {}});
    run(cases);

    use_rows(R"(gdFilter = nil)");
    run({{"g_get_string_permit", {"GM"}, {"GM", true}, {}}});
    use_rows(R"(gdFilter = {"GM", [3] = "đéo"})");  // entries after a gap are not in the list
    run({{"g_get_string_permit", {"đéo"}, {"đéo", true}, {}}, {"g_get_string_permit", {"GM"}, {"GM", false}, {}}});
}

TEST_F(NameAndWordQueries, AccountNamesTakeAsciiLettersDigitsAndFiveSigns) {
    const std::vector<std::pair<Value, int>> names = {
        {"hero", 1},       {"Hero2015", 1},  {"a.b%c+d-e@f", 1}, {"@", 1},        {"9", 1},
        {"", 0},           {"a b", 0},       {" hero", 0},       {"tên", 0},      {"hero_1", 0},
        {"hero!", 0},      {"a\tb", 0},      {"a/b", 0},         {"x\x7f", 0},    {"Trần", 0},
        {Value(), 0},      {12345, 0},       {Value(true), 0},
    };
    std::vector<QueryCase> cases;
    for (const auto& [name, allowed] : names) cases.push_back({"g_check_username", {name}, {allowed}, {}});
    cases.push_back({"g_check_username", {}, {0}, {}});
    run(cases);
}

}  // namespace
