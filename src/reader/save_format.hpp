// The save format of store modules: a module text that defines a table of the module's name.
#pragma once

#include <string>
#include <string_view>

#include "gamelayer/value.hpp"

namespace gamelayer {

// The head line: name + " = init_table_safely(" + name + ")" and a line feed.
void write_table_head(std::string& out, std::string_view name);
// The table in the save format at the given depth (TAB indents, sorted key order, "}," inside, "}" at depth 0).
// Text keys that are not plain names are written as ["key"]; numbers are written so that they read back exactly.
// Function values, table and function keys cannot be written as module text and are left out; so is a table
// met again inside itself.
void write_table_body(std::string& out, std::string_view name, const Table& table, int depth);
// The written form of a key: [number], a plain name, or ["text"], with "." made "_" in texts.
std::string saved_key(const Value& key);

}  // namespace gamelayer
