// gdGame: its fixed values, the rule formulas, the function-open table and what a reload keeps.
// Only "data/global_game_data" is loaded; the tables it reads from other modules are small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// GoogleTest builds a new fixture object for every test, so each test has its own Layer and the
// globals it overwrites or sets to nil can't reach the next one. That is why tests may replace
// gdItems, Error or parts of gdGame without restoring them.
class GameRules : public ::testing::Test {
protected:
    // The order matters: the runtime is started before the module is loaded, and the host record
    // is cleared last, so a test that expects an empty error list judges only its own calls and
    // not start or load.
    void SetUp() override {
        layer.rt->start();
        layer.rt->load("data/global_game_data");
        layer.host.clear();
    }
    // Prefixes the name with "gdGame." and hands back the whole result list, so comparing it with
    // a one-element list also checks that exactly one value came back.
    Values call(std::string_view fn, const Values& args = {}) { return layer.call("gdGame." + std::string(fn), args); }
    // Runs module text in the test's own runtime. A plain assignment in it replaces the whole
    // global, so a second gdItemRepair fixture leaves none of the first one's rows behind.
    void fixture(std::string_view text) { run_module_text(*layer.rt, text, "fixture"); }
    // Each recorded error is a list of values. They are joined without a separator, so a message
    // logged in several pieces still compares as one line, and the vector's length shows how many
    // errors were logged.
    std::vector<std::string> error_lines() const {
        std::vector<std::string> out;
        for (const Values& v : layer.host.errors) {
            std::string line;
            for (const Value& x : v) line += plain_text(x);
            out.push_back(line);
        }
        return out;
    }
    Layer layer;
};

// Uses EXPECT and not ASSERT because a fatal assertion can't be used in a function that returns a
// value. A non-number is reported and the loop goes on, so the output has one entry per result and
// comparing it also checks the result count.
std::vector<double> numbers(const Values& v) {
    std::vector<double> out;
    for (const Value& x : v) {
        EXPECT_TRUE(x.is_number()) << plain_text(x);
        out.push_back(x.number());
    }
    return out;
}

// The arena rank rows: 1 and 1000 as shipped; every other row pays its own key as honour, so the row
// that a rank picks can be read off the result.
constexpr std::string_view kArenaRows =
    "gdArenaTimeReward = { [1] = { expper = 1, honor = 20000 }, [2] = { expper = 0.5, honor = 2 },"
    " [3] = { expper = 0.5, honor = 3 }, [4] = { expper = 0.5, honor = 4 }, [5] = { expper = 0.5, honor = 5 },"
    " [6] = { expper = 0.5, honor = 6 }, [7] = { expper = 0.5, honor = 7 }, [8] = { expper = 0.5, honor = 8 },"
    " [9] = { expper = 0.5, honor = 9 }, [10] = { expper = 0.5, honor = 10 }, [20] = { expper = 0.5, honor = 20 },"
    " [30] = { expper = 0.5, honor = 30 }, [40] = { expper = 0.5, honor = 40 }, [50] = { expper = 0.5, honor = 50 },"
    " [100] = { expper = 0.5, honor = 100 }, [200] = { expper = 0.5, honor = 200 },"
    " [500] = { expper = 0.5, honor = 500 }, [1000] = { expper = 0.36, honor = 3002 } }";

// The experience base where the level curve stops: 55858 + 100 * (70 - 35)^4 = 55858 + 150062500 =
// 150118358. Levels above 70 are expected to give this same number.
constexpr double kLevel70 = 55858 + 100 * 35.0 * 35 * 35 * 35;

}  // namespace

TEST_F(GameRules, FixedValues) {
    const struct {
        const char* key;
        double value;
    } cases[] = {
        {"roleBaseSpeed", 2.4}, {"roleNameMaxLen", 10}, {"guildNameMaxLen", 12}, {"playerBagslot", 40},
        {"playerBagslotmax", 80}, {"petBagslot", 15}, {"petBagslotmax", 75}, {"houseBagslot", 360},
        {"houseBagslotmax", 360}, {"npcBagslot", 30}, {"npcBagslotmax", 120}, {"portalssize", 2},
        {"canRecharge", 1}, {"PetFeedHonor", 1000}, {"PetFeedGold", 10}, {"PetFeedItem", 40053},
        {"Imprison", 40040}, {"ImprisonEgg", 38002}, {"firstzs", 144}, {"firstfs", 145}, {"firstds", 146},
        {"girlMoneyReward", 10000}, {"girlSubmitNPC", 154}, {"girlRefreshCost", 3}, {"juBaoPenCost1", 288},
        {"juBaoPenCost2", 1288}, {"arenaAddCountCost", 10}, {"arenaRefreshBuffByMoney", 5000},
        {"arenaRefreshBuffByGold", 2}, {"arenaRefreshBuffByOneKey", 30}, {"guildPrayMaxContribution", 5000},
        {"guildMoneyPrayContribution", 4}, {"guildHonorPrayContribution", 7}, {"guildGoldPrayContribution", 10},
        {"guildMoneyPrayCost", 100000}, {"guildHonorPrayCost", 10000}, {"guildGoldPrayCost", 25},
        {"guildAddPrayCost", 5}, {"guildFinishBuildingCost", 10}, {"guildTanxianCost", 10}, {"worshipAddCost", 3},
        {"worshipRefreshCost", 3}, {"playerattackinterval", 500}, {"chatWorldChannelLevel", 35},
        {"chatWorldChannelFreeTime", 86400}, {"emigrateAddCountCost", 5},
    };
    // The checks inside the loop are non-fatal and print the key, so one run lists all the
    // constants that differ. The comparison is exact, which works for 2.4 too because both sides
    // come from the same decimal literal.
    for (const auto& c : cases) {
        const Value v = layer.get(std::string("gdGame.") + c.key);
        EXPECT_TRUE(v.is_number()) << c.key;
        EXPECT_EQ(v.number(), c.value) << c.key;
    }
    // The size check pins that 40046 is the sole entry; the lookup alone would still pass if
    // further ids were added.
    const Value jadri = layer.get("gdGame.ItemOfJadri");
    ASSERT_TRUE(jadri.is_table());
    EXPECT_EQ(jadri.table()->size(), 1u);
    EXPECT_EQ(jadri.table()->get(40046), Value(1));

    const Value bands = layer.get("gdGame.weekflee");
    ASSERT_TRUE(bands.is_table());
    ASSERT_EQ(bands.table()->length(), 3u);
    const char* timestr[] = {"1-21天", "22-42天", "43天后"};
    // Columns are coupon, honor and opentime. In the first two rows opentime is the last day of
    // the band (21 and 42), while in the third it is the first day, since that band has no upper
    // end.
    const double rows[3][3] = {{4, 200, 21}, {5, 250, 42}, {6, 300, 43}};
    for (int i = 0; i < 3; ++i) {
        const Value band = bands.table()->get(i + 1);
        EXPECT_EQ(band.table()->get("coupon"), Value(rows[i][0])) << i;
        EXPECT_EQ(band.table()->get("honor"), Value(rows[i][1])) << i;
        EXPECT_EQ(band.table()->get("opentime"), Value(rows[i][2])) << i;
        EXPECT_EQ(band.table()->get("timestr").text(), timestr[i]);
    }
}

TEST_F(GameRules, PetFeedingBands) {
    EXPECT_EQ(layer.get("gdGame.PetFeedexp.honor.addexp"), Value(10));
    EXPECT_EQ(layer.get("gdGame.PetFeedexp.honor.lvlup"), Value(0.001));
    EXPECT_EQ(layer.get("gdGame.PetFeedexp.honor.tenexp"), Value(0.1));
    EXPECT_EQ(layer.get("gdGame.PetFeedexp.gold.addexp"), Value(30));
    EXPECT_EQ(layer.get("gdGame.PetFeedexp.gold.tenexp"), Value(0.1));
    // This table mixes named fields such as addexp with a list of level bands. length() is
    // expected to be 13, the list part alone, so it can bound the loops below.
    const Value gold = layer.get("gdGame.PetFeedexp.gold");
    ASSERT_TRUE(gold.is_table());
    const Table& bands = *gold.table();
    ASSERT_EQ(bands.length(), 13u);

    // Rising without gap or overlap from level 1; the last band is open upward (maxlvl 0).
    double next = 1;
    // next holds the level at which the coming band has to start. Band 1 must be 1 to 10, which
    // moves next to 11, and after twelve bands it stands at 121, the start of band 13. A gap or an
    // overlap breaks the minlvl check of the following band.
    for (std::size_t i = 1; i <= 13; ++i) {
        const Table& b = *bands.get(static_cast<double>(i)).table();
        EXPECT_EQ(b.get("minlvl"), Value(next)) << i;
        if (i < 13) {
            EXPECT_EQ(b.get("maxlvl"), Value(next + 9)) << i;
            next += 10;
        }
    }
    EXPECT_EQ(bands.get(13).table()->get("minlvl"), Value(121));
    EXPECT_EQ(bands.get(13).table()->get("maxlvl"), Value(0));

    // A reader takes the first band whose bounds hold the level.
    auto lvlup = [&](double level) -> Value {
        for (std::size_t i = 1; i <= bands.length(); ++i) {
            const Table& b = *bands.get(static_cast<double>(i)).table();
            const double lo = b.get("minlvl").number(), hi = b.get("maxlvl").number();
            if (level >= lo && (hi == 0 || level <= hi)) return b.get("lvlup");
        }
        return Value();
    };
    const struct {
        double level;
        Value lvlup;
    } cases[] = {{0, Value()},      {1, 0.012},      {10, 0.012},    {11, 0.011},  {30, 0.01},
                 {31, 0.009},       {55, 0.007},     {100, 0.003},   {101, 0.002}, {120, 0.001},
                 {121, 0.001},      {1000, 0.001}};
    for (const auto& c : cases) EXPECT_EQ(lvlup(c.level), c.lvlup) << c.level;
}

// A missing key and a missing argument both give one nil result, not an empty result list and not
// an error. Table values come back equal to the one stored in gdGame.
TEST_F(GameRules, ValueByKey) {
    EXPECT_EQ(call("getValueByKey", {"girlSubmitNPC"}), Values{Value(154)});
    EXPECT_EQ(call("getValueByKey", {"weekflee"}), Values{layer.get("gdGame.weekflee")});
    EXPECT_EQ(call("getValueByKey", {"noSuchKey"}), Values{Value()});
    EXPECT_EQ(call("getValueByKey", {}), Values{Value()});
    // The key is looked up in gdGame as it is at call time.
    layer.rt->global_table("gdGame").set(Value("placedByHost"), Value(7));
    EXPECT_EQ(call("getValueByKey", {"placedByHost"}), Values{Value(7)});
}

// The factor depends on the member count: 1, 0.55, 0.4 and 0.35 for one to four members, so two
// members and 1000 give 550. Other counts, including 0, negative numbers and nil, use 0.3. Leaving
// out the experience argument counts as 0.
TEST_F(GameRules, TeamRewardExp) {
    const struct {
        Value members;
        double exp;
    } cases[] = {{1, 1000}, {2, 550}, {3, 400}, {4, 350}, {0, 300}, {5, 300}, {12, 300}, {-1, 300}, {Value(), 300}};
    for (const auto& c : cases)
        EXPECT_EQ(numbers(call("getTeamRewardExp", {c.members, 1000})), std::vector<double>{c.exp})
            << plain_text(c.members);
    EXPECT_EQ(numbers(call("getTeamRewardExp", {2, 0})), std::vector<double>{0});
    EXPECT_EQ(numbers(call("getTeamRewardExp", {2})), std::vector<double>{0});
}

// The expected value is (55858 + 5714 * (level - 35)^2) * factor, with factors 1, 1.2, 1.5, 2 and
// 3 for index 0 to 4. Index 3 at level 40 gives (55858 + 142850) * 2 = 397416. Below level 35 the
// squared part must be dropped: at level 30 it would otherwise add 142850.
TEST_F(GameRules, GirlExp) {
    const struct {
        double idx, level, exp;
    } cases[] = {
        {0, 35, 55858},
        {0, 1, 55858},
        {1, 36, (55858 + 5714) * 1.2},
        {2, 30, 55858 * 1.5},
        {3, 40, (55858 + 5714 * 25) * 2.0},
        {4, 45, (55858 + 5714 * 100) * 3.0},
    };
    for (const auto& c : cases) {
        const std::vector<double> got = numbers(call("getGirlExp", {c.idx, c.level}));
        ASSERT_EQ(got.size(), 1u);
        // Factors such as 1.2 have no exact binary form, so this comparison tolerates a few units
        // in the last place.
        EXPECT_DOUBLE_EQ(got[0], c.exp) << c.idx << " " << c.level;
    }
    EXPECT_TRUE(layer.host.errors.empty());

    // An index outside 0..4 logs and uses the factor 1.
    const struct {
        Value idx;
        double level, exp;
        const char* line;
    } unknown[] = {
        {7, 30, 55858, "Unknow idx For Girl Exp ! idx = 7"},
        {5, 36, 55858 + 5714, "Unknow idx For Girl Exp ! idx = 5"},
        {-1, 30, 55858, "Unknow idx For Girl Exp ! idx = -1"},
        {1.5, 30, 55858, "Unknow idx For Girl Exp ! idx = 1.5"},
    };
    for (const auto& c : unknown) {
        // Clearing per case lets the check demand exactly one line. Without it the second case
        // would also see the message for index 7. The 1.5 case shows that a fractional index isn't
        // rounded to a valid one.
        layer.host.clear();
        EXPECT_EQ(numbers(call("getGirlExp", {c.idx, c.level})), std::vector<double>{c.exp});
        EXPECT_EQ(error_lines(), std::vector<std::string>{c.line});
    }
}

// Experience is (55858 + 100 * (level - 35)^4) * expper of the row, so level 37 at rank 1 gives
// 55858 + 1600. Up to level 35 both results are 0, and from 70 on the level stops counting. Honour
// comes straight from the row and doesn't grow with level. Ranks 501 and 5000 both use row 1000,
// hence the factor 0.36.
TEST_F(GameRules, ArenaRankRewardByLevel) {
    fixture(kArenaRows);
    const struct {
        double level, rank, exp, honor;
    } cases[] = {
        {35, 1, 0, 0},
        {0, 1, 0, 0},
        {-4, 1, 0, 0},
        {36, 1, 55858 + 100, 20000},
        {37, 1, 55858 + 1600, 20000},
        {70, 1, kLevel70, 20000},
        {80, 1, kLevel70, 20000},
        {36, 501, (55858 + 100) * 0.36, 3002},
        {36, 5000, (55858 + 100) * 0.36, 3002},
        {80, 5000, kLevel70 * 0.36, 3002},
    };
    for (const auto& c : cases) {
        const std::vector<double> got = numbers(call("arenaRankReward", {c.level, c.rank}));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_DOUBLE_EQ(got[0], c.exp) << c.level << " " << c.rank;
        EXPECT_EQ(got[1], c.honor) << c.level << " " << c.rank;
    }
}

// A rank takes the smallest row key that isn't below it: 11 goes to 20, 51 to 100 and 201 to 500.
// Ranks under 1 take row 1, and 10.5 already counts as past row 10. The level is fixed at 50,
// above the limit of 35, so honour is never zeroed by level.
TEST_F(GameRules, ArenaRankPicksItsRow) {
    fixture(kArenaRows);
    const struct {
        double rank, row;
    } cases[] = {{1, 1},     {2, 2},     {10, 10},   {11, 20},   {15, 20},   {20, 20},  {21, 30},   {30, 30},
                 {31, 40},   {41, 50},   {50, 50},   {51, 100},  {100, 100}, {101, 200}, {200, 200}, {201, 500},
                 {500, 500}, {0, 1},     {-3, 1},    {10.5, 20}};
    for (const auto& c : cases) {
        const Values got = call("arenaRankReward", {50, c.rank});
        // Row 1 is the one row here whose honour isn't its own key, so its expected value has to
        // be translated to 20000.
        const double honor = c.row == 1 ? 20000 : c.row;
        EXPECT_EQ(arg(got, 1), Value(honor)) << c.rank;
    }
}

TEST_F(GameRules, ArenaRankMissingRows) {
    // No table at all.
    layer.rt->set_global("gdArenaTimeReward", Value());
    EXPECT_EQ(numbers(call("arenaRankReward", {50, 1})), (std::vector<double>{0, 0}));
    // Without row 20 rank 15 falls to row 30; without row 1000 a rank past 500 gets nothing; a row
    // without fields gives 0 for each.
    fixture("gdArenaTimeReward = { [10] = { expper = 0.5, honor = 10 }, [30] = { expper = 0.5, honor = 30 },"
            " [500] = {} }");
    EXPECT_EQ(arg(call("arenaRankReward", {50, 15}), 1), Value(30));
    // This zero pair and the next have different causes: rank 501 finds no row at all, while rank
    // 400 does pick row 500, whose fields are absent.
    EXPECT_EQ(numbers(call("arenaRankReward", {50, 501})), (std::vector<double>{0, 0}));
    EXPECT_EQ(numbers(call("arenaRankReward", {50, 400})), (std::vector<double>{0, 0}));
    // Keys from 1000 up are never picked below 1000, so rank 1 of this table takes row 1000.
    fixture("gdArenaTimeReward = { [1000] = { expper = 1, honor = 5 }, [2000] = { expper = 1, honor = 9 } }");
    EXPECT_EQ(arg(call("arenaRankReward", {50, 1}), 1), Value(5));
    EXPECT_EQ(arg(call("arenaRankReward", {50, 1500}), 1), Value(5));
    EXPECT_TRUE(layer.host.errors.empty());
}

// The lookup goes from item id to req_level, and from there to the repair row. Item 70002 has
// req_level 10, that row has money 3, and durability 20 makes 60. A break anywhere on this path
// costs 0 and logs nothing, as the last check of the test confirms.
TEST_F(GameRules, ItemRepairMoney) {
    fixture("gdItems = { [70002] = { id = 70002, req_level = 10 }, [60180] = { id = 60180, req_level = 99 },"
            " [80000] = { id = 80000 } }");
    fixture("gdItemRepair = { [10] = { money = 3 }, [20] = {} }");
    const struct {
        Value sid, durable;
        double cost;
    } cases[] = {
        {70002, 20, 60},  // the item's req_level row: money times durability
        {70002, 0, 0},
        {70002, Value(), 0},
        {60180, 5, 0},    // no repair row at level 99
        {12345, 5, 0},    // no item
        {80000, 5, 0},    // item without req_level
        {Value(), 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(call("getItemRepairMoney", {c.sid, c.durable})), std::vector<double>{c.cost})
            << plain_text(c.sid) << " " << plain_text(c.durable);
    // The tables are read at call time.
    fixture("gdItemRepair = { [10] = { money = 7 } }");
    EXPECT_EQ(numbers(call("getItemRepairMoney", {70002, 2})), std::vector<double>{14});
    layer.rt->set_global("gdItems", Value());
    EXPECT_EQ(numbers(call("getItemRepairMoney", {70002, 2})), std::vector<double>{0});
    EXPECT_TRUE(layer.host.errors.empty());
}

// Results are coupon, honor and the band number. The first band whose opentime isn't below the day
// count wins, so 21.5 is past 21 and falls into band 2. Day 43 still fits band 3 by its opentime,
// while 44 and 100 reach it as the fallback. Zero, negative or nil days pay nothing but still
// report band 1, without an error.
TEST_F(GameRules, WeeklyBands) {
    const struct {
        Value days;
        double coupon, honor, band;
    } cases[] = {
        {0, 0, 0, 1}, {-5, 0, 0, 1}, {Value(), 0, 0, 1}, {1, 4, 200, 1},  {21, 4, 200, 1},   {21.5, 5, 250, 2},
        {22, 5, 250, 2}, {42, 5, 250, 2}, {43, 6, 300, 3}, {44, 6, 300, 3}, {100, 6, 300, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(call("getWeekfleeData", {c.days})), (std::vector<double>{c.coupon, c.honor, c.band}))
            << plain_text(c.days);
    EXPECT_TRUE(layer.host.errors.empty());
}

// Separates two ways of getting zero pay. Day 30 finds band 2, which merely lacks its amounts, so
// the band number is 2 and nothing is logged. Day 50 is past both bands and there is no third to
// fall back on, so the function logs and answers band 1.
TEST_F(GameRules, WeeklyBandsWithoutThirdBand) {
    fixture("gdGame.weekflee = { { coupon = 4, honor = 200, opentime = 21 }, { opentime = 42 } }");
    EXPECT_EQ(numbers(call("getWeekfleeData", {30})), (std::vector<double>{0, 0, 2}));
    EXPECT_TRUE(layer.host.errors.empty());
    EXPECT_EQ(numbers(call("getWeekfleeData", {50})), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(error_lines(), std::vector<std::string>{"GD.getWeekfleeData, unknown openDays: 50"});

    // Past the last of more than three bands, band 3 still answers.
    fixture("gdGame.weekflee = { { opentime = 1 }, { opentime = 2 }, { coupon = 6, honor = 300, opentime = 3 },"
            " { coupon = 9, honor = 900, opentime = 4 } }");
    EXPECT_EQ(numbers(call("getWeekfleeData", {4})), (std::vector<double>{9, 900, 4}));
    EXPECT_EQ(numbers(call("getWeekfleeData", {5})), (std::vector<double>{6, 300, 3}));

    // The error for day 50 is still recorded at this point; it must go before the single-line
    // check at the end can hold.
    layer.host.clear();
    fixture("gdGame.weekflee = nil");
    EXPECT_EQ(numbers(call("getWeekfleeData", {5})), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(error_lines(), std::vector<std::string>{"GD.getWeekfleeData, unknown openDays: 5"});
}

// The first 15 rows form the guided chain, each naming its successor until "zhuan_sheng" ends it
// with an empty string; the other 12 rows stand outside it. An unknown name gives five zeros, the
// same answer as "ji_neng", so a caller can't tell a missing row from one without requirements.
TEST_F(GameRules, FunctionOpenTable) {
    const struct {
        const char* name;
        double reborn, level;
        const char* next;
    } rows[] = {
        {"ji_neng", 0, 0, "chong_wu"},
        {"chong_wu", 0, 11, "zhuang_bei_qiang_hua"},
        {"zhuang_bei_qiang_hua", 0, 21, "rong_yv"},
        {"rong_yv", 0, 27, "gong_ji_mo_shi"},
        {"gong_ji_mo_shi", 0, 30, "zhuang_bei_jian_ding"},
        {"zhuang_bei_jian_ding", 0, 31, "shi_tu"},
        {"shi_tu", 0, 34, "hang_hui"},
        {"hang_hui", 0, 35, "ban_lv"},
        {"ban_lv", 0, 36, "zhuang_bei_sheng_ji"},
        {"zhuang_bei_sheng_ji", 0, 40, "hun_shi"},
        {"hun_shi", 0, 42, "huan_wu_qi_ling"},
        {"huan_wu_qi_ling", 0, 44, "he_cheng"},
        {"he_cheng", 0, 45, "shu_xing_zhuan_yi"},
        {"shu_xing_zhuan_yi", 0, 47, "zhuan_sheng"},
        {"zhuan_sheng", 0, 70, ""},
        {"zhuan_sheng_duan_zao", 1, 0, ""},
        {"cai_shen_chuang_guan", 0, 50, ""},
        {"wu_yi_zhan_chang", 0, 40, ""},
        {"zhan_shen_shi_ce", 0, 45, ""},
        {"zhan_shen_zheng_ba", 0, 30, ""},
        {"zhan_li_jing_ji", 0, 30, ""},
        {"yong_shi_jiao_dou_chang", 0, 30, ""},
        {"xun_bao", 0, 40, ""},
        {"hang_hui_zheng_duo_zhan", 0, 35, ""},
        {"mei_ri_gong_zi", 0, 20, ""},
        {"pai_hang_bang", 0, 40, ""},
        {"zuo_qi", 0, 40, ""},
    };
    for (const auto& r : rows) {
        // needReborn, needLevel, needQuest, hide, openDays
        EXPECT_EQ(numbers(call("getFunctionOpenNeed", {r.name})), (std::vector<double>{r.reborn, r.level, 0, 0, 0}))
            << r.name;
        EXPECT_EQ(call("getNextOpenFunction", {r.name}), Values{Value(r.next)}) << r.name;
    }
    for (const Value& name : {Value("no_such_function"), Value(""), Value(11), Value()}) {
        EXPECT_EQ(numbers(call("getFunctionOpenNeed", {name})), (std::vector<double>{0, 0, 0, 0, 0}))
            << plain_text(name);
        EXPECT_EQ(call("getNextOpenFunction", {name}), Values{Value("")}) << plain_text(name);
    }
    // The table is the module's own: nothing of it shows in gdGame.
    EXPECT_TRUE(layer.get("gdGame.functionOpenTable").is_nil());
    EXPECT_TRUE(layer.get("gdGame.ji_neng").is_nil());
    EXPECT_TRUE(layer.host.errors.empty());
}

// The level must match exactly: 11 names "chong_wu" but 12 names nothing, although its requirement
// is met. Several rows may share a level, yet only the guided one answers: 30 gives
// "gong_ji_mo_shi", while 20 and 50 belong to unguided rows alone. The string "11" isn't converted
// to a number.
TEST_F(GameRules, OpenFunctionByLevel) {
    const struct {
        Value level;
        const char* name;
    } cases[] = {
        {11, "chong_wu"}, {21, "zhuang_bei_qiang_hua"}, {27, "rong_yv"}, {30, "gong_ji_mo_shi"},
        {31, "zhuang_bei_jian_ding"}, {34, "shi_tu"}, {35, "hang_hui"}, {36, "ban_lv"},
        {40, "zhuang_bei_sheng_ji"}, {42, "hun_shi"}, {44, "huan_wu_qi_ling"}, {45, "he_cheng"},
        {47, "shu_xing_zhuan_yi"}, {70, "zhuan_sheng"},
        // Level 0 never matches, so "ji_neng" is never named; unguided rows are never named.
        {0, ""}, {-1, ""}, {Value(), ""}, {12, ""}, {20, ""}, {50, ""}, {71, ""}, {11.5, ""}, {"11", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call("getOpenFunctionName", {c.level}), Values{Value(c.name)}) << plain_text(c.level);
}

// Walks the chain through the public functions alone, tying three of them together: the successor,
// its level, and the name found for that level. Strictly rising levels matter because the lookup
// by level can name just one guided function per level.
TEST_F(GameRules, GuidedChainRisesOneLevelEach) {
    std::vector<std::string> chain;
    // Starts below 0 so that "ji_neng", which needs level 0, passes the first strictly-greater
    // check.
    double level = -1;
    for (Value name("ji_neng"); !name.text().empty(); name = arg(call("getNextOpenFunction", {name}), 0)) {
        // The function table above has 27 rows, so a walk that would go beyond that many steps
        // must have revisited one. The fatal assertion ends the test instead of letting it hang.
        ASSERT_LT(chain.size(), 27u) << "the chain loops";
        chain.push_back(name.str());
        const double need = arg(call("getFunctionOpenNeed", {name}), 1).number();
        EXPECT_GT(need, level) << name.str();
        level = need;
        // Level 0 is skipped because the lookup by level returns an empty string for it, so the
        // first link can't be checked backwards.
        if (need > 0) {
            EXPECT_EQ(call("getOpenFunctionName", {need}), Values{name});
        }
    }
    EXPECT_EQ(chain.size(), 15u);
    EXPECT_EQ(chain.back(), "zhuan_sheng");
}

// Ids 30006 to 30013 are refused, both ends included, and the neighbours 30005 and 30014 are
// tested to pin those limits. A string holding a blocked id counts as a different key and is
// allowed. If the Error table is gone, the result is a single nil and not a failure.
TEST_F(GameRules, CanAbandon) {
    fixture("Error = { Item_CanNotAbandon = 222, Success = 0 }");
    for (double id : {30006, 30007, 30008, 30009, 30010, 30011, 30012, 30013})
        EXPECT_EQ(call("isCanAbandon", {id}), Values{Value(222)}) << id;
    for (const Value& id : {Value(30005), Value(30014), Value(40053), Value("30006"), Value()})
        EXPECT_EQ(call("isCanAbandon", {id}), Values{Value(0)}) << plain_text(id);
    // The codes are read when the function runs.
    fixture("Error = { Item_CanNotAbandon = 9, Success = 1 }");
    EXPECT_EQ(call("isCanAbandon", {30006}), Values{Value(9)});
    EXPECT_EQ(call("isCanAbandon", {30014}), Values{Value(1)});
    layer.rt->set_global("Error", Value());
    EXPECT_EQ(call("isCanAbandon", {30006}), Values{Value()});
}

// The index counts from 0, so 0 to 5 select the six factors. Anything else, including nil and the
// string "0", gives 1, which leaves a multiplied value unchanged. The same neutral value is
// returned when the table itself has been removed.
TEST_F(GameRules, ChallengeBuff) {
    const struct {
        Value index;
        double buff;
    } cases[] = {{0, 1.01}, {1, 1.02}, {2, 1.03}, {3, 1.05}, {4, 1.1}, {5, 1.2}, {6, 1}, {-1, 1}, {Value(), 1}, {"0", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(call("getChallengeBuff", {c.index}), Values{Value(c.buff)}) << plain_text(c.index);
    fixture("gdGame.challengebuff = nil");
    EXPECT_EQ(call("getChallengeBuff", {0}), Values{Value(1)});
}

// Sets up three kinds of change before the reload: a key foreign to the module, an overwritten
// constant and a removed function. The first must survive, while the other two must be restored.
TEST_F(GameRules, ReloadRefillsKeysAndKeepsOthers) {
    Table& before = layer.rt->global_table("gdGame");
    before.set(Value("placedByHost"), Value(7));
    before.set(Value("roleNameMaxLen"), Value(99));
    before.set(Value("getOpenFunctionName"), Value());
    const Value old_bands = before.get("weekflee");
    layer.rt->reload("data/global_game_data");

    // Comparing addresses proves that the reload fills the existing gdGame table in place, so a
    // reference taken earlier still sees current values. Nested tables are different: weekflee is
    // replaced by a new one, so code that kept the old value has to fetch it again.
    EXPECT_EQ(&layer.rt->global_table("gdGame"), &before);
    EXPECT_EQ(layer.get("gdGame.placedByHost"), Value(7));
    EXPECT_EQ(layer.get("gdGame.roleNameMaxLen"), Value(10));
    EXPECT_NE(layer.get("gdGame.weekflee"), old_bands);
    EXPECT_EQ(call("getOpenFunctionName", {11}), Values{Value("chong_wu")});
}

// Needs a Layer of its own, because SetUp has already loaded the module into the fixture's one.
// The number is placed after start and before load, so the module meets a gdGame that isn't a
// table and has to replace it before it can store constants and functions.
TEST_F(GameRules, NumberBeforeFirstLoadBecomesTable) {
    Layer fresh;
    fresh.rt->start();
    fresh.rt->set_global("gdGame", Value(5));
    fresh.rt->load("data/global_game_data");
    EXPECT_EQ(fresh.get("gdGame.girlSubmitNPC"), Value(154));
    EXPECT_TRUE(fresh.get("gdGame.getWeekfleeData").is_function());
}
