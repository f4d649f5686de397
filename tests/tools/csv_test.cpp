// The CSV reader: fields of one line, and files read in batches of rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/fake_host.hpp"
#include "tool_files.hpp"
#include "tools/csv.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
using namespace gamelayer::tools;

namespace {

// A batch as its row numbers, each followed by its fields in the literal form: 1{"a", 0} 2{"b"}.
std::string shown(const Table& batch) {
    std::string s;
    // Sorted keys make the text independent of how the table stores its rows, so a batch can be
    // compared as one string.
    for (const Value& n : batch.sorted_keys()) {
        if (!s.empty()) s += ' ';
        s += plain_text(n) + '{';
        const Value row = batch.get(n);
        for (const Value& f : row.table()->sorted_keys()) {
            // The opening brace is still the last character only before the first field, so the
            // comma goes between fields and not in front of them.
            if (s.back() != '{') s += ", ";
            s += literal_text(row.table()->get(f));
        }
        s += '}';
    }
    return s;
}

std::string split(std::string_view line) {
    TableRef batch = Table::make();
    // The line is stored as row 1, which is why the expected texts of the Fields test begin with
    // 1{.
    handle_line(*batch, line, 1);
    return shown(*batch);
}

// The batches handed to the callback, each in its literal form, and the messages.
struct Reading {
    std::vector<std::string> batches;
    std::string console;
};

Reading read(const std::string& path, std::int64_t first, std::int64_t size) {
    Reading r;
    std::ostringstream console;
    // Each batch is turned into text during the callback, so the recorded text stays the same
    // whatever happens to the table afterwards. An empty batch is recorded as "", which differs
    // from no callback at all.
    handle_file(path, first, size, [&](const TableRef& batch) { r.batches.push_back(shown(*batch)); },
                console);
    r.console = console.str();
    return r;
}

}  // namespace

// An empty field reads as the number 0 while a quoted empty one reads as the text "". Outer quotes
// go only when they enclose the whole field: "a,\"b\"" gives b without quotes, but a quote inside
// or left open is kept.
TEST(CsvLine, Fields) {
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        {"a,\"b,c\",,d", "1{\"a\", \"b,c\", 0, \"d\"}"},
        {"a,\"b\"", "1{\"a\", \"b\"}"},
        {"a,", "1{\"a\", 0}"},
        {"", "1{0}"},
        {",", "1{0, 0}"},
        {"\"x\"\"y\"", "1{\"x\\\"\\\"y\"}"},  // a doubled quote stays doubled
        {"12,3.5", "1{\"12\", \"3.5\"}"},   // digits stay text
        {"a\"b,c\"d,e", "1{\"a\\\"b,c\\\"d\", \"e\"}"},  // quotes inside a field protect its comma too
        {"\"\"", "1{\"\"}"},                // two quotes: the empty text, not 0
        {"\"", "1{\"\\\"\"}"},              // one quote alone stays
        {" a , b ", "1{\" a \", \" b \"}"},
        {"\"open,ended", "1{\"\\\"open,ended\"}"},
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.line), c.row) << c.line;
}

TEST(CsvLine, ReplacesTheRow) {
    TableRef batch = Table::make();
    handle_line(*batch, "a,b,c", 2);
    // The second line has one field against three before; had the fields been merged into the old
    // row, b and c would still be there.
    handle_line(*batch, "d", 2);
    EXPECT_EQ(shown(*batch), "2{\"d\"}");
}

TEST(CsvFile, Batches) {
    const struct {
        const char* what;
        const char* text;
        std::int64_t first, size;
        std::vector<std::string> batches;
    } cases[] = {
        {"lines 2 to 8 by 3", "1\n2\n3\n4\n5\n6\n7\n8\n", 2, 3,
         {"1{\"2\"} 2{\"3\"} 3{\"4\"}", "1{\"5\"} 2{\"6\"} 3{\"7\"}", "1{\"8\"}"}},
        {"no line break at the end", "1\n2\n3", 1, 2, {"1{\"1\"} 2{\"2\"}", "1{\"3\"}"}},
        {"a full last batch comes at the end of the file", "1\n2\n", 1, 2, {"1{\"1\"} 2{\"2\"}"}},
        {"first line beyond the end", "1\n2\n", 5, 10, {""}},
        {"empty file", "", 1, 10, {""}},
        {"line break inside quotes", "a,\"b\nc\",d\ne\n", 1, 10, {"1{\"a\", \"bc\", \"d\"} 2{\"e\"}"}},
        {"quotes running over three lines", "\"a\n,b\n\"\n", 1, 10, {"1{\"a,b\"}"}},
        {"carriage returns", "a,b\r\n\"c\r\nd\"\r\n", 1, 10, {"1{\"a\", \"b\"} 2{\"cd\"}"}},
        {"byte-order mark", "\xEF\xBB\xBFid,name\n1,x\n", 1, 10, {"1{\"id\", \"name\"} 2{\"1\", \"x\"}"}},
        {"empty fields and empty lines", ",,\n\n", 1, 10, {"1{0, 0, 0} 2{0}"}},
        {"an unclosed quote at the end is dropped", "a\n\"b\nc\n", 1, 10, {"1{\"a\"}"}},
        {"skipped lines still join their quotes", "\"h\n\",x\ny\n", 2, 10, {"1{\"y\"}"}},
        {"batches of one", "a\"\nb\"c,d\ne\n", 1, 1, {"1{\"a\\\"b\\\"c\", \"d\"}", "1{\"e\"}"}},
    };
    for (const auto& c : cases) {
        TempFile file("sheet.csv", c.text);
        const Reading r = read(file.path, c.first, c.size);
        EXPECT_EQ(r.batches, c.batches) << c.what;
        // The whole console text is compared, so a successful read writes this one line and no
        // more.
        EXPECT_EQ(r.console, "Handling file :\t" + file.path + "\t" + std::to_string(c.first) + "\t" +
                                 std::to_string(c.size) + "\n")
            << c.what;
    }
}

TEST(CsvFile, Failures) {
    TempContent folder;
    const std::string missing = (folder.dir / "missing.csv").string();
    const Reading r = read(missing, 1, 10);
    EXPECT_TRUE(r.batches.empty());
    EXPECT_EQ(r.console, "Failed to open file:\t" + missing + "\n");

    // This file exists, so the failure can only come from the empty callback.
    TempFile file("sheet.csv", "a\n");
    std::ostringstream console;
    handle_file(file.path, 1, 10, BatchCallback(), console);
    EXPECT_EQ(console.str(), "Failed to handle file:\t" + file.path + "\t invalid call back function\n");
}
