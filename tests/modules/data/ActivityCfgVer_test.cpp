// tActivityCfgVer: the versions, the head and tail of a patch, the cutting of patch text into the
// chunks the host keeps, reading the patch file and applying the defined patches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamelayer/host.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Drives the version module on a fake host and compares what it hands over. CachePatchText, given
// a text directly or by CachePatchTextFromFile, cuts it into chunks, wraps each in a head and a
// tail and passes it with its id to the keeper CachePatchCleartext; the fake host records these in
// patches and logged failures in errors. cleartext() builds the expected wrapped text. DoAllPatch
// is the later half: it calls the update functions found in the global tActivityCfgPatch. Tests
// clear the host's records between steps so that each check sees only its own output.
const std::string kHead = "if type(tActivityCfgPatch) ~= \"table\" then\n\ttActivityCfgPatch = {}\nend\n\n";

// The tail id is passed separately because it can differ from the one in the chunk: "[007]" in the
// text is followed by a tail with "[7]". The line break before the tail keeps it on its own line
// even when the chunk ends without one.
std::string cleartext(const std::string& chunk, const std::string& tail_id) {
    return kHead + chunk + "\ntActivityCfgPatch[" + tail_id + "].update()";
}

// A runtime with the fake host that has run the start-up module and "data/ActivityCfgVer" only.
struct VersionModule {
    Layer layer;
    explicit VersionModule(const std::filesystem::path& content = shipped_content()) : layer(content) {
        layer.rt->start();
        layer.rt->load("data/ActivityCfgVer");
    }
    Values call(std::string_view op, const Values& args = {}) {
        return layer.call("tActivityCfgVer." + std::string(op), args);
    }
};

// A content folder with the shipped version module and patch files of the test's own.
struct PatchContent {
    TempContent dir;
    PatchContent() {
        // Binary mode keeps the module's bytes as they are, with no line-end conversion on the way
        // into the test folder.
        std::ifstream in(shipped_content() / "data" / "ActivityCfgVer.tbl", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        dir.write("data/ActivityCfgVer", text.str());
    }
};

// Flattens each logged call into one line with "|" between its values, so a message and a nil
// argument read "message|nil" and can be compared as plain text.
std::vector<std::string> error_texts(const FakeHost& host) {
    std::vector<std::string> out;
    for (const Values& v : host.errors) {
        std::string line;
        for (const Value& x : v) line += (line.empty() ? "" : "|") + plain_text(x);
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(ActivityCfgVer, VersionsOfKnownAndUnknownIds) {
    VersionModule m;
    const struct {
        Value id;
        double ver;
    } cases[] = {
        {Value(20417), 3}, {Value(20418), 5}, {Value(20419), 5}, {Value(20402), 4}, {Value(20416), 4},
        {Value(20421), 1},  // a combined-server tab without a version row
        {Value(0), 1},      {Value("20402"), 1},  // a text is not the number key
        {Value(), 1},       {Value("GetActivityCfgVer"), 1},
    };
    // An id without a version gives 1, never nil, and is not logged. Operations share the table
    // with the rows, so an id that is an operation's name finds a function there and must still
    // give 1.
    for (const auto& c : cases) EXPECT_EQ(m.call("GetActivityCfgVer", {c.id}), Values{Value(c.ver)}) << plain_text(c.id);
    EXPECT_EQ(m.call("GetActivityCfgVer"), Values{Value(1)});
    EXPECT_TRUE(m.layer.host.errors.empty());
}

TEST(ActivityCfgVer, RowsAndOperationsAreBuiltAnewOnEveryLoad) {
    VersionModule m;
    Runtime& rt = *m.layer.rt;
    const Value before = rt.global("tActivityCfgVer");
    // Marks the old table. After the reload the row must be gone, which shows that the module
    // makes a new table and does not refill the existing one.
    before.table()->set(Value(20499), Value(Table::make()));  // a row added at run time
    rt.reload("data/ActivityCfgVer");
    const Value after = rt.global("tActivityCfgVer");
    ASSERT_TRUE(after.is_table());
    EXPECT_NE(before, after);
    EXPECT_TRUE(after.table()->get(20499).is_nil());
    const Table& t = *after.table();
    std::size_t rows = 0;
    t.for_each([&](const Value& k, const Value& v) {
        if (!k.is_number()) return;
        ++rows;
        ASSERT_TRUE(v.is_table());
        // Each row repeats its own key in ID, so a row filed under the wrong number is caught
        // here.
        EXPECT_EQ(v.table()->get("ID"), k);
        EXPECT_EQ(v.table()->get("IsChanged"), Value(0));
        EXPECT_TRUE(v.table()->get("Name").is_text());
    });
    EXPECT_EQ(rows, 18u);
    for (const char* op : {"GetActivityCfgVer", "GetPatchTextHead", "GetPatchTextTail", "CachePatchText",
                           "CachePatchTextFromFile", "DoAllPatch"})
        EXPECT_TRUE(t.get(op).is_function()) << op;
    // The operations come after the rows, so a walk meets every row first.
    bool seen_function = false;
    t.for_each([&](const Value& k, const Value&) {
        if (k.is_text()) seen_function = true;
        if (k.is_number()) {
            EXPECT_FALSE(seen_function) << plain_text(k);
        }
    });
    // call() looks the operation up by name again, so this reaches the function of the reloaded
    // table.
    EXPECT_EQ(m.call("GetActivityCfgVer", {Value(20417)}), Values{Value(3)});
}

TEST(ActivityCfgVer, HeadAndTail) {
    VersionModule m;
    // The head creates tActivityCfgPatch only when it is not yet a table. Each chunk carries this
    // head, so running a second chunk keeps the patches that the first one defined.
    EXPECT_EQ(m.call("GetPatchTextHead"), Values{Value(kHead)});
    // A text of digits is turned into a number for the tail: "007" gives 7 and "000" gives 0. The
    // tail then indexes by number, and the number 20402 and the text "20402" give the same line.
    const struct {
        Value id;
        std::string tail;
    } cases[] = {
        {Value(20402), "\ntActivityCfgPatch[20402].update()"},
        {Value("20402"), "\ntActivityCfgPatch[20402].update()"},
        {Value("007"), "\ntActivityCfgPatch[7].update()"},
        {Value("000"), "\ntActivityCfgPatch[0].update()"},
    };
    for (const auto& c : cases) EXPECT_EQ(m.call("GetPatchTextTail", {c.id}), Values{Value(c.tail)}) << plain_text(c.id);
    EXPECT_TRUE(m.layer.host.errors.empty());
    // Neither a number nor a text of digits: logged, no tail.
    for (const Value& bad : {Value("20x"), Value(""), Value()}) {
        // Cleared for each bad id, so the comparison below also proves that exactly one error was
        // logged.
        m.layer.host.clear();
        EXPECT_EQ(m.call("GetPatchTextTail", {bad}), Values{Value("")});
        EXPECT_EQ(error_texts(m.layer.host), std::vector<std::string>{"GetPatchTextTail, unknown id:|" + plain_text(bad)});
    }
}

TEST(ActivityCfgVer, CuttingPatchText) {
    using Chunks = std::vector<std::pair<std::string, std::string>>;  // id as handed, whole text
    // Names its table twice, so a second start text stands before the end marker. It must still
    // come out as one chunk.
    const std::string a = "tActivityCfgPatch[20402] = {}\ntActivityCfgPatch[20402].update = function() end\n";
    const std::string b = "tActivityCfgPatch[20417] = {update = function() end}\n";
    // A chunk runs from "tActivityCfgPatch[digits]" to the next "act_config_end", without the
    // dashes directly before the marker, be they none, two or three. The search goes on behind the
    // marker: in "[1]aact_config_ends" the first chunk ends after "a", the "s" is dropped and the
    // next start text is looked for. When a marker is missing, the chunks already handed over stay
    // kept and the id of the open one is logged.
    const struct {
        const char* what;
        std::string text;
        Chunks want;
        std::vector<std::string> errors;
    } cases[] = {
        {"two chunks with text around them", "-- patches\n" + a + "--act_config_end\nbetween\n" + b + "--act_config_end\nafter\n",
         {{"20402", cleartext(a, "20402")}, {"20417", cleartext(b, "20417")}}, {}},
        {"leading zeros stay in the id, not in the tail", "tActivityCfgPatch[007] = {}\n--act_config_end",
         {{"007", cleartext("tActivityCfgPatch[007] = {}\n", "7")}}, {}},
        {"a start text without an end marker ends the cutting", a + "--act_config_end\n" + b + "-- cut short",
         {{"20402", cleartext(a, "20402")}}, {"CachePatchText, no end marker after the patch of id:|20417"}},
        {"empty text", "", {}, {}},
        {"no digits, or a blank before them, is no start text",
         "tActivityCfgPatch[] x tActivityCfgPatch[ 5] tActivityCfgPatch[5x] tActivityCfgPatch[6]y--act_config_end",
         {{"6", cleartext("tActivityCfgPatch[6]y", "6")}}, {}},
        {"three dashes end the chunk before the first of them", "tActivityCfgPatch[1]a---act_config_end",
         {{"1", cleartext("tActivityCfgPatch[1]a", "1")}}, {}},
        {"the marker without dashes ends the chunk right before it", "tActivityCfgPatch[1]a act_config_end",
         {{"1", cleartext("tActivityCfgPatch[1]a ", "1")}}, {}},
        {"the marker is found inside a longer word", "tActivityCfgPatch[1]aact_config_ends tActivityCfgPatch[2]b--act_config_end",
         {{"1", cleartext("tActivityCfgPatch[1]a", "1")}, {"2", cleartext("tActivityCfgPatch[2]b", "2")}}, {}},
        {"the same id twice makes two calls in text order",
         "tActivityCfgPatch[3]x--act_config_end\ntActivityCfgPatch[3]y--act_config_end",
         {{"3", cleartext("tActivityCfgPatch[3]x", "3")}, {"3", cleartext("tActivityCfgPatch[3]y", "3")}}, {}},
        {"a second start text before the first marker stays inside the first chunk",
         "tActivityCfgPatch[4] = tActivityCfgPatch[5]\n--act_config_end",
         {{"4", cleartext("tActivityCfgPatch[4] = tActivityCfgPatch[5]\n", "4")}}, {}},
        {"a marker before any start text is dropped with the text around it",
         "old --act_config_end old\ntActivityCfgPatch[8]z\n--act_config_end",
         {{"8", cleartext("tActivityCfgPatch[8]z\n", "8")}}, {}},
        {"a marker right after the start text gives the start text alone", "tActivityCfgPatch[9]--act_config_end",
         {{"9", cleartext("tActivityCfgPatch[9]", "9")}}, {}},
    };
    for (const auto& c : cases) {
        // A new module and host for each case, so the recorded patches and errors start empty.
        VersionModule m;
        EXPECT_EQ(m.call("CachePatchText", {Value(c.text)}), Values{}) << c.what;
        EXPECT_EQ(m.layer.host.patches, c.want) << c.what;
        EXPECT_EQ(error_texts(m.layer.host), c.errors) << c.what;
    }
}

TEST(ActivityCfgVer, KeeperSeesEachChunkBeforeTheNextSearchAndItsFailureEndsTheCutting) {
    VersionModule m;
    std::vector<std::string> ids;
    // Replaces the host's keeper under the name the module calls. The id is recorded before the
    // throw, so the failing second call counts too and the expected list is "1", "2"; chunk 3 is
    // never handed over.
    place(*m.layer.rt, "CachePatchCleartext", [&ids](Runtime&, const Values& a) -> Values {
        ids.push_back(plain_text(arg(a, 0)));
        if (ids.size() == 2) throw Error("keeper: disk full");
        return {Value("ignored")};
    });
    const std::string text = "tActivityCfgPatch[1]--act_config_end tActivityCfgPatch[2]--act_config_end tActivityCfgPatch[3]--act_config_end";
    try {
        m.call("CachePatchText", {Value(text)});
        ADD_FAILURE() << "the keeper's failure did not reach the caller";
    } catch (const Error& e) {
        // The exact text is compared: the module passes the keeper's failure on without wrapping
        // or rewording it.
        EXPECT_STREQ(e.what(), "keeper: disk full");
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
}

TEST(ActivityCfgVer, CachePatchTextWithoutAText) {
    VersionModule m;
    EXPECT_EQ(m.call("CachePatchText"), Values{});
    // A number is not converted to a text here, although its digits could be printed; it is logged
    // like a missing argument.
    EXPECT_EQ(m.call("CachePatchText", {Value(20402)}), Values{});
    EXPECT_TRUE(m.layer.host.patches.empty());
    EXPECT_EQ(error_texts(m.layer.host), (std::vector<std::string>{"CachePatchText, the patch text is not a text:|nil",
                                                                  "CachePatchText, the patch text is not a text:|20402"}));
}

TEST(ActivityCfgVer, PatchFileUnderTheContentFolder) {
    PatchContent c;
    c.dir.write("data/ActivityCfgPatch", "tActivityCfgPatch[20413] = {}\n--act_config_end\n");
    // The two files differ only in their id, so the id that is kept tells which file was read.
    c.dir.write("dev/data/ActivityCfgPatch", "tActivityCfgPatch[20414] = {}\n--act_config_end\n");
    VersionModule m(c.dir.dir);
    int debug_calls = 0;
    Value debug = Value(false);
    // The answer is captured by reference, so each case changes it by assigning to debug, without
    // placing the function again.
    place(*m.layer.rt, "IsDebug", [&](Runtime&, const Values&) -> Values {
        ++debug_calls;
        return {debug};
    });
    // The working folder holds no patch file; the content folder does.
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "data" / "ActivityCfgPatch.tbl"));
    // Only false and nil select the file under "data". Every other answer tried selects
    // "dev/data", including the number 0, which counts as true here.
    const struct {
        Value debug;
        std::string id;
    } cases[] = {{Value(false), "20413"}, {Value(), "20413"}, {Value(true), "20414"}, {Value(0), "20414"}};
    for (const auto& k : cases) {
        m.layer.host.clear();
        debug = k.debug;
        debug_calls = 0;
        EXPECT_EQ(m.call("CachePatchTextFromFile"), Values{});
        // IsDebug is asked once per call, and anew on the next call, so a changed answer takes
        // effect without a reload.
        EXPECT_EQ(debug_calls, 1);
        ASSERT_EQ(m.layer.host.patches.size(), 1u) << plain_text(k.debug);
        EXPECT_EQ(m.layer.host.patches[0].first, k.id);
        EXPECT_EQ(m.layer.host.patches[0].second, cleartext("tActivityCfgPatch[" + k.id + "] = {}\n", k.id));
        EXPECT_TRUE(m.layer.host.errors.empty());
    }
}

TEST(ActivityCfgVer, PatchFileThatCannotBeReadIsReported) {
    PatchContent c;
    // The two rounds fail differently: the normal path does not exist at all, while the
    // development path exists but is a folder. Both must give the same message with the full path.
    std::filesystem::create_directories(c.dir.dir / "dev" / "data" / "ActivityCfgPatch.tbl");  // a folder, not a file
    VersionModule m(c.dir.dir);
    for (bool development : {false, true}) {
        m.layer.host.clear();
        place(*m.layer.rt, "IsDebug", [development](Runtime&, const Values&) -> Values { return {Value(development)}; });
        EXPECT_EQ(m.call("CachePatchTextFromFile"), Values{});
        EXPECT_TRUE(m.layer.host.patches.empty());
        std::filesystem::path file = c.dir.dir;
        // Repeats the module's choice of folder, so the expected message names the file for this
        // round.
        if (development) file /= "dev";
        file = file / "data" / "ActivityCfgPatch.tbl";
        EXPECT_EQ(error_texts(m.layer.host),
                  std::vector<std::string>{"CachePatchTextFromFile, cannot read the patch file:|" + file.string()});
    }
    // The console and fake hosts answer IsDebug with false.
    VersionModule shipped;
    EXPECT_EQ(shipped.layer.call("IsDebug"), Values{Value(false)});
}

TEST(ActivityCfgVer, ConsoleHostPrintsOneLinePerKeptPatch) {
    PatchContent c;
    c.dir.write("data/ActivityCfgPatch", "tActivityCfgPatch[20413] = {}\n--act_config_end\n");
    VersionModule m(c.dir.dir);
    // Drops what the start and the load printed, leaving only the lines of the call below.
    m.layer.host.clear();
    m.call("CachePatchTextFromFile");
    // The printed size is that of the whole wrapped text with head and tail, not of the chunk in
    // the file.
    const std::string text = cleartext("tActivityCfgPatch[20413] = {}\n", "20413");
    EXPECT_EQ(m.layer.host.lines,
              (std::vector<std::string>{"IsDebug: false", "patch 20413: " + number_text(static_cast<double>(text.size())) + " bytes"}));
}

TEST(ActivityCfgVer, CheckListsThePatchesKept) {
    // The unpatched run is the reference: its status and report are compared with those of the
    // patched copy, whatever problems the shipped content may report.
    const auto [shipped_status, shipped] = run_executable({"check"});
    EXPECT_EQ(shipped.find("patch "), std::string::npos) << shipped;  // the shipped configurations need no patch
    TempContent copy;
    // A full copy keeps the two reports equal except for the patches, and the shipped folder is
    // left unchanged.
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    copy.write("data/ActivityCfgPatch",
               "tActivityCfgPatch[20413] = {}\n--act_config_end\ntActivityCfgPatch[20417] = {}\n--act_config_end\n");
    const auto [status, out] = run_executable({"--content", copy.dir.string(), "check"});
    // The same report, with the two patches listed before the last line and not counted as problems.
    EXPECT_EQ(status, shipped_status);
    // The last "check: " starts the closing line. The expected report is the reference split at
    // this point, with the two patch lines put in between.
    const std::size_t last = shipped.rfind("check: ");
    ASSERT_NE(last, std::string::npos) << shipped;
    const double n1 = static_cast<double>(cleartext("tActivityCfgPatch[20413] = {}\n", "20413").size());
    const double n2 = static_cast<double>(cleartext("tActivityCfgPatch[20417] = {}\n", "20417").size());
    EXPECT_EQ(out, shipped.substr(0, last) + "patch 20413: " + number_text(n1) + " bytes\npatch 20417: " + number_text(n2) +
                       " bytes\n" + shipped.substr(last));
}

TEST(ActivityCfgVer, DoAllPatchAppliesEveryDefinedPatch) {
    VersionModule m;
    Runtime& rt = *m.layer.rt;
    // The global tActivityCfgPatch does not have to exist: the call then does nothing and does not
    // fail.
    EXPECT_EQ(m.call("DoAllPatch"), Values{});  // no patch has been run yet
    int applied = 0;
    // Builds the smallest patch, a table with only an update field, so a test can put a function
    // or a wrong value there.
    auto entry = [&](Value update) {
        TableRef t = Table::make();
        t->set(Value("update"), std::move(update));
        return Value(t);
    };
    const Value counting = Value(make_function("update", [&applied](Runtime&, const Values& a) -> Values {
        // Updates are called without arguments.
        EXPECT_TRUE(a.empty());
        ++applied;
        return {};
    }));
    // Five entries, of which only 20402 and 20406 hold a function in update. The other three are
    // passed over without ending the walk, so the count below is 2.
    TableRef patches = Table::make();
    patches->set(Value(20402), entry(counting));
    patches->set(Value(20403), Value(7));               // not a table
    patches->set(Value(20404), entry(Value("update")));  // update is not a function
    patches->set(Value(20405), Value(Table::make()));    // no update
    patches->set(Value(20406), entry(counting));
    rt.set_global("tActivityCfgPatch", Value(patches));
    EXPECT_EQ(m.call("DoAllPatch"), Values{});
    EXPECT_EQ(applied, 2);
    // A reload of the module leaves the patches in place.
    rt.reload("data/ActivityCfgVer");
    // The patches live in a global of their own, apart from the table that the reload builds anew.
    EXPECT_EQ(rt.global("tActivityCfgPatch"), Value(patches));
    // A failing update ends the walk with its failure.
    patches->set(Value(20403), entry(Value(make_function("update", [](Runtime&, const Values&) -> Values {
                     throw Error("patch 20403 failed");
                 }))));
    applied = 0;
    EXPECT_THROW(m.call("DoAllPatch"), Error);
    // 20402 must have run before the failure. Whether 20406 also ran depends on the order of the
    // walk, so one or two are accepted.
    EXPECT_GE(applied, 1);
    EXPECT_LE(applied, 2);
}
