// Integrity of the activity tables against the rest of the shipped content: every item, NPC, loot
// table, map, monster and page they name has its row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Calls f on the entries of a table and passes over any other value in silence, so a missing table
// or an absent list adds nothing. A test that needs entries has to check for them itself, as the
// lower bounds on refs and loots below do.
template <class F>
void each(const Value& t, F&& f) {
    if (t.is_table()) t.table()->for_each(f);
}

// Where each referenced id was met, for the failure message.
using References = std::map<double, std::set<std::string>>;

// An id that is not a number, nil included, fails the test here and is left out of refs, because
// the map is keyed by double. Callers therefore filter out optional fields before they call. The
// set keeps a place once, however often it names the same id.
void add(References& refs, const Value& id, const std::string& where) {
    EXPECT_TRUE(id.is_number()) << where << ": " << plain_text(id);
    if (id.is_number()) refs[id.number()].insert(where);
}

// Reports one failure for each missing row, with the places that name it. ASSERT_TRUE leaves just
// this function, so when a table is missing the calling test still goes on to its next table.
void expect_rows(Runtime& rt, const char* table, const References& refs) {
    const Value t = rt.global(table);
    ASSERT_TRUE(t.is_table()) << table;
    for (const auto& [id, where] : refs) {
        if (t.table()->get(Value(id)).is_table()) continue;
        std::string places;
        for (const std::string& w : where) places += " " + w;
        ADD_FAILURE() << table << " has no row " << number_text(id) << ", named by" << places;
    }
}

// The item ids that the activity tables name.
References item_references(Runtime& rt) {
    References refs;
    each(rt.global("gdActivityGift"), [&](const Value& k, const Value& row) {
        each(at(row, {"rewards"}), [&](const Value&, const Value& step) {
            add(refs, at(step, {"iid"}), "gdActivityGift[" + plain_text(k) + "]");
        });
    });
    each(rt.global("gdInvestPlan"), [&](const Value& k, const Value& row) {
        add(refs, at(row, {"item1"}), "gdInvestPlan[" + plain_text(k) + "]");
        add(refs, at(row, {"item2"}), "gdInvestPlan[" + plain_text(k) + "]");
    });
    each(rt.global("gdLoginReward"), [&](const Value& k, const Value& row) {
        each(at(row, {"reward"}), [&](const Value&, const Value& r) {
            // Type 0 stands for a reward without an item row, such as the second reward of day 5,
            // so it must not be looked up.
            if (at(r, {"type"}) != Value(0)) add(refs, at(r, {"type"}), "gdLoginReward[" + plain_text(k) + "]");
        });
    });
    each(rt.global("gdSingalRecharge"), [&](const Value& k, const Value& row) {
        add(refs, at(row, {"sid"}), "gdSingalRecharge[" + plain_text(k) + "]");
    });
    each(rt.global("gdLuckyCircleReward"), [&](const Value& k, const Value& row) {
        add(refs, at(row, {"itemID"}), "gdLuckyCircleReward[" + plain_text(k) + "]");
    });
    each(rt.global("gdRepayReward"), [&](const Value& k, const Value& row) {
        each(at(row, {"reward"}), [&](const Value&, const Value& r) {
            add(refs, at(r, {"itemID"}), "gdRepayReward[" + plain_text(k) + "]");
        });
    });
    each(rt.global("gdGiftPacks"), [&](const Value& k, const Value& pack) {
        each(at(pack, {"items"}), [&](const Value&, const Value& line) {
            // Which of these fields a line carries depends on its type, so absent ones are
            // skipped. The GiftPacks test checks that the fields a type needs are present.
            for (const char* f : {"iid", "z", "f", "d", "m", "w"})
                if (!at(line, {f}).is_nil()) add(refs, at(line, {f}), "gdGiftPacks[" + plain_text(k) + "]");
        });
    });
    for (const char* table : {"gdSpiderParts", "gdSpiderPackages"})
        each(rt.global(table), [&](const Value& k, const Value& band) {
            // A band mixes numbered outcomes with named fields such as minlvl and reqcnt. Counting
            // from 1 reaches the outcomes alone, where each() would also hand over the named
            // fields.
            for (std::size_t i = 1; i <= length(band); ++i) {
                const Value sid = at(band, {Value(i), "sid"});
                // Outcomes with sid 0 name no item. The sids 1 and 2, which stand for experience
                // and gold, are added like the rest and so need rows in gdItems too.
                if (sid != Value(0)) add(refs, sid, std::string(table) + "[" + plain_text(k) + "]");
            }
        });
    each(rt.global("gdSpiderRewardEx"), [&](const Value& k, const Value& list) {
        each(list, [&](const Value&, const Value& e) { add(refs, at(e, {"itemid"}), "gdSpiderRewardEx[" + plain_text(k) + "]"); });
    });
    return refs;
}

class ActivityIntegrity : public ShippedSuite {
protected:
    static Runtime& rt() { return *layer->rt; }
};

}  // namespace

TEST_F(ActivityIntegrity, EveryItemNamedHasItsRow) {
    const References refs = item_references(rt());
    // Guards against an empty pass: if the tables were missing or their fields renamed, few ids
    // would be collected and expect_rows would find little to complain about.
    EXPECT_GT(refs.size(), 50u);
    expect_rows(rt(), "gdItems", refs);
}

TEST_F(ActivityIntegrity, ActivitiesNameExistingLootTablesAndNpcs) {
    References loots, npcs;
    each(rt().global("gdEventData"), [&](const Value& k, const Value& row) {
        const std::string where = "gdEventData[" + plain_text(k) + "]";
        // Zero means that the activity has no loot table or NPC, so just positive ids become
        // references.
        if (at(row, {"loot"}).number() > 0) add(loots, at(row, {"loot"}), where);
        if (at(row, {"npc"}).number() > 0) add(npcs, at(row, {"npc"}), where);
    });
    each(rt().global("gdBigContent"), [&](const Value& k, const Value& page) {
        if (at(page, {"npcid"}).number() > 0) add(npcs, at(page, {"npcid"}), "gdBigContent[" + plain_text(k) + "]");
    });
    // Activities 1 to 3 name the loot tables 321, 322 and 323, which already makes three different
    // ids.
    EXPECT_GE(loots.size(), 3u);
    expect_rows(rt(), "gdLoots", loots);
    expect_rows(rt(), "gdNPC", npcs);
}

TEST_F(ActivityIntegrity, BossEventsNameExistingMapsAndMonstersInsideTheMap) {
    References maps, monsters;
    each(rt().global("gdWorldMonEvent"), [&](const Value& k, const Value& boss) {
        const std::string where = "gdWorldMonEvent[" + plain_text(k) + "]";
        add(maps, at(boss, {"refresh", "id"}), where);
        add(monsters, at(boss, {"boss", "min"}), where);
        const Value map = at(rt().global("gdMaps"), {at(boss, {"refresh", "id"})});
        // A missing map is reported by expect_rows below. Leaving the lambda here skips the
        // position check for this boss, which would have no size to compare with.
        if (!map.is_table()) return;
        const double x = at(boss, {"refresh", "x"}).number(), y = at(boss, {"refresh", "y"}).number();
        // Positions count from 0, so the size itself is already outside: with sizex 100 the last
        // valid x is below 100.
        EXPECT_TRUE(x >= 0 && x < at(map, {"sizex"}).number() && y >= 0 && y < at(map, {"sizey"}).number())
            << where << " spawns outside its map";
    });
    expect_rows(rt(), "gdMaps", maps);
    expect_rows(rt(), "gdMonsters", monsters);
}

TEST_F(ActivityIntegrity, PagesAndVersionsThatTheTablesName) {
    References pages;
    each(rt().global("gdOpenActivitys"), [&](const Value& k, const Value& day) {
        add(pages, at(day, {"activityinfo"}), "gdOpenActivitys[" + plain_text(k) + "]");
    });
    // The description pages that the general layout table names.
    for (int id : {-1, -2, -3, -4, -6, -7, -17, -18, -19}) add(pages, Value(id), "layout");
    expect_rows(rt(), "gdBigContent", pages);
    References versions;
    each(rt().global("gdCombinedSvrOptions2"), [&](const Value& k, const Value& tab) {
        // Tab 20421 has no version row and is left out. The panel test checks that this row is
        // indeed absent.
        if (at(tab, {"ctrlid"}) != Value(20421)) add(versions, at(tab, {"ctrlid"}), "gdCombinedSvrOptions2[" + plain_text(k) + "]");
    });
    expect_rows(rt(), "tActivityCfgVer", versions);
}
