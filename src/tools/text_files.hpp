// Reading a whole text file for the tools' scanners, with the messages of a file that cannot be opened
// or read.
#pragma once

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gamelayer::tools {

// The whole content of `file`. When it cannot be opened, prints `cannot_open` and the file name; when it
// cannot be read, prints `cannot_read` and the file name; both give nothing.
std::optional<std::string> read_text_file(const std::string& file, std::string_view cannot_open,
                                          std::string_view cannot_read, std::ostream& console);

// The bytes that the scanners take for whitespace: blank, TAB, line feed, vertical tab, form feed and
// carriage return.
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace gamelayer::tools
