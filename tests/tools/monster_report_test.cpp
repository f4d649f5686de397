// The monster sprite-usage report: checkmonster run as a program from an animation folder over a monster
// module of a content folder, the sheet names it takes for a look's, and the project's content by default.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_host.hpp"
#include "tool_files.hpp"
#include "tools/monster_report.hpp"
#include "tools/process.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
using namespace gamelayer::tools;
namespace fs = std::filesystem;

namespace {

// A content folder with a monster module, and an animation folder with a cloth folder of its own.
struct ReportFolders {
    TempContent content;
    TempContent client;
    fs::path animation = client.dir / "data-a" / "animation";
    fs::path cloth = animation / "cloth";
    explicit ReportFolders(std::string_view monsters) {
        content.write("data/monster_data", monsters);
        fs::create_directories(cloth);
    }
    void sheet(std::string_view name, std::size_t bytes) const {
        write_file(cloth / name, std::string(bytes, 'x'));
    }
    ProgramResult run(std::vector<std::string> args = {}) const {
        ProgramOptions options;
        options.workdir = animation;
        options.capture = true;
        args.insert(args.begin(), GAMELAYER_CHECKMONSTER);
        return run_program(args, options);
    }
    ProgramResult run_over_content() const { return run({"--content", content.dir.string()}); }
};

const std::string kSeparator(42, '#');

const char* const kMonsters =
    "gdMonsters = init_table_safely(gdMonsters)\n"
    "gdMonsters[1] = {anim = \"g_216\", id = 1, name = \"a\"}\n"
    "gdMonsters[2] = {anim = \"g_216\", id = 2, name = \"b\"}\n"
    "gdMonsters[3] = {anim = \"g_99\", id = 3}\n"
    "gdMonsters[4] = {anim = \"g_100\", id = 4}\n"
    "gdMonsters[5] = {id = 5, name = \"no look\"}\n"
    "gdMonsters[6] = {anim = 216, id = 6}\n"
    "gdMonsters[7] = \"not a record\"\n";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(MonsterReport, SizesUnusedSheetsAndRowsInByteOrder) {
    ReportFolders f(kMonsters);
    f.sheet("g_216_0.png", 1000);
    f.sheet("g_216_4.png", 500);
    f.sheet("g_999_1.png", 10);     // no monster has this look
    f.sheet("g_216_10.png", 7000);  // the action is one digit
    f.sheet("g_216_0.plist", 300);  // a description, not an image
    f.sheet("readme.txt", 20);
    fs::create_symlink("missing.png", f.cloth / "g_100_1.png");  // its attributes cannot be read
    const ProgramResult run = f.run_over_content();
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.output, "./cloth/g_100_1.png\tno attrbutes\n"
                          "file not used in monster: \tg_999_1.png\tg_999\n" +
                              kSeparator + "\n"
                              "g_100\t1\t0\n"
                              "g_216\t2\t1500\n"
                              "g_99\t1\t0\n");
    EXPECT_EQ(run.error, "");
}

TEST(MonsterReport, WithoutClothFolderEveryLookHasSizeZero) {
    ReportFolders f(kMonsters);
    fs::remove(f.cloth);
    const ProgramResult run = f.run_over_content();
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.output, kSeparator + "\ng_100\t1\t0\ng_216\t2\t0\ng_99\t1\t0\n");
}

TEST(MonsterReport, ReadsTheProjectContentByDefault) {
    ReportFolders f("");
    const ProgramResult run = f.run();
    EXPECT_EQ(run.status, 0) << run.error;
    const std::vector<std::string> out = lines(run.output);
    ASSERT_GT(out.size(), 1u);
    EXPECT_EQ(out[0], kSeparator);
    // One row per look of the shipped monsters, in byte order; the first two monsters share g_216.
    std::vector<std::string> names;
    for (std::size_t i = 1; i < out.size(); ++i) names.push_back(out[i].substr(0, out[i].find('\t')));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    const Value monsters = read_monster_table(shipped_content());
    EXPECT_EQ(names.size(), monster_looks(monsters).size());
    EXPECT_NE(std::find(names.begin(), names.end(), "g_216"), names.end());
}

TEST(MonsterReport, ModuleThatCannotBeReadStopsTheReport) {
    struct Case {
        const char* what;
        std::optional<std::string> module;  // nothing: no module file
        std::string error_names;
    };
    const Case cases[] = {
        // Only table constructors are read: anything else is refused before a statement runs.
        {"code", std::string("gdMonsters = {}\nos.execute(\"touch ran\")\n"), "monster_data.tbl:2"},
        {"no file", std::nullopt, "data/monster_data"},
        {"no table", std::string("gdMonsters = 3\n"), "defines no gdMonsters table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFolders f("");
        if (c.module)
            f.content.write("data/monster_data", *c.module);
        else
            fs::remove(f.content.dir / "data" / "monster_data.tbl");
        f.sheet("g_216_0.png", 10);
        const ProgramResult run = f.run_over_content();
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.error.find(c.error_names), std::string::npos) << run.error;
        EXPECT_FALSE(fs::exists(f.animation / "ran"));
    }
}

TEST(MonsterReport, RefusesOtherArguments) {
    ReportFolders f(kMonsters);
    const std::vector<std::string> calls[] = {{"extra"}, {"--content"}, {"--content", "a", "b"}};
    for (const std::vector<std::string>& args : calls) {
        const ProgramResult run = f.run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.error.find("usage: checkmonster"), std::string::npos);
    }
}

TEST(MonsterReport, SheetNamesAndTheirLooks) {
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"g_216_0.png", "g_216"},
        {"g_1_9xpng", "g_1"},          // any one character before "png"
        {"xg_12_3.png.bak", "g_12"},   // the first place anywhere in the name
        {"g_g_7_1.png", "g_7"},        // a later "g_" when the first leads nowhere
        {"g_216_10.png", std::nullopt},
        {"g_216_0.plist", std::nullopt},
        {"g__1_0.png", std::nullopt},  // no digits
        {"g_216_x.png", std::nullopt},
        {"g_216_0.pn", std::nullopt},  // ends too early
        {"G_216_0.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, look] : cases) EXPECT_EQ(sheet_look(name), look) << name;
}
