// The module-text reader: table-constructor texts, read whole, then run against the registry.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer {

struct Program;  // a read module text, ready to run

struct ProgramDeleter {
    void operator()(Program* p) const noexcept;
};
using ProgramPtr = std::unique_ptr<Program, ProgramDeleter>;

// Reads the whole text. A syntax error raises Error("<chunk>:<line>:<column>: ...") and nothing runs.
ProgramPtr read_module_text(std::string_view text, std::string_view chunk);
// Runs a read text in the registry. A run-time error names chunk:line:column.
void run_program(Runtime& rt, Program& program);
// Reads and runs.
void run_module_text(Runtime& rt, std::string_view text, std::string_view chunk);
// Reads a module file whole (mapped, its pages given back as they are read), then runs it.
void run_module_file(Runtime& rt, const std::filesystem::path& file, std::string_view chunk);

// Pieces of the host command language, built on the same reader. `first_line` numbers the text's line in
// error messages.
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
