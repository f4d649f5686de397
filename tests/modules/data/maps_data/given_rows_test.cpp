// The rows of the maps, monsters, NPCs, loot and presentation modules that the game fixes, checked
// against a transcription of their own: map codes, world map, areas, dungeon notices, effects, draw
// order, reduced-package substitutes, tips, the quoted map, monster and NPC rows, loot and treasure hunt.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Splits on every occurrence of `sep` and keeps empty pieces, so an empty `s` yields one empty
// string and a trailing separator yields a final empty piece. `sep` must not be empty, because
// `from` would then stand still and the loop would never end.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = s.find(sep, from);
        // For the last piece `p` is npos, so the length `p - from` is far larger than what is
        // left, and `substr` cuts it at the end of the string.
        out.push_back(s.substr(from, p - from));
        if (p == std::string::npos) return out;
        from = p + sep.size();
    }
}

// A table as a constructor text: list entries 1..n first, then the other keys in sorted key order.
std::string show(const Value& v) {
    // The recursion ends at values that are not tables. A table that contains itself would never
    // reach this exit, so only tree-shaped data may be passed in.
    if (!v.is_table()) return literal_text(v);
    const Table& t = *v.table();
    std::string out = "{";
    // `length()` decides where the list part ends. For the keys 0, 1, 2, 4, 5 the missing 3 ends
    // it at 2, so the text is "{2, 1, [0] = 3, [4] = 0, [5] = 4}", as the draw order test expects.
    const std::size_t n = t.length();
    // `out` holds just the opening brace until the first entry is written, so a size above 1 means
    // that a comma is due. An empty table comes out as "{}".
    auto sep = [&] {
        if (out.size() > 1) out += ", ";
    };
    for (std::size_t i = 1; i <= n; ++i) {
        sep();
        out += show(t.get(static_cast<double>(i)));
    }
    // The sorted order makes the text independent of how the table was filled, so two tables with
    // equal contents give equal text and can be compared as strings.
    for (const Value& k : t.sorted_keys()) {
        // Integer keys from 1 to n are already written as list entries. Key 0, negative keys,
        // fractions and integers beyond n pass on to the bracketed form.
        if (k.is_integer() && k.number() >= 1 && k.number() <= static_cast<double>(n)) continue;
        sep();
        // A text key is written bare only if it is a plain name; any other key is put in brackets
        // as a literal, which keeps the number 4 and the text "4" apart.
        out += (k.is_text() && is_plain_name(k.text()) ? k.str() : "[" + literal_text(k) + "]") + " = " + show(t.get(k));
    }
    return out + "}";
}

// Adds nothing to `ShippedSuite`; it gives the tests below a suite name of their own.
struct GivenRows : ShippedSuite {};

// Each group is "id: code, code" and groups are parted by "; ". The pieces of the literal join
// without a gap, so the blank at the end of each source line belongs to a separator: without it
// "cd1;101: cd2" would be read as one odd code of map 100. The text must not end in "; ", since
// the empty last group would make `std::stod` throw.
const char* kMapCodes =
    "1: ydc, yxsz; 2: wc; 3: tc; 4: gm; 5: gm2; 6: csdt; 7: sc; 90: kd, kd1; 91: kd2; 92: kd3; 93: kd4; 100: cd, cd1; "
    "101: cd2; 102: cd3; 103: cd4; 110: zyd, zyd1; 111: zyd2; 112: zyd3; 113: zyd4; 120: jhsm, jhsm1; 121: jhsm2; "
    "122: jhsm3; 123: jhsm4; 128: fmg; 130: emdx, emdx1, hld; 131: emdx2, hld2; 132: emdx3, hld3; 133: emdx4, hld4; "
    "140: wlbhs, wlbhs1, ylc, ylc1; 141: wlbhs2, ylc2; 142: wlbhs3, ylc3; 143: wlbhs4, ylc4; 150: mh, mh1; 151: mh2; "
    "152: mh3; 153: mh4; 160: cxzj1, hdsj, hdsj1; 161: cxzj2, hdsj2; 162: cxzj3, hdsj3; 163: cxzj4, hdsj4; "
    "170: bzdy, bzdy1, xy; 171: bzdy2, xy2; 180: shg; 181: gczshg; 201: hhzdz; 202: kfzc; 210: qxzl, wyzc; "
    "220: cbtx, zszb; 230: scmd; 251: slc, slc1, xmg1; 252: slc2, xmg2; 253: slc3, xmg3; 254: slc4, xmg4; 260: hmjy; "
    "270: mlssd, qssmc; 271: mlszd, zdsmc; 280: mhxg, mhxg1, sexg, sexg1; 281: mhxg2, sexg2; 282: mhxg3, sexg3; "
    "283: mhxg4, sexg4; 284: mhxg5, sexg5; 285: mhxg6, sexg6; 286: mhxg7, sexg7; 287: mhxg8, sexg8; 288: mhxg9, sexg9; "
    "289: mhxg10, sexg10; 290: mhxg11, sexg11; 291: mhxg12, sexg12; 300: ysjdc, ysjjc; 301: zdjjc; 302: wachg, wchg; "
    "310: rysd; 311: zbs; 312: sl; 313: zl; 314: xl; 1000: jwxg, yyxg; 1001: gzlm, wngm; 1002: cyxg, mymy; "
    "1003: cymy, zhcx; 1004: bkdk; 1005: tdbk; 1006: hjhd, syld; 1007: jwsm, sdcq, ymsm; 1008: embhs, mlsd; "
    "1009: mjfy; 1011: hdxm, sz; 1015: gjd, hmxm; 1016: dlxm, wzsx; 1022: lyt; 1023: zmt; 1024: zyt; 1025: zdt; "
    "1026: ztt; 1027: msfy, sdmy; 1028: wxly, wxmz; 1030: zsdl, zssd; 1031: bzdymj, xymj; 1035: yxshg; 1036: bwlb; "
    "2000: lhg, sjg; 2010: ftxg, ftxg1, jtbg; 2011: ftxg2, jtbg2; 2012: ftxg3, jtbg3; 2013: mhsd; 9999: fbcsdt";

// "f_016 to f_022" stands for every number in the range.
std::vector<std::string> expand(const std::string& list) {
    // Names stay in the order of the list, and a part without " to " is taken as it is, so single
    // names and ranges can be mixed freely.
    std::vector<std::string> out;
    for (const std::string& part : split(list, ", ")) {
        const std::size_t to = part.find(" to ");
        if (to == std::string::npos) {
            out.push_back(part);
            continue;
        }
        // The 4 is the length of " to ". Only the number of `last` is used later; its prefix is
        // taken to be the same as that of `first`.
        const std::string first = part.substr(0, to), last = part.substr(to + 4);
        // The last underscore parts prefix and number, so "npc_034" gives the prefix "npc_" and
        // the number text "034".
        const std::size_t u = first.rfind('_');
        const std::string prefix = first.substr(0, u + 1);
        // The width comes from the first name, so "f_016" fixes three digits.
        const std::size_t width = first.size() - u - 1;
        // Both ends are included: "f_016 to f_022" gives seven names. `std::stoi` reads base 10 by
        // default, so the leading zero in "016" does not make it octal. A range whose end is below
        // its start adds nothing.
        for (int n = std::stoi(first.substr(u + 1)); n <= std::stoi(last.substr(u + 1)); ++n) {
            std::string digits = std::to_string(n);
            // Pads with zeros up to `width`: 16 has two digits and gets one zero, giving "f_016".
            // A number with more digits than `width` would make the unsigned subtraction wrap
            // around, so a range such as "a_8 to a_12" must be written "a_08 to a_12".
            out.push_back(prefix + std::string(width - digits.size(), '0') + digits);
        }
    }
    return out;
}

}  // namespace

// Turns the transcription from id to codes into code to id, which is how `MapID` is keyed, and
// then compares the two maps whole, so a surplus code in the module fails as well as a missing or
// wrong one.
TEST_F(GivenRows, MapCodes) {
    std::map<std::string, double> want;
    for (const std::string& group : split(kMapCodes, "; ")) {
        const std::size_t colon = group.find(": ");
        // Parsed as a double because the values read from the table are doubles too. A group
        // without ": " leaves no valid number here and throws.
        const double id = std::stod(group.substr(0, colon));
        // Several codes may share an id, as with "ydc, yxsz" for map 1, but a code has one id: a
        // second mention would overwrite the first.
        for (const std::string& code : split(group.substr(colon + 2), ", ")) want[code] = id;
    }
    // Checks the transcription itself before it is used. A code written twice, or two codes run
    // together by a lost separator, would bring the count below 176.
    ASSERT_EQ(want.size(), 176u);
    std::map<std::string, double> got;
    g("MapID").table()->for_each([&](const Value& k, const Value& v) { got[k.str()] = v.number(); });
    EXPECT_EQ(got, want);
}

// The size check and the comparison of 14 rows with distinct ids together prove that the table
// holds these rows and no others.
TEST_F(GivenRows, WorldMap) {
    struct Row {
        int id;
        const char* btn;
        int x, y;
        const char* name;
    };
    const Row rows[] = {{1, "btn_img_ditu_yidaocun", 194, 90, "一刀村"},
                        {2, "btn_img_ditu_wangcheng", 296, 153, "王城"},
                        {3, "btn_img_ditu_tucheng", 453, 284, "土城"},
                        {90, "btn_img_ditu_kuangdong", 282, 244, "矿洞"},
                        {100, "btn_img_ditu_chongxue", 446, 369, "虫穴"},
                        {110, "btn_img_ditu_zhuyaogong", 366, 268, "猪妖宫"},
                        {120, "btn_img_ditu_jiaohuangwangling", 548, 318, "教皇王陵"},
                        {128, "btn_img_ditu_fumocun", 194, 275, "伏魔村"},
                        {130, "btn_img_ditu_emodixue", 225, 369, "恶魔地穴"},
                        {140, "btn_img_ditu_wanglingpihusuo", 88, 360, "亡灵庇护所"},
                        {150, "btn_img_ditu_manhuanggaoyuan", 76, 258, "荒蛮高原"},
                        {160, "btn_img_ditu_chaoxizhijing", 469, 105, "潮汐之径"},
                        {170, "btn_img_ditu_bingzengtaiyuan", 345, 360, "冰憎苔原"},
                        {180, "btn_img_ditu_shahuanggong", 529, 230, "英雄城皇宫"}};
    const Value wm = g("gdWorldMap");
    // Must agree with the number of entries in `rows`; a new map button needs both changed.
    EXPECT_EQ(wm.table()->size(), 14u);
    for (const Row& r : rows) {
        const Value b = at(wm, {Value(r.id)});
        // The expected row is built as a table and both sides go through `show`, so a surplus or
        // missing field fails too, the order of the `set` calls does not matter, and a failure
        // prints both rows in full.
        EXPECT_EQ(show(b), show(Value([&] {
                      TableRef t = Table::make();
                      t->set(Value("btn"), Value(r.btn));
                      t->set(Value("id"), Value(r.id));
                      t->set(Value("name"), Value(r.name));
                      t->set(Value("x"), Value(r.x));
                      t->set(Value("y"), Value(r.y));
                      return t;
                  }())))
            << r.id;
    }
    // The first two names in `gdMaps` are the same as on the world map buttons of those ids.
    EXPECT_EQ(at(g("gdMaps"), {Value(1), "keyname"}), Value("一刀村"));
    EXPECT_EQ(at(g("gdMaps"), {Value(2), "keyname"}), Value("王城"));
}

// Areas are compared as whole texts in the form `show` writes: fields in sorted key order and
// `point` as a list, so the order of the corners counts as well.
TEST_F(GivenRows, Areas) {
    const char* want[] = {
        "{defaultx = 72, defaulty = 65, id = 1, map = 1, name = \"安全区\", point = {{x = 68, y = 37}, {x = 34, y = 65}, {x = 70, y = 92}, {x = 106, y = 66}}, type = 0}",
        "{defaultx = 135, defaulty = 135, id = 2, map = 2, name = \"安全区\", point = {{x = 140, y = 197}, {x = 58, y = 135}, {x = 138, y = 75}, {x = 220, y = 137}}, type = 0}",
        "{defaultx = 17, defaulty = 32, id = 3, map = 302, name = \"安全区\", point = {{x = 0, y = 49}, {x = 0, y = 0}, {x = 39, y = 0}, {x = 39, y = 49}}, type = 0}",
        "{defaultx = 80, defaulty = 75, id = 4, map = 3, name = \"安全区\", point = {{x = 87, y = 70}, {x = 87, y = 91}, {x = 70, y = 91}, {x = 70, y = 70}}, type = 0}",
        "{defaultx = 80, defaulty = 80, id = 5, map = 3, name = \"沙城区域\", point = {{x = 280, y = 189}, {x = 233, y = 153}, {x = 300, y = 101}, {x = 346, y = 140}}, type = 2}",
        "{defaultx = 50, defaulty = 50, id = 6, map = 270, name = \"安全区\", point = {{x = 33, y = 64}, {x = 60, y = 64}, {x = 67, y = 58}, {x = 48, y = 52}}, type = 0}",
        "{defaultx = 50, defaulty = 50, id = 7, map = 271, name = \"终点\", point = {{x = 33, y = 65}, {x = 60, y = 65}, {x = 67, y = 58}, {x = 48, y = 52}}, type = 1}",
        "{defaultx = 28, defaulty = 74, id = 8, map = 201, name = \"安全区\", point = {{x = 40, y = 52}, {x = 53, y = 63}, {x = 27, y = 88}, {x = 17, y = 76}}, type = 0}",
        "{defaultx = 10, defaulty = 35, id = 9, map = 260, name = \"安全区\", point = {{x = 0, y = 0}, {x = 43, y = 0}, {x = 43, y = 43}, {x = 0, y = 43}}, type = 0}",
    };
    const Value areas = g("gdAreaToMap");
    // Stops the test if the number of rows is off; together with the loop over ids 1 to 9 it
    // leaves no room for an area under another key.
    ASSERT_EQ(areas.table()->size(), 9u);
    // Ids start at 1 and the array at 0, hence `i - 1`.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(show(at(areas, {Value(i)})), want[i - 1]) << i;
    // The link is kept from both sides: areas 4 and 5 have `map = 3`, and map 3 lists exactly
    // these two. Moving an area to another map means changing both tables.
    EXPECT_EQ(show(at(g("gdMaps"), {Value(3), "area"})), "{4, 5}");
}

// In `rows`, -1 stands for a field that the shipped row leaves out, which is not the same as a
// field holding -1. Names are compared exactly, including the trailing blank in the name of 1006.
TEST_F(GivenRows, DungeonNotices) {
    struct Row {
        int id;
        const char* name;
        int goal, notify_lvl, notify_reborn, recommend_lvl, recommend_reborn, battle;
    };
    const Row rows[] = {{1000, "Khe Núi Tuyệt Vọng", 126, 35, -1, 35, -1, 1000},
                        {1001, "Lăng Mộ Quý Tộc", 126, 40, -1, 40, -1, 1250},
                        {1002, "Mộng Yểm Ma Vực", 126, 37, -1, 37, -1, 1170},
                        {1004, "Viễn Cổ Khoáng Động", 126, 42, -1, 42, -1, 1200},
                        {1005, "Hoàng Thất Tàng Bảo Địa", 126, 45, -1, 50, -1, 3000},
                        {1006, "Đáy Biển Hàn Tinh ", 127, 50, -1, 55, -1, 1600},
                        {1007, "Yên Diệt Sa Mạc", 127, 55, -1, 60, -1, 3100},
                        {1008, "Ác Ma Tí Hộ Sở", 127, 48, -1, 48, -1, 5000},
                        {1009, "Ma Thần Ấn Ký", 127, 60, -1, 65, -1, 4580},
                        {1011, "Đáy Biển Hàng Ma", 129, 50, 1, 70, 1, 10000},
                        {1027, "Thánh Điện Ma Vực", 129, 60, 5, 70, 5, 26500},
                        {1030, "Chuyển Sinh Địa Lăng", 133, 65, -1, 65, -1, 4500}};
    const Value notices = g("gdCopyNotify");
    EXPECT_EQ(notices.table()->size(), 12u);
    // The wording of the description is not fixed here. Row 1000 serves as the reference, and the
    // loop demands the same text from every row.
    const Value desc = at(notices, {Value(1000), "desc"});
    EXPECT_TRUE(desc.is_text());
    // Turns the -1 marker into nil, so the comparisons below demand that the field is absent.
    auto optional = [](int v) { return v < 0 ? Value() : Value(v); };
    for (const Row& r : rows) {
        const Value n = at(notices, {Value(r.id)});
        EXPECT_EQ(at(n, {"id"}), Value(r.id));
        EXPECT_EQ(at(n, {"copyName"}), Value(r.name)) << r.id;
        EXPECT_EQ(at(n, {"desc"}), desc) << r.id;
        EXPECT_EQ(at(n, {"flygoal"}), Value(r.goal)) << r.id;
        EXPECT_EQ(at(n, {"notify_lvl"}), Value(r.notify_lvl)) << r.id;
        EXPECT_EQ(at(n, {"notify_reborn"}), optional(r.notify_reborn)) << r.id;
        EXPECT_EQ(at(n, {"recommend_lvl"}), Value(r.recommend_lvl)) << r.id;
        EXPECT_EQ(at(n, {"recommend_reborn"}), optional(r.recommend_reborn)) << r.id;
        EXPECT_EQ(at(n, {"recommendbattle"}), Value(r.battle)) << r.id;
        // Counts the fields so that unknown ones are noticed: seven are in every row, and the two
        // reborn fields come as a pair and make nine. A row with just one of them would fail.
        EXPECT_EQ(n.table()->size(), r.notify_reborn < 0 ? 7u : 9u) << r.id;
    }
}

// The position in `paths` is the effect id less one, so the order of the list matters: id 3 is
// "effect/fang_yellow". An entry put in the middle would shift every id after it.
TEST_F(GivenRows, Effects) {
    const char* paths[] = {"ei_001", "ei_002", "fang_yellow", "e_131", "e_132", "e_133", "e_134", "e_135",
                           "e_143",  "e_144",  "e_148",       "e_149", "zhuansheng", "e_151", "e_152", "e_153",
                           "e_136",  "e_156",  "e_002",       "e_000", "e_174", "e_171"};
    const Value effects = g("gdEffect");
    EXPECT_EQ(effects.table()->size(), 22u);
    for (int i = 1; i <= 22; ++i) {
        EXPECT_EQ(at(effects, {Value(i), "id"}), Value(i));
        EXPECT_EQ(at(effects, {Value(i), "path"}), Value(std::string("effect/") + paths[i - 1])) << i;
        // The name is not fixed, only that there is one.
        EXPECT_FALSE(at(effects, {Value(i), "name"}).text().empty()) << i;
    }
}

// The whole table is packed into letters. A string of `by_direction` belongs to one direction and
// has a letter per action; the letter picks the pattern that holds the five values for the layers.
TEST_F(GivenRows, DrawOrder) {
    // Each pattern lists the values for layers 0, 1, 2, 4 and 5 in that order and uses each of 0
    // to 4 once, so no two layers share a place. The fourth value is 0 in all seven, which puts
    // layer 4 at 0 everywhere.
    const std::map<char, std::vector<int>> pattern = {{'A', {1, 4, 3, 0, 2}}, {'B', {2, 3, 1, 0, 4}},
                                                      {'C', {2, 3, 4, 0, 1}}, {'D', {3, 2, 1, 0, 4}},
                                                      {'E', {3, 2, 4, 0, 1}}, {'F', {3, 4, 2, 0, 1}},
                                                      {'G', {4, 3, 2, 0, 1}}};
    const char* by_direction[] = {"CEECEE", "AAAFCE", "BBBFFC", "BBBGFF", "DBBGFC", "BBBGFF", "BBBFFC", "AAAFCE"};
    // The numbers have gaps, so the loops run over positions and look the real keys up here.
    // Action 7 is the sixth letter of a string: for direction 0, "CEECEE", that is E.
    const int actions[] = {0, 1, 2, 4, 5, 7};
    const int layers[] = {0, 1, 2, 4, 5};
    const Value order = g("gdAnimOrder");
    EXPECT_EQ(order.table()->size(), 8u);
    for (int d = 0; d < 8; ++d) {
        const Value dir = at(order, {Value(d)});
        ASSERT_TRUE(dir.is_table()) << d;
        EXPECT_EQ(dir.table()->size(), 6u) << d;
        for (int a = 0; a < 6; ++a) {
            const Value entry = at(dir, {Value(actions[a])});
            EXPECT_EQ(entry.table()->size(), 5u);
            for (int l = 0; l < 5; ++l)
                EXPECT_EQ(at(entry, {Value(layers[l])}), Value(pattern.at(by_direction[d][a])[l]))
                    << "direction " << d << " action " << actions[a] << " layer " << layers[l];
            // Layer 3 is left out of every entry. The gap also makes `show` end the list part at 2
            // in the text compared at the end of the test.
            EXPECT_TRUE(at(entry, {Value(3)}).is_nil());
        }
    }
    // A worked case of the packing: direction 4 is "DBBGFC", its first letter D is {3, 2, 1, 0,
    // 4}, so layer 0 has 3, layer 1 has 2, layer 2 has 1, layer 4 has 0 and layer 5 has 4.
    EXPECT_EQ(show(at(order, {Value(4), Value(0)})), "{2, 1, [0] = 3, [4] = 0, [5] = 4}");
}

// The data is written the short way round, as a substitute followed by the names it stands in for,
// while the module maps each name to its substitute. The test expands the ranges, inverts the
// groups and compares each category whole.
TEST_F(GivenRows, ReducedPackageSubstitutes) {
    // An empty substitute, as in the first monster group, means that each name of the group maps
    // to itself. A substitute covers itself only if it is also in its own list, as "f_007" is.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> given = {
        {"cloth",
         {{"f_001", "f_001, f_008, f_009"},
          {"f_007", "d_001, d_003, d_005, d_007, d_009, d_011, d_013, d_015, d_017, d_019, f_005, f_006, f_007, f_010, "
                    "f_014, f_016 to f_022"},
          {"f_011", "f_003, f_004, f_011"},
          {"f_025", "f_023, f_024, f_025"},
          {"m_001", "m_001, m_008, m_009"},
          {"m_007", "d_000, d_002, d_004, d_006, d_008, d_010, d_012, d_014, d_016, d_018, d_020, m_005, m_006, m_007, "
                    "m_010, m_014, m_016 to m_022"},
          {"m_011", "m_003, m_004, m_011"},
          {"m_025", "m_023, m_024, m_025"}}},
        {"monster",
         {{"", "g_188, g_206, g_207, g_208, g_209, g_213, g_214, g_220, g_221, g_222, g_231"},
          {"g_110", "g_110, g_111, g_112, g_113, g_115, g_116, g_117, g_120, g_122, g_124, g_125, g_126, g_127, g_132, "
                    "g_133, g_137, g_138, g_139, g_140, g_142, g_143, g_145, g_149, g_151, g_154, g_156, g_159, g_163, "
                    "g_164, g_166, g_167, g_169, g_170, g_171, g_172, g_175, g_189, g_190, g_191, g_192, g_193, g_202, "
                    "g_205, g_215, g_217, g_218, g_223, g_224, g_225, g_227, g_228, g_229, g_230, g_233, g_306, g_307"}}},
        {"npc",
         {{"npc_062", "npc_001, npc_002, npc_005, npc_006, npc_012, npc_021, npc_022, npc_023, npc_026, npc_031, "
                      "npc_032, npc_034 to npc_039, npc_049 to npc_055, npc_057, npc_058, npc_063 to npc_066"}}},
        {"weapon",
         {{"h_002", "h_001 to h_005"},
          {"w_002", "w_001, w_002, w_003, w_005, w_008, w_009, w_013 to w_018, w_025, w_027"},
          {"w_004", "w_004, w_006, w_007"},
          {"w_011", "w_010, w_011, w_012"},
          {"w_020", "w_019, w_020, w_021"},
          {"w_026", "w_022, w_023, w_024, w_026"},
          {"w_031", "w_028 to w_031"}}},
        {"wings", {{"c_001", "c_001 to c_012"}}}};
    // Counts kept apart from the lists, so that a name lost from both the module and the
    // transcription is still noticed. For "f_007", for example, the group has 10 names with d_, 5
    // single ones with f_ and 7 from the range, 22 in all.
    const std::map<std::string, std::size_t> counts = {{"cloth", 63}, {"monster", 67}, {"npc", 30}, {"weapon", 36}, {"wings", 12}};
    const Value res = g("gdMiniPkgResMap");
    EXPECT_EQ(res.table()->size(), 5u);
    std::size_t total = 0;
    for (const auto& [category, groups] : given) {
        std::map<std::string, std::string> want, got;
        // `want` and `got` are made anew for each category, because the same name may be looked up
        // in several categories and must not carry over.
        for (const auto& [sub, names] : groups)
            for (const std::string& n : expand(names)) want[n] = sub.empty() ? n : sub;
        at(res, {Value(category)}).table()->for_each([&](const Value& k, const Value& v) { got[k.str()] = v.str(); });
        EXPECT_EQ(got, want) << category;
        // Also catches a name listed under two substitutes: the later one overwrites the earlier
        // in `want`, and the number of keys falls short.
        EXPECT_EQ(got.size(), counts.at(category)) << category;
        total += got.size();
    }
    // The sum of the five counts: 63 + 67 + 30 + 36 + 12.
    EXPECT_EQ(total, 208u);
    EXPECT_EQ(at(res, {"monster", "g_111"}), Value("g_110"));
    // "npc_062" stands in for the other NPC looks but is not in its own list, so it has no entry,
    // not even under "npc". A lookup of a substitute may therefore find nothing.
    for (const char* c : {"cloth", "monster", "npc", "weapon", "wings"}) EXPECT_TRUE(at(res, {c, "npc_062"}).is_nil());
}

// For the dialogs it checks structure and leaves the wording open; for the loading tips it checks
// the number and the form of the bracketed marks.
TEST_F(GivenRows, DialogTemplatesAndLoadingTips) {
    // For each dialog id, the number of buttons and then the number of selection lines: {2, 1} for
    // 69 is two buttons and one line. The size of `gdTips` is not checked here, so a further
    // dialog does not fail this test.
    const std::map<int, std::pair<std::size_t, std::size_t>> shape = {{1, {2, 0}}, {2, {1, 0}}, {3, {2, 0}}, {4, {1, 0}},
                                                                      {5, {1, 0}}, {6, {2, 0}}, {7, {2, 0}}, {8, {1, 0}},
                                                                      {9, {1, 0}}, {69, {2, 1}}};
    const Value tips = g("gdTips");
    for (const auto& [id, counts] : shape) {
        const Value t = at(tips, {Value(id)});
        EXPECT_EQ(at(t, {"id"}), Value(id));
        EXPECT_TRUE(at(t, {"title"}).is_text()) << id;
        EXPECT_EQ(at(t, {"button"}).table()->length(), counts.first) << id;
        EXPECT_EQ(at(t, {"select"}).table()->length(), counts.second) << id;
        // Buttons are a list counted from 1, and each needs a `name` that is text.
        for (std::size_t b = 1; b <= counts.first; ++b) EXPECT_TRUE(at(t, {"button", Value(b), "name"}).is_text()) << id;
    }
    // The trade dialogs name the other player.
    for (int id : {1, 2, 3}) EXPECT_NE(at(tips, {Value(id), "content"}).str().find("%s"), std::string::npos) << id;
    EXPECT_TRUE(at(tips, {Value(69), "select", Value(1), "str"}).is_text());

    const Value loading = g("gdRandomTips");
    // `length` and `size` are both 13, so the tips form a list without gaps and the table has no
    // other keys.
    ASSERT_EQ(loading.table()->length(), 13u);
    EXPECT_EQ(loading.table()->size(), 13u);
    for (std::size_t i = 1; i <= 13; ++i) {
        const std::string tip = loading.table()->get(static_cast<double>(i)).str();
        std::size_t runs = 0;
        // Visits every "[" in the tip. The search goes on one character after the last hit, so
        // each bracket is counted once in `runs`.
        for (std::size_t p = tip.find('['); p != std::string::npos; p = tip.find('[', p + 1)) {
            // Must come before the next check, which reads `tip[p + 1]`: a "[" as the very last
            // character would have nothing after it.
            ASSERT_LT(p + 1, tip.size()) << tip;
            // The character after the bracket has to be g, y or b, so plain text must not use "["
            // for anything else.
            EXPECT_NE(std::string("gyb").find(tip[p + 1]), std::string::npos) << tip;
            EXPECT_NE(tip.find(']', p), std::string::npos) << tip;
            ++runs;
        }
        // A tip with no mark at all fails, even if its text is otherwise in order.
        EXPECT_GE(runs, 1u) << tip;
    }
}

// Map 1 is checked almost completely and map 2 only in the few fields that are fixed for it.
TEST_F(GivenRows, FirstMaps) {
    const Value map1 = at(g("gdMaps"), {Value(1)});
    const std::map<std::string, Value> fields = {
        {"id", Value(1)},      {"keyname", Value("一刀村")}, {"type", Value(1)},       {"lvl", Value(1)},
        {"sizex", Value(138)}, {"sizey", Value(152)},       {"defaultx", Value(81)},  {"defaulty", Value(70)},
        {"relive", Value(1)},  {"relivemode", Value(0)},    {"backnpc", Value(0)},    {"block", Value(0)},
        {"intime", Value(0)},  {"limitcreate", Value(0)},   {"pkdrop", Value(1)},     {"pkred", Value(1)},
        {"sound", Value("music_xinshoucun")}};
    for (const auto& [k, v] : fields) EXPECT_EQ(at(map1, {Value(k)}), v) << k;
    // The 17 fields above and the four lists below make 21, so five fields are held by this count
    // alone: adding or dropping one fails, changing its value does not.
    EXPECT_EQ(map1.table()->size(), 26u);
    EXPECT_EQ(show(at(map1, {"area"})), "{1}");
    // Collects the monster ids in list order while the loop checks each group, so that the order
    // can be compared at the end.
    std::vector<double> spawned;
    for (std::size_t i = 1; i <= at(map1, {"monsters"}).table()->length(); ++i) {
        const Value group = at(map1, {"monsters", Value(i)});
        spawned.push_back(at(group, {"id"}).number());
        // Groups come in two sizes, and the count tells which: 5 monsters within a range of 4, or
        // 20 within a range of 10.
        const bool small = at(group, {"count"}) == Value(5);
        EXPECT_EQ(at(group, {"range"}), Value(small ? 4 : 10));
        // Any count other than 5 must be 20, so a third size cannot slip through as a large group.
        if (!small) {
            EXPECT_EQ(at(group, {"count"}), Value(20));
        }
        // The limit follows the count, so changing the size of a group means changing both.
        EXPECT_EQ(at(group, {"limit"}), at(group, {"count"}));
        EXPECT_EQ(at(group, {"interval"}), Value(1000));
        EXPECT_EQ(at(group, {"mode"}), Value(1));
    }
    // Monsters 2 and 3 have two groups each. The vectors are compared in order, so swapping groups
    // fails even if the same monsters remain.
    EXPECT_EQ(spawned, (std::vector<double>{1, 2, 2, 3, 3, 4, 5}));
    // Group 4 is the first of the two groups of monster 3; it is the only one whose position is
    // fixed here.
    EXPECT_EQ(show(at(map1, {"monsters", Value(4), "posx"})), "35");
    EXPECT_EQ(show(at(map1, {"monsters", Value(4), "posy"})), "35");
    std::vector<double> placed;
    for (std::size_t i = 1; i <= at(map1, {"npcs"}).table()->length(); ++i)
        placed.push_back(at(map1, {"npcs", Value(i), "id"}).number());
    EXPECT_EQ(placed, (std::vector<double>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113}));
    // The ids of all 14 NPCs are checked, but only the first and the last row are compared whole,
    // as samples of the form.
    EXPECT_EQ(show(at(map1, {"npcs", Value(1)})), "{id = 100, posx = 65, posy = 52}");
    EXPECT_EQ(show(at(map1, {"npcs", Value(14)})), "{id = 113, posx = 75, posy = 68}");
    EXPECT_EQ(show(at(map1, {"portals"})), "{{id = 2, srcx = 74, srcy = 15, tgtx = 103, tgty = 265}}");

    const Value map2 = at(g("gdMaps"), {Value(2)});
    EXPECT_EQ(at(map2, {"resource"}), Value("wangcheng"));
    EXPECT_EQ(at(map2, {"lvl"}), Value(1));
    EXPECT_EQ(at(map2, {"relive"}), Value(2));
}

// Two monsters are compared in detail, one from the start of the table and one boss, followed by
// samples of the placements and the NPC functions.
TEST_F(GivenRows, QuotedMonstersPlacementsAndNpcs) {
    const Value monsters = g("gdMonsters");
    const Value m1 = at(monsters, {Value(1)});
    EXPECT_EQ(at(m1, {"keyname"}), Value("黑角羊"));
    EXPECT_EQ(at(m1, {"reward"}), Value("0-10级怪"));
    for (int id : {2, 3, 4}) EXPECT_EQ(at(monsters, {Value(id), "reward"}), Value("0-10级怪")) << id;
    // Values that both quoted monsters share; each is looked up in rows 1 and 5315.
    const std::map<std::string, Value> common = {{"defaultskill", Value(1001)}, {"aselectfail", Value(0)}};
    for (const auto& [k, v] : common) {
        EXPECT_EQ(at(m1, {Value(k)}), v) << k;
        EXPECT_EQ(at(monsters, {Value(5315), Value(k)}), v) << k;
    }
    // Some names are shortened: `attack`, `move` and `track` are compared with the fields
    // `intervalattack`, `intervalmove` and `intervaltrack`, `boss` with `isBoss` and `search` with
    // `searchrange`.
    struct Quoted {
        int id;
        int lvl, exp, boss, atkmode, attack, move, track, search;
        const char* attr;
    };
    const Quoted quoted[] = {
        {1, 3, 20, 0, 1, 2000, 10000, 1000, 4,
         "{{data = 6, type = 1}, {max = 1, min = 0, type = 11}, {max = 1, min = 0, type = 13}, {max = 1, min = 0, type = 5}, "
         "{max = 1, min = 0, type = 7}, {data = 0, type = 17}, {data = 5, type = 18}, {data = 2000, type = 19}, "
         "{data = 500, type = 20}}"},
        {5315, 75, 1, 1, 0, 1000, 1000, 750, 5,
         "{{data = 328656, type = 1}, {max = 200, min = 100, type = 11}, {max = 200, min = 100, type = 13}, "
         "{max = 1772, min = 798, type = 5}, {max = 1772, min = 798, type = 7}, {data = 7, type = 17}, {data = 6, type = 18}, "
         "{data = 2000, type = 19}, {data = 1000, type = 20}}"}};
    for (const Quoted& q : quoted) {
        const Value m = at(monsters, {Value(q.id)});
        EXPECT_EQ(at(m, {"lvl"}), Value(q.lvl));
        EXPECT_EQ(at(m, {"exp"}), Value(q.exp));
        EXPECT_EQ(at(m, {"isBoss"}), Value(q.boss));
        EXPECT_EQ(at(m, {"atkmode"}), Value(q.atkmode));
        EXPECT_EQ(at(m, {"intervalattack"}), Value(q.attack));
        EXPECT_EQ(at(m, {"intervalmove"}), Value(q.move));
        EXPECT_EQ(at(m, {"intervaltrack"}), Value(q.track));
        EXPECT_EQ(at(m, {"searchrange"}), Value(q.search));
        // The attributes are a list, compared whole and in order. An entry carries either one
        // `data` value or a `min` and `max` pair beside its `type`, and `show` writes the keys
        // sorted, so `type` comes last in both forms.
        EXPECT_EQ(show(at(m, {"attr"})), q.attr) << q.id;
    }
    EXPECT_EQ(at(monsters, {Value(5315), "keyname"}), Value("亢金龙残影"));
    EXPECT_EQ(at(monsters, {Value(5315), "reward"}), Value("亢金龙残影"));
    // Monster 1's row has no scale, loot id or plant flag: the queries take their defaults.
    for (const char* f : {"scale", "rewardid", "isplant"}) EXPECT_TRUE(at(m1, {f}).is_nil()) << f;

    const Value placements = g("gdMonsterWithMap");
    // An id may repeat, since each entry places one monster at a position of its own; three of
    // these five are monster 6.
    EXPECT_EQ(show(at(placements, {Value(2)})),
              "{{id = 6, posx = 41, posy = 118}, {id = 6, posx = 62, posy = 119}, {id = 6, posx = 17, posy = 97}, "
              "{id = 1, posx = 48, posy = 39}, {id = 1, posx = 93, posy = 101}}");
    // For this list only the ids are fixed, ten times 122 and then twice 2; the positions are left
    // open.
    std::vector<double> maps14;
    for (std::size_t i = 1; i <= at(placements, {Value(14)}).table()->length(); ++i)
        maps14.push_back(at(placements, {Value(14), Value(i), "id"}).number());
    EXPECT_EQ(maps14, (std::vector<double>{122, 122, 122, 122, 122, 122, 122, 122, 122, 122, 2, 2}));

    // The four test NPCs: functions 1 to 8 of kind 4, each at its own position.
    for (int id = 40; id <= 43; ++id) {
        const Value funcs = at(g("gdNPC"), {Value(id), "nFunction"});
        // Ends the test on a wrong length before the loop reads entries 1 to 8.
        ASSERT_EQ(funcs.table()->length(), 8u) << id;
        for (int f = 1; f <= 8; ++f) {
            EXPECT_EQ(at(funcs, {Value(f), "nfunc"}), Value(f));
            EXPECT_EQ(at(funcs, {Value(f), "ntype"}), Value(4));
            EXPECT_EQ(at(funcs, {Value(f), "numid"}), Value(f));
            EXPECT_EQ(at(funcs, {Value(f), "show"}), Value(1));
        }
    }
    // Starts at 39, one before the test NPCs, and accepts either level for each of the five.
    for (int id = 39; id <= 43; ++id) {
        const Value lvl = at(g("gdNPC"), {Value(id), "lvl"});
        EXPECT_TRUE(lvl == Value(50) || lvl == Value(70)) << id;
    }
}

// The loot rows come first, then the treasure hunt table that yields loot ids, and last the two
// sets of announced ids. In the quoted rows the chances add up to 1: 0.65 + 0.35 in the first,
// 0.33 + 0.33 + 0.34 in the second.
TEST_F(GivenRows, LootAndTreasureHunt) {
    const char* given[] = {
        "{elems = {{chance = 0.65, max = 1, min = 1, sid = 39003, type = 0}, {chance = 0.35, max = 1, min = 1, sid = 39007, type = 0}}, id = 1, type = 1}",
        "{elems = {{chance = 0.33, max = 1, min = 1, sid = 70000, type = 0}, {chance = 0.33, max = 1, min = 1, sid = 70001, type = 0}, "
        "{chance = 0.34, max = 1, min = 1, sid = 70002, type = 0}}, id = 2, type = 1}",
        "{elems = {{chance = 0.07, max = 1, min = 1, sid = 70003, type = 0}, {chance = 0.07, max = 1, min = 1, sid = 70004, type = 0}, "
        "{chance = 0.06, max = 1, min = 1, sid = 70005, type = 0}, {chance = 0.4, max = 1, min = 1, sid = 70026, type = 0}, "
        "{chance = 0.4, max = 1, min = 1, sid = 70027, type = 0}}, id = 3, type = 1}"};
    const Value loots = g("gdLoots");
    // The given rows without their design names, which are labels only.
    auto unnamed = [](const Value& t) {
        // Works on copies, so the tables read from the module keep their names. A name is dropped
        // at two levels, in the row and in each element; every other field is kept, so an
        // unexpected one still shows up in the text.
        TableRef copy = Table::make();
        t.table()->for_each([&](const Value& k, const Value& v) {
            if (k == Value("name")) return;
            // Everything but `elems` is copied as it stands. The `return` hands on the void result
            // of `set` just to leave the callback early.
            if (k != Value("elems")) return copy->set(k, v);
            TableRef elems = Table::make();
            v.table()->for_each([&](const Value& i, const Value& e) {
                TableRef ce = Table::make();
                e.table()->for_each([&](const Value& ek, const Value& ev) {
                    if (ek != Value("name")) ce->set(ek, ev);
                });
                // The element keeps its index, so the copy is a list in the same order and `show`
                // writes it without keys.
                elems->set(i, Value(ce));
            });
            copy->set(k, Value(elems));
        });
        return show(Value(copy));
    };
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(unnamed(at(loots, {Value(i)})), given[i - 1]) << i;
    const Value four = at(loots, {Value(4), "elems"});
    // 25 elements with a chance of 0.04 each add up to 1, so a change in their number calls for
    // another chance.
    ASSERT_EQ(four.table()->length(), 25u);
    for (std::size_t i = 1; i <= 25; ++i) {
        EXPECT_EQ(at(four, {Value(i), "chance"}), Value(0.04));
        EXPECT_EQ(at(four, {Value(i), "type"}), Value(0));
        EXPECT_EQ(at(four, {Value(i), "min"}), Value(1));
        EXPECT_EQ(at(four, {Value(i), "max"}), Value(1));
    }

    // Treasure hunt: loot id = 607 + 5 x (luck position) + (level position).
    const int levels[] = {20, 40, 50, 60, 70};
    // The positions in `levels` and `lucks`, not the numbers themselves, go into the formula:
    // level 40 is position 1 and luck 150 is position 3, which gives 607 + 15 + 1 = 623. The 30
    // ids run from 607 to 636 without a gap.
    const int lucks[] = {0, 25, 50, 150, 300, 500};
    const Value hunt = g("gdTreasureHuntData");
    EXPECT_EQ(hunt.table()->size(), 5u);
    for (int li = 0; li < 5; ++li) {
        EXPECT_EQ(at(hunt, {Value(levels[li]), "minlvl"}), Value(levels[li]));
        EXPECT_EQ(at(hunt, {Value(levels[li]), "luckyloot"}).table()->size(), 6u);
        for (int ui = 0; ui < 6; ++ui)
            EXPECT_EQ(at(hunt, {Value(levels[li]), "luckyloot", Value(lucks[ui])}), Value(607 + 5 * ui + li));
    }
    // The row with the highest level not above the player's, then the highest luck not above the player's.
    auto served = [&](double level, double luck) {
        // -1 lies below every key in use and means that nothing has been found yet; luck 0 is a
        // key, so it must not serve as the start value.
        double best_lvl = -1, best_luck = -1;
        hunt.table()->for_each([&](const Value& k, const Value&) {
            // Keeps the largest key that is not above the level, whatever order `for_each` visits
            // the keys in. The bound is inclusive, so level 70 gets row 70.
            if (k.number() <= level && k.number() > best_lvl) best_lvl = k.number();
        });
        // Below the lowest level there is no row to read, so level 19 gets nil even with the
        // highest luck.
        if (best_lvl < 0) return Value();
        const Value lucky = at(hunt, {Value(best_lvl), "luckyloot"});
        lucky.table()->for_each([&](const Value& k, const Value&) {
            if (k.number() <= luck && k.number() > best_luck) best_luck = k.number();
        });
        return at(lucky, {Value(best_luck)});
    };
    EXPECT_EQ(served(45, 160), Value(623));
    EXPECT_TRUE(served(19, 500).is_nil());
    // The top level with no luck: position 4 and position 0 give 607 + 4 = 611.
    EXPECT_EQ(served(70, 0), Value(611));

    const Value announced = g("gdBroadcastLootID");
    // Three runs of ids with gaps between them: 17, 18 and 28 to 31 are not announced. That makes
    // 5 + 9 + 8 = 22 ids.
    std::set<int> want;
    for (int i = 12; i <= 16; ++i) want.insert(i);
    for (int i = 19; i <= 27; ++i) want.insert(i);
    for (int i = 32; i <= 39; ++i) want.insert(i);
    std::set<int> got;
    announced.table()->for_each([&](const Value& k, const Value& v) {
        // The table is a set whose keys are the ids. An id stored with false would still be a key,
        // so the value is checked as well.
        EXPECT_EQ(v, Value(true));
        got.insert(static_cast<int>(k.number()));
    });
    EXPECT_EQ(got, want);
    // 11 and 12 are the two sides of the first boundary: an id that is not announced is absent and
    // not stored as false.
    EXPECT_TRUE(at(announced, {Value(11)}).is_nil());
    EXPECT_EQ(at(announced, {Value(12)}), Value(true));

    std::set<int> items;
    g("gdBroadcastItemID").table()->for_each([&](const Value& k, const Value& v) {
        EXPECT_EQ(v, Value(true));
        items.insert(static_cast<int>(k.number()));
    });
    // Compared as a whole set, so announcing a further item needs its id added here.
    EXPECT_EQ(items, (std::set<int>{30192, 30206, 30207, 30209, 30299, 30328, 30329, 40002, 40003, 40004, 60329}));
}
