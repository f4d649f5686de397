// The host command language:
//   call NAME [ARG ...]   get PATH   set PATH LITERAL   dump PATH
//   event NAME [KEY=LITERAL ...]   reload   reload PATH
#include "console/commands.hpp"

#include "console/command_reader.hpp"
#include "modules/shared/support.hpp"
#include "reader/save_format.hpp"

namespace gamelayer {

namespace {

// Runs one line of text against the runtime: run_command cuts off the first word and passes the
// rest to the matching handler. Handlers read paths and literals with the command readers, and
// walk follows a path from a global through nested tables. Text read from the middle of a line is
// padded with blanks in front, so that error columns still refer to the line as typed. Handlers
// report failure by throwing, which run_command turns into a "fail: " line and a false result.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

struct Line {
    std::string_view text;  // the whole line
    std::string_view source;
    std::uint32_t number;
    // The text from `offset` on, with blanks in front so that columns count from the line's start.
    std::string from(std::size_t offset) const {
        // For "get a.b" and offset 3 this gives four blanks and then "a.b", leaving `a` at index 4
        // as in the line. The min is needed because substr throws on an offset past the end.
        return std::string(offset, ' ') + std::string(text.substr(std::min(offset, text.size())));
    }
};

// Follows only the first `steps` steps, so that set can stop at the table holding the last key.
// Each value is checked just before it is indexed; the one returned is not, and may be nil.
Value walk(Runtime& rt, const PathExpr& path, std::size_t steps) {
    Value v = rt.global(path.root);
    std::string where = path.root;
    for (std::size_t i = 0; i < steps; ++i) {
        if (!v.is_table()) throw Error(where + " is not a table (" + type_name(v.type()) + ")");
        v = rt.index(v, path.steps[i]);
        where += path.steps[i].is_text() ? "." + path.steps[i].str() : "[" + literal_text(path.steps[i]) + "]";
    }
    return v;
}

// Only the last key heads a dump: a.b.c is printed under the saved form of c.
std::string path_name(const PathExpr& path) {
    if (path.steps.empty()) return path.root;
    const Value& last = path.steps.back();
    return saved_key(last);
}

void command_call(Runtime& rt, const Line& line, std::size_t args_at, const LineSink& out) {
    std::size_t consumed = 0;
    const std::string rest = line.from(args_at);
    PathExpr path = read_path(rt, rest, line.source, consumed, line.number);
    const Value fn = walk(rt, path, path.steps.size());
    // Checked before the arguments are evaluated, so a wrong name fails without running them.
    if (!fn.is_function()) throw Error("call: " + std::string(trim(std::string_view(rest).substr(0, consumed))) + " is not a function (" + type_name(fn.type()) + ")");
    // `consumed` includes the padding already in `rest`; as many blanks in its place keep the
    // argument columns right.
    const Values args = read_values(rt, std::string(consumed, ' ') + rest.substr(consumed), line.source, line.number);
    const Values results = fn.function()->call(rt, args);
    std::string s = "=>";
    // Tabs separate the results; a call without results prints just "=>".
    for (std::size_t i = 0; i < results.size(); ++i) s += (i ? "\t" : " ") + literal_text(results[i]);
    out(s);
}

void command_get(Runtime& rt, const Line& line, std::size_t args_at, const LineSink& out, bool dump) {
    std::size_t consumed = 0;
    const std::string rest = line.from(args_at);
    PathExpr path = read_path(rt, rest, line.source, consumed, line.number);
    if (!trim(std::string_view(rest).substr(consumed)).empty())
        throw Error(std::string(dump ? "dump" : "get") + ": unexpected text after the path");
    const Value v = walk(rt, path, path.steps.size());
    if (!dump) {
        out("=> " + literal_text(v));
        return;
    }
    if (!v.is_table()) throw Error("dump: the value is not a table (" + std::string(type_name(v.type())) + ")");
    std::string text;
    write_table_body(text, path_name(path), *v.table(), 0);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        // The sink gets each line without its newline.
        out(std::string_view(text).substr(start, nl - start));
        start = nl + 1;
    }
}

void command_set(Runtime& rt, const Line& line, std::size_t args_at) {
    std::size_t consumed = 0;
    const std::string rest = line.from(args_at);
    PathExpr path = read_path(rt, rest, line.source, consumed, line.number);
    const Values values = read_values(rt, std::string(consumed, ' ') + rest.substr(consumed), line.source, line.number);
    // Nothing has been stored yet, so a missing or second value leaves the target unchanged.
    if (values.size() != 1) throw Error("set: expected one value after the path");
    // A bare name has no container, and size() - 1 below would wrap around for it.
    if (path.steps.empty()) {
        rt.set_global(path.root, values[0]);
        return;
    }
    const Value container = walk(rt, path, path.steps.size() - 1);
    // walk checks only the values it indexes, so the container it returns needs its own check.
    if (!container.is_table()) throw Error("set: the container is not a table (" + std::string(type_name(container.type())) + ")");
    rt.set_index(container, path.steps.back(), values[0]);
}

void command_event(Runtime& rt, const Line& line, std::size_t args_at) {
    const std::string rest = line.from(args_at);
    std::string_view r(rest);
    std::size_t i = 0;
    while (i < r.size() && (r[i] == ' ' || r[i] == '\t')) ++i;
    // The name is taken raw up to the next blank, not parsed as an expression. For "event X a=1",
    // i is 6 and j is 7.
    std::size_t j = i;
    while (j < r.size() && r[j] != ' ' && r[j] != '\t') ++j;
    if (i == j) throw Error("event: expected an event name");
    const std::string name(r.substr(i, j - i));
    const auto fields = read_assignments(rt, std::string(j, ' ') + std::string(r.substr(j)), line.source, line.number);
    if (!rt.lookup("gdtolvik.set_sub_data").is_function() || !rt.lookup("gdtolvik.dispatcher_event").is_function())
        throw Error("event: the store gdtolvik is not loaded (no set_sub_data and dispatcher_event)");
    // The fields must be in the record before the dispatch that reads them. A repeated key is set
    // twice, in the order typed.
    for (const auto& [key, value] : fields) native::event_record::set(rt, Value(name), key, value);
    rt.call("gdtolvik.dispatcher_event", {Value(name)});
}

}  // namespace

bool run_command(Runtime& rt, std::string_view text, const LineSink& out, std::string_view source, std::uint32_t number) {
    const std::string_view t = trim(text);
    if (t.empty() || t.front() == '#') return true;
    const Line line{text, source, number};
    // The subtraction is valid because trim only narrows its view, so both pointers lie in the
    // same buffer.
    const std::size_t word_at = static_cast<std::size_t>(t.data() - text.data());
    std::size_t word_end = word_at;
    while (word_end < text.size() && text[word_end] != ' ' && text[word_end] != '\t') ++word_end;
    const std::string_view word = text.substr(word_at, word_end - word_at);
    try {
        if (word == "call") {
            command_call(rt, line, word_end, out);
        } else if (word == "get" || word == "dump") {
            command_get(rt, line, word_end, out, word == "dump");
        } else if (word == "set") {
            command_set(rt, line, word_end);
        } else if (word == "event") {
            command_event(rt, line, word_end);
        } else if (word == "reload") {
            // The path is the rest of the line as typed, neither unquoted nor evaluated, so it may
            // contain blanks.
            const std::string_view path = trim(text.substr(word_end));
            if (path.empty())
                rt.call("reload_client_data");
            else
                rt.call("reload_script_data", {Value(path)});
        } else {
            throw Error("unknown command \"" + std::string(word) + "\" (call, get, set, dump, event, reload)");
        }
    } catch (const Error& e) {
        out(std::string("fail: ") + e.what());
        return false;
    } catch (const std::exception& e) {
        out(std::string("fail: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace gamelayer
