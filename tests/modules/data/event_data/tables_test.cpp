// The activity content tables on the shipped content: the given rows, the rows given by a formula,
// the shapes the readers rely on, and what a reload does to each table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Whole numbers of any size, for the arena experience formula.
struct BigNat {
    std::vector<std::uint64_t> limbs{0};  // base 10^9, least significant first
    // Splits n into limbs from the low end, so 2500000000 becomes {500000000, 2}. The do-while
    // stores one limb even for n = 0, which keeps limbs from being empty.
    explicit BigNat(std::uint64_t n) {
        limbs.clear();
        do {
            limbs.push_back(n % kBase);
            n /= kBase;
        } while (n);
    }
    // The limb size leaves room in 64 bits for a limb times m plus the carry, which stays below
    // 10^9 x m. That holds for m up to about 1.8 x 10^10, far above the factors 100 and 115 used
    // here.
    static constexpr std::uint64_t kBase = 1000000000;
    BigNat& operator*=(std::uint64_t m) {
        std::uint64_t carry = 0;
        for (auto& l : limbs) {
            // A limb of 600000000 times 115 gives 69000000000, which leaves 0 in this limb and
            // carries 69 into the next.
            const std::uint64_t x = l * m + carry;
            l = x % kBase;
            carry = x / kBase;
        }
        // The carry left after the top limb becomes new limbs, and the loop ends at zero, so no
        // leading zero limb is added. operator< relies on this when it compares limb counts first.
        // A factor of 0 would break it by leaving zero limbs behind.
        while (carry) {
            limbs.push_back(carry % kBase);
            carry /= kBase;
        }
        return *this;
    }
    // A number with more limbs is larger; with equal counts the highest limb that differs decides.
    // The index is tested before it is decremented, because an unsigned i could not fall below 0
    // to end the loop.
    friend bool operator<(const BigNat& a, const BigNat& b) {
        if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size();
        for (std::size_t i = a.limbs.size(); i-- > 0;)
            if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i];
        // Equal numbers are not less than each other, which lets the caller write "at least" as
        // !(a < b).
        return false;
    }
};

// Whether m is base x 1.15^k rounded to the nearest whole number, halves up:
// (2m - 1) x 100^k <= 2 x base x 115^k < (2m + 1) x 100^k.
bool is_rounded_power(std::uint64_t m, std::uint64_t base, int k) {
    // Scaling by 2 and by 100^k keeps the whole test in integers. For base 50 and k = 1 the exact
    // value is 57.5: m = 58 gives 11500 <= 11500 < 11700 and passes, while m = 57 needs 11500 <
    // 11500 and fails, so halves go up. m must be at least 1, or 2 * m - 1 wraps around.
    BigNat value(2 * base), low(2 * m - 1), high(2 * m + 1);
    // At k = 89 these products have well over 180 digits, far past what a double or a 64-bit
    // integer can hold exactly, hence BigNat.
    for (int i = 0; i < k; ++i) {
        value *= 115;
        low *= 100;
        high *= 100;
    }
    return !(value < low) && value < high;
}

// Groups the tests that just read the shared shipped content. The reload tests further down store
// keys and replace tables, so they build a Layer of their own and leave this one as it was.
class ActivityTables : public ShippedSuite {};

}  // namespace

TEST_F(ActivityTables, EventDataGivenRowsAndForm) {
    const Value events = g("gdEventData");
    ASSERT_TRUE(events.is_table());
    const std::size_t n = length(events);
    // length counts the numbered run from 1 and size counts all keys, so a gap or a stray named
    // key makes the two differ.
    EXPECT_EQ(n, events.table()->size()) << "a list without gaps";
    for (std::size_t i = 1; i <= n; ++i) {
        const Value row = at(events, {Value(i)});
        EXPECT_EQ(at(row, {"id"}), Value(i));
        EXPECT_EQ(at(row, {"isactive"}), Value(true));
        // The one date sits under key 0, outside the run that starts at 1, so the next check
        // counts it with size and not with length.
        EXPECT_EQ(at(row, {"dates", 0}), Value(1));
        EXPECT_EQ(at(row, {"dates"}).table()->size(), 1u);
        for (const char* zero : {"datay", "dataz", "refresh"}) EXPECT_EQ(at(row, {zero}), Value(0)) << i << zero;
        // Eight is the length of the prefix. substr takes what there is when the text is shorter,
        // so a short icon name fails the comparison instead of throwing.
        EXPECT_TRUE(at(row, {"icon"}).text().substr(0, 8) == "topicon_") << i;
        for (const char* text : {"name", "mainreward", "summary"}) EXPECT_TRUE(at(row, {text}).is_text()) << i << text;
        for (const char* flag : {"hidetip", "visicon"}) {
            const Value f = at(row, {flag});
            EXPECT_TRUE(f == Value(0) || f == Value(1)) << i << flag;
        }
    }
    const struct {
        int id, loot, npc, lvl, visicon;
        const char* icon;
        const char* mainreward;
    } given[] = {
        {1, 321, 183, 40, 0, "topicon_tuchengxiangmo", "Vật phẩm"},
        {2, 322, 182, 1, 1, "topicon_xiaozhushou", "Kinh nghiệm"},
        {3, 323, 151, 40, 0, "topicon_caihuadadao", "Vật phẩm"},
    };
    for (const auto& r : given) {
        const Value row = at(events, {r.id});
        EXPECT_EQ(at(row, {"loot"}), Value(r.loot));
        EXPECT_EQ(at(row, {"npc"}), Value(r.npc));
        EXPECT_EQ(at(row, {"requirelvl"}), Value(r.lvl));
        EXPECT_EQ(at(row, {"visicon"}), Value(r.visicon));
        EXPECT_EQ(at(row, {"icon"}), Value(r.icon));
        EXPECT_EQ(at(row, {"mainreward"}), Value(r.mainreward));
        EXPECT_EQ(at(row, {"hidetip"}), Value(0));
        EXPECT_EQ(at(row, {"datax"}), Value(0));
        // These rows leave reborn out altogether, unlike datax, which is present and 0. A reader
        // has to be ready for nil here.
        EXPECT_TRUE(at(row, {"reborn"}).is_nil());
    }
    // These three tables just have to exist. Nothing is asked of their contents, so they may be
    // empty.
    for (const char* declared : {"gdActiveData", "gdEventDailyReward", "gdEventWorldDataYLink"})
        EXPECT_TRUE(g(declared).is_table()) << declared;
}

TEST_F(ActivityTables, AbbreviationsTheReadersName) {
    const Value abbr = g("gdEventAbbr");
    ASSERT_TRUE(abbr.is_table());
    // Tables compare by identity, so this holds when both names refer to one table and would fail
    // for a copy with equal contents.
    EXPECT_EQ(g("EID"), abbr);
    const char* status_lines[] = {"jtbg", "mnhs", "hhzdz", "cyxg", "wyzc", "tdbk", "zssd",
                                  "ysjdc", "zszb", "mls", "mlsd", "lhg", "slhd", "wxly"};
    const char* dungeons[] = {"jwxg", "gzlm", "mymy", "ygkd", "hscbd", "embhs", "ymsm",
                              "hjhd", "mjfy", "syjj", "bwlb", "tdxm", "sdmy", "mhsd"};
    // Collects the activity ids behind the 14 abbreviations. If two abbreviations led to the same
    // activity the set would end up smaller than 14, which the size check after the loop catches.
    std::set<double> handler_ids;
    for (const char* a : status_lines) {
        const Value id = at(abbr, {a});
        ASSERT_TRUE(id.is_number()) << a;
        EXPECT_TRUE(at(g("gdEventData"), {id}).is_table()) << a;
        handler_ids.insert(id.number());
    }
    EXPECT_EQ(handler_ids.size(), 14u) << "each status-line handler has its own activity";
    for (const char* a : dungeons) {
        // Goes from abbreviation to id to activity row in one step, so either a missing
        // abbreviation or a missing activity shows up as a row that is not a table.
        const Value row = at(g("gdEventData"), {at(abbr, {a})});
        ASSERT_TRUE(row.is_table()) << a;
        EXPECT_GT(at(row, {"datax"}).number(), 0) << a << ": a daily dungeon has entries per day";
    }
    for (const char* a : {"qfxzqfz", "freeclearredname"})
        EXPECT_TRUE(at(g("gdEventData"), {at(abbr, {a})}).is_table()) << a;
    // The pages of the layout's "_contentid" keys carry the same abbreviations.
    const std::pair<int, const char*> pages[] = {{-1, "zszb"}, {-2, "hhzdz"}, {-3, "ysjdc"}, {-4, "wyzc"}};
    // Ties the two sides together: a page reached by its negative id must carry, as smallname, the
    // abbreviation expected for it.
    for (const auto& [page, name] : pages) EXPECT_EQ(at(g("gdBigContent"), {page, "smallname"}), Value(name));
    // Every abbreviation names an activity.
    abbr.table()->for_each([](const Value& k, const Value& v) {
        EXPECT_TRUE(k.is_text());
        EXPECT_TRUE(at(g("gdEventData"), {v}).is_table()) << plain_text(k);
    });
}

TEST_F(ActivityTables, ViewListsHaveTheShapesThePanelsReadByPosition) {
    const Value events = g("gdEventData");
    // An empty table passes this test too, as both counts are then 0. That is why the loop below
    // asks for a length above 0 as well.
    auto dense = [](const Value& list) { return list.is_table() && list.table()->length() == list.table()->size(); };
    for (const char* name : {"gdEventTime", "gdEventInstance", "gdEventAllDay", "gdWorldBoss", "gdMapBoss", "gdEventWeek"}) {
        EXPECT_TRUE(dense(g(name))) << name;
        EXPECT_GT(length(g(name)), 0u) << name;
    }
    // The view lists refer to activities in different ways: the entries of gdEventTime are rows
    // with an id, those of gdEventWeek are rows with an eid, and gdEventInstance and gdEventAllDay
    // hold bare ids.
    for (std::size_t i = 1; i <= length(g("gdEventTime")); ++i) {
        const Value slot = at(g("gdEventTime"), {Value(i)});
        EXPECT_TRUE(at(events, {at(slot, {"id"})}).is_table()) << i;
        EXPECT_TRUE(at(slot, {"starttime"}).is_text() && at(slot, {"stoptime"}).is_text()) << i;
    }
    for (std::size_t i = 1; i <= length(g("gdEventWeek")); ++i) {
        const Value slot = at(g("gdEventWeek"), {Value(i)});
        ASSERT_TRUE(slot.is_table()) << i;
        EXPECT_TRUE(at(events, {at(slot, {"eid"})}).is_table()) << i;
    }
    for (const char* name : {"gdEventInstance", "gdEventAllDay"})
        for (std::size_t i = 1; i <= length(g(name)); ++i)
            EXPECT_TRUE(at(events, {at(g(name), {Value(i)})}).is_table()) << name << i;
    // Whatever is listed among the instances needs a positive datax in its activity row, the same
    // rule that the dungeon abbreviations are held to.
    for (std::size_t i = 1; i <= length(g("gdEventInstance")); ++i)
        EXPECT_GT(at(events, {at(g("gdEventInstance"), {Value(i)}), "datax"}).number(), 0) << i;
    // The entries of the two boss lists are keys of gdWorldMonEvent, not activity ids. Position
    // and boss fields are checked for being numbers here; whether they point to real maps and
    // monsters is left to the integrity test.
    for (const char* name : {"gdWorldBoss", "gdMapBoss"})
        for (std::size_t i = 1; i <= length(g(name)); ++i) {
            const Value boss = at(g("gdWorldMonEvent"), {at(g(name), {Value(i)})});
            ASSERT_TRUE(boss.is_table()) << name << i;
            EXPECT_TRUE(at(boss, {"name"}).is_text());
            for (const char* f : {"id", "x", "y"}) EXPECT_TRUE(at(boss, {"refresh", f}).is_number()) << f;
            for (const char* f : {"min", "exp"}) EXPECT_TRUE(at(boss, {"boss", f}).is_number()) << f;
        }
}

TEST_F(ActivityTables, ActivityGifts) {
    const Value gifts = g("gdActivityGift");
    ASSERT_EQ(length(gifts), 17u);
    // ASSERT_TRUE has to come before the step counts below, which call table() on rewards directly
    // and need a table there even for a gift with no steps.
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(at(gifts, {i, "id"}), Value(i));
        ASSERT_TRUE(at(gifts, {i, "rewards"}).is_table()) << i << ": an empty list, not a missing one";
    }
    // Number of reward steps by gift id. Gifts 8, 9 and 13 to 16 have none, and the full size is
    // compared, so an extra key in a rewards list fails as well.
    const std::map<int, std::size_t> steps = {{1, 1}, {2, 1}, {3, 13}, {4, 1}, {5, 1}, {6, 5}, {7, 5}, {8, 0}, {9, 0},
                                              {10, 5}, {11, 5}, {12, 5}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 4}};
    for (const auto& [id, n] : steps) EXPECT_EQ(at(gifts, {id, "rewards"}).table()->size(), n) << id;
    // (datax, datay, reborn, iid) of the competition steps, 0 for an absent value.
    const struct {
        int gift, step, datax, datay, reborn, iid;
    } given[] = {
        {10, 1, 60, 20, 0, 50027}, {10, 2, 70, 15, 0, 50028}, {10, 3, 50, 10, 1, 50029}, {10, 4, 60, 3, 2, 50030},
        {10, 5, 70, 1, 3, 50031},  {11, 1, 21, 20, 0, 50032}, {11, 5, 71, 1, 0, 50036},  {12, 1, 500, 20, 0, 50037},
        {12, 5, 15000, 1, 0, 50041}, {5, 1, 68, 24, 0, 50016}, {3, 13, 5000000, 0, 0, 50014}, {17, 4, 100, 0, 0, 50047},
        {7, 4, 17, 0, 0, 50025},
    };
    for (const auto& s : given) {
        const Value step = at(gifts, {s.gift, "rewards", s.step});
        // The three conditions go through number(), so an absent field counts as 0. The iid is
        // compared as a Value instead, so a step without an item fails.
        EXPECT_EQ(at(step, {"datax"}).number(), s.datax) << s.gift << "/" << s.step;
        EXPECT_EQ(at(step, {"datay"}).number(), s.datay) << s.gift << "/" << s.step;
        EXPECT_EQ(at(step, {"reborn"}).number(), s.reborn) << s.gift << "/" << s.step;
        EXPECT_EQ(at(step, {"iid"}), Value(s.iid)) << s.gift << "/" << s.step;
    }
}

TEST_F(ActivityTables, ServerOpeningDaysInvestmentPlanAndLoginRewards) {
    const Value days = g("gdOpenActivitys");
    ASSERT_EQ(length(days), 10u);
    for (int d = 1; d <= 10; ++d) {
        EXPECT_EQ(at(days, {d, "id"}), Value(d));
        // The pages run downwards from the day number: day 1 has page -7 and day 10 has page -16.
        EXPECT_EQ(at(days, {d, "activityinfo"}), Value(-6 - d));
        EXPECT_TRUE(at(g("gdBigContent"), {at(days, {d, "activityinfo"})}).is_table()) << d;
        // The two reward series lie side by side without overlap: normal rewards run from 59 to 68
        // and special ones from 49 to 58.
        EXPECT_EQ(at(days, {d, "normalreward", 1, "reward"}), Value(58 + d));
        EXPECT_EQ(at(days, {d, "specialreward", 1, "reward"}), Value(48 + d));
        for (const char* list : {"normalreward", "specialreward"}) {
            EXPECT_EQ(length(at(days, {d, list})), 1u);
            EXPECT_EQ(at(days, {d, list, 1, "count"}), Value(1));
            EXPECT_EQ(at(days, {d, list, 1, "type"}), Value(0));
        }
    }
    const Value plan = g("gdInvestPlan");
    ASSERT_EQ(length(plan), 15u);
    const std::pair<int, int> first[] = {{3, 500}, {3, 300}, {3, 200}, {30094, 5}, {6, 30000}, {30094, 10}, {6, 50000},
                                         {30094, 10}, {6, 80000}, {30094, 10}, {6, 100000}, {30094, 10}, {6, 150000},
                                         {30094, 20}, {6, 200000}};
    // Entry i is compared with first[i - 1], since the table counts from 1 and the array from 0.
    // The second item is the same for all 15 entries, 100 of item 4, so it needs no column of its
    // own.
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(at(plan, {i, "id"}), Value(i));
        EXPECT_EQ(at(plan, {i, "item1"}), Value(first[i - 1].first)) << i;
        EXPECT_EQ(at(plan, {i, "count1"}), Value(first[i - 1].second)) << i;
        EXPECT_EQ(at(plan, {i, "item2"}), Value(4));
        EXPECT_EQ(at(plan, {i, "count2"}), Value(100));
    }
    EXPECT_EQ(at(plan, {4, "itemname1"}), Value("500转生魂"));
    const Value login = g("gdLoginReward");
    ASSERT_EQ(length(login), 10u);
    // The level needed rises to 55 on day 8 and then stays there, so the levels cannot be assumed
    // to differ from day to day.
    const int levels[] = {40, 45, 48, 50, 52, 53, 54, 55, 55, 55};
    const std::vector<std::vector<std::pair<int, int>>> rewards = {
        {{4, 36}, {40008, 5}, {30196, 1}}, {{4, 42}, {2, 1000000}, {6, 2000}}, {{4, 100}, {40046, 10}, {30196, 2}},
        {{4, 48}, {40053, 10}},           {{4, 56}, {0, 1}},                  {{4, 64}, {30196, 5}},
        {{4, 72}, {40060, 20}},           {{4, 80}, {0, 1}},                  {{4, 88}, {30051, 2}},
        {{4, 100}, {0, 1}}};
    for (int d = 1; d <= 10; ++d) {
        EXPECT_EQ(at(login, {d, "lvl"}), Value(levels[d - 1]));
        const auto& want = rewards[static_cast<std::size_t>(d - 1)];
        // Days have two or three rewards. The loop below runs over the expected ones, so without
        // this length check a surplus reward in the table would go unnoticed.
        ASSERT_EQ(length(at(login, {d, "reward"})), want.size()) << d;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(at(login, {d, "reward", Value(i + 1), "type"}), Value(want[i].first)) << d;
            EXPECT_EQ(at(login, {d, "reward", Value(i + 1), "count"}), Value(want[i].second)) << d;
        }
    }
    // The numbered reward packs stand only in the entry's name.
    EXPECT_NE(at(login, {5, "reward", 2, "name"}).text().find('1'), std::string_view::npos);
    EXPECT_NE(at(login, {8, "reward", 2, "name"}).text().find('2'), std::string_view::npos);
    EXPECT_NE(at(login, {10, "reward", 2, "name"}).text().find('3'), std::string_view::npos);
}

TEST_F(ActivityTables, ArenaExperienceFollowsItsFormulaExactly) {
    const Value arena = g("gdArenaExp");
    ASSERT_EQ(length(arena), 90u);
    // Together with the length this rules out any row beside levels 1 to 90.
    ASSERT_EQ(arena.table()->size(), 90u);
    for (int lvl = 1; lvl <= 90; ++lvl) {
        const Value row = at(arena, {lvl});
        EXPECT_EQ(at(row, {"lvl"}), Value(lvl));
        const Value win = at(row, {"winexp"}), lose = at(row, {"loseexp"});
        // The casts below cut off a fraction without notice, and a value such as 57.5 could then
        // pass as a whole number. The check for integers has to come first.
        ASSERT_TRUE(win.is_integer() && lose.is_integer()) << lvl;
        const auto w = static_cast<std::uint64_t>(win.number()), l = static_cast<std::uint64_t>(lose.number());
        // The formula gives 174.9 for level 5 and 305.9 for level 9, which would round to 175 and
        // 306, but the table holds 174 and 305. Expecting a mismatch makes the test fail if these
        // two are ever refilled from the formula.
        if (lvl == 5 || lvl == 9) {
            EXPECT_FALSE(is_rounded_power(w, 100, lvl - 1)) << lvl << ": a value of its own";
        } else {
            EXPECT_TRUE(is_rounded_power(w, 100, lvl - 1)) << lvl;
        }
        // The losing side has no exceptions. It is rounded from its own base and not halved from
        // winexp: level 2 has 57.5 rounded up to 58, and level 9 has 152.95 rounded up to 153,
        // though half of 305 is 152.5.
        EXPECT_TRUE(is_rounded_power(l, 50, lvl - 1)) << lvl;
    }
    // The loop shows merely that levels 5 and 9 differ from the formula. Their actual values are
    // pinned here, along with both ends of the table.
    const struct {
        int lvl;
        double win, lose;
    } fixed[] = {{1, 100, 50}, {2, 115, 58}, {5, 174, 87}, {9, 305, 153}, {90, 25241072, 12620536}};
    for (const auto& f : fixed) {
        EXPECT_EQ(at(arena, {f.lvl, "winexp"}), Value(f.win)) << f.lvl;
        EXPECT_EQ(at(arena, {f.lvl, "loseexp"}), Value(f.lose)) << f.lvl;
    }
}

TEST_F(ActivityTables, ArenaRankRewardsAndHolyFireExperience) {
    const Value ranks = g("gdArenaTimeReward");
    const struct {
        int rank;
        double expper, honor;
    } rows[] = {{1, 1, 20000},      {2, 0.95, 18000},  {3, 0.9, 16201},  {4, 0.85, 13123}, {5, 0.8, 11811},
                {6, 0.76, 10629},   {7, 0.72, 9567},   {8, 0.68, 8610},  {9, 0.64, 7749},  {10, 0.6, 6974},
                {20, 0.57, 6276},   {30, 0.54, 5649},  {40, 0.51, 5084}, {50, 0.48, 4576}, {100, 0.45, 4118},
                {200, 0.42, 3706},  {500, 0.39, 3336}, {1000, 0.36, 3002}};
    ASSERT_TRUE(ranks.is_table());
    // With the size equal to the number of rows listed, and each of them looked up below, the
    // table can hold no other rank.
    EXPECT_EQ(ranks.table()->size(), std::size(rows));
    for (const auto& r : rows) {
        EXPECT_EQ(at(ranks, {r.rank, "expper"}), Value(r.expper)) << r.rank;
        EXPECT_EQ(at(ranks, {r.rank, "honor"}), Value(r.honor)) << r.rank;
    }
    // Beyond rank 10 just the bounds 20, 30 and so on have rows. A direct lookup of a rank between
    // two of them finds nothing.
    EXPECT_TRUE(at(ranks, {15}).is_nil());
    const Value fire = g("gdFireExp");
    ASSERT_EQ(length(fire), 95u);
    const double first[] = {103, 103, 103, 207, 207, 311, 311, 415, 415, 519};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(at(fire, {i}), Value(first[i - 1])) << i;
    EXPECT_EQ(at(fire, {20}), Value(2079));
    EXPECT_EQ(at(fire, {29}), Value(3950));
    EXPECT_EQ(at(fire, {95}), Value(425774));
    // Neighbouring levels may share a value, as the first three do with 103, so the order is
    // checked as never falling and not as strictly rising.
    for (int i = 2; i <= 95; ++i) EXPECT_LE(at(fire, {i - 1}).number(), at(fire, {i}).number()) << i;
    // From level 30 on the table grows by a fixed step that doubles after ten levels: 416 for
    // levels 30 to 39, 832 for 40 to 49, up to 26624 for 90 to 95. Starting from 3950 at level 29
    // this adds up to the 425774 checked for level 95.
    double step = 416;
    for (int i = 30; i <= 95; ++i) {
        EXPECT_EQ(at(fire, {i}).number() - at(fire, {i - 1}).number(), step) << i;
        // The doubling comes after the comparison, so level 39 still uses the old step and level
        // 40 is the first with the new one.
        if ((i - 29) % 10 == 0) step *= 2;
    }
}

TEST_F(ActivityTables, SingleRechargeLuckyWheelAndSpendingRebates) {
    const Value single = g("gdSingalRecharge");
    ASSERT_EQ(length(single), 7u);
    const std::pair<int, int> tiers[] = {{1000, 80001}, {5000, 80003}, {10000, 80004}, {20000, 80005},
                                         {30000, 80006}, {50000, 80007}, {100000, 80008}};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(at(single, {i, "recharge"}), Value(tiers[i - 1].first));
        EXPECT_EQ(at(single, {i, "sid"}), Value(tiers[i - 1].second));
        const std::string_view property = at(single, {i, "property"}).text();
        // Four line breaks separate five lines, so a trailing line break would count as an empty
        // fifth line.
        EXPECT_EQ(std::count(property.begin(), property.end(), '\n'), 4) << i << ": five lines";
        EXPECT_NE(at(single, {i, "obtain"}).text().find('\n'), std::string_view::npos) << i;
        EXPECT_TRUE(at(single, {i, "desc"}).is_text());
    }
    const Value wheel = g("gdLuckyCircleReward");
    ASSERT_EQ(length(wheel), 8u);
    // Columns are item id, count and probability. Items may appear with any count, but the chances
    // have to add up to 100, which the sum after the loop checks. Whole numbers this small add
    // exactly in doubles.
    const int wheel_rows[][3] = {{40011, 1, 26}, {40015, 1, 2}, {40053, 5, 26}, {40143, 1, 1},
                                 {80001, 1, 10}, {40004, 1, 5}, {30311, 1, 10}, {30162, 1, 20}};
    double total = 0;
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(at(wheel, {i, "id"}), Value(i));
        EXPECT_EQ(at(wheel, {i, "itemID"}), Value(wheel_rows[i - 1][0]));
        EXPECT_EQ(at(wheel, {i, "cnt"}), Value(wheel_rows[i - 1][1]));
        EXPECT_EQ(at(wheel, {i, "probability"}), Value(wheel_rows[i - 1][2]));
        total += at(wheel, {i, "probability"}).number();
    }
    EXPECT_EQ(total, 100);
    const Value repay = g("gdRepayReward");
    ASSERT_TRUE(repay.is_table());
    const struct {
        int id, eventid, req;
        std::vector<std::pair<int, int>> rewards;
    } given[] = {
        {1001, 5000, 500, {{6, 5000}, {40053, 5}, {40000, 5}, {30189, 1}}},
        {1002, 5001, 1000, {{6, 10000}, {40053, 10}, {40001, 5}, {40143, 1}, {30190, 1}}},
        {1003, 5002, 2000, {{6, 20000}, {40053, 20}, {40002, 5}, {40143, 2}, {30191, 1}}},
        {1004, 5003, 5000, {{6, 50000}, {40053, 50}, {40003, 5}, {40143, 5}, {30192, 1}}},
    };
    for (const auto& r : given) {
        EXPECT_EQ(at(repay, {r.id, "eventid"}), Value(r.eventid));
        EXPECT_EQ(at(repay, {r.id, "req"}), Value(r.req));
        EXPECT_EQ(at(repay, {r.id, "canrepeat"}), Value(1));
        // The reward lists differ in length, four entries for 1001 and five for the others, so the
        // length is settled before the entries are compared one by one.
        ASSERT_EQ(length(at(repay, {r.id, "reward"})), r.rewards.size()) << r.id;
        for (std::size_t i = 0; i < r.rewards.size(); ++i) {
            const Value e = at(repay, {r.id, "reward", Value(i + 1)});
            EXPECT_EQ(at(e, {"itemID"}), Value(r.rewards[i].first)) << r.id;
            EXPECT_EQ(at(e, {"itemcnt"}), Value(r.rewards[i].second)) << r.id;
            EXPECT_EQ(at(e, {"itemIsBind"}), Value(true)) << r.id;
        }
    }
    // Each rebate band holds as many steps as its panel shows rows, from n + 1 up without a gap.
    const std::pair<int, int> bands[] = {{1000, 5}, {2000, 8}, {3000, 20}, {4000, 7}, {5000, 7}, {6000, 5},
                                         {7000, 5}, {8000, 5}, {9000, 5}, {10000, 9}, {11000, 1}, {12000, 1},
                                         {13000, 5}, {14000, 0}, {15000, 0}, {16000, 0}};
    // Rows found per band, keyed by the band's base.
    std::map<int, int> counted;
    repay.table()->for_each([&](const Value& k, const Value& v) {
        // A failed assertion leaves just the lambda for this row, and the walk goes on with the
        // next one. It keeps a text or fractional key away from the cast below.
        ASSERT_TRUE(k.is_integer());
        const int id = static_cast<int>(k.number());
        // A band's rows start at base + 1, so the base itself must stay free.
        EXPECT_NE(id % 1000, 0) << id;
        EXPECT_EQ(at(v, {"id"}), k);
        const std::string_view text = at(v, {"text"}).text();
        // The size is tested first because size() - 2 would wrap around for a text shorter than
        // two characters.
        EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == ": ") << id;
        // Integer division drops the last three digits: 1003 counts for band 1000 and 10009 for
        // band 10000.
        ++counted[id / 1000 * 1000];
    });
    for (const auto& [base, n] : bands) {
        // The count and the lookups below work together: n rows in the band, and a row at each of
        // base + 1 to base + n, leave no room for a gap or an extra row. A band with no rows reads
        // as 0, because the map creates the missing entry.
        EXPECT_EQ(counted[base], n) << base;
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(at(repay, {base + i}).is_table()) << base + i;
    }
}

TEST_F(ActivityTables, PanelTabsAndCombinedServerTexts) {
    auto tab = [](const char* list, int i) { return at(g(list), {i}); };
    const struct {
        const char* list;
        int id, ctrlid;
        const char* res;
        int tag;  // -1: none
    } tabs[] = {
        {"gdActivityOptions", 1, 0, "label_btn_huodong_touzijihua", -1},
        {"gdWelfareOptions", 1, 20101, "label_btn_shouchonglibao", 0},
        {"gdWelfareOptions", 2, 20102, "label_btn_meirishouchong", 1},
        {"gdWelfareOptions", 3, 20103, "label_btn_leijichongzhi", 2},
        {"gdWelfareOptions", 4, 20104, "label_btn_libao_zaixianjiangli", 5},
        {"gdWelfareOptions", 5, 20105, "label_btn_huodong_danbichongzhi", 7},
        {"gdSportsOptions", 1, 20301, "label_btn_huodong_kaifujingji", -1},
        {"gdCombinedSvrOptions", 1, 0, "label_btn_czhk_chongzhidahuikui", 1},
        {"gdCombinedSvrOptions", 6, 0, "label_btn_czhk_shenmishangdian", 6},
        {"gdCombinedSvrOptions2", 1, 20416, "label_btn_huodong_hongdongchongzhi", 1},
        {"gdCombinedSvrOptions2", 8, 20412, "label_btn_huodong_yuanbaohuikui", 8},
        {"gdCombinedSvrOptions2", 15, 20405, "label_btn_huodong_qianghuahuikui", 15},
        {"gdCombinedSvrOptions2", 18, 20421, "label_btn_huodong_zuoqihuikui", 18},
    };
    for (const auto& t : tabs) {
        const Value row = tab(t.list, t.id);
        EXPECT_EQ(at(row, {"id"}), Value(t.id)) << t.list;
        EXPECT_EQ(at(row, {"ctrlid"}), Value(t.ctrlid)) << t.list << t.id;
        EXPECT_EQ(at(row, {"res"}), Value(t.res)) << t.list << t.id;
        // A tag of 0 is a real value, held by the first welfare tab, so the list uses -1 to say
        // that the field must be nil.
        EXPECT_EQ(at(row, {"tag"}), t.tag < 0 ? Value() : Value(t.tag)) << t.list << t.id;
    }
    const std::pair<const char*, std::size_t> sizes[] = {{"gdActivityOptions", 1}, {"gdWelfareOptions", 5},
                                                         {"gdSportsOptions", 1}, {"gdCombinedSvrOptions", 6},
                                                         {"gdCombinedSvrOptions2", 18}};
    for (const auto& [list, n] : sizes) {
        ASSERT_EQ(length(g(list)), n) << list;
        for (std::size_t i = 1; i <= n; ++i) {
            const Value row = at(g(list), {Value(i)});
            EXPECT_EQ(at(row, {"owner"}), Value(0)) << list << i;
            // elems has to be present as an empty table. Testing is_table first keeps table() from
            // being called on a missing field.
            EXPECT_TRUE(at(row, {"elems"}).is_table() && at(row, {"elems"}).table()->empty()) << list << i;
            EXPECT_TRUE(at(row, {"name"}).is_text()) << list << i;
        }
    }
    // The combined-server tabs are the versioned activities, all but the lucky wheel; the mount rebate has no version.
    const int order[] = {20416, 20413, 20414, 20415, 20402, 20403, 20404, 20412, 20406,
                         20407, 20408, 20409, 20410, 20411, 20405, 20418, 20419, 20421};
    for (int i = 1; i <= 18; ++i) {
        const Value id = at(tab("gdCombinedSvrOptions2", i), {"ctrlid"});
        EXPECT_EQ(id, Value(order[i - 1]));
        EXPECT_EQ(at(g("tActivityCfgVer"), {id}).is_table(), id != Value(20421)) << i;
    }
    const Value texts = g("gdActivityText");
    ASSERT_EQ(length(texts), 17u);
    // The last of the 18 combined-server tabs has no text row, so the two lists match up for
    // positions 1 to 17 and no further.
    EXPECT_TRUE(at(texts, {18}).is_nil());
    int conversions = 0;
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(at(texts, {i, "activitystarttime"}), Value("2015/3/1 14:00"));
        EXPECT_EQ(at(texts, {i, "activityendtime"}), Value("2015/3/3 10:00"));
        EXPECT_TRUE(at(texts, {i, "childinterface"}).is_text());
        const std::string_view intro = at(texts, {i, "textintroduce"}).text();
        // Looks for further matches from the character after the last one. Text 6 is the one
        // allowed to hold a %d, and the total after the loop requires exactly one.
        for (std::size_t p = intro.find("%d"); p != std::string_view::npos; p = intro.find("%d", p + 1)) {
            ++conversions;
            EXPECT_EQ(i, 6);
        }
        // The first percent sign must be the one that starts the first %d. A text without any
        // percent sign gives npos on both sides and passes, while one such as "50% of %d" fails.
        EXPECT_EQ(intro.find('%'), intro.find("%d")) << i << ": no other conversion";
    }
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(at(texts, {16, "childinterface"}), at(tab("gdCombinedSvrOptions2", 16), {"name"}));
}

TEST_F(ActivityTables, GiftPacks) {
    const Value packs = g("gdGiftPacks");
    ASSERT_EQ(length(packs), 43u);
    EXPECT_EQ(packs.table()->size(), 43u);
    for (int i = 1; i <= 43; ++i) {
        EXPECT_EQ(at(packs, {i, "id"}), Value(i));
        EXPECT_EQ(at(packs, {i, "itemID"}), Value(0));
        EXPECT_TRUE(at(packs, {i, "exitems"}).is_table() && at(packs, {i, "exitems"}).table()->empty()) << i;
        const Value items = at(packs, {i, "items"});
        // A pack without lines would make the inner loop pass without checking anything.
        ASSERT_GT(length(items), 0u) << i;
        for (std::size_t k = 1; k <= length(items); ++k) {
            const Value line = at(items, {Value(k)});
            EXPECT_GT(at(line, {"count"}).number(), 0) << i << "/" << k;
            const Value type = at(line, {"type"});
            // The type decides how a line names its item: type 0 has a single iid, type 1 has an
            // id in each of z, f and d, and type 2 has one in m and one in w. Any other type also
            // lands in the last case here, so the check below rejects it by name.
            const std::vector<const char*> fields = type == Value(0)   ? std::vector<const char*>{"iid"}
                                                    : type == Value(1) ? std::vector<const char*>{"z", "f", "d"}
                                                                       : std::vector<const char*>{"m", "w"};
            EXPECT_TRUE(type == Value(0) || type == Value(1) || type == Value(2)) << i << "/" << k;
            for (const char* f : fields) EXPECT_TRUE(at(line, {f}).is_number()) << i << "/" << k << f;
            // A line with several alternatives must leave iid out, so the presence of iid tells
            // the plain lines from the others.
            if (type != Value(0)) {
                EXPECT_TRUE(at(line, {"iid"}).is_nil()) << i << "/" << k;
            }
        }
    }
    EXPECT_EQ(length(at(packs, {1, "items"})), 8u);
    // The line with alternatives in pack 1 is found by its type, so its place among the eight
    // lines does not matter, but there must be exactly one.
    int job_lines = 0;
    for (std::size_t k = 1; k <= 8; ++k) {
        const Value line = at(packs, {1, "items", Value(k)});
        if (at(line, {"type"}) != Value(1)) continue;
        ++job_lines;
        EXPECT_EQ(at(line, {"z"}), Value(60060));
        EXPECT_EQ(at(line, {"f"}), Value(60120));
        EXPECT_EQ(at(line, {"d"}), Value(60000));
    }
    EXPECT_EQ(job_lines, 1);
    EXPECT_EQ(length(at(packs, {2, "items"})), 5u);
    const Value five = at(packs, {5, "items"});
    const std::size_t n = length(five);
    // The last two lines are addressed from the end. Fewer than two lines would make n - 1 an
    // index of 0 or wrap it around, so the test stops here in that case.
    ASSERT_GE(n, 2u);
    EXPECT_EQ(at(five, {Value(n - 1), "type"}), Value(2));
    EXPECT_EQ(at(five, {Value(n - 1), "m"}), Value(30295));
    EXPECT_EQ(at(five, {Value(n - 1), "w"}), Value(30297));
    EXPECT_EQ(at(five, {Value(n), "type"}), Value(1));
    EXPECT_EQ(at(five, {Value(n), "z"}), Value(60231));
    EXPECT_EQ(at(five, {Value(n), "f"}), Value(60239));
    EXPECT_EQ(at(five, {Value(n), "d"}), Value(60223));
    // The activation gift is read line by line by its item id and count.
    for (std::size_t k = 1; k <= length(at(packs, {43, "items"})); ++k)
        EXPECT_EQ(at(packs, {43, "items", Value(k), "type"}), Value(0)) << k;
}

TEST_F(ActivityTables, DescriptionPages) {
    const Value pages = g("gdBigContent");
    // Page ids are negative and lie outside the run that length counts, so the pages are walked by
    // id from -19 to -1.
    for (int id = -19; id <= -1; ++id) {
        const Value page = at(pages, {id});
        ASSERT_TRUE(page.is_table()) << id;
        EXPECT_EQ(at(page, {"id"}), Value(id));
        EXPECT_TRUE(at(page, {"name"}).is_text() && at(page, {"smallname"}).is_text()) << id;
        const Value text = at(page, {"text"});
        ASSERT_GT(length(text), 0u) << id;
        for (std::size_t i = 1; i <= length(text); ++i) {
            // Text lines carry their colour as one of four letters; anything else, an empty colour
            // included, fails.
            const std::string_view c = at(text, {Value(i), "color"}).text();
            EXPECT_TRUE(c == "w" || c == "g" || c == "y" || c == "r") << id << "/" << i;
            EXPECT_TRUE(at(text, {Value(i), "content"}).is_text()) << id << "/" << i;
        }
    }
    // An npcid of 0 means that the page has no NPC. The integrity test skips such pages for the
    // same reason.
    const struct {
        int id, npcid;
        const char* smallname;
    } given[] = {{-1, 131, "zszb"}, {-2, 136, "hhzdz"}, {-19, 0, "jz"}};
    for (const auto& p : given) {
        EXPECT_EQ(at(pages, {p.id, "npcid"}), Value(p.npcid));
        EXPECT_EQ(at(pages, {p.id, "smallname"}), Value(p.smallname));
    }
    for (int id : {-1, -2}) {
        const Value text = at(pages, {id, "text"});
        const std::size_t n = length(text);
        EXPECT_EQ(at(text, {Value(n), "color"}), Value("w"));
        EXPECT_EQ(at(text, {Value(n), "content"}), Value(""));
        std::set<std::string> colours;
        for (std::size_t i = 1; i <= n; ++i) colours.insert(at(text, {Value(i), "color"}).str());
        // These pages must mix colours: the set needs w and at least one other letter.
        EXPECT_TRUE(colours.count("w") && colours.size() > 1) << id;
    }
    EXPECT_EQ(length(at(pages, {-19, "text"})), 1u);
    EXPECT_EQ(at(pages, {-19, "text", 1, "color"}), Value("w"));
}

TEST_F(ActivityTables, DiceBoardAndSpiderBands) {
    const Value board = g("gdEmigrated");
    const std::size_t outcomes[] = {1, 4, 7, 12, 1, 13, 5, 5, 1, 3, 3, 3};
    for (int k = 1; k <= 12; ++k) {
        const Value kind = at(board, {k});
        ASSERT_TRUE(kind.is_table()) << k;
        EXPECT_TRUE(at(kind, {"name"}).is_text() && at(kind, {"content"}).is_text()) << k;
        // A kind holds its name and content beside the numbered outcomes, and length counts just
        // the latter.
        EXPECT_EQ(length(kind), outcomes[k - 1]) << k;
        double total = 0;
        for (std::size_t i = 1; i <= length(kind); ++i) {
            total += at(kind, {Value(i), "probability"}).number();
            EXPECT_TRUE(at(kind, {Value(i), "reward"}).is_text()) << k << "/" << i;
        }
        // Each kind is a draw of its own, so its chances have to add up to 100 by themselves. Kind
        // 1, with a single outcome, therefore gives it the full 100.
        EXPECT_EQ(total, 100) << k;
    }
    EXPECT_TRUE(at(board, {0}).is_nil());
    EXPECT_TRUE(at(board, {13}).is_nil());
    EXPECT_EQ(at(board, {6, 13, "probability"}), Value(0));  // listed with no chance
    EXPECT_EQ(at(board, {10, 2, "probability"}), Value(0));

    // The level ranges of gdSpiderParts join without a gap from 35 to 70. Those of
    // gdSpiderPackages cover single levels, 40, 45 and so on up to 70, so a level such as 42
    // belongs to no package band.
    const struct {
        const char* table;
        int band, minlvl, maxlvl, reqcnt, nextitem;  // nextitem 0: none
        // The sum of the chances is listed for each band because they are not all alike: parts
        // band 7 adds up to 9999 and the others to 10000.
        double total;
    } bands[] = {
        {"gdSpiderParts", 1, 35, 40, 1, 0, 10000},  {"gdSpiderParts", 2, 41, 46, 2, 1, 10000},
        {"gdSpiderParts", 3, 47, 50, 2, 2, 10000},  {"gdSpiderParts", 4, 51, 52, 5, 0, 10000},
        {"gdSpiderParts", 5, 53, 58, 5, 3, 10000},  {"gdSpiderParts", 6, 59, 60, 5, 4, 10000},
        {"gdSpiderParts", 7, 61, 64, 8, 0, 9999},   {"gdSpiderParts", 8, 65, 70, 8, 0, 10000},
        {"gdSpiderPackages", 1, 40, 40, 3, 0, 10000}, {"gdSpiderPackages", 2, 45, 45, 3, 0, 10000},
        {"gdSpiderPackages", 3, 50, 50, 4, 0, 10000}, {"gdSpiderPackages", 4, 55, 55, 5, 0, 10000},
        {"gdSpiderPackages", 5, 60, 60, 5, 0, 10000}, {"gdSpiderPackages", 6, 65, 65, 8, 0, 10000},
        {"gdSpiderPackages", 7, 70, 70, 8, 0, 10000},
    };
    for (const auto& b : bands) {
        const Value band = at(g(b.table), {b.band});
        EXPECT_EQ(at(band, {"minlvl"}), Value(b.minlvl)) << b.table << b.band;
        EXPECT_EQ(at(band, {"maxlvl"}), Value(b.maxlvl)) << b.table << b.band;
        EXPECT_EQ(at(band, {"reqcnt"}), Value(b.reqcnt)) << b.table << b.band;
        // A band without a next item has no nextitem field at all, so 0 in the list is turned into
        // nil for the comparison.
        EXPECT_EQ(at(band, {"nextitem"}), b.nextitem ? Value(b.nextitem) : Value()) << b.table << b.band;
        double total = 0;
        for (std::size_t i = 1; i <= length(band); ++i) total += at(band, {Value(i), "probability"}).number();
        EXPECT_EQ(total, b.total) << b.table << b.band;
        // Outcomes in the order experience, gold, 40060, 30017, then the host's own.
        const Value sid1 = at(band, {1}), sid2 = at(band, {2});
        EXPECT_EQ(at(sid1, {"sid"}), Value(1));
        EXPECT_EQ(at(sid2, {"sid"}), Value(2));
        EXPECT_TRUE(at(sid1, {"datamin"}).is_number() && at(sid1, {"datamax"}).is_number());
        // A band either ends after experience and gold or goes on with both 40060 and 30017. From
        // the fifth outcome on the sid is 0, which is the value that the item references leave
        // out.
        if (length(band) > 2) {
            EXPECT_EQ(at(band, {3, "sid"}), Value(40060));
            EXPECT_EQ(at(band, {4, "sid"}), Value(30017));
            for (std::size_t i = 5; i <= length(band); ++i) EXPECT_EQ(at(band, {Value(i), "sid"}), Value(0));
        }
    }
    // These lengths show that the bands listed above are all the numbered ones, eight and seven.
    EXPECT_EQ(length(g("gdSpiderParts")), 8u);
    EXPECT_EQ(length(g("gdSpiderPackages")), 7u);
    EXPECT_EQ(at(g("gdSpiderParts"), {2, 1, "datamin"}), Value(465000));
    EXPECT_EQ(at(g("gdSpiderPackages"), {7, 2, "datamax"}), Value(35000));
    EXPECT_EQ(at(g("gdSpiderPackages"), {5, 3, "data"}), Value(2));
    const std::size_t reward_lists[] = {15, 15, 3, 3};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(length(at(g("gdSpiderRewardEx"), {k})), reward_lists[k - 1]) << k;
    EXPECT_EQ(at(g("gdSpiderRewardEx"), {1, 1, "itemid"}), Value(70078));
    EXPECT_EQ(at(g("gdSpiderRewardEx"), {4, 3, "itemid"}), Value(70161));
}

TEST(ActivityReload, EidNamesTheNewAbbreviationTableAfterAReload) {
    Layer layer;
    layer.start();
    const Value before = layer.get("gdEventAbbr");
    ASSERT_TRUE(before.is_table());
    // One table under two names: a key stored through either is read through the other.
    layer.rt->set_index(layer.get("EID"), Value("probe_eid"), Value(1));
    EXPECT_EQ(at(layer.get("gdEventAbbr"), {"probe_eid"}), Value(1));
    layer.rt->set_index(layer.get("gdEventAbbr"), Value("probe_abbr"), Value(2));
    EXPECT_EQ(at(layer.get("EID"), {"probe_abbr"}), Value(2));
    // The reload builds a new abbreviation table, so the second name has to be set again as well.
    // If it were not, EID would still lead to the old table, with the probe keys in it and none of
    // the later changes.
    layer.call("reload_client_data");
    const Value after = layer.get("gdEventAbbr");
    EXPECT_NE(after, before);
    EXPECT_EQ(layer.get("EID"), after);
    EXPECT_TRUE(at(after, {"probe_eid"}).is_nil());
    // The old table can still be read through before, which allows the shipped entries of both to
    // be compared.
    EXPECT_EQ(at(after, {"zszb"}), at(before, {"zszb"}));
    // Stores once more through one name and reads through the other, to show that the two are
    // joined again after the reload and do not merely look alike.
    layer.rt->set_index(layer.get("EID"), Value("probe_eid"), Value(3));
    EXPECT_EQ(at(layer.get("gdEventAbbr"), {"probe_eid"}), Value(3));
}

TEST(ActivityReload, EachTableKeepsOrDropsRunTimeRowsByItsFill) {
    Layer layer;
    layer.start();
    const struct {
        const char* module;
        const char* table;
        bool entry;  // filled row by row: the table and its run-time rows survive
    } tables[] = {
        {"data/event_data", "gdEventData", false},        {"data/event_data", "gdEventTime", false},
        {"data/event_data", "gdWorldMonEvent", false},    {"data/event_data", "gdEventAbbr", false},
        {"data/event_data", "gdEventInstance", false},    {"data/event_data", "gdEventAllDay", false},
        {"data/event_data", "gdWorldBoss", false},        {"data/event_data", "gdMapBoss", false},
        {"data/event_data", "gdEventWeek", false},        {"data/event_data", "gdActiveData", true},
        {"data/event_data", "gdEventDailyReward", true},  {"data/event_data", "gdEventWorldDataYLink", true},
        {"data/activitygift_data", "gdActivityGift", false}, {"data/activitygift_data", "gdOpenActivitys", false},
        {"data/activitygift_data", "gdInvestPlan", false},   {"data/activitygift_data", "gdFireExp", false},
        {"data/activitygift_data", "gdLoginReward", false},  {"data/activitygift_data", "gdArenaExp", false},
        {"data/activitygift_data", "gdArenaTimeReward", false}, {"data/activitygift_data", "gdSingalRecharge", false},
        {"data/activitygift_data", "gdLuckyCircleReward", false}, {"data/activitygift_data", "gdRepayReward", false},
        {"data/options_data", "gdActivityOptions", false},   {"data/options_data", "gdWelfareOptions", false},
        {"data/options_data", "gdSportsOptions", false},     {"data/options_data", "gdCombinedSvrOptions", false},
        {"data/options_data", "gdCombinedSvrOptions2", false}, {"data/bigcontent_data", "gdBigContent", true},
        {"data/giftpacks_data", "gdGiftPacks", false},       {"data/combinedserver_data", "gdActivityText", false},
        {"data/emigrated_data", "gdEmigrated", true},        {"data/sprider_data", "gdSpiderParts", true},
        {"data/sprider_data", "gdSpiderPackages", true},     {"data/sprider_data", "gdSpiderRewardEx", true},
        {"data/ActivityCfgVer", "tActivityCfgVer", false},
    };
    // Drops what starting the layer may have reported, so the check for errors at the end speaks
    // for the reloads alone.
    layer.host.clear();
    for (const auto& t : tables) {
        const Value before = layer.get(t.table);
        ASSERT_TRUE(before.is_table()) << t.table;
        // Marks the table with a row under a key that the shipped content does not use. After the
        // reload this row tells whether the old contents were kept.
        before.table()->set(Value(-999), Value("added by the host"));
        // Reloads the module once for each of its tables, so data/event_data is run again twelve
        // times. Each turn fetches its table by name first, since an earlier turn may have
        // replaced it.
        layer.call("reload_script_data", {Value(t.module)});
        const Value after = layer.get(t.table);
        ASSERT_TRUE(after.is_table()) << t.table;
        // The two checks have to agree with the same flag: a table filled row by row stays the
        // same object and keeps the mark, while one assigned as a whole is a new object without
        // it.
        EXPECT_EQ(after == before, t.entry) << t.table;
        EXPECT_EQ(at(after, {-999}).is_nil(), !t.entry) << t.table;
        // Setting nil removes the mark. For a table that survives, before is still the live one,
        // and the mark would otherwise stay in it for the rest of the loop.
        before.table()->set(Value(-999), Value());
    }
    // Reloading data/event_data by itself must also leave EID on the current table, not just the
    // full reload tested above.
    EXPECT_EQ(layer.get("EID"), layer.get("gdEventAbbr"));
    EXPECT_TRUE(layer.host.errors.empty());
}
