// Short readers of the shipped content tables over the program's one started layer.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

namespace shipped_tables {

using gamelayer::Table;
using gamelayer::Value;
using gamelayer::testing::at;

inline gamelayer::testing::Layer& shipped() { return gamelayer::testing::shipped_layer(); }

inline Value global(std::string_view name) { return shipped().rt->global(name); }

inline Value row(std::string_view table, const Value& key) { return at(global(table), {key}); }

inline double num(const Value& v) { return v.number(); }

// The entries 1..length of a list.
inline std::vector<Value> list(const Value& v) {
    std::vector<Value> out;
    if (!v.is_table()) return out;
    const std::size_t n = v.table()->length();
    for (std::size_t i = 1; i <= n; ++i) out.push_back(v.table()->get(static_cast<double>(i)));
    return out;
}

// The number keys of a table, ascending.
inline std::vector<double> number_keys(const Value& v) {
    std::vector<double> out;
    if (!v.is_table()) return out;
    for (const Value& k : v.table()->sorted_keys())
        if (k.is_number()) out.push_back(k.number());
    return out;
}

inline std::vector<double> range(double from, double to) {
    std::vector<double> out;
    for (double x = from; x <= to; ++x) out.push_back(x);
    return out;
}

// The `type` ids of a list of attribute entries, in order.
inline std::vector<double> attr_types(const Value& attr) {
    std::vector<double> out;
    for (const Value& e : list(attr)) out.push_back(at(e, {"type"}).number());
    return out;
}

}  // namespace shipped_tables
