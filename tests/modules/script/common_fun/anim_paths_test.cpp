// Animation queries of script/common_fun: sheet paths per figure kind, the path caches, the reduced
// package's substitutes, refused sheet names, the draw order and the NPCs of the reduced package.
#include <gtest/gtest.h>

#include "query_cases.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

constexpr std::string_view kRows = R"(
gdItems = {
	[60182] = {anim = "m_003", horseanim = "zm_004"},
	[60183] = {anim = "m_004"},
	[60190] = {},
	[70001] = {anim = "w_005"},
	[70002] = {anim = 7},
	[61000] = {anim = "../../x"},
	[61001] = {anim = "a/b"},
	[61002] = {anim = "a\\b"},
	[61003] = {anim = "a\0b"},
	[61004] = {anim = "m.1"},
	[61005] = {horseanim = "zm_00/1"},
}
gdPets = {
	[10000] = {anim = {n = "p_001", s = "p_006"}},
	[10001] = {},
	[10002] = {anim = "p_003"},
	[10003] = {anim = {n = "p..2"}},
}
gdNPC = {
	[100] = {anim = "npc_022"},
	[101] = {anim = 0},
	[102] = {anim = "x/y"},
	[113] = {anim = "npc_001"},
	[118] = {anim = 0},
	[144] = {anim = "npc_144"},
	[154] = {anim = "npc_005"},
}
gdMonsters = {[1] = {anim = "g_111"}, [2] = {anim = "g_112"}}
gdSkills = {[101] = {effect_mid = "e_002", effect_src = "e_001", effect_tgt = "none"}, [102] = {effect_mid = ".."}}
gdMiniPkgResMap = {
	cloth = {m_003 = "m_001", m_004 = "../m"},
	monster = {g_111 = "g_110"},
	npc = {npc_0 = "npc_9"},
}
)";

const std::string kNoItem = "cb_get_item_data, unknown sid:\t";
const std::string kUnknownKind = "g_get_anim_path, unknown animType:\t";
const std::string kUnsafe = "g_get_anim_path, unsafe sheet name:\t";

QueryCase path(Values args, std::string_view result, std::vector<std::string> errors = {}) {
    return {"g_get_anim_path", std::move(args), {Value(result)}, std::move(errors)};
}

QueryCase horse(Values args, std::string_view result, std::vector<std::string> errors = {}) {
    return {"g_get_horse_anim_path", std::move(args), {Value(result)}, std::move(errors)};
}

using AnimPaths = QueryTest;

// The cases run in order against one cache: a repeated request is served without a lookup or a line.
TEST_F(AnimPaths, EveryKindBuildsItsPathAndRepeatsComeFromTheCache) {
    use_rows(kRows);
    run({
        // cloth: the item's anim for an id above 0, else the default body.
        path({1, 60182, 4}, "data-a/animation/cloth/m_003_4"),
        path({1, 60190, 0}, "data-a/animation/cloth/m_000_0"),
        path({1, 99, 0}, "data-a/animation/cloth/m_000_0", {kNoItem + "99"}),
        path({1, 99, 0}, "data-a/animation/cloth/m_000_0"),
        path({1, -2, 0}, "data-a/animation/cloth/f_000_0"),
        path({1, 0, 1}, "data-a/animation/cloth/m_000_1"),
        path({1, -5, 2}, "data-a/animation/cloth/m_000_2"),
        // weapon: every id is looked up, 0 included; a number enters as its decimal text.
        path({2, 70001, 5}, "data-a/animation/weapon/w_005_5"),
        path({2, 70002, 1}, "data-a/animation/weapon/7_1"),
        path({2, 0, 0}, "data-a/animation/weapon/w_001_0", {kNoItem + "0"}),
        path({2, 0, 0}, "data-a/animation/weapon/w_001_0"),
        // pet: always the sheet from before rebirth.
        path({10, 10000, 1}, "data-a/animation/pet/p_001_1"),
        path({10, 10001, 0}, "data-a/animation/pet/p_001_0"),
        path({10, 10002, 0}, "data-a/animation/pet/p_001_0"),
        path({10, 9, 0}, "data-a/animation/pet/p_001_0", {"cb_get_pet_data, unknown petid:\t9"}),
        // npc: the sheet alone, no state; anim 0 names the sheet "0".
        path({11, 100, 2}, "data-a/animation/cloth/npc_022"),
        path({11, 101, 0}, "data-a/animation/cloth/0"),
        path({11, 999, 0}, "data-a/animation/cloth/npc_001", {"cb_get_npc_data, unknown nid:\t999"}),
        path({11, 999, 0}, "data-a/animation/cloth/npc_001"),
        // monster
        path({12, 1, 7}, "data-a/animation/cloth/g_111_7"),
        path({12, 999, 0}, "data-a/animation/cloth/g_000_0", {"cb_get_monster_data, unknown mid:\t999"}),
        // slave: "b_00" and the number less one, no lookup.
        path({13, 1, 4}, "data-a/animation/cloth/b_000_4"),
        path({13, 12, 0}, "data-a/animation/cloth/b_0011_0"),
        path({13, 0, 1}, "data-a/animation/cloth/b_00-1_1"),
        // effect: the stage's sheet, no state suffix; "none" is a sheet name like any other.
        path({20, 101, 1}, "data-a/animation/effect/e_002"),
        path({20, 101, 2}, "data-a/animation/effect/none"),
        path({20, 101, 7}, "data-a/animation/effect/e_001"),
        path({20, 101, 0}, "data-a/animation/effect/e_001"),
        path({20, 999, 1}, "data-a/animation/effect/e_000", {"cb_get_skill_data, unknown skillID:\t999"}),
        // No builder: "" and a line on every call.
        path({3, 1, 0}, "", {kUnknownKind + "3"}),
        path({3, 1, 0}, "", {kUnknownKind + "3"}),
        path({0, 1, 0}, "", {kUnknownKind + "0"}),
        path({}, "", {kUnknownKind + "0"}),
        path({1.5, 1, 0}, "", {kUnknownKind + "1.5"}),
        // Missing arguments, and arguments that are not numbers, count as 0.
        path({1}, "data-a/animation/cloth/m_000_0"),
        path({1, "60182", "4"}, "data-a/animation/cloth/m_000_0"),
        path({13, 2}, "data-a/animation/cloth/b_001_0"),
        // The mount builders: kind 1 only, with a cache of their own.
        horse({1, -2, 1}, "data-a/animation/horse/zf_001_1"),
        horse({1, 0, 0}, "data-a/animation/horse/zm_002_0"),
        horse({1, 60182, 4}, "data-a/animation/horse/zm_004_4"),
        horse({1, 60190, 2}, "data-a/animation/horse/zm_002_2"),
        horse({1, 98, 2}, "data-a/animation/horse/zm_002_2", {kNoItem + "98"}),
        horse({1, 98, 2}, "data-a/animation/horse/zm_002_2"),
        horse({2, 5, 0}, "", {kUnknownKind + "2"}),
        horse({11, 100, 0}, "", {kUnknownKind + "11"}),
        path({1, 60182, 4}, "data-a/animation/cloth/m_003_4"),
    });
}

// A sheet name with "/", "\", ".." or a NUL byte would leave the animation folder: refused on every
// call with one line, nothing cached. A single "." is a name like any other.
TEST_F(AnimPaths, NamesThatLeaveTheAnimationFolderAreRefused) {
    use_rows(kRows);
    run({
        path({1, 61000, 0}, "", {kUnsafe + "../../x_0\t1\t61000"}),
        path({1, 61000, 0}, "", {kUnsafe + "../../x_0\t1\t61000"}),
        path({2, 61001, 1}, "", {kUnsafe + "a/b_1\t2\t61001"}),
        path({1, 61002, 0}, "", {kUnsafe + "a\\b_0\t1\t61002"}),
        path({1, 61003, 0}, "", {kUnsafe + std::string("a\0b_0", 5) + "\t1\t61003"}),
        path({10, 10003, 0}, "", {kUnsafe + "p..2_0\t10\t10003"}),
        path({11, 102, 0}, "", {kUnsafe + "x/y\t11\t102"}),
        path({20, 102, 1}, "", {kUnsafe + "..\t20\t102"}),
        horse({1, 61005, 1}, "", {kUnsafe + "zm_00/1_1\t1\t61005"}),
        path({1, 61004, 0}, "data-a/animation/cloth/m.1_0"),
    });
}

// In mini mode every NPC but the listed ones is drawn as NPC 154, under the key of 154, and every
// sheet name takes the reduced package's substitute of all but its last two bytes.
TEST_F(AnimPaths, MiniModeSubstitutesNpcsAndSheets) {
    use_rows(std::string(kRows) + "gameconf.mini = 1\n");
    run({
        // NPC 154's npc_005 splits into npc_0 and 05.
        path({11, 500, 0}, "data-a/animation/cloth/npc_905"),
        path({11, 144, 0}, "data-a/animation/cloth/npc_144"),
        path({12, 1, 4}, "data-a/animation/cloth/g_110_4"),
        path({12, 2, 4}, "data-a/animation/cloth/g_112_4"),
        path({1, 60182, 4}, "data-a/animation/cloth/m_001_4"),
        // npc_001 splits into npc_0 and 01; a name of one byte has an empty head.
        path({11, 113, 0}, "data-a/animation/cloth/npc_901"),
        path({11, 118, 0}, "data-a/animation/cloth/0"),
        // A substitute that would leave the folder is refused like a content name.
        path({1, 60183, 0}, "", {kUnsafe + "../m_0\t1\t60183"}),
    });
    // NPC 500 was built under the key 11_154_0: NPC 154 itself is now served from the cache.
    use_rows("gdNPC[154] = {anim = \"npc_777\"}\n");
    run({path({11, 154, 0}, "data-a/animation/cloth/npc_905"), path({11, 600, 0}, "data-a/animation/cloth/npc_905")});
}

TEST_F(AnimPaths, MiniModeIsOnForAnyValueButZero) {
    use_rows(kRows);
    const struct {
        const char* mini;
        const char* path;
    } cases[] = {
        {"0", "data-a/animation/cloth/g_111_4"},  {"nil", "data-a/animation/cloth/g_111_4"},
        {"false", "data-a/animation/cloth/g_111_4"}, {"1", "data-a/animation/cloth/g_110_4"},
        {"\"0\"", "data-a/animation/cloth/g_110_4"}, {"-1", "data-a/animation/cloth/g_110_4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mini);
        use_rows(std::string("gameconf.mini = ") + c.mini + "\n");
        layer.rt->reload("script/common_fun");  // the caches hold the paths of one mode
        EXPECT_EQ(layer.call("g_get_anim_path", {12, 1, 4}), (Values{c.path}));
    }
}

// The caches belong to one run of the module: a reload of the logic modules empties both.
TEST_F(AnimPaths, AReloadEmptiesTheCaches) {
    use_rows(kRows);
    EXPECT_EQ(layer.call("g_get_anim_path", {1, 60182, 4}), (Values{"data-a/animation/cloth/m_003_4"}));
    EXPECT_EQ(layer.call("g_get_horse_anim_path", {1, 60182, 4}), (Values{"data-a/animation/horse/zm_004_4"}));
    use_rows("gdItems[60182] = {anim = \"m_009\", horseanim = \"zm_009\"}\n");
    EXPECT_EQ(layer.call("g_get_anim_path", {1, 60182, 4}), (Values{"data-a/animation/cloth/m_003_4"}));
    EXPECT_EQ(layer.call("g_get_horse_anim_path", {1, 60182, 4}), (Values{"data-a/animation/horse/zm_004_4"}));
    layer.rt->reload("script/common_fun");
    EXPECT_EQ(layer.call("g_get_anim_path", {1, 60182, 4}), (Values{"data-a/animation/cloth/m_009_4"}));
    EXPECT_EQ(layer.call("g_get_horse_anim_path", {1, 60182, 4}), (Values{"data-a/animation/horse/zm_009_4"}));

    // The whole reload: a miss logged before is logged again, once.
    for (int pass = 0; pass < 2; ++pass) {
        for (int call = 0; call < 2; ++call) {
            layer.host.clear();
            layer.call("g_get_anim_path", {2, 99999, 0});
            layer.call("g_get_horse_anim_path", {1, 99999, 0});
            EXPECT_EQ(layer.host.lines_with("error: ").size(), call == 0 ? 2u : 0u) << pass << call;
        }
        layer.call("reload_client_data");
    }
}

TEST_F(AnimPaths, DrawOrderAndTheNpcsOfTheReducedPackage) {
    use_rows("gdAnimOrder = {[0] = {[0] = {[0] = 2, [1] = 3, [2] = 4, [4] = 0, [5] = 1}, [1] = 5}}\n");
    std::vector<QueryCase> cases = {
        {"g_get_anim_order_data", {0, 0, 0}, {2}, {}},
        {"g_get_anim_order_data", {0, 0, 5}, {1}, {}},
        {"g_get_anim_order_data", {0, 0, 4}, {0}, {}},
        // An existing direction and action without the layer: 3; a missing direction or action: 0.
        {"g_get_anim_order_data", {0, 0, 3}, {3}, {}},
        {"g_get_anim_order_data", {0, 0}, {3}, {}},
        {"g_get_anim_order_data", {0, 3, 0}, {0}, {}},
        {"g_get_anim_order_data", {0, 1, 0}, {0}, {}},
        {"g_get_anim_order_data", {8, 0, 0}, {0}, {}},
        {"g_get_anim_order_data", {}, {0}, {}},
    };
    for (int npc : {113, 118, 139, 140, 141, 143, 144, 145, 146, 147, 148, 149, 165, 184, 186, 187, 188, 206, 209,
                    220, 260, 261, 262})
        cases.push_back({"g_get_npc_default_equip", {npc}, {npc}, {}});
    for (const Value& other : {Value(154), Value(500), Value(0), Value(112), Value("144"), Value()})
        cases.push_back({"g_get_npc_default_equip", {other}, {154}, {}});
    run(cases);
}

using ShippedAnimPaths = ShippedSuite;

TEST_F(ShippedAnimPaths, DrawOrderOfTheShippedTable) {
    const Values expected[] = {{3}, {2}, {1}, {3}, {0}, {4}};
    for (int layer_index = 0; layer_index < 6; ++layer_index)
        EXPECT_EQ(layer->call("g_get_anim_order_data", {4, 0, layer_index}), expected[layer_index]) << layer_index;
    EXPECT_EQ(layer->call("g_get_anim_order_data", {4, 3, 0}), (Values{0}));
}

}  // namespace
