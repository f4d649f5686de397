// References out of the skill, gene, pet, title, quest, assistant and guild rows resolve in the tables they
// name; references into gdSkills and gdGenes from other tables resolve too; and a reload keeps or replaces
// each of these tables by its fill kind.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/shipped_tables.hpp"

using namespace shipped_tables;
using gamelayer::testing::Layer;

namespace {

// Every item id that the rows of these modules name, with where it is named.
std::multimap<double, std::string> item_references() {
    // A multimap keeps one entry per mention, so an item id named by several rows is checked and
    // reported for each of them.
    std::multimap<double, std::string> refs;
    // Reward entries carry their item id in type, and that is what is collected here. A quest may
    // have no reward field, as quest 1098 does, and then the value handed in is nil.
    auto add_rewards = [&](const Value& list_value, const std::string& where) {
        for (const Value& r : list(list_value)) refs.emplace(num(at(r, {"type"})), where);
    };
    global("gdQuests").table()->for_each([&](const Value& k, const Value& q) {
        add_rewards(at(q, {"reward"}), "gdQuests[" + gamelayer::number_text(k.number()) + "]");
    });
    global("gdReward").table()->for_each([&](const Value& k, const Value& r) {
        add_rewards(at(r, {"reward"}), "gdReward[" + gamelayer::number_text(k.number()) + "]");
    });
    global("gdPets").table()->for_each([&](const Value& k, const Value& p) {
        refs.emplace(num(at(p, {"eggid"})), "gdPets[" + gamelayer::number_text(k.number()) + "].eggid");
    });
    global("gdGuildJobReward").table()->for_each(
        [&](const Value&, const Value& r) { refs.emplace(num(at(r, {"reward"})), "gdGuildJobReward"); });
    // The groups of gdGuildTanxian are keyed by item id, so the ids come from the keys and not
    // from a field of the rows.
    for (const Value& group : list(at(global("gdGuildTanxian"), {"items"})))
        for (double id : number_keys(group)) refs.emplace(id, "gdGuildTanxian.items");
    for (const Value& w : list(global("gdGuildWelfare"))) refs.emplace(num(at(w, {"item"})), "gdGuildWelfare");
    return refs;
}

}  // namespace

TEST(ContentIntegrity, ItemIdsOfTheseRowsHaveItemRows) {
    const auto refs = item_references();
    // With no references collected the loop below would pass without checking a thing, so an empty
    // result fails here.
    EXPECT_FALSE(refs.empty());
    for (const auto& [id, where] : refs) EXPECT_TRUE(row("gdItems", id).is_table()) << where << " names item " << id;
}

TEST(ContentIntegrity, GeneReferencesResolve) {
    std::vector<std::pair<double, std::string>> refs;
    // A title holds a gene per slot and 0 stands for no gene, so zeros are skipped. Title 1 names
    // 50100 in two slots and adds it twice, which costs only a repeated lookup.
    for (const Value& t : list(global("gdHeadTitle")))
        for (const Value& g : list(at(t, {"geneid"})))
            if (g.number() != 0) refs.emplace_back(g.number(), "gdHeadTitle[" + gamelayer::plain_text(at(t, {"id"})) + "]");
    // Auras and VIP rows get no exception for 0: the gene each one names must have a row.
    for (const Value& a : list(global("gdGuildGuanghuan"))) refs.emplace_back(num(at(a, {"gene_id"})), "gdGuildGuanghuan");
    for (const Value& v : list(global("gdVIP"))) refs.emplace_back(num(at(v, {"buffid"})), "gdVIP");
    EXPECT_FALSE(refs.empty());
    for (const auto& [id, where] : refs) EXPECT_TRUE(row("gdGenes", id).is_table()) << where << " names gene " << id;
}

TEST(ContentIntegrity, SkillReferencesResolve) {
    // Skill books teach the skill in datax; an item's skillid names a skill; monsters attack with theirs.
    global("gdItems").table()->for_each([](const Value& k, const Value& item) {
        const std::string where = "gdItems[" + gamelayer::number_text(k.number()) + "]";
        // Category 3 with type 4 marks a skill book. Its datax is looked up with no exception for
        // 0, unlike skillid below.
        if (num(at(item, {"cate"})) == 3 && num(at(item, {"type"})) == 4) {
            EXPECT_TRUE(row("gdSkills", at(item, {"datax"})).is_table()) << where << " teaches a missing skill";
        }
        // An item may lack skillid or hold 0 for no skill, so the lookup is made only for a number
        // other than 0.
        const Value skill = at(item, {"skillid"});
        if (skill.is_number() && skill.number() != 0) {
            EXPECT_TRUE(row("gdSkills", skill).is_table()) << where << " names skill " << skill.number();
        }
    });
    // The same rule holds for monsters: a missing or zero defaultskill names no skill.
    global("gdMonsters").table()->for_each([](const Value& k, const Value& m) {
        const Value skill = at(m, {"defaultskill"});
        if (skill.is_number() && skill.number() != 0) {
            EXPECT_TRUE(row("gdSkills", skill).is_table())
                << "gdMonsters[" << gamelayer::number_text(k.number()) << "] names skill " << skill.number();
        }
    });
}

TEST(ContentIntegrity, QuestAndAssistantTargetsResolve) {
    global("gdQuests").table()->for_each([](const Value& k, const Value& q) {
        SCOPED_TRACE("quest " + gamelayer::number_text(k.number()));
        EXPECT_TRUE(row("gdNPC", at(q, {"npc_src"})).is_table());
        EXPECT_TRUE(row("gdNPC", at(q, {"npc_tgt"})).is_table());
        // The quest type decides which table target_datax points into: 1 means an NPC, 3 a
        // monster. Quest 10 has type 1 and target 110, an NPC; quest 30 has type 3 and target 1, a
        // monster. Targets of other types are not looked up.
        const double kind = num(at(q, {"type"}));
        if (kind == 1) {
            EXPECT_TRUE(row("gdNPC", at(q, {"target_datax"})).is_table());
        }
        if (kind == 3) {
            EXPECT_TRUE(row("gdMonsters", at(q, {"target_datax"})).is_table());
        }
        // A quest with no predecessor either holds 0, as quest 10 does, or has no depend field, as
        // quest 1098.
        const Value depend = at(q, {"depend"});
        if (depend.is_number() && depend.number() != 0) {
            EXPECT_TRUE(row("gdQuests", depend).is_table());
        }
    });
    global("gdSmallsecretary").table()->for_each([](const Value& k, const Value& goal) {
        for (const Value& s : list(at(goal, {"attr"}))) {
            SCOPED_TRACE("goal " + gamelayer::number_text(k.number()) + ": " + gamelayer::plain_text(at(s, {"title"})));
            // tgttype picks the table for tgtid: 1 for NPCs, 2 for maps. Suggestions with 0 open a
            // panel and name no row.
            const double kind = num(at(s, {"tgttype"}));
            if (kind == 1) {
                EXPECT_TRUE(row("gdNPC", at(s, {"tgtid"})).is_table());
            }
            if (kind == 2) {
                EXPECT_TRUE(row("gdMaps", at(s, {"tgtid"})).is_table());
            }
        }
    });
}

TEST(ContentReload, EntryTablesKeepRowsWholeTablesAreReplaced) {
    // This test writes into the tables and reloads them, so it starts a layer of its own instead
    // of using the one behind shipped().
    Layer layer;
    layer.start();
    gamelayer::Runtime& rt = *layer.rt;
    // Tables filled entry by entry: a reload writes the shipped rows into the existing table and
    // leaves other keys alone.
    const std::vector<std::string> entry = {"gdSkills", "gdGenes", "gdPets", "gdHonor", "gdQuests", "gdReward",
                                            "gdSpecialQuest", "gdSmallsecretary", "gdGuilddata",
                                            // declared tables are kept the same way
                                            "gdSkillEntity", "gdGlobalSkillID", "gdPetBaseAttrProbability",
                                            "gdPetAdvanceAttr", "gdPetBestAttr", "gdImprisonGold", "gdPetAddAttr",
                                            "gdPetSelf", "gdPetCharacter"};
    // Tables assigned as a whole: a reload puts a new table under the global name, and whatever
    // was added to the old one goes with it.
    const std::vector<std::string> whole = {"gdPlayerSkill",    "gdPetGrow",        "gdPetReborn",
                                            "gdHeadTitle",      "gdHeadTitleMutex", "gdGuildJobReward",
                                            "gdGuildPrayExp",   "gdGuildBuild",     "gdGuildGuanghuan",
                                            "gdGuildTanxian",   "gdGuildWelfare"};
    std::map<std::string, Value> before;
    // The key must be one that the shipped text does not write, or the reload would overwrite the
    // marker and the check on kept rows would fail.
    const Value host_row(999999);
    for (const auto* names : {&entry, &whole})
        for (const std::string& name : *names) {
            // The handles taken here refer to the tables from before the reload. They serve to
            // plant the marker row and, later, to compare identity.
            before[name] = rt.global(name);
            ASSERT_TRUE(before[name].is_table()) << name;
            before[name].table()->set(host_row, Value("host row"));
        }
    // A given row changed at run time comes back from the text.
    ASSERT_TRUE(at(rt.global("gdSkills"), {101}).is_table());
    // The shipped mana of skill 101 is 0, so 77 can only disappear if the reload writes the row
    // again.
    at(rt.global("gdSkills"), {101}).table()->set(Value("mana"), Value(77));

    rt.call("reload_client_data");
    EXPECT_TRUE(layer.host.errors.empty());
    for (const std::string& name : entry) {
        SCOPED_TRACE(name);
        // This compares the table objects, not their contents: an entry table must stay the same
        // object, so references taken before the reload still see the current rows.
        EXPECT_EQ(rt.global(name).table(), before[name].table());
        EXPECT_EQ(rt.global(name).table()->get(host_row).text(), "host row");
    }
    for (const std::string& name : whole) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(rt.global(name).is_table());
        // A different object without the marker row shows that the table was replaced and not
        // merely refilled.
        EXPECT_NE(rt.global(name).table(), before[name].table());
        EXPECT_TRUE(rt.global(name).table()->get(host_row).is_nil());
    }
    // Keeping an entry table does not protect its shipped rows: the 77 set above is back to 0.
    EXPECT_EQ(at(rt.global("gdSkills"), {101, "mana"}), Value(0));
    // A replaced table must also be filled again, so one known value is read from the new one.
    EXPECT_EQ(at(rt.global("gdPetGrow"), {0, "exp"}), Value(10));
}

TEST(ContentReload, GetPrintsTheChains) {
    // The executable prints the list part first and the named key after it: the five ids of chain
    // 111, then its type 3.
    const auto [status, out] = gamelayer::testing::run_executable({"get", "gdPlayerSkill[1][111]"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "=> {[1] = 111, [2] = 112, [3] = 113, [4] = 114, [5] = 115, type = 3}\n");
}
