// The runner of read module texts: evaluates expressions and runs statements against the registry.
// Every run-time error names chunk:line:column.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "gamelayer/runtime.hpp"
#include "reader/program.hpp"

namespace gamelayer::reader {

class Runner {
public:
    Runner(Runtime& rt, std::string_view chunk) : rt_(rt), chunk_(chunk) {}

    [[noreturn]] void fail(std::uint32_t line, std::uint32_t col, const std::string& what) const {
        throw Error(SourcePosition{std::string(chunk_), line, col}, what);
    }
    [[noreturn]] void fail(const Expr& at, const std::string& what) const { fail(at.line, at.col, what); }

    static std::string describe(const Value& k) {
        return "field " + (k.is_text() ? "'" + k.str() + "'" : literal_text(k));
    }
    [[noreturn]] void not_a_table(std::uint32_t line, std::uint32_t col, const Value& v, const std::string& described) const {
        fail(line, col, "attempt to index a " + std::string(type_name(v.type())) + " value (" + described + ")");
    }

    void check_key(const Value& k, std::uint32_t line, std::uint32_t col) const {
        if (k.is_nil()) fail(line, col, "table index is nil");
        if (k.is_number() && std::isnan(k.number())) fail(line, col, "table index is NaN");
    }

    Value eval(Expr& e) {
        switch (e.kind) {
            case ExprKind::Const: return std::move(e.value);
            case ExprKind::Ctor: {
                Value t = std::move(e.value);
                for (std::size_t i = 0; i + 1 < e.sub.size(); i += 2) {
                    Value k = eval(e.sub[i]);
                    Value v = eval(e.sub[i + 1]);
                    check_key(k, e.sub[i].line, e.sub[i].col);
                    t.table()->set(k, std::move(v));
                }
                return t;
            }
            case ExprKind::Ref: {
                Value v = rt_.globals().get(e.value);
                std::string described = "global '" + e.value.str() + "'";
                for (Expr& step : e.sub) {
                    Value k = eval(step);
                    if (!v.is_table()) not_a_table(step.line, step.col, v, described);
                    v = rt_.index(v, k);
                    described = describe(k);
                }
                return v;
            }
            case ExprKind::Require:
                require(e);
                return Value();
            case ExprKind::InitTable: {
                Value v = e.sub.empty() ? Value() : eval(e.sub[0]);
                for (std::size_t i = 1; i < e.sub.size(); ++i) eval(e.sub[i]);
                if (v.is_table()) return v;
                return Value(Table::make());
            }
            case ExprKind::TextGet:
            case ExprKind::TextKey: {
                // The arguments go into the room of the call before (a call among them finds none).
                Values args;
                args.swap(spare_args_);
                args.clear();
                if (e.kind == ExprKind::TextKey)
                    args.push_back(std::move(e.value));
                else
                    for (Expr& a : e.sub) args.push_back(eval(a));
                Value result = text_get(e, args);
                args.clear();
                spare_args_.swap(args);
                return result;
            }
        }
        return Value();
    }

    // `rows` statements from `s` on assign root[key] under one root: an empty table there (a module
    // filling a new table row by row) gets room for them at once instead of growing step by step.
    void expect_rows(const Stmt& s, std::size_t rows) {
        Table* const t = rt_.globals().table_at(s.root);
        if (t && t->empty() && !t->guarded() && !t->locked()) t->reserve(rows);
    }

    // Runs `count` rows from `at` on, which assign root[key] = literal, as run() would run them as
    // statements one by one. While their table is one that no such assignment can change (a plain
    // table, not the globals, which hold the root itself, nor guarded, which calls the host, nor
    // locked), the root is looked up once.
    template <class It>
    void run_rows(const Value& root, It at, std::size_t count) {
        // Held by the globals, which nothing here changes: no reference of the runner's own.
        Table* const t = plain_table(root);
        if (t) {
            It ahead = at;
            const std::size_t lead = std::min(count, kRowsAhead);
            ahead += static_cast<std::ptrdiff_t>(lead);
            for (std::size_t done = 0; done < count; ++done, ++at) {
                Row& r = *at;
                if (done + lead < count) {
                    t->prefetch(ahead->key);
                    ++ahead;
                }
                try {
                    t->set(r.key, std::move(r.value));
                } catch (const std::bad_alloc&) {
                    fail(r.line, r.col(), "out of memory");
                }
            }
            return;
        }
        for (std::size_t done = 0; done < count; ++done, ++at) {
            Row& r = *at;
            try {
                const Value c = keyed_container(root, r.key, r.line, r.key_col());
                rt_.set_index(c, r.key, std::move(r.value));
            } catch (const std::bad_alloc&) {
                fail(r.line, r.col(), "out of memory");
            }
        }
    }
    // How many statements ahead a row's place in its table is fetched, in a run of rows.
    static constexpr std::size_t kRowsAhead = 8;

    // The target's containers and key are reached first, then the value is computed, as stock readers do.
    // `ahead`: a statement a few on that assigns a row of the same global, whose place in its table
    // is fetched meanwhile.
    void run(Stmt& s, const Stmt* ahead = nullptr) {
        if (s.is_call()) {
            eval(*s.dynamic());
            return;
        }
        if (Expr* const target_expr = s.target()) {
            Expr& target = *target_expr;
            Value container = rt_.globals().get(target.value);
            std::string described = "global '" + target.value.str() + "'";
            for (std::size_t i = 0; i + 1 < target.sub.size(); ++i) {
                Value k = eval(target.sub[i]);
                if (!container.is_table()) not_a_table(target.sub[i].line, target.sub[i].col, container, described);
                container = rt_.index(container, k);
                described = describe(k);
            }
            Expr& last = target.sub.back();
            Value k = eval(last);
            if (!container.is_table()) not_a_table(last.line, last.col, container, described);
            check_key(k, last.line, last.col);
            if (container.table()->locked()) refuse(last.line, last.col, describe(k) + " of a table of the host or the store");
            rt_.set_index(container, k, value_of(s));
            return;
        }
        if (!s.has_key()) {
            if (rt_.is_protected(s.root) && !keeps_table(s)) refuse(s.line, s.col, "global '" + s.root.str() + "'");
            rt_.set_global(s.root.text(), value_of(s));
            return;
        }
        // A literal into a plain table: nothing runs between finding the table and storing the
        // value, so the globals' reference keeps it (one of the runner's own, let go, would list
        // the table for the cycle collector).
        if (!s.dynamic()) {
            if (Table* const t = plain_table(s.root)) {
                check_key(s.key, s.key_line, s.key_col);
                if (ahead) t->prefetch(ahead->key);
                t->set(s.key, std::move(s.value));
                return;
            }
        }
        const Value container = keyed_container(s.root, s.key, s.key_line, s.key_col);
        if (ahead) container.table()->prefetch(ahead->key);
        rt_.set_index(container, s.key, value_of(s));
    }

private:
    // The table under global `root` when root[key] = literal stores straight into it: a plain
    // table (not the globals, which hold the root itself, nor guarded, which calls the host, nor
    // locked); else null.
    Table* plain_table(const Value& root) const {
        Table* const t = rt_.globals().table_at(root);
        return t && t != &rt_.globals() && !t->guarded() && !t->locked() ? t : nullptr;
    }

    // The table under global `root` that root[key] assigns to, for a literal key at line:col: a
    // table, the key one a table takes, and not a table the host or the store locked.
    Value keyed_container(const Value& root, const Value& key, std::uint32_t line, std::uint32_t col) const {
        Value container = rt_.globals().get(root);
        if (!container.is_table()) not_a_table(line, col, container, "global '" + root.str() + "'");
        check_key(key, line, col);
        if (container.table()->locked()) refuse(line, col, describe(key) + " of global '" + root.str() + "'");
        return container;
    }

    [[noreturn]] void refuse(std::uint32_t line, std::uint32_t col, const std::string& what) const {
        fail(line, col, "a module text may not assign " + what +
                            ": the host's services, the entry points and the store are not content's to replace");
    }

    // "Name = init_table_safely(Name)" with a table under Name already: the assignment keeps it.
    bool keeps_table(const Stmt& s) const {
        const Expr* const d = s.dynamic();
        if (!d || d->kind != ExprKind::InitTable || d->sub.size() != 1) return false;
        const Expr& a = d->sub[0];
        return a.kind == ExprKind::Ref && a.sub.empty() && a.value == s.root && rt_.global(s.root.text()).is_table();
    }

    // A module that cannot be loaded (missing, requiring itself, failing in its native part) is named
    // with the place of the require; an error inside its own text already names that text's place.
    void require(const Expr& e) {
        const std::string_view path = e.sub[0].value.text();
        try {
            rt_.load(path);
        } catch (const Error& error) {
            if (error.position()) throw;
            fail(e, "require \"" + std::string(path) + "\": " + error.what());
        }
    }

    Value text_get(const Expr& e, const Values& args) {
        static const Value text_name("text"), get_name("get");  // pooled once, as the names read are
        const Value text_table = rt_.globals().get(text_name);
        if (!text_table.is_table()) not_a_table(e.line, e.col, text_table, "global 'text'");
        const Value fn = rt_.index(text_table, get_name);
        if (!fn.is_function()) fail(e, "attempt to call a " + std::string(type_name(fn.type())) + " value (field 'get')");
        Values r = fn.function()->call(rt_, args);
        return r.empty() ? Value() : std::move(r[0]);
    }

    Value value_of(Stmt& s) {
        Expr* const d = s.dynamic();
        return d ? eval(*d) : std::move(s.value);
    }

    Runtime& rt_;
    std::string_view chunk_;
    Values spare_args_;  // room for the arguments of the next text.get
};


}  // namespace gamelayer::reader
