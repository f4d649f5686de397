// Reading and running module texts: a text is read whole into a program before any statement runs,
// so a text with a syntax error changes nothing.
#include "reader/module_text.hpp"

#include "reader/parser.hpp"
#include "reader/program.hpp"
#include "reader/runner.hpp"

namespace gamelayer {

void ProgramDeleter::operator()(Program* p) const noexcept { delete p; }

namespace {
// A run of assignments root[key] this long makes room in its table first.
constexpr std::size_t kManyRows = 64;
}  // namespace

void run_program(Runtime& rt, Program& program) {
    if (program.ran) throw Error(program.chunk + ": a read module text runs only once");
    program.ran = true;
    reader::Runner runner(rt, program.chunk);
    auto& statements = program.statements;
    std::size_t rows_end = 0;  // where the run of rows last looked at ends
    for (std::size_t i = 0; i < statements.size(); ++i) {
        reader::Stmt& s = statements[i];
        try {
            if (i >= rows_end && s.has_key() && !s.target()) {
                rows_end = i + 1;
                while (rows_end < statements.size() && statements[rows_end].has_key() && !statements[rows_end].target() &&
                       statements[rows_end].root.same_bits(s.root))
                    ++rows_end;
                if (rows_end - i >= kManyRows) runner.expect_rows(s, rows_end - i);
            }
            runner.run(s);
        } catch (const std::bad_alloc&) {
            runner.fail(s.line, s.col, "out of memory");
        }
    }
}

void run_module_text(Runtime& rt, std::string_view text, std::string_view chunk) {
    ProgramPtr p = read_module_text(text, chunk);
    run_program(rt, *p);
}

void run_module_file(Runtime& rt, const std::filesystem::path& file, std::string_view chunk) {
    ProgramPtr p = read_module_file(file, chunk);
    run_program(rt, *p);
}

}  // namespace gamelayer
