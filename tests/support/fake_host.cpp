/*
 * Puts a recording layer between a Runtime and the console host, so that tests can read back what
 * the scripts asked of their host. The services of the console host are wrapped: a wrapper notes
 * the call in a FakeHost and also forwards it. Layer joins a Runtime to such a recorder, and its
 * start must run before scripts are exercised. The wrappers hold the FakeHost by reference, so it
 * has to stay in place for as long as the Runtime may call them. The remaining helpers make
 * throwaway content directories and run shell commands, catching their output in a file there.
 */
#include "support/fake_host.hpp"

#include "gamelayer/modules.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>

namespace gamelayer::testing {

// Assigning in place keeps the address that the installed callbacks refer to, so recording goes on
// afterwards. Answers set up in item_sids are reset as well.
void FakeHost::clear() { *this = FakeHost(); }

// The prefix is cut from each match: with "ab", the line "abc" gives "c" and the line "ab" gives
// an empty string.
std::vector<std::string> FakeHost::lines_with(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l.substr(prefix.size()));
    return out;
}

namespace {

// A shallow copy: later changes to the entries of t don't show in it, but nested tables are still
// shared.
TableRef copy_table(const Table& t) {
    TableRef c = Table::make();
    t.for_each([&](const Value& k, const Value& v) { c->set(k, v); });
    return c;
}

}  // namespace

void install_fake_host(Runtime& rt, FakeHost& host) {
    HostServices printing = console_host(rt, [&host](std::string_view line) { host.lines.emplace_back(line); });
    HostServices s;
    s.log_info = [&host, f = printing.log_info](const Values& a) { host.infos.push_back(a); f(a); };
    s.log_error = [&host, f = printing.log_error](const Values& a) { host.errors.push_back(a); f(a); };
    s.add_note = [&host, f = printing.add_note](const Value& text, const Value& type) {
        host.notes.emplace_back(text, type);
        f(text, type);
    };
    s.dispatch = [&host, &rt, f = printing.dispatch](const Value& name) {
        // The event is recorded before it is forwarded, with copies of its tables, because
        // handlers run by f may change them. If a table on the way is absent, the matching
        // reference stays empty.
        RecordedEvent e{plain_text(name), TableRef(), TableRef()};
        const Value store = rt.global("gdtolvik");
        if (store.is_table()) {
            const Value ev = store.table()->get("event");
            const Value sub = ev.is_table() ? ev.table()->get(name) : Value();
            const Value rec = sub.is_table() ? sub.table()->get(1) : Value();
            if (rec.is_table()) e.record = copy_table(*rec.table());
            const Value guide = store.table()->get("guide");
            if (guide.is_table()) e.guide = copy_table(*guide.table());
        }
        host.events.push_back(std::move(e));
        f(name);
    };
    s.send = [&host, f = printing.send](const Values& a) { host.messages.push_back(a); f(a); };
    s.index_forbidden = [&host, f = printing.index_forbidden]() { ++host.forbidden; f(); };
    s.console = [&host, f = printing.console](std::string_view line) { host.console.emplace_back(line); f(line); };
    for (auto& [name, fn] : printing.extra) {
        if (name == "CachePatchCleartext") {
            s.extra.emplace_back(name, [&host, f = fn](Runtime& r, const Values& a) -> Values {
                host.patches.emplace_back(plain_text(arg(a, 0)), plain_text(arg(a, 1)));
                return f(r, a);
            });
        } else if (name == "Items.getItemSID") {
            s.extra.emplace_back(name, [&host, f = fn](Runtime& r, const Values& a) -> Values {
                // Forwarded for its effects only; the result comes from item_sids, and an unknown
                // or non-number id yields no values.
                f(r, a);
                const Value& id = arg(a, 0);
                const auto held = id.is_number() ? host.item_sids.find(id.number()) : host.item_sids.end();
                if (held == host.item_sids.end()) return {};
                return {Value(held->second)};
            });
        } else {
            s.extra.emplace_back(name, fn);
        }
    }
    install(rt, s);
    provide_host_tables(rt);
}

void place_recorders(Runtime& rt, FakeHost& host, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        // The name is copied into the callback, since the view may not live as long as the
        // runtime.
        place(rt, name, [&host, n = std::string(name)](Runtime&, const Values& a) -> Values {
            host.calls.push_back({n, a});
            return {};
        });
    }
}

std::filesystem::path shipped_content() { return GAMELAYER_CONTENT_DIR; }

Layer::Layer(const std::filesystem::path& content, double clock) : clock_value(clock) {
    RuntimeOptions o;
    o.modules = layer_modules();
    o.content_dir = content;
    // Reads clock_value at each call, so changing it moves the runtime's time. The captured this
    // ties the callback to the Layer's address.
    o.clock = [this] { return clock_value; };
    rt = std::make_unique<Runtime>(o);
    install_fake_host(*rt, host);
}

std::unique_ptr<Layer> ShippedSuite::layer;

std::unique_ptr<Layer> start_shipped_layer() {
    auto layer = std::make_unique<Layer>();
    layer->start();
    return layer;
}

Layer& shipped_layer() {
    // Built and started on the first call, then shared, so script state left by one caller is seen
    // by the next.
    static const std::unique_ptr<Layer> layer = start_shipped_layer();
    return *layer;
}

void Layer::start() {
    rt->start();
    rt->call("main_initialize");
}

TempContent::TempContent() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates parallel runs, the counter separates objects within one process,
    // and the random part makes a clash with a leftover directory unlikely.
    dir = std::filesystem::temp_directory_path() /
          ("gamelayer-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
    std::filesystem::create_directories(dir);
}

TempContent::~TempContent() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ec);
}

void TempContent::write(std::string_view module_path, std::string_view text) const {
    // The path may have folders: "a/b" becomes a/b.tbl under dir, with the folder a created first.
    const std::filesystem::path file = dir / (std::string(module_path) + ".tbl");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace {

// One word for the shell, taken literally.
std::string shell_word(std::string_view text) {
    std::string quoted = "'";
    // A single quote can't stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::pair<int, std::string> run_in_repository(const std::string& command) {
    TempContent tmp;
    const std::filesystem::path out_file = tmp.dir / "stdout.txt";
    // The command goes in unquoted so that it can use shell syntax, and the parentheses make the
    // redirection cover all of it, not just its last part.
    const std::string cmd = "cd " + shell_word(shipped_content().parent_path().string()) + " && ( " + command +
                            " ) > " + shell_word(out_file.string()) + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out_file)};
}

std::pair<int, std::string> run_executable(const std::vector<std::string>& args, const std::string& input,
                                           const ExecutableStart& start) {
    TempContent tmp;
    const std::filesystem::path in_file = tmp.dir / "stdin.txt";
    const std::filesystem::path out_file = tmp.dir / "stdout.txt";
    {
        // The inner block closes the stream, so the input is fully written before the shell opens
        // the file.
        std::ofstream in(in_file, std::ios::binary);
        in << input;
    }
    std::string cmd;
    if (!start.working_dir.empty()) cmd += "cd " + shell_word(start.working_dir.string()) + " && ";
    // The variable is either set or removed explicitly, so a value in the test's own environment
    // never reaches the executable.
    cmd += start.content_variable ? "env GAMELAYER_CONTENT=" + shell_word(*start.content_variable)
                                  : std::string("env -u GAMELAYER_CONTENT");
    cmd += " " + shell_word(GAMELAYER_EXECUTABLE);
    for (const std::string& a : args) cmd += " " + shell_word(a);
    cmd += " < " + shell_word(in_file.string()) + " > " + shell_word(out_file.string()) + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream out(out_file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // Gives -1 in place of an exit code when the shell did not end normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

}  // namespace gamelayer::testing
