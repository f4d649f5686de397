// The module-text reader: table-constructor texts, read whole, then run against the registry.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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
class MappedFile;

// Reads a module file whole (mapped, its pages given back as they are read), then runs it.
void run_module_file(Runtime& rt, const std::filesystem::path& file, std::string_view chunk);
// Reads a file already read into memory (given back once the text is read), then runs it.
void run_module_file(Runtime& rt, MappedFile& file, std::string_view chunk);

}  // namespace gamelayer
