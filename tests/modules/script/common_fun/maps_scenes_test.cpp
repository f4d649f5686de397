// Map and scene queries of script/common_fun: the map record and its fields, safe areas, monster
// placements, scene music, special-scene flags, event bosses and the store's scene and hero props.
#include <gtest/gtest.h>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Checks map and scene queries by calling them on a started layer and comparing the exact results
// and error lines. The first three tests use a table of cases: use_rows swaps in the small rows
// below where map tables are needed, then run makes each call, clearing the host's records before
// it. State matters in places: one test removes gdBossInMap halfway, and another writes properties
// before reading them. The last test takes its expected values from the loaded gdMaps instead, so
// it follows the shipped content.
constexpr std::string_view kRows = R"(
gdMaps = {
	[1] = {area = {3, 4}, eventid = 5, hideInWorldMap = 1, mine = 1, name = "Village", pkred = 0, sound = "music_a",
		type = 2, monsters = {{id = 7, posx = 10, posy = 20}, {id = 8}}},
	[2] = {},
	[3] = {sound = 0},
	[4] = {sound = "0"},
	[5] = {sound = ""},
	[6] = {sound = 12},
	[7] = {sound = "../x"},
	[8] = {area = "none", monsters = "none", sound = "a/b"},
}
gdBossInMap = {[1] = {{id = 50, x = 3, y = 4}, {id = 51}}, [2] = "none"}
)";

// The id is appended as plain text, so a miss on the text "1" ends in the same 1 as a number
// would. That case shows that a text id does not find row 1.
const std::string kNoMap = "cb_get_map_data, unknown mapID:\t";
// Expected when the sound is absent, 0, "0" or empty, when its name is refused, and when the map
// has no row. Any other number is still a name: row 6 holds 12 and gives 12.mp3.
const std::string kOtherMusic = "data-a/sound/music_other.mp3";

using MapSceneQueries = QueryTest;

// Row 1 is full, row 2 is empty, row 8 holds texts where lists belong, and 99 has no row. Only a
// missing row logs the miss line; an empty or ill-typed one gives the defaults silently.
TEST_F(MapSceneQueries, MapRecordFieldsAreasAndPlacements) {
    use_rows(kRows);
    // Row 1 has area {3, 4}, so index 2 gives 4 and index 3, past the end, gives 0. The area
    // "none" of row 8 must count as 0; taking the length of the text would give 4. Monster entry 2
    // has no position, so its id 8 comes with two zeros.
    std::vector<QueryCase> cases = {
        {"cb_get_map_data", {1}, {row("gdMaps", 1)}, {}},
        {"cb_get_map_data", {99}, {Value()}, {kNoMap + "99"}},
        {"cb_get_map_data", {"1"}, {Value()}, {kNoMap + "1"}},

        {"g_get_map_peace_area_id", {1, 2}, {4}, {}},
        {"g_get_map_peace_area_id", {1, 3}, {0}, {}},
        {"g_get_map_peace_area_id", {1}, {0}, {}},
        {"g_get_map_peace_area_id", {2, 1}, {0}, {}},
        {"g_get_map_peace_area_id", {8, 1}, {0}, {}},
        {"g_get_map_peace_area_id", {99, 1}, {0}, {kNoMap + "99"}},
        {"g_get_map_peace_area_cnt", {8}, {0}, {}},

        {"g_get_map_monster_data", {1, 1}, {7, 10, 20}, {}},
        {"g_get_map_monster_data", {1, 2}, {8, 0, 0}, {}},
        {"g_get_map_monster_data", {1, 3}, {0, 0, 0}, {}},
        {"g_get_map_monster_data", {8, 1}, {0, 0, 0}, {}},
        {"g_get_map_monster_data", {99, 1}, {0, 0, 0}, {kNoMap + "99"}},
        {"g_get_map_monster_count", {8}, {0}, {}},

        // The music of the map, or of other places when it has none of its own.
        {"g_get_scene_music", {1}, {"data-a/sound/music_a.mp3"}, {}},
        {"g_get_scene_music", {6}, {"data-a/sound/12.mp3"}, {}},
        {"g_get_scene_music", {2}, {kOtherMusic}, {}},
        {"g_get_scene_music", {3}, {kOtherMusic}, {}},
        {"g_get_scene_music", {4}, {kOtherMusic}, {}},
        {"g_get_scene_music", {5}, {kOtherMusic}, {}},
        {"g_get_scene_music", {99}, {kOtherMusic}, {kNoMap + "99"}},
        // A sound name that would leave the sound folder is refused.
        {"g_get_scene_music", {7}, {kOtherMusic}, {"g_get_scene_music, unsafe sound name:\t../x\t7"}},
        {"g_get_scene_music", {8}, {kOtherMusic}, {"g_get_scene_music, unsafe sound name:\ta/b\t8"}},
    };
    // Eight getters with three ids each add 24 cases. Each stored value differs from its default,
    // so a getter that ignored the row would fail: pkred is stored as 0 because its default is 1.
    add_field_cases(cases,
                    {
                        {"cb_get_scene_type", {2}, {0}},
                        {"cb_get_scene_name", {"Village"}, {""}},
                        {"g_get_map_mining_flag", {1}, {0}},
                        {"g_get_scene_pk_red_flag", {0}, {1}},
                        {"g_get_map_hide_in_world_map_flag", {1}, {0}},
                        {"cb_get_scene_event_id", {5}, {0}},
                        {"g_get_map_peace_area_cnt", {2}, {0}},
                        {"g_get_map_monster_count", {2}, {0}},
                    },
                    1, 2, 99, kNoMap + "99");
    run(cases);
}

// The two flag queries work from the id alone: kRows has no map 270, 271 or 220, yet no miss line
// is expected. The text "270" does not equal the number and gives 0.
TEST_F(MapSceneQueries, SpecialScenesAndEventBosses) {
    use_rows(kRows);
    std::vector<QueryCase> cases = {
        {"g_get_map_sai_ma_chang_flag", {270}, {1}, {}},
        {"g_get_map_sai_ma_chang_flag", {271}, {1}, {}},
        {"g_get_map_sai_ma_chang_flag", {272}, {0}, {}},
        {"g_get_map_sai_ma_chang_flag", {"270"}, {0}, {}},
        {"g_get_map_sai_ma_chang_flag", {}, {0}, {}},
        {"g_get_map_cheng_ba_tian_xia_flag", {220}, {1}, {}},
        {"g_get_map_cheng_ba_tian_xia_flag", {221}, {0}, {}},
        // Event bosses come from gdBossInMap and log nothing.
        {"g_get_map_event_monster_count", {1}, {2}, {}},
        {"g_get_map_event_monster_count", {2}, {0}, {}},
        {"g_get_map_event_monster_count", {3}, {0}, {}},
        {"g_get_map_event_monster_data", {1, 1}, {50, 3, 4}, {}},
        {"g_get_map_event_monster_data", {1, 2}, {51, 0, 0}, {}},
        {"g_get_map_event_monster_data", {1, 3}, {0, 0, 0}, {}},
        {"g_get_map_event_monster_data", {3, 1}, {0, 0, 0}, {}},
    };
    // These cases need gdBossInMap, so they run before it is removed.
    run(cases);
    // Without the host's table no scene has event bosses.
    layer.rt->set_global("gdBossInMap", Value());
    // The same calls gave 2 and {50, 3, 4} above; now they give zeros, still without an error
    // line.
    run({{"g_get_map_event_monster_count", {1}, {0}, {}}, {"g_get_map_event_monster_data", {1, 1}, {0, 0, 0}, {}}});
}

TEST_F(MapSceneQueries, ScenePropertyKeysAndStoreProperties) {
    // The expected key is read from SceneProp, so the test does not depend on its number.
    const Value faction = at(layer.get("SceneProp"), {"wyzc_faction_a"});
    ASSERT_TRUE(faction.is_number());
    run({{"cb_get_scene_prop_key", {"wyzc_faction_a"}, {faction}, {}}});
    // A name that SceneProp does not hold: the guard reports it, then the function logs it.
    run({{"cb_get_scene_prop_key", {"no_such_prop"}, {0}, {"cb_get_scene_prop_key, unknown keyName:\tno_such_prop"}}});
    // run clears the host before its case and not after, so the records of this single call can
    // still be read here.
    EXPECT_EQ(layer.host.console, (std::vector<std::string>{"###try to access index: \tno_such_prop"}));
    EXPECT_EQ(layer.host.forbidden, 1);

    for (const char* module : {"scene", "hero"}) layer.call("gdtolvik.clear_module", {module});
    layer.call("gdtolvik.set_data", {"scene", "prop_5", 42});
    layer.call("gdtolvik.set_data", {"scene", "prop_0", 7});
    layer.call("gdtolvik.set_data", {"hero", "prop_110", 3});
    layer.call("gdtolvik.set_data", {"hero", "prop_1", "text"});
    // A call without an id reads prop_0: the scene store holds 7 there, the hero store holds
    // nothing and gives 0. Id 110 is set only for hero and 5 only for scene, so a query reading
    // the wrong store would fail. A text value comes back as stored.
    run({
        {"cb_get_scene_prop", {5}, {42}, {}},
        {"cb_get_scene_prop", {6}, {0}, {}},
        {"cb_get_scene_prop", {}, {7}, {}},
        {"cb_get_scene_prop", {110}, {0}, {}},
        {"cb_get_entity_prop", {110}, {3}, {}},
        {"cb_get_entity_prop", {1}, {"text"}, {}},
        {"cb_get_entity_prop", {5}, {0}, {}},
        {"cb_get_entity_prop", {}, {0}, {}},
    });
}

using ShippedMapScenes = ShippedSuite;

TEST_F(ShippedMapScenes, ShippedMapsAnswer) {
    const Value sound = at(g("gdMaps"), {1, "sound"});
    // The path below is built with str(), so the test stops here unless the sound is a text.
    ASSERT_TRUE(sound.is_text());
    EXPECT_EQ(layer->call("g_get_scene_music", {1}), (Values{"data-a/sound/" + sound.str() + ".mp3"}));
    EXPECT_EQ(layer->call("cb_get_scene_name", {1}), (Values{at(g("gdMaps"), {1, "name"})}));
    const double areas = static_cast<double>(length(at(g("gdMaps"), {1, "area"})));
    EXPECT_EQ(layer->call("g_get_map_peace_area_cnt", {1}), (Values{areas}));
}

}  // namespace
