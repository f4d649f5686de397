// The runtime: the global registry, the module loader, start-up, reload and call by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamelayer/value.hpp"

namespace gamelayer {

class Runtime;

// The native part of a module: run after the module's data file, under the module's path.
struct NativeModule {
    std::string_view path;
    void (*run)(Runtime&);
};

struct RuntimeOptions {
    // The native parts the loader may run, by module path. A host of the whole layer passes
    // gamelayer::layer_modules() (gamelayer/modules.hpp); without it only data files load.
    std::span<const NativeModule> modules;
    // Folder holding the module files (<content_dir>/<module path>.tbl).
    std::filesystem::path content_dir = "content";
    // Calendar time in seconds. Default: the system clock.
    std::function<double()> clock;
    // Uniform random number in [0, 1). Default: a Mersenne twister seeded by `seed`.
    std::function<double()> random;
    // Seeds the random generator. Default: seeds the built-in generator.
    std::function<void(std::uint64_t)> seed;
    // The device's time zone, as seconds east of UTC (Vietnam: 25200), for the functions that turn a
    // calendar date and wall-clock time into a moment. Default: the system's local time zone.
    std::optional<int> utc_offset;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeOptions& options() const noexcept { return options_; }
    const std::filesystem::path& content_dir() const noexcept { return options_.content_dir; }

    // Global registry.
    Table& globals() noexcept { return *globals_; }
    Value global(std::string_view name) const { return globals_->get(name); }
    void set_global(std::string_view name, Value v) { globals_->set(Value(name), std::move(v)); }
    // The table under a global name, created (empty) when the global is not a table.
    Table& global_table(std::string_view name);

    // Reads and writes that respect the guard of guarded tables (console line + index_forbidden()).
    // Indexing something that is not a table is an Error naming `where`.
    Value index(const Value& container, const Value& key, std::string_view where = {});
    void set_index(const Value& container, const Value& key, Value v, std::string_view where = {});

    // Modules. A path is words of letters, digits, "_" and "-" joined by "/".
    static bool valid_module_path(std::string_view path) noexcept;
    // Runs the module unless it is marked loaded; marks it loaded after it ran without error.
    void load(std::string_view path);
    // Marks the path as not loaded and loads it again.
    void reload(std::string_view path);
    bool loaded(std::string_view path) const { return loaded_.count(std::string(path)) != 0; }
    void mark_unloaded(std::string_view path) { loaded_.erase(std::string(path)); }
    // Whether a module exists under this path (a data file, a native part or both).
    bool module_exists(std::string_view path) const;
    std::filesystem::path module_file(std::string_view path) const;

    // Names that module texts may not assign: the host's services, the entry points of start-up and
    // reload, the store. A table under such a name is locked (module texts may not write into it
    // either); call again after the name gets a new table. An assignment "Name = init_table_safely(Name)"
    // that keeps the table there stays allowed.
    void protect(std::string_view global_name);
    bool is_protected(const Value& global_name) const noexcept;

    // Nesting limits: calls (through Function::call) and modules requiring modules.
    static constexpr int kMaxCallDepth = 200;
    static constexpr std::size_t kMaxRequireDepth = 64;

    // Marks a start-up or reload as running for its lifetime; starting another meanwhile is an Error
    // naming `what`.
    class ReloadScope {
    public:
        ReloadScope(Runtime& rt, std::string_view what);
        ~ReloadScope() { rt_.reloading_ = false; }
        ReloadScope(const ReloadScope&) = delete;
        ReloadScope& operator=(const ReloadScope&) = delete;

    private:
        Runtime& rt_;
    };

    // Runs the start-up module "script/main" (defines the lists and entry points). The host then
    // calls main_initialize.
    void start();

    // Calls the function at a global name; a dotted name reaches a member ("text.get", "gdtolvik.set_data").
    // The names called last are kept resolved (see Resolved below), so a name called again is found
    // without searching the registry while nothing on its way changed.
    Values call(std::string_view dotted_name, const Values& args = {});

    // A function a host calls often, resolved once by its dotted name. The handle remembers where
    // each step of the name was found (the entry of each table on the way) and the function found;
    // a call checks, step by step from the registry down, that every entry still holds the same key
    // and the same value, without hashing or comparing any text. When something on the way changed
    // (a reload replaced the function or its table, a module assigned the name, the table grew or
    // was compacted) the call resolves the name again first, so a handle stays valid across reloads
    // and always calls what call(name) would call. current() tells whether the next call will
    // resolve again. A handle keeps the function and the keys alive, never the tables (a table is
    // looked into only after the entry above it was found to still hold it); used with another
    // runtime than the one that resolved it, it is resolved again there.
    class Resolved {
    public:
        Resolved() = default;
        const std::string& name() const noexcept { return name_; }
        // Whether the name gave a function when it was last resolved.
        bool found() const noexcept { return static_cast<bool>(function_); }

    private:
        friend class Runtime;
        struct Step {
            const Table* table;  // where the key was found (the registry first)
            std::size_t position;
            Value key;                // the entry's own key object
            std::uint64_t value_bits; // what the entry held (the next table, the function last), not held
        };
        std::string name_;
        std::vector<Step> steps_;
        FunctionRef function_;
        Type type_ = Type::Nil;  // what the name gave when last resolved, for the error of a call
    };
    // Resolves a dotted name now. A name that gives no function is no error here: calling the handle
    // is the same Error as call(name) while it gives none.
    Resolved resolve(std::string_view dotted_name) const;
    // Whether the handle's function is still the one at its name in this runtime.
    bool current(const Resolved& handle) const noexcept;
    // Calls the handle's function, resolving the name again first when it is not current.
    Values call(Resolved& handle, const Values& args = {});
    Values call_value(const Value& fn, const Values& args, std::string_view what = {});
    // The value at a dotted name, or nothing when a step is missing.
    Value lookup(std::string_view dotted_name) const;

    // Services the layer uses. Each reaches the host through the registry.
    void log_info(const Values& args);
    void log_error(const Values& args);
    void console(std::string_view line);
    void set_console(std::function<void(std::string_view)> sink) { console_ = std::move(sink); }

    // Clock and random generator.
    double now();
    double random();                                     // [0, 1)
    std::int64_t random_int(std::int64_t lo, std::int64_t hi);  // lo..hi, both included
    void seed(std::uint64_t s);

private:
    void run_module(std::string_view path);
    const NativeModule* native_module(std::string_view path) const noexcept;

    RuntimeOptions options_;
    TableRef globals_;
    std::set<std::string, std::less<>> loaded_;
    std::vector<std::string> running_;  // modules being run now, to refuse one that requires itself
    std::vector<Value> protected_;      // the protected global names (pooled texts: compared by identity)
    struct CallCache;
    std::unique_ptr<CallCache> call_cache_;  // the names called last, resolved
    int call_depth_ = 0;
    bool reloading_ = false;
    friend class Function;
    std::function<void(std::string_view)> console_;
    std::mt19937_64 rng_;
};

// Helpers for native parts: define a global function, or a member function of a table.
FunctionRef make_function(std::string name, NativeFn fn);
void define_function(Runtime& rt, std::string_view name, NativeFn fn);
void define_member(Table& table, std::string_view table_name, std::string_view name, NativeFn fn);

}  // namespace gamelayer
