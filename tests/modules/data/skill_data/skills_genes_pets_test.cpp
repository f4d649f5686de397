// Skills and their chains, genes, pets, pet growth and rebirth as shipped.
#include <algorithm>
#include <string>
#include <vector>

#include "support/shipped_tables.hpp"

using namespace shipped_tables;

namespace {

// A chain is a run of consecutive skill ids, one per level, starting at first. For example {1,
// 101, 3, 2} stands for job 1 with skills 101, 102 and 103, all of type 2.
struct Chain {
    int job;
    int first;
    int levels;
    int kind;
};

// Within a job the chains must stay in ascending order of first, because the test below compares
// them in this order with the keys of the table. The levels add up to 92, the total checked there,
// so a new chain or level changes that number too.
const std::vector<Chain> kChains = {
    {1, 101, 3, 2}, {1, 111, 5, 3}, {1, 121, 4, 3}, {1, 131, 4, 3}, {1, 141, 4, 1}, {1, 151, 5, 1},
    {2, 201, 4, 1}, {2, 211, 3, 1}, {2, 221, 4, 1}, {2, 231, 4, 1}, {2, 241, 4, 1}, {2, 261, 5, 1},
    {2, 271, 4, 1}, {2, 281, 5, 1}, {3, 301, 4, 1}, {3, 311, 5, 1}, {3, 321, 4, 1}, {3, 331, 3, 1},
    {3, 341, 4, 2}, {3, 351, 4, 2}, {3, 361, 5, 1}, {3, 371, 5, 1},
};

}  // namespace

TEST(PlayerSkills, EveryJobHoldsExactlyItsChains) {
    const Value chains = global("gdPlayerSkill");
    ASSERT_TRUE(chains.is_table());
    // length covers the run of keys from 1 and size covers all keys, so the two together prove
    // that jobs 1 to 3 are the only entries.
    EXPECT_EQ(chains.table()->length(), 3u);
    EXPECT_EQ(chains.table()->size(), 3u);
    std::size_t ids = 0;
    for (int job = 1; job <= 3; ++job) {
        std::vector<double> want_firsts;
        for (const Chain& c : kChains)
            if (c.job == job) want_firsts.push_back(c.first);
        const Value of_job = at(chains, {job});
        // The keys of a job are the first ids of its chains. number_keys sees number keys only;
        // the size check after it catches a key of another kind.
        EXPECT_EQ(number_keys(of_job), want_firsts) << "job " << job;
        EXPECT_EQ(of_job.table()->size(), want_firsts.size()) << "job " << job << " holds keys beyond its chains";
    }
    for (const Chain& c : kChains) {
        SCOPED_TRACE("chain " + std::to_string(c.first));
        const Value chain = at(chains, {c.job, c.first});
        std::vector<double> want;
        // The wanted ids follow from the first one: chain 121 with 4 levels gives 121, 122, 123
        // and 124.
        for (int i = 0; i < c.levels; ++i) want.push_back(c.first + i);
        std::vector<double> got;
        for (const Value& v : list(chain)) got.push_back(v.number());
        EXPECT_EQ(got, want);
        EXPECT_EQ(num(at(chain, {"type"})), c.kind);
        // One more than the levels, for the type key that sits beside the ids. Any further key
        // would fail here.
        EXPECT_EQ(chain.table()->size(), static_cast<std::size_t>(c.levels) + 1);
        ids += got.size();
    }
    EXPECT_EQ(ids, 92u);
}

TEST(Skills, EveryChainLevelHasItsRow) {
    // The lowest and highest skill id of each job, indexed by job number. Jobs start at 1, so the
    // entry at 0 is only a filler. Each upper end is the last level of the job's last chain, as in
    // 371 + 5 - 1 = 375.
    const std::pair<int, int> job_range[] = {{0, 0}, {101, 155}, {201, 285}, {301, 375}};
    for (const Chain& c : kChains) {
        const Value first = row("gdSkills", c.first);
        ASSERT_TRUE(first.is_table()) << c.first;
        for (int level = 1; level <= c.levels; ++level) {
            // Level 1 is the first id itself, so level 3 of chain 101 is skill 103.
            const int id = c.first + level - 1;
            SCOPED_TRACE("skill " + std::to_string(id));
            const Value r = row("gdSkills", id);
            ASSERT_TRUE(r.is_table());
            EXPECT_EQ(num(at(r, {"id"})), id);
            EXPECT_EQ(num(at(r, {"class"})), c.job);
            EXPECT_EQ(num(at(r, {"lvl"})), level);
            EXPECT_EQ(num(at(r, {"type"})), c.kind);
            EXPECT_GE(id, job_range[c.job].first);
            EXPECT_LE(id, job_range[c.job].second);
            // Names are those of the skill, the same for all its levels.
            EXPECT_EQ(at(r, {"keyname"}), at(first, {"keyname"}));
            EXPECT_EQ(at(r, {"name"}), at(first, {"name"}));
            EXPECT_FALSE(at(r, {"name"}).text().empty());
            // The required level may stay equal but must not fall from one level to the next.
            // Level 1 is left out because id - 1 lies outside its chain.
            if (level > 1) {
                EXPECT_GE(num(at(r, {"reqlvl"})), num(at(row("gdSkills", id - 1), {"reqlvl"})));
            }
        }
    }
}

TEST(Skills, FieldsReadersRelyOn) {
    gamelayer::testing::Layer& layer = shipped();
    const Value skills = layer.rt->global("gdSkills");
    ASSERT_TRUE(skills.is_table());
    skills.table()->for_each([](const Value& key, const Value& r) {
        SCOPED_TRACE("skill " + gamelayer::number_text(key.number()));
        ASSERT_TRUE(r.is_table());
        // Rows repeat their key in id, so a row copied to a new key without changing its id fails
        // here.
        EXPECT_EQ(at(r, {"id"}), key);
        // These fields must be numbers in every skill row, including skills outside the chains
        // above, such as 1001 and 2031.
        for (const char* f : {"mana", "cooldown", "lvl", "reqlvl", "type", "class", "datau", "datax", "datay", "dataz"})
            EXPECT_TRUE(at(r, {f}).is_number()) << f;
        for (const char* f : {"name", "keyname", "desc", "icon", "script", "effect_src", "effect_mid", "effect_tgt"})
            EXPECT_TRUE(at(r, {f}).is_text()) << f;
        // Icons carry no extension.
        EXPECT_EQ(at(r, {"icon"}).text().find('.'), std::string_view::npos);
        // A sound is 0 for none or a name long enough to make a path.
        const Value sound = at(r, {"sound"});
        if (sound.is_number()) {
            EXPECT_EQ(sound.number(), 0);
        } else {
            EXPECT_GT(sound.text().size(), 1u);
        }
        // Either a text or the number 0; other numbers and a missing field are refused.
        const Value before = at(r, {"desc_before_learn"});
        EXPECT_TRUE(before.is_text() || (before.is_number() && before.number() == 0));
    });
}

TEST(Skills, GivenWarriorSkillLevels) {
    struct Want {
        int id, reqlvl, datau, datay;
    };
    // Only the required level, datau and datay change over the three levels of this chain. datax
    // stays 10, and the fields listed in fixed are the same for each level.
    for (const Want& w : {Want{101, 12, 6, 72}, Want{102, 15, 8, 180}, Want{103, 17, 11, 450}}) {
        SCOPED_TRACE(w.id);
        const Value r = row("gdSkills", w.id);
        EXPECT_EQ(num(at(r, {"reqlvl"})), w.reqlvl);
        EXPECT_EQ(num(at(r, {"datau"})), w.datau);
        EXPECT_EQ(num(at(r, {"datax"})), 10);
        EXPECT_EQ(num(at(r, {"datay"})), w.datay);
        EXPECT_EQ(at(r, {"script"}).text(), "zsBase");
        // Comparing whole values requires the field to be there with exactly this number.
        const std::pair<const char*, int> fixed[] = {{"class", 1}, {"type", 2}, {"target", 1}, {"range", 0},
                                                     {"distance", 1}, {"position", 0}, {"delay", 3}, {"attack", 0},
                                                     {"durable", 1}, {"killsheild", 0}, {"tgtexp", 0}};
        for (const auto& [field, value] : fixed) EXPECT_EQ(at(r, {field}), Value(value)) << field;
    }
}

TEST(Skills, NamedSkillsOutsideTheChains) {
    // The first skill of the horse-race arena and the monsters' default skill have rows; 6020 has none.
    EXPECT_TRUE(row("gdSkills", 2031).is_table());
    EXPECT_TRUE(row("gdSkills", 1001).is_table());
    EXPECT_TRUE(row("gdSkills", 6020).is_nil());
    EXPECT_TRUE(global("gdSkillEntity").is_table());
    EXPECT_TRUE(global("gdGlobalSkillID").is_table());
}

TEST(Genes, NamedGenesHaveRows) {
    // 50100 to 50102 are the genes that head title 1 names, and 70001 to 70006 are the aura genes
    // whose amounts are checked in the next test.
    std::vector<int> ids = {7, 50100, 50101, 50102};
    for (int i = 50001; i <= 50010; ++i) ids.push_back(i);
    for (int i = 70001; i <= 70006; ++i) ids.push_back(i);
    for (int id : ids) EXPECT_TRUE(row("gdGenes", id).is_table()) << id;

    global("gdGenes").table()->for_each([](const Value& key, const Value& g) {
        SCOPED_TRACE("gene " + gamelayer::number_text(key.number()));
        EXPECT_EQ(at(g, {"id"}), key);
        EXPECT_TRUE(at(g, {"dead"}).is_bool());
        for (const char* f : {"class", "duration", "groupid", "save"}) EXPECT_TRUE(at(g, {f}).is_number()) << f;
        // x, y and z lie one level down, in the data table of the gene, and all three must be
        // numbers.
        for (const char* f : {"x", "y", "z"}) EXPECT_TRUE(at(g, {"data", f}).is_number()) << f;
        // Texts or 0 for none; icons carry their extension.
        for (const char* f : {"name", "desc", "icon"}) {
            const Value v = at(g, {f});
            EXPECT_TRUE(v.is_text() || v == Value(0)) << f;
        }
        const Value icon = at(g, {"icon"});
        if (icon.is_text()) {
            EXPECT_TRUE(icon.text().ends_with(".png"));
        }
        // The low template rows are their own behaviour kind.
        if (key.number() < 100) {
            // Gene 7, for example, must have class 7. Rows from 100 upward are free to share a
            // class.
            EXPECT_EQ(at(g, {"class"}), key);
        }
    });
}

TEST(Genes, GeneSevenAndTheMountGene) {
    const Value seven = row("gdGenes", 7);
    for (const char* f : {"name", "desc", "icon"}) EXPECT_EQ(at(seven, {f}), Value(0)) << f;

    // The row is found by its fields and not by an id, so the whole table is searched. Exactly one
    // row may match: a second gene with the same four values would make the mount gene ambiguous.
    int mount = 0;
    global("gdGenes").table()->for_each([&](const Value&, const Value& g) {
        if (num(at(g, {"class"})) == 30 && num(at(g, {"duration"})) == -13 && num(at(g, {"groupid"})) == 218 &&
            num(at(g, {"save"})) == 1)
            ++mount;
    });
    EXPECT_EQ(mount, 1);
    // The guild auras' genes carry the aura's amount.
    const int amounts[] = {10, 50, 50, 5, 5, 20};
    // The amounts follow the gene ids in order: 70001 carries 10, 70004 carries 5 and 70006
    // carries 20.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(num(at(row("gdGenes", 70001 + i), {"data", "x"})), amounts[i]);
}

TEST(Pets, GivenPets) {
    struct Want {
        int id, character, egg, head_n, head_s;
        const char *anim_n, *anim_s;
    };
    // The egg and head image ids differ by pet as the pet id does: pet 10003 has egg 38003 and
    // heads 38013 and 38023.
    const Want pets[] = {{10000, 1, 38000, 38010, 38020, "p_001", "p_006"},
                         {10001, 2, 38001, 38011, 38021, "p_002", "p_007"},
                         {10003, 3, 38003, 38013, 38023, "p_004", "p_009"}};
    for (const Want& w : pets) {
        SCOPED_TRACE(w.id);
        const Value p = row("gdPets", w.id);
        ASSERT_TRUE(p.is_table());
        EXPECT_EQ(num(at(p, {"id"})), w.id);
        EXPECT_EQ(num(at(p, {"character"})), w.character);
        EXPECT_EQ(num(at(p, {"eggid"})), w.egg);
        EXPECT_EQ(num(at(p, {"headImageID_n"})), w.head_n);
        EXPECT_EQ(num(at(p, {"headImageID_s"})), w.head_s);
        EXPECT_EQ(at(p, {"spattr"}), Value(0));
        EXPECT_EQ(at(p, {"speed"}), Value(0));
        EXPECT_EQ(at(p, {"anim", "n"}).text(), w.anim_n);
        EXPECT_EQ(at(p, {"anim", "s"}).text(), w.anim_s);
        EXPECT_FALSE(at(p, {"name"}).text().empty());
        // The order of the attribute types is part of the check, not just which types are present.
        EXPECT_EQ(attr_types(at(p, {"attr"})), (std::vector<double>{1, 18, 20, 11, 12, 13, 14}));
        // Type 18 starts at 15 and the other six start at 0.
        for (const Value& e : list(at(p, {"attr"})))
            EXPECT_EQ(num(at(e, {"data"})), num(at(e, {"type"})) == 18 ? 15 : 0);
    }
    // The pet ids have a gap here, so a walk that stops at the first missing row would never reach
    // 10003.
    EXPECT_TRUE(row("gdPets", 10002).is_nil());
}

TEST(Pets, GrowthFromLevelZeroToTheTopFeedingBand) {
    const Value grow = global("gdPetGrow");
    ASSERT_TRUE(grow.is_table());
    // The highest level the pet-feeding bands name (the open last band starts there).
    double top = 121;
    const Value bands = at(global("gdGame"), {"PetFeedexp", "gold"});
    // Both ends of each band are taken into account, since the last band is open and its start can
    // be the highest level named. The result never falls below 121.
    for (const Value& b : list(bands)) top = std::max({top, num(at(b, {"minlvl"})), num(at(b, {"maxlvl"}))});
    // There must be a growth row for each level from 0 to the top without a gap; raising a feeding
    // band past the top calls for more rows here.
    EXPECT_EQ(number_keys(grow), range(0, top));
    // Level 0 lies outside the run counted from 1, so with a top of 121 the table has 122 rows but
    // a length of 121.
    EXPECT_EQ(grow.table()->length(), static_cast<std::size_t>(top));
    const double first_exp[] = {10, 20, 30, 50};
    // Starting from 0 makes the strict comparison below demand a positive amount at level 0 as
    // well.
    double last_exp = 0;
    for (double level : range(0, top)) {
        SCOPED_TRACE(level);
        const Value r = at(grow, {level});
        EXPECT_EQ(num(at(r, {"id"})), level);
        const double exp = num(at(r, {"exp"}));
        if (level < 4) {
            EXPECT_EQ(exp, first_exp[static_cast<int>(level)]);
        }
        // Each level must cost more experience than the one before it; an equal amount fails.
        EXPECT_GT(exp, last_exp);
        last_exp = exp;
        EXPECT_EQ(at(r, {"markettime"}), Value(0));
        EXPECT_EQ(at(r, {"speed"}), Value(0));
        EXPECT_EQ(attr_types(at(r, {"attr"})), (std::vector<double>{26, 18, 20, 11, 12, 13, 14}));
    }
}

TEST(Pets, RebirthCostsAndSettings) {
    // This table mixes named settings with a list of rows, one for each rebirth. MaxRebornNum and
    // the number of rows are both 10 and have to change together.
    const Value reborn = global("gdPetReborn");
    EXPECT_EQ(at(reborn, {"MaxRebornNum"}), Value(10));
    EXPECT_EQ(at(reborn, {"begobbleuplv"}), Value(60));
    EXPECT_EQ(at(reborn, {"rebornlv"}), Value(120));
    const std::vector<Value> rows = list(reborn);
    // The loop below indexes ten rows, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 10u);
    // The price does not simply rise: the first rebirth costs 1000000, the second 200000, and from
    // the fifth on it stays at 500000. The percentage falls from 60 to 20 and then stays there.
    const int money[] = {1000000, 200000, 300000, 400000, 500000, 500000, 500000, 500000, 500000, 500000};
    const int percent[] = {60, 50, 40, 30, 20, 20, 20, 20, 20, 20};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(num(at(rows[i], {"id"})), i + 1);
        EXPECT_EQ(num(at(rows[i], {"needmoney"})), money[i]) << i + 1;
        EXPECT_EQ(num(at(rows[i], {"gobbleuppercent"})), percent[i]) << i + 1;
    }
    // For these tables only their presence is checked, not their contents.
    for (const char* name : {"gdPetBaseAttrProbability", "gdPetAdvanceAttr", "gdPetBestAttr", "gdImprisonGold",
                             "gdPetAddAttr", "gdPetSelf", "gdPetCharacter"})
        EXPECT_TRUE(global(name).is_table()) << name;
}
