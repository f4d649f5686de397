// The guild tables as shipped: hall levels, jobs, prayer experience, buildings, auras, expeditions, welfare.
#include <cmath>
#include <string>
#include <vector>

#include "support/shipped_tables.hpp"

using namespace shipped_tables;

// Both figures grow in a straight line with the level, so one formula each covers the twenty rows.
// Level 1 gives 25 + 5 = 30 members and 17 + 3 = 20 for praycnt. Comparing the keys with the full
// range makes a missing level or an extra numbered one fail before the rows are read.
TEST(GuildTables, HallLevels) {
    const Value data = global("gdGuilddata");
    EXPECT_EQ(number_keys(data), range(1, 20));
    for (double level : range(1, 20)) {
        SCOPED_TRACE(level);
        EXPECT_EQ(num(at(data, {level, "level"})), level);
        EXPECT_EQ(num(at(data, {level, "maxmember"})), 25 + 5 * level);
        EXPECT_EQ(num(at(data, {level, "praycnt"})), 17 + 3 * level);
    }
    // The top level is repeated as plain numbers (25 + 100 and 17 + 60), so a slip in the formulas
    // above would show here.
    EXPECT_EQ(num(at(data, {20, "maxmember"})), 125);
    EXPECT_EQ(num(at(data, {20, "praycnt"})), 77);
}

TEST(GuildTables, JobRewardsFromJobZero) {
    const Value jobs = global("gdGuildJobReward");
    // Job numbers begin at 0 while the length of a table counts from key 1. That is why four keys
    // go with a length of 3, and why the loop below runs from 0 and uses the job number directly
    // as the array index.
    EXPECT_EQ(number_keys(jobs), range(0, 3));
    EXPECT_EQ(jobs.table()->length(), 3u);  // a list walk from 1 sees three rows
    const char* names[] = {"Hội viên", "Hội trưởng", "Hội phó", "Tinh anh"};
    const int counts[] = {1, 2, 2, 1};
    for (int job = 0; job <= 3; ++job) {
        SCOPED_TRACE(job);
        const Value r = at(jobs, {job});
        EXPECT_EQ(num(at(r, {"job"})), job);
        EXPECT_EQ(at(r, {"nickname"}).text(), names[job]);
        EXPECT_EQ(num(at(r, {"reward"})), 40048);
        EXPECT_EQ(num(at(r, {"count"})), counts[job]);
    }
}

TEST(GuildTables, PrayerExperienceByLevel) {
    // One figure for each level from 30 to 70, 41 in all, read as gold[level - 30]. The other two
    // experience columns are derived from this one, so a changed level needs a new figure here
    // alone.
    const double gold[] = {27192,   35080,   45292,   58504,   75604,   97736,   107424,  118088,  129856,
                           142804,  157064,  172760,  190044,  209052,  230000,  253044,  278404,  306484,
                           344916,  385092,  428252,  469160,  517688,  556936,  599512,  630976,  702844,
                           796692,  885160,  982944,  1108428, 1248540, 1362912, 1503024, 1642936, 1782952,
                           1931524, 2110296, 2284708, 2469156, 2695788};
    const Value pray = global("gdGuildPrayExp");
    EXPECT_EQ(number_keys(pray), range(30, 70));
    for (int level = 30; level <= 70; ++level) {
        SCOPED_TRACE(level);
        const Value r = at(pray, {level});
        const double g = gold[level - 30];
        EXPECT_EQ(num(at(r, {"lvl"})), level);
        EXPECT_EQ(num(at(r, {"goldexp"})), g);
        // Each gold figure is a multiple of 4, so three quarters and one half of it are whole
        // numbers and exact comparison of doubles holds. Level 44 reads gold[14] = 230000, which
        // gives 172500 and 115000, the two values repeated after the loop.
        EXPECT_EQ(num(at(r, {"honorexp"})), g * 3 / 4);
        EXPECT_EQ(num(at(r, {"moneyexp"})), g / 2);
    }
    EXPECT_EQ(num(at(pray, {44, "honorexp"})), 172500);
    EXPECT_EQ(num(at(pray, {44, "moneyexp"})), 115000);
}

TEST(GuildTables, BuildingsAndTheirUpgrades) {
    // money0 and time0 belong to the raise from level 1; each later raise adds money_step and
    // time_step once more. A building with maxlvl 1 has zeros in all four, which makes the formula
    // yield its single zero entry.
    struct Building {
        int id;
        const char* name;
        int maxlvl, openlvl;
        double money0, money_step, time0, time_step;
    };
    const Building buildings[] = {
        {17, "Chủ điện của bang hội", 20, 1, 10000000, 3000000, 36000, 14400},
        {18, "Thắp hương Quan Công", 1, 1, 0, 0, 0, 0},
        {19, "Phúc lợi của bang hội", 1, 3, 0, 0, 0, 0},
        {20, "Thám hiểm bang hội", 20, 4, 6000000, 3000000, 21600, 10800},
        {21, "Thần thú của bang hội", 20, 5, 8000000, 3000000, 28800, 10800},
        {22, "Cửa hàng của bang hội", 20, 1, 4000000, 2000000, 14400, 7200},
        {23, "Quang hoàn của bang hội", 1, 2, 0, 0, 0, 0},
    };
    const Value build = global("gdGuildBuild");
    EXPECT_EQ(number_keys(build), range(17, 23));
    for (const Building& b : buildings) {
        SCOPED_TRACE(b.id);
        const Value r = at(build, {b.id});
        EXPECT_EQ(num(at(r, {"id"})), b.id);
        EXPECT_EQ(at(r, {"name"}).text(), b.name);
        EXPECT_EQ(num(at(r, {"baselvl"})), 1);
        EXPECT_EQ(num(at(r, {"maxlvl"})), b.maxlvl);
        EXPECT_EQ(num(at(r, {"openlvl"})), b.openlvl);
        const std::vector<Value> up = list(at(r, {"lvlup"}));
        // Raises from every level below the top; a one-level building has the single entry {1, 0, 0}.
        ASSERT_EQ(up.size(), b.maxlvl == 1 ? 1u : static_cast<std::size_t>(b.maxlvl - 1));
        for (std::size_t i = 0; i < up.size(); ++i) {
            const double l = static_cast<double>(i + 1);
            EXPECT_EQ(num(at(up[i], {"lvl"})), l);
            // Entry i describes the raise from level i + 1, so the step is counted l - 1 times.
            // For building 17 at level 19 that is 10000000 + 3000000 * 18 = 64000000, and the time
            // is 36000 + 14400 * 18 = 295200.
            EXPECT_EQ(num(at(up[i], {"upmoney"})), b.money0 + b.money_step * (l - 1)) << l;
            EXPECT_EQ(num(at(up[i], {"uptime"})), b.time0 + b.time_step * (l - 1)) << l;
        }
    }
    EXPECT_EQ(num(at(build, {17, "lvlup", 19, "upmoney"})), 64000000);
    EXPECT_EQ(num(at(build, {17, "lvlup", 19, "uptime"})), 295200);
    EXPECT_EQ(num(at(build, {22, "lvlup", 10, "upmoney"})), 22000000);
    EXPECT_EQ(num(at(build, {22, "lvlup", 10, "uptime"})), 79200);
}

TEST(GuildTables, Auras) {
    struct Aura {
        const char *name, *desc;
        int data, gene, time;
    };
    const Aura auras[] = {
        {"Thị huyết quang hoàn", "Xuất thương tích+10%", 10, 70001, 10},
        {"Thánh my quang hoàn", "Phòng ngự thể chất lớn nhất+50", 50, 70002, 10},
        {"Thần thích quang hoàn", "Phòng ngự ma pháp lớn nhất+50", 50, 70003, 10},
        {"Vĩnh hằng quang hoàn", "Chỉ số sinh mệnh tối đa+5%", 5, 70004, 10},
        {"Mật pháp quang hoàn", "Chỉ số ma pháp tối đa+5%", 5, 70005, 10},
        {"Tiên tổ quang hoàn", "Kinh nghiệm giết quái+20%", 20, 70006, 30},
    };
    const std::vector<Value> rows = list(global("gdGuildGuanghuan"));
    ASSERT_EQ(rows.size(), 6u);
    // The list length stops at the numbered rows, whereas size counts the other keys as well.
    // Equal values show that the table holds nothing besides the six rows.
    EXPECT_EQ(global("gdGuildGuanghuan").table()->size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(at(rows[i], {"name"}).text(), auras[i].name);
        EXPECT_EQ(at(rows[i], {"buffdesc"}).text(), auras[i].desc);
        EXPECT_TRUE(at(rows[i], {"bufftype"}).is_text());
        EXPECT_EQ(num(at(rows[i], {"buffdata"})), auras[i].data);
        EXPECT_EQ(num(at(rows[i], {"gene_id"})), auras[i].gene);
        EXPECT_EQ(num(at(rows[i], {"cost"})), 100000);
        EXPECT_EQ(num(at(rows[i], {"time"})), auras[i].time);
    }
}

TEST(GuildTables, ExpeditionCountsAndPrizeGroups) {
    const Value tanxian = global("gdGuildTanxian");
    // The count rises by one every second level: levels 1 and 2 give 6, levels 19 and 20 give 15.
    // The division uses 2.0 because integer division would round down before ceil and give 5 at
    // level 1.
    const std::vector<Value> count = list(at(tanxian, {"count"}));
    ASSERT_EQ(count.size(), 20u);
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(count[level - 1].number(), 5 + std::ceil(level / 2.0)) << level;
    EXPECT_EQ(count.front().number(), 6);
    EXPECT_EQ(count.back().number(), 15);

    // Each inner list holds item id and probability, and its shares add up to 100. The ten groups
    // carry 10 each, which also makes 100. Ids stand in ascending order within a group because the
    // comparison below depends on order.
    const std::vector<std::vector<std::pair<double, double>>> groups = {
        {{40053, 100}}, {{30208, 100}}, {{30064, 100}}, {{30017, 30}, {30018, 70}}, {{30033, 60}, {30034, 40}},
        {{39017, 50}, {39018, 50}}, {{39024, 50}, {39026, 50}}, {{30046, 30}, {39029, 70}},
        {{30052, 50}, {30053, 50}}, {{30002, 40}, {30003, 30}, {30005, 30}}};
    const std::vector<Value> items = list(at(tanxian, {"items"}));
    ASSERT_EQ(items.size(), groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g + 1);
        EXPECT_EQ(num(at(items[g], {"probability"})), 10);
        std::vector<std::pair<double, double>> got;
        // A group mixes item ids with a text key, "probability", for its own weight. Walking the
        // numeric keys alone picks out the items.
        for (double id : number_keys(items[g])) got.emplace_back(id, num(at(items[g], {id, "probability"})));
        EXPECT_EQ(got, groups[g]);
        // The extra one is the group's own "probability" field, so any further field in a group
        // fails here.
        EXPECT_EQ(items[g].table()->size(), groups[g].size() + 1);
    }
}

TEST(GuildTables, WelfareGoods) {
    // Columns are item, cost, cost_type and contribution, in the order the loop checks them. The
    // last row is the one with another cost type, and with it a different scale of cost.
    const double want[4][4] = {{40081, 1000000, 1, 25}, {30046, 1000000, 1, 25}, {30003, 1000000, 1, 25},
                               {30042, 100, 2, 50}};
    const std::vector<Value> rows = list(global("gdGuildWelfare"));
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(num(at(rows[i], {"item"})), want[i][0]);
        EXPECT_EQ(num(at(rows[i], {"cost"})), want[i][1]);
        EXPECT_EQ(num(at(rows[i], {"cost_type"})), want[i][2]);
        EXPECT_EQ(num(at(rows[i], {"contribution"})), want[i][3]);
    }
}
