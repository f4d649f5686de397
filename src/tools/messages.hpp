// Console messages of the developer tools: one message a line, its values separated by one TAB.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string_view>

namespace gamelayer::tools {

inline void message(std::ostream& out, std::initializer_list<std::string_view> values) {
    bool first = true;
    for (std::string_view v : values) {
        if (!first) out.put('\t');
        first = false;
        out.write(v.data(), static_cast<std::streamsize>(v.size()));
    }
    out.put('\n');
}

}  // namespace gamelayer::tools
