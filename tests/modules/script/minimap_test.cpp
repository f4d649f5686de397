// The mini-map feed: the host's setters called once per record, in the order of the maps, buttons,
// portals and placements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// These names serve both as the functions replaced by recorders and as the setters the tests
// expect, so a feed that calls a setter outside this list leaves nothing in the call log.
const std::initializer_list<std::string_view> kSetters = {"minimap.setMapInfo", "minimap.setMapIcon",
                                                          "minimap.setMapPortal", "minimap.setNPCInfo"};

// The static helper below uses the layer without an instance, so the layer is shared between
// tests, and a global changed by one test must be put back before the next one runs.
class MiniMap : public ShippedSuite {
protected:
    void SetUp() override {
        // Placing the recorders again before each test means no test depends on what an earlier
        // one left in the module. The log is cleared afterwards, so it starts empty.
        place_recorders(*layer->rt, layer->host, kSetters);
        layer->host.clear();
    }
    // Runs a feed and returns the arguments of its setter calls, checking that every call went to `setter`.
    static std::vector<Values> feed(std::string_view fn, const std::string& setter, const Values& args = {}) {
        // Clearing here lets one test run several feeds, since each result then holds the records
        // of its own run alone.
        layer->host.clear();
        // A feed returns nothing to its caller, so its records can be seen solely through the
        // setter calls.
        EXPECT_TRUE(layer->call(fn, args).empty());
        std::vector<Values> out;
        for (const RecordedCall& c : layer->host.calls) {
            EXPECT_EQ(c.name, setter);
            out.push_back(c.args);
        }
        return out;
    }
    // Looking the name up in the content table keeps the expected values in step with the shipped
    // wording.
    static Value name_of(std::string_view table, const Value& id) { return at(g(table), {id, "name"}); }
};

}  // namespace

TEST_F(MiniMap, WorldMapButtonsInAscendingMapId) {
    const std::vector<Values> calls = feed("minimap.getMapIconList", "minimap.setMapIcon");
    // The fatal check comes first because front() and back() need a list that is not empty.
    ASSERT_EQ(calls.size(), 14u);
    EXPECT_EQ(calls.front(), (Values{1, "一刀村", "btn_img_ditu_yidaocun", 194, 90}));
    EXPECT_EQ(calls.back(), (Values{180, "英雄城皇宫", "btn_img_ditu_shahuanggong", 529, 230}));
    std::vector<Value> ids;
    for (const Values& c : calls) ids.push_back(c[0]);
    // The ids have gaps, such as 3 to 90, so this order comes from sorting the keys and not from
    // counting up from 1.
    EXPECT_EQ(ids, (std::vector<Value>{1, 2, 3, 90, 100, 110, 120, 128, 130, 140, 150, 160, 170, 180}));
}

TEST_F(MiniMap, MapListInAscendingMapId) {
    const std::vector<Values> calls = feed("minimap.getMapList", "minimap.setMapInfo");
    const std::vector<Value> keys = g("gdMaps").table()->sorted_keys();
    // Equal sizes are asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(calls.size(), keys.size());
    EXPECT_EQ(calls.front(), (Values{1, name_of("gdMaps", 1), "yidaocun"}));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        ASSERT_EQ(calls[i].size(), 3u);
        EXPECT_EQ(calls[i][0], keys[i]);
        EXPECT_TRUE(calls[i][1].is_text() && calls[i][2].is_text()) << literal_text(keys[i]);
    }
}

TEST_F(MiniMap, EveryPortalWithItsTargetName) {
    const std::vector<Values> calls = feed("minimap.getMapPortals", "minimap.setMapPortal");
    std::size_t portals = 0;
    // The expected count is the sum of the portal list lengths over all maps, so the order of this
    // walk does not matter.
    g("gdMaps").table()->for_each([&](const Value&, const Value& map) { portals += length(at(map, {"portals"})); });
    ASSERT_EQ(calls.size(), portals);
    ASSERT_FALSE(calls.empty());
    // The arguments start with the portal's index, its map id and the target map id, and they end
    // with the target's name.
    EXPECT_EQ(calls.front(), (Values{1, 1, 2, 74, 15, 103, 265, name_of("gdMaps", 2)}));
    for (const Values& c : calls) {
        ASSERT_EQ(c.size(), 8u);
        // Each call is traced back to the content: for the first one, gdMaps[1].portals[1].id has
        // to be 2, its third argument.
        EXPECT_EQ(at(g("gdMaps"), {c[1], "portals", c[0], "id"}), c[2]);
        EXPECT_EQ(c[7], name_of("gdMaps", c[2]));
    }
}

TEST_F(MiniMap, NpcsOfOneMapInListOrder) {
    const std::vector<Values> calls = feed("minimap.getNPCList", "minimap.setNPCInfo", {1});
    ASSERT_EQ(calls.size(), 14u);
    EXPECT_EQ(calls.front(), (Values{100, name_of("gdNPC", 100), 65, 52}));
    EXPECT_EQ(calls.back(), (Values{113, name_of("gdNPC", 113), 75, 68}));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The ids run without a gap from 100, so the last of the 14 calls, at index 13, has id
        // 113.
        EXPECT_EQ(calls[i][0], Value(100 + static_cast<int>(i)));
        EXPECT_TRUE(calls[i][1].is_text());
    }
    // An unknown map id and an absent one both end in no call and no returned value.
    EXPECT_TRUE(feed("minimap.getNPCList", "minimap.setNPCInfo", {99999}).empty());
    EXPECT_TRUE(feed("minimap.getNPCList", "minimap.setNPCInfo").empty());
}

TEST_F(MiniMap, FeedsOfAMissingTableMakeNoCall) {
    // The tables are kept here because the layer outlives this test.
    const Value maps = g("gdMaps");
    const Value world = g("gdWorldMap");
    layer->rt->set_global("gdMaps", Value());
    layer->rt->set_global("gdWorldMap", Value());
    EXPECT_TRUE(feed("minimap.getMapList", "").empty());
    EXPECT_TRUE(feed("minimap.getMapIconList", "").empty());
    EXPECT_TRUE(feed("minimap.getMapPortals", "").empty());
    EXPECT_TRUE(feed("minimap.getNPCList", "", {1}).empty());
    // The checks above are non-fatal, so a failed one does not skip this restoring.
    layer->rt->set_global("gdMaps", maps);
    layer->rt->set_global("gdWorldMap", world);
}

TEST_F(MiniMap, OrderedPairsWalksASnapshotInKeyOrder) {
    struct Case {
        Values keys;
        std::vector<Value> order;
    };
    // Numbers are ordered by value, so 20 comes after 3. Texts are ordered by character code, so
    // "B" comes before "a", and a prefix such as "a" comes before "ab".
    const Case cases[] = {
        {{3, 1, 20, 2}, {1, 2, 3, 20}},
        {{"b", "a", "B", "ab"}, {"B", "a", "ab", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        TableRef t = Table::make();
        // Each value is made from its key, 3 giving "3!", so a pair put together wrongly shows up
        // in the loop below.
        for (const Value& k : c.keys) t->set(k, Value(plain_text(k) + "!"));
        const Values r = layer->call("minimap.ordered_pairs", {Value(t)});
        ASSERT_EQ(r.size(), 1u);
        ASSERT_TRUE(r[0].is_function());
        t->set(Value("late"), Value(1));  // not in the snapshot
        std::vector<Value> got;
        // The returned function takes no arguments and gives one key and value per call; an empty
        // result marks the end.
        for (Values step = layer->rt->call_value(r[0], {}); !step.empty(); step = layer->rt->call_value(r[0], {})) {
            ASSERT_EQ(step.size(), 2u);
            EXPECT_EQ(step[1], Value(plain_text(step[0]) + "!"));
            got.push_back(step[0]);
        }
        EXPECT_EQ(got, c.order);
        EXPECT_TRUE(layer->rt->call_value(r[0], {}).empty());  // stays at the end
    }
}

// This test uses a layer of its own, so the reload does not touch the one shared by the suite.
TEST(MiniMapReload, ModuleTableKeepsTheHostSetters) {
    Layer layer;
    layer.start();
    place_recorders(*layer.rt, layer.host, kSetters);
    const Value before = layer.get("minimap");
    const Value feed = layer.get("minimap.getMapIconList");
    layer.call("reload_client_data");
    // The module table must stay the same object, because the recorders were placed in it, while
    // the feed function must be a new one.
    EXPECT_TRUE(layer.get("minimap").same_bits(before));
    EXPECT_FALSE(layer.get("minimap.getMapIconList").same_bits(feed));
    layer.host.clear();
    layer.call("minimap.getMapIconList");
    // The reloaded feed still reaches the recorders: 14 calls, as many as there are world map
    // buttons.
    EXPECT_EQ(layer.host.calls.size(), 14u);
}
