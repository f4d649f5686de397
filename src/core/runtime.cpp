// The runtime: global registry, module loader, guarded access, call by name, services.
#include "gamelayer/runtime.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

#include "reader/mapped_file.hpp"
#include "reader/module_text.hpp"

namespace gamelayer {

// The names called last by name, each resolved: a direct-mapped table keyed by the name's hash.
struct Runtime::CallCache {
    // Must stay a power of two, because call() picks a slot by masking the hash with kSlots - 1.
    static constexpr std::size_t kSlots = 64;
    Resolved slots[kSlots];
};

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), globals_(Table::make()), call_cache_(std::make_unique<CallCache>()) {}

Runtime::~Runtime() {
    call_cache_.reset();  // the functions it keeps alive go before the registry
    // Dropping the registry frees every table that only it held; tables that hold each other in
    // cycles are freed by the collector.
    globals_ = TableRef();
    // Has to come after the registry is dropped, as tables still reachable from it would not count
    // as garbage.
    collect_cycles();
}

// A value under this name that is not a table is replaced by a new empty one. The reference is
// good only while something, normally the registry, still holds the table.
Table& Runtime::global_table(std::string_view name) {
    Value v = globals_->get(name);
    if (!v.is_table()) {
        v = Value(Table::make());
        globals_->set(Value(name), v);
    }
    return *v.table();
}

// A container that is not a table raises an Error, prefixed with where if given: "x: attempt to
// index a nil value".
Value Runtime::index(const Value& container, const Value& key, std::string_view where) {
    Table* t = container.table();
    if (!t) {
        std::string msg = std::string("attempt to index a ") + type_name(container.type()) + " value";
        throw Error(where.empty() ? msg : std::string(where) + ": " + msg);
    }
    Value v = t->get(key);
    // Only a miss in a guarded table is reported. The caller still gets nil afterwards, unless
    // console or index_forbidden raises an Error.
    if (v.is_nil() && t->guarded()) {
        console("###try to access index: \t" + plain_text(key));
        call("index_forbidden");
    }
    return v;
}

void Runtime::set_index(const Value& container, const Value& key, Value v, std::string_view where) {
    Table* t = container.table();
    if (!t) {
        std::string msg = std::string("attempt to index a ") + type_name(container.type()) + " value";
        throw Error(where.empty() ? msg : std::string(where) + ": " + msg);
    }
    // The guard stops new keys only; a key already present can still be given another value.
    if (t->guarded() && !t->has(key)) {
        console("###try to add new index: \t" + plain_text(key));
        call("index_forbidden");
        // The value is dropped even when index_forbidden returns normally.
        return;
    }
    t->set(key, std::move(v));
}

// Accepts segments of ASCII letters, digits, '_' and '-' joined by single slashes. "script/main"
// passes; "/a", "a//b", "a/" and "../a" fail. As dots are refused, the path given to module_file
// has no ".." and no extension of its own.
bool Runtime::valid_module_path(std::string_view path) noexcept {
    if (path.empty()) return false;
    // True once the current segment has a character, which is how an empty segment is noticed at a
    // slash or at the end.
    bool word = false;
    for (char c : path) {
        if (c == '/') {
            if (!word) return false;
            word = false;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
        word = true;
    }
    return word;
}

// Does no checking itself; load, reload and module_exists validate the path before it gets here.
std::filesystem::path Runtime::module_file(std::string_view path) const {
    return options_.content_dir / (std::string(path) + ".tbl");
}

bool Runtime::module_exists(std::string_view path) const {
    if (!valid_module_path(path)) return false;
    std::error_code ec;
    // With the error_code overload, a file system failure counts as no file instead of throwing.
    return native_module(path) != nullptr || std::filesystem::is_regular_file(module_file(path), ec);
}

void Runtime::load(std::string_view path) {
    if (!valid_module_path(path)) throw Error("invalid module path \"" + std::string(path) + "\"");
    // A module runs once however many others require it. run_module records it only on success, so
    // a failed one is tried again by the next load.
    if (loaded(path)) return;
    run_module(path);
}

void Runtime::reload(std::string_view path) {
    if (!valid_module_path(path)) throw Error("invalid module path \"" + std::string(path) + "\"");
    // Without this, load would find the module loaded and return at once. If the new run fails,
    // the module stays unloaded.
    mark_unloaded(path);
    load(path);
}

void Runtime::run_module(std::string_view path) {
    // running_ is the chain of modules being run, outermost first. If a requires b and b requires
    // a, the second request for a finds it here and fails instead of recursing without end.
    for (const std::string& p : running_)
        if (p == path) throw Error("module \"" + std::string(path) + "\" requires itself");
    if (running_.size() >= kMaxRequireDepth)
        throw Error("module \"" + std::string(path) + "\" not loaded: the chain of requires started by \"" + running_.front() +
                    "\" is deeper than " + std::to_string(kMaxRequireDepth) + " modules");
    const std::filesystem::path file = module_file(path);
    const NativeModule* native = native_module(path);
    // The file is opened and read once; only one that cannot be opened is looked up again, as it
    // may be there all the same (unreadable: reading it fails below).
    MappedFile read(file);
    std::error_code ec;
    // A path that opens but is not a regular file counts as having no file, so a native part alone
    // can still satisfy the module.
    const bool has_file = read.opened() ? read.regular() : std::filesystem::is_regular_file(file, ec);
    if (!has_file && !native)
        throw Error("module \"" + std::string(path) + "\" not found: no file " + file.string() + " and no native part");
    running_.emplace_back(path);
    try {
        // The text runs before the native part, which can therefore build on what the text
        // defined. A module may have either or both.
        if (has_file) run_module_file(*this, read, file.string());
        if (native) native->run(*this);
    } catch (const std::bad_alloc&) {
        running_.pop_back();
        throw Error("module \"" + std::string(path) + "\": out of memory");
    } catch (...) {
        // The entry must go on failure too, or a later load of this module would be refused as
        // requiring itself.
        running_.pop_back();
        throw;
    }
    running_.pop_back();
    // Reached only when both parts finished. Globals set before a failure are not rolled back.
    loaded_.insert(std::string(path));
}

void Runtime::start() { load("script/main"); }

// The name is remembered even if no table is there yet, but only a table present now is locked.
// Calling it again after the global was replaced locks the new table without adding the name
// twice.
void Runtime::protect(std::string_view global_name) {
    const Value name(global_name);
    if (!is_protected(name)) protected_.push_back(name);
    if (Table* t = globals_->get(name).table()) t->set_locked(true);
}

bool Runtime::is_protected(const Value& global_name) const noexcept {
    for (const Value& p : protected_)
        if (p == global_name) return true;
    return false;
}

Runtime::ReloadScope::ReloadScope(Runtime& rt, std::string_view what) : rt_(rt) {
    // Thrown before the flag is touched. A constructor that throws gets no destructor call, so a
    // refused scope cannot end the one already running.
    if (rt.reloading_) throw Error(std::string(what) + ": refused, a start-up or reload is running");
    rt.reloading_ = true;
}

Values Function::call(Runtime& rt, const Values& args) const {
    // Checked before the counter is raised, so a refused call has nothing to undo.
    if (rt.call_depth_ >= Runtime::kMaxCallDepth)
        throw Error("call of \"" + name_ + "\": calls nested deeper than " + std::to_string(Runtime::kMaxCallDepth));
    // The destructor lowers the counter on return and on exception alike; otherwise each failed
    // call would use up depth for good.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(rt.call_depth_);
    return fn_(rt, args);
}

// For "log.info", takes "log" from the registry and then "info" from that table. A step through
// something that is not a table gives nil. It reads with get, so a miss in a guarded table is not
// reported as in index.
Value Runtime::lookup(std::string_view dotted_name) const {
    std::size_t dot = dotted_name.find('.');
    Value v = globals_->get(dotted_name.substr(0, dot));
    while (dot != std::string_view::npos) {
        if (!v.is_table()) return Value();
        const std::size_t start = dot + 1;
        dot = dotted_name.find('.', start);
        v = v.table()->get(dotted_name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    }
    return v;
}

// Running out of memory in a call is an Error naming the call; inside a module text the statement's
// place is named first.
Values Runtime::call(std::string_view dotted_name, const Values& args) {
    Resolved& slot = call_cache_->slots[String::hash_bytes(dotted_name) & (CallCache::kSlots - 1)];
    // Different names can share a slot, so the name is compared as well as the hash. A collision
    // costs only a new resolve.
    if (slot.name_ != dotted_name || !current(slot)) {
        slot = resolve(dotted_name);
        if (!slot.function_) {
            // The type is kept for the message before the slot is emptied, so the cache retains no
            // failed lookup.
            const Type type = slot.type_;
            slot = Resolved();
            throw Error("call of \"" + std::string(dotted_name) + "\": not a function (" + type_name(type) + ")");
        }
    }
    // The slot may be taken by another name during the call: the function is held here.
    const FunctionRef fn = slot.function_;
    try {
        return fn->call(*this, args);
    } catch (const std::bad_alloc&) {
        throw Error("call of \"" + std::string(dotted_name) + "\": out of memory");
    }
}

// Walks the name like lookup but records each step, so that current can later check the path
// without searching again. "log.info" leaves two steps, the registry's entry for log and that
// table's entry for info. A null function_ means no function was found.
Runtime::Resolved Runtime::resolve(std::string_view dotted_name) const {
    Resolved r;
    r.name_ = std::string(dotted_name);
    const Table* t = globals_.get();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = dotted_name.find('.', start);
        const std::string_view step =
            dotted_name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const std::size_t at = t->position(step);
        if (at == Table::npos) return r;
        const Value v = t->get(step);
        // Position, key and value bits together identify the entry; a change in any of them makes
        // the handle stale.
        r.steps_.push_back(Resolved::Step{t, at, t->key_at(at), v.bits()});
        if (dot == std::string_view::npos) {
            r.type_ = v.type();
            if (v.is_function()) r.function_ = FunctionRef(v.function());
            return r;
        }
        if (!v.is_table()) return r;
        t = v.table();
        start = dot + 1;
    }
}

bool Runtime::current(const Resolved& handle) const noexcept {
    // A handle without a function is never current, so a function defined later is found at the
    // next call.
    if (!handle.function_ || handle.steps_.empty() || handle.steps_.front().table != globals_.get()) return false;
    // From the registry down: a table is looked into only after its holder was found to still hold it.
    for (const Resolved::Step& s : handle.steps_)
        if (!s.table->holds_at(s.position, s.key, s.value_bits)) return false;
    return true;
}

// For a handle the caller keeps, which saves hashing and comparing the name. It is resolved again
// only when an entry on its path has changed.
Values Runtime::call(Resolved& handle, const Values& args) {
    if (!current(handle)) handle = resolve(handle.name_);
    if (!handle.function_)
        throw Error("call of \"" + handle.name_ + "\": not a function (" + type_name(handle.type_) + ")");
    try {
        return handle.function_->call(*this, args);
    } catch (const std::bad_alloc&) {
        throw Error("call of \"" + handle.name_ + "\": out of memory");
    }
}

Values Runtime::call_value(const Value& fn, const Values& args, std::string_view what) {
    // A lambda, so the text is built only when there is an error to report.
    const auto named = [what] { return what.empty() ? std::string("a value") : "\"" + std::string(what) + "\""; };
    if (!fn.is_function()) throw Error("call of " + named() + ": not a function (" + type_name(fn.type()) + ")");
    try {
        return fn.function()->call(*this, args);
    } catch (const std::bad_alloc&) {
        throw Error("call of " + named() + ": out of memory");
    }
}

void Runtime::log_info(const Values& args) {
    // Looked up at each use, so a replaced log.info takes effect at once. The call goes through
    // Function::call and counts towards the depth limit.
    const Value fn = lookup("log.info");
    if (!fn.is_function()) throw Error("host service log.info is not provided");
    fn.function()->call(*this, args);
}

void Runtime::log_error(const Values& args) {
    const Value fn = lookup("log.error");
    if (!fn.is_function()) throw Error("host service log.error is not provided");
    fn.function()->call(*this, args);
}

void Runtime::console(std::string_view line) {
    // index and set_index report through here, so without a console a forbidden access raises this
    // Error and index_forbidden is not called.
    if (!console_) throw Error("host service console is not provided");
    console_(line);
}

double Runtime::now() {
    if (options_.clock) return options_.clock();
    // The fallback has whole seconds only; a clock from the options may be finer.
    return static_cast<double>(std::time(nullptr));
}

double Runtime::random() {
    if (options_.random) return options_.random();
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

// Both ends can be drawn. For 1 to 6, span is 6, and a random value of 0.5 gives floor(3.0), so
// the result is 4.
std::int64_t Runtime::random_int(std::int64_t lo, std::int64_t hi) {
    if (hi < lo) throw Error("random: interval is empty");
    const double span = static_cast<double>(hi - lo) + 1.0;
    auto r = static_cast<std::int64_t>(std::floor(random() * span));
    // Covers a random source that returns exactly 1.0: in the 1 to 6 case r would be 6 and the
    // result 7, so r is cut to 5.
    if (r > hi - lo) r = hi - lo;
    return lo + r;
}

void Runtime::seed(std::uint64_t s) {
    // The seed and random options are tested separately. With random supplied but not seed, only
    // rng_ is seeded, and random() does not draw from it.
    if (options_.seed)
        options_.seed(s);
    else
        rng_.seed(s);
}

// The first entry with the path wins. The pointer leads into options_.modules and lasts only while
// that list is unchanged.
const NativeModule* Runtime::native_module(std::string_view path) const noexcept {
    for (const NativeModule& m : options_.modules)
        if (m.path == path) return &m;
    return nullptr;
}

FunctionRef make_function(std::string name, NativeFn fn) { return Function::make(std::move(name), std::move(fn)); }

void define_function(Runtime& rt, std::string_view name, NativeFn fn) {
    rt.set_global(name, Value(make_function(std::string(name), std::move(fn))));
}

// table_name only builds the function's own name, such as "log.info", which its depth error shows;
// the key stored in the table is the bare name.
void define_member(Table& table, std::string_view table_name, std::string_view name, NativeFn fn) {
    table.set(Value(name), Value(make_function(std::string(table_name) + "." + std::string(name), std::move(fn))));
}

}  // namespace gamelayer
