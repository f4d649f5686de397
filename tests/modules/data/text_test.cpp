// text.get and text.getbytable over a text table of the tests' own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Module text that TextLayer writes as data/text unless a test passes its own. Letters outside
// ASCII are spelt as UTF-8 bytes in hex escapes. A C++ hex escape swallows all hex digits that
// follow it, so the character after such bytes must not be one of 0-9 or a-f: "\xa7n" is fine,
// while "\xa7a" would be read as a single escape.
const char* const kTexts =
    "text = init_table_safely(text)\n"
    "text_info = {\n"
    "\ttwice = \"{@0} v\xc3\xa0 {@0}\",\n"
    "\ttwo = \"a={@0} b={@1}\",\n"
    "\tplain = \"kh\xc3\xb4ng c\xc3\xb3 ch\xe1\xbb\x97\",\n"
    "\tcascade = \"[{@0}]\",\n"
    "\tbackward = \"<{@1}>\",\n"
    "\tprice = \"gi\xc3\xa1 {@0}\",\n"
    "\tprintf = \"%d l\xe1\xba\xa7n {@0}\",\n"
    "\tthree = \"{@0}|{@1}|{@2}\",\n"
    "\televen = \"{@10}-{@1}\",\n"
    "}\n";

// The constructor's order matters: the module text must be on disk before the load, and the
// runtime is started before it loads data/text. Members are destroyed in reverse order, so the
// layer goes before the content directory it was built on.
struct TextLayer {
    TempContent content;
    std::unique_ptr<Layer> layer;
    explicit TextLayer(const char* texts = kTexts) {
        content.write("data/text", texts);
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->start();
        layer->rt->load("data/text");
    }
    Runtime& rt() { return *layer->rt; }
    FakeHost& host() { return layer->host; }
};

// The expected line is compared whole, so the three spaces before "in table" are part of it.
std::string missing_line(const std::string& key) { return "Can't find k:" + key + "   in table text!"; }

// Pins the filling rule, which the cases fix as one pass per argument in rising index. With
// "[{@0}]", argument 0 puts in "{@1}" and argument 1 then turns it into "x". With "<{@1}>", an
// argument 1 of "{@0}" arrives after the pass for index 0 and stays. An explicit Value() counts as
// an argument and prints as nil, whereas an index with no argument keeps its placeholder.
TEST(TextGet, FillsPlaceholdersInOrder) {
    struct Case {
        const char* what;
        Values args;  // key first
        Value want;
    };
    const std::vector<Case> cases = {
        {"no argument: stored text", {"two"}, "a={@0} b={@1}"},
        {"repeated index", {"twice", 5}, "5 v\xc3\xa0 5"},
        {"missing index stays", {"two", 7}, "a=7 b={@1}"},
        {"both filled", {"two", 7, "x"}, "a=7 b=x"},
        {"no placeholder", {"plain", 1, 2}, "kh\xc3\xb4ng c\xc3\xb3 ch\xe1\xbb\x97"},
        {"percent and escapes literal", {"price", "100% %1 %% \\1 $0 & ."}, "gi\xc3\xa1 100% %1 %% \\1 $0 & ."},
        {"printf conversion left for the host", {"printf", 3}, "%d l\xe1\xba\xa7n 3"},
        {"cascade: argument 0 brings {@1}", {"cascade", "{@1}", "x"}, "[x]"},
        {"no cascade backwards", {"backward", "a", "{@0}"}, "<{@0}>"},
        {"inserted own placeholder not refilled", {"two", "{@0}"}, "a={@0} b={@1}"},
        {"trailing nothing counts", {"two", 1, Value()}, "a=1 b=nil"},
        {"one nothing", {"two", Value()}, "a=nil b={@1}"},
        {"number form", {"three", 0.1, -0.0, 1e15}, "0.1|0|1e+15"},
        {"whole numbers plain", {"three", 110, -3, 99999999999999.0}, "110|-3|99999999999999"},
        {"booleans", {"three", true, false}, "true|false|{@2}"},
        {"{@1} is not a prefix of {@10}", {"eleven", "a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"},
         "a10-a1"},
    };
    TextLayer t;
    for (const Case& c : cases) {
        const Values r = t.rt().call("text.get", c.args);
        // The assertion on the size comes first because r[0] is read right after it.
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0], c.want) << c.what << ": " << plain_text(r[0]);
    }
    // None of the cases asks for a missing key, so a single error line would mean a lookup went
    // wrong.
    EXPECT_TRUE(t.host().errors.empty());
}

// List element 1 fills {@0}, element 2 fills {@1}, and so on. An absent list, nil and a value that
// is no table all act as an empty list: the stored text comes back unfilled and no error is
// logged.
TEST(TextGet, ByTableTakesTheListElements) {
    TextLayer t;
    // Builds a table with keys counted from 1, as Lua lists are: list({7, 8}) has 7 under 1 and 8
    // under 2.
    const auto list = [](std::initializer_list<Value> items) {
        TableRef l = Table::make();
        double i = 1;
        for (const Value& v : items) l->set(Value(i++), v);
        return Value(l);
    };
    struct Case {
        const char* what;
        Values args;
        Value want;
    };
    const std::vector<Case> cases = {
        {"list of two", {"two", list({7, 8})}, "a=7 b=8"},
        {"shorter list", {"three", list({"x"})}, "x|{@1}|{@2}"},
        {"cascade", {"cascade", list({"{@1}", "y"})}, "[y]"},
        {"empty list", {"two", list({})}, "a={@0} b={@1}"},
        {"absent list", {"two"}, "a={@0} b={@1}"},
        {"nothing as list", {"two", Value()}, "a={@0} b={@1}"},
        {"not a table", {"two", 5}, "a={@0} b={@1}"},
    };
    for (const Case& c : cases) {
        const Values r = t.rt().call("text.getbytable", c.args);
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0], c.want) << c.what << ": " << plain_text(r[0]);
    }
    EXPECT_TRUE(t.host().errors.empty());
}

TEST(TextGet, MissingKeyLogsOneLineAndReturnsTheKey) {
    TextLayer t;
    struct Case {
        const char* fn;
        Values args;
        Value want;
        // The key appears here in its printed form, so 42 gives "42" and a call without arguments
        // gives "nil", while the returned value keeps its own type.
        std::string line;
    };
    const std::vector<Case> cases = {
        {"text.get", {"no_such_key"}, "no_such_key", missing_line("no_such_key")},
        {"text.get", {"no_such_key", 1, 2}, "no_such_key", missing_line("no_such_key")},
        {"text.get", {42}, 42, missing_line("42")},
        {"text.getbytable", {"gone.key"}, "gone.key", missing_line("gone.key")},
        {"text.get", {}, Value(), missing_line("nil")},
    };
    for (const Case& c : cases) {
        // Clears what the previous case logged; without it the check for exactly one error would
        // fail from the second case on.
        t.host().clear();
        const Values r = t.rt().call(c.fn, c.args);
        ASSERT_EQ(r.size(), 1u) << c.line;
        EXPECT_EQ(r[0], c.want) << c.line;
        ASSERT_EQ(t.host().errors.size(), 1u) << c.line;
        EXPECT_EQ(t.host().errors[0], Values{Value(c.line)});
    }
}

TEST(TextGet, ReloadKeepsTextAndReplacesTextInfo) {
    TextLayer t;
    // Both values are taken before the reload so that table identity can be compared afterwards:
    // text must be the same table, text_info a different one.
    const Value text = t.rt().global("text");
    const Value old_info = t.rt().global("text_info");
    // init_table_safely(text) hands back the existing table, while the plain assignment to
    // text_info puts a new table in its place. Code that held on to the old text_info would go on
    // reading the old texts.
    t.content.write("data/text",
                    "text = init_table_safely(text)\n"
                    "text_info = {two = \"new {@0}\"}\n");
    t.rt().call("reload_script_data", {Value("data/text")});
    EXPECT_EQ(t.rt().global("text").table(), text.table());
    EXPECT_NE(t.rt().global("text_info").table(), old_info.table());
    EXPECT_EQ(t.rt().call("text.get", {"two", 1})[0], Value("new 1"));
    // The old table keeps the old texts; a key only the old one had is now missing.
    EXPECT_EQ(old_info.table()->get("twice"), Value("{@0} v\xc3\xa0 {@0}"));
    EXPECT_EQ(t.rt().call("text.get", {"twice"})[0], Value("twice"));
    // The one line comes from "twice"; the lookup of "two" before it succeeded.
    EXPECT_EQ(t.host().errors.size(), 1u);
}

// The lookups run while the module body is still executing, so data/text must be usable as soon as
// the require returns. The missing key is logged during the load and ends up as the stored value.
TEST(TextGet, ModuleTextsLookUpWhileTheyLoad) {
    TextLayer t;
    t.content.write("data/uses_text",
                    "require \"data/text\"\n"
                    "gdUses = {a = text.get(\"two\"), b = text.get(\"missing_here\")}\n");
    t.rt().load("data/uses_text");
    EXPECT_EQ(t.rt().lookup("gdUses.a"), Value("a={@0} b={@1}"));
    EXPECT_EQ(t.rt().lookup("gdUses.b"), Value("missing_here"));
    ASSERT_EQ(t.host().errors.size(), 1u);
    EXPECT_EQ(t.host().errors[0], Values{Value(missing_line("missing_here"))});
}

TEST(TextGet, ExecutableFillsPlaceholders) {
    TempContent copy;
    // Works on a copy, since the next line replaces data/text and the shipped content must stay as
    // it is.
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    copy.write("data/text", "text = init_table_safely(text)\ntext_info = {KEY = \"got {@0} of {@0}\"}\n");
    // The key is passed with its own quotes, as a text literal, and 5 without them as a number;
    // the result is printed as a quoted literal too.
    const auto [status, out] = run_executable({"--content", copy.dir.string(), "call", "text.get", "\"KEY\"", "5"});
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("=> \"got 5 of 5\"\n"), std::string::npos) << out;
}

TEST(TextGet, ShippedTableHasNoKeyAsItsOwnText) {
    Layer layer;
    layer.start();
    const Value info = layer.get("text_info");
    ASSERT_TRUE(info.is_table());
    info.table()->for_each([](const Value& k, const Value& v) {
        EXPECT_TRUE(v.is_text()) << plain_text(k);
        EXPECT_FALSE(v.text().empty()) << plain_text(k);
        // A missing text is answered with its key, so an entry equal to its key could not be told
        // from a missing one by the result.
        EXPECT_NE(v, k) << plain_text(k);
    });
    // The stall-trading text that the general layout table takes under its own key carries one "%d"
    // for the host, and a lookup without arguments leaves it in place.
    const Value booth = info.table()->get("Booth_text_myCangetyb");
    ASSERT_TRUE(booth.is_text());
    const std::string_view t = booth.text();
    const std::size_t at = t.find("%d");
    ASSERT_NE(at, std::string_view::npos) << t;
    EXPECT_EQ(t.find('%', at + 1), std::string_view::npos) << t;
    EXPECT_EQ(layer.call("text.get", {"Booth_text_myCangetyb"}), Values{booth});
}

}  // namespace

// The lengths double: a1 has 2 bytes and a20 has 2^20 = 1048576, exactly the limit and still
// allowed. a21 would need 2^21, so it becomes the key "d" with one logged line. Doubling then
// restarts from 1 byte: a22 has 2 and a30 has 2^9 = 512, which is why one error is all the chain
// logs.
TEST(TextGet, AResultBeyondTheSizeLimitIsNotBuilt) {
    // A few hundred bytes of module text that double a text with every lookup.
    TextLayer t("text = init_table_safely(text)\ntext_info = {d = \"{@0}{@0}\"}\n");
    std::string doubling = "a1 = text.get(\"d\", \"x\")\n";
    for (int i = 2; i <= 30; ++i)
        doubling += "a" + std::to_string(i) + " = text.get(\"d\", a" + std::to_string(i - 1) + ")\n";
    t.content.write("data/doubling", doubling);
    t.rt().load("data/doubling");
    EXPECT_EQ(t.rt().global("a20").text().size(), std::size_t{1} << 20);
    EXPECT_EQ(t.rt().global("a21"), Value("d"));  // as for a missing text
    EXPECT_EQ(t.rt().global("a30").text().size(), std::size_t{1} << 9);
    ASSERT_EQ(t.host().errors.size(), 1u);
    EXPECT_EQ(t.host().errors[0], Values{Value("Text too long for k:d   in table text! (more than 1048576 bytes)")});
    // The same limit holds for arguments given as a list: doubling a20 again yields the key and
    // adds a second line.
    TableRef list = Table::make();
    list->set(Value(1), t.rt().global("a20"));
    EXPECT_EQ(t.rt().call("text.getbytable", {"d", Value(list)}).at(0), Value("d"));
    EXPECT_EQ(t.host().errors.size(), 2u);
}
