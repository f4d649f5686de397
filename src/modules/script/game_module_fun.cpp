// The shared data store gdtolvik ("script/game_module_fun").
//
// The store is one global table holding the modules (name -> table), its own operations and the
// listener field. Every operation finds the store by its global name at call time, so after clear_all
// and a rerun of the module the operations work on the new store.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/save_format.hpp"
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kStore = "gdtolvik";
constexpr std::string_view kListenerField = "event_listener_in_lua";
constexpr std::string_view kDefaultName = "gdTable";

Values pairs_by_keys(Runtime&, const Values& a);
Values get_space_string(Runtime&, const Values& a);
Values write_table_head_op(Runtime& rt, const Values& a);
Values write_table_body_op(Runtime& rt, const Values& a);
Values write_table_op(Runtime& rt, const Values& a);
Values set_data(Runtime& rt, const Values& a);
Values get_data(Runtime& rt, const Values& a);
Values get_size(Runtime& rt, const Values& a);
Values load_module(Runtime& rt, const Values& a);
Values save_module(Runtime& rt, const Values& a);
Values clear_module(Runtime& rt, const Values& a);
Values clear_all(Runtime& rt, const Values& a);
Values set_sub_data(Runtime& rt, const Values& a);
Values get_sub_data(Runtime& rt, const Values& a);
Values get_sub_size(Runtime& rt, const Values& a);
Values get_sub_id_vector(Runtime& rt, const Values& a);
Values clear_sub_data(Runtime& rt, const Values& a);
Values clear_sub_all(Runtime& rt, const Values& a);
Values dispatcher_event(Runtime& rt, const Values& a);

// The store's own members: a module may never be stored under one of these names.
constexpr FunctionRow kOperations[] = {
    {"pairs_by_keys", pairs_by_keys},         {"get_space_string", get_space_string},
    {"write_table_head", write_table_head_op}, {"write_table_body", write_table_body_op},
    {"write_table", write_table_op},          {"set_data", set_data},
    {"get_data", get_data},                   {"get_size", get_size},
    {"load_module", load_module},             {"save_module", save_module},
    {"clear_module", clear_module},           {"clear_all", clear_all},
    {"set_sub_data", set_sub_data},           {"get_sub_data", get_sub_data},
    {"get_sub_size", get_sub_size},           {"get_sub_id_vector", get_sub_id_vector},
    {"clear_sub_data", clear_sub_data},       {"clear_sub_all", clear_sub_all},
    {"dispatcher_event", dispatcher_event},
};

// A module name that would take the place of an operation or of the listener field.
bool reserved_module(const Value& module) {
    if (!module.is_text()) return false;
    const std::string_view s = module.text();
    if (s == kListenerField) return true;
    for (const FunctionRow& op : kOperations)
        if (s == op.name) return true;
    return false;
}

// Refuses a write through a reserved module name with one error line. True when refused.
bool refuse_reserved(Runtime& rt, std::string_view op, const Value& module) {
    if (!reserved_module(module)) return false;
    rt.log_error({Value("gdtolvik." + std::string(op) + ", module name is taken by the store itself:"), module});
    return true;
}

bool all_given(const Values& a, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!arg(a, i).truthy()) return false;
    return true;
}

// The table under a key; a value there that is not a table is replaced by a new empty one. Writes
// go through the guard of a guarded table like any other write: nothing when it refuses a new key.
Value table_under(Runtime& rt, const Value& container, const Value& key) {
    Value t = container.table()->get(key);
    if (!t.is_table()) {
        t = Value(Table::make());
        rt.set_index(container, key, t);
        if (!container.table()->get(key).same_bits(t)) return Value();
    }
    return t;
}

// The store module under a name, or nothing when the store or the module is not a table.
Value module_of(const Value& store, const Value& module) {
    if (!store.is_table() || module.is_nil()) return Value();
    const Value m = store.table()->get(module);
    return m.is_table() ? m : Value();
}

// The sub-module of a store module (dot rule on the name), or nothing when it is not a table.
Value sub_of(const Value& store, const Value& module, const Value& sub) {
    const Value m = module_of(store, module);
    if (!m.is_table() || sub.is_nil()) return Value();
    const Value s = m.table()->get(undotted(sub));
    return s.is_table() ? s : Value();
}

// The name of a written table: a text or a number as given, the default for nothing and false.
// Any other value has no written form: the result is empty.
std::string table_name(const Value& name) {
    if (!name.truthy()) return std::string(kDefaultName);
    if (name.is_text()) return name.str();
    if (name.is_number()) return number_text(name.number());
    return {};
}

// A name that starts a statement of a saved file must read back as the global of that name, so it
// must be a plain name; anything else would write a file that does not load, or other statements.
// Below depth 0 the name is the written key of a field: a plain name, or a number key as the save
// format writes it ("[3]").
bool number_key_name(std::string_view name) {
    if (name.size() < 3 || name.front() != '[' || name.back() != ']') return false;
    const std::string inside(name.substr(1, name.size() - 2));
    for (char c : inside)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
    char* end = nullptr;
    std::strtod(inside.c_str(), &end);
    return end == inside.c_str() + inside.size();
}

bool refuse_name(Runtime& rt, std::string_view op, const std::string& name, const Value& given, int depth = 0) {
    if (is_plain_name(name) || (depth > 0 && number_key_name(name))) return false;
    rt.log_error({Value("gdtolvik." + std::string(op) + ", the name cannot be written as a global name:"), given});
    return true;
}

bool refuse_cycle(Runtime& rt, std::string_view op, const Table& t, const std::string& name) {
    if (!contains_itself(t)) return false;
    rt.log_error({Value("gdtolvik." + std::string(op) + ", the table contains itself and is not written:"), Value(name)});
    return true;
}

// An open file as the head and body writers take it: a table whose member `write` is a function,
// called as a file handle's write method is: (file, text).
bool write_to_file(Runtime& rt, const Value& file, const std::string& text) {
    if (!file.is_table()) return false;
    const Value write = file.table()->get("write");
    if (!write.is_function()) return false;
    rt.call_value(write, {file, Value(text)}, "write of the file");
    return true;
}

// Writes the body, or logs why it cannot be written (too deep, too long) and gives false. Keys that
// the dot rule makes one are named in one error line.
bool write_body_logged(Runtime& rt, std::string_view op, std::string& out, const std::string& name, const Table& table, int depth) {
    MergedKeys merged;
    try {
        write_table_body(out, name, table, depth, &merged);
    } catch (const Error& e) {
        rt.log_error({Value("gdtolvik." + std::string(op) + ", the table is not written: " + e.message() + ":"), Value(name)});
        return false;
    }
    if (!merged.pairs.empty()) {
        Values line{Value("gdtolvik." + std::string(op) + ", keys that the saved file holds as one key (the last value is kept):")};
        for (const auto& [a, b] : merged.pairs) {
            line.push_back(a);
            line.push_back(b);
        }
        rt.log_error(line);
    }
    return true;
}

bool is_open_file(const Value& file) { return file.is_table() && file.table()->get("write").is_function(); }

int depth_of(const Value& d) {
    if (!d.is_number() || !(d.number() > 0)) return 0;
    return static_cast<int>(std::floor(std::fmin(d.number(), 1e6)));
}

Values walker(TableRef table) {
    auto keys = std::make_shared<std::vector<Value>>();
    if (table) *keys = table->sorted_keys();
    auto next = std::make_shared<std::size_t>(0);
    return {Value(make_function("gdtolvik.pairs_by_keys walker", [table, keys, next](Runtime&, const Values&) -> Values {
        if (*next >= keys->size()) return {};
        const Value& key = (*keys)[(*next)++];
        return {key, table->get(key)};
    }))};
}

Values pairs_by_keys(Runtime&, const Values& a) { return walker(arg(a, 0).table_ref()); }

// An indent deeper than this is no indent a saved table can have: refused with one error line.
constexpr double kMaxIndent = 1 << 20;

Values get_space_string(Runtime& rt, const Values& a) {
    const Value& n = arg(a, 0);
    std::size_t count = 0;
    if (n.is_number() && n.number() > kMaxIndent) {
        rt.log_error({Value("get_space_string, count too large:"), n});
        return {Value("")};
    }
    if (n.is_number() && n.number() >= 1) count = static_cast<std::size_t>(std::floor(n.number()));
    return {Value(std::string(count, '\t'))};
}

Values write_table_head_op(Runtime& rt, const Values& a) {
    const Value& file = arg(a, 1);
    if (!is_open_file(file)) return {};
    const std::string name = table_name(arg(a, 0));
    if (refuse_name(rt, "write_table_head", name, arg(a, 0))) return {};
    std::string out;
    write_table_head(out, name);
    write_to_file(rt, file, out);
    return {};
}

Values write_table_body_op(Runtime& rt, const Values& a) {
    const Value& table = arg(a, 1);
    const Value& file = arg(a, 2);
    if (!table.is_table() || !is_open_file(file)) return {};
    const std::string name = table_name(arg(a, 0));
    const int depth = depth_of(arg(a, 3));
    if (refuse_name(rt, "write_table_body", name, arg(a, 0), depth)) return {};
    if (refuse_cycle(rt, "write_table_body", *table.table(), name)) return {};
    std::string out;
    if (!write_body_logged(rt, "write_table_body", out, name, *table.table(), depth)) return {};
    write_to_file(rt, file, out);
    return {};
}

// The file a save replaces: the path itself, or the file a symbolic link there leads to. Empty
// (with the reason) when that is something other than a regular file or an absent one.
std::string save_target(const std::string& path, std::string& why) {
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            why = "the link leads nowhere";
            return {};
        }
        target = real;
        std::free(real);
    }
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            why = "not a regular file";
            return {};
        }
    } else if (errno != ENOENT) {
        why = std::strerror(errno);
        return {};
    }
    return target;
}

// Writes the text to a new file beside the target, then renames it over the target: a save that
// fails part-way leaves the previous file as it was. Empty on success, else the reason.
std::string replace_file(const std::string& target, const std::string& text) {
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return std::strerror(errno);
    }
    if (fd < 0) return "no free name for the new file";
    std::string why;
    std::size_t done = 0;
    while (done < text.size() && why.empty()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            why = n < 0 ? std::strerror(errno) : "nothing written";
        else
            done += static_cast<std::size_t>(n);
    }
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && ::rename(temp.c_str(), target.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) ::unlink(temp.c_str());
    return why;
}

// Writes the head line and, when the value is a table, the body at depth 0 to the path, replacing any
// file there. Failures are logged; nothing is written for a refused name or a table that contains itself,
// and a failed write keeps the previous file. The path is the host's to choose: it is used as given.
void write_table_to(Runtime& rt, const Value& name_value, const Value& table, const Value& path) {
    const std::string name = table_name(name_value);
    if (refuse_name(rt, "write_table", name, name_value)) return;
    if (table.is_table() && refuse_cycle(rt, "write_table", *table.table(), name)) return;
    // A path is opened as given; one holding a NUL byte would open a shorter path, so it cannot be opened.
    if (!path.is_text() || path.text().find('\0') != std::string_view::npos) {
        rt.log_error({Value("gdtolvik.write_table, cannot open the file:"), path});
        return;
    }
    std::string out;
    write_table_head(out, name);
    if (table.is_table() && !write_body_logged(rt, "write_table", out, name, *table.table(), 0)) return;
    std::string why;
    const std::string target = save_target(path.str(), why);
    if (target.empty()) {
        rt.log_error({Value("gdtolvik.write_table, cannot open the file (" + why + "):"), path});
        return;
    }
    why = replace_file(target, out);
    if (!why.empty())
        rt.log_error({Value("gdtolvik.write_table, cannot write the file (" + why + "), the previous one is kept:"), path});
}

Values write_table_op(Runtime& rt, const Values& a) {
    write_table_to(rt, arg(a, 0), arg(a, 1), arg(a, 2));
    return {};
}

Values set_data(Runtime& rt, const Values& a) {
    if (!all_given(a, 3) || refuse_reserved(rt, "set_data", a[0])) return {};
    const Value store = rt.global(kStore);
    if (!store.is_table()) return {};
    const Value module = table_under(rt, store, a[0]);
    if (module.is_table()) rt.set_index(module, undotted(a[1]), a[2]);
    return {};
}

Values get_data(Runtime& rt, const Values& a) {
    const Value m = module_of(rt.global(kStore), arg(a, 0));
    if (!m.is_table() || arg(a, 1).is_nil()) return {Value()};
    return {m.table()->get(undotted(a[1]))};
}

Values get_size(Runtime& rt, const Values& a) {
    const Value m = module_of(rt.global(kStore), arg(a, 0));
    return {Value(m.is_table() ? static_cast<double>(m.table()->size()) : 0.0)};
}

Values load_module(Runtime& rt, const Values& a) {
    const Value& module = arg(a, 0);
    if (module.is_nil() || refuse_reserved(rt, "load_module", module)) return {};
    const Value store = rt.global(kStore);
    const Value g = rt.globals().get(module);
    if (store.is_table() && g.is_table()) rt.set_index(store, module, g);
    return {};
}

Values save_module(Runtime& rt, const Values& a) {
    const Value& module = arg(a, 0);
    const Value store = rt.global(kStore);
    const Value m = store.is_table() && !module.is_nil() ? store.table()->get(module) : Value();
    write_table_to(rt, module, m, arg(a, 1));
    return {};
}

Values clear_module(Runtime& rt, const Values& a) {
    const Value& module = arg(a, 0);
    if (module.is_nil() || refuse_reserved(rt, "clear_module", module)) return {};
    const Value store = rt.global(kStore);
    if (store.is_table()) rt.set_index(store, module, Value());
    return {};
}

Values clear_all(Runtime& rt, const Values&) {
    rt.set_global(kStore, Value());
    return {};
}

Values set_sub_data(Runtime& rt, const Values& a) {
    if (!all_given(a, 5) || refuse_reserved(rt, "set_sub_data", a[0])) return {};
    const Value store = rt.global(kStore);
    if (!store.is_table()) return {};
    // Each level that is not a table is replaced by a new one: the module as set_data does it,
    // then the sub-module and the record.
    const Value module = table_under(rt, store, a[0]);
    const Value sub = module.is_table() ? table_under(rt, module, undotted(a[1])) : Value();
    const Value record = sub.is_table() ? table_under(rt, sub, undotted(a[2])) : Value();
    if (record.is_table()) rt.set_index(record, undotted(a[3]), a[4]);
    return {};
}

Values get_sub_data(Runtime& rt, const Values& a) {
    if (!all_given(a, 4)) return {Value()};
    const Value sub = sub_of(rt.global(kStore), a[0], a[1]);
    if (!sub.is_table()) return {Value()};
    const Value record = sub.table()->get(undotted(a[2]));
    if (!record.is_table()) return {Value()};
    return {record.table()->get(undotted(a[3]))};
}

Values get_sub_size(Runtime& rt, const Values& a) {
    const Value sub = sub_of(rt.global(kStore), arg(a, 0), arg(a, 1));
    return {Value(sub.is_table() ? static_cast<double>(sub.table()->size()) : 0.0)};
}

Values get_sub_id_vector(Runtime& rt, const Values& a) {
    const Value sub = sub_of(rt.global(kStore), arg(a, 0), arg(a, 1));
    std::string out;
    if (sub.is_table()) {
        for (const Value& id : sub.table()->sorted_keys()) {
            if (id.is_number())
                append_number(out, id.number());
            else
                out += plain_text(id);
            out += '|';
        }
    }
    return {Value(out)};
}

Values clear_sub_data(Runtime& rt, const Values& a) {
    if (!all_given(a, 3)) return {};
    const Value sub = sub_of(rt.global(kStore), a[0], a[1]);
    if (sub.is_table()) rt.set_index(sub, undotted(a[2]), Value());
    return {};
}

Values clear_sub_all(Runtime& rt, const Values& a) {
    if (!all_given(a, 2) || refuse_reserved(rt, "clear_sub_all", a[0])) return {};
    const Value m = module_of(rt.global(kStore), a[0]);
    if (m.is_table()) rt.set_index(m, undotted(a[1]), Value());
    return {};
}

Values dispatcher_event(Runtime& rt, const Values& a) {
    const Value store = rt.global(kStore);
    if (!store.is_table()) return {};
    const Value listener = store.table()->get(kListenerField);
    if (!listener.is_table()) return {};
    const Value on_event = listener.table()->get("on_tk_event");
    if (on_event.is_function()) on_event.function()->call(rt, {arg(a, 0)});
    return {};
}

}  // namespace

void game_module_fun(Runtime& rt) {
    Table& t = register_members(rt, kStore, kOperations);
    const Value listener = t.get(kListenerField);
    if (!listener.is_table()) t.set(Value(kListenerField), Value(Table::make()));
    rt.protect(kStore);
}

}  // namespace gamelayer::native
