// Table shapes that wear out walks over tables: deep chains and sub-tables shared many times.
#pragma once

#include "gamelayer/value.hpp"

namespace gamelayer::testing {

// A table holding the one before under key 1, `depth` tables in all.
inline TableRef chain(int depth) {
    TableRef t = Table::make();
    for (int i = 1; i < depth; ++i) {
        TableRef outer = Table::make();
        outer->set(Value(1), Value(t));
        t = outer;
    }
    return t;
}

// `levels` tables, each holding the one before twice: a walk that follows every reference meets the
// innermost one 2^levels times.
inline TableRef shared_twice(int levels) {
    TableRef t = Table::make();
    for (int i = 0; i < levels; ++i) {
        TableRef outer = Table::make();
        outer->set(Value(1), Value(t));
        outer->set(Value(2), Value(t));
        t = outer;
    }
    return t;
}

}  // namespace gamelayer::testing
