// Cases of host queries: a function, its arguments, every result it must give (their count
// included) and the log.error lines it must write, run against a started layer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reader/module_text.hpp"
#include "support/fake_host.hpp"

namespace gamelayer::testing {

struct QueryCase {
    std::string function;
    Values args;
    Values results;
    std::vector<std::string> errors;  // as the console host prints them, "error: " removed
};

// A field getter over one family: what it gives for a row with the field, and the default that it
// gives for a row without it and for an id without a row.
struct FieldCase {
    std::string function;
    Values hit;
    Values fallback;
};

// The three cases of each field getter: the full row, the empty row (no line) and the missing row
// (the family's miss line).
inline void add_field_cases(std::vector<QueryCase>& cases, const std::vector<FieldCase>& fields, const Value& full,
                            const Value& empty, const Value& missing, const std::string& miss_line) {
    for (const FieldCase& f : fields) {
        cases.push_back({f.function, {full}, f.hit, {}});
        cases.push_back({f.function, {empty}, f.fallback, {}});
        cases.push_back({f.function, {missing}, f.fallback, {miss_line}});
    }
}

// A layer over the shipped content whose content tables the test then replaces with its own rows.
struct QueryTest : ::testing::Test {
    Layer layer;
    void SetUp() override {
        layer.start();
        ASSERT_TRUE(layer.host.errors.empty());
    }
    void use_rows(std::string_view module_text) {
        run_module_text(*layer.rt, module_text, "fixture");
        layer.host.clear();
    }
    // The row of a content table under an id, as the test's rows hold it.
    Value row(std::string_view table, const Value& id) const { return at(layer.get(table), {id}); }
    void run(const std::vector<QueryCase>& cases) {
        for (const QueryCase& c : cases) {
            std::string call = c.function;
            for (const Value& a : c.args) call += " " + literal_text(a);
            SCOPED_TRACE(call);
            layer.host.clear();
            EXPECT_EQ(layer.call(c.function, c.args), c.results);
            EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
        }
    }
};

}  // namespace gamelayer::testing
