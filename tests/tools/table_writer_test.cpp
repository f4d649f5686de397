// The table writers: the compact and expanded forms, key order and weights, texts, terminators, and the
// written text read back by the module-text reader.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"
#include "tools/table_writer.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
using namespace gamelayer::tools;

namespace {

TableRef table_of(std::initializer_list<std::pair<Value, Value>> entries) {
    TableRef t = Table::make();
    for (const auto& [k, v] : entries) t->set(k, v);
    return t;
}

// Keys k01 .. kNN with the values 1 .. N.
TableRef numbered(int n) {
    TableRef t = Table::make();
    for (int i = n; i >= 1; --i) t->set(Value((i < 10 ? "k0" : "k") + std::to_string(i)), Value(i));
    return t;
}

std::string written(const Value& t, std::string_view indent = {}, bool comma = false, Table* weights = nullptr) {
    std::ostringstream file, console;
    output_table(t, file, indent, comma, weights, console);
    EXPECT_EQ(console.str(), "");
    return file.str();
}

std::string java(const Value& t, const Value& terminator = Value(), std::string_view indent = {},
                 Table* weights = nullptr) {
    std::ostringstream file, console;
    output_java_table(t, file, terminator, indent, weights, console);
    EXPECT_EQ(console.str(), "");
    return file.str();
}

}  // namespace

TEST(TableWriter, CompactBelowTwelveKeysExpandedFromTwelve) {
    EXPECT_EQ(written(Value(numbered(11))), "{k01=1,k02=2,k03=3,k04=4,k05=5,k06=6,k07=7,k08=8,k09=9,k10=10,k11=11,}\n");
    EXPECT_EQ(written(Value(numbered(12))),
              "{\n\tk01=1,\n\tk02=2,\n\tk03=3,\n\tk04=4,\n\tk05=5,\n\tk06=6,\n\tk07=7,\n\tk08=8,\n\tk09=9,\n"
              "\tk10=10,\n\tk11=11,\n\tk12=12,\n}\n");
    // The indent prefixes the expanded lines only; the comma flag closes with "},".
    EXPECT_EQ(written(Value(numbered(2)), "\t\t", true), "{k01=1,k02=2,},\n");
    std::string expected = "{\n";
    for (int i = 1; i <= 12; ++i)
        expected += ">\t" + std::string(i < 10 ? "k0" : "k") + std::to_string(i) + "=" + std::to_string(i) + ",\n";
    EXPECT_EQ(written(Value(numbered(12)), ">", true), expected + ">},\n");
}

TEST(TableWriter, EmptyAndNestedTables) {
    EXPECT_EQ(written(Value(Table::make())), "{}\n");
    EXPECT_EQ(written(Value(Table::make()), "\t", true), "{},\n");

    // A single table value chooses the expanded form; a compact nested table stays on its entry's line.
    EXPECT_EQ(written(Value(table_of({{"pos", Value(table_of({{"y", 2}, {"x", 1}}))}}))), "{\n\tpos= {x=1,y=2,},\n}\n");
    EXPECT_EQ(written(Value(table_of({{"e", Value(Table::make())}}))), "{\n\te= {},\n}\n");

    // An expanded nested table: entries two TABs deeper than its parent's, its "}," one TAB deeper than the
    // line that opened it.
    const TableRef inner = numbered(12);
    const TableRef t = table_of({{"name", "n"}, {"id", 1}, {"flag", true}, {"list", Value(inner)}});
    std::string expected = "{\n\tid=1,\n\tname=\"n\",\n\tflag=true,\n\tlist= {\n";
    for (int i = 1; i <= 12; ++i)
        expected += "\t\t\t" + std::string(i < 10 ? "k0" : "k") + std::to_string(i) + "=" + std::to_string(i) + ",\n";
    expected += "\t\t},\n}\n";
    EXPECT_EQ(written(Value(t)), expected);

    // Written with an indent of its own, the whole table moves by it.
    EXPECT_EQ(written(Value(table_of({{"a", Value(table_of({{"b", Value(Table::make())}}))}})), "\t", true),
              "{\n\t\ta= {\n\t\t\t\tb= {},\n\t\t\t},\n\t},\n");
}

TEST(TableWriter, ValuesOfEachKind) {
    const TableRef t = table_of({{"a", "abc"},
                                 {"b", "\"literal\""},
                                 {"c", true},
                                 {"d", false},
                                 {"e", 20},
                                 {"f", 0.5},
                                 {"g", -3},
                                 {"h", 1e15},
                                 {"i", "\""},
                                 {"j", ""}});
    EXPECT_EQ(written(Value(t)), "{a=\"abc\",b=\"literal\",c=true,d=false,e=20,f=0.5,g=-3,h=1e+15,i=\"\\\"\",j=\"\",}\n");
    // Number keys in brackets, in the number form.
    EXPECT_EQ(written(Value(table_of({{2, "b"}, {1, "a"}, {0.25, "q"}}))), "{[0.25]=\"q\",[1]=\"a\",[2]=\"b\",}\n");
}

TEST(TableWriter, NotATablePrintsAndWritesNothing) {
    for (const Value& v : {Value(), Value(1), Value("t"), Value(true)}) {
        std::ostringstream file, console;
        output_table(v, file, "", false, nullptr, console);
        output_java_table(v, file, Value(), "", nullptr, console);
        EXPECT_EQ(file.str(), "");
        EXPECT_EQ(console.str(), "Invalid table to output!\nInvalid table to output!\n");
    }
}

TEST(KeyOrder, WeightsDefaultsAndTies) {
    const struct {
        Value a, b;
        bool before;
    } cases[] = {
        {"id", "name", true},      {"name", "a", true},      {"a", "id", false},
        {"a_000_0", "anim_click", true},                     {"anim_click", "a_000_1", false},
        {-1000, "id", true},       {"id", -998.5, true},     {-1, "a", true},
        {1, "zzz", false},         {"zzz", 1, true},
        // A number key and a text key of equal weight: the number first.
        {0, "a", true},            {"a", 0, false},          {-998, "name", true},
        {2, 10, true},             {"B", "a", true},         {"a", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compare_func(c.a, c.b), c.before) << literal_text(c.a) << " before " << literal_text(c.b);
}

TEST(KeyOrder, CallersWeightsGainIdAndName) {
    const TableRef t = table_of({{"c", 1}, {"b", 2}, {"a", 3}, {"id", 4}, {"name", 5}, {2, 6}, {-1, 7}, {0, 8}});
    const TableRef weights = table_of({{"b", -5}, {"a", 3}});
    EXPECT_EQ(written(Value(t), "", false, weights.get()), "{id=4,name=5,b=2,[-1]=7,[0]=8,c=1,[2]=6,a=3,}\n");
    EXPECT_EQ(literal_text(Value(weights)), "{a = 3, b = -5, id = -999, name = -998}");

    // Weights the caller set for "id" and "name" stay.
    const TableRef own = table_of({{"id", 5}, {"name", -1}});
    EXPECT_EQ(written(Value(table_of({{"id", 1}, {"name", 2}, {"x", 3}})), "", false, own.get()), "{name=2,x=3,id=1,}\n");
    EXPECT_EQ(literal_text(Value(own)), "{id = 5, name = -1}");
    EXPECT_TRUE(compare_func("b", "a", weights.get()));

    // A nested table is ordered by the default weights, whatever the top table's weights.
    const TableRef nested = table_of({{"b", 1}, {"a", 2}, {"sub", Value(table_of({{"b", 1}, {"a", 2}}))}});
    const TableRef b_first = table_of({{"b", -10}});
    EXPECT_EQ(written(Value(nested), "", false, b_first.get()), "{\n\tb=1,\n\ta=2,\n\tsub= {a=2,b=1,},\n}\n");
}

TEST(ArgumentList, ValuesAndTerminators) {
    // The list of 1, a and a table with code 1: the table contributes nothing.
    EXPECT_EQ(java(Value(table_of({{1, 1}, {2, "a"}, {3, Value(Table::make())}})), Value(1)), "1, \"a\"), ");
    const TableRef t = table_of({{1, 1}, {2, true}});
    const struct {
        Value code;
        const char* indent;
        const char* text;
    } cases[] = {
        {Value(), "", "1, true);\n"},   {Value(0), "", "1, true, "},    {Value(1), "", "1, true), "},
        {Value(2), "", "1, true));\n"}, {Value(3), "", "1, true"},      {Value("1"), "", "1, true"},
        {Value(), "\t", "1, true\t);\n"}, {Value(7), "  ", "1, true  "},
    };
    for (const auto& c : cases) EXPECT_EQ(java(Value(t), c.code, c.indent), c.text) << literal_text(c.code);
    // Only the values, in key order (weights apply); no separator for a skipped table.
    const TableRef rec = table_of({{"x", 2}, {"id", 1}, {"t", Value(Table::make())}, {"name", "n"}});
    EXPECT_EQ(java(Value(rec), Value(0)), "1, \"n\", 2, ");
    EXPECT_EQ(java(Value(Table::make())), ");\n");
}

TEST(ArgumentList, TextsAreOneLiteral) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"abc", "\"abc\");\n"},
        {"\"already quoted\"", "\"already quoted\");\n"},
        {"say \"hi\"", "\"say \\\"hi\\\"\");\n"},
        {"a\\b", "\"a\\\\b\");\n"},
        {"line\nbreak\r", "\"line\\nbreak\\r\");\n"},
        {"\"); System.exit(1); (\"", "\"); System.exit(1); (\");\n"},  // the caller's own literal
        {"x\"); System.exit(1); //", "\"x\\\"); System.exit(1); //\");\n"},
        {"bell\x07", "\"bell\\007\");\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(java(Value(table_of({{1, c.text}}))), c.written) << c.text;
}

TEST(TableWriter, OddKeysAndTextsReadBack) {
    // Keys that are not plain names are bracketed and quoted; texts keep every byte.
    const TableRef t = table_of({{"end", 1},
                                 {"1st", 2},
                                 {"a-b", 3},
                                 {"", 4},
                                 {"t\xc3\xaan", 5},
                                 {"plain_name9", 6},
                                 {"q", "say \"hi\""},
                                 {"bs", "C:\\tmp\\"},
                                 {"nl", "two\nlines\r\n"},
                                 {"tab", "a\tb"},
                                 {"\"k\"", "k"}});
    EXPECT_EQ(written(Value(t)),
              "{[\"\"]=4,[\"\\\"k\\\"\"]=\"k\",[\"1st\"]=2,[\"a-b\"]=3,bs=\"C:\\\\tmp\\\\\",[\"end\"]=1,"
              "nl=\"two\\nlines\\r\\n\",plain_name9=6,q=\"say \\\"hi\\\"\",tab=\"a\tb\",[\"t\xc3\xaan\"]=5,}\n");
}

TEST(TableWriter, RoundTripThroughTheReader) {
    TableRef t = numbered(12);
    t->set(Value("id"), Value(7));
    t->set(Value("name"), Value("t\xc3\xaan \"x\" \\ \n y"));
    t->set(Value("for"), Value(true));
    t->set(Value("off"), Value(false));
    t->set(Value("a b"), Value(-0.125));
    t->set(Value(1), Value("first"));
    t->set(Value(2), Value(1e20));
    t->set(Value(-4), Value(HUGE_VAL));
    t->set(Value(0.5), Value(-HUGE_VAL));
    t->set(Value("small"), Value(table_of({{1, "a"}, {2, "b"}, {"x", 0}})));
    t->set(Value("empty"), Value(Table::make()));
    t->set(Value("deep"), Value(table_of({{"in", Value(numbered(13))}, {"k", "v"}})));
    const std::string text = "t = " + written(Value(t));

    Runtime rt;
    run_module_text(rt, text, "written.tbl");
    EXPECT_EQ(literal_text(rt.global("t")), literal_text(Value(t))) << text;
}
