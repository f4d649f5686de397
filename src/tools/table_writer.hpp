// The table writers of the tools' module `engine`: a table as table-constructor text (for generated module
// files) and the plain values of a table as an argument list (for the source of another program).
#pragma once

#include <iostream>
#include <ostream>
#include <string_view>

#include "gamelayer/value.hpp"

namespace gamelayer::tools {

// The weight of a key: a number key weighs its own value; a text key its entry in `weights`, else
// "id" -999, "name" -998 and every other key 0. A weights table passed in gains "id" and "name" when it
// lacks them. `weights` may be null.
double key_weight(const Value& key, Table* weights);

// True when key a goes before key b: lower weight first; on equal weights numbers by value, then texts
// byte by byte, then booleans (false first). A weights table passed in gains "id" and "name".
bool compare_func(const Value& a, const Value& b, Table* weights = nullptr);

// Writes `table` as a table constructor: fewer than 12 entries and no table value on one line, otherwise
// one entry a line prefixed by `indent` and a TAB, the closing brace prefixed by `indent`. Nested tables
// are written with the comma flag set and the default weights. With `comma` the closing brace is
// followed by ",". A value that is not a table prints "Invalid table to output!" and writes nothing.
void output_table(const Value& table, std::ostream& file, std::string_view indent = {}, bool comma = false,
                  Table* weights = nullptr, std::ostream& console = std::cout);

// Writes the values of `table` that are not tables, in key order and separated by ", ", then `indent` and
// the terminator of `terminator`: nothing given ");" and a line break, 0 ", ", 1 "), ", 2 "));" and a line
// break, any other value nothing.
void output_java_table(const Value& table, std::ostream& file, const Value& terminator = Value(),
                       std::string_view indent = {}, Table* weights = nullptr, std::ostream& console = std::cout);

}  // namespace gamelayer::tools
