// Module texts that try to take over the layer or wear it out: assignments to the host's services and
// the entry points, long require chains, files cut short while they are read, deep statement chains.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <pthread.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "reader/mapped_file.hpp"
#include "reader/module_text.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The content directory is declared before the layer, so it is destroyed after it. SetUp starts
// the runtime first and then loads just the two modules these tests use.
struct StartedLayer : ::testing::Test {
    TempContent content;
    std::unique_ptr<Layer> layer;
    void SetUp() override {
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->start();
        layer->rt->load("script/game_module_fun");
        layer->rt->load("data/text");
    }
    // Gives the error's message, or an empty text when the whole module text ran. Only Error is
    // caught; another exception fails the test. The name "t.tbl" is what positions in the messages
    // begin with.
    std::string run(std::string_view text) {
        try {
            run_module_text(*layer->rt, text, "t.tbl");
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
};

// Runs `f` on a thread with a stack of `bytes`, as a host's worker thread may have.
void on_small_stack(std::size_t bytes, const std::function<void()>& f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    // The thread gets a heap copy of the function and deletes it after the call. The lambda below
    // captures nothing, which lets it convert to the plain function pointer pthread_create takes.
    auto* arg = new std::function<void()>(f);
    const auto body = [](void* p) -> void* {
        auto* fn = static_cast<std::function<void()>*>(p);
        (*fn)();
        delete fn;
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, arg), 0);
    // Waiting here keeps the caller's locals, which the function may hold by reference, alive
    // until it is done, and makes its results ready to read on return.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Modules c/m0 .. c/m<count-1>, each requiring the next.
void write_chain(const TempContent& content, std::size_t count) {
    // With a count of 3, c/m0 requires c/m1, c/m1 requires c/m2, and c/m2 only sets chain_2. The
    // require stands on the first line, so a module's own assignment runs after those of the
    // modules below it.
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = "chain_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
        if (i + 1 < count) text = "require \"c/m" + std::to_string(i + 1) + "\"\n" + text;
        content.write("c/m" + std::to_string(i), text);
    }
}

}  // namespace

TEST_F(StartedLayer, ContentMayNotReplaceServicesEntryPointsOrTheStore) {
    const char* const refused[] = {
        "log.error = text.get",
        "log.info = reload_client_data",
        "log = {}",
        "tknotification.addNote = 1",
        "TKEvtDispatcher = nil",
        "TKMsgHandler.send = log.info",
        "index_forbidden = 0",
        "main_initialize = 1",
        "reload_client_data = {}",
        "reload_script_data = init_table_safely(reload_script_data)",
        "init_table_safely = 5",
        "disableTableNewIndexing = false",
        "gdtolvik = {}",
        "gdtolvik.set_data = 1",
        "gdtolvik[\"get_data\"] = 1",
        "alias = log\nalias.error = 1",
        "alias = gdtolvik\nalias.load_module = 1",
    };
    const Value error_before = layer->get("log.error");
    const Value store_before = layer->rt->global("gdtolvik");
    // The two alias texts reach the tables through a new name, so the refusal has to follow the
    // table and not the word written in the text.
    for (const char* text : refused) {
        const std::string message = run(text);
        EXPECT_NE(message.find("a module text may not assign"), std::string::npos) << text << "\n" << message;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the text's name.
        EXPECT_EQ(message.rfind("t.tbl:", 0), 0u) << message;
    }
    EXPECT_EQ(run("log.error = 1"), "t.tbl:1:5: a module text may not assign field 'error' of global 'log': the host's "
                                    "services, the entry points and the store are not content's to replace");
    EXPECT_TRUE(layer->get("log.error").same_bits(error_before));
    EXPECT_TRUE(layer->rt->global("gdtolvik").same_bits(store_before));
    EXPECT_TRUE(layer->get("gdtolvik.set_data").is_function());
    EXPECT_TRUE(layer->get("main_initialize").is_function());
    // A missing text still logs one line and ends.
    layer->host.clear();
    EXPECT_EQ(run("x = text.get(\"no_such_key\")"), "");
    EXPECT_EQ(layer->host.errors.size(), 1u);
    // Keeping a protected table, store modules and every other name stay allowed.
    EXPECT_EQ(run("tknotification = init_table_safely(tknotification)\n"
                  "gdtolvik = init_table_safely(gdtolvik)\n"
                  "gdtolvik_x = 1\nmine = {log = 1}\nmine.gdtolvik = 2\n"),
              "");
    // The store module "m" is made through the host-side call; the text may then change a field
    // inside it, though it may not assign to the store itself.
    layer->call("gdtolvik.set_data", {"m", "k", 1});
    EXPECT_EQ(run("gdtolvik.m.k = 2"), "");
    EXPECT_EQ(layer->call("gdtolvik.get_data", {"m", "k"}).at(0).number(), 2);
}

TEST_F(StartedLayer, ALongRequireChainIsAnErrorNamingItsHead) {
    // Far past the limit: c/m0 to c/m63 make 64 modules, and the require of c/m64 on the first
    // line of c/m63 is the one refused.
    write_chain(content, 250);
    const std::string message = run("require \"c/m0\"");
    EXPECT_NE(message.find("the chain of requires started by \"c/m0\" is deeper than 64 modules"), std::string::npos) << message;
    EXPECT_NE(message.find("c/m63.tbl:1:1: require \"c/m64\""), std::string::npos) << message;
    // The error passes up through the whole chain, so its head does not count as loaded. chain_63
    // stays nil because its assignment comes after the failing require.
    EXPECT_FALSE(layer->rt->loaded("c/m0"));
    EXPECT_TRUE(layer->rt->global("chain_63").is_nil());
}

TEST_F(StartedLayer, ARequireChainAtTheLimitRunsOnASmallThreadStack) {
    write_chain(content, Runtime::kMaxRequireDepth);
    // This start value differs from the empty text of success, so a function that never ran cannot
    // pass.
    std::string message = "not run";
    on_small_stack(std::size_t{512} << 10, [&] { message = run("require \"c/m0\""); });
    EXPECT_EQ(message, "");
    EXPECT_EQ(layer->rt->global("chain_0").number(), 0);
    EXPECT_EQ(layer->rt->global("chain_63").number(), 63);
}

TEST_F(StartedLayer, DeepTablesBuiltStatementByStatementAreDropped) {
    std::string text;
    // Each statement wraps the table of the one before, so the depth grows by one a line while the
    // text itself never opens more than one brace at a time. The reader's limit on nesting
    // therefore does not stop it, and dropping the result must not use stack for every level.
    for (int i = 0; i < 300000; ++i) text += "ZZ = {ZZ}\n";
    EXPECT_EQ(run(text), "");
    EXPECT_EQ(run("ZZ = 0\n"), "");  // drops 300,000 nested tables
    EXPECT_EQ(layer->rt->global("ZZ").number(), 0);
}

TEST(ModuleFiles, AFileCutShortAfterOpeningIsReadAsItWas) {
    TempContent content;
    const std::filesystem::path file = content.dir / "big.tbl";
    std::string text;
    while (text.size() < (std::size_t{8} << 20)) text += "big_value = \"" + std::string(100, 'x') + "\"\n";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is opened for reading.
    std::ofstream(file, std::ios::binary) << text;
    MappedFile read(file);
    ASSERT_TRUE(read.ok());
    std::filesystem::resize_file(file, 0);  // a mapped file loses its pages here
    std::size_t lines = 0;
    for (char c : read.text()) lines += c == '\n';
    EXPECT_EQ(read.text().size(), text.size());
    // A line is 13 characters up to the opening quote, 100 of "x", the closing quote and the line
    // break: 115 bytes.
    EXPECT_EQ(lines, text.size() / 115);
    EXPECT_EQ(read.text().substr(0, 11), "big_value =");
}

TEST(ModuleFiles, AFileThatCannotBeReadIsAClearError) {
    TempContent content;
    std::filesystem::create_directories(content.dir / "dir.tbl");
    ASSERT_EQ(::mkfifo((content.dir / "fifo.tbl").c_str(), 0600), 0);  // opening it must not wait for a writer
    Runtime rt;
    for (const char* name : {"dir.tbl", "fifo.tbl"}) {
        try {
            run_module_file(rt, content.dir / name, name);
            // Records the failure without leaving the loop, so the second name is still tried.
            ADD_FAILURE() << "no error: " << name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string(name) + ": cannot read the file (not a regular file)");
        }
    }
}
