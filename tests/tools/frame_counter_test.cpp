// The frame counter: checkanimframe run as a program from an animation folder of description files,
// the module file it writes, what it keeps of the old one, and the client loading what it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"
#include "tool_files.hpp"
#include "tools/frame_counter.hpp"
#include "tools/process.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
using namespace gamelayer::tools;
namespace fs = std::filesystem;

namespace {

// A sheet description as the sheet packer writes it: frames, each a key and a dictionary, then metadata.
std::string plist(int frames) {
    // The frames dictionary is the second child of the top dictionary and holds a key and a
    // dictionary for each frame, so plist(2) must count 2. The comments between them, the "frame"
    // keys one level deeper and the "format" key under metadata are there to be wrongly counted by
    // a careless walk.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n    <dict>\n        <key>frames</key>\n        <dict>\n";
    for (int i = 0; i < frames; ++i)
        s += "            <!-- frame -->\n            <key>f_" + std::to_string(i) +
             ".png</key>\n            <dict>\n                <key>frame</key>\n"
             "                <string>{{0,0},{64,64}}</string>\n            </dict>\n";
    s += "        </dict>\n        <key>metadata</key>\n        <dict>\n            <key>format</key>\n"
         "            <integer>2</integer>\n        </dict>\n    </dict>\n</plist>\n";
    return s;
}

// A client folder with the animation folder "data-a/animation" and its four sheet folders.
struct ClientFolder {
    // root must stay the first member: the two paths below are built from root.dir, and members
    // are initialised in the order of their declaration.
    TempContent root;
    fs::path animation = root.dir / "data-a" / "animation";
    fs::path module = root.dir / "data-a" / "animframes_data.tbl";
    ClientFolder() {
        // Only the sheet folders are made here. The module file does not exist until a test writes
        // it or the program runs.
        for (const char* f : {"cloth", "weapon", "effect", "pet"}) fs::create_directories(animation / f);
    }
    void sheet(std::string_view folder, std::string_view file, int frames) const {
        write_file(animation / folder / file, plist(frames));
    }
    ProgramResult run() const {
        // The program takes no paths, so its working folder decides everything: it finds ./cloth/
        // and the others there, and the module appears in the parent folder. Output is captured
        // because the tests compare it with the expected walk.
        ProgramOptions options;
        options.workdir = animation;
        options.capture = true;
        return run_program({GAMELAYER_CHECKANIMFRAME}, options);
    }
};

// The order matters beyond the printing: when two folders hold a sheet of the same name, the one
// walked later gives the count.
const char* const kWalk = ">./cloth/\n>./weapon/\n>./effect/\n>./pet/\n";

// The shipped module's text after its animframes table: the hand-kept part.
std::string shipped_kept_part() {
    const std::string shipped = read_file(shipped_content() / "data-a/animframes_data.tbl");
    // The first closing brace alone on a line ends the count table. Skipping the three characters
    // of the match leaves the text that begins on the next line.
    return shipped.substr(shipped.find("\n}\n") + 3);
}

}  // namespace

TEST(FrameCounter, FewSheetsOnOneLine) {
    ClientFolder client;
    client.sheet("cloth", "b_000_1.plist", 30);
    // Written after b_000_1 yet expected before it: the module lists names in sorted order, not in
    // the order of the files.
    client.sheet("cloth", "a_000_0.plist", 20);
    client.sheet("weapon", "w_001_0.plist", 20);
    const ProgramResult run = client.run();
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.output, kWalk);
    EXPECT_EQ(read_file(client.module), "animframes = {a_000_0=20,b_000_1=30,w_001_0=20,}\n");
    // No new file is left beside the module.
    EXPECT_EQ(std::distance(fs::directory_iterator(client.module.parent_path()), fs::directory_iterator()), 2);
}

TEST(FrameCounter, TwelveSheetsOneLineEachLastFolderWins) {
    ClientFolder client;
    // i runs from 0 to 10, giving c_010_0 to c_020_0. With anim_click and none the module gets
    // thirteen names, enough for the form with one entry to a line, where the three names of the
    // test before stay on a single line.
    for (int i = 0; i < 11; ++i) client.sheet("cloth", "c_0" + std::to_string(10 + i) + "_0.plist", 20);
    client.sheet("cloth", "anim_click.plist", 7);
    client.sheet("pet", "c_010_0.plist", 8);       // also in ./cloth/: the pet folder is walked last
    client.sheet("effect", "c_011_0.plist", 9);    // then overridden by nothing
    client.sheet("cloth", "upper.PLIST", 5);       // the suffix is compared as written
    client.sheet("cloth", "notes.plist.txt", 5);
    write_file(client.animation / "cloth" / "readme.txt", "not a sheet");
    // A top dictionary with no second child gives no count.
    write_file(client.animation / "weapon" / "single.plist", "<plist><dict><key>frames</key></dict></plist>");
    // A frames dictionary with no frames counts 0; only "key" children count, other elements not.
    write_file(client.animation / "weapon" / "none.plist",
               "<plist><dict><key>frames</key><dict><string>x</string></dict></dict></plist>");
    const ProgramResult run = client.run();
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.output, kWalk);
    // c_010_0 is 8 from pet and c_011_0 is 9 from effect, each replacing the 20 from cloth. The
    // names upper, notes, readme and single are absent, while none is present with 0: a sheet
    // without a count is left out, a count of zero is written.
    EXPECT_EQ(read_file(client.module),
              "animframes = {\n\tanim_click=7,\n\tc_010_0=8,\n\tc_011_0=9,\n\tc_012_0=20,\n\tc_013_0=20,\n"
              "\tc_014_0=20,\n\tc_015_0=20,\n\tc_016_0=20,\n\tc_017_0=20,\n\tc_018_0=20,\n\tc_019_0=20,\n"
              "\tc_020_0=20,\n\tnone=0,\n}\n");
}

TEST(FrameCounter, MissingFoldersStillPrintTheirLine) {
    // ClientFolder would create all four sheet folders, so this test builds its own tree with
    // weapon alone. A missing folder is no error: the status is 0 and its line is printed like the
    // others.
    TempContent root;
    const fs::path animation = root.dir / "data-a" / "animation";
    fs::create_directories(animation / "weapon");
    write_file(animation / "weapon" / "w_000_0.plist", plist(3));
    ProgramOptions options;
    options.workdir = animation;
    options.capture = true;
    const ProgramResult run = run_program({GAMELAYER_CHECKANIMFRAME}, options);
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.output, kWalk);
    EXPECT_EQ(read_file(root.dir / "data-a" / "animframes_data.tbl"), "animframes = {w_000_0=3,}\n");
}

TEST(FrameCounter, KeepsTheHandKeptRedirections) {
    ClientFolder client;
    // The old module must be in place before the run, since the kept text is taken from it. The
    // shipped counts all vanish, as only the two sheets below exist, while the text after the
    // table must come through unchanged.
    write_file(client.module, read_file(shipped_content() / "data-a/animframes_data.tbl"));
    client.sheet("cloth", "a_000_0.plist", 20);
    client.sheet("pet", "p_001_0.plist", 12);
    const ProgramResult run = client.run();
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read_file(client.module), "animframes = {a_000_0=20,p_001_0=12,}\n" + shipped_kept_part());
}

TEST(FrameCounter, ShippedModuleIsInTheCountersForm) {
    // Sheets with the shipped counts give the shipped file back, byte for byte.
    Runtime rt;
    // Loading the module, not parsing its text, yields the counts from which the sheets are made.
    run_module_file(rt, shipped_content() / "data-a/animframes_data.tbl", "animframes_data.tbl");
    const Value counts = rt.global("animframes");
    ASSERT_TRUE(counts.is_table());
    ClientFolder client;
    const std::string shipped = read_file(shipped_content() / "data-a/animframes_data.tbl");
    write_file(client.module, shipped);
    int n = 0;
    counts.table()->for_each([&](const Value& name, const Value& count) {
        // The sheets are dealt out over the four folders in turn; substr(2) cuts the leading "./"
        // of the folder name. Names are keys of one table and so differ, which means that neither
        // the folder nor the visiting order can change the result.
        client.sheet(dir_table[static_cast<std::size_t>(n++ % 4)].substr(2), name.str() + ".plist",
                     static_cast<int>(count.number()));
    });
    const ProgramResult run = client.run();
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read_file(client.module), shipped);
}

// One bad description must stop the run before anything is written, even though good sheets come
// both before and after it in the walk.
TEST(FrameCounter, UnreadableDescriptionLeavesTheOldFile) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"unclosed elements", "<plist><dict><key>frames</key><dict>"},
        {"empty file", ""},
        {"not XML", "frames = 3"},
        {"no dict", "<plist><array><key>a</key></array></plist>"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps the sheets and the module of one case out of the
        // next.
        ClientFolder client;
        write_file(client.module, "animframes = {old=1,}\n\nAsyncFileRedirection = {}\n");
        client.sheet("cloth", "a_000_0.plist", 20);
        write_file(client.animation / "effect" / "broken.plist", c.text);
        client.sheet("pet", "z_000_0.plist", 20);
        const ProgramResult run = client.run();
        EXPECT_NE(run.status, 0) << c.what;
        // The walk ends inside effect: that folder's line is not printed and pet is not reached,
        // so a folder's line appears only once its sheets have been read.
        EXPECT_EQ(run.output, ">./cloth/\n>./weapon/\n") << c.what;
        // The doubled slash is expected: the folder name already ends in one and another is put
        // before the file name.
        EXPECT_NE(run.error.find("./effect//broken.plist"), std::string::npos) << c.what << ": " << run.error;
        EXPECT_EQ(read_file(client.module), "animframes = {old=1,}\n\nAsyncFileRedirection = {}\n") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(client.module.parent_path()), fs::directory_iterator()), 2);
    }
}

TEST(FrameCounter, WrittenModuleLoadsAtStartUp) {
    TempContent content;
    // The whole content folder is copied because the layer started below needs the other modules
    // too, and the shipped folder itself must not be changed by the run.
    fs::copy(shipped_content(), content.dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path animation = content.dir / "data-a" / "animation";
    for (int i = 0; i < 12; ++i) write_file(animation / "cloth" / ("m_0" + std::to_string(10 + i) + "_0.plist"), plist(20));
    write_file(animation / "weapon" / "w_001_4.plist", plist(30));
    // This name and the next cannot stand as plain keys in the module text, so the program has to
    // write them in another form for the file to load.
    write_file(animation / "effect" / "my sheet-1.plist", plist(6));  // a name that is no plain name
    write_file(animation / "pet" / "end.plist", plist(4));            // a reserved word
    ProgramOptions options;
    options.workdir = animation;
    options.capture = true;
    const ProgramResult run = run_program({GAMELAYER_CHECKANIMFRAME}, options);
    ASSERT_EQ(run.status, 0) << run.error;

    // The layer is made only after the program has finished, so that it loads the newly written
    // module.
    Layer layer(content.dir);
    layer.start();
    EXPECT_TRUE(layer.host.errors.empty());
    const Value frames = layer.rt->global("animframes");
    ASSERT_TRUE(frames.is_table());
    // Twelve sheets from cloth and one each from weapon, effect and pet make 15, so no shipped
    // count has survived.
    EXPECT_EQ(frames.table()->size(), 15u);
    EXPECT_EQ(at(frames, {"m_010_0"}), Value(20));
    EXPECT_EQ(at(frames, {"w_001_4"}), Value(30));
    EXPECT_EQ(at(frames, {"my sheet-1"}), Value(6));
    EXPECT_EQ(at(frames, {"end"}), Value(4));
    const Value redirections = layer.rt->global("AsyncFileRedirection");
    ASSERT_TRUE(redirections.is_table());
    // The redirections come from the hand-kept text after the table, which shows that it still
    // loads behind the new counts.
    EXPECT_EQ(redirections.table()->size(), 24u);
    EXPECT_EQ(at(redirections, {"data-a/animation/horse/zm_002_1"}), Value("data-a/animation/horse/zm_002_2"));
}

TEST(FrameCounter, TakesNoArguments) {
    ClientFolder client;
    ProgramOptions options;
    options.workdir = client.animation;
    options.capture = true;
    // The argument is refused before the walk starts: nothing is printed and no module is created.
    const ProgramResult run = run_program({GAMELAYER_CHECKANIMFRAME, "extra"}, options);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(fs::exists(client.module));
}

TEST(FrameModuleText, ReplacesOnlyTheCountTable) {
    TableRef counts = Table::make();
    // b is set before a to show that the written table is sorted by name.
    counts->set(Value("b"), Value(2));
    counts->set(Value("a"), Value(1));
    const struct {
        const char* old_text;
        const char* written;
    } cases[] = {
        {"", "animframes = {a=1,b=2,}\n"},
        {"animframes = {x=1,}\n", "animframes = {a=1,b=2,}\n"},
        {"-- counts\nanimframes={\n\tx=1,\n}\nA = {}\n", "-- counts\nanimframes = {a=1,b=2,}\nA = {}\n"},
        // Braces in strings, comments and long brackets are not counted.
        {"animframes = { [\"}\"] = 1, -- }\n [ [[}]] ] = 2, --[==[ } ]==] c = '}' }; \r\nB = \"{\"\n",
         "animframes = {a=1,b=2,}\nB = \"{\"\n"},
        // The other statements stay as they stand, wherever they are.
        {"A = { animframes = {} }\nanimframes = {}\n-- end\n", "A = { animframes = {} }\nanimframes = {a=1,b=2,}\n-- end\n"},
        // A file without the table keeps all it has, after the table.
        {"AsyncFileRedirection = {}\n", "animframes = {a=1,b=2,}\nAsyncFileRedirection = {}\n"},
        {"myanimframes = {}\nanimframes == {}\n", "animframes = {a=1,b=2,}\nmyanimframes = {}\nanimframes == {}\n"},
        {"t.animframes = {}\nanimframes = {}\n", "t.animframes = {}\nanimframes = {a=1,b=2,}\n"},
        // Something else on the closing line stays there.
        {"animframes = {} B = 1\n", "animframes = {a=1,b=2,}\n B = 1\n"},
    };
    // Only a top-level assignment to exactly animframes is replaced, so a nested one,
    // t.animframes, myanimframes and a comparison with == all stay. A semicolon, blanks and a line
    // break after the closing brace go with the old table, whereas other code there moves to its
    // own line with its leading space.
    for (const auto& c : cases) EXPECT_EQ(frame_module_text(counts, c.old_text), c.written) << c.old_text;
    // Without a closing brace the end of the old table is unknown, so an error is thrown instead
    // of guessing which text to keep.
    EXPECT_THROW(frame_module_text(counts, "animframes = {\n\ta=1,\n"), Error);
}

TEST(FrameCounter, CountsDirectKeyChildren) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<dict><key/><x><key/></x>text<key/><!-- c --><Key/></dict>"));
    // Of the three key elements one lies inside x and is not a direct child, which leaves 2. Key
    // with a capital does not match, and text and comments are passed over.
    EXPECT_EQ(cnt(doc.first_child(), "key"), 2u);
    EXPECT_EQ(cnt(doc.first_child(), "x"), 1u);
    EXPECT_EQ(cnt(doc.first_child(), "none"), 0u);
    // No element to count in gives nothing, which is a different answer from the 0 of an element
    // without such children.
    EXPECT_EQ(cnt(pugi::xml_node(), "key"), std::nullopt);
    EXPECT_EQ(cnt(doc, "dict"), std::nullopt);  // the document is not an element
}
