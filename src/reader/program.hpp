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
// constructors made only of literals are values already and never become an Expr. TextKey is a
// text.get of one literal key, the way layout tables look up their display texts: the key is its
// value, with no argument list.
enum class ExprKind : std::uint8_t { Const, Ctor, Ref, Require, InitTable, TextGet, TextKey };

struct Expr {
    ExprKind kind = ExprKind::Const;
    std::uint32_t line = 0, col = 0;
    Value value;            // Const: the value; Ctor: the table of its literal fields; Ref: the root name; TextKey: the key
    std::vector<Expr> sub;  // Ctor: key, value pairs; Ref: steps; calls: arguments
};

inline Expr constant(Value v, std::uint32_t line, std::uint32_t col) {
    Expr e;
    e.line = line;
    e.col = col;
    e.value = std::move(v);
    return e;
}

// One statement in 48 bytes: a big module is mostly statements `Name[key] = literal`, all kept until
// the whole text has been read.
struct Stmt {
    struct Parts {
        std::unique_ptr<Expr> target;   // an assignment's target with several steps or a computed key
        std::unique_ptr<Expr> dynamic;  // the value when it is not a literal, or the call
    };
    std::uint32_t line = 0, col = 0;          // the statement
    std::uint32_t key_line = 0, key_col = 0;  // the literal key of root[key] (line 0: none)
    Value root;                               // an assignment's target global name (nothing for a call)
    Value key;                                // the literal key
    Value value;                              // the value when it is a literal
    std::unique_ptr<Parts> parts;             // what is not a literal, when there is any

    // A call (require, init_table_safely, text.get) rather than an assignment.
    bool is_call() const noexcept { return root.is_nil() && !target(); }
    // An assignment to root[key] with a literal key.
    bool has_key() const noexcept { return key_line != 0; }
    Expr* target() const noexcept { return parts ? parts->target.get() : nullptr; }
    Expr* dynamic() const noexcept { return parts ? parts->dynamic.get() : nullptr; }
    Parts& more() {
        if (!parts) parts = std::make_unique<Parts>();
        return *parts;
    }
};
static_assert(sizeof(Stmt) == 48);

}  // namespace reader

struct Program {
    std::string chunk;
    std::deque<reader::Stmt> statements;  // grows without moving what it holds: no copy on growth
    bool ran = false;
};

}  // namespace gamelayer
