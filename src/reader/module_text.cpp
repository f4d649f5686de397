// Reading and running module texts: a text is read whole into a program before any statement runs,
// so a text with a syntax error changes nothing.
#include "reader/module_text.hpp"

#include "reader/parser.hpp"
#include "reader/program.hpp"
#include "reader/runner.hpp"

namespace gamelayer {

void ProgramDeleter::operator()(Program* p) const noexcept { delete p; }

void run_program(Runtime& rt, Program& program) {
    if (program.ran) throw Error(program.chunk + ": a read module text runs only once");
    program.ran = true;
    reader::Runner runner(rt, program.chunk);
    for (reader::Stmt& s : program.statements) {
        try {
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
