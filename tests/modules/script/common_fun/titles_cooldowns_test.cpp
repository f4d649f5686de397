// Head-title, cool-down and constant queries of script/common_fun.
#include <gtest/gtest.h>

#include <string>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Runs the head-title, cool-down and constant queries against small tables and compares both their
// results and the lines they log. Each case gives a query, its arguments, the expected results and
// the expected lines, so an empty last list means that the query must stay silent. The second test
// repeats some queries with the tables missing or of another kind, where defaults must come back.
// Title row 2 is empty on purpose: it is a known id without fields, unlike id 9, which has no row.
constexpr std::string_view kRows = R"(
gdHeadTitle = {
	{
		desc = "D", ispicture = 1, priority = 6,
		title = {"t1", "t2", "t3", "t4", "t5", "t6"},
		showtitle = {"s1.png", "s2.png", "s3.png", "s4.png", "s5.png", "s6.png"},
		geneid = {501, 502, 503, 504, 505, 506},
		attrstring = {"a1", "a2"},
	},
	{},
}
gdEnhanceAttribute = {{}, {}, {}}
gdCoolDownData = {[1] = {cleangold = 20}, [2] = {}}
gdGame = {maxlevel = 80, [1] = "first"}
)";

// The title queries expect this line for an id without a row. A known row that lacks the field
// gives the default and no line.
const std::string kNoTitle = "g_get_head_names_data, unknown id:\t";

using TitleCoolDownQueries = QueryTest;

// Job 2 with gender 1 reads slot 2 x (2 - 1) + 1 = 3, which gives "t3" and 503. Job 4 with gender
// 1 would be slot 7 of six and gives the default. Numbers passed as text match nothing: id "1" is
// unknown, and job "2" gives an empty title. The cool-down cost is 0 without a line, both for a
// row without cleangold and for a missing row.
TEST_F(TitleCoolDownQueries, EveryQueryGivesItsResultsDefaultsAndLines) {
    // The rows go in before the cases are listed, since row("gdHeadTitle", 1) takes its expected
    // value from them.
    use_rows(kRows);
    run({
        {"g_get_head_names_data", {1}, {row("gdHeadTitle", 1)}, {}},
        {"g_get_head_names_data", {9}, {0}, {kNoTitle + "9"}},
        {"g_get_head_names_data", {"1"}, {0}, {kNoTitle + "1"}},
        {"g_get_head_names_int_data", {1, "priority"}, {6}, {}},
        {"g_get_head_names_int_data", {1, "none"}, {0}, {}},
        {"g_get_head_names_int_data", {1}, {0}, {}},
        {"g_get_head_names_int_data", {9, "priority"}, {0}, {kNoTitle + "9"}},
        {"g_get_head_names_str_data", {1, "desc"}, {"D"}, {}},
        {"g_get_head_names_str_data", {2, "desc"}, {""}, {}},
        {"g_get_head_names_str_data", {9, "desc"}, {""}, {kNoTitle + "9"}},

        // Slot 2 x (job - 1) + gender.
        {"g_get_head_names_title", {1, 1, 1}, {"t1"}, {}},
        {"g_get_head_names_title", {1, 1, 2}, {"t2"}, {}},
        {"g_get_head_names_title", {1, 2, 1}, {"t3"}, {}},
        {"g_get_head_names_title", {1, 3, 2}, {"t6"}, {}},
        {"g_get_head_names_title", {1, 4, 1}, {""}, {}},
        {"g_get_head_names_title", {1, "2", 1}, {""}, {}},
        {"g_get_head_names_title", {1, 2}, {""}, {}},
        {"g_get_head_names_title", {2, 1, 1}, {""}, {}},
        {"g_get_head_names_title", {9, 2, 1}, {""}, {kNoTitle + "9"}},
        {"g_get_head_names_show_title", {1, 2, 2}, {"s4.png"}, {}},
        {"g_get_head_names_show_title", {9, 2, 2}, {""}, {kNoTitle + "9"}},
        {"g_get_head_names_geneid", {1, 2, 1}, {503}, {}},
        {"g_get_head_names_geneid", {2, 2, 1}, {0}, {}},
        {"g_get_head_names_geneid", {9, 2, 1}, {0}, {kNoTitle + "9"}},

        {"g_get_head_names_attrstring", {1, 2}, {"a2"}, {}},
        {"g_get_head_names_attrstring", {1, 3}, {""}, {}},
        {"g_get_head_names_attrstring", {2, 1}, {""}, {}},
        {"g_get_head_names_attrstring", {9, 1}, {""}, {kNoTitle + "9"}},
        {"g_get_head_names_add_prop_count", {1}, {2}, {}},
        {"g_get_head_names_add_prop_count", {2}, {0}, {}},
        {"g_get_head_names_add_prop_count", {9}, {0}, {kNoTitle + "9"}},
        {"g_get_head_names_count", {}, {2}, {}},

        {"g_get_enhance_attribute_size", {}, {3}, {}},
        {"g_get_clear_cd_cost", {1}, {20}, {}},
        {"g_get_clear_cd_cost", {2}, {0}, {}},
        {"g_get_clear_cd_cost", {3}, {0}, {}},
        {"g_get_clear_cd_cost", {"1"}, {0}, {}},
        {"g_get_global_game_data", {"maxlevel"}, {80}, {}},
        {"g_get_global_game_data", {1}, {"first"}, {}},
        {"g_get_global_game_data", {"none"}, {0}, {}},
        {"g_get_global_game_data", {}, {0}, {}},
    });
}

// The host's cool-down table may be absent or of another kind: no cool-downs, and no error.
TEST_F(TitleCoolDownQueries, TablesThatAreNotThereGiveDefaults) {
    for (const char* rows : {"gdCoolDownData = nil", "gdCoolDownData = 5"}) {
        // Names the cool-down setting in a failure, as both passes run the same cases.
        SCOPED_TRACE(rows);
        // The text "x" has a length of 1, so the expected size of 0 shows that only a table is
        // counted.
        use_rows(std::string(rows) + " gdHeadTitle = nil gdEnhanceAttribute = \"x\" gdGame = nil");
        // The count of titles is silent without the table, but a lookup by id still logs the
        // unknown id.
        run({
            {"g_get_clear_cd_cost", {1}, {0}, {}},
            {"g_get_head_names_count", {}, {0}, {}},
            {"g_get_enhance_attribute_size", {}, {0}, {}},
            {"g_get_global_game_data", {"maxlevel"}, {0}, {}},
            {"g_get_head_names_title", {1, 1, 1}, {""}, {kNoTitle + "1"}},
        });
    }
}

}  // namespace
