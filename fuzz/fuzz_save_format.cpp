// Fuzz target: a table built from arbitrary bytes, written in the save format and read back with
// the module-text reader, gives an equal table.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "reader/module_text.hpp"
#include "reader/save_format.hpp"
#include "fuzz_input.hpp"
#include "gamelayer/host.hpp"

using namespace gamelayer;

namespace {

using fuzz::Input;

Value key(Input& in) {
    if (in.byte() & 1) {
        const double d = in.number();
        return std::isnan(d) ? Value(1) : Value(d);
    }
    return Value(in.text());
}

TableRef build(Input& in, int depth) {
    TableRef t = Table::make();
    for (int i = in.byte() % 6; i > 0; --i) {
        const Value k = key(in);
        switch (in.byte() % 5) {
            case 0: t->set(k, Value(in.number())); break;
            case 1: t->set(k, Value(in.text())); break;
            case 2: t->set(k, Value((in.byte() & 1) != 0)); break;
            default:
                if (depth < 4) t->set(k, Value(build(in, depth + 1)));
        }
    }
    return t;
}

// Equal as saved: text keys are written with "." made "_", and of several keys that become one
// name the last in sorted key order is the one read back; NaN values are left out.
bool same(const Table& saved, const Table& read) {
    std::vector<std::pair<Value, Value>> written;  // (key as read back, value), the last one winning
    for (const Value& k : saved.sorted_keys()) {
        const Value v = saved.get(k);
        if (v.is_number() && std::isnan(v.number())) continue;
        Value rk = k;
        if (k.is_text()) {
            std::string name = k.str();
            for (char& c : name)
                if (c == '.') c = '_';
            rk = Value(name);
        }
        bool replaced = false;
        for (auto& [wk, wv] : written)
            if (wk == rk) {
                wv = v;
                replaced = true;
            }
        if (!replaced) written.emplace_back(rk, v);
    }
    if (written.size() != read.size()) return false;
    for (const auto& [k, v] : written) {
        const Value r = read.get(k);
        if (v.is_table() ? !(r.is_table() && same(*v.table(), *r.table())) : !(r == v)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    TableRef t = build(in, 0);
    std::string text;
    write_table_head(text, "saved");
    write_table_body(text, "saved", *t, 0);
    Runtime rt;  // the saved text needs nothing but the reader
    try {
        run_module_text(rt, text, "saved.tbl");
    } catch (const Error& e) {
        std::fprintf(stderr, "saved text does not read back: %s\n%s\n", e.what(), text.c_str());
        std::abort();
    }
    const Value read = rt.global("saved");
    if (!read.is_table() || !same(*t, *read.table())) {
        std::fprintf(stderr, "saved text reads back different:\n%s\n", text.c_str());
        std::abort();
    }
    return 0;
}
