// The readers of the host command language: paths, argument lists and KEY=VALUE lists, in the
// module-text grammar. `first_line` numbers the text's line in error messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer {

struct PathExpr {
    std::string root;
    std::vector<Value> steps;  // field names and bracketed keys, evaluated
};
// A path at the start of `text`: Name, then .field or [literal] steps. `consumed` is set to the
// number of bytes read (including blanks after the path).
PathExpr read_path(Runtime& rt, std::string_view text, std::string_view chunk, std::size_t& consumed,
                   std::uint32_t first_line = 1);
// A list of expressions separated by blanks (or commas), up to the end of the text.
Values read_values(Runtime& rt, std::string_view text, std::string_view chunk, std::uint32_t first_line = 1);
// A list of NAME=expression pairs separated by blanks, up to the end of the text.
std::vector<std::pair<std::string, Value>> read_assignments(Runtime& rt, std::string_view text,
                                                            std::string_view chunk,
                                                            std::uint32_t first_line = 1);

}  // namespace gamelayer
