// The frame index of a sprite description text and the marker points of a map's physical layer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/fake_host.hpp"
#include "tool_files.hpp"
#include "tools/sprite_text.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
using namespace gamelayer::tools;

// A name is indexed when FRAME, at least one whitespace character and a quoted text follow one
// another. Positions count from 0 over these matches, and a repeated name keeps its last one: a,
// b, a gives a = 0, then b = 1, then a = 2. FRAMES, FRAME"c" and lower-case frame neither match
// nor use up a position.
TEST(FrameIndex, NamesAndPositions) {
    const struct {
        const char* text;
        const char* index;
    } cases[] = {
        {"FRAME \"a\"\nFRAME \"b\"\nFRAME \"a\"\n", "{a = 2, b = 1}"},
        {"sprite { FRAME\t\r\n \"idle 0\" x FRAME \"\" }", "{[\"\"] = 1, [\"idle 0\"] = 0}"},
        {"SUBFRAME \"a\" FRAMES \"b\" FRAME\"c\" frame \"d\"", "{a = 0}"},  // the end of a longer word counts
        {"FRAME \"a FRAME \"b\"", "{[\"a FRAME \"] = 0}"},                 // the shortest run to a quote
        {"FRAME \"x\" FRAME \"unclosed", "{x = 0}"},
        {"no frames here", "{}"},
        {"", "{}"},
    };
    for (const auto& c : cases) {
        TempFile file("input.txt", c.text);
        std::ostringstream console;
        EXPECT_EQ(literal_text(getFrametable(file.path, console)), c.index) << c.text;
        // A text without frames is no failure: it gives an empty table, not nil, and prints
        // nothing.
        EXPECT_EQ(console.str(), "");
    }
}

TEST(FrameIndex, Failures) {
    TempContent folder;
    const std::string missing = (folder.dir / "missing.spr").string();
    // Both calls write to this one stream, so the last check also fixes the order of the messages.
    std::ostringstream console;
    EXPECT_TRUE(getFrametable(missing, console).is_nil());
    const std::string dir = folder.dir.string();
    EXPECT_TRUE(getFrametable(dir, console).is_nil());
    EXPECT_EQ(console.str(), "Failed to load frame table, invalid sprite file: \t" + missing +
                                 "\nFailed to load sprite, not data: \t" + dir + "\n");
}

// Tiles are counted from 0, row by row: x is the count modulo the width, y the count divided by
// it. In the first case 00010000 is tile 3 of a map 3 wide, so x = 0 and y = 1, stored under its
// digit 1.
TEST(PhysicalLayer, Points) {
    const struct {
        const char* text;
        const char* points;
        // The height is returned but doesn't limit the points: the second case has height 2 and a
        // point at y = 2.
        double width, height;
    } cases[] = {
        {"MAP_SIZE 3 7\nMAP_TILES\n0 00020000 0\n00010000 0 0\nMAP_FLAGS\n", "{[1] = {x = 0, y = 1}, [2] = {x = 1, y = 0}}", 3, 7},
        // Any byte but letters and digits separates tiles; a marker found again takes its later place.
        {"MAP_SIZE\t2\n\n2 MAP_TILES 00090000,00090000;x_y|00030000 MAP_FLAGS 00010000",
         "{[3] = {x = 0, y = 2}, [9] = {x = 1, y = 0}}", 2, 2},
        // Words that only look like markers are plain tiles.
        {"MAP_SIZE 4 1 MAP_TILES 0001000 000100000 00001000 0000A0000 00010000 MAP_FLAGS",
         "{[1] = {x = 0, y = 1}}", 4, 1},
        // The first map size that is followed by two numbers; the first flags after the tiles.
        {"MAP_SIZE x MAP_SIZE 5 6 MAP_SIZE 1 1 MAP_FLAGS MAP_TILES 00040000 MAP_FLAGS 00050000 MAP_FLAGS",
         "{[4] = {x = 0, y = 0}}", 5, 6},
        {"MAP_SIZE 1 1 MAP_TILESMAP_FLAGS", "{}", 1, 1},
    };
    for (const auto& c : cases) {
        TempFile file("input.txt", c.text);
        std::ostringstream console;
        const Values r = load_points_from_physical(file.path, console);
        // Must stop the test here, since a failed load returns an empty list and the indexing
        // below would run past its end.
        ASSERT_EQ(r.size(), 3u) << c.text;
        EXPECT_EQ(literal_text(r[0]), c.points) << c.text;
        EXPECT_EQ(r[1], Value(c.width));
        EXPECT_EQ(r[2], Value(c.height));
        EXPECT_EQ(console.str(), "success to parse phyical layer: \t" + file.path + "\n");
    }
}

// The size is looked for before the tiles, so the empty text, which lacks both, reports the size.
// MAP_FLAGS counts only after MAP_TILES.
TEST(PhysicalLayer, Failures) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"MAP_SIZE 3 3\nMAP_TILES 0 0 0\n", "Failed to load phyical, not data: "},
        {"MAP_SIZE 3 3\nMAP_FLAGS MAP_TILES 0 0 0\n", "Failed to load phyical, not data: "},
        {"MAP_SIZE 3\nMAP_TILES 0 MAP_FLAGS", "Failed to load phyical, not map size: "},
        {"MAP_SIZE3 3 MAP_TILES 0 MAP_FLAGS", "Failed to load phyical, not map size: "},
        {"", "Failed to load phyical, not map size: "},
    };
    for (const auto& c : cases) {
        TempFile file("input.txt", c.text);
        std::ostringstream console;
        EXPECT_TRUE(load_points_from_physical(file.path, console).empty()) << c.text;
        EXPECT_EQ(console.str(), std::string(c.message) + "\t" + file.path + "\n") << c.text;
    }
    TempContent folder;
    const std::string missing = (folder.dir / "missing.phy").string();
    std::ostringstream console;
    EXPECT_TRUE(load_points_from_physical(missing, console).empty());
    // A folder reports "not data", while an empty file above reports the missing size: a failed
    // read is told apart from an empty text.
    EXPECT_TRUE(load_points_from_physical(folder.dir.string(), console).empty());
    EXPECT_EQ(console.str(), "Failed to load phyical, invalid sprite file: \t" + missing +
                                 "\nFailed to load phyical, not data: \t" + folder.dir.string() + "\n");
}
