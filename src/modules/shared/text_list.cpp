// The check of a list of texts (see text_list.hpp).
#include "modules/shared/text_list.hpp"

#include <string>

#include "gamelayer/error.hpp"

namespace gamelayer::native {

// Checks a list in two passes and throws at the first fault, so a normal return means the list is
// sound. Positions 1 to the length must each hold a text; then a differing entry count reveals
// extra keys, which are searched in sorted order so that the message names the first of them. With
// two texts and a key "x", the length is 2 but the size 3, and "x" is reported.
void require_text_list(const Value& list, std::string_view where) {
    const std::string at(where);
    if (!list.is_table()) throw Error(at + " is not a list of texts");
    const Table& t = *list.table();
    const std::size_t n = t.length();
    for (std::size_t i = 1; i <= n; ++i) {
        const Value entry = t.get(static_cast<double>(i));
        if (!entry.is_text()) throw Error(at + ": entry " + std::to_string(i) + " is not a text");
    }
    if (t.size() != n) {
        for (const Value& key : t.sorted_keys()) {
            const bool in_list = key.is_integer() && key.number() >= 1 && key.number() <= static_cast<double>(n);
            if (!in_list)
                throw Error(at + ": key " + literal_text(key) +
                            " lies after a gap or is not a position (the list runs 1 to " + std::to_string(n) + ")");
        }
    }
}

}  // namespace gamelayer::native
