// The module-text reader: grammar, errors with their positions, and what a failed text changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

struct ReaderTest : ::testing::Test {
    Runtime rt;
    FakeHost host;
    void SetUp() override {
        install_fake_host(rt, host);
    }
    std::string run(std::string_view text) {
        try {
            run_module_text(rt, text, "t.tbl");
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
    std::string global(const char* name) { return literal_text(rt.global(name)); }
};

}  // namespace

TEST_F(ReaderTest, Expressions) {
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {
        {"x = nil", "nil"},
        {"x = true", "true"},
        {"x = false", "false"},
        {"x = 42", "42"},
        {"x = -42", "-42"},
        {"x = - 4.5", "-4.5"},
        {"x = 1e3", "1000"},
        {"x = .5", "0.5"},
        {"x = 3.", "3"},
        {"x = 2E-2", "0.02"},
        {"x = 0x1F", "31"},
        {"x = 0XfF", "255"},
        {"x = 0x1p4", "16"},
        {"x = 12345678901234567890", "1.2345678901235e+19"},
        {"x = 'single'", "\"single\""},
        {"x = \"a\\tb\\nc\\\\d\\\"e\\'f\"", "\"a\\tb\\nc\\\\d\\\"e'f\""},
        {"x = \"\\65\\066\\x43\\u{44}\"", "\"ABCD\""},
        {"x = \"\\u{e9}\"", "\"\xc3\xa9\""},
        {"x = \"a\\z   \n  b\"", "\"ab\""},
        {"x = \"line\\\nnext\"", "\"line\\nnext\""},
        {"x = [[long]]", "\"long\""},
        {"x = [[\nfirst break skipped]]", "\"first break skipped\""},
        {"x = [==[a]]b]=]c]==]", "\"a]]b]=]c\""},
        {"x = \"ti\xe1\xba\xbfng Vi\xe1\xbb\x87t\"", "\"ti\xe1\xba\xbfng Vi\xe1\xbb\x87t\""},
        {"x = {}", "{}"},
        {"x = {1, 2, 3,}", "{[1] = 1, [2] = 2, [3] = 3}"},
        {"x = {1; 2; n = 'a'; [10] = true}", "{[1] = 1, [2] = 2, [10] = true, n = \"a\"}"},
        {"x = {[\"a b\"] = 1, [-1] = 2, [1.5] = 3}", "{[-1] = 2, [1.5] = 3, [\"a b\"] = 1}"},
        {"x = {1, nil, 3}", "{[1] = 1, [3] = 3}"},
        {"x = {[0] = 'a', [-0] = 'b', [1] = 'c', [1.0] = 'd', 'e'}", "{[0] = \"b\", [1] = \"e\"}"},
        {"x = {a = nil, b = {c = {d = {}}}}", "{b = {c = {d = {}}}}"},
        {"x = {[\"\xe4\xb8\xad\t\"] = 1}", "{[\"\xe4\xb8\xad\\t\"] = 1}"},
        // Escapes inside a table: single-character ones, the other quote, then forms read the long way.
        {"x = {a = \"q\\\"w\\\\e\\nr\\tz\"}", "{a = \"q\\\"w\\\\e\\nr\\tz\"}"},
        {"x = {'it\\'s \"so\"', \"\\n\\65\", \"\\t\\z  b\"}", "{[1] = \"it's \\\"so\\\"\", [2] = \"\\nA\", [3] = \"\\tb\"}"},
        {"x = {d = \"more than twenty-four bytes\\n\\\"here\\\"\"}", "{d = \"more than twenty-four bytes\\n\\\"here\\\"\"}"},
        {"x = init_table_safely(nil)", "{}"},
        {"x = init_table_safely(5)", "{}"},
        {"x = init_table_safely { 1 }", "{[1] = 1}"},
        {"-- comment\nx = --[[ inline ]] 1 --[==[ long\n]==] ; ", "1"},
        {"#!/first line is skipped\nx = 1", "1"},
    };
    for (const auto& c : cases) {
        rt.set_global("x", Value());
        EXPECT_EQ(run(c.text), "") << c.text;
        EXPECT_EQ(global("x"), c.literal) << c.text;
    }
}

TEST_F(ReaderTest, LargeConstructorsKeepEveryField) {
    std::string text = "x = {\n";
    for (int i = 0; i < 100; ++i) text += "\tk" + std::to_string(i) + "=" + std::to_string(i) + ",\n\t[" + std::to_string(i) + "] = 'v',\n";
    text += "\tk7 = 'again',\n}\n";
    ASSERT_EQ(run(text), "");
    const Table* t = rt.global("x").table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), 200u);
    for (int i = 0; i < 100; ++i) {
        if (i != 7) {
            EXPECT_EQ(t->get("k" + std::to_string(i)).number(), i);
        }
        EXPECT_EQ(t->get(Value(i)).text(), "v");
    }
    EXPECT_EQ(t->get("k7").text(), "again");  // a repeated key keeps its last value
}

// Rows of more named fields than a depth keeps names for: the fields past those are read by name
// each time, and rows that change a name early or late, or repeat one, are read as written.
TEST_F(ReaderTest, RowsOfMoreFieldsThanNamesKeptAreReadAsWritten) {
    const auto row = [](int r, int renamed, int repeated) {
        std::string text = "x[" + std::to_string(r) + "] = {";
        for (int i = 0; i < 300; ++i) {
            const std::string name = i == renamed ? "other" : "f" + std::to_string(i);
            text += name + " = " + std::to_string(r * 1000 + i) + ", ";
        }
        if (repeated >= 0) text += "f" + std::to_string(repeated) + " = 'again', ";
        return text + "}\n";
    };
    std::string text = "x = {}\n";
    text += row(1, -1, -1) + row(2, -1, 290) + row(3, 10, -1) + row(4, 280, 5) + row(5, -1, -1);
    ASSERT_EQ(run(text), "");
    const Table* x = rt.global("x").table();
    ASSERT_NE(x, nullptr);
    for (int r = 1; r <= 5; ++r) {
        const Table* t = x->get(r).table();
        ASSERT_NE(t, nullptr) << r;
        const int renamed = r == 3 ? 10 : r == 4 ? 280 : -1;
        EXPECT_EQ(t->size(), 300u) << r;
        for (int i = 0; i < 300; ++i) {
            const Value v = t->get(i == renamed ? "other" : "f" + std::to_string(i));
            if ((r == 2 && i == 290) || (r == 4 && i == 5))
                EXPECT_EQ(plain_text(v), "again") << r << " " << i;
            else
                EXPECT_EQ(v.number(), r * 1000 + i) << r << " " << i;
        }
    }
}

TEST_F(ReaderTest, ManyDistinctNamesAndTextsStayApart) {
    // Field names and the texts after them share the reader's small cache of recent texts.
    std::string text;
    for (int row = 0; row < 1000; ++row) {
        text += "r" + std::to_string(row) + " = {";
        for (int f = 0; f < 20; ++f) {
            const std::string n = std::to_string(row * 20 + f);
            text += "name_" + n + " = \"value_" + n + "\", ";
        }
        text += "}\n";
    }
    ASSERT_EQ(run(text), "");
    for (int row = 0; row < 1000; ++row) {
        const Table* t = rt.global("r" + std::to_string(row)).table();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->size(), 20u);
        for (int f = 0; f < 20; ++f) {
            const std::string n = std::to_string(row * 20 + f);
            ASSERT_EQ(t->get("name_" + n).text(), "value_" + n);
        }
    }
}

// A field whose value is read at run time keeps its place among the literal fields around it: the
// walk order, repeated keys and the moment a bad key is reported are those of the text read in order.
TEST_F(ReaderTest, FieldsReadAtRunKeepTheirPlace) {
    const struct {
        const char* text;
        const char* order;    // the keys in walk order
        const char* literal;  // the table
    } cases[] = {
        {"x = {a = 1, b = y, c = 2, [4] = 'd', e = y, f = {g = y}}", "a b c 4 e f",
         "{[4] = \"d\", a = 1, b = 7, c = 2, e = 7, f = {g = 7}}"},
        {"x = {a = y, a = 1}", "a", "{a = 1}"},
        {"x = {a = 1, a = y}", "a", "{a = 7}"},
        {"x = {b = y, [\"b\"] = 3, c = 4}", "b c", "{b = 3, c = 4}"},
        {"x = {a = n, b = 1}", "b", "{b = 1}"},
        {"x = {a = 1, b = n, a = y}", "a", "{a = 7}"},
        {"x = {y, 2, n, 4}", "1 2 4", "{[1] = 7, [2] = 2, [4] = 4}"},
        {"x = {b = y, [y] = 1, c = 2}", "b 7 c", "{[7] = 1, b = 7, c = 2}"},
        {"x = {a = 1, b = y, -- note\n  [\"c\"] = z, d = 'e'}", "a b c d",
         "{a = 1, b = 7, c = \"k\", d = \"e\"}"},
        // Keys too long to be pooled: told apart by their bytes.
        {"x = {[\"a_key_of_more_than_forty_bytes_number_one\"] = y, [\"a_key_of_more_than_forty_bytes_number_two\"] = 2,"
         " [\"a_key_of_more_than_forty_bytes_number_one\"] = 3}",
         "a_key_of_more_than_forty_bytes_number_one a_key_of_more_than_forty_bytes_number_two",
         "{a_key_of_more_than_forty_bytes_number_one = 3, a_key_of_more_than_forty_bytes_number_two = 2}"},
        {"x = {[\"a_key_of_more_than_forty_bytes_number_one\"] = 1, b = y, [\"a_key_of_more_than_forty_bytes_number_two\"] = 2}",
         "a_key_of_more_than_forty_bytes_number_one b a_key_of_more_than_forty_bytes_number_two",
         "{a_key_of_more_than_forty_bytes_number_one = 1, a_key_of_more_than_forty_bytes_number_two = 2, b = 7}"},
    };
    rt.set_global("y", Value(7));
    rt.set_global("z", Value("k"));
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.text), "") << c.text;
        std::string order;
        for (const Value& k : rt.global("x").table()->keys()) order += (order.empty() ? "" : " ") + plain_text(k);
        EXPECT_EQ(order, c.order) << c.text;
        EXPECT_EQ(global("x"), c.literal) << c.text;
    }
    // A nil key after a field read at run time fails when the text runs, as in the text's order:
    // the statements before it have run.
    rt.set_global("first", Value());
    EXPECT_EQ(run("first = 1\nx = {b = y, [nil] = 2}"), "t.tbl:2:13: table index is nil");
    EXPECT_EQ(rt.global("first").number(), 1);
    // Without such a field it is an error of the reading: nothing runs.
    rt.set_global("first", Value());
    EXPECT_EQ(run("first = 1\nx = {b = 1, [nil] = 2}"), "t.tbl:2:13: table index is nil");
    EXPECT_TRUE(rt.global("first").is_nil());
}

// Rows read one after the other whose names change, shorten, lengthen or stop being names.
TEST_F(ReaderTest, RowsWhoseNamesChangeAreReadAsWritten) {
    rt.set_global("y", Value(10));
    EXPECT_EQ(run("x = {{a = 1, b = 2}, {b = 3, a = 4}, {ab = 5, a = 6}, {a = 7}, {a = 8, ab = 9},"
                  " {y = 1}, {y}, {y = 2, [\"y\"] = 3}, {a_ = 1, a = 2}, {a = {a = {a = 1}}}}"),
              "");
    EXPECT_EQ(global("x"),
              "{[1] = {a = 1, b = 2}, [2] = {a = 4, b = 3}, [3] = {a = 6, ab = 5}, [4] = {a = 7}, "
              "[5] = {a = 8, ab = 9}, [6] = {y = 1}, [7] = {[1] = 10}, [8] = {y = 3}, [9] = {a = 2, a_ = 1}, "
              "[10] = {a = {a = {a = 1}}}}");
    // Names around the eight and sixteen bytes compared as words, and a row that ends the text.
    EXPECT_EQ(run("x = {{abcdefgh = 1, abcdefghijklmnop = 2}, {abcdefghi = 3, abcdefghijklmnopq = 4},"
                  " {abcdefgh = 5, abcdefghijklmno = 6}, {abcdefg = 7, abcdefghijklmnop = 8}}\n"
                  "y = {{abcdefghijklmnop = 1}, {abcdefghijklmnop = 2}}"),
              "");
    EXPECT_EQ(global("x"),
              "{[1] = {abcdefgh = 1, abcdefghijklmnop = 2}, [2] = {abcdefghi = 3, abcdefghijklmnopq = 4}, "
              "[3] = {abcdefgh = 5, abcdefghijklmno = 6}, [4] = {abcdefg = 7, abcdefghijklmnop = 8}}");
    EXPECT_EQ(global("y"), "{[1] = {abcdefghijklmnop = 1}, [2] = {abcdefghijklmnop = 2}}");
    // A name and its " = " compared as one: names around the thirteen bytes that fit, and the
    // same names written with other blanks or running into the next.
    EXPECT_EQ(run("w = {{a = 1, abcdefghijklm = 2}, {a= 3, abcdefghijklm =4}, {a =5, abcdefghijklmn = 6},"
                  " {a  = 7, abcdefghijklmn = 8}, {ab = 9, abcdefghijklm = 10}, {a = 11,abcdefghijklm = 12}}"),
              "");
    EXPECT_EQ(global("w"),
              "{[1] = {a = 1, abcdefghijklm = 2}, [2] = {a = 3, abcdefghijklm = 4}, [3] = {a = 5, abcdefghijklmn = 6}, "
              "[4] = {a = 7, abcdefghijklmn = 8}, [5] = {ab = 9, abcdefghijklm = 10}, [6] = {a = 11, abcdefghijklm = 12}}");
    // Names of every length up to past sixteen bytes, and names that differ from them in the last
    // byte only, read as the names before them.
    for (std::size_t n = 1; n <= 17; ++n) {
        const std::string name = std::string("abcdefghijklmnopq").substr(0, n), other = name.substr(0, n - 1) + "Z";
        ASSERT_EQ(run("v = {{" + name + " = 1, " + other + " = 2}, {" + name + " = 3, " + other + " = 4}, {" + other +
                      " = 5, " + name + " = 6}, {" + name + " = 7," + other + " = 8}, {" + name + " = 9}}"),
                  "")
            << n;
        const auto row = [&](int i, int a, int b) {
            return "[" + std::to_string(i) + "] = {" + other + " = " + std::to_string(b) + ", " + name + " = " + std::to_string(a) + "}";
        };
        EXPECT_EQ(global("v"), "{" + row(1, 1, 2) + ", " + row(2, 3, 4) + ", " + row(3, 6, 5) + ", " + row(4, 7, 8) +
                                   ", [5] = {" + name + " = 9}}")
            << n;
    }
    // Names longer than the cache of names holds (a display text's key), pooled (up to 40 bytes) or
    // not, repeated in a row and read as the names of the row before.
    const std::string long_name(25, 'n'), longer(41, 'm');
    ASSERT_EQ(run("u = {{" + long_name + " = 1, " + longer + " = 2, " + longer + " = 3}, {" + longer + " = 4, " + long_name +
                  " = 5}, {" + long_name + " = 6, " + longer + " = 7}}"),
              "");
    EXPECT_EQ(global("u"), "{[1] = {" + longer + " = 3, " + long_name + " = 1}, [2] = {" + longer + " = 4, " + long_name +
                               " = 5}, [3] = {" + longer + " = 7, " + long_name + " = 6}}");
    // Rows that repeat a name, and rows named as the one before with nothing as a value.
    EXPECT_EQ(run("z = {{a = 1, a = 2}, {a = 3, a = 4}, {a = 5, b = 6}, {a = 7, b = nil}, {a = 8, b = 9}, {a = 10, a = 11}}"), "");
    EXPECT_EQ(global("z"), "{[1] = {a = 2}, [2] = {a = 4}, [3] = {a = 5, b = 6}, [4] = {a = 7}, [5] = {a = 8, b = 9}, [6] = {a = 11}}");
}

// Rows "Root[key] = value" after the first are read straight from the text while they name the
// root of the statement before; whatever they hold, they come out as the tokens would read them,
// and their errors name their own places.
TEST_F(ReaderTest, RowsAfterTheFirstAreReadAsWritten) {
    const struct {
        const char* text;
        const char* result;  // t, u and tt written out, or the error
    } cases[] = {
        {"t = {}\nt[1] = 1\nt[2] = \"two\"\nt[3] = {a = 1, b = {2}}\nt['k'] = true\nt[4] = -5\nt[5] = nil\nt[6] = g",
         "{[1] = 1, [2] = \"two\", [3] = {a = 1, b = {[1] = 2}}, [4] = -5, [6] = 7, k = true} nil nil"},
        {"t = {}\nt[1] = 1; t[2] = 2;t[3] = 3 -- note\nt[4] = 4 --[[ long ]] t[5] = 5\r\nt[6] = {}t[7] = 7",
         "{[1] = 1, [2] = 2, [3] = 3, [4] = 4, [5] = 5, [6] = {}, [7] = 7} nil nil"},
        {"t = {}\nu = {}\nt[1] = 1\nu[1] = 2\nt[2] = 3\nt [3] = 4\nt.x = 5\nt[6] = 6",
         "{[1] = 1, [2] = 3, [3] = 4, [6] = 6, x = 5} {[1] = 2} nil"},
        {"t = {}\ntt = {}\nt[1] = 1\ntt[1] = 2\nt[2] = 3\ntt[2] = 4", "{[1] = 1, [2] = 3} nil {[1] = 2, [2] = 4}"},
        {"t = {}\nt[1] = 1\n  t[2] = {a = }", "t.tbl:3:15: expected an expression near '}'"},
        {"t = {}\nt[1] = 1\nt[2] = u.x", "t.tbl:3:10: attempt to index a nil value (global 'u')"},
        {"t = {}\nt[1] = 1\nt[nil] = 2", "t.tbl:3:3: table index is nil"},
        {"t = {}\nt[1] = 1\nt[2] = 2 3", "t.tbl:3:10: expected a statement near '3'"},
        {"t = {}\nt[1] = 1\nt[2] =", "t.tbl:3:7: expected an expression near <eof>"},
    };
    for (const auto& c : cases) {
        for (const char* name : {"t", "u", "tt"}) rt.set_global(name, Value());
        rt.set_global("g", Value(7));
        std::string result = run(c.text);
        if (result.empty()) result = global("t") + " " + global("u") + " " + global("tt");
        EXPECT_EQ(result, c.result) << c.text;
    }
}

// Many rows fill an empty table, and the same rows run again keep the table they filled.
TEST_F(ReaderTest, ManyRowsFillTheirTableAndRunAgainInPlace) {
    std::string text = "t = init_table_safely(t)\n";
    for (int i = 1; i <= 300; ++i) text += "t[" + std::to_string(i) + "] = {id = " + std::to_string(i) + "}\n";
    text += "t[\"last\"] = 0\n";
    ASSERT_EQ(run(text), "");
    const Value first = rt.global("t");
    ASSERT_EQ(first.table()->size(), 301u);
    EXPECT_EQ(first.table()->length(), 300u);
    ASSERT_EQ(run(text), "");
    EXPECT_TRUE(rt.global("t").same_bits(first));
    EXPECT_EQ(first.table()->size(), 301u);
    for (int i = 1; i <= 300; ++i) EXPECT_EQ(first.table()->get(i).table()->get("id").number(), i);
}

// A run of rows under one root runs as its statements one by one would: a row whose value is
// computed may rebind the root (the rows after it go to the new table), a guarded table hears of
// every new row, a locked one refuses the first, and the globals as the root may be rebound by a row.
TEST_F(ReaderTest, RunsOfRowsRunAsTheirStatementsWould) {
    std::string rows = "t = init_table_safely(t)\n";
    for (int i = 1; i <= 20; ++i) rows += "t[" + std::to_string(i) + "] = " + std::to_string(i) + "\n";

    // The tenth row's value is computed, and it puts another table under the root.
    TableRef text = Table::make();
    TableRef moved_to = Table::make();
    define_member(*text, "text", "get", [this, moved_to](Runtime&, const Values&) -> Values {
        rt.set_global("t", Value(moved_to));
        return {Value("computed")};
    });
    rt.set_global("text", Value(text));
    ASSERT_EQ(run("t = {}"), "");
    const Value first = rt.global("t");
    std::string computed = rows;
    const std::string tenth = "t[10] = 10\n";
    computed.replace(computed.find(tenth), tenth.size(), "t[10] = text.get(\"k\")\n");
    ASSERT_EQ(run(computed), "");
    // The tenth row's table was reached before its value was computed: the rows after it go to
    // the new one.
    EXPECT_EQ(moved_to->size(), 10u);
    EXPECT_TRUE(moved_to->get(10).is_nil());
    EXPECT_EQ(moved_to->get(11).number(), 11);
    EXPECT_EQ(moved_to->get(20).number(), 20);
    EXPECT_EQ(first.table()->size(), 10u);
    EXPECT_EQ(plain_text(first.table()->get(10)), "computed");

    // A guarded table: every row is a new key, refused with the host told each time.
    TableRef guarded = Table::make();
    guarded->set_guarded(true);
    rt.set_global("g", Value(guarded));
    std::string to_guarded;
    for (int i = 1; i <= 20; ++i) to_guarded += "g[" + std::to_string(i) + "] = {id = " + std::to_string(i) + "}\n";
    const int forbidden_before = host.forbidden;
    ASSERT_EQ(run(to_guarded), "");
    EXPECT_EQ(host.forbidden - forbidden_before, 20);
    EXPECT_EQ(guarded->size(), 0u);

    // A locked table refuses the first row, and no row after it runs.
    TableRef locked = Table::make();
    locked->set_locked(true);
    rt.set_global("l", Value(locked));
    EXPECT_EQ(run("l[1] = 1\nl[2] = 2\nl[3] = 3"),
              "t.tbl:1:3: a module text may not assign field 1 of global 'l': the host's services, the entry points "
              "and the store are not content's to replace");
    EXPECT_EQ(locked->size(), 0u);

    // The globals under a name of their own: a row that rebinds that name ends the run's table,
    // and the next row names its key's place, wherever it is written.
    const std::string far(300, ' ');
    const struct {
        std::string text;
        const char* place;
    } rebinding[] = {
        {"G[\"a\"] = 1\nG[\"G\"] = 5\nG[\"b\"] = 2", "t.tbl:3:3:"},
        {"G[\"a\"] = 1 G[\"G\"] = 5   G[  \"b\"] = 2", "t.tbl:1:29:"},
        {"G[\"a\"] = 1\nG[\"G\"] = 5\nG[\n\"b\"] = 2", "t.tbl:4:1:"},
        {"G[\"a\"] = 1\nG[\"G\"] = 5\nG[" + far + "\"b\"] = 2", "t.tbl:3:303:"},
    };
    for (const auto& c : rebinding) {
        rt.set_global("G", Value(TableRef(&rt.globals())));
        rt.set_global("a", Value());
        EXPECT_EQ(run(c.text), std::string(c.place) + " attempt to index a number value (global 'G')") << c.text;
        EXPECT_EQ(rt.global("a").number(), 1);
        EXPECT_TRUE(rt.global("b").is_nil());
    }
    rt.set_global("G", Value());
}

// Value texts longer than a name: rows that repeat one share it, texts that differ only in their
// middle stay apart, and one read as a value serves as a key.
TEST_F(ReaderTest, LongValueTextsAreSharedAndServeAsKeys) {
    std::string text = "x = {";
    for (int i = 0; i < 40; ++i) text += "{d = \"a description, level " + std::to_string(i % 20 + 10) + " of twenty\"}, ";
    text += "{d = \"a description\\nwith an escape, level 1\"}, {d = \"a description\\nwith an escape, level 1\"}}\n"
            "y = {}\ny[x[1].d] = 5\nz = {[x[41].d] = 6}";
    ASSERT_EQ(run(text), "");
    const Value xv = rt.global("x");
    const Table* x = xv.table();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(x->get(i + 1).table()->get("d").str(), "a description, level " + std::to_string(i % 20 + 10) + " of twenty");
    EXPECT_EQ(x->get(1).table()->get("d").string_object(), x->get(21).table()->get("d").string_object());
    EXPECT_EQ(x->get(41).table()->get("d").string_object(), x->get(42).table()->get("d").string_object());
    EXPECT_EQ(global("y"), "{[\"a description, level 10 of twenty\"] = 5}");
    EXPECT_EQ(global("z"), "{[\"a description\\nwith an escape, level 1\"] = 6}");
    EXPECT_TRUE(rt.global("y").table()->key_at(0).string_object()->interned());
    EXPECT_TRUE(rt.global("z").table()->key_at(0).string_object()->interned());
}

TEST_F(ReaderTest, LongValueTextsThatSeldomRepeatAreReadAsWrittenAndSharingComesBack) {
    // Thousands of rows with a description of their own, then a long run of rows that all repeat one:
    // every text reads as written, and by the end the repeated one is shared again.
    std::string text = "x = {}\n";
    const int unique = 8192, repeated = 70000;
    for (int i = 0; i < unique; ++i) text += "x[" + std::to_string(i) + "] = {d = \"a description of row " + std::to_string(100000 + i) + " only\"}\n";
    for (int i = unique; i < unique + repeated; ++i) text += "x[" + std::to_string(i) + "] = {d = \"the description all these rows share\"}\n";
    ASSERT_EQ(run(text), "");
    const Value xv = rt.global("x");
    const Table* x = xv.table();
    ASSERT_EQ(x->size(), static_cast<std::size_t>(unique + repeated));
    for (int i = 0; i < unique; i += 7)
        ASSERT_EQ(x->get(i).table()->get("d").str(), "a description of row " + std::to_string(100000 + i) + " only");
    for (int i = unique; i < unique + repeated; i += 7) ASSERT_EQ(x->get(i).table()->get("d").str(), "the description all these rows share");
    const int last = unique + repeated - 1;
    EXPECT_EQ(x->get(last).table()->get("d").string_object(), x->get(last - 1).table()->get("d").string_object());
}

TEST_F(ReaderTest, ShortFieldTextsThatNeverRepeatAreReadAsWrittenAndSharingComesBack) {
    // Rows with a short name of their own beside a kind that a few texts repeat, then a long run of
    // rows that all repeat one name: every text reads as written and equals the text with its bytes,
    // the kinds stay one pooled text each, and by the end the repeated name is shared again.
    std::string text = "x = {}\n";
    const int unique = 6000, repeated = 8000;
    const auto kind = [](int i) { return "kind " + std::to_string(i % 3); };
    for (int i = 0; i < unique; ++i)
        text += "x[" + std::to_string(i) + "] = {n = \"row " + std::to_string(i) + "\", k = \"" + kind(i) + "\"}\n";
    for (int i = unique; i < unique + repeated; ++i) text += "x[" + std::to_string(i) + "] = {n = \"one name\", k = \"" + kind(i) + "\"}\n";
    ASSERT_EQ(run(text), "");
    const Value xv = rt.global("x");
    const Table* x = xv.table();
    ASSERT_EQ(x->size(), static_cast<std::size_t>(unique + repeated));
    for (int i = 0; i < unique + repeated; ++i) {
        const Table* row = x->get(i).table();
        const std::string name = i < unique ? "row " + std::to_string(i) : "one name";
        ASSERT_EQ(row->get("n").str(), name);
        ASSERT_TRUE(row->get("n") == Value(name)) << i;
        ASSERT_EQ(row->get("k").string_object(), x->get(i % 3).table()->get("k").string_object()) << i;
        ASSERT_TRUE(row->get("k").string_object()->interned()) << i;
    }
    const int last = unique + repeated - 1;
    EXPECT_EQ(x->get(last).table()->get("n").string_object(), x->get(last - 1).table()->get("n").string_object());
    // A name read as a text of its own becomes a key as the pooled text.
    TableRef by_name = Table::make();
    by_name->set(x->get(unique - 1).table()->get("n"), Value(1));
    EXPECT_TRUE(by_name->key_at(0).string_object()->interned());
    EXPECT_EQ(by_name->get("row " + std::to_string(unique - 1)).number(), 1);
}

// Rows named alike (which share their keys) change one by one: a field stored, removed or added in
// one row, by the text or the host, leaves the others as they were.
TEST_F(ReaderTest, RowsNamedAlikeChangeOneByOne) {
    std::string text = "x = {}\n";
    for (int i = 1; i <= 5; ++i) text += "x[" + std::to_string(i) + "] = {a = " + std::to_string(i) + ", b = \"t\", c = {d = " + std::to_string(i) + "}}\n";
    text += "x[2].a = 20\nx[3].b = nil\nx[4].e = 4\nx[5].c.d = nil\n";
    ASSERT_EQ(run(text), "");
    rt.global("x").table()->get(1).table()->set(Value("a"), Value("host"));
    EXPECT_EQ(global("x"), "{[1] = {a = \"host\", b = \"t\", c = {d = 1}}, [2] = {a = 20, b = \"t\", c = {d = 2}}, "
                           "[3] = {a = 3, c = {d = 3}}, [4] = {a = 4, b = \"t\", c = {d = 4}, e = 4}, [5] = {a = 5, b = \"t\", c = {}}}");
}

// Rows of two kinds taking turns (a list of attributes), then of a third, each read as written.
TEST_F(ReaderTest, RowsOfKindsThatTakeTurnsAreReadAsWritten) {
    EXPECT_EQ(run("a = {{data = 1, type = 2}, {max = 3, min = 4, type = 5}, {data = 6, type = 7}, {max = 8, min = 9, type = 10},\n"
                  "     {data = 11, type = 12}, {data = 13, type = 14}, {type = 15, max = 16}, {max = 17, min = 18, type = 19},\n"
                  "     {data = 20, type = 21}, {data = 22}, {max = 23, min = 24, type = 25, extra = 26}}"),
              "");
    EXPECT_EQ(global("a"), "{[1] = {data = 1, type = 2}, [2] = {max = 3, min = 4, type = 5}, [3] = {data = 6, type = 7}, "
                           "[4] = {max = 8, min = 9, type = 10}, [5] = {data = 11, type = 12}, [6] = {data = 13, type = 14}, "
                           "[7] = {max = 16, type = 15}, [8] = {max = 17, min = 18, type = 19}, [9] = {data = 20, type = 21}, "
                           "[10] = {data = 22}, [11] = {extra = 26, max = 23, min = 24, type = 25}}");
    // Walks keep each row's own order.
    std::string order;
    rt.global("a").table()->get(7).table()->for_each([&order](const Value& k, const Value&) { order += k.str() + " "; });
    EXPECT_EQ(order, "type max ");
}

// Numbers inside tables are read to the same bits as anywhere else.
TEST_F(ReaderTest, NumbersInTablesAreExact) {
    const char* const numbers[] = {"0.1",  "0.65", "1.5", "-0.0", "-2.25", "123.456", "0.000001", "99999999999999.9",
                                   "1234567890.12345", "0.123456789012345", "1.0000000000000002", "5e-1", "1.5E3",
                                   "3.", ".5", "0x10", "007.50", "123456789012345678"};
    // In a table far from the end of the text and near it (the last bytes read one by one).
    const std::string far(40, ' ');
    for (const char* n : numbers) {
        const std::string text = std::string("x = {") + n + ", v = " + n + "}" + far + "\ny = " + n + "\nz = {" + n + "}";
        ASSERT_EQ(run(text), "") << text;
        const Value y = rt.global("y");
        EXPECT_TRUE(rt.global("x").table()->get(1).same_bits(y)) << n;
        EXPECT_TRUE(rt.global("x").table()->get("v").same_bits(y)) << n;
        EXPECT_TRUE(rt.global("z").table()->get(1).same_bits(y)) << n;
    }
}

TEST_F(ReaderTest, TargetsAndReferences) {
    EXPECT_EQ(run("t = {}\nt.a = 1\nt[\"b c\"] = 2\nt[3] = {}\nt[3].d = t.a\nt.e = {t[\"b c\"], t[3]}"), "");
    EXPECT_EQ(global("t"), "{[3] = {d = 1}, a = 1, [\"b c\"] = 2, e = {[1] = 2, [2] = {d = 1}}}");
    // A reference shares the table: EID = gdEventAbbr names the same table.
    EXPECT_EQ(run("gdEventAbbr = {zq = 1}\nEID = gdEventAbbr"), "");
    EXPECT_EQ(rt.global("EID").table(), rt.global("gdEventAbbr").table());
    // init_table_safely keeps the table that is there.
    const Table* before = rt.global("t").table();
    EXPECT_EQ(run("t = init_table_safely(t)"), "");
    EXPECT_EQ(rt.global("t").table(), before);
    // A missing global reads as nothing.
    EXPECT_EQ(run("y = missing_global"), "");
    EXPECT_TRUE(rt.global("y").is_nil());
}

TEST_F(ReaderTest, TextLookupCallsTheTextTable) {
    TableRef text = Table::make();
    define_member(*text, "text", "get", [](Runtime&, const Values& a) -> Values { return {Value("<" + plain_text(arg(a, 0)) + ">")}; });
    rt.set_global("text", Value(text));
    EXPECT_EQ(run("layout_x = { label = { title = { text = text.get(\"layout_x_title\") } } }"), "");
    EXPECT_EQ(global("layout_x"), "{label = {title = {text = \"<layout_x_title>\"}}}");
    // Inside constructors, written tight or with blanks: the same calls, in the same places.
    EXPECT_EQ(run("a = {x = text.get(\"k1\"), [2] = text.get(\"k2\"), text.get(\"k3\"), y = {z = text.get(\"a key longer than twenty-four bytes\")}}\n"
                  "b = {x = text.get (\"k1\"), [2] = text.get( 'k2' ), text.get\"k3\", y = {z = text . get(\"a key longer than twenty-four bytes\")}}"),
              "");
    EXPECT_EQ(global("a"), "{[1] = \"<k3>\", [2] = \"<k2>\", x = \"<k1>\", y = {z = \"<a key longer than twenty-four bytes>\"}}");
    EXPECT_EQ(global("a"), global("b"));
    // A call among the arguments of another, and calls after it.
    EXPECT_EQ(run("d = {x = text.get(text.get(\"k1\"), 2), y = text.get(\"k4\")}\ne = text.get(text.get(text.get(\"k5\")))"), "");
    EXPECT_EQ(global("d"), "{x = \"<<k1>>\", y = \"<k4>\"}");
    EXPECT_EQ(global("e"), "\"<<<k5>>>\"");
    EXPECT_EQ(run("c = {x = text.get(\"k1\").more}"), "t.tbl:1:24: expected '}' to close the table opened at line 1 near '.'");
    rt.set_global("text", Value());
    EXPECT_EQ(run("z = text.get(\"k\")"), "t.tbl:1:5: attempt to index a nil value (global 'text')");
    EXPECT_EQ(run("z = {1, x = text.get(\"k\")}"), "t.tbl:1:13: attempt to index a nil value (global 'text')");
    EXPECT_EQ(run("z = {1, x = text.get( \"k\" )}"), "t.tbl:1:13: attempt to index a nil value (global 'text')");
    // A get that is no function, or one that gives back nothing, in both spellings.
    TableRef odd = Table::make();
    odd->set(Value("get"), Value(5));
    rt.set_global("text", Value(odd));
    EXPECT_EQ(run("z = {1, x = text.get(\"k\")}"), "t.tbl:1:13: attempt to call a number value (field 'get')");
    EXPECT_EQ(run("z = {1, x = text.get (\"k\")}"), "t.tbl:1:13: attempt to call a number value (field 'get')");
    define_member(*odd, "text", "get", [](Runtime&, const Values&) -> Values { return {}; });
    EXPECT_EQ(run("z = {1, x = text.get(\"k\"), y = text.get (\"k\"), 2}"), "");
    EXPECT_EQ(global("z"), "{[1] = 1, [2] = 2}");
}

TEST_F(ReaderTest, SyntaxErrorsNamePositionAndChangeNothing) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a = 1\nb = ", "t.tbl:2:5: expected an expression near <eof>"},
        {"a = {1, 2", "t.tbl:1:10: expected '}' to close the table opened at line 1 near <eof>"},
        {"a = 1\n  b 2", "t.tbl:2:5: expected '=' near '2'"},
        {"a = \"open", "t.tbl:1:5: unfinished string"},
        {"a = \"line\nbreak\"", "t.tbl:1:5: unfinished string"},
        {"a = [[never closed", "t.tbl:1:5: unfinished long string"},
        {"--[[ never closed", "t.tbl:1:1: unfinished long comment"},
        {"a = \"\\q\"", "t.tbl:1:6: invalid escape sequence '\\q'"},
        {"a = {\"x\\ny\\q\"}", "t.tbl:1:11: invalid escape sequence '\\q'"},
        {"a = {\"x\\ny", "t.tbl:1:6: unfinished string"},
        {"a = \"\\300\"", "t.tbl:1:6: decimal escape too large"},
        {"a = \"\\xZZ\"", "t.tbl:1:6: invalid escape sequence '\\x'"},
        {"a = 3x", "t.tbl:1:5: malformed number near '3x'"},
        {"a = 1..2", "t.tbl:1:5: malformed number near '1..2'"},
        {"a = 1 + 2", "t.tbl:1:7: unexpected symbol near '+'"},
        {"a = b .. c", "t.tbl:1:7: unexpected symbol near '..'"},
        {"a == 1", "t.tbl:1:3: unexpected symbol near '=='"},
        {"a[1] == 1", "t.tbl:1:6: unexpected symbol near '=='"},
        {"a[1 = 1", "t.tbl:1:5: expected ']' near '='"},
        {"local a = 1", "t.tbl:1:1: unexpected 'local': a module text holds only assignments and require"},
        {"function f() end", "t.tbl:1:1: unexpected 'function': a module text holds only assignments and require"},
        {"a, b = 1, 2", "t.tbl:1:2: multiple assignment is not supported"},
        {"a = os.execute(\"rm -rf /\")", "t.tbl:1:5: call of 'os.execute' is not allowed: a module text may call only require, init_table_safely and text.get"},
        {"print \"x\"", "t.tbl:1:1: call of 'print' is not allowed: a module text may call only require, init_table_safely and text.get"},
        {"a = {f = load{1}}", "t.tbl:1:10: call of 'load' is not allowed: a module text may call only require, init_table_safely and text.get"},
        {"require(\"../secret\")", "t.tbl:1:9: invalid module path \"../secret\""},
        {"require(x)", "t.tbl:1:1: require expects one module path text"},
        {"a = {[nil] = 1}", "t.tbl:1:6: table index is nil"},
        {"a = - \"x\"", "t.tbl:1:7: expected a number after '-' near '\"x\"'"},
        {"a = 1 @", "t.tbl:1:7: unexpected symbol near '@'"},
        {"a = 1 \x01", "t.tbl:1:7: unexpected symbol near byte 0x01"},
        {"a.\n= 1", "t.tbl:2:1: expected a field name after '.' near '='"},
        {"a = end", "t.tbl:1:5: expected an expression near 'end'"},
        // Fields on lines indented with tabs and spaces, after "\n\r" breaks and a comment line.
        {"a = {\n\tx = 1,\n\t\ty = }", "t.tbl:3:7: expected an expression near '}'"},
        {"a = {\n\r\tx = 1,\n\r\t y 2}", "t.tbl:3:5: expected '}' to close the table opened at line 1 near '2'"},
        {"a = {\n\t-- note\n\tx = 1,\n  \t [3] = @}", "t.tbl:4:11: unexpected symbol near '@'"},
    };
    for (const auto& c : cases) {
        rt.set_global("a", Value("before"));
        EXPECT_EQ(run(c.text), c.message) << c.text;
        EXPECT_EQ(rt.global("a").text(), "before") << c.text;
    }
}

TEST_F(ReaderTest, DeepNestingIsAnErrorNotACrash) {
    std::string text = "a = ";
    for (int i = 0; i < 100000; ++i) text += '{';
    const std::string message = run(text);
    EXPECT_NE(message.find("too many nested"), std::string::npos) << message;
}

TEST_F(ReaderTest, RunTimeErrorsNamePosition) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"n = 5\nn.x = 1", "t.tbl:2:3: attempt to index a number value (global 'n')"},
        {"m.x.y = 1", "t.tbl:1:3: attempt to index a nil value (global 'm')"},
        {"t = {a = 1}\nt.a.b = 2", "t.tbl:2:5: attempt to index a number value (field 'a')"},
        {"t = {}\nv = t.q.r", "t.tbl:2:9: attempt to index a nil value (field 'q')"},
        {"q = 5\nq[1] = 2", "t.tbl:2:3: attempt to index a number value (global 'q')"},
        {"q = 5\nq[  \"k\" ] = {1}", "t.tbl:2:5: attempt to index a number value (global 'q')"},
        {"nothing_here[-1.5] = 1", "t.tbl:1:14: attempt to index a nil value (global 'nothing_here')"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.message) << c.text;
    // Statements before the failing one have run.
    rt.set_global("first", Value());
    EXPECT_NE(run("first = 1\nundefined_thing.x = 2\nsecond = 3"), "");
    EXPECT_EQ(rt.global("first").number(), 1);
    EXPECT_TRUE(rt.global("second").is_nil());
}

// A large file is read into pages of its own; the pages already read become room for the tables
// built after them, and its short value texts go through a cache of their own. Every row comes out
// whole, and stays so once the reading is over.
TEST(ModuleFiles, ALargeFileBuildsEveryRowInThePagesItWasReadInto) {
    TempContent content;
    const std::filesystem::path file = content.dir / "rows.tbl";
    std::string text = "rows = {}\n";
    int count = 0;
    while (text.size() < (std::size_t{12} << 20)) {
        text += "rows[" + std::to_string(count) + "] = {name = \"row " + std::to_string(count) + "\", kind = \"k" +
                std::to_string(count % 5000) + "\", value = " + std::to_string(count * 3) + ", sub = {" + std::to_string(count) +
                ", \"a text long enough to stay out of the pool of short ones\"}}\n";
        ++count;
    }
    std::ofstream(file, std::ios::binary) << text;
    Runtime rt;
    run_module_file(rt, file, "rows.tbl");
    const Table* rows = rt.global("rows").table();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Value row = rows->get(i);
        ASSERT_TRUE(row.is_table()) << i;
        EXPECT_EQ(row.table()->get("name").text(), "row " + std::to_string(i));
        EXPECT_EQ(row.table()->get("kind").text(), "k" + std::to_string(i % 5000));
        EXPECT_EQ(row.table()->get("value").number(), i * 3);
        EXPECT_EQ(row.table()->get("sub").table()->get(1).number(), i);
        EXPECT_EQ(row.table()->get("sub").table()->get(2).text(), "a text long enough to stay out of the pool of short ones");
    }
}

TEST(ModuleFiles, FilesOfEverySizeReadOneAfterAnother) {
    // Small files share one buffer that grows as larger ones come and is given back for the next
    // size up; a file past its largest size is read on its own. Each reads as written, whatever
    // came before it.
    TempContent content;
    const std::size_t sizes[] = {3 << 10, 200 << 10, 90 << 10, 700 << 10, 1500 << 10, 300 << 10, 40 << 10};
    Runtime rt;
    int file_number = 0;
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string name = "f" + std::to_string(++file_number) + ".tbl";
        std::string text = "t = {}\n";
        int count = 0;
        while (text.size() < size) {
            text += "t[" + std::to_string(count) + "] = \"file " + std::to_string(file_number) + " row " + std::to_string(count) + "\"\n";
            ++count;
        }
        std::ofstream(content.dir / name, std::ios::binary) << text;
        run_module_file(rt, content.dir / name, name);
        const Table* t = rt.global("t").table();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; i += 97)
            ASSERT_EQ(t->get(i).text(), "file " + std::to_string(file_number) + " row " + std::to_string(i));
        ASSERT_EQ(t->get(count - 1).text(), "file " + std::to_string(file_number) + " row " + std::to_string(count - 1));
    }
}
