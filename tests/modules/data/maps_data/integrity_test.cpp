// Integrity of the shipped maps, areas, monsters, placements, NPCs and loot tables: every id they name
// has its row, every position lies on its map, the placement index agrees with the maps' spawn groups,
// and nested loot tables never lead back to a table on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The entries 1..n of a list.
std::vector<Value> items_of(const Value& list) {
    // A value that is not a table gives an empty list, so a loop over a missing field does nothing
    // instead of failing. Only the entries 1..length are read; keys outside that run are ignored,
    // and tests that care about them compare length or entry count with size().
    std::vector<Value> out;
    if (!list.is_table()) return out;
    const std::size_t n = list.table()->length();
    for (std::size_t i = 1; i <= n; ++i) out.push_back(list.table()->get(static_cast<double>(i)));
    return out;
}

// Builds the row label for failure messages, such as gdMaps[7] for key 7.
std::string where(const char* table, const Value& key) { return std::string(table) + "[" + literal_text(key) + "]"; }

// The first chain of nested loot tables that leads back to a table on the way, as the loot ids along
// it (the repeated id last); empty when following nested tables always ends.
std::vector<double> loot_cycle(const Table& loots) {
    // Depth-first search with three states: a table still on the current path closes a cycle when
    // met again, while a done table was followed to its end without one and need not be followed
    // twice. An id seen for the first time starts as none, the zero value the map gives a new
    // entry.
    enum class Mark { none, on_path, done };
    std::map<double, Mark> mark;
    std::vector<double> path, found;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<bool(double)> visit = [&](double id) {
        // The reference stays valid while nested calls add ids, since std::map does not move its
        // entries on insertion.
        Mark& m = mark[id];
        if (m == Mark::done) return false;
        if (m == Mark::on_path) {
            // Drops the tables that merely led to the cycle. With path {1, 2, 3} and a reference
            // back to 2, found becomes {2, 3}, and the push below makes it {2, 3, 2}.
            found.assign(std::find(path.begin(), path.end(), id), path.end());
            found.push_back(id);
            return true;
        }
        m = Mark::on_path;
        path.push_back(id);
        // An id without a row has no elems to walk, so it falls through and is marked done.
        for (const Value& e : items_of(at(loots.get(id), {"elems"})))
            if (at(e, {"type"}) == Value(1) && at(e, {"sid"}).is_number() && visit(at(e, {"sid"}).number()))
                return true;
        // Leaving the path and turning done happen only after all nested tables were followed.
        // Marking the table done earlier would make a reference back to it look harmless.
        path.pop_back();
        mark[id] = Mark::done;
        return false;
    };
    // Each table serves as a starting point, since a cycle need not be reachable from the first
    // one. Sorted keys make the reported chain the same on every run.
    for (const Value& k : loots.sorted_keys())
        if (k.is_number() && visit(k.number())) return found;
    return {};
}

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
struct ShippedMaps : ShippedSuite {};

// Positions are whole numbers counted from 0 with the size excluded: a sizex of 100 accepts x from
// 0 to 99. The map must be a real row, because its sizes are read without a check, so callers
// establish that first.
bool on_map(const Value& map, const Value& x, const Value& y) {
    return x.is_integer() && y.is_integer() && x.number() >= 0 && y.number() >= 0 &&
           x.number() < at(map, {"sizex"}).number() && y.number() < at(map, {"sizey"}).number();
}

}  // namespace

TEST(LootCycle, FindsChainsThatLeadBack) {
    // Builds loot tables from short notation: a positive number nests that loot table (type 1), a
    // negative one gives an item (type 0) with the sign removed. {3, {-7, 2}} becomes table 3 with
    // item 7 and nested table 2.
    auto loots = [](std::vector<std::pair<int, std::vector<int>>> nested) {
        TableRef t = Table::make();
        for (const auto& [id, refs] : nested) {
            TableRef elems = Table::make();
            double n = 0;
            for (int r : refs) {
                TableRef e = Table::make();
                e->set(Value("type"), Value(r < 0 ? 0 : 1));
                e->set(Value("sid"), Value(r < 0 ? -r : r));
                // Counting up before use puts the first entry at key 1, where items_of starts
                // reading.
                elems->set(Value(++n), Value(e));
            }
            TableRef row = Table::make();
            row->set(Value("elems"), Value(elems));
            t->set(Value(id), Value(row));
        }
        return t;
    };
    // Items never count as nesting, and a table reached on two ways is no cycle.
    EXPECT_TRUE(loot_cycle(*loots({{1, {-1, 2, 3}}, {2, {4}}, {3, {4, -2}}, {4, {-1}}})).empty());
    // The search enters through table 1, which is not part of the cycle and so must not appear in
    // the result.
    EXPECT_EQ(loot_cycle(*loots({{1, {2}}, {2, {3}}, {3, {-7, 2}}})), (std::vector<double>{2, 3, 2}));
    // A table that nests itself is the shortest cycle, and it is found only because the search
    // also starts from table 2.
    EXPECT_EQ(loot_cycle(*loots({{1, {-5}}, {2, {2}}})), (std::vector<double>{2, 2}));
    // A reference to a table that does not exist ends there (the row check reports it).
    EXPECT_TRUE(loot_cycle(*loots({{1, {9}}})).empty());
}

TEST_F(ShippedMaps, MapCodesNameMapRows) {
    const Value codes = g("MapID"), maps = g("gdMaps");
    ASSERT_TRUE(codes.is_table());
    std::set<double> ids;
    codes.table()->for_each([&](const Value& code, const Value& id) {
        EXPECT_TRUE(code.is_text()) << literal_text(code);
        EXPECT_TRUE(at(maps, {id}).is_table()) << "MapID." << code.text() << " names no map " << literal_text(id);
        // Several codes may name the same map, so the distinct ids are counted apart from the
        // codes.
        ids.insert(id.number());
    });
    // Exact counts: adding or removing a code means updating these numbers as well.
    EXPECT_EQ(codes.table()->size(), 176u);
    EXPECT_EQ(ids.size(), 106u);
}

TEST_F(ShippedMaps, MapRowsAndWhatTheyName) {
    const Value maps = g("gdMaps"), monsters = g("gdMonsters"), npcs = g("gdNPC"), areas = g("gdAreaToMap");
    ASSERT_TRUE(maps.is_table());
    const char* scalar_fields[] = {"backnpc", "block", "defaultx", "defaulty", "eventid", "hideInWorldMap", "id",
                                   "intime", "keyname", "limitcreate", "lvl", "mine", "name", "pkdrop", "pkred",
                                   "relive", "relivemode", "resource", "sizex", "sizey", "sound", "type"};
    maps.table()->for_each([&](const Value& key, const Value& map) {
        const std::string w = where("gdMaps", key);
        EXPECT_EQ(at(map, {"id"}), key) << w;
        // The 22 scalar fields checked below plus the four lists monsters, npcs, portals and area
        // make 26, so an extra field in a row fails here until the number is raised.
        EXPECT_EQ(map.table()->size(), 26u) << w;
        for (const char* f : scalar_fields) EXPECT_FALSE(at(map, {f}).is_nil()) << w << " lacks " << f;
        EXPECT_TRUE(on_map(map, at(map, {"defaultx"}), at(map, {"defaulty"}))) << w << " default position";
        for (const Value& group : items_of(at(map, {"monsters"}))) {
            EXPECT_TRUE(at(monsters, {at(group, {"id"})}).is_table()) << w << " spawns monster " << literal_text(at(group, {"id"}));
            EXPECT_TRUE(on_map(map, at(group, {"posx"}), at(group, {"posy"}))) << w << " group " << literal_text(group);
            EXPECT_EQ(at(group, {"limit"}), at(group, {"count"})) << w;
        }
        for (const Value& p : items_of(at(map, {"npcs"}))) {
            EXPECT_TRUE(at(npcs, {at(p, {"id"})}).is_table()) << w << " places NPC " << literal_text(at(p, {"id"}));
            EXPECT_TRUE(on_map(map, at(p, {"posx"}), at(p, {"posy"}))) << w << " NPC " << literal_text(p);
        }
        for (const Value& portal : items_of(at(map, {"portals"}))) {
            const Value target = at(maps, {at(portal, {"id"})});
            // The target's size is needed to judge the landing position, so a missing target must
            // stop here. ASSERT returns from this lambda only, which skips the remaining checks of
            // this one map.
            ASSERT_TRUE(target.is_table()) << w << " portal to " << literal_text(at(portal, {"id"}));
            EXPECT_TRUE(on_map(map, at(portal, {"srcx"}), at(portal, {"srcy"}))) << w << " portal " << literal_text(portal);
            // The landing position is measured against the target map, the source position above
            // against the map that holds the portal.
            EXPECT_TRUE(on_map(target, at(portal, {"tgtx"}), at(portal, {"tgty"}))) << w << " portal " << literal_text(portal);
        }
        // One half of a two-way link: an area listed by a map must name that map.
        // AreasWorldMapAndNotices checks the other direction.
        for (const Value& area : items_of(at(map, {"area"})))
            EXPECT_EQ(at(areas, {area, "map"}), key) << w << " lists area " << literal_text(area);
    });
}

TEST_F(ShippedMaps, AreasWorldMapAndNotices) {
    const Value maps = g("gdMaps"), areas = g("gdAreaToMap");
    ASSERT_TRUE(areas.is_table());
    // Equal length and size mean that no key lies outside 1..n, so the loop below reaches every
    // area.
    EXPECT_EQ(areas.table()->length(), areas.table()->size());
    for (std::size_t i = 1; i <= areas.table()->length(); ++i) {
        const Value area = areas.table()->get(static_cast<double>(i));
        const Value map = at(maps, {at(area, {"map"})});
        ASSERT_TRUE(map.is_table()) << "area " << i;
        EXPECT_EQ(at(area, {"id"}), Value(static_cast<double>(i)));
        bool listed = false;
        for (const Value& a : items_of(at(map, {"area"}))) listed = listed || a == Value(static_cast<double>(i));
        EXPECT_TRUE(listed) << "area " << i << " is not listed by its map";
        EXPECT_TRUE(on_map(map, at(area, {"defaultx"}), at(area, {"defaulty"}))) << "area " << i;
        // Fewer than three vertices cannot enclose any ground.
        EXPECT_GE(items_of(at(area, {"point"})).size(), 3u) << "area " << i;
        for (const Value& p : items_of(at(area, {"point"})))
            EXPECT_TRUE(on_map(map, at(p, {"x"}), at(p, {"y"}))) << "area " << i << " vertex " << literal_text(p);
    }
    g("gdWorldMap").table()->for_each([&](const Value& key, const Value& button) {
        EXPECT_EQ(at(button, {"id"}), key);
        // Also fails when the map row is missing, as an absent field does not equal 0.
        EXPECT_EQ(at(maps, {key, "hideInWorldMap"}), Value(0)) << "world-map button of map " << literal_text(key);
    });
    g("gdCopyNotify").table()->for_each([&](const Value& key, const Value& notice) {
        EXPECT_EQ(at(notice, {"id"}), key);
        EXPECT_TRUE(at(maps, {key}).is_table()) << "notice of dungeon " << literal_text(key);
        EXPECT_TRUE(at(g("gdNPC"), {at(notice, {"flygoal"})}).is_table()) << "notice of dungeon " << literal_text(key);
    });
}

TEST_F(ShippedMaps, PlacementIndexAgreesWithTheMaps) {
    // Per monster and map, the group centres in the order of the map's list.
    using Centres = std::vector<std::pair<double, double>>;
    // Outer keys are monster ids, inner keys map ids. The order of maps is therefore not compared,
    // but the order of centres within one map is.
    std::map<double, std::map<double, Centres>> want, got;
    g("gdMaps").table()->for_each([&](const Value& map_id, const Value& map) {
        for (const Value& group : items_of(at(map, {"monsters"})))
            want[at(group, {"id"}).number()][map_id.number()].emplace_back(at(group, {"posx"}).number(),
                                                                           at(group, {"posy"}).number());
    });
    g("gdMonsterWithMap").table()->for_each([&](const Value& monster, const Value& entries) {
        ASSERT_TRUE(monster.is_number());
        std::vector<double> map_order;
        for (const Value& e : items_of(entries)) {
            const double map_id = at(e, {"id"}).number();
            // The entries of one map stand together.
            if (map_order.empty() || map_order.back() != map_id) {
                // map_order holds one id per run of equal map ids. Entries on maps 3, 3, 7 give
                // {3, 7} and pass; 3, 7, 3 fails at the third entry, because 3 already had its
                // run.
                EXPECT_EQ(std::count(map_order.begin(), map_order.end(), map_id), 0)
                    << "monster " << number_text(monster.number()) << " map " << number_text(map_id);
                map_order.push_back(map_id);
            }
            got[monster.number()][map_id].emplace_back(at(e, {"posx"}).number(), at(e, {"posy"}).number());
        }
        // Entries outside the list 1..n would be skipped by the loop above, so their presence is
        // caught here.
        EXPECT_EQ(items_of(entries).size(), entries.table()->size()) << "monster " << number_text(monster.number());
    });
    // Catches differences both ways: a spawn group absent from the index and an index entry that
    // no map backs.
    EXPECT_EQ(got, want);
}

TEST_F(ShippedMaps, MonsterRows) {
    const Value loots = g("gdLoots"), names = g("gdLootnametoID");
    g("gdMonsters").table()->for_each([&](const Value& key, const Value& m) {
        const std::string w = where("gdMonsters", key);
        EXPECT_EQ(at(m, {"id"}), key) << w;
        EXPECT_TRUE(at(m, {"anim"}).is_text()) << w;
        // A monster names its reward by text, which must resolve to a loot id; LootTables checks
        // that each such id has a row.
        EXPECT_TRUE(at(names, {at(m, {"reward"})}).is_number()) << w << " loot name " << literal_text(at(m, {"reward"}));
        // rewardid is optional, but when present it must point at a loot table directly.
        if (!at(m, {"rewardid"}).is_nil()) {
            EXPECT_TRUE(at(loots, {at(m, {"rewardid"})}).is_table()) << w << " rewardid";
        }
        // A boss must use the loot name equal to its own keyname.
        if (at(m, {"isBoss"}) == Value(1)) {
            EXPECT_EQ(at(m, {"reward"}), at(m, {"keyname"})) << w;
        }
        EXPECT_EQ(items_of(at(m, {"attr"})).size(), 9u) << w;
    });
}

TEST_F(ShippedMaps, NpcRows) {
    g("gdNPC").table()->for_each([&](const Value& key, const Value& npc) {
        const std::string w = where("gdNPC", key);
        EXPECT_EQ(at(npc, {"id"}), key) << w;
        const Value funcs = at(npc, {"nFunction"});
        ASSERT_TRUE(funcs.is_table()) << w;
        funcs.table()->for_each([&](const Value& pos, const Value& f) {
            // Each function repeats its own key in numid, so moving an entry means changing both.
            EXPECT_EQ(at(f, {"numid"}), pos) << w;
            EXPECT_TRUE(at(f, {"caption"}).is_text()) << w;
        });
        const std::vector<Value> runs = items_of(at(npc, {"text"}));
        EXPECT_FALSE(runs.empty()) << w;
        for (const Value& r : runs) EXPECT_TRUE(at(r, {"content"}).is_text()) << w;
    });
}

TEST_F(ShippedMaps, IdsTheQueriesName) {
    // NPCs that queries, dialogue functions, activities, quests and notices name by id.
    const int npc_ids[] = {39,  40,  41,  42,  43,  53,  100, 101, 106, 107, 108, 110, 113, 114, 117, 118, 126,
                           127, 129, 131, 133, 136, 139, 140, 141, 143, 144, 145, 146, 147, 148, 149, 151, 153,
                           154, 162, 164, 165, 177, 178, 182, 183, 184, 186, 187, 188, 192, 202, 206, 209, 215,
                           216, 220, 260, 261, 262};
    for (int id : npc_ids) EXPECT_TRUE(at(g("gdNPC"), {Value(id)}).is_table()) << "NPC " << id;
    std::vector<int> monster_ids = {149, 198, 5315};
    for (int id = 1; id <= 15; ++id) monster_ids.push_back(id);
    for (int id : monster_ids) EXPECT_TRUE(at(g("gdMonsters"), {Value(id)}).is_table()) << "monster " << id;
    // The same monsters as above except 149 and 5315, which need a row but no placement.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 198})
        EXPECT_TRUE(at(g("gdMonsterWithMap"), {Value(id)}).is_table()) << "placements of monster " << id;
    for (int id : {6, 7, 122, 220, 270, 271, 1035}) EXPECT_TRUE(at(g("gdMaps"), {Value(id)}).is_table()) << "map " << id;
}

TEST_F(ShippedMaps, LootTables) {
    const Value loots = g("gdLoots"), items = g("gdItems");
    ASSERT_TRUE(loots.is_table());
    ASSERT_TRUE(items.is_table());
    // A list with no gaps, up to the highest loot id any table names.
    EXPECT_EQ(loots.table()->length(), loots.table()->size());
    // A lower bound, so tables may be appended; 636 is also the last id of the treasure-hunt range
    // checked at the end.
    EXPECT_GE(loots.table()->length(), 636u);
    for (std::size_t i = 1; i <= loots.table()->length(); ++i) {
        const Value t = loots.table()->get(static_cast<double>(i));
        const std::string w = where("gdLoots", Value(static_cast<double>(i)));
        EXPECT_EQ(at(t, {"id"}), Value(static_cast<double>(i))) << w;
        EXPECT_EQ(at(t, {"type"}), Value(1)) << w;
        EXPECT_TRUE(at(t, {"name"}).is_text()) << w;
        const std::vector<Value> elems = items_of(at(t, {"elems"}));
        EXPECT_FALSE(elems.empty()) << w;
        double sum = 0;
        for (const Value& e : elems) {
            sum += at(e, {"chance"}).number();
            EXPECT_GT(at(e, {"chance"}).number(), 0) << w;
            EXPECT_LE(at(e, {"min"}).number(), at(e, {"max"}).number()) << w;
            const Value sid = at(e, {"sid"});
            // The type decides which table sid points into: 1 means another loot table, 0 an item.
            // The same number can be valid in both, so the two must not be mixed up.
            if (at(e, {"type"}) == Value(1)) {
                EXPECT_TRUE(at(loots, {sid}).is_table()) << w << " nests loot " << literal_text(sid);
            } else {
                EXPECT_EQ(at(e, {"type"}), Value(0)) << w;
                EXPECT_TRUE(at(items, {sid}).is_table()) << w << " gives item " << literal_text(sid);
            }
        }
        // The chances of one table are shares of a whole, such as 0.5, 0.25 and 0.25. The
        // tolerance absorbs rounding, since ten times 0.1 added as doubles does not give exactly
        // 1.
        EXPECT_NEAR(sum, 1.0, 1e-9) << w;
    }
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the
    // offending chain.
    EXPECT_EQ(loot_cycle(*loots.table()), std::vector<double>{});
    // Every table that names a loot id.
    g("gdTreasureHuntData").table()->for_each([&](const Value& lvl, const Value& row) {
        EXPECT_EQ(at(row, {"minlvl"}), lvl);
        at(row, {"luckyloot"}).table()->for_each([&](const Value&, const Value& id) {
            EXPECT_TRUE(at(loots, {id}).is_table()) << "treasure hunt " << literal_text(id);
        });
    });
    g("gdLootnametoID").table()->for_each([&](const Value& name, const Value& id) {
        EXPECT_TRUE(at(loots, {id}).is_table()) << "gdLootnametoID." << name.text();
    });
    g("gdBroadcastLootID").table()->for_each([&](const Value& id, const Value& flag) {
        // The table works as a set: the loot id is the key and the value is always true.
        EXPECT_EQ(flag, Value(true));
        EXPECT_TRUE(at(loots, {id}).is_table()) << "gdBroadcastLootID[" << literal_text(id) << "]";
    });
    g("gdBroadcastItemID").table()->for_each([&](const Value& id, const Value&) {
        EXPECT_TRUE(at(items, {id}).is_table()) << "gdBroadcastItemID[" << literal_text(id) << "]";
    });
    // Each treasure-hunt table has its design name.
    for (double id = 607; id <= 636; ++id) {
        bool named = false;
        // The name table runs from name to id, so finding a name for an id takes a full scan. More
        // than one name for the same id is accepted.
        g("gdLootnametoID").table()->for_each([&](const Value&, const Value& v) { named = named || v == Value(id); });
        EXPECT_TRUE(named) << "loot " << number_text(id);
    }
}
