// The table walkers of parse_prop: results and result counts on hits and misses, the lines they print
// or log, and the key feed through the host's setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// One row of a test table: the call to make and everything it may leave behind. A row that leaves
// out console or errors still expects something, namely that nothing was printed or logged,
// because check compares both lists as a whole.
struct Case {
    std::string walker;  // member of parse_prop
    Values args;
    // The full result list, so the number of results counts as well: {} is no result, {kNil} is
    // one nil, and {0, 0} is a pair.
    Values want;
    std::vector<std::string> console = {};  // printed lines
    std::vector<std::string> errors = {};   // lines logged through log.error
};

std::string describe(const Case& c) {
    std::string s = c.walker + "(";
    // The separator goes before each argument except the first, so a row reads like the script
    // call it makes.
    for (std::size_t i = 0; i < c.args.size(); ++i) s += (i ? ", " : "") + literal_text(c.args[i]);
    return s + ")";
}

// Runs one row against the layer. All comparisons are EXPECTs, so a mismatch is reported and the
// remaining rows still run.
void check(Layer& layer, const Case& c) {
    // The rows of a table all fail on the same source lines, so this trace is what names the
    // failing row.
    SCOPED_TRACE(describe(c));
    // Must come before the call, otherwise lines from the previous row or from loading would be
    // counted against this one.
    layer.host.clear();
    const Values got = layer.call("parse_prop." + c.walker, c.args);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(layer.host.console, c.console);
    EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
}

// The line a walker prints on a miss. Many misses return zeros that a hit could return too, and
// then this line is the sole difference between them.
const std::vector<std::string> kNoData = {"no data"};
// The line get_prop_size prints with its count. It is missing when the first argument names no
// table, see MissingTableGivesEachMissResult.
const std::vector<std::string> kSizeEnd = {"get_prop_end:"};
// A default-made Value is nil. It stands both for a nil argument and for a result that is present
// but nil.
const Value kNil;

// Small tables of the tests' own, loaded beside the walkers without the rest of the content.
constexpr std::string_view kFixture = R"(
walk = {
	[1] = {id = 11, zero = 0, empty = "", off = false,
		list = {{id = 5, posx = 1, posy = 2}, {id = 6, posx = 3, posy = 4}},
		attr = {[2] = {data = 9, type = 3}, [4] = {max = 4, min = 0, type = 7}, [3] = false},
		sub = {{a = "A", b = "B"}, x = {a = "XA"}},
		pet = {anim = "p", n = 3}},
	[3] = {id = 33, list = {{id = 7, posx = 70, posy = 71}, {id = 5, posx = 50, posy = 51}}},
	[5] = false,
	["2"] = {id = 22, list = {{id = 8, posx = 80, posy = 81}}},
}
merge = {[10] = {{count = 2, id = 1}, {count = 0, id = 0}}}
npc = {
	[1] = {f = {[4] = {caption = "only at four", nfunc = 2, ntype = 1}}},
	[2] = {f = {{caption = "a", nfunc = 1, ntype = 1}, {caption = "b", nfunc = 1, ntype = 2}, [4] = {caption = "past the border", nfunc = 3, ntype = 1}}},
	[3] = {f = {[21] = {caption = "past twenty", nfunc = 1, ntype = 1}}},
}
types = {[1] = {{sid = 100}, {sid = 200}, {sid = 300}}}
recipes = {[100] = {{id = 0}, {id = 7}}, [200] = {{id = 7}, {id = 8}}}
near = {
	[1] = {{id = 1, posx = 1, posy = 0}, {id = 2, posx = 0, posy = 0}, {id = 1, posx = 3, posy = 0}},
	[2] = {{id = 1, posx = 3, posy = 4}, {id = 1, posx = 4, posy = 3}},
}
keyed = {[2] = "b", x = 1, [1] = "a", [10] = false}
gdItems = {[1] = {req_level = 40, suite_id = 0}, [2] = {req_level = 41, suite_id = 0}, [3] = {req_level = 40, suite_id = 3}, [4] = {req_level = 99, suite_id = 0}}
gdSpiderParts = {{maxlvl = 40, minlvl = 35, reqcnt = 1}, {maxlvl = 46, minlvl = 41, reqcnt = 2}}
gdSpiderPackages = {{maxlvl = 40, minlvl = 40, reqcnt = 3}}
)";

// Builds a new layer over the small tables for each test, so a test here may replace globals
// without putting them back.
class WalkerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        content.write("data/walk", kFixture);
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->load("data/walk");
        layer->rt->load("script/parse_prop");
        // Placed after the module is loaded, in the module's own table, which is where startSetId
        // looks the setters up.
        place_recorders(*layer->rt, layer->host, {"parse_prop.setId", "parse_prop.setIdEnd"});
    }
    // The rows share one layer. check clears the host between them, but a global changed earlier
    // in the test stays changed.
    void check_all(const std::vector<Case>& cases) {
        for (const Case& c : cases) check(*layer, c);
    }
    // Declared before layer so that it is destroyed after it: the layer is made over this
    // directory, and members go in reverse order.
    TempContent content;
    std::unique_ptr<Layer> layer;
};

// Runs the same kind of rows over the full content. The layer is a static member here, so a change
// to a table outlives the test that made it and has to be undone by that test.
class WalkerShipped : public ShippedSuite {
protected:
    void SetUp() override {
        // Placed again before each test, so a setter replaced by one test does not reach the next.
        place_recorders(*layer->rt, layer->host, {"parse_prop.setId", "parse_prop.setIdEnd"});
    }
    static void check_all(const std::vector<Case>& cases) {
        for (const Case& c : cases) check(*layer, c);
    }
};

}  // namespace

// Hits and misses of the walkers that follow a fixed path. Keys match by type: "1" misses record
// 1, while "2" finds the record stored under that text. A stored false reads as 0, like a miss.
// The walkers differ when the entry is found but the last field is not: get_sub_prop and
// get_prop_merge give 0, while get_prop_subprop, get_prop_pet and get_prop_tips give nil.
// get_prop_pet also gives one result on a hit but two zeros on a miss.
TEST_F(WalkerFixture, PathWalkers) {
    check_all({
        {"get_prop", {"walk", 1, "empty"}, {""}},
        {"get_prop", {"walk", 1, "zero"}, {0}},
        {"get_prop", {"walk", 1, "off"}, {0}},
        {"get_prop", {"walk", "1", "id"}, {0}},
        {"get_prop", {"walk", "2", "id"}, {22}},
        {"get_prop", {"walk", 1, "id", "x"}, {0}},
        {"get_prop", {"walk", 1, kNil}, {0}},
        {"get_prop_by_key", {"walk", 7}, {kNil}},
        {"get_sub_prop", {"walk", 1, "sub", 1, "a"}, {"A"}},
        {"get_sub_prop", {"walk", 1, "sub", "x", "a"}, {"XA"}},
        {"get_sub_prop", {"walk", 1, "sub", 1, "c"}, {0}},
        {"get_sub_prop", {"walk", 1, "sub", 2, "a"}, {0}, kNoData},
        {"get_sub_prop", {"walk", 1, "nosub", 1, "a"}, {0}, kNoData},
        {"get_sub_prop", {"walk", 7, "sub", 1, "a"}, {0}, kNoData},
        {"get_prop_merge", {"merge", 10, 1, "count"}, {2}},
        {"get_prop_merge", {"merge", 10, 2, "id"}, {0}},
        {"get_prop_merge", {"merge", 10, 2, "nokey"}, {0}},
        {"get_prop_merge", {"merge", 10, 3, "id"}, {0}, kNoData},
        {"get_prop_merge", {"merge", 11, 1, "id"}, {0}, kNoData},
        {"checkExist", {"walk", 1}, {1}},
        {"checkExist", {"walk", "2"}, {1}},
        {"checkExist", {"walk", 5}, {0}},
        {"checkExist", {"walk", 7}, {0}},
        {"get_prop_subprop", {"walk", 1, "list", 2, "posx", "posy"}, {3, 4}},
        {"get_prop_subprop", {"walk", 1, "list", 2, "posx", "nokey"}, {3, kNil}},
        {"get_prop_subprop", {"walk", 1, "list", 3, "posx", "posy"}, {0, 0}, kNoData},
        {"get_prop_pet", {"walk", 1, "pet", "n"}, {3}},
        {"get_prop_pet", {"walk", 1, "pet", "s"}, {kNil}},
        {"get_prop_pet", {"walk", 1, "nopet", "n"}, {0, 0}, kNoData},
        {"get_prop_tips", {"walk", 1, "sub", 1, "b"}, {"B"}},
        {"get_prop_tips", {"walk", 1, "sub", 1, "c"}, {kNil}},
        {"get_prop_tips", {"walk", 1, "sub", 2, "b"}, {0}, kNoData},
    });
    // Without keys the table itself comes back.
    const Values whole = layer->call("parse_prop.get_prop", {"walk"});
    // Fatal, because the next line reads the first result.
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].same_bits(layer->rt->global("walk")));
}

// Counts entries whose value is neither nil nor false; zero and the empty text do count. Record 1
// has eight fields, and leaving out off gives 7. A path that meets false or an absent key stops at
// the last table reached and counts that one, whereas a path that reaches a number gives 0.
TEST_F(WalkerFixture, SizeCountsPresentEntriesOfEveryKey) {
    check_all({
        {"get_prop_size", {"walk"}, {3}, kSizeEnd},             // [5] = false is not counted
        {"get_prop_size", {"walk", 1}, {7}, kSizeEnd},          // nor is off = false
        {"get_prop_size", {"walk", 1, "sub"}, {2}, kSizeEnd},   // a number key and a text key
        {"get_prop_size", {"walk", 1, "off"}, {7}, kSizeEnd},   // the walk ends at the record
        {"get_prop_size", {"walk", 1, "id"}, {0}, kSizeEnd},    // ends on a number
        {"get_prop_size", {"walk", 1, "id", "x"}, {0}, kSizeEnd},
    });
}

// The merge list has two entries, so positions 1 and 2 are the hits. The second entry holds zeros
// and returns the same pair as a miss, which is why the missing "no data" line matters there.
// Position 3, 0, 1.5, the text "1" and nil are all refused.
TEST_F(WalkerFixture, MergeEntryNeedsAWholePositionWithinTheList) {
    check_all({
        {"getProp_merge", {"merge", 10, 1, "id", "count"}, {1, 2}},
        {"getProp_merge", {"merge", 10, 2, "id", "count"}, {0, 0}},  // a hit: nothing printed
        {"getProp_merge", {"merge", 10, 2, "id", "nokey"}, {0, kNil}},
        {"getProp_merge", {"merge", 10, 3, "id", "count"}, {0, 0}, kNoData},
        {"getProp_merge", {"merge", 10, 0, "id", "count"}, {0, 0}, kNoData},
        {"getProp_merge", {"merge", 10, 1.5, "id", "count"}, {0, 0}, kNoData},
        {"getProp_merge", {"merge", 10, "1", "id", "count"}, {0, 0}, kNoData},
        {"getProp_merge", {"merge", 10, kNil, "id", "count"}, {0, 0}, kNoData},
        {"getProp_merge", {"merge", 11, 1, "id", "count"}, {0, 0}, kNoData},
    });
}

// The position counts present entries in key order and is not the key itself. In attr, position 1
// is key 2, and position 2 is key 4 because key 3 holds false; position 3 then finds nothing. An
// entry with data in place of min and max gives that value for both, so data = 9, type = 3 becomes
// 9, 9, 3.
TEST_F(WalkerFixture, ItemInfoCountsPresentEntriesAcrossGaps) {
    check_all({
        {"get_prop_ItemInfo", {"walk", 1, "attr", 1, "min", "max", "type"}, {9, 9, 3}},
        {"get_prop_ItemInfo", {"walk", 1, "attr", 2, "min", "max", "type"}, {0, 4, 7}},
        {"get_prop_ItemInfo", {"walk", 1, "attr", 3, "min", "max", "type"}, {0, 0, 0}, kNoData},
        {"get_prop_ItemInfo", {"walk", 1, "attr", "1", "min", "max", "type"}, {0, 0, 0}, kNoData},
        {"get_prop_ItemInfo", {"walk", 1, "noattr", 1, "min", "max", "type"}, {0, 0, 0}, kNoData},
    });
}

// Searches for a list member by its id, again with types kept apart, so "6" does not match 6.
// getProp_GhostMapID answers with the id field of the record and not its key: 11 for record 1. For
// getProp_Ghostpos, key 0 means a search over the records, while another key limits it to that
// record, so id 6 is missed in record 3 although record 1 has it.
TEST_F(WalkerFixture, MemberSearches) {
    check_all({
        {"check_monsterinmap", {"walk", 1, "list", 6}, {1}},
        {"check_monsterinmap", {"walk", 1, "list", "6"}, {0}},
        {"check_monsterinmap", {"walk", 1, "list", 7}, {0}},
        {"check_monsterinmap", {"walk", 9, "list", 6}, {0}},
        // Over positions 1 to the largest number key: record 1 before record 3; the text key "2"
        // and the false record 5 are not visited.
        {"getProp_GhostMapID", {"walk", 5, "list"}, {11}},
        {"getProp_GhostMapID", {"walk", 7, "list"}, {33}},
        {"getProp_GhostMapID", {"walk", 8, "list"}, {0}, kNoData},
        {"getProp_Ghostpos", {"walk", 0, 5, "list"}, {1, 2}},
        {"getProp_Ghostpos", {"walk", 3, 5, "list"}, {50, 51}},
        {"getProp_Ghostpos", {"walk", "2", 8, "list"}, {80, 81}},
        {"getProp_Ghostpos", {"walk", 0, 8, "list"}, {0, 0}, kNoData},
        {"getProp_Ghostpos", {"walk", 3, 6, "list"}, {0, 0}, kNoData},
    });
}

// The last two arguments are matched against ntype and then nfunc. The list of npc 1 has nothing
// at position 1, so its length is 0 and positions up to 20 are tried, which finds the entry at 4.
// The list of npc 2 has length 2, so its entry at 4 is not reached.
TEST_F(WalkerFixture, NpcFunctionScansTwentyPositionsOfAnEmptyList) {
    check_all({
        {"getProp_NPCfunc", {"npc", 1, "f", 1, 2}, {"only at four"}},
        {"getProp_NPCfunc", {"npc", 2, "f", 2, 1}, {"b"}},
        {"getProp_NPCfunc", {"npc", 2, "f", 1, 3}, {0}},  // past the list's first border
        {"getProp_NPCfunc", {"npc", 3, "f", 1, 1}, {0}},  // past position 20
        {"getProp_NPCfunc", {"npc", 9, "f", 1, 1}, {0}},
    });
}

// getProp_mergefindtgt goes through the sid values of a type in order and returns the first whose
// recipe contains the wanted id. Id 7 is in recipes 100 and 200, so 100 wins; 300 has no recipe
// and is passed over. Id 0 returns 0 even though recipe 100 contains an entry with that id.
// getProp_mergefindsrc looks at the sid values alone and returns a boolean.
TEST_F(WalkerFixture, MergeSearches) {
    check_all({
        {"getProp_mergefindtgt", {"types", 1, "recipes", 7}, {100}},
        {"getProp_mergefindtgt", {"types", 1, "recipes", 8}, {200}},
        {"getProp_mergefindtgt", {"types", 1, "recipes", 0}, {0}},
        {"getProp_mergefindtgt", {"types", 1, "recipes", 9}, {0}},
        {"getProp_mergefindtgt", {"types", 2, "recipes", 7}, {0}},
        {"getProp_mergefindtgt", {"types", 1, "norecipes", 7}, {0}},
        {"getProp_mergefindsrc", {"types", 1, 300}, {true}},
        {"getProp_mergefindsrc", {"types", 1, 7}, {false}},
        {"getProp_mergefindsrc", {"types", 2, 100}, {false}},
    });
}

// Picks reqcnt from the band that holds the item's req_level. Level 40 is the top of the band 35
// to 40 and gives 1, level 41 is the bottom of the next and gives 2. A suite_id other than 0
// switches to the package bands, where level 40 gives 3. Level 99 lies in no band and gives 0.
TEST_F(WalkerFixture, SpiderBandsIncludeBothBounds) {
    check_all({
        {"get_prop_spider", {1}, {1}},
        {"get_prop_spider", {2}, {2}},
        {"get_prop_spider", {3}, {3}},  // a suit piece: the package bands
        {"get_prop_spider", {4}, {0}},
        {"get_prop_spider", {99}, {0}},  // no record: level 0
    });
    // With no package bands at all, the result is still 0 but a line goes to the error log. The
    // empty braces in the row below are its console field, so nothing may be printed.
    layer->rt->set_global("gdSpiderPackages", Value(Table::make()));
    check(*layer, {"get_prop_spider", {3}, {0}, {}, {"allcnt = \t0"}});
}

// Among the entries of the wanted map, picks the one whose posx * posx + posy * posy lies closest
// to the last argument, in either direction. For 5, the points (1, 0) and (3, 0) have squares 1
// and 9, both 4 away, so the earlier one stays. For 6 they are 5 and 3 away, so (3, 0) wins. A hit
// at the origin equals a miss except for the printed line.
TEST_F(WalkerFixture, NearestPositionComparesSquaredMeasures) {
    check_all({
        {"getprop_getnearestPos", {"near", 1, 1, 5}, {1, 0}},  // measures 4 and -4: the first wins the tie
        {"getprop_getnearestPos", {"near", 1, 1, 6}, {3, 0}},  // 5 and -3
        {"getprop_getnearestPos", {"near", 1, 2, 6}, {0, 0}},  // map 2's entry, at the origin: a hit
        {"getprop_getnearestPos", {"near", 2, 1, 25}, {3, 4}}, // two exact matches
        {"getprop_getnearestPos", {"near", 1, 3, 6}, {0, 0}, kNoData},
        {"getprop_getnearestPos", {"near", 3, 1, 6}, {0, 0}, kNoData},
        {"getprop_getnearestPos", {"near", 1, 1, kNil}, {0, 0}, kNoData},
    });
}

// Keeps the shape of each miss when the first argument names no table: the number of results, and
// whether "no data" is printed. get_prop_by_key gives no result here, although an absent key in an
// existing table gives one nil.
TEST_F(WalkerFixture, MissingTableGivesEachMissResult) {
    const std::vector<Case> cases = {
        {"get_prop", {"nothing"}, {0}},
        {"get_prop_by_key", {"nothing", 1}, {}, kNoData},
        {"get_sub_prop", {"nothing", 1, "a", 1, "b"}, {0}, kNoData},
        {"get_prop_merge", {"nothing", 1, 1, "b"}, {0}, kNoData},
        {"checkExist", {"nothing", 1}, {0}},
        {"get_prop_size", {"nothing", 1}, {0}},
        {"get_prop_subprop", {"nothing", 1, "a", 1, "b", "c"}, {0, 0}, kNoData},
        {"get_prop_pet", {"nothing", 1, "a", "b"}, {0, 0}, kNoData},
        {"get_prop_tips", {"nothing", 1, "a", 1, "b"}, {0}, kNoData},
        {"getProp_merge", {"nothing", 1, 1, "a", "b"}, {0, 0}, kNoData},
        {"get_prop_ItemInfo", {"nothing", 1, "a", 1, "b", "c", "d"}, {0, 0, 0}, kNoData},
        {"check_monsterinmap", {"nothing", 1, "a", 1}, {0}},
        {"getProp_GhostMapID", {"nothing", 1, "a"}, {0}, kNoData},
        {"getProp_Ghostpos", {"nothing", 1, 1, "a"}, {0, 0}, kNoData},
        {"getProp_Ghostpos", {"nothing", 0, 1, "a"}, {0, 0}, kNoData},
        {"getProp_MapConnCount", {"nothing", 1}, {0}, kNoData},
        {"getProp_Map", {"nothing", 1, 1}, {0, 0, 0, 0, 0}, kNoData},
        {"getProp_mergefindtgt", {"nothing", 1, "nothing", 1}, {0}},
        {"getProp_mergefindsrc", {"nothing", 1, 1}, {false}},
        {"getProp_NPCfunc", {"nothing", 1, "a", 1, 1}, {0}},
        {"getprop_getnearestPos", {"nothing", 1, 1, 1}, {0, 0}, kNoData},
    };
    check_all(cases);
    // A global that is not a table names no table either.
    for (Case c : cases) {
        // The row is a copy made by the loop, so the shared list keeps its original names. The
        // first argument alone is swapped; the expected results stay the same.
        c.args[0] = Value("parse_prop_number");
        layer->rt->set_global("parse_prop_number", Value(7));
        check(*layer, c);
    }
}

// Number keys come first in ascending order, then the text key, whatever order the table was
// written in. Key 10 is fed although its value is false, unlike in the size count, since the feed
// is about keys.
TEST_F(WalkerFixture, KeyFeedEndsWithOneSetIdEnd) {
    layer->call("parse_prop.startSetId", {"keyed"});
    std::vector<Values> ids;
    for (const RecordedCall& c : layer->host.calls)
        if (c.name == "parse_prop.setId") ids.push_back(c.args);
    EXPECT_EQ(ids, (std::vector<Values>{{1}, {2}, {10}, {"x"}}));
    // Four keys and the closing call. Fatal, because the last element is read next.
    ASSERT_EQ(layer->host.calls.size(), 5u);
    EXPECT_EQ(layer->host.calls.back().name, "parse_prop.setIdEnd");
    EXPECT_TRUE(layer->host.calls.back().args.empty());

    // A missing table feeds no key but still sends the closing call, so a host waiting for
    // setIdEnd gets it in this case too.
    layer->host.clear();
    EXPECT_TRUE(layer->call("parse_prop.startSetId", {"nothing"}).empty());
    ASSERT_EQ(layer->host.calls.size(), 1u);
    EXPECT_EQ(layer->host.calls[0].name, "parse_prop.setIdEnd");
    EXPECT_TRUE(layer->host.console.empty());
}

TEST_F(WalkerFixture, KeyFeedReachesTheSetterPlacedNow) {
    // The setters are looked up in the module table on every call.
    layer->call("parse_prop.startSetId", {"merge"});
    // The setter placed below holds a reference to this local, while the layer lives on until the
    // fixture is torn down. The setter must therefore not be called after the test body ends.
    std::vector<std::string> later;
    place(*layer->rt, "parse_prop.setId", [&later](Runtime&, const Values& a) -> Values {
        later.push_back(plain_text(arg(a, 0)));
        return {};
    });
    layer->call("parse_prop.startSetId", {"merge"});
    EXPECT_EQ(later, std::vector<std::string>{"10"});
    ASSERT_EQ(layer->host.calls.size(), 3u);  // setId 10 and setIdEnd, then setIdEnd only
    EXPECT_EQ(layer->host.calls[2].name, "parse_prop.setIdEnd");
}

// The expected numbers come from the shipped tables and change with them. The 26 for an unknown
// field is the count of map 1's own entries, since the walk stops at the map record.
TEST_F(WalkerShipped, PathsAndSizesOverTheMaps) {
    check_all({
        {"get_prop", {"gdMaps", 1, "portals", 1, "tgty"}, {265}},
        {"get_prop", {"gdMaps", 1, "block"}, {0}},
        {"get_prop", {"gdMaps", 1, "name", "x"}, {0}},
        {"get_prop", {"gdNoSuchTable", 1}, {0}},
        {"get_prop_size", {"gdMaps", 1, "monsters"}, {7}, kSizeEnd},
        {"get_prop_size", {"gdMaps", 1, "npcs"}, {14}, kSizeEnd},
        {"get_prop_size", {"gdMaps", 1, "no_such_field"}, {26}, kSizeEnd},
    });
}

// Key 0 and key 1 lead getProp_Ghostpos to the same npc, and getProp_GhostMapID confirms that it
// is found on map 1. The logged lines of getProp_Map tell the misses apart: an absent portal on a
// known map logs two lines, an absent map only the second.
TEST_F(WalkerShipped, SearchesOverTheMaps) {
    check_all({
        {"check_monsterinmap", {"gdMaps", 1, "monsters", 2}, {1}},
        {"check_monsterinmap", {"gdMaps", 1, "monsters", 2}, {1}},
        {"check_monsterinmap", {"gdMaps", 1, "monsters", 6}, {0}},
        {"check_monsterinmap", {"gdMaps", 1, "monsters", "2"}, {0}},
        {"getProp_Ghostpos", {"gdMaps", 1, 3, "monsters"}, {35, 35}},
        {"getProp_Ghostpos", {"gdMaps", 1, 100, "npcs"}, {65, 52}},
        {"getProp_Ghostpos", {"gdMaps", 0, 100, "npcs"}, {65, 52}},
        {"getProp_GhostMapID", {"gdMaps", 100, "npcs"}, {1}},
        {"getProp_MapConnCount", {"gdMaps", 1}, {1}},
        {"getProp_MapConnCount", {"gdMaps", 99999}, {0}, kNoData, {"no unit count"}},
        {"getProp_Map", {"gdMaps", 1, 1}, {2, 74, 15, 103, 265}},
        {"getProp_Map", {"gdMaps", 1, 2}, {0, 0, 0, 0, 0}, kNoData, {"no portals data", "no unit data"}},
        {"getProp_Map", {"gdMaps", 99999, 1}, {0, 0, 0, 0, 0}, kNoData, {"no unit data"}},
    });
}

// Map 1 has portals, so the test builds a map without them by copying every other field into a new
// table under an unused key.
TEST_F(WalkerShipped, MapWithoutPortalsLogsBothLines) {
    const Value maps = g("gdMaps");
    const Value map1 = maps.table()->get(1);
    TableRef bare = Table::make();
    map1.table()->for_each([&](const Value& k, const Value& v) {
        if (k != Value("portals")) bare->set(k, v);
    });
    maps.table()->set(9999, Value(bare));
    check_all({
        {"getProp_MapConnCount", {"gdMaps", 9999}, {0}, kNoData, {"no portals count", "no unit count"}},
        {"getProp_Map", {"gdMaps", 9999, 1}, {0, 0, 0, 0, 0}, kNoData, {"no portals data", "no unit data"}},
    });
    // Setting nil removes the entry. The tables are shared with later tests, which would otherwise
    // find an extra map. The checks above do not stop the test on a mismatch, so this line is
    // still reached then.
    maps.table()->set(9999, Value());
}

// The two points have squares 3825 and 18850. The target 4000 is 175 from the first and 14850 from
// the second; 18000 is 14175 from the first and 850 from the second. The row with 48 * 48 + 39 *
// 39 is an exact match.
TEST_F(WalkerShipped, NearestSpawnPoint) {
    // Monster 2 has two groups on map 1, at (48, 39) and (93, 101).
    check_all({
        {"getprop_getnearestPos", {"gdMonsterWithMap", 2, 1, 4000}, {48, 39}},
        {"getprop_getnearestPos", {"gdMonsterWithMap", 2, 1, 48 * 48 + 39 * 39}, {48, 39}},
        {"getprop_getnearestPos", {"gdMonsterWithMap", 2, 1, 18000}, {93, 101}},
        {"getprop_getnearestPos", {"gdMonsterWithMap", 2, 7, 4000}, {0, 0}, kNoData},
    });
}

TEST_F(WalkerShipped, AttributesFunctionsAndMerges) {
    // Read from the content and not spelled out, so rewording the caption does not break the test.
    const Value third = at(g("gdNPC"), {41, "nFunction", 3, "caption"});
    // Without this stop, an absent caption would turn into an expected nil and hide the real
    // problem.
    ASSERT_TRUE(third.is_text());
    check_all({
        {"get_prop_ItemInfo", {"gdMonsters", 1, "attr", 2, "min", "max", "type"}, {0, 1, 11}},
        {"get_prop_ItemInfo", {"gdMonsters", 1, "attr", 1, "min", "max", "type"}, {6, 6, 1}},
        {"get_prop_ItemInfo", {"gdMonsters", 1, "attr", 10, "min", "max", "type"}, {0, 0, 0}, kNoData},
        {"getProp_NPCfunc", {"gdNPC", 41, "nFunction", 4, 3}, {third}},
        {"getProp_NPCfunc", {"gdNPC", 41, "nFunction", 5, 3}, {0}},
        {"getProp_mergefindsrc", {"gdsrcItemMergeType", 99, 40015}, {false}},
        {"getProp_mergefindtgt", {"gdtgtItemMergeType", 1, "gdItemMerge", 0}, {0}},
    });
}

// The table itself reports an absent key when it is read, since get_prop prints nothing for a miss
// in a plain table. The result is the usual 0, and the exact line and count show a single report
// for the call.
TEST_F(WalkerShipped, GuardedTableReportsAnAbsentKey) {
    layer->host.clear();
    EXPECT_EQ(layer->call("parse_prop.get_prop", {"SceneProp", "no_such_prop"}), Values{0});
    EXPECT_EQ(layer->host.console, std::vector<std::string>{"###try to access index: \tno_such_prop"});
    EXPECT_EQ(layer->host.forbidden, 1);
}

// Fourteen keys and the closing call make 15.
TEST_F(WalkerShipped, KeyFeedOfTheWorldMap) {
    layer->host.clear();
    layer->call("parse_prop.startSetId", {"gdWorldMap"});
    const auto& calls = layer->host.calls;
    ASSERT_EQ(calls.size(), 15u);
    std::vector<Value> ids;
    // Written as i + 1 < size to leave out the closing call without subtracting from an unsigned
    // size.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, "parse_prop.setId");
        ASSERT_EQ(calls[i].args.size(), 1u);
        ids.push_back(calls[i].args[0]);
    }
    // Compares the order as well as the set of keys, so a feed in table order would fail.
    EXPECT_EQ(ids, g("gdWorldMap").table()->sorted_keys());
    EXPECT_EQ(calls.back().name, "parse_prop.setIdEnd");
}

// Uses a layer of its own, because the reload replaces script functions and would affect the other
// tests on a shared one. The module table must stay the same object, since the host's setters live
// in it, while the walkers inside it are defined anew.
TEST(WalkerReload, ModuleTableKeepsTheHostSetters) {
    Layer layer;
    layer.start();
    place_recorders(*layer.rt, layer.host, {"parse_prop.setId", "parse_prop.setIdEnd"});
    const Value before = layer.get("parse_prop");
    const Value walker = layer.get("parse_prop.get_prop");
    const Value setter = layer.get("parse_prop.setId");
    layer.call("reload_client_data");
    EXPECT_TRUE(layer.get("parse_prop").same_bits(before));
    EXPECT_TRUE(layer.get("parse_prop.setId").same_bits(setter));
    EXPECT_TRUE(layer.get("parse_prop.get_prop").is_function());
    // Shows that the module's script really ran again; without it the checks above would also pass
    // if the reload did nothing.
    EXPECT_FALSE(layer.get("parse_prop.get_prop").same_bits(walker));
    layer.host.clear();
    layer.call("parse_prop.startSetId", {"gdWorldMap"});
    EXPECT_EQ(layer.host.calls.size(), 15u);
}
