// The parser of module texts, and the expression reader other readers build on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "reader/module_text.hpp"
#include "reader/program.hpp"

namespace gamelayer {

class MappedFile;

// Reads a module file whole (mapped, its pages given back as they are read).
ProgramPtr read_module_file(const std::filesystem::path& file, std::string_view chunk);
// Reads a file already read into memory, which is given back once the text is read.
ProgramPtr read_module_file(MappedFile& file, std::string_view chunk);

namespace reader {

// Expressions one at a time from a text, in the module-text grammar. `first_line` numbers the text's
// first line in error messages. Every reading error is an Error naming chunk:line:column.
class ExpressionReader {
public:
    ExpressionReader(std::string_view text, std::string_view chunk, std::uint32_t first_line = 1);
    ~ExpressionReader();
    ExpressionReader(const ExpressionReader&) = delete;
    ExpressionReader& operator=(const ExpressionReader&) = delete;

    bool at_end() const;
    bool at_punct(char c) const;
    bool at_name() const;
    std::string_view name() const;   // the name at hand (when at_name())
    const char* position() const;    // where the token at hand begins in the text
    void advance();
    Expr expression();               // any expression
    Expr path();                     // Name { .Name | [expr] }, without a call
    [[noreturn]] void expected(const std::string& what);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace reader

}  // namespace gamelayer
