// Names from the content that become part of a file path the host opens (sheet names, sound names).
#pragma once

#include <string_view>

namespace gamelayer::native {

// Whether a name stays inside the folder it is put in: no "/", "\", ".." and no NUL byte.
inline bool safe_resource_name(std::string_view name) {
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace gamelayer::native
