// The check of a list of texts that a logic module carries in its data file (names, banned words).
#pragma once

#include <string_view>

#include "gamelayer/value.hpp"

namespace gamelayer::native {

// Checks that `list` is a list of texts: a table whose keys are exactly 1 to its length, each value
// a text (the empty text included). Throws an Error beginning with `where` (the module path and the
// list's name) that names the first key or entry in the way.
void require_text_list(const Value& list, std::string_view where);

}  // namespace gamelayer::native
