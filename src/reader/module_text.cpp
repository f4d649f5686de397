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
    const auto end = program.statements.end();
    auto rows = program.rows.begin();
    constexpr std::size_t ahead = reader::Runner::kRowsAhead;
    std::size_t rows_left = 0;  // of the run of statements last looked at, after the one at hand
    for (auto at = program.statements.begin(); at != end; ++at) {
        reader::Stmt& s = *at;
        try {
            if (rows_left > 0) {
                --rows_left;
            } else if (s.has_key() && !s.target()) {
                // Statements root[key] under one root, with the rows after them.
                std::size_t assigned = 1 + s.rows_after();
                auto next = at + 1;
                for (; next != end && next->has_key() && !next->target() && next->root.same_bits(s.root); ++next)
                    assigned += 1 + next->rows_after();
                rows_left = static_cast<std::size_t>(next - at) - 1;
                if (assigned >= kManyRows) runner.expect_rows(s, assigned);
            }
            runner.run(s, rows_left >= ahead ? &*(at + ahead) : nullptr);
        } catch (const std::bad_alloc&) {
            runner.fail(s.line, s.col, "out of memory");
        }
        if (const std::size_t n = s.rows_after()) {
            runner.run_rows(s.root, rows, n);
            rows += static_cast<std::ptrdiff_t>(n);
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

void run_module_file(Runtime& rt, MappedFile& file, std::string_view chunk) {
    ProgramPtr p = read_module_file(file, chunk);
    run_program(rt, *p);
}

}  // namespace gamelayer
