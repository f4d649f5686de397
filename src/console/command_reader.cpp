// The readers of the host command language, on the module-text expression reader.
#include "console/command_reader.hpp"

#include "reader/parser.hpp"
#include "reader/runner.hpp"

namespace gamelayer {

using reader::Expr;
using reader::ExpressionReader;
using reader::Runner;

// Turns command text into values in two stages: an ExpressionReader parses it into expressions,
// then a Runner evaluates them in order. Lists are parsed to their end before evaluation starts,
// so a syntax error late in the text means that no expression has run. A path stops where its
// grammar ends and reports how far it got, which lets the caller read the remainder separately.
PathExpr read_path(Runtime& rt, std::string_view text, std::string_view chunk, std::size_t& consumed,
                   std::uint32_t first_line) {
    ExpressionReader in(text, chunk, first_line);
    Expr ref = in.path();
    PathExpr out;
    out.root = ref.value.str();
    Runner runner(rt, chunk);
    for (Expr& step : ref.sub) {
        Value k = runner.eval(step);
        if (k.is_nil()) runner.fail(step, "a path step is nil");
        out.steps.push_back(std::move(k));
    }
    // The difference is a byte offset because position() points into the buffer of `text` itself.
    consumed = static_cast<std::size_t>(in.position() - text.data());
    return out;
}

Values read_values(Runtime& rt, std::string_view text, std::string_view chunk, std::uint32_t first_line) {
    ExpressionReader in(text, chunk, first_line);
    std::vector<Expr> exprs;
    while (!in.at_end()) {
        exprs.push_back(in.expression());
        // The comma is optional, and one after the last value is accepted.
        if (in.at_punct(',')) in.advance();
    }
    Runner runner(rt, chunk);
    Values out;
    for (Expr& e : exprs) out.push_back(runner.eval(e));
    return out;
}

std::vector<std::pair<std::string, Value>> read_assignments(Runtime& rt, std::string_view text, std::string_view chunk,
                                                            std::uint32_t first_line) {
    ExpressionReader in(text, chunk, first_line);
    std::vector<std::pair<std::string, Expr>> exprs;
    while (!in.at_end()) {
        if (!in.at_name()) in.expected("KEY=VALUE");
        std::string key(in.name());
        in.advance();
        if (!in.at_punct('=')) in.expected("'='");
        in.advance();
        exprs.emplace_back(std::move(key), in.expression());
    }
    Runner runner(rt, chunk);
    std::vector<std::pair<std::string, Value>> out;
    // Pairs keep the order of the text, and a repeated key stays as two entries.
    for (auto& [k, e] : exprs) out.emplace_back(k, runner.eval(e));
    return out;
}

}  // namespace gamelayer
