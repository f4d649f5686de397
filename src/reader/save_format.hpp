// The save format of store modules: a module text that defines a table of the module's name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamelayer/value.hpp"

namespace gamelayer {

// The head line: name + " = init_table_safely(" + name + ")" and a line feed.
void write_table_head(std::string& out, std::string_view name);
// Keys of one written table that the dot rule makes one key ("a.b" and "a_b"): the file keeps only
// the value written last.
struct MergedKeys {
    std::vector<std::pair<Value, Value>> pairs;
};

// The table in the save format at the given depth (TAB indents, sorted key order, "}," inside, "}" at depth 0).
// Text keys that are not plain names are written as ["key"]; numbers are written so that they read back exactly.
// Function values, table and function keys cannot be written as module text and are left out; an entry
// that holds a table it is inside is left out with a comment line saying so. A table that would be written
// deeper than the reader reads (depth + nesting beyond kMaxNesting) or a text that would grow past
// kMaxWrittenText is an Error, and `out` is left as it was. Keys merged by the dot rule are told in `merged`.
void write_table_body(std::string& out, std::string_view name, const Table& table, int depth, MergedKeys* merged = nullptr);
// The written form of a key: [number], a plain name, or ["text"], with "." made "_" in texts.
std::string saved_key(const Value& key);

}  // namespace gamelayer
