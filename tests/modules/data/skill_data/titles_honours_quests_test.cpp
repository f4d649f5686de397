// Head titles and their groups, the honour ladder, quests, reward bands and the assistant as shipped.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/shipped_tables.hpp"

using namespace shipped_tables;

namespace {

// Per-title lists hold six entries, two for each job with gender 1 before gender 2. Job 1 has
// slots 1 and 2, job 2 has 3 and 4, job 3 has 5 and 6; slot(2, 2) is 2 * 1 + 2 = 4. Jobs start at
// 1 and genders are 1 or 2; other arguments land in a wrong slot or outside the list.
int slot(int job, int gender) { return 2 * (job - 1) + gender; }

}  // namespace

TEST(HeadTitles, AGaplessListUpToTheHighestGroupedTitle) {
    const Value titles = global("gdHeadTitle");
    ASSERT_TRUE(titles.is_table());
    // Length and keys together rule out both a gap and a stray number key, so code may walk the
    // titles from 1 to 19.
    EXPECT_EQ(titles.table()->length(), 19u);
    EXPECT_EQ(number_keys(titles), range(1, 19));
    for (double id : range(1, 19)) EXPECT_EQ(num(at(titles, {id, "id"})), id);
}

TEST(HeadTitles, ExclusionGroups) {
    const Value groups = global("gdHeadTitleMutex");
    ASSERT_EQ(list(groups).size(), 2u);
    EXPECT_EQ(groups.table()->size(), 2u);
    // The order within a group is compared too, so a new member has to be added at the same place
    // here.
    const std::vector<std::vector<double>> want = {{2, 3, 4, 5}, {1, 8, 12, 13, 14, 15, 16, 17, 18, 19}};
    for (int g = 1; g <= 2; ++g) {
        const Value group = at(groups, {g});
        // A group holds its own id beside the list of members. list() below gives the members
        // alone.
        EXPECT_EQ(num(at(group, {"id"})), g);
        std::vector<double> got;
        for (const Value& v : list(group)) got.push_back(v.number());
        EXPECT_EQ(got, want[g - 1]);
        // A grouped title names its group.
        for (double t : got) EXPECT_EQ(num(row("gdHeadTitle", t).table()->get("mutexid")), g) << t;
    }
    // Titles 1 and 2 lie in different groups; 2 and 3 share one.
    EXPECT_NE(at(row("gdHeadTitle", 1), {"mutexid"}), at(row("gdHeadTitle", 2), {"mutexid"}));
    EXPECT_EQ(at(row("gdHeadTitle", 2), {"mutexid"}), at(row("gdHeadTitle", 3), {"mutexid"}));
}

TEST(HeadTitles, StrongestPlayerTitle) {
    // Title 1 is the first member of group 2, which is why its mutexid below is 2.
    const Value t = row("gdHeadTitle", 1);
    EXPECT_EQ(at(t, {"ispicture"}), Value(1));
    EXPECT_EQ(at(t, {"mutexid"}), Value(2));
    EXPECT_EQ(at(t, {"priority"}), Value(6));
    EXPECT_EQ(at(t, {"durationgene"}), Value(0));
    EXPECT_EQ(at(t, {"durationtime"}), Value(0));
    // Exactly one attribute is required before its fields are read.
    ASSERT_EQ(list(at(t, {"attr"})).size(), 1u);
    EXPECT_EQ(at(t, {"attr", 1, "type"}), Value(730));
    EXPECT_EQ(at(t, {"attr", 1, "data"}), Value(5));
    // The genes go in pairs by job, in the order that slot() gives: slots 1 and 2 hold 50100, 3
    // and 4 hold 50101, 5 and 6 hold 50102.
    const double genes[] = {50100, 50100, 50101, 50101, 50102, 50102};
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(num(at(t, {"geneid", s})), genes[s - 1]) << s;
    // One image per job, the same for both genders.
    for (int job = 1; job <= 3; ++job) {
        EXPECT_EQ(at(t, {"showtitle", slot(job, 1)}), at(t, {"showtitle", slot(job, 2)}));
        EXPECT_EQ(at(t, {"title", slot(job, 1)}), at(t, {"title", slot(job, 2)}));
    }
    // The image must change from one job to the next, or the six slots would carry no information.
    EXPECT_NE(at(t, {"showtitle", slot(1, 1)}), at(t, {"showtitle", slot(2, 1)}));
    EXPECT_NE(at(t, {"showtitle", slot(2, 1)}), at(t, {"showtitle", slot(3, 1)}));
    // A female mage reads slot 4: the mage's image and gene 50101.
    EXPECT_EQ(at(t, {"showtitle", slot(2, 2)}), at(t, {"showtitle", 3}));
    EXPECT_EQ(num(at(t, {"geneid", slot(2, 2)})), 50101);
}

TEST(HeadTitles, LevelTitles) {
    // These two titles are plain text in group 1 and, unlike title 1, look the same for every job
    // and gender.
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        const Value t = row("gdHeadTitle", id);
        EXPECT_EQ(at(t, {"ispicture"}), Value(0));
        EXPECT_EQ(at(t, {"mutexid"}), Value(1));
        EXPECT_EQ(at(t, {"priority"}), Value(1));
        EXPECT_EQ(at(t, {"durationgene"}), Value(0));
        EXPECT_EQ(at(t, {"durationtime"}), Value(0));
        // The attribute list is empty, yet attrstring still has one line, so the two lists need
        // not have the same length.
        EXPECT_TRUE(list(at(t, {"attr"})).empty());
        EXPECT_EQ(list(at(t, {"attrstring"})).size(), 1u);
        for (int s = 1; s <= 6; ++s) {
            // 0 in a slot means that the title brings no gene there; the test of gene references
            // skips such slots.
            EXPECT_EQ(at(t, {"geneid", s}), Value(0));
            EXPECT_EQ(at(t, {"title", s}), at(t, {"title", 1}));
            EXPECT_EQ(at(t, {"showtitle", s}), at(t, {"showtitle", 1}));
        }
    }
}

TEST(HeadTitles, EveryTitleHasItsFields) {
    for (double id : range(1, 19)) {
        SCOPED_TRACE(id);
        const Value t = row("gdHeadTitle", id);
        EXPECT_TRUE(at(t, {"desc"}).is_text());
        for (const char* f : {"priority", "mutexid", "ispicture", "durationgene", "durationtime"})
            EXPECT_TRUE(at(t, {f}).is_number()) << f;
        // Six list entries and a size of six mean that each job and gender has its slot and no
        // other key is present.
        for (const char* f : {"title", "showtitle", "geneid"}) {
            EXPECT_EQ(list(at(t, {f})).size(), 6u) << f;
            EXPECT_EQ(at(t, {f}).table()->size(), 6u) << f;
        }
        EXPECT_TRUE(at(t, {"attr"}).is_table());
        const std::vector<Value> lines = list(at(t, {"attrstring"}));
        EXPECT_GE(lines.size(), 1u);
        for (const Value& l : lines) EXPECT_TRUE(l.is_text());
        // ispicture decides how showtitle is to be read: as the name of an image, or as a text
        // enclosed in bars.
        const bool picture = num(at(t, {"ispicture"})) == 1;
        for (int s = 1; s <= 6; ++s) {
            const std::string_view shown = at(t, {"showtitle", s}).text();
            EXPECT_TRUE(at(t, {"title", s}).is_text());
            if (picture) {
                EXPECT_TRUE(shown.ends_with(".png")) << shown;
            } else {
                // At least two characters are needed so that front() and back() are valid and a
                // single bar cannot count as both ends.
                ASSERT_GE(shown.size(), 2u);
                EXPECT_EQ(shown.front(), '|');
                EXPECT_EQ(shown.back(), '|');
            }
        }
        // A title outside both groups says so with 0.
        const double group = num(at(t, {"mutexid"}));
        // The two group lists leave out titles 6, 7, 9, 10 and 11. A title with mutexid 0 must not
        // turn up in either list, while any other value has to name a group that exists.
        if (group == 0) {
            for (const Value& g : list(global("gdHeadTitleMutex")))
                for (const Value& member : list(g)) EXPECT_NE(member.number(), id);
        } else {
            EXPECT_TRUE(at(global("gdHeadTitleMutex"), {group}).is_table());
        }
    }
}

TEST(Honours, SeventyLevelsWithTheGivenValues) {
    const Value honor = global("gdHonor");
    EXPECT_EQ(number_keys(honor), range(1, 70));
    struct Given {
        int level, reqlvl, openreq, openreqgold, upgradereq, upgradereqgold;
    };
    // The first seven levels and the last one are checked by value; the levels between them are
    // covered by the rules of the next test.
    const Given given[] = {{1, 0, 200, 1, 0, 0},         {2, 0, 357, 1, 1000, 1},
                           {3, 30, 521, 1, 2100, 2},     {4, 32, 692, 1, 3310, 3},
                           {5, 34, 871, 1, 4641, 5},     {6, 36, 1058, 1, 6105, 6},
                           {7, 37, 1253, 1, 7716, 8},    {70, 70, 226185, 226, 7071628, 7072}};
    for (const Given& g : given) {
        SCOPED_TRACE(g.level);
        const Value r = at(honor, {g.level});
        EXPECT_EQ(num(at(r, {"id"})), g.level);
        EXPECT_EQ(num(at(r, {"reqlvl"})), g.reqlvl);
        EXPECT_EQ(num(at(r, {"openreq"})), g.openreq);
        EXPECT_EQ(num(at(r, {"openreqgold"})), g.openreqgold);
        EXPECT_EQ(num(at(r, {"upgradereq"})), g.upgradereq);
        EXPECT_EQ(num(at(r, {"upgradereqgold"})), g.upgradereqgold);
    }
    // Bonuses of the given levels: max HP/MP percent, the three max attacks, the two max defences.
    const int hp[] = {0, 0, 0, 0, 500, 600, 700};
    const int attack[] = {20, 24, 28, 32, 36, 40, 45};
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        const Value attr = at(honor, {level, "attr"});
        // In the order of the attribute list: two percentages, three attacks, two defences. In
        // these seven levels each defence is level - 1, so level 5 expects 500, 500, 36, 36, 36,
        // 4, 4.
        const double want[] = {double(hp[level - 1]), double(hp[level - 1]), double(attack[level - 1]),
                               double(attack[level - 1]), double(attack[level - 1]), double(level - 1),
                               double(level - 1)};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(num(at(attr, {i + 1, "data"})), want[i]) << i + 1;
    }
    // Level 70 is written out because the defence rule of the first levels does not reach this
    // far: the value is 277, not 69.
    const Value top = at(honor, {70, "attr"});
    const double want70[] = {7000, 7000, 950, 950, 950, 277, 277};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(num(at(top, {i + 1, "data"})), want70[i]) << i + 1;
}

TEST(Honours, ProgressionOverTheWholeLadder) {
    const Value honor = global("gdHonor");
    // The starting values let level 1 pass the strict comparisons below: its upgrade cost is 0,
    // which is above -1, while its opening cost has to be above 0.
    double last_open = 0, last_up = -1, last_req = 0;
    std::vector<double> last_attr(7, 0);
    for (double level : range(1, 70)) {
        SCOPED_TRACE(level);
        const Value r = at(honor, {level});
        // The name has to contain the number of its level.
        EXPECT_TRUE(at(r, {"name"}).text().find(gamelayer::number_text(level)) != std::string_view::npos);
        const double open = num(at(r, {"openreq"})), up = num(at(r, {"upgradereq"}));
        // Each second cost is its honour amount in thousands, rounded; opening costs at least 1.
        EXPECT_EQ(num(at(r, {"openreqgold"})), std::max(1.0, std::floor(open / 1000 + 0.5)));
        // Here there is no minimum, because level 1 costs nothing to upgrade and must stay at 0.
        // Level 5 has 4641, which gives floor(5.141) = 5.
        EXPECT_EQ(num(at(r, {"upgradereqgold"})), std::floor(up / 1000 + 0.5));
        EXPECT_GT(open, last_open);
        EXPECT_GT(up, last_up);
        const double req = num(at(r, {"reqlvl"}));
        // Neighbouring levels may share a required level, as 1 and 2 do with 0, so only a fall is
        // an error.
        EXPECT_GE(req, last_req);
        EXPECT_LE(req, 70);
        // The required level jumps from 0 at level 2 to at least 30 from level 3 on.
        if (level >= 3) {
            EXPECT_GE(req, 30);
        }
        last_open = open, last_up = up, last_req = req;
        const Value attr = at(r, {"attr"});
        // The comparisons below read the bonuses by position, so this order has to hold for each
        // level.
        EXPECT_EQ(attr_types(attr), (std::vector<double>{30, 31, 6, 8, 10, 12, 14}));
        for (int i = 0; i < 7; ++i) {
            const double v = num(at(attr, {i + 1, "data"}));
            // Equal values are allowed, because a bonus can stand still over several levels; the
            // percentages do so from level 1 to 4.
            EXPECT_GE(v, last_attr[i]) << i + 1;
            last_attr[i] = v;
        }
        // The paired bonuses move together.
        EXPECT_EQ(at(attr, {1, "data"}), at(attr, {2, "data"}));
        EXPECT_EQ(at(attr, {3, "data"}), at(attr, {4, "data"}));
        EXPECT_EQ(at(attr, {3, "data"}), at(attr, {5, "data"}));
        EXPECT_EQ(at(attr, {6, "data"}), at(attr, {7, "data"}));
    }
}

TEST(Quests, GivenQuests) {
    struct Want {
        int id, type, npc_src, npc_tgt, target, count;
    };
    // The target is an NPC for type 1 and a monster for type 3. Quest 10 leads to NPC 110, who is
    // also its npc_tgt, and quest 1098 asks for monster 149 fifty times.
    for (const Want& w : {Want{10, 1, 107, 110, 110, 1}, Want{20, 1, 107, 110, 110, 1}, Want{30, 3, 110, 108, 1, 1},
                          Want{1098, 3, 202, 202, 149, 50}}) {
        SCOPED_TRACE(w.id);
        const Value q = row("gdQuests", w.id);
        ASSERT_TRUE(q.is_table());
        EXPECT_EQ(num(at(q, {"id"})), w.id);
        EXPECT_EQ(num(at(q, {"type"})), w.type);
        EXPECT_EQ(num(at(q, {"npc_src"})), w.npc_src);
        EXPECT_EQ(num(at(q, {"npc_tgt"})), w.npc_tgt);
        EXPECT_EQ(num(at(q, {"target_datax"})), w.target);
        EXPECT_EQ(num(at(q, {"target_datay"})), w.count);
        // target_area repeats the target id in these quests, so the two fields change together.
        EXPECT_EQ(at(q, {"target_area"}), at(q, {"target_datax"}));
        EXPECT_TRUE(list(at(q, {"other"})).empty());
        // Checked apart from the empty list above: the field has to be there as a table, even with
        // nothing in it.
        EXPECT_TRUE(at(q, {"other"}).is_table());
        for (const char* f : {"name", "des", "text_src", "text_tgt", "target_content"})
            EXPECT_FALSE(at(q, {f}).text().empty()) << f;
        EXPECT_TRUE(at(q, {"req_lvl"}).is_number());
    }
    // The main line: each quest names the one before it; the line has no quest line number.
    EXPECT_EQ(at(row("gdQuests", 10), {"depend"}), Value(0));
    EXPECT_EQ(at(row("gdQuests", 20), {"depend"}), Value(10));
    EXPECT_EQ(at(row("gdQuests", 30), {"depend"}), Value(20));
    for (int id : {10, 20, 30}) {
        EXPECT_TRUE(at(row("gdQuests", id), {"questtype"}).is_nil()) << id;
        const std::vector<Value> reward = list(at(row("gdQuests", id), {"reward"}));
        // The next two checks index the first two entries, so a shorter list stops the test here.
        ASSERT_GE(reward.size(), 2u) << id;
        EXPECT_EQ(at(reward[0], {"type"}), Value(1)) << id;  // experience
        EXPECT_EQ(at(reward[1], {"type"}), Value(2)) << id;  // gold
    }
    // The repeated honour quest: its band, no dependency, no reward of its own.
    const Value q = row("gdQuests", 1098);
    // The band from 66 to 70 is the same as that of reward row 8 in gdReward.
    EXPECT_EQ(at(q, {"questtype"}), Value(3));
    EXPECT_EQ(at(q, {"min"}), Value(66));
    EXPECT_EQ(at(q, {"max"}), Value(70));
    // A missing field is expected here, not 0 or an empty table.
    EXPECT_TRUE(at(q, {"depend"}).is_nil());
    EXPECT_TRUE(at(q, {"reward"}).is_nil());
}

TEST(Quests, RewardBands) {
    struct Band {
        int id, type, min, max, base, exp;
    };
    // Two families share the table: type 2 uses ids 1 to 8 and covers levels 30 to 70, type 1 uses
    // ids 101 to 104 and covers 30 to 45. Within a family each band starts one level after the
    // previous one ends, so a level falls in one band only.
    const Band bands[] = {{1, 2, 30, 35, 20000, 33303},      {2, 2, 36, 40, 30000, 67314},
                          {3, 2, 41, 45, 30000, 90750},      {4, 2, 46, 50, 40000, 120045},
                          {5, 2, 51, 55, 50000, 175199},     {6, 2, 56, 60, 60000, 295906},
                          {7, 2, 61, 65, 60000, 611396},     {8, 2, 66, 70, 60000, 1099366},
                          {101, 1, 30, 31, 30000, 0},        {102, 1, 32, 35, 62444, 0},
                          {103, 1, 36, 40, 126214, 0},       {104, 1, 41, 45, 191521, 0}};
    std::vector<double> ids;
    for (const Band& b : bands) {
        SCOPED_TRACE(b.id);
        ids.push_back(b.id);
        const Value r = row("gdReward", b.id);
        EXPECT_EQ(num(at(r, {"id"})), b.id);
        EXPECT_EQ(num(at(r, {"type"})), b.type);
        EXPECT_EQ(num(at(r, {"min"})), b.min);
        EXPECT_EQ(num(at(r, {"max"})), b.max);
        EXPECT_EQ(num(at(r, {"base"})), b.base);
        // The bands of type 1 must hold an explicit 0 for experience.
        EXPECT_EQ(at(r, {"exp"}), Value(b.exp));
        const std::vector<Value> reward = list(at(r, {"reward"}));
        ASSERT_EQ(reward.size(), 1u);
        // Whatever the band, the single reward names item 30027.
        EXPECT_EQ(num(at(reward[0], {"type"})), 30027);
    }
    // The ids were gathered in ascending order, so this comparison also fails for a band that is
    // in the table but not listed above.
    EXPECT_EQ(number_keys(global("gdReward")), ids);
    // A player of level 67 falls in band 8 of family 2.
    int found = 0;
    // Only the ids of family 2 are searched, and the search ends at the first match. Both ends of
    // a band count as inside: band 7 ends at 65, so level 67 is first found in band 8, from 66 to
    // 70.
    for (int id = 1; id <= 8 && !found; ++id) {
        const Value r = row("gdReward", id);
        if (num(at(r, {"min"})) <= 67 && 67 <= num(at(r, {"max"}))) found = id;
    }
    EXPECT_EQ(found, 8);

    const Value special = row("gdSpecialQuest", 80);
    EXPECT_EQ(at(special, {"id"}), Value(80));
    // The row has its id beside a list of four entries, and each of these has to be an empty
    // table, not nil, which would shorten the list.
    ASSERT_EQ(list(special).size(), 4u);
    for (const Value& l : list(special)) EXPECT_TRUE(l.is_table() && l.table()->empty());
}

TEST(Assistant, FiveGoalsAndTheirSuggestions) {
    const Value goals = global("gdSmallsecretary");
    EXPECT_EQ(number_keys(goals), range(1, 5));
    // The pairs of sub1 and sub2 with which a suggestion may open MainPanel.
    const std::set<std::pair<double, double>> main_tabs = {{3, 1}, {0, 11}, {0, 12}, {5, 0}, {2, 0}};
    const std::set<double> npc_targets = {202, 107, 178, 126, 143};
    // Maps with the level range their suggestion must carry. Map 90 is allowed as well but has no
    // fixed range, so it is missing here.
    const std::map<double, std::pair<double, double>> hunting = {
        {120, {35, 40}}, {130, {41, 45}}, {140, {46, 50}}, {150, {51, 60}}, {160, {61, 75}}, {170, {76, 80}}};
    // These sets collect what the suggestions really use. The loop refuses targets that are not
    // expected, and the comparisons after it find expected ones that no suggestion uses.
    std::set<std::pair<double, double>> tabs_seen;
    std::set<double> npcs_seen, maps_seen;
    bool treasure = false, unbounded = false;
    for (double g : range(1, 5)) {
        const Value goal = at(goals, {g});
        EXPECT_FALSE(at(goal, {"type"}).text().empty()) << g;
        const std::vector<Value> attr = list(at(goal, {"attr"}));
        EXPECT_FALSE(attr.empty()) << g;
        for (std::size_t i = 0; i < attr.size(); ++i) {
            SCOPED_TRACE("goal " + gamelayer::number_text(g) + " suggestion " + std::to_string(i + 1));
            const Value s = attr[i];
            EXPECT_FALSE(at(s, {"title"}).text().empty());
            const double stars = num(at(s, {"starnum"}));
            EXPECT_GE(stars, 2);
            EXPECT_LE(stars, 5);
            const double lo = num(at(s, {"minlvl"})), hi = num(at(s, {"maxlvl"}));
            // -1 leaves that side of the level range open, so the order is checked only when both
            // ends are given. Otherwise a range from 30 with no upper end would fail, as 30 is
            // above -1.
            if (lo != -1 && hi != -1) {
                EXPECT_LE(lo, hi);
            }
            if (lo == -1 && hi == -1) unbounded = true;
            // tgttype selects the shape of a suggestion: 0 opens a panel, 1 leads to an NPC, 2
            // leads to a map.
            const double kind = num(at(s, {"tgttype"})), id = num(at(s, {"tgtid"}));
            const std::string_view panel = at(s, {"openpanel"}).text();
            const std::pair<double, double> tab = {num(at(s, {"sub1"})), num(at(s, {"sub2"}))};
            ASSERT_TRUE(at(s, {"openpanel"}).is_text());
            if (kind == 0) {
                // A suggestion that opens a panel has no target, and its id must be 0.
                EXPECT_EQ(id, 0);
                if (panel == "MainPanel") {
                    EXPECT_TRUE(main_tabs.count(tab));
                    tabs_seen.insert(tab);
                } else {
                    // TreasureHuntPanel is the one other panel allowed. It takes no tab, so both
                    // sub values are -1.
                    EXPECT_EQ(panel, "TreasureHuntPanel");
                    EXPECT_EQ(tab, std::make_pair(-1.0, -1.0));
                    treasure = true;
                }
            } else {
                // A suggestion with a target opens no panel: the panel name is empty and both sub
                // values are -1.
                EXPECT_EQ(panel, "");
                EXPECT_EQ(tab, std::make_pair(-1.0, -1.0));
                if (kind == 1) {
                    EXPECT_TRUE(npc_targets.count(id)) << id;
                    npcs_seen.insert(id);
                } else {
                    // 0 and 1 are dealt with above, so 2 is the only kind left; another value ends
                    // the test.
                    ASSERT_EQ(kind, 2);
                    EXPECT_TRUE(id == 90 || hunting.count(id)) << id;
                    if (hunting.count(id)) {
                        // The suggested range has to match the map exactly: map 150 goes with
                        // levels 51 to 60.
                        EXPECT_EQ(std::make_pair(lo, hi), hunting.at(id));
                    }
                    maps_seen.insert(id);
                }
            }
        }
    }
    // Equality demands that each expected target is used at least once, so removing the last
    // suggestion for one fails here. Repeated use of a target changes nothing, as the sets keep it
    // once.
    EXPECT_EQ(tabs_seen, main_tabs);
    EXPECT_EQ(npcs_seen, npc_targets);
    EXPECT_EQ(maps_seen, (std::set<double>{90, 120, 130, 140, 150, 160, 170}));
    EXPECT_TRUE(treasure);
    // At least one suggestion has to be open at both ends, so that it applies whatever the level
    // of the player.
    EXPECT_TRUE(unbounded);
}
