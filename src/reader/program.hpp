// A read module text: its statements, and the expressions that need the registry when they run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/arena.hpp"
#include "gamelayer/value.hpp"
#include "reader/module_text.hpp"

namespace gamelayer {
namespace reader {

// An expression that needs the registry (a global reference, a call) or holds one. Literals and
// constructors made only of literals are values already and never become an Expr. TextKey is a
// text.get of one literal key, the way layout tables look up their display texts: the key is its
// value, with no argument list.
enum class ExprKind : std::uint8_t { Const, Ctor, Ref, Require, InitTable, TextGet, TextKey };

struct Expr;
// The expressions under one: a large constructor's fields read at run time (a layout table's
// display texts) are cut from the huge pages the reading arenas use, not the heap.
using Exprs = std::vector<Expr, detail::PageRoom<Expr>>;

struct Expr {
    ExprKind kind = ExprKind::Const;
    std::uint32_t line = 0, col = 0;
    Value value;  // Const: the value; Ctor: the table of its literal fields; Ref: the root name; TextKey: the key
    Exprs sub;    // Ctor: key, value pairs; Ref: steps; calls: arguments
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
        std::size_t rows = 0;           // the rows after it (see Row)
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
    // How many of the program's rows come right after this statement.
    std::size_t rows_after() const noexcept { return parts ? parts->rows : 0; }
    Expr* dynamic() const noexcept { return parts ? parts->dynamic.get() : nullptr; }
    Parts& more() {
        if (!parts) parts = std::make_unique<Parts>();
        return *parts;
    }
};
static_assert(sizeof(Stmt) == 48);

// A statement `Root[key] = literal` after one that assigns a row of the same root, its key on its
// line, in 24 bytes: the rows of a large module, kept in order after the statement they follow.
struct Row {
    Value key;
    Value value;
    std::uint32_t line = 0;
    std::uint32_t place = 0;  // the statement's column, and in the top eight bits the key's after it

    static constexpr std::uint32_t kMostColumn = (std::uint32_t{1} << 24) - 1, kMostKeyAfter = 255;
    std::uint32_t col() const noexcept { return place & kMostColumn; }
    std::uint32_t key_col() const noexcept { return col() + (place >> 24); }
};
static_assert(sizeof(Row) == 24);

// Memory for a program's statements: blocks (8 KB doubling to 1 MB) cut from the huge pages the
// reading arenas take their chunks from, handed out in order and given back together with the
// program. A large module's statements then fill a few huge pages instead of faulting in a small
// page at a time.
class StatementRoom {
public:
    StatementRoom() = default;
    StatementRoom(const StatementRoom&) = delete;
    StatementRoom& operator=(const StatementRoom&) = delete;
    ~StatementRoom() {
        for (const Block& b : blocks_) detail::PageRoom<char>().deallocate(b.data, b.size);
    }
    void* take(std::size_t bytes, std::size_t align) {
        auto at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(align - 1);
        if (!next_ || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
            std::size_t size = blocks_.empty() ? kFirst : std::min(blocks_.back().size * 2, kLargest);
            while (size < bytes + align) size *= 2;
            blocks_.reserve(blocks_.size() + 1);
            char* const data = detail::PageRoom<char>().allocate(size);
            blocks_.push_back(Block{data, size});
            next_ = data;
            end_ = data + size;
            at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(align - 1);
        }
        next_ = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

private:
    static constexpr std::size_t kFirst = std::size_t{8} << 10, kLargest = std::size_t{1} << 20;
    struct Block {
        char* data;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// Takes from a StatementRoom; what it gives back stays until the room goes.
template <class T>
struct StatementAlloc {
    using value_type = T;
    explicit StatementAlloc(StatementRoom* r) noexcept : room(r) {}
    template <class U>
    StatementAlloc(const StatementAlloc<U>& o) noexcept : room(o.room) {}
    T* allocate(std::size_t n) { return static_cast<T*>(room->take(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept {}
    friend bool operator==(const StatementAlloc& a, const StatementAlloc& b) noexcept { return a.room == b.room; }
    StatementRoom* room;
};

}  // namespace reader

struct Program {
    std::string chunk;
    reader::StatementRoom room;  // before the statements: it goes after them
    // Grows without moving what it holds: no copy on growth.
    std::deque<reader::Stmt, reader::StatementAlloc<reader::Stmt>> statements{reader::StatementAlloc<reader::Stmt>(&room)};
    // The rows that follow statements, in order (Stmt::rows_after says how many follow each).
    std::deque<reader::Row, reader::StatementAlloc<reader::Row>> rows{reader::StatementAlloc<reader::Row>(&room)};
    bool ran = false;
};

}  // namespace gamelayer
