// A recording fake host: keeps every log line, note, event (with a copy of its record), message and
// console line, and offers a started layer over a content folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console_host.hpp"
#include "support/files.hpp"
#include "gamelayer/host.hpp"
#include "gamelayer/runtime.hpp"

namespace gamelayer {
// Test failure messages show values in their literal form.
inline void PrintTo(const Value& v, std::ostream* os) { *os << literal_text(v); }
}  // namespace gamelayer

namespace gamelayer::testing {

struct RecordedEvent {
    std::string name;
    TableRef record;  // a copy of the store record of the event during the dispatch (may be null)
    TableRef guide;   // a copy of store module "guide" (the guide's overlay) during the dispatch (may be null)
};

// A call of a host function placed by place_recorders: its dotted name and its arguments as received.
struct RecordedCall {
    std::string name;
    Values args;
};

struct FakeHost {
    std::vector<Values> infos;
    std::vector<Values> errors;
    std::vector<std::pair<Value, Value>> notes;  // text, type
    std::vector<RecordedEvent> events;
    std::vector<Values> messages;                // send arguments as received
    std::vector<std::string> console;
    int forbidden = 0;
    std::vector<std::pair<std::string, std::string>> patches;  // CachePatchCleartext(id, text), in order
    std::vector<RecordedCall> calls;                            // calls of place_recorders' functions, in order
    // The player's items for Items.getItemSID: instance id -> static id (an instance not here answers
    // nothing). clear() empties it too.
    std::map<double, double> item_sids;
    // Every call in the console host's line form, in order ("info: ...", "note 1: ...", ...).
    std::vector<std::string> lines;

    void clear();
    // Lines of one kind ("info: ", "error: ", ...), prefix removed.
    std::vector<std::string> lines_with(std::string_view prefix) const;
};

// Installs recording services into `rt` (and the host tables ItemProp and Opcode).
void install_fake_host(Runtime& rt, FakeHost& host);

// Places a recording function at each dotted name (host setters such as "minimap.setMapInfo"): every
// call is kept in host.calls, in order, and returns nothing.
void place_recorders(Runtime& rt, FakeHost& host, std::initializer_list<std::string_view> names);

// The shipped content folder.
std::filesystem::path shipped_content();

// A runtime with a fake host installed, over a content folder, with the clock pinned (default 1000000).
struct Layer {
    explicit Layer(const std::filesystem::path& content = shipped_content(), double clock = 1000000);
    FakeHost host;
    std::unique_ptr<Runtime> rt;
    double clock_value;
    // rt->start() and main_initialize().
    void start();
    Values call(std::string_view name, const Values& args = {}) { return rt->call(name, args); }
    Value get(std::string_view dotted) const { return rt->lookup(dotted); }
};

// A layer started over the shipped content (start() done).
std::unique_ptr<Layer> start_shipped_layer();
// One layer over the shipped content for the whole test program, for tests that only read it.
Layer& shipped_layer();

// A suite whose tests share one layer started over the shipped content, made anew for the suite.
class ShippedSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { layer = start_shipped_layer(); }
    static void TearDownTestSuite() { layer.reset(); }
    static Value g(std::string_view name) { return layer->rt->global(name); }
    static std::unique_ptr<Layer> layer;
};

// A temporary content folder for tests that write their own module files.
struct TempContent {
    TempContent();
    ~TempContent();
    std::filesystem::path dir;
    void write(std::string_view module_path, std::string_view text) const;  // writes <dir>/<path>.tbl
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;
};

// The value at a path of keys below `root`, or nothing where a step is missing or not a table.
inline Value at(const Value& root, std::initializer_list<Value> path) {
    Value v = root;
    for (const Value& k : path) {
        if (!v.is_table()) return Value();
        v = v.table()->get(k);
    }
    return v;
}

// The length (first border) of a table, or 0 for any other value.
inline std::size_t length(const Value& v) { return v.is_table() ? v.table()->length() : 0; }

// Where the executable starts: by default in the test's working folder, with GAMELAYER_CONTENT naming
// the shipped content folder.
struct ExecutableStart {
    std::filesystem::path working_dir;                                   // empty: the test's own
    std::optional<std::string> content_variable = shipped_content().string();  // nothing: unset
};

// Runs a shell command line in the repository's top folder (the parent of the shipped content folder);
// returns (exit status, standard output and error). Developer tools' checks run this way.
std::pair<int, std::string> run_in_repository(const std::string& command);

// Runs the gamelayer executable with arguments and the given standard input; returns (exit status, output).
std::pair<int, std::string> run_executable(const std::vector<std::string>& args, const std::string& input = "",
                                           const ExecutableStart& start = {});

}  // namespace gamelayer::testing
