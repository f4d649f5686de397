// Fuzz target: every function the started layer defines, called with arbitrary arguments, ends in
// results or a clear Error — never a crash or a sanitizer report.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/console_host.hpp"
#include "fuzz_input.hpp"
#include "gamelayer/modules.hpp"
#include "gamelayer/host.hpp"

using namespace gamelayer;

namespace {

using fuzz::Input;

// Functions that are not queries: start-up, reload and the store's file writers.
bool skipped(const std::string& name) {
    // The first three must match the whole name. The others match anywhere in it, so they also
    // catch a function listed under its table, such as gdtolvik.save_module, which would otherwise
    // write to a path made from fuzz input.
    return name == "main_initialize" || name == "reload_client_data" || name == "reload_script_data" ||
           name.find("write_table") != std::string::npos || name.find("save_module") != std::string::npos ||
           name.find("clear_all") != std::string::npos;
}

// The started layer with the list of functions an input can pick from. The list is gathered once,
// after main_initialize, so functions that later calls define are not added. rt is declared before
// functions, so it is built first and would be destroyed last.
struct Started {
    Runtime rt{[] {
        RuntimeOptions o;
        o.modules = layer_modules();
        o.content_dir = GAMELAYER_CONTENT_DIR;
        // A fixed time keeps results that depend on the clock the same when an input is replayed.
        o.clock = [] { return 1700000000.0; };
        return o;
    }()};
    std::vector<std::pair<std::string, Value>> functions;
    Started() {
        install(rt, console_host(rt, [](std::string_view) {}));
        provide_host_tables(rt);
        rt.start();
        rt.call("main_initialize");
        // Global functions and the functions one table deep (gdtolvik.get_data, text.get, ...).
        rt.globals().for_each([&](const Value& k, const Value& v) {
            if (!k.is_text()) return;
            if (v.is_function() && !skipped(k.str())) functions.emplace_back(k.str(), v);
            if (const Table* t = v.table())
                t->for_each([&](const Value& mk, const Value& mv) {
                    // Keys inside a table need not be texts, so plain_text turns them into the
                    // second part of the name.
                    const std::string name = k.str() + "." + plain_text(mk);
                    if (mv.is_function() && !skipped(name)) functions.emplace_back(name, mv);
                });
        });
    }
};

// Builds one value from the input: one byte picks the kind, and further bytes pick or fill the
// content. Bytes 2 and 7, for example, give numbers[7], which is 101. Used-up input reads as 0,
// which gives nil, so a short input still ends properly.
Value make_value(Input& in, int depth) {
    static const double numbers[] = {0, -0.0, 1, 2, 3, -1, 10, 101, 1000, 10007, 99999999999999.0, 1e15, 0.5, -7.25,
                                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                     std::nan(""), 1e308, 60001, 70000};
    static const char* const texts[] = {"", "a.b", "event", "hero", "msg_finish", "1", "10007", "value_1", "{@0}",
                                        "%d%s", "..", "/etc/passwd", "\xff\xfe", "layout_chat", "chat", "name"};
    switch (in.byte() % 6) {
        case 0: return Value();
        case 1: return Value((in.byte() & 1) != 0);
        case 2: return Value(numbers[in.byte() % (sizeof numbers / sizeof numbers[0])]);
        case 3: return Value(texts[in.byte() % (sizeof texts / sizeof texts[0])]);
        case 4: {
            std::string s;
            for (int i = in.byte() % 12; i > 0; --i) s += static_cast<char>(in.byte());
            return Value(s);
        }
        default: {
            TableRef t = Table::make();
            // Tables at depth 0 to 2 get up to three entries and one at depth 3 stays empty, which
            // bounds the recursion.
            if (depth < 3)
                for (int i = in.byte() % 4; i > 0; --i) {
                    Value k = make_value(in, depth + 1);
                    // Nil and NaN are not used as keys. The entry is dropped before its value is
                    // read, so the table can end up with fewer entries than the count.
                    if (k.is_nil() || (k.is_number() && std::isnan(k.number()))) continue;
                    t->set(k, make_value(in, depth + 1));
                }
            return Value(t);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept, so changes made by one call remain for later inputs.
    static Started* started = new Started();
    Input in{data, size};
    // An empty list would make the remainder below a division by zero.
    if (started->functions.empty()) return 0;
    // Two bytes reach up to 65535, as one byte could not pick a function past index 255.
    const std::size_t pick = (static_cast<std::size_t>(in.byte()) << 8 | in.byte()) % started->functions.size();
    Values args;
    for (int i = in.byte() % 7; i > 0; --i) args.push_back(make_value(in, 0));
    // Error is the accepted way for a call to fail; an exception of another type leaves this
    // function and counts as a finding.
    try {
        started->functions[pick].second.function()->call(started->rt, args);
    } catch (const Error&) {
    }
    return 0;
}
