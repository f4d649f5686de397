// Files and output text in tests: read a file whole, write one, split output into lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gamelayer::testing {

// The bytes of a file, or "" when it cannot be read.
std::string read_file(const std::filesystem::path& p);
// Writes the bytes to a file, creating its folders.
void write_file(const std::filesystem::path& p, std::string_view text);
// The lines of a text, without their line feeds; a last line without one counts too.
std::vector<std::string> split_lines(std::string_view text);

}  // namespace gamelayer::testing
