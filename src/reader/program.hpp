// A read module text: its statements, and the expressions that need the registry when they run.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gamelayer/value.hpp"
#include "reader/module_text.hpp"

namespace gamelayer {
namespace reader {

// An expression that needs the registry (a global reference, a call) or holds one. Literals and
// constructors made only of literals are values already and never become an Expr.
enum class ExprKind : std::uint8_t { Const, Ctor, Ref, Require, InitTable, TextGet };

struct Expr {
    ExprKind kind = ExprKind::Const;
    std::uint32_t line = 0, col = 0;
    Value value;            // Const: the value; Ctor: the table of its literal fields; Ref: the root name
    std::vector<Expr> sub;  // Ctor: key, value pairs; Ref: steps; calls: arguments
};

inline Expr constant(Value v, std::uint32_t line, std::uint32_t col) {
    Expr e;
    e.line = line;
    e.col = col;
    e.value = std::move(v);
    return e;
}

enum class StmtKind : std::uint8_t { Assign, Call };

struct Stmt {
    StmtKind kind = StmtKind::Assign;
    bool has_key = false;                 // Assign: the target is root[key] with a literal key
    std::uint32_t line = 0, col = 0;      // the statement
    std::uint32_t key_line = 0, key_col = 0;
    Value root;                           // Assign: the target's global name
    Value key;                            // Assign with has_key: the literal key
    std::unique_ptr<Expr> target;         // Assign: a target with several steps or a computed key
    Value value;                          // the value when it is a literal
    std::unique_ptr<Expr> dynamic;        // the value (or the call) when it is not
};

}  // namespace reader

struct Program {
    std::string chunk;
    std::deque<reader::Stmt> statements;  // grows without moving what it holds: no copy on growth
    bool ran = false;
};

}  // namespace gamelayer
