// The host command language of `gamelayer run`.
#pragma once

#include <string_view>

#include "console/console_host.hpp"

namespace gamelayer {

// Runs one command line. Prints its own output ("=> ...") and failures ("fail: ...") through `out`.
// Returns false when the command failed. Blank lines and lines starting with "#" do nothing.
// `source` and `line_number` name the line in error messages.
bool run_command(Runtime& rt, std::string_view line, const LineSink& out, std::string_view source = "command",
                 std::uint32_t line_number = 1);

}  // namespace gamelayer
