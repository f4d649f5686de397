// The history lines and single-recharge prizes of script/activity_func: the arena and treasure-hunt
// lines over captions of the test's own, the prizes by position with their miss lines, and the
// shipped prize list.
#include <gtest/gtest.h>

#include "../common_fun/query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Checks the text lines built for arena and treasure history and the getters that read
// single-recharge prizes by position. The captions and rows here are short, so the expected lines
// show which piece comes from where, and the second prize is an empty row that tells a missing
// field from a missing row. The last tests leave these rows out and work on the shipped data, one
// of them through the executable.
constexpr std::string_view kRows = R"rows(
text_info = {
	activity_func_39 = "New:", activity_func_40 = " challenged you", activity_func_41 = "You challenged ",
	activity_func_42 = ", lost", activity_func_43 = ", won", activity_func_44 = " found ", activity_func_45 = " reborn]",
}
gdItems = {[10] = {name = "Sword"}}
gdSingalRecharge = {
	{recharge = 10, sid = 30001, obtain = "Pay 1000", desc = "A blade", property = "Attack: 1-2"},
	{},
}
)rows";

// Loads no rows of its own, so a test that does not call use_rows sees the shipped tables.
struct HistoryAndPrizes : QueryTest {};

// The last argument picks the ending: 0 gives ", lost", while 1 and 3 both give ", won". A number
// as the name is written out, and an absent name leaves just the colour letter in the brackets.
TEST_F(HistoryAndPrizes, ArenaLines) {
    use_rows(kRows);
    run({
        {"activity_get_arena_record", {0, "A", 0, 1}, {"[gA] challenged you, won"}, {}},
        {"activity_get_arena_record", {1, "A", 1, 0}, {"New:You challenged [gA], lost"}, {}},
        {"activity_get_arena_record", {2, "B", 5, 3}, {"New:You challenged [gB], won"}, {}},
        {"activity_get_arena_record", {0, 12, 0, 0}, {"[g12] challenged you, lost"}, {}},
        {"activity_get_arena_record", {0, Value(), 0, 0}, {"[g] challenged you, lost"}, {}},
    });
}

// The third and fourth arguments show up only when above zero, so -1 prints the same as 0. The
// reborn part takes its closing bracket from the caption, which ends in "]". An unknown item still
// gives a full line with an empty name, plus the error of the item lookup.
TEST_F(HistoryAndPrizes, TreasureLines) {
    use_rows(kRows);
    run({
        {"activity_get_treasure_record", {"A", 10, 5, 0}, {"[bA] found [ySword +5]"}, {}},
        {"activity_get_treasure_record", {"A", 10, 0, 2}, {"[bA] found [r2 reborn][ySword]"}, {}},
        {"activity_get_treasure_record", {"A", 10, 3, 1}, {"[bA] found [r1 reborn][ySword +3]"}, {}},
        {"activity_get_treasure_record", {"A", 10, -1, -1}, {"[bA] found [ySword]"}, {}},
        {"activity_get_treasure_record", {"A", 99, 0, 0}, {"[bA] found [y]"}, {"cb_get_item_data, unknown sid:\t99"}},
    });
}

// Position 2 exists but is empty, so it gives 0 or an empty text without a line. Positions 3 and
// 0, the text "1" and an absent position have no row and are logged. The id getter's line says
// indexID and the others say wingID.
TEST_F(HistoryAndPrizes, PrizesByPosition) {
    use_rows(kRows);
    run({
        {"get_single_recharge_table_length", {}, {2}, {}},
        {"get_single_recharge_article_id", {1}, {30001}, {}},
        {"get_single_recharge_article_id", {2}, {0}, {}},
        {"get_single_recharge_article_id", {3}, {0}, {"get_single_recharge_article_id,unknown indexID:\t3"}},
        {"get_single_recharge_label_data", {1}, {"Pay 1000"}, {}},
        {"get_single_recharge_label_data", {2}, {""}, {}},
        {"get_single_recharge_label_data", {0}, {""}, {"get_single_recharge_label_data,unknown wingID:\t0"}},
        {"get_single_recharge_label_desc", {1}, {"A blade"}, {}},
        {"get_single_recharge_label_desc", {"1"}, {""}, {"get_single_recharge_label_desc,unknown wingID:\t1"}},
        {"get_single_recharge_label_property", {1}, {"Attack: 1-2"}, {}},
        {"get_single_recharge_label_property", {}, {""}, {"get_single_recharge_label_property,unknown wingID:\tnil"}},
    });
    // With the list itself absent the length is 0, and nothing is logged.
    use_rows("gdSingalRecharge = nil");
    run({{"get_single_recharge_table_length", {}, {0}, {}}});
}

// The shipped list has seven prizes; position 8 is a miss.
TEST_F(HistoryAndPrizes, ShippedPrizes) {
    run({
        {"get_single_recharge_table_length", {}, {7}, {}},
        {"get_single_recharge_article_id", {8}, {0}, {"get_single_recharge_article_id,unknown indexID:\t8"}},
    });
    // Drops the line of the miss at position 8, so that the check at the end finds only errors
    // raised from here on.
    layer.host.clear();
    for (double at = 1; at <= 7; ++at) {
        const Value sid = arg(layer.call("get_single_recharge_article_id", {at}), 0);
        // Each prize must name an item that the item table knows.
        EXPECT_FALSE(arg(layer.call("cb_get_item_data", {sid}), 0).is_nil()) << literal_text(sid);
        for (const char* getter : {"get_single_recharge_label_data", "get_single_recharge_label_desc",
                                   "get_single_recharge_label_property"})
            EXPECT_FALSE(plain_text(arg(layer.call(getter, {at}), 0)).empty()) << getter << " " << at;
    }
    // Together these three calls use all seven captions: a new challenge won, an old one lost, and
    // a find with a reborn count.
    layer.call("activity_get_arena_record", {1, "A", 1, 1});
    layer.call("activity_get_arena_record", {0, "A", 0, 0});
    layer.call("activity_get_treasure_record", {"A", 1, 1, 1});
    EXPECT_EQ(layer.host.lines_with("error: "), std::vector<std::string>{});
}

// The host's view of a hit and a miss through the executable: a position, and no result at all.
TEST(ActivityPanelExecutable, PositionOnAHitAndAMiss) {
    // The three answers must follow each other directly: a position, a bare arrow for no result at
    // all, then the error line ahead of its 0. An unknown view does not change the exit status.
    const auto [status, out] = run_executable({"run"}, "call activity_get_activity_index 2 10\n"
                                                       "call activity_get_activity_index 2 99\n"
                                                       "call activity_get_activity_index 9 10\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("=> 1\n=>\nerror: activity_get_activity_index, unknown viewType:\t9\n=> 0\n"), std::string::npos)
        << out;
}

}  // namespace
