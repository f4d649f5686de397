// The host command language of `gamelayer run`, through the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/fake_host.hpp"

using namespace gamelayer::testing;

namespace {

// The lines after the 82 start-up lines.
std::vector<std::string> after_start(const std::string& text) {
    std::vector<std::string> all = split_lines(text);
    EXPECT_GE(all.size(), 82u);
    // Without this return, begin() + 82 would point past the end of a shorter output.
    if (all.size() < 82) return all;
    return {all.begin() + 82, all.end()};
}

// A content folder of its own: a text module, a store stand-in and a guarded table.
struct CommandContent {
    TempContent dir;
    CommandContent() {
        // Start-up needs the whole content, so the fixture is added to a copy and the shipped
        // folder stays as it is.
        std::filesystem::copy(shipped_content(), dir.dir, std::filesystem::copy_options::recursive);
        // The backslashes are doubled for C++: the module text itself holds \t and \n as escapes,
        // which its reader turns into a TAB and a line break. The \x bytes are UTF-8 letters.
        dir.write("data/fixture_cmd",
                  "gdSample = init_table_safely(gdSample)\n"
                  "gdSample[10007] = {id = 10007, name = \"Ki\xe1\xbb\x83m g\xe1\xbb\x97\", tags = {\"a\\tb\", 2}}\n"
                  "gdSample.text = \"quote \\\" backslash \\\\ break \\n end\"\n");
    }
};

}  // namespace

TEST(HostCommands, RunPrintsStartUpThenEachCommandsLines) {
    CommandContent c;
    // The comment, the blank line, reload and set print nothing, so the first expected line
    // belongs to the first get.
    const std::string script =
        "# a comment line\n"
        "\n"
        "reload data/fixture_cmd\n"
        "get gdSample[10007].name\n"
        "get gdSample[10007]\n"
        "get gdSample.text\n"
        "get gdSample.missing\n"
        "set gdSample.extra {1, x = true}\n"
        "get gdSample.extra\n"
        "call init_table_safely 5\n"
        "call disableTableNewIndexing gdSample\n"
        "get gdSample.absent\n"
        "dump gdSample[10007]\n"
        "get data_list[1]\n";
    const auto [status, out] = run_executable({"--content", c.dir.dir.string(), "run"}, script);
    EXPECT_EQ(status, 0) << out;
    // Reading gdSample.missing gives nil alone, but once disableTableNewIndexing has run, reading
    // gdSample.absent prints two lines before its nil. The TAB inside the tag shows as \t from get
    // and as the byte itself from dump. The last get shows that the session goes on after that
    // lookup.
    const std::vector<std::string> want = {
        "=> \"Ki\xe1\xbb\x83m g\xe1\xbb\x97\"",
        "=> {id = 10007, name = \"Ki\xe1\xbb\x83m g\xe1\xbb\x97\", tags = {[1] = \"a\\tb\", [2] = 2}}",
        "=> \"quote \\\" backslash \\\\ break \\n end\"",
        "=> nil",
        "=> {[1] = 1, x = true}",
        "=> {}",
        "=>",
        "console: ###try to access index: \tabsent",
        "forbidden",
        "=> nil",
        "[10007] = {",
        "\tid = 10007,",
        "\tname = \"Ki\xe1\xbb\x83m g\xe1\xbb\x97\",",
        "\ttags = {",
        "\t\t[1] = \"a\tb\",",
        "\t\t[2] = 2,",
        "\t},",
        "}",
        "=> \"definition\"",
    };
    EXPECT_EQ(after_start(out), want);
}

TEST(HostCommands, FirstFailureEndsAScriptWithStatusOne) {
    const struct {
        const char* script;
        const char* fail;
    } cases[] = {
        {"get nope.x\nget data_list[1]\n", "fail: nope is not a table (nil)"},
        {"call nowhere\n", "fail: call: nowhere is not a function (nil)"},
        {"frobnicate\n", "fail: unknown command \"frobnicate\" (call, get, set, dump, event, reload)"},
        {"get data_list[\n", "fail: <stdin>:1:15: expected an expression near <eof>"},
        {"\nset x {1,\n", "fail: <stdin>:2:10: expected an expression near <eof>"},
        {"\nset x {1 2}\n", "fail: <stdin>:2:10: expected '}' to close the table opened at line 2 near '2'"},
        {"dump data_list[1]\n", "fail: dump: the value is not a table (string)"},
        {"reload ../../etc/passwd\n", "fail: reload_script_data: invalid module path \"../../etc/passwd\""},
        {"call init_table_safely os.execute(\"x\")\n", "fail: <stdin>:1:24: call of 'os.execute' is not allowed: a module text may call only require, init_table_safely and text.get"},
    };
    for (const auto& c : cases) {
        const auto [status, out] = run_executable({"run"}, c.script);
        EXPECT_EQ(status, 1) << c.script;
        // Exactly one line may follow start-up: in the first case the valid get after the failing
        // one must not run.
        EXPECT_EQ(after_start(out), std::vector<std::string>{c.fail}) << c.script;
    }
}

TEST(HostCommands, BadModuleTextGivesOneClearLine) {
    TempContent copy;
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    copy.write("data/npc_data", "gdNPC = {\n  [1] = {id = 1 name = \"x\"},\n}\n");
    const auto [status, out] = run_executable({"--content", copy.dir.string(), "run"}, "get data_list[1]\n");
    EXPECT_EQ(status, 1);
    const std::vector<std::string> lines = split_lines(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "fail: " + (copy.dir / "data/npc_data.tbl").string() +
                                ":2:17: expected '}' to close the table opened at line 2 near 'name'");
    // The success line of monster_data stands right before the failure, so nothing else is printed
    // between the last module loaded and the bad one.
    EXPECT_EQ(lines[lines.size() - 2], "info: Success to load monster_data");
}

TEST(HostCommands, OneQuestionSubcommands) {
    {
        const auto [status, out] = run_executable({"get", "data_list[42]"});
        EXPECT_EQ(status, 0);
        // The whole output is compared, so a single question must print its answer without the
        // start-up lines.
        EXPECT_EQ(out, "=> \"text\"\n");
    }
    {
        // The table comes split over two arguments, "{1," and "2}", neither of them a table alone;
        // they have to be joined before they are read.
        const auto [status, out] = run_executable({"call", "init_table_safely", "{1,", "2}"});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, "=> {[1] = 1, [2] = 2}\n");
    }
    {
        const auto [status, out] = run_executable({"dump", "gdQuestLineBegin"});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, "gdQuestLineBegin = {\n}\n");
    }
    {
        const auto [status, out] = run_executable({"get", "data_list["});
        EXPECT_EQ(status, 1);
    }
    {
        const auto [status, out] = run_executable({"--content", "/nonexistent-folder", "get", "x"});
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out, "fail: content folder /nonexistent-folder not found\n");
    }
}

// The content folder: --content, else GAMELAYER_CONTENT (when not empty), else content in the current folder.
TEST(HostCommands, ContentFolderIsChosenAtRunTime) {
    TempContent here;  // a working folder whose content/ is the shipped content
    // A link is enough here because the commands in these cases only read the content.
    std::filesystem::create_directory_symlink(shipped_content(), here.dir / "content");
    TempContent empty;  // a working folder without content/
    struct Case {
        std::vector<std::string> args;
        ExecutableStart start;
        std::string out;
    };
    // A start holds the working folder and the variable, where nullopt leaves it unset and an
    // empty text counts the same. A chosen folder that is missing fails without trying the next
    // choice: the second case names /nonexistent-b and fails although its working folder has a
    // content folder.
    const std::vector<Case> cases = {
        {{"--content", "/nonexistent-a", "get", "x"}, {{}, "/nonexistent-b"}, "fail: content folder /nonexistent-a not found\n"},
        {{"get", "x"}, {here.dir, "/nonexistent-b"}, "fail: content folder /nonexistent-b not found\n"},
        {{"get", "data_list[42]"}, {empty.dir, shipped_content().string()}, "=> \"text\"\n"},
        {{"get", "data_list[42]"}, {here.dir, std::nullopt}, "=> \"text\"\n"},
        {{"get", "data_list[42]"}, {here.dir, ""}, "=> \"text\"\n"},
        {{"get", "x"}, {empty.dir, std::nullopt}, "fail: content folder content not found\n"},
    };
    for (const Case& c : cases) {
        const auto [status, out] = run_executable(c.args, "", c.start);
        EXPECT_EQ(out, c.out) << c.start.working_dir << " " << c.start.content_variable.value_or("(unset)");
        // The expected status follows from the expected text: 1 when it begins with "fail: ", else
        // 0.
        EXPECT_EQ(status, c.out.rfind("fail: ", 0) == 0 ? 1 : 0) << c.out;
    }
}

TEST(HostCommands, CheckReportsNoProblemsOnShippedContent) {
    const auto [status, out] = run_executable({"check"});
    EXPECT_EQ(status, 0) << out;
    // Only the last line is compared, since lines that are no problem may stand before it.
    EXPECT_EQ(split_lines(out).back(), "check: no problems");
}

// Every line that is not an info line, an IsDebug question or a patch kept is a problem: here a text
// key the copied content no longer holds, looked up once at start-up and once at the reload.
TEST(HostCommands, CheckCountsTheLinesThatReportProblems) {
    TempContent copy;
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path texts = copy.dir / "data/text.tbl";
    std::string text = read_file(texts);
    // The TAB in front and the " = " behind keep the search from matching a longer key that merely
    // contains this name.
    const std::size_t row = text.find("\tnotification_1 = ");
    ASSERT_NE(row, std::string::npos);
    // The + 1 takes the line break along and - row turns the end position into a length: a row at
    // 100 with its break at 130 loses 31 characters, and no blank line stays behind.
    text.erase(row, text.find('\n', row) + 1 - row);
    write_file(texts, text);
    const auto [status, out] = run_executable({"--content", copy.dir.string(), "check"});
    EXPECT_EQ(status, 1) << out;
    const std::vector<std::string> lines = split_lines(out);
    std::size_t errors = 0;
    // Each comparison adds 0 or 1. The blank after the key keeps a key such as notification_10 out
    // of the count.
    for (const std::string& line : lines) errors += line.rfind("error: Can't find k:notification_1 ", 0) == 0;
    EXPECT_EQ(errors, 2u) << out;
    // The same 2 as the total shows that the removed key causes all the problem lines and that
    // nothing else is counted.
    EXPECT_EQ(lines.back(), "check: 2 problem line(s)") << out;
}
